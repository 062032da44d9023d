// sBlendGraph: glyphs, the repair of a control's transparent corners and the
// disabled look.
#include <algorithm>
#include "ImgList.h"
#include "sBlendGraph.h"
#include "sCommonData.h"
#include "sBlendGraph_Rows.h"
#include "sGraphUtils.h"
#include "sGraphUtils_Skin.h"
#include "sSkinManager.h"

using namespace sPaintRows;

namespace {

// An inclusive rectangle as a half-open one.
TRect HalfOpen(const TRect &R) { return TRect(R.Left, R.Top, R.Right + 1, R.Bottom + 1); }

// Only the three colour bytes are compared, so clFuchsia means "no colour given". A parent that
// really is magenta therefore counts as having none.
bool IsSet(TColor Color) { return (Color & 0xFFFFFF) != KeyColor; }

// On false, Corner is left unassigned, so a caller must test the result before reading it, as
// UpdateCacheCorners does with its short-circuit.
bool CornerOf(TNinePiece Kind, TsCorner &Corner)
{
    switch (Kind) {
    case npLeftTop: Corner = scLeftTop; return true;
    case npLeftBottom: Corner = scLeftBottom; return true;
    case npRightTop: Corner = scRightTop; return true;
    case npRightBottom: Corner = scRightBottom; return true;
    default: return false;
    }
}

} // namespace

// ---- Glyphs -----------------------------------------------------------------------

void DrawSkinGlyph(TBitmap *Bmp, TPoint P, int State, int Mode, const TsMaskData &MaskData)
{
    // Both counts become divisors below: ImageCount directly, MaskType after adding one.
    if (!Bmp || MaskData.ImageCount < 1 || MaskData.MaskType < 0)
        return;
    TBitmap *Src = MaskBitmap(MaskData);
    if (!Src || (!MaskData.Bmp && !MaskData.Manager))
        return;
    const TRect &MR = MaskData.R;
    const int sw = MR.Width() / MaskData.ImageCount;
    // States lie side by side, and an opacity picture lies below the colours. An image 60 wide and
    // 40 high with ImageCount 3 and MaskType 1 gives a glyph of 20 by 20. The sum is 64-bit so
    // that the largest MaskType can't overflow.
    const int sh = int(MR.Height() / (std::int64_t(MaskData.MaskType) + 1));
    if (sw < 1 || sh < 1)
        return;
    // A state past the end draws the last one, a negative one the first.
    State = std::clamp(State, 0, MaskData.ImageCount - 1);
    // Both rectangles are inclusive: with sw = 20, state 2 covers columns 40 to 59 of the image.
    TRect S(MR.Left + State * sw, MR.Top, MR.Left + State * sw + sw - 1, MR.Top + sh - 1);
    TRect D(P.X, P.Y, P.X + sw - 1, P.Y + sh - 1);
    // A glyph placed left of or above the bitmap is cut there: both left
    // (top) edges move by as much, the far edges stay.
    if (P.X < 0) {
        // With P.X = -4 and sw = 20 the source starts at its column 4 and D runs from 0 to 15, so
        // 16 columns remain on both sides.
        S.Left -= P.X;
        D.Left = 0;
    }
    if (P.Y < 0) {
        S.Top -= P.Y;
        D.Top = 0;
    }
    if (MaskData.Bmp || MaskData.MaskType > 0)
        BlendGlyphByMask(D, S, Bmp, Src, KeyColor, Mode, MaskData);
    else if (Mode == 1)
        CopyTransRect(Bmp, Src, D.Left, D.Top, S, KeyColor, EmptyCI, true);
    else
        BlendTransRectangle(Bmp, D.Left, D.Top, Src, S, 0.5, sFuchsia);
}

