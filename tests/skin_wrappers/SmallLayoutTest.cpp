// Where the small wrappers put captions, glyphs and halves, and which look a
// style or a button state picks: the rules alone, without windows.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "ekSBUtils_Layout.h"

using namespace ekLayout;

namespace {

// Every character 7 pixels wide, blanks included.
int Width7(const String &S) { return static_cast<int>(S.size()) * 7; }

} // namespace

TEST(ToolCaptionSplit, DividesByMeasuredWidth)
{
    struct Case {
        const char *Text;
        int MaxWidth;
        const char *First;
        const char *Second;
    };
    const Case cases[] = {
        // Fits whole: one line, however many words.
        {"Open file now", 13 * 7, "Open file now", ""},
        // One word never breaks, even when too wide.
        {"Preferences", 30, "Preferences", ""},
        // Two words that do not fit: one on each line.
        {"Save all", 30, "Save", "all"},
        // The first line takes as many words as fit, not all but the last two.
        {"Add a new source file", 12 * 7, "Add a new", "source file"},
        {"Add a new source file", 6 * 7, "Add a", "new source file"},
        // A first word wider than the box still goes alone on the first line.
        {"Convert everything now", 3 * 7, "Convert", "everything now"},
        // Long last words: the old rule put both on the second line whatever their width.
        {"Go to the extraordinarily long", 10 * 7, "Go to the", "extraordinarily long"},
        // Extra blanks are not words.
        {"  Stop   all ", 4 * 7, "Stop", "all"},
        {"", 10, "", ""},
    };
    for (const Case &c : cases) {
        const TCaptionLines lines = SplitToolCaption(c.Text, c.MaxWidth, Width7);
        EXPECT_EQ(lines.First, c.First) << '"' << c.Text << "\" in " << c.MaxWidth;
        EXPECT_EQ(lines.Second, c.Second) << '"' << c.Text << "\" in " << c.MaxWidth;
    }
}

TEST(ToolCaptionSplit, FirstLineNeverWiderThanTheBoxWhenAWordFits)
{
    const String text = "one two three four five six seven";
    for (int w = 21; w <= 40 * 7; w += 3) {
        const TCaptionLines lines = SplitToolCaption(text, w, Width7);
        if (lines.Second.empty()) {
            EXPECT_LE(Width7(lines.First), w);
            continue;
        }
        EXPECT_LE(Width7(lines.First), w) << w;
        // The next word would not have fitted.
        const size_t nextEnd = text.find(' ', lines.First.size() + 1);
        const String longer = nextEnd == String::npos ? text : text.substr(0, nextEnd);
        EXPECT_GT(Width7(longer), w) << w;
        EXPECT_EQ(lines.First + " " + lines.Second, text);
    }
}

TEST(ToolButtonBox, TextBelowIconOrTwoPixelsFromTheTop)
{
    EXPECT_EQ(ToolButtonTextBox(60, 40, 16, 0), TRect(2, 20, 58, 38));
    EXPECT_EQ(ToolButtonTextBox(60, 40, 0, 0), TRect(2, 2, 58, 38));
    EXPECT_EQ(ToolButtonTextBox(60, 40, 0, 1), TRect(3, 3, 59, 39));

    int offset = -1;
    EXPECT_EQ(ToolButtonState(0, true, offset), 0);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(ToolButtonState(TBSTATE_ENABLED | TBSTATE_PRESSED, false, offset), 2);
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(ToolButtonState(TBSTATE_ENABLED, true, offset), 1);
    EXPECT_EQ(ToolButtonState(TBSTATE_ENABLED, false, offset), 0);
    EXPECT_EQ(offset, 0);
}

