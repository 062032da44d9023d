/*
 * Paints a windowless button into a cache bitmap and drives the menu of its drop-down part.
 * PrepareCache is the centre: it asks the parent for its image, lays the button's face over it,
 * then the caption and the glyph, then the arrow part. Caption and glyph are placed from the same
 * measured text size and the same state number, so they move together. Messages and mouse handlers
 * change the state and then mark the cache as out of date, rebuild it or start a fade. Some
 * drawing colours and the record of the open menu are globals shared with other controls, so they
 * have to be put back after use.
 */
#include "sSpeedButton.h"

#include <algorithm>
#include "Forms.h"
#include "TypInfo.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sMessages.h"
#include "sPaintedControl.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"
#include "sPublished.h"

namespace {

constexpr int SpeedButtonCategory = 92;
// One drop-down menu open at a time among all speed buttons.
bool menuOpen = false;

} // namespace

TsSpeedButton::TsSpeedButton(TComponent *AOwner) : Inherited(AOwner, SpeedButtonCategory) {}

TsSpeedButton::~TsSpeedButton() = default;

// ---- published properties ---------------------------------------------------------------------

void TsSpeedButton::GlyphSettingsChanged()
{
    // While the form is read or the button is being destroyed the cache is left alone. Otherwise
    // each property set in those phases would ask for a new face.
    if (!ComponentState().Contains(csLoading) && !Destroying(this))
        SkinData()->Invalidate();
}

void TsSpeedButton::ActionChange(TObject *Sender, bool CheckDefaults)
{
    // The button's own glyph is emptied before the inherited call, so that call meets an empty
    // Glyph when the action brings an image.
    if (ActionHasImage(Sender) && !Glyph()->Empty())
        Glyph()->Assign(nullptr);
    Inherited::ActionChange(Sender, CheckDefaults);
    if (dynamic_cast<TBasicAction *>(Sender))
        DoActionChanging(this, Sender);
    // Last, when caption, glyph and enabled state taken from the action are in place.
    SkinData()->Invalidate();
}

void TsSpeedButton::SetDropdownMenu(TPopupMenu *Value)
{
    ReplaceFreeNotified(this, dropdownMenu_, Value);
}

void TsSpeedButton::Notification(TComponent *AComponent, TOperation Operation)
{
    Inherited::Notification(AComponent, Operation);
    // The menu belongs to someone else. Dropping the pointer when the menu goes keeps MouseDown,
    // which tests it before opening, from using a destroyed object.
    if (Operation == opRemove && AComponent == dropdownMenu_)
        dropdownMenu_ = nullptr;
}

void TsSpeedButton::SetButtonStyle(TToolButtonStyle Value)
{
    if (Value == buttonStyle_)
        return;
    // The drop-down part widens the button (not while it is read).
    if (!ComponentState().Contains(csLoading)) {
        // A button 80 wide becomes 96 as tbsDropDown and 80 again when it leaves that style, so
        // the main part keeps its size. A width read from a form already holds the 16 pixels and
        // must not grow again.
        if (Value == tbsDropDown)
            SetWidth(Width() + DropDownArrowWidth);
        else if (buttonStyle_ == tbsDropDown)
            SetWidth(Width() - DropDownArrowWidth);
    }
    // Changed after the width, because the test for leaving tbsDropDown above needs the old style.
    buttonStyle_ = Value;
    Rebuild();
}

// ---- state and layout --------------------------------------------------------------------------

int TsSpeedButton::CurrentState()
{
    // The result is both the image number within the skin's masks and the sign for the one-pixel
    // shift: 2 pressed, 1 under the mouse or otherwise active, 0 at rest. Pressed outranks active.
    if (state_ == bsDown || state_ == bsExclusive)
        return 2;
    return ControlIsActive(SkinData()) ? 1 : 0;
}

