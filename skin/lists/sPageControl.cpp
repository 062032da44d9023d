// sPageControl: the skinned page control, its tab sheets and the tab close
// buttons: construction, settings, geometry and messages. Painting lives in
// sPageControl_Paint.cpp, the mouse and the close buttons in
// sPageControl_Buttons.cpp.
#include "sPageControl.h"
#include <algorithm>
#include <utility>
#include "Forms.h"
#include "TypInfo.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sDrawingHold.h"
#include "sGraphUtils.h"
#include "sMessages.h"
#include "sPublished.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sUpDown.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

namespace {

// The up-downs on a skinned page control paint with its manager.
bool PageControlSkin(TWinControl *Parent, TsSkinManager *&Manager)
{
    // False leaves Manager untouched, for a parent that is not a TsPageControl. For a page control
    // the answer is true even when its manager is nullptr, so the caller has to test Manager as
    // well.
    auto *pc = dynamic_cast<TsPageControl *>(Parent);
    if (!pc)
        return false;
    Manager = pc->SkinData()->GetSkinManager();
    return true;
}
// The constant exists only for its initializer: the comma expression installs the hook during
// static initialization and then yields true.
const bool upDownHookSet = (UpDownParentSkin = &PageControlSkin, true);


} // namespace

// ---- TsTabBtn -------------------------------------------------------------------------------

TsTabBtn::TsTabBtn(TComponent *AOwner) : TsSpeedButton(AOwner)
{
    // TColor keeps blue in the high byte and red in the low one, so 0x0000FF below is pure red.
    SetFlat(true);
    SetCaption("X");
    Font()->SetStyle(TFontStyles{fsBold});
    Font()->SetColor(static_cast<TColor>(0x0000FF));
}

// ---- TsTabSheet -----------------------------------------------------------------------------

TsTabSheet::TsTabSheet(TComponent *AOwner) : TTabSheet(AOwner), skinData_(std::make_unique<TsTabSkinData>()) {}

TsTabSheet::~TsTabSheet()
{
    // The page control owns the button, so the sheet only unlinks itself. Page is cleared first,
    // so the button keeps no pointer to a dead sheet. It is hidden rather than deleted because the
    // sheet may be going away inside that button's own click.
    if (closeBtn_) {
        closeBtn_->Page = nullptr;
        closeBtn_->SetVisible(false);
        closeBtn_ = nullptr;
    }
}

TsPageControl *TsTabSheet::SkinnedControl() const { return dynamic_cast<TsPageControl *>(PageControl()); }

// Marks the page control's composed face stale, since the tab is painted there and not by the
// sheet. A sheet outside a TsPageControl has nothing to refresh, so its setters just store the
// value.
void TsTabSheet::Changed()
{
    if (TsPageControl *pc = SkinnedControl())
        pc->SkinData()->Invalidate();
}

void TsTabSheet::SetTabSkin(const String &Value)
{
    if (tabSkin_ == Value)
        return;
    tabSkin_ = Value;
    Changed();
}

void TsTabSheet::SetButtonSkin(const String &Value)
{
    if (buttonSkin_ == Value)
        return;
    buttonSkin_ = Value;
    Changed();
}

void TsTabSheet::SetUseCloseBtn(bool Value)
{
    if (useCloseBtn_ == Value)
        return;
    useCloseBtn_ = Value;
    Changed();
    if (TsPageControl *pc = SkinnedControl())
        pc->ArrangeButtons();
}

