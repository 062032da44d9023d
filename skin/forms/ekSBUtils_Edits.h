// ekSBUtils, edit-like wrappers: the geometry and native reads of the wrappers
// of edits, combo boxes and their drop-down lists.
#pragma once
#include <windows.h>
#include "System.h"
#include "Types.h"

// ---- Combo box geometry and text --------------------------------------------

// Where a combo box's drop-down button lies in its window (coordinates from
// the window's top-left corner) for a window Width x Height with these styles:
// ButtonWidth wide for the drop-down and drop-down-list styles (the CBS_DROPDOWN
// bit), 0 for a simple combo; 2 pixels inside the top and bottom edges and the
// right edge, or the left edge for right-to-left reading (WS_EX_RTLREADING).
TRect ComboButtonRect(int Width, int Height, DWORD Style, DWORD ExStyle, int ButtonWidth);

// The text of item Index of a combo box's list, read whole (its length asked
// first); empty for an index the combo box does not know.
String ComboItemText(HWND Combo, int Index);
// The text a combo box shows: its selected item's, else its window text.
String ComboShownText(HWND Combo);
// A window's text, read whole.
String WindowText(HWND Wnd);