TSize TsSpeedButton::TextRectSize()
{
    // The caption wraps in what arrow, margins and glyph leave over. With Width 100, no arrow,
    // Margin 4, a glyph of 16 and Spacing 4 that is 100 - 8 - 20 = 72. A hidden or empty caption,
    // or no room at all, gives the size 0 by 0, and the glyph is then placed as if alone.
    const String caption = Caption();
    int w = 0;
    if (showCaption_ && !caption.empty())
        w = Width() - ArrowWidth() - 2 * Margin() - (GlyphWidth() != 0 ? GlyphWidth() + Spacing() : 0);
    if (w <= 0)
        return TSize(0, 0);
    // Measured on the cache's canvas with the font the caption is drawn in, so the line breaks
    // agree with DoDrawText. The cache bitmap must exist by now; PrepareCache creates it before it
    // draws anything.
    TCanvas *canvas = SkinData()->FCacheBmp->Canvas();
    painted_detail::TakeFont(canvas, Font());
    TRect r(0, 0, w, 0);
    // DT_CALCRECT draws nothing: it changes r to the size the wrapped text needs.
    ekDrawText(canvas->Handle(), caption, r, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
    return TSize(r.Width(), r.Height());
}

TRect TsSpeedButton::CaptionRect()
{
    const int w = Width(), h = Height(), aw = ArrowWidth();
    const int gw = GlyphWidth(), gh = GlyphHeight();
    const TSize ts = TextRectSize();
    const int tw = int(ts.cx), th = int(ts.cy);
    const int m = GenMargin(), sp = Spacing();
    const bool captioned = !Caption().empty();
    int l = 0, t = 0, r = 0, b = 0;
    if (Layout() == blGlyphLeft || Layout() == blGlyphRight) {
        // The spacing counts only between a glyph and a caption; with one of them missing it would
        // push the other off centre.
        const int fc = gw > 0 && captioned ? 1 : 0;
        t = (h - th) / 2;
        b = h - t;
        // d is half the free width beyond the margin. With w 100, no arrow, a glyph of 16, spacing
        // 4, a text of 40 and m 0 it is (100 - 16 - 4 - 40) / 2 = 20. Centred, the caption then
        // runs from 16 + 20 + 4 = 40 to 100 - 20 = 80. The other two alignments put the whole 2 *
        // d on one side.
        const int d = (w - aw - gw - fc * sp - tw) / 2 - m;
        if (Layout() == blGlyphLeft) {
            switch (alignment_) {
            case taLeftJustify: l = gw + Margin() + fc * sp; r = w - aw - m - 2 * d; break;
            case taCenter: l = gw + m + d + fc * sp; r = w - aw - m - d; break;
            case taRightJustify: l = m + 2 * d + gw + fc * sp; r = w - aw - m; break;
            }
        } else {
            // The glyph stands to the right, so the caption needs no glyph width in its left edge.
            // With the numbers above, centred, it runs from 20 to 60 and leaves 60 to 80 for
            // spacing and glyph.
            const int x = alignment_ == taLeftJustify ? m : alignment_ == taCenter ? m + d : m + 2 * d;
            l = x;
            r = x + tw;
        }
    } else {
        const int fc = gh > 0 && captioned ? 1 : 0;
        // The same sum in height: h 60, a glyph of 16, spacing 4, a text of 13 and m 0 give e = 27
        // / 2 = 13. With the glyph on top the caption runs from 16 + 13 + 4 = 33 to 47; with the
        // glyph below, from 13 to 27.
        const int e = (h - gh - fc * sp - th) / 2 - m;
        if (Layout() == blGlyphTop) {
            t = gh + m + e + fc * sp;
            b = h - e - m;
        } else {
            t = m + e;
            b = h - e - m - gh - fc * sp;
        }
        // Centred in the part left of the arrow: w 100, a text of 40 and an arrow of 16 give 22 to
        // 62.
        l = (w - tw - aw) / 2;
        r = w - l - aw;
    }
    // Three pixels wider than the measured text, one on the left and two on the right. TextOffset
    // moves the caption but not the glyph.
    TRect rect(l - 1 + textOffset_, t, r + 2 + textOffset_, b);
    // A pressed caption moves one pixel right and down. ImgRect passes the same condition on for
    // the glyph; change both or neither.
    if (CurrentState() == 2)
        OffsetRect(rect, 1, 1);
    return rect;
}

TRect TsSpeedButton::ImgRect()
{
    TsGlyphPlace p = GlyphPlace(TextRectSize(), CurrentState() == 2);
    p.ArrowWidth = ArrowWidth();
    return ButtonGlyphRect(p);
}

// ---- the face ------------------------------------------------------------------------------------

void TsSpeedButton::DoDrawText(TRect &R, UINT Flags)
{
    TsCommonData *sd = SkinData();
    TCanvas *canvas = sd->FCacheBmp->Canvas();
    painted_detail::TakeFont(canvas, Font());
    const String caption = Caption();
    // DT_SINGLELINE is taken out because it would switch off the word breaks that TextRectSize
    // measured with.
    WriteTextEx(canvas, caption.c_str(), true, R, DrawTextBiDiModeFlags(Flags) & ~UINT(DT_SINGLELINE), sd,
                CurrentState() != 0);
}

void TsSpeedButton::DrawCaption()
{
    if (!showCaption_)
        return;
    TCanvas *canvas = SkinData()->FCacheBmp->Canvas();
    painted_detail::TakeFont(canvas, Font());
    // A clear brush lets the text be drawn without a filled box behind it, which would cover the
    // face.
    canvas->Brush()->SetStyle(bsClear);
    TRect r = CaptionRect();
    DoDrawText(r, GetStringFlags(this, textAlignment_) | DT_WORDBREAK | DT_EXPANDTABS);
}

void TsSpeedButton::UpdateGlyph()
{
    // The copy is made only for an unskinned button with an image list. A Glyph that already has a
    // width is kept, and so is everything while the form is read.
    if (SkinData()->Skinned() || Glyph()->Width() > 0 || ComponentState().Contains(csLoading) || !HasImages())
        return;
    CopyListGlyph();
}

void TsSpeedButton::DrawGlyph()
{
    UpdateGlyph();
    DrawButtonGlyph(GlyphToDraw(), SkinData()->FCacheBmp.get(), ImgRect(), CurrentState(), ControlIsActive(SkinData()));
}

void TsSpeedButton::PaintParentBackground(const TCacheInfo &CI)
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    // Without a ready image the parent's colour stands in, and without a parent too the cache
    // keeps what it held.
    if (CI.Ready && CI.Bmp) {
        // The parent's image starts at its window's corner: the client area
        // lies at (CI.X, CI.Y) inside it.
        BitBlt(cache->Canvas()->Handle(), 0, 0, Width(), Height(), CI.Bmp->Canvas()->Handle(), Left() + CI.X,
               Top() + CI.Y, SRCCOPY);
    } else if (Parent()) {
        FillDC(cache->Canvas()->Handle(), TRect(0, 0, Width(), Height()), Parent()->Color());
    }
}

