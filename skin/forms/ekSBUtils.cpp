// ekSBUtils: the wrapper base (TekMainWnd), attaching and detaching, the
// shared answers to the library's commands, and the helpers that fill and
// repair a wrapped window's cached image. The scroll bars live in
// ekSBUtils_Scrolls (messages), ekSBUtils_ScrollGeometry and
// ekSBUtils_ScrollPaint.
#include "ekSBUtils.h"
#include <algorithm>
#include <vector>
#include "Forms.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

bool ekDlgMode = false;

namespace {

// A window of this thread that still exists.
bool LiveWindow(HWND Wnd)
{
    return Wnd && IsWindow(Wnd) && GetWindowThreadProcessId(Wnd, nullptr) == GetCurrentThreadId();
}

} // namespace

// ---- TekMainWnd ------------------------------------------------------------------

TekMainWnd::TekMainWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager,
                       const String &ASkinSection, bool Repaint)
    : CtrlHandle(AHandle), SkinManager(ASkinManager), repaintOnAttach_(Repaint)
{
    // Visual styles off, so the system draws the window in the classic look
    // under the skin; a dialog's frame keeps them.
    if (Ek_SetWindowTheme && ASkinSection != "DIALOG" && LiveWindow(AHandle)) {
        Ek_SetWindowTheme(AHandle, L" ", L" ");
        themeOff_ = true;
    }
    if (ASkinData) {
        SkinData = ASkinData;
        if (!SkinManager)
            SkinManager = SkinData->GetSkinManager();
    } else {
        OwnSkinData = true;
        ownSkinData_ = std::make_unique<TsCommonData>(nullptr, true);
        ownSkinData_->SetSkinManager(SkinManager);
        SkinData = ownSkinData_.get();
    }
    if (SkinData->SkinSection().empty() && !ASkinSection.empty())
        SkinData->SetSkinSection(ASkinSection);
    DlgMode = ekDlgMode;
    controlHook_.OnControlDestroyed = TControlHook::TControlDestroyedEvent(this, &TekMainWnd::ControlDestroyed);
    windowHook_.OnWindowDestroyed = TWindowSubclass::TWindowDestroyedEvent(this, &TekMainWnd::WindowDestroyed);
}

TekMainWnd::~TekMainWnd()
{
    Detach(false);
    SkinData = nullptr;
    SkinManager = nullptr;
}

void TekMainWnd::AfterConstruction()
{
    SaveStdParams();
    ParamsSet = false;
    Caption = GetWndText(CtrlHandle);
    Attach();
}

void TekMainWnd::Attach() { InitializeEKWnd(this, CtrlHandle); }

TControl *TekMainWnd::RouteControl() const
{
    if (!SkinData)
        return nullptr;
    if (SkinData->FOwnerControl)
        return SkinData->FOwnerControl;
    // A skin provider's state: the form it skins.
    if (auto *owner = dynamic_cast<TComponent *>(SkinData->FOwnerObject);
        owner && (owner->ClassName() == "TsSkinProvider" || IsKindOf(owner, "TsSkinProvider")))
        return dynamic_cast<TControl *>(owner->Owner());
    return nullptr;
}

void TekMainWnd::Hook()
{
    const TWndMethod proc(this, &TekMainWnd::HookProc);
    if (TControl *control = RouteControl()) {
        controlHook_.Install(control, proc);
        if (controlHook_.Installed()) {
            route_ = rtControl;
            return;
        }
    }
    if (windowHook_.Install(CtrlHandle, proc))
        route_ = rtWindow;
}

bool TekMainWnd::Hooked() const { return controlHook_.Installed() || windowHook_.Installed(); }

TControl *TekMainWnd::HookedControl() const { return controlHook_.Control(); }

