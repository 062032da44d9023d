/*
 * Draws labels coloured by the active skin, with variants that act as links, cast a blurred shadow
 * or stick to another control. Paint settles the font, paints an optional skin section and leaves
 * the text to the framework, which calls DoDrawText both to measure and to draw. The labels share
 * one flag, labelPainting, which swallows the font messages caused by Paint itself. The shadow
 * label stores its margins when measured and uses them when painted. The sticky label and its
 * control move each other, with busy_ stopping the echo.
 */
#include "sLabel.h"

#include <algorithm>
#include <cstdlib>
#include "Dialogs.h"
#include "Forms.h"
#include "TypInfo.h"
#include "sGraphUtils.h"
#include "sMessages.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

namespace {

// Set while a label copies its current font into Font: the font-changed
// message that copy sends the label is then swallowed (no resizing or
// repainting from inside a paint).
bool labelPainting = false;

// The default manager, when its loaded skin is applied.
TsSkinManager *ActiveSkinManager()
{
    // Null stands for no skin in use, and callers then fall back to the font's own or the
    // framework's look.
    return DefaultManager && DefaultManager->SkinData->Active ? DefaultManager : nullptr;
}

// The sender's address travels in LParam, so news from another manager leaves these labels alone.
bool FromDefaultManager(const TMessage &Message)
{
    return DefaultManager && Message.LParam == reinterpret_cast<LPARAM>(DefaultManager);
}

// The label's place in its parent's cached image (EK_GETCACHE to the parent);
// not ready without a parent or an answer.
TCacheInfo ParentCacheOf(TControl *Control)
{
    // The parent answers by filling this global. Cleared first, or a parent that does not answer
    // would leave the details of an earlier request in place.
    GlobalCacheInfo = TCacheInfo();
    if (Control->Parent())
        SendAMessage(Control->Parent(), EK_GETCACHE, 0);
    return GlobalCacheInfo;
}

// Rect is passed back because DT_CALCRECT makes DrawTextA change it. ColorToRGB is needed because
// system colours such as clBtnShadow are not real RGB values.
void DrawTextOn(TCanvas *Canvas, const String &Text, TRect &Rect, UINT Flags, TColor Color)
{
    HDC dc = Canvas->Handle();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Color)));
    RECT r = Rect;
    DrawTextA(dc, Text.c_str(), static_cast<int>(Text.size()), &r, Flags);
    Rect = r;
}

} // namespace

// ---------------------------------------------------------------------------
// TsCustomLabel
// ---------------------------------------------------------------------------

TsCustomLabel::TsCustomLabel(TComponent *AOwner) : TCustomLabel(AOwner) { SetTransparent(true); }

void TsCustomLabel::SetSkinSection(const String &Value)
{
    if (Value == skinSection_)
        return;
    skinSection_ = Value;
    Repaint();
}

// Here clFuchsia means that there is no skin colour, and GetCurrentFont then leaves the font's
// colour alone.
TColor TsCustomLabel::SkinFontColor()
{
    TsSkinManager *manager = ActiveSkinManager();
    return manager ? manager->GetGlobalFontColor() : clFuchsia;
}

// Writes the skin's colour into the label's own Font, which raises a font-changed message. Paint
// therefore calls this with labelPainting set.
TFont *TsCustomLabel::GetCurrentFont()
{
    const TColor c = SkinFontColor();
    if (c != clFuchsia)
        Font()->SetColor(c);
    return Font();
}

void TsCustomLabel::Paint()
{
    // The flag lasts for this block only, so font changes made after it are handled normally. When
    // it is already set, the font is left as it is.
    if (!labelPainting) {
        TFlagScope painting(labelPainting);
        TFont *f = GetCurrentFont();
        // The base label returns Font itself and needs no copy. A descendant such as TsWebLabel
        // returns a separate font, which has to be copied for the framework to draw with it.
        if (f != Font())
            Font()->Assign(f);
    }
    TsSkinManager *manager = DefaultManager;
    if (!skinSection_.empty() && manager && manager->Active()) {
        // Any section of the skin, the first one included.
        const int index = manager->GetSkinIndex(skinSection_);
        // A section the skin does not have is skipped and the text is drawn alone. The section
        // goes on first, so the text lies over it.
        if (manager->IsValidSkinIndex(index))
            PaintItem(index, skinSection_, ParentCacheOf(this), true, 0, TRect(0, 0, Width(), Height()),
                      TPoint(Left(), Top()), Canvas()->Handle(), manager);
    }
    TCustomLabel::Paint();
}

