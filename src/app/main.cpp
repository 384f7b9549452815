// The Zorvat GUI program: start-up in its fixed order, the main window, shutdown in reverse.
#include "MainWindow.h"

#include <core/ProgramFolder.h>
#include <db/GlobalData.h>
#include <program/ProgramCatalog.h>
#include <schemes/p1/P1DataModule.h>
#include <schemes/p1volt/P1VoltDataModule.h>
#include <ui/MessageBoxDialogs.h>

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvat 2011. Szerver"));
    const zorvat::ProgramFolder folder = zorvat::ProgramFolder::fromArguments(
        QApplication::arguments(), QFileInfo(QApplication::applicationFilePath()).absolutePath());

    zorvat::ui::MessageBoxDialogs dialogs;
    auto global = std::make_unique<zorvat::db::GlobalData>(folder, dialogs, zorvat::program::programCatalog());
    if (zorvat::Status s = global->start(); !s) {
        // Without a database there is no login: the error is shown and the program ends.
        dialogs.showError(s.message());
        return 1;
    }

    // The per-scheme data modules: created after the global one, destroyed before it.
    zorvat::app::SchemeModules modules;
    modules.program1Volt = std::make_unique<zorvat::p1volt::P1VoltDataModule>(global->database(), dialogs);
    modules.program2 = std::make_unique<zorvat::db::SchemeDataModule>(global->database(), dialogs);
    modules.program3 = std::make_unique<zorvat::db::SchemeDataModule>(global->database(), dialogs);
    modules.program1 = std::make_unique<zorvat::p1::P1DataModule>(global->database(), dialogs);

    int result = 0;
    {
        zorvat::app::MainWindow window(*global, modules);
        dialogs.setParentWidget(&window);
        window.show();
        // For the start-up benchmark: end as soon as the window has been shown.
        if (qEnvironmentVariableIsSet("ZORVAT_EXIT_AFTER_SHOW"))
            QTimer::singleShot(0, &app, &QApplication::quit);
        result = app.exec();
        dialogs.setParentWidget(nullptr);
    }
    modules = {};
    global.reset(); // settings are written last
    return result;
}
