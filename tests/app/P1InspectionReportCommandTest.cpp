// "Program #1" › "Listák" › "Helyszíni ellenőrzési jegyzőkönyv" from the main window: the
// checks before the report ask their questions, a No stops, a Yes makes and opens the
// report, and the shared institution row then shows the amounts the report wrote.
#include "ProgramOnDemoData.h"
#include "DocxFixture.h"
#include "TestHelpers.h"

#include <app/MainWindow.h>
#include <app/ReportCommands.h>
#include <core/DocumentOpener.h>
#include <db/GlobalData.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zorvat;
using namespace zorvat::app;

namespace {

/// A one-paragraph template of the report: what the command does is the matter here.
void writeReportTemplate(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_FALSE(test::docx::write(path, test::docx::document(test::docx::p({QStringLiteral("{INT_NEV}: {BEFIZETENDO}")}))).isEmpty());
}


class P1InspectionReportCommandTest : public test::ProgramOnDemoDataTest {
protected:
    void SetUp() override
    {
        test::ProgramOnDemoDataTest::SetUp();
        if (HasFatalFailure())
            return;
        writeReportTemplate(home.filePath(QStringLiteral("Template/HelyszEllJk4.docx")));
        // Demo institution 1 is still being inspected: some of its assets are unsettled.
        window->selectInstitution(1, QString());
        ASSERT_OK(global->database().execute(QStringLiteral("update INTEZM set ELLALAPJANJAROTAM=0 where ID=1")));
        ASSERT_OK(global->tblIntezm().refresh());
        ASSERT_OK(modules.program1->qryIntezm().refresh());
        dialogs.questions.clear();
        dialogs.statuses.clear();
        dialogs.statusHidden = 0;
    }
    const QString document() const { return QDir(home.path()).filePath(QStringLiteral("Doc/11_001_HelyszEllJk.docx")); }
    void run()
    {
        CommandEnvironment environment{*global, modules};
        runP1InspectionReportCommand(environment, CommandContext{window.get(), 0, {}}, opener);
    }
    double dueSupport(db::Dataset &row) const { return row.value(QStringLiteral("ELLALAPJANJAROTAM")).toDouble(); }

    test::RecordingOpener opener;
};

TEST_F(P1InspectionReportCommandTest, TheMenuItemIsOffered)
{
    QAction *item = window->actionFor(commands::p1InspectionReport);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
}

TEST_F(P1InspectionReportCommandTest, NoToTheUnsettledAssetsStops)
{
    dialogs.answers = {Answer::No};
    run();
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions.first().endsWith(QStringLiteral("db ellenőrizetlen eszköz van. Biztos, hogy lekéri a jegyzőkönyvet?")))
        << dialogs.questions.first().toStdString();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(QFile::exists(document()));
    EXPECT_DOUBLE_EQ(global->tblIntezm().value(QStringLiteral("ELLALAPJANJAROTAM")).toDouble(), 0);
}

TEST_F(P1InspectionReportCommandTest, YesMakesAndOpensTheReportAndTheRowFollows)
{
    dialogs.answers = {Answer::Yes};
    run();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(opener.opened, QStringList({document()}));
    EXPECT_DOUBLE_EQ(global->tblIntezm().value(QStringLiteral("ELLALAPJANJAROTAM")).toDouble(), 82632000);
    // The recalculation showed its status text, and the module's copy of the row follows too.
    EXPECT_TRUE(dialogs.statuses.contains(QStringLiteral("Arány újraszámítás..."))) << dialogs.statuses.join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(dueSupport(modules.program1->qryIntezm()), 82632000);
}

TEST_F(P1InspectionReportCommandTest, ARecalculationOnClosingAWindowIsSeenByTheMainWindow)
{
    // What every Program #1 window that changes an input runs when it closes.
    ASSERT_OK(modules.program1->recalcInspectionAmounts());
    EXPECT_EQ(dialogs.statuses, QStringList({QStringLiteral("Arány újraszámítás...")}));
    EXPECT_GE(dialogs.statusHidden, 1);
    EXPECT_DOUBLE_EQ(dueSupport(global->tblIntezm()), 82632000);
    EXPECT_DOUBLE_EQ(dueSupport(modules.program1->qryIntezm()), 82632000);
}

} // namespace
