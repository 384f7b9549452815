// Program #3: the eligibility check, the inspection report and the notes window.
#include "EligibilityDialog.h"
#include "ReportCommands.h"
#include "SchemeCommands.h"

#include <core/OfficeDocumentPrinter.h>
#include <db/GlobalData.h>
#include <docgen/NotesListController.h>
#include <schemes/p3/Feljegyzes3Report.h>
#include <schemes/p3/S3TamJogEll.h>
#include <ui/DesktopDocumentOpener.h>
#include <ui/NotesListWindow.h>


namespace zorvat::app {

namespace {

// Requires the shared institution row to be open as well as a non-negative id; no module is
// checked here.
bool institutionChosen(db::GlobalData &global)
{
    if (global.session().institutionId < 0 || !global.tblIntezm().isOpen()) {
        global.dialogs().showError(QStringLiteral("Előbb válasszon intézményt!"));
        return false;
    }
    return true;
}

} // namespace

void registerP3DocCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    db::GlobalData &global = environment.global;
    registry.add(commands::p3Eligibility, [&environment, &global](const CommandContext &context) {
        // Without the Program #3 module, the command returns with no message once the institution
        // check has passed.
        if (!institutionChosen(global) || !environment.modules.program3)
            return;
        db::Dataset &row = global.tblIntezm();
        // When the row's two FT_TAMJOG flags yield a menu message, that message is shown as
        // information and the check window is not opened.
        if (auto message = p3::S3TamJogEll::menuMessage(row.value(QStringLiteral("FT_TAMJOG")).toBool(),
                                                        row.value(QStringLiteral("FT_TAMJOG2")).toBool())) {
            global.dialogs().showInformation(*message);
            return;
        }
        db::SchemeDataModule &module = *environment.modules.program3;
        const int institutionId = global.session().institutionId;
        // The module's own institution query is reopened for the current id only when it is
        // closed; an open query is used as it stands.
        if (!module.qryIntezm().isOpen())
            if (Status s = module.reopenIntezm(institutionId); !s) {
                global.dialogs().showError(s.message());
                return;
            }
        p3::S3TamJogEll window(global.database(), institutionId, module.qryIntezm(), global.dialogs(),
                               [&global] { return global.tblIntezm().refresh(); });
        // The window must open before its table is built for the dialog; a failed open shows its
        // status and stops the command.
        if (Status s = window.open(); !s) {
            global.dialogs().showError(s.message());
            return;
        }
        // The confirm callback refers to the window on this stack frame, which outlives
        // dialog.exec below; a failed confirm shows its message.
        ui::CheckTableDialog dialog(eligibilityTable(window), [&window, &global] {
            if (Status s = window.confirm(); !s)
                global.dialogs().showError(s.message());
        }, context.owner);
        dialog.exec();
    });
    registry.add(commands::p3InspectionReport, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        // The tag is reset to zero so the menu item's tag does not reach the report factory.
        runReportCommand(global, QStringLiteral("HelyszEllJk3"), CommandContext{context.owner, 0, context.caption}, opener);
    });
    registry.add(commands::p3Notes, [&global](const CommandContext &context) {
        UserDialogs &dialogs = global.dialogs();
        // This follows the same sequence as runNotesWindow but with the Program #3 notes list:
        // check the institution id, open the controller, then run the modal window.
        if (global.session().institutionId < 0) {
            dialogs.showError(QStringLiteral("Előbb válasszon intézményt!"));
            return;
        }
        docgen::NotesListController notes(p3::p3NotesList(), docgen::ReportContext::fromGlobal(global), dialogs);
        if (Status s = notes.open(); !s) {
            dialogs.showError(s.message());
            return;
        }
        ui::DesktopDocumentOpener opener;
        OfficeDocumentPrinter printer;
        ui::NotesListWindow window(notes, dialogs, opener, printer, context.owner);
        window.exec();
    });
}

} // namespace zorvat::app
