// TemplateEngine::execute on files: packages, errors, locked targets, cancellation.
#include "DocxFixture.h"
#include "ScriptedProvider.h"
#include "TempFolder.h"
#include "TestHelpers.h"

#include <docgen/DocxPackage.h>
#include <docgen/Messages.h>
#include <docgen/TemplateEngine.h>

#include <QDir>
#include <QFile>

using namespace zorvat;
using namespace zorvat::test;
using docx::p;

namespace {

// Each test gets its own temporary folder, provider and engine. makeTemplate writes a .docx there
// with the given body and any extra entries, and returns its path.
class TemplateFile : public ::testing::Test {
protected:
    QString makeTemplate(const QString &body, const QString &name = "sablon.docx",
                         const QList<QPair<QString, QByteArray>> &extra = {})
    {
        return docx::write(folder.filePath(name), docx::document(body), extra);
    }

    // The engine keeps these names between calls, so a test can call execute again with only some
    // settings changed.
    Status fill(const QString &templatePath, const QString &target)
    {
        engine.setTemplateFileName(templatePath);
        engine.setSaveAsFileName(target);
        return engine.execute(provider);
    }

    QStringList folderEntries() const
    {
        // Lists hidden entries and folders sorted by name, so a leftover temporary file, lock file
        // or folder makes the comparison fail.
        return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    TempFolder folder;
    ScriptedProvider provider;
    docgen::TemplateEngine engine;
};

TEST_F(TemplateFile, FillsBodyAndHeadersAndCopiesOtherPartsUnchanged)
{
    const QByteArray header = R"(<?xml version="1.0" encoding="UTF-8"?><w:hdr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                              R"(<w:p><w:r><w:t>Fejléc {INT_NEV}</w:t></w:r></w:p></w:hdr>)";
    // The explicit length keeps every byte of this binary entry, which must come back unchanged.
    const QByteArray picture("\x89PNG\r\n\x1a\nnot really a picture", 28);
    const QString tmpl = makeTemplate(p({"Intézmény: {INT_NEV}"}), "sablon.docx",
                                      {{"word/header1.xml", header}, {"word/media/image1.png", picture}});
    provider.tokens = {{"INT_NEV", "Minta Iskola"}};
    // Doc does not exist in the fresh folder, so a successful fill has to create it.
    const QString target = folder.filePath("Doc/kimenet.docx");
    ASSERT_OK(fill(tmpl, target));

    EXPECT_EQ(docx::layout(docx::readPart(target)), "Intézmény: Minta Iskola");
    EXPECT_EQ(docx::layout(docx::readPart(target, "word/header1.xml")), "Fejléc Minta Iskola");
    EXPECT_EQ(docx::readPart(target, "word/media/image1.png"), picture);
    EXPECT_EQ(docx::readPart(target, "word/styles.xml"), docx::readPart(tmpl, "word/styles.xml"));
    Result<docgen::DocxPackage> out = docgen::DocxPackage::open(target);
    ASSERT_OK(out);
    Result<docgen::DocxPackage> in = docgen::DocxPackage::open(tmpl);
    // The output must hold the same entries in the same order as the template, not only the parts
    // that were checked above.
    EXPECT_EQ(out.value().entryNames(), in.value().entryNames());
    // The fill is framed by the provider's begin and save callbacks.
    EXPECT_EQ(provider.log.first(), "begin");
    EXPECT_EQ(provider.log.last(), "save");
}

TEST_F(TemplateFile, TemplateWithoutMarkersIsSavedUnchanged)
{
    // Two runs and a cell holding only a blank are included to check that normalisation leaves
    // plain text alone. Without markers, the output must equal the template after normalisation.
    const QString tmpl = makeTemplate(p({"Csak szöveg, ", "két futásban."}) + docx::table({docx::row({"a", " "})}));
    const QString target = folder.filePath("ki.docx");
    ASSERT_OK(fill(tmpl, target));
    EXPECT_EQ(docx::normalized(docx::readPart(target)), docx::normalized(docx::readPart(tmpl)));
}

TEST_F(TemplateFile, ReplacesAnExistingDocument)
{
    const QString tmpl = makeTemplate(p({"új"}));
    const QString target = folder.write("ki.docx", "régi tartalom");
    ASSERT_OK(fill(tmpl, target));
    EXPECT_EQ(docx::layout(docx::readPart(target)), "új");
    // The old file is replaced in place, and no temporary or backup file is left next to it.
    EXPECT_EQ(folderEntries(), QStringList({"ki.docx", "sablon.docx"}));
}

// make builds a broken template in the given folder and returns its path. Only the message's
// beginning is checked, since the rest of the message is not fixed here.
struct BrokenTemplate {
    const char *name;
    std::function<QString(TempFolder &)> make;
    const char *messageStart;
};

void PrintTo(const BrokenTemplate &c, std::ostream *os) { *os << c.name; }

class BrokenTemplates : public ::testing::TestWithParam<BrokenTemplate> {};

TEST_P(BrokenTemplates, GiveAHungarianErrorAndNoDocument)
{
    TempFolder folder;
    const QString tmpl = GetParam().make(folder);
    ScriptedProvider provider;
    docgen::TemplateEngine engine;
    engine.setTemplateFileName(tmpl);
    engine.setSaveAsFileName(folder.filePath("ki.docx"));
    const Status status = engine.execute(provider);
    ASSERT_FALSE(status.isOk());
    EXPECT_TRUE(status.message().startsWith(QString::fromUtf8(GetParam().messageStart))) << status.message().toStdString();
    // A failed template must leave no output file behind.
    EXPECT_FALSE(folder.exists("ki.docx"));
}

INSTANTIATE_TEST_SUITE_P(
    TemplateEngine, BrokenTemplates,
    ::testing::Values(
        BrokenTemplate{"missing", [](TempFolder &f) { return f.filePath("nincs.docx"); }, "A sablon nem található"},
        BrokenTemplate{"legacy name missing too", [](TempFolder &f) { return f.filePath("nincs.doc"); }, "A sablon nem található"},
        BrokenTemplate{"folder", [](TempFolder &f) { QDir(f.path()).mkdir("mappa.docx"); return f.filePath("mappa.docx"); },
                       "A sablon nem található"},
        BrokenTemplate{"not a zip", [](TempFolder &f) { return f.write("szoveg.docx", "ez nem zip"); },
                       "A sablon nem Word (.docx) dokumentum"},
        BrokenTemplate{"empty file", [](TempFolder &f) { return f.write("ures.docx", ""); },
                       "A sablon nem Word (.docx) dokumentum"},
        BrokenTemplate{"zip without document", [](TempFolder &f) {
                           const QString path = f.filePath("csonka.docx");
                           // A valid zip holding only a styles part, with no word/document.xml.
                           EXPECT_OK(docgen::DocxPackage::write(path, {{"word/styles.xml", "<x/>"}}));
                           return path;
                       }, "A sablonból hiányzik a dokumentum szövege"},
        BrokenTemplate{"broken document XML", [](TempFolder &f) {
                           // A document whose tags are opened but never closed.
                           return docx::write(f.filePath("hibas.docx"), "<w:document><w:body><w:p>");
                       }, "A sablon word/document.xml része hibás XML"},
        BrokenTemplate{"broken header XML", [](TempFolder &f) {
                           // The document part is valid, so the error must name the header part.
                           return docx::write(f.filePath("hibas.docx"), docx::document(docx::p({"x"})),
                                              {{"word/header1.xml", "<w:hdr"}});
                       }, "A sablon word/header1.xml része hibás XML"}));

TEST_F(TemplateFile, ReadOnlyTargetIsLockedAndKept)
{
    const QString tmpl = makeTemplate(p({"új"}));
    const QString target = folder.write("ki.docx", "régi");
    // Only read permission is left for the owner and group, so the target cannot be replaced.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const Status status = fill(tmpl, target);
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.message(), "Cél file írásvédett vagy éppen nyitva van! Szüntesse meg a zárolást, majd indítsa újra a listát.");
    EXPECT_EQ(folder.read("ki.docx"), "régi");
    // An empty log shows the target is checked before beginFill or any lookup.
    EXPECT_TRUE(provider.log.isEmpty()) << "nothing is asked before the target is known to be replaceable";
}

TEST_F(TemplateFile, TargetOpenInLibreOfficeIsLockedAndKept)
{
    // LibreOffice leaves the file writable and marks it with a lock file beside it.
    const QString tmpl = makeTemplate(p({"új"}));
    const QString target = folder.write("ki.docx", "régi");
    // A lock file named after the target marks it as open, even though the target itself is
    // writable.
    folder.write(".~lock.ki.docx#", ",Teszt Elek,gep,13.12.2026 02:40,file:///home/teszt/.config/libreoffice/4;");
    EXPECT_EQ(fill(tmpl, target).message(), docgen::messages::lockedTarget());
    EXPECT_EQ(folder.read("ki.docx"), "régi");

    // The lock of another document does not count.
    QFile::remove(folder.filePath(".~lock.ki.docx#"));
    // A lock file for another name is ignored, so the same fill now succeeds.
    folder.write(".~lock.masik.docx#", ",Teszt Elek,gep,13.12.2026 02:40,;");
    EXPECT_OK(fill(tmpl, target));
}

TEST_F(TemplateFile, TargetThatIsAFolderIsLocked)
{
    const QString tmpl = makeTemplate(p({"új"}));
    QDir(folder.path()).mkpath("ki.docx/belul");
    // A folder at the target path is reported with the same locked-target message.
    EXPECT_EQ(fill(tmpl, folder.filePath("ki.docx")).message(), docgen::messages::lockedTarget());
}

TEST_F(TemplateFile, CancellationLeavesNoDocumentAndKeepsTheOldOne)
{
    const QString tmpl = makeTemplate(p({"{A}{B}{C}"}));
    provider.tokens = {{"A", "a"}, {"B", "b"}, {"C", "c"}};
    // The third cancel check stops the fill, so the output is never written.
    provider.cancelAfterTokens = 2;
    const Status cancelled = fill(tmpl, folder.filePath("uj.docx"));
    EXPECT_EQ(cancelled.message(), docgen::messages::cancelled());
    EXPECT_TRUE(engine.wasCancelled());
    EXPECT_EQ(folderEntries(), QStringList({"sablon.docx"}));

    folder.write("regi.docx", "régi");
    ScriptedProvider again;
    // A cancel threshold of 0 stops at the first check. The first execute still targets uj.docx
    // from the earlier fill, and the second targets an existing file that must keep its old
    // content.
    again.cancelAfterTokens = 0;
    EXPECT_FALSE(engine.execute(again).isOk());
    engine.setSaveAsFileName(folder.filePath("regi.docx"));
    EXPECT_FALSE(engine.execute(again).isOk());
    EXPECT_EQ(folder.read("regi.docx"), "régi");
    EXPECT_EQ(folderEntries(), QStringList({"regi.docx", "sablon.docx"}));
}

TEST_F(TemplateFile, HandlerFailureLeavesNoDocument)
{
    const QString tmpl = makeTemplate(p({"{A}"}));
    provider.failOnToken = "A";
    const Status status = fill(tmpl, folder.filePath("ki.docx"));
    // The text passed to fail() is returned unchanged as the status message. wasCancelled then
    // tells this failure apart from a cancellation.
    EXPECT_EQ(status.message(), "hiba a(z) A tokennél");
    EXPECT_FALSE(engine.wasCancelled());
    EXPECT_EQ(folderEntries(), QStringList({"sablon.docx"}));
}

TEST_F(TemplateFile, LocalPathReplacesTheTemplateFolder)
{
    engine.setTemplateFileName("Template\\HelyszEllJk4.docx");
    EXPECT_EQ(engine.effectiveTemplatePath(), "Template\\HelyszEllJk4.docx");
    // The local path replaces the folder part of the template name, and localPath() ends with a
    // slash.
    engine.setLocalPath(folder.path());
    EXPECT_EQ(engine.localPath(), folder.path() + "/");
    EXPECT_EQ(engine.effectiveTemplatePath(), folder.filePath("HelyszEllJk4.docx"));
    engine.setTemplateFileName(QString());
    EXPECT_EQ(engine.effectiveTemplatePath(), QString());
    // An empty template name gives an empty effective path, and execute reports the missing name.
    EXPECT_EQ(engine.execute(provider).message(), "Nincs megadva a sablon neve.");

    makeTemplate(p({"helyi"}), "HelyszEllJk4.docx");
    // Even a path to a folder that does not exist resolves to the file of the same name in the
    // local folder.
    engine.setTemplateFileName("/nem/letezo/mappa/HelyszEllJk4.docx");
    engine.setSaveAsFileName(folder.filePath("ki.docx"));
    ASSERT_OK(engine.execute(provider));
    EXPECT_EQ(docx::layout(docx::readPart(folder.filePath("ki.docx"))), "helyi");
}

TEST_F(TemplateFile, EmptyTargetNameGivesATempDocumentInTheCurrentFolder)
{
    const QString tmpl = makeTemplate(p({"x"}), "Minta.docx");
    const QString previous = QDir::currentPath();
    QDir(folder.path()).mkdir("munka");
    QDir::setCurrent(folder.filePath("munka"));
    engine.setTemplateFileName(tmpl);
    const Status status = engine.execute(provider);
    // The working folder is restored before any assertion, so a failed assertion cannot leave it
    // changed for later tests. With no target name, the output is named after the template file
    // plus "_temp.docx" in that folder.
    QDir::setCurrent(previous);
    ASSERT_OK(status);
    EXPECT_TRUE(folder.exists("munka/Minta.docx_temp.docx"));
    EXPECT_EQ(QFileInfo(engine.saveAsFileName()).fileName(), "Minta.docx_temp.docx");
}

} // namespace