// Gives the text and flags for drawing directly with GDI. Flags is changed in place, so the caller
// must call this before it uses them.
String TsCustomLabel::DrawnText(UINT &Flags)
{
    String text = GetLabelText();
    // An empty text would measure as nothing, so a space gives the label the height of a line. A
    // lone "&" would be taken as an accelerator mark and show nothing.
    if (((Flags & DT_CALCRECT) && text.empty()) || (ShowAccelChar() && text == "&"))
        text = " ";
    // Without accelerators an "&" is an ordinary character, and DT_NOPREFIX makes DrawText show
    // it.
    if (!ShowAccelChar())
        Flags |= DT_NOPREFIX;
    Flags = DrawTextBiDiModeFlags(Flags);
    return text;
}

// The framework draws unless the label is disabled under an active skin. In that case the font's
// colour is mixed with the parent's, so the text fades into its background.
void TsCustomLabel::DoDrawText(TRect &Rect, UINT Flags)
{
    if (Enabled() || !ActiveSkinManager()) {
        TCustomLabel::DoDrawText(Rect, Flags);
        return;
    }
    const String text = DrawnText(Flags);
    TCanvas *c = Canvas();
    // The inherited drawing is bypassed on this path, so font and brush have to be set here.
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    InitParentColor(Parent());
    const TColor parentColor = ParentCenterColor;
    // InitParentColor leaves its result in a global. It is copied and reset at once, so the next
    // control does not take this parent's colour for its own.
    ParentCenterColor = clFuchsia;
    DrawTextOn(c, text, Rect, Flags, MixColors(ColorToRGB(Font()->Color()), parentColor, 0.4));
}

void TsCustomLabel::WndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case CM_FONTCHANGED:
        // Measuring or repainting here would start a new paint from inside the running one.
        if (labelPainting)
            return;
        // The new font may need another size, so the bounds are settled before the repaint.
        AdjustBounds();
        Repaint();
        return;
    case SM_VORNICCMD:
        if (VornicCommand(Message.WParam) == EK_ISSKINNED) {
            // The answer is given in both LParam and Result, and the question is not passed on.
            Message.LParam = 1;
            Message.Result = 1;
            return;
        }
        // The inherited handling runs first. The colour is reset afterwards because GetCurrentFont
        // had written the skin's colour into Font, where it would outlive the skin.
        TCustomLabel::WndProc(Message);
        if (VornicCommand(Message.WParam) == EK_REMOVESKIN && FromDefaultManager(Message))
            Font()->SetColor(clWindowText);
        return;
    default:
        TCustomLabel::WndProc(Message);
    }
}

// ---------------------------------------------------------------------------
// TsLabel and TsEditLabel
// ---------------------------------------------------------------------------

TsLabel::TsLabel(TComponent *AOwner) : TsCustomLabel(AOwner) {}

// With useSkinColor_ off, the font keeps the colour it was given.
TFont *TsLabel::GetCurrentFont() { return useSkinColor_ ? TsCustomLabel::GetCurrentFont() : Font(); }

void TsLabel::WndProc(TMessage &Message)
{
    // Removal of the skin is dealt with here and not passed to TsCustomLabel, which would reset
    // the colour even with useSkinColor_ off.
    if (Message.Msg == SM_VORNICCMD && VornicCommand(Message.WParam) == EK_REMOVESKIN) {
        if (FromDefaultManager(Message) && useSkinColor_)
            Font()->SetColor(clWindowText);
        return;
    }
    TsCustomLabel::WndProc(Message);
}

TsEditLabel::TsEditLabel(TComponent *AOwner, TsBoundLabel *BoundLabel) : TsLabel(AOwner), boundLabel_(BoundLabel) {}

TsEditLabel::~TsEditLabel()
{
    // The bound label holds a pointer to this control and has to be told before it dangles.
    if (boundLabel_)
        boundLabel_->LabelDestroyed(this);
}

namespace {

// Bound labels make their label controls here.
const bool editLabelMaker = (MakeEditLabel = [](TComponent *Owner, TsBoundLabel *BoundLabel) -> TCustomLabel * {
    // The bool around this exists so that MakeEditLabel is assigned during static initialisation.
    // The comma's right side merely gives it a value.
    return new TsEditLabel(Owner, BoundLabel);
}, true);

} // namespace

// ---------------------------------------------------------------------------
// TsWebLabel
// ---------------------------------------------------------------------------

