/*
 * Keeps a list of button controls in step with a native tool bar window. A button joins or leaves
 * the list when its parent changes, and changes to its style, image, caption, enabled or visible
 * state end in RecreateButtons, which empties the window, adds the whole list anew and copies the
 * resulting rectangles back into the controls. Commands and drop-down notices from the window are
 * mapped back to a place in that list. The buttons are not handed over before the window exists or
 * while the bar is loading, so CreateWnd and Loaded do it later.
 */
#include "ComCtrls_ToolBar.h"

#include <commctrl.h>
#include <algorithm>
#include "Menus.h"
#include "SysUtils.h"
#include "TypInfo.h"

// ---- TToolButton ---------------------------------------------------------------------------

TToolButton::TToolButton(TComponent *AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 23, 22); }

// The button takes itself out of the bar's list while it is still a whole TToolButton, since the
// bar keeps a bare pointer to it.
TToolButton::~TToolButton()
{
    if (TToolBar *bar = ToolBar())
        bar->RemoveButton(this);
}

TToolBar *TToolButton::ToolBar() const { return dynamic_cast<TToolBar *>(Parent()); }

int TToolButton::Index() const
{
    const TToolBar *bar = ToolBar();
    if (!bar)
        return -1;
    // In SetParent, between the base call and InsertButton, the bar is already the parent but does
    // not list the button yet; the answer is then -1.
    const auto it = std::find(bar->buttons_.begin(), bar->buttons_.end(), this);
    return it == bar->buttons_.end() ? -1 : static_cast<int>(it - bar->buttons_.begin());
}

void TToolButton::SetParent(TWinControl *AParent)
{
    // Without this return the button would leave its bar and be inserted again, perhaps at another
    // place.
    if (AParent == Parent())
        return;
    // ToolBar() reads Parent(), so the old bar has to be asked before the base call and the new
    // one after it.
    if (TToolBar *old = ToolBar())
        old->RemoveButton(this);
    TGraphicControl::SetParent(AParent);
    if (TToolBar *bar = ToolBar())
        bar->InsertButton(this);
}

void TToolButton::Changed()
{
    if (TToolBar *bar = ToolBar())
        bar->RecreateButtons();
}

void TToolButton::SetStyle(TToolButtonStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    Changed();
}

void TToolButton::SetImageIndex(int Value)
{
    if (imageIndex_ == Value)
        return;
    imageIndex_ = Value;
    Changed();
}

void TToolButton::SetDown(bool Value)
{
    if (down_ == Value)
        return;
    down_ = Value;
    TToolBar *bar = ToolBar();
    const int i = Index();
    // Without a window only down_ changes, and RecreateButtons turns it into the button's state
    // later. With one, a single message is enough and the bar is not rebuilt.
    if (bar && i >= 0 && bar->HandleAllocated()) {
        const UINT message = style_ == tbsCheck ? TB_CHECKBUTTON : TB_PRESSBUTTON;
        SendMessageA(bar->WindowHandle(), message, static_cast<WPARAM>(i + 1), MAKELPARAM(Value, 0));
    }
}

void TToolButton::SetDropdownMenu(TPopupMenu *Value)
{
    ReplaceFreeNotified(this, dropdownMenu_, Value);
}

void TToolButton::Notification(TComponent *AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == dropdownMenu_)
        dropdownMenu_ = nullptr;
}

void TToolButton::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case CM_HITTEST:
        // The window of the bar takes the mouse over its buttons.
        Message.Result = ToolBar() ? 0 : 1;
        return;
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
    case CM_VISIBLECHANGED:
        TGraphicControl::Dispatch(Message);
        Changed();
        return;
    default:
        TGraphicControl::Dispatch(Message);
        return;
    }
}

// ---- TToolBar -------------------------------------------------------------------------------

TToolBar::TToolBar(TComponent *AOwner) : TWinControl(AOwner), canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    SetControlStyle(style);
    SetColor(clBtnFace);
    SetAlign(alTop);
    SetBounds(0, 0, 150, 29);
}

