// The family in each skin the program ships, saved as
// test-output/bars_<skin>.png for a person to look at: a status bar with
// text, owner-drawn and grip panels, a tool bar with images, captions, a
// separator, a check and a drop-down button, splitters between aligned panels, a
// scroll box scrolled part way, gauges of every kind.
#include <vector>
#include <gtest/gtest.h>

#include "BarsTestSupport.h"
#include "GalleryShots.h"
#include "sButton.h"
#include "sGauge.h"
#include "sPanel.h"
#include "sScrollBox.h"
#include "sSplitter.h"
#include "sStatusBar.h"
#include "sToolBar.h"

using namespace bars;

namespace {

// Makes a T with Parent both as the constructor's argument and as its parent control.
// AfterConstruction is called by hand, and the bounds are set before the parent, so the control
// already has its place when it joins the parent.
template <class T> T *Place(TWinControl *Parent, int X, int Y, int W, int H)
{
    auto *c = new T(Parent);
    c->AfterConstruction();
    c->SetBounds(X, Y, W, H);
    c->SetParent(Parent);
    return c;
}

// The handler behind the owner-drawn panel. The square's side comes from the panel's height, not
// its width: in a rectangle 20 high it is 16 by 16, 2 pixels in from the left, top and bottom,
// however wide the panel is.
struct Swatch : TObject {
    void Draw(TStatusBar *Bar, TStatusPanel *Panel, const TRect &R)
    {
        Bar->Canvas()->Brush()->SetColor(TColor(0x3080E0));
        Bar->Canvas()->FillRect(TRect(R.Left + 2, R.Top + 2, R.Left + R.Height() - 2, R.Bottom - 2));
    }
};

TEST(BarsGallery, EachShippedSkin)
{
    // The application object and the swatch are declared ahead of the gallery call because the
    // status bars built inside it hold an event that points at the swatch.
    PrivateApplication app;
    Swatch swatch;
    gallery::EachShippedSkin("bars", 560, 420, [&](gallery::GalleryShot &Shot) {
        TForm *f = Shot.Form();
        auto *status = Place<TsStatusBar>(f, 0, 0, 560, 20);
        for (const char *text : {"Ready", "Owner-drawn", "A text too long for its panel"})
            status->Panels()->Add()->SetText(text);
        status->Panels()->Items(0)->SetWidth(100);
        status->Panels()->Items(1)->SetStyle(psOwnerDraw);
        status->Panels()->Items(1)->SetWidth(110);
        status->Panels()->Items(2)->SetWidth(120);
        // The fourth panel is the last one and is given no width of its own, unlike the three
        // before it.
        status->Panels()->Add()->SetText("Grip");
        status->OnDrawPanel = TDrawPanelEvent(&swatch, &Swatch::Draw);
        auto *tools = Place<TsToolBar>(f, 0, 0, 560, 30);
        tools->SetShowCaptions(true);
        tools->SetList(true);
        auto *images = new TImageList(f);
        images->SetSize(16, 16);
        for (TColor c : {TColor(0x30A030), TColor(0x2080E0), TColor(0x2030C0)}) {
            // Each glyph is a 10 by 10 square on a clFuchsia ground, leaving a 3-pixel margin in
            // that colour. The margin is what the count near the end of the test looks for on
            // screen.
            auto glyph = MakeBmp(16, 16);
            FillColor(glyph.get(), clFuchsia);
            glyph->Canvas()->Brush()->SetColor(c);
            glyph->Canvas()->FillRect(TRect(3, 3, 13, 13));
            images->Add(glyph.get(), nullptr);
        }
        tools->SetImages(images);
        int left = 0;
        for (TToolButtonStyle style : {tbsButton, tbsSeparator, tbsCheck, tbsDropDown, tbsButton}) {
            auto *b = new TToolButton(f);
            b->AfterConstruction();
            // Left grows by 50 per button (50, 100, ... 250) and is set before the parent. It also
            // serves as the loop's counter for the image index.
            b->SetLeft(left += 50);
            b->SetStyle(style);
            // The list holds three images, so an index past 2 falls back to 0: lefts 50 to 250
            // give 0, 1, 2, 0, 0.
            b->SetImageIndex(left / 50 - 1 < 3 ? left / 50 - 1 : 0);
            b->SetCaption(style == tbsSeparator ? "" : style == tbsCheck ? "Checked" : "Tool");
            b->SetParent(tools);
            if (style == tbsCheck)
                b->SetDown(true);
        }
        // The last button is a plain one, so the picture holds the same style both enabled and
        // disabled.
        tools->Buttons(tools->ButtonCount() - 1)->SetEnabled(false);
        auto *side = Place<TsPanel>(f, 0, 0, 170, 100);
        side->SetAlign(alLeft);
        side->SetCaption("");
        // The left edge of 170 equals the side panel's width, which puts the splitter to the right
        // of that panel among the controls aligned left. The top splitter follows the same pattern
        // with 60, the top panel's height.
        auto *splitter = Place<TsSplitter>(f, 170, 0, 6, 100);
        splitter->SetAlign(alLeft);
        auto *top = Place<TsPanel>(f, 176, 0, 300, 60);
        top->SetAlign(alTop);
        top->SetCaption("A top panel");
        auto *topSplitter = Place<TsSplitter>(f, 176, 60, 300, 6);
        topSplitter->SetAlign(alTop);
        auto *rest = Place<TsPanel>(f, 176, 66, 300, 200);
        rest->SetAlign(alClient);
        rest->SetCaption("");
        // The content overflows the box both ways: the buttons reach x = 178 in a box 150 wide,
        // and the tenth ends at 8 + 9 * 32 + 26 = 322 in a height of 200.
        auto *box = Place<TsScrollBox>(side, 8, 8, 150, 200);
        for (int i = 0; i < 10; ++i) {
            auto *b = Place<TsButton>(box, 8, 8 + i * 32, 170, 26);
            b->SetCaption("Button in the box " + IntToStr(i + 1));
        }
        int y = 8;
        std::vector<TsGauge *> bars;
        // An empty, a partly filled and a full bar at y = 8, 38 and 68. This leaves y at 98 for
        // the disabled gauge below, which ends at 120, clear of the pie at 130.
        for (int p : {0, 33, 100}) {
            bars.push_back(Place<TsGauge>(rest, 8, y, 220, 22));
            bars.back()->SetProgress(p);
            y += 30;
        }
        auto *disabled = Place<TsGauge>(rest, 8, y, 220, 22);
        disabled->SetEnabled(false);
        for (int i = 0; i < 3; ++i) {
            auto *v = Place<TsGauge>(rest, 240 + i * 30, 8, 22, 110);
            v->SetKind(gkVerticalBar);
            v->SetProgress(30 * (i + 1));
        }
        auto *pie = Place<TsGauge>(rest, 8, 130, 70, 70);
        pie->SetKind(gkPie);
        pie->SetProgress(65);
        auto *needle = Place<TsGauge>(rest, 90, 130, 100, 60);
        needle->SetKind(gkNeedle);
        needle->SetProgress(30);
        auto *text = Place<TsGauge>(rest, 200, 140, 80, 26);
        text->SetKind(gkText);
        gallery::Settle(f->Handle());
        // Scrolled only once the form has settled, then settled again before the picture is read.
        // At 50 the first button (8 to 34) is out of view and the second (40 to 66) is cut by the
        // top edge.
        box->VertScrollBar()->SetPosition(50);
        gallery::Settle(f->Handle());
        // No key colour reaches the screen.
        auto bmp = WindowBmp(f->Handle());
        EXPECT_EQ(CountIn(bmp.get(), TRect(0, 0, bmp->Width(), bmp->Height()), clFuchsia), 0) << Shot.Skin();
        // A step of a gauge paints over the skin's masks and gradients what a
        // whole repaint paints (and ends where the picture had it).
        ExpectStepsPaintAsAWhole(bars[0], {1, 50, 99, 100, 37, 0}, Shot.Skin() + " bar");
        // 66 is a single step up from the pie's 65, 100 closes the circle, and 65 takes it back
        // down, so growing and shrinking sectors are both compared.
        ExpectStepsPaintAsAWhole(pie, {66, 100, 65}, Shot.Skin() + " pie");
    });
}

} // namespace
