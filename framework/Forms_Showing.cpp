// Forms: a form shown, placed on its first show, closed, released and shown
// modally.
#include "Forms.h"
#include <algorithm>
#include <vector>

namespace {

// The windows a modal form disables while it shows.
BOOL CALLBACK DisableWindowProc(HWND Wnd, LPARAM Data)
{
    auto *list = reinterpret_cast<std::vector<HWND> *>(Data);
    if (Wnd != list->front() && IsWindowVisible(Wnd) && IsWindowEnabled(Wnd)) {
        list->push_back(Wnd);
        EnableWindow(Wnd, FALSE);
    }
    return TRUE;
}

std::vector<HWND> DisableTaskWindows(HWND ActiveWindow)
{
    std::vector<HWND> list{ActiveWindow};
    EnumThreadWindows(GetCurrentThreadId(), DisableWindowProc, reinterpret_cast<LPARAM>(&list));
    list.erase(list.begin());
    return list;
}

void EnableTaskWindows(const std::vector<HWND> &List)
{
    for (HWND w : List)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
}

} // namespace

// -- showing and closing

bool TCustomForm::ShouldShow() const
{
    if (Parent())
        return TWinControl::ShouldShow();
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying))
        return false;
    return Visible();
}

void TCustomForm::SetVisible(bool Value)
{
    if (formState_.Contains(fsCreating) || ComponentState().Contains(csLoading)) {
        if (Value)
            formState_.Include(fsVisible);
        else
            formState_.Exclude(fsVisible);
        return;
    }
    TWinControl::SetVisible(Value);
}

void TCustomForm::Show()
{
    // A form on screen already comes to the front; one shown now was put
    // there by the system as it showed it.
    const bool wasShowing = handle_ && showing_ && IsWindowVisible(handle_);
    SetVisible(true);
    if (wasShowing && showing_ && !Parent())
        SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (handle_ && showing_ && !Parent() && formStyle_ != fsMDIChild)
        SetForegroundWindow(handle_);
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::TakeOffScreen()
{
    if (!handle_ || !IsWindowVisible(handle_))
        return;
    // The active MDI child hands the activation on to the next child first,
    // as the MDI client does when it destroys a child itself (a hidden
    // child is passed over).
    HWND client = formStyle_ == fsMDIChild ? GetParent(handle_) : nullptr;
    if (client && reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) == handle_)
        SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(handle_), 0);
    // A top-level window goes on being the active one until it is
    // destroyed: the system activates the next window then, as it does for
    // any window destroyed.
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // The form is hidden with its window (without the events of a hide: it
    // is going), so that one that outlives its destruction shows again when
    // it is shown.
    visible_ = false;
    showing_ = false;
}

void TCustomForm::PlaceOnFirstShow()
{
    if (Parent() || formStyle_ == fsMDIChild)
        return;
    TRect area = Screen ? Screen->WorkAreaRect() : TRect(0, 0, ScreenMetric(SM_CXSCREEN), ScreenMetric(SM_CYSCREEN));
    int x = left_, y = top_;
    TCustomForm *center = nullptr;
    switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
        x = area.Left + (area.Width() - width_) / 2;
        y = area.Top + (area.Height() - height_) / 2;
        break;
    case poMainFormCenter:
        center = Application ? Application->MainForm() : nullptr;
        break;
    case poOwnerFormCenter:
        center = dynamic_cast<TCustomForm *>(Owner());
        if (!center && Application)
            center = Application->MainForm();
        break;
    default:
        return;
    }
    if (position_ == poMainFormCenter || position_ == poOwnerFormCenter) {
        if (center && center != this) {
            x = center->Left() + (center->Width() - width_) / 2;
            y = center->Top() + (center->Height() - height_) / 2;
        } else {
            x = area.Left + (area.Width() - width_) / 2;
            y = area.Top + (area.Height() - height_) / 2;
        }
    }
    // Keep the form on the work area.
    x = std::max<int>(area.Left, std::min<int>(x, area.Right - width_));
    y = std::max<int>(area.Top, std::min<int>(y, area.Bottom - height_));
    SetBounds(x, y, width_, height_);
}