void TekMainWnd::HookProc(TMessage &Message)
{
    ++depth_;
    try {
        // The wrapper prints the frame before its control prints the rest:
        // both compose the face a print takes.
        TsFacePrint print(SkinData, PrintTargetOf(SkinData ? SkinData->FOwnerControl : nullptr, Message));
        ekWndProc(Message);
        print.Close();
    } catch (...) {
        // Painting or a handler failed: the application hears of it and the
        // window goes on working.
        if (Application)
            Application->HandleException(this, std::current_exception());
        else
            HandleCallbackException(this, std::current_exception());
    }
    // A wrapper owned by its window goes once the window's end has passed
    // through it (it left the window then).
    if ((Message.Msg == WM_DESTROY || Message.Msg == WM_NCDESTROY) && Destroyed && FreeWithWindow)
        freePending_ = true;
    if (--depth_ == 0 && freePending_)
        delete this;
}

void TekMainWnd::ControlDestroyed(TControlHook *) { RouteGone(); }

void TekMainWnd::WindowDestroyed(TWindowSubclass *) { RouteGone(); }

void TekMainWnd::RouteGone()
{
    // The control or window goes first: leave it (whoever owns it destroys it).
    Detach(false);
    if (FreeWithWindow) {
        if (depth_ > 0)
            freePending_ = true;
        else
            delete this;
    }
}

void TekMainWnd::Detach(bool Repaint)
{
    if (Destroyed)
        return;
    Destroyed = true;
    const bool hooked = Hooked();
    controlHook_.Remove();
    windowHook_.Remove();
    const HWND wnd = CtrlHandle;
    const bool live = LiveWindow(wnd);
    if (live) {
        if (reinterpret_cast<TekMainWnd *>(GetPropA(wnd, ekWrapperProp)) == this)
            RemovePropA(wnd, ekWrapperProp);
        if (themeOff_ && Ek_SetWindowTheme)
            Ek_SetWindowTheme(wnd, nullptr, nullptr);
    }
    themeOff_ = false;
    RestoreStdParams();
    if (hooked && live && IsWindowVisible(wnd))
        Ek_RedrawNonClient(wnd, Repaint);
}

LRESULT TekMainWnd::CallPrevWndProc(HWND, UINT Msg, WPARAM WParam, LPARAM &LParam)
{
    TMessage message{Msg, WParam, LParam, 0};
    CallPrevWndProc(message);
    LParam = message.LParam;
    return message.Result;
}

void TekMainWnd::CallPrevWndProc(TMessage &Message)
{
    Message.Result = 0;
    // Inside the wrapper's own handler CallNext goes on below it even when it
    // has just left its window (at WM_DESTROY); outside, only while attached.
    if (route_ == rtControl)
        controlHook_.CallNext(Message);
    else if (route_ == rtWindow)
        windowHook_.CallNext(Message);
}

void TekMainWnd::ekWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_UPDATEUISTATE:
        // The focus cues of the classic look would be drawn over the skin.
        return;
    case WM_DESTROY:
    case WM_NCDESTROY:
        Detach(false);
        CallPrevWndProc(Message);
        return;
    case WM_SETTEXT:
        CallPrevWndProc(Message);
        Caption = GetWndText(CtrlHandle);
        return;
    case WM_MOUSEMOVE:
        if (DefaultManager && !DefaultManager->ComponentState().Contains(csDesigning) &&
            IsWindowEnabled(CtrlHandle) && DefaultManager->ActiveControl() != CtrlHandle)
            DefaultManager->SetActiveControl(CtrlHandle);
        break;
    case WM_PRINT:
        // The window paints itself into the given DC through its WM_PAINT.
        Message.Result = SendMessageA(CtrlHandle, WM_PAINT, Message.WParam, Message.LParam);
        return;
    default:
        break;
    }
    TsSkinManager *manager = SkinData ? SkinManager : nullptr;
    if (!manager || !manager->Active() || Message.Msg != SM_VORNICCMD) {
        CallPrevWndProc(Message);
        return;
    }
    if (AnswerWrapperQuestion(Message))
        return;
    const bool own = Message.LParam == reinterpret_cast<LPARAM>(manager);
    const int command = VornicCommand(Message.WParam);
    switch (command) {
    case EK_NEWSKIN:
    case EK_REMOVESKIN:
        if (own)
            FollowSkinChange(command);
        break;
    case EK_REFRESH:
        if (own) {
            FollowSkinChange(command);
            // Painted with the new skin, frame included, when the message
            // loop gets to the window (with the other windows of a skin
            // change, in one invalidation of its form).
            RequestWindowRedraw(CtrlHandle, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
            return;
        }
        break;
    case EK_GETCACHE:
        GlobalCacheInfo = MakeCacheInfo(SkinData->FCacheBmp.get(), 0, 0);
        return;
    case EK_PARENTUPDATED:
        if (SkinData->FUpdating) {
            SkinData->FUpdating = false;
            RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
            return;
        }
        break;
    case EK_ISUPDATING:
        Message.LParam = (SkinData->BGChanged || SkinData->FUpdating) ? 1 : 0;
        break;
    case EK_ISTEXTURED:
    case EK_GETBGCOLOR:
        if (SkinData->FOwnerControl) {
            CommonMessage(Message, SkinData);
            return;
        }
        break;
    case EK_PREPARECACHE:
        PrepareCache(SkinData, CtrlHandle, false);
        break;
    default:
        break;
    }
    CallPrevWndProc(Message);
}

