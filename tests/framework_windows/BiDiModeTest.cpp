// Right to left: a control's BiDiMode, taken from its parent or its own,
// takes effect on a right-to-left locale only; it decides the text flags,
// the window's reading order and scroll-bar side, and a label's text is
// placed from the right.
#include <windows.h>
#include <gtest/gtest.h>
#include <memory>
#include "FormReader.h"
#include "Forms.h"
#include "GuiTest.h"
#include "Menus.h"
#include "ScopedValue.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

struct TFlagsCase {
    bool MiddleEast;
    TBiDiMode Mode;
    UINT In;
    UINT Out;
    bool ScrollBarLeft;
};

TEST(BiDiModeTest, TheModeChangesTextFlagsOnARightToLeftLocaleOnly)
{
    const TFlagsCase cases[] = {
        {false, bdRightToLeft, DT_LEFT, DT_LEFT, false},
        {false, bdRightToLeftReadingOnly, DT_RIGHT, DT_RIGHT, false},
        {true, bdLeftToRight, DT_LEFT, DT_LEFT, false},
        {true, bdRightToLeft, DT_LEFT, DT_RIGHT | DT_RTLREADING, true},
        {true, bdRightToLeft, DT_RIGHT | DT_SINGLELINE, DT_SINGLELINE | DT_RTLREADING, true},
        {true, bdRightToLeft, DT_CENTER, DT_CENTER | DT_RTLREADING, true},
        {true, bdRightToLeftNoAlign, DT_LEFT, DT_RTLREADING, true},
        {true, bdRightToLeftReadingOnly, DT_RIGHT, DT_RIGHT | DT_RTLREADING, false},
    };
    std::unique_ptr<TLabel> label(new TLabel(nullptr));
    for (const TFlagsCase &c : cases) {
        TScopedValue<bool> locale(SysLocale.MiddleEast, c.MiddleEast);
        label->SetBiDiMode(c.Mode);
        EXPECT_EQ(label->DrawTextBiDiModeFlags(c.In), c.Out) << c.MiddleEast << " " << c.Mode << " " << c.In;
        EXPECT_EQ(label->UseRightToLeftScrollBar(), c.ScrollBarLeft) << c.MiddleEast << " " << c.Mode;
        EXPECT_EQ(label->IsRightToLeft(), c.MiddleEast && c.Mode != bdLeftToRight);
    }
}

class TChangeCounter : public TControlHook {
public:
    void Proc(TMessage &Message)
    {
        if (Message.Msg == CM_BIDIMODECHANGED)
            ++changes;
        CallNext(Message);
    }
    int changes = 0;
};

