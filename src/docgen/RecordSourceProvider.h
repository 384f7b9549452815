#pragma once

#include <docgen/RepeatedNameLookup.h>
#include <docgen/TemplateDataProvider.h>

#include <core/Result.h>

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvat {
class UserDialogs;
}

namespace zorvat::docgen {

/// The answering rules every report shares, over named record sources, whatever holds
/// the records (database queries, a JSON file):
///
/// - {F X.FIELD} reads FIELD of the current record of source X, opening X on its first
///   record when it is closed; "RECNO" gives the current record number (0 without one).
/// - {T X NEXT} (and P, t) opens X on its first record, or moves it to the next one, and
///   answers true while a record is current; at the end X is closed and the answer is
///   false, so a later block naming X lists it again from the start. Other commands than
///   "NEXT" answer false.
/// - Source names compare case-insensitively. An unknown source, an unknown field, a
///   source that cannot be opened, an unknown token or condition is reported (the error
///   box of the window, see setDialogs()) and answered with an empty text or false; the
///   fill goes on.
class RecordSourceProvider : public TemplateDataProvider {
public:
    /// Where messages go; none by default (they are still collected).
    void setDialogs(UserDialogs *dialogs) { m_dialogs = dialogs; }
    /// Every message given during filling, in order.
    const QStringList &messages() const { return m_messages; }
    /// Keep the messages for the end instead of showing each at once (a summary over
    /// thousands of institutions shows them together when the document is done).
    void setMessagesAtEnd(bool atEnd) { m_messagesAtEnd = atEnd; }
    bool messagesAtEnd() const { return m_messagesAtEnd; }

    std::optional<QString> fieldValue(const QString &field) override;
    std::optional<bool> rowCommand(const QString &source, const QString &command) override;
    /// Reported like an unknown name.
    void templateWarning(const QString &message) override { reportMessage(message); }

protected:
    /// One named source of records as the rules above see it.
    class RecordSource {
    public:
        virtual ~RecordSource() = default;
        virtual bool isOpen() const = 0;
        /// Opens on the first record (none when there are no records).
        virtual Status open() = 0;
        virtual void close() = 0;
        /// Moves to the next record; false when there is none.
        virtual bool next() = 0;
        virtual bool hasRecord() const = 0;
        /// The current record's number from 1; 0 without a current record.
        virtual int recordNumber() const = 0;
        /// A field of the current record as a report prints it: nullopt when the source has
        /// no such field, an empty text when no record is current.
        virtual std::optional<QString> text(const QString &field) const = 0;
    };

    /// The source of that name (any case); nullptr when there is none.
    virtual RecordSource *findSource(const QString &name) = 0;
    /// After a source was opened, moved or closed by the rules (sources that follow it can
    /// re-target themselves).
    virtual void sourceMoved(const QString &name) { Q_UNUSED(name); }

    /// Shows a message to the user and keeps it in messages().
    void reportMessage(const QString &message);
    /// Reports an unknown token; the answer to put in its place (empty).
    QString unknownToken(const QString &token);
    /// Reports an unknown condition; the answer (false: the block stays).
    bool unknownCondition(const QString &name);
    /// The message for an unknown condition (name + "???" unless a report says otherwise).
    virtual QString unknownConditionMessage(const QString &name) const;

private:
    RecordSource *openedSource(const QString &name);

    // A field token's text split once into its source and field.
    struct FieldName {
        QString source;
        QString field;
        bool recordNumber = false;
    };
    RepeatedNameLookup<FieldName> m_fieldNames;

    UserDialogs *m_dialogs = nullptr;
    QStringList m_messages;
    bool m_messagesAtEnd = false;
};

} // namespace zorvat::docgen
