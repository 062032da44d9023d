// A skin for the tests of the check controls and containers, and the suite
// that loads it. Every section is one plain colour per state (no gradient,
// texture or transparency, fading off), so faces can be read back pixel by
// pixel:
//  - "CHECKBOX" and "RADIOBUTTON": light grey, hot white; captions black;
//    "RADIOFADE" the same with fading on (4 frames);
//  - the check glyphs of "GLOBALINFO", 12 x 12, one colour per state and
//    kind (unchecked red, checked green, grayed grey; radio checked blue,
//    radio unchecked purple), each with one key-coloured corner pixel;
//  - "GROUPBOX": a face of its own colour inside a 2-pixel frame;
//  - "PANEL" and "DRAGBAR": plain faces.
#pragma once
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "Forms.h"
#include "GuiTest.h"
#include "PaintTestBitmaps.h"
#include "PngSave.h"
#include "SkinnedFormSuite.h"
#include "StateTestSupport.h"
#include "TestSkin.h"
#include "WindowPixels.h"
#include "sSkinManager.h"

namespace checks {

constexpr TColor FormColor = 0xFFFFFF;
constexpr TColor FaceColor = 0xD8D8D8;     // check box and radio face, normal
constexpr TColor HotFaceColor = 0xF4F4F4;  // hot
constexpr TColor GroupColor = 0xC8E0C8;    // group box face
constexpr TColor GroupFrame = 0x206020;    // its frame
constexpr TColor PlateColor = 0xE8C8C8;    // "PLATE": a caption plate of its own
constexpr TColor PanelColor = 0xF0E0C0;
constexpr TColor DragBarColor = 0x804020;
constexpr int GlyphSize = 12;

// Per state (normal, hot, pressed).
constexpr TColor Unchecked[3] = {0x0000C0, 0x4040FF, 0x000060};
constexpr TColor CheckedGlyph[3] = {0x00A000, 0x40FF40, 0x005000};
constexpr TColor GrayedGlyph[3] = {0x707070, 0x909090, 0x303030};
constexpr TColor RadioOn[3] = {0xC00000, 0xFF4040, 0x600000};
constexpr TColor RadioOff[3] = {0xA000A0, 0xFF40FF, 0x500050};

TestSkin::Options ChecksOptions();
std::unique_ptr<TsSkinManager> LoadChecksSkin(const std::string &Scratch);

// A picture of the program's own glyphs: three states W x H side by side,
// one colour each, over their opacity picture (black: opaque throughout).
std::unique_ptr<TBitmap> GlyphPicture(int W, int H, const TColor (&Colors)[3]);

// A control of class T made by Owner, at (X, Y) of Parent, W x H, with Caption.
template <class T> T *Place(TWinControl *Parent, TComponent *Owner, int X, int Y, int W, int H, const char *Caption)
{
    auto *c = new T(Owner);
    c->AfterConstruction();
    c->SetBounds(X, Y, W, H);
    c->SetCaption(Caption);
    c->SetParent(Parent);
    return c;
}

// One loaded skin for the suite, the default manager while it runs; each
// test gets a shown white form.
class ChecksSuite : public SkinnedFormSuite {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite() { FreeSkin(); }
};

} // namespace checks
