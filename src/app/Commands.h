#pragma once

#include <QString>
#include <QHash>
#include <functional>

class QWidget;

namespace zorvat::app {

/// The command ids of the menu items. A scheme registers a handler for each command it
/// builds; an item whose command has no handler is shown disabled.
namespace commands {
// Shared
inline const QString selectInstitution = QStringLiteral("kivalasztas");
inline const QString masterData = QStringLiteral("intezmenyAdatok");
inline const QString users = QStringLiteral("felhasznalok");
inline const QString about = QStringLiteral("nevjegy");
inline const QString quit = QStringLiteral("kilep");
inline const QString backup = QStringLiteral("adatbazisMentes");
inline const QString expertRegister = QStringLiteral("szakertoiNevjegyzek");
inline const QString summary = QStringLiteral("osszegzes"); // tag: 1, 3, 21, 22
// "Összesítés": "osszesites." + the summary's document name ("osszesites.OElvegzes4")
inline const QString summaryPrefix = QStringLiteral("osszesites.");
// Program #1
inline const QString p1SupplementaryData = QStringLiteral("p1.kiegeszitoAdatok");
inline const QString p1Statement = QStringLiteral("p1.nyilatkozat");
inline const QString p1HeadcountI = QStringLiteral("p1.letszamI");
inline const QString p1HeadcountII = QStringLiteral("p1.letszamII");
inline const QString p1AssetInspection = QStringLiteral("p1.eszkozEllenorzes"); // tag 1: office
inline const QString p1WorkingPaper = QStringLiteral("p1.munkapapir");
inline const QString p1InspectionReport = QStringLiteral("p1.jegyzokonyv");
inline const QString p1Qualifications = QStringLiteral("p1.okj");
inline const QString p1TradeGroups = QStringLiteral("p1.szakmacsoport");
inline const QString p1SiteChange = QStringLiteral("p1.helyszinValtozas");
// Program #2 and (2.3): tag = scheme mode
inline const QString p2SupplementaryData = QStringLiteral("p2.kiegeszitoAdatok");
inline const QString p2Statement = QStringLiteral("p2.nyilatkozat");
inline const QString p2Persons = QStringLiteral("p2.szemelyek");
inline const QString p2Training = QStringLiteral("p2.kepzes");
inline const QString p2Settlement = QStringLiteral("p2.elszamolas");
inline const QString p2Partners = QStringLiteral("p2.partnerek");
inline const QString p2Programmes = QStringLiteral("p2.programok");
inline const QString p2Goals = QStringLiteral("p2.fejlesztesiCelok");
inline const QString p2Participants = QStringLiteral("p2.resztvevok");
inline const QString p2Subjects = QStringLiteral("p2.tantargyak");
inline const QString p2Languages = QStringLiteral("p2.nyelvek");
inline const QString p2InspectionReport = QStringLiteral("p2.jegyzokonyv");
inline const QString p2Notes = QStringLiteral("p2.feljegyzesek");
inline const QString p2AccreditedPartners = QStringLiteral("p2.akkrPartnerek");
inline const QString p2AccreditedProgrammes = QStringLiteral("p2.akkrProgramok");
// Program #1Volt
inline const QString p1voltSupplementaryData = QStringLiteral("p1volt.kiegeszitoAdatok");
inline const QString p1voltDeclaration = QStringLiteral("p1volt.bevallas");
inline const QString p1voltAgreements = QStringLiteral("p1volt.fejlesztesiMegallapodasok");
inline const QString p1voltWorkshops = QStringLiteral("p1volt.tanmuhely"); // also in the Program #3 menu
inline const QString p1voltTeachingGroups = QStringLiteral("p1volt.tanulocsoportok");
inline const QString p1voltInstructors = QStringLiteral("p1volt.oktatok");
inline const QString p1voltPartners = QStringLiteral("p1volt.partnerek");
inline const QString p1voltShortageTrades = QStringLiteral("p1volt.hianyszakmak");
inline const QString p1voltStatement = QStringLiteral("p1volt.nyilatkozat");
inline const QString p1voltGroupHeadcounts = QStringLiteral("p1volt.csoportLetszam");
inline const QString p1voltPartnerHeadcounts = QStringLiteral("p1volt.partnerLetszam");
inline const QString p1voltRedirections = QStringLiteral("p1volt.atiranyitottak");
inline const QString p1voltInspectionReport = QStringLiteral("p1volt.jegyzokonyv");
inline const QString p1voltNotes = QStringLiteral("p1volt.feljegyzesek");
inline const QString p1voltFrames = QStringLiteral("p1volt.keretkepzes");
// Program #3
inline const QString p3Settlement = QStringLiteral("p3.elszamolas");
inline const QString p3Professions = QStringLiteral("p3.szakmak");
inline const QString p3Groups = QStringLiteral("p3.csoportok");
inline const QString p3Suppliers = QStringLiteral("p3.szallitok");
inline const QString p3Headcounts = QStringLiteral("p3.letszam"); // Tag 1 or 2: the reference date
// Program #3: the statement, the supplementary data, the tool inspection and its working paper
inline const QString p3Statement = QStringLiteral("p3.nyilatkozat");
inline const QString p3SupplementaryData = QStringLiteral("p3.kiegeszitoAdatok");
inline const QString p3ToolInspection = QStringLiteral("p3.eszkozEllenorzes");
inline const QString p3WorkingPaper = QStringLiteral("p3.munkapapir");
// Program #3
inline const QString p3Eligibility = QStringLiteral("p3.jogosultsag");
inline const QString p3InspectionReport = QStringLiteral("p3.jegyzokonyv");
inline const QString p3Notes = QStringLiteral("p3.feljegyzesek");
} // namespace commands

/// What a command receives.
struct CommandContext {
    QWidget *owner = nullptr;
    int tag = 0;
    QString caption;
};

/// Command id → handler. Each handler follows one pattern: create its window owned by
/// the main window, prepare it, show it modally, free it.
class CommandRegistry {
public:
    using Handler = std::function<void(const CommandContext &)>;
    void add(const QString &command, Handler handler) { m_handlers.insert(command, std::move(handler)); }
    bool has(const QString &command) const { return m_handlers.contains(command); }
    void remove(const QString &command) { m_handlers.remove(command); }
    void run(const QString &command, const CommandContext &context) const
    {
        if (auto it = m_handlers.constFind(command); it != m_handlers.constEnd())
            it.value()(context);
    }

private:
    QHash<QString, Handler> m_handlers;
};

} // namespace zorvat::app
