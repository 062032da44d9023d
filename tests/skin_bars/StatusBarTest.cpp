// The status bar: where its panels lie, texts in their panels (shortened to
// fit), an owner-drawn panel drawn by the program into the face, the simple
// mode over the whole bar, a change of text reaching the screen, and the bar
// printed as the screen shows it, with and without a border.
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

// A status bar with a sunken edge around it: a non-client border of two
// pixels.
class TEdgedStatusBar : public TsStatusBar {
public:
    using TsStatusBar::TsStatusBar;
    void CreateParams(TCreateParams &Params) override
    {
        TsStatusBar::CreateParams(Params);
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
};

// Printed, the bar shows what the screen shows: the strips of a non-client
// border from its face, the face moved in by the border. BorderWidth, which
// this framework keeps inside the client area (the inset of aligned
// children), moves nothing.
TEST_F(StatusBarTest, PrintedAsTheScreenShowsItWithAndWithoutABorder)
{
    struct Case {
        int borderWidth;
        bool edge;
        int offset; // of the client area in the window
    } cases[] = {{0, false, 0}, {4, false, 0}, {0, true, 2}, {3, true, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.borderWidth) + (c.edge ? " edge" : ""));
        TsStatusBar *bar = c.edge ? new TEdgedStatusBar(form_.get()) : new TsStatusBar(form_.get());
        bar->AfterConstruction();
        bar->SetParent(form_.get());
        bar->SetSizeGrip(false);
        for (int w : {50, 60, 70})
            bar->Panels()->Add()->SetWidth(w);
        bar->SetBorderWidth(c.borderWidth);
        bar->Panels()->Items(0)->SetText("Ready");
        bar->Panels()->Items(1)->SetText("Printed");
        Settle();
        ASSERT_EQ(bar->ClientOffset(), TPoint(c.offset, c.offset));
        auto screen = WindowBmp(bar->Handle());
        const int w = screen->Width(), h = screen->Height();
        ASSERT_EQ(w, bar->Width());
        auto printed = MakeBmp(w, h);
        FillColor(printed.get(), clFuchsia);
        SendMessageA(bar->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed->Canvas()->Handle()),
                     PRF_CLIENT | PRF_NONCLIENT);
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differing += PixelColor(printed.get(), x, y) != PixelColor(screen.get(), x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(CountIn(printed.get(), TRect(0, 0, w, h), clFuchsia), 0) << "every pixel printed";
        EXPECT_GT(CountIn(printed.get(), TRect(0, 0, 50, h), clBlack), 10) << "the text is printed";
        // The face stands where the screen shows it: its edge strips, the
        // client area from the offset.
        TBitmap *face = bar->SkinData()->FCacheBmp.get();
        ASSERT_NE(face, nullptr);
        for (const TPoint p : {TPoint(0, 0), TPoint(w - 1, h - 1), TPoint(20, h / 2), TPoint(w - 5, 5)})
            EXPECT_EQ(PixelColor(printed.get(), p.X, p.Y), PixelColor(face, p.X, p.Y)) << p.X << "," << p.Y;
        SaveScaledPng(printed.get(), "bars_statusbar_printed_" + std::to_string(c.borderWidth) + (c.edge ? "_edge" : ""),
                      2);
        delete bar;
    }
}

} // namespace
