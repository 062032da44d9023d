// sBlendGraph: direct pixel access to 24- and 32-bit bitmaps and the blends
// that skin painting is made of: the cross-fade of two images by one alpha, a
// pull toward a solid colour, blends through a mask bitmap that holds a weight
// per channel, and a soft shadow; the keyed and masked copies of skin images
// into a control's image, the nine-slice painting of border images, glyphs,
// the repair of a control's transparent corners and the disabled look.
//
// Rounding: integer blends divide by 256 with a shift; floating-point blends
// round to the nearest integer, halves to the even neighbour.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Graphics.h"
#include "Types.h"
#include "sConst.h"

struct TsMaskData;
class TsCommonData;
class TControl;
class TCustomImageList;

// Direct access to the pixels of one bitmap of Bytes bytes a pixel (B, G, R
// and, with four, A). Pixel (X, Y) lies at Row0 + Y * Gap + Bytes * X; Gap is
// negative for a bottom-up bitmap.
template <int Bytes, TPixelFormat Format> class TekFastPixels : public TObject {
public:
    TBitmap *Bitmap = nullptr; // not owned
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Gap = 0;
    std::uint8_t *Row0 = nullptr;

    // False (and Width 0) for a bitmap smaller than 2 x 2, whose row distance
    // cannot be measured; EInvalidGraphic "Bitmap format is not supported" for
    // a bitmap of another pixel format.
    bool Attach(TBitmap *Bmp)
    {
        if (!Bmp || Bmp->Height() < 2 || Bmp->Width() < 2) {
            Width = 0;
            return false;
        }
        if (Bmp->PixelFormat() != Format)
            throw EInvalidGraphic("Bitmap format is not supported");
        Bitmap = Bmp;
        Width = Bmp->Width();
        Height = Bmp->Height();
        Row0 = static_cast<std::uint8_t *>(Bmp->ScanLine(0));
        Gap = static_cast<std::uint8_t *>(Bmp->ScanLine(1)) - Row0;
        return true;
    }
    // No bounds test: X in 0..Width-1, Y in 0..Height-1.
    TsColor GetPixel(int X, int Y) const
    {
        const std::uint8_t *p = Row0 + Y * Gap + Bytes * std::ptrdiff_t(X);
        TsColor C;
        C.R = p[2];
        C.G = p[1];
        C.B = p[0];
        if constexpr (Bytes == 4)
            C.A = p[3];
        return C;
    }
    void SetPixel(int X, int Y, TsColor Value)
    {
        std::uint8_t *p = Row0 + Y * Gap + Bytes * std::ptrdiff_t(X);
        p[0] = Value.B;
        p[1] = Value.G;
        p[2] = Value.R;
        if constexpr (Bytes == 4)
            p[3] = Value.A;
    }
};

// Over a pf24bit bitmap (bytes B, G, R).
class TekFast24 : public TekFastPixels<3, pf24bit> {
public:
    DECLARE_CLASSNAME(TekFast24)
};

// Over a pf32bit bitmap (bytes B, G, R, A).
class TekFast32 : public TekFastPixels<4, pf32bit> {
public:
    DECLARE_CLASSNAME(TekFast32)
};

// Cross-fader of two pf24bit bitmaps: per byte
//   d := (d * Alpha + s * (255 - Alpha) + 127) shr 8,
// Alpha being the weight of the destination. The rectangles are half-open and
// of the same size.
class TekFastSum24 : public TObject {
public:
    DECLARE_CLASSNAME(TekFastSum24)
    TBitmap *Src = nullptr; // not owned
    TBitmap *Dst = nullptr; // not owned
    int Width = 0;  // the smaller width of the two
    int Height = 0; // the smaller height of the two
    std::uint8_t *SrcRow0 = nullptr;
    std::uint8_t *DstRow0 = nullptr;
    std::ptrdiff_t SrcGap = 0;
    std::ptrdiff_t DstGap = 0;
    std::uint8_t Alpha = 0;
    int DstX1 = 0, DstY1 = 0, DstX2 = 0, DstY2 = 0;
    int SrcX1 = 0, SrcY1 = 0, SrcX2 = 0, SrcY2 = 0;

