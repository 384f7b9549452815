/*
 * Tests DocumentMaker, which fills a report's .docx template from the database, then saves and
 * opens the result. Each test builds a maker over a ReportContext with the test database,
 * institution kInstitution, and a Template and a Doc folder. A ScriptedProgress and a
 * RecordingOpener let the tests check progress states, steps and opened paths afterwards. The
 * report prepares first and sets its scheme; then the Lista.docx template is filled token by
 * token, stepping the progress. The document is saved under a name built from the scheme and the
 * institution and handed to the opener. The tests cover success, cancelling, a missing template, a
 * failing prepare, unknown names, an unclosed token and replacing an older document.
 */
#include "DocxFixture.h"
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/DocumentOpener.h>
#include <core/HeadlessProgress.h>
#include <docgen/DocumentMaker.h>
#include <docgen/Messages.h>
#include <docgen/Report.h>

#include <QDir>

using namespace zorvat;
using namespace zorvat::docgen;
using test::docx::p;
using test::docx::row;
using test::docx::table;

namespace {

// Appears padded to three digits after the scheme code "23": the file is 23_012_Lista.docx, and
// {PRGAZO} gives 23012.
constexpr int kInstitution = 12;

class RecordingOpener : public DocumentOpener {
public:
    QStringList opened;
    // Records the path instead of opening anything.
    void openDocument(const QString &path) override { opened << path; }
};

/// Progress that notes the states it went through and can press "Megszakít" after a
/// number of steps.
class ScriptedProgress : public HeadlessProgress {
public:
    QStringList states;
    // -1 never matches a step count, so by default nothing is cancelled.
    int cancelAfterSteps = -1;

    void showProgress() override
    {
        HeadlessProgress::showProgress();
        states << QStringLiteral("show");
    }
    void stepProgress() override
    {
        HeadlessProgress::stepProgress();
        // Checked after the base class has counted the step, so with 3 the third step asks to
        // cancel and the test then expects no fourth step.
        if (stepCount() == cancelAfterSteps)
            requestCancel();
    }
    void progressSaving() override
    {
        HeadlessProgress::progressSaving();
        states << QStringLiteral("saving");
    }
    void hideProgress() override
    {
        HeadlessProgress::hideProgress();
        states << QStringLiteral("hide");
    }
};

class InstitutionsReport : public Report {
public:
    // Returned by prepare(); the tests that succeed leave it default-constructed.
    Status prepareStatus;

    InstitutionsReport()
    {
        setTemplateName(QStringLiteral("Lista"));
        setDocumentName(QStringLiteral("Lista"));
        // The Tipus rows come from FLTIPUS in ID order; SetUp fills IDs 1 to 4.
        addRowSource(QStringLiteral("Tipus"), QStringLiteral("select ID, NEV from FLTIPUS order by ID"));
    }
    Status prepare(ReportProvider &) override
    {
        // The scheme code is known only once the report has looked at the data.
        setScheme({QStringLiteral("23"), QStringLiteral("31"), {}});
        return prepareStatus;
    }
};

class DocumentMakerTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        for (int id : {1, 2, 3, 4})
            ASSERT_OK(db().insert(QStringLiteral("FLTIPUS"), {{QStringLiteral("ID"), id}, {QStringLiteral("NEV"), QStringLiteral("Típus %1").arg(id)}}));
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Minta Iskola")}}));
        QDir().mkpath(m_folder.filePath(QStringLiteral("Template")));
        // A one-row table whose first cell starts the Tipus loop, so the row is repeated for each
        // of the four FLTIPUS rows. It is followed by a paragraph with the institution name and
        // {PRGAZO}.
        writeTemplate(table({row({"{T Tipus NEXT}{F Tipus.ID}", "{F Tipus.NEV}"})}) + p({"{INT_NEV}, {PRGAZO}"}));
    }

    void writeTemplate(const QString &body)
    {
        test::docx::write(m_folder.filePath(QStringLiteral("Template/Lista.docx")), test::docx::document(body));
    }

    // The progress and opener point at fixture members, so a maker must not outlive the fixture.
    DocumentMaker maker()
    {
        ReportContext context;
        context.database = &db();
        context.institutionId = kInstitution;
        context.templateDir = m_folder.filePath(QStringLiteral("Template"));
        context.documentDir = m_folder.filePath(QStringLiteral("Doc"));
        DocumentMaker made(context, m_dialogs);
        made.setProgress(&m_progress);
        made.setOpener(&m_opener);
        return made;
    }

    QStringList documentFolderEntries() const
    {
        // Hidden files are listed too, so a leftover temporary file would show up.
        return QDir(m_folder.filePath(QStringLiteral("Doc"))).entryList(QDir::Files | QDir::Hidden);
    }

    test::TempFolder m_folder;
    test::RecordingDialogs m_dialogs;
    ScriptedProgress m_progress;
    RecordingOpener m_opener;
};

TEST_P(DocumentMakerTest, WritesTheDocumentUnderTheReportsNameAndOpensIt)
{
    InstitutionsReport report;
    DocumentMaker documents = maker();
    const Result<QString> made = documents.makeDocument(report);
    ASSERT_OK(made);
    EXPECT_EQ(*made, m_folder.filePath(QStringLiteral("Doc/23_012_Lista.docx")));
    EXPECT_EQ(test::docx::layout(test::docx::readPart(*made)),
              "<tbl><tr>|1|Típus 1</tr><tr>|2|Típus 2</tr><tr>|3|Típus 3</tr><tr>|4|Típus 4</tr></tbl>¶Minta Iskola, 23012");
    EXPECT_EQ(m_opener.opened, QStringList({*made}));
    // "saving" falls between "show" and "hide" only in runs that write a document.
    EXPECT_EQ(m_progress.states, QStringList({"show", "saving", "hide"}));
    EXPECT_EQ(m_progress.stepCount(), 13); // five NEXTs and eight fields
    EXPECT_FALSE(documents.wasCancelled());
    EXPECT_EQ(documentFolderEntries(), QStringList({"23_012_Lista.docx"}));
}

