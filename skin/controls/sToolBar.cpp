/*
 * Paints a tool bar and its buttons from the skin by taking over the framework's advanced
 * custom-draw events. UpdateEvents puts the skin's handlers in while the bar is skinned and keeps
 * the program's handlers, which are called after the skin has drawn. The bar handler copies the
 * cached face to the client area, and PaintButton builds a button in its own bitmap on top of that
 * face. The message methods paint the frame, serve printing and keep hotIndex_ and dropped_, which
 * decide how a button looks when it is next painted.
 */
#include "sToolBar.h"

#include <commctrl.h>
#include "TypInfo.h"
#include "sPublished.h"
#include "sSkinManager.h"
#include "sSkinMenus.h"
#include "sThirdParty.h"

namespace {
constexpr int ToolBarCategory = 54;
} // namespace

// Flat starts as true to agree with the default registered for the property at the end.
TsToolBar::TsToolBar(TComponent *AOwner) : Inherited(AOwner, ToolBarCategory) { SetFlat(true); }

void TsToolBar::SetBtnDisabledKind(TsDisabledKind Value)
{
    if (btnDisabledKind_ == Value)
        return;
    btnDisabledKind_ = Value;
    Repaint();
}

void TsToolBar::AfterConstruction()
{
    Inherited::AfterConstruction();
    UpdateEvents();
}

void TsToolBar::Loaded()
{
    // Loading may have set the program's own handlers over the skin's; this second pass moves them
    // to userDraw_ and userDrawButton_ and puts the skin's back.
    Inherited::Loaded();
    UpdateEvents();
}

void TsToolBar::UpdateEvents()
{
    const TTBAdvancedCustomDrawEvent ours(this, &TsToolBar::OurAdvancedCustomDraw);
    const TTBAdvancedCustomDrawBtnEvent oursButton(this, &TsToolBar::OurAdvancedCustomDrawButton);
    const bool skinned = SkinData()->Skinned();
    if (skinned) {
        // Without this test a second call would save the skin's own handler as userDraw_, and
        // OurAdvancedCustomDraw would then call itself without end.
        if (!(OnAdvancedCustomDraw == ours)) {
            userDraw_ = OnAdvancedCustomDraw;
            OnAdvancedCustomDraw = ours;
        }
        // In the designer the button event is left as it is, so there the buttons are not painted
        // by the skin's handler.
        if (!Designing(this) && !(OnAdvancedCustomDrawButton == oursButton)) {
            userDrawButton_ = OnAdvancedCustomDrawButton;
            OnAdvancedCustomDrawButton = oursButton;
        }
        return;
    }
    // The program's handlers come back.
    if (OnAdvancedCustomDraw == ours) {
        OnAdvancedCustomDraw = userDraw_;
        userDraw_ = {};
    }
    // Each event is tested by itself, because the program may have replaced one of the handlers
    // since; a handler that is not the skin's stays.
    if (OnAdvancedCustomDrawButton == oursButton) {
        OnAdvancedCustomDrawButton = userDrawButton_;
        userDrawButton_ = {};
    }
}

void TsToolBar::Notification(TComponent *AComponent, TOperation Operation)
{
    Inherited::Notification(AComponent, Operation);
    auto *menu = dynamic_cast<TPopupMenu *>(AComponent);
    if (!menu || Designing(this) || menu->ComponentState().Contains(csDestroying) || !SkinData()->Skinned())
        return;
    // The manager's rule on popup menus holds here as on the forms' menus.
    TsSkinManager *m = DefaultManager;
    auto *painter = m ? dynamic_cast<TsSkinableMenus *>(m->SkinableMenus.get()) : nullptr;
    // An inserted menu is hooked and a removed one unhooked, through the default manager and only
    // while it skins popups.
    if (painter && m->SkinnedPopups())
        painter->HookPopupMenu(menu, Operation == opInsert);
}

