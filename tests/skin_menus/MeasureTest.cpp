// Item heights follow the menu font; dividers and caption items have their own.
#include <gtest/gtest.h>

#include <cmath>
#include "GuiTest.h"
#include "MenuTextWidths.h"
#include "MenuFixture.h"
#include "ScopedValue.h"

using namespace menus;

namespace {
// A font whose TextHeight("W") is Height pixels.
std::unique_ptr<TFont> FontOfHeight(int Height)
{
    auto font = std::make_unique<TFont>();
    font->SetName("Tahoma");
    font->SetHeight(Height);
    return font;
}
} // namespace

TEST(MenuMeasure, ItemHeightsFollowTheFont)
{
    auto m = LoadSkin("Porcelain");
    TsSkinableMenus *p = Painter(m.get());
    SkinnedForm f;
    struct Case {
        int TextHeight, ItemHeight;
    };
    const Case cases[] = {{13, 22}, {14, 24}, {18, 28}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.TextHeight);
        auto font = FontOfHeight(c.TextHeight);
        TScopedValue<TFont *> custom(CustomMenuFont, font.get());
        TBitmap probe(1, 1);
        probe.Canvas()->Font()->Assign(font.get());
        ASSERT_EQ(probe.Canvas()->TextHeight("W"), c.TextHeight);

        auto *menu = new TPopupMenu(f.Form);
        const char *captions[] = {"First item", "-", "-Group-", "Last item"};
        for (const char *caption : captions) {
            auto *item = new TMenuItem(menu);
            item->SetCaption(caption);
            menu->Items()->Add(item);
        }
        p->HookPopupMenu(menu, true);
        EXPECT_EQ(p->GetItemHeight(probe.Canvas(), menu->Items()->Items(0)), c.ItemHeight);
        const int scaled = int(std::nearbyint(c.TextHeight * 1.25));
        EXPECT_EQ(p->GetItemHeight(probe.Canvas(), menu->Items()->Items(2)), scaled + 6) << "caption item";

        // The heights the popup window really gives its items.
        const MenuShot s = OpenMenu(menu, "menus-font-" + std::to_string(c.TextHeight));
        ASSERT_TRUE(s.Open);
        ASSERT_EQ(s.Items.size(), 4u);
        EXPECT_EQ(s.Items[0].bottom - s.Items[0].top, c.ItemHeight);
        EXPECT_EQ(s.Items[1].bottom - s.Items[1].top, 2) << "divider";
        EXPECT_EQ(s.Items[3].bottom - s.Items[3].top, c.ItemHeight);
        EXPECT_EQ(s.Items[2].bottom - s.Items[2].top, scaled + 6) << "caption item";
        delete menu;
    }
}

// A default item is measured with its caption bold, as it is drawn: wider
// than the same caption on a plain item by what bold adds to the text.
TEST(MenuMeasure, ADefaultItemIsMeasuredWithItsCaptionBold)
{
    auto m = LoadSkin("Porcelain");
    TsSkinableMenus *p = Painter(m.get());
    SkinnedForm f;
    auto *menu = new TPopupMenu(f.Form);
    const char *caption = "Convert every file of the list";
    for (bool isDefault : {false, true}) {
        auto *item = new TMenuItem(menu);
        item->SetCaption(caption);
        menu->Items()->Add(item);
        item->SetDefault(isDefault);
    }
    p->HookPopupMenu(menu, true);
    const TMenuTextWidths text = MenuTextWidths(caption);
    TBitmap probe(1, 1);
    SetMenuFont(probe.Canvas(), nullptr, false);
    int plain = 0, bold = 0, h = 0;
    p->sMeasureItem(menu->Items()->Items(0), probe.Canvas(), plain, h);
    p->sMeasureItem(menu->Items()->Items(1), probe.Canvas(), bold, h);
    EXPECT_EQ(bold - plain, text.Bold - text.Plain);
    delete menu;
}
