// The on-site tool inspection, headless.
#include "P3StatementTest.h"

#include <schemes/p3/S3EszkEll.h>

namespace zorvat::test {
namespace {

using p3::S3EszkEll;

// Fixture for the inspection window's tests; its one helper seeds the reported tools that the
// window lists for inspection.
class S3EszkEllTest : public P3StatementTest {
protected:
    // Inserts one reported tool into FT_VOLT20E with its piece count and total value and returns
    // whatever insertRow returns. The institution defaults to kInstitution, so another ID is
    // passed only to seed rows the window must not see.
    int addTool(const QString &name, int pieces, double value, int institution = kInstitution)
    {
        return insertRow(QStringLiteral("FT_VOLT20E"), {{QStringLiteral("INTEZM_ID"), institution},
                                                        {QStringLiteral("ESZKOZNEV"), name},
                                                        {QStringLiteral("MENNYISEG"), pieces},
                                                        {QStringLiteral("ERTEK"), value}});
    }
};

// The shortage is the reported figure minus the found one, both in pieces and in value. Against 5
// pieces worth 150 000, finding 3 worth 90 000 leaves 2 and 60 000, and finding 6 worth 180 000
// gives -1 and -30 000, so a surplus comes out negative. A found value left empty counts as
// nothing found, so "pieces without a value" shows a 150 000 shortage.
TEST_P(S3EszkEllTest, TheShortageFollowsTheFiguresFound)
{
    // An invalid QVariant in the found fields is passed to the editor as is, and one in reason
    // means the reason editor is left alone. An empty refusal means the post must succeed, and
    // focus is the editor a refusal must point at.
    struct Case {
        const char *name;
        QVariant foundPieces;
        QVariant foundValue;
        QVariant reason;
        int missingPieces;
        double missingValue;
        const char *refusal;
        const char *focus;
    };
    // Reported: 5 pieces worth 150 000 Ft.
    const Case cases[] = {
        {"3 of 5 without a reason", 3, 90000.0, {}, 2, 60000, "A hiány okát kötelező kitölteni!", "ESZKHIANY_ID"},
        {"3 of 5 with a reason", 3, 90000.0, 403, 2, 60000, "", ""},
        {"6 of 5", 6, 180000.0, {}, -1, -30000, "", ""},
        {"all found", 5, 150000.0, {}, 0, 0, "", ""},
        {"pieces without a value", 5, {}, {}, 0, 150000, "Az előtalált érték hibás!", "EERTEK"},
        {"nothing entered", {}, {}, {}, 5, 150000, "A hiány okát kötelező kitölteni!", "ESZKHIANY_ID"},
    };
    addTool(QString::fromUtf8("Gérvágó"), 5, 150000);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reuses the same tool row, so the found, shortage and reason columns are nulled
        // first; otherwise a case would start from the figures a previous case saved.
        ASSERT_OK(db().execute(QStringLiteral("update FT_VOLT20E set EMENNYISEG=null, EERTEK=null, HMENNYISEG=null, HERTEK=null, "
                                              "ESZKHIANY_ID=null")));
        S3EszkEll w(db(), session, dialogs);
        ASSERT_OK(w.open());
        ASSERT_OK(w.edit());
        // The reported figures and the computed shortage can only be read in this window; just the
        // found figures and the reason are typed.
        EXPECT_FALSE(w.isEditable(QStringLiteral("MENNYISEG")));
        EXPECT_FALSE(w.isEditable(QStringLiteral("ERTEK")));
        EXPECT_FALSE(w.isEditable(QStringLiteral("HMENNYISEG")));
        ASSERT_OK(w.setEditorValue(QStringLiteral("EMENNYISEG"), c.foundPieces));
        ASSERT_OK(w.setEditorValue(QStringLiteral("EERTEK"), c.foundValue));
        // The reason is set only when the case gives one, so "no reason" really leaves the editor
        // untouched.
        if (c.reason.isValid())
            ASSERT_OK(w.setEditorValue(QStringLiteral("ESZKHIANY_ID"), c.reason));
        // The shortage is already computed while editing, before post, from the values just typed.
        EXPECT_EQ(w.value(QStringLiteral("HMENNYISEG")).toInt(), c.missingPieces);
        EXPECT_DOUBLE_EQ(w.value(QStringLiteral("HERTEK")).toDouble(), c.missingValue);
        const Status s = w.post();
        // On a refusal the row must stay in edit mode with the named editor blamed. The cancel
        // discards the row so the next case opens a clean window.
        if (*c.refusal) {
            EXPECT_EQ(s.message(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(w.refusedEditor(), QString::fromLatin1(c.focus));
            EXPECT_TRUE(w.isEditing());
            w.cancel();
        } else {
            ASSERT_OK(s);
            // On success the stored shortage equals what the editor showed, so the window writes
            // the derived values it computed.
            EXPECT_EQ(scalar(QStringLiteral("select HMENNYISEG from FT_VOLT20E")).toInt(), c.missingPieces);
            EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select HERTEK from FT_VOLT20E")).toDouble(), c.missingValue);
        }
    }
}

// The navigator hides Insert and Append but shows Delete. Calling insert or append anyway is
// ignored: the window stays browsing with both rows, while remove really deletes one row from the
// table.
TEST_P(S3EszkEllTest, NoRowCanBeAddedButOneCanBeDeleted)
{
    addTool(QStringLiteral("Flex"), 2, 60000);
    addTool(QStringLiteral("Csiszoló"), 1, 30000);
    S3EszkEll w(db(), session, dialogs);
    ASSERT_OK(w.open());
    EXPECT_FALSE(w.visibleNavigatorButtons().testFlag(forms::NavigatorButton::Insert));
    EXPECT_FALSE(w.visibleNavigatorButtons().testFlag(forms::NavigatorButton::Append));
    EXPECT_TRUE(w.visibleNavigatorButtons().testFlag(forms::NavigatorButton::Delete));
    (void)w.insert();
    (void)w.append();
    // The return values of insert and append are discarded on purpose; what matters is that
    // neither changed the state or the row count.
    EXPECT_TRUE(w.isBrowsing());
    EXPECT_EQ(w.dataset().rowCount(), 2);
    ASSERT_OK(w.remove());
    EXPECT_EQ(count(QStringLiteral("FT_VOLT20E")), 1);
}

// After a post the cursor stays on the edited row, here the one at index 3 of five, as the
// unchanged ID shows. The shortage there is 1 reported minus 1 found, which is 0.
TEST_P(S3EszkEllTest, ASaveKeepsTheRowCurrent)
{
    for (int i = 1; i <= 5; ++i)
        addTool(QStringLiteral("Gép %1").arg(i), 1, 30000);
    S3EszkEll w(db(), session, dialogs);
    ASSERT_OK(w.open());
    ASSERT_TRUE(w.moveTo(3));
    const int id = w.value(QStringLiteral("ID")).toInt();
    ASSERT_OK(w.edit());
    ASSERT_OK(w.setEditorValue(QStringLiteral("EMENNYISEG"), 1));
    ASSERT_OK(w.setEditorValue(QStringLiteral("EERTEK"), 30000.0));
    ASSERT_OK(w.post());
    EXPECT_EQ(w.value(QStringLiteral("ID")).toInt(), id);
    EXPECT_EQ(w.value(QStringLiteral("HMENNYISEG")).toInt(), 0);
}

// hasTools looks only at the given institution: a tool of institution 8 leaves it false, and one
// of kInstitution makes it true. When it is false, the menu shows the nothingToInspect text
// instead of opening the window.
TEST_P(S3EszkEllTest, TheMenuOpensTheWindowOnlyWithTools)
{
    auto none = S3EszkEll::hasTools(db(), kInstitution);
    ASSERT_OK(none);
    EXPECT_FALSE(*none);
    addTool(QStringLiteral("Flex"), 2, 60000, 8);
    EXPECT_FALSE(*S3EszkEll::hasTools(db(), kInstitution));
    addTool(QStringLiteral("Flex"), 2, 60000);
    EXPECT_TRUE(*S3EszkEll::hasTools(db(), kInstitution));
    EXPECT_EQ(S3EszkEll::nothingToInspect(), QString::fromUtf8("Nincs mit ellenőrízni, mert nincs 20eFt feletti kisgép, szerszám!"));
}

// Registers every TEST_P of this suite through the project's instantiation macro.
ZORVAT_INSTANTIATE_ENGINES(S3EszkEllTest);

} // namespace
} // namespace zorvat::test
