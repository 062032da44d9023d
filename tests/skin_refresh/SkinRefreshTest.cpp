// A skin change repaints every window of a form with the new skin once the
// message loop gets to it: what the screen shows then is what a complete
// repaint of the form draws, frames, scroll bars, list headers and combo
// buttons included (test-output/refresh_<case>_<skin>.png).
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "PngWrite.h"
#include "ScopedValue.h"
#include "ShippedSkinManager.h"
#include "ShippedSkins.h"
#include "WinePath.h"
#include "sButton.h"
#include "sComboBox.h"
#include "sListView.h"
#include "sMemo.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

namespace {

struct Picture {
    int W = 0, H = 0;
    std::vector<std::uint8_t> Rgb;
};

// The form as the screen shows it, its frame and its children included.
Picture Screen(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    Picture p{r.right - r.left, r.bottom - r.top, {}};
    HDC dc = GetWindowDC(Wnd);
    p.Rgb = ReadRgb(dc, dc, p.W, p.H);
    ReleaseDC(Wnd, dc);
    return p;
}

// Pixels that differ, and the rectangle around them (for the message).
struct Difference {
    int Count = 0;
    RECT Box{INT_MAX, INT_MAX, -1, -1};
};

Difference Compare(const Picture &A, const Picture &B)
{
    Difference d;
    if (A.W != B.W || A.H != B.H) {
        d.Count = -1;
        return d;
    }
    for (int y = 0; y < A.H; ++y)
        for (int x = 0; x < A.W; ++x) {
            const std::size_t i = (std::size_t(y) * A.W + x) * 3;
            if (A.Rgb[i] == B.Rgb[i] && A.Rgb[i + 1] == B.Rgb[i + 1] && A.Rgb[i + 2] == B.Rgb[i + 2])
                continue;
            ++d.Count;
            d.Box = RECT{std::min<LONG>(d.Box.left, x), std::min<LONG>(d.Box.top, y),
                         std::max<LONG>(d.Box.right, x + 1), std::max<LONG>(d.Box.bottom, y + 1)};
        }
    return d;
}

std::string Describe(const Difference &D)
{
    return std::to_string(D.Count) + " pixels in (" + std::to_string(D.Box.left) + "," + std::to_string(D.Box.top) +
           ")-(" + std::to_string(D.Box.right) + "," + std::to_string(D.Box.bottom) + ")";
}

// A shown form of the application with the converter's kinds of controls: a
// memo and a list view that scroll, a drop-down list and a button.
TForm *ConverterLikeForm(bool WithProvider)
{
    auto *form = new TForm(Application, 0);
    form->AfterConstruction();
    form->SetPosition(poDesigned);
    form->SetBounds(40, 40, 520, 300);
    form->SetCaption("Refresh");
    if (WithProvider)
        (new TsSkinProvider(form))->AfterConstruction();

    auto *button = new TsButton(form);
    button->AfterConstruction();
    button->SetCaption("Start");
    button->SetBounds(10, 220, 90, 28);
    button->SetParent(form);

    auto *memo = new TsMemo(form);
    memo->AfterConstruction();
    memo->SetBounds(10, 10, 160, 120);
    memo->SetScrollBars(ssVertical);
    memo->SetParent(form);
    String text;
    for (int i = 1; i <= 30; ++i)
        text += "Line " + std::to_string(i) + "\r\n";
    memo->SetText(text);

    auto *list = new TsListView(form);
    list->AfterConstruction();
    list->SetViewStyle(vsReport);
    list->SetReadOnly(true);
    list->SetBounds(180, 10, 310, 160);
    TListColumn *file = list->Columns()->Add();
    file->SetCaption("Filename");
    file->SetWidth(200);
    TListColumn *progress = list->Columns()->Add();
    progress->SetCaption("Progress");
    progress->SetWidth(80);
    for (int i = 1; i <= 12; ++i) {
        TListItem *item = list->Items()->Add();
        item->SetCaption("C:\\Videos\\clip" + std::to_string(i) + ".avi");
        item->SubItems()->Add(std::to_string(i * 8) + "%");
    }
    list->SetParent(form);

    auto *combo = new TsComboBox(form);
    combo->AfterConstruction();
    combo->SetStyle(csDropDownList);
    combo->SetBounds(10, 150, 160, 24);
    combo->SetParent(form);
    combo->Items()->Add("Extract audio");
    combo->Items()->Add("Small screen");
    combo->SetItemIndex(0);

    form->Show();
    // No caret blinks and no control is hot while the pictures are taken.
    SetFocus(button->Handle());
    return form;
}

struct RefreshCase {
    const char *Name;
    bool WithProvider;
};

class SkinRefresh : public testing::TestWithParam<RefreshCase> {};

TEST_P(SkinRefresh, AfterTheLoopTheScreenIsWhatAFullRepaintDraws)
{
    const auto skins = ShippedSkins(LUMETRA_SKINS_DIR);
    ASSERT_GE(skins.size(), 2u);
    PrivateApplication app;
    MouseMoveToScreen(5, 5);
    auto manager = LoadShippedSkin(skins[0]);
    ASSERT_TRUE(manager->SkinData->Active);
    TScopedValue<TsSkinManager *> def(DefaultManager, manager.get());

    std::unique_ptr<TForm> form(ConverterLikeForm(GetParam().WithProvider));
    const HWND wnd = form->Handle();
    PumpFor(60);
    Picture before = Screen(wnd);
    for (const std::string &name : {skins[1], skins[0]}) {
        manager->SetSkinName(name);
        ASSERT_EQ(manager->SkinName(), name);
        PumpFor(60);
        const Picture shown = Screen(wnd);
        SaveWindowPng(wnd, std::string("refresh_") + GetParam().Name + "_" + name);
        EXPECT_GT(Compare(before, shown).Count, 1000) << name << ": the new skin is on the screen";

        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(60);
        const Picture full = Screen(wnd);
        const Difference stale = Compare(shown, full);
        EXPECT_EQ(stale.Count, 0) << name << ": left stale " << Describe(stale);
        if (stale.Count)
            SaveWindowPng(wnd, std::string("refresh_") + GetParam().Name + "_" + name + "_full");
        before = full;
    }
    form.reset();
    PumpFor(10);
}

INSTANTIATE_TEST_SUITE_P(Forms, SkinRefresh,
                         testing::Values(RefreshCase{"plain", false}, RefreshCase{"provider", true}),
                         [](const auto &Info) { return std::string(Info.param.Name); });

} // namespace
