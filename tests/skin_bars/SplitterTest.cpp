// The splitter under real mouse input: the neighbour resized live
// (rsUpdate, the splitter pressed meanwhile) or at the release (rsPattern,
// never pressed), MinSize, AutoSnap collapsing a neighbour and a later drag
// opening it again, the application's hints off during a drag and back
// after it, and the hot look.
#include <functional>
#include <gtest/gtest.h>

#include "BarsTestSupport.h"
#include "sPanel.h"
#include "sSplitter.h"

using namespace bars;

namespace {

class SplitterTest : public BarsSuite {
protected:
    void SetUp() override
    {
        BarsSuite::SetUp();
        left_ = Add<TsPanel>(0, 0, 100, 100);
        left_->SetAlign(alLeft);
        left_->SetCaption("");
        splitter_ = new TsSplitter(form_.get());
        splitter_->AfterConstruction();
        splitter_->SetLeft(100);
        splitter_->SetAlign(alLeft);
        splitter_->SetParent(form_.get());
        auto *client = Add<TsPanel>(200, 0, 100, 100);
        client->SetAlign(alClient);
        client->SetCaption("");
        Settle();
    }
    // Drags the splitter by DX with real input and waits for the release.
    void DragBy(int DX)
    {
        const TPoint start = form_->ClientToScreen(TPoint(splitter_->Left() + 3, 150));
        MouseMoveToScreen(start.X, start.Y);
        PumpFor(10);
        QueueDrag({TPoint(start.X + DX / 2, start.Y), TPoint(start.X + DX, start.Y)});
        PumpUntil([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 1000);
        PumpFor(30);
    }
    // What a handler sees while the drag runs.
    struct Watch : TObject {
        TsSplitter *splitter = nullptr;
        int calls = 0;
        bool hintsOn = false;
        int state = -1;
        void CanResize(TObject *, int &, bool &)
        {
            ++calls;
            hintsOn = Application->ShowHint();
            state = splitter->CurrentState();
        }
    };

    TsPanel *left_ = nullptr;
    TsSplitter *splitter_ = nullptr;
};

TEST_F(SplitterTest, ADragResizesTheNeighbourInBothStyles)
{
    for (TResizeStyle style : {rsUpdate, rsPattern}) {
        splitter_->SetResizeStyle(style);
        left_->SetWidth(100);
        Settle();
        Watch watch;
        watch.splitter = splitter_;
        splitter_->OnCanResize = TCanResizeSplitEvent(&watch, &Watch::CanResize);
        Application->SetShowHint(true);
        DragBy(50);
        EXPECT_EQ(left_->Width(), 150) << style;
        EXPECT_EQ(splitter_->Left(), 150) << style;
        ASSERT_GT(watch.calls, 0) << style;
        // Hints are off while the button is down and back after.
        EXPECT_FALSE(watch.hintsOn) << style;
        EXPECT_TRUE(Application->ShowHint()) << style;
        // Only the live style shows the pressed face.
        EXPECT_EQ(watch.state == 2, style == rsUpdate) << style;
        EXPECT_FALSE(splitter_->Pressed());
    }
}

TEST_F(SplitterTest, MinSizeAndAutoSnap)
{
    splitter_->SetResizeStyle(rsUpdate);
    splitter_->SetMinSize(40);
    splitter_->SetAutoSnap(false);
    DragBy(-80);
    EXPECT_EQ(left_->Width(), 40);
    splitter_->SetAutoSnap(true);
    DragBy(-30);
    EXPECT_EQ(left_->Width(), 0);
    EXPECT_EQ(splitter_->Left(), 0);
    // The collapsed neighbour is found again and opened by the next drag.
    DragBy(90);
    EXPECT_EQ(left_->Width(), 90);
}

TEST_F(SplitterTest, OnlyTheCollapsedNeighbourIsMovedBack)
{
    // A collapsed panel on top of the form has nothing to do with a
    // splitter between left-aligned panels.
    auto *top = Add<TsPanel>(0, 0, 100, 0);
    top->SetAlign(alTop);
    top->SetHeight(0);
    const TRect before = top->BoundsRect();
    splitter_->SetResizeStyle(rsUpdate);
    DragBy(20);
    EXPECT_EQ(top->BoundsRect(), before);
    EXPECT_EQ(left_->Width(), 120);
}

TEST_F(SplitterTest, ASplitterTurnedToTheOtherAxisKeepsItsThickness)
{
    // How a program makes a splitter, and the thickness it then has
    // across its alignment.
    const struct {
        const char *name;
        TAlign align;
        std::function<TsSplitter *()> make;
        int thickness;
    } cases[] = {
        {"default width, then top", alTop,
         [this] {
             auto *s = new TsSplitter(form_.get());
             s->AfterConstruction();
             s->SetParent(form_.get());
             return s;
         },
         6},
        {"bounds of a top bar given first", alTop, [this] { return Add<TsSplitter>(0, 40, 300, 5); }, 5},
        {"aligned to the bottom before it has a parent", alBottom,
         [this] {
             auto *s = new TsSplitter(form_.get());
             s->AfterConstruction();
             s->SetAlign(alBottom);
             s->SetParent(form_.get());
             return s;
         },
         6},
        {"width changed while on the left", alBottom,
         [this] {
             auto *s = Add<TsSplitter>(0, 0, 6, 100);
             s->SetWidth(4);
             return s;
         },
         4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TsSplitter *s = c.make();
        s->SetAlign(c.align);
        EXPECT_EQ(s->Height(), c.thickness);
        EXPECT_EQ(s->Width(), form_->ClientWidth());
        EXPECT_EQ(s->Cursor(), crSizeNS);
        // And back to the left: as thick across as it was.
        s->SetAlign(alLeft);
        EXPECT_EQ(s->Width(), c.thickness);
        EXPECT_EQ(s->Height(), form_->ClientHeight());
        delete s;
    }
    // The left splitter of the suite was left where it was.
    EXPECT_EQ(splitter_->Width(), 6);
}

TEST_F(SplitterTest, AReleaseWithoutAPressLeavesTheHintsAlone)
{
    Application->SetShowHint(false);
    splitter_->MouseUp(mbLeft, TShiftState{}, 0, 0);
    EXPECT_FALSE(Application->ShowHint());
    Application->SetShowHint(true);
}

TEST_F(SplitterTest, TheSplitterTurnsHotUnderTheMouse)
{
    auto before = ControlBmp(splitter_);
    EXPECT_EQ(PixelColor(before.get(), 3, 50), SplitterColor);
    MouseMoveTo(form_.get(), splitter_->Left() + 3, 50);
    PumpUntil([&] { return PixelColor(ControlBmp(splitter_).get(), 3, 50) == SplitterHot; }, 1000);
    EXPECT_EQ(PixelColor(ControlBmp(splitter_).get(), 3, 50), SplitterHot);
    SaveWindowPng(form_->Handle(), "bars_splitter_hot");
}

// A hot splitter cools whenever the mouse leaves the window from it: straight
// out past the frame in one move (real input; the splitter at the window's
// left edge), or into a menu that opened over it and then away while the
// menu held the mouse; the splitter turns hot again when the mouse comes
// back.
TEST_F(SplitterTest, TheHotSplitterCoolsWhenTheMouseLeavesTheWindowFromIt)
{
    left_->SetWidth(0); // the splitter at the window's left edge
    Settle();
    ASSERT_EQ(splitter_->Left(), 0);
    const TPoint on = form_->ClientToScreen(TPoint(splitter_->Left() + 3, 60));
    const TPoint away(on.X - 60, on.Y);
    for (const bool throughAMenu : {false, true}) {
        SCOPED_TRACE(throughAMenu ? "through a menu" : "straight out");
        QueueMouseMove(on);
        ASSERT_TRUE(PumpUntil([&] { return splitter_->SkinData()->MouseAbove; }, 1000)) << "not hot";
        PumpFor(20);
        if (throughAMenu) {
            // The menu opens under the pointer; the pointer goes into it,
            // then out of the window while the menu holds the mouse, and
            // the menu closes there.
            HMENU menu = CreatePopupMenu();
            AppendMenuA(menu, MF_STRING, 1, "Keep the split");
            static TPoint path[2];
            static int step;
            path[0] = TPoint(on.X + 20, on.Y + 8);
            path[1] = away;
            step = 0;
            const UINT_PTR timer = SetTimer(nullptr, 0, 60, [](HWND, UINT, UINT_PTR, DWORD) {
                if (step < 2)
                    QueueMouseMove(path[step]);
                else if (step == 3)
                    EndMenu();
                ++step;
            });
            TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, on.X + 2, on.Y + 2, 0, form_->Handle(), nullptr);
            KillTimer(nullptr, timer);
            DestroyMenu(menu);
        } else {
            QueueMouseMove(away);
        }
        EXPECT_TRUE(PumpUntil([&] { return !splitter_->SkinData()->MouseAbove; }, 2000)) << "still hot";
        PumpUntil([&] { return PixelColor(ControlBmp(splitter_).get(), 3, 60) == SplitterColor; }, 500);
        EXPECT_EQ(PixelColor(ControlBmp(splitter_).get(), 3, 60), SplitterColor);
    }
}

} // namespace