    // False unless both bitmaps are pf24bit and at least 2 x 2.
    bool Attach(TBitmap *ASrc, TBitmap *ADst);
    // Cross-fades the source rectangle into the destination rectangle.
    void BlendBitmapsRect();
    // The same over the whole common Width x Height area.
    void BlendBitmaps();
};

// One instance each, shared by every painter (UI thread only): attach, use and
// let go before calling any other painting code.
extern TekFast24 *Fast24Src;
extern TekFastSum24 *FastSum24;
extern TekFast32 *Fast32Src;

// Whole-bitmap cross-fade of two pf24bit bitmaps of equal size, with
// Alpha.R the weight of Dst (255 keeps Dst, 0 gives Src); bitmaps of another
// format are left alone.
void SumBitmaps(TBitmap *Dst, TBitmap *Src, TsColor Alpha);
// Cross-fade of SrcRect of Src (half-open) placed at DstPoint of Dst, clipped
// to both bitmaps (both pf24bit, else nothing).
void SumBmpRect(TBitmap *Dst, TBitmap *Src, TsColor Alpha, TRect SrcRect, TPoint DstPoint);
// Pulls R (inclusive) toward Color; Blend is the percentage of the pixel kept.
void BlendColorRect(TBitmap *Bmp, TRect R, std::uint8_t Blend, TColor Color);
// Mixes R of Src (inclusive) into Dst at (X, Y); Blend is the share of Dst
// kept. Source pixels of TransColor (B, G, R compared) are skipped unless
// TransColor.A is 255.
void BlendTransRectangle(TBitmap *Dst, int X, int Y, TBitmap *Src, TRect R, double Blend,
                         TsColor TransColor);
// Every pixel not of TransColor (B, G, R compared) becomes
// Round((c - col) * Blend + col).
void BlendTransBitmap(TBitmap *Bmp, double Blend, TsColor Color, TsColor TransColor);
// Moves each pixel toward Color by the mask pixel of the same channel: a black
// mask gives Color, a white mask keeps the image (to within one step).
void BlendBmpByMask(TBitmap *Bmp, TBitmap *Mask, TsColor Color);
// Out (pf32bit) := the mix of Src1 and Src2 by the mask (or by Weight when
// Mask is nil): 255 gives Src1, 0 gives Src2. Out's A bytes are kept.
void SumBitmapsByMask(TBitmap *Out, TBitmap *Src1, TBitmap *Src2, TBitmap *Mask,
                      std::uint16_t Weight);
// Mixes Src2 into Src1 inside R (half-open) by the mask.
void SumByMask(TBitmap *Src1, TBitmap *Src2, TBitmap *Mask, const TRect &R);
// A soft shadow of Color over R: Color at the core, mixed there with a share
// Transparency of the background, fading to nothing over Blur pixels at the
// edge, with corners rounded by Radius.
void FadeBmp(TBitmap *Bmp, const TRect &R, int Transparency, TsColor Color, int Blur, int Radius);
// The same shadow taken from rectangle R of Canvas and drawn on DC with R's
// top-left corner at P, its rings rounded rectangles (corner size Radius;
// the shorter form: 0) or ellipses by Shape: Transparency 0 with Blur 0
// fills the area with Color, 100 copies it unchanged. Only the part of R
// that the canvas's surface holds is taken (and drawn where it belongs).
void FadeRect(TCanvas *Canvas, const TRect &R, HDC DC, const TPoint &P, int Transparency, TColor Color, int Blur,
              TsShadowingShape Shape, int Radius);
void FadeRect(TCanvas *Canvas, const TRect &R, HDC DC, const TPoint &P, int Transparency, TColor Color, int Blur,
              TsShadowingShape Shape);

// ---------------------------------------------------------------------------
// Keyed and masked copies
// ---------------------------------------------------------------------------
//
// Skin images are keyed (pixels of 0xFF00FF are transparent) or masked (below
// the picture lies a picture of the same size whose bytes are per-channel
// opacity: d := (d * m + s * (256 - m)) shr 8, m = 0 shows the picture, 255
// keeps the destination). Where an image is transparent, the copies let
// through the destination's own pixels, the parent's cached image at the
// control's place (a TCacheInfo: the destination's point (0, 0) lies at
// (CI.X, CI.Y) of CI.Bmp) or the parent's colour (CtrlParentColor). Every copy
// is clipped to both bitmaps before its loop; a parent pixel outside the
// parent's image leaves the destination pixel as it is. All bitmaps are
// pf24bit except the parent's image, which may also be pf32bit.

