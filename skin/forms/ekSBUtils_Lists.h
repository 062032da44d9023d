// ekSBUtils, list wrappers: the geometry and native reads of the wrappers of
// list views (and their header windows) and tree views.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "System.h"
#include "Types.h"

// ---- Header items -----------------------------------------------------------

// Where the parts of one skinned header item go inside the item's own bitmap.
struct THeaderItemLayout {
    TRect Text;          // the title's rectangle (empty: no room)
    TPoint Arrow{-1, -1}; // top-left of the sort arrow; (-1, -1) without one
    TPoint Image{-1, -1}; // top-left of the column image; (-1, -1) without one
    bool operator==(const THeaderItemLayout &) const = default;
};

// What a header item shows, for the layout.
struct THeaderItemContent {
    int Format = 0;        // the item's HDF_ format bits
    int TextWidth = 0;     // the title's width in pixels (0: no title)
    TSize Arrow;           // the sort arrow's size; (0, 0) without one
    TSize Image;           // the column image's size; (0, 0) without one
};

// Lays one header item out in an item bitmap of Size, pressed (moved one
// pixel right and down) or not. The title runs from 4 pixels inside the left
// edge, vertically inside 1 pixel of the edges; its alignment (HDF_LEFT,
// HDF_RIGHT, HDF_CENTER) places the image and the title side by side as one
// group, the image first with a gap of 4 pixels, the sort arrow 6 pixels
// after the title and centred vertically, the whole kept 8 pixels inside the
// right edge. A title that does not fit is cut at that edge (its rectangle
// shrinks) so that the arrow stays in the item.
THeaderItemLayout HeaderItemLayout(TSize Size, bool Pressed, const THeaderItemContent &Content);

// Item Index of a header (HDM_GETITEMA) with the fields of Mask; its title
// read whole into Text when Mask holds HDI_TEXT. False when the header does
// not answer.
bool HeaderItem(HWND Header, int Index, UINT Mask, HDITEMA &Item, String &Text);
// The rectangle of the item shown at position Index of a header: through its
// order array when the user can reorder the columns (HDS_DRAGDROP). Empty for
// a position the header does not have.
TRect HeaderColumnRect(HWND Header, int Index);

// ---- List views -------------------------------------------------------------

// The view of a list view as the framework counts them: 0 icon, 1 small
// icon, 2 list, 3 report.
int ListViewStyle(HWND ListView);
