// sSkinProvider: the cover a skinned form's window hides behind while its
// size changes. The window system shows a window at its new size as soon as
// it is given it, with what the window showed before in its old part (the
// old layout, cut) and what lay under it in the part it grew by (the
// desktop), until the program has painted it anew and that painting has
// reached the screen. For that time a window of the provider's stands over
// both sizes showing the form's last picture, and the skin's face where the
// form grows; once the form's new look is whole, the cover takes it and goes.
//
// The cover is a layered window: the system shows one only together with its
// picture (a plain window shows what its new surface holds, nothing, until
// it has painted), and each change of its place and picture is one call.
#include "sSkinProvider_Sizing.h"

#include "sGraphUtils_Gdi.h"
#include "sSkinProvider.h"
#include "sSkinProvider_Internal.h"
#include "sStyleSimply.h"
#include "sVclUtils_Painting.h"

namespace {

constexpr char CoverClass[] = "TsSizingCover";
constexpr COLORREF CoverKey = RGB(255, 0, 255);

LRESULT CALLBACK CoverProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L)
{
    switch (Msg) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        return DefWindowProcA(Wnd, Msg, W, L);
    }
}

// The screen's pixel at P, read once everything sent to the screen before
// has reached it.
COLORREF ScreenPixel(POINT P)
{
    COLORREF c = CLR_INVALID;
    if (HDC screen = GetDC(nullptr)) {
        c = GetPixel(screen, P.x, P.y);
        ReleaseDC(nullptr, screen);
    }
    return c;
}

} // namespace

TsSizingCover::~TsSizingCover() { Remove(); }

void TsSizingCover::Remove()
{
    if (wnd_)
        DestroyWindow(wnd_);
    wnd_ = nullptr;
}

void TsSizingCover::TakeWindow(HWND Form)
{
    RECT wr{};
    GetWindowRect(Form, &wr);
    const int x = wr.left - area_.left, y = wr.top - area_.top;
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    HDC pic = picture_->Canvas()->Handle();
    if (HDC dc = GetWindowDC(Form)) {
        BitBlt(pic, x, y, w, h, dc, 0, 0, SRCCOPY);
        ReleaseDC(Form, dc);
    }
    // What the window's region cuts away shows what lies under the window.
    sPaintGdi::TGdiObject<HRGN> window(CreateRectRgn(0, 0, 0, 0));
    if (GetWindowRgn(Form, window.Get()) != ERROR) {
        sPaintGdi::TGdiObject<HRGN> cut(CreateRectRgn(0, 0, w, h));
        CombineRgn(cut.Get(), cut.Get(), window.Get(), RGN_DIFF);
        OffsetRgn(cut.Get(), x, y);
        sPaintGdi::TGdiObject<HBRUSH> key(CreateSolidBrush(CoverKey));
        FillRgn(pic, cut.Get(), key.Get());
    }
}

void TsSizingCover::Put(bool Place, const POINT *Probe, COLORREF Expected)
{
    POINT at{area_.left, area_.top}, origin{0, 0};
    SIZE size{area_.right - area_.left, area_.bottom - area_.top};
    HDC screen = GetDC(nullptr);
    UpdateLayeredWindow(wnd_, screen, Place ? &at : nullptr, Place ? &size : nullptr, picture_->Canvas()->Handle(),
                        &origin, CoverKey, nullptr, ULW_COLORKEY);
    ReleaseDC(nullptr, screen);
    // The window system puts the window's place and its picture on the
    // screen by separate roads: until both have gone, nothing else changes.
    PresentNow();
    for (int i = 0; i < 20; ++i) {
        const COLORREF c = ScreenPixel(Probe ? *Probe : at);
        if (!Probe || c == Expected)
            break;
        Sleep(1);
        PresentNow();
    }

}

void TsSizingCover::Show(HWND Form, const RECT &Area, COLORREF Face)
{
    if (!wnd_) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &CoverProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = CoverClass;
        RegisterClassA(&wc); // once a process: the second registration fails, harmlessly
        wnd_ = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, CoverClass, "",
                               WS_POPUP | WS_DISABLED, Area.left, Area.top, 1, 1, Form, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        if (!wnd_)
            return;
        // Shown, a layered window reaches the screen with its first picture.
        ShowWindow(wnd_, SW_SHOWNOACTIVATE);
    }
    area_ = Area;
    const int w = Area.right - Area.left, h = Area.bottom - Area.top;
    if (!picture_)
        picture_ = std::make_unique<TBitmap>();
    picture_->SetPixelFormat(pf24bit);
    picture_->SetSize(w, h);
    sPaintGdi::TGdiObject<HBRUSH> face(CreateSolidBrush(Face));
    const RECT all{0, 0, w, h};
    FillRect(picture_->Canvas()->Handle(), &all, face.Get());
    TakeWindow(Form);
    // A point where the cover shows the face, when the window grows: the
    // screen shows the cover once it shows the face there.
    RECT wr{};
    GetWindowRect(Form, &wr);
    POINT probe{Area.right - 1, Area.bottom - 1};
    const bool grows = !PtInRect(&wr, probe);
    Put(true, grows ? &probe : nullptr, Face);
}

void TsSizingCover::Reveal(HWND Form)
{
    if (!wnd_ || !picture_)
        return;
    TakeWindow(Form);
    Put(false, nullptr, 0);
    Remove();
}

// ---------------------------------------------------------------------------
// The provider's side
// ---------------------------------------------------------------------------

void TsSkinProvider::CoverSizing(const WINDOWPOS &Pos)
{
    HWND wnd = FormWnd(this);

    if (!wnd || RgnUpdating || aSkinChanging || ShowAnimating || !LookShown || !WholeLookShown() ||
        Form->Parent() || (Pos.flags & (SWP_NOSIZE | SWP_HIDEWINDOW)) || !IsWindowVisible(wnd) ||
        (GetWindowLongPtrA(wnd, GWL_STYLE) & (WS_MINIMIZE | WS_CHILD)) || Pos.cx <= 0 || Pos.cy <= 0)
        return;
    RECT now{};
    GetWindowRect(wnd, &now);
    if (now.right - now.left == Pos.cx && now.bottom - now.top == Pos.cy)
        return;
    const int x = (Pos.flags & SWP_NOMOVE) ? now.left : Pos.x, y = (Pos.flags & SWP_NOMOVE) ? now.top : Pos.y;
    const RECT next{x, y, x + Pos.cx, y + Pos.cy};
    const RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT area{};
    UnionRect(&area, &now, &next);
    if (!IntersectRect(&area, &area, &screen))
        return;
    if (!SizingCover)
        SizingCover = std::make_unique<TsSizingCover>();
    SizingCover->Show(wnd, area, COLORREF(ColorToRGB(Form->Color())));
}

void TsSkinProvider::UncoverSizing()
{
    if (SizingCover && SizingCover->Shown())
        if (HWND wnd = FormWnd(this))
            SizingCover->Reveal(wnd);
}

UINT TsSkinProvider::UncoverMessage()
{
    static const UINT message = RegisterWindowMessageA("TsSkinProvider.UncoverSizing");
    return message;
}
