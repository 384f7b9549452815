#pragma once

#include "TextFieldEditor.h"

#include <core/Formats.h>

#include <functional>
#include <optional>

namespace zorvat::ui {

/// A whole number shown with its display format ("1 234 567 Ft"), right-aligned. What is
/// typed may keep the blanks and the unit; the controller reads it and checks the range.
class NumericFieldEditor : public TextFieldEditor {
    Q_OBJECT

public:
    explicit NumericFieldEditor(std::optional<formats::DisplayFormat> format, QWidget *parent = nullptr);
    /// A pattern asked for whenever a value is shown; it takes the place of the format.
    void setPatternSource(std::function<QString()> pattern) { m_pattern = std::move(pattern); }

protected:
    QString textOf(const QVariant &value) const override;

private:
    std::optional<formats::DisplayFormat> m_format;
    std::function<QString()> m_pattern;
};

} // namespace zorvat::ui
