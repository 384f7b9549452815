/*
 * Builds a read-only grid that sets each personnel and material cost line of the mode beside the
 * itemised total of its area in the matching cost table. sql joins the settlement table to the
 * line texts and, per line, picks the personnel or the material subquery made by itemTotal.
 * declare wraps that query with its columns, the calculated ELTERESVAN flag and a row style that
 * reads the flag, so the style never compares amounts itself.
 */
#include "S2KtgEll.h"

#include "P2CostColumns.h"

#include <cmath>

namespace zorvat::p2 {

using namespace forms;

const QString S2KtgEll::closeButton = QStringLiteral("btnBezar");

namespace {

// Name of the calculated column, used by the column list, the calculated field and the row style,
// which must all agree on it.
const QString differs = QStringLiteral("ELTERESVAN");

// The itemised total of the line's area in one cost table.
QString itemTotal(CostKind kind)
{
    // Sums the institution's rows whose area is the first three characters of the line's label.
    // Each row adds OSSZKTG, plus EMOSSZKTG only when its reason is correctionReason; nulls count
    // as 0 and no rows give 0. The chained arg calls fill %1, then %2.
    return QStringLiteral("(select coalesce(sum(coalesce(K.OSSZKTG, 0) + case when K.P2_MEGALLMOD_ID=%1 "
                          "then coalesce(K.EMOSSZKTG, 0) else 0 end), 0) from %2 K "
                          "where K.INTEZM_ID=EB.INTEZM_ID and K.P2_FTER_ID=substr(ESZ.CIMKE, 1, 3))")
        .arg(correctionReason)
        .arg(costTable(kind));
}

} // namespace

S2KtgEll::S2KtgEll(const P2Mode &mode, db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent)
    : DataEntryController(declare(mode), database, session, dialogs, parent)
{
}

QString S2KtgEll::sql(const P2Mode &mode)
{
    // A line number modulo 5 of 1 takes the personnel total and 2 the material total: 31 is
    // personnel, 32 material, and 33 is left out. arg fills only %1 to %4 and leaves %% alone, so
    // replace then turns it into the SQL modulo sign.
    return QStringLiteral("select EB.ID, EB.P2_EBEVSZOV_ID, ESZ.CIMKE, ESZ.SZOVEG, EB.ELLENORZENDO, "
                          "case when EB.P2_EBEVSZOV_ID %% 5 = 1 then %1 else %2 end as ERTEK "
                          "from %3 EB join P2_EBEVSZOV ESZ on ESZ.ID=EB.P2_EBEVSZOV_ID and %4 "
                          "where EB.INTEZM_ID=:IntID and EB.P2_EBEVSZOV_ID<86 "
                          "and (EB.P2_EBEVSZOV_ID %% 5 = 1 or EB.P2_EBEVSZOV_ID %% 5 = 2) order by EB.P2_EBEVSZOV_ID")
        .arg(itemTotal(CostKind::Personnel), itemTotal(CostKind::Material), mode.settlementTable(),
             mode.areaFilter(QStringLiteral("ESZ.CIMKE")))
        .replace(QStringLiteral("%%"), QStringLiteral("%"));
}

DataEntryDeclaration S2KtgEll::declare(const P2Mode &mode)
{
    const std::optional<formats::DisplayFormat> whole = formats::DisplayFormat::Whole;
    Action close;
    close.name = closeButton;
    close.caption = QStringLiteral("Bezár");
    close.run = [](DataEntryController &window) {
        window.closeWindow(true);
        return Status::ok();
    };
    return DataEntryDeclaration{
        .caption = QStringLiteral("Személyi/Dologi költség összesenek és részletezők ellenőrzése"),
        .sql = sql(mode),
        .insertAllowed = false,
        .deleteAllowed = false,
        .columns = {{QStringLiteral("P2_EBEVSZOV_ID"), QStringLiteral("SSz.")},
                    {QStringLiteral("CIMKE"), QStringLiteral("FTer.")},
                    {QStringLiteral("SZOVEG"), QStringLiteral("Megnevezés")},
                    {QStringLiteral("ELLENORZENDO"), QStringLiteral("Bevallás"), whole},
                    {QStringLiteral("ERTEK"), QStringLiteral("Részletező"), whole},
                    {differs, QStringLiteral("Eltérés?")}},
        .actions = {close},
        .calculatedFields = {CalculatedField{differs, db::FieldType::Bool,
                                             [](const db::DatasetRow &row) {
                                                 // A difference below 0.005 counts as equal: 1000
                                                 // against 1000.004 is no difference, while 1000
                                                 // against 1000.01 is. A null amount converts to 0.
                                                 return QVariant(std::abs(row.value(QStringLiteral("ERTEK")).toDouble()
                                                                          - row.value(QStringLiteral("ELLENORZENDO")).toDouble())
                                                                 >= 0.005);
                                             }}},
        .rowStyle = [](const db::DatasetRow &row) {
            const bool difference = row.value(differs).toBool();
            return GridRowStyle{.bold = difference, .foreground = difference ? std::optional<quint32>(0xFF0000) : std::nullopt};
        },
        .showNavigator = false,
    };
}

} // namespace zorvat::p2