void TsSpeedButton::PaintDropDown(TCacheInfo CI)
{
    TsCommonData *sd = SkinData();
    TBitmap *cache = sd->FCacheBmp.get();
    const int w = Width(), h = Height(), aw = ArrowWidth();
    int s = 0;
    // An open menu shows the arrow part pressed even when the main part is not: DropDown leaves
    // state_ alone when there is an OnClick handler, and only menuDropped_ tells the two parts
    // apart.
    if (menuDropped_ || Down() || state_ == bsDown || state_ == bsExclusive)
        s = 2;
    else if (ControlIsActive(sd))
        s = 1;
    CI = GetParentCache(sd);
    // The right-hand 16 pixels, 80 to 96 on a button 96 wide. PrepareCache paints the face from 0
    // to 80, so the two parts meet without overlap.
    const TRect r1(w - aw, 0, w, h);
    const TPoint at(Left() + w - aw, Top());
    TsSkinManager *m = sd->GetSkinManager();
    if (drawOverBorder_) {
        PaintItem(sd, CI, true, s, r1, at, cache, false);
    } else {
        PaintItemBG(sd, CI, s, r1, at, cache);
        // PaintItemBG is given the place in the parent separately, while DrawSkinRect finds it in
        // the cache information. That is why a copy moved by Left and Top is passed.
        if (m && m->IsValidImgIndex(sd->BorderIndex)) {
            TCacheInfo moved = CI;
            moved.X += Left();
            moved.Y += Top();
            DrawSkinRect(cache, r1, true, moved, m->Masks[std::size_t(sd->BorderIndex)], s, true);
        }
    }
    if (m && m->IsValidImgIndex(m->ScrollBtnBottomGlyph)) {
        const TsMaskData &arrow = m->Masks[std::size_t(m->ScrollBtnBottomGlyph)];
        // The mask holds its states side by side, and MaskType + 1 rows. A mask of 48 by 32 with 3
        // images and MaskType 1 gives an arrow of 16 by 16; on a button of 96 by 24 it is drawn at
        // (81, 4). The max keeps an image count of 0 from dividing by zero.
        const int sw = arrow.R.Width() / std::max(1, arrow.ImageCount);
        const int sh = arrow.R.Height() / (arrow.MaskType + 1);
        CtrlParentColor = clFuchsia;
        DrawSkinGlyph(cache, TPoint((w - aw) + (aw - sw) / 2 + 1, (h - sh) / 2), s, 1, arrow);
    }
}

