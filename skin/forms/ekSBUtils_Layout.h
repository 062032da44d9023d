// ekSBUtils_Layout: where the small window wrappers put things. Pure
// functions of sizes, styles and states, so each rule is tested alone and
// the painters only ask and draw.
#pragma once
#include <windows.h>
#include <functional>
#include "Buttons.h"
#include "System.h"
#include "Types.h"

namespace ekLayout {

// ---- Push buttons --------------------------------------------------------------

// The face state of a push button: 2 pressed; 1 when enabled and focused,
// the manager's active control, or the default push button; else 0.
int ButtonState(bool Pushed, bool Enabled, bool Focused, bool Active, bool DefaultButton);
// Where a caption of Text's size goes in a W x H button: centred, one pixel
// wider on the left and two on the right, one pixel right and down while
// pressed.
TRect ButtonCaptionRect(int W, int H, TSize Text, bool Pressed);
// The widest a caption may wrap to: 0 for an empty caption; else W - 2, less
// the glyph's width and two pixels when there is a glyph.
int ButtonMaxCaptionWidth(int W, bool EmptyCaption, int GlyphWidth);

// ---- Glyph buttons -----------------------------------------------------------------

// Where the glyph of a glyph button goes beside its caption (Text the
// caption's size, empty for no caption); one pixel right and down while
// pressed. Spacing counts only when there are both a glyph and a caption.
TRect GlyphButtonGlyphRect(int W, int H, TSize Glyph, TSize Text, int Spacing, TButtonLayout Layout,
                           bool Pressed);
// The widest the caption of a glyph button may wrap to: 0 for an empty
// caption; else the width less both margins, and less the glyph and the
// spacing when the glyph stands beside the caption.
int GlyphButtonMaxCaptionWidth(int Width, bool EmptyCaption, int Margin, TSize Glyph, int Spacing,
                               TButtonLayout Layout);
// Which image of a glyph bitmap of NumGlyphs images shows: the first, the
// fourth (or last) while pressed, the first again when disabled (the
// disabled look dims it).
int GlyphButtonImage(int NumGlyphs, bool Enabled, bool Pressed);

// ---- Check boxes and radio buttons ------------------------------------------------

// Radio-button styles take the round glyphs: a button style none of whose
// bit patterns 3, 2 or 5 is complete (BS_RADIOBUTTON, BS_AUTORADIOBUTTON).
bool IsRadioStyle(DWORD Style);
// The check state from BM_GETSTATE: 2 grayed, 1 checked, 0 unchecked.
int CheckState(LRESULT ButtonState);
// The face state from BM_GETSTATE: 2 pushed, 1 focused or active, else 0.
int CheckFaceState(LRESULT ButtonState, bool Active);
// The name of the "GLOBALINFO" image of a check state for a button style:
// "BOXUNCHECKED", "BOXCHECKED", "BOXGRAYED", or the radio names for radio
// styles (grayed stays "BOXGRAYED").
const char *CheckGlyphName(DWORD Style, int State);
// Where the glyph of Glyph's size goes in a W x H box: at the left edge,
// centred vertically.
TRect CheckGlyphRect(int H, TSize Glyph);
// The text area right of a check glyph CheckWidth wide.
TRect CheckTextRect(int W, int H, int CheckWidth);

// ---- Group boxes -------------------------------------------------------------------

// The caption strip of a W wide group box for a caption of Text's size.
TRect GroupCaptionRect(int W, TSize Text);

// ---- Up-down controls -----------------------------------------------------------------

struct TSpinParts {
    TRect Up;
    TRect Down;
};
// The two halves of a W x H up-down control painted from x = LeftOffset:
// the upper one takes the odd pixel row.
TSpinParts SpinParts(int W, int H, int LeftOffset);
// The states of the two halves for the cursor at Cursor (screen) over the
// control at WndRect (screen): the half under the cursor is hot (1), or
// pressed (2) while the button is down; the other is 0.
void SpinStates(const TRect &WndRect, TPoint Cursor, bool Pressed, int &UpState, int &DownState);

// ---- Tool bars ---------------------------------------------------------------------

// The state of a tool button: 0 disabled, 2 pressed, 1 under the cursor,
// else 0; Offset is 1 while pressed (the face moves one pixel).
int ToolButtonState(BYTE TbState, bool Hot, int &Offset);
// The box a tool button's text is written in: below the icon when there is
// one (IconHeight > 0), else two pixels below the top; moved by Offset.
TRect ToolButtonTextBox(int Width, int Height, int IconHeight, int Offset);

// A tool button's caption on one or two lines.
struct TCaptionLines {
    String First;
    String Second; // empty: First is written alone in the whole text box
};
// Divides a caption for a text box MaxWidth wide by measured widths: a text
// that fits, or a single word, stays on one line; otherwise the first line
// takes as many whole words as fit (at least one) and the second the rest.
// Words are separated by blanks; TextWidth measures a piece of text in the
// button's font.
TCaptionLines SplitToolCaption(const String &Text, int MaxWidth, const std::function<int(const String &)> &TextWidth);

// ---- Statics -----------------------------------------------------------------------

// DrawText flags of a static's text: expanded tabs; the static's alignment
// (SS_CENTER, SS_RIGHT); one line centred in the height with SS_CENTERIMAGE,
// else word breaks; no "&" prefix processing with SS_NOPREFIX.
UINT StaticTextFlags(DWORD Style);
// The rectangle a W x H static writes its text into.
TRect StaticTextRect(DWORD Style, int W, int H);
// The fixed-size static of a platform dialog (152 x 49) whose inner area
// the dialog paints itself.
bool IsDialogPanelStatic(int W, int H);
constexpr TRect DialogPanelInner{30, 6, 120, 41};

} // namespace ekLayout
