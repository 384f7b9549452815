// Rows of a body table are written from the XML their first copy recorded: whatever the
// replies, the document, the status and the calls to the provider are those of copying
// and filling every record.
#include "DocxFixture.h"
#include "ScriptedProvider.h"

#include <docgen/TemplateEngine.h>

#include <gtest/gtest.h>

#include <functional>

using namespace zorvat;
using namespace zorvat::test;
using docx::p;
using docx::row;
using docx::table;

namespace {

struct ReplayCase {
    const char *name;
    QString body;
    std::function<void(ScriptedProvider &)> setup;
};

void PrintTo(const ReplayCase &c, std::ostream *os) { *os << c.name; }

struct Filled {
    bool ok = false;
    QString message;
    QByteArray xml;
    QStringList calls;
};

Filled fill(const ReplayCase &c, bool replay)
{
    ScriptedProvider provider;
    c.setup(provider);
    docgen::TemplateEngine engine;
    engine.setRowReplay(replay);
    const Result<QByteArray> filled = engine.fillPart(docx::document(c.body), provider);
    return {filled.isOk(), filled.isOk() ? QString() : filled.message(), filled.isOk() ? *filled : QByteArray(),
            provider.log};
}

const QString header = row({QStringLiteral("Név"), QStringLiteral("Összeg"), QStringLiteral("Megjegyzés")});
const QString listRow = row({QStringLiteral("{T L NEXT}{F L.NEV}"), QStringLiteral("{F L.OSSZEG} Ft"),
                             QStringLiteral("{MEGJ}: {F L.MEGJ}")});
// The same row with w:t elements that do not keep blanks at their ends.
const QString bareRow = QStringLiteral("<w:tr><w:tc><w:p><w:r><w:t>{T L NEXT}</w:t></w:r><w:r><w:t>{F L.NEV}</w:t></w:r>"
                                       "</w:p></w:tc><w:tc><w:p><w:r><w:t>{F L.MEGJ}</w:t></w:r></w:p></w:tc></w:tr>");
const QString listTable = p({QStringLiteral("Lista")}) + table({header, listRow}) + p({QStringLiteral("Vége {MEGJ}")});

std::function<void(ScriptedProvider &)> records(int count, std::function<void(ScriptedProvider &)> more = {})
{
    return [count, more](ScriptedProvider &provider) {
        provider.recordCounts.insert(QStringLiteral("L"), count);
        provider.fields.insert(QStringLiteral("L.NEV"), QStringLiteral("Eszköz {n}"));
        provider.fields.insert(QStringLiteral("L.OSSZEG"), QStringLiteral("1 {n}00"));
        provider.fields.insert(QStringLiteral("L.MEGJ"), QStringLiteral("rendben"));
        provider.tokens.insert(QStringLiteral("MEGJ"), QStringLiteral("Megj."));
        if (more)
            more(provider);
    };
}

std::function<void(ScriptedProvider &)> onRecord(const char *field, int record, const char *reply)
{
    return [=](ScriptedProvider &provider) {
        provider.recordFields.insert(QStringLiteral("%1@%2").arg(QLatin1String(field)).arg(record), QString::fromUtf8(reply));
    };
}

class RowReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(RowReplay, GivesWhatCopyingEveryRecordGives)
{
    const ReplayCase &c = GetParam();
    const Filled copied = fill(c, false);
    const Filled replayed = fill(c, true);
    EXPECT_EQ(replayed.ok, copied.ok);
    EXPECT_EQ(replayed.message.toStdString(), copied.message.toStdString());
    EXPECT_EQ(QString::fromUtf8(replayed.xml).toStdString(), QString::fromUtf8(copied.xml).toStdString());
    EXPECT_EQ(replayed.calls, copied.calls);
    if (copied.ok) {
        EXPECT_TRUE(docx::isWellFormed(replayed.xml));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowReplay,
    ::testing::Values(
        ReplayCase{"many records", listTable, records(40)},
        ReplayCase{"one record", listTable, records(1)},
        ReplayCase{"no records", listTable, records(0)},
        ReplayCase{"characters XML escapes", listTable, records(12, onRecord("L.NEV", 7, "A & B <C> \"D\" 'E'"))},
        ReplayCase{"accented and wide characters", listTable, records(12, onRecord("L.NEV", 5, "Őrség – Ár € ✓"))},
        ReplayCase{"an empty reply", listTable, records(12, onRecord("L.MEGJ", 6, ""))},
        ReplayCase{"lines in a reply split the paragraph", listTable, records(12, onRecord("L.MEGJ", 6, "első\nmásodik"))},
        ReplayCase{"tab and page break in replies", listTable,
                   records(12, [](ScriptedProvider &provider) {
                       onRecord("L.MEGJ", 5, "a\tb")(provider);
                       onRecord("L.NEV", 9, "lap\fvége")(provider);
                   })},
        ReplayCase{"every record with lines", listTable,
                   records(12, [](ScriptedProvider &provider) {
                       provider.fields.insert(QStringLiteral("L.MEGJ"), QStringLiteral("{n}.\nsor"));
                   })},
        ReplayCase{"a field without a reply keeps its token", listTable,
                   records(12, [](ScriptedProvider &provider) {
                       provider.missingFields << QStringLiteral("L.OSSZEG@8");
                   })},
        ReplayCase{"a blank at an end of a reply", table({header, bareRow}),
                   records(12, [](ScriptedProvider &provider) {
                       onRecord("L.NEV", 5, " elöl")(provider);
                       onRecord("L.MEGJ", 8, "hátul ")(provider);
                   })},
        ReplayCase{"markers in a reply stay text", listTable, records(12, onRecord("L.NEV", 6, "{F L.NEV} {T L NEXT}"))},
        ReplayCase{"cancelled in the middle", listTable,
                   records(30, [](ScriptedProvider &provider) { provider.cancelAfterTokens = 50; })},
        ReplayCase{"a failing field in the middle", listTable,
                   records(30, [](ScriptedProvider &provider) { provider.failOnToken = QStringLiteral("L.MEGJ@9"); })},
        ReplayCase{"a conditional block in the row", p({QStringLiteral("Lista")}) +
                       table({header, row({QStringLiteral("{T L NEXT}{F L.NEV}"), QStringLiteral("{D REJT}rejtett{D END}"),
                                           QStringLiteral("{F L.MEGJ}")})}),
                   records(10, [](ScriptedProvider &provider) { provider.conditions.insert(QStringLiteral("REJT"), true); })},
        ReplayCase{"a list nested in a repeated row",
                   table({row({QStringLiteral("{T K NEXT}{F K.NEV}"),
                               table({row({QStringLiteral("{T L NEXT}{F L.NEV}"), QStringLiteral("{F L.MEGJ}")})})})}),
                   records(6, [](ScriptedProvider &provider) {
                       provider.recordCounts.insert(QStringLiteral("K"), 3);
                       provider.fields.insert(QStringLiteral("K.NEV"), QStringLiteral("Intézmény {n}"));
                   })},
        ReplayCase{"two lists over one source", listTable + table({header, listRow}), records(9)},
        ReplayCase{"a token split over runs",
                   table({header, QStringLiteral("<w:tr><w:tc>") + p({QStringLiteral("{T L NEXT}{F L."), QStringLiteral("NEV}")}) +
                                      QStringLiteral("</w:tc></w:tr>")}),
                   records(9)}));

} // namespace
