// sGraphUtils: the layout and text-measuring helpers buttons and lists share,
// the dotted focus frame and the loading of texture files.
#include <cstdint>
#include <utility>
#include "Jpeg.h"
#include "SysUtils.h"
#include "sGraphUtils.h"
#include "sGraphUtils_Gdi.h"

using namespace sPaintGdi;

// Positions are worked out relative to Client's top-left corner, and its offset is added only at
// the end. GlyphPos and TextBounds are pure outputs; what they held before is not read.
void CalcButtonLayout(const TRect &Client, const TPoint &GlyphSize, const TSize &TextSize, TButtonLayout Layout,
                      TAlignment Alignment, int Margin, int Spacing, TPoint &GlyphPos, TRect &TextBounds,
                      int BiDiFlags)
{
    // Right-to-left text swaps only the glyph's side. Alignment is used as passed, so a caller
    // that wants it mirrored does that itself.
    if (BiDiFlags & DT_RIGHT) {
        if (Layout == blGlyphLeft)
            Layout = blGlyphRight;
        else if (Layout == blGlyphRight)
            Layout = blGlyphLeft;
    }
    const TPoint CS(Client.Width(), Client.Height());
    TextBounds = TRect(0, 0, TextSize.cx, TextSize.cy);
    GlyphPos = TPoint(0, 0);
    TPoint TextPos(0, 0);
    const bool Across = Layout == blGlyphLeft || Layout == blGlyphRight;
    // Centred on the other axis.
    if (Across) {
        // The +1 rounds an odd remainder up: a glyph 16 high in a client of 21 starts at (21 - 16
        // + 1) / 2 = 3, not 2.
        GlyphPos.Y = (CS.Y - GlyphSize.Y + 1) / 2;
        TextPos.Y = (CS.Y - TextSize.cy + 1) / 2;
    } else {
        GlyphPos.X = (CS.X - GlyphSize.X + 1) / 2;
        TextPos.X = (CS.X - TextSize.cx + 1) / 2;
    }
    // With only a glyph or only a text there is nothing to separate; a gap left in would push the
    // single item off centre. This also turns a negative Spacing into 0, so the automatic spacing
    // below is skipped.
    if (TextSize.cx == 0 || GlyphSize.X == 0)
        Spacing = 0;
    // Sizes along the layout's axis.
    const int cs = Across ? CS.X : CS.Y, gs = Across ? GlyphSize.X : GlyphSize.Y;
    const int ts = Across ? TextSize.cx : TextSize.cy;
    if (Margin == -1) {
        if (Spacing < 0) {
            // Both automatic: the free space is split in three. With cs 100, gs 16 and ts 54,
            // margin and gap are both 30 / 3 = 10.
            Margin = (cs - (gs + ts)) / 3;
            Spacing = Margin;
        } else {
            Margin = Alignment == taCenter ? (cs - (gs + Spacing + ts) + 1) / 2 : 2;
        }
    } else if (Spacing < 0) {
        // The margin is fixed and the gap automatic: half of what remains goes between glyph and
        // text. With cs 100, Margin 4, gs 16 and ts 60 that is 20 / 2 = 10.
        Spacing = (cs - (Margin + gs) - ts) / 2;
    }
    // Margin itself is read only by the left and right justified cases of the two horizontal
    // layouts. The others centre the pair by Spacing alone.
    switch (Layout) {
    case blGlyphLeft:
        if (Alignment == taLeftJustify) {
            GlyphPos.X = Margin;
            TextPos.X = Margin + GlyphSize.X + Spacing;
        } else if (Alignment == taRightJustify) {
            TextPos.X = CS.X - Margin - TextSize.cx;
            GlyphPos.X = TextPos.X - Spacing - GlyphSize.X;
        } else {
            GlyphPos.X = (CS.X - TextSize.cx - Spacing - GlyphSize.X) / 2;
            TextPos.X = GlyphPos.X + Spacing + GlyphSize.X;
        }
        break;
    case blGlyphRight:
        if (Alignment == taLeftJustify) {
            GlyphPos.X = Margin + TextSize.cx + Spacing;
            TextPos.X = Margin;
        } else if (Alignment == taRightJustify) {
            GlyphPos.X = CS.X - Margin - GlyphSize.X;
            TextPos.X = GlyphPos.X - Spacing - TextSize.cx;
        } else {
            TextPos.X = (CS.X - TextSize.cx - Spacing - GlyphSize.X) / 2;
            GlyphPos.X = TextPos.X + Spacing + TextSize.cx;
        }
        break;
    case blGlyphTop:
        GlyphPos.Y = (CS.Y - GlyphSize.Y - Spacing - TextSize.cy) / 2;
        TextPos.Y = GlyphPos.Y + GlyphSize.Y + Spacing;
        break;
    case blGlyphBottom:
        // The gap is measured from the bottom edge, so an odd spare pixel lands above the text.
        // For height 41, glyph 16, spacing 4 and text 12, the glyph starts at 21 and the text at
        // 5, with 4 rows left below.
        GlyphPos.Y = CS.Y - GlyphSize.Y - (CS.Y - GlyphSize.Y - Spacing - TextSize.cy) / 2;
        TextPos.Y = GlyphPos.Y - Spacing - TextSize.cy;
        break;
    }
    GlyphPos = TPoint(GlyphPos.X + Client.Left, GlyphPos.Y + Client.Top);
    const int dx = Client.Left + TextPos.X, dy = Client.Top + TextPos.Y;
    TextBounds = TRect(TextBounds.Left + dx, TextBounds.Top + dy, TextBounds.Right + dx, TextBounds.Bottom + dy);
}

