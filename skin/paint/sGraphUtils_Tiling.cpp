// sGraphUtils: textures tiled or stretched over a rectangle by fill mode.
#include <algorithm>
#include "Jpeg.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sGraphUtils_Gdi.h"
#include "sGraphUtils_Skin.h"
#include "sSkinManager.h"

using namespace sPaintGdi;

namespace {

// Division rounding toward minus infinity.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

TRect Intersect(const TRect &A, const TRect &B)
{
    return TRect(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                 std::min(A.Bottom, B.Bottom));
}

// The first tile position at or before From on a grid of step Step through Origin.
LONG FirstTile(LONG From, LONG Origin, int Step)
{
    return LONG(Origin + FloorDiv(std::int64_t(From) - Origin, Step) * Step);
}

TRect OrNone(const TRect &Rest) { return Rest.IsEmpty() ? NoRest : Rest; }

// The part Src of the W x H tile stretched over Dst.
TTileLayout Stretched(int W, int H, const TRect &Dst, const TRect &Src, const TRect &Rest)
{
    TTileLayout L;
    L.W = W;
    L.H = H;
    L.Stretched = true;
    if (!Dst.IsEmpty() && !Src.IsEmpty()) {
        L.Area = Dst;
        L.StretchSrc = Src;
    }
    L.Rest = OrNone(Rest);
    return L;
}

TTileLayout Tiled(int W, int H, const TRect &Area, TPoint Origin, const TRect &Rest)
{
    TTileLayout L;
    L.W = W;
    L.H = H;
    L.Area = Area;
    L.Origin = Origin;
    L.Rest = OrNone(Rest);
    return L;
}

// Paints the tile (SrcX, SrcY, W, H) of SrcDC over Area of DstDC on the grid
// through Origin. The first tiles are copied one by one until a whole tile's
// width (height) from the area's edge is painted; from there the painted part
// is copied onto the rest, doubling each time, so even a one-pixel tile over
// a whole screen takes a few dozen copies. Only the part of Area that DstDC
// can show is painted (the copies start from pixels that were painted).
void BlitTiled(HDC DstDC, const TRect &Whole, HDC SrcDC, int SrcX, int SrcY, int W, int H, TPoint Origin)
{
    RECT clip{};
    const int kind = GetClipBox(DstDC, &clip);
    if (kind == ERROR || kind == NULLREGION || W <= 0 || H <= 0)
        return;
    const TRect Area = Intersect(Whole, TRect(clip.left, clip.top, clip.right, clip.bottom));
    if (Area.IsEmpty())
        return;
    const LONG X0 = FirstTile(Area.Left, Origin.X, W), Y0 = FirstTile(Area.Top, Origin.Y, H);
    // Rows of tiles until one tile's height from the top is painted.
    LONG Painted = Area.Top;
    for (LONG ty = Y0; ty < Area.Bottom && Painted - Area.Top < H; ty += H) {
        const LONG y1 = std::max(ty, Area.Top), y2 = std::min<LONG>(ty + H, Area.Bottom);
        LONG Across = Area.Left;
        for (LONG tx = X0; tx < Area.Right && Across - Area.Left < W; tx += W) {
            const LONG x1 = std::max(tx, Area.Left), x2 = std::min<LONG>(tx + W, Area.Right);
            BitBlt(DstDC, x1, y1, x2 - x1, y2 - y1, SrcDC, SrcX + (x1 - tx), SrcY + (y1 - ty), SRCCOPY);
            Across = x2;
        }
        for (LONG k = W; Area.Left + k < Area.Right; k *= 2)
            BitBlt(DstDC, Area.Left + k, y1, std::min<LONG>(k, Area.Right - Area.Left - k), y2 - y1, DstDC, Area.Left,
                   y1, SRCCOPY);
        Painted = y2;
    }
    for (LONG k = H; Area.Top + k < Area.Bottom; k *= 2)
        BitBlt(DstDC, Area.Left, Area.Top + k, Area.Width(), std::min<LONG>(k, Area.Bottom - Area.Top - k), DstDC,
               Area.Left, Area.Top, SRCCOPY);
}

// The image area of a mask inside the master bitmap, or false.
bool MasterTile(const TsMaskData &MaskData, TBitmap *&Master, TRect &Tile)
{
    Master = MasterBitmapOf(MaskData.Manager);
    if (!Master)
        return false;
    Tile = MaskData.R;
    return !Tile.IsEmpty() && Tile.Left >= 0 && Tile.Top >= 0 && Tile.Right <= Master->Width() &&
           Tile.Bottom <= Master->Height();
}

} // namespace

