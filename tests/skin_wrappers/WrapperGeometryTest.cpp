// The geometry the edit-like and list wrappers lay their painting out with,
// and the native reads they make, on the system's own windows.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "NativeWindows.h"
#include "ekSBUtils_Edits.h"
#include "ekSBUtils_Lists.h"

using namespace wrappers;

namespace {

// ---- The combo box's button -------------------------------------------------

struct ButtonCase {
    const char *Name;
    DWORD Style;
    DWORD ExStyle;
    TRect Expected;
};

// With a 2-pixel edge the button runs from 120 - 2 - 17 = 101 to 118, and from 2 to 24 - 2 = 22
// down. Right-to-left reading mirrors it to 2..19. A simple combo box keeps the same edge, 118 or
// 2, with a width of zero.
TEST(ComboButtonRect, SitsInsideTheEdgeOfItsSide)
{
    // A 120 x 24 window with a 17-pixel button.
    const ButtonCase cases[] = {
        {"drop-down list", CBS_DROPDOWNLIST, 0, TRect(101, 2, 118, 22)},
        {"drop-down", CBS_DROPDOWN, 0, TRect(101, 2, 118, 22)},
        {"simple: no button", CBS_SIMPLE, 0, TRect(118, 2, 118, 22)},
        {"right-to-left reading", CBS_DROPDOWNLIST, WS_EX_RTLREADING, TRect(2, 2, 19, 22)},
        {"simple, right-to-left", CBS_SIMPLE, WS_EX_RTLREADING, TRect(2, 2, 2, 22)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComboButtonRect(120, 24, c.Style, c.ExStyle, 17), c.Expected) << c.Name;
}

// ---- Combo box texts ------------------------------------------------------------

TEST(ComboTexts, ItemTextsAreReadWholeWhateverTheirLength)
{
    auto host = NewHost();
    auto combo = NewCombo(host, 10, 10, 150, 200, CBS_DROPDOWNLIST);
    // Far longer than a typical fixed buffer, so a reader that cuts the text is caught.
    const std::string longText(5000, 'x');
    AddComboItems(combo, {"short", longText, ""});

    EXPECT_EQ(ComboItemText(combo, 0), "short");
    EXPECT_EQ(ComboItemText(combo, 1), longText);
    EXPECT_EQ(ComboItemText(combo, 2), "");
    // The combo box answers CB_ERR for a bad index, and that must become an empty string rather
    // than a length. The -1 below is also what CB_GETCURSEL returns when nothing is selected.
    EXPECT_EQ(ComboItemText(combo, 3), "") << "an index past the end";
    EXPECT_EQ(ComboItemText(combo, -1), "");
}

TEST(ComboTexts, TheShownTextIsTheSelectionElseTheWindowText)
{
    auto host = NewHost();
    auto combo = NewCombo(host, 10, 10, 150, 200, CBS_DROPDOWN);
    AddComboItems(combo, {"first", "second"});
    SetWindowTextA(combo, "typed");
    // Adding items selects none, so the text comes from the window.
    EXPECT_EQ(ComboShownText(combo), "typed");
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(ComboShownText(combo), "second");

    const std::string longText(3000, 'q');
    // Removing the selection also clears the edit field, so the long text has to be set after it.
    SendMessageA(combo, CB_SETCURSEL, WPARAM(-1), 0);
    SetWindowTextA(combo, longText.c_str());
    EXPECT_EQ(ComboShownText(combo), longText);
}

// ---- Header items --------------------------------------------------------------

// An item 100 x 20 whose title is 40 pixels wide (45 with its margin).
THeaderItemLayout Layout(int Format, TSize Arrow = {}, TSize Image = {}, bool Pressed = false, int Width = 100)
{
    THeaderItemContent c;
    c.Format = Format;
    c.TextWidth = 40;
    // A default size stands for no arrow or no image, and the layout then reports (-1, -1) as its
    // place.
    c.Arrow = Arrow;
    c.Image = Image;
    return HeaderItemLayout(TSize(Width, 20), Pressed, c);
}

// Titles lie between 4 and 100 - 8 = 92. Right-aligned, the 45 pixels start at 92 - 45 = 47;
// centred, at 4 + (88 - 45) / 2 = 25, rounded down. An arrow takes 15 pixels, 6 of gap and 9 of
// its own, so the limit falls to 77: right-aligned gives 32..77 and centred 4 + (73 - 45) / 2 =
// 18. The arrow follows the title's right edge, as in 49 + 6 = 55, and is centred in height at (20
// - 6) / 2 = 7.
TEST(HeaderItemLayout, TitleAlignment)
{
    struct Case {
        const char *Name;
        THeaderItemLayout Got;
        TRect Text;
        TPoint Arrow;
    } cases[] = {
        {"left", Layout(HDF_LEFT), TRect(4, 1, 49, 19), TPoint(-1, -1)},
        {"right", Layout(HDF_RIGHT), TRect(47, 1, 92, 19), TPoint(-1, -1)},
        {"centred", Layout(HDF_CENTER), TRect(25, 1, 70, 19), TPoint(-1, -1)},
        // A 9 x 6 arrow takes 15 pixels at the right; the title leaves it room.
        {"left with arrow", Layout(HDF_LEFT, {9, 6}), TRect(4, 1, 49, 19), TPoint(55, 7)},
        {"right with arrow", Layout(HDF_RIGHT, {9, 6}), TRect(32, 1, 77, 19), TPoint(83, 7)},
        {"centred in the room left of the arrow", Layout(HDF_CENTER, {9, 6}), TRect(18, 1, 63, 19),
         TPoint(69, 7)},
        {"pressed moves one pixel right and down", Layout(HDF_LEFT, {9, 6}, {}, true), TRect(5, 2, 50, 20),
         TPoint(56, 8)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.Got.Text, c.Text) << c.Name;
        EXPECT_EQ(c.Got.Arrow, c.Arrow) << c.Name;
        EXPECT_EQ(c.Got.Image, TPoint(-1, -1)) << c.Name;
    }
}

TEST(HeaderItemLayout, ImageAndTitleLieSideBySide)
{
    // A 16 x 16 image: the title starts 4 pixels after it, whatever the alignment.
    for (int format : {HDF_LEFT, HDF_RIGHT, HDF_CENTER}) {
        const auto l = Layout(format, {9, 6}, {16, 16});
        ASSERT_NE(l.Image, TPoint(-1, -1)) << format;
        // For the left format the image is at 4, so the title starts at 4 + 16 + 4 = 24.
        EXPECT_EQ(l.Text.Left, l.Image.X + 16 + 4) << format;
        EXPECT_EQ(l.Image.Y, 2) << "centred in the item's height, format " << format;
        EXPECT_EQ(l.Arrow.X, l.Text.Right + 6) << format;
        // The arrow's right end must stay within 92, the item's width less 8.
        EXPECT_LE(l.Arrow.X + 9, 92) << format;
    }
    EXPECT_EQ(Layout(HDF_LEFT, {}, {16, 16}).Image, TPoint(4, 2));
    EXPECT_EQ(Layout(HDF_RIGHT, {}, {16, 16}).Text.Right, 92);
}

TEST(HeaderItemLayout, ANarrowColumnCutsTheTitleAndKeepsTheArrow)
{
    // 50 pixels: room for the title up to 50 - 8 - 15 = 27.
    for (int format : {HDF_LEFT, HDF_RIGHT, HDF_CENTER}) {
        // Between 4 and 27 there are 23 pixels for a title of 45, so alignment has no spare room
        // to share out and all three formats agree. The arrow at 27 + 6 = 33 ends at 42, which is
        // 50 - 8.
        const auto l = Layout(format, {9, 6}, {}, false, 50);
        EXPECT_EQ(l.Text, TRect(4, 1, 27, 19)) << format;
        EXPECT_EQ(l.Arrow, TPoint(33, 7)) << format;
    }
    // No room at all: the title is empty, never reversed.
    const auto tiny = Layout(HDF_LEFT, {9, 6}, {16, 16}, false, 20);
    // The limit here is 20 - 8 - 15 = -3, left of where any title could start, so the width has to
    // be held at zero.
    EXPECT_TRUE(tiny.Text.IsEmpty());
    // Checked separately because an emptiness test may also accept a rectangle whose right edge
    // lies before its left.
    EXPECT_GE(tiny.Text.Right, tiny.Text.Left);
}

// Three columns of 120, 80 and 90 pixels, starting at 0, 120 and 200 until a test reorders them.
// Members are destroyed in reverse order, so the list goes before the host that is its parent.
struct ListFixture : testing::Test {
    NativeWindow host = NewHost();
    NativeWindow list = NewListView(host, 10, 10, 360, 200, LVS_REPORT);
    // Belongs to the list view and dies with it, so it is not freed here.
    HWND header = nullptr;
    void SetUp() override
    {
        AddColumn(list, 0, "Name", 120);
        AddColumn(list, 1, "Size", 80, LVCFMT_RIGHT);
        AddColumn(list, 2, "Kind", 90, LVCFMT_CENTER);
        header = HeaderOf(list);
        ASSERT_TRUE(header);
    }
};

TEST_F(ListFixture, HeaderTitlesAreReadWholeWithTheirFormat)
{
    const std::string longTitle(600, 'T');
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT;
    // The structure also serves for reading, hence the non-const pointer; setting a column does
    // not write through it.
    c.pszText = const_cast<char *>(longTitle.c_str());
    SendMessageA(list, LVM_SETCOLUMNA, 1, reinterpret_cast<LPARAM>(&c));

    HDITEMA item{};
    // Just the format is in the mask, so the long title set above stays.
    item.mask = HDI_FORMAT;
    item.fmt = HDF_RIGHT | HDF_STRING;
    SendMessageA(header, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    String text;
    ASSERT_TRUE(HeaderItem(header, 0, HDI_TEXT | HDI_FORMAT, item, text));
    EXPECT_EQ(text, "Name");
    ASSERT_TRUE(HeaderItem(header, 1, HDI_TEXT | HDI_FORMAT, item, text));
    EXPECT_EQ(text, longTitle);
    EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);
    EXPECT_EQ(item.pszText, nullptr) << "no pointer into a freed buffer is handed back";
    // There are three columns, so index 7 fails. The text still holds the long title from the call
    // before and must come back empty, not stale.
    EXPECT_FALSE(HeaderItem(header, 7, HDI_TEXT, item, text));
    EXPECT_EQ(text, "");
}

TEST_F(ListFixture, ColumnRectanglesFollowTheDisplayOrderOfAReorderableHeader)
{
    EXPECT_EQ(HeaderColumnRect(header, 0).Width(), 120);
    EXPECT_EQ(HeaderColumnRect(header, 1).Left, 120);
    EXPECT_TRUE(HeaderColumnRect(header, 3).IsEmpty());
    EXPECT_TRUE(HeaderColumnRect(header, -1).IsEmpty());

    // Each entry names the item shown at that position: item 2 at 0, item 0 at 90 and item 1 at 90
    // + 120 = 210.
    int order[] = {2, 0, 1};
    SendMessageA(header, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(order));
    RECT r{};
    SendMessageA(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(TRect(r).Left, 90) << "an item keeps its index when shown elsewhere";
    // Without HDS_DRAGDROP positions are item indexes.
    SetWindowLongPtrA(header, GWL_STYLE, GetWindowLongPtrA(header, GWL_STYLE) & ~LONG_PTR(HDS_DRAGDROP));
    // Index 0 now means item 0, which is drawn second, after the 90 pixels of item 2.
    EXPECT_EQ(HeaderColumnRect(header, 0).Left, 90);
    SetWindowLongPtrA(header, GWL_STYLE, GetWindowLongPtrA(header, GWL_STYLE) | HDS_DRAGDROP);
    const TRect first = HeaderColumnRect(header, 0);
    EXPECT_EQ(first.Left, 0);
    EXPECT_EQ(first.Width(), 90) << "the column shown first is item 2";
    // Position 2 holds item 1, the 80-pixel column.
    EXPECT_EQ(HeaderColumnRect(header, 2).Width(), 80);
}

TEST_F(ListFixture, TheViewIsCountedAsTheFrameworkCountsIt)
{
    // The two numberings agree just for icons: the system counts icon, details, small icon, list
    // from 0, while the framework counts icon, small icon, list, report. Passing the system's
    // value straight through would therefore give 1 for details instead of 3.
    const struct {
        DWORD View;
        int Style;
    } cases[] = {{LV_VIEW_DETAILS, 3}, {LV_VIEW_ICON, 0}, {LV_VIEW_SMALLICON, 1}, {LV_VIEW_LIST, 2}};
    for (const auto &c : cases) {
        SendMessageA(list, LVM_SETVIEW, c.View, 0);
        EXPECT_EQ(ListViewStyle(list), c.Style) << c.View;
    }
}

} // namespace