// Where a masked copy reads and writes: W x H pixels from source (SrcX, SrcY)
// to destination (DstX, DstY).
struct TCopyExtent {
    int DstX = 0, DstY = 0, SrcX = 0, SrcY = 0, W = 0, H = 0;
    constexpr bool operator==(const TCopyExtent &) const = default;
};

// The extent of a masked copy of SrcRect into DstRect (both half-open): the
// smaller of the two, moved right (down) together where either begins left
// of (above) 0, and cut to both bitmaps and to the opacity rows MaskOffset
// rows below the picture. False when nothing is left.
bool MaskedCopyExtent(const TRect &DstRect, const TRect &SrcRect, TSize DstSize, TSize SrcSize,
                      int MaskOffset, TCopyExtent &Extent);
// The extent of a keyed copy of R of a source (inclusive) to (X, Y): a left or
// top edge of R raised to 0 moves the destination point by as much, and the
// copy is cut to both bitmaps. False when nothing is left.
bool KeyedCopyExtent(int X, int Y, const TRect &R, TSize DstSize, TSize SrcSize, TCopyExtent &Extent);

// Copies SrcRect of the masked image Src (opacity rows height(MaskData.R) div
// 2 below) into DstRect of Dst. UpdateTrans False blends every pixel, key or
// not. UpdateTrans True: key pixels take the parent's pixel when CI is ready
// (a parent image of another format copies nothing), else CtrlParentColor,
// else (no parent colour set) keep the destination.
void CopyByMask(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, TBitmap *Src,
                const TCacheInfo &CI, bool UpdateTrans, const TsMaskData &MaskData);
// The same for an image whose lower half is its opacity picture. CI not
// ready: every pixel blended. CI ready: key pixels take the parent's pixel
// with UpdateTrans, else keep the destination.
void CopyByMask(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, TBitmap *Src,
                const TCacheInfo &CI, bool UpdateTrans);
// The masked copy with the picture in MaskData's manager's master bitmap: key
// pixels take CtrlParentColor when set, else the parent's pixel when CI is
// ready, else keep the destination.
void CopyMasterRect(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, const TCacheInfo &CI,
                    const TsMaskData &MaskData);
// CopyMasterRect of the image block Tile repeated over Area of Dst from
// Area's top-left, the last column and row cut: one pass over Area.
void TileMasterRect(const TRect &Area, const TRect &Tile, TBitmap *Dst, const TCacheInfo &CI,
                    const TsMaskData &MaskData);
// CopyByMask (UpdateTrans False) of the block Tile of a masked image Src,
// whose opacity rows lie MaskOffset rows below, repeated over Area of Dst
// from Area's top-left, the last column and row cut.
void TileByMask(const TRect &Area, const TRect &Tile, TBitmap *Dst, TBitmap *Src, int MaskOffset);
// The block Tile of Src copied, repeated over Area of Dst from Area's
// top-left, the last column and row cut (both bitmaps pf24bit). With Keyed,
// key-coloured pixels keep the destination.
void TileCopy(const TRect &Area, const TRect &Tile, TBitmap *Dst, TBitmap *Src, bool Keyed = false);
// As CopyMasterRect, but key pixels always keep the destination.
void CopyMasterRectA(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, const TCacheInfo &CI,
                     const TsMaskData &MaskData);
// Copies R of Src (inclusive) to (X, Y) of Dst, leaving out pixels of
// TransColor (0x00BBGGRR, no system colours): they take the parent's pixel
// when UpdateTrans and CI is ready and readable, else keep the destination.
void CopyTransRect(TBitmap *Dst, TBitmap *Src, int X, int Y, const TRect &R, TColor TransColor,
                   const TCacheInfo &CI, bool UpdateTrans);