// ---- Layouts ----------------------------------------------------------------------

std::vector<TTileBlock> TileGrid(const TRect &Area, int W, int H, TPoint Origin)
{
    std::vector<TTileBlock> Blocks;
    if (Area.IsEmpty() || W <= 0 || H <= 0)
        return Blocks;
    for (LONG ty = FirstTile(Area.Top, Origin.Y, H); ty < Area.Bottom; ty += H)
        for (LONG tx = FirstTile(Area.Left, Origin.X, W); tx < Area.Right; tx += W) {
            const TRect Dst = Intersect(TRect(tx, ty, tx + W, ty + H), Area);
            Blocks.push_back({Dst, TRect(Dst.Left - tx, Dst.Top - ty, Dst.Right - tx, Dst.Bottom - ty)});
        }
    return Blocks;
}

std::vector<TTileBlock> TTileLayout::Blocks() const
{
    if (Area.IsEmpty())
        return {};
    if (Stretched)
        return {TTileBlock{Area, StretchSrc}};
    return TileGrid(Area, W, H, Origin);
}

TTileLayout TextureLayout(const TRect &R, int W, int H, TekFillMode Mode)
{
    TTileLayout None;
    None.Rest = R;
    if (W <= 0 || H <= 0 || R.IsEmpty())
        return None;
    const LONG L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    // The bands along each side, no larger than R.
    const TRect TopBand(L, T, Rt, std::min<LONG>(T + H, B)), BottomBand(L, std::max<LONG>(B - H, T), Rt, B);
    const TRect LeftBand(L, T, std::min<LONG>(L + W, Rt), B), RightBand(std::max<LONG>(Rt - W, L), T, Rt, B);
    switch (Mode) {
    case fmTiled:
    case fmDisTiled:
        return Tiled(W, H, R, TPoint(L, T), NoRest);
    case fmStretched:
        return Stretched(W, H, R, TRect(0, 0, W, H), NoRest);
    case fmTiledHorz:
    case fmDiscHorTop:
        return Tiled(W, H, TopBand, TPoint(L, T), TRect(L, TopBand.Bottom, Rt, B));
    case fmTiledVert:
    case fmDiscVertLeft:
        return Tiled(W, H, LeftBand, TPoint(L, T), TRect(LeftBand.Right, T, Rt, B));
    case fmTileHorBtm:
    case fmDiscHorBottom:
        // Aligned to the bottom: a band taller than R shows the tile's lower rows.
        return Tiled(W, H, BottomBand, TPoint(L, B - H), TRect(L, T, Rt, BottomBand.Top));
    case fmTileVertRight:
    case fmDiscVertRight:
        return Tiled(W, H, RightBand, TPoint(Rt - W, T), TRect(L, T, RightBand.Left, B));
    case fmStretchHorz:
        return Stretched(W, H, TopBand, TRect(0, 0, W, TopBand.Height()), TRect(L, TopBand.Bottom, Rt, B));
    case fmStretchVert:
        return Stretched(W, H, LeftBand, TRect(0, 0, LeftBand.Width(), H), TRect(LeftBand.Right, T, Rt, B));
    case fmStretchHorBtm:
        return Stretched(W, H, BottomBand, TRect(0, H - BottomBand.Height(), W, H), TRect(L, T, Rt, BottomBand.Top));
    case fmStretchVertRight:
        return Stretched(W, H, RightBand, TRect(W - RightBand.Width(), 0, W, H), TRect(L, T, RightBand.Left, B));
    }
    return None;
}

TDiscreteTiles DiscreteTiles(const TRect &R, int W, int H)
{
    TDiscreteTiles D;
    D.Bottom = D.Right = R;
    if (R.IsEmpty() || W <= 0 || H <= 0)
        return D;
    const LONG Cols = R.Width() / W, Rows = R.Height() / H;
    if (Cols == 0 || Rows == 0)
        return D;
    D.Whole = TRect(R.Left, R.Top, R.Left + Cols * W, R.Top + Rows * H);
    D.Bottom = TRect(R.Left, D.Whole.Bottom, R.Right, R.Bottom);
    D.Right = TRect(D.Whole.Right, R.Top, R.Right, R.Bottom);
    return D;
}

