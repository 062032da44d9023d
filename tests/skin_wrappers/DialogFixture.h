// A platform dialog ("#32770") with real child windows, standing in for a
// skinned dialog: it answers EK_GETCACHE with an image of its own (a pattern
// that shows where a child takes its background from) and says it is not
// updating, as the dialog hook's frame does. One of the generated skins is
// loaded for the wrappers. Everything is destroyed at the end of each test.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include "Controls.h"
#include "Graphics.h"
#include "sSkinManager.h"

namespace dialogs {

// The skin with that name from the build's generated skin folders.
std::unique_ptr<TsSkinManager> LoadGeneratedSkin(const std::string &Name);

// A bitmap of the pixels a window shows (frame included), read back through
// its window DC.
std::unique_ptr<TBitmap> Grab(HWND Wnd);
// The colour (0x00BBGGRR) of a pixel of a 24-bit bitmap.
TColor At(TBitmap *Bmp, int X, int Y);
// Every pixel of a 24-bit bitmap from Colour(x, y).
void FillWith(TBitmap *Bmp, const std::function<TColor(int, int)> &Colour);
// Within Tolerance per channel.
bool Near(TColor A, TColor B, int Tolerance = 0);

// The parent image's colour at a point of the dialog: a pattern of
// horizontal bands and a vertical ramp, different wherever it matters.
TColor PatternAt(int X, int Y);

// Answers EK_GETCACHE on a control with an image of the test's, as a skinned
// form's provider does with the form's face.
class TCacheAnswer : public TObject {
public:
    TCacheAnswer(TControl *Control, TBitmap *Image);

private:
    void Proc(TMessage &Message);
    TControlHook hook_;
    TBitmap *image_;
};

// Tests sharing one of the generated skins, loaded once per suite: a suite
// calls LoadSkin in its SetUpTestSuite and FreeSkin in its TearDownTestSuite.
class GeneratedSkinTest : public testing::Test {
protected:
    static void LoadSkin(const char *Name) { skin_ = LoadGeneratedSkin(Name).release(); }
    static void FreeSkin()
    {
        delete skin_;
        skin_ = nullptr;
    }
    static inline TsSkinManager *skin_ = nullptr;
};

class DialogTest : public GeneratedSkinTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A child window of the dialog, shown, in the dialog's font.
    HWND Child(const char *Class, const char *Text, DWORD Style, int X, int Y, int W, int H, DWORD ExStyle = 0);
    // Paints the window at once and handles what is pending.
    void Paint(HWND Wnd);
    // The dialog's picture, saved for a person to look at.
    void SaveDialog(const std::string &Name);

    HWND dialog_ = nullptr;
    HFONT font_ = nullptr;
    static constexpr int Width = 360, Height = 240;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
};

} // namespace dialogs