void TsSpeedButton::PrepareCache()
{
    TsCommonData *sd = SkinData();
    // Must come first: measuring, caption, glyph and background all use this bitmap.
    sd->InitCacheBmp();
    TBitmap *cache = sd->FCacheBmp.get();
    painted_detail::TakeFont(cache->Canvas(), Font());
    TCacheInfo ci = GetParentCache(sd);
    // A parent whose image is not painted yet: the next paint tries again.
    if (ci.Ready && ci.Bmp && ci.Bmp->Width() == 0)
        return;
    TsSkinManager *m = sd->GetSkinManager();
    const int w = Width(), h = Height();
    switch (buttonStyle_) {
    case tbsSeparator:
        PaintParentBackground(ci);
        break;
    case tbsDivider:
        PaintParentBackground(ci);
        // A button may have no skin manager; then a divider looks like a separator and shows the
        // parent's background alone.
        if (m) {
            const int idx = m->GetMaskIndex("DIVIDER", "BORDERSMASK");
            if (m->IsValidImgIndex(idx)) {
                // The line is centred at the mask's own width: w 9 and a mask of 2 give 3 to 5.
                const int mw = int(m->MaskSize(idx).cx);
                DrawSkinRect(cache, TRect((w - mw) / 2, 1, (w + mw) / 2, h - 2), true, ci,
                             m->Masks[std::size_t(idx)], 0, true);
            }
        }
        break;
    default: {
        // A global that the skin drawing reads. It carries the parent's colour only when the
        // parent has no ready image, and goes back to clFuchsia below before OnPaint runs.
        ParentCenterColor = !ci.Ready && Parent() ? ColorToRGB(Parent()->Color()) : clFuchsia;
        const TRect r0(0, 0, w - ArrowWidth(), h);
        const TPoint at(Left(), Top());
        const int state = CurrentState();
        // The two branches differ in what lies on top. Here the border is painted with the face
        // and caption and glyph go over it; in the other branch the border is drawn last and
        // covers them.
        if (drawOverBorder_) {
            PaintItem(sd, ci, true, state, r0, at, cache, false);
            DrawCaption();
            DrawGlyph();
        } else {
            PaintItemBG(sd, ci, state, r0, at, cache);
            DrawCaption();
            DrawGlyph();
            if (m && m->IsValidImgIndex(sd->BorderIndex)) {
                TCacheInfo moved = ci;
                moved.X += Left();
                moved.Y += Top();
                DrawSkinRect(cache, r0, true, moved, m->Masks[std::size_t(sd->BorderIndex)], state, true);
            }
        }
        if (buttonStyle_ == tbsDropDown)
            PaintDropDown(ci);
        CtrlParentColor = clFuchsia;
        // After the arrow part, so that it works on the complete face. OnPaint comes later still,
        // and its handler draws on the finished image.
        PaintDisabledFace(ci);
        ParentCenterColor = clFuchsia;
        if (OnPaint)
            OnPaint(this, cache);
        break;
    }
    }
    // Reached only when a face was built. The early return above leaves the mark as it was, which
    // is what makes the next paint try again.
    sd->BGChanged = false;
}

