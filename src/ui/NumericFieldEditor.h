#pragma once

#include "TextFieldEditor.h"

#include <core/Formats.h>

#include <optional>

namespace zorvat::ui {

/// A number shown with its display format ("1 234 567 Ft", "12.50 %"), right-aligned. What is
/// typed may keep the blanks and the unit; the controller reads it and checks the range.
class NumericFieldEditor : public TextFieldEditor {
    Q_OBJECT

public:
    explicit NumericFieldEditor(std::optional<formats::DisplayFormat> format, QWidget *parent = nullptr);

protected:
    QString textOf(const QVariant &value) const override;

private:
    std::optional<formats::DisplayFormat> m_format;
};

} // namespace zorvat::ui
