// A skin for the tests of the up-down and the tab controls, and the suite
// that loads it. Every face is plain colour, one per state, so that what a
// control paints can be read back pixel by pixel:
//  - the tab sections ("TABTOP", "TABBOTTOM", "TABLEFT", "TABRIGHT"): a
//    border image of three states (normal, hot, selected), each its own
//    colour inside a 2-pixel frame; "BUTTON" and "TOOLBUTTON" the same in
//    colours of their own;
//  - the page frames ("PAGECONTROL" and its three positions): plain faces;
//  - the scroll buttons: a plain face (hot in another colour) with a small
//    arrow glyph in the middle;
//  - the close glyph ("SICONCLOSE" of "GLOBALINFO"): 10 x 10, a colour per
//    state.
#pragma once
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "Forms.h"
#include "GuiTest.h"
#include "PaintTestBitmaps.h"
#include "PngSave.h"
#include "StateTestSupport.h"
#include "TestSkin.h"
#include "WindowPixels.h"
#include "sSkinManager.h"

namespace tabs {

constexpr TColor FormColor = 0xFFFFFF;
// Tab faces per state (normal, hot, selected) and their frame.
constexpr TColor TabFace[3] = {0xC0A080, 0xE0C0A0, 0x80C0F0};
constexpr TColor ButtonFace[3] = {0x90D090, 0xB0F0B0, 0x409040};
constexpr TColor TabFrame = 0x402000;
constexpr TColor PageColor = 0xA0E0E0;
constexpr TColor ScrollFace = 0xB0B0B0;
constexpr TColor ScrollHot = 0xF0F0F0;
constexpr TColor ArrowColor = 0x000080;
constexpr TColor CloseGlyph[3] = {0x0000C0, 0x4040FF, 0x000050};
constexpr int CloseSize = 10;

TestSkin::Options TabsOptions();
std::unique_ptr<TsSkinManager> LoadTabsSkin(const std::string &Scratch);

// What the window's client area shows, as a new bitmap of its size.
std::unique_ptr<TBitmap> ClientBmp(HWND Wnd);
// R shrunk by D on each side.
TRect Inner(const TRect &R, int D);

// One loaded skin for the suite, the default manager while it runs; each
// test gets a shown white form.
class TabsSuite : public testing::Test {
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
    // The picture of the form's client area, saved as test-output/tabs_<Name>.png.
    void SavePicture(const std::string &Name);

    static inline TsSkinManager *manager_ = nullptr;
    PrivateApplication app_;
    state::TExceptionCatcher catcher_;
    std::unique_ptr<TForm> form_;
};

} // namespace tabs
