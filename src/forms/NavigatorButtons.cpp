/*
 * Builds the visible navigator set from a fixed editing set, widened only while browsing.
 */
#include "NavigatorButtons.h"

namespace zorvat::forms {

NavigatorButtons visibleNavigatorButtons(bool browsing, bool insertAllowed, bool movementAllowed)
{
    NavigatorButtons visible = NavigatorButton::Edit | NavigatorButton::Post | NavigatorButton::Cancel;
    if (browsing) {
        // Delete depends on browsing alone: browsing with both flags false gives Edit, Post,
        // Cancel and Delete.
        visible |= NavigatorButton::Delete;
        if (insertAllowed)
            visible |= NavigatorButton::Insert | NavigatorButton::Append;
        if (movementAllowed)
            visible |= movementButtons;
    }
    return visible;
}

} // namespace zorvat::forms