TsWebLabel::TsWebLabel(TComponent *AOwner)
    : TsCustomLabel(AOwner), normalFont_(std::make_unique<TFont>()), hoverFont_(std::make_unique<TFont>())
{
    // Both fonts start as copies of Font, so hovering changes nothing until one of them is set
    // differently.
    normalFont_->Assign(Font());
    hoverFont_->Assign(Font());
    TControlStyle style = ControlStyle();
    style.Include(csOpaque);
    SetControlStyle(style);
    SetTransparent(true);
    SetCursor(crHandPoint);
}

TsWebLabel::~TsWebLabel() = default;

// Two copies are kept: Font is what the label is measured and drawn with, and normalFont_ is what
// it returns to when the pointer leaves.
void TsWebLabel::SetNormalFont(TFont *Value)
{
    Font()->Assign(Value);
    normalFont_->Assign(Value);
    // Shown at once, but only once the label can be shown: not while its
    // form is being read.
    const TComponentState state = ComponentState();
    if (!state.Contains(csLoading) && !state.Contains(csReading) && !state.Contains(csDestroying))
        Repaint();
}

// Does not call the base method, so the skin's font colour is not applied to a link.
TFont *TsWebLabel::GetCurrentFont() { return hovered_ ? hoverFont_.get() : normalFont_.get(); }

void TsWebLabel::Loaded()
{
    TsCustomLabel::Loaded();
    // Values written straight into normalFont_ bypass SetNormalFont, so Font is brought level once
    // reading is over.
    Font()->Assign(normalFont_.get());
}

void TsWebLabel::Dispatch(TMessage &Message)
{
    // The background is not erased before painting, which avoids a flicker.
    if (Message.Msg == WM_ERASEBKGND)
        return;
    TsCustomLabel::Dispatch(Message);
}

void TsWebLabel::WMLButtonDown(TMessage &Message)
{
    // The inherited handling comes first, so a mouse handler runs before the link opens and may
    // still change URL. An empty URL opens nothing.
    TsCustomLabel::WMLButtonDown(Message);
    if (!URL.empty())
        CallShellExecute(Application ? Application->Handle() : nullptr, "open", URL, "", "", ShowMode);
}

void TsWebLabel::HoverChanged(bool Value)
{
    // Set before the font is fetched, because GetCurrentFont chooses by it.
    hovered_ = Value;
    // The font of the new state at once, not only at the next paint: the
    // label is measured again in it (AutoSize) and repainted, shown or not.
    Font()->Assign(GetCurrentFont());
}

void TsWebLabel::CMMouseEnter(TMessage &Message)
{
    TsCustomLabel::CMMouseEnter(Message);
    // LParam can name a child the pointer entered. Zero or the label itself means that the pointer
    // is on this label.
    if (!Message.LParam || Message.LParam == reinterpret_cast<LPARAM>(this))
        HoverChanged(true);
}

void TsWebLabel::CMMouseLeave(TMessage &Message)
{
    TsCustomLabel::CMMouseLeave(Message);
    if (!Message.LParam || Message.LParam == reinterpret_cast<LPARAM>(this))
        HoverChanged(false);
}

// ---------------------------------------------------------------------------
// TsShadow and TsKind
// ---------------------------------------------------------------------------

TsShadow::TsShadow(TComponent *, TControl *Control) : control_(Control) {}

void TsShadow::SetBlurCount(int Value)
{
    if (Value == blurCount_)
        return;
    blurCount_ = Value;
    control_->Invalidate();
}

void TsShadow::SetDistance(int Value)
{
    if (Value == distance_)
        return;
    distance_ = Value;
    control_->Invalidate();
}

void TsShadow::SetMode(TsShadowMode Value)
{
    if (Value == mode_)
        return;
    mode_ = Value;
    control_->Invalidate();
}

// A TColor holds blue in its high byte and red in its low one: 0x112233 gives R 0x33, G 0x22 and B
// 0x11.
void TsShadow::SplitColor(TColor Value)
{
    const TColor c = ColorToRGB(Value);
    R = c & 0xFF;
    G = (c >> 8) & 0xFF;
    B = (c >> 16) & 0xFF;
}

void TsShadow::SetColor(TColor Value)
{
    if (Value == color_)
        return;
    color_ = Value;
    // Keeps the three channels level with color_. TsLabelFX::DoDrawText overwrites them with the
    // colour of the shadow in force.
    SplitColor(Value);
    control_->Invalidate();
}

TsKind::TsKind(TControl *Control) : control_(Control) {}

void TsKind::SetKindType(TsKindType Value)
{
    if (Value == kindType_)
        return;
    kindType_ = Value;
    control_->Invalidate();
}

