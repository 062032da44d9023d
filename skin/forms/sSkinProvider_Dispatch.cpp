// The dispatch of the form's messages through its skin provider: skinned,
// unskinned, the skin removed, and the form shown or hidden.
#include "sSkinProvider.h"

#include "Menus.h"
#include "SysUtils.h"
#include "ekSBUtils.h"
#include "ekUtils.h"
#include "sConst.h"
#include "sDrawingHold.h"
#include "sMDIForm.h"
#include "sSkinManager.h"
#include "sSkinMenus.h"
#include "sSkinProvider_Internal.h"
#include "sStoreUtils.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

namespace {

constexpr UINT RedrawFrameChildren = RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;    // 0x581
constexpr UINT RedrawNoErase = RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME; // 0x5A1
constexpr UINT RedrawFrameErase = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME; // 0x507

} // namespace

// ---------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------

void TsSkinProvider::NewWndProc(TMessage &Message)
{
    try {
        if (Message.Msg == CM_MENUCHANGED && HeldMenuChanges >= 0) {
            ++HeldMenuChanges;
            Message.Result = 0;
            return;
        }
        if (Message.Msg == SM_VORNICCMD) {
            TsSkinManager *m = Manager();
            const bool mine = Message.LParam == reinterpret_cast<LPARAM>(m);
            switch (VornicCommand(Message.WParam)) {
            case EK_NEWSKIN:
                if (!FormDestroying() && mine && !SystemMenu)
                    PrepareForm();
                break;
            case EK_REMOVESKIN:
                if (!mine) {
                    if (Form)
                        VornicBroadCast(Form, Message);
                } else {
                    RemoveSkin(Message);
                }
                return;
            case EK_ISSKINNED:
                Message.LParam = 1;
                Message.Result = 1;
                return;
            case EK_GETAPPLICATION:
                Message.Result = reinterpret_cast<LRESULT>(Application);
                return;
            default:
                break;
            }
        }
        if (!Form || FormDestroying() || !skinData_->Skinned(true))
            UnskinnedMessage(Message);
        else if (Message.Msg == SM_VORNICCMD)
            SkinnedCommand(Message);
        else
            SkinnedMessage(Message);
    } catch (...) {
        if (Application)
            Application->HandleException(this);
    }
}

