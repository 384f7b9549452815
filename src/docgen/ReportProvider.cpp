#include "ReportProvider.h"

#include "Messages.h"
#include "RepeatedNameLookup.h"

#include <core/Formats.h>
#include <core/ProgressDisplay.h>
#include <db/Database.h>
#include <db/Dataset.h>

#include <QSet>

namespace zorvat::docgen {

namespace {

const QString firmName = QStringLiteral("Nadirka Kft");
const QString institutionPrefix = QStringLiteral("I.");
const QString institutionParameter = QStringLiteral("IntID");

} // namespace

/// A declared row source over a dataset.
class ReportProvider::DatasetSource : public RecordSource {
public:
    DatasetSource(ReportProvider &owner, const RowSource &declaration)
        : m_owner(owner), m_declaration(declaration), m_dataset(owner.database())
    {
        m_dataset.setSql(declaration.sql);
        // Re-targeted on every move of the source it follows: prepared once, bound per record.
        m_dataset.setKeepPrepared(!declaration.linked.isEmpty());
        // Walked once from the first record to the last, a few fields asked of each.
        m_dataset.setForwardReading(true);
        for (auto it = declaration.fieldTypes.constBegin(); it != declaration.fieldTypes.constEnd(); ++it)
            m_dataset.setFieldType(it.key(), it.value());
    }

    const RowSource &declaration() const { return m_declaration; }
    db::Dataset &dataset() { return m_dataset; }

    bool isOpen() const override { return m_dataset.isOpen(); }
    Status open() override
    {
        m_owner.bindParameters(m_declaration, m_dataset);
        const Status opened = m_dataset.open();
        // The printing rules hold while the fields do: a source re-targeted per institution
        // reopens on the same fields thousands of times. The copy kept shares the dataset's
        // list, so any change to it (fields built anew) gives the dataset a list of its own.
        if (m_dataset.fields().constData() != m_printedFields.constData()) {
            m_printers.clear();
            m_printedFields = m_dataset.fields();
        }
        return opened;
    }
    void close() override { m_dataset.close(); }
    bool next() override
    {
        const bool moved = m_dataset.next();
        if (!m_dataset.readStatus() && m_owner.m_readStatus)
            m_owner.m_readStatus = m_dataset.readStatus();
        return moved;
    }
    bool hasRecord() const override { return m_dataset.isOpen() && !m_dataset.eof(); }
    int recordNumber() const override { return hasRecord() ? m_dataset.currentRow() + 1 : 0; }
    std::optional<QString> text(const QString &field) const override
    {
        // A list asks the same names on every row: each is looked up and its printing rule
        // chosen once.
        const PrintedField *printer = m_printers.find(field);
        if (!printer) {
            const int index = m_dataset.fieldIndex(field);
            if (index < 0) {
                const auto calculated = m_declaration.calculated.constFind(field.toUpper());
                if (calculated == m_declaration.calculated.constEnd())
                    return std::nullopt;
                return hasRecord() ? (*calculated)(m_owner, m_dataset) : QString();
            }
            const FieldPrinter rule(m_dataset.fields().at(index).type, field, m_owner.m_report.fieldFormats());
            // An amount in the unit its row names (",0 Ft" for a line whose DSPFORMAT is "Ft").
            const QString unitField = m_owner.m_report.fieldFormats().unitField(field);
            printer = &m_printers.insert(field, {index, rule, unitField.isEmpty() ? -1 : m_dataset.fieldIndex(unitField)});
        }
        if (!hasRecord())
            return QString();
        const db::DatasetRow record = m_dataset.record();
        if (printer->unitIndex >= 0)
            return formatInUnit(record.value(printer->index), record.value(printer->unitIndex).toString());
        return printer->printer.print(record.value(printer->index));
    }

private:
    struct PrintedField {
        int index = -1;
        FieldPrinter printer;
        int unitIndex = -1; // the field holding the amount's unit, if it has one
    };

