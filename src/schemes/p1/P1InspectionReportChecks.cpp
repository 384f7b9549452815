#include "P1InspectionReportChecks.h"

#include "AssetInspectionQueries.h"
#include "P1DataModule.h"

#include <core/Formats.h>
#include <core/UserDialogs.h>
#include <db/Database.h>

#include <QSqlQuery>

#include <cmath>

namespace zorvat::p1 {

namespace {

QString whole(double value)
{
    return formats::formatFloat(value, QStringLiteral(",0"));
}

// Asks whether to go on although a master value differs from the sum of the receipts.
bool goesOnDespite(UserDialogs &dialogs, const QString &difference, double master, double sum)
{
    // Amounts are whole forints; what floating-point sums add below a fillér is no difference.
    if (std::abs(master - sum) < 0.005)
        return true;
    const QString question = difference + QLatin1Char('\r') + QLatin1Char('(') + whole(master) + QStringLiteral("<>") + whole(sum)
        + QStringLiteral("). Biztos, hogy lekéri a jegyzőkönyvet?");
    return dialogs.ask(question, QuestionButtons::YesNo) == Answer::Yes;
}

} // namespace

Result<bool> checkBeforeInspectionReport(P1DataModule &module, int institutionId, UserDialogs &dialogs)
{
    auto headcounts = module.checkHeadcountTotals(institutionId);
    if (!headcounts)
        return headcounts.error();
    if (!headcounts->proceed)
        return false;
    if (headcounts->tableOneTotal == 0)
        dialogs.showInformation(QStringLiteral("Létszámok kitöltése kötelező!"));

    auto unsettled = module.unsettledAssetCount(institutionId);
    if (!unsettled)
        return unsettled.error();
    if (*unsettled > 0) {
        const QString question = QStringLiteral("Még %1db ellenőrizetlen eszköz van. Biztos, hogy lekéri a jegyzőkönyvet?").arg(*unsettled);
        if (dialogs.ask(question, QuestionButtons::YesNoCancel) != Answer::Yes)
            return false;
    }

    // The same totals as the asset inspection compares when it closes (a row whose
    // replacement flag is empty is no replacement).
    auto totals = readAssetTotals(module.database(), institutionId);
    if (!totals)
        return totals.error();
    if (!goesOnDespite(dialogs,
                       QStringLiteral("Az alapadatok beszerzett eszközértéke nem egyezik meg a rögzített bizonylatok szumma értékével"),
                       totals->masterPurchased, totals->purchased))
        return false;
    if (!goesOnDespite(dialogs,
                       QStringLiteral("Az alapadatok elfogadott beszerzett eszközértéke nem egyezik meg a rögzített bizonylatok "
                                      "szumma figyelembevehető értékével"),
                       totals->masterAccepted, totals->accepted))
        return false;
    return true;
}

} // namespace zorvat::p1
