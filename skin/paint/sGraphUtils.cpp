// sGraphUtils: working bitmaps and the bevelled frame.
#include "sGraphUtils.h"
#include <algorithm>
#include <memory>
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sCommonData.h"

TColor CtrlParentColor = 0xFF00FF;

// ---- Working bitmaps --------------------------------------------------------

namespace {

// A DIB of Format; negative sizes count as 0.
TBitmap *CreateDib(int Width, int Height, TPixelFormat Format)
{
    std::unique_ptr<TBitmap> Result(new TBitmap);
    Result->SetPixelFormat(Format);
    Result->SetHandleType(bmDIB);
    Result->SetWidth(std::max(Width, 0));
    Result->SetHeight(std::max(Height, 0));
    return Result.release();
}

} // namespace

TBitmap *CreateBmp24(int Width, int Height) { return CreateDib(Width, Height, pf24bit); }

TBitmap *CreateBmp32(int Width, int Height) { return CreateDib(Width, Height, pf32bit); }

TBitmap *CreateBmpLike(TBitmap *Bmp)
{
    return CreateBmp24(Bmp->Width(), Bmp->Height());
}

void InitCI(TCacheInfo &CI, TBitmap *Bmp, int X, int Y)
{
    CI.Bmp = Bmp;
    CI.X = X;
    CI.Y = Y;
    CI.Ready = true;
}

// ---- Gradients of three bands ------------------------------------------------

namespace {

// Channel by channel, From moved toward To by Part / Whole, rounded.
TsColor Between(TsColor From, TsColor To, std::int64_t Part, std::int64_t Whole)
{
    auto mix = [&](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>((a * (Whole - Part) + b * Part + Whole / 2) / Whole);
    };
    TsColor c;
    c.R = mix(From.R, To.R);
    c.G = mix(From.G, To.G);
    c.B = mix(From.B, To.B);
    c.A = 0;
    return c;
}

} // namespace

void GradientBmp(TBitmap *Bmp, const TRect &R, TsColor Color1, TsColor Color2, TGradientTypes Kind,
                 std::uint8_t Percent1, std::uint8_t Percent2, int Size)
{
    if (!Bmp)
        return;
    if (Bmp->PixelFormat() != pf24bit)
        Bmp->SetPixelFormat(pf24bit);
    TRect Part;
    const TRect Whole(0, 0, Bmp->Width(), Bmp->Height());
    if (R.IsEmpty() || !IntersectRect(Part.AsRECT(), R.AsRECT(), Whole.AsRECT()))
        return;
    const TsColor C1 = ColorToSColor(ColorToRGB(SColorToColor(Color1)));
    const TsColor C2 = ColorToSColor(ColorToRGB(SColorToColor(Color2)));
    const TsColor Mid = AverageColor(C1, C2);
    // The bands are laid out on the whole of R: rows (top to bottom),
    // columns (left to right) or rings (from every edge inward).
    const std::int64_t Extent = Kind == gtTopBottom    ? R.Height()
                                : Kind == gtLeftRight ? R.Width()
                                                      : (std::min(R.Width(), R.Height()) + 1) / 2;
    auto band = [&](std::uint8_t Percent) {
        return std::min<std::int64_t>(std::max<std::int64_t>(std::int64_t(Percent) * Size / 100, 1), Extent);
    };
    const std::int64_t B1 = band(Percent1), B2 = band(Percent2);
    // The colour at distance K from the start: Color1 toward the mean over
    // the first band, the mean, then toward Color2 over the last band (which
    // ends on Color2 and wins where the two meet).
    auto at = [&](std::int64_t K) {
        if (K >= Extent - B2)
            return Between(Mid, C2, K - (Extent - B2) + 1, B2);
        if (K < B1)
            return Between(C1, Mid, K, B1);
        return Mid;
    };
    for (int Y = Part.Top; Y < Part.Bottom; ++Y) {
        auto *row = static_cast<std::uint8_t *>(Bmp->ScanLine(Y)) + 3 * std::ptrdiff_t(Part.Left);
        for (int X = Part.Left; X < Part.Right; ++X, row += 3) {
            std::int64_t K;
            if (Kind == gtTopBottom)
                K = Y - R.Top;
            else if (Kind == gtLeftRight)
                K = X - R.Left;
            else
                K = std::min({std::int64_t(X) - R.Left, std::int64_t(Y) - R.Top, std::int64_t(R.Right) - 1 - X,
                              std::int64_t(R.Bottom) - 1 - Y});
            const TsColor c = at(K);
            row[0] = c.B;
            row[1] = c.G;
            row[2] = c.R;
        }
    }
}

void DrawRectangleOnDC(HDC DC, TRect &R, TColor ColorTop, TColor ColorBottom, int &Width)
{
    HPEN TopLeftPen = CreatePen(PS_SOLID, 1, COLORREF(ColorToRGB(ColorTop)));
    HPEN BottomRightPen = CreatePen(PS_SOLID, 1, COLORREF(ColorBottom));
    HGDIOBJ OldPen = SelectObject(DC, TopLeftPen);
    HGDIOBJ OldBrush = SelectObject(DC, GetStockObject(NULL_BRUSH));

    R.Right -= 1;
    R.Bottom -= 1;
    while (Width > 0) {
        --Width;
        // A polyline leaves out its last point, so each corner where the two
        // colours meet takes the bottom-right colour.
        SelectObject(DC, TopLeftPen);
        POINT TopLeft[3] = {{R.Left, R.Bottom}, {R.Left, R.Top}, {R.Right, R.Top}};
        Polyline(DC, TopLeft, 3);
        SelectObject(DC, BottomRightPen);
        POINT BottomRight[3] = {{R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left - 1, R.Bottom}};
        Polyline(DC, BottomRight, 3);
        R.Left += 1;
        R.Top += 1;
        R.Right -= 1;
        R.Bottom -= 1;
    }
    R.Right += 1;
    R.Bottom += 1;

    SelectObject(DC, OldPen);
    SelectObject(DC, OldBrush);
    DeleteObject(TopLeftPen);
    DeleteObject(BottomRightPen);
}

// The shared cache copy of the skin state (a lower layer) repairs corners
// through the painting unit. Set here, in the unit every painting program
// links, so the hook is in place whenever painting is.
namespace {
const bool CornersHooked = (UpdateCornersHook = [](TsCommonData *SkinData, int State) {
    UpdateCorners(SkinData, State);
}, true);
} // namespace

namespace sGraphUtils {
constinit TUpdateLayeredWindowProc UpdateLayeredWindow = nullptr;
} // namespace sGraphUtils

// The section painter (sGraphUtils_Sections), with the hint's parent colour
// standing for the background under transparent parts while it paints.
void PaintItemFastThroughEntry(TBitmap *ItemBmp, const TRect &R, int SkinIndex, int MaskIndex, int TextureIndex,
                               int HotTextureIndex, int State, const TCacheInfo &CI, TColor ParentColor,
                               TObject *SkinManager);
constinit TPaintItemFastEntry PaintItemFastEntry = &PaintItemFastThroughEntry;
// Section text is painted by this unit: the entry is filled from the start.
constinit TWriteTextExEntry WriteTextExEntry = [](TCanvas *Canvas, const String &Text, bool Enabled, TRect &R,
                                                  unsigned Flags, int SkinIndex, bool Hot, TObject *SkinManager) {
    WriteTextEx(Canvas, Text.c_str(), Enabled, R, Flags, SkinIndex, Hot, SkinManager);
};