void BlendGlyphByMask(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, TBitmap *Src, TColor, int Mode,
                      const TsMaskData &MaskData)
{
    // This case comes before the format check because it never touches rows directly; the keyed
    // copy does the whole job.
    if (MaskData.MaskType == 0) {
        CopyTransRectA(Dst, Src, DstRect.Left, DstRect.Top, SrcRect, KeyColor, EmptyCI);
        return;
    }
    if (MaskData.MaskType < 0 || !Is24(Dst) || !Is24(Src))
        return;
    // The height of one picture is also the distance from a colour row to its opacity row, so it
    // must be computed as DrawSkinGlyph computes it.
    const int sh = int(MaskData.R.Height() / (std::int64_t(MaskData.MaskType) + 1));
    TCopyExtent E;
    if (!MaskedCopyExtent(HalfOpen(DstRect), HalfOpen(SrcRect), SizeOf(Dst), SizeOf(Src), sh, E))
        return;
    // A faded glyph: every opacity byte 100 higher.
    const unsigned Raise = Mode == 1 ? 0 : 100;
    TRows DstRows(Dst), SrcRows(Src);
    for (int j = 0; j < E.H; ++j) {
        std::uint8_t *d = DstRows.Px(E.DstX, E.DstY + j);
        const std::uint8_t *s = SrcRows.Px(E.SrcX, E.SrcY + j);
        const std::uint8_t *m = SrcRows.Px(E.SrcX, E.SrcY + sh + j);
        for (int i = 0; i < E.W; ++i, d += 3, s += 3, m += 3) {
            if (IsKey(s))
                continue;
            // With d = 200, s = 100 and m = 0, Mode 1 puts 100, while any other mode mixes with m
            // = 100 and gives 139. The cap at 255 keeps 256 - m from wrapping below zero.
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = OpacityMix(d[ch], s[ch], std::min(m[ch] + Raise, 255u));
        }
    }
}

// ---- Corner repair ------------------------------------------------------------------

void UpdateCacheCorners(TBitmap *Cache, const TsMaskData &Mask, int State, TsCorners Corners, const TCacheInfo &CI,
                        TColor ParentColor, TSize Extent)
{
    if (!Is24(Cache) || !Mask.Manager)
        return;
    TMaskLayout M = LayoutOf(Mask);
    // An image with its own bitmap but no states is read as three states with an opacity picture,
    // over the whole bitmap.
    if (M.ImageCount < 1 && Mask.Bmp) {
        M.ImageCount = 3;
        M.MaskType = 1;
        M.R = TRect(0, 0, Mask.Bmp->Width(), Mask.Bmp->Height());
    }
    TBitmap *Src = MaskBitmap(Mask);
    if (!Is24(Src))
        return;
    // Extent is the full face and may exceed the cache. Corners are placed by the face, then cut
    // to the cache.
    if (Extent.cx <= 0 || Extent.cy <= 0)
        Extent = SizeOf(Cache);
    TNineSlice Slice;
    if (!NineSliceGeometry(M, State, Extent.cx, Extent.cy, SizeOf(Src), Slice))
        return;
    // A given colour wins over the parent's image; CI is then not consulted at all.
    const bool UseColour = IsSet(ParentColor);
    TParentPixels Parent(CI.Ready && !UseColour ? CI.Bmp : nullptr);
    if (!UseColour && !Parent.Readable())
        return;

    TRows CacheRows(Cache), SrcRows(Src);
    for (const TSlicePiece &P : NineSlicePieces(Slice, TRect(0, 0, Extent.cx, Extent.cy))) {
        TsCorner Corner;
        if (!CornerOf(P.Kind, Corner) || !Corners.Contains(Corner))
            continue;
        TCopyExtent E;
        // The offset is 0 because only the colour picture is read here, never the opacity rows.
        if (!MaskedCopyExtent(P.Dst, P.Src, SizeOf(Cache), SizeOf(Src), 0, E))
            continue;
        for (int j = 0; j < E.H; ++j)
            for (int i = 0; i < E.W; ++i) {
                // The key is looked for in the skin image, not in the cache, whose pixel may
                // already hold something else. Painted border pixels stay as they are.
                if (!IsKey(SrcRows.Px(E.SrcX + i, E.SrcY + j)))
                    continue;
                std::uint8_t *d = CacheRows.Px(E.DstX + i, E.DstY + j);
                if (UseColour) {
                    PutBGR(d, std::uint32_t(ColorToRGB(ParentColor)));
                } else if (const std::uint8_t *p = Parent.At(CI.X + E.DstX + i, CI.Y + E.DstY + j)) {
                    // Three bytes suffice for a 32-bit parent too, as B, G and R come first.
                    // Outside the parent's image At gives nullptr and the cache pixel stays.
                    d[0] = p[0];
                    d[1] = p[1];
                    d[2] = p[2];
                }
            }
    }
}

