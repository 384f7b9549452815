#pragma once

#include <core/Result.h>
#include <db/Dataset.h>

#include <QString>
#include <QVariant>

namespace zorvat::forms {

class DataEntryController;

/// The record a data-entry window shows, as conditions, calculations and validations see
/// it: the current row of the main dataset (the edit buffer while editing) plus the
/// enabled state of the window's controls. Writing is allowed only while editing.
class FormRecord {
public:
    explicit FormRecord(DataEntryController &controller) : m_controller(&controller) {}

    DataEntryController &controller() const { return *m_controller; }

    /// A field of the record; a null QVariant for NULL or an unknown field.
    QVariant value(const QString &field) const;
    bool isNull(const QString &field) const { return value(field).isNull(); }
    /// NULL reads as false, 0, 0.0 and "".
    bool isTrue(const QString &field) const { return value(field).toBool(); }
    int integer(const QString &field) const { return value(field).toInt(); }
    double number(const QString &field) const { return value(field).toDouble(); }
    QString text(const QString &field) const { return value(field).toString(); }
    /// NULL, 0, an empty text or false.
    bool isEmpty(const QString &field) const { return isEmptyValue(value(field)); }

    /// Whether an editor, button or page is enabled (as far as the rules have got).
    bool isEnabled(const QString &control) const;
    db::DatasetState state() const;
    bool isEditing() const;

    /// Changes a field while editing; false when not editing or the value does not fit.
    /// Writing the value a field already has changes nothing (and triggers no rules).
    bool setValue(const QString &field, const QVariant &value);
    /// Sets the field to its cleared value: false for a boolean, NULL otherwise.
    bool clear(const QString &field);

    /// A refusal from a validation: the message, and the editor to show and focus.
    Status refuse(const QString &message, const QString &editor = {});

    /// NULL, 0, an empty text or false.
    static bool isEmptyValue(const QVariant &value);

private:
    DataEntryController *m_controller;
};

} // namespace zorvat::forms
