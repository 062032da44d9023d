// The controls whose face grows with their text, at the largest font a form
// may hold: each shows, and is printed into a picture of the screen's size,
// in a small part of a second and well under 100 MB, however large its text
// makes it, in one of the program's skins. Time and
// memory are measured in a child run of this program, so that its peak
// memory is that of these controls alone: processor time of the process
// (user and kernel), and the peak of its working set and committed memory.
#include <windows.h>
#include <psapi.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ShippedSkinManager.h"
#include "SysUtils.h"
#include "TempFolder.h"
#include "ToolRun.h"
#include "sBitBtn.h"
#include "sButton.h"
#include "sCheckBox.h"
#include "sGroupBox.h"
#include "sLabel.h"
#include "sRadioButton.h"
#include "sSpeedButton.h"
#include "sVclUtils_Painting.h"

namespace {

const char *const GiantChildVariable = "LUMETRA_GIANT_FONT_CHILD";
const char *const GiantCaption = "MWMWMWMWMWMW"; // twelve wide letters

// Generous for a loaded machine: one of these controls shows in some tens of
// milliseconds and a few megabytes; a face sized to its whole text took
// seconds and hundreds of megabytes.
constexpr unsigned long long GiantCpuLimitMs = 800;
constexpr unsigned long long GiantMemoryLimitMb = 100;

unsigned long long ProcessCpuMs()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    const auto ms = [](FILETIME F) { return ((ULONGLONG(F.dwHighDateTime) << 32) | F.dwLowDateTime) / 10000; };
    return ms(kernel) + ms(user);
}

SIZE_T PeakMemory()
{
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof(c);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof(c)))
        return 0;
    return std::max(c.PeakWorkingSetSize, c.PeakPagefileUsage);
}

// The control's text at the largest font; a control that took the text's
// size is placed so that the edge of its first letter shows.
void MakeGiant(TControl *Control, TFont *Font)
{
    Font->SetName("Tahoma");
    Font->SetHeight(-MaxFontHeight);
    Control->SetCaption(GiantCaption);
    if (Control->Height() > MaxFontHeight / 2)
        Control->SetBounds(-200, -2000, Control->Width(), Control->Height());
}

template <class T> T *NewGiant(TForm *Form)
{
    auto *c = new T(Form);
    c->AfterConstruction();
    c->SetBounds(10, 10, 200, 60);
    c->SetParent(Form);
    c->SetParentFont(false);
    MakeGiant(c, c->Font());
    return c;
}

struct GiantCase {
    const char *Name;
    std::function<TControl *(TForm *)> Make;
};

const GiantCase GiantCases[] = {
    {"label", [](TForm *F) -> TControl * { return NewGiant<TsLabel>(F); }},
    {"label_with_effects",
     [](TForm *F) -> TControl * {
         auto *l = NewGiant<TsLabelFX>(F);
         l->Shadow()->SetMode(smCustom);
         l->Shadow()->SetBlurCount(MaxShadowBlur);
         l->Shadow()->SetDistance(MaxShadowOffset);
         return l;
     }},
    {"label_on_a_section",
     [](TForm *F) -> TControl * {
         auto *l = NewGiant<TsLabel>(F);
         l->SetSkinSection("PANEL");
         return l;
     }},
    {"web_label",
     [](TForm *F) -> TControl * {
         auto *l = NewGiant<TsWebLabel>(F);
         TFont font;
         MakeGiant(l, &font);
         l->SetNormalFont(&font);
         return l;
     }},
    {"check_box", [](TForm *F) -> TControl * { return NewGiant<TsCheckBox>(F); }},
    {"radio_button", [](TForm *F) -> TControl * { return NewGiant<TsRadioButton>(F); }},
    {"group_box", [](TForm *F) -> TControl * { return NewGiant<TsGroupBox>(F); }},
    {"group_box_plate_above",
     [](TForm *F) -> TControl * {
         auto *g = NewGiant<TsGroupBox>(F);
         g->SetCaptionSkin("CHECKBOX");
         g->SetCaptionYOffset(-MaxBitmapDimension);
         return g;
     }},
    {"button", [](TForm *F) -> TControl * { return NewGiant<TsButton>(F); }},
    {"glyph_button", [](TForm *F) -> TControl * { return NewGiant<TsBitBtn>(F); }},
    {"speed_button", [](TForm *F) -> TControl * { return NewGiant<TsSpeedButton>(F); }},
};

} // namespace

// The child run: each control shown on its own on one form, then gone; one
// line each: "<name> <processor ms> <peak MB above the start> <width> <height>".
TEST(GiantFont, ChildRun)
{
    if (!std::getenv(GiantChildVariable))
        GTEST_SKIP() << "run by GiantFont.ControlsWhoseFaceGrowsWithTheirTextShowQuickly";
    auto manager = LoadShippedSkin("Ironstone");
    ASSERT_TRUE(manager->SkinData->Active);
    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(40, 40, 320, 240);
    form->Show();
    PumpFor(10);
    const SIZE_T start = PeakMemory();
    for (const GiantCase &c : GiantCases) {
        const unsigned long long cpu = ProcessCpuMs();
        TControl *control = c.Make(form.get());
        RedrawWindow(form->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpFor(5);
        // A print takes the whole control, as far as the picture reaches.
        {
            TBitmap picture(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), pf24bit);
            SkinPaintTo(&picture, control);
        }
        const unsigned long long used = ProcessCpuMs() - cpu;
        const SIZE_T peak = PeakMemory();
        std::printf("%s %llu %llu %d %d\n", c.Name, used,
                    static_cast<unsigned long long>((peak - std::min(peak, start)) >> 20), control->Width(),
                    control->Height());
        std::fflush(stdout);
        SaveWindowPng(form->Handle(), std::string("giant_font_") + c.Name);
        delete control;
    }
}

TEST(GiantFont, ControlsWhoseFaceGrowsWithTheirTextShowQuickly)
{
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    TempFolder tmp("giant-font");
    SetEnvironmentVariableA(GiantChildVariable, "1");
    const ToolRun run = RunBesideTest(ExtractFileName(self), "--gtest_filter=GiantFont.ChildRun", tmp.File("out.txt"));
    SetEnvironmentVariableA(GiantChildVariable, nullptr);
    ASSERT_EQ(run.Status, 0u);
    int seen = 0;
    for (const std::string &line : run.Lines) {
        std::istringstream in(line);
        std::string name;
        unsigned long long cpu = 0, mb = 0;
        int w = 0, h = 0;
        if (!(in >> name >> cpu >> mb >> w >> h))
            continue;
        ++seen;
        SCOPED_TRACE(line);
        EXPECT_LT(cpu, GiantCpuLimitMs);
        EXPECT_LT(mb, GiantMemoryLimitMb);
    }
    EXPECT_EQ(seen, int(std::size(GiantCases)));
}
