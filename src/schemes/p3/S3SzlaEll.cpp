/*
 * Compares, for invoice groups 1, 2 and 4, the institution's stored invoice totals with expected
 * totals passed to the constructor, in a read-only grid of three rows. The query always returns
 * one row per group. Two calculated fields derive a match flag and a caption from each row and the
 * captured expected values, and the row style colours each row from the flag. After loading,
 * checkCaption() and isChecked() let the caller read these results by group, and "Rendben" closes
 * the window with true.
 */
#include "S3SzlaEll.h"

#include <core/Formats.h>

namespace zorvat::p3 {

using namespace forms;

const QString S3SzlaEll::okButton = QStringLiteral("btnOK");

namespace {

const QString kCaption = QStringLiteral("ELLENORZES");
const QString kEqual = QStringLiteral("EGYEZIK");
constexpr quint32 green = 0x008000;
constexpr quint32 red = 0xFF0000;

} // namespace

// groups and totals are parallel by index. A group that is not listed yields 0.
double S3SzlaEll::Expected::of(int group) const
{
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i] == group)
            return totals[i];
    return 0;
}

// A group without invoices never matches, even when 0 is expected. Only the stored sum is rounded:
// a sum of 1000.4 matches an expected 1000, but an expected 1000.5 can never match.
bool S3SzlaEll::equalOf(const Expected &expected, const db::DatasetRow &row)
{
    if (row.value(QStringLiteral("DB")).toInt() == 0)
        return false;
    return formats::roundHalfEven(row.value(QStringLiteral("ERTEK")).toDouble()) == expected.of(row.value(QStringLiteral("MELLSSZ")).toInt());
}

QString S3SzlaEll::captionOf(const Expected &expected, const db::DatasetRow &row)
{
    // A group without invoices keeps the check box's own caption.
    if (row.value(QStringLiteral("DB")).toInt() == 0)
        return QStringLiteral("L");
    const QString whole = QStringLiteral(",0");
    // The caption puts the expected total first and the stored sum second, for example "C21.:
    // <expected> <> <sum>" when they differ.
    return row.value(QStringLiteral("MELLNEV")).toString() + QStringLiteral(": ")
        + formats::formatFloat(expected.of(row.value(QStringLiteral("MELLSSZ")).toInt()), whole)
        + (equalOf(expected, row) ? QStringLiteral(" = ") : QStringLiteral(" <> "))
        + formats::formatFloat(row.value(QStringLiteral("ERTEK")).toDouble(), whole);
}

// This is static because its result goes to the base constructor. The lambdas capture the expected
// totals by value, so they need no member of the object.
DataEntryDeclaration S3SzlaEll::declare(const Expected &expected)
{
    Action ok;
    ok.name = okButton;
    ok.caption = QStringLiteral("Rendben");
    ok.run = [](DataEntryController &window) {
        window.closeWindow(true);
        return Status::ok();
    };
    return DataEntryDeclaration{
        .caption = QStringLiteral("Számla összesenek és részletezők ellenőrzése"),
        // One row per group, also for a group without invoices.
        .sql = QStringLiteral("select G.MELLSSZ as ID, G.MELLSSZ, case G.MELLSSZ when 1 then 'B15.' when 2 then 'C21.' else 'D25.' end "
                              "as MELLNEV, S.ERTEK, coalesce(S.DB, 0) as DB from (select 1 as MELLSSZ union all select 2 union all "
                              "select 4) G left join (select MELLSSZ, sum(ERTEK) as ERTEK, count(*) as DB from FT_SZLA "
                              "where INTEZM_ID=:IntID group by MELLSSZ) S on S.MELLSSZ=G.MELLSSZ order by G.MELLSSZ"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .columns = {{kEqual, QStringLiteral("Egyezik?")}, {kCaption, QStringLiteral("Ellenőrzés")}},
        .actions = {ok},
        .calculatedFields = {CalculatedField{kCaption, db::FieldType::Text,
                                             [expected](const db::DatasetRow &row) { return QVariant(captionOf(expected, row)); }},
                             CalculatedField{kEqual, db::FieldType::Bool,
                                             [expected](const db::DatasetRow &row) { return QVariant(equalOf(expected, row)); }}},
        .rowStyle = [](const db::DatasetRow &row) {
            // The colour comes from the row's calculated match flag: green when the totals match,
            // red otherwise.
            return GridRowStyle{.foreground = row.value(kEqual).toBool() ? green : red};
        },
        .fieldTypes = {{QStringLiteral("ERTEK"), db::FieldType::Float}, {QStringLiteral("DB"), db::FieldType::Integer}},
        .showNavigator = false,
    };
}

// The expected totals are passed twice: once into the declaration's lambdas and once kept in
// m_expected.
S3SzlaEll::S3SzlaEll(double expected1, double expected2, double expected4, db::Database &database, const Session &session,
                     UserDialogs &dialogs, QObject *parent)
    : DataEntryController(declare(Expected{{expected1, expected2, expected4}}), database, session, dialogs, parent),
      m_expected{{expected1, expected2, expected4}}
{
}

// A group not found in the loaded rows gets "L", the same caption as a group without invoices.
QString S3SzlaEll::checkCaption(int group) const
{
    for (int i = 0; i < dataset().rowCount(); ++i) {
        const db::DatasetRow row = dataset().row(i);
        if (row.value(QStringLiteral("MELLSSZ")).toInt() == group)
            return row.value(kCaption).toString();
    }
    return QStringLiteral("L");
}

// A group that is not found counts as unchecked.
bool S3SzlaEll::isChecked(int group) const
{
    for (int i = 0; i < dataset().rowCount(); ++i) {
        const db::DatasetRow row = dataset().row(i);
        if (row.value(QStringLiteral("MELLSSZ")).toInt() == group)
            return row.value(kEqual).toBool();
    }
    return false;
}

} // namespace zorvat::p3
