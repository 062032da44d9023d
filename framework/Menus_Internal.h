// Menus: what the files of the unit's implementation share.
#pragma once
#include "Menus.h"

namespace MenusInternal {

// Removes the entries the items made from a native menu, leaving the
// system's own entries (a maximized MDI child's icon and buttons) in place.
void RemoveItemEntries(HMENU Menu);

} // namespace MenusInternal