void TsTabSheet::CreateParams(TCreateParams &Params)
{
    TTabSheet::CreateParams(Params);
    // With these class styles Windows would invalidate the whole client area at every change of
    // width or height. Without them a resize invalidates only what it uncovers.
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

void TsTabSheet::PaintFromPageControl(HDC Given)
{
    // Paints the sheet from the page control's cache, into Given or through BeginPaint when Given
    // is null. WndProc calls this only after it has found a page control, so pc is not tested
    // here.
    TsPageControl *pc = SkinnedControl();
    TsCommonData *sd = pc->SkinData();
    PAINTSTRUCT ps{};
    HDC dc = Given ? Given : BeginPaint(WindowHandle(), &ps);
    if (!dc)
        return;
    // The page control's face is composed first; it tells the sheet when.
    if (sd->BGChanged || sd->GetUpdating() || !sd->FCacheBmp) {
        // Nothing is drawn now, yet BeginPaint and EndPaint still validate the window. The flag is
        // what makes the EK_PARENTUPDATED handler invalidate the sheet again once the face is
        // ready.
        waitsForParent_ = true;
    } else {
        const int saved = SaveDC(dc);
        // The source is the sheet's place in the page control, the target its own client area: a
        // 200 x 100 sheet at (4, 26) copies (4, 26, 204, 126) to (0, 0, 200, 100).
        CopyWinControlCache(this, sd, TRect(Left(), Top(), Left() + Width(), Top() + Height()),
                            TRect(0, 0, Width(), Height()), dc, false, 0, 0);
        ::PaintControls(dc, this, true, TPoint(0, 0));
        RestoreDC(dc, saved);
    }
    if (!Given) {
        EndPaint(WindowHandle(), &ps);
        // Left out while the sheet still waits, because another paint will follow.
        if (!waitsForParent_)
            SetParentUpdated(this);
    }
}

void TsTabSheet::WndProc(TMessage &Message)
{
    TsPageControl *pc = SkinnedControl();
    // Past this test pc is valid for the rest of the method. A sheet under another kind of page
    // control, or one being destroyed, behaves as a plain TTabSheet.
    if (!pc || Destroying(this)) {
        TTabSheet::WndProc(Message);
        return;
    }
    const bool skinned = pc->SkinData()->Skinned(true);
    if (Message.Msg == SM_VORNICCMD) {
        switch (VornicCommand(Message.WParam)) {
        case EK_ISSKINNED:
            Message.LParam = 1;
            Message.Result = 1;
            return;
        case EK_GETAPPLICATION:
            Message.Result = reinterpret_cast<LRESULT>(Application);
            return;
        case EK_NEWSKIN:
        case EK_REMOVESKIN:
        case EK_REFRESH:
            // A removed skin or a refresh invalidates a visible sheet at once; a new skin does
            // not. The news is relayed in all three cases.
            if (VornicCommand(Message.WParam) != EK_NEWSKIN && HandleAllocated() && Visible())
                Invalidate();
            RelaySkinNews(this, Message);
            return;
        case EK_GETCACHE:
            if (!skinned)
                break;
            // The page control has to fill GlobalCacheInfo before the sheet's own offset is added.
            // With the page control's offset at 0 and the sheet at Left 4, a child at 10 then
            // reads the cache from 14.
            SendAMessage(pc, EK_GETCACHE);
            GlobalCacheInfo.X += Left();
            GlobalCacheInfo.Y += Top();
            return;
        case EK_ISUPDATING:
            if (!skinned)
                break;
            Message.LParam = Message.Result = GetBoolMsg(pc, EK_ISUPDATING) ? 1 : 0;
            return;
        case EK_ISTEXTURED:
            // The sheet shows the page control's face: textured as it is.
            if (!skinned)
                break;
            Message.LParam = Message.Result = GetBoolMsg(pc, EK_ISTEXTURED) ? 1 : 0;
            return;
        case EK_GETBGCOLOR:
            // The colour behind the sheet's children is the page's.
            if (!skinned)
                break;
            SendAMessage(pc, EK_GETBGCOLOR, 0);
            return;
        case EK_PARENTUPDATED:
            if (waitsForParent_ && skinned) {
                // Cleared before the redraw, because RDW_UPDATENOW runs WM_PAINT inside this call
                // and PaintFromPageControl skips SetParentUpdated while the flag is set.
                waitsForParent_ = false;
                RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            }
            return;
        default:
            break;
        }
    }
    if (skinned && Showing()) {
        switch (Message.Msg) {
        case WM_PAINT:
            PaintFromPageControl(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = 0;
            return;
        case WM_PRINT:
        case WM_PRINTCLIENT:
            PaintFromPageControl(reinterpret_cast<HDC>(Message.WParam));
            return;
        case WM_ERASEBKGND:
            // Reports the background as erased. WM_PAINT covers the client area from the cache,
            // and erasing it first would flicker.
            Message.Result = 1;
            return;
        default:
            break;
        }
    }
    TTabSheet::WndProc(Message);
}

// ---- TsPageControl: construction and settings -------------------------------------------------

TsPageControl::TsPageControl(TComponent *AOwner) : Inherited(AOwner, 141)
{
    scroller_.OnScrolled = TNotifyEvent(this, &TsPageControl::Scrolled);
}

TsPageControl::~TsPageControl()
{
    // Freeing the buttons changes the control's children: nothing is
    // arranged again from here on.
    arranging_ = true;
    scroller_.Free();
    // With inClose_ set, DropButton would only hide the buttons and keep them for a later
    // arrangement. Clearing it lets FreeButtons delete them, and the loop after it deletes those
    // already set aside.
    inClose_ = false;
    FreeButtons();
    for (TsTabBtn *b : retired_)
        delete b;
    retired_.clear();
}

void TsPageControl::Loaded()
{
    Inherited::Loaded();
    // Comes first because it settles the close button's index and size, which UsesCloseBtn and
    // BtnRect read. SkinChanged keeps the same order.
    UpdateBtnData();
    UpdatePadding();
    CheckUpDown();
    ArrangeButtons();
}

void TsPageControl::SetShowCloseBtns(bool Value)
{
    if (showCloseBtns_ == Value)
        return;
    showCloseBtns_ = Value;
    if (Value)
        UpdateBtnData();
    // Runs for both values: showing the buttons needs room on the tabs, and hiding them has to
    // give that room back.
    UpdatePadding();
    ArrangeButtons();
    if (SkinData()->Skinned())
        SkinData()->Invalidate();
}

void TsPageControl::SetCloseBtnSkin(const String &Value)
{
    if (closeBtnSkin_ == Value)
        return;
    closeBtnSkin_ = Value;
    UpdateBtnData();
    SkinData()->Invalidate();
}

TsTabSheet *TsPageControl::SkinSheet(int PageIndex) const
{
    // Gives nullptr for an index out of range and also for a page that is a plain TTabSheet, so
    // callers must test the result.
    return PageIndex >= 0 && PageIndex < PageCount() ? dynamic_cast<TsTabSheet *>(Pages(PageIndex)) : nullptr;
}

bool TsPageControl::UsesCloseBtn(const TsTabSheet *Sheet) const
{
    // Accepts nullptr, so the result of SkinSheet can be passed straight in. A closeBtnIndex_ of
    // -1 means there is nothing to paint a button with, and no tab has one then.
    return showCloseBtns_ && Sheet && Sheet->UseCloseBtn() && closeBtnIndex_ >= 0;
}

String TsPageControl::ScrollerSkin() const
{
    const TsSkinManager *m = SkinData()->GetSkinManager();
    return m && m->GetSkinIndex("UPDOWNBTN") >= 0 ? String("UPDOWNBTN") : String("BUTTON");
}

// ---- geometry

TRect TsPageControl::SkinTabRect(int TabIndex, bool Active)
{
    // Without an active page there is no skin layout either, so even a valid index gives the empty
    // rectangle.
    if (TabIndex < 0 || TabIndex >= Tabs()->Count() || !ActivePage())
        return TRect(0, 0, 0, 0);
    return SkinTabAdjust(TabRect(TabIndex), Style(), TabPosition(), Active, false);
}

TRect TsPageControl::TabsRect()
{
    return TabAreas(ClientRect(), DisplayRect(), TabPosition(), Tabs()->Count() > 0).Tabs;
}

TRect TsPageControl::PageRect()
{
    return TabAreas(ClientRect(), DisplayRect(), TabPosition(), Tabs()->Count() > 0).Page;
}

String TsPageControl::PageSection() const
{
    // Only the standard section varies with the tab position; a section set by the program is used
    // as it is. The names must stay in the order of TTabPosition: top, bottom, left, right.
    const String &section = SkinData()->SkinSection();
    if (section != "PAGECONTROL")
        return section;
    static const char *const names[] = {"PAGECONTROL", "PAGECONTROLBOTTOM", "PAGECONTROLLEFT", "PAGECONTROLRIGHT"};
    return names[TabPosition()];
}

int TsPageControl::VisibleTabsCount() const
{
    int n = 0;
    for (int i = 0; i < PageCount(); ++i)
        if (Pages(i)->TabVisible())
            ++n;
    return n;
}

int TsPageControl::GetTabUnderMouse(TPoint P)
{
    // Returns a page index, which differs from the tab index once a page is hidden: with page 1 of
    // three hidden, the tab of page 2 has index 1.
    for (int i = 0; i < PageCount(); ++i) {
        TTabSheet *page = Pages(i);
        if (page->TabVisible() && SkinTabRect(page->TabIndex(), false).Contains(P))
            return i;
    }
    return -1;
}

int TsPageControl::TabRow(int TabIndex)
{
    // Rows are found by dividing a tab's far edge by the tab size, with half a size added to
    // absorb small margins. For 20-pixel tabs at the top, a bottom edge at 22 gives 32 / 20 = 1
    // and one at 42 gives 52 / 20 = 2. For bottom and right tabs the count is reversed, so that
    // row 1 stays at the outer edge. The sizes are at least 1 to avoid dividing by zero.
    const int rows = RowCount();
    if (rows <= 1)
        return 1;
    const TRect t = TabRect(TabIndex);
    const TRect tr = TabsRect();
    const int w = std::max<int>(1, t.Width());
    const int h = std::max<int>(1, t.Height());
    switch (TabPosition()) {
    case tpTop:
        return (t.Bottom + h / 2) / h;
    case tpLeft:
        return (t.Right + w / 2) / w;
    case tpBottom:
        return rows - ((t.Bottom - tr.Top + h / 2) / h) + 1;
    case tpRight:
    default:
        return rows - ((t.Right - tr.Left + w / 2) / w) + 1;
    }
}

TRect TsPageControl::BtnRect(int PageIndex)
{
    TsTabSheet *sheet = SkinSheet(PageIndex);
    if (!SkinData()->Skinned(true) || !UsesCloseBtn(sheet) || !sheet->TabVisible())
        return TRect(0, 0, 0, 0);
    const TRect r = SkinTabRect(sheet->TabIndex(), sheet == ActivePage());
    if (r.IsEmpty())
        return r;
    // One pixel in from the tab's top right corner: with Right 100, Top 2 and a 15 x 15 button the
    // result is (84, 3, 99, 18).
    return TRect(r.Right - closeBtnWidth_ - 1, r.Top + 1, r.Right - 1, r.Top + closeBtnHeight_ + 1);
}

// ---- messages

void TsPageControl::SetActivePage(TTabSheet *Page)
{
    // The inherited call may leave the page as it was, so the real outcome is compared and not the
    // requested Page.
    const TTabSheet *before = ActivePage();
    Inherited::SetActivePage(Page);
    if (before == ActivePage() || !SkinData()->Skinned(true))
        return;
    // The hot state belonged to the old selection; the next mouse move finds it again.
    hotTab_ = -1;
    hotTabState_ = hotBtnState_ = 0;
    scroller_.Update();
    // The tabs changed, the page frame did not.
    InvalidateTabs();
}

// ---- the page-change fade

int TsPageControl::PageFadeTime() const
{
    if (ow || Designing(this) || !HandleAllocated() || !IsWindowVisible(WindowHandle()) ||
        !SkinData()->Skinned(true))
        return 0;
    TsSkinManager *m = SkinData()->GetSkinManager();
    if (!m)
        return 0;
    // The division below is a whole-number one: a time of 7 gives 0 and no fade, and 8 is the
    // shortest time that fades.
    const TekPageChange *fade = m->AnimEffects()->PageChange();
    // A fade without frames would only cover the control with a snapshot
    // window until the new face is ready: the page changes at once instead.
    return fade->Active() && fade->Time() / 8 > 0 ? fade->Time() : 0;
}

void TsPageControl::DropPageFade()
{
    pageFade_ = 0;
    delete ow;
    ekSrcBmp.reset();
    // The hold PrepareForAnimation made ends.
    if (HandleAllocated())
        EndDrawingHold(WindowHandle());
}

LRESULT TsPageControl::SelChanging()
{
    // The snapshot shows the old face while the control draws nothing.
    pageFade_ = PageFadeTime();
    if (pageFade_)
        PrepareForAnimation(this);
    // The preparation may come to nothing. A length of 0 then keeps the later steps from ending a
    // fade that was never set up.
    if (!ow)
        pageFade_ = 0;
    scroller_.Update();
    LRESULT refused = 1;
    try {
        refused = Inherited::SelChanging();
    } catch (...) {
        if (pageFade_)
            DropPageFade();
        throw;
    }
    // A nonzero result refuses the change, so SelChanged will not follow and the prepared fade has
    // to be ended here.
    if (refused && pageFade_) {
        DropPageFade();
        // The tab under the mouse is found again.
        SendMessageA(WindowHandle(), WM_MOUSEMOVE, 0, 0);
    }
    return refused;
}

void TsPageControl::SelChanged()
{
    // Takes the length and resets the field in one step, so neither an early return nor an
    // exception leaves it set for the next change.
    const int fade = std::exchange(pageFade_, 0);
    try {
        Inherited::SelChanged();
        scroller_.Update();
    } catch (...) {
        if (fade && ow)
            DropPageFade();
        throw;
    }
    if (!fade || !ow || !HandleAllocated())
        return;
    // The new face, the new sheet's included, fades in over the snapshot;
    // then the windows draw it themselves.
    AnimShowControl(this, fade);
    RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TsPageControl::TabsChanged()
{
    Inherited::TabsChanged();
    if (Destroying(this))
        return;
    if (SkinData()->Skinned(true)) {
        CheckUpDown();
        if (HandleAllocated())
            SkinData()->Invalidate();
    }
    ArrangeButtons();
}

void TsPageControl::SkinChanged(int Command)
{
    switch (Command) {
    case EK_REMOVESKIN:
        hotTab_ = -1;
        UpdatePadding();
        // Recreating the window passes through CreateWnd, which resets paddingExtra_ and applies
        // the padding anew. It is skipped while loading or before a window exists.
        if (scroller_.Release() && HandleAllocated() && !Loading(this))
            RecreateWnd();
        ArrangeButtons();
        break;
    default:
        UpdateBtnData();
        UpdatePadding();
        CheckUpDown();
        ArrangeButtons();
        break;
    }
}

void TsPageControl::Scrolled(TObject *) { InvalidateTabs(); }

bool TsPageControl::SkinnedWndProc(TMessage &Message)
{
    // The words are read as signed because the mouse can be left of or above the control while it
    // is captured: 0xFFFB must become -5, not 65531.
    const TPoint at(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
    switch (Message.Msg) {
    case WM_PAINT:
        if (Message.LParam != 1 || !Message.WParam)
            return Inherited::SkinnedWndProc(Message);
        PaintInto(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = 0;
        return true;
    case WM_MOUSEMOVE:
        if (!Designing(this))
            MouseMove(at);
        return Inherited::SkinnedWndProc(Message);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        // A second quick click on a close button is a press of its own.
        if (MouseButton(at, Message.Msg != WM_LBUTTONUP))
            return true;
        return Inherited::SkinnedWndProc(Message);
    case CM_MOUSELEAVE:
        // A parent also receives this message when the mouse leaves one of its child controls;
        // that must not end the hot tab.
        if (OwnMouseMessage(Message))
            MouseLeft();
        return Inherited::SkinnedWndProc(Message);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The face stays as it is (the shared handling marks it stale); the
        // focus frame of the selected tab follows (SkinnedFollowUp).
        staleBeforeFocus_ = SkinData()->BGChanged;
        return Inherited::SkinnedWndProc(Message);
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

void TsPageControl::SkinnedFollowUp(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_SIZE:
        // During loading the size is not final, and Loaded calls CheckUpDown itself.
        if (!Loading(this)) {
            SkinData()->BGChanged = true;
            CheckUpDown();
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus frame lies on the selected tab.
        SkinData()->BGChanged = staleBeforeFocus_;
        InvalidateTabs();
        break;
    case WM_HSCROLL:
    case CM_FONTCHANGED:
        SkinData()->Invalidate();
        break;
    case CM_CONTROLLISTCHANGE:
        CheckUpDown();
        break;
    default:
        Inherited::SkinnedFollowUp(Message);
        break;
    }
}

void TsPageControl::WndProc(TMessage &Message)
{
    // Over a tab the hint is its page's, shown by the mouse.
    if (Message.Msg == CM_HINTSHOW && Message.LParam) {
        // HintPos is in screen coordinates, CursorPos in the control's. With a 32 x 32 cursor the
        // hint is placed 16 pixels right of and below the mouse. Result 0 lets it show.
        auto *info = reinterpret_cast<THintInfo *>(Message.LParam);
        const int page = GetTabUnderMouse(info->CursorPos);
        if (page >= 0) {
            const TPoint at = ClientToScreen(info->CursorPos);
            info->HintPos = TPoint(at.X + GetSystemMetrics(SM_CXCURSOR) / 2, at.Y + GetSystemMetrics(SM_CYCURSOR) / 2);
            info->HintStr = Pages(page)->Hint();
            Message.Result = 0;
            return;
        }
    }
    Inherited::WndProc(Message);
    // Without a skin the close buttons are real controls lying over the tabs. They are placed
    // again after the inherited handling, when the native control has already taken its new size.
    if (SkinData()->Skinned(true) || !showCloseBtns_)
        return;
    switch (Message.Msg) {
    case WM_SIZE:
    case CM_CONTROLLISTCHANGE:
    case WM_WINDOWPOSCHANGED:
        ArrangeButtons();
        break;
    default:
        break;
    }
}

// ---- Published properties ---------------------------------------------------------------

namespace {
// The names must follow the order of the enum's values: ekaHide is 0, ekaFree is 1.
const auto enumCloseAction = RegisterEnum<TekCloseAction>("TekCloseAction", {"ekaHide", "ekaFree"});

const auto registeredTabSkinData = RegisterClassInfo<TsTabSkinData, TPersistent>("TsTabSkinData")
    .Bool("CustomColor", &TsTabSkinData::CustomColor, &TsTabSkinData::SetCustomColor, false)
    .Bool("CustomFont", &TsTabSkinData::CustomFont, &TsTabSkinData::SetCustomFont, false)
    .String("SkinSection", &TsTabSkinData::SkinSection, &TsTabSkinData::SetSkinSection);

const auto registeredTabBtn = RegisterClassInfo<TsTabBtn, TsSpeedButton>("TsTabBtn");

// The true given for UseCloseBtn repeats the initial value of useCloseBtn_; the two must change
// together. SkinData has no setter: the sheet owns that object, and only its own properties are
// set.
const auto registeredTabSheet = RegisterClassInfo<TsTabSheet, TTabSheet>("TsTabSheet")
    .Object("SkinData", &TsTabSheet::SkinData, nullptr)
    .String("ButtonSkin", &TsTabSheet::ButtonSkin, &TsTabSheet::SetButtonSkin)
    .String("TabSkin", &TsTabSheet::TabSkin, &TsTabSheet::SetTabSkin)
    .Bool("UseCloseBtn", &TsTabSheet::UseCloseBtn, &TsTabSheet::SetUseCloseBtn, true);

// The false given for ShowCloseBtns likewise has to match the initial value of showCloseBtns_.
const auto registeredPageControl =
    RegisterSkinnedClass<TsPageControl, TPageControl, spSkinData | spAnimatEvents>("TsPageControl")
        .String("CloseBtnSkin", &TsPageControl::CloseBtnSkin, &TsPageControl::SetCloseBtnSkin)
        .Bool("ShowCloseBtns", &TsPageControl::ShowCloseBtns, &TsPageControl::SetShowCloseBtns, false)
        .Event("OnCloseBtnClick", &TsPageControl::OnCloseBtnClick);
} // namespace
