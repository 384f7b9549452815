/*
 * Drives the database backup window over a controller bound to a temporary SQLite database and
 * empty FTP settings. The idle test checks the captions and default button, and that Mégsem
 * rejects and closes the window. The work test clicks Ment and checks the busy state while the
 * controller runs. It then waits for the controller's finished signal and checks that the idle
 * state is restored. With no FTP host the controller reports its no-host error and the window
 * stays open.
 */
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"

#include <app/UploadDbWindow.h>
#include <service/BackupUploadController.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

using namespace zorvat;

namespace {

class UploadDbWindowTest : public ::testing::Test {
protected:
    // A non-empty error() means the test database failed to open, and the test stops with that
    // message before any window is built.
    void SetUp() override { ASSERT_TRUE(database.error().isEmpty()) << database.error().toStdString(); }
    test::TempFolder home;
    test::TestDatabase database{test::Engine::Sqlite, &test::TestDatabase::coreCatalog()};
    test::RecordingDialogs dialogs;
    // Members are constructed in declaration order, so the folder, database and dialogs exist
    // before the controller that takes them.
    service::BackupUploadController controller{ProgramFolder(home.path()), database.config(),
                                               test::TestDatabase::coreCatalog(), FtpSettings{}, dialogs};
};

TEST_F(UploadDbWindowTest, IdleWindowShowsItsCaptionButtonsAndNoBar)
{
    app::UploadDbWindow window(controller);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Adatbázis mentés (és feltöltése az ftp szerverre ha van internet)"));
    EXPECT_EQ(window.saveButton()->text(), QStringLiteral("Ment"));
    EXPECT_TRUE(window.saveButton()->isDefault());
    EXPECT_EQ(window.cancelButton()->text(), QStringLiteral("Mégsem"));
    EXPECT_TRUE(window.statusLabel()->text().isEmpty());
    EXPECT_FALSE(window.progressBar()->isVisible());
    window.cancelButton()->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(UploadDbWindowTest, DuringTheWorkMentIsOffTheCursorBusyAndAfterwardsBothBack)
{
    app::UploadDbWindow window(controller);
    window.show();
    QSignalSpy finished(&controller, &service::BackupUploadController::finished);
    window.saveButton()->click();
    EXPECT_FALSE(window.saveButton()->isEnabled());
    EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("Adatbázis tömörítés..."));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The busy-state checks above must run before this wait, which allows up to 60 seconds for
    // finished.
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(window.saveButton()->isEnabled());
    EXPECT_TRUE(window.statusLabel()->text().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window.isVisible()); // no FTP host: the window stays open
    EXPECT_EQ(dialogs.errors, QStringList{service::BackupUploadController::noFtpHostText()});
}

} // namespace
