#include "DateFieldEditor.h"

#include <core/Formats.h>

#include <QDateTime>

namespace zorvat::ui {

DateFieldEditor::DateFieldEditor(QWidget *parent) : TextFieldEditor(parent)
{
    setPlaceholderText(QStringLiteral("éééé.hh.nn"));
    setMaxLength(10);
    // Ten digits and dots in the program's font, with a little room.
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00")) + 24);
}

QString DateFieldEditor::textOf(const QVariant &value) const
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDateTime)
        return formats::formatDate(value.toDateTime().date());
    return formats::formatDate(value.toDate());
}

} // namespace zorvat::ui
