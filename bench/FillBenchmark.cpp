// Filling a report-sized table: a template whose one row repeats over N records with six
// fields each, answered by the JSON provider, written to a .docx.
//
//   bench_docgen_fill                          runs the benchmarks (10 000 and 100 000 rows)
//   bench_docgen_fill --make-fixture DIR ROWS  writes DIR/sablon.docx and DIR/adatok.json
//                                              for measuring a whole process:
//   /usr/bin/time -v zorvat-cli fill DIR/sablon.docx --data DIR/adatok.json --out DIR/ki.docx
#include <docgen/DocxPackage.h>
#include <docgen/JsonDataProvider.h>
#include <docgen/TemplateEngine.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

using namespace zorvat;

namespace {

// These are the six record fields in column order. templateXml and dataJson must use the same
// names.
const char *const fields[] = {"SORSZAM", "NEV", "LELTARSZAM", "DATUM", "OSSZEG", "MEGJ"};

// The document is a heading paragraph with {INT_NEV}, then a table, then a closing paragraph. The
// table has a bold header row of the field names and one data row whose cells hold {F MR.<field>}.
// That row is the one repeated per record of the source MR.
QByteArray templateXml()
{
    QByteArray cells;
    QByteArray header;
    for (int i = 0; i < 6; ++i) {
        // Only the first cell starts with {T MR NEXT}, ahead of its field token. For example, cell
        // 0 holds "{T MR NEXT}{F MR.SORSZAM}" and cell 1 holds "{F MR.NEV}".
        const QByteArray token = (i == 0 ? QByteArray("{T MR NEXT}") : QByteArray()) + "{F MR." + fields[i] + "}";
        cells += "<w:tc><w:tcPr><w:tcW w:w=\"1600\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t>" + token
            + "</w:t></w:r></w:p></w:tc>";
        header += QByteArray("<w:tc><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>") + fields[i] + "</w:t></w:r></w:p></w:tc>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
           "<w:p><w:r><w:t>Eszközlista: {INT_NEV}</w:t></w:r></w:p>"
           "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/></w:tblPr><w:tblGrid/><w:tr>"
        + header + "</w:tr><w:tr>" + cells + "</w:tr></w:tbl><w:p><w:r><w:t>Vége.</w:t></w:r></w:p>"
           "<w:sectPr/></w:body></w:document>";
}

// Each NEV contains "&" and "<", so every row exercises escaping. Every tenth record (i = 0, 10,
// …) has a two-line MEGJ; the rest have an empty MEGJ. Record 0 gives SORSZAM 1 and LELTARSZAM
// L-100000.
QByteArray dataJson(int rows)
{
    QJsonArray records;
    for (int i = 0; i < rows; ++i) {
        QJsonObject record;
        record.insert(QLatin1String("SORSZAM"), i + 1);
        record.insert(QLatin1String("NEV"), QStringLiteral("Esztergagép & tartozékai <%1>").arg(i));
        record.insert(QLatin1String("LELTARSZAM"), QStringLiteral("L-%1").arg(100000 + i));
        record.insert(QLatin1String("DATUM"), QStringLiteral("2011.03.05"));
        record.insert(QLatin1String("OSSZEG"), 1234567.25 + i);
        record.insert(QLatin1String("MEGJ"), i % 10 == 0 ? QStringLiteral("első sor\nmásodik sor") : QString());
        records.append(record);
    }
    QJsonObject root;
    // "tokens" supplies the single-value {INT_NEV}. "sources" maps MR, the name used in the
    // template's tokens, to the record array.
    root.insert(QLatin1String("tokens"), QJsonObject{{QLatin1String("INT_NEV"), QStringLiteral("Minta Iskola")}});
    root.insert(QLatin1String("sources"), QJsonObject{{QLatin1String("MR"), records}});
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// The written package has three parts: the content types, the package relationship pointing at
// word/document.xml, and the template document itself. The function returns false if the package
// cannot be written, or if the JSON file cannot be opened or gets no bytes.
bool writeFixture(const QString &dir, int rows)
{
    QDir().mkpath(dir);
    const QByteArray contentTypes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>";
    if (!docgen::DocxPackage::write(QDir(dir).filePath(QStringLiteral("sablon.docx")),
                                    {{QStringLiteral("[Content_Types].xml"), contentTypes},
                                     {QStringLiteral("_rels/.rels"), rels},
                                     {QStringLiteral("word/document.xml"), templateXml()}}))
        return false;
    QFile data(QDir(dir).filePath(QStringLiteral("adatok.json")));
    return data.open(QIODevice::WriteOnly) && data.write(dataJson(rows)) > 0;
}

void BM_FillTable(benchmark::State &state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    // The fixture and the JSON bytes are made once, before the loop. The timed part is therefore
    // parsing the JSON, reading the template and writing ki.docx.
    writeFixture(dir.path(), rows);
    const QByteArray json = dataJson(rows);
    for (auto _ : state) {
        // Loading the data belongs to the fill, as in the command.
        Result<docgen::JsonDataProvider> provider = docgen::JsonDataProvider::fromJson(json);
        docgen::TemplateEngine engine;
        engine.setTemplateFileName(dir.filePath(QStringLiteral("sablon.docx")));
        engine.setSaveAsFileName(dir.filePath(QStringLiteral("ki.docx")));
        const Status status = engine.execute(provider.value());
        if (!status)
            state.SkipWithError(status.message().toUtf8().constData());
    }
    // Counting rows as items makes the report show rows filled per second. For example, 3
    // iterations at 100,000 rows give 300,000 items.
    state.SetItemsProcessed(state.iterations() * rows);
    // Each iteration overwrites ki.docx, so this is the size from the last fill.
    state.counters["output_bytes"] = double(QFileInfo(dir.filePath(QStringLiteral("ki.docx"))).size());
}
BENCHMARK(BM_FillTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Fixture mode needs exactly three arguments and never starts the benchmark library. A
    // non-numeric ROWS reads as 0 through atoi and gives an empty record array.
    if (argc == 4 && std::strcmp(argv[1], "--make-fixture") == 0)
        return writeFixture(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3])) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
