// ekSBUtils: the scrolling wrappers (TekScrollWnd, TekBaseWnd): attaching
// with their two bars, and their message handling.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include "ekSBUtils.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

int nLastSBPos = -1;

// ---- TekScrollBar ---------------------------------------------------------------------

TekScrollBar::TekScrollBar(TekScrollWnd *Owner, Word Type) : BarType(Type), ScrollWnd(Owner)
{
    ReadScrollInfo();
}

void TekScrollBar::ReadScrollInfo()
{
    ScrollInfo = SCROLLINFO{};
    ScrollInfo.cbSize = sizeof(SCROLLINFO);
    ScrollInfo.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    if (!ScrollWnd || !ScrollWnd->CtrlHandle || !GetScrollInfo(ScrollWnd->CtrlHandle, BarType, &ScrollInfo)) {
        const UINT size = ScrollInfo.cbSize, mask = ScrollInfo.fMask;
        ScrollInfo = SCROLLINFO{};
        ScrollInfo.cbSize = size;
        ScrollInfo.fMask = mask;
    }
}

// ---- TekScrollWnd -----------------------------------------------------------------------

TekScrollWnd::TekScrollWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager,
                           const String &ASkinSection, bool Repaint)
    : TekMainWnd(AHandle, ASkinData, ASkinManager, ASkinSection, Repaint)
{
}

TekScrollWnd::~TekScrollWnd() { Detach(false); }

void TekScrollWnd::Attach() { InitializeEKScrolls(this, CtrlHandle, RepaintOnAttach()); }

void TekScrollWnd::Detach(bool Repaint)
{
    if (Destroyed)
        return;
    // The bars go first: the frame recomputed on leaving is the system's.
    if (HorzBar)
        HorzBar->ScrollWnd = nullptr;
    if (VertBar)
        VertBar->ScrollWnd = nullptr;
    HorzBar.reset();
    VertBar.reset();
    TekMainWnd::Detach(Repaint);
}

void TekScrollWnd::ekWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
        Detach(false);
        CallPrevWndProc(Message);
        return;
    default:
        TekMainWnd::ekWndProc(Message);
    }
}

void TekBaseWnd::ekWndProc(TMessage &Message) { TekScrollWnd::ekWndProc(Message); }

// ---- Attaching and detaching -------------------------------------------------------------

void InitializeEKScrolls(TekScrollWnd *ScrollWnd, HWND Handle, bool Repaint)
{
    if (!ScrollWnd || !Handle || !IsWindow(Handle))
        return;
    ScrollWnd->InScroll = false;
    ScrollWnd->CtrlHandle = Handle;
    ScrollWnd->HorzBar = std::make_unique<TekScrollBar>(ScrollWnd, SB_HORZ);
    ScrollWnd->VertBar = std::make_unique<TekScrollBar>(ScrollWnd, SB_VERT);
    ScrollWnd->LeftScrollBar = (GetWindowLongPtrA(Handle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    const LONG_PTR style = GetWindowLongPtrA(Handle, GWL_STYLE);
    if (style & WS_HSCROLL)
        ScrollWnd->HorzBar->ScrollFlags = ekSbHasStyle;
    if (style & WS_VSCROLL)
        ScrollWnd->VertBar->ScrollFlags = ekSbHasStyle;
    ScrollWnd->PreventStyleChange = false;
    InitializeEKWnd(ScrollWnd, Handle);
    Ek_SetMinThumbSize(Handle, 3, Word(Ek_GetDefaultMinThumbSize()));
    if (Repaint)
        Ek_RedrawNonClient(Handle, true);
}

void UninitializeEKScroll(HWND, bool Repaint, TekScrollWnd *ScrollWnd)
{
    if (ScrollWnd)
        ScrollWnd->Detach(Repaint);
}

bool Ek_SetMinThumbSize(HWND Handle, Word Bar, Word Size)
{
    auto *wnd = dynamic_cast<TekScrollWnd *>(Ek_GetScrollWndFromHwnd(Handle));
    if (!wnd || !wnd->HorzBar || !wnd->VertBar)
        return false;
    if (Bar == SB_HORZ || Bar == 3)
        wnd->HorzBar->MinThumbSize = Size;
    if (Bar == SB_VERT || Bar == 3)
        wnd->VertBar->MinThumbSize = Size;
    return true;
}

TekScrollBar *Ek_GetScrollBarFromHwnd(HWND Handle, Word Bar)
{
    auto *wnd = dynamic_cast<TekScrollWnd *>(Ek_GetScrollWndFromHwnd(Handle));
    if (!wnd)
        return nullptr;
    if (Bar == SB_HORZ)
        return wnd->HorzBar.get();
    if (Bar == SB_VERT)
        return wnd->VertBar.get();
    return nullptr;
}

void UpdateScrolls(TekScrollWnd *ScrollWnd, bool Repaint)
{
    if (!ScrollWnd || !ScrollWnd->HorzBar || !ScrollWnd->VertBar)
        return;
    ScrollWnd->HorzBar->ReadScrollInfo();
    ScrollWnd->VertBar->ReadScrollInfo();
    if (Repaint)
        Ek_NCPaint(ScrollWnd, ScrollWnd->CtrlHandle, 1, 0, -1, nullptr);
}

LRESULT Ek_NCPaint(TekScrollWnd *, HWND, WPARAM, LPARAM, int, HDC) { return 0; }

void RefreshScrolls(TsCommonData *SkinData, std::unique_ptr<TekScrollWnd> &ScrollWnd)
{
    if (!SkinData)
        return;
    auto *control = dynamic_cast<TWinControl *>(SkinData->FOwnerControl);
    if (control && (control->ComponentState().Contains(csLoading) || Destroying(control) ||
                    control->ComponentState().Contains(csDesigning)))
        return;
    const bool had = ScrollWnd != nullptr;
    if (control && SkinData->Skinned(false) && !ScrollWnd)
        UninitializeFlatSB(control->Handle());
    RefreshWrapper<TekScrollWnd>(SkinData, ScrollWnd, "");
    if (control && had && !ScrollWnd && control->HandleAllocated())
        InitializeFlatSB(control->Handle());
}