// CopyTransRect whose key pixels always keep the destination.
void CopyTransRectA(TBitmap *Dst, TBitmap *Src, int X, int Y, const TRect &R, TColor TransColor,
                    const TCacheInfo &CI);
// Copies all of Src to (X, Y) of Dst, leaving out its pixels of TransColor.
void CopyTransBitmaps(TBitmap *Dst, TBitmap *Src, int X, int Y, TsColor TransColor);
// Stretches SrcRect of Src over DstRect of Dst (both pf24bit) as the
// platform's transparent blit does, pixel for pixel, leaving out the pixels
// that come out as TransColor (0x00BBGGRR): spreading out, destination pixel
// i of an axis shows source pixel ((2i + 1) Src - 1) / 2 Dst; squeezing,
// the source pixels that fall into one destination pixel are combined by
// AND. DstRect is cut to Dst; a SrcRect not inside Src paints nothing.
void StretchKeyed(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, TBitmap *Src, TColor TransColor);
// Copies rows Top .. Bottom - 1 and columns Left .. Right - 1 of R, after R
// is cut to 0 .. Width - 1 and 0 .. Height - 1 of Src, to (X, Y) of Dst with
// no key test. TransColor is not used.
void CopyRect(TBitmap *Dst, TBitmap *Src, int X, int Y, TRect R, TColor TransColor);

// ---------------------------------------------------------------------------
// Nine-slice painting of border images
// ---------------------------------------------------------------------------
//
// A border image holds ImageCount states side by side; each state is cut into
// four corners, four edges and a centre. Painted into a rectangle of any
// size, the corners stay as they are and the edges and the centre are
// repeated (or stretched) to fill the space between them.

// One state of a border image laid out for a W x H destination.
struct TNineSlice {
    int WL = 0, WT = 0, WR = 0, WB = 0; // border widths used, shrunk to fit
    int SW = 0, SH = 0;                 // the state's size in the image
    int CW = 0, CH = 0;                 // the middle's size in the image
    int MX = 0, MY = 0;                 // the state's top-left in the image's bitmap
    constexpr bool operator==(const TNineSlice &) const = default;
};

enum TNinePiece { npLeftTop, npLeft, npTop, npLeftBottom, npBottom, npRightBottom, npRightTop, npRight, npCentre };

// One piece: its block in the image's bitmap and the area it covers in the
// destination (both half-open).
struct TSlicePiece {
    TNinePiece Kind = npLeftTop;
    TRect Src;
    TRect Dst;
    constexpr bool operator==(const TSlicePiece &) const = default;
};

// Border widths A and B (left and right, or top and bottom) shrunk to an
// extent they do not fit: each loses half the excess, B one more for an odd
// extent, neither stays below 0, and B gives way where they still overlap.
void ShrinkBorders(int Extent, int &A, int &B);
// How an image's states lie in its bitmap: its rectangle, the number of
// states side by side, its mask type and its border widths.
struct TMaskLayout {
    TRect R;
    int ImageCount = 1;
    int MaskType = 0;
    int WL = 0, WT = 0, WR = 0, WB = 0;
};
TMaskLayout LayoutOf(const TsMaskData &Mask);

// The layout of state State of an image for a W x H destination: the state
// clamped to 0 .. ImageCount - 1, border widths kept within one state and
// shrunk to the destination. False when nothing can be painted: ImageCount
// below 1, a destination smaller than 2 x 2, or an image rectangle that does
// not lie inside SrcSize (the size of the bitmap its pixels come from).
bool NineSliceGeometry(const TMaskLayout &Mask, int State, int W, int H, TSize SrcSize, TNineSlice &Slice);
inline bool NineSliceGeometry(const TsMaskData &Mask, int State, int W, int H, TSize SrcSize, TNineSlice &Slice)
{
    return NineSliceGeometry(LayoutOf(Mask), State, W, H, SrcSize, Slice);
}
// The nine pieces of a layout placed in R, in painting order: left-top
// corner, left edge, top edge, left-bottom corner, bottom edge, right-bottom
// corner, right-top corner, right edge, centre.
std::vector<TSlicePiece> NineSlicePieces(const TNineSlice &Slice, const TRect &R);
// Paints state State of the border image MaskData into R of Bmp (pf24bit).
// Corners show, under their transparent pixels, the parent's image (CI: where
// Bmp lies in it) -- for key-coloured images only with UpdateTrans -- and the
// edges and centre show what Bmp held (the key colour never lands in Bmp). Filling paints the centre too (for a
// key-coloured image only when its BorderWidth is 0). Manager is not used.
void DrawSkinRect(TBitmap *Bmp, const TRect &R, bool Filling, const TCacheInfo &CI, const TsMaskData &MaskData,
                  int State, bool UpdateTrans, TObject *Manager = nullptr);
