// The gauge: its percentage and fill lengths as pure functions, its fills
// read back from the screen at 0, 1, 50, 99 and 100 % for every kind and
// orientation, skinned and without its section, and its settings' rules
// (OnChange, the range errors, Suffix).
#include <gtest/gtest.h>

#include "BarsTestSupport.h"
#include "sGauge.h"
#include "sPanel.h"

using namespace bars;

namespace {

class GaugeTest : public BarsSuite {
protected:
    TsGauge *NewGauge(TsGaugeKind Kind, int W, int H)
    {
        auto *g = Add<TsGauge>(20, 20, W, H);
        g->SetKind(Kind);
        g->SetShowText(false);
        return g;
    }
    std::unique_ptr<TBitmap> Shown(TsGauge *G, int Progress)
    {
        G->SetProgress(Progress);
        Settle();
        return ControlBmp(G);
    }
};

const int Steps[] = {0, 1, 50, 99, 100};

TEST(GaugeMath, PercentTruncatesTowardZero)
{
    struct Case {
        int progress, min, max, percent;
    } cases[] = {
        {47, 0, 100, 47}, {1, 0, 3, 33}, {2, 0, 3, 66}, {5, 5, 5, 0},
        {-50, -100, 0, 50}, {0, -2147483647, 2147483647, 50}, {-1, -2147483647, 2147483647, 49}, {2147483647, -2147483647, 2147483647, 100},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GaugePercent(c.progress, c.min, c.max), c.percent) << c.progress << " of " << c.min << ".." << c.max;
}

TEST(GaugeMath, PlainBarFillsFromItsStartEdgeToTheFullExtent)
{
    const TRect r(1, 1, 101, 21); // 100 x 20 inside a 1-pixel border
    struct Case {
        bool vertical;
        int percent;
        TRect fill;
    } cases[] = {
        {false, 0, TRect(1, 1, 1, 21)},     {false, 1, TRect(1, 1, 2, 21)},
        {false, 99, TRect(1, 1, 100, 21)},  {false, 100, TRect(1, 1, 101, 21)},
        {true, 0, TRect(1, 21, 101, 21)},   {true, 50, TRect(1, 11, 101, 21)},
        // The whole height at 100 %: no row is left empty at the top.
        {true, 100, TRect(1, 1, 101, 21)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GaugePlainBar(c.vertical, c.percent, r), c.fill) << c.vertical << " " << c.percent;
}

TEST_F(GaugeTest, AStepShowsWhatAWholeRepaintShows)
{
    // A step repaints over the kept section face and puts only the changed
    // columns on screen: up and down, across a change of setting, with
    // another control over the gauge (the step then goes through the
    // parent), for every kind with its text.
    const struct {
        TsGaugeKind kind;
        int w, h;
        bool covered;
    } cases[] = {
        {gkHorizontalBar, 200, 20, false}, {gkVerticalBar, 24, 120, false}, {gkPie, 60, 60, false},
        {gkNeedle, 100, 50, false},        {gkText, 80, 24, false},         {gkHorizontalBar, 200, 20, true},
    };
    for (const auto &c : cases) {
        auto *g = NewGauge(c.kind, c.w, c.h);
        g->SetShowText(true);
        std::unique_ptr<TControl> cover;
        if (c.covered)
            cover.reset(Add<TsPanel>(g->Left() + 150, g->Top() + 5, 40, 40));
        g->SetProgress(0);
        Settle();
        const std::string where = std::to_string(c.kind) + (c.covered ? " covered" : "");
        ExpectStepsPaintAsAWhole(g, {1, 2, 9, 10, 47, 99, 100, 64, 3, 0}, where);
        g->SetSuffix(" done");
        ExpectStepsPaintAsAWhole(g, {5, 100}, where + " with a suffix");
        delete g;
    }
}

TEST_F(GaugeTest, SkinnedBarsFillTheirShareWithTheProgressSection)
{
    for (TsGaugeKind kind : {gkHorizontalBar, gkVerticalBar}) {
        const bool vertical = kind == gkVerticalBar;
        auto *g = NewGauge(kind, vertical ? 20 : 200, vertical ? 200 : 20);
        for (int p : Steps) {
            auto bmp = Shown(g, p);
            const int fill = GaugeFillLength(p, 200);
            const TRect filled = vertical ? TRect(0, 200 - fill, 20, 200) : TRect(0, 0, fill, 20);
            EXPECT_EQ(CountIn(bmp.get(), TRect(0, 0, g->Width(), g->Height()), ProgressColor), fill * 20)
                << kind << " at " << p;
            EXPECT_EQ(CountIn(bmp.get(), filled, ProgressColor), fill * 20) << kind << " at " << p;
        }
        SaveBitmapPng(ControlBmp(g).get(), vertical ? "bars_gauge_vertical" : "bars_gauge_horizontal");
        delete g;
    }
}

TEST_F(GaugeTest, PieAndNeedleFollowTheProgress)
{
    auto *pie = NewGauge(gkPie, 101, 101);
    pie->SetForeColor(0x0000C0);
    auto *needle = NewGauge(gkNeedle, 101, 51);
    needle->SetLeft(140);
    needle->SetForeColor(0x0000C0);
    struct Probe {
        int progress;
        bool rightHalf, leftHalf, needleUp;
    } probes[] = {{0, false, false, false}, {1, false, false, false}, {50, true, false, true},
                  {99, true, true, false}, {100, true, true, false}};
    for (const Probe &p : probes) {
        pie->SetProgress(p.progress);
        needle->SetProgress(p.progress);
        Settle();
        auto pb = ControlBmp(pie);
        // The sector grows clockwise from the top: the right half first.
        EXPECT_EQ(PixelColor(pb.get(), 75, 50) == 0x0000C0, p.rightHalf) << p.progress;
        EXPECT_EQ(PixelColor(pb.get(), 25, 50) == 0x0000C0, p.leftHalf) << p.progress;
        auto nb = ControlBmp(needle);
        // Half way the needle stands upright over the centre.
        EXPECT_EQ(PixelColor(nb.get(), 50, 25) == 0x0000C0, p.needleUp) << p.progress;
    }
    SaveBitmapPng(ControlBmp(pie).get(), "bars_gauge_pie");
}

TEST_F(GaugeTest, WithoutItsSectionTheGaugePaintsItsOwnColours)
{
    for (TsGaugeKind kind : {gkHorizontalBar, gkVerticalBar}) {
        const bool vertical = kind == gkVerticalBar;
        auto *g = NewGauge(kind, vertical ? 22 : 202, vertical ? 202 : 22);
        g->SkinData()->SetSkinSection("NOSUCHSECTION");
        g->SetForeColor(0x800000);
        g->SetBackColor(0xFFFFFF);
        for (int p : Steps) {
            auto bmp = Shown(g, p);
            const int fill = GaugeFillLength(p, 200);
            // Inside the black 1-pixel border.
            EXPECT_EQ(CountIn(bmp.get(), TRect(1, 1, g->Width() - 1, g->Height() - 1), 0x800000), fill * 20)
                << kind << " at " << p;
            EXPECT_EQ(CountIn(bmp.get(), TRect(0, 0, g->Width(), 1), clBlack), g->Width()) << kind << " at " << p;
        }
        delete g;
    }
}

TEST_F(GaugeTest, TextShowsThePercentageWithTheSuffix)
{
    auto *g = NewGauge(gkText, 120, 30);
    g->SetProgress(47);
    EXPECT_EQ(g->Text(), "47%");
    g->SetSuffix("");
    EXPECT_EQ(g->Text(), "47");
    g->SetSuffix(" done");
    EXPECT_EQ(g->Text(), "47 done");
    // Unskinned the suffix shows too: a longer text darkens more pixels.
    g->SkinData()->SetSkinSection("NOSUCHSECTION");
    g->SetShowText(true);
    g->SetSuffix("");
    Settle();
    auto shortText = ControlBmp(g);
    g->SetSuffix(" done");
    Settle();
    auto longText = ControlBmp(g);
    const TRect inside(1, 1, 119, 29);
    EXPECT_LT(CountIn(longText.get(), inside, clWhite), CountIn(shortText.get(), inside, clWhite));
}

TEST_F(GaugeTest, ProgressRulesAndRangeErrors)
{
    auto *g = NewGauge(gkHorizontalBar, 200, 20);
    int changes = 0;
    struct Counter : TObject {
        int *n;
        void Changed(TObject *) { ++*n; }
    } counter;
    counter.n = &changes;
    g->OnChange = TNotifyEvent(&counter, &Counter::Changed);
    g->SetMaxValue(1000);
    g->SetProgress(470);
    EXPECT_EQ(changes, 1);
    g->SetProgress(470); // the same value: nothing
    EXPECT_EQ(changes, 1);
    Settle();
    g->SetProgress(471); // the same percentage: OnChange, no new face
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(g->SkinData()->BGChanged);
    g->SetProgress(5000); // clamped
    EXPECT_EQ(g->Progress(), 1000);
    EXPECT_THROW(g->SetMinValue(1001), EInvalidOperation);
    EXPECT_THROW(g->SetMaxValue(-1), EInvalidOperation);
    EXPECT_EQ(g->MinValue(), 0);
    EXPECT_EQ(g->MaxValue(), 1000);
    g->SetMinValue(600);
    g->SetMaxValue(600);
    EXPECT_EQ(g->Progress(), 600);
    EXPECT_EQ(g->PercentDone(), 0);
}

} // namespace
