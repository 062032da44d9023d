// sBlendGraph: nine-slice painting of border images.
#include <algorithm>
#include "sBlendGraph.h"
#include "sBlendGraph_Rows.h"
#include "sGraphUtils_Skin.h"
#include "sSkinManager.h"

using namespace sPaintRows;

namespace {

bool IsCorner(TNinePiece Kind)
{
    return Kind == npLeftTop || Kind == npLeftBottom || Kind == npRightBottom || Kind == npRightTop;
}

// How the pieces of one image are put into the destination.
struct TSlicePainter {
    TBitmap *Bmp;
    TBitmap *Src;
    const TsMaskData &Mask;
    const TCacheInfo &CI;
    bool UpdateTrans;
    bool ThroughMaster; // masked pieces through CopyMasterRect (the small form)

    void Corner(const TSlicePiece &P) const
    {
        if (Mask.MaskType == 0)
            CopyTransRect(Bmp, Src, P.Dst.Left, P.Dst.Top, Inclusive(P.Src), KeyColor, CI, UpdateTrans);
        else if (ThroughMaster)
            CopyMasterRect(P.Dst, P.Src, Bmp, CI, Mask);
        else
            CopyByMask(P.Dst, P.Src, Bmp, Src, CI, true, Mask);
    }

    void Area(const TSlicePiece &P) const
    {
        if (P.Src.IsEmpty() || P.Dst.IsEmpty())
            return;
        // Key pixels of edges and centre show what Bmp held: the section's
        // background, never the key colour.
        if (Mask.MaskType == 0 && Mask.StretchMode != 0) {
            StretchKeyed(P.Dst, P.Src, Bmp, Src, KeyColor);
            return;
        }
        // Tiles from the piece's top-left, the last column and row cut to fit.
        if (Mask.MaskType == 0)
            TileCopy(P.Dst, P.Src, Bmp, Src, true);
        else if (ThroughMaster)
            TileMasterRect(P.Dst, P.Src, Bmp, CI, Mask);
        else
            TileByMask(P.Dst, P.Src, Bmp, Src, Mask.R.Height() / 2);
    }

    void Paint(const TNineSlice &Slice, const TRect &R, bool Filling) const
    {
        // A key-coloured image with a border width of its own keeps the
        // centre for the section's background.
        const bool Centre = Filling && (Mask.MaskType != 0 || Mask.BorderWidth == 0);
        for (const TSlicePiece &P : NineSlicePieces(Slice, R)) {
            if (IsCorner(P.Kind))
                Corner(P);
            else if (P.Kind != npCentre || Centre)
                Area(P);
        }
    }
};

} // namespace

// ---- Geometry -------------------------------------------------------------------

void ShrinkBorders(int Extent, int &A, int &B)
{
    if (Extent < A + B) {
        const int d = (A + B - Extent) / 2;
        A -= d;
        B -= d;
        if (Extent % 2 != 0)
            B -= 1;
    }
    A = std::max(A, 0);
    B = std::max(B, 0);
    // Where one side was narrower than its share of the loss, or the loss
    // was odd on an even extent, the two still overlap: the second gives way,
    // so neither corner reaches outside the extent.
    A = std::min(A, std::max(Extent, 0));
    B = std::min(B, std::max(Extent, 0) - A);
}

TMaskLayout LayoutOf(const TsMaskData &Mask)
{
    TMaskLayout L;
    L.R = Mask.R;
    L.ImageCount = Mask.ImageCount;
    L.MaskType = Mask.MaskType;
    L.WL = Mask.WL;
    L.WT = Mask.WT;
    L.WR = Mask.WR;
    L.WB = Mask.WB;
    return L;
}

bool NineSliceGeometry(const TMaskLayout &Mask, int State, int W, int H, TSize SrcSize, TNineSlice &Slice)
{
    const TRect &R = Mask.R;
    if (Mask.ImageCount < 1 || Mask.MaskType < 0 || W < 2 || H < 2)
        return false;
    // Skin data is not trusted: the image must lie inside its bitmap.
    if (R.IsEmpty() || R.Left < 0 || R.Top < 0 || R.Right > SrcSize.cx || R.Bottom > SrcSize.cy)
        return false;
    TNineSlice S;
    S.SW = R.Width() / Mask.ImageCount;
    S.SH = int(R.Height() / (std::int64_t(Mask.MaskType) + 1));
    if (S.SW < 1 || S.SH < 1)
        return false;
    State = std::clamp(State, 0, Mask.ImageCount - 1);
    // Borders stay inside one state, so no piece reads past it.
    S.WL = std::clamp(Mask.WL, 0, S.SW);
    S.WR = std::clamp(Mask.WR, 0, S.SW - S.WL);
    S.WT = std::clamp(Mask.WT, 0, S.SH);
    S.WB = std::clamp(Mask.WB, 0, S.SH - S.WT);
    ShrinkBorders(W, S.WL, S.WR);
    ShrinkBorders(H, S.WT, S.WB);
    S.CW = S.SW - S.WL - S.WR;
    S.CH = S.SH - S.WT - S.WB;
    S.MX = R.Left + State * S.SW;
    S.MY = R.Top;
    Slice = S;
    return true;
}