void TCustomForm::CMShowingChanged(TMessage &)
{
    if (!handle_)
        return;
    const bool recreating = controlState_.Contains(csRecreating);
    if (showing_) {
        formState_.Include(fsShowing);
        try {
            if (!recreating)
                DoShow();
        } catch (...) {
            formState_.Exclude(fsShowing);
            throw;
        }
        formState_.Exclude(fsShowing);
        if (!recreating)
            PlaceOnFirstShow();
        // The main form stands for the program on the taskbar (the hidden
        // application window that owns every form has no button there).
        if (!Parent() && formStyle_ != fsMDIChild && Application && Application->MainForm() == this) {
            const LONG_PTR ex = GetWindowLongPtrA(handle_, GWL_EXSTYLE);
            if (!(ex & WS_EX_APPWINDOW))
                SetWindowLongPtrA(handle_, GWL_EXSTYLE, ex | WS_EX_APPWINDOW);
        }
        int command = SW_SHOWNORMAL;
        if (windowState_ == wsMaximized)
            command = SW_SHOWMAXIMIZED;
        else if (windowState_ == wsMinimized)
            command = SW_SHOWMINIMIZED;
        ShowWindow(handle_, command);
        if (formStyle_ == fsMDIChild && clientHandle_ == nullptr && GetParent(handle_))
            SendMessageA(GetParent(handle_), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(handle_), 0);
        if (!activeControl_ && !recreating && active_)
            SelectFirst();
    } else {
        if (!recreating)
            DoHide();
        if (Screen && Screen->ActiveForm() == this)
            Screen->SetActiveForm(nullptr);
        ShowWindow(handle_, SW_HIDE);
        active_ = false;
    }
}

void TCustomForm::Close()
{
    if (formState_.Contains(fsModal)) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    if (formStyle_ == fsMDIChild)
        action = borderIcons_.Contains(biMinimize) ? caMinimize : caNone;
    DoClose(action);
    if (action == caNone)
        return;
    if (Application && Application->MainForm() == this) {
        // The program ends: its main window leaves the screen now, whole,
        // not piece by piece as its controls and looks are taken down.
        TakeOffScreen();
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
    }
}

bool TCustomForm::CloseQuery()
{
    if (formStyle_ == fsMDIForm) {
        for (int i = 0; i < MDIChildCount(); ++i)
            if (!MDIChildren(i)->CloseQuery())
                return false;
    }
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Release()
{
    if (Application && Application->Handle())
        PostMessageA(Application->Handle(), CM_RELEASE, 0, reinterpret_cast<LPARAM>(this));
}

void TCustomForm::CloseModal()
{
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    switch (action) {
    case caNone: modalResult_ = mrNone; break;
    case caFree: Release(); break;
    default: break;
    }
}

int TCustomForm::ShowModal()
{
    if (Visible() || !Enabled() || formState_.Contains(fsModal) || formStyle_ == fsMDIChild)
        throw EInvalidOperation("Cannot make a visible window modal");
    if (HWND capture = GetCapture())
        SendMessageA(capture, WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    if (Application)
        Application->CancelHint();
    formState_.Include(fsModal);
    HWND previous = GetActiveWindow();
    HandleNeeded();
    std::vector<HWND> disabled = DisableTaskWindows(handle_);
    modalResult_ = mrNone;
    if (Application)
        ++Application->modalLevel_;
    auto finish = [&]() {
        if (Application)
            --Application->modalLevel_;
        EnableTaskWindows(disabled);
        if (previous && IsWindow(previous))
            SetActiveWindow(previous);
        if (handle_)
            SetVisible(false);
        formState_.Exclude(fsModal);
    };
    try {
        Show();
        while (modalResult_ == mrNone) {
            if (!Application) {
                modalResult_ = mrCancel;
                break;
            }
            Application->HandleMessage();
            if (Application->Terminated())
                modalResult_ = mrCancel;
            else if (modalResult_ != mrNone)
                CloseModal();
        }
    } catch (...) {
        finish();
        throw;
    }
    const TModalResult result = modalResult_;
    finish();
    return result;
}