TToolBar::~TToolBar()
{
    // The buttons leave the bar before it goes.
    for (TToolButton *b : buttons_)
        b->SetParent(nullptr);
    buttons_.clear();
    if (HandleAllocated())
        DestroyHandle();
    canvas_.reset();
}

TToolButton *TToolBar::Buttons(int Index) const
{
    if (Index < 0 || Index >= ButtonCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return buttons_[std::size_t(Index)];
}

template <class T> static bool Store(T &Field, const T &Value)
{
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}

void TToolBar::SetButtonWidth(int Value)
{
    if (Store(buttonWidth_, std::max(0, Value)))
        RecreateButtons();
}

void TToolBar::SetButtonHeight(int Value)
{
    // The height read back later may differ from the one set here, since UpdateButtonBounds
    // replaces it with the height the window gave the first button.
    if (Store(buttonHeight_, std::max(0, Value)))
        RecreateButtons();
}

void TToolBar::SetShowCaptions(bool Value)
{
    if (Store(showCaptions_, Value))
        RecreateWnd();
}

void TToolBar::SetList(bool Value)
{
    // CreateParams turns list_ into a window style, so the window is made again and CreateWnd
    // refills it. The same goes for flat_.
    if (Store(list_, Value))
        RecreateWnd();
}

void TToolBar::SetFlat(bool Value)
{
    if (Store(flat_, Value))
        RecreateWnd();
}

void TToolBar::SetImages(TCustomImageList *Value)
{
    if (!ReplaceFreeNotified(this, images_, Value))
        return;
    RecreateWnd();
}

void TToolBar::SetHotImages(TCustomImageList *Value)
{
    if (!ReplaceFreeNotified(this, hotImages_, Value))
        return;
    RecreateWnd();
}

void TToolBar::SetEdgeBorders(TEdgeBorders Value)
{
    if (Store(edgeBorders_, Value))
        RecreateWnd();
}

void TToolBar::SetEdgeInner(TEdgeStyle Value)
{
    if (Store(edgeInner_, Value))
        RecreateWnd();
}

void TToolBar::SetEdgeOuter(TEdgeStyle Value)
{
    if (Store(edgeOuter_, Value))
        RecreateWnd();
}

void TToolBar::Notification(TComponent *AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // The setters are used rather than clearing the fields, so that the rebuilt window lets go of
    // the list too. Both tests run because one list may serve as both.
    if (AComponent == images_)
        SetImages(nullptr);
    if (AComponent == hotImages_)
        SetHotImages(nullptr);
}

int TToolBar::EdgeWidth(TEdgeBorder Side) const
{
    if (!edgeBorders_.Contains(Side))
        return 0;
    // One pixel for each style that is not esNone, so 0 to 2. With the initial values, ebTop with
    // a raised inner and a lowered outer edge, the top gives 2 and the other sides 0.
    return (edgeInner_ != esNone ? 1 : 0) + (edgeOuter_ != esNone ? 1 : 0);
}

void TToolBar::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
    // The common controls library has to register the tool bar class before CreateSubClass refers
    // to it by name.
    InitCommonControlsEx(&icc);
    CreateSubClass(Params, TOOLBARCLASSNAMEA);
    // The framework places the bar (Align) and draws its edges.
    Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_TOOLTIPS;
    if (flat_)
        Params.Style |= TBSTYLE_FLAT | TBSTYLE_TRANSPARENT;
    if (list_)
        Params.Style |= TBSTYLE_LIST;
}

