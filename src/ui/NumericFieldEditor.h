#pragma once

#include "TextFieldEditor.h"

#include <core/Formats.h>

#include <functional>
#include <optional>

namespace zorvat::ui {

/// A number shown with its display format ("1 234 567 Ft", "12.50 %"), right-aligned. What is
/// typed may keep the blanks and the unit; the controller reads it and checks the range.
class NumericFieldEditor : public TextFieldEditor {
    Q_OBJECT

public:
    explicit NumericFieldEditor(std::optional<formats::DisplayFormat> format, QWidget *parent = nullptr);
    /// The pattern follows the record ("the line's unit"): asked at every showing; an
    /// empty pattern falls back to the format.
    void setPatternSource(std::function<QString()> source) { m_patternSource = std::move(source); }

protected:
    QString textOf(const QVariant &value) const override;

private:
    std::optional<formats::DisplayFormat> m_format;
    std::function<QString()> m_patternSource;
};

} // namespace zorvat::ui
