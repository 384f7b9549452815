/*
 * Checks loading libcurl at run time. shared() must give the same loaded library on each call,
 * with a recent enough version and working functions. load() must turn a missing library, an empty
 * name list or a library lacking the needed functions into an error message instead of a crash.
 */
#include "TestHelpers.h"

#include <service/CurlLibrary.h>

using namespace zorvat;
using namespace zorvat::service;

namespace {

TEST(CurlLibraryTest, TheSystemLibraryLoadsOnceWithEveryFunction)
{
    const Result<const CurlLibrary *> first = CurlLibrary::shared();
    ASSERT_TRUE(first) << first.message().toStdString();
    const Result<const CurlLibrary *> second = CurlLibrary::shared();
    ASSERT_TRUE(second);
    // Equal pointers from the two calls show that the library is kept after the first load.
    EXPECT_EQ(*first, *second);
    const curl_version_info_data *version = (*first)->version_info(CURLVERSION_NOW);
    ASSERT_NE(version, nullptr);
    EXPECT_GE(version->version_num, CurlLibrary::minimumVersion);
    // The functions work: a handle is made and takes an option.
    CURL *h = (*first)->easy_init();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ((*first)->easy_setopt(h, CURLOPT_URL, "ftp://127.0.0.1/"), CURLE_OK);
    (*first)->easy_cleanup(h);
}

// contains defaults to an empty string, which every message contains, so only the cases that set
// it check the message body.
struct BadLibraryCase {
    const char *what;
    QStringList names;
    QString start; ///< how the Hungarian error begins
    QString contains = {};
};

class CurlLibraryLoadTest : public ::testing::TestWithParam<BadLibraryCase> {};

TEST_P(CurlLibraryLoadTest, AnUnusableLibraryIsAnErrorNotACrash)
{
    const Result<std::unique_ptr<CurlLibrary>> loaded = CurlLibrary::load(GetParam().names);
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(loaded.message().startsWith(GetParam().start)) << loaded.message().toStdString();
    EXPECT_TRUE(loaded.message().contains(GetParam().contains)) << loaded.message().toStdString();
}

const BadLibraryCase badLibraries[] = {
    {"missing", {QStringLiteral("zorvat-nincs-ilyen-curl")}, QStringLiteral("a libcurl programkönyvtár nem tölthető be, telepíteni kell (")},
    {"none of several", {QStringLiteral("zorvat-nincs-ilyen-curl"), QStringLiteral("zorvat-ez-sem")},
     QStringLiteral("a libcurl programkönyvtár nem tölthető be"), QStringLiteral("zorvat-ez-sem")},
    {"no names", {}, QStringLiteral("a libcurl programkönyvtár nem tölthető be, telepíteni kell (nincs megadva név)")},
#if defined(Q_OS_LINUX)
    // A library that loads but is not libcurl: the first missing function is named.
    {"another library", {QStringLiteral("libz.so.1")}, QStringLiteral("a libcurl programkönyvtárból hiányzik a(z) curl_global_init függvény")},
#endif
};

// Spaces in the case names become underscores so that the test names are valid.
INSTANTIATE_TEST_SUITE_P(Cases, CurlLibraryLoadTest, ::testing::ValuesIn(badLibraries),
                         [](const auto &info) {
                             std::string name = info.param.what;
                             for (char &c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

} // namespace
