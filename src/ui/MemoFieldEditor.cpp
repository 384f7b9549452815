/*
 * Edits multi-line text, using the document's modified flag to mark user edits: showValue clears
 * the flag, and commitPending, which also runs on focus loss, commits only a changed text in a
 * writable editor.
 */
#include "MemoFieldEditor.h"

namespace zorvat::ui {

MemoFieldEditor::MemoFieldEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    // Four lines of text plus 12 pixels.
    setFixedHeight(fontMetrics().lineSpacing() * 4 + 12);
}

void MemoFieldEditor::showValue(const QVariant &value)
{
    setPlainText(value.isNull() ? QString() : value.toString());
    document()->setModified(false);
}

void MemoFieldEditor::commitPending()
{
    if (!document()->isModified() || isReadOnly())
        return;
    // Because the flag is cleared first, a refused text is not handed over again on the next focus
    // loss unless it is edited.
    document()->setModified(false);
    commit(toPlainText());
}

void MemoFieldEditor::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    commitPending();
}

} // namespace zorvat::ui
