#include "SummaryReport.h"

#include "ReportProvider.h"
#include "TaskRows.h"

#include <core/Formats.h>
#include <db/Dataset.h>

#include <algorithm>

namespace zorvat::docgen {

namespace {

// "FELADAT, RESZTER" of a task row; empty without one.
QString taskWithType(const TaskRow &row)
{
    if (row.elementName.isEmpty() && row.typeName.isEmpty())
        return {};
    return row.elementName + QStringLiteral(", ") + row.typeName;
}

// SZAM: the lines to check; ELL: those of them marked checked. A checked mark on a line
// that is not to be checked (a computed line marked by "mark all") does not count, so a
// fully checked institution is never reported as partly checked.
QString program2Completion(const QString &table)
{
    return QStringLiteral("select coalesce(sum(1 - coalesce(ESZ.SZAMITOTT, 0)), 0) as SZAM, "
                          "coalesce(sum((1 - coalesce(ESZ.SZAMITOTT, 0)) * coalesce(EB.ELLENORZOTT, 0)), 0) as ELL "
                          "from %1 EB join P2_EBEVSZOV ESZ on ESZ.ID=EB.P2_EBEVSZOV_ID where EB.INTEZM_ID=:IntID")
        .arg(table);
}

const QString program3Completion = QStringLiteral(
    "select coalesce(sum(1 - coalesce(ESZ.NEMLEHETELL, 0)), 0) as SZAM, "
    "coalesce(sum((1 - coalesce(ESZ.NEMLEHETELL, 0)) * coalesce(EB.ELLENORZOTT, 0)), 0) as ELL "
    "from FT_EBEV EB join FT_EBEVSZOV ESZ on ESZ.ID=EB.FT_EBEVSZOV_ID where EB.INTEZM_ID=:IntID");

const QHash<QString, db::FieldType> countTypes{{QStringLiteral("SZAM"), db::FieldType::Integer},
                                               {QStringLiteral("ELL"), db::FieldType::Integer}};

} // namespace

const QList<int> &SummaryReport::tags()
{
    static const QList<int> list{1, 3, 21, 22};
    return list;
}

SummaryReport::SummaryReport(int tag) : m_tag(tag)
{
    setTemplateName(QStringLiteral("Osszegzes"));
    setDocumentName(QStringLiteral("Osszegzes"));
    setUnknownTokens(UnknownTokens::Empty);

    addRowSource(QStringLiteral("Elvegzes21"), program2Completion(QStringLiteral("P21_EBEV")), {}, countTypes);
    addRowSource(QStringLiteral("Elvegzes22"), program2Completion(QStringLiteral("P22_EBEV")), {}, countTypes);
    addRowSource(QStringLiteral("Elvegzes33"), program3Completion, {}, countTypes);

    auto suffixed = [this](const QString &column) { return column + scheme().suffix; };
    addToken(QStringLiteral("HELLDATUMKELT"), [suffixed](ReportProvider &data) {
        return formats::formatDate(data.institutionValue(suffixed(QStringLiteral("HELLDAT"))).toDate());
    });
    addToken(QStringLiteral("ELLMODDATUM"), [suffixed](ReportProvider &data) {
        return formats::formatDate(data.institutionValue(suffixed(QStringLiteral("ELLMODD"))).toDate());
    });
    addToken(QStringLiteral("ELVEGZES"), [this](ReportProvider &data) { return completion(data); });

    // The statements and the annex list, by the institution's flags of the scheme.
    struct FlagText {
        const char *token;
        const char *column;
        const char *whenSet;
        const char *whenNot;
    };
    static const FlagText flagTexts[] = {
        {"VOLTESZREVETEL", "VOLTESZR", "tett", "nem tett"},
        {"VOLTTENYMOD", "VOLTTMOD", "szükség volt", "nem volt szükség"},
        {"VOLTVALASZ", "VOLTVAL", "szükség volt", "nem volt szükség"},
        {"ESZREVETEL", "VOLTESZR", "2. sz.: Az ellenőrzött észrevétele", ""},
        {"VALASZ", "VOLTVAL", "3. sz.: Az ellenőrzött észrevételeire adott válasz", ""},
        {"TENYMOD", "VOLTTMOD",
         "4. sz.: A módosított helyszíni ellenőrzési megállapításokkal korrigált jegyzőkönyv megfelelő oldalai", ""},
    };
    for (const FlagText &f : flagTexts) {
        const QString column = QString::fromLatin1(f.column);
        const QString whenSet = QString::fromUtf8(f.whenSet);
        const QString whenNot = QString::fromUtf8(f.whenNot);
        addToken(QString::fromLatin1(f.token), [this, column, whenSet, whenNot](ReportProvider &data) {
            return flag(data, column) ? whenSet : whenNot;
        });
    }
}

bool SummaryReport::flag(ReportProvider &data, const QString &column) const
{
    return data.institutionValue(column + scheme().suffix).toBool();
}

QString SummaryReport::completionWord(int lines, int checked)
{
    if (checked == lines)
        return QStringLiteral("teljeskörűen");
    if (checked != 0)
        return QStringLiteral("részben");
    return QStringLiteral("nem");
}

QString SummaryReport::completionSource() const
{
    switch (m_tag) {
    case 3: return QStringLiteral("Elvegzes33");
    case 21: return QStringLiteral("Elvegzes21");
    case 22: return QStringLiteral("Elvegzes22");
    default: return {};
    }
}

QString SummaryReport::completion(ReportProvider &data) const
{
    const QString sourceName = completionSource();
    QString word = QStringLiteral("teljeskörűen"); // Program #1: its inspection covers every asset
    if (!sourceName.isEmpty()) {
        const db::Dataset *counts = data.source(sourceName);
        if (!counts)
            return {}; // the error was shown; no word is better than a wrong one
        word = completionWord(counts->value(QStringLiteral("SZAM")).toInt(), counts->value(QStringLiteral("ELL")).toInt());
        data.closeSource(sourceName);
    }
    return word + QStringLiteral(" elvégzett");
}

Status SummaryReport::prepare(ReportProvider &data)
{
    if (!isValidTag(m_tag))
        return Error{QStringLiteral("Az összegzésnek nincs ilyen változata: %1 (lehet 1, 3, 21 vagy 22).").arg(m_tag)};
    Result<TaskRows> read = TaskRows::read(data.database(), data.context().institutionId);
    if (!read)
        return read.status();
    const TaskRows &tasks = *read;

    // Each scheme takes its own task row, as the main window's menu rule assigns tasks to
    // schemes; an institution without such a row takes its first one.
    ReportScheme s;
    switch (m_tag) {
    case 1: {
        // Program #1's task, else that of the former Program #1Volt (the same menu item).
        const bool hasProgram1 = std::any_of(tasks.rows().cbegin(), tasks.rows().cend(), [](const TaskRow &r) { return r.type == 1; });
        const int type = hasProgram1 ? 1 : 4;
        const TaskRow row = tasks.firstWhere([type](const TaskRow &r) { return r.type == type; });
        s = {QStringLiteral("1") + (tasks.isEmpty() ? QString() : QString::number(row.element)), QStringLiteral("4"),
             taskWithType(row)};
        break;
    }
    case 3: {
        const TaskRow row = tasks.firstWhere([](const TaskRow &r) { return r.type == 3; });
        s = {QStringLiteral("35"), QStringLiteral("33"), taskWithType(row)};
        break;
    }
    case 21: {
        const TaskRow row = tasks.firstWhere([](const TaskRow &r) { return r.type == 2 && r.element < 5 && r.element != 3; });
        s = {QStringLiteral("2") + (tasks.isEmpty() ? QString() : QString::number(row.element)), QStringLiteral("2"),
             row.elementName};
        break;
    }
    case 22: {
        const TaskRow row = tasks.firstWhere([](const TaskRow &r) { return r.type == 2 && r.element == 3; });
        s = {QStringLiteral("23"), QStringLiteral("31"), row.elementName};
        break;
    }
    }
    setScheme(s);
    return Status::ok();
}

} // namespace zorvat::docgen
