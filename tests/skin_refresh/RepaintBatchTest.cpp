// The repaints of a skin change are gathered while a batch is open and sent
// when it ends: a form with several windows to repaint has its client area
// and every child window invalidated at once, a lone window alone; outside a
// batch a request acts at once.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>

#include "ExtCtrls.h"
#include "Forms.h"
#include "GuiTest.h"
#include "sButton.h"
#include "sCommonData.h"
#include "sMemo.h"

namespace {

bool Invalid(HWND Wnd) { return GetUpdateRect(Wnd, nullptr, FALSE) != FALSE; }

class RepaintBatch : public testing::Test {
protected:
    void SetUp() override
    {
        form_ = std::make_unique<TForm>(Application, 0);
        form_->AfterConstruction();
        form_->SetPosition(poDesigned);
        form_->SetBounds(60, 60, 400, 240);
        button_ = Add(new TsButton(form_.get()), 10, 10, 90, 28);
        memo_ = Add(new TsMemo(form_.get()), 120, 10, 150, 100);
        panel_ = Add(new TPanel(form_.get()), 10, 130, 100, 60);
        form_->Show();
        Settle();
    }
    void TearDown() override
    {
        form_.reset();
        PumpFor(10);
    }

    template <class T> T *Add(T *Control, int X, int Y, int W, int H)
    {
        Control->AfterConstruction();
        Control->SetBounds(X, Y, W, H);
        Control->SetParent(form_.get());
        return Control;
    }
    // Every pending paint done: nothing is invalid any more.
    void Settle()
    {
        RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpFor(20);
        ASSERT_FALSE(Invalid(form_->Handle()));
        ASSERT_FALSE(Invalid(button_->Handle()));
        ASSERT_FALSE(Invalid(memo_->Handle()));
        ASSERT_FALSE(Invalid(panel_->Handle()));
    }

    PrivateApplication app_;
    std::unique_ptr<TForm> form_;
    TsButton *button_ = nullptr;
    TsMemo *memo_ = nullptr;
    TPanel *panel_ = nullptr;
};

TEST_F(RepaintBatch, SeveralWindowsOfAFormInvalidateTheWholeFormOnceTheBatchEnds)
{
    {
        TsRepaintBatch outer;
        {
            TsRepaintBatch inner;
            button_->Invalidate();
            RequestRedraw(memo_, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        }
        // Only the outermost batch sends what was gathered.
        EXPECT_FALSE(Invalid(form_->Handle()));
        EXPECT_FALSE(Invalid(button_->Handle()));
        EXPECT_FALSE(Invalid(memo_->Handle()));
    }
    EXPECT_TRUE(Invalid(form_->Handle()));
    EXPECT_TRUE(Invalid(button_->Handle()));
    EXPECT_TRUE(Invalid(memo_->Handle()));
    EXPECT_TRUE(Invalid(panel_->Handle())) << "the form's other children repaint with it";
    PumpFor(20);
    EXPECT_FALSE(Invalid(memo_->Handle())) << "one pass of the loop paints it all";
}

TEST_F(RepaintBatch, ALoneWindowIsInvalidatedAloneAndOnlyWhenTheBatchEnds)
{
    {
        TsRepaintBatch batch;
        button_->Invalidate();
        button_->Invalidate();
        EXPECT_FALSE(Invalid(button_->Handle()));
    }
    EXPECT_TRUE(Invalid(button_->Handle()));
    EXPECT_FALSE(Invalid(form_->Handle()));
    EXPECT_FALSE(Invalid(memo_->Handle()));
    EXPECT_FALSE(Invalid(panel_->Handle()));
}

TEST_F(RepaintBatch, OutsideABatchARequestActsAtOnce)
{
    RequestRedraw(memo_, RDW_INVALIDATE | RDW_FRAME);
    EXPECT_TRUE(Invalid(memo_->Handle()));
    EXPECT_FALSE(Invalid(button_->Handle()));
    button_->Invalidate();
    EXPECT_TRUE(Invalid(button_->Handle()));
}

TEST_F(RepaintBatch, AWindowGoneBeforeTheBatchEndsIsLeftOut)
{
    {
        TsRepaintBatch batch;
        RequestRedraw(memo_, RDW_INVALIDATE | RDW_FRAME);
        delete memo_;
        memo_ = nullptr;
    }
    // (The form repaints where the memo was, as after any window goes.)
    EXPECT_FALSE(Invalid(button_->Handle()));
    EXPECT_FALSE(Invalid(panel_->Handle()));
}

TEST_F(RepaintBatch, AHiddenControlAsksForNothing)
{
    memo_->SetVisible(false);
    PumpFor(10);
    RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    {
        TsRepaintBatch batch;
        RequestRedraw(memo_, RDW_INVALIDATE | RDW_FRAME);
        button_->Invalidate();
    }
    // Only the button was asked for: it stays a lone window.
    EXPECT_TRUE(Invalid(button_->Handle()));
    EXPECT_FALSE(Invalid(panel_->Handle()));
}

} // namespace
