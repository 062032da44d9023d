// A skin for the tests of the bars and boxes, and the suite that loads it.
// Every section is one plain colour per state (no gradient, texture or
// transparency, fading off), so faces can be read back pixel by pixel:
// "GAUGE" and its bar parts "PROGRESSH" / "PROGRESSV", "SPLITTER" (hot in a
// colour of its own), "PANEL_LOW" for the scroll box, "PANEL" for the
// children the tests put in it, "STATUSBAR" without panel or divider images, "TOOLBAR" and
// "TOOLBUTTON" (hot in a colour of its own).
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "Forms.h"
#include "GuiTest.h"
#include "PaintTestBitmaps.h"
#include "PngSave.h"
#include "StateTestSupport.h"
#include "TestSkin.h"
#include "sSkinManager.h"

namespace bars {

constexpr TColor FormColor = 0xFFFFFF;
constexpr TColor GaugeColor = 0xE0E0E0;
constexpr TColor ProgressColor = 0x20A020;
constexpr TColor SplitterColor = 0x808080;
constexpr TColor SplitterHot = 0xC08040;
constexpr TColor BoxColor = 0xD0D0F0;
constexpr TColor PanelColor = 0xF0E0C0;
constexpr TColor StatusColor = 0xC0F0F0;
constexpr TColor ToolBarColor = 0xE8E8D0;
constexpr TColor ToolButtonColor = 0xD0D0D0;
constexpr TColor ToolButtonHot = 0x40C0F0;

std::unique_ptr<TsSkinManager> LoadBarsSkin(const std::string &Scratch);

// What the window shows (its window DC) as a new bitmap of its size.
std::unique_ptr<TBitmap> WindowBmp(HWND Wnd);
// What the client area of Control's parent shows under Control.
std::unique_ptr<TBitmap> ControlBmp(TControl *Control);
// How many pixels of the bitmap inside R have colour C.
int CountIn(TBitmap *Bmp, const TRect &R, TColor C);

// Real mouse input queued in one go: the left button pressed where the
// pointer is, the pointer moved through the screen points, the button
// released.
void QueueDrag(std::initializer_list<TPoint> Through);

// One loaded skin for the suite, the default manager while it runs; each
// test gets a shown white form.
class BarsSuite : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    // A control of class T on Parent (the form when nullptr), made as a form
    // reads it.
    template <class T> T *Add(int X, int Y, int W, int H, TWinControl *Parent = nullptr)
    {
        auto *c = new T(form_.get());
        c->AfterConstruction();
        c->SetBounds(X, Y, W, H);
        c->SetParent(Parent ? Parent : form_.get());
        return c;
    }
    // Repaints the form whole and runs the message loop a little.
    void Settle();

    static inline TsSkinManager *manager_ = nullptr;
    PrivateApplication app_;
    state::TExceptionCatcher catcher_;
    std::unique_ptr<TForm> form_;
};

} // namespace bars
