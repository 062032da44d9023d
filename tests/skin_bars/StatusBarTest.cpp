// The status bar: where its panels lie, texts in their panels (shortened to
// fit), an owner-drawn panel drawn by the program into the face, the simple
// mode over the whole bar, and a change of text reaching the screen.
#include <gtest/gtest.h>

#include "BarsTestSupport.h"
#include "sStatusBar.h"

using namespace bars;

namespace {

constexpr TColor Drawn = 0x3060C0;

class StatusBarTest : public BarsSuite {
protected:
    TsStatusBar *NewBar()
    {
        auto *bar = new TsStatusBar(form_.get());
        bar->AfterConstruction();
        bar->SetParent(form_.get());
        bar->SetSizeGrip(false);
        for (int w : {50, 60, 70})
            bar->Panels()->Add()->SetWidth(w);
        bar->SetWidth(300);
        return bar;
    }
    struct Painter : TObject {
        int calls = 0;
        TRect rect;
        void Draw(TStatusBar *Bar, TStatusPanel *, const TRect &R)
        {
            ++calls;
            rect = R;
            Bar->Canvas()->Brush()->SetColor(Drawn);
            Bar->Canvas()->FillRect(R);
        }
    };
};

TEST_F(StatusBarTest, PanelsLieSideBySideTheLastToTheEnd)
{
    auto *bar = NewBar();
    ASSERT_EQ(bar->Width(), form_->ClientWidth()); // aligned to the bottom
    const int w = bar->Width(), h = bar->Height();
    EXPECT_EQ(bar->PanelRect(0), TRect(0, 0, 51, h));
    EXPECT_EQ(bar->PanelRect(1), TRect(51, 0, 112, h));
    EXPECT_EQ(bar->PanelRect(2), TRect(112, 0, w, h));
    // The window's own parts end where the widths add up.
    const std::vector<int> edges = bar->PanelEdges();
    EXPECT_EQ(edges, (std::vector<int>{50, 110, -1}));
}

TEST_F(StatusBarTest, TextsOwnerDrawingAndSimpleMode)
{
    auto *bar = NewBar();
    Painter painter;
    bar->OnDrawPanel = TDrawPanelEvent(&painter, &Painter::Draw);
    bar->Panels()->Items(0)->SetText("Ready");
    bar->Panels()->Items(1)->SetText("A text far wider than its panel of sixty pixels");
    bar->Panels()->Items(2)->SetStyle(psOwnerDraw);
    Settle();
    auto bmp = WindowBmp(bar->Handle());
    const int h = bar->Height();
    // Text in the first two panels (black), the third one the program's.
    EXPECT_GT(CountIn(bmp.get(), TRect(1, 1, 50, h - 1), clBlack), 10);
    EXPECT_GT(CountIn(bmp.get(), TRect(52, 1, 111, h - 1), clBlack), 10);
    // The long text is cut inside its panel: the next one shows no text.
    EXPECT_EQ(CountIn(bmp.get(), TRect(107, 1, 112, h - 1), clBlack), 0);
    EXPECT_GT(painter.calls, 0);
    EXPECT_GT(CountIn(bmp.get(), TRect(114, 2, 280, h - 2), Drawn), 100);
    EXPECT_GT(CountIn(bmp.get(), TRect(0, 0, bar->Width(), h), StatusColor), 100);
    SaveWindowPng(bar->Handle(), "bars_statusbar_panels");

    // A new text reaches the screen.
    const int before = CountIn(bmp.get(), TRect(1, 1, 50, h - 1), clBlack);
    bar->Panels()->Items(0)->SetText("");
    PumpFor(30);
    bmp = WindowBmp(bar->Handle());
    EXPECT_LT(CountIn(bmp.get(), TRect(1, 1, 50, h - 1), clBlack), before);

    // Simple mode: one text over the whole bar, no owner-drawn panel.
    bar->SetSimpleText("All of it");
    bar->SetSimplePanel(true);
    Settle();
    bmp = WindowBmp(bar->Handle());
    EXPECT_EQ(CountIn(bmp.get(), TRect(0, 0, bar->Width(), h), Drawn), 0);
    EXPECT_GT(CountIn(bmp.get(), TRect(0, 0, 80, h), clBlack), 10);
    SaveWindowPng(bar->Handle(), "bars_statusbar_simple");
}

} // namespace
