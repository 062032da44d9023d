// The panels and the container half of the skinned controls on real
// windows: windowless children painted on a container's face, the answer to
// a child's EK_GETCACHE, the skin news reaching every control once through
// nested containers, the drag bar moving its form under real mouse input
// and hearing the application's activation, the colours panel's cells and
// selection at its edges and its own drawing at every paint, the grip's
// source rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChecksTestSupport.h"
#include "FormReader.h"
#include "sGroupBox.h"
#include "sLabel.h"
#include "sPanel.h"

using namespace checks;

namespace {

class PanelTest : public ChecksSuite {};

TEST(PanelGeometry, CaptionInset)
{
    EXPECT_EQ(PanelTextInset(2, 1, bvNone, bvRaised), 3);
    EXPECT_EQ(PanelTextInset(0, 2, bvLowered, bvRaised), 4);
    EXPECT_EQ(PanelTextInset(1, 3, bvNone, bvNone), 1);
}

TEST(PanelGeometry, GripSourceIsClippedToTheImage)
{
    struct Case {
        int x, y;
        TRect expected;
    } cases[] = {
        {0, 0, TRect(80, 30, 100, 50)},
        {2, 3, TRect(82, 33, 100, 50)},   // past the right and bottom edges: cut there
        {-90, -40, TRect(0, 0, 10, 10)},  // past the left and top edges: cut there
        {-200, 0, TRect(0, 0, 0, 0)},     // nothing inside
    };
    for (const Case &c : cases)
        EXPECT_EQ(GripSourceRect(100, 50, 20, 20, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(PanelTest, AWindowlessChildIsPaintedOnTheFace)
{
    auto *panel = Add<TsPanel>(20, 20, 200, 80);
    panel->SetCaption("");
    auto *label = new TsLabel(form_.get());
    label->AfterConstruction();
    label->SetBounds(10, 10, 120, 20);
    label->SetCaption("WWWWWWWW");
    label->SetParent(panel);
    Settle();
    auto shot = WindowBmp(panel->Handle());
    SaveScaledPng(shot.get(), "checks_panel_label", 2);
    const TRect text(10, 10, 130, 30);
    EXPECT_GT(text.Width() * text.Height() - CountIn(shot.get(), text, PanelColor), 20);
    EXPECT_EQ(PixelColor(shot.get(), 180, 60), PanelColor);
    EXPECT_EQ(CountIn(shot.get(), TRect(140, 0, 200, 80), clBlack), 0);
}

TEST_F(PanelTest, AContainerAnswersItsChildrenWithItsFace)
{
    auto *panel = Add<TsPanel>(20, 20, 200, 80);
    auto *box = Add<TsGroupBox>(20, 120, 200, 80);
    Settle();
    for (TWinControl *c : {static_cast<TWinControl *>(panel), static_cast<TWinControl *>(box)}) {
        GlobalCacheInfo.Ready = false;
        SendAMessage(c->Handle(), EK_GETCACHE, 0);
        ASSERT_TRUE(GlobalCacheInfo.Ready);
        EXPECT_EQ(GlobalCacheInfo.Bmp, SkinDataOf(c)->FCacheBmp.get());
        EXPECT_EQ(GlobalCacheInfo.X, 0);
        EXPECT_EQ(GlobalCacheInfo.Y, 0);
        // A stale face answers that it is updating; a fresh one does not.
        EXPECT_EQ(SendAMessage(c->Handle(), EK_ISUPDATING, 0), 0);
        SkinDataOf(c)->BGChanged = true;
        EXPECT_EQ(SendAMessage(c->Handle(), EK_ISUPDATING, 0), 1);
    }
}

TEST_F(PanelTest, SkinNewsReachEveryControlOnceThroughNestedContainers)
{
    auto *box = Add<TsGroupBox>(10, 10, 300, 200);
    auto *panel = Add<TsPanel>(10, 30, 200, 120, box);
    auto *probe = new state::TProbeControl(form_.get());
    probe->SetParent(panel);
    auto *direct = new state::TProbeControl(form_.get());
    direct->SetParent(box);
    Settle();
    probe->seen.clear();
    direct->seen.clear();
    for (int command : {EK_NEWSKIN, EK_REFRESH}) {
        TMessage m = VornicMessage(command, reinterpret_cast<LPARAM>(manager_));
        VornicBroadCast(form_.get(), m);
    }
    EXPECT_EQ(probe->seen, (state::Commands{EK_NEWSKIN, EK_REFRESH}));
    EXPECT_EQ(direct->seen, (state::Commands{EK_NEWSKIN, EK_REFRESH}));
    // Another manager's news are passed on too: the children decide.
    probe->seen.clear();
    TMessage other = VornicMessage(EK_REFRESH, 12345);
    VornicBroadCast(form_.get(), other);
    EXPECT_EQ(probe->seen, (state::Commands{EK_REFRESH}));
}

TEST_F(PanelTest, OnPaintDrawsOnTheSkinnedFace)
{
    auto *panel = Add<TsPanel>(20, 20, 200, 80);
    panel->SetCaption("");
    struct Painter {
        void Paint(TObject *, TCanvas *Canvas)
        {
            Canvas->Brush()->SetColor(TColor(0x3050A0));
            Canvas->FillRect(TRect(40, 20, 60, 40));
        }
    } painter;
    panel->OnPaint = TPaintEvent(&painter, &Painter::Paint);
    panel->SkinData()->Invalidate();
    Settle();
    auto shot = WindowBmp(panel->Handle());
    EXPECT_EQ(CountIn(shot.get(), TRect(40, 20, 60, 40), TColor(0x3050A0)), 400);
    EXPECT_EQ(PixelColor(shot.get(), 150, 60), PanelColor);
}

TEST_F(PanelTest, TheDragBarMovesItsFormWithTheMouse)
{
    auto *bar = new TsDragBar(form_.get());
    bar->AfterConstruction();
    bar->SetCaption("Drag me");
    bar->SetParent(form_.get());
    Settle();
    ASSERT_EQ(bar->Align(), alTop);
    const TPoint before(form_->Left(), form_->Top());
    MouseMoveTo(bar, 60, 10);
    PumpFor(20);
    // The press starts the system's move loop, which reads the rest of the
    // input itself: all of it is queued before the press is handled.
    const TPoint at = bar->ClientToScreen(TPoint(60, 10));
    QueueDrag({TPoint(at.X + 20, at.Y + 10), TPoint(at.X + 40, at.Y + 30)});
    ASSERT_TRUE(PumpUntil([&] {
        RECT r;
        GetWindowRect(form_->Handle(), &r);
        return r.left == before.X + 40 && r.top == before.Y + 30;
    }));
}

TEST_F(PanelTest, TheDragBarDragsTheFormItWasReadOn)
{
    auto form = state::NewForm();
    ReadComponentText(form.get(), "object Form1: TForm\n"
                                  "  object Holder: TsPanel\n"
                                  "    object Bar: TsDragBar\n"
                                  "    end\n"
                                  "  end\n"
                                  "end\n");
    auto *bar = dynamic_cast<TsDragBar *>(form->FindComponent("Bar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->DraggedControl(), form.get());
}

TEST_F(PanelTest, TheDragBarHearsTheApplicationsActivation)
{
    auto *holder = Add<TsPanel>(0, 40, 300, 60);
    auto *bar = new TsDragBar(form_.get());
    bar->AfterConstruction();
    bar->SetParent(holder);
    SendMessageA(form_->Handle(), WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(bar->Color(), clInactiveCaption);
    EXPECT_EQ(bar->Font()->Color(), clInactiveCaptionText);
    SendMessageA(form_->Handle(), WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(bar->Color(), clActiveCaption);
    EXPECT_EQ(bar->Font()->Color(), clCaptionText);
}

TEST(ColorLines, HexadecimalFirstWord)
{
    struct Case {
        const char *line;
        TColor color;
    } cases[] = {
        {"8080FF", TColor(0xFF8080)},
        {"FF0000 red", TColor(0x0000FF)},
        {"00ff00", TColor(0x00FF00)},
        {"0000FFH", TColor(0xFF0000)},
        {"12345G", TColor(0)},
        {"", TColor(0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColorOfLine(c.line), c.color) << c.line;
}

TEST_F(PanelTest, TheColoursPanelGrowsItsListAndSelectsAtItsEdges)
{
    auto *colors = Add<TsColorsPanel>(10, 10, 240, 200);
    colors->SetColCount(8);
    colors->SetRowCount(6);
    TStringList sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.Add("102030");
    colors->SetColors(&sixteen);
    // 48 cells: the 32 missing lines become white ones.
    ASSERT_EQ(colors->Cells().size(), 48u);
    EXPECT_EQ(colors->Count(), 48);
    EXPECT_EQ(colors->Colors()->Strings(47), "FFFFFF");
    EXPECT_EQ(colors->Cells()[47].Color, clWhite);
    EXPECT_EQ(colors->ColorValue(), clWhite);
    int changes = 0;
    struct Counter {
        int &n;
        void Changed(TObject *) { ++n; }
    } counter{changes};
    colors->OnChange = TNotifyEvent(&counter, &Counter::Changed);
    colors->SetItemIndex(47);
    EXPECT_EQ(colors->ItemIndex(), 47);
    EXPECT_TRUE(colors->Cells()[47].Selected);
    // Past the end: no cell is written, none is selected.
    colors->SetItemIndex(48);
    EXPECT_EQ(colors->ItemIndex(), -1);
    colors->SetItemIndex(1000);
    EXPECT_EQ(colors->ItemIndex(), -1);
    EXPECT_EQ(changes, 2);
    colors->SetItemIndex(-1);
    EXPECT_EQ(changes, 2);
    // A click within the margin of the first cell, between two cells, and
    // one far from every cell.
    const TRect first = colors->Cells()[0].R;
    EXPECT_EQ(colors->GetItemByCoord(TPoint(first.Right + 2, first.Top)), 0);
    EXPECT_EQ(colors->GetItemByCoord(TPoint(first.Left - 6, first.Top - 6)), 0);
    EXPECT_EQ(colors->GetItemByCoord(TPoint(first.Left - 7, first.Top)), -1);
    const TRect last = colors->Cells()[47].R;
    EXPECT_EQ(colors->GetItemByCoord(TPoint(last.Right + 5, last.Bottom + 5)), 47);
    Settle();
    MouseClick(colors, last.Left + 3, last.Top + 3);
    ASSERT_TRUE(PumpUntil([&] { return colors->ItemIndex() == 47; }));
    PumpFor(20);
    // The selection's frames: white, then black, outside the cell.
    auto shot = WindowBmp(colors->Handle());
    EXPECT_EQ(PixelColor(shot.get(), last.Left - 1, last.Top + 5), clWhite);
    EXPECT_EQ(PixelColor(shot.get(), last.Left - 2, last.Top + 5), clBlack);
    EXPECT_EQ(PixelColor(shot.get(), first.Left + 3, first.Top + 3), TColor(0x302010));
    MouseClick(colors, colors->Width() - 2, colors->Height() - 2);
    ASSERT_TRUE(PumpUntil([&] { return colors->ItemIndex() == -1; }));
}

// A colours panel that draws its own face draws at every paint, not only
// when its face is built anew: what it draws now reaches the screen.
TEST_F(PanelTest, TheColoursPanelsOnPaintRunsAtEveryPaint)
{
    auto *colors = Add<TsColorsPanel>(10, 10, 200, 80);
    struct Painter {
        TColor colour = TColor(0x3050A0);
        int calls = 0;
        void Paint(TObject *, TCanvas *Canvas)
        {
            ++calls;
            Canvas->Brush()->SetColor(colour);
            Canvas->FillRect(TRect(40, 20, 60, 40));
        }
    } painter;
    colors->OnPaint = TPaintEvent(&painter, &Painter::Paint);
    colors->SkinData()->Invalidate();
    Settle();
    auto shot = WindowBmp(colors->Handle());
    EXPECT_EQ(CountIn(shot.get(), TRect(40, 20, 60, 40), painter.colour), 400);
    for (TColor next : {TColor(0x20A020), TColor(0xA02020)}) {
        const int before = painter.calls;
        painter.colour = next;
        // A repaint with the face as it is.
        ASSERT_FALSE(colors->SkinData()->BGChanged);
        colors->Invalidate();
        colors->Update();
        EXPECT_GT(painter.calls, before);
        shot = WindowBmp(colors->Handle());
        EXPECT_EQ(CountIn(shot.get(), TRect(40, 20, 60, 40), next), 400);
    }
}

// Set from code, the grid's counts stop at the largest grid and its cells'
// edges at what a rectangle counts, however large the sizes and margins.
TEST_F(PanelTest, TheColoursPanelsGridHoldsAtExtremeSettings)
{
    auto *colors = Add<TsColorsPanel>(10, 10, 240, 200);
    colors->SetColCount(2147483647);
    colors->SetRowCount(2);
    EXPECT_EQ(colors->Cells().size(), std::size_t(2 * MaxColorGridSide));
    colors->SetColCount(3);
    colors->SetItemWidth(2147483647);
    colors->SetItemMargin(2147483647);
    ASSERT_EQ(colors->Cells().size(), 6u);
    EXPECT_EQ(colors->Cells()[0].R.Left, 2147483647);
    EXPECT_EQ(colors->Cells()[2].R.Right, 2147483647);
    colors->SetItemMargin(-2147483647 - 1);
    colors->SetItemHeight(-2147483647 - 1);
    EXPECT_EQ(colors->Cells()[5].R.Top, -2147483647 - 1);
    colors->SetItemIndex(5);
    EXPECT_EQ(colors->ItemIndex(), 5);
    colors->Repaint();
    PumpFor(20);
}

} // namespace