TEST(BiDiModeTest, ChildrenTakeTheirParentsModeUntilTheyHaveTheirOwn)
{
    TScopedValue<bool> locale(SysLocale.MiddleEast, true);
    std::unique_ptr<TForm> form(new TForm(Application, 0));
    ReadComponentText(form.get(), "object BiDiForm: TForm\n"
                                  "  Width = 300\n"
                                  "  Height = 200\n"
                                  "  object Edit1: TEdit\n"
                                  "    Left = 8\n"
                                  "    Top = 8\n"
                                  "  end\n"
                                  "  object Edit2: TEdit\n"
                                  "    Left = 8\n"
                                  "    Top = 40\n"
                                  "    BiDiMode = bdRightToLeftReadingOnly\n"
                                  "    ParentBiDiMode = False\n"
                                  "  end\n"
                                  "  object Menu1: TPopupMenu\n"
                                  "  end\n"
                                  "end\n");
    auto *edit1 = static_cast<TEdit *>(form->FindComponent("Edit1"));
    auto *edit2 = static_cast<TEdit *>(form->FindComponent("Edit2"));
    auto *menu = static_cast<TPopupMenu *>(form->FindComponent("Menu1"));
    ASSERT_TRUE(edit1 && edit2 && menu);
    EXPECT_TRUE(edit1->ParentBiDiMode());
    EXPECT_FALSE(edit2->ParentBiDiMode());
    EXPECT_EQ(edit2->BiDiMode(), bdRightToLeftReadingOnly);
    TChangeCounter counter;
    counter.Install(edit1, TWndMethod(&counter, &TChangeCounter::Proc));
    form->Show();
    EXPECT_EQ(GetWindowLongPtrA(edit1->Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING, 0);
    EXPECT_NE(GetWindowLongPtrA(edit2->Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING, 0);

    form->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(edit1->BiDiMode(), bdRightToLeft);
    EXPECT_TRUE(edit1->ParentBiDiMode());
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(edit2->BiDiMode(), bdRightToLeftReadingOnly);
    // The window reads from the right, its scroll bar on the left.
    const LONG_PTR style = GetWindowLongPtrA(edit1->Handle(), GWL_EXSTYLE);
    EXPECT_NE(style & WS_EX_RTLREADING, 0);
    EXPECT_NE(style & WS_EX_LEFTSCROLLBAR, 0);
    // The form's menu follows the form.
    EXPECT_EQ(menu->BiDiMode(), bdRightToLeft);

    // A mode of its own ends the following; taking the parent's again
    // brings the parent's back.
    edit1->SetBiDiMode(bdLeftToRight);
    EXPECT_FALSE(edit1->ParentBiDiMode());
    EXPECT_EQ(GetWindowLongPtrA(edit1->Handle(), GWL_EXSTYLE) & (WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR), 0);
    form->SetBiDiMode(bdRightToLeftNoAlign);
    EXPECT_EQ(edit1->BiDiMode(), bdLeftToRight);
    edit1->SetParentBiDiMode(true);
    EXPECT_EQ(edit1->BiDiMode(), bdRightToLeftNoAlign);
    menu->SetBiDiMode(bdLeftToRight);
    EXPECT_FALSE(menu->ParentBiDiMode());
    EXPECT_EQ(menu->BiDiMode(), bdLeftToRight);
}

// The columns of a painted area that hold text (a pixel darker than the
// background).
std::pair<int, int> InkColumns(HDC DC, const TRect &R)
{
    int first = -1, last = -1;
    for (int x = R.Left; x < R.Right; ++x)
        for (int y = R.Top; y < R.Bottom; ++y)
            if (GetRValue(GetPixel(DC, x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST(BiDiModeTest, ALabelOnARightToLeftLocalePlacesItsTextFromTheRight)
{
    std::unique_ptr<TForm> form(new TForm(Application, 0));
    form->SetBounds(100, 100, 300, 100);
    form->SetColor(clWhite);
    TLabel *label = new TLabel(form.get());
    label->SetParent(form.get());
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 200, 20);
    label->Font()->SetColor(clBlack);
    label->SetCaption("Mirror");
    label->SetBiDiMode(bdRightToLeft);
    form->Show();
    auto ink = [&] {
        std::unique_ptr<TBitmap> shot(new TBitmap(form->ClientWidth(), form->ClientHeight()));
        form->PaintTo(shot->Canvas()->Handle(), 0, 0);
        return InkColumns(shot->Canvas()->Handle(), label->BoundsRect());
    };
    std::pair<int, int> ltr, rtl;
    {
        TScopedValue<bool> locale(SysLocale.MiddleEast, false);
        ltr = ink();
    }
    {
        TScopedValue<bool> locale(SysLocale.MiddleEast, true);
        rtl = ink();
    }
    ASSERT_GE(ltr.first, 0);
    ASSERT_GE(rtl.first, 0);
    // Left to right the text starts at the label's left edge; right to left
    // it ends at its right edge, the same width either way.
    EXPECT_LE(ltr.first - 10, 2);
    EXPECT_GE(rtl.second, 210 - 3);
    EXPECT_EQ(ltr.second - ltr.first, rtl.second - rtl.first);
}

} // namespace
