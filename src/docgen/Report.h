#pragma once

#include <docgen/FieldFormats.h>

#include <core/Result.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace zorvat::db {
class Dataset;
}

namespace zorvat::docgen {

class ReportProvider;

/// Per-institution documents are named scheme code + "_" + institution key + "_" +
/// document name; cross-institution summaries "O" + document name. A cross-institution
/// report's sources get no institution parameter.
enum class ReportKind { PerInstitution, CrossInstitution };

/// What a plain token that neither the report nor the common tokens know gets: a message
/// and an empty text, or an empty text only.
enum class UnknownTokens { Reported, Empty };

/// The scheme a per-institution document belongs to: the scheme code ("23", the prefix of
/// the output name and of PRGAZO), the column suffix of the scheme's INTEZM columns ("31":
/// KELT reads HELLDAT31, SZERZSZAM reads SZERZSZ31) and the task text (PRGSZOVEG).
struct ReportScheme {
    QString code;
    QString suffix;
    QString taskText;
};

/// A parameter of a row source taken from the current record of another source: each
/// time that source moves, this one is closed and starts again on the new value, by its
/// next use or, with reopenAtOnce, at once (a source that own tokens read, which must be
/// current before any field names it). A source with linked parameters keeps its prepared
/// statement and is only bound again.
struct LinkedParameter {
    QString parameter; ///< "ID"
    QString source;    ///< "MELL"
    QString field;     ///< "ID"
    bool reopenAtOnce = false;
};

/// A column a report computes in the program from the current record of a row source (a
/// computation written out in words, a figure rounded as the document wants it).
using CalculatedField = std::function<QString(ReportProvider &, const db::Dataset &record)>;

/// A named row source: the template addresses it as {F NAME.FIELD} and {T NAME NEXT}.
/// The SQL's ":IntID" gets the current institution.
struct RowSource {
    QString name;
    QString sql;
    QList<LinkedParameter> linked;
    /// Types of computed columns the engines do not report reliably ("SZAM" → Integer).
    QHash<QString, db::FieldType> fieldTypes;
    /// Columns computed from the current record, by upper-case name ("SZAMITAS"); a column
    /// of the SQL of the same name wins. Empty without a current record.
    QHash<QString, CalculatedField> calculated;
};

using TokenAnswer = std::function<QString(ReportProvider &)>;
using ConditionAnswer = std::function<bool(ReportProvider &)>;
/// The answer of a token family: gets the whole token ("BSOR90_2").
using TokenFamilyAnswer = std::function<QString(ReportProvider &, const QString &token)>;

/// A document of the system, declared: its template, its output name, its row sources
/// (name → SQL), its conditions (name → predicate) and its own tokens (name → text). The
/// common tokens (DATUM, INT_NEV, PRGAZO, KELT, I.column, ...) come with every report;
/// ReportProvider answers the template from the declaration and the database, and
/// DocumentMaker makes the document.
///
///     class NoteReport : public Report {
///     public:
///         NoteReport(int noteId) {
///             setTemplateName(QStringLiteral("Feljegyzes2"));
///             setDocumentName(QStringLiteral("Feljegyzes_%1").arg(noteId));
///             setScheme({QStringLiteral("21"), QStringLiteral("2"), {}});
///             addRowSource(QStringLiteral("MR"), QStringLiteral("select * from P21_MEGALL where ID=:ID"));
///             setParameter(QStringLiteral("ID"), noteId);
///             addCondition(QStringLiteral("VANBIZ"), [](ReportProvider &data) {
///                 return !data.value(QStringLiteral("MR"), QStringLiteral("BIZSZAM")).toString().isEmpty();
///             });
///             addToken(QStringLiteral("SORSZAM"), [noteId](ReportProvider &) { return QString::number(noteId); });
///         }
///     };
///
/// Answers are asked while the template is filled, in document order; a report that must
/// compute figures first (amounts, the scheme code from the tasks) does so in prepare().
class Report {
public:
    virtual ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    /// The template's name without folder and extension ("Osszegzes").
    const QString &templateName() const { return m_templateName; }
    /// "Osszegzes.docx"
    QString templateFileName() const;
    /// The name part of the output ("Osszegzes").
    const QString &documentName() const { return m_documentName; }
    /// The output file name for an institution key ("23_012_Osszegzes.docx").
    QString outputFileName(const QString &institutionKey) const;