TEST_P(DocumentMakerTest, MegszakitStopsAtTheNextTokenAndLeavesNoDocument)
{
    // An older document of the same name stays as it was.
    const QString older = m_folder.write(QStringLiteral("Doc/23_012_Lista.docx"), "régi");
    // Cancels on the third step; the run is expected to stop with stepCount still at 3.
    m_progress.cancelAfterSteps = 3;
    InstitutionsReport report;
    DocumentMaker documents = maker();
    const Result<QString> made = documents.makeDocument(report);
    ASSERT_FALSE(made.isOk());
    EXPECT_EQ(made.message(), messages::cancelled());
    EXPECT_TRUE(documents.wasCancelled());
    EXPECT_EQ(m_progress.stepCount(), 3);
    EXPECT_EQ(m_progress.states, QStringList({"show", "hide"}));
    EXPECT_TRUE(m_opener.opened.isEmpty());
    EXPECT_EQ(m_folder.read(QStringLiteral("Doc/23_012_Lista.docx")), "régi");
    EXPECT_EQ(documentFolderEntries(), QStringList({"23_012_Lista.docx"})); // no temporary file left
}

TEST_P(DocumentMakerTest, AMissingTemplateIsAnErrorAndNothingIsOpened)
{
    QFile::remove(m_folder.filePath(QStringLiteral("Template/Lista.docx")));
    InstitutionsReport report;
    DocumentMaker documents = maker();
    const Result<QString> made = documents.makeDocument(report);
    ASSERT_FALSE(made.isOk());
    // The message names the full template path.
    EXPECT_EQ(made.message(), messages::templateMissing(m_folder.filePath(QStringLiteral("Template/Lista.docx"))));
    EXPECT_FALSE(documents.wasCancelled());
    // The progress is still shown and hidden, so the missing template is noticed only after the
    // progress has been shown.
    EXPECT_EQ(m_progress.states, QStringList({"show", "hide"}));
    EXPECT_TRUE(m_opener.opened.isEmpty());
    EXPECT_TRUE(documentFolderEntries().isEmpty());
}

TEST_P(DocumentMakerTest, AReportThatCannotPrepareShowsNoProgress)
{
    InstitutionsReport report;
    // The message of a failing prepare is expected to come back unchanged as the result.
    report.prepareStatus = Error{QStringLiteral("Nincs feladat.")};
    DocumentMaker documents = maker();
    const Result<QString> made = documents.makeDocument(report);
    EXPECT_EQ(made.message(), "Nincs feladat.");
    // No state at all is recorded: prepare runs, and fails, before the progress is shown.
    EXPECT_TRUE(m_progress.states.isEmpty());
    EXPECT_TRUE(m_opener.opened.isEmpty());
}

TEST_P(DocumentMakerTest, UnknownNamesAreShownAndTheDocumentIsStillMadeAndOpened)
{
    // Both unknown names are expected to be replaced by empty text between the brackets.
    writeTemplate(p({"[{NINCS}][{F Tipus.NINCS}]"}));
    InstitutionsReport report;
    DocumentMaker documents = maker();
    const Result<QString> made = documents.makeDocument(report);
    ASSERT_OK(made);
    EXPECT_EQ(test::docx::layout(test::docx::readPart(*made)), "[][]");
    // Each unknown name gives one message, in template order, and the same list goes to the error
    // dialog.
    EXPECT_EQ(documents.messages(), QStringList({"Doc változó nincs meg: NINCS", "FieldNINCS not found."}));
    EXPECT_EQ(m_dialogs.errors, documents.messages());
    EXPECT_EQ(m_opener.opened.size(), 1);
}

TEST_P(DocumentMakerTest, AnUnclosedTokenIsShownInTheWindowAndTheDocumentIsMadeUpToIt)
{
    // The second paragraph's {INT_NEV} comes after the unclosed token, so it is kept as text and
    // not filled.
    writeTemplate(p({"{INT_NEV} {F Tipus.NEV"}) + p({"{INT_NEV}"}));
    InstitutionsReport report;
    DocumentMaker documents = maker();
    const Result<QString> made = documents.makeDocument(report);
    ASSERT_OK(made);
    EXPECT_EQ(test::docx::layout(test::docx::readPart(*made)), "Minta Iskola {F Tipus.NEV¶{INT_NEV}");
    // The warning names the token text, the closing character it lacks and the part it was found
    // in.
    const QString warning = messages::unclosedToken(QStringLiteral("{F Tipus.NEV"), QLatin1Char('}'), QStringLiteral("word/document.xml"));
    EXPECT_EQ(m_dialogs.errors, QStringList({warning}));
    EXPECT_EQ(documents.messages(), QStringList({warning}));
    EXPECT_EQ(m_opener.opened.size(), 1);
}

TEST_P(DocumentMakerTest, AnExistingDocumentIsReplaced)
{
    // An older file of the same name, which is not even a package, is expected to be overwritten
    // by the new document.
    m_folder.write(QStringLiteral("Doc/23_012_Lista.docx"), "régi");
    InstitutionsReport report;
    DocumentMaker documents = maker();
    ASSERT_OK(documents.makeDocument(report));
    EXPECT_TRUE(test::docx::layout(test::docx::readPart(m_folder.filePath(QStringLiteral("Doc/23_012_Lista.docx"))))
                    .endsWith(QStringLiteral("Minta Iskola, 23012")));
}

ZORVAT_INSTANTIATE_ENGINES(DocumentMakerTest);

} // namespace
