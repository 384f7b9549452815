#pragma once

#include "TextFieldEditor.h"

namespace zorvat::ui {

/// A date typed and shown as "yyyy.MM.dd", without a time part; emptied: NULL.
class DateFieldEditor : public TextFieldEditor {
    Q_OBJECT

public:
    explicit DateFieldEditor(QWidget *parent = nullptr);

protected:
    QString textOf(const QVariant &value) const override;
};

} // namespace zorvat::ui
