/*
 * Declares the Program #2 training windows as data-entry declarations, plus a menu precondition
 * and the area list of the training window. The participation window opens the participants and
 * programme windows, and the participants window opens the subjects window. Each child is built on
 * the parent's database, session and dialogs and shown through the shared opener; on return the
 * parent rereads the one lookup the child edits. The lookup names below tie each lookup editor to
 * its lookup source, so a name passed to reopenLookup must match the one in .lookups.
 */
#include "S2TrainingData.h"

#include "P2DataModule.h"
#include "P2Mode.h"
#include "S2Persons.h"

#include <db/Database.h>
#include <forms/DataEntryController.h>

namespace zorvat::p2 {

using namespace forms;

namespace {

// Lookup source names: an editor and the source it reads are matched by these strings, and
// reopenLookup takes the same name.
const QString kAreas = QStringLiteral("tblFTER");
const QString kProgrammes = QStringLiteral("qryPRG");
const QString kParticipants = QStringLiteral("qryRESZTV");
const QString kLanguages = QStringLiteral("tblNyelv");
const QString kSubjects = QStringLiteral("qryTANTARGY");
const QString kProgramme = QStringLiteral("P2_PRG_ID");
// The group of P2_KODOK whose codes are offered as languages.
constexpr int kLanguageGroup = 3;

// Shared by the participation and taught-languages windows, so both offer the same language codes.
LookupSource languages()
{
    return LookupSource{.name = kLanguages, .sql = P2DataModule::codeListSql(QStringLiteral("P2_KODOK"), kLanguageGroup)};
}

} // namespace

// Counts the institution's P21_PROJ goals. With a1Only, only the area exactly "A1" counts;
// otherwise any area beginning with "A" counts, so "A21" passes. A failed query returns its own
// status, and a count of zero returns the message matching the mode.
Status requireTrainingGoal(db::Database &database, int institutionId, bool a1Only)
{
    const QString sql = a1Only
                            ? QStringLiteral("select count(*) from P21_PROJ where INTEZM_ID=:IntId and P2_FTER_ID='A1'")
                            : QStringLiteral("select count(*) from P21_PROJ where INTEZM_ID=:IntId and "
                                             "substr(P2_FTER_ID, 1, 1)='A'");
    auto count = database.scalar(sql, {{QStringLiteral("IntId"), institutionId}});
    // A query failure is passed on unchanged, not read as zero goals.
    if (!count)
        return count.status();
    if (count->toInt() > 0)
        return Status::ok();
    return Error{a1Only ? QStringLiteral("Nincs A1 feladat!") : QStringLiteral("Nincs A1 vagy A2 feladat!")};
}

// A fixed list of four areas in ID order that does not depend on the institution.
QString trainingAreaSql()
{
    return QStringLiteral("select * from P2_FTER where ID in ('A1', 'A21', 'A22', 'A24') order by ID");
}

DataEntryDeclaration declareS2Kepzes(const ContractFlags &flags, WindowOpener &opener)
{
    // The flags are copied and captured by value, so the programmes action does not depend on the
    // caller's flags outliving this declaration.
    const ContractFlags contract = flags;
    // opener is captured by reference, so it must stay alive as long as any window built from this
    // declaration can run its actions.
    Action participants{
        .name = QStringLiteral("btnResztv"),
        .caption = QStringLiteral("Résztvevők"),
        .enabledWhen = editing(),
        .run =
            [&opener](DataEntryController &window) {
                // After the opener returns, the participants lookup is reread so that rows added
                // in the child can be picked; its status is the action's result.
                DataEntryController child(declareS2Resztv(opener), window.database(), window.session(), window.dialogs());
                opener.showModal(child);
                return window.reopenLookup(kParticipants);
            },
    };
    // A programme added here belongs to Program #2, area "A1".
    Action programmes{
        .name = QStringLiteral("btnPrg"),
        .caption = QStringLiteral("Programok"),
        .enabledWhen = editing(),
        .run =
            [contract, &opener](DataEntryController &window) {
                DataEntryController child(declareS2Prg(P2Mode::program2(), contract), window.database(), window.session(),
                                          window.dialogs());
                opener.showModal(child);
                return window.reopenLookup(kProgrammes);
            },
    };
    // Only rows whose area begins with "A" are listed, and the programme lookup is restricted the
    // same way. Participant and programme names come from correlated subqueries, so a dangling ID
    // shows an empty name instead of dropping the row.
    return DataEntryDeclaration{
        .caption = QStringLiteral("Közismereti oktatás és szakmai alapképzés"),
        .sql = QStringLiteral("select K.*, (select NEV from P21_RESZTV where ID=K.P21_RESZTV_ID) as NEV, "
                              "(select NEV from P2_PRG where ID=K.P2_PRG_ID) as PRGNEV from P21_KEPZES K "
                              "where K.INTEZM_ID=:IntID and substr(K.P2_FTER_ID, 1, 1)='A' order by K.P2_FTER_ID, PRGNEV, NEV"),
        .updateTable = QStringLiteral("P21_KEPZES"),
        .columns = {{QStringLiteral("P2_FTER_ID"), QStringLiteral("Fe.")},
                    {QStringLiteral("PRGNEV"), QStringLiteral("Program")},
                    {QStringLiteral("NEV"), QStringLiteral("Résztvevő neve")}},
        .editors = {lookupEditor(QStringLiteral("P2_FTER_ID"), QStringLiteral("Fejlesztési cél:"), kAreas),
                    lookupEditor(kProgramme, QStringLiteral("Program:"), kProgrammes),
                    lookupEditor(QStringLiteral("P21_RESZTV_ID"), QStringLiteral("Résztvevő:"), kParticipants),
                    lookupEditor(QStringLiteral("P2_NYELV_ID"), QStringLiteral("Képzés nyelve:"), kLanguages)},
        .lookups = {LookupSource{.name = kAreas, .sql = trainingAreaSql(), .listFields = {QStringLiteral("ID"), QStringLiteral("NEV")}},
                    LookupSource{.name = kProgrammes,
                                 .sql = QStringLiteral("select * from P2_PRG where INTEZM_ID=:IntID and "
                                                       "substr(P2_FTER_ID, 1, 1)='A' order by NEV"),
                                 .listFields = {QStringLiteral("NEV"), QStringLiteral("P2_FTER_ID")}},
                    LookupSource{.name = kParticipants,
                                 .sql = QStringLiteral("select * from P21_RESZTV where INTEZM_ID=:IntID order by NEV"),
                                 .listFields = {QStringLiteral("NEV"), QStringLiteral("BEOSZTAS")}},
                    languages()},
        .validations = {refuseWhen(isEmpty(kProgramme), QStringLiteral("A program kitöltése kötelező!"), kProgramme)},
        .actions = {participants, programmes},
    };
}

DataEntryDeclaration declareS2Resztv(WindowOpener &opener)
{
    Action subjects{
        .name = QStringLiteral("btnTantargy"),
        .caption = QStringLiteral("Tantárgyak"),
        .enabledWhen = editing(),
        .run =
            [&opener](DataEntryController &window) {
                // Subjects added in the child reach all five subject editors, because they share
                // the one kSubjects source.
                DataEntryController child(declareS2Tantargy(), window.database(), window.session(), window.dialogs());
                opener.showModal(child);
                return window.reopenLookup(kSubjects);
            },
    };
    QList<Editor> editors{textEditor(QStringLiteral("NEV"), QStringLiteral("Név:")),
                          textEditor(QStringLiteral("BEOSZTAS"), QStringLiteral("Beosztás:"))};
    // Builds P21_TANTARGY1_ID to P21_TANTARGY5_ID, captioned "1." to "5.". Only the first carries
    // the heading, so it appears once above the five.
    for (int k = 1; k <= 5; ++k) {
        Editor e = lookupEditor(QStringLiteral("P21_TANTARGY%1_ID").arg(k), QStringLiteral("%1.").arg(k), kSubjects);
        if (k == 1)
            e = e.withHeading(QStringLiteral("A résztvevő által oktatott tantárgyak:"));
        editors << e;
    }
    return DataEntryDeclaration{
        .caption = QStringLiteral("Képzéseken résztvevők"),
        .sql = QStringLiteral("select * from P21_RESZTV where INTEZM_ID=:IntID order by NEV"),
        .updateTable = QStringLiteral("P21_RESZTV"),
        .columns = {{QStringLiteral("NEV"), QStringLiteral("Név")}, {QStringLiteral("BEOSZTAS"), QStringLiteral("Beosztás")}},
        .searchField = QStringLiteral("NEV"),
        .editors = editors,
        .lookups = {LookupSource{.name = kSubjects,
                                 .sql = QStringLiteral("select * from P21_TANTARGY where INTEZM_ID=:IntID order by NEV")}},
        .actions = {subjects},
    };
}

// A plain list of the institution's subjects with no actions, so it ends the chain of child
// windows.
DataEntryDeclaration declareS2Tantargy()
{
    return DataEntryDeclaration{
        .caption = QStringLiteral("Tantárgyak"),
        .sql = QStringLiteral("select * from P21_TANTARGY where INTEZM_ID=:IntID order by NEV"),
        .updateTable = QStringLiteral("P21_TANTARGY"),
        .columns = {{QStringLiteral("NEV"), QStringLiteral("Tantárgy")}},
        .searchField = QStringLiteral("NEV"),
        .editors = {textEditor(QStringLiteral("NEV"), QStringLiteral("Tantárgy:"))},
    };
}

// NEV is resolved from P2_KODOK by the stored language ID, which lets the list sort by name.
DataEntryDeclaration declareS2OktNyelv()
{
    return DataEntryDeclaration{
        .caption = QStringLiteral("Nyelvi csoportokban oktatott nyelvek"),
        .sql = QStringLiteral("select K.*, (select NEV from P2_KODOK where ID=K.P2_NYELV_ID) as NEV from P21_OKTNYELV K "
                              "where K.INTEZM_ID=:IntID order by NEV"),
        .updateTable = QStringLiteral("P21_OKTNYELV"),
        .columns = {{QStringLiteral("NEV"), QStringLiteral("Oktatott nyelv")}},
        .editors = {lookupEditor(QStringLiteral("P2_NYELV_ID"), QStringLiteral("Oktatott nyelv:"), kLanguages)},
        .lookups = {languages()},
    };
}

} // namespace zorvat::p2