bool TsSpeedButton::FaceChanged()
{
    // Down, the number of glyph images and the spacing change without a
    // notification of their own.
    const bool changed = Down() != paintedDown_ || NumGlyphs() != paintedNumGlyphs_ || Spacing() != paintedSpacing_;
    // The compared values are stored at once, so a change is reported by one call only. A caller
    // that ignores a true answer loses it.
    paintedDown_ = Down();
    paintedNumGlyphs_ = NumGlyphs();
    paintedSpacing_ = Spacing();
    return changed;
}

// ---- messages ------------------------------------------------------------------------------------

bool TsSpeedButton::SkinCommand(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    // Several managers can send news; LParam names the sender, and a skin change of another
    // manager must not touch this button's glyph.
    const bool own = Message.LParam == reinterpret_cast<LPARAM>(sd->GetSkinManager());
    switch (VornicCommand(Message.WParam)) {
    case EK_NEWSKIN:
        // The skinned button draws from the list itself.
        if (own && HasImages())
            Glyph()->Assign(nullptr);
        return Inherited::SkinCommand(Message);
    case EK_REMOVESKIN:
        if (!own || Destroying(this))
            return false;
        // The skin data handles the removal first. The list image is copied afterwards, for the
        // framework's own painting, which draws from Glyph.
        CommonWndProc(Message, sd);
        if (HasImages())
            CopyListGlyph();
        Repaint();
        SetOpaque(false);
        return false;
    default:
        return Inherited::SkinCommand(Message);
    }
}

bool TsSpeedButton::SkinnedWndProc(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case WM_LBUTTONUP:
        // A release during a fade ends the fade and shows the finished face at once. The width
        // test passes over a fade image made for another size of the button.
        if (TsAnimTimer *anim = AnimTimer();
            !Designing(this) && anim && anim->Enabled() && anim->BmpOut && anim->BmpOut->Width() == Width()) {
            StopAnimation();
            PrepareCache();
            GraphRepaint();
        }
        return false;
    case CM_TEXTCHANGED:
        // A caption that is not shown cannot change the face, so no rebuild is asked for.
        if (!showCaption_)
            return false;
        sd->Invalidate();
        return true;
    // DropDown sends this message itself with LParam 0. The state changes before the inherited
    // handling, which then works with the released button.
    case CM_MOUSELEAVE:
        // A button held down and left pops up.
        if (Enabled() && (Message.LParam == 0 || Message.LParam == reinterpret_cast<LPARAM>(this)) &&
            state_ == bsDown)
            state_ = bsUp;
        return Inherited::SkinnedWndProc(Message);
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

void TsSpeedButton::SkinnedFollowUp(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!Designing(this))
            Fade(aeMouseDown, true);
        break;
    case WM_LBUTTONUP:
        // No fade is started on a button that is being destroyed, as its timer would outlive the
        // click that removed it.
        if (Designing(this) || Destroying(this))
            Message.Result = 1;
        else
            Fade(aeMouseUp, true);
        break;
    default:
        Inherited::SkinnedFollowUp(Message);
        break;
    }
}

// ---- the drop-down menu --------------------------------------------------------------------------

void TsSpeedButton::DropDown()
{
    TempControl = this;
    StopAnimation();
    // Popup runs its own message loop, so a second press can arrive here while the menu is still
    // open. It ends at this test.
    if (menuOpen)
        return;
    menuOpen = true;
    menuDropped_ = true;
    SkinData()->BGChanged = true;
    // With an OnClick handler the button has two functions and only its arrow shows pressed.
    // Without one the whole button stands for the menu and is pressed as a whole.
    const bool clicks = static_cast<bool>(OnClick);
    if (!clicks)
        state_ = bsDown;
    GraphRepaint();
    // A destructor does the resetting so that it also happens when a menu handler throws. If
    // menuOpen stayed true, no speed button could open its menu again.
    struct Closed {
        TsSpeedButton *b;
        ~Closed()
        {
            b->menuDropped_ = false;
            menuOpen = false;
            TempControl = nullptr;
        }
    } closed{this};
    // Under the button's left edge with one row free: on a button 22 high the menu starts at y 23.
    const TPoint p = ClientToScreen(TPoint(0, Height() + 1));
    dropdownMenu_->SetPopupComponent(this);
    dropdownMenu_->Popup(p.X, p.Y);
    // The open menu takes the mouse messages, so the button does not learn that the mouse has
    // left. The cursor is compared with the button's rectangle on screen and the leave is sent by
    // hand.
    POINT cursor{};
    GetCursorPos(&cursor);
    const TPoint origin = ClientToScreen(TPoint(0, 0));
    if (!TRect(origin.X, origin.Y, origin.X + Width(), origin.Y + Height()).Contains(TPoint(cursor.x, cursor.y)))
        Perform(CM_MOUSELEAVE, 0, 0);
    if (!clicks)
        state_ = bsUp;
    SkinData()->BGChanged = true;
    GraphRepaint();
}

void TsSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    painted_detail::StoreHints();
    // On a button 96 wide, X above 80 opens the menu; without an OnClick handler a press anywhere
    // does. The inherited MouseDown is then skipped, so no ordinary press begins that would end in
    // a click.
    if (Button == mbLeft && Enabled() && buttonStyle_ == tbsDropDown && dropdownMenu_ &&
        (X > Width() - DropDownArrowWidth || !OnClick)) {
        DropDown();
        return;
    }
    Inherited::MouseDown(Button, Shift, X, Y);
}

void TsSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    painted_detail::RestoreHints();
    if (Button == mbLeft && Enabled() && buttonStyle_ == tbsDropDown) {
        // Cleared before the inherited call, which can run OnClick: the handler then finds the
        // menu closed.
        menuDropped_ = false;
        TempControl = nullptr;
    }
    Inherited::MouseUp(Button, Shift, X, Y);
}

// ---- the timer button ----------------------------------------------------------------------------

TsTimerSpeedButton::TsTimerSpeedButton(TComponent *AOwner) : TsSpeedButton(AOwner) { SetWidth(Height() - 4); }

// ---- published properties ------------------------------------------------------------------------

static const auto RegisteredTsSpeedButton =
    RegisterSkinnedClass<TsSpeedButton, TSpeedButton, spPaintedControl>("TsSpeedButton")
        .Enum("Alignment", &TsSpeedButton::Alignment, &TsSpeedButton::SetAlignment, taCenter)
        .Int("Blend", &TsSpeedButton::Blend, &TsSpeedButton::SetBlend, 0)
        .Range(0, 100)
        .Enum("ButtonStyle", &TsSpeedButton::ButtonStyle, &TsSpeedButton::SetButtonStyle, tbsButton)
        .Set("DisabledGlyphKind", &TsSpeedButton::DisabledGlyphKind, &TsSpeedButton::SetDisabledGlyphKind,
             TsDisabledGlyphKind{dgBlended})
        .Bool("DrawOverBorder", &TsSpeedButton::DrawOverBorder, &TsSpeedButton::SetDrawOverBorder, true)
        .Object("DropdownMenu", &TsSpeedButton::DropdownMenu,
                [](TsSpeedButton &b, TObject *v) { b.SetDropdownMenu(dynamic_cast<TPopupMenu *>(v)); })
        .Bool("Grayed", &TsSpeedButton::Grayed, &TsSpeedButton::SetGrayed, false)
        .Int("ImageIndex", &TsSpeedButton::ImageIndex, &TsSpeedButton::SetImageIndex, -1)
        .Range(-1, INT32_MAX)
        .Object("Images", &TsSpeedButton::Images,
                [](TsSpeedButton &b, TObject *v) { b.SetImages(dynamic_cast<TCustomImageList *>(v)); })
        .Bool("ShowCaption", &TsSpeedButton::ShowCaption, &TsSpeedButton::SetShowCaption, true)
        .Enum("TextAlignment", &TsSpeedButton::TextAlignment, &TsSpeedButton::SetTextAlignment, taCenter)
        .Int("TextOffset", &TsSpeedButton::TextOffset, &TsSpeedButton::SetTextOffset, 0)
        .Range(-MaxControlExtent, MaxControlExtent);

// The default given here equals the member's initial value. Change the two together, or a form
// that leaves the property out will load with another value.
static const auto RegisteredTsTimerSpeedButton =
    RegisterClassInfo<TsTimerSpeedButton, TsSpeedButton>("TsTimerSpeedButton")
        .Bool("AllowTimer", &TsTimerSpeedButton::AllowTimer, &TsTimerSpeedButton::SetAllowTimer, true);
