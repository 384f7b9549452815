/*
 * Checks that MessageBoxDialogs shows a line break written as a bare carriage return or as CR LF
 * as a plain newline, and shows the text as plain text. Each box is answered from a zero timer
 * that runs once the modal box's event loop has started.
 */
#include <ui/MessageBoxDialogs.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zorvat;

namespace {

// What the box showed, read before its button is pressed.
struct Shown {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

/// Reads the box the dialogs open and presses its button with the caption.
void answerNextBox(Shown &shown, const QString &button)
{
    // The timer fires inside the modal loop. The button is matched by its caption, so a caption
    // with no match leaves the box open. The capture of shown by reference needs shown to outlive
    // the box.
    QTimer::singleShot(0, [&shown, button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = {box->text(), box->textFormat()};
        for (QAbstractButton *b : box->buttons())
            if (b->text() == button)
                b->click();
    });
}

TEST(MessageBoxDialogs, ALineBreakWrittenAsACarriageReturnIsShown)
{
    // The question of the report checks: two lines and amounts compared with "<>".
    const QString question = QStringLiteral("Az alapadatok beszerzett eszközértéke nem egyezik\r(1 000<>2 000). Biztos?");
    const QString expected = QStringLiteral("Az alapadatok beszerzett eszközértéke nem egyezik\n(1 000<>2 000). Biztos?");
    ui::MessageBoxDialogs dialogs;
    Shown shown;
    answerNextBox(shown, QStringLiteral("Nem"));
    EXPECT_EQ(dialogs.ask(question, QuestionButtons::YesNo), Answer::No);
    EXPECT_EQ(shown.text, expected);
    // Plain text, so "<>" in the amounts is not read as markup.
    EXPECT_EQ(shown.format, Qt::PlainText);

    answerNextBox(shown, QStringLiteral("OK"));
    dialogs.showError(QStringLiteral("Első sor\r\nMásodik sor"));
    EXPECT_EQ(shown.text, QStringLiteral("Első sor\nMásodik sor"));
    answerNextBox(shown, QStringLiteral("OK"));
    dialogs.showInformation(QStringLiteral("a\rb"));
    EXPECT_EQ(shown.text, QStringLiteral("a\nb"));
}

} // namespace
