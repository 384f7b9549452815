/*
 * Forwards each read, enabled-state check and write of a FormRecord to its DataEntryController, so
 * rules see the controller's own edit buffer and every field write goes through writeField.
 * Clearing picks the cleared value from the dataset field's type, a refusal stores the editor to
 * focus before returning the error, and emptiness is judged per value type.
 */
#include "FormRecord.h"

#include "DataEntryController.h"
#include "FormValues.h"

namespace zorvat::forms {

QVariant FormRecord::value(const QString &field) const
{
    return m_controller->value(field);
}

bool FormRecord::isEnabled(const QString &control) const
{
    return m_controller->isEnabled(control);
}

db::DatasetState FormRecord::state() const
{
    return m_controller->state();
}

bool FormRecord::isEditing() const
{
    return m_controller->isEditing();
}

bool FormRecord::setValue(const QString &field, const QVariant &value)
{
    return m_controller->writeField(field, value);
}

bool FormRecord::clear(const QString &field)
{
    const db::DatasetField *f = m_controller->dataset().field(field);
    // A boolean field clears to false rather than NULL; a field the dataset does not know (f null)
    // is written NULL.
    if (f && f->type == db::FieldType::Bool)
        return setValue(field, false);
    return setValue(field, QVariant());
}

Status FormRecord::refuse(const QString &message, const QString &editor)
{
    // The editor is stored on the controller before the Error is returned, so whoever handles the
    // refusal can find which editor to show; an empty editor name is passed on as it is.
    m_controller->setRefusedEditor(editor);
    return Error{message};
}

bool FormRecord::isEmptyValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return true;
    if (isNumericValue(value))
        return value.toDouble() == 0;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    // Any other type counts as present whatever its content.
    default:
        return false;
    }
}

} // namespace zorvat::forms
