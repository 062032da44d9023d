// Where an edit's popup window goes: below the edit, above it near the
// bottom of the screen, aligned by PopupAlign, kept inside the virtual
// screen, also when monitors lie left of or above the primary one; and the
// weight of an idle glyph.
#include <gtest/gtest.h>

#include "sCustomComboEdit.h"
#include "sGlyphUtils.h"

namespace {

// The right-aligned popup starts at the edit's right edge less its own width, 600 - 197 = 403. If
// the aligned position leaves the screen, the other edge is tried, and if that fails too the popup
// is clamped. An edit from 950 to 1040 gives 950 + 197 = 1147, then a right end of 1040, both past
// 1024, so the popup goes to 1024 - 197 = 827.
TEST(PopupPlacement, BelowAboveAlignedAndKeptOnTheVirtualScreen)
{
    const TRect primary(0, 0, 1024, 768);
    // A second monitor left of and above the primary one.
    const TRect leftAbove(-1280, -200, 1024, 768);
    // The height of 150 decides between below and above. Under an edit ending at 618 the popup
    // ends at 768, exactly the screen's bottom, and still fits; under 721 it would end at 871, so
    // it goes to 700 - 150 = 550.
    const TSize popup(197, 150);
    const struct {
        const char *what;
        TRect edit;
        TPopupWindowAlign align;
        TRect screen;
        TPoint expected;
    } cases[] = {
        {"below, right edges aligned", TRect(400, 300, 600, 321), pwaRight, primary, TPoint(403, 321)},
        {"below, left edges aligned", TRect(400, 300, 600, 321), pwaLeft, primary, TPoint(400, 321)},
        {"above near the bottom", TRect(400, 700, 600, 721), pwaRight, primary, TPoint(403, 550)},
        {"just fits below", TRect(400, 597, 600, 618), pwaRight, primary, TPoint(403, 618)},
        {"right alignment falls back to the left edge", TRect(10, 100, 110, 121), pwaRight, primary,
         TPoint(10, 121)},
        {"left alignment falls back to the right edge", TRect(900, 100, 1000, 121), pwaLeft, primary,
         TPoint(803, 121)},
        {"clamped at the right edge", TRect(950, 100, 1040, 121), pwaLeft, primary, TPoint(827, 121)},
        {"clamped at the left edge", TRect(-5, 100, 60, 121), pwaLeft, primary, TPoint(0, 121)},
        // On the monitor left of the primary one every coordinate is negative.
        {"negative, below", TRect(-900, -100, -700, -79), pwaRight, leftAbove, TPoint(-897, -79)},
        {"negative, right alignment kept near the left edge", TRect(-1270, 0, -1070, 21), pwaRight, leftAbove,
         TPoint(-1267, 21)},
        {"negative, falls back to the left edge", TRect(-1270, 0, -1170, 21), pwaRight, leftAbove,
         TPoint(-1270, 21)},
        {"negative, clamped at the left edge", TRect(-1290, 0, -1200, 21), pwaLeft, leftAbove,
         TPoint(-1280, 21)},
        {"a monitor on the left, clamped at the primary's right edge", TRect(950, 100, 1040, 121), pwaLeft,
         leftAbove, TPoint(827, 121)},
        {"negative, above near the bottom", TRect(-900, 700, -700, 721), pwaRight, leftAbove, TPoint(-897, 550)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TPoint at = PopupWindowPlace(c.edit, popup, c.align, c.screen);
        EXPECT_EQ(at.X, c.expected.X);
        EXPECT_EQ(at.Y, c.expected.Y);
    }
}

TEST(PopupPlacement, TheVirtualScreenHoldsThePrimaryOne)
{
    // The primary monitor's top left corner is the origin, so monitors to its left or above can
    // only push Left and Top below zero.
    const TRect vs = VirtualScreenRect();
    EXPECT_LE(vs.Left, 0);
    EXPECT_LE(vs.Top, 0);
    EXPECT_GE(vs.Right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GE(vs.Bottom, GetSystemMetrics(SM_CYSCREEN));
}

TEST(GlyphBlend, WeightRisesWithBlendAndStopsAtFull)
{
    // The cases fit blend times 2.56, rounded: 1 gives 2.56 and so 3, 99 gives 253.44 and so 253.
    // 100 would give 256, one more than a byte holds, and is kept at 255. Values outside 0 to 100
    // act like the nearer end.
    const struct {
        int blend, alpha;
    } cases[] = {{0, 0}, {1, 3}, {50, 128}, {99, 253}, {100, 255}, {150, 255}, {-20, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(GlyphBlendAlpha(c.blend), c.alpha) << c.blend;
}

TEST(GlyphNames, EachDefaultGlyphNameHasItsResource)
{
    const struct {
        const char *name, *resource;
    } cases[] = {{"BTN_OPENFILE", "SF"}, {"BTN_OPENFOLDER", "SR"}, {"BTN_DATE", "SD"},
                 {"BTN_ELLIPSIS", "SE"}, {"BTN_CALC", "SC"}};
    for (const auto &c : cases) {
        // ASSERT is needed, not EXPECT: the results are used as a string and an object right
        // after, and a null would crash the test program.
        ASSERT_NE(DefaultGlyphResource(c.name), nullptr) << c.name;
        EXPECT_STREQ(DefaultGlyphResource(c.name), c.resource);
        ASSERT_NE(GetResBmp(c.name), nullptr) << c.name;
        EXPECT_EQ(GetResBmp(c.name)->PixelFormat(), pf24bit);
    }
    // Compared exactly.
    for (const char *other : {"btn_openfile", "BTN_OPENFILE ", "", "SF"}) {
        // Another case, a trailing space and the empty name all give null, and so does "SF", which
        // is a resource's name and not a glyph's.
        EXPECT_EQ(DefaultGlyphResource(other), nullptr) << other;
        EXPECT_EQ(GetResBmp(other), nullptr) << other;
    }
}

} // namespace
