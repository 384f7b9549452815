// Rows of a list are written from the XML their first copy recorded, and a table nested in
// a repeated row is written out as its rows are filled: whatever the replies, the document,
// the status and the calls to the provider are those of copying and filling every record.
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

// One parameterised case: the name PrintTo shows, the template body placed inside docx::document,
// and a setup that scripts a provider. The setup is run once for each of the two fills, so both
// fills start from the same scripted state.
struct ReplayCase {
    const char *name;
    QString body;
    std::function<void(ScriptedProvider &)> setup;
};

// Without this, gtest would print the case as raw bytes. With it, a failing case is reported by
// its name.
void PrintTo(const ReplayCase &c, std::ostream *os) { *os << c.name; }

// The outcome of one fill. message is left empty on success and xml is left empty on failure.
// Comparing all four fields therefore compares two fills whether they succeeded or not.
struct Filled {
    bool ok = false;
    QString message;
    QByteArray xml;
    QStringList calls;
};

// Builds a new provider and engine for every fill, so record positions, run counters and the
// cancel counter begin at zero in both modes. Only the setRowReplay flag differs between the two
// fills of a case. The body is wrapped with docx::document and filled as one part through
// fillPart, with no files involved.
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

// A row with no markers, which sits above the list row so that a plain row next to the repeated
// one is compared too.
const QString header = row({QStringLiteral("Név"), QStringLiteral("Összeg"), QStringLiteral("Megjegyzés")});
// The row that carries {T L NEXT} is driven by rowCommand calls for source L. Its cells mix fields
// of L, literal text after a field (" Ft") and a plain token ({MEGJ}) in front of a field. A
// replay that gets any of these wrong shows up in the comparison.
const QString listRow = row({QStringLiteral("{T L NEXT}{F L.NEV}"), QStringLiteral("{F L.OSSZEG} Ft"),
                             QStringLiteral("{MEGJ}: {F L.MEGJ}")});
// The same row with w:t elements that do not keep blanks at their ends.
const QString bareRow = QStringLiteral("<w:tr><w:tc><w:p><w:r><w:t>{T L NEXT}</w:t></w:r><w:r><w:t>{F L.NEV}</w:t></w:r>"
                                       "</w:p></w:tc><w:tc><w:p><w:r><w:t>{F L.MEGJ}</w:t></w:r></w:p></w:tc></w:tr>");
// The paragraphs around the table check that text before and after the list survives. The token
// after the table checks that lookups after the last row still come in the same order.
const QString listTable = p({QStringLiteral("Lista")}) + table({header, listRow}) + p({QStringLiteral("Vége {MEGJ}")});

// Scripts a flat list where L has count records. Each reply has "{n}" in it, so every record's
// text differs; for example, record 12 gives "Eszköz 12" and "1 1200". `more` runs last, so it can
// override any of these entries.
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

// Gives one field a reply on one record only, under the key "FIELD@n". fieldValue looks in
// recordFields before fields, so this reply wins on record n only. The lambda it returns is either
// passed as `more` or called directly inside another setup.
std::function<void(ScriptedProvider &)> onRecord(const char *field, int record, const char *reply)
{
    return [=](ScriptedProvider &provider) {
        provider.recordFields.insert(QStringLiteral("%1@%2").arg(QLatin1String(field)).arg(record), QString::fromUtf8(reply));
    };
}

// A row whose cells hold XML as it stands: paragraphs and nested tables.
QString rowOf(const QStringList &cells)
{
    // Unlike docx::row, this does not wrap the cell strings in paragraphs. Each string must
    // already be complete cell content, such as paragraphs or a nested table. Every cell gets the
    // same fixed width.
    QString xml = QStringLiteral("<w:tr>");
    for (const QString &cell : cells)
        xml += QStringLiteral(R"(<w:tc><w:tcPr><w:tcW w:w="4000" w:type="dxa"/></w:tcPr>%1</w:tc>)").arg(cell);
    return xml + QStringLiteral("</w:tr>");
}

// A section per record of K, in a one-cell table, holding `inner` between paragraphs.
QString sections(const QString &inner, const QString &after = QString())
{
    // The single row of this one-cell table repeats per record of K. `inner` sits between the
    // "Tételek:" and "Összesen" paragraphs, and `after` goes at the very end of the cell. This
    // lets a case put content after the nested list or leave the list near the cell's end.
    return p({QStringLiteral("Intézmények")}) +
           table({rowOf({p({QStringLiteral("{T K NEXT}{F K.NEV}")}) + p({QStringLiteral("Tételek:")}) + inner +
                         p({QStringLiteral("Összesen: {F K.NEV}")}) + after})}) +
           p({QStringLiteral("Vége")});
}