void TToolBar::CreateWnd()
{
    TWinControl::CreateWnd();
    const HWND wnd = WindowHandle();
    // The window must know the size of TBBUTTON before buttons are added to it.
    SendMessageA(wnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // With this style a BTNS_DROPDOWN button gets an arrow part of its own, which sends
    // TBN_DROPDOWN, while the rest of it sends an ordinary command.
    SendMessageA(wnd, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    RecreateButtons();
}

void TToolBar::Loaded()
{
    TWinControl::Loaded();
    RecreateButtons();
}

void TToolBar::InsertButton(TToolButton *Button)
{
    // In the order of their places; a new one at the end.
    auto at = std::find_if(buttons_.begin(), buttons_.end(), [&](TToolButton *b) {
        // The new button goes before the first one that lies further right, or lower at the same
        // Left. With buttons at 0, 23 and 46, one at 30 is put before the third.
        return Button->Left() < b->Left() || (Button->Left() == b->Left() && Button->Top() < b->Top());
    });
    // While loading, the order of arrival counts. A Left of 0 is taken as not placed yet, so a
    // button set to 0 on purpose also goes last.
    if (ComponentState().Contains(csLoading) || Button->Left() == 0)
        at = buttons_.end();
    buttons_.insert(at, Button);
    RecreateButtons();
}

void TToolBar::RemoveButton(TToolButton *Button)
{
    const auto it = std::find(buttons_.begin(), buttons_.end(), Button);
    if (it == buttons_.end())
        return;
    buttons_.erase(it);
    RecreateButtons();
}

void TToolBar::RecreateButtons()
{
    // The updating_ test keeps a change made during a rebuild from starting another inside it.
    // While the bar loads or is destroyed the window is left as it is.
    if (!HandleAllocated() || updating_ || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csDestroying))
        return;
    ++updating_;
    // Lowers the count on every way out, an exception included; a count left above zero would
    // block later rebuilds.
    struct Leave {
        int &n;
        ~Leave() { --n; }
    } leave{updating_};
    const HWND wnd = WindowHandle();
    while (SendMessageA(wnd, TB_BUTTONCOUNT, 0, 0) > 0)
        SendMessageA(wnd, TB_DELETEBUTTON, 0, 0);
    SendMessageA(wnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_ ? images_->Handle() : nullptr));
    SendMessageA(wnd, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hotImages_ ? hotImages_->Handle() : nullptr));
    if (images_)
        SendMessageA(wnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(images_->Width(), images_->Height()));
    // The texts must live until the window has copied them.
    std::vector<String> captions;
    // Each iString points into this vector. Without the reserve, growing it would move the strings
    // and could leave the pointers of earlier buttons dangling.
    captions.reserve(buttons_.size());
    std::vector<TBBUTTON> native;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        TToolButton *b = buttons_[i];
        TBBUTTON t{};
        // Place 0 gets command 1, place 1 gets 2; Dispatch subtracts the one again.
        t.idCommand = static_cast<int>(i + 1);
        // Comes back as lItemlParam in custom draw, where CustomDrawNotify finds the button by it.
        t.dwData = reinterpret_cast<DWORD_PTR>(b);
        t.iBitmap = b->imageIndex_ >= 0 && images_ ? b->imageIndex_ : I_IMAGENONE;
        t.fsState = (b->Enabled() ? TBSTATE_ENABLED : 0) | (b->Visible() ? 0 : TBSTATE_HIDDEN);
        switch (b->style_) {
        case tbsCheck: t.fsStyle = BTNS_CHECK; break;
        case tbsDropDown: t.fsStyle = BTNS_DROPDOWN; break;
        case tbsSeparator:
        case tbsDivider:
            t.fsStyle = BTNS_SEP;
            // For separators iBitmap is no image index. A Width of 0 becomes 8; otherwise the
            // control's own Width is used, which UpdateButtonBounds sets from the laid-out button.
            t.iBitmap = b->Width() > 0 ? b->Width() : 8; // a separator's width
            break;
        default: t.fsStyle = BTNS_BUTTON; break;
        }
        if (b->down_ && b->style_ != tbsSeparator && b->style_ != tbsDivider)
            t.fsState |= b->style_ == tbsCheck ? TBSTATE_CHECKED : TBSTATE_PRESSED;
        captions.push_back(b->Caption());
        t.iString = showCaptions_ && !captions.back().empty() ? reinterpret_cast<INT_PTR>(captions.back().c_str()) : -1;
        native.push_back(t);
    }
    if (!native.empty())
        SendMessageA(wnd, TB_ADDBUTTONSA, native.size(), reinterpret_cast<LPARAM>(native.data()));
    // With captions the window sizes the buttons to their texts.
    if (!showCaptions_)
        SendMessageA(wnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth_, buttonHeight_));
    SendMessageA(wnd, TB_AUTOSIZE, 0, 0);
    UpdateButtonBounds();
    InvalidateRect(wnd, nullptr, TRUE);
}

