/*
 * Checks visibleNavigatorButtons against browsing, insert and movement flags. Edit, Post and
 * Cancel always show and Delete shows whenever browsing. Insert and Append need browsing with
 * insert allowed, and the movement buttons need browsing with movement allowed. The last case
 * shows that allowing movement outside browsing adds nothing.
 */
#include <forms/NavigatorButtons.h>

#include <gtest/gtest.h>

using namespace zorvat::forms;

namespace {

TEST(NavigatorButtonsTest, VisibilityFollowsBrowsingAndTheWindowsRules)
{
    using B = NavigatorButton;
    const NavigatorButtons always = B::Edit | B::Post | B::Cancel;
    const struct {
        bool browsing;
        bool insertAllowed;
        bool movementAllowed;
        NavigatorButtons visible;
    } cases[] = {
        {true, true, false, always | B::Insert | B::Append | B::Delete},
        {true, false, false, always | B::Delete},
        {false, true, false, always},
        {false, false, false, always},
        {true, true, true, always | B::Insert | B::Append | B::Delete | movementButtons},
        {false, true, true, always},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "browsing " << c.browsing << ", insert " << c.insertAllowed << ", movement "
                                        << c.movementAllowed);
        const NavigatorButtons visible = visibleNavigatorButtons(c.browsing, c.insertAllowed, c.movementAllowed);
        EXPECT_EQ(visible, c.visible);
        // Apart from the exact match, these four buttons must stay off for every combination of
        // flags.
        for (B never : {B::Refresh, B::SaveBookmark, B::GotoBookmark, B::Filter})
            EXPECT_FALSE(visible & never);
    }
}

} // namespace
