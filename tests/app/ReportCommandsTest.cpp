/*
 * Exercises runReportCommand for per-institution summaries and for summaries over every
 * institution. Each summary menu item must exist and be enabled under its tag. A template written
 * into the temporary program folder is filled, and its output path is handed to the recording
 * opener. A missing template or a missing institution gives exactly one error and opens nothing.
 * Per-institution outputs get a scheme prefix and a three-digit institution number, while the
 * all-institution summaries keep the bare template name.
 */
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

using namespace zorvat;
using namespace zorvat::app;

namespace {


/// A one-paragraph summary template.
void writeSummaryTemplate(const QString &path)
{
    // The Template folder may not exist yet, so it is created first; an empty result from write
    // counts as a failed write, and the assertion returns from this helper only.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_FALSE(test::docx::write(path, test::docx::document(test::docx::p({QStringLiteral("{INT_NEV}: {ELVEGZES}")}))).isEmpty());
}

class ReportCommandsTest : public test::ProgramOnDemoDataTest {
protected:
    test::RecordingOpener opener;
};

TEST_F(ReportCommandsTest, EverySummaryItemIsOffered)
{
    // Each of the tags 1, 3, 21 and 22 places the summary item in its own menu, and every one must
    // be present and enabled.
    for (int tag : {1, 3, 21, 22}) {
        QAction *item = window->actionFor(commands::summary, tag);
        ASSERT_NE(item, nullptr) << tag;
        EXPECT_TRUE(item->isEnabled()) << tag;
    }
}

TEST_F(ReportCommandsTest, MakesTheSummaryOfTheCurrentInstitutionAndOpensIt)
{
    writeSummaryTemplate(home.filePath(QStringLiteral("Template/Osszegzes.docx")));
    window->selectInstitution(15, QString());
    // Tag 22 with institution 15 gives Doc/23_015_Osszegzes.docx, so the prefix is 23 rather than
    // the tag, and the id is padded to three digits.
    runReportCommand(*global, QStringLiteral("Osszegzes"), CommandContext{window.get(), 22, QStringLiteral("Összegzés")}, opener);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(", ").toStdString();
    EXPECT_EQ(opener.opened, QStringList({QDir(home.path()).filePath(QStringLiteral("Doc/23_015_Osszegzes.docx"))}));
}

TEST_F(ReportCommandsTest, ProblemsAreShownAndNothingIsOpened)
{
    // No template in the program folder.
    window->selectInstitution(15, QString());
    runReportCommand(*global, QStringLiteral("Osszegzes"), CommandContext{window.get(), 22, {}}, opener);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.first().startsWith(QStringLiteral("A sablon nem található: "))) << dialogs.errors.first().toStdString();
    EXPECT_TRUE(opener.opened.isEmpty());

    dialogs.errors.clear();
    // An id of -1 means no institution is chosen, and that error is the only one reported even
    // though the template is still missing.
    global->session().institutionId = -1;
    runReportCommand(*global, QStringLiteral("Osszegzes"), CommandContext{window.get(), 22, {}}, opener);
    EXPECT_EQ(dialogs.errors, QStringList({"Előbb válasszon intézményt!"}));
}

// "Összesítés": the built summaries of the visible sub-menus are offered, and made without a
// current institution.
TEST_F(ReportCommandsTest, SummariesOverEveryInstitutionNeedNoInstitution)
{
    for (const char *name : {"OElvegzes4", "OMegall4", "OBevall2", "OReszlMegall2"}) {
        QAction *item = window->actionFor(commands::summaryPrefix + QString::fromLatin1(name), 0);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->isEnabled()) << name;
    }
    // The hidden sub-menu's commands are answered too (the Program #3 headcounts).
    for (const char *name : {"OLetszam3", "OReszlLetszam3"})
        EXPECT_TRUE(window->commands().has(commands::summaryPrefix + QString::fromLatin1(name))) << name;
    QDir().mkpath(home.filePath(QStringLiteral("Template")));
    namespace docx = test::docx;
    // The write result is not checked here, but a failed write would surface as a template error
    // in dialogs.errors below.
    docx::write(home.filePath(QStringLiteral("Template/OElvegzes4.docx")),
                docx::document(docx::p({"{DATUM} {INT_NEV}"}) + docx::p({"{P Ell4 NEXT}{F Ell4.NEV}"})));
    global->session().institutionId = -1;
    runReportCommand(*global, QStringLiteral("OElvegzes4"), CommandContext{window.get(), 0, QStringLiteral("Elvégzés")}, opener);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(", ").toStdString();
    // No prefix or institution number is added here, so the output is Doc/OElvegzes4.docx.
    EXPECT_EQ(opener.opened, QStringList({QDir(home.path()).filePath(QStringLiteral("Doc/OElvegzes4.docx"))}));
}

} // namespace
