/*
 * Shows a number right-aligned as text, formatted by a pattern, a display format or the plain
 * number format.
 */
#include "NumericFieldEditor.h"

namespace zorvat::ui {

NumericFieldEditor::NumericFieldEditor(std::optional<formats::DisplayFormat> format, QWidget *parent)
    : TextFieldEditor(parent), m_format(format)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString NumericFieldEditor::textOf(const QVariant &value) const
{
    if (value.isNull())
        return QString();
    // A non-empty pattern comes first, then the fixed display format, then the plain format; an
    // empty pattern falls through to the next.
    if (m_pattern)
        if (const QString pattern = m_pattern(); !pattern.isEmpty())
            return formats::formatFloat(value.toDouble(), pattern);
    if (m_format)
        return formats::display(value.toDouble(), *m_format);
    return formats::formatNumber(value.toDouble());
}

} // namespace zorvat::ui
