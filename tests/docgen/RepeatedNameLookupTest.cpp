#include <docgen/RepeatedNameLookup.h>

#include <gtest/gtest.h>

using zorvat::docgen::RepeatedNameLookup;

namespace {

int valueOf(const RepeatedNameLookup<int> &lookup, const QString &name)
{
    const int *found = lookup.find(name);
    return found ? *found : -1;
}

} // namespace

// The rows of a list ask the same strings in order; anything else must still find the right
// entry by its text, never the entry the order expected.
TEST(RepeatedNameLookup, FindsByTextWhateverTheOrderOrTheString)
{
    RepeatedNameLookup<int> lookup;
    const QString nev = QStringLiteral("NEV");
    const QString ertek = QStringLiteral("ERTEK");
    const QString datum = QStringLiteral("DATUM");
    lookup.insert(nev, 1);
    lookup.insert(ertek, 2);
    lookup.insert(datum, 3);

    for (int row = 0; row < 3; ++row) { // the same strings in the same order, row after row
        EXPECT_EQ(valueOf(lookup, nev), 1);
        EXPECT_EQ(valueOf(lookup, ertek), 2);
        EXPECT_EQ(valueOf(lookup, datum), 3);
    }
    // Out of order, skipping, and equal texts in other strings.
    EXPECT_EQ(valueOf(lookup, datum), 3);
    EXPECT_EQ(valueOf(lookup, datum), 3);
    EXPECT_EQ(valueOf(lookup, nev), 1);
    EXPECT_EQ(valueOf(lookup, QString::fromLatin1("DATUM")), 3);
    EXPECT_EQ(valueOf(lookup, QString::fromLatin1("ERTEK")), 2);
    // A string that shares the expected one's text but is shorter (a prefix of it) is another name.
    EXPECT_EQ(valueOf(lookup, datum), 3);
    EXPECT_EQ(valueOf(lookup, nev.left(2)), -1);
    EXPECT_EQ(valueOf(lookup, QStringLiteral("nev")), -1);

    lookup.clear();
    EXPECT_EQ(valueOf(lookup, nev), -1);
    lookup.insert(datum, 7);
    EXPECT_EQ(valueOf(lookup, datum), 7);
    EXPECT_EQ(valueOf(lookup, nev), -1);
}
