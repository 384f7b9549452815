// "Program #2" and "Program #2 (2.3)" › "Listák" › "Helyszíni ellenőrzési jegyzőkönyv" from
// the main window: the item's tag chooses the scheme's report, which is made and opened.
#include "ProgramOnDemoData.h"
#include "DocxFixture.h"
#include "TestHelpers.h"

#include <app/MainWindow.h>
#include <app/ReportCommands.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>

using namespace zorvat;
using namespace zorvat::app;

namespace {

class P2InspectionReportCommandTest : public test::ProgramOnDemoDataTest {
protected:
    void SetUp() override
    {
        test::ProgramOnDemoDataTest::SetUp();
        if (HasFatalFailure())
            return;
        // One-paragraph templates: what the command does is the matter here.
        for (const char *name : {"HelyszEllJk21", "HelyszEllJk21M", "HelyszEllJk22"}) {
            const QString path = home.filePath(QStringLiteral("Template/%1.docx").arg(QLatin1String(name)));
            QDir().mkpath(QFileInfo(path).absolutePath());
            ASSERT_FALSE(test::docx::write(path, test::docx::document(test::docx::p({QString::fromLatin1(name) + QStringLiteral(
                                                                                          " {INT_NEV}: {BEFIZETENDO}")})))
                             .isEmpty());
        }
        // Demo institution 6 has a Program #2 task (a MOB contract) and a Program #2 (2.3) task.
        window->selectInstitution(6, QString());
    }
    QString document(const char *name) const { return QDir(home.path()).filePath(QStringLiteral("Doc/") + QString::fromLatin1(name)); }

    test::RecordingOpener opener;
};

TEST_F(P2InspectionReportCommandTest, EachSchemesItemMakesItsOwnReport)
{
    for (int mode : {1, 2}) {
        QAction *item = window->actionFor(commands::p2InspectionReport, mode);
        ASSERT_NE(item, nullptr) << mode;
        EXPECT_TRUE(item->isEnabled()) << mode;
    }
    runP2InspectionReportCommand(*global, CommandContext{window.get(), 1, {}}, opener);
    runP2InspectionReportCommand(*global, CommandContext{window.get(), 2, {}}, opener);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(opener.opened, QStringList({document("21_006_HelyszEllJk.docx"), document("23_006_HelyszEllJk.docx")}));
    EXPECT_TRUE(test::docx::layout(test::docx::readPart(opener.opened.value(0))).startsWith(QStringLiteral("HelyszEllJk21M ")));
    EXPECT_TRUE(test::docx::layout(test::docx::readPart(opener.opened.value(1))).startsWith(QStringLiteral("HelyszEllJk22 ")));
}

} // namespace
