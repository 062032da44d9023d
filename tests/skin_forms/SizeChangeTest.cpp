// A skinned form's size change, whatever the program's handlers throw on the
// way: the form's drawing comes back on, its look goes on, it takes clicks
// and sizes again, and the exception reaches the application's handler.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ExtCtrls.h"
#include "GuiTest.h"
#include "ProviderFixture.h"
#include "StdCtrls.h"

using namespace forms;

namespace {

// The window's pixels as the screen shows them (R G B, top row first).
std::vector<std::uint8_t> ShownPixels(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
    const auto *p = static_cast<const std::uint8_t *>(bits);
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
        rgb[i * 3] = p[i * 4 + 2];
        rgb[i * 3 + 1] = p[i * 4 + 1];
        rgb[i * 3 + 2] = p[i * 4];
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    ReleaseDC(nullptr, screen);
    return rgb;
}

// What the screen shows of the window after a full repaint of it.
std::vector<std::uint8_t> RepaintedPixels(HWND Wnd)
{
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    return ShownPixels(Wnd);
}

long DifferingPixels(const std::vector<std::uint8_t> &A, const std::vector<std::uint8_t> &B)
{
    if (A.size() != B.size())
        return long(std::max(A.size(), B.size()) / 3);
    long n = 0;
    for (std::size_t i = 0; i + 2 < A.size(); i += 3)
        n += A[i] != B[i] || A[i + 1] != B[i + 1] || A[i + 2] != B[i + 2];
    return n;
}

// A program's handlers: a resize handler that throws the first time it runs,
// a button's click counted, and the application's exception handler.
class Program : public TObject {
public:
    void Resize(TObject *)
    {
        if (failures > 0) {
            --failures;
            throw Exception("the program's resize handler failed");
        }
    }
    void Click(TObject *) { ++clicks; }
    void Caught(TObject *, Exception *E)
    {
        ++caught;
        message = E ? E->Message() : String();
    }
    int failures = 1, clicks = 0, caught = 0;
    String message;
};

} // namespace

// The form's own OnResize, and the OnResize of a panel that the form's
// realignment sizes, throw at the first size change.
TEST(SizeChange, AResizeHandlerThatThrowsLeavesTheFormDrawingClickableAndSizable)
{
    auto m = LoadSkin("Glacier");
    for (const bool child : {false, true}) {
        SCOPED_TRACE(child ? "a child's OnResize" : "the form's OnResize");
        SkinnedForm f;
        Program program;
        const TExceptionEvent saved = Application->OnException;
        Application->OnException = TExceptionEvent(&program, &Program::Caught);
        auto *panel = new TPanel(f.Form);
        panel->SetParent(f.Form);
        panel->SetAlign(alClient);
        auto *button = new TButton(f.Form);
        button->SetParent(panel);
        button->SetBounds(20, 20, 100, 28);
        button->SetCaption("Press");
        button->OnClick = TNotifyEvent(&program, &Program::Click);
        (child ? static_cast<TControl *>(panel) : f.Form)->OnResize = TNotifyEvent(&program, &Program::Resize);
        Settle();
        const HWND wnd = f.Wnd();

        SetWindowPos(wnd, nullptr, 0, 0, 420, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle();
        EXPECT_EQ(program.caught, 1) << "the exception did not reach the application's handler";
        EXPECT_EQ(program.message, "the program's resize handler failed");
        EXPECT_TRUE(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_VISIBLE) << "the form's drawing stayed off";
        // Its look went on: the screen shows what a full repaint draws.
        const std::vector<std::uint8_t> shown = ShownPixels(wnd);
        EXPECT_EQ(DifferingPixels(shown, RepaintedPixels(wnd)), 0) << "the form's look did not go on";

        // A click of the real mouse reaches the button.
        RECT b{};
        GetWindowRect(button->WindowHandle(), &b);
        const POINT at{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        EXPECT_EQ(WindowFromPoint(at), button->WindowHandle());
        SetCursorPos(at.x, at.y);
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        EXPECT_TRUE(PumpUntil([&] { return program.clicks == 1; }, 3000)) << "the click did not reach the button";
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);

        // It sizes again, with its whole look of the new size.
        SetWindowPos(wnd, nullptr, 0, 0, 480, 340, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle();
        RECT w{};
        GetWindowRect(wnd, &w);
        EXPECT_EQ(w.right - w.left, 480);
        EXPECT_EQ(f.Provider->SkinData()->FCacheBmp->Width(), 480) << "the frame was not painted at the new size";
        EXPECT_EQ(DifferingPixels(ShownPixels(wnd), RepaintedPixels(wnd)), 0);
        EXPECT_EQ(program.caught, 1);
        Application->OnException = saved;
    }
}
