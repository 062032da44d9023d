// A skin for the tests of the bars and boxes, and the suite that loads it.
// Every section is one plain colour per state (no gradient, texture or
// transparency, fading off), so faces can be read back pixel by pixel:
// "GAUGE" and its bar parts "PROGRESSH" / "PROGRESSV", "SPLITTER" (hot in a
// colour of its own), "PANEL_LOW" for the scroll box, "PANEL" for the
// children the tests put in it, "STATUSBAR" without panel or divider images, "TOOLBAR" and
// "TOOLBUTTON" (hot in a colour of its own); and "PATCHWORK", the one face
// of many colours (a checker texture over a gradient), where a face painted
// out of place shows.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "PaintTestBitmaps.h"
#include "PngSave.h"
#include "SkinnedFormSuite.h"
#include "TestSkin.h"
#include "sGauge.h"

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

// What the client area of Control's parent shows under Control.
std::unique_ptr<TBitmap> ControlBmp(TControl *Control);

// Sets the gauge's progress to each of Values in turn and expects the
// screen to show after each step what a whole repaint of the gauge shows
// (Where names the case in the failures).
void ExpectStepsPaintAsAWhole(TsGauge *Gauge, std::initializer_list<int> Values, const std::string &Where);

// What Control's window shows: every pixel is its Face's (the control's
// cached image, laid over the whole window) at the same place, except inside
// Own (window coordinates), which the control paints over its face; and its
// print (WM_PRINT, frame and client area) equals the screen pixel for pixel.
// Both pictures are saved under Name.
void ExpectFaceInPlaceAndPrintedAsShown(TWinControl *Control, TBitmap *Face, const TRect &Own,
                                        const std::string &Name);

// One loaded skin for the suite, the default manager while it runs; each
// test gets a shown white form.
class BarsSuite : public SkinnedFormSuite {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite() { FreeSkin(); }
};

} // namespace bars