// K has as many records as `perSection` has numbers; L has those many records in turn.
std::function<void(ScriptedProvider &)> perSection(QList<int> counts, std::function<void(ScriptedProvider &)> more = {})
{
    // records(0, …) gives L its field replies but a record count of 0. countsPerRun then sets how
    // many records each run of L has: run n uses counts[n-1], and any later run falls back to 0.
    // For example, {3, 0, 1, 5, 2} gives K five records, with nested lists of 3, 0, 1, 5 and 2
    // rows.
    return records(0, [counts, more](ScriptedProvider &provider) {
        provider.recordCounts.insert(QStringLiteral("K"), int(counts.size()));
        provider.fields.insert(QStringLiteral("K.NEV"), QStringLiteral("Intézmény {n}"));
        provider.countsPerRun.insert(QStringLiteral("L"), counts);
        if (more)
            more(provider);
    });
}

// The list table without the surrounding paragraphs, so it can be placed inside a cell.
const QString nestedList = table({header, listRow});

class RowReplay : public ::testing::TestWithParam<ReplayCase> {};

// Fills each case once by copying rows and once with row replay, then requires the same status,
// message, XML and call log.
TEST_P(RowReplay, GivesWhatCopyingEveryRecordGives)
{
    const ReplayCase &c = GetParam();
    const Filled copied = fill(c, false);
    const Filled replayed = fill(c, true);
    EXPECT_EQ(replayed.ok, copied.ok);
    // The values are converted to std::string so that gtest prints readable text on a mismatch.
    EXPECT_EQ(replayed.message.toStdString(), copied.message.toStdString());
    EXPECT_EQ(QString::fromUtf8(replayed.xml).toStdString(), QString::fromUtf8(copied.xml).toStdString());
    // The logs must match entry for entry and in order. Replay must ask for the same tokens,
    // fields, row commands, conditions and notifications as copying does, including the row
    // command that ends each list.
    EXPECT_EQ(replayed.calls, copied.calls);
    // The well-formedness check is made only when copying succeeded, because a failed fill leaves
    // xml empty.
    if (copied.ok) {
        EXPECT_TRUE(docx::isWellFormed(replayed.xml));
    }
}

