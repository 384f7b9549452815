/*
 * Drives the qualification and trade-group register windows through a DataEntryController on each
 * database engine. It checks the first grid column's caption, appends and posts new rows, refuses
 * a duplicate key, and confirms a delete. The window helper builds the controller from a form
 * declaration together with the fixture's database, session and recording dialogs, and opens it.
 * Each test then appends, sets editor values by column name and posts. Results are read back
 * through the controller, its dataset, or a direct query.
 */
#include "P1WindowTest.h"

#include <schemes/p1/P1ReferenceLists.h>

using namespace zorvat;
using namespace zorvat::p1;
using forms::DataEntryController;

namespace {

class P1ReferenceListsTest : public test::P1WindowTest {
protected:
    // Builds and opens the controller. A failed open is recorded as a test failure with the status
    // message, but the controller is still returned and the test goes on with it.
    std::unique_ptr<DataEntryController> window(forms::DataEntryDeclaration declaration)
    {
        auto w = std::make_unique<DataEntryController>(std::move(declaration), db(), session, dialogs);
        Status s = w->open();
        EXPECT_TRUE(s.isOk()) << s.message().toStdString();
        return w;
    }
};

TEST_P(P1ReferenceListsTest, AQualificationWithBlanksInItsNumberStaysCurrentAfterTheSave)
{
    auto w = window(declareSOKJKarb());
    const int before = w->dataset().rowCount();
    // The register is expected to arrive with rows already in it. The count taken here lets the
    // later check see that the post added exactly one.
    ASSERT_GT(before, 2);
    // The typed key is shown in the grid, under its own caption.
    const auto columns = w->gridColumns();
    ASSERT_FALSE(columns.isEmpty());
    EXPECT_EQ(columns.first().caption, QStringLiteral("OKJ"));
    EXPECT_FALSE(columns.first().hidden);

    ASSERT_OK(w->append());
    // The key is text with embedded blanks. The locate and the SQL check further down use the same
    // spaced string.
    ASSERT_OK(w->setEditorValue(QStringLiteral("ID"), QStringLiteral("11 1111 11")));
    ASSERT_OK(w->setEditorValue(QStringLiteral("MEGNEVEZES"), QStringLiteral("Próba szakma")));
    // The group editor is a lookup. Its dataset's first ID is used so the new qualification refers
    // to a group that exists.
    db::Dataset *groups = w->lookupDataset(w->editor(QStringLiteral("SZMCSOP_ID"))->lookup);
    ASSERT_NE(groups, nullptr);
    ASSERT_OK(w->setEditorValue(QStringLiteral("SZMCSOP_ID"), groups->valueAt(0, groups->fieldIndex(QStringLiteral("ID")))));
    ASSERT_OK(w->post());
    EXPECT_EQ(w->dataset().rowCount(), before + 1);
    // After the post the new row is still the current one, so the controller's values are those
    // just typed.
    EXPECT_EQ(w->value(QStringLiteral("ID")).toString(), QStringLiteral("11 1111 11"));
    EXPECT_EQ(w->value(QStringLiteral("MEGNEVEZES")).toString(), QStringLiteral("Próba szakma"));

    // The register's key decides: the same number cannot be added twice.
    ASSERT_OK(w->append());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ID"), QStringLiteral("11 1111 11")));
    // The second post with the same key fails and leaves the controller in insert state. That is
    // why cancel runs before the locate.
    EXPECT_FALSE(w->post().isOk());
    EXPECT_EQ(w->state(), db::DatasetState::Insert);
    w->cancel();

    // Deleting asks first.
    ASSERT_TRUE(w->dataset().locate(QStringLiteral("ID"), QStringLiteral("11 1111 11")));
    // One question is recorded and the row is gone afterwards, so the recorded answer let the
    // delete go ahead.
    ASSERT_OK(w->remove());
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from OKJ where ID='11 1111 11'")).toInt(), 0);
}

TEST_P(P1ReferenceListsTest, TradeGroupsAreKeptWithTheirProfessionalField)
{
    auto w = window(declareSSzmcsopKarb());
    EXPECT_EQ(w->gridColumns().first().caption, QStringLiteral("Azo."));
    EXPECT_FALSE(w->gridColumns().first().hidden);
    db::Dataset *fields = w->lookupDataset(w->editor(QStringLiteral("SZAKTER_ID"))->lookup);
    ASSERT_NE(fields, nullptr);
    ASSERT_GT(fields->rowCount(), 0);
    const QVariant field = fields->valueAt(0, fields->fieldIndex(QStringLiteral("ID")));

    ASSERT_OK(w->append());
    // This register's key is an integer, unlike the text key of the qualification register.
    ASSERT_OK(w->setEditorValue(QStringLiteral("ID"), 99));
    ASSERT_OK(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("Próba csoport")));
    ASSERT_OK(w->setEditorValue(QStringLiteral("SZAKTER_ID"), field));
    ASSERT_OK(w->post());
    EXPECT_EQ(w->value(QStringLiteral("ID")).toInt(), 99);
    // Read by SQL so the check covers the stored row and not only the dataset's copy.
    EXPECT_EQ(scalar(QStringLiteral("select SZAKTER_ID from SZMCSOP where ID=99")), field);
    // The posted row ends up as the last row of the dataset and stays current.
    EXPECT_EQ(w->dataset().currentRow(), w->dataset().rowCount() - 1);
}

// Instantiates the parameterised tests, so each TEST_P runs once per parameter the macro supplies.
ZORVAT_INSTANTIATE_ENGINES(P1ReferenceListsTest);

} // namespace
