// sSkinProvider: the small helpers that the files of the provider's
// implementation share (the form's window, its state and sizes, messages sent
// to it, its system menu style, the skin's masks, and a window DC for a scope).
#pragma once
#include "sSkinProvider.h"
#include "sSkinManager.h"

// Internal linkage in each file, as when every file had its own copy.
namespace {

inline HWND FormWnd(const TsSkinProvider *P)
{
    return P->Form && P->Form->HandleAllocated() ? P->Form->WindowHandle() : nullptr;
}

inline LRESULT SendToForm(const TsSkinProvider *P, UINT Msg, WPARAM W = 0, LPARAM L = 0)
{
    HWND wnd = FormWnd(P);
    return wnd ? SendMessageA(wnd, Msg, W, L) : 0;
}

inline void SetSysMenuStyle(TCustomForm *Form, bool On)
{
    if (!Form->HandleAllocated())
        return;
    HWND wnd = Form->WindowHandle();
    const LONG_PTR style = GetWindowLongPtrA(wnd, GWL_STYLE);
    const LONG_PTR wanted = On ? (style | WS_SYSMENU) : (style & ~LONG_PTR(WS_SYSMENU));
    if (wanted != style)
        SetWindowLongPtrA(wnd, GWL_STYLE, wanted);
}

inline bool Minimized(const TsSkinProvider *P)
{
    HWND wnd = FormWnd(P);
    return wnd && IsIconic(wnd);
}

// The window's size: from the window when it exists, else the form's bounds.
inline TSize WindowSize(const TsSkinProvider *P)
{
    if (HWND wnd = FormWnd(P)) {
        RECT r{};
        GetWindowRect(wnd, &r);
        return TSize{r.right - r.left, r.bottom - r.top};
    }
    return P->Form ? TSize{P->Form->Width(), P->Form->Height()} : TSize{0, 0};
}

inline TSize ClientSize(const TsSkinProvider *P)
{
    if (HWND wnd = FormWnd(P)) {
        RECT r{};
        GetClientRect(wnd, &r);
        return TSize{r.right, r.bottom};
    }
    return TSize{0, 0};
}

inline const TsMaskData *MaskOf(const TsSkinProvider *P, int Index)
{
    TsSkinManager *m = P->Manager();
    return m && m->IsValidImgIndex(Index) ? &m->Masks[std::size_t(Index)] : nullptr;
}

// The window DC of a form for a scope.
class WindowDC {
public:
    explicit WindowDC(HWND Wnd) : wnd_(Wnd), dc_(Wnd ? GetWindowDC(Wnd) : nullptr) {}
    ~WindowDC()
    {
        if (dc_)
            ReleaseDC(wnd_, dc_);
    }
    WindowDC(const WindowDC &) = delete;
    WindowDC &operator=(const WindowDC &) = delete;
    HDC Get() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
};

} // namespace
