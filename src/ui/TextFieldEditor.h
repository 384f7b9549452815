#pragma once

#include "FieldEditor.h"

#include <QLineEdit>

namespace zorvat::ui {

/// A one-line text editor. The typed text is handed over when the editor loses the focus
/// or Enter is pressed; an emptied editor leaves the field NULL.
class TextFieldEditor : public QLineEdit, public FieldEditor {
    Q_OBJECT

public:
    explicit TextFieldEditor(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void showValue(const QVariant &value) override;
    void setEditable(bool editable) override { setReadOnly(!editable); }
    bool isEditable() const override { return !isReadOnly(); }
    void commitPending() override;

protected:
    /// The text a value is shown as.
    virtual QString textOf(const QVariant &value) const;
};

} // namespace zorvat::ui