TEST(CheckGlyphs, StyleAndStatePickTheImage)
{
    struct Case {
        DWORD Style;
        int State;
        const char *Name;
    };
    const Case cases[] = {
        {BS_CHECKBOX, 0, "BOXUNCHECKED"},
        {BS_AUTOCHECKBOX, 1, "BOXCHECKED"},
        {BS_3STATE, 2, "BOXGRAYED"},
        {BS_AUTO3STATE, 1, "BOXCHECKED"},
        {BS_RADIOBUTTON, 0, "RADIOUNCHECKED"},
        {BS_AUTORADIOBUTTON, 1, "RADIOCHECKED"},
        // A grayed radio button has no round grayed image.
        {BS_AUTORADIOBUTTON, 2, "BOXGRAYED"},
        // Window style bits above the button type change nothing.
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, 1, "RADIOCHECKED"},
        {WS_CHILD | BS_LEFTTEXT | BS_AUTOCHECKBOX, 0, "BOXUNCHECKED"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(CheckGlyphName(c.Style, c.State), c.Name) << std::hex << c.Style << " state " << c.State;
}

TEST(CheckGlyphs, ButtonStatesReadFromBmGetState)
{
    EXPECT_EQ(CheckState(BST_UNCHECKED), 0);
    EXPECT_EQ(CheckState(BST_CHECKED), 1);
    EXPECT_EQ(CheckState(BST_INDETERMINATE), 2);
    EXPECT_EQ(CheckState(BST_CHECKED | BST_FOCUS | BST_PUSHED), 1);

    EXPECT_EQ(CheckFaceState(BST_PUSHED | BST_FOCUS, false), 2);
    EXPECT_EQ(CheckFaceState(BST_FOCUS, false), 1);
    EXPECT_EQ(CheckFaceState(BST_CHECKED, true), 1);
    EXPECT_EQ(CheckFaceState(BST_CHECKED, false), 0);

    EXPECT_EQ(CheckGlyphRect(21, TSize(13, 13)), TRect(0, 4, 13, 17));
    EXPECT_EQ(CheckTextRect(120, 21, 13), TRect(15, 0, 116, 21));
}

TEST(PushButtons, StateAndCaptionPlace)
{
    EXPECT_EQ(ButtonState(true, false, false, false, false), 2);
    EXPECT_EQ(ButtonState(false, true, true, false, false), 1);
    EXPECT_EQ(ButtonState(false, false, true, false, false), 0); // a disabled button is never focused-hot
    EXPECT_EQ(ButtonState(false, true, false, true, false), 1);
    EXPECT_EQ(ButtonState(false, true, false, false, true), 1);
    EXPECT_EQ(ButtonState(false, true, false, false, false), 0);

    EXPECT_EQ(ButtonCaptionRect(75, 23, TSize(40, 13), false), TRect(16, 5, 60, 18));
    EXPECT_EQ(ButtonCaptionRect(75, 23, TSize(40, 13), true), TRect(17, 6, 61, 19));

    EXPECT_EQ(ButtonMaxCaptionWidth(75, true, 0), 0);
    EXPECT_EQ(ButtonMaxCaptionWidth(75, false, 0), 73);
    EXPECT_EQ(ButtonMaxCaptionWidth(75, false, 16), 55);
}

TEST(GlyphButtons, GlyphBesideTheCaptionByLayout)
{
    const TSize glyph(16, 16), text(40, 13);
    // 100 x 30 button, spacing 4.
    EXPECT_EQ(GlyphButtonGlyphRect(100, 30, glyph, text, 4, blGlyphLeft, false), TRect(20, 7, 36, 23));
    EXPECT_EQ(GlyphButtonGlyphRect(100, 30, glyph, text, 4, blGlyphRight, false), TRect(64, 7, 80, 23));
    EXPECT_EQ(GlyphButtonGlyphRect(100, 60, glyph, text, 4, blGlyphTop, false), TRect(43, 13, 59, 29));
    EXPECT_EQ(GlyphButtonGlyphRect(100, 60, glyph, text, 4, blGlyphBottom, false), TRect(43, 31, 59, 47));
    // Pressed: one pixel right and down.
    EXPECT_EQ(GlyphButtonGlyphRect(100, 30, glyph, text, 4, blGlyphLeft, true), TRect(21, 8, 37, 24));
    // Without a caption the spacing does not count: the glyph is centred.
    EXPECT_EQ(GlyphButtonGlyphRect(100, 30, glyph, TSize(), 4, blGlyphLeft, false), TRect(42, 7, 58, 23));

    EXPECT_EQ(GlyphButtonMaxCaptionWidth(100, true, 2, glyph, 4, blGlyphLeft), 0);
    EXPECT_EQ(GlyphButtonMaxCaptionWidth(100, false, 2, glyph, 4, blGlyphLeft), 76);
    EXPECT_EQ(GlyphButtonMaxCaptionWidth(100, false, 2, glyph, 4, blGlyphTop), 96);
    EXPECT_EQ(GlyphButtonMaxCaptionWidth(100, false, 2, TSize(), 4, blGlyphLeft), 96);

    // Images: first normally and when disabled (even pressed), fourth or last pressed.
    EXPECT_EQ(GlyphButtonImage(4, true, false), 0);
    EXPECT_EQ(GlyphButtonImage(4, true, true), 3);
    EXPECT_EQ(GlyphButtonImage(2, true, true), 1);
    EXPECT_EQ(GlyphButtonImage(1, true, true), 0);
    EXPECT_EQ(GlyphButtonImage(4, false, true), 0);
}

TEST(SpinHalves, UpperHalfTakesTheOddRowAndTheCursorPicksTheState)
{
    const TSpinParts even = SpinParts(16, 20, 0);
    EXPECT_EQ(even.Up, TRect(0, 0, 16, 10));
    EXPECT_EQ(even.Down, TRect(0, 10, 16, 20));
    const TSpinParts odd = SpinParts(16, 21, 2);
    EXPECT_EQ(odd.Up, TRect(2, 0, 16, 11));
    EXPECT_EQ(odd.Down, TRect(2, 10, 16, 21));

    const TRect wnd(100, 200, 116, 221);
    struct Case {
        TPoint Cursor;
        bool Pressed;
        int Up, Down;
    };
    const Case cases[] = {
        {{105, 200}, false, 1, 0}, {{105, 210}, true, 2, 0},  {{105, 211}, true, 0, 2},
        {{105, 220}, false, 0, 1}, {{105, 221}, true, 0, 0},  {{99, 205}, true, 0, 0},
    };
    for (const Case &c : cases) {
        int up = -1, down = -1;
        SpinStates(wnd, c.Cursor, c.Pressed, up, down);
        EXPECT_EQ(up, c.Up) << c.Cursor.X << ',' << c.Cursor.Y;
        EXPECT_EQ(down, c.Down) << c.Cursor.X << ',' << c.Cursor.Y;
    }
}

TEST(GroupAndStatic, CaptionStripAndTextFlags)
{
    EXPECT_EQ(GroupCaptionRect(200, TSize(50, 13)), TRect(6, 0, 64, 15));
    EXPECT_EQ(GroupCaptionRect(200, TSize(0, 0)), TRect(6, 0, 14, 6));
    EXPECT_EQ(GroupCaptionRect(40, TSize(50, 13)), TRect(6, 0, 39, 15));

    const struct {
        DWORD Style;
        UINT Flags;
        TRect Text; // of a 100 x 20 static
    } statics[] = {
        {SS_LEFT, DT_WORDBREAK | DT_EXPANDTABS, TRect(0, 0, 104, 20)},
        {SS_LEFT | SS_NOPREFIX, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX, TRect(0, 0, 104, 20)},
        {SS_CENTER, DT_WORDBREAK | DT_EXPANDTABS | DT_CENTER, TRect(0, 0, 100, 20)},
        {SS_RIGHT | SS_NOPREFIX, DT_WORDBREAK | DT_EXPANDTABS | DT_RIGHT | DT_NOPREFIX, TRect(0, 0, 100, 20)},
        {SS_LEFT | SS_CENTERIMAGE, DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER, TRect(0, 0, 104, 20)},
        {SS_RIGHT | SS_CENTERIMAGE, DT_EXPANDTABS | DT_RIGHT | DT_SINGLELINE | DT_VCENTER, TRect(0, 0, 100, 20)},
    };
    for (const auto &c : statics) {
        EXPECT_EQ(StaticTextFlags(c.Style), c.Flags) << std::hex << c.Style;
        EXPECT_EQ(StaticTextRect(c.Style, 100, 20), c.Text) << std::hex << c.Style;
    }
    EXPECT_TRUE(IsDialogPanelStatic(152, 49));
    EXPECT_FALSE(IsDialogPanelStatic(152, 50));
}
