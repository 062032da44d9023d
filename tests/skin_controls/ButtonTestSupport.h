// A skin for the push-button tests and the fixture that loads it: the
// section "BUTTON" paints each state in one plain colour (state 0 red, 1
// green, 2 blue) through a border image whose four corners lose three
// key-coloured pixels each, so a state and the window's region can be read
// back pixel by pixel. "BUTTONFADE" is the same with fading on.
#pragma once
#include <climits>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Forms.h"
#include "GuiTest.h"
#include "PaintTestBitmaps.h"
#include "StateTestSupport.h"
#include "TestSkin.h"
#include "WindowPixels.h"
#include "sButton.h"
#include "sSkinManager.h"

namespace buttons {

constexpr TColor StateColor[3] = {0x0000FF, 0x00FF00, 0xFF0000};
constexpr int FadeFrames = 4;
// The glyph's up image in the glyph tests: yellow.
constexpr TColor GlyphColor = 0x00FFFF;

// The pixels of a corner the region leaves out: (0, 0), (1, 0), (0, 1) and
// their mirror images in the other corners of a W x H button.
bool CutCorner(int X, int Y, int W, int H);

// The colours of the frames of a fade from the normal face (red) to the hot
// one (green): frame i holds the old face with weight 255 - i * 256 div
// FadeFrames over the new.
std::vector<TColor> RedToGreenFrames();

// Glyph layout x caption alignment: the cases both glyph buttons are drawn in.
struct GlyphLayoutCase {
    TButtonLayout layout;
    TAlignment alignment;
    const char *name;
};
inline constexpr GlyphLayoutCase GlyphLayoutCases[] = {
    {blGlyphLeft, taLeftJustify, "left_left"},   {blGlyphLeft, taCenter, "left_center"},
    {blGlyphLeft, taRightJustify, "left_right"}, {blGlyphRight, taLeftJustify, "right_left"},
    {blGlyphRight, taCenter, "right_center"},    {blGlyphRight, taRightJustify, "right_right"},
    {blGlyphTop, taCenter, "top_center"},        {blGlyphBottom, taCenter, "bottom_center"},
};

// The client-area pixel comes from GuiTest.h (ClientPixel).

// The skin folder's files with the button's border image in the master.
std::unique_ptr<TsSkinManager> LoadButtonSkin(const std::string &Scratch);

// A push button that notes its clicks and the frames of its fades.
class TProbeButton : public TsButton {
public:
    DECLARE_CLASSNAME(TProbeButton)
    explicit TProbeButton(TComponent *AOwner) : TsButton(AOwner) { OnClick = TNotifyEvent(this, &TProbeButton::Clicked); }
    int clicks = 0;
    std::vector<TColor> frames; // pixel (5, 5) of each fade frame offered
    // The cached face's pixel (5, 5): the state's colour, clear of the caption.
    TColor FaceColor() const { return PixelColor(SkinData()->FCacheBmp.get(), 5, 5); }

protected:
    void FadeFrame(TMessage &Message) override
    {
        frames.push_back(PixelColor(reinterpret_cast<TBitmap *>(Message.LParam), 5, 5));
    }

private:
    void Clicked(TObject *) { ++clicks; }
};

// A glyph or speed button that shows its cached face and, once asked to,
// counts its clicks.
template <class TButton> class TProbeFace : public TButton {
public:
    explicit TProbeFace(TComponent *AOwner) : TButton(AOwner) {}
    int clicks = 0;
    void CountClicks() { this->OnClick = TNotifyEvent(this, &TProbeFace::Clicked); }
    TBitmap *Cache() const { return this->SkinData()->FCacheBmp.get(); }
    TColor FaceColor(int X = 3, int Y = 3) const { return PixelColor(Cache(), X, Y); }

private:
    void Clicked(TObject *) { ++clicks; }
};

// Repaints the button until its face shows Color at (X, Y) (one second at
// the most).
template <class TProbe> bool WaitForFace(TProbe *B, TColor Color, int X = 3, int Y = 3)
{
    return PumpUntil([&] { B->Repaint(); return B->FaceColor(X, Y) == Color; }, 1000);
}

// A glyph of Count images of 16 x 16, each a square of its colour inside a
// key-coloured frame one pixel wide (the bottom-left pixel names the key).
inline std::unique_ptr<TBitmap> FramedGlyph(std::initializer_list<TColor> Colors)
{
    auto b = std::unique_ptr<TBitmap>(CreateBmp24(16 * int(Colors.size()), 16));
    FillColor(b.get(), clFuchsia);
    int i = 0;
    for (TColor c : Colors) {
        for (int y = 1; y < 15; ++y)
            for (int x = 1; x < 15; ++x)
                SetPixelColor(b.get(), 16 * i + x, y, c);
        ++i;
    }
    return b;
}

// The bounding box of the pixels of the cache for which Match holds; empty
// when none.
template <class F> inline TRect Bounds(TBitmap *Bmp, F Match)
{
    TRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < Bmp->Height(); ++y)
        for (int x = 0; x < Bmp->Width(); ++x)
            if (Match(PixelColor(Bmp, x, y))) {
                r.Left = std::min<LONG>(r.Left, x);
                r.Top = std::min<LONG>(r.Top, y);
                r.Right = std::max<LONG>(r.Right, x + 1);
                r.Bottom = std::max<LONG>(r.Bottom, y + 1);
            }
    return r.Left == INT_MAX ? TRect() : r;
}

// One loaded skin for the suite, the default manager while it runs; each
// test gets a shown form.
class ButtonSuite : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    // A shown skinned button on the form at (X, Y), 75 x 25.
    TProbeButton *AddButton(int X, int Y, const char *Caption = "Button");
    // Handles messages until the button's face shows State.
    bool WaitForState(TProbeButton *B, int State);

    static inline TsSkinManager *manager_ = nullptr;
    PrivateApplication app_;
    state::TExceptionCatcher catcher_;
    std::unique_ptr<TForm> form_;
};

} // namespace buttons
