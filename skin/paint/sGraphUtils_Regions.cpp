// sGraphUtils: regions from the key-coloured pixels of skin images.
#include <algorithm>
#include <cstring>
#include <memory>
#include "sBlendGraph_Rows.h"
#include "sGraphUtils.h"
#include "sGraphUtils_Gdi.h"
#include "sGraphUtils_Skin.h"
#include "sSkinManager.h"

using namespace sPaintRows;
using namespace sPaintGdi;

namespace {

// Appends the runs of pixels for which IsRun holds in Count pixels from p,
// placed at window columns X0 .. X0 + Count - 1 of window row Y.
template <typename F> void AddRuns(std::vector<TRect> &Rects, const std::uint8_t *p, int Count, int X0, int Y, F IsRun)
{
    // Start is the first pixel of the open run, or -1 when none is open. With X0 10, Count 6 and
    // hits at 1, 2 and 5, the runs are columns 11 to 13 and 15 to 16, right edges exclusive.
    int Start = -1;
    for (int i = 0; i < Count; ++i, p += 3) {
        if (IsRun(p)) {
            if (Start < 0)
                Start = i;
        } else if (Start >= 0) {
            Rects.push_back(TRect(X0 + Start, Y, X0 + i, Y + 1));
            Start = -1;
        }
    }
    // A run that reaches the last pixel meets no miss to close it, so it is closed here.
    if (Start >= 0)
        Rects.push_back(TRect(X0 + Start, Y, X0 + Count, Y + 1));
}

} // namespace

// The caller owns the region. No rectangles give nullptr, which the callers here test for before
// combining.
HRGN RegionFromRects(const std::vector<TRect> &Rects)
{
    if (Rects.empty())
        return nullptr;
    // One call for all the runs: a header followed by the rectangles.
    const std::size_t Bytes = sizeof(RGNDATAHEADER) + Rects.size() * sizeof(RECT);
    std::unique_ptr<std::uint8_t[]> Data(new std::uint8_t[Bytes]);
    RGNDATAHEADER Header{};
    Header.dwSize = sizeof(RGNDATAHEADER);
    Header.iType = RDH_RECTANGLES;
    Header.nCount = DWORD(Rects.size());
    Header.nRgnSize = DWORD(Rects.size() * sizeof(RECT));
    // The bounds start from the first rectangle, not from zeros, which would stretch them to the
    // origin. (2,0,4,1) and (1,3,3,4) give (1,0,4,4).
    TRect Bound = Rects.front();
    for (const TRect &R : Rects)
        Bound = TRect(std::min(Bound.Left, R.Left), std::min(Bound.Top, R.Top), std::max(Bound.Right, R.Right),
                      std::max(Bound.Bottom, R.Bottom));
    Header.rcBound = Bound;
    std::memcpy(Data.get(), &Header, sizeof Header);
    // Copied as raw bytes, so TRect must keep the exact layout of RECT.
    std::memcpy(Data.get() + sizeof Header, Rects.data(), Rects.size() * sizeof(RECT));
    return ExtCreateRegion(nullptr, DWORD(Bytes), reinterpret_cast<const RGNDATA *>(Data.get()));
}

// Appends to Rects without clearing it, so several images can be gathered into one region. A
// bitmap that Is24 refuses adds nothing.
void AddRgnBmp(std::vector<TRect> &Rects, TBitmap *Bmp, TsColor Color)
{
    if (!Is24(Bmp))
        return;
    TRows Rows(Bmp);
    for (int y = 0; y < Bmp->Height(); ++y)
        AddRuns(Rects, Rows[y], Bmp->Width(), 0, y, [&Color](const std::uint8_t *p) {
            return p[0] == Color.B && p[1] == Color.G && p[2] == Color.R;
        });
}

