// The scroll box: ranges from its children, scrolled by its skinned bars
// under real mouse input and by ScrollInView, its children painted once
// each at their new places, the frame painted from the cache and the
// children's background taken at the frame's offset, BorderWidth kept
// inside the client area (the face in place on screen and in print), its
// answer that it is updating while its face is stale, and its own
// background again once it has lost its skin.
#include <gtest/gtest.h>

#include <vector>
#include "BarsTestSupport.h"
#include "sPanel.h"
#include "sScrollBox.h"

using namespace bars;

namespace {

// Counts the WM_PAINT messages one control gets.
class PaintCounter : public TObject {
public:
    explicit PaintCounter(TControl *Control) { hook_.Install(Control, TWndMethod(this, &PaintCounter::Proc)); }
    int count = 0;

private:
    void Proc(TMessage &Message)
    {
        if (Message.Msg == WM_PAINT)
            ++count;
        hook_.CallNext(Message);
    }
    TControlHook hook_;
};

class ScrollBoxTest : public BarsSuite {
protected:
    // A 200 x 150 box holding Count panels 40 high, one under the other,
    // each a shade of its own.
    TsScrollBox *NewBox(int Count)
    {
        auto *box = Add<TsScrollBox>(20, 20, 200, 150);
        box->SetBorderStyle(bsNone);
        for (int i = 0; i < Count; ++i) {
            auto *p = Add<TsPanel>(10, i * 40, 150, 40, box);
            p->SetCaption("");
            panels_.push_back(p);
        }
        Settle();
        return box;
    }
    std::vector<TsPanel *> panels_;
};

TEST_F(ScrollBoxTest, TheRangeFollowsTheChildren)
{
    auto *box = NewBox(20);
    EXPECT_EQ(box->VertScrollBar()->Range(), 800);
    EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(box->HorzScrollBar()->IsScrollBarVisible());
    ASSERT_NE(box->ScrollWnd(), nullptr);
    // Fewer children than the box shows: no bar.
    for (int i = 19; i >= 3; --i)
        delete panels_[i];
    PumpFor(20);
    EXPECT_EQ(box->VertScrollBar()->Range(), 120);
    EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
}

TEST_F(ScrollBoxTest, ScrollInViewMovesEveryChildAndRepaintsEachOnce)
{
    auto *box = NewBox(20);
    std::vector<std::unique_ptr<PaintCounter>> counters;
    for (TsPanel *p : panels_)
        counters.push_back(std::make_unique<PaintCounter>(p));
    int before = 0, after = 0;
    struct Order : TObject {
        int *before, *after, n = 0;
        void Before(TObject *) { *before = ++n; }
        void After(TObject *) { *after = ++n; }
    } order;
    order.before = &before;
    order.after = &after;
    box->OnBeforeScroll = TNotifyEvent(&order, &Order::Before);
    box->OnAfterScroll = TNotifyEvent(&order, &Order::After);

    box->ScrollInView(panels_[10]); // 400..440 below a 150-high client area
    const int pos = box->VertScrollBar()->Position();
    EXPECT_EQ(pos, 440 - box->ClientHeight());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 2);
    PumpFor(30);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(panels_[i]->Top(), i * 40 - pos) << i;
        const bool shown = panels_[i]->Top() + 40 > 0 && panels_[i]->Top() < box->ClientHeight();
        // The scroll repaints what shows, once each.
        if (shown) {
            EXPECT_EQ(counters[i]->count, 1) << i;
        }
    }
    // The last child shows at its new place.
    EXPECT_EQ(ClientPixel(box->Handle(), 80, panels_[10]->Top() + 20), COLORREF(PanelColor));
    // Already in view: nothing moves.
    box->ScrollInView(panels_[10]);
    EXPECT_EQ(box->VertScrollBar()->Position(), pos);
    box->ScrollInView(panels_[0]);
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
}

