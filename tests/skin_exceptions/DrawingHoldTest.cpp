// Holds of a window's drawing nest: the window draws again when the last one
// ends, and a window that was not drawing when they came (hidden, or held by
// a program) is left as it was. A failure reported while a form is held
// shows its box over the form drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "ComCtrls.h"
#include "ExceptionScene.h"
#include "GuiTest.h"
#include "StateTestSupport.h"
#include "WindowShot.h"
#include "ekSBUtils.h"
#include "sDrawingHold.h"
#include "sPanel.h"
#include "sScrollBox.h"

using namespace exceptions;

namespace {

bool Draws(HWND Wnd) { return (GetWindowLongPtrA(Wnd, GWL_STYLE) & WS_VISIBLE) != 0; }

using Redraws = std::vector<WPARAM>;

class DrawingHolds : public testing::Test {
protected:
    void SetUp() override
    {
        form_ = std::make_unique<TForm>(nullptr, 0);
        form_->SetBounds(60, 60, 300, 200);
        form_->Show();
        PumpFor(20);
    }
    PrivateApplication app_;
    std::unique_ptr<TForm> form_;
};

TEST_F(DrawingHolds, HoldsOnOneWindowNestAndTheLastLetsItDraw)
{
    const HWND wnd = form_->Handle();
    state::TRecorder log(form_.get());
    {
        TDrawingHold outer(wnd);
        {
            TDrawingHold inner(wnd);
            EXPECT_TRUE(DrawingHeld(wnd));
        }
        EXPECT_FALSE(Draws(wnd)) << "the inner hold let the window draw";
        // One a message begins and another ends (a scroll's two notices).
        HoldDrawing(wnd);
        EndDrawingHold(wnd);
        EXPECT_FALSE(Draws(wnd));
    }
    EXPECT_TRUE(Draws(wnd));
    EXPECT_FALSE(DrawingHeld(wnd));
    EXPECT_EQ(log.redraw, (Redraws{FALSE, TRUE}));
    // An end without a hold changes nothing.
    EXPECT_FALSE(EndDrawingHold(wnd));
    EXPECT_EQ(log.redraw, (Redraws{FALSE, TRUE}));
}

// A window held by a program (or the system) and a hidden one: the holds
// neither switch them off nor switch them on.
TEST_F(DrawingHolds, AWindowThatWasNotDrawingIsLeftAsItWas)
{
    const HWND wnd = form_->Handle();
    SendMessageA(wnd, WM_SETREDRAW, FALSE, 0);
    {
        state::TRecorder log(form_.get());
        {
            TDrawingHold held(wnd);
            TDrawingHold again(wnd);
        }
        EXPECT_FALSE(Draws(wnd)) << "the program's hold was ended";
        EXPECT_TRUE(log.redraw.empty());
    }
    SendMessageA(wnd, WM_SETREDRAW, TRUE, 0);

    auto *hidden = new TPanel(form_.get());
    hidden->SetParent(form_.get());
    hidden->SetVisible(false);
    hidden->HandleNeeded();
    {
        TDrawingHold held(hidden->Handle());
    }
    EXPECT_FALSE(GetWindowLongPtrA(hidden->Handle(), GWL_STYLE) & WS_VISIBLE) << "a hidden window was made visible";
}

// An inner hold cut short by an exception: the window repaints whole once
// the outer one ends (a window that does not draw keeps no update region).
TEST_F(DrawingHolds, AnAbandonedInnerHoldRepaintsTheWindowWhenTheLastEnds)
{
    const HWND wnd = form_->Handle();
    ValidateRect(wnd, nullptr);
    {
        TDrawingHold outer(wnd);
        try {
            TDrawingHold inner(wnd);
            throw std::runtime_error("cut short");
        } catch (const std::runtime_error &) {
        }
        EXPECT_FALSE(Draws(wnd));
    }
    EXPECT_TRUE(Draws(wnd));
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(wnd, &update, FALSE)) << "the window is not to be repainted";
}

