// The Program #3 items "Jogosultság ellenőrzés" and "Feljegyzések" on the demo data: the
// menu's message when the institution is not eligible at all, the eligibility check's
// boxes (green when passed, red when failed) with "Rendben" switching the flags off, and
// the notes window of an institution with generated and hand-entered notes. Screenshots
// go to ZORVAT_SCREENSHOT_DIR when it is set.
#include "ProgramOnDemoData.h"
#include "RecordingPrinter.h"

#include <app/Commands.h>
#include <app/EligibilityDialog.h>
#include <db/Dataset.h>
#include <docgen/NotesListController.h>
#include <schemes/p3/Feljegyzes3Report.h>
#include <schemes/p3/S3TamJogEll.h>
#include <ui/CheckTableDialog.h>
#include <ui/DataGrid.h>
#include <ui/NotesListWindow.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace zorvat;
using namespace zorvat::app;

namespace {

// The demo's second Program #3 institution: activity 7412, the first date's share and the
// second date's headcount below the limits, both flags off; notes on "7.", B15. and D25.
constexpr int failing = 10;

// Adds a helper that shows a widget and optionally grabs it to a PNG, plus a recording opener for
// the notes window.
class P3DocCommandsTest : public test::ProgramOnDemoDataTest {
protected:
    // The widget is shown, made active and waited on until exposed, so the later palette,
    // visibility and grab checks see a painted window.
    void grab(QWidget &widget, const char *name)
    {
        widget.show();
        QApplication::setActiveWindow(&widget);
        // A fatal failure here only returns from grab, which is why each caller wraps grab in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        if (const QString dir = qEnvironmentVariable("ZORVAT_SCREENSHOT_DIR"); !dir.isEmpty())
            widget.grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
    }
    test::RecordingOpener opener;
};

TEST_F(P3DocCommandsTest, MenuTellsWhenTheInstitutionIsNotEligibleAtAll)
{
    // With both eligibility flags off, the menu item answers with a single information message
    // instead of opening the check dialog.
    window->selectInstitution(failing, QString());
    QAction *item = window->actionFor(commands::p3Eligibility);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(dialogs.informations, QStringList{QStringLiteral("Az aktuális beállítás NEM JOGOSULT, így nincs szükség ellenőrzésre.")});
}

TEST_F(P3DocCommandsTest, CheckBoxesShowTheChecksAndRendbenSwitchesTheFlagsOff)
{
    // Both flags are switched on first so that confirming can be seen turning them off; they are
    // read back at the end as FT_TAMJOG + 2 * FT_TAMJOG2, which is 0 only when both are 0 and 1, 2
    // or 3 otherwise.
    ASSERT_OK(global->database().execute(QStringLiteral("update INTEZM set FT_TAMJOG=1, FT_TAMJOG2=1 where ID=:I"),
                                         {{QStringLiteral("I"), failing}}));
    // The check is given an editable dataset holding just the INTEZM row of the same institution,
    // alongside the database and the id.
    db::Dataset row(global->database());
    row.setSql(QStringLiteral("select * from INTEZM where ID=:IntId"));
    row.setUpdateTable(QStringLiteral("INTEZM"));
    row.setParameter(QStringLiteral("IntId"), failing);
    ASSERT_OK(row.open());
    p3::S3TamJogEll check(global->database(), failing, row, dialogs);
    ASSERT_OK(check.open());
    // The dialog's accept action runs confirm and turns a failed Status into an error in the
    // recording dialogs, so a failure shows up in dialogs.errors.
    ui::CheckTableDialog dialog(eligibilityTable(check), [&check, this] {
        if (Status s = check.confirm(); !s)
            dialogs.showError(s.message());
    });
    ASSERT_NO_FATAL_FAILURE(grab(dialog, "p3-eligibility.png"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Támogatás igénybevételére való jogosultság ellenőrzés"));
    struct Box {
        const char *name;
        const char *text;
        bool ticked;
    };
    // For institution 10 the activity check, the first date's share (69.39 %) and the second
    // date's headcount (24 fő) fail, while the second date's share and the first date's headcount
    // pass.
    for (const Box &b : {Box{"cbTEAOR", "TEÁOR?", false}, Box{"cbArany1", "69.39 %", false}, Box{"cbArany2", "100.00 %", true},
                         Box{"cbLetszam1", "34 fő", true}, Box{"cbLetszam2", "24 fő", false}}) {
        QCheckBox *box = dialog.box(QString::fromLatin1(b.name));
        ASSERT_NE(box, nullptr) << b.name;
        EXPECT_EQ(box->text(), QString::fromUtf8(b.text));
        EXPECT_EQ(box->isChecked(), b.ticked) << b.name;
        // Passed boxes are drawn in green (0, 128, 0) and failed ones in red (192, 0, 0).
        EXPECT_EQ(box->palette().color(QPalette::WindowText), b.ticked ? QColor(0, 128, 0) : QColor(192, 0, 0)) << b.name;
        QTest::mouseClick(box, Qt::LeftButton); // read-only
        EXPECT_EQ(box->isChecked(), b.ticked) << b.name;
    }
    QTest::keyClick(&dialog, Qt::Key_Escape); // Esc is "Rendben" too
    EXPECT_FALSE(dialog.isVisible());
    // One information message reports that eligibility is switched off for both dates.
    EXPECT_EQ(dialogs.informations, QStringList{QStringLiteral("Támogatásra való jogosultság KIKAPCSOLVA (mindkét időpont)!")});
    auto flags = global->database().scalar(QStringLiteral("select FT_TAMJOG + 2 * FT_TAMJOG2 from INTEZM where ID=:I"),
                                           {{QStringLiteral("I"), failing}});
    ASSERT_OK(flags.status());
    EXPECT_EQ(flags->toInt(), 0);
}

TEST_F(P3DocCommandsTest, NotesWindowListsTheInstitutionsNotes)
{
    window->selectInstitution(failing, QString());
    // The controller is built from the global context after the selection, so it lists institution
    // 10's notes, and it is opened before the window is built on it.
    docgen::NotesListController notes(p3::p3NotesList(), docgen::ReportContext::fromGlobal(*global), dialogs);
    ASSERT_OK(notes.open());
    test::RecordingPrinter printer;
    ui::NotesListWindow notesWindow(notes, dialogs, opener, printer);
    notesWindow.resize(900, 520);
    ASSERT_NO_FATAL_FAILURE(grab(notesWindow, "p3-notes.png"));
    EXPECT_EQ(notesWindow.windowTitle(), QStringLiteral("Feljegyzések"));
    // Institution 10 yields four note rows, and the first column's heading is "Bev. sor.".
    EXPECT_EQ(notesWindow.grid()->datasetModel()->rowCount(), 4);
    EXPECT_EQ(notesWindow.grid()->datasetModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Bev. sor."));
    EXPECT_EQ(notesWindow.printAllButton()->text(), QStringLiteral("Nyomtat (MIND)"));
    EXPECT_FALSE(notesWindow.explanationEditor()->toPlainText().isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(", ").toStdString();
}

} // namespace