TEST_F(ScrollBoxTest, TheSkinnedBarScrollsTheBox)
{
    auto *box = NewBox(20);
    ASSERT_NE(box->ScrollWnd(), nullptr);
    TRect bar;
    EK_GetVScrollRect(box->ScrollWnd(), box->Handle(), bar);
    ASSERT_GT(bar.Height(), 40);
    // A click on the down arrow: one line; on the track below the thumb: one page.
    MouseClick(box, 0, 0); // focus the form's box area first
    const TPoint arrow(bar.Left + bar.Width() / 2, bar.Bottom - 4);
    MouseMoveToScreen(arrow.X, arrow.Y);
    PumpFor(10);
    QueueDrag({arrow});
    PumpUntil([&] { return box->VertScrollBar()->Position() > 0; }, 1000);
    PumpFor(30);
    EXPECT_EQ(box->VertScrollBar()->Position(), box->VertScrollBar()->Increment());
    EXPECT_EQ(panels_[1]->Top(), 40 - box->VertScrollBar()->Increment());
    SaveWindowPng(form_->Handle(), "bars_scrollbox_scrolled");
    box->VertScrollBar()->SetPosition(100000);
    EXPECT_EQ(box->VertScrollBar()->Position(), 800 - box->ClientHeight());
}

TEST_F(ScrollBoxTest, FrameAndChildBackgroundComeFromTheCache)
{
    auto *box = Add<TsScrollBox>(20, 20, 200, 150);
    box->SetBorderWidth(3);
    Settle();
    EXPECT_EQ(box->FrameWidth(), 2) << "BorderWidth lies inside the client area";
    // The children's background lies at the frame's offset in the cache.
    GlobalCacheInfo = TCacheInfo{};
    SendAMessage(box, EK_GETCACHE);
    EXPECT_TRUE(GlobalCacheInfo.Ready);
    EXPECT_EQ(GlobalCacheInfo.X, 2);
    EXPECT_EQ(GlobalCacheInfo.Y, 2);
    auto bmp = WindowBmp(box->Handle());
    EXPECT_EQ(PixelColor(bmp.get(), 2, 2), BoxColor);
    EXPECT_EQ(PixelColor(bmp.get(), 100, 75), BoxColor);
    box->SetBorderStyle(bsNone);
    box->SetBorderWidth(0);
    Settle();
    EXPECT_EQ(box->FrameWidth(), 0);
    EXPECT_EQ(box->ClientWidth(), 200);
}

// BorderWidth stays inside the client area, as the framework keeps it (the
// inset of aligned children): the frame is the border's alone, the screen
// shows every pixel of the face where it was painted, and a print equals the
// screen. The face has many colours, so that a face out of place shows.
TEST_F(ScrollBoxTest, BorderWidthLeavesTheFaceInPlaceOnScreenAndInPrint)
{
    for (const int borderWidth : {0, 4}) {
        SCOPED_TRACE(borderWidth);
        auto *box = Add<TsScrollBox>(20, 20, 200, 150);
        box->SkinData()->SetSkinSection("PATCHWORK");
        box->SetBorderWidth(borderWidth);
        Settle();
        EXPECT_EQ(box->FrameWidth(), 2);
        ASSERT_EQ(box->ClientWidth(), 196);
        ExpectFaceInPlaceAndPrintedAsShown(box, box->SkinData()->FCacheBmp.get(), TRect(),
                                           "bars_scrollbox_border_" + std::to_string(borderWidth));
        delete box;
    }
}

TEST_F(ScrollBoxTest, AStaleFaceIsReportedAsUpdating)
{
    auto *box = NewBox(2);
    // Painted: children may paint.
    EXPECT_EQ(SendAMessage(box, EK_ISUPDATING), 0);
    box->SkinData()->BGChanged = true;
    EXPECT_NE(SendAMessage(box, EK_ISUPDATING), 0);
    Settle();
    EXPECT_EQ(SendAMessage(box, EK_ISUPDATING), 0);
}

// A box that showed its parent's background while skinned paints its own
// again once it has lost its skin (visual styles are on under Wine).
TEST_F(ScrollBoxTest, LosingItsSkinTheBoxNoLongerShowsItsParentsBackground)
{
    auto *box = Add<TsScrollBox>(20, 20, 200, 150);
    TControlStyle style = box->ControlStyle();
    style.Include(csParentBackground);
    box->SetControlStyle(style);
    Settle();
    ASSERT_TRUE(ThemesEnabled());
    ASSERT_TRUE(box->ShowsParentBackground());
    // A section the skin does not have takes the skin away from the box.
    box->SkinData()->SetSkinSection("NO SUCH SECTION");
    ASSERT_FALSE(box->SkinData()->Skinned(true));
    EXPECT_FALSE(box->ControlStyle().Contains(csParentBackground));
    EXPECT_FALSE(box->ShowsParentBackground());
    Settle();
    EXPECT_EQ(ClientPixel(box->Handle(), 100, 75), COLORREF(ColorToRGB(box->Color())));
}

} // namespace
