// sGraphUtils: the section painter, the road every skinned face takes: the
// texture, gradient and colour layers of one skin section mixed in their
// shares, laid over the parent's image by the section's transparency, the
// border image nine-sliced on top and the corner images at the corners.
#include "sGraphUtils.h"

#include <algorithm>
#include "Forms.h"
#include "sBlendGraph.h"
#include "sBlendGraph_Rows.h"
#include "sCommonData.h"
#include "sGradient.h"
#include "sGraphUtils_Scratch.h"
#include "sGraphUtils_Skin.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

using sPaintScratch::TScratchLease;
using sPaintScratch::TScratchSlot;
using sPaintRows::Inclusive;

namespace {

// The five values of one state of a section.
struct TLayers {
    TColor Color = 0;
    int Image = 0;    // the texture's share against the gradient, per cent
    int Gradient = 0; // the gradient's share, per cent
    int Transparency = 0;
    const TsGradArray *Grad = nullptr; // the parsed gradient; empty: none described
};

TLayers LayersOf(const TsGeneralData &S, int State, TColor CustomColor)
{
    const bool hot = State != 0;
    TLayers L;
    L.Color = CustomColor != clFuchsia ? CustomColor : hot ? S.HotColor : S.Color;
    L.Image = hot ? S.HotImagePercent : S.ImagePercent;
    L.Gradient = hot ? S.HotGradientPercent : S.GradientPercent;
    L.Transparency = hot ? S.HotTransparency : S.Transparency;
    if (L.Gradient != 0)
        L.Grad = hot ? &S.HotGradientArray.Get() : &S.GradientArray.Get();
    return L;
}

// Section Index of the manager's skin (the painters' parameters call the
// section's name SkinSection).
const TsGeneralData *SectionOf(TsSkinManager *Manager, int Index) { return SkinSection(Manager, Index); }

bool HasGradient(const TLayers &L) { return L.Grad && !L.Grad->empty(); }

// Where the texture comes from.
struct TTexture {
    const TsMaskData *Mask = nullptr; // an image of the skin
    TGraphic *Pattern = nullptr;      // a JPEG pattern
};

// An image's StretchMode read as its fill mode; a number outside the fifteen
// modes lays nothing, so the colour fills all.
TekFillMode FillModeOf(const TsMaskData &M)
{
    constexpr int Count = int(sizeof(ekFillModes) / sizeof(ekFillModes[0]));
    return M.StretchMode >= 0 && M.StretchMode < Count ? ekFillModes[M.StretchMode] : TekFillMode(0xFF);
}

// The texture of the state: the given image when it is a plain one, the
// section's image of the state's name when none is given, else the
// section's JPEG pattern of that name. A given masked image is no texture
// (the overlay of state 0 draws it).
TTexture ChooseTexture(TsSkinManager *M, int SkinIndex, const String &Section, int State, int TextureIndex,
                       int HotTextureIndex)
{
    const int given = State == 0 ? TextureIndex : HotTextureIndex;
    const char *name = State == 0 ? "PATTERN" : "HOTPATTERN";
    int index = -1;
    if (given != -1) {
        const TsMaskData *m = SkinMask(M, given);
        if (m && m->MaskType == 0)
            index = given;
    } else {
        index = M->GetMaskIndex(SkinIndex, Section, name);
    }
    TTexture t;
    if (const TsMaskData *m = SkinMask(M, index)) {
        t.Mask = m;
        return t;
    }
    t.Pattern = SkinPattern(M, M->GetPatternIndex(SkinIndex, Section, name));
    return t;
}

TsColor Gray(std::int64_t Value)
{
    const auto v = std::uint8_t(std::clamp<std::int64_t>(Value, 0, 255));
    return TsColor{v, v, v, 0};
}

// A share in per cent scaled to 0..Scale. The percentages come from the skin
// and may be any integer, so the product is taken in 64 bits.
std::int64_t Scaled(int Percent, int Scale) { return std::int64_t(Percent) * Scale / 100; }

// The working bitmaps: the layers of a transparent section before they are
// laid over the parent, the gradient under a texture, and the face the DC
// form paints before its copy.
TScratchSlot layersSlot, gradientSlot, dcSlot;

// The part of R that lies inside Bmp.
TRect WithinBitmap(const TRect &R, const TBitmap *Bmp)
{
    return TRect(std::max<LONG>(R.Left, 0), std::max<LONG>(R.Top, 0), std::min<LONG>(R.Right, Bmp->Width()),
                 std::min<LONG>(R.Bottom, Bmp->Height()));
}

// Sets every pixel of Q inside Bmp to 0, as a new bitmap has them: a masked
// texture mixes with what lies under it.
void ClearRect(TBitmap *Bmp, const TRect &Q)
{
    const TRect in = WithinBitmap(Q, Bmp);
    if (in.IsEmpty())
        return;
    const std::size_t bytes = std::size_t(in.Width()) * 3;
    for (int y = in.Top; y < in.Bottom; ++y)
        std::fill_n(static_cast<std::uint8_t *>(Bmp->ScanLine(y)) + std::ptrdiff_t(in.Left) * 3, bytes, 0);
}

// The layer painter: texture, gradient and colour of L painted into Q of T
// (Q may reach past T's edges: only what lies in T is painted, laid out as
// over the whole of Q). Fast is the fast painter's rule set: its texture
// share counts in 256ths and it fills Q with the colour also when the shares
// add up to more than 100.
void PaintLayers(TBitmap *T, const TRect &Q, const TLayers &L, const TTexture &Tex, const TCacheInfo &CI,
                 bool Fast)
{
    bool textured = false;
    if (L.Image > 0) {
        TRect rest = Q;
        if (Tex.Pattern && !Tex.Pattern->Empty()) {
            TileBitmap(T->Canvas(), rest, Tex.Pattern, TsMaskData{}, fmTiled);
            textured = true;
        } else if (Tex.Mask) {
            if (Tex.Mask->MaskType != 0) {
                ClearRect(T, Q);
                TileMasked(T, rest, CI, *Tex.Mask, FillModeOf(*Tex.Mask));
            } else {
                TileBitmap(T->Canvas(), rest, Tex.Mask->Bmp.get(), *Tex.Mask, FillModeOf(*Tex.Mask));
            }
            textured = true;
        }
        if (rest.Right != NoRest.Right)
            FillDC(T->Canvas()->Handle(), rest, L.Color);
    }
    if (L.Gradient > 0) {
        if (textured) {
            // The gradient of Q where Q lies in T.
            const TRect in = WithinBitmap(Q, T);
            if (in.IsEmpty())
                return;
            TScratchLease grad(gradientSlot, in.Width(), in.Height());
            const TRect all(0, 0, in.Width(), in.Height());
            if (HasGradient(L))
                PaintGrad(grad.Get(), TRect(Q.Left - in.Left, Q.Top - in.Top, Q.Right - in.Left, Q.Bottom - in.Top),
                          *L.Grad, 0, 0);
            else
                FillDC(grad.Get()->Canvas()->Handle(), all, L.Color);
            // The fast painter counts in 256ths; 100 % must not wrap to 0.
            const std::int64_t a = Fast ? std::min<std::int64_t>(Scaled(L.Image, 256), 255) : Scaled(L.Image, 255);
            SumBmpRect(T, grad.Get(), Gray(a), all, TPoint(in.Left, in.Top));
        } else if (HasGradient(L)) {
            PaintGrad(T, Q, *L.Grad, 0, 0);
        } else {
            FillDC(T->Canvas()->Handle(), Q, L.Color);
        }
    }
    const std::int64_t s = std::int64_t(L.Gradient) + L.Image;
    if (s >= 1 && s <= 99) {
        BlendColorRect(T, Inclusive(Q), std::uint8_t(s), L.Color);
    } else if (s <= 0 || (Fast && s > 100)) {
        const bool flat = ParentCenterColor != clFuchsia && L.Transparency != 0;
        FillDC(T->Canvas()->Handle(), Q, flat ? ParentCenterColor : L.Color);
    }
}

// R of ItemBmp takes the parent's background: its image under R, or the
// flat colour standing for it when one is set (never for the fast painter).
void CopyParentBackground(TBitmap *ItemBmp, const TRect &R, const TCacheInfo &CI, const TPoint &Offset, bool Fast)
{
    if (!Fast && ParentCenterColor != clFuchsia) {
        FillDC(ItemBmp->Canvas()->Handle(), R, ParentCenterColor);
        return;
    }
    if (!CI.Bmp || CI.Bmp->Empty())
        return;
    BitBlt(ItemBmp->Canvas()->Handle(), R.Left, R.Top, R.Width(), R.Height(), CI.Bmp->Canvas()->Handle(),
           CI.X + Offset.X, CI.Y + Offset.Y, SRCCOPY);
}

// The layers laid over the parent's image by the transparency of the state.
void PaintOverParent(TBitmap *ItemBmp, const TRect &R, const TPoint &Offset, const TCacheInfo &CI, const TLayers &L,
                     const TTexture &Tex, bool Fast)
{
    const int tr = L.Transparency;
    if (!CI.Ready || tr == 0) {
        PaintLayers(ItemBmp, R, L, Tex, CI, Fast);
        return;
    }
    if (Fast && tr < 0)
        return;
    const bool parentIsItem = CI.Bmp == ItemBmp;
    if (tr == 100) {
        if (!parentIsItem)
            CopyParentBackground(ItemBmp, R, CI, Offset, Fast);
        return;
    }
    // The layers of R where R lies in ItemBmp, laid out as over all of R.
    const TRect in = WithinBitmap(R, ItemBmp);
    TScratchLease layers(layersSlot, in.Width(), in.Height());
    PaintLayers(layers.Get(), TRect(R.Left - in.Left, R.Top - in.Top, R.Right - in.Left, R.Bottom - in.Top), L, Tex,
                CI, Fast);
    if (!parentIsItem)
        CopyParentBackground(ItemBmp, R, CI, Offset, Fast);
    SumBmpRect(ItemBmp, layers.Get(), Gray(Scaled(tr, 255)), TRect(0, 0, in.Width(), in.Height()),
               TPoint(in.Left, in.Top));
}

// A masked image in the discrete tiling mode drawn over the finished
// background of state 0: the given texture, else the given hot texture.
void PaintMaskedOverlay(TBitmap *ItemBmp, const TRect &R, const TCacheInfo &CI, TsSkinManager *M,
                        int TextureIndex, int HotTextureIndex)
{
    auto discrete = [M](int Index) -> const TsMaskData * {
        const TsMaskData *m = Index != -1 ? SkinMask(M, Index) : nullptr;
        return m && m->MaskType > 0 ? m : nullptr;
    };
    const TsMaskData *m = discrete(TextureIndex);
    if (!m) {
        m = discrete(HotTextureIndex);
        if (m && FillModeOf(*m) != fmDisTiled)
            m = nullptr;
    }
    if (!m || FillModeOf(*m) != fmDisTiled)
        return;
    TRect rest = R;
    TileMasked(ItemBmp, rest, CI, *m, fmDisTiled);
}

// ItemBmp is a 24-bit bitmap and R is not empty and has a part inside it.
// The painter steps three bytes a pixel (a masked texture clears its
// rectangle that way): a bitmap of any other format is refused, as every
// blend refuses one, rather than written past its rows. R may reach past
// the bitmap's edges (a control's face kept only as far as it can show, a
// plate that starts above its box): what lies outside is not painted, and
// what is painted is laid out as over the whole of R.
bool FitsIn(const TRect &R, const TBitmap *ItemBmp)
{
    return ItemBmp && ItemBmp->PixelFormat() == pf24bit && !R.IsEmpty() && !WithinBitmap(R, ItemBmp).IsEmpty();
}

// The background of section SkinIndex into R: its layers, with the
// texture that Texture picks, laid over the parent. False when nothing was
// painted (no section, R outside ItemBmp).
template <typename F>
bool PaintBackground(TsSkinManager *M, int SkinIndex, const TCacheInfo &CI, int State, const TRect &R,
                     const TPoint &Offset, TBitmap *ItemBmp, TColor CustomColor, bool Fast, F &&Texture)
{
    const TsGeneralData *s = SectionOf(M, SkinIndex);
    if (!s || !FitsIn(R, ItemBmp))
        return false;
    const TLayers layers = LayersOf(*s, State, CustomColor);
    PaintOverParent(ItemBmp, R, Offset, CI, layers, layers.Image > 0 ? Texture() : TTexture{}, Fast);
    return true;
}

TCacheInfo Moved(TCacheInfo CI, const TPoint &Offset)
{
    CI.X += Offset.X;
    CI.Y += Offset.Y;
    return CI;
}

// The colour of a control that keeps its own: its form's for the skin state
// of a skin provider, else its own; 0xFF00FF without a control.
TColor CustomColorOf(TsCommonData *SkinData)
{
    if (!SkinData->CustomColor())
        return clFuchsia;
    if (IsKindOf(SkinData->FOwnerObject, "TsSkinProvider"))
        if (TCustomForm *form = GetOwnerForm(dynamic_cast<TComponent *>(SkinData->FOwnerObject)))
            return ColorToRGB(form->Color());
    return SkinData->FOwnerControl ? ColorToRGB(SkinData->FOwnerControl->Color()) : clFuchsia;
}

// The parent colours a control's paint sets, back to "none" when it ends,
// also when an exception passes.
struct TParentColoursReset {
    ~TParentColoursReset()
    {
        CtrlParentColor = clFuchsia;
        ParentCenterColor = clFuchsia;
    }
};

// The section's corner images drawn at R's corners.
void PaintCornerImages(TBitmap *ItemBmp, const TRect &R, TsSkinManager *M, int SkinIndex, const String &Section,
                       int State)
{
    const struct {
        const char *name;
        bool right, bottom;
    } corners[] = {
        {"IMGTOPLEFT", false, false},
        {"IMGTOPRIGHT", true, false},
        {"IMGBTMLEFT", false, true},
        {"IMGBTMRIGHT", true, true},
    };
    for (const auto &c : corners) {
        const TsMaskData *m = SkinMask(M, M->GetMaskIndex(SkinIndex, Section, c.name));
        if (!m || m->ImageCount < 1 || m->MaskType < 0)
            continue;
        const int w = m->R.Width() / m->ImageCount, h = m->R.Height() / (m->MaskType + 1);
        const TPoint p(c.right ? R.Right - w : R.Left, c.bottom ? R.Bottom - h : R.Top);
        DrawSkinGlyph(ItemBmp, p, State, 1, *m);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Backgrounds
// ---------------------------------------------------------------------------

void PaintItemBG(int SkinIndex, const String &SkinSection, const TCacheInfo &CI, int State, const TRect &R,
                 const TPoint &Offset, TBitmap *ItemBmp, TObject *SkinManager, int TextureIndex, int HotTextureIndex,
                 TColor CustomColor)
{
    TsSkinManager *m = PaintManager(SkinManager);
    const bool painted = PaintBackground(m, SkinIndex, CI, State, R, Offset, ItemBmp, CustomColor, false, [&] {
        return ChooseTexture(m, SkinIndex, SkinSection, State, TextureIndex, HotTextureIndex);
    });
    if (painted && State == 0)
        PaintMaskedOverlay(ItemBmp, R, CI, m, TextureIndex, HotTextureIndex);
}

void PaintItemBG(TsCommonData *SkinData, const TCacheInfo &CI, int State, const TRect &R, const TPoint &Offset,
                 TBitmap *ItemBmp, int, int)
{
    if (!SkinData)
        return;
    PaintItemBG(SkinData->SkinIndex, SkinData->SkinSection(), CI, State, R, Offset, ItemBmp,
                SkinData->GetSkinManager(), SkinData->Texture, SkinData->HotTexture, CustomColorOf(SkinData));
}

void PaintItemBGFast(int SkinIndex, int TextureIndex, int HotTextureIndex, const String &, const TCacheInfo &CI,
                     int State, const TRect &R, const TPoint &Offset, TBitmap *ItemBmp, TObject *SkinManager)
{
    TsSkinManager *m = PaintManager(SkinManager);
    PaintBackground(m, SkinIndex, CI, State, R, Offset, ItemBmp, clFuchsia, true, [&] {
        TTexture texture;
        texture.Mask = SkinMask(m, State == 0 ? TextureIndex : HotTextureIndex);
        return texture;
    });
}

// ---------------------------------------------------------------------------
// Faces with their border
// ---------------------------------------------------------------------------

void PaintItem(int SkinIndex, const String &SkinSection, const TCacheInfo &CI, bool Filling, int State,
               const TRect &R, const TPoint &Offset, TBitmap *ItemBmp, TObject *SkinManager, int TextureIndex,
               int HotTextureIndex)
{
    TsSkinManager *m = PaintManager(SkinManager);
    if (!SectionOf(m, SkinIndex) || !FitsIn(R, ItemBmp))
        return;
    PaintItemBG(SkinIndex, SkinSection, CI, State, R, Offset, ItemBmp, m, TextureIndex, HotTextureIndex, clFuchsia);
    if (const TsMaskData *border = SkinMask(m, m->GetMaskIndex(SkinIndex, SkinSection, "BORDERSMASK")))
        DrawSkinRect(ItemBmp, R, Filling, Moved(CI, Offset), *border, State, true, nullptr);
}

void PaintItem(int SkinIndex, const String &SkinSection, const TCacheInfo &CI, bool Filling, int State,
               const TRect &R, const TPoint &Offset, HDC DC, TObject *SkinManager)
{
    TsSkinManager *m = PaintManager(SkinManager);
    if (!DC || !SectionOf(m, SkinIndex) || R.Left < 0 || R.Top < 0 || R.Width() < 1 || R.Height() < 1)
        return;
    // Only what the DC can show of R is painted: a face of R's size is
    // made as far as the DC's clipping reaches from R's top-left.
    RECT clip{};
    const int kind = GetClipBox(DC, &clip);
    if (kind == ERROR || kind == NULLREGION)
        return;
    const int w = int(std::clamp<std::int64_t>(std::int64_t(clip.right) - R.Left, 0, R.Width()));
    const int h = int(std::clamp<std::int64_t>(std::int64_t(clip.bottom) - R.Top, 0, R.Height()));
    if (w < 1 || h < 1)
        return;
    TSavedDC saved(DC);
    TScratchLease face(dcSlot, w, h);
    PaintItem(SkinIndex, SkinSection, CI, Filling, State, TRect(0, 0, R.Width(), R.Height()), Offset, face.Get(), m,
              -1, -1);
    BitBlt(DC, R.Left, R.Top, w, h, face.Get()->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void PaintItemFast(int SkinIndex, int MaskIndex, int TextureIndex, int HotTextureIndex, const String &SkinSection,
                   const TCacheInfo &CI, bool Filling, int State, const TRect &R, const TPoint &Offset,
                   TBitmap *ItemBmp, TObject *SkinManager)
{
    TsSkinManager *m = PaintManager(SkinManager);
    if (!SectionOf(m, SkinIndex) || !FitsIn(R, ItemBmp))
        return;
    PaintItemBGFast(SkinIndex, TextureIndex, HotTextureIndex, SkinSection, CI, State, R, Offset, ItemBmp, m);
    if (const TsMaskData *border = SkinMask(m, MaskIndex))
        DrawSkinRect(ItemBmp, R, Filling, Moved(CI, Offset), *border, State, true, m);
}

void PaintSmallItem(int SkinIndex, const String &SkinSection, const TCacheInfo &CI, bool Filling, int State,
                    const TRect &R, const TPoint &Offset, TBitmap *ItemBmp, TObject *SkinManager)
{
    TsSkinManager *m = PaintManager(SkinManager);
    if (!SectionOf(m, SkinIndex) || !FitsIn(R, ItemBmp))
        return;
    PaintItemBG(SkinIndex, SkinSection, CI, State, R, Offset, ItemBmp, m, -1, -1, clFuchsia);
    if (const TsMaskData *border = SkinMask(m, m->GetMaskIndex(SkinIndex, SkinSection, "BORDERSMASK")))
        DrawSmallSkinRect(ItemBmp, R, Filling, Moved(CI, Offset), *border, State);
}

void PaintItem(TsCommonData *SkinData, const TCacheInfo &CI, bool Filling, int State, const TRect &R,
               const TPoint &Offset, TBitmap *ItemBmp, bool UpdateCorners, int A, int B)
{
    if (!SkinData)
        return;
    TsSkinManager *m = SkinData->GetSkinManager();
    if (!SectionOf(m, SkinData->SkinIndex) || !FitsIn(R, ItemBmp))
        return;
    TParentColoursReset reset;
    ParentCenterColor = clFuchsia;
    TControl *owner = SkinData->FOwnerControl;
    if (owner && owner->Parent()) {
        if (!CI.Ready) {
            CtrlParentColor = ParentCenterColor = ColorToRGB(owner->Parent()->Color());
        } else if (!SkinData->RepaintIfMoved()) {
            InitParentColor(owner->Parent());
        }
    }
    PaintItemBG(SkinData, CI, State, R, Offset, ItemBmp, A, B);
    const bool menuItemAtRest = State == 0 && SkinData->SkinSection() == "MENUITEM";
    if (const TsMaskData *border = SkinMask(m, SkinData->BorderIndex); border && !menuItemAtRest)
        DrawSkinRect(ItemBmp, R, Filling, Moved(CI, Offset), *border, State, UpdateCorners, nullptr);
    CtrlParentColor = clFuchsia;
    ParentCenterColor = clFuchsia;
    PaintCornerImages(ItemBmp, R, m, SkinData->SkinIndex, SkinData->SkinSection(), State);
}

// ---------------------------------------------------------------------------
// The entry the hint windows paint through
// ---------------------------------------------------------------------------

void PaintItemFastThroughEntry(TBitmap *ItemBmp, const TRect &R, int SkinIndex, int MaskIndex, int TextureIndex,
                               int HotTextureIndex, int State, const TCacheInfo &CI, TColor ParentColor,
                               TObject *SkinManager)
{
    const TsGeneralData *s = SectionOf(PaintManager(SkinManager), SkinIndex);
    if (!s)
        return;
    struct TRestore {
        TColor saved = CtrlParentColor;
        ~TRestore() { CtrlParentColor = saved; }
    } restore;
    CtrlParentColor = ParentColor;
    PaintItemFast(SkinIndex, MaskIndex, TextureIndex, HotTextureIndex, s->SectionName, CI, true, State, R,
                  TPoint(0, 0), ItemBmp, SkinManager);
}