// Chooses between a plain colour and the parent's image, then leaves the pixel work to
// UpdateCacheCorners. ParentCenterColor is shared state, used here to carry the choice.
void UpdateCorners(TsCommonData *SkinData, int State, TsCorners Corners)
{
    if (!SkinData)
        return;
    TsSkinManager *Manager = SkinData->GetSkinManager();
    const TsMaskData *Mask = SkinMask(Manager, SkinData->BorderIndex);
    TControl *Control = SkinData->FOwnerControl;
    TBitmap *Cache = SkinData->FCacheBmp.get();
    if (!Mask || !Cache || !Control || Control->Width() < 2 || Control->Height() < 2)
        return;
    TCacheInfo CI = GetParentCache(SkinData);
    TWinControl *Parent = Control->Parent();
    // The colour standing for the parent: its own colour when it has no
    // image; asked for when its background is plain; none over a texture.
    if (Parent && !CI.Ready)
        ParentCenterColor = ColorToRGB(Parent->Color());
    else if (Parent && !SkinData->ParentTextured()) {
        if (ParentCenterColor == clFuchsia)
            InitParentColor(Parent);
        else
            ParentCenterColor = clFuchsia;
    } else {
        ParentCenterColor = clFuchsia;
    }
    // Only the image path needs the shift. CI is a local copy, so the parent's own record is not
    // moved.
    if (!IsSet(ParentCenterColor)) {
        // The control's own place in the parent's image.
        CI.X += Control->Left();
        CI.Y += Control->Top();
    }
    UpdateCacheCorners(Cache, *Mask, State, Corners, CI, ParentCenterColor, TSize(Control->Width(), Control->Height()));
    // Reset after use: BmpDisabledKind reads the same variable and would otherwise blend towards
    // this control's parent colour.
    ParentCenterColor = clFuchsia;
}

void UpdateCorners(TsCommonData *SkinData, int State) { UpdateCorners(SkinData, State, AllCorners); }

// ---- Disabled look ---------------------------------------------------------------------

void BmpDisabledKind(TBitmap *Bmp, TsDisabledKind DisabledKind, TControl *Parent, const TCacheInfo &CI,
                     const TPoint &Offset)
{
    if (!Is24(Bmp))
        return;
    // Graying comes first, so the parent's pixels blended in afterwards keep their colours.
    if (DisabledKind.Contains(dkGrayed))
        GrayScale(Bmp);
    if (!DisabledKind.Contains(dkBlended))
        return;
    TRect R(0, 0, Bmp->Width(), Bmp->Height());
    if (CI.Ready) {
        // Taken inclusive: the extra row and column fall outside Bmp.
        R = TRect(R.Left + CI.X + Offset.X, R.Top + CI.Y + Offset.Y, R.Right + CI.X + Offset.X,
                  R.Bottom + CI.Y + Offset.Y);
        TsColor NoKey;
        NoKey.A = 255;
        BlendTransRectangle(Bmp, 0, 0, CI.Bmp, R, 0.4, NoKey);
        return;
    }
    // Without a parent image, a colour already set in ParentCenterColor goes before the parent's
    // own; with neither a colour nor a Parent, the blend is skipped.
    TColor C = ParentCenterColor;
    if (!IsSet(C)) {
        if (!Parent)
            return;
        C = ColorToRGB(Parent->Color());
    }
    BlendColorRect(Bmp, R, 50, C);
}

// Bmp takes the image list's size and loses its former contents.
void CopyImage(TBitmap *Bmp, TCustomImageList *ImageList, int Index)
{
    if (!Bmp || !ImageList)
        return;
    Bmp->SetSize(ImageList->Width(), ImageList->Height());
    TCanvas *C = Bmp->Canvas();
    C->Brush()->SetStyle(bsSolid);
    // A list without a background colour gets the key colour, so keyed copies treat the places the
    // image leaves bare as transparent. The fill must precede Draw, or it would cover the image.
    C->Brush()->SetColor(ImageList->BkColor() == clNone ? KeyColor : ImageList->BkColor());
    C->FillRect(TRect(0, 0, Bmp->Width(), Bmp->Height()));
    ImageList->Draw(C, 0, 0, Index, true);
}
