// sBorders: shaped borders painted and cut out of a region in one pass.
#include "sBorders.h"
#include <algorithm>
#include <vector>
#include "sBlendGraph.h"
#include "sBlendGraph_Rows.h"
#include "sGraphUtils.h"
#include "sGraphUtils_Gdi.h"
#include "sGraphUtils_Skin.h"
#include "sSkinManager.h"

using namespace sPaintRows;
using namespace sPaintGdi;

namespace {

// Removes the runs from the region: a difference, so a run that was not in
// the region never comes back into it.
void CutRuns(HRGN Rgn, const std::vector<TRect> &Runs)
{
    if (!Rgn)
        return;
    TGdiObject<HRGN> Cut(RegionFromRects(Runs));
    if (Cut.Get())
        CombineRgn(Rgn, Rgn, Cut.Get(), RGN_DIFF);
}

// One piece copied into Bmp where it lies inside it; with Runs, key pixels
// keep the destination and are gathered as runs of destination pixels, of
// the whole piece (a face kept only as far as it can show still has its
// whole outline).
void CopyPiece(const TRect &Dst, const TRect &Src, TBitmap *Bmp, TBitmap *Image, const TMaskLayout &Mask,
               std::vector<TRect> *Runs)
{
    if (Dst.Left < 0 || Dst.Top < 0 || Dst.Right < 0 || Dst.Bottom < 0)
        return;
    const bool Masked = Mask.MaskType == 1;
    const int Offset = Masked ? Mask.R.Height() / 2 : 0;
    TCopyExtent E;
    if (!MaskedCopyExtent(Dst, Src, Runs ? TSize(Dst.Right, Dst.Bottom) : SizeOf(Bmp), SizeOf(Image), Offset, E))
        return;
    const int W = Bmp->Width(), H = Bmp->Height();
    TRows DstRows(Bmp), SrcRows(Image);
    for (int j = 0; j < E.H; ++j) {
        const int y = E.DstY + j;
        const std::uint8_t *s = SrcRows.Px(E.SrcX, E.SrcY + j);
        const std::uint8_t *m = SrcRows.Px(E.SrcX, E.SrcY + Offset + j);
        int Start = -1;
        for (int i = 0; i < E.W; ++i, s += 3, m += 3) {
            if (Runs && IsKey(s)) {
                if (Start < 0)
                    Start = i;
                continue;
            }
            if (Start >= 0) {
                Runs->push_back(TRect(E.DstX + Start, y, E.DstX + i, y + 1));
                Start = -1;
            }
            if (y >= H || E.DstX + i >= W)
                continue;
            std::uint8_t *d = DstRows.Px(E.DstX + i, y);
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = Masked ? OpacityMix(d[ch], s[ch], m[ch]) : s[ch];
        }
        if (Start >= 0)
            Runs->push_back(TRect(E.DstX + Start, y, E.DstX + E.W, y + 1));
    }
}

bool CanCopy(TBitmap *Bmp, const TsMaskData &MaskData, TBitmap *&Image)
{
    Image = MaskBitmap(MaskData);
    return MaskData.Manager && Is24(Bmp) && Bmp->Width() >= 2 && Bmp->Height() >= 2 && Is24(Image);
}

} // namespace

void CopyMask(int DstX1, int DstY1, int DstX2, int DstY2, int SrcX1, int SrcY1, int SrcX2, int SrcY2, TBitmap *Bmp,
              HRGN Rgn, const TsMaskData &MaskData, bool UpdateRgn)
{
    TBitmap *Image;
    if (!CanCopy(Bmp, MaskData, Image))
        return;
    // Inclusive rectangles: the smaller extent of the two, from their top-lefts.
    const int w = std::min(DstX2 - DstX1, SrcX2 - SrcX1) + 1, h = std::min(DstY2 - DstY1, SrcY2 - SrcY1) + 1;
    if (DstX1 < 0 || DstY1 < 0 || DstX2 < 0 || DstY2 < 0 || w <= 0 || h <= 0)
        return;
    std::vector<TRect> Runs;
    CopyPiece(TRect(DstX1, DstY1, DstX1 + w, DstY1 + h), TRect(SrcX1, SrcY1, SrcX1 + w, SrcY1 + h), Bmp, Image,
              LayoutOf(MaskData), UpdateRgn ? &Runs : nullptr);
    CutRuns(Rgn, Runs);
}

void PaintRgnBorder(TBitmap *Bmp, HRGN Rgn, bool Filling, const TsMaskData &MaskData, int State, TSize Extent)
{
    TBitmap *Image;
    if (!CanCopy(Bmp, MaskData, Image))
        return;
    TMaskLayout Mask = LayoutOf(MaskData);
    if (Mask.ImageCount < 1) {
        if (!MaskData.Bmp)
            return;
        Mask.ImageCount = 1;
        Mask.R = TRect(0, 0, MaskData.Bmp->Width(), MaskData.Bmp->Height());
    }
    if (Extent.cx <= 0 || Extent.cy <= 0)
        Extent = SizeOf(Bmp);
    TNineSlice Slice;
    if (!NineSliceGeometry(Mask, State, Extent.cx, Extent.cy, SizeOf(Image), Slice))
        return;
    const auto Pieces = NineSlicePieces(Slice, TRect(0, 0, Extent.cx, Extent.cy));
    std::vector<TRect> Runs;
    auto Corner = [&](TNinePiece Kind) { CopyPiece(Pieces[Kind].Dst, Pieces[Kind].Src, Bmp, Image, Mask, &Runs); };
    // Edges and centre repeat their piece from its top-left; their key pixels
    // keep what Bmp held and stay in the region.
    auto Tiled = [&](TNinePiece Kind) {
        const TSlicePiece &P = Pieces[Kind];
        if (Mask.MaskType == 1)
            TileByMask(P.Dst, P.Src, Bmp, Image, Mask.R.Height() / 2);
        else
            TileCopy(P.Dst, P.Src, Bmp, Image, true);
    };
    Corner(npLeftTop);
    Corner(npLeftBottom);
    Tiled(npLeft);
    Tiled(npTop);
    Tiled(npBottom);
    Tiled(npRight);
    Corner(npRightBottom);
    Corner(npRightTop);
    if (Filling)
        Tiled(npCentre);
    CutRuns(Rgn, Runs);
}
