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
// it has painted), and each change of its place and picture is one call. Its
// picture is opaque; its region leaves out the corners that the form's own
// region cuts away. Within a size loop its window is kept from one step to
// the next with an empty region; a cover that nothing takes away (the
// message that would is never handled) goes by itself after a short time.
#include "sSkinProvider_Sizing.h"

#include <algorithm>

#include "sGraphUtils_Gdi.h"
#include "sSkinProvider.h"
#include "sSkinProvider_Internal.h"
#include "sStyleSimply.h"
#include "sVclUtils_Painting.h"

namespace {

constexpr char CoverClass[] = "TsSizingCover";
constexpr UINT_PTR LifeTimer = 1;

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

LRESULT CALLBACK TsSizingCover::Proc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L)
{
    auto *cover = reinterpret_cast<TsSizingCover *>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
    switch (Msg) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_TIMER:
        // Nothing took the cover away in its time (the message that would
        // have did not come, or could not be handled): it goes by itself.
        if (W == LifeTimer && cover) {
            cover->Remove();
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // Destroyed with the form it belongs to.
        if (cover && cover->wnd_ == Wnd)
            cover->wnd_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcA(Wnd, Msg, W, L);
}

TsSizingCover::~TsSizingCover() { Remove(); }

void TsSizingCover::Remove()
{
    up_ = false;
    if (HWND wnd = wnd_) {
        wnd_ = nullptr;
        DestroyWindow(wnd);
    }
    picture_.reset();
}

HRGN TsSizingCover::TakeWindow(HWND Form)
{
    RECT wr{};
    GetWindowRect(Form, &wr);
    const int x = wr.left - area_.left, y = wr.top - area_.top;
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    if (HDC dc = GetWindowDC(Form)) {
        BitBlt(picture_->Canvas()->Handle(), x, y, w, h, dc, 0, 0, SRCCOPY);
        ReleaseDC(Form, dc);
    }
    // What the window's region cuts away shows what lies under the window:
    // the cover's shape leaves it out.
    sPaintGdi::TGdiObject<HRGN> shape(CreateRectRgn(0, 0, area_.right - area_.left, area_.bottom - area_.top));
    sPaintGdi::TGdiObject<HRGN> window(CreateRectRgn(0, 0, 0, 0));
    if (GetWindowRgn(Form, window.Get()) != ERROR) {
        sPaintGdi::TGdiObject<HRGN> cut(CreateRectRgn(0, 0, w, h));
        CombineRgn(cut.Get(), cut.Get(), window.Get(), RGN_DIFF);
        OffsetRgn(cut.Get(), x, y);
        CombineRgn(shape.Get(), shape.Get(), cut.Get(), RGN_DIFF);
    }
    return shape.Release();
}

void TsSizingCover::Put(bool Place, HRGN Shape, const POINT *Probe, COLORREF Expected)
{
    POINT at{area_.left, area_.top}, origin{0, 0};
    SIZE size{area_.right - area_.left, area_.bottom - area_.top};
    HDC screen = GetDC(nullptr);
    UpdateLayeredWindow(wnd_, screen, Place ? &at : nullptr, Place ? &size : nullptr, picture_->Canvas()->Handle(),
                        &origin, 0, nullptr, ULW_OPAQUE);
    ReleaseDC(nullptr, screen);
    SetWindowRgn(wnd_, Shape, FALSE); // the system's from here on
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

void TsSizingCover::Park()
{
    // An empty region: nothing of the cover shows, and its window stays on
    // the screen, at its place and with its picture, for the next step.
    up_ = false;
    KillTimer(wnd_, LifeTimer);
    SetWindowRgn(wnd_, CreateRectRgn(0, 0, 0, 0), FALSE);
    PresentNow();
}

void TsSizingCover::Show(HWND Form, const RECT &Area, COLORREF Face)
{
    if (!wnd_) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = CoverClass;
        RegisterClassA(&wc); // once a process: the second registration fails, harmlessly
        wnd_ = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, CoverClass, "",
                               WS_POPUP | WS_DISABLED, Area.left, Area.top, 1, 1, Form, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        if (!wnd_)
            return;
        SetWindowLongPtrA(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // Shown, a layered window reaches the screen with its first picture
        // and its shape.
        SetWindowRgn(wnd_, CreateRectRgn(0, 0, 0, 0), FALSE);
        ShowWindow(wnd_, SW_SHOWNOACTIVATE);
    }
    up_ = true;
    SetTimer(wnd_, LifeTimer, LifeMs, nullptr);
    area_ = Area;
    const int w = Area.right - Area.left, h = Area.bottom - Area.top;
    // The picture's bitmap grows with the covers it holds and is not made
    // anew for each: the cover shows the part at its top-left corner.
    if (!picture_ || picture_->Width() < w || picture_->Height() < h) {
        const int keptW = picture_ ? picture_->Width() : 0, keptH = picture_ ? picture_->Height() : 0;
        picture_ = std::make_unique<TBitmap>();
        picture_->SetPixelFormat(pf24bit);
        picture_->SetSize(std::max(w, keptW), std::max(h, keptH));
    }
    RECT wr{};
    GetWindowRect(Form, &wr);
    {
        // The skin's face where the cover reaches past the window, which
        // TakeWindow fills.
        HDC pic = picture_->Canvas()->Handle();
        TSavedDC saved(pic);
        ExcludeClipRect(pic, wr.left - Area.left, wr.top - Area.top, wr.right - Area.left, wr.bottom - Area.top);
        sPaintGdi::TGdiObject<HBRUSH> face(CreateSolidBrush(Face));
        const RECT all{0, 0, w, h};
        FillRect(pic, &all, face.Get());
    }
    const HRGN shape = TakeWindow(Form);
    // A point where the cover shows the face, when the window grows: the
    // screen shows the cover once it shows the face there.
    POINT probe{Area.right - 1, Area.bottom - 1};
    const bool grows = !PtInRect(&wr, probe);
    Put(true, shape, grows ? &probe : nullptr, Face);
}

void TsSizingCover::Reveal(HWND Form, bool Keep)
{
    if (!up_ || !wnd_ || !picture_)
        return;
    Put(false, TakeWindow(Form), nullptr, 0);
    if (Keep)
        Park();
    else
        Remove();
}

// ---------------------------------------------------------------------------
// The provider's side
// ---------------------------------------------------------------------------

void TsSkinProvider::CoverSizing(const WINDOWPOS &Pos)
{
    HWND wnd = FormWnd(this);
    // A form that hides or is minimised takes its cover with it.
    if (SizingCover && (!wnd || (Pos.flags & SWP_HIDEWINDOW) || IsIconic(wnd)))
        DropSizingCover();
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
    const RECT screen{ScreenMetric(SM_XVIRTUALSCREEN), ScreenMetric(SM_YVIRTUALSCREEN),
                      ScreenMetric(SM_XVIRTUALSCREEN) + ScreenMetric(SM_CXVIRTUALSCREEN),
                      ScreenMetric(SM_YVIRTUALSCREEN) + ScreenMetric(SM_CYVIRTUALSCREEN)};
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
    if (!SizingCover)
        return;
    if (HWND wnd = FormWnd(this); wnd && SizingCover->Shown())
        SizingCover->Reveal(wnd, SizeLoop);
    // Between the steps of a size loop the cover's window waits for the
    // next; after the loop, or a size change of its own, it goes.
    if (!SizeLoop && !SizingCover->Shown())
        SizingCover.reset();
}

void TsSkinProvider::AfterSizeChange()
{
    // Once the size change and its paints are over, the new look takes the
    // place of the cover; a message that cannot be posted is not waited for.
    if (SizingCover)
        if (HWND wnd = FormWnd(this); !wnd || !PostMessageA(wnd, UncoverMessage(), 0, 0))
            UncoverSizing();
}

void TsSkinProvider::DropSizingCover()
{
    SizingCover.reset();
    SizeLoop = false;
}

UINT TsSkinProvider::UncoverMessage()
{
    static const UINT message = RegisterWindowMessageA("TsSkinProvider.UncoverSizing");
    return message;
}
