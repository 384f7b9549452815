// A template is a file from outside: what its parts may inflate to is bounded.
#include "TempFolder.h"
#include "TestHelpers.h"

#include <docgen/DocxPackage.h>

using namespace zorvat;
using namespace zorvat::docgen;

namespace {

TEST(DocxPackageLimitsTest, APartThatInflatesFarBeyondItsSizeIsRefused)
{
    test::TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("bomba.docx"));
    // 8 MiB of one repeated byte compresses to a few kilobytes: no Word XML does that.
    const QByteArray inflated(8 << 20, 'a');
    ASSERT_OK(DocxPackage::write(path, {{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                                        {QStringLiteral("word/document.xml"), inflated}}));
    auto package = DocxPackage::open(path);
    ASSERT_OK(package);
    auto part = package.value().read(QStringLiteral("word/document.xml"));
    ASSERT_FALSE(part.isOk());
    EXPECT_TRUE(part.message().contains(QStringLiteral("túl nagy"))) << part.message().toStdString();
    // A small part of the same package is still read.
    auto types = package.value().read(QStringLiteral("[Content_Types].xml"));
    ASSERT_OK(types);
    EXPECT_EQ(*types, QByteArray("<Types/>"));
}

TEST(DocxPackageLimitsTest, AnOrdinaryLargePartIsRead)
{
    test::TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("nagy.docx"));
    // Text that compresses about as well as real document XML.
    QByteArray xml;
    for (int i = 0; xml.size() < (3 << 20); ++i)
        xml += "<w:p><w:r><w:t>Sor " + QByteArray::number(i * 7919 % 100003) + " " + QByteArray::number(i) + "</w:t></w:r></w:p>";
    ASSERT_OK(DocxPackage::write(path, {{QStringLiteral("word/document.xml"), xml}}));
    auto package = DocxPackage::open(path);
    ASSERT_OK(package);
    auto part = package.value().read(QStringLiteral("word/document.xml"));
    ASSERT_OK(part);
    EXPECT_EQ(part->size(), xml.size());
}

} // namespace
