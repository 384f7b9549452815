/*
 * Answers the UserDialogs calls with message boxes titled with the application name and owned by
 * the set parent window, and with a status box shown under a wait cursor. Texts pass through
 * withLineFeeds and are shown as plain text. showStatus creates the status box once and reuses it.
 * hideStatus undoes every override cursor, deletes the box and brings the parent window to the
 * front.
 */
#include "MessageBoxDialogs.h"

#include "StatusBox.h"

#include <core/TextHelpers.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zorvat::ui {

MessageBoxDialogs::~MessageBoxDialogs()
{
    // Once hideStatus has deleted the box the QPointer is null, and this delete does nothing.
    delete m_statusBox;
}

void MessageBoxDialogs::showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), QString(), QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(withLineFeeds(text));
    box.exec();
}

void MessageBoxDialogs::showInformation(const QString &text)
{
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), QString(), QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(withLineFeeds(text));
    box.exec();
}

Answer MessageBoxDialogs::ask(const QString &question, QuestionButtons buttons)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), QString(), QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText); // a "<>" between two amounts is no markup
    box.setText(withLineFeeds(question));
    QPushButton *yes = box.addButton(QStringLiteral("Igen"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Nem"), QMessageBox::NoRole);
    QPushButton *cancel = buttons == QuestionButtons::YesNoCancel
        ? box.addButton(QStringLiteral("Mégsem"), QMessageBox::RejectRole)
        : nullptr;
    box.setDefaultButton(yes);
    // Escape answers Cancel when there is a Cancel button, otherwise No.
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (cancel && box.clickedButton() == cancel)
        return Answer::Cancel;
    // Any other way of closing the box counts as No.
    return Answer::No;
}

void MessageBoxDialogs::showStatus(const QString &message)
{
    if (!m_statusBox)
        m_statusBox = new StatusBox;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!message.isEmpty())
        m_statusBox->setMessage(message);
    m_statusBox->show();
    m_statusBox->repaint();
    // Only events other than user input run, so the box paints before the work goes on while
    // clicks and keys stay out.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MessageBoxDialogs::hideStatus()
{
    if (m_statusBox) {
        // Every pushed override cursor is undone, so repeated showStatus calls leave no wait
        // cursor behind.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        delete m_statusBox;
    }
    if (m_parent) {
        m_parent->raise();
        m_parent->activateWindow();
    }
}

} // namespace zorvat::ui
