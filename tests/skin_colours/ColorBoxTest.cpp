// The colour box: its items by style, its selection (assigned, by keys, by a
// real click in the open list), the custom item's round trip through the
// colour dialog (answered through the platform dialog's seam, there being no
// skin manager for the pick), and the swatches it draws.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ColoursTestSupport.h"
#include "Dialogs.h"
#include "ListsTestSupport.h"
#include "ScopedValue.h"
#include "sComboBoxes.h"

using namespace lists;

namespace {

class ColorBox : public ListsSuite {
protected:
    TsColorBox *AddBox(TsColorBoxStyle Style, int Y = 20)
    {
        auto *c = new TsColorBox(form_.get());
        c->AfterConstruction();
        c->SetBounds(20, Y, 200, 22);
        c->SetParent(form_.get());
        c->SetStyle(Style);
        return c;
    }
    std::vector<String> Names(TsColorBox *C)
    {
        std::vector<String> names;
        for (int i = 0; i < C->Items()->Count(); ++i)
            names.push_back(C->Items()->Strings(i));
        return names;
    }
};

TEST_F(ColorBox, CountsItemsByStyle)
{
    const struct {
        TsColorBoxStyle style;
        int count;
        const char *first;
        const char *last;
    } cases[] = {
        {{cbStandardColors, cbExtendedColors, cbSystemColors}, 50, "clBlack", "clWindowText"},
        {{cbStandardColors, cbExtendedColors, cbSystemColors, cbIncludeNone, cbIncludeDefault}, 52, "clBlack",
         "clWindowText"},
        {{cbStandardColors, cbCustomColor, cbPrettyNames}, 17, "Custom...", "White"},
        {{cbExtendedColors}, 4, "clMoneyGreen", "clMedGray"},
        {{cbSystemColors, cbPrettyNames}, 30, "Active Border", "Window Text"},
        {{cbSystemColors, cbIncludeNone}, 31, "clActiveBorder", "clWindowText"},
        // None and Default belong to no colour group: they are listed without
        // the system colours too, after the others in table order.
        {{cbStandardColors, cbIncludeNone}, 17, "clBlack", "clNone"},
        {{cbStandardColors, cbExtendedColors, cbIncludeDefault, cbIncludeNone}, 22, "clBlack", "clNone"},
        {{cbExtendedColors, cbIncludeDefault, cbPrettyNames}, 5, "Money Green", "Default"},
        {{cbCustomColor, cbIncludeDefault}, 2, "Custom...", "clDefault"},
        {{cbCustomColor}, 1, "Custom...", "Custom..."},
    };
    TsColorBox *c = AddBox({});
    EXPECT_EQ(c->Items()->Count(), 0);
    EXPECT_FALSE(c->Enabled()) << "a box without groups is disabled";
    for (const auto &k : cases) {
        c->SetStyle(k.style);
        const auto names = Names(c);
        ASSERT_EQ(int(names.size()), k.count);
        EXPECT_EQ(names.front(), k.first);
        EXPECT_EQ(names.back(), k.last);
        EXPECT_TRUE(c->Enabled());
    }
    c->SetStyle({cbStandardColors, cbCustomColor, cbPrettyNames});
    EXPECT_EQ(Names(c)[1], "Black");
    c->SetStyle({cbStandardColors, cbExtendedColors, cbSystemColors, cbPrettyNames});
    const auto pretty = Names(c);
    for (const char *name : {"Btn Face", "Info Bk", "Money Green", "3 D Dk Shadow", "Gradient Active Caption"})
        EXPECT_NE(std::find(pretty.begin(), pretty.end(), String(name)), pretty.end()) << name;
    EXPECT_EQ(ColorBoxDisplayName("clBtnFace", false), "clBtnFace");
    EXPECT_EQ(ColorBoxDisplayName("CLRed", true), "C L Red") << "the prefix is compared with its case";
}

TEST_F(ColorBox, SelectsByColour)
{
    TsColorBox *c = AddBox({cbStandardColors, cbCustomColor, cbPrettyNames});
    // Black after construction: the real black item, not the custom one.
    EXPECT_EQ(c->ItemIndex(), 1);
    c->SetSelected(clNavy);
    EXPECT_EQ(c->Items()->Strings(c->ItemIndex()), "Navy");
    EXPECT_EQ(c->Selected(), clNavy);
    c->SetSelected(clBlack);
    EXPECT_EQ(c->ItemIndex(), 1);
    // A colour of no item becomes the custom colour.
    c->SetSelected(TColor(0x123456));
    EXPECT_EQ(c->ItemIndex(), 0);
    EXPECT_EQ(c->GetColor(0), TColor(0x123456));
    EXPECT_EQ(c->Selected(), TColor(0x123456));
    // The custom colour and the selection survive a new style.
    c->SetStyle({cbStandardColors, cbExtendedColors, cbCustomColor});
    EXPECT_EQ(c->ItemIndex(), 0);
    EXPECT_EQ(c->GetColor(0), TColor(0x123456));

    TsColorBox *custom = AddBox({cbExtendedColors, cbCustomColor}, 60);
    custom->SetSelected(clBlack);
    EXPECT_EQ(custom->ItemIndex(), 0) << "without a black item the custom item takes black";

    TsColorBox *plain = AddBox({cbStandardColors}, 100);
    plain->SetSelected(TColor(0x123456));
    EXPECT_EQ(plain->ItemIndex(), -1);
    // Nothing selected reads as no colour, not as a colour of the table.
    EXPECT_EQ(plain->Selected(), clNone);
    EXPECT_EQ(plain->GetColor(-1), clNone);

    // Before the window exists the colour waits, and is selected with it.
    TsColorBox early(nullptr);
    early.SetSelected(clRed);
    EXPECT_EQ(early.Selected(), clRed);
    early.SetBounds(20, 140, 200, 22);
    early.SetParent(form_.get());
    early.HandleNeeded();
    EXPECT_EQ(early.Items()->Strings(early.ItemIndex()), "clRed");
    early.SetParent(nullptr);
}

TEST_F(ColorBox, KeepsItsMarginWithinHalfItsHeight)
{
    TsColorBox *c = AddBox({cbStandardColors});
    c->SetMargin(100);
    EXPECT_EQ(c->Margin(), c->Height() / 2);
}

TEST_F(ColorBox, FollowsKeysAndOpensTheDialogOnEnterOnTheCustomItem)
{
    TsColorBox *c = AddBox({cbStandardColors, cbCustomColor, cbPrettyNames});
    colours::Counter changes, selects;
    c->OnChange = TNotifyEvent(&changes, &colours::Counter::Hit);
    c->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return c->Focused(); }));
    KeyPress(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return c->ItemIndex() == 2; }));
    EXPECT_EQ(c->Selected(), clMaroon);
    EXPECT_GE(changes.count, 1);
    KeyPress(VK_HOME);
    ASSERT_TRUE(PumpUntil([&] { return c->ItemIndex() == 0; }));

    // No skin manager for the pick: the platform's dialog, through its seam.
    TScopedValue<TsSkinManager *> noSkin(DefaultManager, nullptr);
    int asked = 0;
    TScopedValue<TChooseColorHook> hook(ChooseColorHook, [&](CHOOSECOLORA *Cc) {
        ++asked;
        Cc->rgbResult = RGB(0x20, 0x40, 0x60);
        return TRUE;
    });
    KeyPress(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return asked == 1; }));
    EXPECT_EQ(c->GetColor(0), TColor(RGB(0x20, 0x40, 0x60)));
    EXPECT_EQ(c->Selected(), TColor(RGB(0x20, 0x40, 0x60)));
}

