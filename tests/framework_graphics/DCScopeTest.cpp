// The scoped DC helpers: a saved DC state comes back and a canvas lets go of a
// borrowed DC however the scope is left.
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>
#include "Graphics.h"

namespace {

// A memory DC with a small bitmap selected, deleted at the end of the test.
struct MemoryDC {
    // The member order matters: `screen` is declared before `bitmap`, so its DC exists when the
    // bitmap is made. The bitmap is compatible with the screen because a new memory DC holds a
    // monochrome bitmap, and one made to match it could not show the colours the tests read back.
    MemoryDC() : dc(CreateCompatibleDC(nullptr)), bitmap(CreateCompatibleBitmap(screen.Handle(), 40, 30))
    {
        old = SelectObject(dc, bitmap);
    }
    ~MemoryDC()
    {
        // The original bitmap goes back in first, since GDI does not delete a bitmap that is still
        // selected into a DC.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    TWindowDC screen{nullptr};
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// One piece of DC state: how a paint routine changes it and how to read it.
struct DCStateCase {
    const char *name;
    std::function<void(HDC)> change;
    std::function<long(HDC)> read;
};

const DCStateCase kStates[] = {
    {"window origin", [](HDC dc) { SetWindowOrgEx(dc, -7, -9, nullptr); },
     [](HDC dc) {
         POINT p;
         GetWindowOrgEx(dc, &p);
         // Both coordinates are packed into one number, so a change to either shows: -7 and -9
         // give -7009, against 0 for a new DC.
         return p.x * 1000L + p.y;
     }},
    {"clipping", [](HDC dc) { IntersectClipRect(dc, 2, 3, 10, 12); },
     [](HDC dc) {
         RECT r;
         GetClipBox(dc, &r);
         // The full 40 x 30 bitmap reads as 40030, and the clipped box, 8 wide and 9 high, as
         // 8009.
         return (r.right - r.left) * 1000L + (r.bottom - r.top);
     }},
    {"selected brush", [](HDC dc) { SelectObject(dc, GetStockObject(BLACK_BRUSH)); },
     [](HDC dc) { return long(reinterpret_cast<std::intptr_t>(GetCurrentObject(dc, OBJ_BRUSH))); }},
    {"text colour", [](HDC dc) { SetTextColor(dc, RGB(1, 2, 3)); }, [](HDC dc) { return long(GetTextColor(dc)); }},
    {"background mode", [](HDC dc) { SetBkMode(dc, TRANSPARENT); }, [](HDC dc) { return long(GetBkMode(dc)); }},
};

TEST(SavedDCTest, EveryPieceOfStateComesBackWhenAnExceptionLeavesTheScope)
{
    for (const DCStateCase &c : kStates) {
        // Each case gets a new DC, so state left behind by one cannot affect the next.
        MemoryDC m;
        const long before = c.read(m.dc);
        try {
            TSavedDC saved(m.dc);
            c.change(m.dc);
            // Without this check, a change that did nothing would let the final comparison pass
            // with nothing restored.
            ASSERT_NE(c.read(m.dc), before) << c.name << ": the change took no effect";
            // Unwinding destroys `saved` before the handler runs, so the read after the try block
            // sees the restored state.
            throw std::runtime_error("paint failed");
        } catch (const std::runtime_error &) {
        }
        EXPECT_EQ(c.read(m.dc), before) << c.name;
    }
}

TEST(SavedDCTest, NestedScopesRestoreInTurn)
{
    MemoryDC m;
    auto origin = [&] {
        POINT p;
        GetWindowOrgEx(m.dc, &p);
        return p.x;
    };
    {
        TSavedDC outer(m.dc);
        SetWindowOrgEx(m.dc, 5, 0, nullptr);
        {
            TSavedDC inner(m.dc);
            SetWindowOrgEx(m.dc, 10, 0, nullptr);
        }
        // The end of the inner scope undoes only its own save: 10 goes back to 5, and the outer
        // scope then brings back 0.
        EXPECT_EQ(origin(), 5);
    }
    EXPECT_EQ(origin(), 0);
}

TEST(CanvasDCScopeTest, TheCanvasLetsGoOfTheDCAndItsObjectsWhenAnExceptionLeavesTheScope)
{
    MemoryDC m;
    const HGDIOBJ font = GetCurrentObject(m.dc, OBJ_FONT);
    const HGDIOBJ pen = GetCurrentObject(m.dc, OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(m.dc, OBJ_BRUSH);
    // The canvas is declared outside the try block so that it outlives the scope and can be
    // examined afterwards.
    TCanvas canvas;
    try {
        TCanvasDCScope scope(&canvas, m.dc);
        EXPECT_EQ(canvas.LockCount(), 1);
        canvas.Brush()->SetColor(clRed);
        canvas.FillRect(TRect(0, 0, 40, 30));
        canvas.TextOut(2, 2, "x");
        canvas.LineTo(5, 5);
        // This shows the canvas really selected its own brush, which gives the comparison after
        // the scope something to prove.
        EXPECT_NE(GetCurrentObject(m.dc, OBJ_BRUSH), brush);
        throw std::runtime_error("paint failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(canvas.HandleAllocated());
    EXPECT_EQ(canvas.LockCount(), 0);
    EXPECT_EQ(GetCurrentObject(m.dc, OBJ_FONT), font);
    EXPECT_EQ(GetCurrentObject(m.dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(m.dc, OBJ_BRUSH), brush);
    // What was drawn stays drawn.
    EXPECT_EQ(GetPixel(m.dc, 30, 20), COLORREF(clRed));
}

TEST(CanvasDCScopeTest, ACanvasWithADCOfItsOwnDrawsOnTheBorrowedOneAndMakesItsOwnAgainAfterwards)
{
    TBitmap bitmap(20, 20, pf24bit);
    TCanvas *canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(TRect(0, 0, 20, 20));
    MemoryDC m;
    {
        TCanvasDCScope scope(canvas, m.dc);
        EXPECT_EQ(canvas->Handle(), m.dc);
        canvas->Brush()->SetColor(clBlue);
        canvas->FillRect(TRect(0, 0, 20, 20));
    }
    EXPECT_EQ(GetPixel(m.dc, 10, 10), COLORREF(clBlue));
    // The bitmap was not drawn on, and its canvas works on it again.
    EXPECT_EQ(canvas->Pixels(10, 10), clWhite);
    // A new write as well as a read shows that the canvas can draw on its bitmap again.
    canvas->SetPixel(3, 3, clLime);
    EXPECT_EQ(canvas->Pixels(3, 3), clLime);
}

} // namespace