void TsKind::SetColor(TColor Value)
{
    if (Value == color_)
        return;
    color_ = Value;
    control_->Invalidate();
}

// ---------------------------------------------------------------------------
// TsLabelFX
// ---------------------------------------------------------------------------

TsFXMargins ShadowMargins(int Blur, int Distance)
{
    // Lead is zero or negative and Trail zero or positive. Blur 4 and Distance 1 give -3 and 5,
    // while Distance 10 gives 0 and 14, as the shadow then lies wholly to the right and below.
    return TsFXMargins{std::min(Distance - Blur, 0), std::max(Distance + Blur, 0)};
}

// Grid has W + 2 by H + 2 cells and must come in zeroed. Its border of one cell stays zero, so the
// averaging needs no edge tests. With no passes the grid is left untouched and there is no shadow.
void BlurShadowGrid(std::uint8_t *Grid, const std::vector<bool> &Mask, int W, int H, int Passes)
{
    const int stride = W + 2;
    for (int pass = 0; pass < Passes; ++pass) {
        // The text's cells go back to full strength before each pass, or the shadow would fade
        // away as it spreads.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Mask[std::size_t(y) * std::size_t(W) + std::size_t(x)])
                    Grid[(y + 1) * stride + x + 1] = 255;
        for (int y = 1; y <= H; ++y)
            for (int x = 1; x <= W; ++x) {
                // Averaged in place, so the cells above and to the left already hold this pass's
                // values. For a lone text cell those are 63 each, and the cell itself drops from
                // 255 to (63 + 63) / 4 = 31.
                std::uint8_t *cell = Grid + y * stride + x;
                *cell = std::uint8_t((cell[-stride] + cell[stride] + cell[-1] + cell[1]) / 4);
            }
    }
}

// The cost of a shadow grows with its area, so a large label is cut down to its visible part plus
// the distance the shadow can reach.
TRect ShadowWorkRect(const TRect &Rect, const TRect &Visible, int Blur, int Distance)
{
    const TRect shown(std::max(Rect.Left, Visible.Left), std::max(Rect.Top, Visible.Top),
                      std::min(Rect.Right, Visible.Right), std::min(Rect.Bottom, Visible.Bottom));
    // Nothing visible gives an empty rectangle, at which PaintShadowed stops.
    if (shown.IsEmpty())
        return TRect();
    // The blur spreads a pixel a pass, and its in-place averaging carries a
    // little further along each row and column: a few pixels to spare.
    const std::int64_t reach = std::int64_t(std::max(Blur, 0)) + std::abs(std::int64_t(Distance)) + 16;
    // Blur 4 and Distance 1 reach 21 pixels, so a visible span of 100 to 200 in a label of 0 to
    // 1000 is worked on from 79 to 221. The sums are made in 64 bits, and the limits of Rect bring
    // them back into int range.
    return TRect(int(std::max<std::int64_t>(Rect.Left, shown.Left - reach)),
                 int(std::max<std::int64_t>(Rect.Top, shown.Top - reach)),
                 int(std::min<std::int64_t>(Rect.Right, shown.Right + reach)),
                 int(std::min<std::int64_t>(Rect.Bottom, shown.Bottom + reach)));
}

TsLabelFX::TsLabelFX(TComponent *AOwner)
    : TsCustomLabel(AOwner), shadow_(std::make_unique<TsShadow>(AOwner, this)), kind_(std::make_unique<TsKind>(this)),
      work_(CreateBmp32(0, 0))
{
}

TsLabelFX::~TsLabelFX() = default;

namespace {

// A shadow with its blur and distance inside the ranges of shadows, however
// they were set (by code, a form or a skin): the label's size and its
// painting add them to its extent.
TsFXShadow Ranged(TsFXShadow S)
{
    S.Blur = std::clamp(S.Blur, 0, MaxShadowBlur);
    S.Distance = std::clamp(S.Distance, -MaxShadowOffset, MaxShadowOffset);
    return S;
}

} // namespace

TsFXShadow TsLabelFX::EffectiveShadow() const
{
    const TsFXShadow own = Ranged({shadow_->Color(), shadow_->BlurCount(), shadow_->Distance()});
    switch (shadow_->Mode()) {
    case smCustom: return own;
    case smSkin1: {
        TsSkinManager *manager = ActiveSkinManager();
        // A Blur of -1 marks a skin without a shadow of its own. It is tested before Ranged, which
        // would turn it into 0.
        if (!manager || manager->SkinData->Shadow1.Blur == -1)
            return own;
        const TsShadowData &s = manager->SkinData->Shadow1;
        return Ranged({s.Color, s.Blur, s.Offset});
    }
    default: return TsFXShadow{};
    }
}

