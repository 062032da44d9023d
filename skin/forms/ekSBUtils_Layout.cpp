// ekSBUtils_Layout: the geometry and state rules of the small wrappers.
#include "ekSBUtils_Layout.h"
#include <commctrl.h>
#include <algorithm>
#include <vector>

namespace ekLayout {

// ---- Push buttons --------------------------------------------------------------

int ButtonState(bool Pushed, bool Enabled, bool Focused, bool Active, bool DefaultButton)
{
    // The order of the tests sets the priority: a pushed button gives 2 even when it is disabled.
    // Enabled gates only the focus, so Active or DefaultButton gives 1 to a disabled button too.
    if (Pushed)
        return 2;
    if ((Enabled && Focused) || Active || DefaultButton)
        return 1;
    return 0;
}

TRect ButtonCaptionRect(int W, int H, TSize Text, bool Pressed)
{
    // The right and bottom edges are measured back from W and H, so an odd leftover pixel widens
    // the box instead of cutting the text. A 40 x 13 text in a 75 x 25 button gives dx 17, dy 6
    // and the box (16, 6, 60, 19).
    const int dx = (W - Text.cx) / 2;
    const int dy = (H - Text.cy) / 2;
    TRect r(dx - 1, dy, W - dx + 2, H - dy);
    if (Pressed)
        OffsetRect(r, 1, 1);
    return r;
}

int ButtonMaxCaptionWidth(int W, bool EmptyCaption, int GlyphWidth)
{
    if (EmptyCaption)
        return 0;
    // Not clamped: a button narrower than its glyph and margins gives a negative width. With W 75
    // and a 16 wide glyph the result is 73 - 18 = 55.
    int w = W - 2;
    if (GlyphWidth > 0)
        w -= GlyphWidth + 2;
    return w;
}

// ---- Glyph buttons -----------------------------------------------------------------

TRect GlyphButtonGlyphRect(int W, int H, TSize Glyph, TSize Text, int Spacing, TButtonLayout Layout,
                           bool Pressed)
{
    const int gx = Glyph.cx, gy = Glyph.cy, tx = Text.cx, ty = Text.cy;
    const int sp = gx > 0 && tx > 0 ? Spacing : 0;
    int x = 0, y = 0;
    switch (Layout) {
    // Glyph, spacing and caption are centred as one block. With W 100, glyph 16, caption 40 and
    // spacing 4 the block runs from 20 to 80: the glyph starts at 20 here, and at 64 in the
    // right-hand layout.
    case blGlyphLeft:
        x = (W - gx - tx - sp) / 2;
        y = (H - gy) / 2;
        break;
    case blGlyphRight:
        x = (W - gx + sp + tx) / 2;
        y = (H - gy) / 2;
        break;
    case blGlyphTop:
        x = (W - gx) / 2 + 1;
        y = (H - gy - ty - sp) / 2;
        break;
    case blGlyphBottom:
        x = (W - gx) / 2 + 1;
        // Measured from the bottom, mirroring the top layout. With H 60, glyph 16, caption 13 and
        // spacing 4, half the free height is 13, so y is 60 - 13 - 16 = 31.
        y = H - (H - gy - ty - sp) / 2 - gy;
        break;
    }
    if (Pressed) {
        ++x;
        ++y;
    }
    return TRect(x, y, x + gx, y + gy);
}

int GlyphButtonMaxCaptionWidth(int Width, bool EmptyCaption, int Margin, TSize Glyph, int Spacing,
                               TButtonLayout Layout)
{
    if (EmptyCaption)
        return 0;
    int w = Width - 2 * Margin;
    // A glyph above or below the caption takes none of its width.
    if ((Layout == blGlyphLeft || Layout == blGlyphRight) && Glyph.cy > 0)
        w -= Glyph.cx + Spacing;
    return w;
}

int GlyphButtonImage(int NumGlyphs, bool Enabled, bool Pressed)
{
    if (!Enabled || !Pressed || NumGlyphs < 1)
        return 0;
    // Two images give index 1 while pressed, four or more give 3, a single one stays at 0.
    return std::min(NumGlyphs, 4) - 1;
}

// ---- Check boxes and radio buttons ------------------------------------------------

bool IsRadioStyle(DWORD Style)
{
    // Only the low three bits count. BS_AUTORADIOBUTTON (9) passes because its bit 2 is clear and
    // of pattern 5 it has only bit 1. Push button styles 0 and 1 pass as well, so a true result
    // alone does not prove a radio button.
    return (Style & 3) != 3 && (Style & 2) != 2 && (Style & 5) != 5;
}

int CheckState(LRESULT ButtonState)
{
    // Tested before the checked bit, so grayed wins should both be set.
    if (ButtonState & BST_INDETERMINATE)
        return 2;
    if (ButtonState & BST_CHECKED)
        return 1;
    return 0;
}

int CheckFaceState(LRESULT ButtonState, bool Active)
{
    if (ButtonState & BST_PUSHED)
        return 2;
    if ((ButtonState & BST_FOCUS) || Active)
        return 1;
    return 0;
}

const char *CheckGlyphName(DWORD Style, int State)
{
    static const char *const Radio[] = {"RADIOUNCHECKED", "RADIOCHECKED", "BOXGRAYED"};
    static const char *const Box[] = {"BOXUNCHECKED", "BOXCHECKED", "BOXGRAYED"};
    // Keeps a state outside 0 to 2 from indexing past the name tables.
    const int s = std::clamp(State, 0, 2);
    return IsRadioStyle(Style) ? Radio[s] : Box[s];
}

TRect CheckGlyphRect(int H, TSize Glyph)
{
    const int top = (H - Glyph.cy) / 2;
    return TRect(0, top, Glyph.cx, top + Glyph.cy);
}

TRect CheckTextRect(int W, int H, int CheckWidth) { return TRect(CheckWidth + 2, 0, W - 4, H); }

// ---- Group boxes -------------------------------------------------------------------

TRect GroupCaptionRect(int W, TSize Text)
{
    // A 50 x 13 caption gives (6, 0, 64, 15). An empty one still gets a strip 8 wide and 6 high.
    TRect r(6, 0, 6 + Text.cx + 8, std::max<LONG>(4, Text.cy) + 2);
    if (r.Right > W)
        r.Right = W - 1;
    return r;
}

// ---- Up-down controls -----------------------------------------------------------------

TSpinParts SpinParts(int W, int H, int LeftOffset)
{
    // With an odd height the halves share the middle row: for H 21 they span 0 to 11 and 10 to 21.
    // SpinStates counts that row as the upper half.
    return {TRect(LeftOffset, 0, W, H / 2 + H % 2), TRect(LeftOffset, H / 2, W, H)};
}

void SpinStates(const TRect &WndRect, TPoint Cursor, bool Pressed, int &UpState, int &DownState)
{
    // Cleared first, so a cursor outside the control leaves both halves at 0.
    UpState = DownState = 0;
    if (!WndRect.Contains(Cursor))
        return;
    const int h = WndRect.Height();
    const int upperHeight = h - h / 2;
    const int state = Pressed ? 2 : 1;
    if (Cursor.Y < WndRect.Top + upperHeight)
        UpState = state;
    else
        DownState = state;
}

// ---- Tool bars ---------------------------------------------------------------------

int ToolButtonState(BYTE TbState, bool Hot, int &Offset)
{
    // Set before any return, so a disabled button never shifts its face, even with the pressed bit
    // set.
    Offset = 0;
    if (!(TbState & TBSTATE_ENABLED))
        return 0;
    if (TbState & TBSTATE_PRESSED) {
        Offset = 1;
        return 2;
    }
    return Hot ? 1 : 0;
}

TRect ToolButtonTextBox(int Width, int Height, int IconHeight, int Offset)
{
    // A 16 high icon puts the text at 16 + 2 + 2 = 20, or 21 while pressed.
    const int top = (IconHeight > 0 ? IconHeight + 2 : 0) + 2 + Offset;
    return TRect(2 + Offset, top, Width - 2 + Offset, Height - 2 + Offset);
}

TCaptionLines SplitToolCaption(const String &Text, int MaxWidth, const std::function<int(const String &)> &TextWidth)
{
    // Where each word starts and ends.
    std::vector<std::pair<size_t, size_t>> words;
    // Half-open ranges [start, i). Runs of blanks, leading and trailing ones included, yield no
    // empty words; a tab counts as part of a word.
    for (size_t i = 0; i < Text.size();) {
        if (Text[i] == ' ') {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < Text.size() && Text[i] != ' ')
            ++i;
        words.emplace_back(start, i);
    }
    if (words.size() < 2 || TextWidth(Text) <= MaxWidth)
        return {Text, String()};
    // The longest run of leading words that fits, at least one word.
    size_t fit = 1;
    // Stops short of the full word count, as the whole text is already known not to fit; this
    // keeps words[fit] valid and the second line non-empty. Each try measures the original text
    // with its inner blanks. If "Save all" fits but "Save all files" does not, fit is 2 and
    // "files" goes below. The second line is not measured and may exceed MaxWidth.
    for (size_t n = 2; n < words.size(); ++n) {
        if (TextWidth(Text.substr(words[0].first, words[n - 1].second - words[0].first)) > MaxWidth)
            break;
        fit = n;
    }
    TCaptionLines lines;
    lines.First = Text.substr(words[0].first, words[fit - 1].second - words[0].first);
    lines.Second = Text.substr(words[fit].first, words.back().second - words[fit].first);
    return lines;
}

// ---- Statics -----------------------------------------------------------------------

UINT StaticTextFlags(DWORD Style)
{
    UINT flags = DT_EXPANDTABS;
    // The type is a number in the masked bits, not a set of flags, so it is compared whole; types
    // not listed keep DrawText's default left alignment.
    switch (Style & SS_TYPEMASK) {
    case SS_CENTER:
        flags |= DT_CENTER;
        break;
    case SS_RIGHT:
        flags |= DT_RIGHT;
        break;
    default:
        break;
    }
    // A text static with SS_CENTERIMAGE shows one line in the middle of its
    // height; any other wraps its words.
    if (Style & SS_CENTERIMAGE)
        flags |= DT_SINGLELINE | DT_VCENTER;
    else
        flags |= DT_WORDBREAK;
    if (Style & SS_NOPREFIX)
        flags |= DT_NOPREFIX;
    return flags;
}

TRect StaticTextRect(DWORD Style, int W, int H)
{
    // Left-aligned text may run a little past the edge rather than wrap a
    // word that nearly fits; centred and right-aligned text keeps to the
    // window so that it stays where the dialog put it.
    const DWORD type = Style & SS_TYPEMASK;
    return TRect(0, 0, type == SS_CENTER || type == SS_RIGHT ? W : W + 4, H);
}

bool IsDialogPanelStatic(int W, int H) { return W == 152 && H == 49; }

} // namespace ekLayout
