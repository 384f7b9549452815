#pragma once

#include "FieldEditor.h"

#include <QWidget>

class QCheckBox;

namespace zorvat::ui {

/// A boolean: the box, placed right of its caption (which the window lays out in the
/// caption column, so that the boxes of a panel line up). A click takes effect at once
/// (the dependent editors follow immediately); while the record is not edited a click
/// changes nothing.
class CheckFieldEditor : public QWidget, public FieldEditor {
    Q_OBJECT

public:
    explicit CheckFieldEditor(const QString &caption = {}, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void showValue(const QVariant &value) override;
    void setEditable(bool editable) override { m_editable = editable; }
    bool isEditable() const override { return m_editable; }

    QCheckBox *checkBox() const { return m_box; }
    bool isChecked() const;

private:
    void clicked(bool checked);

    QCheckBox *m_box;
    bool m_shown = false;
    bool m_editable = false;
};

} // namespace zorvat::ui