namespace {

// The screen's DC with Font selected, for measuring.
class TScreenFontDC {
public:
    explicit TScreenFontDC(HFONT Font) : dc_(nullptr), selected_(dc_.Handle(), Font) {}
    HDC Get() const { return dc_.Handle(); }

private:
    // The order of these two members matters: dc_ must exist before the font is selected into it,
    // and selected_ is destroyed first, putting the old font back while the DC is still held.
    TWindowDC dc_;
    TSelected selected_;
};

} // namespace

// If the metrics can't be read, the zeroed structure makes the result 6.
int GetFontHeight(HFONT Font)
{
    TScreenFontDC DC(Font);
    TEXTMETRICA tm{};
    GetTextMetricsA(DC.Get(), &tm);
    return tm.tmHeight + 6;
}

// Measures the text as a single line; line breaks do not add height. A failed call gives 0 x 0.
TSize GetStringSize(HFONT Font, const String &Text)
{
    TScreenFontDC DC(Font);
    SIZE Size{};
    if (!GetTextExtentPoint32A(DC.Get(), Text.c_str(), int(Text.size()), &Size))
        return TSize{0, 0};
    return TSize{Size.cx, Size.cy};
}

namespace {

// The dots of the focus frame round R, in drawing order: Dot(X, Y, Black).
template <class F> void FocusDots(const TRect &R, F &&Dot)
{
    // Black dots stand three pixels apart, each with a white one up and to the left. R.Right and
    // R.Bottom are drawn on, so the frame covers Left - 1 to Right and Top - 1 to Bottom. A width
    // of 10 gives dots at Left + 0, 3, 6 and 9.
    for (int i = 0; i <= R.Width() / 3; ++i) {
        const int x = R.Left + 3 * i;
        Dot(x, R.Top, true);
        Dot(x, R.Bottom, true);
        Dot(x - 1, R.Top - 1, false);
        Dot(x - 1, R.Bottom - 1, false);
    }
    for (int j = 0; j <= R.Height() / 3; ++j) {
        const int y = R.Top + 3 * j;
        Dot(R.Left, y, true);
        Dot(R.Right, y, true);
        Dot(R.Left - 1, y - 1, false);
        Dot(R.Right - 1, y - 1, false);
    }
}

// Whether what is drawn on DC lands on the pixel of its coordinates, everywhere
// in its bitmap: no clipping region, no origin moved, no mapping or transform.
bool DrawsAtPixels(HDC DC)
{
    POINT viewport{}, window{};
    if (!GetViewportOrgEx(DC, &viewport) || !GetWindowOrgEx(DC, &window) || viewport.x || viewport.y || window.x ||
        window.y || GetMapMode(DC) != MM_TEXT || GetGraphicsMode(DC) != GM_COMPATIBLE)
        return false;
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    if (!clip)
        return false;
    // GetClipRgn gives 0 for no clipping region, 1 for one and -1 for an error, so an error also
    // sends the caller to the slower path.
    const int clipped = GetClipRgn(DC, clip);
    DeleteObject(clip);
    return clipped == 0;
}

} // namespace

void FocusRect(TCanvas *Canvas, const TRect &R)
{
    if (!Canvas)
        return;
    FocusDots(R, [&](int X, int Y, bool Black) { Canvas->SetPixel(X, Y, Black ? clBlack : clWhite); });
}

void FocusRect(TBitmap *Bmp, const TRect &R)
{
    if (!Bmp)
        return;
    // Writing the bytes directly is allowed only where it gives the same picture as SetPixel.
    // Otherwise the canvas draws, so that GDI applies its clipping, origin and mapping.
    if (Bmp->PixelFormat() != pf24bit || Bmp->Empty() || !DrawsAtPixels(Bmp->Canvas()->Handle())) {
        FocusRect(Bmp->Canvas(), R);
        return;
    }
    const int w = Bmp->Width(), h = Bmp->Height();
    FocusDots(R, [&](int X, int Y, bool Black) {
        // A frame round the whole bitmap has dots at -1 and at w or h. Without this test they
        // would be written outside the rows.
        if (X < 0 || Y < 0 || X >= w || Y >= h)
            return;
        auto *p = static_cast<std::uint8_t *>(Bmp->ScanLine(Y)) + 3 * std::size_t(X);
        p[0] = p[1] = p[2] = Black ? 0 : 255;
    });
    // The bytes were written past the canvas, so the bitmap is marked as changed here.
    Bmp->SetModified(true);
}

// An extension other than these three leaves the picture as it is, even if the file is missing. A
// missing file with a known extension clears the picture.
void LoadJpegOrBmp(TPicture *Picture, const String &FileName, bool Gray)
{
    if (!Picture)
        return;
    const String Ext = UpperCase(ExtractFileExt(FileName));
    const bool Jpeg = Ext == ".JPG" || Ext == ".JPEG";
    if (!Jpeg && Ext != ".BMP")
        return;
    if (!FileExists(FileName)) {
        Picture->SetGraphic(nullptr);
        return;
    }
    if (Jpeg) {
        TJPEGImage Image;
        Image.SetGrayscale(Gray);
        Image.LoadFromFile(FileName);
        Picture->SetGraphic(&Image);
        return;
    }
    Picture->LoadFromFile(FileName);
    TBitmap *Bmp = Picture->Bitmap();
    // Converted before the greying, so GrayScale works on 24-bit pixels whatever depth the file
    // had. The JPEG branch sets its grey option before loading instead and forces no format.
    Bmp->SetPixelFormat(pf24bit);
    if (Gray)
        GrayScale(Bmp);
}