// Used for text painted over a shadow. Without a shadow, DoDrawText takes the font's own colour
// whatever the kind.
TColor TsLabelFX::TextColor() const
{
    switch (kind_->KindType()) {
    case ktStandard: return ColorToRGB(Font()->Color());
    case ktSkin:
        if (TsSkinManager *manager = ActiveSkinManager(); manager && manager->IsValidSkinIndex(manager->GlobalInfoIndex)) {
            const TColor contour = manager->GeneralData[std::size_t(manager->GlobalInfoIndex)].FontColor[1];
            // Tested before ColorToRGB, since -1 means that the skin gives no colour here. The
            // kind's colour then serves instead.
            if (contour != -1)
                return ColorToRGB(contour);
        }
        return ColorToRGB(kind_->Color());
    default: return ColorToRGB(kind_->Color());
    }
}

void TsLabelFX::DoDrawText(TRect &Rect, UINT Flags)
{
    if (shadow_->Mode() == smNone) {
        TsCustomLabel::DoDrawText(Rect, Flags);
        return;
    }
    const TsFXShadow shadow = EffectiveShadow();
    // PaintShadowed reads the channels from shadow_, so the colour in force is put there first,
    // whether it is the label's or the skin's.
    shadow_->SplitColor(shadow.Color);
    const String text = DrawnText(Flags);
    TCanvas *c = Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    const bool measuring = (Flags & DT_CALCRECT) != 0;
    // Disabled text is drawn twice, light at an offset of one pixel and dark on top, which makes
    // it look engraved. Each drawing gets its own copy of Rect, as DrawTextOn may change it.
    if (!Enabled() && !measuring) {
        TRect r = Rect;
        OffsetRect(r, 1, 1);
        DrawTextOn(c, text, r, Flags, clBtnHighlight);
        r = Rect;
        DrawTextOn(c, text, r, Flags, clBtnShadow);
        return;
    }
    // A colour of clNone or a blur of 0 means plain text, with no room added for a shadow.
    const bool shadowed = shadow.Color != clNone && shadow.Blur != 0;
    if (measuring || !shadowed) {
        DrawTextOn(c, text, Rect, Flags, Font()->Color());
        if (measuring && shadowed) {
            // The margins are stored for PaintShadowed, so a shadowed label has to be measured
            // before it is painted. Blur 4 and Distance 1 make it 8 pixels wider and higher.
            margins_ = ShadowMargins(shadow.Blur, shadow.Distance);
            const int grow = margins_.Trail - margins_.Lead;
            Rect.Right += grow;
            Rect.Bottom += grow;
        }
        return;
    }
    PaintShadowed(Rect, text, Flags, shadow);
}

