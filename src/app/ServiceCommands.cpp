// Service: the database backup and its upload; the expert register download.
#include "SchemeCommands.h"
#include "UploadDbWindow.h"

#include <db/GlobalData.h>
#include <service/BackupUploadController.h>
#include <service/ExpertRegisterRun.h>
#include <ui/ProgressWindow.h>

#include <QEventLoop>
#include <QPushButton>

namespace zorvat::app {

// Registers the two service commands. Each lambda captures the environment by reference, so the
// environment must stay alive for as long as the registry can run the commands.
void registerServiceCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    registry.add(commands::backup, [&environment](const CommandContext &context) {
        db::GlobalData &global = environment.global;
        service::BackupUploadController controller(global.folder(), global.database().config(), global.catalog(),
                                                   global.settings().service.ftp, global.dialogs());
        // The window is modal. exec returns once the controller asks to close, or once the user
        // closes it at a moment when the controller's cancel allows it.
        UploadDbWindow window(controller, context.owner);
        window.exec();
    });

    // The register is read on a thread of its own while the progress window is up; its
    // "Megszakít" stops the run, the rows written so far stay.
    registry.add(commands::expertRegister, [&environment](const CommandContext &context) {
        db::GlobalData &global = environment.global;
        const ExpertRegisterSettings &settings = global.settings().service.expertRegister;
        // A server name made only of spaces counts as missing. The error is shown, and neither the
        // run nor the progress window is created.
        if (settings.server.trimmed().isEmpty()) {
            global.dialogs().showError(service::ExpertRegisterDownload::noServerText());
            return;
        }
        service::ExpertRegisterRun run(global.database().config(), settings);
        ui::ProgressWindow window(context.owner);
        QEventLoop loop;
        QObject::connect(&run, &service::ExpertRegisterRun::progress, &window,
                         [&window](int done, int total) { window.setCount(done, total); });
        // The finished signal quits the local event loop, so the lambda waits at loop.exec() until
        // the run ends, whether it completed or was cancelled.
        QObject::connect(&run, &service::ExpertRegisterRun::finished, &loop, &QEventLoop::quit);
        QObject::connect(window.cancelButton(), &QPushButton::clicked, &run, &service::ExpertRegisterRun::cancel);
        // The range from defaultFrom to defaultTo is inclusive, hence the + 1. For example, from 1
        // to 10 gives a count of 10.
        window.showCounting(QStringLiteral("Szakértői névjegyzék letöltése..."),
                            service::ExpertRegisterDownload::defaultTo - service::ExpertRegisterDownload::defaultFrom + 1);
        // All connections are made before start, so a finished signal that comes early cannot be
        // missed and leave loop.exec() waiting.
        run.start();
        loop.exec();
        window.hideProgress();
        // An outcome is reported only if the run recorded one. With none, nothing is shown after
        // the progress window hides.
        if (run.outcome())
            service::ExpertRegisterRun::showOutcome(*run.outcome(), global.dialogs());
    });
}

} // namespace zorvat::app
