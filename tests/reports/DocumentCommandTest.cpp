// zorvat-cli document, run as the user runs it: a program folder with the demo data and
// the build's templates.
#include "DocxFixture.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the zorvat-cli binary as a child process and checks its exit code, what it prints and the
// documents it writes. SetUpTestSuite builds one shared temporary home, copies every file of the
// built template folder into its Template subfolder and runs the demo command once, so every
// DocumentCommand test works on the same demo data and templates. Each run goes through runCli,
// which returns the exit code and the trimmed standard output and error. Successful cases compare
// the printed path and a text found in the written docx. Refusals compare the exit code and a
// stderr prefix, and require empty stdout.
const QString cli = QStringLiteral(ZORVAT_CLI);
// The source of the templates copied into the shared home; AMissingTemplateIsAnError renames the
// home's copy, not this folder.
const QString builtTemplates = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

struct CliRun {
    // Left at -1 when runCli gives up waiting, so a hung run fails every check against 0, 1 or 2.
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts cli with --home before the given arguments, e.g. runCli(h, {"demo"}) runs "cli --home h
// demo", and waits up to 120000 ms; on timeout it returns a default CliRun with empty out and err.
CliRun runCli(const QString &home, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Forces a UTF-8 locale in the child so its accented Hungarian messages decode correctly
    // through fromUtf8 below.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(cli, QStringList{QStringLiteral("--home"), home} + arguments);
    if (!process.waitForFinished(120000))
        return {};
    // Trimming drops the trailing newline, so a single printed path compares equal to the expected
    // path.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

class DocumentCommand : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the templates must be in place before the demo
    // run, which works in the same home.
    static void SetUpTestSuite()
    {
        s_home = std::make_unique<zorvat::test::TempFolder>();
        QDir().mkpath(s_home->filePath(QStringLiteral("Template")));
        // Only plain files are copied, and a failed copy is not reported here; it shows up later
        // as a template error.
        for (const QString &name : QDir(builtTemplates).entryList(QDir::Files))
            QFile::copy(builtTemplates + QLatin1Char('/') + name, s_home->filePath(QStringLiteral("Template/") + name));
        const CliRun demo = runCli(s_home->path(), {QStringLiteral("demo")});
        // The demo run's stderr is attached to the failure message.
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    }
    static void TearDownTestSuite() { s_home.reset(); }

    static QString home() { return s_home->path(); }
    // Static, so every test in the suite shares one home; a test that alters it, like the template
    // rename, has to put it back.
    static std::unique_ptr<zorvat::test::TempFolder> s_home;
};

std::unique_ptr<zorvat::test::TempFolder> DocumentCommand::s_home;

// One successful run: its arguments, the file name expected under Doc/ and a text the written
// document must contain.
struct Made {
    QStringList arguments;
    const char *fileName;
    const char *text; ///< a text the document must hold
};

TEST_F(DocumentCommand, MakesTheDocumentAndPrintsItsPath)
{
    // The institution appears zero-padded to three digits in the file name ("5" gives "005", "10"
    // gives "010"); both "--institution 10" and "--institution=10" are accepted, a lower-case
    // "osszegzes" still produces "Osszegzes", and "HEllMPapir4" produces a file named HEllMPapir.
    const Made cases[] = {
        {{"document", "Osszegzes", "--institution", "5", "--tag", "22", "--user", "kovacs"}, "23_005_Osszegzes.docx", "Kovács Katalin"},
        // Without a tag: the scheme of the institution's first task.
        {{"document", "Osszegzes", "--institution", "4"}, "21_004_Osszegzes.docx", "SZFP-2-0031"},
        {{"document", "osszegzes", "--institution=10", "--tag=3"}, "35_010_Osszegzes.docx", "Faipari Szakiskola"},
        {{"document", "Osszegzes", "--institution", "2"}, "11_002_Osszegzes.docx", "teljeskörűen elvégzett"},
        {{"document", "HEllMPapir4", "--institution", "3"}, "41_003_HEllMPapir.docx", "nyilvántartott cím nélküli eszközök"},
        {{"document", "AkkrPartner", "--institution", "4"}, "21_004_AkkrPartner.docx", "Akkreditált partnerek"},
        {{"document", "AkkrProgram", "--institution", "4"}, "21_004_AkkrProgram.docx", "Akkreditált programok"},
        // A note by its ID; without a tag the mode of the institution's Program #2 task.
        {{"document", "Feljegyzes2NG", "--institution", "4", "--note", "40004"}, "2_004_Feljegyzes_A12.docx",
         "A teljesítésigazolást utólag sem tudták bemutatni."},
        {{"document", "Feljegyzes2NG", "--institution", "5", "--note", "50004"}, "31_005_Feljegyzes_MIN2.docx", "MIN-31-0008"},
    };
    for (const Made &c : cases) {
        // All cases run in one loop, so the trace names the case behind each failure.
        SCOPED_TRACE(c.fileName);
        const CliRun run = runCli(home(), c.arguments);
        // A failed run stops the whole test, since there is no document to inspect.
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString expected = QDir(home()).filePath(QStringLiteral("Doc/") + QString::fromLatin1(c.fileName));
        EXPECT_EQ(run.out, expected);
        EXPECT_TRUE(zorvat::test::docx::layout(zorvat::test::docx::readPart(expected)).contains(QString::fromUtf8(c.text)));
    }
}

// One refused run: its arguments, the expected exit code and the start of the stderr message.
struct Refused {
    QStringList arguments;
    int exitCode;
    const char *message;
};

TEST_F(DocumentCommand, RefusesWithTheReasonInHungarian)
{
    // In this table exit code 2 goes with bad or disallowed arguments (unknown name or switch,
    // missing or malformed option, --note or --institution where not allowed), and 1 goes with
    // values not found in the data (institution 999, tag 7, user, note 1) or no selectable tag.
    const Refused cases[] = {
        {{"document", "Nincs", "--institution", "5"}, 2, "Ismeretlen dokumentum: Nincs (lehet: Osszegzes, "},
        {{"document", "Osszegzes"}, 2, "Hiányzik az intézmény (--institution)."},
        {{"document", "Osszegzes", "--institution", "öt"}, 2, "Hibás intézmény-azonosító: öt"},
        {{"document", "Osszegzes", "--institution", "5", "--nyomtat"}, 2, "Ismeretlen kapcsoló: --nyomtat"},
        {{"document", "Osszegzes", "--institution", "999"}, 1, "Nincs ilyen intézmény: 999"},
        {{"document", "Osszegzes", "--institution", "5", "--tag", "7"}, 1,
         "A(z) Osszegzes dokumentumnak nincs 7. változata (lehet: 1, 3, 21, 22)."},
        {{"document", "Osszegzes", "--institution", "12"}, 1,
         "Az intézmény feladatai alapján nem választható változat; adja meg: --tag N."},
        {{"document", "Osszegzes", "--institution", "5", "--user", "senki"}, 1, "Nincs ilyen felhasználó: senki"},
        {{"document", "Feljegyzes2NG", "--institution", "4"}, 2,
         "A(z) Feljegyzes2NG dokumentumhoz meg kell adni a feljegyzést (--note ID)."},
        {{"document", "Feljegyzes2NG", "--institution", "4", "--note", "1"}, 1, "Nincs ilyen feljegyzés az intézménynél: 1"},
        {{"document", "Feljegyzes2NG", "--institution", "4", "--note", "x"}, 2, "Hibás feljegyzés-azonosító (--note): x"},
        {{"document", "AkkrPartner", "--institution", "4", "--note", "1"}, 2,
         "A(z) AkkrPartner dokumentum nem feljegyzés: a --note nem adható meg."},
        {{"document", "OElvegzes4", "--institution", "4"}, 2,
         "A(z) OElvegzes4 összesítés minden intézményről készül: a --institution nem adható meg."},
        {{"document", "AkkrPartner", "Nincs"}, 2, "Ismeretlen dokumentum: Nincs"},
    };
    for (const Refused &c : cases) {
        SCOPED_TRACE(c.message);
        const CliRun run = runCli(home(), c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // A prefix match is used because some messages continue, e.g. the unknown-document message
        // goes on to list the valid names after "(lehet: Osszegzes, ".
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.message))) << run.err.toStdString();
        // A refused run must not print a path.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

// Uses its own folder as home without demo data: the fill command only needs a template, a JSON
// data file and an output path.
TEST(FillCommand, AnUnclosedTokenIsNamedOnStandardErrorAndTheDocumentIsWritten)
{
    zorvat::test::TempFolder folder;
    namespace docx = zorvat::test::docx;
    // The first paragraph holds a closed {INT_NEV} followed by the unclosed "{F MR.NEV"; the
    // second holds another {INT_NEV}.
    const QString tmpl = docx::write(folder.filePath(QStringLiteral("sablon.docx")),
                                     docx::document(docx::p({"{INT_NEV}: {F MR.NEV"}) + docx::p({"{INT_NEV}"})));
    folder.write(QStringLiteral("adatok.json"), R"({"tokens": {"INT_NEV": "Minta"}})");
    const QString out = folder.filePath(QStringLiteral("ki.docx"));
    // The unclosed token does not stop the run: the exit code is 0 and the output path is printed
    // as for a clean fill.
    const CliRun run = runCli(folder.path(), {"fill", tmpl, "--data", folder.filePath(QStringLiteral("adatok.json")), "--out", out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, out);
    // The warning quotes the unclosed text and names the part it was found in, word/document.xml.
    EXPECT_TRUE(run.err.contains(QStringLiteral("lezáratlan mező van: \u201E{F MR.NEV\u201D (word/document.xml)")))
        << run.err.toStdString();
    // The expected layout has the first token replaced by "Minta", the unclosed text kept as
    // written and the second paragraph's {INT_NEV} unchanged; ¶ separates the two paragraphs.
    EXPECT_EQ(docx::layout(docx::readPart(out)), QStringLiteral("Minta: {F MR.NEV¶{INT_NEV}"));
}

// Summaries over every institution take no institution; several names are one run.
TEST_F(DocumentCommand, SeveralSummariesInOneRun)
{
    const CliRun run = runCli(home(), {"document", "OElvegzes4", "OMegall2", "OReszlMegall1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The command prints one path per line, in the order the names were given.
    const QStringList paths = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(paths.size(), 3);
    // A summary over every institution is named without a tag or institution prefix.
    EXPECT_EQ(paths.at(0), QDir(home()).filePath(QStringLiteral("Doc/OElvegzes4.docx")));
    EXPECT_TRUE(zorvat::test::docx::layout(zorvat::test::docx::readPart(paths.at(1))).contains(QStringLiteral("Összesített megállapítások")));
    // A per-institution document in the batch still needs its institution.
    const CliRun mixed = runCli(home(), {"document", "OMegall2", "AkkrPartner"});
    // A single per-institution name in the batch refuses the whole run with exit code 2.
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_TRUE(mixed.err.startsWith(QStringLiteral("Hiányzik az intézmény (--institution)."))) << mixed.err.toStdString();
}

TEST_F(DocumentCommand, AMissingTemplateIsAnError)
{
    const QString templates = QDir(home()).filePath(QStringLiteral("Template"));
    // Renaming the shared home's Template folder makes the lookup fail.
    ASSERT_TRUE(QDir().rename(templates, templates + QStringLiteral("-el")));
    const CliRun run = runCli(home(), {"document", "Osszegzes", "--institution", "15"});
    // Renamed back right after the run, before any check, so later tests in the shared home find
    // their templates whatever these checks report.
    QDir().rename(templates + QStringLiteral("-el"), templates);
    EXPECT_EQ(run.exitCode, 1);
    // The whole stderr must equal the message, which names the full path looked up.
    EXPECT_EQ(run.err, QStringLiteral("A sablon nem található: %1/Osszegzes.docx").arg(templates));
    // With no template, no document is left under Doc.
    EXPECT_FALSE(QFileInfo::exists(QDir(home()).filePath(QStringLiteral("Doc/23_015_Osszegzes.docx"))));
}

} // namespace
