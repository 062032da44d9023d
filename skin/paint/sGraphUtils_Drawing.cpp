// sGraphUtils: small drawing routines every painter uses: a solid fill, the
// border strips of a window, grey-scaling, button glyphs and a check mark.
#include <algorithm>
#include <memory>
#include "sBlendGraph.h"
#include "sBlendGraph_Rows.h"
#include "sGraphUtils.h"
#include "sGraphUtils_Gdi.h"

using namespace sPaintRows;
using namespace sPaintGdi;

void FillDC(HDC DC, const TRect &R, TColor Color)
{
    if (!DC)
        return;
    // FillRect paints with the brush it is given and leaves the DC as it
    // was: nothing is selected or saved around it (putting a DC's state back
    // selects its font again, costly on a window's DC).
    TGdiObject<HBRUSH> Brush(CreateSolidBrush(COLORREF(ColorToRGB(Color))));
    FillRect(DC, R.AsRECT(), Brush.Get());
}

std::vector<TRect> BorderStrips(int X, int Y, int Width, int Height, int BorderWidth)
{
    if (BorderWidth <= 0 || Width <= 0 || Height <= 0)
        return {};
    const int BW = std::min({BorderWidth, Width, Height});
    // Left and right run the full height, top and bottom between them; all
    // four stay inside the rectangle.
    std::vector<TRect> Strips{
        TRect(X, Y, X + BW, Y + Height),
        TRect(X + BW, Y, X + Width - BW, Y + BW),
        TRect(X + Width - BW, Y, X + Width, Y + Height),
        TRect(X + BW, Y + Height - BW, X + Width - BW, Y + Height),
    };
    std::erase_if(Strips, [](const TRect &R) { return R.IsEmpty(); });
    return Strips;
}

void BitBltBorder(HDC DestDC, int X, int Y, int Width, int Height, HDC SrcDC, int XSrc, int YSrc, int BorderWidth)
{
    for (const TRect &S : BorderStrips(X, Y, Width, Height, BorderWidth))
        BitBlt(DestDC, S.Left, S.Top, S.Width(), S.Height(), SrcDC, XSrc + S.Left - X, YSrc + S.Top - Y, SRCCOPY);
}

namespace {

void Gray(TBitmap *Bmp, const TsColor *Keep)
{
    if (!Is24(Bmp))
        return;
    TRows Rows(Bmp);
    for (int y = 0; y < Bmp->Height(); ++y) {
        std::uint8_t *p = Rows[y];
        for (int x = 0; x < Bmp->Width(); ++x, p += 3) {
            if (Keep && p[0] == Keep->B && p[1] == Keep->G && p[2] == Keep->R)
                continue;
            const std::uint8_t g = std::uint8_t((p[0] + p[1] + p[2]) / 3);
            p[0] = p[1] = p[2] = g;
        }
    }
}

TsColor PixelOf(TBitmap *Bmp, int X, int Y)
{
    const std::uint8_t *p = TRows(Bmp).Px(X, Y);
    TsColor C;
    C.R = p[2];
    C.G = p[1];
    C.B = p[0];
    return C;
}

TColor AsColor(TsColor C) { return TColor(C.R | C.G << 8 | C.B << 16); }

} // namespace

void GrayScale(TBitmap *Bmp) { Gray(Bmp, nullptr); }

void GrayScaleTrans(TBitmap *Bmp, const TsColor &TransColor) { Gray(Bmp, &TransColor); }

int GlyphImageIndex(int NumGlyphs, bool Enabled, int State)
{
    if (!Enabled)
        return std::min(NumGlyphs, 2) - 1;
    return State >= 2 ? std::min(NumGlyphs, 4) - 1 : 0;
}

void DrawGlyphEx(TBitmap *Glyph, TBitmap *DstBmp, const TRect &R, int NumGlyphs, bool Enabled, bool Grayed,
                 TsDisabledGlyphKind DisabledKind, int State, int Blend)
{
    if (!Glyph || Glyph->Empty() || !Is24(DstBmp) || NumGlyphs < 1)
        return;
    const int W = Glyph->Width(), H = Glyph->Height();
    // The glyph is not changed: every step works on a 24-bit copy.
    std::unique_ptr<TBitmap> Copy(CreateBmp24(W, H));
    BitBlt(Copy->Canvas()->Handle(), 0, 0, W, H, Glyph->Canvas()->Handle(), 0, 0, SRCCOPY);
    const TsColor Key = PixelOf(Copy.get(), 0, H - 1);

    if (NumGlyphs == 1) {
        const TRect Whole(0, 0, R.Width(), R.Height()); // taken inclusive, cut to the glyph
        // Greying keeps the key colour, so the background stays transparent.
        if (Enabled ? State == 0 && Grayed : DisabledKind.Contains(dgGrayed))
            GrayScaleTrans(Copy.get(), Key);
        if (!Enabled && DisabledKind.Contains(dgBlended))
            BlendTransRectangle(DstBmp, R.Left, R.Top, Copy.get(), Whole, 0.5, Key);
        else if (Enabled && State == 0 && Blend > 0)
            BlendTransRectangle(DstBmp, R.Left, R.Top, Copy.get(), Whole, Blend / 100.0, Key);
        else
            CopyTransBitmaps(DstBmp, Copy.get(), R.Left, R.Top, Key);
        return;
    }
    const int w = W / NumGlyphs;
    if (w < 1)
        return;
    const int i = GlyphImageIndex(NumGlyphs, Enabled, State);
    const TRect Image(i * w, 0, (i + 1) * w - 1, H - 1);
    if (Enabled) {
        CopyTransRect(DstBmp, Copy.get(), R.Left, R.Top, Image, AsColor(PixelOf(Copy.get(), i * w, H - 1)),
                      EmptyCI, true);
    } else if (State == 0 && Blend > 0) {
        BlendTransRectangle(DstBmp, R.Left, R.Top, Copy.get(), Image, Blend / 100.0, Key);
    } else {
        CopyTransRect(DstBmp, Copy.get(), R.Left, R.Top, Image, AsColor(Key), EmptyCI, true);
    }
}

void PaintCheck(TCanvas *Canvas, const TRect &R, bool Enabled, TColor Color)
{
    if (!Canvas || R.IsEmpty())
        return;
    const int Inset = R.Width() / 8;
    const int l = R.Left + Inset, t = R.Top + Inset, r = R.Right - Inset, b = R.Bottom - Inset;
    const int w = r - l, h = b - t, th = std::max(1, h / 4);
    // A thick tick: down from the left to a third of the way, up to the right.
    auto Tick = [&](int dx, int dy, TColor C) {
        const TPoint P[6] = {{l + dx, t + h / 2 + dy},          {l + w / 3 + dx, b - th + dy},
                             {r - th + dx, t + dy},             {r + dx, t + th + dy},
                             {l + w / 3 + dx, b + dy},          {l + dx, t + h / 2 + th + dy}};
        Canvas->Pen()->SetStyle(psSolid);
        Canvas->Pen()->SetColor(C);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(C);
        Canvas->Polygon(P, 6);
    };
    if (Enabled) {
        Tick(0, 0, Color);
    } else {
        Tick(1, 1, cl3DLight);
        Tick(0, 0, clBtnShadow);
    }
}
