/*
 * Builds the Hungarian procurement paragraph of the inspection report from the statement's
 * answers, turning code IDs into texts through the caller's lookup. It works in stages. With no
 * procurement held, it gives one sentence and stops. Otherwise it writes how the procedure ran;
 * for the not-centralised code it adds the reason and stops. In every other case it writes what
 * the centralised procedure covered and, when the act-part code resolves, the act part, the
 * procedure count, the Part IV details and the value-limit sentence.
 */
#include "P1ProcurementText.h"

#include "P1Codes.h"

#include <QStringList>

namespace zorvat::p1 {

namespace {

const QString lineBreak = QStringLiteral("\r\n");

// Gives an empty text when the ID is absent or the lookup finds no code, so a missing answer
// leaves a gap in the sentence rather than failing.
QString nameOf(const CodeLookup &codes, const std::optional<int> &id)
{
    if (!id)
        return {};
    const std::optional<Code> c = codes(*id);
    return c ? c->name : QString();
}

} // namespace

QString procurementParagraph(const ProcurementAnswers &a, const CodeLookup &codes)
{
    if (!a.held)
        return QStringLiteral("A támogatásból történt felhasználás során közbeszerzési eljárást nem folytattak le, mert ")
            + nameOf(codes, a.noProcurementReason);

    // An absent answer becomes 0 and matches neither code, so no manner phrase is added and the
    // text goes on to the coverage sentence like any code other than not-centralised.
    const int centralisation = a.centralisation.value_or(0);
    QString text = QStringLiteral("A Támogatásból történt felhasználás során a szükséges esetekben a közbeszerzési eljárást ");
    if (centralisation == code::centralised)
        text += QStringLiteral("központosított eljárással");
    else if (centralisation == code::notCentralised)
        text += QStringLiteral("nem központosított eljárással");
    text += QStringLiteral(" lefolytatták.");

    // Not-centralised ends the paragraph here, so the coverage and act-part sentences never follow
    // it.
    if (centralisation == code::notCentralised) {
        text += lineBreak + QStringLiteral("A támogatásból történt felhasználás során központosított eljárás azért nem történt, mert ")
            + nameOf(codes, a.notCentralisedReason) + QLatin1Char('.');
        return text;
    }

    QStringList covered;
    // The table's order fixes the listed order: with computers and furniture set, the text reads
    // "számítástechnikai eszközök, bútorok".
    const std::pair<bool, const char *> categories[] = {
        {a.vehicles, "járművek"},
        {a.telecom, "távközlési eszközök"},
        {a.computers, "számítástechnikai eszközök"},
        {a.software, "szoftverek"},
        {a.officeEquipment, "irodatechnikai berendezések"},
        {a.furniture, "bútorok"},
    };
    for (const auto &[set, name] : categories)
        if (set)
            covered << QString::fromUtf8(name);
    text += lineBreak + QStringLiteral("A támogatásból történt felhasználás során a központosított eljárás a(z) ")
        + (covered.isEmpty() ? QStringLiteral("eszközök") : covered.join(QStringLiteral(", ")))
        + QStringLiteral(" területére terjedt ki.");

    // A missing act-part ID, or one the lookup does not know, ends the paragraph after the
    // coverage sentence.
    const std::optional<Code> actPart = a.actPart ? codes(*a.actPart) : std::nullopt;
    if (!actPart)
        return text;
    text += lineBreak + QStringLiteral("A felhasználás többi részénél a Közbeszerzési törvény ");
    // Only ordinals 1 and 2 have their own wording; any other ordinal, not just 3, gets the
    // below-limit text.
    switch (actPart->ordinal) {
    case 1: text += QStringLiteral("közösségi értékhatárt elérő"); break;
    case 2: text += QStringLiteral("nemzeti értékhatárt elérő"); break;
    default: text += QStringLiteral("nemzeti értékhatár alatti"); break;
    }
    text += QStringLiteral(" szabályai szerint történt az eljárás lefolytatása.");

    // The count is inserted exactly as stored, since it is held as text.
    text += lineBreak + QStringLiteral("Ennek során ") + a.procedureCount + QStringLiteral(" db eljárás");
    int partFourOrdinal = 0;
    // Only for Part IV is the kind resolved. Otherwise partFourOrdinal stays 0, which also rules
    // out the value-limit sentence below. Kind ordinal 3 or more gives the mixed wording. A lower
    // or missing ordinal gives "mindegyikénél az eljárás" followed by the kind's name, which is
    // empty when the kind is unknown.
    if (actPart->ordinal == 3) {
        const std::optional<Code> kind = a.partFourKind ? codes(*a.partFourKind) : std::nullopt;
        partFourOrdinal = kind ? kind->ordinal : 0;
        text += QStringLiteral(" volt, amelynek ");
        if (partFourOrdinal >= 3)
            text += QStringLiteral(" egyes eseteinél a közbeszerzési értesítőben történt a közzététel,")
                + QStringLiteral(" másoknál három ajánlattevő felkérése");
        else
            text += QStringLiteral("mindegyikénél az eljárás ") + (kind ? kind->name : QString());
    }
    // Closes either the bare count sentence or the Part IV clause.
    text += QStringLiteral(" volt.");

    // The value limits belong to the invitation procedures of Part IV only.
    if (actPart->ordinal == 3 && partFourOrdinal == 2)
        text += lineBreak + QStringLiteral("A három ajánlattevő felkérésével lefolytatott eljárások közül")
            + QStringLiteral(" az előírt értékhatárnak megfelelő volt, árubeszerzésnél ") + a.goodsWithin
            + QStringLiteral(" db, építési beruházásnál ") + a.constructionWithin + QStringLiteral(" db, szoftver beszerzésnél ")
            + a.softwareWithin + QStringLiteral(" db; míg értékhatárnak nem megfelelő volt,")
            + QStringLiteral(" ezért szabálytalannak minősül, árubeszerzésnél ") + a.goodsOver
            + QStringLiteral(" db, építési beruházásnál ") + a.constructionOver + QStringLiteral(" db, szoftver beszerzésnél")
            + QLatin1Char(' ') + a.softwareOver + QStringLiteral(" db.");
    return text;
}

} // namespace zorvat::p1