TRect TToolBar::ButtonRect(int Index) const
{
    // Stays all zero without a window, or where the window gives no rectangle. Index is the place
    // from 0, not the command identifier.
    RECT r{};
    if (HandleAllocated())
        SendMessageA(WindowHandle(), TB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    return TRect(r);
}

void TToolBar::UpdateButtonBounds()
{
    // The buttons stand where the window put them (their SetBounds does
    // not come back here: the bar is updating).
    for (int i = 0; i < ButtonCount(); ++i) {
        const TRect r = ButtonRect(i);
        buttons_[std::size_t(i)]->TGraphicControl::SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
    // The window may choose another height than the one asked for, and the first button's is taken
    // over. A stored 0 stays 0, and an empty rectangle is ignored.
    if (ButtonCount() > 0 && buttonHeight_ > 0) {
        const TRect r = ButtonRect(0);
        if (r.Height() > 0)
            buttonHeight_ = r.Height();
    }
}

void TToolBar::AdjustClientRect(TRect &Rect)
{
    // The buttons are laid out by the window, never aligned.
    TWinControl::AdjustClientRect(Rect);
}

LRESULT TToolBar::CustomDrawNotify(NMCUSTOMDRAW *Draw)
{
    switch (Draw->dwDrawStage) {
    case CDDS_PREPAINT: {
        LRESULT result = OnAdvancedCustomDrawButton ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
        if (OnAdvancedCustomDraw) {
            bool defaultDraw = true;
            TCanvasDCScope scope(canvas_.get(), Draw->hdc);
            OnAdvancedCustomDraw(this, TRect(Draw->rc), cdPrePaint, defaultDraw);
            // Without a button handler a painted bar is left alone.
            if (!defaultDraw && !OnAdvancedCustomDrawButton)
                result = CDRF_SKIPDEFAULT;
        }
        // With a button handler the bar handler's false is not passed on, since CDRF_SKIPDEFAULT
        // would end the per-button notices too.
        return result;
    }
    case CDDS_ITEMPREPAINT: {
        auto *button = reinterpret_cast<TToolButton *>(Draw->lItemlParam);
        // The pointer is compared with the list before anything follows it, so a value that is no
        // current button gets the default drawing.
        if (!OnAdvancedCustomDrawButton || std::find(buttons_.begin(), buttons_.end(), button) == buttons_.end())
            return CDRF_DODEFAULT;
        TCustomDrawState state;
        const UINT s = Draw->uItemState;
        if (s & CDIS_SELECTED) state.Include(cdsSelected);
        if (s & CDIS_GRAYED) state.Include(cdsGrayed);
        if (s & CDIS_DISABLED) state.Include(cdsDisabled);
        if (s & CDIS_CHECKED) state.Include(cdsChecked);
        if (s & CDIS_FOCUS) state.Include(cdsFocused);
        if (s & CDIS_DEFAULT) state.Include(cdsDefault);
        if (s & CDIS_HOT) state.Include(cdsHot);
        if (s & CDIS_MARKED) state.Include(cdsMarked);
        if (s & CDIS_INDETERMINATE) state.Include(cdsIndeterminate);
        TTBCustomDrawFlags flags;
        bool defaultDraw = true;
        {
            TCanvasDCScope scope(canvas_.get(), Draw->hdc);
            OnAdvancedCustomDrawButton(this, button, state, cdPrePaint, flags, defaultDraw);
        }
        if (!defaultDraw)
            return CDRF_SKIPDEFAULT;
        LRESULT result = CDRF_DODEFAULT;
        if (flags.Contains(tbNoEdges)) result |= TBCDRF_NOEDGES;
        if (flags.Contains(tbHiliteHotTrack)) result |= TBCDRF_HILITEHOTTRACK;
        if (flags.Contains(tbNoOffset)) result |= TBCDRF_NOOFFSET;
        if (flags.Contains(tbNoMark)) result |= TBCDRF_NOMARK;
        if (flags.Contains(tbNoEtchedEffect)) result |= TBCDRF_NOETCHEDEFFECT;
        return result;
    }
    default: return CDRF_DODEFAULT;
    }
}

void TToolBar::DropDown(TToolButton *Button)
{
    if (TPopupMenu *menu = Button->DropdownMenu()) {
        const TRect r = ButtonRect(Button->Index());
        const TPoint p = ClientToScreen(TPoint(r.Left, r.Bottom));
        menu->SetPopupComponent(Button);
        menu->Popup(p.X, p.Y);
    }
    // Performed after Popup returns, and also for a button without a menu.
    Perform(CM_DROPDOWNCLOSED, 0, reinterpret_cast<LPARAM>(Button));
}

void TToolBar::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case CN_COMMAND: {
        // Identifier 1 is place 0. An identifier of 0 gives -1, which the test below rejects along
        // with those past the end.
        const int i = static_cast<int>(LOWORD(Message.WParam)) - 1;
        if (i >= 0 && i < ButtonCount()) {
            TToolButton *b = buttons_[std::size_t(i)];
            // The window has already switched the check, so its state is read back before Click,
            // whose handler then sees the new Down. SetDown is passed by, as it would send the
            // state to the window again.
            if (b->style_ == tbsCheck)
                b->down_ = SendMessageA(WindowHandle(), TB_ISBUTTONCHECKED, WPARAM(i + 1), 0) != 0;
            b->Click();
        }
        Message.Result = 0;
        return;
    }
    case CN_NOTIFY: {
        auto *hdr = reinterpret_cast<NMHDR *>(Message.LParam);
        if (hdr && hdr->code == NM_CUSTOMDRAW) {
            Message.Result = CustomDrawNotify(reinterpret_cast<NMCUSTOMDRAW *>(hdr));
            return;
        }
        if (hdr && hdr->code == TBN_DROPDOWN) {
            const int i = reinterpret_cast<NMTOOLBARA *>(hdr)->iItem - 1;
            if (i >= 0 && i < ButtonCount())
                DropDown(buttons_[std::size_t(i)]);
            Message.Result = TBDDRET_DEFAULT;
            return;
        }
        break;
    }
    case WM_SIZE:
        TWinControl::Dispatch(Message);
        UpdateButtonBounds();
        return;
    default:
        break;
    }
    TWinControl::Dispatch(Message);
}