// Draws the text as a mask, blurs it into strengths, mixes the shadow's colour into the background
// by them and puts the text on top. The bitmap serves twice, for the mask and then for the
// picture.
void TsLabelFX::PaintShadowed(const TRect &Rect, const String &Text, UINT Flags, const TsFXShadow &S)
{
    TCanvas *c = Canvas();
    // Only what can show is worked on: the part of the label inside its
    // parents and the canvas's clipping, and the shadow's reach around it.
    RECT clip{};
    // A failed call or an empty clipping region means that nothing can show.
    const int kind = GetClipBox(c->Handle(), &clip);
    if (kind == ERROR || kind == NULLREGION)
        return;
    TRect visible(clip.left, clip.top, clip.right, clip.bottom);
    if (Parent()) {
        const TRect shown = ShownPart(this);
        visible = TRect(std::max(visible.Left, shown.Left), std::max(visible.Top, shown.Top),
                        std::min(visible.Right, shown.Right), std::min(visible.Bottom, shown.Bottom));
    }
    const TRect work = ShadowWorkRect(Rect, visible, S.Blur, S.Distance);
    const int w = work.Width(), h = work.Height();
    if (w <= 0 || h <= 0)
        return;
    // The text's box inside Rect, clear of the shadow's margins.
    TRect textRect(Rect.Left - margins_.Lead, Rect.Top - margins_.Lead, Rect.Right - margins_.Trail,
                   Rect.Bottom - margins_.Trail);

    // The mask: the text in white on black, where the shadow falls (the
    // work bitmap stands at the work rectangle's top-left).
    work_->SetSize(w, h);
    TCanvas *wc = work_->Canvas();
    wc->Brush()->SetStyle(bsSolid);
    wc->Brush()->SetColor(0);
    wc->FillRect(TRect(0, 0, w, h));
    // The mask needs the label's own font, so that the shadow has the shape of the text.
    wc->Font()->Assign(c->Font());
    wc->Brush()->SetStyle(bsClear);
    TRect maskRect = textRect;
    // Moves the text by the shadow's distance and from label to bitmap coordinates: with Distance
    // 1 and work.Left 79 the shift is -78.
    OffsetRect(maskRect, S.Distance - work.Left, S.Distance - work.Top);
    DrawTextOn(wc, Text, maskRect, Flags, 0xFFFFFF);
    // GDI may hold drawing back in a batch, so it is flushed before the pixels are read directly.
    GdiFlush();

    // Copied out because the bitmap is about to be overwritten. One byte of each pixel is enough
    // with white on black, and the grey edges of smoothed letters count as text.
    std::vector<bool> mask(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto *row = static_cast<const std::uint8_t *>(work_->ScanLine(y));
        for (int x = 0; x < w; ++x)
            mask[std::size_t(y) * std::size_t(w) + std::size_t(x)] = row[x * 4] != 0;
    }
    const std::size_t stride = std::size_t(w) + 2;
    // The buffer grows when needed and is kept between paints. BlurShadowGrid uses stride * (h +
    // 2) cells of it.
    const std::size_t need = 2 * stride * (std::size_t(h) + 2);
    if (buffer_.size() < need)
        buffer_.resize(need);
    // resize clears just the cells it adds, so the remains of the last paint have to be wiped.
    std::fill(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(need), std::uint8_t(0));
    BlurShadowGrid(buffer_.data(), mask, w, h, std::max(S.Blur, 0));

    // What lies under the shadow: the parent's picture on a transparent
    // label, the label's colour on an opaque one.
    const bool transparent = Transparent();
    // Overwrites the mask with what the canvas already shows at this place.
    if (transparent)
        BitBlt(wc->Handle(), 0, 0, w, h, c->Handle(), work.Left, work.Top, SRCCOPY);
    GdiFlush();
    const TColor bg = ColorToRGB(Color());
    const int bgB = (bg >> 16) & 0xFF, bgG = (bg >> 8) & 0xFF, bgR = bg & 0xFF;
    // In the order of the bitmap's bytes: blue, green, red.
    const int shadowRGB[3] = {shadow_->B, shadow_->G, shadow_->R};
    for (int y = 0; y < h; ++y) {
        auto *row = static_cast<std::uint8_t *>(work_->ScanLine(y));
        // Skips the grid's border row and column, so that grid[x] belongs to pixel x.
        const std::uint8_t *grid = buffer_.data() + (std::size_t(y) + 1) * stride + 1;
        for (int x = 0; x < w; ++x) {
            const int a = grid[x];
            std::uint8_t *px = row + x * 4;
            if (transparent) {
                // Strength a weighs the shadow against the background: at 128, a black shadow
                // turns 200 into 200 * 127 / 256, which is 99.
                for (int k = 0; k < 3; ++k)
                    px[k] = std::uint8_t((px[k] * (255 - a) + shadowRGB[k] * a) >> 8);
            } else {
                // The old pixel is not read here, so the mask still left in the bitmap does not
                // show through.
                const int back[3] = {bgB, bgG, bgR};
                for (int k = 0; k < 3; ++k)
                    px[k] = std::uint8_t((shadowRGB[k] * a + back[k] * (255 - a)) >> 8);
            }
        }
    }
    BitBlt(c->Handle(), work.Left, work.Top, w, h, wc->Handle(), 0, 0, SRCCOPY);
    // The text comes last, so its own shadow does not cover it.
    DrawTextOn(c, Text, textRect, Flags, TextColor());
}

// ---------------------------------------------------------------------------
// TsStickyLabel
// ---------------------------------------------------------------------------

TAlignTo OppositeSide(TAlignTo Side)
{
    switch (Side) {
    case altLeft: return altRight;
    case altRight: return altLeft;
    case altTop: return altBottom;
    default: return altTop;
    }
}

