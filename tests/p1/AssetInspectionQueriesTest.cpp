/*
 * Checks p1::siteText against a table of postcode, town and address cases. The cases show that
 * blanks around each part are trimmed, null or empty parts are dropped, and the remaining parts
 * are joined with single spaces, so all-empty input gives an empty text.
 */
#include <schemes/p1/AssetInspectionQueries.h>

#include <gtest/gtest.h>

using namespace zorvat;

namespace {

TEST(AssetInspectionQueriesTest, ASiteIsOneTextWhateverItsPartsHold)
{
    const struct {
        const char *name;
        QVariant postalCode;
        QVariant town;
        QVariant address;
        const char *text;
    } cases[] = {
        {"every part", QStringLiteral("6720"), QStringLiteral("Szeged"), QStringLiteral("Fő utca 1."), "6720 Szeged Fő utca 1."},
        {"a postcode with letters", QStringLiteral("H-67"), QStringLiteral("Szeged"), QStringLiteral("Fő utca 1."), "H-67 Szeged Fő utca 1."},
        {"no town", QStringLiteral("6720"), QVariant(), QStringLiteral("Fő utca 1."), "6720 Fő utca 1."},
        {"no postcode", QVariant(), QStringLiteral("Szeged"), QStringLiteral("Fő utca 1."), "Szeged Fő utca 1."},
        {"blanks around the parts", QStringLiteral("672 "), QStringLiteral(" Szeged"), QStringLiteral("Fő utca 1. "), "672 Szeged Fő utca 1."},
        {"an empty part", QStringLiteral(""), QStringLiteral("Szeged"), QStringLiteral(""), "Szeged"},
        {"nothing", QVariant(), QVariant(), QVariant(), ""},
    };
    // Each case's name is attached to its failure message, so a mismatch shows which case failed.
    for (const auto &c : cases)
        EXPECT_EQ(p1::siteText(c.postalCode, c.town, c.address).toStdString(), std::string(c.text)) << c.name;
}

} // namespace