// In the per-section cases, fieldValue's record number restarts with every run of L. For example,
// "L.MEGJ@4" with counts {3, 4, 5, 2} is first reached on the fourth row of the second section.
// cancelAfterTokens counts calls to isCancelRequested, so cancellation lands wherever the fiftieth
// or forty-fifth check falls. All cases compare the two modes only, not a fixed expected text.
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
                       // Record 5 gets a tab in its note and record 9 a form feed in its name, so
                       // both control characters reach replayed rows.
                       onRecord("L.MEGJ", 5, "a\tb")(provider);
                       onRecord("L.NEV", 9, "lap\fvége")(provider);
                   })},
        ReplayCase{"every record with lines", listTable,
                   records(12, [](ScriptedProvider &provider) {
                       // Every record's note holds a line break, for example "3.\nsor" on record
                       // 3, not just one record's.
                       provider.fields.insert(QStringLiteral("L.MEGJ"), QStringLiteral("{n}.\nsor"));
                   })},
        ReplayCase{"a field without a reply keeps its token", listTable,
                   records(12, [](ScriptedProvider &provider) {
                       // On record 8 the amount field has no reply, so its token stays in that row
                       // only.
                       provider.missingFields << QStringLiteral("L.OSSZEG@8");
                   })},
        ReplayCase{"a blank at an end of a reply", table({header, bareRow}),
                   records(12, [](ScriptedProvider &provider) {
                       // bareRow has no xml:space on its w:t elements. A leading blank on record 5
                       // and a trailing blank on record 8 test whether both modes keep or drop
                       // them alike.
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
                       // There is no countsPerRun here, so each of K's three records gets an L
                       // list of the six records that records(6) set.
                       provider.recordCounts.insert(QStringLiteral("K"), 3);
                       provider.fields.insert(QStringLiteral("K.NEV"), QStringLiteral("Intézmény {n}"));
                   })},
        ReplayCase{"two lists over one source", listTable + table({header, listRow}), records(9)},
        // Lists in a table nested in a repeated row: their rows are written as the sections are.
        ReplayCase{"a nested list with a header row, sections of every size", sections(nestedList),
                   perSection({3, 0, 1, 5, 2})},
        ReplayCase{"a nested list without a header row", sections(table({listRow})), perSection({2, 0, 3, 1, 4})},
        ReplayCase{"two nested lists of one template in a section",
                   sections(nestedList + p({QStringLiteral("Közben")}) + nestedList), perSection({2, 3, 0, 4, 1, 2})},
        ReplayCase{"a nested list with lines and empty replies", sections(nestedList),
                   perSection({3, 4, 2}, [](ScriptedProvider &provider) {
                       onRecord("L.MEGJ", 2, "első\nmásodik")(provider);
                       onRecord("L.NEV", 3, "")(provider);
                   })},
        ReplayCase{"a second list in the repeated row's own cells",
                   p({QStringLiteral("Lista")}) +
                       table({rowOf({p({QStringLiteral("{T K NEXT}{F K.NEV}")}) + nestedList,
                                     p({QStringLiteral("{T M NEXT}{F M.NEV}")})})}),
                   perSection({2, 1, 3}, [](ScriptedProvider &provider) {
                       // M's list row sits in the same repeated row as the nested L list, and M
                       // has two records on every run.
                       provider.recordCounts.insert(QStringLiteral("M"), 2);
                       provider.fields.insert(QStringLiteral("M.NEV"), QStringLiteral("M{n}"));
                   })},
        ReplayCase{"a row copied in place after a nested list",
                   p({QStringLiteral("Lista")}) +
                       table({rowOf({p({QStringLiteral("{T K NEXT}{F K.NEV}")}) + nestedList,
                                     p({QStringLiteral("{t M NEXT}{F M.NEV}")})})}),
                   perSection({2, 3}, [](ScriptedProvider &provider) {
                       provider.recordCounts.insert(QStringLiteral("M"), 2);
                       provider.fields.insert(QStringLiteral("M.NEV"), QStringLiteral("M{n}"));
                   })},
        ReplayCase{"a row copied in place in a nested list",
                   sections(table({header, row({QStringLiteral("{T L NEXT}{t M NEXT}{F L.NEV}"), QStringLiteral("{F M.NEV}")})})),
                   perSection({2, 0, 3}, [](ScriptedProvider &provider) {
                       provider.recordCounts.insert(QStringLiteral("M"), 2);
                       provider.fields.insert(QStringLiteral("M.NEV"), QStringLiteral("M{n}"));
                   })},
        ReplayCase{"the cell's last paragraph removed after a nested list",
                   sections(nestedList, p({QStringLiteral("Megjegyzés")}) + p({QStringLiteral("{P M NEXT}{F M.NEV}")})),
                   perSection({2, 1, 3}, [](ScriptedProvider &provider) { provider.recordCounts.insert(QStringLiteral("M"), 0); })},
        ReplayCase{"a conditional block over a nested list",
                   sections(p({QStringLiteral("{D REJT}")}) + nestedList + p({QStringLiteral("{D END}rejtve")}) + nestedList),
                   perSection({2, 3, 1, 2, 0, 1}, [](ScriptedProvider &provider) {
                       // REJT is true, so the {D REJT} block around the first nested list is
                       // compared in both modes.
                       provider.conditions.insert(QStringLiteral("REJT"), true);
                   })},
        ReplayCase{"lists nested two deep",
                   sections(table({rowOf({p({QStringLiteral("{T J NEXT}{F J.NEV}")}) + nestedList})})),
                   perSection({2, 0, 3, 1, 2, 2, 1, 0}, [](ScriptedProvider &provider) {
                       // K gets eight records from the size of the counts list. If every J row
                       // runs its L list, L is run sixteen times, and runs past the eighth fall
                       // back to 0 records.
                       provider.recordCounts.insert(QStringLiteral("J"), 2);
                       provider.fields.insert(QStringLiteral("J.NEV"), QStringLiteral("J{n}"));
                   })},
        ReplayCase{"cancelled in a nested list", sections(nestedList),
                   perSection({3, 4, 5, 2}, [](ScriptedProvider &provider) { provider.cancelAfterTokens = 45; })},
        ReplayCase{"a failing field in a nested list", sections(nestedList),
                   perSection({3, 4, 5, 2}, [](ScriptedProvider &provider) { provider.failOnToken = QStringLiteral("L.MEGJ@4"); })},
        ReplayCase{"a token split over runs",
                   table({header, QStringLiteral("<w:tr><w:tc>") + p({QStringLiteral("{T L NEXT}{F L."), QStringLiteral("NEV}")}) +
                                      QStringLiteral("</w:tc></w:tr>")}),
                   records(9)}));

} // namespace