void TToolBar::WMNCCalcSize(TMessage &Message)
{
    TWinControl::WMNCCalcSize(Message);
    if (RECT *r = TWMNCCalcSize{Message}.Rect()) {
        // The client area shrinks by the edges, which leaves WMNCPaint room to draw outside it.
        // With the initial values only the top moves, by 2.
        r->left += EdgeWidth(ebLeft);
        r->top += EdgeWidth(ebTop);
        r->right -= EdgeWidth(ebRight);
        r->bottom -= EdgeWidth(ebBottom);
    }
}

void TToolBar::WMNCPaint(TMessage &Message)
{
    TWinControl::WMNCPaint(Message);
    if (!HandleAllocated() || edgeBorders_.Empty())
        return;
    RECT r{0, 0, Width(), Height()};
    // The initial esRaised inner and esLowered outer give BDR_RAISEDINNER with BDR_SUNKENOUTER, an
    // etched line, and ebTop limits it to the top.
    UINT edge = 0;
    if (edgeInner_ == esRaised) edge |= BDR_RAISEDINNER;
    if (edgeInner_ == esLowered) edge |= BDR_SUNKENINNER;
    if (edgeOuter_ == esRaised) edge |= BDR_RAISEDOUTER;
    if (edgeOuter_ == esLowered) edge |= BDR_SUNKENOUTER;
    UINT flags = 0;
    if (edgeBorders_.Contains(ebLeft)) flags |= BF_LEFT;
    if (edgeBorders_.Contains(ebTop)) flags |= BF_TOP;
    if (edgeBorders_.Contains(ebRight)) flags |= BF_RIGHT;
    if (edgeBorders_.Contains(ebBottom)) flags |= BF_BOTTOM;
    if (edge == 0)
        return;
    // The window's context reaches the non-client area, which a client context does not. It has to
    // be released after drawing.
    HDC dc = GetWindowDC(WindowHandle());
    if (!dc)
        return;
    DrawEdge(dc, &r, edge, flags);
    ReleaseDC(WindowHandle(), dc);
}

