// What the framework's list view gives the skinned one: its custom-draw
// event with the stages of the whole control, and the styles of
// ColumnClick and FullDrag.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "GuiTest.h"
#include "StateTestSupport.h"

namespace {

class TDrawRecorder : public TObject {
public:
    std::vector<TCustomDrawStage> stages;
    bool paintItems = true;
    void Draw(TCustomListView *, const TRect &, TCustomDrawStage Stage, bool &DefaultDraw)
    {
        stages.push_back(Stage);
        if (Stage == cdPrePaint)
            DefaultDraw = paintItems;
    }
};

class FrameworkListView : public testing::Test {
protected:
    void SetUp() override
    {
        form_ = state::NewForm();
        form_->SetBounds(100, 100, 300, 200);
        form_->Show();
    }
    TListView *AddList()
    {
        auto *lv = new TListView(form_.get());
        lv->SetViewStyle(vsReport);
        lv->SetBounds(10, 10, 250, 140);
        lv->Columns()->Add()->SetCaption("Name");
        lv->Columns()->Items(0)->SetWidth(200);
        lv->Items()->Add()->SetCaption("WWWWWWWWWWWWWWWW");
        lv->SetParent(form_.get());
        return lv;
    }
    PrivateApplication app_;
    std::unique_ptr<TForm> form_;
};

TEST_F(FrameworkListView, TheCustomDrawEventSeesThePaintStagesAndCanSkipThePainting)
{
    for (bool paintItems : {true, false}) {
        TListView *lv = AddList();
        TDrawRecorder rec;
        rec.paintItems = paintItems;
        lv->OnAdvancedCustomDraw = TLVAdvancedCustomDrawEvent(&rec, &TDrawRecorder::Draw);
        RedrawWindow(lv->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ASSERT_FALSE(rec.stages.empty()) << paintItems;
        EXPECT_EQ(rec.stages.front(), cdPrePaint);
        // The item's text: dark pixels in its row unless the painting was skipped.
        RECT r{LVIR_LABEL, 0, 0, 0};
        SendMessageA(lv->Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        int dark = 0;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                dark += GetRValue(ClientPixel(lv->Handle(), x, y)) < 128 ? 1 : 0;
        if (paintItems) {
            EXPECT_GT(dark, 0);
            EXPECT_NE(std::find(rec.stages.begin(), rec.stages.end(), cdPostPaint), rec.stages.end())
                << "a handler is told of the end of the painting too";
        } else {
            EXPECT_EQ(dark, 0);
        }
        delete lv;
    }
}

TEST_F(FrameworkListView, ColumnClickAndFullDragGiveTheListAndHeaderTheirStyles)
{
    struct Case {
        bool columnClick, fullDrag;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        TListView *lv = AddList();
        lv->SetColumnClick(c.columnClick);
        lv->SetFullDrag(c.fullDrag);
        const LONG_PTR style = GetWindowLongPtrA(lv->HeaderHandle(), GWL_STYLE);
        EXPECT_EQ((style & HDS_BUTTONS) != 0, c.columnClick) << c.columnClick << c.fullDrag;
        // Wine's header always carries HDS_DRAGDROP: the list's own style decides.
        const LRESULT ex = SendMessageA(lv->Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
        EXPECT_EQ((ex & LVS_EX_HEADERDRAGDROP) != 0, c.fullDrag) << c.columnClick << c.fullDrag;
        delete lv;
    }
}

} // namespace
