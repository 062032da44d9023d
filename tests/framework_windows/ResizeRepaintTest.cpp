// What a form shows after it is resized or maximised: every pixel of its
// client area that no child window covers is painted by the form again, also
// where a drop-down combo box stood or was briefly as tall as its list.
#include <windows.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "StdCtrls.h"

namespace {

constexpr TColor kFormColor = clTeal;

// The client-area pixels of a window as the screen shows them, and the
// first pixel (if any) outside the child windows that is not the form's colour.
struct ClientPixels {
    explicit ClientPixels(HWND Wnd)
    {
        RECT r;
        GetClientRect(Wnd, &r);
        width = r.right;
        height = r.bottom;
        bitmap = std::make_unique<TBitmap>(width, height, pf24bit);
        HDC dc = GetDC(Wnd);
        BitBlt(bitmap->Canvas()->Handle(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
        ReleaseDC(Wnd, dc);
        for (HWND c = GetWindow(Wnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (!IsWindowVisible(c))
                continue;
            RECT cr;
            GetWindowRect(c, &cr);
            MapWindowPoints(HWND_DESKTOP, Wnd, reinterpret_cast<POINT *>(&cr), 2);
            children.push_back(cr);
        }
    }
    bool Covered(int x, int y) const
    {
        POINT p{x, y};
        for (const RECT &r : children)
            if (PtInRect(&r, p))
                return true;
        return false;
    }
    // "" when every uncovered pixel has Color, else where the first one differs.
    std::string FirstStrayPixel(TColor Color) const
    {
        const COLORREF want = COLORREF(ColorToRGB(Color));
        for (int y = 0; y < height; ++y) {
            const auto *row = static_cast<const std::uint8_t *>(bitmap->ScanLine(y));
            for (int x = 0; x < width; ++x) {
                const COLORREF got = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                if (got != want && !Covered(x, y)) {
                    char text[80];
                    std::snprintf(text, sizeof text, "(%d, %d) is %06lx", x, y, static_cast<unsigned long>(got));
                    return text;
                }
            }
        }
        return "";
    }
    int width = 0, height = 0;
    std::unique_ptr<TBitmap> bitmap;
    std::vector<RECT> children;
};

TEST(ResizeRepaintTest, EveryUncoveredPixelIsTheFormsColourAfterEachResize)
{
    auto form = std::make_unique<TForm>(Application, 0);
    form->SetPosition(poDesigned);
    form->SetBounds(40, 40, 420, 300);
    form->SetColor(kFormColor);
    auto addCombo = [&](int left, int top, TAnchors anchors, bool visible) {
        auto *combo = new TComboBox(form.get());
        combo->SetParent(form.get());
        combo->SetStyle(csDropDownList);
        combo->SetBounds(left, top, 160, 21);
        combo->SetAnchors(anchors);
        combo->Items()->Add("one");
        combo->Items()->Add("two");
        combo->SetItemIndex(0);
        combo->SetVisible(visible);
        return combo;
    };
    // Moves with the right edge; stretches with it; stays hidden below them.
    TComboBox *moving = addCombo(240, 20, {akTop, akRight}, true);
    addCombo(10, 20, {akLeft, akTop, akRight}, true);
    addCombo(240, 70, {akTop, akRight}, false);
    form->Show();
    PumpFor(50);

    const struct Step {
        const char *name;
        std::function<void()> act;
    } steps[] = {
        {"wider", [&] { form->SetWidth(640); }},
        {"narrower", [&] { form->SetWidth(460); }},
        {"taller", [&] { form->SetHeight(360); }},
        {"maximised", [&] { ShowWindow(form->Handle(), SW_MAXIMIZE); }},
        {"restored", [&] { ShowWindow(form->Handle(), SW_RESTORE); }},
        {"longer_list", [&] { moving->SetDropDownCount(12); }},
    };
    ASSERT_EQ(ClientPixels(form->Handle()).FirstStrayPixel(kFormColor), "") << "before any resize";
    for (const Step &step : steps) {
        step.act();
        PumpFor(50);
        ClientPixels pixels(form->Handle());
        SaveBitmapPng(pixels.bitmap.get(), std::string("resize_repaint_") + step.name);
        EXPECT_EQ(pixels.FirstStrayPixel(kFormColor), "") << step.name;
    }
    // The combo box kept its height: only the list got longer.
    EXPECT_EQ(moving->Height(), 21);
    RECT r;
    GetWindowRect(moving->Handle(), &r);
    EXPECT_EQ(r.bottom - r.top, 21);
    form.reset();
    PumpFor(10);
}

} // namespace