// The same for an image of the master bitmap whose borders are a third of a
// state each way; masked pieces go through CopyMasterRect.
void DrawSmallSkinRect(TBitmap *Bmp, const TRect &R, bool Filling, const TCacheInfo &CI, const TsMaskData &MaskData,
                       int State);

// ---------------------------------------------------------------------------
// Glyphs, corner repair and the disabled look
// ---------------------------------------------------------------------------

enum TsCorner { scLeftTop, scLeftBottom, scRightTop, scRightBottom };
using TsCorners = TSet<TsCorner>;
inline constexpr TsCorners AllCorners = {scLeftTop, scLeftBottom, scRightTop, scRightBottom};

// Draws state State (clamped to the image's states) of a small skin image
// with its top-left at P; Mode 1 draws it opaque, any other Mode faded (a
// keyed image half and half over Bmp, a masked one with its opacity raised
// by 100). Left of column 0 and above row 0 nothing is drawn: the glyph is
// cut there. An image with no states draws nothing.
void DrawSkinGlyph(TBitmap *Bmp, TPoint P, int State, int Mode, const TsMaskData &MaskData);
// Copies a glyph state, SrcRect of Src (inclusive, opacity rows a state's
// height below) to DstRect of Dst (inclusive), cut to both bitmaps on all
// four sides. Key pixels keep the destination; Mode other than 1 raises the
// opacity by 100. A keyed image (MaskType 0) is copied opaque. TransColor is
// not used.
void BlendGlyphByMask(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, TBitmap *Src, TColor TransColor,
                      int Mode, const TsMaskData &MaskData);
// Refreshes the key-coloured corner pixels of a control's cached image Cache
// (the control is Extent's size, Cache's own size when Extent is empty;
// corners past Cache's edges are left out) after its parent's background changed,
// without repainting the control: each pixel of the chosen corners that is
// key-coloured in state State of the border image takes ParentColor when that
// is not 0xFF00FF, else the parent's pixel (CI: the control's place in the
// parent's image) when CI is ready. The corners are those DrawSkinRect paints
// for the same size (borders shrunk the same way). An image with no states
// but a bitmap of its own counts as three masked states over the bitmap.
void UpdateCacheCorners(TBitmap *Cache, const TsMaskData &Mask, int State, TsCorners Corners, const TCacheInfo &CI,
                        TColor ParentColor, TSize Extent = TSize(0, 0));
// UpdateCacheCorners for a control: its cached image and border image, over
// the parent's background as it is now (the parent's cached image at the
// control's place, or the parent's colour where the parent has no image or
// a plain background). Nothing without a manager, a border image, a cache,
// or for a control smaller than 2 x 2. ParentCenterColor is unset after.
void UpdateCorners(TsCommonData *SkinData, int State, TsCorners Corners);
void UpdateCorners(TsCommonData *SkinData, int State);
// Gives a control's image its disabled look: dkGrayed turns it grey, then
// dkBlended mixes it 40 % image to 60 % parent image (under the control:
// CI moved by Offset) when CI is ready, else half and half with
// ParentCenterColor, or with the parent's colour when that is not set.
void BmpDisabledKind(TBitmap *Bmp, TsDisabledKind DisabledKind, TControl *Parent, const TCacheInfo &CI,
                     const TPoint &Offset);
// Bmp := image Index of the list as a keyed glyph: the list's image size,
// filled with its BkColor (0xFF00FF for clNone), the image drawn at (0, 0).
void CopyImage(TBitmap *Bmp, TCustomImageList *ImageList, int Index);
