/*
 * Tests LegacyTemplateConverter::resolve, which gives the .docx path a template is filled from. A
 * .docx beside the asked .doc is used as it is; otherwise the .doc is converted with the program
 * passed to the constructor. When that program cannot be found, resolve returns an error that
 * names the .doc, and no .docx is written. The last test runs a real conversion and is skipped
 * where soffice is not on the path.
 */
#include "DocxFixture.h"
#include "TempFolder.h"
#include "TestHelpers.h"

#include <docgen/LegacyTemplateConverter.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

using namespace zorvat;
using namespace zorvat::test;

namespace {

TEST(LegacyTemplateConverter, PrefersAnExistingDocxBesideTheDoc)
{
    TempFolder folder;
    folder.write("Sablon.doc", "régi bináris");
    const QString docx = docx::write(folder.filePath("Sablon.docx"), docx::document(docx::p({"x"})));
    // The program path does not exist, so the result shows the existing .docx is chosen without
    // starting any converter.
    docgen::LegacyTemplateConverter converter(QStringLiteral("/nincs/soffice"));
    EXPECT_EQ(converter.resolve(folder.filePath("Sablon.doc")).value(), docx);
    // A path that already names the .docx resolves to itself.
    EXPECT_EQ(converter.resolve(docx).value(), docx);
}

TEST(LegacyTemplateConverter, SaysWhenLibreOfficeIsMissing)
{
    TempFolder folder;
    const QString doc = folder.write("Sablon.doc", "régi bináris");
    // Both an absolute path that does not exist and a bare name not found on the search path count
    // as missing.
    for (const QString &program : {QStringLiteral("/nincs/soffice"), QStringLiteral("nincs-ilyen-program-xyz")}) {
        docgen::LegacyTemplateConverter converter(program);
        // Asking for the .docx when only the .doc exists falls back to the .doc, so the message
        // names the .doc in both cases.
        for (const QString &asked : {doc, folder.filePath("Sablon.docx")}) {
            const Result<QString> resolved = converter.resolve(asked);
            ASSERT_FALSE(resolved.isOk());
            EXPECT_EQ(resolved.message(),
                      QStringLiteral("A(z) %1 sablon régi Word (.doc) formátumú. Az átalakításához LibreOffice szükséges, "
                                     "de nincs telepítve. Mentse el a sablont .docx formátumban, vagy telepítse a LibreOffice-t.")
                          .arg(doc));
        }
    }
    EXPECT_FALSE(folder.exists("Sablon.docx"));
}

TEST(LegacyTemplateConverter, ConvertsADocOnceWithLibreOffice)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    TempFolder folder;
    // A .doc made from a generated .docx, then converted back by the converter.
    QDir(folder.path()).mkdir("eredeti");
    const QString source = docx::write(folder.filePath("eredeti/forras.docx"), docx::document(docx::p({"Régi {INT_NEV} sablon"})));
    // A fresh user profile in a temporary folder keeps this soffice run apart from any profile
    // already in use.
    QTemporaryDir profile;
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"),
                  {QStringLiteral("-env:UserInstallation=%1").arg(QUrl::fromLocalFile(profile.path()).toString()),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("doc"),
                   QStringLiteral("--outdir"), folder.path(), source});
    // Allows up to 180000 ms, because a headless first start with a new profile can be slow.
    ASSERT_TRUE(soffice.waitForFinished(180000));
    ASSERT_TRUE(folder.exists("forras.doc"));

    docgen::LegacyTemplateConverter converter;
    const Result<QString> converted = converter.resolve(folder.filePath("forras.doc"));
    ASSERT_OK(converted);
    // The converted file is written beside the .doc under the same base name with a .docx
    // extension.
    EXPECT_EQ(converted.value(), folder.filePath("forras.docx"));
    EXPECT_TRUE(docx::layout(docx::readPart(*converted)).contains("Régi {INT_NEV} sablon"));
}

} // namespace