// ---- Tilers ----------------------------------------------------------------------------

void TileBitmap(TCanvas *Canvas, const TRect &R, TGraphic *Graphic)
{
    if (!Canvas || !Graphic || Graphic->Empty())
        return;
    TBitmap *Tile = dynamic_cast<TBitmap *>(Graphic);
    if (auto *Jpeg = dynamic_cast<TJPEGImage *>(Graphic))
        Tile = Jpeg->Bitmap(); // the decoded picture, drawn the same way
    if (!Tile || Tile->Empty())
        return;
    BlitTiled(Canvas->Handle(), R, Tile->Canvas()->Handle(), 0, 0, Tile->Width(), Tile->Height(), R.TopLeft());
}

void TileBitmap(TCanvas *Canvas, TRect &R, TGraphic *Graphic, const TsMaskData &MaskData, TekFillMode FillMode)
{
    if (!Canvas)
        return;
    if (Graphic && !Graphic->Empty()) {
        TileBitmap(Canvas, R, Graphic);
        R = NoRest;
        return;
    }
    TBitmap *Master;
    TRect Tile;
    if (!MasterTile(MaskData, Master, Tile))
        return;
    const TTileLayout Layout = TextureLayout(R, Tile.Width(), Tile.Height(), FillMode);
    HDC Dst = Canvas->Handle(), Src = Master->Canvas()->Handle();
    if (Layout.Area.IsEmpty()) {
        // nothing to paint
    } else if (Layout.Stretched) {
        const TRect &S = Layout.StretchSrc;
        StretchBlt(Dst, Layout.Area.Left, Layout.Area.Top, Layout.Area.Width(), Layout.Area.Height(), Src,
                   Tile.Left + S.Left, Tile.Top + S.Top, S.Width(), S.Height(), SRCCOPY);
    } else {
        BlitTiled(Dst, Layout.Area, Src, Tile.Left, Tile.Top, Tile.Width(), Tile.Height(), Layout.Origin);
    }
    R = Layout.Rest;
}

void TileMasked(TBitmap *Bmp, TRect &R, const TCacheInfo &CI, const TsMaskData &MaskData, TekFillMode FillMode)
{
    if (!Bmp || !MaskData.Manager || (FillMode != fmTiled && FillMode != fmDisTiled) || MaskData.ImageCount < 1)
        return;
    const int W = MaskData.R.Width() / MaskData.ImageCount, H = MaskData.R.Height() / 2;
    if (W <= 0 || H <= 0)
        return;
    const TRect Tile(MaskData.R.Left, MaskData.R.Top, MaskData.R.Left + W, MaskData.R.Top + H);
    if (FillMode == fmTiled) {
        TileMasterRect(R, Tile, Bmp, CI, MaskData);
        R = NoRest;
        return;
    }
    const TDiscreteTiles D = DiscreteTiles(R, W, H);
    TileMasterRect(D.Whole, Tile, Bmp, CI, MaskData);
    // What no whole tile covers shows what lies under the control.
    for (const TRect &Strip : {D.Bottom, D.Right}) {
        if (Strip.IsEmpty())
            continue;
        if (CI.Ready && CI.Bmp)
            BitBlt(Bmp->Canvas()->Handle(), Strip.Left, Strip.Top, Strip.Width(), Strip.Height(),
                   CI.Bmp->Canvas()->Handle(), Strip.Left + CI.X, Strip.Top + CI.Y, SRCCOPY);
        else if ((CtrlParentColor & 0xFFFFFF) != 0xFF00FF)
            FillDC(Bmp->Canvas()->Handle(), Strip, CtrlParentColor);
    }
    R = NoRest;
}

void TileBitmapFromOther(TCanvas *Canvas, const TRect &R, const TsMaskData &MaskData)
{
    TBitmap *Own = MaskData.Bmp.get();
    const TRect &Tile = MaskData.R;
    if (!Canvas || !Own || Tile.IsEmpty() || Tile.Left < 0 || Tile.Top < 0 || Tile.Right > Own->Width() ||
        Tile.Bottom > Own->Height())
        return;
    BlitTiled(Canvas->Handle(), R, Own->Canvas()->Handle(), Tile.Left, Tile.Top, Tile.Width(), Tile.Height(),
              R.TopLeft());
}
