#pragma once

#include "FieldEditor.h"

#include <QPlainTextEdit>

namespace zorvat::ui {

/// Several lines of text with a vertical scroll bar. Tab moves on (it never types a tab);
/// the text is handed over when the editor loses the focus.
class MemoFieldEditor : public QPlainTextEdit, public FieldEditor {
    Q_OBJECT

public:
    explicit MemoFieldEditor(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void showValue(const QVariant &value) override;
    void setEditable(bool editable) override { setReadOnly(!editable); }
    bool isEditable() const override { return !isReadOnly(); }
    void commitPending() override;

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace zorvat::ui
