// sGraphUtils: skinned text with contour colours, text wrappers and CutText.
#include <cstring>
#include "sGraphUtils.h"
#include "sCommonData.h"
#include "sGraphUtils_Gdi.h"
#include "sGraphUtils_Skin.h"
#include "sSkinManager.h"

using namespace sPaintGdi;

namespace {

// Draws text in the colours of a skin section, or plainly with an embossed look when disabled, and
// measures and shortens strings. The skinned path gathers a control's manager, section and font
// into one record, then draws contours and text through a single helper. The plain path shares one
// template between canvas and DC, so both place and emboss text alike. Font and brush changes stay
// on the caller's canvas.
constexpr TColor NoContour = -1;

// One DrawText of Text into a copy of R moved by (dx, dy), in Color.
void DrawIn(TCanvas *Canvas, const String &Text, const TRect &R, int dx, int dy, unsigned Flags, TColor Color)
{
    Canvas->Font()->SetColor(Color);
    TRect Place(R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy);
    Canvas->TextRect(Place, Text, Flags);
}

// The contours of the state (left, top, right, bottom, each only when it has
// a colour), then the text in the state's font colour.
void DrawContoured(TCanvas *Canvas, const String &Text, const TRect &R, unsigned Flags, const TsGeneralData &Section,
                   bool Hot)
{
    // Entry 0 is the text colour and entries 1 to 4 the contours in the order of Shift, so k = 0
    // draws Colours[1] one pixel to the left.
    const TColor *Colours = Hot ? Section.HotFontColor : Section.FontColor;
    static const int Shift[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (int k = 0; k < 4; ++k)
        if (Colours[k + 1] != NoContour)
            DrawIn(Canvas, Text, R, Shift[k][0], Shift[k][1], Flags, Colours[k + 1]);
    // Drawn last, since the shifted copies would otherwise cover the edges of the text.
    DrawIn(Canvas, Text, R, 0, 0, Flags, Colours[0]);
}

// Disabled text: 40 % font colour, 60 % section colour.
TColor DisabledColour(const TsGeneralData &Section) { return MixColors(Section.FontColor[0], Section.Color, 0.4); }

} // namespace

void WriteTextEx(TCanvas *Canvas, const char *Text, bool Enabled, TRect &R, unsigned Flags, int SkinIndex, bool Hot,
                 TObject *SkinManager)
{
    // The manager given is used even when there is no default manager.
    const TsGeneralData *Section = SkinSection(PaintManager(SkinManager), SkinIndex);
    if (!Canvas || !Section || !Text)
        return;
    Canvas->Brush()->SetStyle(bsClear);
    const String S(Text, std::strlen(Text));
    if (Enabled)
        DrawContoured(Canvas, S, R, Flags, *Section, Hot);
    else
        DrawIn(Canvas, S, R, 0, 0, Flags, DisabledColour(*Section));
}

void WriteControlText(TCanvas *Canvas, const char *Text, bool Enabled, const TRect &R, unsigned Flags,
                      const TControlText &Control, bool Hot)
{
    if (!Canvas)
        return;
    // Comes before the underline below, because assigning a font replaces its style too.
    if (Control.Font)
        Canvas->Font()->Assign(Control.Font);
    if (Hot && Control.SkinSection == "WEBBUTTON")
        Canvas->Font()->SetStyle(Canvas->Font()->Style() + TFontStyles{fsUnderline});
    TClipTo Clip(Canvas->Handle(), R);
    // A null Text still leaves the control's font assigned to the canvas.
    if (!Text)
        return;
    Canvas->Brush()->SetStyle(bsClear);
    const String S(Text, std::strlen(Text));
    const TsGeneralData *Section = SkinSection(Control.Manager, Control.SkinIndex);
    if (Enabled) {
        // A custom font keeps its own colour and gets no contours; the disabled branch below does
        // not ask for it and mixes the section's colour regardless.
        if (Section && !Control.CustomFont) {
            DrawContoured(Canvas, S, R, Flags | DT_NOCLIP, *Section, Hot);
        } else {
            TRect Place = R;
            Canvas->TextRect(Place, S, Flags | DT_NOCLIP);
        }
        return;
    }
    if (Section)
        DrawIn(Canvas, S, R, 0, 0, Flags, DisabledColour(*Section));
    else {
        TRect Place = R;
        Canvas->TextRect(Place, S, Flags);
    }
}

void WriteTextEx(TCanvas *Canvas, const char *Text, bool Enabled, TRect &R, unsigned Flags, TsCommonData *SkinData,
                 bool Hot)
{
    if (!SkinData)
        return;
    TControlText Control;
    Control.Manager = SkinData->GetSkinManager();
    Control.SkinIndex = SkinData->SkinIndex;
    Control.SkinSection = SkinData->SkinSection();
    // Without an owner control the text is drawn in whatever font the canvas already has.
    Control.Font = SkinData->FOwnerControl ? SkinData->FOwnerControl->Font() : nullptr;
    Control.CustomFont = SkinData->CustomFont();
    WriteControlText(Canvas, Text, Enabled, R, Flags, Control, Hot);
}

// The last argument is ignored: the manager comes from SkinData.
void ekWriteTextEx(TCanvas *Canvas, const char *Text, bool Enabled, TRect &R, unsigned Flags, TsCommonData *SkinData,
                   bool Hot, TObject *)
{
    WriteTextEx(Canvas, Text, Enabled, R, Flags, SkinData, Hot);
}

int ekDrawText(HDC DC, const String &Text, TRect &R, unsigned Flags)
{
    // DT_MODIFYSTRING would let DrawText write its ellipsis into the buffer, and Text is const, so
    // the flag is masked out.
    return DrawTextA(DC, Text.data(), int(Text.size()), R.AsRECT(), Flags & ~unsigned(DT_MODIFYSTRING));
}

int ekTextWidth(TCanvas *Canvas, const String &Text) { return Canvas->TextExtent(Text).cx; }

int ekTextHeight(TCanvas *Canvas, const String &Text) { return Canvas->TextExtent(Text).cy; }

TSize ekTextExtent(TCanvas *Canvas, const String &Text) { return Canvas->TextExtent(Text); }

void ekTextRect(TCanvas *Canvas, const TRect &R, int X, int Y, const String &Text) { Canvas->TextRect(R, X, Y, Text); }

void CentredText(TCanvas *Canvas, const TRect &T, const String &Text)
{
    Canvas->TextRect(T, T.Left, T.Top + (T.Height() - Canvas->TextHeight(Text)) / 2, Text);
}

String CutText(TCanvas *Canvas, const String &Text, int MaxWidth)
{
    if (MaxWidth < 1)
        return String();
    // Without a canvas nothing can be measured, so the text comes back whole.
    if (!Canvas || Text.empty() || Canvas->TextWidth(Text) <= MaxWidth)
        return Text;
    // The longest start that fits with "..." behind it. Widths grow with the
    // length, so a binary search finds what dropping characters one by one
    // from the end would.
    std::size_t Fits = 0, TooLong = Text.size();
    // TooLong never fits and Fits does, except for its untested start at 0. With 10 characters of
    // which 6 fit, the pair goes (0, 10), (5, 10), (5, 7), (6, 7) and stops.
    while (TooLong - Fits > 1) {
        const std::size_t Mid = (Fits + TooLong) / 2;
        if (Canvas->TextWidth(Text.substr(0, Mid) + "...") <= MaxWidth)
            Fits = Mid;
        else
            TooLong = Mid;
    }
    // When not even one character fits with the dots, the result is empty rather than bare dots.
    return Fits == 0 ? String() : Text.substr(0, Fits) + "...";
}

TRect FitTextRect(const TRect &R, TSize Size, unsigned Flags)
{
    LONG Left;
    // DT_CENTER wins over DT_RIGHT. A 40 wide text in a 100 wide R starts 30 from the left; one
    // wider than R sticks out on both sides.
    if (Flags & DT_CENTER)
        Left = R.Left + (R.Width() - Size.cx) / 2;
    else if (Flags & DT_RIGHT)
        Left = R.Right - Size.cx;
    else
        Left = R.Left;
    // Vertical centring applies whatever Flags say.
    const LONG Top = R.Top + (R.Height() - Size.cy) / 2;
    return TRect(Left, Top, Left + Size.cx, Top + Size.cy);
}

namespace {

// The part WriteText and WriteTextOnDC share: where the text goes, and the
// embossed look. SetColour sets the text colour, Draw draws at a rectangle.
template <typename FSetColour, typename FDraw>
void PlainText(TRect &R, TSize Size, bool Enabled, unsigned Flags, FSetColour SetColour, FDraw Draw)
{
    TRect Place = R;
    // Size is measured as a single line, so it cannot place wrapped text; that is drawn in R as
    // given, and R stays unchanged.
    if (!(Flags & DT_WORDBREAK)) {
        Place = FitTextRect(R, Size, Flags);
        // Hands the caller the area used, with a pixel around it that takes in the highlight's
        // shift: (10, 5, 50, 19) becomes (9, 4, 51, 20).
        R = TRect(Place.Left - 1, Place.Top - 1, Place.Right + 1, Place.Bottom + 1);
    }
    // Enabled text never calls SetColour and keeps the colour already set.
    if (Enabled) {
        Draw(Place);
        return;
    }
    // The highlight goes first, one pixel down and right, so that the shadow text lies over it.
    SetColour(clBtnHighlight);
    Draw(TRect(Place.Left + 1, Place.Top + 1, Place.Right + 1, Place.Bottom + 1));
    SetColour(clBtnShadow);
    Draw(Place);
}

} // namespace

void WriteText(TCanvas *Canvas, const char *Text, bool Enabled, TRect &R, unsigned Flags)
{
    if (!Canvas || !Text)
        return;
    const String S(Text, std::strlen(Text));
    Canvas->Brush()->SetStyle(bsClear);
    PlainText(
        R, Canvas->TextExtent(S), Enabled, Flags, [Canvas](TColor C) { Canvas->Font()->SetColor(C); },
        [&](TRect Place) { Canvas->TextRect(Place, S, Flags); });
}

void WriteTextOnDC(HDC DC, const char *Text, bool Enabled, TRect &R, unsigned Flags)
{
    if (!DC || !Text)
        return;
    const int Len = int(std::strlen(Text));
    SetBkMode(DC, TRANSPARENT);
    SIZE Size{};
    GetTextExtentPoint32A(DC, Text, Len, &Size);
    // Read before PlainText, whose disabled branch sets two other colours, so that the caller's
    // text colour can be put back.
    const COLORREF Old = GetTextColor(DC);
    PlainText(
        R, TSize{Size.cx, Size.cy}, Enabled, Flags, [DC](TColor C) { SetTextColor(DC, COLORREF(ColorToRGB(C))); },
        [&](TRect Place) { DrawTextA(DC, Text, Len, Place.AsRECT(), Flags); });
    SetTextColor(DC, Old);
}
