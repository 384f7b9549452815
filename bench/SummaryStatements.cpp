// Writes the SQL a summary over every institution runs, as a script for the sqlite3 shell:
// the statements of its lists once, and those of its per-institution sources once per row
// of the list they follow, with the institution's ID written in. The benchmark
// (bench/summaries) runs the script through sqlite3 on the same database file and compares
// the time with the whole `zorvat-cli document` process.
//   bench_summary_statements HOME NAME
// The shell knows no "hu" collation: the script orders by the plain text instead.
#include <core/ProgramFolder.h>
#include <core/UserDialogs.h>
#include <db/Dataset.h>
#include <db/GlobalData.h>
#include <docgen/Report.h>
#include <docgen/ReportProvider.h>
#include <program/ProgramCatalog.h>
#include <program/ProgramReports.h>
#include <summaries/OElvegzesReport.h>

#include <QCoreApplication>

#include <cstdio>

using namespace zorvat;

namespace {

void print(const QString &sql)
{
    std::fputs((sql + QStringLiteral(";\n")).toUtf8().constData(), stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("Használat: bench_summary_statements HOME NÉV\n", stderr);
        return 2;
    }
    ConsoleDialogs dialogs(Answer::No);
    db::GlobalData global(ProgramFolder(args.at(1)), dialogs, program::programCatalog(), db::GlobalData::StartMode::UseOnly);
    if (Status s = global.start(); !s) {
        std::fputs((s.message() + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 1;
    }
    const program::ReportEntry *entry = program::findReport(args.at(2));
    if (!entry || !entry->create) {
        std::fputs("Ismeretlen összesítés.\n", stderr);
        return 2;
    }
    std::unique_ptr<docgen::Report> report = entry->create(0);
    docgen::ReportContext context;
    context.database = &global.database();
    docgen::ReportProvider data(*report, context);
    if (Status s = report->prepare(data); !s) {
        std::fputs((s.message() + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 1;
    }
    std::fputs(".output /dev/null\n", stdout);
    if (auto *progress = dynamic_cast<summaries::OElvegzesReport *>(report.get())) {
        Q_UNUSED(progress);
        print(QStringLiteral("DROP TABLE IF EXISTS TMP_OELVEGZES"));
        print(QStringLiteral("CREATE TEMPORARY TABLE TMP_OELVEGZES AS ") + summaries::OElvegzesReport::baseSql(
                  entry->name.endsWith(QLatin1Char('4'))   ? summaries::SummaryScheme::Program1
                  : entry->name.endsWith(QLatin1Char('2')) ? summaries::SummaryScheme::Program2
                  : entry->name.endsWith(QLatin1Char('3')) ? summaries::SummaryScheme::Program3
                                                           : summaries::SummaryScheme::Program1Volt));
    }
    for (const docgen::RowSource &source : report->rowSources()) {
        if (source.linked.isEmpty()) {
            print(source.sql);
            continue;
        }
        // Once per row of the list it follows.
        const docgen::LinkedParameter &link = source.linked.first();
        data.closeSource(link.source);
        db::Dataset *driver = data.source(link.source);
        for (bool more = driver && !driver->eof(); more; more = driver->next()) {
            QString sql = source.sql;
            sql.replace(QStringLiteral(":IntID"), driver->value(link.field).toString());
            print(sql);
        }
    }
    return 0;
}
