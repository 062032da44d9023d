// sColorDialog: see the header.
#include "sColorDialog.h"

#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "ExtCtrls.h"
#include "TypInfo.h"
#include "ekPathDialog.h"
#include "ekShellCtrls_Scopes.h"
#include "sBitBtn.h"
#include "sCurrencyEdit.h"
#include "sDialogs.h"
#include "sDialogStrings.h"
#include "sGraphUtils.h"
#include "sLabel.h"
#include "sMaskEdit.h"
#include "sPanel.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"
#include "sSpeedButton.h"

using ekShellDetail::FlagScope;

namespace {

// Lets the user choose a colour through a hue and saturation area, a value strip, number fields,
// two palettes or a pick from the screen. Input ends in SetCurrentColor, which starts from a
// finished colour, or for the area in SetInternalColor, which starts from hue and saturation; both
// then bring the other controls into line. internalColor_ is the full-brightness colour the strip
// is built from and gradY_ the marker's row on it. While code writes the fields, colorChanging_
// silences their change handlers; the flags per field group keep the text being typed untouched,
// and useCoords_ holds hue and saturation while the strip is dragged.
constexpr UINT StrAddToCustom = 58930;
constexpr UINT StrDefineColors = 58931;
constexpr UINT StrMainPalette = 58932;
constexpr UINT StrAdditional = 58933;
constexpr UINT StrColor = 58934;
constexpr UINT StrRed = 58935;
constexpr UINT StrGreen = 58936;
constexpr UINT StrBlue = 58937;
constexpr UINT StrHex = 58938;
constexpr UINT StrDecimal = 58939;

// The marker's column right of the strip, and the rows it spans beyond it.
constexpr int MarkerColumn = 20;
// PaintMarker reaches 4 rows above and below its own row, so at either end of the strip the marker
// sticks out by that much.
constexpr int MarkerMargin = 5;
// The width of the column the pointer is held in while the strip is dragged.
constexpr int MarkerDragWidth = 8;

TsColor ToTs(TColor C)
{
    // TColor keeps red in its lowest byte: 0x00C08040 gives R 0x40, G 0x80 and B 0xC0.
    const auto v = std::uint32_t(C);
    return TsColor{std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

// The fourth byte is dropped, so the result is a plain RGB value.
TColor FromTs(TsColor C) { return TColor(C.R | C.G << 8 | C.B << 16); }

// Returns a reference, so the loops over the three channels can write through it as well as read.
std::uint8_t &Channel(TsColor &C, int I) { return I == 0 ? C.R : I == 1 ? C.G : C.B; }

// A channel accumulator as a byte: rounded (halves to even), held in 0..255.
std::uint8_t ChannelByte(double Acc) { return std::uint8_t(std::clamp(std::nearbyint(Acc), 0.0, 255.0)); }

TRect ScreenRectOf(TControl *Control, int Width, int Height, int DX = 0, int DY = 0)
{
    // ClipCursor wants screen coordinates; DX and DY shift the rectangle's start within the
    // control.
    const TPoint p = Control->ClientToScreen(TPoint(DX, DY));
    return TRect(p.X, p.Y, p.X + Width, p.Y + Height);
}

} // namespace

// ---- the value strip and the HSV area ------------------------------------------------------

TsColor ColorDialogGradToColor(TsColor Internal, int H, int Y)
{
    const TsColor white{255, 255, 255, 0};
    // Rows 0 to H - 2 have a colour of the strip; any other row, the last one included, gives
    // white.
    if (H <= 0 || Y < 0 || Y > H - 2)
        return white;
    const double h2 = H / 2.0;
    // The strip is two ramps: rows before this one run from white to Internal, the rest on to
    // black. With H = 200, rows 0 to 98 form the upper ramp and 99 to 198 the lower.
    const int first = (H - 1) / 2;
    double acc[3] = {255.0, 255.0, 255.0};
    double step[3];
    for (int c = 0; c < 3; ++c)
        step[c] = (255 - Channel(Internal, c)) / h2;
    TsColor row = Internal;
    row.A = 0;
    for (int y = 0; y < first; ++y) {
        for (int c = 0; c < 3; ++c) {
            // The step is taken before the row is read, so row y lies y + 1 steps below white. The
            // sum is kept as a double and rounded per row, so rounding errors do not add up.
            acc[c] -= step[c];
            Channel(row, c) = ChannelByte(acc[c]);
        }
        if (y == Y) {
            // The ends of the upper half are white and the pure colour.
            for (int c = 0; c < 3; ++c) {
                std::uint8_t &b = Channel(row, c);
                // Closes the small gap the steps leave. With H = 300 and a pure channel of 0, row
                // 148 comes to 255 - 149 * 1.7 = 1.7, is rounded to 2 and set to 0.
                b = b < 3 ? 0 : b > 253 ? 255 : b;
            }
            return row;
        }
    }
    // The way to black is measured from the colour the upper ramp reached. A channel at 255 with H
    // = 200 falls by 2.55 a row and reaches 0 at row 198.
    for (int c = 0; c < 3; ++c)
        step[c] = Channel(first > 0 ? row : Internal, c) / h2;
    for (int y = first; y <= H - 2; ++y) {
        for (int c = 0; c < 3; ++c) {
            acc[c] -= step[c];
            Channel(row, c) = ChannelByte(acc[c]);
        }
        if (y == Y)
            return row;
    }
    return white;
}

int ColorDialogColorRow(TsColor Internal, int H, TsColor C)
{
    // The reverse of ColorDialogGradToColor: walks the same two ramps and returns the row whose
    // colour is closest to C.
    if (H <= 0)
        return 0;
    // At least 1, since a strip one row high would otherwise divide by zero.
    const int half = std::max(H / 2, 1);
    const int first = (H - 1) / 2;
    double acc[3] = {255.0, 255.0, 255.0};
    double step[3];
    for (int c = 0; c < 3; ++c)
        step[c] = (255 - Channel(Internal, c)) / double(half);
    int nearest = 0;
    double nearestDistance = 1e9;
    for (int y = 0; y < H; ++y) {
        if (y == first)
            for (int c = 0; c < 3; ++c)
                step[c] = Channel(Internal, c) / double(half);
        double distance = 0;
        for (int c = 0; c < 3; ++c) {
            // For pure red and H = 200, the colour (255, 128, 128) is met at row 49: green and
            // blue stand at 255 - 50 * 2.55 = 127.5 there.
            acc[c] -= step[c];
            distance = std::max(distance, std::fabs(Channel(C, c) - acc[c]));
        }
        // The distance is that of the worst channel, and the first row under 2 is taken. A full
        // ramp over 100 rows moves 2.55 a row, so a colour lying on it is within 1.3 of some row.
        if (distance < 2)
            return y;
        // A colour the strip does not hold: the marker goes to the row
        // nearest to it, not to the top.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = y;
        }
    }
    return nearest;
}

void ColorDialogPaintStrip(TBitmap *Bmp, TsColor Internal)
{
    const int w = Bmp->Width(), h = Bmp->Height();
    if (w <= 0 || h <= 0)
        return;
    // The loop below writes three bytes per pixel, so the format must be set before ScanLine is
    // asked for.
    Bmp->SetPixelFormat(pf24bit);
    const int half = std::max(h / 2, 1);
    const int first = (h - 1) / 2;
    double acc[3] = {255.0, 255.0, 255.0};
    double step[3];
    for (int c = 0; c < 3; ++c)
        step[c] = (255 - Channel(Internal, c)) / double(half);
    TsColor row = Internal;
    for (int y = 0; y < h; ++y) {
        // At the middle the ramp turns: from here on each channel falls towards black, starting
        // from the colour just reached.
        if (y == first)
            for (int c = 0; c < 3; ++c)
                step[c] = Channel(first > 0 ? row : Internal, c) / double(half);
        for (int c = 0; c < 3; ++c) {
            acc[c] -= step[c];
            Channel(row, c) = ChannelByte(acc[c]);
        }
        auto *line = static_cast<std::uint8_t *>(Bmp->ScanLine(y));
        for (int x = 0; x < w; ++x) {
            // A 24-bit bitmap stores blue first.
            line[3 * x] = row.B;
            line[3 * x + 1] = row.G;
            line[3 * x + 2] = row.R;
        }
    }
    // The pixels were written past the canvas, so the bitmap has to be told that it changed.
    Bmp->Modified();
}

void ColorDialogPaintArea(TBitmap *Bmp)
{
    const int w = Bmp->Width(), h = Bmp->Height();
    if (w <= 0 || h <= 0)
        return;
    Bmp->SetPixelFormat(pf24bit);
    for (int y = 0; y < h; ++y) {
        auto *line = static_cast<std::uint8_t *>(Bmp->ScanLine(y));
        // Hue runs from left to right, saturation falls from 1 at the top. The value sinks towards
        // 2/3 for display alone: at y = 100 of 200, s is 0.5 and v is 0.83, while SetInternalColor
        // takes the same spot at value 1.
        const double s = 1 - double(y) / h;
        const double v = 1 - double(y) / (3.0 * h);
        for (int x = 0; x < w; ++x) {
            const TsColor c = Hsv2Rgb(x * 360.0 / w, s, v);
            line[3 * x] = c.B;
            line[3 * x + 1] = c.G;
            line[3 * x + 2] = c.R;
        }
    }
    Bmp->Modified();
}

// ---- the form --------------------------------------------------------------------------------

TsColorDialogForm::TsColorDialogForm(TComponent *AOwner) : TForm(AOwner) {}

// The pointer's confinement holds for the whole desktop, so it must not outlive a form destroyed
// during a drag.
TsColorDialogForm::~TsColorDialogForm() { ReleaseConfinement(); }

void TsColorDialogForm::InitLngCaptions()
{
    sBitBtn1->SetCaption(ResourceString(StrOk, "OK"));
    sBitBtn2->SetCaption(ResourceString(StrCancel, "Cancel"));
    sBitBtn3->SetCaption(ResourceString(StrAddToCustom, "Add to custom colors set"));
    sBitBtn4->SetCaption(ResourceString(StrDefineColors, "Define colors"));
    sBitBtn5->SetCaption(ResourceString(StrHelp, "&Help"));
    sLabel1->SetCaption(ResourceString(StrMainPalette, "Main palette :"));
    sLabel2->SetCaption(ResourceString(StrAdditional, "Additional colors :"));
    SetCaption(ResourceString(StrColor, "Color"));
    sREdit->BoundLabel()->SetText(ResourceString(StrRed, "Red :"));
    sGEdit->BoundLabel()->SetText(ResourceString(StrGreen, "Green :"));
    sBEdit->BoundLabel()->SetText(ResourceString(StrBlue, "Blue :"));
    sEditHex->BoundLabel()->SetText(ResourceString(StrHex, "Hex - "));
    sEditDecimal->BoundLabel()->SetText(ResourceString(StrDecimal, "Decimal - "));
}

// ---- life ------------------------------------------------------------------------------------

void TsColorDialogForm::FormCreate(TObject *)
{
    currCustomIndex_ = 0;
    CreateExtBmp();
    // Assign copies the picture, so the local bitmap may go at the end of this method.
    TBitmap glyph;
    PaintColorPickerGlyph(&glyph);
    sSpeedButton1->Glyph()->Assign(&glyph);
}

void TsColorDialogForm::FormShow(TObject *)
{
    // The dialog's colour may be a system colour constant; it is turned into RGB before its bytes
    // are split. Without a dialog the form starts on black.
    SetCurrentColor(ColorToRGB(dialog_ ? dialog_->Color() : TColor(clBlack)));
    // Comes after the colour is set, so a handler finds the controls filled.
    if (dialog_)
        dialog_->DoShow();
}

void TsColorDialogForm::FormClose(TObject *, TCloseAction &)
{
    ReleaseConfinement();
    // ColorPanelPaint tests for the bitmap, so a late paint finds nothing to copy and goes on.
    extBmp_.reset();
}

void TsColorDialogForm::CreateExtBmp()
{
    const int w = ColorPanel->Width(), h = ColorPanel->Height();
    extBmp_.reset(CreateBmp24(w, h));
    // The area depends on its size alone, and each of its pixels is a
    // conversion from HSV: it is worked out once per size and copied into
    // the bitmap of every form opened afterwards.
    static std::vector<std::uint8_t> area;
    static int areaWidth = 0, areaHeight = 0;
    // Counts the pixels' bytes without the padding of bitmap lines: 101 pixels make 303 bytes,
    // while the bitmap's line takes 304. That is why the copies go line by line.
    const std::size_t row = std::size_t(std::max(w, 0)) * 3;
    // One size is remembered; another size is worked out and replaces it. A panel without an area
    // is not stored.
    if (w <= 0 || h <= 0 || w != areaWidth || h != areaHeight) {
        ColorDialogPaintArea(extBmp_.get());
        if (w <= 0 || h <= 0)
            return;
        area.resize(row * std::size_t(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(area.data() + row * std::size_t(y), extBmp_->ScanLine(y), row);
        areaWidth = w;
        areaHeight = h;
        return;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(extBmp_->ScanLine(y), area.data() + row * std::size_t(y), row);
    extBmp_->Modified();
}

void TsColorDialogForm::RepaintPanel(TsPanel *Panel)
{
    // Marks the panel's skin image as out of date; otherwise the repaint could show the old
    // picture again.
    Panel->SkinData()->BGChanged = true;
    Panel->Repaint();
}

void TsColorDialogForm::ReleaseConfinement()
{
    // The flag limits this to a confinement set by this form, and makes a second call do nothing.
    if (confined_) {
        ClipCursor(nullptr);
        confined_ = false;
    }
}

// ---- the current colour ----------------------------------------------------------------------

void TsColorDialogForm::SetCurrentColor(TColor C)
{
    // The setters below raise the fields' change events; with this flag up SetColorFromEdit
    // ignores them.
    FlagScope changing(colorChanging_);
    SelectedPanel->SetColor(C);
    SelectedPanel->SkinData()->Invalidate();
    const TsColor c = ToTs(C);
    // During a strip drag hue and saturation are kept: black or a grey has no hue, so working them
    // out from the colour would lose the strip's own.
    if (!useCoords_) {
        selectedHsv_ = Rgb2Hsv(c);
        internalColor_ = Hsv2Rgb(selectedHsv_.H, selectedHsv_.S, 1);
    }
    if (!hsvChanging_) {
        sHEdit->SetValue(selectedHsv_.H);
        if (useCoords_) {
            const int h = GradPanel->Height();
            // Below the middle the value falls, above it the saturation does. With a height of
            // 200, row 150 shows a value of 50; at a saturation of 0.8, row 49 shows 80 * 2 / 200
            // * 50 = 40.
            const int half = std::max(h / 2, 1);
            if (gradY_ >= half)
                sVEdit->SetValue((1 - std::abs(half - gradY_) / double(half)) * 100);
            else
                sSEdit->SetValue(selectedHsv_.S * 100 * 2 / h * (gradY_ + 1));
        } else {
            sSEdit->SetValue(selectedHsv_.S * 100);
            sVEdit->SetValue(selectedHsv_.V * 100);
        }
    }
    // The group of fields being typed in is left alone, so the text does not change under the
    // user's hands.
    if (!rgbChanging_) {
        sREdit->SetValue(c.R);
        sGEdit->SetValue(c.G);
        sBEdit->SetValue(c.B);
    }
    if (!decChanging_)
        sEditDecimal->SetText(IntToStr(int(C & 0xFFFFFF)));
    if (!hexChanging_) {
        char text[8];
        // The field reads red first while TColor keeps red lowest, hence the swap: clRed,
        // 0x0000FF, is shown as FF0000. Six digits and the closing zero fit the buffer.
        std::snprintf(text, sizeof text, "%06X", unsigned(SwapColor(int(C & 0xFFFFFF))) & 0xFFFFFF);
        sEditHex->SetText(text);
    }
    // The ring's place in the area: on a panel of 256 by 200, a hue of 180 and a saturation of
    // 0.25 give the point (128, 150).
    if (!useCoords_)
        colorCoord_ = TPoint(ColorPanel->Width() * selectedHsv_.H / 360,
                             int(std::nearbyint((1 - selectedHsv_.S) * ColorPanel->Height())));
    // Needs the new internalColor_ and the new colour of SelectedPanel, as it looks that colour up
    // on the strip.
    SetMarker();
    ExitPanels();
}

void TsColorDialogForm::SetInternalColor(int H, double S)
{
    // Works the other way round from SetCurrentColor: hue and saturation are given, the marker
    // keeps its row, and the colour is read from the new strip at that row.
    FlagScope changing(colorChanging_);
    selectedHsv_.H = H;
    selectedHsv_.S = S;
    internalColor_ = Hsv2Rgb(H, S, 1);
    sHEdit->SetValue(H);
    sSEdit->SetValue(S * 100);
    const int half = std::max(GradPanel->Height() / 2, 1);
    // In the upper half of the strip the value is full; below the middle it falls to 0, as in
    // SetCurrentColor.
    sVEdit->SetValue(gradY_ >= half ? (1 - std::abs(half - gradY_) / double(half)) * 100 : 100);
    RepaintPanel(GradPanel);
    // GradToColor builds on internalColor_, which therefore has to be set above.
    const TColor c = GradToColor(gradY_);
    const TsColor t = ToTs(c);
    sREdit->SetValue(t.R);
    sGEdit->SetValue(t.G);
    sBEdit->SetValue(t.B);
    sEditDecimal->SetText(IntToStr(int(c)));
    char text[8];
    std::snprintf(text, sizeof text, "%06X", unsigned(SwapColor(int(c))) & 0xFFFFFF);
    sEditHex->SetText(text);
    SelectedPanel->SetColor(c);
    SelectedPanel->SkinData()->Invalidate();
    colorCoord_ = TPoint(ColorPanel->Width() * H / 360, int(std::nearbyint((1 - S) * ColorPanel->Height())));
    ExitPanels();
}

void TsColorDialogForm::SetColorFromEdit(TColor C, bool &Flag)
{
    // The field was changed by code and not by typing; going on would start a second change inside
    // the first.
    if (colorChanging_)
        return;
    {
        // Flag is the one of the field group that was edited, so SetCurrentColor skips writing
        // that group.
        FlagScope raised(Flag);
        SetCurrentColor(C);
        MainPal->SetItemIndex(-1);
    }
    // The ring has to move to the new hue and saturation.
    RepaintPanel(ColorPanel);
}

TColor TsColorDialogForm::GradToColor(int Y) const
{
    return FromTs(ColorDialogGradToColor(internalColor_, GradPanel->Height(), Y));
}

int TsColorDialogForm::GetColorCoord(TColor C) const
{
    return ColorDialogColorRow(internalColor_, GradPanel->Height(), ToTs(C));
}

// ---- the fields ------------------------------------------------------------------------------

void TsColorDialogForm::sEditHexKeyPress(TObject *, char &Key)
{
    // Backspace passes too: the masked edit erases with it as a typed key.
    const bool pass = Key == 8 || Key == 13 || Key == 27 || (Key >= '0' && Key <= '9') ||
                      (Key >= 'A' && Key <= 'F') || (Key >= 'a' && Key <= 'f');
    // A key of 0 is dropped. Enter and Escape are let through together with Backspace and the hex
    // digits.
    if (!pass)
        Key = 0;
}

void TsColorDialogForm::sEditHexChange(TObject *)
{
    // Reading stops at the first space, so blanks left in the masked field do not reach the
    // conversion.
    const String word = ExtractWord(1, sEditHex->Text(), TekCharSet{' '});
    // The typed order is red first: FF0000 becomes the TColor 0x0000FF.
    SetColorFromEdit(TColor(SwapColor(int(ekUtils::HexToInt(word) & 0xFFFFFF))), hexChanging_);
}

void TsColorDialogForm::sEditDecimalChange(TObject *)
{
    SetColorFromEdit(TColor(sEditDecimal->AsInteger() & 0xFFFFFF), decChanging_);
}

void TsColorDialogForm::sREditChange(TObject *)
{
    // Reads the three fields together, whichever of them changed. The mask wraps and does not
    // limit: 300 would become 44.
    const int r = sREdit->AsInteger() & 0xFF, g = sGEdit->AsInteger() & 0xFF, b = sBEdit->AsInteger() & 0xFF;
    SetColorFromEdit(TColor(r | g << 8 | b << 16), rgbChanging_);
}

void TsColorDialogForm::sHEditChange(TObject *)
{
    // Saturation and value are shown as percentages, while Hsv2Rgb takes them from 0 to 1.
    const TsColor c = Hsv2Rgb(sHEdit->AsInteger(), sSEdit->Value() / 100, sVEdit->Value() / 100);
    SetColorFromEdit(FromTs(c), hsvChanging_);
}

// ---- the palettes ----------------------------------------------------------------------------

void TsColorDialogForm::MainPalChange(TObject *Sender)
{
    // Serves both palettes; the sender tells which one. ExitPanels sets an index of -1, which is
    // turned away here.
    auto *pal = dynamic_cast<TsColorsPanel *>(Sender);
    if (!pal || pal->ItemIndex() < 0 || pal->ItemIndex() >= pal->Count())
        return;
    // A custom cell not filled yet is no colour to take.
    if (pal == AddPal && pal->Colors()->Strings(pal->ItemIndex()) == "FFFFFF")
        return;
    // Reaches ExitPanels, which clears the other palette's selection if its colour differs.
    SetCurrentColor(pal->ColorValue());
    RepaintPanel(ColorPanel);
}

void TsColorDialogForm::ExitPanels()
{
    // A selected cell stays selected only while it has the current colour.
    const TColor current = SelectedPanel->Color();
    if (MainPal->ItemIndex() >= 0 && MainPal->ColorValue() != current)
        MainPal->SetItemIndex(-1);
    if (AddPal->ItemIndex() >= 0 && AddPal->ColorValue() != current) {
        // The custom cell just left is remembered, so that sBitBtn3Click puts the next colour into
        // it.
        currCustomIndex_ = AddPal->ItemIndex();
        AddPal->SetItemIndex(-1);
    }
}

void TsColorDialogForm::MainPalDblClick(TObject *) { sBitBtn1Click(sBitBtn1); }

void TsColorDialogForm::AddPalDblClick(TObject *) { sBitBtn1Click(sBitBtn1); }

void TsColorDialogForm::sBitBtn3Click(TObject *)
{
    const String text = sEditHex->Text();
    TStrings *colors = AddPal->Colors();
    if (colors->Count() == 0)
        return;
    if (AddPal->ItemIndex() == -1) {
        // The next cell, after the last the first again.
        if (currCustomIndex_ < 0 || currCustomIndex_ >= colors->Count())
            currCustomIndex_ = 0;
        colors->SetStrings(currCustomIndex_, text);
        // With 16 cells, the index after 15 is 0.
        currCustomIndex_ = (currCustomIndex_ + 1) % colors->Count();
    } else {
        // A selected cell is overwritten in place, and the running index does not move.
        colors->SetStrings(AddPal->ItemIndex(), text);
    }
    // The cells were changed as text; the panel has to build its colours from them before it is
    // drawn.
    AddPal->GenerateColors();
    AddPal->SkinData()->Invalidate();
}

// ---- the buttons -----------------------------------------------------------------------------

void TsColorDialogForm::sBitBtn1Click(TObject *) { SetModalResult(mrOk); }

void TsColorDialogForm::sBitBtn2Click(TObject *) { SetModalResult(mrCancel); }

void TsColorDialogForm::sBitBtn4Click(TObject *)
{
    // Widens the form up to its largest allowed width, which uncovers its right part. It is not
    // narrowed again here, so the button has done its work.
    SetWidth(Constraints()->MaxWidth());
    sBitBtn4->SetEnabled(false);
}

void TsColorDialogForm::sBitBtn5Click(TObject *)
{
    if (Application && dialog_)
        Application->HelpContext(dialog_->HelpContext());
}

// ---- the marker --------------------------------------------------------------------------------

TRect TsColorDialogForm::MarkerRect()
{
    // From the strip's right edge to the form's; the 4 extra rows take the marker's lower half
    // when it stands at the bottom.
    return TRect(GradPanel->Left() + GradPanel->Width(), 0, ClientWidth(),
                 GradPanel->Top() + GradPanel->Height() + 4);
}

TColor TsColorDialogForm::MarkerColor()
{
    // Black, or on a skinned form the colour of its text: a black marker
    // would vanish on a dark skin.
    TsCommonData *sd = sSkinProvider1 ? sSkinProvider1->SkinData() : nullptr;
    if (sd && sd->Skinned())
        if (const TsGeneralData *section = sd->Section())
            return ColorToRGB(section->FontColor[0]);
    return clBlack;
}

void TsColorDialogForm::PaintMarker(int X, int Y)
{
    TCanvas *canvas = Canvas();
    const TColor color = MarkerColor();
    // Draws a triangle pointing left at the strip: the column X + 1 gets one pixel, and each
    // further column two more, up to nine at X + 5.
    for (int k = 0; k <= 4; ++k)
        for (int x = X + 1 + k; x <= X + 5; ++x) {
            canvas->SetPixel(x, Y - k, color);
            canvas->SetPixel(x, Y + k, color);
        }
}

void TsColorDialogForm::FormPaint(TObject *)
{
    const int x = GradPanel->Left() + GradPanel->Width();
    const int top = GradPanel->Top() - MarkerMargin;
    // Painted into the skin's image of the form: the column is kept clean
    // first, so that the marker can move without the image being made again.
    TsCommonData *sd = sSkinProvider1 ? sSkinProvider1->SkinData() : nullptr;
    TBitmap *cache = sd && sd->Skinned() ? sd->FCacheBmp.get() : nullptr;
    const HDC dc = Canvas()->Handle();
    // The clean column is copied only when this paint goes into the skin's image, and before the
    // marker is drawn, so the copy holds no marker.
    if (cache && dc == cache->Canvas()->Handle()) {
        // The place is kept in device pixels, because RedrawMarkerRect later writes to the image
        // without the origin that is in force during this paint.
        POINT at{x, top};
        LPtoDP(dc, &at, 1);
        markerBg_.reset(CreateBmp24(MarkerColumn, GradPanel->Height() + 2 * MarkerMargin));
        BitBlt(markerBg_->Canvas()->Handle(), 0, 0, markerBg_->Width(), markerBg_->Height(), cache->Canvas()->Handle(),
               at.x, at.y, SRCCOPY);
        markerBgAt_ = TPoint(at.x, at.y);
        // Notes which image the copy came from; once the skin makes another one, the copy no
        // longer fits.
        markerBgOf_ = cache;
    }
    PaintMarker(x, GradPanel->Top() + gradY_);
}

void TsColorDialogForm::SetMarker()
{
    RepaintPanel(GradPanel);
    // The row is found from the colour and not from the pointer, so it may differ by a little from
    // the row that was clicked.
    gradY_ = GetColorCoord(SelectedPanel->Color());
    RedrawMarkerRect(true);
}

void TsColorDialogForm::RedrawMarkerRect(bool Erase)
{
    if (!HandleAllocated())
        return;
    TsCommonData *sd = sSkinProvider1 ? sSkinProvider1->SkinData() : nullptr;
    TBitmap *cache = sd && sd->Skinned() ? sd->FCacheBmp.get() : nullptr;
    // The shortcut needs a copy taken from this very image and an image that is not about to be
    // remade; otherwise the form is painted in the usual way.
    if (cache && markerBg_ && markerBgOf_ == cache && !sd->BGChanged) {
        // The clean column back into the image, the marker at its new row.
        HDC dc = cache->Canvas()->Handle();
        BitBlt(dc, markerBgAt_.X, markerBgAt_.Y, markerBg_->Width(), markerBg_->Height(),
               markerBg_->Canvas()->Handle(), 0, 0, SRCCOPY);
        const int x = GradPanel->Left() + GradPanel->Width();
        const int top = GradPanel->Top() - MarkerMargin;
        TCanvas *canvas = Canvas();
        const HDC own = canvas->HandleAllocated() ? canvas->Handle() : nullptr;
        // The form's canvas borrows the image's device context, so PaintMarker can be used
        // unchanged; its own handle is put back below.
        canvas->SetHandle(dc);
        // Shifts the origin so that form coordinates land on the column's place in the image: with
        // x = 300 and the column at 310 the origin is -10, and 300 is drawn at 310.
        SetWindowOrgEx(dc, x - markerBgAt_.X, top - markerBgAt_.Y, nullptr);
        PaintMarker(x, GradPanel->Top() + gradY_);
        // The next BitBlt into the image counts from an origin of 0.
        SetWindowOrgEx(dc, 0, 0, nullptr);
        canvas->SetHandle(own);
        // The image is complete already, so erasing the background first would gain nothing.
        Erase = false;
    }
    const TRect r = MarkerRect();
    RECT rr{r.Left, r.Top, r.Right, r.Bottom};
    // Painted at once and not at the next idle moment, so the marker keeps up with a drag.
    RedrawWindow(WindowHandle(), &rr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | (Erase ? RDW_ERASE : 0));
}

bool TsColorDialogForm::InMarkerColumn(int X, int Y, TPoint &StripPoint)
{
    TRect r = MarkerRect();
    // The painted column is taller than the strip; clicks count only beside the strip's own rows.
    r.Top = GradPanel->Top();
    r.Bottom = GradPanel->Top() + GradPanel->Height();
    // Given relative to the strip's right edge and top, and set even when the answer is false.
    StripPoint = TPoint(X - GradPanel->Left() - GradPanel->Width(), Y - GradPanel->Top());
    return r.Contains(TPoint(X, Y));
}

void TsColorDialogForm::FormMouseDown(TObject *, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The column beside the strip acts as part of it. The strip's handlers use just the row.
    if (TPoint p; InMarkerColumn(X, Y, p))
        GradPanelMouseDown(GradPanel, Button, Shift, p.X, p.Y);
}

void TsColorDialogForm::FormMouseMove(TObject *, TShiftState Shift, int X, int Y)
{
    if (TPoint p; InMarkerColumn(X, Y, p))
        GradPanelMouseMove(GradPanel, Shift, p.X, p.Y);
}

void TsColorDialogForm::FormMouseUp(TObject *, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (TPoint p; InMarkerColumn(X, Y, p))
        GradPanelMouseUp(GradPanel, Button, Shift, p.X, p.Y);
}

// ---- the HSV area ----------------------------------------------------------------------------

void TsColorDialogForm::PaintCursor(int X, int Y, TCanvas *Canvas)
{
    // A black ring around a white one shows on every colour.
    Canvas->Brush()->SetStyle(bsClear);
    // The brush is clear, so the colour under the ring stays visible.
    Canvas->Pen()->SetColor(clBlack);
    Canvas->Ellipse(X - 5, Y - 5, X + 5, Y + 5);
    Canvas->Pen()->SetColor(clWhite);
    Canvas->Ellipse(X - 4, Y - 4, X + 4, Y + 4);
}

void TsColorDialogForm::ColorPanelPaint(TObject *, TCanvas *Canvas)
{
    if (extBmp_)
        BitBlt(Canvas->Handle(), 0, 0, extBmp_->Width(), extBmp_->Height(), extBmp_->Canvas()->Handle(), 0, 0,
               SRCCOPY);
    // During a drag the mouse pointer marks the spot, and the ring is left out until the button is
    // released.
    if (exPressed_)
        return;
    if (useCoords_)
        PaintCursor(colorCoord_.X, colorCoord_.Y, Canvas);
    else
        PaintCursor(ColorPanel->Width() * selectedHsv_.H / 360,
                    int(std::nearbyint((1 - selectedHsv_.S) * ColorPanel->Height())), Canvas);
}

void TsColorDialogForm::ColorPanelMouseDown(TObject *, TMouseButton, TShiftState, int X, int Y)
{
    if (ColorPanel->CanFocus())
        ColorPanel->SetFocus();
    // Set before the repaint below, which thereby removes the ring.
    exPressed_ = true;
    const int w = std::max(ColorPanel->Width(), 1), h = std::max(ColorPanel->Height(), 1);
    // The right and bottom edges are included, so hue 360 and saturation 0 can be reached.
    X = std::clamp(X, 0, w);
    Y = std::clamp(Y, 0, h);
    // On a panel 256 wide, X = 64 gives a hue of 90; a quarter of the way down the saturation is
    // 0.75.
    SetInternalColor(int(std::nearbyint(X * 360.0 / w)), 1 - double(Y) / h);
    RepaintPanel(ColorPanel);
    const TRect r = ScreenRectOf(ColorPanel, w, h);
    RECT clip{r.Left, r.Top, r.Right, r.Bottom};
    // Set only if Windows accepted the rectangle, so a refused one is not released later.
    confined_ = ClipCursor(&clip) != FALSE;
}

void TsColorDialogForm::ColorPanelMouseMove(TObject *, TShiftState, int X, int Y)
{
    if (!exPressed_)
        return;
    const int w = std::max(ColorPanel->Width(), 1), h = std::max(ColorPanel->Height(), 1);
    // Clamped again, as a drag may report points outside the panel.
    X = std::clamp(X, 0, w);
    Y = std::clamp(Y, 0, h);
    // The area itself is not repainted here: its picture stays the same during a drag, and the
    // strip and the fields are updated inside this call.
    SetInternalColor(int(std::nearbyint(X * 360.0 / w)), 1 - double(Y) / h);
}

void TsColorDialogForm::ColorPanelMouseUp(TObject *, TMouseButton, TShiftState, int, int)
{
    ReleaseConfinement();
    // Lowered before the repaint, so the ring comes back at its new place.
    exPressed_ = false;
    RepaintPanel(ColorPanel);
}

// ---- the value strip -------------------------------------------------------------------------

void TsColorDialogForm::GradPanelPaint(TObject *, TCanvas *Canvas)
{
    // Built anew at each paint from internalColor_, so repainting the panel is enough to show
    // another hue.
    std::unique_ptr<TBitmap> strip(CreateBmp24(GradPanel->Width(), GradPanel->Height()));
    ColorDialogPaintStrip(strip.get(), internalColor_);
    BitBlt(Canvas->Handle(), 0, 0, strip->Width(), strip->Height(), strip->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsColorDialogForm::GradPanelMouseDown(TObject *, TMouseButton, TShiftState, int, int Y)
{
    if (GradPanel->CanFocus())
        GradPanel->SetFocus();
    gradPressed_ = true;
    // Set before SetCurrentColor, which works out the saturation or value field from this row.
    gradY_ = std::clamp(Y, 0, std::max(GradPanel->Height() - 1, 0));
    {
        // Raised for this call, so the strip keeps its base colour while a darker or paler one is
        // taken from it.
        FlagScope coords(useCoords_);
        SetCurrentColor(GradToColor(gradY_));
    }
    RedrawMarkerRect(true);
    // The pointer is moved into a narrow column just right of the strip. The rectangle is one row
    // short, so a drag covers rows 0 to Height - 2, those for which GradToColor reads the strip.
    const TRect r = ScreenRectOf(GradPanel, MarkerDragWidth, std::max(GradPanel->Height() - 1, 1),
                                 GradPanel->Width(), 0);
    RECT clip{r.Left, r.Top, r.Right, r.Bottom};
    confined_ = ClipCursor(&clip) != FALSE;
}

void TsColorDialogForm::GradPanelMouseMove(TObject *, TShiftState, int, int Y)
{
    if (!gradPressed_)
        return;
    gradY_ = std::clamp(Y, 0, std::max(GradPanel->Height() - 1, 0));
    FlagScope coords(useCoords_);
    // SetMarker, reached from here, looks the row up again from the colour and redraws the marker.
    SetCurrentColor(GradToColor(gradY_));
}

void TsColorDialogForm::GradPanelMouseUp(TObject *, TMouseButton, TShiftState, int, int)
{
    ReleaseConfinement();
    gradPressed_ = false;
    RedrawMarkerRect(true);
}

// ---- the screen picker -----------------------------------------------------------------------

void TsColorDialogForm::sSpeedButton1Click(TObject *)
{
    // The size of the primary screen; the picker covers that one.
    const int w = ScreenMetric(SM_CXSCREEN), h = ScreenMetric(SM_CYSCREEN);
    if (w <= 0 || h <= 0)
        return;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return;
    const int saved = SaveDC(screen);
    // Undoes the screen's device context and drops the picture on every way out. Declared before
    // the pick window, it runs after that window is gone, which paints from the picture.
    struct TScreenGuard {
        HDC dc;
        int saved;
        std::unique_ptr<TBitmap> &shot;
        ~TScreenGuard()
        {
            RestoreDC(dc, saved);
            ReleaseDC(nullptr, dc);
            shot.reset();
        }
    } guard{screen, saved, pickShot_};
    pickShot_.reset(CreateBmp24(w, h));
    // Taken before the pick window is shown, so the window is not in its own picture.
    BitBlt(pickShot_->Canvas()->Handle(), 0, 0, w, h, screen, 0, 0, SRCCOPY);

    auto pick = std::make_unique<TForm>(Application, 0);
    // The dialog hook leaves this window as it is.
    pick->SetCaption("Mgn");
    pick->SetVisible(false);
    pick->SetDoubleBuffered(true);
    auto *preview = new TPanel(pick.get());
    preview->SetBevelOuter(bvNone);
    preview->SetBevelInner(bvLowered);
    preview->SetCtl3D(false);
    preview->SetParentCtl3D(false);
    // The preview lies where SelectedPanel stands on the screen, so the sample seems to change in
    // the dialog itself.
    const TPoint at = SelectedPanel->ClientToScreen(TPoint(0, 0));
    preview->SetBounds(at.X - 1, at.Y - 1, SelectedPanel->Width(), SelectedPanel->Height());
    preview->SetColor(SelectedPanel->Color());
    preview->SetParent(pick.get());
    preview->SetVisible(true);
    pick->OnMouseMove = TMouseMoveEvent(this, &TsColorDialogForm::PickFormMouseMove);
    pick->SetCursor(crCross);
    pick->SetBorderStyle(bsNone);
    pick->SetBounds(0, 0, w, h);
    pick->SetWindowState(wsMaximized);
    pick->OnPaint = TNotifyEvent(this, &TsColorDialogForm::PickFormPaint);
    pick->OnMouseDown = TMouseEvent(this, &TsColorDialogForm::PickFormMouseDown);
    pick->OnKeyDown = TKeyEvent(this, &TsColorDialogForm::PickFormKeyDown);
    // Lets the form see Escape before a control on it does.
    pick->SetKeyPreview(true);
    pickForm_ = pick.get();
    pickPreview_ = preview;
    // Destroyed before pick, so the two pointers are cleared while the form they point to still
    // exists.
    struct TPickGuard {
        TForm *&form;
        TPanel *&preview;
        ~TPickGuard()
        {
            form = nullptr;
            preview = nullptr;
        }
    } pickGuard{pickForm_, pickPreview_};
    // Returns once one of the handlers below closes the window.
    pick->ShowModal();
}

void TsColorDialogForm::PickFormPaint(TObject *)
{
    // The window shows the picture of the screen, so it looks as if nothing lay over it.
    if (pickForm_ && pickShot_)
        BitBlt(pickForm_->Canvas()->Handle(), 0, 0, pickShot_->Width(), pickShot_->Height(),
               pickShot_->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsColorDialogForm::PickFormMouseMove(TObject *, TShiftState, int X, int Y)
{
    if (!pickPreview_ || !pickShot_ || X < 0 || Y < 0 || X >= pickShot_->Width() || Y >= pickShot_->Height())
        return;
    // Read from the stored picture and not from the screen, which by now shows the pick window.
    pickColor_ = pickShot_->Canvas()->Pixels(X, Y);
    pickPreview_->SetColor(pickColor_);
}

void TsColorDialogForm::PickFormMouseDown(TObject *, TMouseButton, TShiftState, int X, int Y)
{
    if (pickShot_ && X >= 0 && Y >= 0 && X < pickShot_->Width() && Y < pickShot_->Height()) {
        pickColor_ = pickShot_->Canvas()->Pixels(X, Y);
        // The dialog's controls take the colour before the window closes; the repaint then moves
        // the ring.
        SetCurrentColor(pickColor_);
        RepaintPanel(ColorPanel);
    }
    // A click outside the picture closes the window too, without taking a colour.
    if (pickForm_)
        pickForm_->Close();
}

void TsColorDialogForm::PickFormKeyDown(TObject *, Word &Key, TShiftState)
{
    // Leaves the dialog's colour as it was: moving the mouse has changed only the preview and
    // pickColor_.
    if (Key == VK_ESCAPE && pickForm_)
        pickForm_->Close();
}

// ---- the picker's picture --------------------------------------------------------------------

void PaintColorPickerGlyph(TBitmap *Target)
{
    Target->SetPixelFormat(pf24bit);
    // Size and format are fixed here, whatever the bitmap held before; the coordinates below count
    // on 16 by 16.
    Target->SetSize(16, 16);
    TCanvas *c = Target->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(TRect(0, 0, 16, 16));
    // A pipette lying from the bottom left to the top right: a dark bulb,
    // a light glass tube with a drop of colour at its tip.
    const TColor outline = 0x303030;
    for (int i = 0; i < 8; ++i) {
        // Climbs the diagonal from (2, 13) to (9, 6), one light pixel a step with dark ones around
        // it, up to where the bulb begins.
        const int x = 2 + i, y = 13 - i;
        c->SetPixel(x, y, outline);
        c->SetPixel(x + 1, y, 0xE0E0E0);
        c->SetPixel(x + 1, y + 1, outline);
        c->SetPixel(x, y - 1, outline);
    }
    // TColor has red in its low byte, so 0x0000C0 is a dark red.
    c->SetPixel(1, 14, 0x0000C0);
    c->SetPixel(2, 14, 0x0000C0);
    c->SetPixel(1, 13, 0x0000C0);
    c->Brush()->SetColor(outline);
    // The right and bottom edges are not filled: the bulb covers columns 10 to 13 and rows 2 to 5.
    c->FillRect(TRect(10, 2, 14, 6));
    c->SetPixel(9, 6, outline);
    c->SetPixel(9, 5, outline);
    c->SetPixel(10, 6, outline);
}

// ---- published --------------------------------------------------------------------------------

namespace {
// Ties names given as text to the form's controls and handlers. The compiler does not compare the
// text with the member, so renaming one does not change the other.
const auto registeredColorDialogForm =
    RegisterClassInfo<TsColorDialogForm, TForm>("TsColorDialogForm")
        .Field("sLabel1", &TsColorDialogForm::sLabel1)
        .Field("MainPal", &TsColorDialogForm::MainPal)
        .Field("sLabel2", &TsColorDialogForm::sLabel2)
        .Field("AddPal", &TsColorDialogForm::AddPal)
        .Field("sBitBtn4", &TsColorDialogForm::sBitBtn4)
        .Field("sSpeedButton1", &TsColorDialogForm::sSpeedButton1)
        .Field("sEditHex", &TsColorDialogForm::sEditHex)
        .Field("sEditDecimal", &TsColorDialogForm::sEditDecimal)
        .Field("sBitBtn1", &TsColorDialogForm::sBitBtn1)
        .Field("sBitBtn2", &TsColorDialogForm::sBitBtn2)
        .Field("sBitBtn5", &TsColorDialogForm::sBitBtn5)
        .Field("ColorPanel", &TsColorDialogForm::ColorPanel)
        .Field("GradPanel", &TsColorDialogForm::GradPanel)
        .Field("SelectedPanel", &TsColorDialogForm::SelectedPanel)
        .Field("sHEdit", &TsColorDialogForm::sHEdit)
        .Field("sSEdit", &TsColorDialogForm::sSEdit)
        .Field("sVEdit", &TsColorDialogForm::sVEdit)
        .Field("sLabel4", &TsColorDialogForm::sLabel4)
        .Field("sLabel5", &TsColorDialogForm::sLabel5)
        .Field("sLabel6", &TsColorDialogForm::sLabel6)
        .Field("sREdit", &TsColorDialogForm::sREdit)
        .Field("sGEdit", &TsColorDialogForm::sGEdit)
        .Field("sBEdit", &TsColorDialogForm::sBEdit)
        .Field("sBitBtn3", &TsColorDialogForm::sBitBtn3)
        .Field("sSkinProvider1", &TsColorDialogForm::sSkinProvider1)
        .Method("FormCreate", &TsColorDialogForm::FormCreate)
        .Method("FormShow", &TsColorDialogForm::FormShow)
        .Method("FormClose", &TsColorDialogForm::FormClose)
        .Method("FormPaint", &TsColorDialogForm::FormPaint)
        .Method("FormMouseDown", &TsColorDialogForm::FormMouseDown)
        .Method("FormMouseMove", &TsColorDialogForm::FormMouseMove)
        .Method("FormMouseUp", &TsColorDialogForm::FormMouseUp)
        .Method("ColorPanelPaint", &TsColorDialogForm::ColorPanelPaint)
        .Method("ColorPanelMouseDown", &TsColorDialogForm::ColorPanelMouseDown)
        .Method("ColorPanelMouseMove", &TsColorDialogForm::ColorPanelMouseMove)
        .Method("ColorPanelMouseUp", &TsColorDialogForm::ColorPanelMouseUp)
        .Method("GradPanelPaint", &TsColorDialogForm::GradPanelPaint)
        .Method("GradPanelMouseDown", &TsColorDialogForm::GradPanelMouseDown)
        .Method("GradPanelMouseMove", &TsColorDialogForm::GradPanelMouseMove)
        .Method("GradPanelMouseUp", &TsColorDialogForm::GradPanelMouseUp)
        .Method("MainPalChange", &TsColorDialogForm::MainPalChange)
        .Method("MainPalDblClick", &TsColorDialogForm::MainPalDblClick)
        .Method("AddPalDblClick", &TsColorDialogForm::AddPalDblClick)
        .Method("sEditHexKeyPress", &TsColorDialogForm::sEditHexKeyPress)
        .Method("sEditHexChange", &TsColorDialogForm::sEditHexChange)
        .Method("sEditDecimalChange", &TsColorDialogForm::sEditDecimalChange)
        .Method("sREditChange", &TsColorDialogForm::sREditChange)
        .Method("sHEditChange", &TsColorDialogForm::sHEditChange)
        .Method("sBitBtn1Click", &TsColorDialogForm::sBitBtn1Click)
        .Method("sBitBtn2Click", &TsColorDialogForm::sBitBtn2Click)
        .Method("sBitBtn3Click", &TsColorDialogForm::sBitBtn3Click)
        .Method("sBitBtn4Click", &TsColorDialogForm::sBitBtn4Click)
        .Method("sBitBtn5Click", &TsColorDialogForm::sBitBtn5Click)
        .Method("sSpeedButton1Click", &TsColorDialogForm::sSpeedButton1Click);
} // namespace
