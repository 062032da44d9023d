// A skin for the edit tests and the suite that loads it: the section "EDIT"
// has a plain frame two pixels wide in one colour per state (normal red,
// hot green) around an inside in the section's colour of that state, and
// distinct normal and hot colours and font colours, so the frame, the
// client colours and the text can be read back pixel by pixel.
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

namespace edits {

constexpr TColor FrameColor[3] = {0x0000FF, 0x00FF00, 0xFF0000}; // per state
constexpr TColor NormalColor = 0xE0FFFF;                         // light yellow
constexpr TColor HotColor = 0xFFE8E0;                            // light blue
constexpr TColor NormalFont = 0x000080;                          // dark red
constexpr TColor HotFont = 0x804000;                             // dark blue
constexpr TColor FormColor = 0xFFFFFF;

std::unique_ptr<TsSkinManager> LoadEditSkin(const std::string &Scratch);

// The window printed (WM_PRINT, client and frame) into a new bitmap of its
// size, first filled with magenta.
std::unique_ptr<TBitmap> PrintWindowBmp(TWinControl *Control, LPARAM Flags = PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
// Saves a picture four times enlarged, so single pixels can be seen.
void SavePicture(TBitmap *Bmp, const std::string &Name);
void SaveWindowPicture(HWND Wnd, const std::string &Name);

// One loaded skin for the suite, the default manager while it runs; each
// test gets a shown white form.
class EditSuite : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    // A control of class T on the form, made as a form reads it.
    template <class T> T *Add(int X, int Y, int W, int H)
    {
        auto *c = new T(form_.get());
        c->AfterConstruction();
        c->SetBounds(X, Y, W, H);
        c->SetParent(form_.get());
        return c;
    }

    static inline TsSkinManager *manager_ = nullptr;
    PrivateApplication app_;
    state::TExceptionCatcher catcher_;
    std::unique_ptr<TForm> form_;
};

} // namespace edits