// Item Index of the open list, clicked with the real mouse.
void ClickListItem(TsColorBox *C, int Index)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(C->Handle(), &info));
    const HWND list = info.hwndList;
    C->SetDroppedDown(true);
    ASSERT_TRUE(PumpUntil([&] { return C->DroppedDown() && IsWindowVisible(list); }));
    // The item is brought into view first (the list scrolls).
    SendMessageA(list, LB_SETTOPINDEX, WPARAM(Index), 0);
    RECT item{};
    ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&item)), LB_ERR);
    POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(list, &p);
    MouseMoveToScreen(p.x, p.y);
    PumpFor(20);
    MouseLeft(true);
    MouseLeft(false);
    ASSERT_TRUE(PumpUntil([&] { return !C->DroppedDown(); }));
    PumpFor(20);
}

TEST_F(ColorBox, ClickInTheListSelectsAndCustomAsksTheDialog)
{
    TsColorBox *c = AddBox({cbStandardColors, cbCustomColor, cbPrettyNames});
    colours::Counter changes, selects;
    c->OnChange = TNotifyEvent(&changes, &colours::Counter::Hit);
    c->OnSelect = TNotifyEvent(&selects, &colours::Counter::Hit);
    c->SetFocus();
    ClickListItem(c, 4);
    EXPECT_EQ(c->ItemIndex(), 4);
    EXPECT_EQ(c->Selected(), clOlive);
    EXPECT_EQ(selects.count, 1);

    TScopedValue<TsSkinManager *> noSkin(DefaultManager, nullptr);
    BOOL answer = FALSE;
    int asked = 0;
    TScopedValue<TChooseColorHook> hook(ChooseColorHook, [&](CHOOSECOLORA *Cc) {
        ++asked;
        Cc->rgbResult = RGB(1, 2, 3);
        return answer;
    });
    // Cancelled: the custom item is selected, its colour as it was, and no
    // selection notice is given.
    ClickListItem(c, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(c->ItemIndex(), 0);
    EXPECT_EQ(c->GetColor(0), clBlack);
    EXPECT_EQ(selects.count, 1);
    // Confirmed: the item takes the colour, and the selection is told.
    answer = TRUE;
    ClickListItem(c, 5);
    ClickListItem(c, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(c->GetColor(0), TColor(RGB(1, 2, 3)));
    EXPECT_EQ(selects.count, 3);
}

TEST_F(ColorBox, FramesEachSwatchByItsOwnColour)
{
    TsColorBox *c = AddBox({cbStandardColors, cbIncludeDefault, cbSystemColors});
    c->SetDefaultColorColor(clRed);
    auto draw = [&](int Index, TOwnerDrawState State) {
        auto bmp = MakeBmp(200, 16);
        c->Canvas()->SetHandle(bmp->Canvas()->Handle());
        c->Canvas()->SetFont(c->Font());
        c->DrawSkinItem(Index, TRect(0, 0, 200, 16), State);
        c->Canvas()->SetHandle(nullptr);
        return bmp;
    };
    // A dark swatch is framed by its own colour, a light one by black: the
    // box's own (white) colour plays no part.
    const int navy = c->Items()->IndexOf("clNavy");
    auto dark = draw(navy, TOwnerDrawState{});
    EXPECT_EQ(PixelColor(dark.get(), 1, 1), clNavy) << "frame";
    EXPECT_EQ(PixelColor(dark.get(), 7, 7), clNavy) << "swatch";
    auto light = draw(c->Items()->IndexOf("clYellow"), TOwnerDrawState{});
    EXPECT_EQ(PixelColor(light.get(), 1, 1), clBlack);
    EXPECT_EQ(PixelColor(light.get(), 7, 7), clYellow);
    // clDefault shows DefaultColorColor.
    auto def = draw(c->Items()->IndexOf("clDefault"), TOwnerDrawState{});
    EXPECT_EQ(PixelColor(def.get(), 7, 7), clRed);
    // The same holds in the edit part, composed over the skin's face.
    c->SetSelected(clNavy);
    c->Repaint();
    PumpFor(20);
    const int mid = c->Height() / 2;
    EXPECT_EQ(ClientPixelOf(c->Handle(), 3 + 1 + 3, mid), clNavy);
    EXPECT_EQ(ClientPixelOf(c->Handle(), 3 + 1, mid), clNavy) << "the edit part's frame";
}

// Where neither the frame of the rule nor the swatch shows on the item's
// field, the frame takes the colour of the item's text.
TEST(ColorBoxFrame, KeepsAnEdgeWhereTheSwatchWouldVanishOnItsField)
{
    const struct {
        TColor swatch, field, ink, frame;
        const char *why;
    } cases[] = {
        {clBlack, clBlack, clWhite, clWhite, "black on a black list"},
        {clNavy, clBlack, clWhite, clWhite, "dark on a black list"},
        {clSilver, clWhite, clBlack, clBlack, "pale, framed in itself, on a white list"},
        {clNavy, clWhite, clBlack, clNavy, "dark on a white list: framed in itself"},
        {clYellow, clWhite, clBlack, clBlack, "light: framed black"},
        {clYellow, clBlack, clWhite, clBlack, "the swatch shows by itself"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColorBoxFrameOn(c.swatch, TOwnerDrawState{}, c.field, c.ink), c.frame) << c.why;
}

TEST_F(ColorBox, ASwatchLikeItsListIsFramedInTheTextsColour)
{
    TsColorBox *c = AddBox({cbStandardColors});
    auto bmp = MakeBmp(200, 16);
    c->Canvas()->SetHandle(bmp->Canvas()->Handle());
    c->Canvas()->SetFont(c->Font());
    c->DrawSkinItem(c->Items()->IndexOf("clSilver"), TRect(0, 0, 200, 16), TOwnerDrawState{});
    c->Canvas()->SetHandle(nullptr);
    // Silver, framed in itself by the rule, hardly shows on the light list.
    ASSERT_LT(ContrastRatio(clSilver, PixelColor(bmp.get(), 190, 1)), 3.0);
    EXPECT_EQ(PixelColor(bmp.get(), 1, 1), ColorToRGB(c->Font()->Color())) << "frame";
    EXPECT_EQ(PixelColor(bmp.get(), 7, 7), clSilver) << "swatch";
}

} // namespace
