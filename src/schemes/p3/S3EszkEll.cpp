/*
 * Declares the tool inspection form over the current institution's FT_VOLT20E rows, plus two
 * static helpers usable before opening it. The declaration keeps the reported fields read-only and
 * recomputes both shortage fields from reported minus found on every calculation step. It checks
 * the record before saving. `hasTools` counts the institution's rows, and `nothingToInspect`
 * returns the message text for the case of none.
 */
#include "S3EszkEll.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <forms/FormRecord.h>

#include <cmath>

namespace zorvat::p3 {

using namespace forms;
using formats::DisplayFormat;

namespace {

const QString kReason = QStringLiteral("ESZKHIANY_ID");
const QString kFoundPieces = QStringLiteral("EMENNYISEG");
const QString kFoundValue = QStringLiteral("EERTEK");
const QString kMissingPieces = QStringLiteral("HMENNYISEG");
const QString kMissingValue = QStringLiteral("HERTEK");

} // namespace

DataEntryDeclaration S3EszkEll::declare()
{
    // Both editor factories use `ranges::amount`; pieces and values differ only in display format.
    auto pieces = [](const QString &field, const QString &caption) {
        return numericEditor(field, caption, DisplayFormat::Pieces, ranges::amount);
    };
    auto value = [](const QString &field, const QString &caption) {
        return numericEditor(field, caption, DisplayFormat::Forint, ranges::amount);
    };
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Szemrevételezés (ÁFA nélkül számítva 20eFt egyedi érték feletti kisgépek és szerszámok)"),
        .sql = QStringLiteral("select * from FT_VOLT20E where INTEZM_ID=:IntID order by ID"),
        .updateTable = QStringLiteral("FT_VOLT20E"),
        .insertAllowed = false,
        // A save changes no ordering field: only the saved row is read again.
        .orderFields = {QStringLiteral("ID")},
        .columns = {{QStringLiteral("ESZKOZNEV"), QString::fromUtf8("Eszköz")},
                    {QStringLiteral("MENNYISEG"), QString::fromUtf8("Jelentett db"), DisplayFormat::Pieces},
                    {QStringLiteral("ERTEK"), QString::fromUtf8("Jelentett érték"), DisplayFormat::Forint},
                    {kFoundPieces, QString::fromUtf8("Előtalált db"), DisplayFormat::Pieces},
                    {kFoundValue, QString::fromUtf8("Előtalált érték"), DisplayFormat::Forint},
                    {kMissingPieces, QString::fromUtf8("Hiány db"), DisplayFormat::Pieces},
                    {kMissingValue, QString::fromUtf8("Hiány érték"), DisplayFormat::Forint},
                    {kReason, QString::fromUtf8("Hiány oka"), std::nullopt, true}},
        .editors = {textEditor(QStringLiteral("ESZKOZNEV"), QString::fromUtf8("Eszköz:")).makeReadOnly(),
                    pieces(QStringLiteral("MENNYISEG"), QString::fromUtf8("Jelentett:")).makeReadOnly(),
                    value(QStringLiteral("ERTEK"), QString::fromUtf8("Jelentett érték:")).makeReadOnly(),
                    pieces(kFoundPieces, QString::fromUtf8("Előtalált:")),
                    value(kFoundValue, QString::fromUtf8("Előtalált érték:")),
                    pieces(kMissingPieces, QString::fromUtf8("Hiány:")).makeReadOnly(),
                    value(kMissingValue, QString::fromUtf8("Hiány érték:")).makeReadOnly(),
                    lookupEditor(kReason, QString::fromUtf8("Hiány oka:"), QStringLiteral("tblESZKHIANY"))},
        .lookups = {LookupSource{.name = QStringLiteral("tblESZKHIANY"),
                                 .sql = QStringLiteral("select ID, NEV from FT_KODOK where CSOPORT=4 order by ID"),
                                 .listFields = {QStringLiteral("NEV"), QStringLiteral("ID")}}},
        .rules = {calculationStep([](FormRecord &r) {
            // Empty figures read as 0, so with nothing found the shortage equals the report.
            // Example: 3 reported and 1 found gives 2; finding more than reported gives a negative
            // shortage.
            r.setValue(kMissingPieces, r.integer(QStringLiteral("MENNYISEG")) - r.integer(kFoundPieces));
            r.setValue(kMissingValue, r.number(QStringLiteral("ERTEK")) - r.number(kFoundValue));
        })},
        .validations = {checkRecord([](FormRecord &r) -> Status {
            // Only a positive shortage demands a reason; a zero or negative one saves without it.
            if (r.isEmpty(kReason) && r.integer(kMissingPieces) > 0)
                return r.refuse(QString::fromUtf8("A hiány okát kötelező kitölteni!"), kReason);
            // The found value is rounded to whole forints before the test, so 0.4 counts as 0 and
            // is refused whenever any pieces were found.
            if (r.integer(kFoundPieces) > 0 && std::llround(r.number(kFoundValue)) <= 0)
                return r.refuse(QString::fromUtf8("Az előtalált érték hibás!"), kFoundValue);
            return Status::ok();
        })},
    };
}

S3EszkEll::S3EszkEll(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent)
    : DataEntryController(declare(), database, session, dialogs, parent)
{
}

Result<bool> S3EszkEll::hasTools(db::Database &database, int institutionId)
{
    auto count = database.scalar(QStringLiteral("select count(*) from FT_VOLT20E where INTEZM_ID=:IntID"),
                                 {{QStringLiteral("IntID"), institutionId}});
    // A failed count returns its error, so the caller can tell a query failure from an empty list.
    if (!count)
        return count.error();
    return count->toInt() > 0;
}

QString S3EszkEll::nothingToInspect()
{
    return QString::fromUtf8("Nincs mit ellenőrízni, mert nincs 20eFt feletti kisgép, szerszám!");
}

} // namespace zorvat::p3
