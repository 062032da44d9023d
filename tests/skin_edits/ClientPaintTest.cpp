// The picture a client paint composes in: as large as the part painted, the
// painter's drawing in client coordinates landing where it goes, and the
// picture kept for the next paint no larger than one paint asked for.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Graphics.h"
#include "GuiTest.h"
#include "sClientPaint.h"

namespace {

// A colour for each 8 x 8 block of a client area, by the block's place.
COLORREF BlockColour(int X, int Y) { return RGB((X / 8 * 29) & 0xFF, (Y / 8 * 37) & 0xFF, 0x55); }

// Paints every 8 x 8 block of Paint's part in its colour, in client
// coordinates, as a painter that knows nothing of the picture does.
void PaintBlocks(TClientPaint &Paint)
{
    const RECT &a = Paint.Area();
    for (int y = a.top / 8 * 8; y < a.bottom; y += 8)
        for (int x = a.left / 8 * 8; x < a.right; x += 8) {
            HBRUSH b = CreateSolidBrush(BlockColour(x, y));
            const RECT r{x, y, x + 8, y + 8};
            FillRect(Paint.Target(), &r, b);
            DeleteObject(b);
        }
    Paint.Show();
}

LRESULT CALLBACK BlocksProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L)
{
    if (Msg == WM_ERASEBKGND)
        return 1;
    if (Msg == WM_PAINT) {
        TClientPaint paint(Wnd);
        if (paint.Target())
            PaintBlocks(paint);
        return 0;
    }
    return DefWindowProcA(Wnd, Msg, W, L);
}

// A hidden child window of Parent of Width x Height painted whole through a
// client paint, into a DC given.
void PrintWhole(HWND Parent, int Width, int Height)
{
    HWND child = CreateWindowExA(0, "ClientPaintBlocks", "", WS_CHILD, 0, 0, Width, Height, Parent, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(child);
    {
        TBitmap into(Width, Height, pf24bit);
        TClientPaint paint(child, into.Canvas()->Handle(), POINT{0, 0});
        ASSERT_TRUE(paint.Target());
        PaintBlocks(paint);
        EXPECT_EQ(GetPixel(into.Canvas()->Handle(), Width - 1, Height - 1), BlockColour(Width - 1, Height - 1));
    }
    DestroyWindow(child);
}

// What the screen shows of the client rectangle R of Wnd.
std::unique_ptr<TBitmap> OnScreen(HWND Wnd, const RECT &R)
{
    POINT p{R.left, R.top};
    ClientToScreen(Wnd, &p);
    auto shot = std::make_unique<TBitmap>(R.right - R.left, R.bottom - R.top, pf24bit);
    HDC screen = GetDC(nullptr);
    BitBlt(shot->Canvas()->Handle(), 0, 0, shot->Width(), shot->Height(), screen, p.x, p.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return shot;
}

TEST(ClientPaint, APaintComposesItsUpdateAreaOnlyAndShowsItWhereItGoes)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = BlocksProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ClientPaintBlocks";
    RegisterClassA(&wc);
    HWND wnd = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 40, 40, 400, 300, nullptr, nullptr,
                               wc.hInstance, nullptr);
    ASSERT_TRUE(wnd);
    UpdateWindow(wnd);
    PumpFor(30);

    // A part off the corner: the picture is as large as the part, and what
    // the painter drew at client coordinates shows at those on the screen.
    const RECT part{123, 77, 123 + 61, 77 + 35};
    HDC dc = GetDC(wnd);
    FillRect(dc, &part, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(wnd, dc);
    InvalidateRect(wnd, &part, FALSE);
    UpdateWindow(wnd);
    PumpFor(20);
    const TBitmap *kept = TClientPaint::KeptPicture();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Width(), part.right - part.left);
    EXPECT_EQ(kept->Height(), part.bottom - part.top);
    const RECT around{part.left - 2, part.top - 2, part.right + 2, part.bottom + 2};
    const std::unique_ptr<TBitmap> shown = OnScreen(wnd, around);
    int wrong = 0;
    for (int y = around.top; y < around.bottom; ++y)
        for (int x = around.left; x < around.right; ++x)
            wrong += GetPixel(shown->Canvas()->Handle(), x - around.left, y - around.top) != BlockColour(x, y);
    EXPECT_EQ(wrong, 0);

    // A wide window's whole paint and a tall one's leave a picture of one of
    // their sizes, not the width of one and the height of the other.
    PrintWhole(wnd, 3000, 400);
    PrintWhole(wnd, 300, 3000);
    kept = TClientPaint::KeptPicture();
    EXPECT_EQ(kept->Width(), 300);
    EXPECT_EQ(kept->Height(), 3000);
    // A small paint after a large one keeps no picture far larger.
    PrintWhole(wnd, 200, 100);
    kept = TClientPaint::KeptPicture();
    EXPECT_LE(std::int64_t(kept->Width()) * kept->Height(), 4 * 200 * 100);
    DestroyWindow(wnd);
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
    PumpFor(10);
}

} // namespace