void TekMainWnd::FollowSkinChange(int Command)
{
    if (!SkinData)
        return;
    if (Command == EK_REMOVESKIN) {
        RestoreStdParams();
        return;
    }
    // The indexes looked up again mark the cache stale as well.
    SkinData->UpdateIndexes();
}

bool TekMainWnd::AnswerWrapperQuestion(TMessage &Message)
{
    const int command = VornicCommand(Message.WParam);
    // A wrapped window handles the library's commands itself (yes to
    // EK_ISSKINNED in LParam and Result), so broadcasts do not walk into it a
    // second time; answered as every skinned control answers.
    if (!SkinData || (command != EK_ISSKINNED && command != EK_GETAPPLICATION))
        return false;
    CommonMessage(Message, SkinData);
    return true;
}

// ---- Attaching, detaching, finding ----------------------------------------------------

void InitializeEKWnd(TekMainWnd *Wnd, HWND Handle)
{
    if (!Wnd || !LiveWindow(Handle))
        return;
    Wnd->InScroll = false;
    Wnd->CtrlHandle = Handle;
    // One wrapper per window: the one in force is named by the property.
    SetPropA(Handle, ekWrapperProp, reinterpret_cast<HANDLE>(Wnd));
    Wnd->Hook();
}

void UninitializeEKWnd(HWND, bool Repaint, TekMainWnd *Wnd)
{
    if (Wnd)
        Wnd->Detach(Repaint);
}

TekMainWnd *Ek_GetScrollWndFromHwnd(HWND Handle)
{
    if (!Handle || !IsWindow(Handle))
        return nullptr;
    return reinterpret_cast<TekMainWnd *>(GetPropA(Handle, ekWrapperProp));
}

void Ek_RedrawNonClient(HWND Handle, bool Frame)
{
    if (Frame)
        SetWindowPos(Handle, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else
        SendMessageA(Handle, WM_NCPAINT, 1, 0);
}

String GetWndText(HWND Handle)
{
    if (!Handle || !IsWindow(Handle))
        return String();
    if (IsNT) {
        const int length = GetWindowTextLengthW(Handle);
        if (length <= 0)
            return String();
        std::vector<wchar_t> wide(std::size_t(length) + 1);
        const int got = GetWindowTextW(Handle, wide.data(), length + 1);
        if (got <= 0)
            return String();
        const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), got, nullptr, 0, nullptr, nullptr);
        if (bytes <= 0)
            return String();
        String text(std::size_t(bytes), '\0');
        WideCharToMultiByte(CP_ACP, 0, wide.data(), got, text.data(), bytes, nullptr, nullptr);
        return text;
    }
    const LRESULT length = SendMessageA(Handle, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return String();
    std::vector<char> buffer(std::size_t(length) + 1);
    const LRESULT got =
        SendMessageA(Handle, WM_GETTEXT, WPARAM(buffer.size()), reinterpret_cast<LPARAM>(buffer.data()));
    return String(buffer.data(), std::size_t(std::clamp<LRESULT>(got, 0, length)));
}