void TsSkinProvider::RemoveSkin(TMessage &Message)
{
    // A form being shown goes on the screen as it is.
    ShowHold.Reveal();
    ListSW.reset();
    AdapterRemove();
    CommonMessage(Message, skinData_.get());
    LinesCount = -1;
    if (!Form)
        return;
    VornicBroadCast(Form, Message);
    if (useGlobalColor_ && !skinData_->CustomColor())
        Form->SetColor(clBtnFace);
    if (!Manager())
        return;
    DeleteUnusedBmps(true);
    InitMenuItems(false);
    if (!Form->BorderIcons().Empty())
        SetSysMenuStyle(Form, true);
    if (Form->FormStyle() == fsMDIForm && MDIForm)
        HookMDI(false);
    if (HaveBorder(this) && !InMenuLoop && Form->HandleAllocated())
        SetWindowRgn(Form->WindowHandle(), nullptr, TRUE);
    // The system draws the frame again.
    if (Form->HandleAllocated())
        SetWindowPos(Form->WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TsSkinProvider::UnskinnedMessage(TMessage &Message)
{
    if (Message.Msg == SM_VORNICCMD) {
        switch (VornicCommand(Message.WParam)) {
        case EK_NEWSKIN:
            if (!FormDestroying() && Message.LParam == reinterpret_cast<LPARAM>(Manager())) {
                DeleteUnusedBmps(true);
                skinData_->UpdateIndexes();
                if (Manager())
                    UpdateIconsIndexes();
                if (!Form->BorderIcons().Empty())
                    SetSysMenuStyle(Form, false);
                if (Form->FormStyle() == fsMDIForm && Form->ActiveMDIChild() &&
                    Form->ActiveMDIChild() == Screen->ActiveForm())
                    FormActive = true;
                InitMenuItems(true);
                skinData_->BGChanged = true;
                LinesCount = -1;
                if (Form->FormStyle() == fsMDIForm && !MDIForm)
                    HookMDI(true);
                if (useGlobalColor_ && !skinData_->CustomColor() && Manager())
                    Form->SetColor(Manager()->GetGlobalColor());
                if (!Adapter)
                    AdapterCreate();
                else
                    Adapter->AddAllItems(nullptr);
            }
            if (Form)
                VornicBroadCast(Form, Message);
            return;
        case EK_GETPROVIDER:
            Message.Result = reinterpret_cast<LRESULT>(this);
            return;
        default:
            break;
        }
    }
    const bool mdiChild = Form && Form->FormStyle() == fsMDIChild;
    OldWndProc(Message);
    if (Message.Msg == WM_NCDESTROY && mdiChild && ProviderUsable(MDISkinProvider) && MDISkinProvider->MDIForm &&
        MDISkinProvider->SkinData()->Skinned()) {
        MDISkinProvider->RepaintMenu();
        if (!MDISkinProvider->Form->ActiveMDIChild() && MDISkinProvider->Form->ClientHandle())
            RedrawWindow(MDISkinProvider->Form->ClientHandle(), nullptr, nullptr, RedrawFrameErase);
    }
}

void TsSkinProvider::SkinnedCommand(TMessage &Message)
{
    TsSkinManager *m = Manager();
    const bool mine = Message.LParam == reinterpret_cast<LPARAM>(m);
    switch (VornicCommand(Message.WParam)) {
    case EK_NEWSKIN:
        if (!mine)
            return;
        // The popup menus' background belongs to the old skin.
        DeleteUnusedBmps(true);
        skinData_->UpdateIndexes();
        if (!m)
            return;
        UpdateIconsIndexes();
        DeleteUnusedBmps(true);
        if (!Form->BorderIcons().Empty())
            SetSysMenuStyle(Form, false);
        if (m->SkinableMenus)
            m->SkinableMenus->UpdateMenus();
        skinData_->BGChanged = true;
        LinesCount = -1;
        SendToForm(this, WM_NCPAINT);
        if (Form->FormStyle() == fsMDIForm) {
            if (!MDIForm)
                HookMDI(true);
            if (MDIForm)
                MDIForm->ConnectToClient();
        }
        return;
    case EK_REFRESH:
        if (!mine)
            return;
        if (!Adapter)
            AdapterCreate();
        else
            Adapter->AddAllItems(nullptr);
        RefreshFormScrolls();
        skinData_->BGChanged = true;
        LinesCount = -1;
        skinData_->FUpdating = false;
        TitleBG.reset();
        InitMenuItems(skinData_->Skinned());
        if (HaveBorder(this))
            RgnChanged = true;
        if (!Form->Visible())
            return;
        SendToForm(this, WM_NCPAINT);
        if (Form->FormStyle() == fsMDIForm && Form->ActiveMDIChild() &&
            Form->ActiveMDIChild()->WindowState() == wsMaximized) {
            Form->ActiveMDIChild()->Perform(WM_PAINT, 0, 0);
        } else {
            RedrawWindow(FormWnd(this), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            if (Form->FormStyle() == fsMDIForm && Form->ClientHandle()) {
                SendMessageA(Form->ClientHandle(), WM_SIZE, 0, 0);
                SendMessageA(Form->ClientHandle(), WM_NCPAINT, 0, 0);
            }
        }
        if (useGlobalColor_ && !skinData_->CustomColor())
            Form->SetColor(m->GetGlobalColor());
        if (MDIForm)
            MDIForm->ConnectToClient();
        SendToAdapter(Message);
        return;
    case EK_GETPROVIDER:
        Message.Result = reinterpret_cast<LRESULT>(this);
        return;
    case EK_GETCACHE:
        if (!Loading(this)) {
            GlobalCacheInfo = MakeCacheInfo(skinData_->FCacheBmp.get(), OffsetX(), OffsetY());
            GlobalCacheInfo.Ready = true;
        }
        return;
    case EK_SETUPDATING:
        skinData_->FUpdating = VornicArg(Message.WParam) == 1;
        if (skinData_->GetUpdating())
            skinData_->BGChanged = true;
        return;
    case EK_SETFORCEREPAINT:
        CommonWndProc(Message, skinData_.get());
        if (skinData_->ForceRepaint)
            PaintAll();
        return;
    case EK_ISUPDATING:
        Message.LParam = (skinData_->BGChanged || skinData_->GetUpdating()) ? 1 : 0;
        return;
    case EK_CHILDREPAINT:
        skinData_->RepaintingChild = reinterpret_cast<TControl *>(Message.LParam);
        return;
    case EK_ISTEXTURED: {
        const TsGeneralData *s = skinData_->Section();
        const bool textured = s && s->GradientPercent + s->ImagePercent > 0;
        Message.LParam = Message.Result = textured ? 1 : 0;
        return;
    }
    case EK_GETBGCOLOR: {
        const TsGeneralData *s = skinData_->Section();
        ParentCenterColor = (s && !skinData_->CustomColor()) ? s->HotColor : ColorToRGB(Form->Color());
        return;
    }
    case EK_ADAPTCONTROL:
        if (!Loading(Form) && Message.LParam && Adapter)
            Adapter->AddAllItems(reinterpret_cast<TWinControl *>(Message.LParam));
        return;
    case EK_BEFORESCROLL:
        if (skinData_->RepaintIfMoved())
            HoldDrawing(FormWnd(this));
        return;
    case EK_AFTERSCROLL:
        if (skinData_->RepaintIfMoved()) {
            EndDrawingHold(FormWnd(this));
            RedrawWindow(FormWnd(this), nullptr, nullptr, RedrawNoErase);
            if (MDISkinProvider == this && Form->ClientHandle())
                RedrawWindow(Form->ClientHandle(), nullptr, nullptr, RedrawNoErase);
        }
        return;
    default:
        return;
    }
}

void TsSkinProvider::SkinnedMessage(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_CREATE:
        ChildMaxPending = false;
        TitleBG.reset();
        if (Form->FormStyle() == fsMDIChild && MDISkinProvider && MDISkinProvider->Form &&
            MDISkinProvider->Form->ActiveMDIChild() &&
            MDISkinProvider->Form->ActiveMDIChild()->WindowState() == wsMaximized)
            ChildMaxPending = true;
        OldWndProc(Message);
        PrepareForm();
        if (Form->Parent()) {
            ListSW.reset();
            RefreshFormScrolls();
            SendAMessage(Form, EK_REFRESH, reinterpret_cast<LPARAM>(Manager()));
        } else {
            // A scrolling form gets its skinned bars with its window: the
            // show-time road that would also make them does not run here.
            RefreshFormScrolls();
        }
        return;
    case WM_SIZE: {
        // The same size again (the system sends it once the window shows):
        // nothing of the look changes.
        const bool same = Message.WParam == LastSizeType && Message.LParam == LastSize && !FormChanged();
        const TSize size = WindowSize(this);
        const bool shaped = ShapedSize == size;
        ShapedSize = TSize{0, 0};
        LastSizeType = Message.WParam;
        LastSize = Message.LParam;
        // A frame paint that came first, the form knowing of its size then,
        // has put the whole look of this size and state on already. A form
        // that keeps its size when it is maximised or restored (at its size
        // constraints) changes its frame all the same: its buttons, its
        // title's place.
        const TsGeneralData *section = skinData_->Section();
        const bool stateChanged = LookShown && (Message.WParam == SIZE_MAXIMIZED || Message.WParam == SIZE_RESTORED) &&
                                  WholeLookZoomed != (Message.WParam == SIZE_MAXIMIZED);
        const bool lookOn = WholeLookShown() && LookShown && !FormChanged() && WholeLookSize == WindowSize(this) &&
                            !stateChanged && !(section && section->GradientPercent > 0);
        if (same || lookOn) {
            OldWndProc(Message);
            return;
        }
        skinData_->BGChanged = true;
        // The window took the shape of this size before it took the size.
        RgnChanged = !shaped;
        // The look of a new size goes on whole: the children move with the
        // form's drawing held (a child moved on screen leaves its old picture
        // behind until the form repaints), then the frame, the window's shape
        // and the children of the new size go on in one piece.
        // Whatever the form's own handling throws (the program's OnResize, a
        // child's), its drawing comes back on and its look goes on with the
        // next paints (the exception goes on to the application's handler).
        HWND wnd = FormWnd(this);
        const bool hold = Message.WParam != SIZE_MINIMIZED && wnd && IsWindowVisible(wnd) && !ShowAnimating &&
                          (FormChanged() || stateChanged) && WholeLookShown();
        TDrawingHold held(hold ? wnd : nullptr);
        OldWndProc(Message);
        if (Form->Visible()) {
            if (Form->FormStyle() == fsMDIChild && Form->WindowState() == wsMaximized && ProviderUsable(MDISkinProvider)) {
                TBitmap *cache = skinData_->FCacheBmp.get();
                MDISkinProvider->SkinData()->BGChanged =
                    cache->Width() == CaptionWidth() || cache->Height() == Form->Height();
                SendToForm(MDISkinProvider, WM_NCPAINT);
            }
            if (section && section->GradientPercent > 0)
                for (int i = 0; i < Form->ControlCount(); ++i) {
                    TControl *c = Form->Controls(i);
                    if (!Destroying(c))
                        c->Perform(SM_VORNICCMD, 0x140001, 0);
                }
        }
        if (hold) {
            // (A size the form's own handling gave the window meanwhile, an
            // OnResize keeping its proportions, has no shape yet: the window
            // was held, and was not shaped before it took it.)
            ShowSizedLook(shaped && WindowSize(this) == size);
            // (The look put on switched the form's drawing on.)
            held.Dismiss();
        } else if (Form->Visible()) {
            RedrawWindow(FormWnd(this), nullptr, nullptr, RedrawFrameChildren);
        }
        return;
    }
    case WM_ACTIVATE: {
        OldWndProc(Message);
        if (FormCreating())
            return;
        const bool active = LOWORD(Message.WParam) != 0;
        // WM_NCACTIVATE has just painted the frame in this state, and nothing
        // has changed it since: painting it again would only repeat it.
        const bool painted = ActivationPainted == int(active) && FormActive == active && !skinData_->BGChanged;
        ActivationPainted = -1;
        FormActive = active;
        if (!painted) {
            skinData_->BGChanged = true;
            LinesCount = -1;
            if (Form->FormStyle() == fsMDIChild && ProviderUsable(MDISkinProvider)) {
                // The other children show themselves inactive now, and the main
                // form's menu line shows this child's buttons.
                TCustomForm *main = MDISkinProvider->Form;
                for (int i = 0; i < main->MDIChildCount(); ++i)
                    if (TCustomForm *child = main->MDIChildren(i);
                        child != Form && child->HandleAllocated() && IsWindowVisible(child->WindowHandle()))
                        SendMessageA(child->WindowHandle(), WM_NCPAINT, 0, 0);
                MDISkinProvider->SkinData()->BGChanged = true;
            }
            SendToForm(this, WM_NCPAINT);
        }
        InitMenuItems(true);
        if (Form->FormStyle() == fsMDIForm && Form->ActiveMDIChild() &&
            Form->ActiveMDIChild()->WindowState() == wsMaximized)
            Form->ActiveMDIChild()->Perform(WM_PAINT, 0, 0);
        if (SystemMenu)
            SystemMenu->UpdateItems();
        return;
    }
    case WM_SETTEXT:
        if (!Form->Visible()) {
            OldWndProc(Message);
            return;
        }
        // The system paints its own caption for a new text: keep it off.
        {
            TDrawingHold held(FormWnd(this));
            OldWndProc(Message);
        }
        if (skinData_->GetUpdating())
            return;
        if (HaveBorder(this)) {
            skinData_->BGChanged = true;
            Form->Perform(WM_NCPAINT, 0, 0);
        }
        return;
    case WM_SETICON:
        // The system draws its own caption for a new icon (an MDI child gets
        // one at each activation): that drawing is held off, and the frame
        // shows the new icon from the skin.
        if (!IsWindowVisible(FormWnd(this))) {
            OldWndProc(Message);
            return;
        }
        {
            TDrawingHold held(FormWnd(this));
            OldWndProc(Message);
        }
        skinData_->BGChanged = true;
        SendToForm(this, WM_NCPAINT);
        return;
    case WM_PAINT:
        if (Form->Visible() && !FormCreating()) {
            OurPaintHandler(Message);
            if (ChildMaxPending) {
                ChildMaxPending = false;
                if (Form->FormStyle() == fsMDIChild)
                    MaxChildProvider = this;
                Form->SetWindowState(wsMaximized);
            }
            Message.Result = 0;
        } else if (Form->AlphaBlend()) {
            OldWndProc(Message);
        } else {
            // Nothing is drawn yet; the update region is let go all the same
            // so that WM_PAINT does not come back at once.
            ValidateRect(FormWnd(this), nullptr);
            Message.Result = 0;
        }
        return;
    case WM_ERASEBKGND:
    case WM_ENTERIDLE:
    case WM_PRINTCLIENT:
        Message.Result = 0;
        return;
    case WM_SYSCOLORCHANGE:
        OldWndProc(Message);
        UpdateMenu();
        return;
    case WM_SHOWWINDOW:
        // Shown again, the form puts its whole look on at its first frame paint.
        if (!Message.WParam)
            LookShown = false;
        OldWndProc(Message);
        if (Form->FormStyle() == fsMDIChild && Form->WindowState() == wsMaximized && ProviderUsable(MDISkinProvider))
            MDISkinProvider->RepaintMenu();
        return;
    case WM_SETTINGCHANGE:
        skinData_->BGChanged = true;
        TitleBG.reset();
        OldWndProc(Message);
        return;
    case WM_CHILDACTIVATE:
        OldWndProc(Message);
        UpdateMenu();
        if (ProviderUsable(MDISkinProvider) && MDISkinProvider->Form->ActiveMDIChild() &&
            MDISkinProvider->Form->ActiveMDIChild()->WindowState() == wsMaximized)
            UpdateSkinCaption(MDISkinProvider);
        return;
    case WM_GETMINMAXINFO:
        WMGetMinMaxInfo(Message);
        return;
    case WM_WINDOWPOSCHANGING:
        WMWindowPosChanging(Message);
        // Every road that shows the window comes here (a show in the
        // maximised or minimised state sends no WM_SHOWWINDOW): the form is
        // held off the screen until the WM_WINDOWPOSCHANGED of its show.
        if (const auto *pos = reinterpret_cast<const WINDOWPOS *>(Message.LParam);
            pos && (pos->flags & SWP_SHOWWINDOW) && !IsWindowVisible(FormWnd(this)) && !ShowAnimating &&
            !Form->Parent() && Form->FormStyle() != fsMDIChild)
            ShowHold.Hold(FormWnd(this));
        return;
    case WM_WINDOWPOSCHANGED:
    case WM_EXITSIZEMOVE:
        if (Message.Msg == WM_WINDOWPOSCHANGED)
            HeardSize = WindowSize(this);
        try {
            OldWndProc(Message);
        } catch (...) {
            // The form's own handling failed: a form shown while held goes
            // on the screen all the same, before the failure is reported.
            if (ShowHold.Held() && IsWindowVisible(FormWnd(this))) {
                RgnChanged = true;
                skinData_->BGChanged = true;
                ShowHold.Reveal();
            }
            throw;
        }
        if (Message.Msg == WM_WINDOWPOSCHANGED && ShowHold.Held() &&
            (reinterpret_cast<const WINDOWPOS *>(Message.LParam)->flags & SWP_SHOWWINDOW)) {
            // Shown while held: the frame, its shape and the face go on at once.
            RgnChanged = true;
            skinData_->BGChanged = true;
            LinesCount = -1;
            ShowHold.Reveal();
            if (ekMagnForm)
                SendAMessage(ekMagnForm, EK_REFRESH, 0);
            return;
        }
        if (RgnUpdating)
            return;
        if (!aSkinChanging) {
            if (Form->Visible() && FormChanged() && !FormCreating()) {
                RgnChanged = true;
                skinData_->BGChanged = true;
                LinesCount = -1;
                SendToForm(this, WM_NCPAINT);
            }
            // The magnifier shows what lies under it afresh.
            if (ekMagnForm)
                SendAMessage(ekMagnForm, EK_REFRESH, 0);
        }
        return;
    case WM_NCHITTEST:
        WMNCHitTest(Message);
        return;
    case WM_NCPAINT:
        WMNCPaint(Message);
        return;
    case WM_NCACTIVATE:
        WMNCActivate(Message);
        return;
    case WM_NCLBUTTONDOWN:
        WMNCLButtonDown(Message);
        return;
    case WM_NCLBUTTONUP:
        WMNCLButtonUp(Message);
        return;
    case WM_LBUTTONUP:
        WMLButtonUp(Message);
        return;
    case WM_NCLBUTTONDBLCLK:
        WMNCLButtonDblClk(Message);
        return;
    case WM_NCRBUTTONDOWN:
        WMNCRButtonDown(Message);
        return;
    case WM_NCRBUTTONUP:
        WMNCRButtonUp(Message);
        return;
    case WM_SYSCOMMAND:
        WMSysCommand(Message);
        return;
    case CM_WINDOWSTATE:
        // The program minimises the form (its WindowState, the
        // application's Minimize): as the window command does.
        if (Message.WParam == SW_MINIMIZE && Form->FormStyle() != fsMDIChild)
            MinimiseShapedOff(Message);
        else
            OldWndProc(Message);
        return;
    case WM_MENUCHAR:
        // Alt+- with the focus in a control of an MDI window: the system
        // looks for the key among the bar's items and asks the form. The
        // bar's tracking ends and the active window's menu opens, as the
        // platform's does.
        if (Form->FormStyle() == fsMDIForm && LOWORD(Message.WParam) == '-' && HIWORD(Message.WParam) == 0)
            if (TCustomForm *child = Form->ActiveMDIChild(); child && child->HandleAllocated()) {
                PostMessageA(child->WindowHandle(), WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
                Message.Result = MAKELRESULT(0, MNC_CLOSE);
                return;
            }
        OldWndProc(Message);
        return;
    case WM_MOUSEMOVE:
        WMMouseMove(Message);
        return;
    case WM_NCMOUSEMOVE:
        OldWndProc(Message);
        if (CurHT != 0) {
            // Told when the pointer leaves the frame, so the hot button cools.
            TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE | TME_NONCLIENT, FormWnd(this), 0};
            TrackMouseEvent(&t);
        }
        return;
    case WM_NCMOUSELEAVE:
        SetHotHT(0, true);
        OldWndProc(Message);
        return;
    case WM_SIZING:
        OldWndProc(Message);
        if (FormChanged()) {
            skinData_->BGChanged = true;
            LinesCount = -1;
        }
        return;
    case WM_INITMENUPOPUP:
        // A submenu of the bar past its first item, or the window menu: the
        // popup-menu wrapper paints the popup's background and frame.
        if (Message.LParam != 0)
            ekCanHookMenu = true;
        OldWndProc(Message);
        return;
    case WM_PARENTNOTIFY:
        if (!Loading(this) && !Loading(Form) &&
            (LOWORD(Message.WParam) == WM_CREATE || LOWORD(Message.WParam) == WM_DESTROY)) {
            OldWndProc(Message);
            if (LOWORD(Message.WParam) == WM_CREATE && Adapter)
                Adapter->AddAllItems(nullptr);
            if (ListSW)
                UpdateScrolls(ListSW.get(), true);
            return;
        }
        OldWndProc(Message);
        return;
    case WM_ENTERMENULOOP:
        WMEnterMenuLoop(Message);
        return;
    case WM_EXITMENULOOP:
        WMExitMenuLoop(Message);
        return;
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
        WMMDIActivate(Message);
        return;
    case WM_MOUSELEAVE:
    case CM_MOUSELEAVE:
        SetHotHT(0, true);
        OldWndProc(Message);
        return;
    case CM_MOUSEENTER:
        OldWndProc(Message);
        for (int i = 0; i < Form->ControlCount(); ++i) {
            TControl *c = Form->Controls(i);
            if (c == reinterpret_cast<TControl *>(Message.LParam) || !IsKindOf(c, "TsSpeedButton"))
                continue;
            if (TsCommonData *d = SkinDataOf(c); d && d->MouseAbove)
                c->Perform(CM_MOUSELEAVE, 0, 0);
        }
        return;
    case WM_PRINT:
        WMPrint(Message);
        return;
    case CM_ENABLEDCHANGED:
        OldWndProc(Message);
        skinData_->BGChanged = true;
        SendToForm(this, WM_NCPAINT);
        return;
    case CM_COLORCHANGED:
        if (skinData_->CustomColor()) {
            if (!FormCreating())
                skinData_->BGChanged = true;
            OldWndProc(Message);
        }
        return;
    case CM_MENUCHANGED:
        // The bar changed (an item, or a child's menu merged in or out): the
        // menu line is counted and drawn again with the frame.
        if (!FormCreating() && Form->Visible()) {
            MenuChanged = true;
            LinesCount = -1;
            skinData_->BGChanged = true;
        }
        OldWndProc(Message);
        return;
    case WM_MEASUREITEM:
        WMMeasureItem(Message);
        return;
    case CM_SHOWINGCHANGED:
        CMShowingChanged(Message);
        return;
    case CM_FLOAT:
        OldWndProc(Message);
        ListSW.reset();
        SendAMessage(Form, EK_REFRESH, reinterpret_cast<LPARAM>(Manager()));
        return;
    case CM_CONTROLLISTCHANGE:
        OldWndProc(Message);
        if (auto *w = dynamic_cast<TWinControl *>(reinterpret_cast<TControl *>(Message.WParam)); w && Adapter)
            Adapter->AddNewItem(w);
        return;
    default:
        OldWndProc(Message);
        return;
    }
}

void TsSkinProvider::CMShowingChanged(TMessage &Message)
{
    TsSkinManager *m = Manager();
    if (!(skinData_->BGChanged && OSVersionInfo.dwMajorVersion < 6)) {
        OldWndProc(Message);
        return;
    }
    if (Form->FormStyle() == fsMDIChild || Form->Parent())
        ShowAnimating = false;
    else if (Form->BorderStyle() == bsDialog)
        ShowAnimating = m->AnimEffects()->DialogShow()->Active();
    else
        ShowAnimating = m->AnimEffects()->FormShow()->Active();
    // Whatever showing the form throws (the program's OnShow), the form draws
    // again and counts as animated no longer.
    struct TAnimatingEnd {
        bool &Animating;
        ~TAnimatingEnd() { Animating = false; }
    } animatingEnd{ShowAnimating};
    TDrawingHold held(ShowAnimating ? FormWnd(this) : nullptr);
    OldWndProc(Message);
    RefreshFormScrolls();
    if (ShowAnimating) {
        ShowAnimating = false;
        const int time = Form->BorderStyle() == bsDialog ? m->AnimEffects()->DialogShow()->Time()
                                                         : m->AnimEffects()->FormShow()->Time();
        AnimShowControl(Form, time);
        held.Release();
        UpdateRgn(this, false);
        RedrawWindow(FormWnd(this), nullptr, nullptr, RedrawNoErase);
        RgnUpdating = false;
    }
    if (Form->FormStyle() == fsMDIChild && Form->WindowState() == wsMaximized && ProviderUsable(MDISkinProvider))
        MDISkinProvider->RepaintMenu();
}