// Rgn receives a new region that the caller must delete; a handle it held before is overwritten,
// not freed. Without pixels of the key colour it stays the full rectangle.
void GetRgnFromBmp(HRGN &Rgn, TBitmap *Bmp, TColor Color)
{
    Rgn = CreateRectRgn(0, 0, Bmp ? Bmp->Width() : 0, Bmp ? Bmp->Height() : 0);
    std::vector<TRect> Runs;
    AddRgnBmp(Runs, Bmp, ColorToSColor(Color));
    TGdiObject<HRGN> Cut(RegionFromRects(Runs));
    if (Cut.Get())
        CombineRgn(Rgn, Rgn, Cut.Get(), RGN_DIFF);
}

void AddRgn(std::vector<TRect> &Rects, int Width, const TsMaskData &MaskData, int Y, bool Bottom)
{
    TBitmap *Src = MaskBitmap(MaskData);
    if (!MaskData.Manager || !Is24(Src) || MaskData.ImageCount < 1 || MaskData.MaskType < 0)
        return;
    const TRect &R = MaskData.R;
    // With the image inside the bitmap and the border widths clamped below, every row and column
    // read stays within Src.
    if (R.IsEmpty() || R.Left < 0 || R.Top < 0 || R.Right > Src->Width() || R.Bottom > Src->Height())
        return;
    // The image is a grid of ImageCount columns and MaskType + 1 rows, and only its first cell is
    // read. The sum is taken in 64 bits because MaskType + 1 could overflow an int.
    const int sw = R.Width() / MaskData.ImageCount;
    const int sh = int(R.Height() / (std::int64_t(MaskData.MaskType) + 1));
    const int WL = std::clamp(MaskData.WL, 0, sw), WR = std::clamp(MaskData.WR, 0, sw);
    const int h = std::clamp(Bottom ? MaskData.WB : MaskData.WT, 0, sh);
    const int Row0 = R.Top + (Bottom ? sh - h : 0);
    TRows Rows(Src);
    auto IsKeyPixel = [](const std::uint8_t *p) { return IsKey(p); };
    for (int j = 0; j < h; ++j) {
        const std::uint8_t *Row = Rows[Row0 + j];
        AddRuns(Rects, Row + std::ptrdiff_t(R.Left) * 3, WL, 0, Y + j, IsKeyPixel);
        // The right corner is taken from the cell's right edge and placed at the window's. With sw
        // 20, WR 4 and Width 200, cell columns 16 to 19 become 196 to 199.
        AddRuns(Rects, Row + std::ptrdiff_t(R.Left + sw - WR) * 3, WR, Width - WR, Y + j, IsKeyPixel);
    }
}

// Returns nullptr both when there is no mask and when its corners have no key pixels; otherwise
// the caller owns the region.
HRGN GetRgnForMask(int Index, int Width, int Height, TObject *Manager)
{
    const TsMaskData *Mask = SkinMask(PaintManager(Manager), Index);
    if (!Mask)
        return nullptr;
    std::vector<TRect> Runs;
    AddRgn(Runs, Width, *Mask, 0, false);
    // The bottom corners end on the window's last row.
    const int sh = Mask->ImageCount > 0 && Mask->MaskType >= 0
                       ? int(Mask->R.Height() / (std::int64_t(Mask->MaskType) + 1))
                       : 0;
    // WB is clamped as in AddRgn, so the start row matches the rows it adds. With Height 100, WB
    // 30 and sh 20 they are rows 80 to 99; an unclamped WB would start them at 70. The max keeps
    // the clamp's upper limit from falling below 0.
    AddRgn(Runs, Width, *Mask, Height - std::clamp(Mask->WB, 0, std::max(sh, 0)), true);
    TGdiObject<HRGN> Cut(RegionFromRects(Runs));
    if (!Cut.Get())
        return nullptr;
    HRGN Rgn = CreateRectRgn(0, 0, Width, Height);
    CombineRgn(Rgn, Rgn, Cut.Get(), RGN_DIFF);
    return Rgn;
}