TPoint StickyPosition(const TRect &Ref, TSize MSize, TAlignTo Side, int Gap)
{
    // Centres the moved control on the reference: Top 10, height 21 and a label 13 high give 14. A
    // label taller than its control starts above it.
    const int besideTop = Ref.Top + (Ref.Height() - MSize.cy) / 2;
    // A label 40 wide to the left of a control at 100, with a gap of 2, goes to 58. Above and
    // below, the left edges line up instead.
    switch (Side) {
    case altLeft: return TPoint(Ref.Left - MSize.cx - Gap, besideTop);
    case altRight: return TPoint(Ref.Left + Ref.Width() + Gap, besideTop);
    case altTop: return TPoint(Ref.Left, Ref.Top - MSize.cy - Gap);
    default: return TPoint(Ref.Left, Ref.Top + Ref.Height() + Gap);
    }
}

TsStickyLabel::TsStickyLabel(TComponent *AOwner) : TsLabel(AOwner)
{
    hook_.OnControlDestroyed = TControlHook::TControlDestroyedEvent(this, &TsStickyLabel::ControlDestroyed);
}

void TsStickyLabel::ControlDestroyed(TControlHook *)
{
    // The hook is out already; the free notification follows.
    attachTo_ = nullptr;
}

// Takes the hook and the free notification off a living control. If the control went first,
// attachTo_ is already null and nothing is done.
TsStickyLabel::~TsStickyLabel() { SetAttachTo(nullptr); }

void TsStickyLabel::SetAttachTo(TWinControl *Value)
{
    if (Value == attachTo_)
        return;
    // The old control is released before the new one is taken, so the hook sits on one control at
    // a time.
    if (attachTo_) {
        hook_.Remove();
        RemoveFreeNotification(attachTo_);
    }
    attachTo_ = Value;
    if (!Value)
        return;
    // Told when the control goes, wherever it lives (another form too).
    FreeNotification(Value);
    // The label takes its place and state before the hook goes in, and from then on follows by
    // messages.
    Adjust(true);
    SetEnabled(Value->Enabled());
    SetVisible(Value->Visible());
    hook_.Install(Value, TWndMethod(this, &TsStickyLabel::NewWinProc));
}

void TsStickyLabel::SetAlignTo(TAlignTo Value)
{
    if (Value == alignTo_)
        return;
    alignTo_ = Value;
    Adjust(true);
}

void TsStickyLabel::SetGap(int Value)
{
    if (Value == gap_)
        return;
    gap_ = Value;
    Adjust(true);
}

// With Force the label goes to its control, and without it the control goes to the label. The side
// is then reversed: a label at 58, 40 wide with a gap of 2, puts the control on its right at 100.
void TsStickyLabel::Adjust(bool Force)
{
    // Moving either one sends a position message that comes back to this label. CanReact refuses
    // it while busy_ is set, or the two would push each other in turn.
    TFlagScope busy(busy_);
    if (!attachTo_)
        return;
    TControl *ref = Force ? static_cast<TControl *>(attachTo_) : this;
    TControl *moved = Force ? static_cast<TControl *>(this) : attachTo_;
    const TAlignTo side = Force ? alignTo_ : OppositeSide(alignTo_);
    const TPoint p = StickyPosition(ref->BoundsRect(), TSize(moved->Width(), moved->Height()), side, gap_);
    moved->SetBounds(p.X, p.Y, moved->Width(), moved->Height());
}

bool TsStickyLabel::CanReact() const
{
    return !ComponentState().Contains(csDestroying) && attachTo_ && !busy_;
}

// Runs in the control's message path. The label follows its position, visibility and enabled
// state.
void TsStickyLabel::NewWinProc(TMessage &Message)
{
    if (CanReact()) {
        TFlagScope busy(busy_);
        switch (Message.Msg) {
        case WM_WINDOWPOSCHANGED:
        case WM_MOVE:
        case WM_SIZE: Adjust(true); break;
        case CM_VISIBLECHANGED: SetVisible(attachTo_->Visible()); break;
        case CM_ENABLEDCHANGED: SetEnabled(attachTo_->Enabled()); break;
        default: break;
        }
    }
    // Reached whether or not the label reacted, since the control would otherwise lose its own
    // messages.
    hook_.CallNext(Message);
}

void TsStickyLabel::WndProc(TMessage &Message)
{
    // The label itself was moved, so the control follows it.
    if (Message.Msg == WM_WINDOWPOSCHANGED && CanReact()) {
        TFlagScope busy(busy_);
        Adjust(false);
    }
    TsLabel::WndProc(Message);
}

void TsStickyLabel::Notification(TComponent *AComponent, TOperation Operation)
{
    // After ControlDestroyed attachTo_ is null, so this does not match and the control is not
    // released a second time.
    if (Operation == opRemove && AComponent == attachTo_)
        SetAttachTo(nullptr);
    TsLabel::Notification(AComponent, Operation);
}