    ReportKind kind() const { return m_kind; }
    const ReportScheme &scheme() const { return m_scheme; }
    UnknownTokens unknownTokens() const { return m_unknownTokens; }
    const FieldFormats &fieldFormats() const { return m_fieldFormats; }
    /// The code table of "I.column(" tokens ("DT_KODOK"); empty: such tokens give "???".
    const QString &codeTable() const { return m_codeTable; }
    /// Parameters every row source gets besides IntID (set by the report).
    const QVariantMap &parameters() const { return m_parameters; }

    const QList<RowSource> &rowSources() const { return m_rowSources; }
    /// By name, any case; nullptr when there is none.
    const RowSource *rowSource(const QString &name) const;
    /// nullptr when the report has no such condition (names are matched exactly).
    const ConditionAnswer *conditionAnswer(const QString &name) const;
    /// nullptr when the report has no such token of its own (names are matched exactly).
    const TokenAnswer *tokenAnswer(const QString &name) const;
    /// The family a token belongs to: the longest prefix the report declared that the
    /// token starts with (exact case); nullptr when there is none.
    const TokenFamilyAnswer *tokenFamily(const QString &token) const;
    /// The message for a condition the report does not know (default: name + "???"); an
    /// empty message: the condition is false without a message.
    QString unknownConditionMessage(const QString &name) const;

    /// Runs once before the document is made, with the database at hand: reads what the
    /// names and answers depend on (the task rows, computed amounts). An error stops the
    /// document before anything is shown. A row source read here stays where it was left;
    /// close it (ReportProvider::closeSource()) when the template lists it from the start.
    virtual Status prepare(ReportProvider &data);

protected:
    Report();

    void setTemplateName(const QString &name) { m_templateName = name; }
    void setDocumentName(const QString &name) { m_documentName = name; }
    void setKind(ReportKind kind) { m_kind = kind; }
    void setScheme(const ReportScheme &scheme) { m_scheme = scheme; }
    void setUnknownTokens(UnknownTokens unknownTokens) { m_unknownTokens = unknownTokens; }
    void setFieldFormats(const FieldFormats &formats) { m_fieldFormats = formats; }
    void setCodeTable(const QString &table) { m_codeTable = table; }
    void setParameter(const QString &name, const QVariant &value) { m_parameters.insert(name, value); }
    void setUnknownConditionMessage(std::function<QString(const QString &)> message);

    void addRowSource(const QString &name, const QString &sql, const QList<LinkedParameter> &linked = {},
                      const QHash<QString, db::FieldType> &fieldTypes = {});
    void addCondition(const QString &name, ConditionAnswer answer);
    void addToken(const QString &name, TokenAnswer answer);
    /// A computed column of a row source declared before (see RowSource::calculated).
    void addCalculatedField(const QString &source, const QString &field, CalculatedField answer);
    /// Tokens that start with a prefix ("BSOR"), answered by one function; a token the
    /// report declares by its whole name is answered by that declaration instead.
    void addTokenFamily(const QString &prefix, TokenFamilyAnswer answer);

private:
    QString m_templateName;
    QString m_documentName;
    ReportKind m_kind = ReportKind::PerInstitution;
    ReportScheme m_scheme;
    UnknownTokens m_unknownTokens = UnknownTokens::Reported;
    FieldFormats m_fieldFormats;
    QString m_codeTable;
    QVariantMap m_parameters;
    QList<RowSource> m_rowSources;
    QHash<QString, ConditionAnswer> m_conditions;
    QHash<QString, TokenAnswer> m_tokens;
    QList<QPair<QString, TokenFamilyAnswer>> m_tokenFamilies;
    std::function<QString(const QString &)> m_unknownConditionMessage;
};

/// The output file name of a document: scheme code + "_" + institution key + "_" + name +
/// ".docx" per institution, "O" + name + ".docx" across institutions.
QString reportOutputFileName(ReportKind kind, const QString &schemeCode, const QString &institutionKey,
                             const QString &documentName);

} // namespace zorvat::docgen