namespace {

const auto enumToolButtonStyleOfButtons = RegisterToolButtonStyle();
const auto enumEdgeBorder = RegisterEnum<TEdgeBorder>("TEdgeBorder", {"ebLeft", "ebTop", "ebRight", "ebBottom"});
const auto enumEdgeStyle = RegisterEnum<TEdgeStyle>("TEdgeStyle", {"esNone", "esRaised", "esLowered"});

// The last values, such as -1 for ImageIndex, match the initial values in the class and have to
// change with them. An object of another type given for DropdownMenu becomes nullptr through the
// cast.
const auto registeredToolButton = RegisterClassInfo<TToolButton, TGraphicControl>("TToolButton")
    .Object("DropdownMenu", &TToolButton::DropdownMenu,
            [](TToolButton &b, TObject *v) { b.SetDropdownMenu(dynamic_cast<TPopupMenu *>(v)); })
    .Bool("Down", &TToolButton::Down, &TToolButton::SetDown, false)
    .Int("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex, -1)
    .Range(-1, INT32_MAX)
    .Enum("Style", &TToolButton::Style, &TToolButton::SetStyle, tbsButton)
    .String("Caption", [](TToolButton &b) { return b.Caption(); }, [](TToolButton &b, const String &v) { b.SetCaption(v); });

// The upper bound of 32767 fits the 16-bit halves into which RecreateButtons packs width and
// height.
const auto registeredToolBar = RegisterClassInfo<TToolBar, TWinControl>("TToolBar")
    .Int("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight, 22)
    .Range(0, 32767)
    .Int("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth, 23)
    .Range(0, 32767)
    .Set("EdgeBorders", &TToolBar::EdgeBorders, &TToolBar::SetEdgeBorders, TEdgeBorders{ebTop})
    .Enum("EdgeInner", &TToolBar::EdgeInner, &TToolBar::SetEdgeInner, esRaised)
    .Enum("EdgeOuter", &TToolBar::EdgeOuter, &TToolBar::SetEdgeOuter, esLowered)
    .Bool("Flat", &TToolBar::Flat, &TToolBar::SetFlat, false)
    .Object("HotImages", &TToolBar::HotImages,
            [](TToolBar &b, TObject *v) { b.SetHotImages(dynamic_cast<TCustomImageList *>(v)); })
    .Object("Images", &TToolBar::Images,
            [](TToolBar &b, TObject *v) { b.SetImages(dynamic_cast<TCustomImageList *>(v)); })
    .Bool("List", &TToolBar::List, &TToolBar::SetList, false)
    .Bool("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions, false)
    .Event("OnAdvancedCustomDraw", &TToolBar::OnAdvancedCustomDraw)
    .Event("OnAdvancedCustomDrawButton", &TToolBar::OnAdvancedCustomDrawButton);

} // namespace
