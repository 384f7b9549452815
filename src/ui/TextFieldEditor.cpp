/*
 * Shows a field value as text and commits the typed text when editing finishes, but only if it
 * changed and the editor is writable.
 */
#include "TextFieldEditor.h"

namespace zorvat::ui {

TextFieldEditor::TextFieldEditor(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, &TextFieldEditor::commitPending);
}

void TextFieldEditor::showValue(const QVariant &value)
{
    setText(textOf(value));
    setCursorPosition(0);
    // Clearing the flag keeps a freshly shown value from being committed back.
    setModified(false);
}

QString TextFieldEditor::textOf(const QVariant &value) const
{
    return value.isNull() ? QString() : value.toString();
}

void TextFieldEditor::commitPending()
{
    if (!isModified() || isReadOnly())
        return;
    // Cleared before the commit, so a second editingFinished does not commit the same text again.
    setModified(false);
    commit(text());
}

} // namespace zorvat::ui