// The framework's batches (a list view's items) go on the same count. (The
// list view keeps its drawing state to itself: what it is told is read.)
TEST_F(DrawingHolds, AListsBatchInsideAHoldLeavesTheListHeld)
{
    auto *list = new TListView(form_.get());
    list->SetParent(form_.get());
    list->SetBounds(10, 10, 200, 120);
    list->HandleNeeded();
    const HWND wnd = list->Handle();
    state::TRecorder log(list);
    TDrawingHold held(wnd);
    list->Items()->BeginUpdate();
    list->Items()->Add()->SetCaption("one");
    list->Items()->EndUpdate();
    EXPECT_EQ(std::count(log.redraw.begin(), log.redraw.end(), WPARAM(TRUE)), 0) << "the batch's end let the list draw";
    held.Release();
    ASSERT_FALSE(log.redraw.empty());
    EXPECT_EQ(log.redraw.back(), WPARAM(TRUE));
    EXPECT_EQ(std::count(log.redraw.begin(), log.redraw.end(), WPARAM(TRUE)), 1);
}

// A scroll of a skinned scroll box by its bar: the bar's notices frame the
// box's own, and the box draws once, at the outer end.
TEST(DrawingHoldsSkinned, AScrollInsideABarScrollDrawsOnceAtTheEnd)
{
    std::unique_ptr<TsSkinManager> skin = LoadGlacier();
    TScene scene;
    TForm *form = scene.MakeForm(new TForm(Application, 0), 100, 100, "Scroll");
    auto *box = scene.Add<TsScrollBox>(form, 10, 40, 200, 100);
    scene.Add<TsPanel>(box, 0, 0, 150, 600);
    Settle();
    int afterScrolls = 0;
    struct TCounter : TObject {
        int *Count;
        HWND Box;
        bool DrawingThen = true;
        void After(TObject *)
        {
            ++*Count;
            if (*Count == 1)
                DrawingThen = Draws(Box);
        }
    } counter;
    counter.Count = &afterScrolls;
    counter.Box = box->Handle();
    box->OnAfterScroll = TNotifyEvent(&counter, &TCounter::After);
    state::TRecorder log(box);
    SendScrollMessage(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    Settle();
    EXPECT_EQ(log.redraw, (Redraws{FALSE, TRUE})) << "the inner scroll let the box draw early";
    EXPECT_TRUE(Draws(box->Handle()));
    EXPECT_EQ(box->VertScrollBar()->Position() > 0, true);
    EXPECT_GE(afterScrolls, 1);
    EXPECT_FALSE(counter.DrawingThen) << "the inner scroll's end let the box draw";
}

// A failure reported while a form is held (by a road further up the stack
// than the one that failed): the box shows over the form drawn, and the
// hold's end leaves it drawing.
TEST(DrawingHoldsSkinned, TheErrorBoxShowsOverAHeldFormDrawn)
{
    std::unique_ptr<TsSkinManager> skin = LoadGlacier();
    TScene scene;
    TForm *form = scene.MakeForm(new TForm(Application, 0), 100, 100, "Held");
    auto *panel = scene.Add<TsPanel>(form, 10, 40, 200, 100);
    panel->SetCaption("Before");
    Settle();
    const HWND wnd = form->Handle();
    bool drawingAtTheBox = false;
    std::vector<std::uint8_t> underTheBox;
    const TMessageBoxHook saved = MessageBoxHook;
    MessageBoxHook = [&](HWND, const String &, const String &, UINT) {
        drawingAtTheBox = Draws(wnd);
        int w = 0, h = 0;
        underTheBox = ScreenPixels(wnd, w, h);
        return IDOK;
    };
    {
        TDrawingHold held(wnd);
        panel->SetCaption("After");
        // A handler that fails inside the hold, reported at its window's edge.
        struct TFailing : TObject {
            void Fail(TObject *) { throw Exception("the program's handler failed"); }
        } failing;
        auto *button = scene.Add<TButton>(form, 230, 40, 80, 26);
        button->OnClick = TNotifyEvent(&failing, &TFailing::Fail);
        SendMessageA(button->Handle(), BM_CLICK, 0, 0);
        button->OnClick = TNotifyEvent();
    }
    MessageBoxHook = saved;
    Settle();
    EXPECT_TRUE(drawingAtTheBox) << "the box showed over a held form";
    EXPECT_TRUE(Draws(wnd));
    EXPECT_EQ(DifferingPixels(underTheBox, RepaintedPixels(wnd)), 0) << "the box showed over a form not drawn";
}

} // namespace
