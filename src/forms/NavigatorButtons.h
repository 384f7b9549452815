#pragma once

#include <QFlags>

namespace zorvat::forms {

/// The buttons of a record navigator.
enum class NavigatorButton : unsigned {
    First = 1u << 0,
    PriorPage = 1u << 1,
    Prior = 1u << 2,
    Next = 1u << 3,
    NextPage = 1u << 4,
    Last = 1u << 5,
    Insert = 1u << 6,
    Append = 1u << 7,
    Delete = 1u << 8,
    Edit = 1u << 9,
    Post = 1u << 10,
    Cancel = 1u << 11,
    Refresh = 1u << 12,
    SaveBookmark = 1u << 13,
    GotoBookmark = 1u << 14,
    Filter = 1u << 15,
};
Q_DECLARE_FLAGS(NavigatorButtons, NavigatorButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(NavigatorButtons)

/// The movement buttons, shown only where movement is allowed and the window is browsing.
inline constexpr NavigatorButtons movementButtons =
    NavigatorButtons(unsigned(NavigatorButton::First) | unsigned(NavigatorButton::PriorPage) | unsigned(NavigatorButton::Prior)
                     | unsigned(NavigatorButton::Next) | unsigned(NavigatorButton::NextPage) | unsigned(NavigatorButton::Last));

/// Which navigator buttons a data-entry window shows: Edit, Post and Cancel always;
/// Insert and Append while browsing where adding rows is allowed; Delete while browsing;
/// the movement buttons while browsing where movement is allowed (no window allows it:
/// rows are chosen in the grid); Refresh, the bookmarks and Filter never.
NavigatorButtons visibleNavigatorButtons(bool browsing, bool insertAllowed, bool movementAllowed = false);

} // namespace zorvat::forms
