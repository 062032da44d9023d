// The skin and the fixture of the list and combo tests: every part the
// controls draw is one plain colour per state, so each state can be read back
// pixel by pixel from the cache and from the window.
//  - "COMBOBOX": a frame of state 0 silver, state 1 light yellow, a dark edge;
//    its colour white, its hot colour a pale blue the owner-drawn boxes take;
//  - "COMBOBTN": the drop-down button, red, green, blue by state;
//  - the arrow glyph: a small black bar;
//  - "EDIT": the list box's section: a pale green colour, a dark blue font
//    colour, a two-pixel frame dark grey (state 0) or orange (state 1).
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "Forms.h"
#include "GuiTest.h"
#include "PaintTestBitmaps.h"
#include "StateTestSupport.h"
#include "WindowPixels.h"
#include "sListSearch.h"
#include "sSkinManager.h"
#include "SkinnedFormSuite.h"

namespace lists {

constexpr TColor FaceColor[2] = {0xC0C0C0, 0x80FFFF};
constexpr TColor ButtonColor[3] = {0x0000FF, 0x00FF00, 0xFF0000};
constexpr TColor ArrowColor = 0x000000;
constexpr TColor ComboColor = 0xFFFFFF;
constexpr TColor ComboHotColor = 0xFFE0C0;
constexpr TColor ComboFontColor = 0x000000;
constexpr TColor ListColor = 0xD0F0D0;
constexpr TColor ListFontColor = 0x800000;
constexpr TColor ListBorderColor[2] = {0x404040, 0x0080FF};

std::unique_ptr<TsSkinManager> LoadListsSkin();

// A pixel of a client area.
TColor ClientPixelOf(HWND Wnd, int X, int Y);
// How many pixels of Color lie in R of a client area.
int CountClientPixels(HWND Wnd, const TRect &R, TColor Color);
// Drops a combo box's list down, lets it paint, and answers the list's
// window (nullptr when the box tells none).
HWND DroppedList(TWinControl *Combo);
// How many pixels of R of a client area stand out from Background: one of
// red, green and blue more than Distance away (letters in any weight).
int CountStandingOut(HWND Wnd, const TRect &R, TColor Background, int Distance = 60);

// The search clock of the tests: it stands still until moved.
class TFakeSearchClock {
public:
    TFakeSearchClock();
    ~TFakeSearchClock();
    TFakeSearchClock(const TFakeSearchClock &) = delete;
    TFakeSearchClock &operator=(const TFakeSearchClock &) = delete;
    void Advance(DWORD Ms) { now_ += Ms; }

private:
    static DWORD Now() { return now_; }
    static inline DWORD now_ = 100000;
    DWORD (*saved_)();
};

// A test with the lists' skin loaded as the default manager and a shown form
// of 420 x 320 at (100, 100); exceptions handed to the application counted.
class ListsSuite : public SkinnedFormSuite {
protected:
    static void SetUpTestSuite() { LoadSkin(LoadListsSkin()); }
    static void TearDownTestSuite() { FreeSkin(); }
    // A test that ended with the left button held (a failed drag) lets it go.
    void TearDown() override;
};

} // namespace lists
