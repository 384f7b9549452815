// The Program #2 items "Feljegyzések", "Akkreditált partnerek" and "Akkreditált programok":
// offered where the contract allows them, and the lists made for the current institution.
#include "ProgramOnDemoData.h"
#include "DocxFixture.h"
#include "TestHelpers.h"

#include <app/MainWindow.h>
#include <app/ReportCommands.h>
#include <db/GlobalData.h>

#include <QAction>
#include <QDir>

using namespace zorvat;
using namespace zorvat::app;

namespace {

// The base fixture supplies the demo data and main window, and the opener only records the paths
// it is given, so no document is actually launched.
class P2NoteCommandsTest : public test::ProgramOnDemoDataTest {
protected:
    test::RecordingOpener opener;
};

TEST_F(P2NoteCommandsTest, ItemsAreOfferedForAnOtvContract)
{
    // Institution 7 is the OTV contract case, and each of the three items is looked up under tag
    // 1.
    window->selectInstitution(7, QString());
    for (const QString &command : {commands::p2Notes, commands::p2AccreditedPartners, commands::p2AccreditedProgrammes}) {
        QAction *item = window->actionFor(command, 1);
        ASSERT_NE(item, nullptr) << command.toStdString();
        EXPECT_TRUE(item->isEnabled()) << command.toStdString();
    }
}

TEST_F(P2NoteCommandsTest, ListsAreMadeForTheCurrentInstitutionAndOpened)
{
    // The templates are written inside this test rather than in SetUp, and each holds only the
    // {INT_NEV} field, so the check is about which files are made and opened.
    for (const char *name : {"AkkrPartner", "AkkrProgram"}) {
        const QString path = home.filePath(QStringLiteral("Template/%1.docx").arg(QString::fromLatin1(name)));
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_FALSE(test::docx::write(path, test::docx::document(test::docx::p({QStringLiteral("{INT_NEV}")}))).isEmpty());
    }
    window->selectInstitution(7, QString());
    // The context's tag is 0, yet the expected outputs carry the 21 prefix and the institution id
    // padded to three digits (7 becomes 007).
    runReportCommand(*global, QStringLiteral("AkkrPartner"), CommandContext{window.get(), 0, {}}, opener);
    runReportCommand(*global, QStringLiteral("AkkrProgram"), CommandContext{window.get(), 0, {}}, opener);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(", ").toStdString();
    EXPECT_EQ(opener.opened, (QStringList{QDir(home.path()).filePath(QStringLiteral("Doc/21_007_AkkrPartner.docx")),
                                          QDir(home.path()).filePath(QStringLiteral("Doc/21_007_AkkrProgram.docx"))}));
}

} // namespace
