// A client paint composes its update area alone, in one picture kept from
// paint to paint no larger than a control now shown that needed it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ExceptionScene.h"
#include "GuiTest.h"
#include "WindowShot.h"
#include "sClientPaint.h"
#include "sMemo.h"

using namespace exceptions;

namespace {

SIZE ClientOf(TWinControl *Control)
{
    RECT r{};
    GetClientRect(Control->Handle(), &r);
    return SIZE{r.right, r.bottom};
}

void PaintWhole(TWinControl *Control)
{
    InvalidateRect(Control->Handle(), nullptr, FALSE);
    UpdateWindow(Control->Handle());
}

// The control's pixels as the screen shows them.
std::vector<std::uint8_t> ControlOnScreen(TWinControl *Control)
{
    RECT r{};
    GetWindowRect(Control->Handle(), &r);
    HDC screen = GetDC(nullptr);
    std::vector<std::uint8_t> rgb;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = GetPixel(screen, x, y);
            rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    ReleaseDC(nullptr, screen);
    return rgb;
}

class ClientPaintPicture : public testing::Test {
protected:
    static void SetUpTestSuite() { skin_ = LoadGlacier().release(); }
    static void TearDownTestSuite()
    {
        delete skin_;
        skin_ = nullptr;
    }
    static inline TsSkinManager *skin_ = nullptr;
};

// A wide control and a tall one (a grid and a list) painted whole: the
// picture kept is no larger than one of them; once they are gone, a paint of
// a small part of another control keeps a picture of that part alone.
TEST_F(ClientPaintPicture, NoPictureLargerThanAControlNowShownOutlivesAPaint)
{
    TScene scene;
    TForm *form = scene.MakeForm(new TForm(Application, 0), 10, 10, "Pictures");
    form->SetBounds(10, 10, 1200, 960);
    auto *wide = scene.Add<TsMemo>(form, 10, 40, 1150, 260);
    auto *tall = scene.Add<TsMemo>(form, 10, 310, 260, 600);
    Settle();
    for (TsMemo *m : {wide, tall})
        PaintWhole(m);
    const SIZE kept = KeptClientPicture();
    const SIZE w = ClientOf(wide), t = ClientOf(tall);
    EXPECT_TRUE((kept.cx <= w.cx && kept.cy <= w.cy) || (kept.cx <= t.cx && kept.cy <= t.cy))
        << "a picture of " << kept.cx << " x " << kept.cy << " is kept, larger than each control";

    delete wide;
    delete tall;
    auto *other = scene.Add<TsMemo>(form, 10, 40, 200, 120);
    auto *small = scene.Add<TsMemo>(form, 10, 200, 140, 80);
    small->Lines()->SetText("The quick brown fox\r\njumps over\r\nthe lazy dog");
    Settle();
    // The picture kept serves the larger memo; once that one is hidden, a
    // part of the smaller one is composed in a picture of that part alone.
    other->SetVisible(false);
    Settle();
    // The part's pixels on the screen spoilt first: the part painted alone
    // is what a full repaint draws there.
    const RECT part{6, 3, 66, 31};
    HDC dc = GetDC(small->Handle());
    PatBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, BLACKNESS);
    ReleaseDC(small->Handle(), dc);
    InvalidateRect(small->Handle(), &part, FALSE);
    UpdateWindow(small->Handle());
    const SIZE now = KeptClientPicture();
    EXPECT_EQ(now.cx, part.right - part.left) << "the paint composed more than its part";
    EXPECT_EQ(now.cy, part.bottom - part.top) << "the paint composed more than its part";
    Settle();
    const std::vector<std::uint8_t> partly = ControlOnScreen(small);
    PaintWhole(small);
    Settle();
    EXPECT_EQ(DifferingPixels(partly, ControlOnScreen(small)), 0) << "the part painted alone is not the control's";
}

} // namespace
