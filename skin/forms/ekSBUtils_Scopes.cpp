// ekSBUtils_Scopes: the hold of a window's show (the device-context scopes
// live in the header).
#include "ekSBUtils_Scopes.h"

namespace ekScopes {

namespace {

// The whole window's pixels (frame and children included), kept in a bitmap
// of their own while the window changes its kind of picture.
class TWindowPicture {
public:
    explicit TWindowPicture(HWND Wnd) : wnd_(Wnd)
    {
        RECT r{};
        GetWindowRect(Wnd, &r);
        w_ = r.right - r.left;
        h_ = r.bottom - r.top;
        if (w_ <= 0 || h_ <= 0)
            return;
        HDC dc = WindowDC();
        if (!dc)
            return;
        mem_ = CreateCompatibleDC(dc);
        bmp_ = mem_ ? CreateCompatibleBitmap(dc, w_, h_) : nullptr;
        if (bmp_) {
            old_ = SelectObject(mem_, bmp_);
            taken_ = BitBlt(mem_, 0, 0, w_, h_, dc, 0, 0, SRCCOPY) != FALSE;
        }
        ReleaseDC(Wnd, dc);
    }
    ~TWindowPicture()
    {
        if (old_)
            SelectObject(mem_, old_);
        if (bmp_)
            DeleteObject(bmp_);
        if (mem_)
            DeleteDC(mem_);
    }
    TWindowPicture(const TWindowPicture &) = delete;
    TWindowPicture &operator=(const TWindowPicture &) = delete;

    // Puts the pixels back onto the window in one copy; false when none
    // were taken or the window has another size now.
    bool PutBack() const
    {
        RECT r{};
        GetWindowRect(wnd_, &r);
        if (!taken_ || r.right - r.left != w_ || r.bottom - r.top != h_)
            return false;
        HDC dc = WindowDC();
        if (!dc)
            return false;
        const bool put = BitBlt(dc, 0, 0, w_, h_, mem_, 0, 0, SRCCOPY) != FALSE;
        ReleaseDC(wnd_, dc);
        return put;
    }

private:
    // The window's DC without its children cut out: they lie on the picture.
    HDC WindowDC() const { return GetDCEx(wnd_, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS); }

    HWND wnd_;
    int w_ = 0, h_ = 0;
    HDC mem_ = nullptr;
    HBITMAP bmp_ = nullptr;
    HGDIOBJ old_ = nullptr;
    bool taken_ = false;
};

// Paints the window, its frame and all its children now.
void PaintWhole(HWND Wnd)
{
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // A child that set up its scroll bars as it painted (a list view) drew
    // the system's bars over its own frame: the children's frames go on once
    // more, then whatever the paint made out of date.
    EnumChildWindows(
        Wnd,
        [](HWND Child, LPARAM) -> BOOL {
            if (IsWindowVisible(Child))
                SendMessageA(Child, WM_NCPAINT, 1, 0);
            return TRUE;
        },
        0);
    RedrawWindow(Wnd, nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
}

} // namespace

// Takes the style the hold gave the window off again: it becomes an ordinary
// window, on the screen or not as it stands, with the pixels it has.
void EndLayered(HWND Wnd)
{
    const LONG_PTR ex = GetWindowLongPtrA(Wnd, GWL_EXSTYLE);
    if (ex & WS_EX_LAYERED)
        SetWindowLongPtrA(Wnd, GWL_EXSTYLE, ex & ~LONG_PTR(WS_EX_LAYERED));
}

bool TShowHold::Hold(HWND Wnd)
{
    Reveal();
    if (!Wnd || IsWindowVisible(Wnd))
        return false;
    const LONG_PTR style = GetWindowLongPtrA(Wnd, GWL_STYLE);
    const LONG_PTR ex = GetWindowLongPtrA(Wnd, GWL_EXSTYLE);
    if ((style & WS_CHILD) || (ex & WS_EX_LAYERED))
        return false;
    SetWindowLongPtrA(Wnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    wnd_ = Wnd;
    return true;
}

void TShowHold::Reveal()
{
    const HWND wnd = wnd_;
    wnd_ = nullptr;
    if (!wnd || !IsWindow(wnd))
        return;
    // Attributes the program gave the window while it was held are its own
    // (a see-through form): the window shows with them, and stays layered.
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!(GetWindowLongPtrA(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) ||
        GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags))
        return;
    if (!IsWindowVisible(wnd)) {
        EndLayered(wnd);
        return;
    }
    PaintWhole(wnd);
    const TWindowPicture look(wnd);
    SetLayeredWindowAttributes(wnd, 0, 255, LWA_ALPHA);
    // The look goes back on whole, and the paint the system asked for has
    // nothing left to do.
    if (look.PutBack())
        RedrawWindow(wnd, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE | RDW_ALLCHILDREN | RDW_NOINTERNALPAINT);
    EndLayered(wnd);
}

} // namespace ekScopes