void InitCtrlData(HWND Wnd, HWND &ParentWnd, TRect &WndRect, TRect &ParentRect, TSize &WndSize, TPoint &WndPos,
                  String &)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    WndRect = TRect(r.left, r.top, r.right, r.bottom);
    ParentWnd = GetParent(Wnd);
    RECT p{};
    if (ParentWnd)
        GetWindowRect(ParentWnd, &p);
    ParentRect = TRect(p.left, p.top, p.right, p.bottom);
    WndSize = TSize(WndRect.Width(), WndRect.Height());
    WndPos = TPoint(WndRect.Left - ParentRect.Left, WndRect.Top - ParentRect.Top);
}

void InitCtrlData(TekMainWnd *Wnd)
{
    if (Wnd)
        InitCtrlData(Wnd->CtrlHandle, Wnd->ParentWnd, Wnd->WndRect, Wnd->ParentRect, Wnd->WndSize, Wnd->WndPos,
                     Wnd->Caption);
}

// ---- The cached image ------------------------------------------------------------------

void PrepareCache(TsCommonData *SkinData, HWND Wnd, bool UseBorderColor)
{
    if (!SkinData || !SkinData->BGChanged || !Wnd)
        return;
    RECT r{};
    GetWindowRect(Wnd, &r);
    const int width = std::max<int>(0, r.right - r.left);
    const int height = std::max<int>(0, r.bottom - r.top);
    const TCacheInfo ci = GetParentCacheHwnd(Wnd);
    // A control's face has the one size its skin state gives it, whether
    // the control or its wrapper builds it; a window of no control keeps
    // its whole.
    SkinData->InitCacheBmp();
    TBitmap *cache = SkinData->FCacheBmp.get();
    if (!SkinData->FOwnerControl && (cache->Width() != width || cache->Height() != height))
        cache->SetSize(width, height);
    TsSkinManager *manager = SkinData->GetSkinManager();
    if (UseBorderColor && DefaultManager && DefaultManager->SkinData->BorderColor != clFuchsia) {
        // Inside the one-pixel frame the window's own face: the section's.
        TCanvas *canvas = cache->Canvas();
        const TsGeneralData *s = SkinData->Section();
        canvas->Brush()->SetColor(s ? s->Color : clWindow);
        canvas->FillRect(TRect(0, 0, width, height));
        canvas->Brush()->SetColor(DefaultManager->SkinData->BorderColor);
        canvas->FrameRect(TRect(0, 0, width, height));
    } else {
        const HWND parent = GetParent(Wnd);
        if (!parent)
            return;
        RECT p{};
        GetWindowRect(parent, &p);
        const TPoint offset(r.left - p.left - ci.X, r.top - p.top - ci.Y);
        if (manager && manager->IsValidSkinIndex(SkinData->SkinIndex))
            PaintItem(SkinData, ci, false, 0, TRect(0, 0, width, height), offset, cache, false);
    }
    SkinData->BGChanged = false;
}

void UpdateWndCorners(TsCommonData *SkinData, int State, TekMainWnd *Wnd)
{
    if (!SkinData || !Wnd)
        return;
    TsSkinManager *manager = SkinData->GetSkinManager();
    if (!manager || !manager->IsValidImgIndex(SkinData->BorderIndex) || !SkinData->FCacheBmp ||
        Wnd->WndSize.cx < 2 || Wnd->WndSize.cy < 2)
        return;
    TCacheInfo ci = GetParentCacheHwnd(Wnd->CtrlHandle);
    if (Wnd->ParentWnd && !GetBoolMsg(Wnd->ParentWnd, EK_ISTEXTURED) && ParentCenterColor == clFuchsia) {
        SendAMessage(Wnd->ParentWnd, EK_GETBGCOLOR);
        if (ParentCenterColor != clFuchsia)
            ParentCenterColor = ColorToRGB(ParentCenterColor);
    } else {
        ParentCenterColor = clFuchsia;
    }
    if (ParentCenterColor == clFuchsia) {
        ci.X += Wnd->WndPos.X;
        ci.Y += Wnd->WndPos.Y;
    }
    const TsMaskData &mask = manager->Masks[std::size_t(SkinData->BorderIndex)];
    UpdateCacheCorners(SkinData->FCacheBmp.get(), mask, State, AllCorners, ci, ParentCenterColor);
    ParentCenterColor = clFuchsia;
}
