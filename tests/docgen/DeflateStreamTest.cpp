// Parts compressed while they are written, and saved into a package as they are.
#include "TempFolder.h"
#include "TestHelpers.h"

#include <docgen/DeflateStream.h>
#include <docgen/DocxPackage.h>

#include <zlib.h>

using namespace zorvat;
using namespace zorvat::docgen;

namespace {

// Appends XML-like table rows whose numbers vary from row to row (i * 7919 % 100003) until the
// size is reached, then cuts the result to exactly that many bytes; a size of 0 gives an empty
// array.
QByteArray sampleText(qsizetype size)
{
    QByteArray text;
    for (int i = 0; text.size() < size; ++i)
        text += "<w:tr><w:tc><w:p><w:r><w:t>Sor " + QByteArray::number(i * 7919 % 100003) + "</w:t></w:r></w:p></w:tc></w:tr>";
    text.truncate(size);
    return text;
}

struct StreamCase {
    const char *name;
    qsizetype size;
};

// Lets GoogleTest name a parameter by its case name instead of printing its bytes.
void PrintTo(const StreamCase &c, std::ostream *os) { *os << c.name; }

class DeflateStreamRoundTrip : public ::testing::TestWithParam<StreamCase> {};

TEST_P(DeflateStreamRoundTrip, SavedPartReadsBackUnchanged)
{
    test::TempFolder folder;
    const QString templatePath = folder.filePath("sablon.docx");
    // A template package with two entries; document.xml is replaced below, and uj.xml is added.
    ASSERT_OK(DocxPackage::write(templatePath, {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<regi/>"}}));

    const QByteArray text = sampleText(GetParam().size);
    // The loop below writes pieces of 1, 4, 13, 40, 121, … bytes (step * 3 % 70001 + 1, so never
    // more than 70001), with the last piece cut to what is left.
    DeflateStream stream;
    // Written in pieces of changing sizes, as the filler writes.
    for (qsizetype at = 0, step = 1; at < text.size(); at += step, step = step * 3 % 70001 + 1)
        stream.write(text.constData() + at, size_t(std::min(step, text.size() - at)));
    Result<CompressedPart> part = stream.finish();
    ASSERT_OK(part);
    EXPECT_EQ(part->size, quint64(text.size()));
    // The CRC must equal zlib's crc32 over the whole text, as if it had been written in one piece.
    EXPECT_EQ(part->crc, quint32(crc32(0, reinterpret_cast<const Bytef *>(text.constData()), uInt(text.size()))));

    Result<DocxPackage> opened = DocxPackage::open(templatePath);
    ASSERT_OK(opened);
    DocxPackage package = std::move(opened).value();
    package.replaceCompressed("word/document.xml", *part);
    package.replaceCompressed("word/uj.xml", *part);
    const QString out = folder.filePath("ki.docx");
    ASSERT_OK(package.save(out));

    Result<DocxPackage> saved = DocxPackage::open(out);
    ASSERT_OK(saved);
    // The replaced entry keeps its place, and the new entry follows the existing ones.
    EXPECT_EQ(saved->entryNames(), QStringList({"[Content_Types].xml", "word/document.xml", "word/uj.xml"}));
    for (const char *name : {"word/document.xml", "word/uj.xml"}) {
        const Result<QByteArray> read = saved->read(name);
        ASSERT_OK(read);
        // Compared with == so that a mismatch prints only the sizes, not megabytes of text.
        EXPECT_TRUE(*read == text) << name << ": " << read->size() << " bytes instead of " << text.size();
    }
    // The untouched entry is saved as it was.
    EXPECT_EQ(*saved->read("[Content_Types].xml"), "<Types/>");
}

INSTANTIATE_TEST_SUITE_P(DeflateStream, DeflateStreamRoundTrip,
                         ::testing::Values(StreamCase{"empty", 0}, StreamCase{"small", 100},
                                           StreamCase{"several chunks", 3 * 1024 * 1024 + 17}));

TEST(DeflateStream, AnAbandonedStreamEndsItsWorker)
{
    // A fill that stops with an error never finishes its stream.
    DeflateStream stream;
    const QByteArray text = sampleText(2 * 1024 * 1024);
    // The stream goes out of scope without finish(); the test passes if its destructor returns.
    stream.write(text.constData(), size_t(text.size()));
}

} // namespace