TPoint TsToolBar::ClientOffset() const
{
    // The window's frame is the edges alone; BorderWidth lies inside the
    // client area, as the framework keeps it.
    return TPoint(EdgeWidth(ebLeft), EdgeWidth(ebTop));
}

int TsToolBar::IndexByMouse(TPoint P) const
{
    for (int i = 0; i < ButtonCount(); ++i) {
        if (!ButtonRect(i).Contains(P))
            continue;
        // Separators and other styles give -1 like empty space, so they never become hot.
        const TToolButtonStyle s = Buttons(i)->Style();
        return s == tbsButton || s == tbsCheck || s == tbsDropDown ? i : -1;
    }
    return -1;
}

// ---- painting

void TsToolBar::PaintFace(const TCacheInfo &CI)
{
    // The face has the size of the whole window, frame included, so a client point is found in it
    // at that point plus ClientOffset.
    TsCommonData *sd = SkinData();
    PaintItem(sd, CI, false, 0, TRect(0, 0, Width(), Height()), TPoint(Left(), Top()), sd->FCacheBmp.get(), false);
}

void TsToolBar::PaintEdges(HDC DC)
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    if (!cache)
        return;
    // DC must have its origin at the window's corner. For a 100 by 30 window with a 96 by 26
    // client area at (2, 2) the strips are 100 by 2 at the top, 2 by 26 at the left, 100 by 2 from
    // y 28 and 2 by 26 from x 98.
    const TPoint c = ClientOffset();
    const int cw = ClientWidth(), ch = ClientHeight();
    HDC src = cache->Canvas()->Handle();
    const int w = Width(), h = Height();
    BitBlt(DC, 0, 0, w, c.Y, src, 0, 0, SRCCOPY);
    BitBlt(DC, 0, c.Y, c.X, ch, src, 0, c.Y, SRCCOPY);
    BitBlt(DC, 0, c.Y + ch, w, h - ch - c.Y, src, 0, c.Y + ch, SRCCOPY);
    BitBlt(DC, c.X + cw, c.Y, w - c.X - cw, ch, src, c.X + cw, c.Y, SRCCOPY);
}

void TsToolBar::OurAdvancedCustomDraw(TToolBar *Sender, const TRect &ARect, TCustomDrawStage Stage, bool &DefaultDraw)
{
    TsCommonData *sd = SkinData();
    if (!sd->Skinned()) {
        DefaultDraw = true;
    } else {
        sd->FUpdating = sd->GetUpdating();
        // This holds during an update too: the skin then draws nothing, and the framework is still
        // told not to draw its own look.
        DefaultDraw = false;
        if (Stage == cdPrePaint && !sd->FUpdating) {
            if (sd->FaceStale() || !sd->FCacheBmp)
                PrepareCache();
            const TPoint c = ClientOffset();
            UpdateCorners(sd, 0);
            // The whole face, not only ARect: a paint handed a device context
            // names the buttons' bounds there, and the part of the bar beyond
            // them (the part it grows by) would show what lay under it.
            BitBlt(Canvas()->Handle(), 0, 0, ClientWidth(), ClientHeight(), sd->FCacheBmp->Canvas()->Handle(), c.X,
                   c.Y, SRCCOPY);
            ::PaintControls(Canvas()->Handle(), this, true, TPoint(0, 0));
            SetParentUpdated(this);
            // When the window has a frame, it is repainted with the client area so that both show
            // the same face.
            if (c.X || c.Y || ClientWidth() != Width() || ClientHeight() != Height())
                Perform(WM_NCPAINT, 0, 0);
        }
    }
    // The program's own drawing follows (over the skin's).
    userDraw_(Sender, ARect, Stage, DefaultDraw);
}

