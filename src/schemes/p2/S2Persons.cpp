/*
 * Builds the declarations of the programme list and of the persons window, plus the query and the
 * message for the persons window's area picker. declareS2Terv generates its measure editors in two
 * nested loops and checks each record with checkMeasures. Its Programmes action opens a child
 * window from declareS2Prg with the same mode and contract, then reloads the programme lookup so
 * that new names can be picked at once. For an SZFP contract, an opened hook warns when the area
 * lookup is empty.
 */
#include "S2Persons.h"

#include <db/Database.h>
#include <forms/DataEntryController.h>
#include <forms/FormRecord.h>

namespace zorvat::p2 {

using namespace forms;
using formats::DisplayFormat;

namespace {

const QString kArea = QStringLiteral("P2_FTER_ID");
const QString kProgramme = QStringLiteral("P2_PRG_ID");
const QString kAreas = QStringLiteral("tblFTER");
const QString kProgrammes = QStringLiteral("qryPRG");
// The unit the hours are shown with (",0 óra").
const QString kHourUnit = QStringLiteral("ORAEGYSEG");

// The six measures in the order the checks take them: contributors, then participants;
// persons, days, hours.
struct Measure {
    // Field name of the planned value, kept as a Latin-1 literal and turned into a QString at each
    // use.
    const char *planned;
    const char *realised;
};
// Names are built from TERV/MEGV, KOZR/RESZV and LETSZ/NAP/ORA, the same pieces declareS2Terv
// joins to name its editors, so both must change together.
const Measure kMeasures[] = {{"TERVKOZRLETSZ", "MEGVKOZRLETSZ"},   {"TERVKOZRNAP", "MEGVKOZRNAP"},
                             {"TERVKOZRORA", "MEGVKOZRORA"},       {"TERVRESZVLETSZ", "MEGVRESZVLETSZ"},
                             {"TERVRESZVNAP", "MEGVRESZVNAP"},     {"TERVRESZVORA", "MEGVRESZVORA"}};

// Refuses at the first failing measure and puts the message on the field to fix. All six planned
// values are checked for an empty realised value before any realised value is checked against a
// zero plan. So with TERVKOZRNAP 3 and MEGVKOZRNAP empty, the first message falls on MEGVKOZRNAP
// even if MEGVRESZVLETSZ is 5 with no plan. A realised 0 beside a plan passes, since only null
// fails the first loop.
Status checkMeasures(FormRecord &r)
{
    for (const Measure &m : kMeasures)
        if (r.number(QString::fromLatin1(m.planned)) > 0 && r.isNull(QString::fromLatin1(m.realised)))
            return r.refuse(QStringLiteral("Ha van terv, akkor a megvalósult nem lehet üres!"), QString::fromLatin1(m.realised));
    for (const Measure &m : kMeasures)
        if (r.number(QString::fromLatin1(m.realised)) > 0 && r.number(QString::fromLatin1(m.planned)) == 0)
            return r.refuse(QStringLiteral("Ha van megvalósult akkor a terv nem lehet 0!"), QString::fromLatin1(m.planned));
    return Status::ok();
}

} // namespace

// Only an SZFP2 contract may insert or delete rows; others edit existing ones. A new row's area is
// program23Area() in a 2.3 mode and "A1" otherwise. The list query filters on the same area, so a
// new row stays listed only if its area passes that filter. AKKRSZAM and EGYEBAZO have hidden
// editors.
DataEntryDeclaration declareS2Prg(const P2Mode &mode, const ContractFlags &flags)
{
    return DataEntryDeclaration{
        .caption = QStringLiteral("Programok"),
        .sql = QStringLiteral("select * from P2_PRG where INTEZM_ID=:IntId and %1 order by NEV").arg(mode.areaFilter(kArea)),
        .updateTable = QStringLiteral("P2_PRG"),
        .insertAllowed = flags.isSZFP2,
        .deleteAllowed = flags.isSZFP2,
        .columns = {{QStringLiteral("NEV"), QStringLiteral("Név")}},
        .searchField = QStringLiteral("NEV"),
        .editors = {textEditor(QStringLiteral("NEV"), QStringLiteral("Név:")),
                    textEditor(QStringLiteral("AKKRSZAM"), QStringLiteral("Akkreditációs szám:")).makeHidden(),
                    textEditor(QStringLiteral("EGYEBAZO"), QStringLiteral("Egyéb azonosító:")).makeHidden()},
        .defaults = {{kArea, mode.isProgram23() ? P2Mode::program23Area() : QStringLiteral("A1")}},
    };
}

QString personsAreaSql(const P2Mode &mode, const ContractFlags &flags)
{
    // The goals are read with the institution as a parameter, never written into the text.
    if (flags.isSZFP2)
        return QStringLiteral("select * from P2_FTER where ID in (select P2_FTER_ID from %1 where INTEZM_ID=:IntID) "
                              "order by ID")
            .arg(mode.goalsTable());
    // Without SZFP2 the area is fixed. OTV2 is checked before MIN31, so a contract with both gets
    // "OTV", and one with neither gets "MOB".
    QString area = QStringLiteral("MOB");
    if (flags.isOTV2)
        area = QStringLiteral("OTV");
    else if (flags.isMIN31)
        area = QStringLiteral("MIN");
    return QStringLiteral("select * from P2_FTER where ID='%1' order by ID").arg(area);
}

QString noGoalsMessage()
{
    return QStringLiteral("Az intézménynek nincs pályázott fejlesztési célja, ezért fejlesztési cél nem választható! "
                          "Előbb rögzítse a pályázott fejlesztési célokat.");
}

DataEntryDeclaration declareS2Terv(const P2Mode &mode, const ContractFlags &flags, WindowOpener &opener)
{
    const QString planned = QStringLiteral("Tervezett ");
    const QString realised = QStringLiteral("Megvalósult ");
    QList<Editor> editors{lookupEditor(kArea, QStringLiteral("Fejlesztési cél:"), kAreas),
                          lookupEditor(kProgramme, QStringLiteral("Program:"), kProgrammes)};
    // The loops add 2 × 2 × 3 = 12 measure editors after the two pickers, in the order KOZR
    // planned, KOZR realised, RESZV planned, RESZV realised. For example, prefix "TERVKOZR" plus
    // "LETSZ" gives TERVKOZRLETSZ, labelled "Tervezett létszáma:".
    for (const auto &[who, heading] : {std::pair{"KOZR", "Közreműködés"}, std::pair{"RESZV", "Részvétel"}}) {
        const QString w = QString::fromLatin1(who);
        for (const auto &[when, label] : {std::pair{"TERV", planned}, std::pair{"MEGV", realised}}) {
            const QString prefix = QString::fromLatin1(when) + w;
            Editor persons = numericEditor(prefix + QStringLiteral("LETSZ"), label + QStringLiteral("létszáma:"),
                                           DisplayFormat::Persons, ranges::amountOrZero);
            // Only the planned person count carries the heading, so each heading appears once
            // above its six editors.
            if (QLatin1String(when) == QLatin1String("TERV"))
                persons = persons.withHeading(QString::fromUtf8(heading));
            editors << persons
                    << numericEditor(prefix + QStringLiteral("NAP"), label + QStringLiteral("időtartama (nap):"),
                                     DisplayFormat::Days, ranges::amountOrZero)
                    << numericEditor(prefix + QStringLiteral("ORA"), label + QStringLiteral("időtartama (óra):"),
                                     DisplayFormat::Whole, ranges::amountOrZero)
                           .withUnitFrom(kHourUnit);
        }
    }

    // The action's lambda outlives this call, so it captures copies of the flags and the mode.
    // opener is captured by reference and must outlive the window.
    const ContractFlags contract = flags;
    Action programmes{
        .name = QStringLiteral("btnPrg"),
        .caption = QStringLiteral("Programok"),
        .enabledWhen = editing(),
        .run =
            [mode, contract, &opener](DataEntryController &window) {
                // The child is local to the lambda and is destroyed when the lambda returns, so
                // showModal must be done with it by then.
                DataEntryController child(declareS2Prg(mode, contract), window.database(), window.session(),
                                          window.dialogs());
                opener.showModal(child);
                // Rereads the programme list so programmes added or renamed in the child can be
                // picked; the reload's status is the action's result.
                return window.reopenLookup(kProgrammes);
            },
    };

    DataEntryDeclaration d{
        .caption = QStringLiteral("Támogatással érintett személyek részletezése"),
        .sql = QStringLiteral("select K.*, (select NEV from P2_PRG where ID=K.P2_PRG_ID) as NEV from P2_TERV K "
                              "where K.INTEZM_ID=:IntId and %1 order by K.P2_FTER_ID, NEV")
                   .arg(mode.areaFilter(QStringLiteral("K.P2_FTER_ID"))),
        .updateTable = QStringLiteral("P2_TERV"),
        .columns = {{kArea, QStringLiteral("Fe.")},
                    {QStringLiteral("NEV"), QStringLiteral("Program")},
                    {QStringLiteral("TERVKOZRLETSZ"), QStringLiteral("Közr. terv"), DisplayFormat::Persons},
                    {QStringLiteral("MEGVKOZRLETSZ"), QStringLiteral("Közr. megv."), DisplayFormat::Persons},
                    {QStringLiteral("TERVRESZVLETSZ"), QStringLiteral("Résztv. terv"), DisplayFormat::Persons},
                    {QStringLiteral("MEGVRESZVLETSZ"), QStringLiteral("Résztv. megv."), DisplayFormat::Persons}},
        .editors = editors,
        .lookups = {LookupSource{.name = kAreas, .sql = personsAreaSql(mode, flags), .listFields = {QStringLiteral("ID"), QStringLiteral("NEV")}},
                    LookupSource{.name = kProgrammes,
                                 .sql = QStringLiteral("select * from P2_PRG where INTEZM_ID=:IntId and %1 order by NEV")
                                            .arg(mode.areaFilter(kArea)),
                                 .listFields = {QStringLiteral("NEV"), QStringLiteral("AKKRSZAM")}}},
        .validations = {checkRecord(checkMeasures)},
        .actions = {programmes},
        .calculatedFields = {CalculatedField{kHourUnit, db::FieldType::Text,
                                             [](const db::DatasetRow &) { return QVariant(QStringLiteral("óra")); }}},
    };
    // Only SZFP windows set this hook, since other contracts get one fixed area. The hook always
    // returns ok, so the warning never stops the window from opening.
    if (flags.isSZFP2)
        d.hooks.opened = [](DataEntryController &window) -> Status {
            // Without goals of the mode no area can be chosen: the user is told why.
            if (db::Dataset *areas = window.lookupDataset(kAreas); areas && areas->rowCount() == 0)
                window.dialogs().showInformation(noGoalsMessage());
            return Status::ok();
        };
    return d;
}

} // namespace zorvat::p2
