// The framework's colour dialog behind its seam, and the table of named
// colours in the order the framework enumerates it.
#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "ColoursTestSupport.h"
#include "Dialogs.h"
#include "ScopedValue.h"

namespace {

TEST(ColourNames, EnumerateTheTableInOrder)
{
    std::vector<String> names;
    GetColorValues([&](const String &Name) { names.push_back(Name); });
    // Stops the test on a short list, because the rows below index up to 51.
    ASSERT_EQ(names.size(), 52u);
    const struct {
        std::size_t index;
        const char *name;
    } rows[] = {{0, "clBlack"},      {15, "clWhite"},   {16, "clMoneyGreen"}, {19, "clMedGray"},
                {20, "clActiveBorder"}, {29, "clDefault"}, {45, "clNone"},    {46, "clScrollBar"},
                {47, "cl3DDkShadow"}, {51, "clWindowText"}};
    for (const auto &row : rows)
        EXPECT_EQ(names[row.index], row.name) << row.index;
    // Every name reads back as a colour, and that colour as the same name.
    for (const String &name : names) {
        TColor c = 0;
        ASSERT_TRUE(IdentToColor(name, c)) << name;
        String back;
        // The round trip can hold only while no two names in the table share a value, since one
        // value reads back as one name.
        ASSERT_TRUE(ColorToIdent(c, back)) << name;
        EXPECT_EQ(back, name);
    }
}

TEST(ColourLines, ReadAndWriteRedFirst)
{
    // The text puts red first while TColor keeps red in its low byte, so the pairs swap: 0080ff is
    // red 00, green 80, blue FF, giving 0xFF8000.
    EXPECT_EQ(ColorDialogLineColor("FF0000"), TColor(0x0000FF));
    EXPECT_EQ(ColorDialogLineColor("0080ff trailing words"), TColor(0xFF8000));
    EXPECT_EQ(ColorDialogLineColor("ColorA=00FF00"), TColor(0x00FF00));
    // Five digits, a letter that is not hexadecimal and seven digits in a row all fall back to
    // black; a longer run is not cut to six.
    for (const char *bad : {"", "12345", "GG0000", "1234567"})
        EXPECT_EQ(ColorDialogLineColor(bad), clBlack) << bad;
    // The low byte 56 is red, then 34 green and 12 blue, so the line reads 563412.
    EXPECT_EQ(ColorDialogLine(0x123456), "563412");
}

struct Asked {
    int calls = 0;
    DWORD flags = 0;
    COLORREF initial = 0;
    COLORREF custom[ColorDialogCustomCount] = {};
};

// The platform's dialog as the seam answers it: it records what it was
// given, changes the first custom colour, and answers Result with Chosen.
TChooseColorHook Answering(Asked &A, BOOL Result, COLORREF Chosen)
{
    // The lambda holds A by reference, so the Asked must outlive the hook; the tests declare it
    // first for that reason.
    return [&A, Result, Chosen](CHOOSECOLORA *Cc) {
        ++A.calls;
        A.flags = Cc->Flags;
        A.initial = Cc->rgbResult;
        for (int i = 0; i < ColorDialogCustomCount; ++i)
            A.custom[i] = Cc->lpCustColors[i];
        // Written whatever Result is, so the cancelled test can prove that the change is dropped.
        Cc->lpCustColors[0] = RGB(1, 2, 3);
        Cc->rgbResult = Chosen;
        return Result;
    };
}

TEST(FrameworkColorDialog, ConfirmedTakesTheColourAndTheCustomColours)
{
    Asked asked;
    TScopedValue<TChooseColorHook> hook(ChooseColorHook, Answering(asked, TRUE, RGB(10, 20, 30)));
    TColorDialog dialog(nullptr);
    dialog.SetColor(clBtnFace);
    dialog.SetOptions({cdFullOpen, cdShowHelp});
    dialog.CustomColors()->Add("FF0000");
    dialog.CustomColors()->Add("00FF00 second");
    colours::Counter shown, closed;
    dialog.OnShow = TNotifyEvent(&shown, &colours::Counter::Hit);
    dialog.OnClose = TNotifyEvent(&closed, &colours::Counter::Hit);
    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(asked.calls, 1);
    // The whole value is compared, so a stray flag fails too; CC_RGBINIT is expected although no
    // option asks for it.
    EXPECT_EQ(asked.flags, DWORD(CC_RGBINIT | CC_FULLOPEN | CC_SHOWHELP));
    // A system colour goes in as what it shows.
    EXPECT_EQ(asked.initial, COLORREF(ColorToRGB(clBtnFace)));
    EXPECT_EQ(asked.custom[0], RGB(255, 0, 0));
    EXPECT_EQ(asked.custom[1], RGB(0, 255, 0));
    EXPECT_EQ(asked.custom[2], RGB(255, 255, 255)) << "missing custom colours are white";
    EXPECT_EQ(dialog.Color(), TColor(RGB(10, 20, 30)));
    // Two lines went in, but confirming writes back every slot, the white ones included.
    ASSERT_EQ(dialog.CustomColors()->Count(), ColorDialogCustomCount);
    EXPECT_EQ(dialog.CustomColors()->Strings(0), "010203");
    // The line is rebuilt from its colour, so the word after the digits is gone.
    EXPECT_EQ(dialog.CustomColors()->Strings(1), "00FF00");
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(closed.count, 1);
}

TEST(FrameworkColorDialog, CancelledKeepsColourAndCustomColours)
{
    Asked asked;
    TScopedValue<TChooseColorHook> hook(ChooseColorHook, Answering(asked, FALSE, RGB(10, 20, 30)));
    TColorDialog dialog(nullptr);
    dialog.SetColor(clRed);
    dialog.SetOptions({cdPreventFullOpen, cdSolidColor, cdAnyColor});
    dialog.CustomColors()->Add("123456");
    EXPECT_FALSE(dialog.Execute(nullptr));
    EXPECT_EQ(asked.flags, DWORD(CC_RGBINIT | CC_PREVENTFULLOPEN | CC_SOLIDCOLOR | CC_ANYCOLOR));
    EXPECT_EQ(dialog.Color(), clRed);
    // The list is neither padded to the full count nor given the 010203 the hook put in the first
    // slot.
    ASSERT_EQ(dialog.CustomColors()->Count(), 1);
    EXPECT_EQ(dialog.CustomColors()->Strings(0), "123456");
}

} // namespace
