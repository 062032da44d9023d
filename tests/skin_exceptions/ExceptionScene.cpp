/*
 * Builds skinned forms for a test, tears them down, and checks that a form is really visible and
 * usable after a failure. A scene records each form with its button, and the button's click
 * handler feeds the counter that the final check reads. That check goes from window state to
 * shape, then to pixels, and ends with real mouse input. The pixel comparisons read the screen
 * itself, so a form covered by another window fails them.
 */
#include "ExceptionScene.h"

#include <gtest/gtest.h>

#include "GuiTest.h"
#include "PngSave.h"
#include "PngWrite.h"
#include "ShippedSkinManager.h"
#include "WindowShot.h"

namespace exceptions {

std::unique_ptr<TsSkinManager> LoadGlacier()
{
    auto m = LoadShippedSkin("Glacier");
    // Not fatal: the manager is still returned when the skin is inactive, so the test runs on with
    // a recorded failure.
    EXPECT_TRUE(m->SkinData->Active) << "the skin did not load";
    return m;
}

void Settle() { PumpFor(60); }

namespace {

std::vector<std::uint8_t> ShownPixels(HWND Wnd)
{
    int w = 0, h = 0;
    return ScreenPixels(Wnd, w, h);
}

} // namespace

std::vector<std::uint8_t> RepaintedPixels(HWND Wnd)
{
    // RDW_UPDATENOW paints before the call returns; the Settle after it lets posted work finish
    // before the pixels are read.
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    return ShownPixels(Wnd);
}

TScene::~TScene()
{
    // Newest form first. The stored pointer is only compared with the forms Screen still lists,
    // never dereferenced before a match, so a form the test has already freed is skipped.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        if (Screen)
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (Screen->Forms(i) == it->Form) {
                    delete it->Form;
                    break;
                }
    PumpFor(10);
}

TForm *TScene::MakeForm(TForm *Made, int X, int Y, const char *Caption)
{
    Made->AfterConstruction();
    Made->SetPosition(poDesigned);
    Made->SetBorderStyle(bsSizeable);
    Made->SetBounds(X, Y, 360, 260);
    Made->SetCaption(Caption);
    auto *provider = new TsSkinProvider(Made);
    provider->AfterConstruction();
    auto *button = Add<TButton>(Made, 10, 8, 110, 26);
    button->SetCaption("Press");
    // The handler points into this scene, so the form must not take clicks after the scene is
    // gone.
    button->OnClick = TNotifyEvent(this, &TScene::Clicked);
    forms_.push_back(TMade{Made, button});
    Made->Show();
    Settle();
    return Made;
}

TButton *TScene::ClickMe(TForm *Form) const
{
    for (const TMade &m : forms_)
        if (m.Form == Form)
            return m.Button;
    return nullptr;
}

void TScene::Clicked(TObject *Sender)
{
    ++clicks_;
    // Only the first click alters the caption; later ones just raise the count.
    if (auto *b = dynamic_cast<TButton *>(Sender))
        b->SetCaption("Pressed");
}

namespace {

// Pixels of the window that the screen does not show as the window holds
// them, where its shape lets it show.
long NotAsItHolds(HWND Wnd)
{
    const Shot held = Capture(Wnd);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> screen = ScreenPixels(Wnd, w, h);
    // With different sizes the pixels cannot be paired, so every screen pixel counts as wrong.
    if (w != held.W || h != held.H)
        return long(screen.size() / 3);
    long n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!held.Shown(x, y))
                continue;
            // Three bytes a pixel, row by row: with w = 360, the pixel x = 2, y = 1 starts at (360
            // + 2) * 3 = 1086.
            const std::uint8_t *a = held.At(x, y), *b = &screen[(std::size_t(y) * w + x) * 3];
            n += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
        }
    return n;
}

// The button's pixels as the screen shows them.
std::vector<std::uint8_t> ButtonOnScreen(HWND Button)
{
    int w = 0, h = 0;
    RECT r{};
    GetWindowRect(Button, &r);
    HDC screen = GetDC(nullptr);
    std::vector<std::uint8_t> rgb;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = GetPixel(screen, x, y);
            rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    ReleaseDC(nullptr, screen);
    (void)w;
    (void)h;
    return rgb;
}

} // namespace

void ExpectWholeOnTheScreen(TScene &Scene, const std::string &Name)
{
    TForm *form = Scene.Checked;
    // A failed ASSERT leaves this function only; the calling test continues.
    ASSERT_TRUE(form && form->HandleAllocated());
    const HWND wnd = form->Handle();
    EXPECT_TRUE(IsWindowVisible(wnd)) << "the form is not shown";
    EXPECT_FALSE(IsIconic(wnd)) << "the form is minimised";
    EXPECT_TRUE(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_VISIBLE) << "the form's drawing is off";
    if (GetWindowLongPtrA(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) {
        BYTE alpha = 0;
        DWORD flags = 0;
        EXPECT_TRUE(GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) && alpha == 255)
            << "a layered form the system does not put on the screen";
    }
    RECT w{};
    GetWindowRect(wnd, &w);
    if (HRGN shape = WindowRegion(wnd)) {
        RECT box{};
        GetRgnBox(shape, &box);
        // The region handle is owned here and must be deleted; a window without a region skips the
        // shape check.
        DeleteObject(shape);
        EXPECT_EQ(box.right - box.left, w.right - w.left) << "the form is not shaped to its width";
        EXPECT_EQ(box.bottom - box.top, w.bottom - w.top) << "the form is not shaped to its height";
    }
    EXPECT_EQ(NotAsItHolds(wnd), 0) << "the screen does not show the form";
    // Read before RepaintedPixels, whose repaint would hide a stale or missing picture.
    const std::vector<std::uint8_t> shown = ShownPixels(wnd);
    EXPECT_EQ(DifferingPixels(shown, RepaintedPixels(wnd)), 0) << "the form's look is not what a repaint draws";
    WritePngFile(TestOutputDir() + "\\skin_exceptions_" + Name + ".png", shown, w.right - w.left, w.bottom - w.top);

    // A real click reaches the button, and its new caption the screen.
    TButton *button = Scene.ClickMe(form);
    ASSERT_NE(button, nullptr);
    const HWND b = button->Handle();
    const std::vector<std::uint8_t> before = ButtonOnScreen(b);
    RECT r{};
    GetWindowRect(b, &r);
    const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(WindowFromPoint(at), b) << "the button is not under the pointer";
    // The count is shared by all the scene's forms, so the wait is for one more than now, not for
    // a fixed number.
    const int clicks = Scene.Clicks();
    SetCursorPos(at.x, at.y);
    PumpFor(20);
    MouseLeft(true);
    MouseLeft(false);
    EXPECT_TRUE(PumpUntil([&] { return Scene.Clicks() == clicks + 1; }, 3000)) << "the click did not reach the button";
    // The picture in before was taken ahead of moving the pointer onto the button, so it is moved
    // away again to keep a hover look from passing as the new caption.
    MouseMoveToScreen(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    Settle();
    EXPECT_NE(ButtonOnScreen(b), before) << "the button's new caption did not reach the screen";
}

} // namespace exceptions
