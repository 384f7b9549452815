/*
 * Answers the template's field tokens and row commands over named record sources. fieldValue()
 * splits a token such as "MR.BIZSZAM" once, keeps the split and reads the source through
 * openedSource(). rowCommand() steps a source for list blocks. Both get the source from
 * findSource() and call sourceMoved() after each open, move or close. Every problem goes through
 * reportMessage().
 */
#include "RecordSourceProvider.h"

#include "Messages.h"

#include <core/UserDialogs.h>

namespace zorvat::docgen {

namespace {
const QString recordNumberField = QStringLiteral("RECNO");
const QString nextCommand = QStringLiteral("NEXT");
} // namespace

void RecordSourceProvider::reportMessage(const QString &message)
{
    // The message is always kept, even when it is also shown, so messages() holds every one in
    // order.
    m_messages.append(message);
    if (m_dialogs && !m_messagesAtEnd)
        m_dialogs->showError(message);
}

QString RecordSourceProvider::unknownToken(const QString &token)
{
    reportMessage(messages::unknownToken(token));
    return {};
}

bool RecordSourceProvider::unknownCondition(const QString &name)
{
    reportMessage(unknownConditionMessage(name));
    return false;
}

QString RecordSourceProvider::unknownConditionMessage(const QString &name) const
{
    return messages::unknownCondition(name);
}

RecordSourceProvider::RecordSource *RecordSourceProvider::openedSource(const QString &name)
{
    RecordSource *source = findSource(name);
    if (!source) {
        reportMessage(messages::unknownSource(name));
        return nullptr;
    }
    // sourceMoved() is called whether the open succeeded or not.
    if (!source->isOpen()) {
        const Status opened = source->open();
        sourceMoved(name);
        if (!opened) {
            reportMessage(opened.message());
            return nullptr;
        }
    }
    return source;
}

std::optional<QString> RecordSourceProvider::fieldValue(const QString &field)
{
    // Split once per token: a list asks the same tokens on every row, and the field's name
    // then reaches the source as the same string each time.
    const FieldName *name = m_fieldNames.find(field);
    if (!name) {
        // A token without a dot names no source. It gives an empty text, is not reported and is
        // not cached, so it is split again on every call.
        const qsizetype dot = field.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return QString();
        const QString fieldName = field.mid(dot + 1);
        // For "MR.recno" this stores source "MR", field "recno" and recordNumber true, because
        // RECNO is compared ignoring case.
        name = &m_fieldNames.insert(
            field, {field.left(dot), fieldName, fieldName.compare(recordNumberField, Qt::CaseInsensitive) == 0});
    }
    RecordSource *source = openedSource(name->source);
    if (!source)
        return QString();
    if (name->recordNumber)
        return QString::number(source->recordNumber());
    const std::optional<QString> text = source->text(name->field);
    if (!text) {
        reportMessage(messages::unknownField(name->field));
        return QString();
    }
    return *text;
}

std::optional<bool> RecordSourceProvider::rowCommand(const QString &sourceName, const QString &command)
{
    RecordSource *source = findSource(sourceName);
    if (!source) {
        reportMessage(messages::unknownSource(sourceName));
        return false;
    }
    // The source is looked up before the command is checked, so an unknown source is reported even
    // for a command other than NEXT.
    if (command != nextCommand)
        return false;
    if (source->isOpen()) {
        // The result of next() is not used; hasRecord() below decides the answer. A closed source
        // is opened instead, which puts it on its first record.
        source->next();
    } else {
        const Status opened = source->open();
        if (!opened) {
            sourceMoved(sourceName);
            reportMessage(opened.message());
            return false;
        }
    }
    if (source->hasRecord()) {
        sourceMoved(sourceName);
        return true;
    }
    // Closed at the end: the next block that names it reads it from the first record.
    source->close();
    sourceMoved(sourceName);
    return false;
}

} // namespace zorvat::docgen
