// The procurement paragraph of the inspection report for the answers of the statement,
// with the program's own code texts.
#include <schemes/p1/P1ProcurementText.h>
#include <schemes/p1/P1ReferenceData.h>

#include <gtest/gtest.h>

using namespace zorvat::p1;

namespace {

// Scans the reference list for the ID and gives nullopt when it is absent. It is handed to
// procurementParagraph as its code lookup.
std::optional<Code> referenceCode(int id)
{
    for (const Code &c : referenceCodes())
        if (c.id == id)
            return c;
    return std::nullopt;
}

// Answers for a held procurement with the given centralisation code, which may be absent. All
// other answers keep their defaults.
ProcurementAnswers held(std::optional<int> centralisation)
{
    ProcurementAnswers a;
    a.held = true;
    a.centralisation = centralisation;
    return a;
}

// Opening of the first line in every held case; each expected text appends its own ending.
const QString lefolytattak = QStringLiteral("A Támogatásból történt felhasználás során a szükséges esetekben a közbeszerzési eljárást ");
// Opening of the line that names the categories the centralised procedure covered.
const QString kiterjedt = QStringLiteral("A támogatásból történt felhasználás során a központosított eljárás a(z) ");

// One scenario: a label for the trace, the answers, and the paragraph's expected lines in order.
struct Case {
    const char *what;
    ProcurementAnswers answers;
    QStringList lines;
};

QList<Case> cases()
{
    ProcurementAnswers none;
    none.noProcurementReason = 401;
    // No reason set, so the expected line ends after "mert " with nothing appended.
    ProcurementAnswers noReason;

    // All three category flags set. The expected category line lists them comma-separated:
    // computers, office equipment, then furniture.
    ProcurementAnswers central = held(101);
    central.computers = true;
    central.officeEquipment = true;
    central.furniture = true;

    // Under this centralisation code the reason line is the last line. The act part and procedure
    // count are set but produce nothing.
    ProcurementAnswers notCentral = held(102);
    notCentral.notCentralisedReason = 1201;
    notCentral.actPart = 202; // an act part is kept on the row, but there is no "rest" to tell of
    notCentral.procedureCount = QStringLiteral("1");

    // No category flags, so the category line carries a fallback word instead of a list. Act part
    // 201 then adds the rest line and the count line, with a count of "2".
    ProcurementAnswers euLimit = held(103);
    euLimit.actPart = 201;
    euLimit.procedureCount = QStringLiteral("2");

    // Act part 203 with Part IV kind 302 gives a count line saying every procedure was by
    // invitation. The six band counters then fill the value-limit sentence.
    ProcurementAnswers byInvitation = held(103);
    byInvitation.vehicles = true;
    byInvitation.actPart = 203;
    byInvitation.procedureCount = QStringLiteral("3");
    byInvitation.partFourKind = 302;
    byInvitation.goodsWithin = QStringLiteral("2");
    byInvitation.goodsOver = QStringLiteral("1");
    byInvitation.constructionWithin = QStringLiteral("0");
    byInvitation.constructionOver = QStringLiteral("0");
    byInvitation.softwareWithin = QStringLiteral("1");
    byInvitation.softwareOver = QStringLiteral("0");

    // Only the Part IV kind changes. The count line then tells of mixed publication, and no
    // value-limit sentence follows despite the counters.
    ProcurementAnswers mixed = byInvitation;
    mixed.partFourKind = 303;

    // Band counters left on the row from an earlier answer: they belong to Part IV
    // invitations only and are not told for a procedure under the national value limit.
    ProcurementAnswers nationalWithBands = byInvitation;
    // Act part 202 gives the national-limit line and a plain count line.
    nationalWithBands.actPart = 202;

    // No centralisation code, and an act part the lookup does not find. Only the first two lines
    // are expected.
    ProcurementAnswers unknownActPart = held(std::nullopt);
    unknownActPart.actPart = 299;

    // Built from byInvitation's counters: goods 2, construction 0, software 1 within the limit,
    // then 1, 0, 0 over it.
    const QString band = QStringLiteral(
        "A három ajánlattevő felkérésével lefolytatott eljárások közül az előírt értékhatárnak megfelelő volt, árubeszerzésnél "
        "2 db, építési beruházásnál 0 db, szoftver beszerzésnél 1 db; míg értékhatárnak nem megfelelő volt, ezért "
        "szabálytalannak minősül, árubeszerzésnél 1 db, építési beruházásnál 0 db, szoftver beszerzésnél 0 db.");
    return {
        {"no procurement held", none,
         {QStringLiteral("A támogatásból történt felhasználás során közbeszerzési eljárást nem folytattak le, mert a beszerzések "
                         "értéke nem érte el a közbeszerzési értékhatárt")}},
        {"no procurement, no reason given", noReason,
         {QStringLiteral("A támogatásból történt felhasználás során közbeszerzési eljárást nem folytattak le, mert ")}},
        {"centralised, three categories covered", central,
         {lefolytattak + QStringLiteral("központosított eljárással lefolytatták."),
          kiterjedt + QStringLiteral("számítástechnikai eszközök, irodatechnikai berendezések, bútorok területére terjedt ki.")}},
        {"not centralised: why, and nothing of the rest", notCentral,
         {lefolytattak + QStringLiteral("nem központosított eljárással lefolytatták."),
          QStringLiteral("A támogatásból történt felhasználás során központosított eljárás azért nem történt, mert a beszerzett "
                         "eszköz nem szerepelt a központosított termékkörben.")}},
        {"partly centralised, no category, EU value limit for the rest", euLimit,
         {lefolytattak + QStringLiteral(" lefolytatták."), kiterjedt + QStringLiteral("eszközök területére terjedt ki."),
          QStringLiteral("A felhasználás többi részénél a Közbeszerzési törvény közösségi értékhatárt elérő szabályai szerint "
                         "történt az eljárás lefolytatása."),
          QStringLiteral("Ennek során 2 db eljárás volt.")}},
        {"Part IV by invitation: how, and the value limits", byInvitation,
         {lefolytattak + QStringLiteral(" lefolytatták."), kiterjedt + QStringLiteral("járművek területére terjedt ki."),
          QStringLiteral("A felhasználás többi részénél a Közbeszerzési törvény nemzeti értékhatár alatti szabályai szerint "
                         "történt az eljárás lefolytatása."),
          QStringLiteral("Ennek során 3 db eljárás volt, amelynek mindegyikénél az eljárás három ajánlattevő felkérésével induló volt."),
          band}},
        {"Part IV mixed: some published, some by invitation", mixed,
         {lefolytattak + QStringLiteral(" lefolytatták."), kiterjedt + QStringLiteral("járművek területére terjedt ki."),
          QStringLiteral("A felhasználás többi részénél a Közbeszerzési törvény nemzeti értékhatár alatti szabályai szerint "
                         "történt az eljárás lefolytatása."),
          QStringLiteral("Ennek során 3 db eljárás volt, amelynek  egyes eseteinél a közbeszerzési értesítőben történt a "
                         "közzététel, másoknál három ajánlattevő felkérése volt.")}},
        {"national value limit: no value-limit sentence, whatever the counters hold", nationalWithBands,
         {lefolytattak + QStringLiteral(" lefolytatták."), kiterjedt + QStringLiteral("járművek területére terjedt ki."),
          QStringLiteral("A felhasználás többi részénél a Közbeszerzési törvény nemzeti értékhatárt elérő szabályai szerint "
                         "történt az eljárás lefolytatása."),
          QStringLiteral("Ennek során 3 db eljárás volt.")}},
        {"an act part that is not a code: nothing of the rest", unknownActPart,
         {lefolytattak + QStringLiteral(" lefolytatták."), kiterjedt + QStringLiteral("eszközök területére terjedt ki.")}},
    };
}

TEST(ProcurementTextTest, ParagraphOfTheAnswers)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        // The paragraph separates its lines with CRLF, so splitting on it compares line by line.
        // SCOPED_TRACE names the failing case.
        EXPECT_EQ(procurementParagraph(c.answers, referenceCode).split(QStringLiteral("\r\n")), c.lines);
    }
}

} // namespace