void TsToolBar::OurAdvancedCustomDrawButton(TToolBar *Sender, TToolButton *Button, TCustomDrawState State,
                                            TCustomDrawStage Stage, TTBCustomDrawFlags &Flags, bool &DefaultDraw)
{
    if (!SkinData()->Skinned()) {
        DefaultDraw = true;
    } else {
        DefaultDraw = false;
        if (Stage == cdPrePaint) {
            // A bar that is not Flat tracks its hot button itself.
            if (!Flat() && !Designing(this) && Button->Index() == hotIndex_)
                State.Include(cdsHot);
            // These flags keep the control from drawing its own edges and etched disabled look
            // over the skin's button.
            Flags.Include(tbNoEdges);
            Flags.Include(tbNoEtchedEffect);
            PaintButton(Button, State, Canvas()->Handle());
        }
    }
    userDrawButton_(Sender, Button, State, Stage, Flags, DefaultDraw);
}

void TsToolBar::PaintButton(TToolButton *Button, TCustomDrawState State, HDC DC)
{
    TsCommonData *sd = SkinData();
    TsSkinManager *m = sd->GetSkinManager();
    if (!m || !sd->FCacheBmp)
        return;
    const int index = Button->Index();
    const TRect r = ButtonRect(index);
    const int w = r.Width(), h = r.Height();
    if (w < 1 || h < 1)
        return;
    // The button is put together off screen in layers (background, frame, caption, image, arrow,
    // disabled look) and copied to DC once, so no half-drawn state is seen.
    TBitmap bmp(w, h, pf24bit);
    // The font must be set before the caption is measured and before the "A" height is taken for
    // the image's place.
    painted_detail::TakeFont(bmp.Canvas(), Font());
    const int state = ToolBtnGlyphState(State);
    const int section = m->GetSkinIndex("TOOLBUTTON");
    const TPoint c = ClientOffset();
    TCacheInfo ci = MakeCacheInfo(sd->FCacheBmp.get(), c.X, c.Y);
    PaintItemBG(section, "TOOLBUTTON", ci, state, TRect(0, 0, w, h), r.TopLeft(), &bmp, m);
    // PaintItemBG was given the button's position separately; from here on ci itself must point at
    // the button's corner in the face. With a client offset of 2 and a button at 23, X goes from 2
    // to 25.
    ci.X += r.Left;
    ci.Y += r.Top;
    const int arrow = Button->Style() == tbsDropDown ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int border = m->GetMaskIndex(section, "TOOLBUTTON", "BORDERSMASK");
    // The main frame stops where the drop-down part begins: with w 40 and arrow 17 it is 23 wide.
    if (border >= 0 && border < static_cast<int>(m->Masks.size()))
        DrawSkinRect(&bmp, TRect(0, 0, w - arrow, h), true, ci, m->Masks[std::size_t(border)], state, true);
    if (ShowCaptions() && !Button->Caption().empty()) {
        TCanvas *canvas = bmp.Canvas();
        TRect t;
        if (List()) {
            // Beside a 16 pixel wide image the caption area starts at 22; without images it starts
            // at 1.
            t = TRect(Images() ? Images()->Width() + 6 : 1, 2, w - arrow - 2, h - 2);
        } else {
            const int tw = canvas->TextWidth(Button->Caption()), th = canvas->TextHeight("A");
            const int cx = (w - arrow - tw) / 2;
            // Image, a gap of 3 and one text line are centred as a block: with h 40, image 16 and
            // text 13, cy is 4 and the caption starts at 23.
            const int cy = Images() ? (h - Images()->Height() - th - 3) / 2 : (h - th) / 2;
            const int top = Images() ? Images()->Height() + cy + 3 : cy;
            t = TRect(cx - 1, top, w - arrow - cx + 2, h - cy);
        }
        // ToolBtnGlyphRect moves the image by the same pixel, so caption and image stay together
        // when pressed.
        if (state == 2)
            OffsetRect(t, 1, 1);
        const String caption = Button->Caption();
        WriteTextEx(canvas, caption.c_str(), true, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, section, state > 0,
                    m);
    }
    if (Images() && Button->ImageIndex() > -1 && Button->ImageIndex() < GetImageCount(Images())) {
        TsToolButtonGlyph glyph;
        glyph.Images = Images();
        glyph.HotImages = HotImages();
        glyph.ImageIndex = Button->ImageIndex();
        glyph.Width = w - arrow;
        glyph.Height = h;
        // With captions off, a List bar's image is centred like that of a plain bar.
        glyph.List = List() && ShowCaptions();
        glyph.DropDown = arrow > 0;
        // This must match the caption's height plus gap used above. With h 40, image 16 and text
        // 13 the value is 16, and the image starts at 4, the same as cy.
        glyph.CaptionHeight = ShowCaptions() && !List() ? bmp.Canvas()->TextHeight("A") + 3 : 0;
        CopyToolBtnGlyph(glyph, State, &bmp);
    }
    // The drop-down part: its own frame and the skin's arrow.
    if (arrow > 0 && m->ScrollBtnBottomGlyph >= 0 && m->ScrollBtnBottomGlyph < static_cast<int>(m->Masks.size())) {
        int part = State.Contains(cdsHot) ? 1 : 0;
        // The arrow part has its own state: it looks pressed while its menu is open, even though
        // the main part may not be.
        if ((Button == dropped_ && Button->DropdownMenu()) || Button->Down())
            part = 2;
        if (border >= 0 && border < static_cast<int>(m->Masks.size()))
            DrawSkinRect(&bmp, TRect(w - arrow, 0, w, h), true, ci, m->Masks[std::size_t(border)], part, true);
        const TsMaskData &g = m->Masks[std::size_t(m->ScrollBtnBottomGlyph)];
        // The mask holds its states side by side, so one glyph is the width divided by ImageCount;
        // the height is divided by MaskType + 1, so MaskType 1 uses half of it.
        const int gw = g.R.Width() / std::max(1, g.ImageCount), gh = g.R.Height() / (g.MaskType + 1);
        DrawSkinGlyph(&bmp, TPoint((arrow - 3 - gw) / 2 + (w - arrow) + 2, (h - gh) / 2), part, 1, g);
    }
    // This comes last so that the disabled look covers caption, image and arrow alike.
    if (!Button->Enabled())
        BmpDisabledKind(&bmp, btnDisabledKind_, Parent(), ci, TPoint(0, 0));
    BitBlt(DC, r.Left, r.Top, w, h, bmp.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsToolBar::RepaintButton(int Index)
{
    if (Index < 0 || Index >= ButtonCount() || !HandleAllocated() || !SkinData()->Skinned())
        return;
    TWindowDC dc(WindowHandle());
    if (!dc.Handle())
        return;
    // No custom draw is running here to supply a state, so it is built from the button and
    // hotIndex_. The program's button handler is not called on this path.
    TCustomDrawState state;
    if (!Buttons(Index)->Enabled())
        state.Include(cdsDisabled);
    if (Buttons(Index)->Down())
        state.Include(cdsChecked);
    if (!Flat() && Index == hotIndex_)
        state.Include(cdsHot);
    PaintButton(Buttons(Index), state, dc.Handle());
}

void TsToolBar::SetHot(int Index)
{
    if (Index == hotIndex_)
        return;
    const int old = hotIndex_;
    // The new index must be stored before repainting, because RepaintButton reads hotIndex_;
    // otherwise the old button would be drawn hot again. Buttons that are down are skipped, since
    // they look pressed whether hot or not.
    hotIndex_ = Index;
    for (int i : {old, Index})
        if (i >= 0 && i < ButtonCount() && !Buttons(i)->Down())
            RepaintButton(i);
}

// ---- messages

void TsToolBar::SkinChanged(int Command)
{
    // The remembered drop-down button is dropped first, so a later CM_DROPDOWNCLOSED finds nothing
    // to repaint.
    dropped_ = nullptr;
    UpdateEvents();
    if (Command != EK_NEWSKIN && HandleAllocated())
        RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

bool TsToolBar::SkinnedWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_PAINT:
        // The window paints, the skin through its custom draw.
        return false;
    case WM_NCPAINT: {
        TsCommonData *sd = SkinData();
        sd->FUpdating = sd->GetUpdating();
        // During an update the message still counts as handled, so no system frame appears in
        // place of the skin's.
        if (!Destroying(this) && !sd->FUpdating) {
            if (sd->FaceStale() || !sd->FCacheBmp)
                PrepareCache();
            painted_detail::TFaceDC dc(WindowHandle(), nullptr, painted_detail::TFaceTarget::Window);
            if (dc.Handle())
                PaintEdges(dc.Handle());
        }
        Message.Result = 0;
        return true;
    }
    case WM_PRINT: {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        if (!dc)
            return true;
        SkinData()->FUpdating = false;
        if (SkinData()->FaceStale() || !SkinData()->FCacheBmp)
            PrepareCache();
        // The edges use window coordinates and must be painted before the origin is moved to the
        // client area.
        PaintEdges(dc);
        const TPoint c = ClientOffset();
        const int saved = SaveDC(dc);
        OffsetViewportOrgEx(dc, c.X, c.Y, nullptr);
        IntersectClipRect(dc, 0, 0, ClientWidth(), ClientHeight());
        // The control paints into the DC passed in WParam, which runs the custom-draw handlers on
        // it. Origin and clip keep that output inside the client area, and RestoreDC undoes both.
        SendMessageA(WindowHandle(), WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        RestoreDC(dc, saved);
        return true;
    }
    case CM_TEXTCHANGED:
        Repaint();
        return true;
    case CN_NOTIFY: {
        const auto *hdr = reinterpret_cast<const NMHDR *>(Message.LParam);
        if (hdr && hdr->code == TBN_DELETINGBUTTON && hotIndex_ >= ButtonCount())
            hotIndex_ = -1;
        if (hdr && hdr->code == TBN_DROPDOWN) {
            // iItem is taken as counting from 1, so iItem 3 means Buttons(2); a value outside the
            // range is ignored.
            const int i = reinterpret_cast<const NMTOOLBARA *>(hdr)->iItem - 1;
            if (i >= 0 && i < ButtonCount()) {
                // This is set before the repaint, as PaintButton compares with dropped_ to show
                // the arrow part pressed. The message then goes on to the framework.
                dropped_ = Buttons(i);
                RepaintButton(i);
            }
        }
        return false;
    }
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

void TsToolBar::SkinnedFollowUp(TMessage &Message)
{
    switch (Message.Msg) {
    case CM_DROPDOWNCLOSED:
        if (dropped_) {
            // The index is read and dropped_ cleared before the repaint, so the arrow part is
            // drawn released.
            const int i = dropped_->Index();
            hotIndex_ = -1;
            dropped_ = nullptr;
            RepaintButton(i);
        }
        break;
    case WM_SIZE:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
        if (HandleAllocated())
            InvalidateRect(WindowHandle(), nullptr, FALSE);
        break;
    case WM_MOUSEMOVE:
        if (!Flat() && !Designing(this)) {
            // The coordinates are signed: a low word of 0xFFFF means -1, not 65535, as happens
            // left of the window while the mouse is captured.
            const int n = IndexByMouse(TPoint(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))));
            // Over a disabled button the hot index is left unchanged, so the previous hot button
            // stays lit.
            if (n >= 0 && !Buttons(n)->Enabled())
                break;
            SetHot(n);
        }
        break;
    case CM_MOUSELEAVE:
        // A flat bar gets its hot state from the control through the custom-draw State, so
        // hotIndex_ is followed only for the others.
        if (!Flat() && !Designing(this))
            SetHot(-1);
        break;
    default:
        Inherited::SkinnedFollowUp(Message);
        break;
    }
}

namespace {
const auto registeredToolBar = RegisterSkinnedClass<TsToolBar, TToolBar>("TsToolBar")
                                   .Set("BtnDisabledKind", &TsToolBar::BtnDisabledKind, &TsToolBar::SetBtnDisabledKind,
                                        TsDisabledKind{dkBlended})
                                   .Bool("Flat", &TsToolBar::Flat, &TsToolBar::SetFlat, true);
} // namespace
