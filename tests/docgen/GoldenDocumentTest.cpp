// Whole documents against stored references in tests/data/docgen/golden. After an intended
// change of the output, run once with ZORVAT_UPDATE_GOLDEN=1 to rewrite the references, and
// review the difference before committing it.
#include "DocxFixture.h"
#include "TempFolder.h"
#include "TestHelpers.h"

#include <docgen/JsonDataProvider.h>
#include <docgen/TemplateEngine.h>

#include <QFile>

using namespace zorvat;
using namespace zorvat::test;
using docx::p;
using docx::row;
using docx::table;

namespace {

// The root comes from the ZORVAT_TEST_DATA_DIR macro set at build time, so the references are read
// from the source tree and not from the build folder.
const QString dataDir = QStringLiteral(ZORVAT_TEST_DATA_DIR "/docgen");

// The tokens hold <, & and a line break, so the output has to escape XML and split the text into
// paragraphs. MR and MELL have two records each. NEMVOLT13 is true, and a {D} block whose
// condition is true is removed; VOLTKOZTART is false, so its block stays.
const QByteArray reportData = R"({
  "tokens": {"INT_NEV": "Minta <Szakképző> & Társa", "DATUM": "2011.03.05", "MEGJ": "Első sor\nMásodik sor",
             "CEG_NEV": "Nadirka Kft"},
  "sources": {
    "MR": [{"NEV": "Esztergagép", "OSSZEG": 1234567.4}, {"NEV": "Hegesztő \"A\"", "OSSZEG": 98000}],
    "MELL": [{"SOR": "13.a."}, {"SOR": "14."}]
  },
  "conditions": {"NEMVOLT13": true, "VOLTKOZTART": false}
})";

void compareWithGolden(const QByteArray &documentXml, const QString &goldenName)
{
    // Both the stored reference and the live comparison use this normalized form, so a reference
    // written in update mode matches on the next ordinary run.
    const QByteArray actual = docx::normalized(documentXml);
    const QString goldenPath = dataDir + QStringLiteral("/golden/") + goldenName;
    // With the variable set to 1 the reference is overwritten and nothing is compared, so the test
    // passes whatever the output is.
    if (qEnvironmentVariableIntValue("ZORVAT_UPDATE_GOLDEN") == 1) {
        QFile out(goldenPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << goldenPath.toStdString();
        out.write(actual);
        return;
    }
    QFile in(goldenPath);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << goldenPath.toStdString()
                                              << " (run with ZORVAT_UPDATE_GOLDEN=1)";
    EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(in.readAll())) << goldenName.toStdString();
}

// Runs the whole file path: the template file is read, filled from reportData and saved to target.
// The provider's messages are copied out only when the caller asks for them.
QString fillFile(const QString &templatePath, const QString &target, QStringList *messages = nullptr)
{
    Result<docgen::JsonDataProvider> provider = docgen::JsonDataProvider::fromJson(reportData);
    EXPECT_OK(provider);
    docgen::TemplateEngine engine;
    engine.setTemplateFileName(templatePath);
    engine.setSaveAsFileName(target);
    EXPECT_OK(engine.execute(provider.value()));
    if (messages)
        *messages = provider.value().messages();
    return target;
}

TEST(GoldenDocument, InspectionReport)
{
    TempFolder folder;
    // "{INT_" and "NEV}" are separate runs, so the engine has to join a token split across runs.
    // The T row repeats once for each MR record, and the P paragraph once for each MELL record.
    // The true-condition D block spans two paragraphs and a table, and all of it is removed.
    const QString body =
        p({"{CEG_NEV}"}) + p({"Helyszíni ellenőrzési jegyzőkönyv"})
        + p({"Intézmény: ", "{INT_", "NEV}", ", kelt: {DATUM}"})
        + table({row({"Eszköz", "Összeg"}), row({"{T MR NEXT}{F MR.NEV}", "{F MR.OSSZEG} Ft"})})
        + p({"Sorok: {P MELL NEXT}{F MELL.SOR}"})
        + p({"{D NEMVOLT13}Ez a rész kimarad,"}) + table({row({"ez is"})}) + p({"és ez is.{D END}"})
        + p({"{D VOLTKOZTART}Ez megmarad.{D END}"}) + p({"{B }Megjegyzés: {MEGJ}"});
    const QString tmpl = docx::write(folder.filePath("jegyzokonyv.docx"), docx::document(body));
    const QString out = fillFile(tmpl, folder.filePath("ki.docx"));
    compareWithGolden(docx::readPart(out), QStringLiteral("inspection-report.xml"));
}

TEST(GoldenDocument, TemplateSavedByAWordProcessor)
{
    // Made by LibreOffice from lo-split-token.html: its tokens are split over runs.
    TempFolder folder;
    QStringList messages;
    const QString out = fillFile(dataDir + QStringLiteral("/lo-split-token.docx"), folder.filePath("ki.docx"), &messages);
    const QByteArray xml = docx::readPart(out);
    // 1234567.4 prints grouped and whole, while the integer 98000 prints ungrouped. The line break
    // in MEGJ becomes a paragraph break, and ∅ stands where a paragraph is left empty.
    EXPECT_EQ(docx::layout(xml),
              "Helyszíni ellenőrzési jegyzőkönyv¶Intézmény: Minta <Szakképző> & Társa, kelt: 2011.03.05¶"
              "<tbl><tr>|Név|Összeg</tr><tr>|Esztergagép|1 234 567 Ft</tr><tr>|Hegesztő \"A\"|98000 Ft</tr></tbl>¶"
              "∅¶Megjegyzés: Első sor¶Második sor¶Vége.");
    // An empty message list shows that every token split by the word processor was joined again
    // and answered.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(", ").toStdString();
    compareWithGolden(xml, QStringLiteral("lo-split-token.xml"));
}

} // namespace
