/*
 * Checks ExpertPage on register pages built by ExpertPageBytes. parse reads the certificate
 * number, name, residence and expertise, charset picks the encoding of the bytes, and find
 * searches a body. The parse cases change one marker or field at a time to show how far parsing
 * gets before it stops. The other tests cover the page size limit, the cut of long expertise text
 * and decoding by each charset source.
 */
#include "ExpertPageFixture.h"

#include <service/ExpertPage.h>

#include <gtest/gtest.h>

#include <functional>

using namespace zorvat;
using namespace zorvat::service;
using zorvat::test::ExpertPageBytes;

namespace {

struct ParseCase {
    const char *name;
    std::function<void(ExpertPageBytes &)> change;
    const char *igszam;
    const char *nev;
    const char *lakhely;
    const char *szakter;
};

class ExpertPageTest : public ::testing::TestWithParam<ParseCase> {};

// Each case also checks that the id passed in comes back unchanged.
TEST_P(ExpertPageTest, ParsesTheFieldsAsFarAsTheMarkersGo)
{
    ExpertPageBytes page;
    if (GetParam().change)
        GetParam().change(page);
    const ExpertRecord r = ExpertPage::parse(50001, page.build(), "text/html; charset=windows-1250");
    EXPECT_EQ(r.id, 50001);
    EXPECT_EQ(r.igszam, QString::fromUtf8(GetParam().igszam));
    EXPECT_EQ(r.nev, QString::fromUtf8(GetParam().nev));
    EXPECT_EQ(r.lakhely, QString::fromUtf8(GetParam().lakhely));
    EXPECT_EQ(r.szakter, QString::fromUtf8(GetParam().szakter));
}

const char *const fullExpertise = "Szakképzés, felnőttképzés";

// A missing certificate label, marker or value, or a missing name, leaves every field empty. A
// missing residence label, marker or value empties residence and expertise, and a missing
// expertise empties only itself. In the residence each &nbsp; becomes a space, &amp; stays, and
// whitespace and control characters are trimmed from the ends, though a leading &nbsp; survives as
// a space. The name is kept as written, and upper-case "IGAZOLV" does not count as the label.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpertPageTest,
    ::testing::Values(
        ParseCase{"WellFormed", {}, "123/2009", "Kiss Ágnes", "Budapest", fullExpertise},
        ParseCase{"NoIgazolv", [](ExpertPageBytes &p) { p.withIgazolv = false; }, "", "", "", ""},
        ParseCase{"NoCertificateMarker", [](ExpertPageBytes &p) { p.withCertificateMarker = false; }, "", "", "", ""},
        ParseCase{"EmptyCertificate", [](ExpertPageBytes &p) { p.igszam.clear(); }, "", "", "", ""},
        ParseCase{"NoNameMarker", [](ExpertPageBytes &p) { p.withNameMarker = false; }, "", "", "", ""},
        ParseCase{"EmptyName", [](ExpertPageBytes &p) { p.nev.clear(); }, "", "", "", ""},
        ParseCase{"NoLakhely", [](ExpertPageBytes &p) { p.withLakhely = false; }, "123/2009", "Kiss Ágnes", "", ""},
        ParseCase{"NoResidenceMarker",
                  [](ExpertPageBytes &p) {
                      p.withResidenceMarker = false;
                  },
                  // The next size="3"> after "Lakhely:" is the expertise's.
                  "123/2009", "Kiss Ágnes", "", ""},
        ParseCase{"EmptyResidence", [](ExpertPageBytes &p) { p.lakhely.clear(); }, "123/2009", "Kiss Ágnes", "", ""},
        ParseCase{"NoSzakter", [](ExpertPageBytes &p) { p.withSzakter = false; }, "123/2009", "Kiss Ágnes", "Budapest", ""},
        ParseCase{"NoExpertiseMarker", [](ExpertPageBytes &p) { p.withExpertiseMarker = false; }, "123/2009", "Kiss Ágnes",
                  "Budapest", ""},
        ParseCase{"EmptyExpertise", [](ExpertPageBytes &p) { p.szakter.clear(); }, "123/2009", "Kiss Ágnes", "Budapest", ""},
        ParseCase{"ResidenceStartingWithNbsp", [](ExpertPageBytes &p) { p.lakhely = "&nbsp;Szeged&nbsp;&amp; k\xf6rny\xe9ke "; },
                  "123/2009", "Kiss Ágnes", " Szeged &amp; környéke", fullExpertise},
        ParseCase{"ControlCharactersTrimmed", [](ExpertPageBytes &p) { p.lakhely = "\r\n\t P\xe9" "cs \x01\x7f"; }, "123/2009",
                  "Kiss Ágnes", "Pécs", fullExpertise},
        ParseCase{"NameIsNotCleaned", [](ExpertPageBytes &p) { p.nev = " Dr.&nbsp;Nagy \xd5rs "; }, "123/2009",
                  " Dr.&nbsp;Nagy Őrs ", "Budapest", fullExpertise},
        ParseCase{"MarkersAreCaseSensitive", [](ExpertPageBytes &p) { p.withIgazolv = false; p.head += "IGAZOLV"; }, "", "",
                  "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// build pads to the exact size asked for, so the two pages differ by one byte of padding. A 3020
// byte body gives no name, while a 3021 byte body is parsed.
TEST(ExpertPageSizeTest, ABodyOf3020BytesHoldsNoExpertAndOneOf3021IsParsed)
{
    const ExpertPageBytes page;
    const QByteArray at3020 = page.build(3020);
    const QByteArray at3021 = page.build(3021);
    ASSERT_EQ(at3020.size(), 3020);
    ASSERT_EQ(at3021.size(), 3021);
    EXPECT_TRUE(ExpertPage::parse(1, at3020).nev.isEmpty());
    EXPECT_EQ(ExpertPage::parse(1, at3021).nev, QStringLiteral("Kiss Ágnes"));
}

TEST(ExpertPageExpertiseTest, AnExpertiseOf400CharactersIsCutTo250)
{
    ExpertPageBytes page;
    QByteArray expertise;
    // 400 letters cycling from a to z, of which only the first 250 must remain.
    for (int i = 0; i < 400; ++i)
        expertise += char('a' + i % 26);
    page.szakter = expertise;
    const ExpertRecord r = ExpertPage::parse(1, page.build(5000));
    EXPECT_EQ(r.szakter, QString::fromLatin1(expertise.left(250)));
}

TEST(ExpertPageExpertiseTest, TheCutNeverSplitsACharacter)
{
    // UTF-8: 249 letters and then "ő" (two bytes) at the 250th place, then more.
    ExpertPageBytes page;
    // A UTF-8 meta tag makes the page decode as UTF-8, which the name's two-byte letters confirm.
    page.head = "<html><head><meta charset=\"utf-8\"></head><body>";
    page.nev = "Kov\xc3\xa1\x63s \xc3\x89va";
    page.szakter = QByteArray(249, 'x') + "\xc5\x91\xc5\xb1zzz";
    const ExpertRecord r = ExpertPage::parse(1, page.build(5000));
    EXPECT_EQ(r.nev, QStringLiteral("Kovács Éva"));
    EXPECT_EQ(r.szakter, QString(249, QLatin1Char('x')) + QStringLiteral("ő"));
    // A character outside the 16-bit range at the 250th place stays whole too.
    page.szakter = QByteArray(249, 'x') + "\xf0\x9f\x93\x9a" + "yy";
    const ExpertRecord r2 = ExpertPage::parse(1, page.build(5000));
    EXPECT_EQ(r2.szakter, QString(249, QLatin1Char('x')) + QString::fromUtf8("\xf0\x9f\x93\x9a"));
}

struct CharsetCase {
    const char *name;
    const char *contentType;
    const char *head;
    const char *expected;
};

class ExpertPageCharsetTest : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(ExpertPageCharsetTest, HeaderThenMetaTagThenWindows1250)
{
    EXPECT_EQ(ExpertPage::charset(GetParam().head, GetParam().contentType), QByteArray(GetParam().expected));
}

// The header's charset wins over the meta tag and comes back lowercased, without quotes. With none
// in the header, the meta charset or http-equiv content is used, and with neither the result is
// windows-1250.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpertPageCharsetTest,
    ::testing::Values(CharsetCase{"Header", "text/html; charset=UTF-8", "<meta charset=\"iso-8859-2\">", "utf-8"},
                      CharsetCase{"QuotedHeader", "text/html; charset=\"ISO-8859-2\"", "", "iso-8859-2"},
                      CharsetCase{"MetaCharset", "text/html", "<html><meta charset=\"utf-8\">", "utf-8"},
                      CharsetCase{"MetaHttpEquiv", "",
                                  "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1250\">",
                                  "windows-1250"},
                      CharsetCase{"None", "text/html", "<html><body>", "windows-1250"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ExpertPageCharsetTest2, AWindows1250PageGivesCorrectUnicode)
{
    ExpertPageBytes page;
    page.nev = "Gy\xf5ri \xdbrsula";
    page.lakhely = "T\xfbzk\xf5";
    // A content type without a charset and a page without a meta tag make the bytes decode as
    // windows-1250. The last check compares the UTF-8 bytes of the result.
    const ExpertRecord r = ExpertPage::parse(7, page.build(), "text/html");
    EXPECT_EQ(r.nev, QStringLiteral("Győri Űrsula"));
    EXPECT_EQ(r.lakhely, QStringLiteral("Tűzkő"));
    EXPECT_EQ(r.nev.toUtf8(), QByteArray("Gy\xc5\x91ri \xc5\xb0rsula"));
}

// find counts positions from 1 for both the start and the result and returns 0 when nothing is
// found from the start onwards. It compares case-sensitively.
TEST(ExpertPageSearchTest, IsOneBasedForwardAndZeroWhenMissing)
{
    const QByteArray body = "abcabc";
    EXPECT_EQ(ExpertPage::find(body, "abc", 1), 1);
    EXPECT_EQ(ExpertPage::find(body, "abc", 2), 4);
    EXPECT_EQ(ExpertPage::find(body, "abc", 5), 0);
    EXPECT_EQ(ExpertPage::find(body, "ABC", 1), 0);
}

} // namespace
