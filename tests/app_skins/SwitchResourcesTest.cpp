// A thousand skin changes on the running converter: what the program holds
// of GDI and USER objects stays where the first change left it, and both
// open windows still look as they did the first time under that skin.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ConverterWindows.h"
#include "Graphics.h"
#include "GuiObjects.h"
#include "sSkinManager.h"

namespace {

// Within Percent per cent of Base, either way.
bool Within(DWORD Value, DWORD Base, int Percent)
{
    return std::abs(long(Value) - long(Base)) * 100 <= long(Base) * Percent;
}

struct Counts {
    DWORD Gdi = 0;
    UserObjects User;
    int SpareSections = 0;
};

// The objects the program holds. The framework keeps the DIB sections of
// freed bitmaps in a small bounded pool for the next bitmap of the same size
// (a skin change frees and makes the same images again); the pool is emptied
// first, so that it counts neither way.
Counts Take()
{
    Counts c;
    c.SpareSections = FreeSpareDibSections();
    c.Gdi = GdiObjectCount();
    c.User = UserObjectCounts();
    return c;
}

void Print(const char *When, const Counts &C)
{
    std::printf("%s: %lu GDI objects (%d spare DIB sections freed first); %lu USER objects: %lu windows, %lu "
                "menus, %lu icons and cursors, %lu accelerator tables\n",
                When, C.Gdi, C.SpareSections, C.User.Total(), C.User.Windows, C.User.Menus,
                C.User.IconsAndCursors, C.User.AcceleratorTables);
}

} // namespace

// Switches the way the window menu's skin items do (assigning SkinName), each
// followed by the message loop until every window has repainted.
TEST_F(ConverterSkins, AThousandSwitchesKeepTheGdiAndUserObjectCountsOfTheFirst)
{
    ASSERT_EQ(names.size(), 6u);
    auto switchTo = [&](int N) {
        const std::string &name = names[std::size_t(N) % names.size()];
        manager->SetSkinName(name);
        ASSERT_EQ(manager->SkinName(), name) << "switch " << N;
        ASSERT_TRUE(PumpUntilPainted()) << "switch " << N << " left windows unpainted";
    };
    const DWORD start = GetTickCount();
    ASSERT_NO_FATAL_FAILURE(switchTo(1));
    // Held to the end, so they are in both counts.
    const Shot mainFirst = Capture(main), aboutFirst = Capture(about);
    const Counts first = Take();
    for (int n = 2; n <= 1000; ++n)
        ASSERT_NO_FATAL_FAILURE(switchTo(n));
    const Counts last = Take();
    std::printf("1000 switches in %lu ms\n", GetTickCount() - start);
    Print("after the first switch", first);
    Print("after 1000 switches", last);
    ASSERT_GT(first.Gdi, 0u) << "the count of GDI objects is not known here";
    ASSERT_GT(first.User.Windows, 0u) << "the count of USER objects is not known here";
    EXPECT_TRUE(Within(last.Gdi, first.Gdi, 2)) << "GDI objects: " << first.Gdi << " then " << last.Gdi;
    EXPECT_TRUE(Within(last.User.Total(), first.User.Total(), 2))
        << "USER objects: " << first.User.Total() << " then " << last.User.Total();

    // Back in the first switch's skin, both windows look as they did then.
    ASSERT_NO_FATAL_FAILURE(switchTo(1));
    const Shot mainAgain = Capture(main), aboutAgain = Capture(about);
    const std::string &name = names[1];
    Save(mainFirst, "app_skins_switches_main_first_" + name);
    Save(mainAgain, "app_skins_switches_main_after_1000_" + name);
    Save(aboutAgain, "app_skins_switches_about_after_1000_" + name);
    EXPECT_LE(DifferingPixels(mainFirst, mainAgain), 0);
    EXPECT_LE(DifferingPixels(aboutFirst, aboutAgain), 0);
}
