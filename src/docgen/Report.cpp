/*
 * Stores a report's declaration and answers lookups into it: template and output names, row
 * sources with their calculated columns, conditions, tokens and token families. Subclasses fill it
 * through the protected add and set methods, and the provider reads it back by name while the
 * template is filled.
 */
#include "Report.h"

#include "Messages.h"

namespace zorvat::docgen {

namespace {
const QString docxExtension = QStringLiteral(".docx");
}

Report::Report() = default;
Report::~Report() = default;

QString Report::templateFileName() const
{
    return m_templateName + docxExtension;
}

QString Report::outputFileName(const QString &institutionKey) const
{
    return reportOutputFileName(m_kind, m_scheme.code, institutionKey, m_documentName);
}

const RowSource *Report::rowSource(const QString &name) const
{
    // A linear scan ignoring case. When two sources share a name, the first declared one wins.
    for (const RowSource &source : m_rowSources)
        if (source.name.compare(name, Qt::CaseInsensitive) == 0)
            return &source;
    return nullptr;
}

const ConditionAnswer *Report::conditionAnswer(const QString &name) const
{
    const auto it = m_conditions.constFind(name);
    return it == m_conditions.constEnd() ? nullptr : &it.value();
}

const TokenAnswer *Report::tokenAnswer(const QString &name) const
{
    const auto it = m_tokens.constFind(name);
    return it == m_tokens.constEnd() ? nullptr : &it.value();
}

const TokenFamilyAnswer *Report::tokenFamily(const QString &token) const
{
    const TokenFamilyAnswer *found = nullptr;
    qsizetype longest = -1;
    // With prefixes "BSOR" and "BSOR90", the token "BSOR90_2" gets "BSOR90". The comparison is
    // strict, so among prefixes of equal length the first declared wins. An empty prefix matches
    // every token and loses to any longer one.
    for (const auto &[prefix, answer] : m_tokenFamilies)
        if (prefix.size() > longest && token.startsWith(prefix)) {
            found = &answer;
            longest = prefix.size();
        }
    return found;
}

QString Report::unknownConditionMessage(const QString &name) const
{
    // An empty function falls back to the common message.
    return m_unknownConditionMessage ? m_unknownConditionMessage(name) : messages::unknownCondition(name);
}

Status Report::prepare(ReportProvider &)
{
    return Status::ok();
}

void Report::setUnknownConditionMessage(std::function<QString(const QString &)> message)
{
    m_unknownConditionMessage = std::move(message);
}

void Report::addRowSource(const QString &name, const QString &sql, const QList<LinkedParameter> &linked,
                          const QHash<QString, db::FieldType> &fieldTypes)
{
    m_rowSources.append(RowSource{name, sql, linked, fieldTypes});
}

void Report::addCalculatedField(const QString &source, const QString &field, CalculatedField answer)
{
    for (RowSource &declared : m_rowSources)
        if (declared.name.compare(source, Qt::CaseInsensitive) == 0) {
            // Upper-cased here to match the lookup by upper-case name. Only the first source of
            // that name gets the column.
            declared.calculated.insert(field.toUpper(), std::move(answer));
            return;
        }
    // Reached only when no declared source matches. Q_ASSERT_X does nothing when QT_NO_DEBUG is
    // defined, and the column is then not stored.
    Q_ASSERT_X(false, "Report::addCalculatedField", "no such row source");
}

void Report::addCondition(const QString &name, ConditionAnswer answer)
{
    // A repeated name replaces the earlier answer, as it does for tokens.
    m_conditions.insert(name, std::move(answer));
}

void Report::addToken(const QString &name, TokenAnswer answer)
{
    m_tokens.insert(name, std::move(answer));
}

void Report::addTokenFamily(const QString &prefix, TokenFamilyAnswer answer)
{
    // Appended, not keyed, so declaration order settles ties in tokenFamily().
    m_tokenFamilies.append({prefix, std::move(answer)});
}

QString reportOutputFileName(ReportKind kind, const QString &schemeCode, const QString &institutionKey,
                             const QString &documentName)
{
    // Cross-institution names ignore the scheme code and the institution key: "Osszegzes" gives
    // "OOsszegzes.docx". Otherwise "21", "007" and "Feljegyzes_5" give "21_007_Feljegyzes_5.docx".
    if (kind == ReportKind::CrossInstitution)
        return QLatin1Char('O') + documentName + docxExtension;
    return schemeCode + QLatin1Char('_') + institutionKey + QLatin1Char('_') + documentName + docxExtension;
}

} // namespace zorvat::docgen
