/*
 * Runs the expert register download command through the main window's command registry. With no
 * server configured it shows only the no-server text. Against an address where nothing listens it
 * stops with one error naming where to resume. No information message, visible progress window or
 * override cursor is left behind.
 */
#include "ProgramOnDemoData.h"

#include <app/Commands.h>
#include <service/ExpertRegisterDownload.h>

#include <QApplication>
#include <QWidget>

using namespace zorvat;
using namespace zorvat::app;

namespace {

class ExpertRegisterCommandTest : public test::ProgramOnDemoDataTest {
protected:
    void runCommand() { window->commands().run(commands::expertRegister, CommandContext{window.get(), 0, {}}); }
};

TEST_F(ExpertRegisterCommandTest, WithoutAServerItSaysSoAndStartsNothing)
{
    global->settings().service.expertRegister.server.clear();
    runCommand();
    EXPECT_EQ(dialogs.errors, QStringList{service::ExpertRegisterDownload::noServerText()});
}

TEST_F(ExpertRegisterCommandTest, AnUnreachableServerStopsAtTheFirstIdentifierWithOneMessage)
{
    // Nothing listens on port 1.
    global->settings().service.expertRegister.server = QStringLiteral("http://127.0.0.1:1");
    runCommand();
    ASSERT_EQ(dialogs.errors.size(), 1);
    // The very first request fails, so the resume point named is the first identifier, 50001.
    EXPECT_TRUE(dialogs.errors.first().contains(QStringLiteral("Folytatás innen: 50001."))) << dialogs.errors.first().toStdString();
    EXPECT_TRUE(dialogs.informations.isEmpty());
    // The progress window is gone and the cursor is back.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("frmListagenPgb") && w->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