std::vector<TSlicePiece> NineSlicePieces(const TNineSlice &S, const TRect &R)
{
    // Source columns and rows of the three bands of the state.
    const int X0 = S.MX, X1 = S.MX + S.WL, X2 = X1 + S.CW, X3 = X2 + S.WR;
    const int Y0 = S.MY, Y1 = S.MY + S.WT, Y2 = Y1 + S.CH, Y3 = S.MY + S.SH;
    const int Yb = Y3 - S.WB;
    // Destination columns and rows.
    const int L = R.Left, Li = R.Left + S.WL, Ri = R.Right - S.WR, Rr = R.Right;
    const int T = R.Top, Ti = R.Top + S.WT, Bi = R.Bottom - S.WB, B = R.Bottom;
    return {
        {npLeftTop, {X0, Y0, X1, Y1}, {L, T, Li, Ti}},
        {npLeft, {X0, Y1, X1, Y2}, {L, Ti, Li, Bi}},
        {npTop, {X1, Y0, X2, Y1}, {Li, T, Ri, Ti}},
        {npLeftBottom, {X0, Yb, X1, Y3}, {L, Bi, Li, B}},
        {npBottom, {X1, Yb, X2, Y3}, {Li, Bi, Ri, B}},
        {npRightBottom, {X2, Yb, X3, Y3}, {Ri, Bi, Rr, B}},
        {npRightTop, {X2, Y0, X3, Y1}, {Ri, T, Rr, Ti}},
        {npRight, {X2, Y1, X3, Y2}, {Ri, Ti, Rr, Bi}},
        {npCentre, {X1, Y1, X2, Y2}, {Li, Ti, Ri, Bi}},
    };
}

// ---- Painting -------------------------------------------------------------------

void DrawSkinRect(TBitmap *Bmp, const TRect &R, bool Filling, const TCacheInfo &CI, const TsMaskData &MaskData,
                  int State, bool UpdateTrans, TObject *)
{
    TBitmap *Src = MaskBitmap(MaskData);
    if (!MaskData.Manager || !Is24(Bmp) || !Is24(Src))
        return;
    TNineSlice Slice;
    if (!NineSliceGeometry(MaskData, State, R.Width(), R.Height(), SizeOf(Src), Slice))
        return;
    TSlicePainter{Bmp, Src, MaskData, CI, UpdateTrans, false}.Paint(Slice, R, Filling);
}

void DrawSmallSkinRect(TBitmap *Bmp, const TRect &R, bool Filling, const TCacheInfo &CI, const TsMaskData &MaskData,
                       int State)
{
    if (MaskData.Bmp || !MaskData.Manager || MaskData.ImageCount < 1 || MaskData.MaskType < 0)
        return;
    TBitmap *Src = MasterBitmapOf(MaskData.Manager);
    if (!Is24(Bmp) || !Is24(Src))
        return;
    // Every border is a third of the state.
    TMaskLayout Thirds = LayoutOf(MaskData);
    Thirds.WL = Thirds.WR = MaskData.R.Width() / (3 * MaskData.ImageCount);
    Thirds.WT = Thirds.WB = int(MaskData.R.Height() / (3 * (std::int64_t(MaskData.MaskType) + 1)));
    TNineSlice Slice;
    if (!NineSliceGeometry(Thirds, State, R.Width(), R.Height(), SizeOf(Src), Slice))
        return;
    const int Clamped = std::clamp(State, 0, MaskData.ImageCount - 1);
    Slice.MX = MaskData.R.Left + int(std::int64_t(MaskData.R.Width()) * Clamped / MaskData.ImageCount);
    Slice.MX = std::min<int>(Slice.MX, MaskData.R.Right - Slice.SW);
    TSlicePainter{Bmp, Src, MaskData, CI, true, true}.Paint(Slice, R, Filling);
}
