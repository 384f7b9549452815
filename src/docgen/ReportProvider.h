#pragma once

#include <docgen/RecordSourceProvider.h>
#include <docgen/Report.h>
#include <docgen/ReportContext.h>

#include <QHash>
#include <QVariant>

#include <memory>
#include <optional>

namespace zorvat {
class ProgressDisplay;
}

namespace zorvat::db {
class Database;
class Dataset;
} // namespace zorvat::db

namespace zorvat::docgen {

/// Answers a template for a report from the database: the "SQL → data" half of a
/// document (TemplateEngine is the "data → document" half).
///
/// - Row sources are the report's SQL as datasets, opened on first use with IntID = the
///   current institution (not for cross-institution reports) and the report's parameters;
///   fields print by the report's FieldFormats. Stepping and unknown names follow
///   RecordSourceProvider.
/// - A cross-institution report (a summary over every institution) answers only DATUM,
///   SZEM_NEV and CEG_NEV of the common tokens and no "I." tokens; its messages are kept
///   for the end (setMessagesAtEnd()).
/// - Plain tokens: the report's own (by whole name, then by family prefix), then the
///   common tokens (commonToken()), then
///   "I.column" (the institution's column, printed like a field) and "I.column(" (the NEV
///   of that code in the report's code table, "???" when there is none); anything else is
///   reported as "Doc változó nincs meg: " + token, or left empty without a message when
///   the report says so.
/// - Conditions are the report's; an unknown one is reported and answered false.
/// - Each command token steps the progress display; its "Megszakít" stops the fill.
class ReportProvider : public RecordSourceProvider {
public:
    ReportProvider(Report &report, const ReportContext &context);
    ~ReportProvider() override;

    Report &report() { return m_report; }
    const ReportContext &context() const { return m_context; }
    db::Database &database() const { return *m_context.database; }
    void setProgress(ProgressDisplay *progress) { m_progress = progress; }

    /// A column of the current institution's INTEZM row (read once); null when the row or
    /// the column is missing.
    QVariant institutionValue(const QString &column);
    /// A column printed like a field value; nullopt when INTEZM has no such column.
    std::optional<QString> institutionText(const QString &column);

    /// How a report's own answers use a row source: the current record's fields only, or
    /// the records searched, looked up or counted.
    enum class SourceUse { CurrentRecord, Searched };
    /// A row source as a dataset, opened on its first record when it was closed; nullptr
    /// (and a message) when the report has no such source or it cannot be opened. A source
    /// searched is read into a buffer from its next opening on (sources are otherwise read
    /// forward, a record at a time; the first search reads the open one into the buffer).
    db::Dataset *source(const QString &name, SourceUse use = SourceUse::CurrentRecord);
    /// Closes a row source; its next use reads it again from the first record.
    void closeSource(const QString &name);
    /// The number (from 1) of a source's current record (the source opened when closed); 0
    /// without records. Sections repeated over a source number themselves by it (MELLSSZ).
    int recordNumber(const QString &source);
    /// A field of a source's current record (the source opened when closed); null without one.
    QVariant value(const QString &source, const QString &field);

    /// The tokens every report understands; nullopt for any other token:
    /// DATUM, SZEM_NEV, CEG_NEV, INT_NEV, INT_CIM, INT_VAROS, INT_IRSZ, PRGAZO, PRGSZOVEG,
    /// and with a scheme suffix SZERZSZAM, KELT, HHELYSZIN; KELT1..KELT4, HHELYSZIN1, HHELYSZIN4.
    std::optional<QString> commonToken(const QString &token);
    /// A message of the report's own answers (a missing line a token reads), shown and kept
    /// like the messages about unknown names.
    void reportError(const QString &message) { reportMessage(message); }
    /// Formats a value the way the report prints fields.
    QString format(const QVariant &value, db::FieldType type, const QString &name) const;

    std::optional<QString> tokenValue(const QString &token) override;
    std::optional<bool> condition(const QString &name) override;
    void commandTokenFound() override;
    void beforeSave() override;
    bool isCancelRequested() const override;
    /// The first error that cut reading a row source short: a document filled from part of
    /// the rows is not the document, and is not kept.
    const Status &readStatus() const { return m_readStatus; }

protected:
    RecordSource *findSource(const QString &name) override;
    void sourceMoved(const QString &name) override;
    QString unknownConditionMessage(const QString &name) const override;

private:
    class DatasetSource;

    std::optional<QString> institutionToken(const QString &token);
    QString dateColumn(const QString &column);
    QString textColumn(const QString &column);
    bool openInstitution();
    void bindParameters(const RowSource &source, db::Dataset &dataset);
    QVariant currentValue(const QString &source, const QString &field);

    Report &m_report;
    ReportContext m_context;
    ProgressDisplay *m_progress = nullptr;
    QHash<QString, std::shared_ptr<DatasetSource>> m_sources; // by upper-case name
    // The source last found, by the name as it was asked (a list asks one name row after row).
    QString m_lastAsked;
    DatasetSource *m_lastFound = nullptr;
    std::unique_ptr<db::Dataset> m_institution;
    bool m_institutionTried = false;
    Status m_readStatus;
};

} // namespace zorvat::docgen