    ReportProvider &m_owner;
    const RowSource m_declaration;
    db::Dataset m_dataset;
    mutable RepeatedNameLookup<PrintedField> m_printers; // by the name as the template asks it
    QList<db::DatasetField> m_printedFields; // the fields m_printers were chosen for
};

ReportProvider::ReportProvider(Report &report, const ReportContext &context) : m_report(report), m_context(context)
{
    setMessagesAtEnd(report.kind() == ReportKind::CrossInstitution);
}

ReportProvider::~ReportProvider() = default;

QString ReportProvider::format(const QVariant &value, db::FieldType type, const QString &name) const
{
    return formatFieldValue(value, type, name, m_report.fieldFormats());
}

// --- Row sources ------------------------------------------------------------------------

RecordSourceProvider::RecordSource *ReportProvider::findSource(const QString &name)
{
    // Asked for every field of every row: the source asked last is usually asked again, and a
    // report has a handful of sources, so comparing their names costs less than upper-casing
    // and hashing the name each time. Sources are never dropped, so one found stays put.
    if (m_lastFound && name == m_lastAsked)
        return m_lastFound;
    DatasetSource *found = nullptr;
    for (auto it = m_sources.cbegin(); it != m_sources.cend() && !found; ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            found = it->get();
    if (!found) {
        const RowSource *declaration = m_report.rowSource(name);
        if (!declaration || !m_context.database)
            return nullptr;
        auto source = std::make_shared<DatasetSource>(*this, *declaration);
        m_sources.insert(name.toUpper(), source);
        found = source.get();
    }
    m_lastAsked = name;
    m_lastFound = found;
    return found;
}

void ReportProvider::bindParameters(const RowSource &source, db::Dataset &dataset)
{
    if (m_report.kind() == ReportKind::PerInstitution)
        dataset.setParameter(institutionParameter, m_context.institutionId);
    const QVariantMap &parameters = m_report.parameters();
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        dataset.setParameter(it.key(), it.value());
    // A source that follows two lists (walked one after the other) takes the value of the
    // one that stands on a record.
    QSet<QString> bound;
    for (const LinkedParameter &link : source.linked) {
        const QVariant value = currentValue(link.source, link.field);
        if (value.isNull() && bound.contains(link.parameter))
            continue;
        dataset.setParameter(link.parameter, value);
        bound.insert(link.parameter);
    }
}

QVariant ReportProvider::currentValue(const QString &sourceName, const QString &field)
{
    auto *source = static_cast<DatasetSource *>(findSource(sourceName));
    if (!source || !source->hasRecord())
        return {};
    return source->dataset().value(field);
}

void ReportProvider::sourceMoved(const QString &name)
{
    // Sources that read a parameter from this one start again on its new record; those
    // that must be current at once are opened again now (an error is reported and the
    // source stays closed).
    auto *moved = static_cast<DatasetSource *>(findSource(name));
    const bool onRecord = moved && moved->hasRecord();
    for (const RowSource &declaration : m_report.rowSources()) {
        for (const LinkedParameter &link : declaration.linked) {
            if (link.source.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            auto *source = static_cast<DatasetSource *>(findSource(declaration.name));
            if (!source)
                break;
            if (source->isOpen()) {
                source->close();
                sourceMoved(declaration.name);
            }
            if (link.reopenAtOnce && onRecord) {
                const Status opened = source->open();
                sourceMoved(declaration.name);
                if (!opened)
                    reportMessage(opened.message());
            }
            break;
        }
    }
}

db::Dataset *ReportProvider::source(const QString &name, SourceUse use)
{
    auto *source = static_cast<DatasetSource *>(findSource(name));
    if (!source) {
        reportMessage(messages::unknownSource(name));
        return nullptr;
    }
    if (use == SourceUse::Searched)
        source->dataset().setForwardReading(false);
    if (!source->isOpen()) {
        const Status opened = source->open();
        sourceMoved(name);
        if (!opened) {
            reportMessage(opened.message());
            return nullptr;
        }
    }
    return &source->dataset();
}

void ReportProvider::closeSource(const QString &name)
{
    if (auto *source = static_cast<DatasetSource *>(findSource(name)); source && source->isOpen()) {
        source->close();
        sourceMoved(name);
    }
}

int ReportProvider::recordNumber(const QString &name)
{
    db::Dataset *dataset = source(name);
    return dataset && !dataset->isEmpty() ? dataset->currentRow() + 1 : 0;
}

QVariant ReportProvider::value(const QString &sourceName, const QString &field)
{
    db::Dataset *dataset = source(sourceName);
    return dataset && !dataset->eof() ? dataset->value(field) : QVariant();
}

// --- The institution ----------------------------------------------------------------------

bool ReportProvider::openInstitution()
{
    if (m_institution)
        return m_institution->isOpen();
    if (!m_context.database)
        return false;
    m_institution = std::make_unique<db::Dataset>(*m_context.database);
    m_institution->setSql(QStringLiteral("select * from INTEZM where ID=:IntID"));
    // Only for the column types of the catalogue; nothing is written.
    m_institution->setUpdateTable(QStringLiteral("INTEZM"));
    m_institution->setParameter(institutionParameter, m_context.institutionId);
    if (Status opened = m_institution->open(); !opened) {
        reportMessage(opened.message());
        return false;
    }
    return true;
}

QVariant ReportProvider::institutionValue(const QString &column)
{
    if (!openInstitution() || m_institution->eof())
        return {};
    return m_institution->value(column);
}

std::optional<QString> ReportProvider::institutionText(const QString &column)
{
    if (!openInstitution())
        return QString();
    const db::DatasetField *field = m_institution->field(column);
    if (!field)
        return std::nullopt;
    if (m_institution->eof())
        return QString();
    return format(m_institution->value(column), field->type, column);
}

QString ReportProvider::textColumn(const QString &column)
{
    const std::optional<QString> text = institutionText(column);
    if (!text) {
        reportMessage(messages::unknownField(column));
        return {};
    }
    return *text;
}

QString ReportProvider::dateColumn(const QString &column)
{
    if (openInstitution() && !m_institution->field(column)) {
        reportMessage(messages::unknownField(column));
        return {};
    }
    const QVariant value = institutionValue(column);
    return value.isNull() ? QString() : formats::formatDate(value.toDate());
}

// --- Tokens -------------------------------------------------------------------------------

std::optional<QString> ReportProvider::commonToken(const QString &token)
{
    const ReportScheme &scheme = m_report.scheme();
    if (token == QLatin1String("DATUM"))
        return formats::formatDate(m_context.today);
    if (token == QLatin1String("SZEM_NEV"))
        return m_context.userName;
    if (token == QLatin1String("CEG_NEV"))
        return firmName;
    // A summary over every institution has no institution of its own.
    if (m_report.kind() == ReportKind::CrossInstitution)
        return std::nullopt;
    if (token == QLatin1String("INT_NEV"))
        return textColumn(QStringLiteral("NEV"));
    if (token == QLatin1String("INT_CIM"))
        return textColumn(QStringLiteral("VAROS")) + QStringLiteral(", ") + textColumn(QStringLiteral("CIM"));
    if (token == QLatin1String("INT_VAROS"))
        return textColumn(QStringLiteral("VAROS"));
    if (token == QLatin1String("INT_IRSZ"))
        return textColumn(QStringLiteral("IRSZ"));
    if (token == QLatin1String("PRGAZO"))
        return scheme.code + m_context.institutionKey();
    if (token == QLatin1String("PRGSZOVEG"))
        return scheme.taskText;
    // The inspection dates and places of every scheme, by their own suffix.
    static const QHash<QString, QString> fixedDates{{QStringLiteral("KELT1"), QStringLiteral("HELLDAT1")},
                                                    {QStringLiteral("KELT2"), QStringLiteral("HELLDAT2")},
                                                    {QStringLiteral("KELT3"), QStringLiteral("HELLDAT33")},
                                                    {QStringLiteral("KELT4"), QStringLiteral("HELLDAT4")}};
    if (auto it = fixedDates.constFind(token); it != fixedDates.constEnd())
        return dateColumn(*it);
    if (token == QLatin1String("HHELYSZIN1"))
        return textColumn(QStringLiteral("HELLHELY1"));
    if (token == QLatin1String("HHELYSZIN4"))
        return textColumn(QStringLiteral("HELLHELY4"));
    // The report's own scheme.
    if (scheme.suffix.isEmpty())
        return std::nullopt;
    if (token == QLatin1String("SZERZSZAM"))
        return textColumn(QStringLiteral("SZERZSZ") + scheme.suffix);
    if (token == QLatin1String("KELT"))
        return dateColumn(QStringLiteral("HELLDAT") + scheme.suffix);
    if (token == QLatin1String("HHELYSZIN"))
        return textColumn(QStringLiteral("HELLHELY") + scheme.suffix);
    return std::nullopt;
}

std::optional<QString> ReportProvider::institutionToken(const QString &token)
{
    if (!token.startsWith(institutionPrefix))
        return std::nullopt;
    const QString rest = token.mid(institutionPrefix.size());
    const qsizetype bracket = rest.indexOf(QLatin1Char('('));
    if (bracket < 0)
        return textColumn(rest.trimmed());

    // "I.column(": the column holds a code of the report's code table.
    const QString column = rest.left(bracket).trimmed();
    if (openInstitution() && !m_institution->field(column)) {
        reportMessage(messages::unknownField(column));
        return QString();
    }
    const QVariant code = institutionValue(column);
    if (m_report.codeTable().isEmpty() || code.isNull())
        return messages::unknownCode();
    const Result<QVariant> name = database().scalar(
        QStringLiteral("select NEV from %1 where ID=:ID").arg(m_report.codeTable()), {{QStringLiteral("ID"), code}});
    if (!name) {
        reportMessage(name.message());
        return messages::unknownCode();
    }
    return name->isNull() ? messages::unknownCode() : name->toString();
}

std::optional<QString> ReportProvider::tokenValue(const QString &token)
{
    if (const TokenAnswer *answer = m_report.tokenAnswer(token))
        return (*answer)(*this);
    if (const TokenFamilyAnswer *family = m_report.tokenFamily(token))
        return (*family)(*this, token);
    if (std::optional<QString> common = commonToken(token))
        return common;
    if (m_report.kind() == ReportKind::PerInstitution)
        if (std::optional<QString> column = institutionToken(token))
            return column;
    if (m_report.unknownTokens() == UnknownTokens::Empty)
        return QString();
    return unknownToken(token);
}

std::optional<bool> ReportProvider::condition(const QString &name)
{
    if (const ConditionAnswer *answer = m_report.conditionAnswer(name))
        return (*answer)(*this);
    // A report whose message for unknown conditions is empty answers them false silently.
    if (m_report.unknownConditionMessage(name).isEmpty())
        return false;
    return unknownCondition(name);
}

QString ReportProvider::unknownConditionMessage(const QString &name) const
{
    return m_report.unknownConditionMessage(name);
}

// --- Progress -----------------------------------------------------------------------------

void ReportProvider::commandTokenFound()
{
    if (m_progress)
        m_progress->stepProgress();
}

void ReportProvider::beforeSave()
{
    if (m_progress)
        m_progress->progressSaving();
}

bool ReportProvider::isCancelRequested() const
{
    return m_progress && m_progress->isCancelRequested();
}

} // namespace zorvat::docgen