// ---------------------------------------------------------------------------
// Published properties
// ---------------------------------------------------------------------------

namespace {

// These names are tied to their values by position alone, so each list must follow the order of
// its enum.
const auto shadowModes = RegisterEnum<TsShadowMode>("TsShadowMode", {"smNone", "smCustom", "smSkin1"});
const auto kindTypes = RegisterEnum<TsKindType>("TsKindType", {"ktStandard", "ktCustom", "ktSkin"});
const auto alignTos = RegisterEnum<TAlignTo>("TAlignTo", {"altLeft", "altTop", "altBottom", "altRight"});
const auto showModes = RegisterEnum<TsWindowShowMode>(
    "TsWindowShowMode", {"soHide", "soNormal", "soShowMinimized", "soMaximize", "soShowNoActivate", "soShow",
                         "soMinimize", "soShowMinNoActive", "soShowNA", "soRestore", "soDefault"});

// The default of true agrees with the constructor, which makes each label transparent. The two
// have to be changed together.
const auto customLabelClass =
    RegisterClassInfo<TsCustomLabel, TCustomLabel>("TsCustomLabel")
        .String("SkinSection", &TsCustomLabel::SkinSection, &TsCustomLabel::SetSkinSection)
        .Bool("Transparent", &TsCustomLabel::Transparent, &TsCustomLabel::SetTransparent, true);

const auto labelClass = RegisterClassInfo<TsLabel, TsCustomLabel>("TsLabel").Bool(
    "UseSkinColor", [](TsLabel &l) { return l.UseSkinColor(); }, [](TsLabel &l, bool v) { l.SetUseSkinColor(v); },
    true);

const auto editLabelClass = RegisterClassInfo<TsEditLabel, TsLabel>("TsEditLabel");

// The published Font leads to the normal font and not to the label's working Font, which holds the
// hover font while the pointer is over it.
const auto webLabelClass =
    RegisterClassInfo<TsWebLabel, TsCustomLabel>("TsWebLabel")
        .Int("Cursor", &TsWebLabel::Cursor, &TsWebLabel::SetCursor, crHandPoint)
        .Object("Font", &TsWebLabel::NormalFont, &TsWebLabel::SetNormalFont)
        .Object("HoverFont", &TsWebLabel::HoverFont, &TsWebLabel::SetHoverFont)
        .String("URL", &TsWebLabel::URL, &TsWebLabel::URL)
        .Enum("ShowMode", &TsWebLabel::ShowMode, &TsWebLabel::ShowMode, soDefault);

// These limits match those in Ranged, which is still needed because the setters themselves store
// what they are given.
const auto shadowClass = RegisterClassInfo<TsShadow, TPersistent>("TsShadow")
                             .Int("BlurCount", &TsShadow::BlurCount, &TsShadow::SetBlurCount, 4)
                             .Range(0, MaxShadowBlur)
                             .Int("Distance", &TsShadow::Distance, &TsShadow::SetDistance, 1)
                             .Range(-MaxShadowOffset, MaxShadowOffset)
                             .Int("Color", &TsShadow::Color, &TsShadow::SetColor, 0)
                             .Idents(&ColorIdents)
                             .Enum("Mode", &TsShadow::Mode, &TsShadow::SetMode, smSkin1);

const auto kindClass = RegisterClassInfo<TsKind, TPersistent>("TsKind")
                           .Enum("KindType", &TsKind::KindType, &TsKind::SetKindType, ktSkin)
                           .Int("Color", &TsKind::Color, &TsKind::SetColor, 0xFFFFFF)
                           .Idents(&ColorIdents);

// Neither object has a setter: the label owns both, so they are edited in place and cannot be
// exchanged.
const auto labelFXClass = RegisterClassInfo<TsLabelFX, TsCustomLabel>("TsLabelFX")
                              .Object("Shadow", &TsLabelFX::Shadow, nullptr)
                              .Object("Kind", &TsLabelFX::Kind, nullptr);

const auto stickyLabelClass = RegisterClassInfo<TsStickyLabel, TsLabel>("TsStickyLabel")
                                  .Object("AttachTo", &TsStickyLabel::AttachTo, &TsStickyLabel::SetAttachTo)
                                  .Enum("AlignTo", &TsStickyLabel::AlignTo, &TsStickyLabel::SetAlignTo, altLeft)
                                  .Int("Gap", &TsStickyLabel::Gap, &TsStickyLabel::SetGap, 2)
                                  .Range(-MaxControlExtent, MaxControlExtent);

} // namespace
