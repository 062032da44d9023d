// A skinned popup menu as the user sees it: opened with TrackPopupMenu and
// closed by a timer's EndMenu, its pixels read back from the window.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "MenuFixture.h"
#include "PngSave.h"

using namespace menus;

namespace {

// A popup of five items owned by a form: a checked one, a divider, one with
// a shortcut, a disabled one and a plain last one.
struct SamplePopup {
    explicit SamplePopup(TComponent *Owner) : Menu(new TPopupMenu(Owner))
    {
        Checked = Add("Checked item");
        Checked->SetChecked(true);
        Divider = Add("-");
        Shortcut = Add("Save");
        Shortcut->SetShortCut(scCtrl | 'S');
        Disabled = Add("Disabled item");
        Disabled->SetEnabled(false);
        Plain = Add("Plain item");
    }
    TMenuItem *Add(const char *Caption)
    {
        auto *item = new TMenuItem(Menu);
        item->SetCaption(Caption);
        Menu->Items()->Add(item);
        return item;
    }
    TPopupMenu *Menu;
    TMenuItem *Checked, *Divider, *Shortcut, *Disabled, *Plain;
};

// Pixels of a rectangle of the shot that differ from the background by more
// than Tolerance.
int Differing(const MenuShot &S, const RECT &R, int Tolerance)
{
    int n = 0;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x)
            if (ColourDistance(PixelOf(S.Window.get(), x, y), PixelOf(S.Background.get(), x, y)) > Tolerance)
                ++n;
    return n;
}

// The largest distance from the background in a rectangle of the window.
int Contrast(const MenuShot &S, const RECT &R)
{
    int d = 0;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x)
            d = std::max(d, ColourDistance(PixelOf(S.Window.get(), x, y), PixelOf(S.Background.get(), x, y)));
    return d;
}

} // namespace

class PopupPaint : public testing::TestWithParam<const char *> {};

TEST_P(PopupPaint, ShowsTheSkinsBackgroundCheckMarkAndDivider)
{
    auto m = LoadSkin(GetParam());
    ASSERT_TRUE(m->SkinData->Active);
    SkinnedForm f;
    SamplePopup p(f.Form);
    Painter(m.get())->HookPopupMenu(p.Menu, true);
    ASSERT_TRUE(p.Menu->OwnerDraw());

    const MenuShot s = OpenMenu(p.Menu, std::string("menus-popup-") + GetParam());
    ASSERT_TRUE(s.Open);
    ASSERT_TRUE(s.Background) << "the painter built no background";
    ASSERT_EQ(s.Items.size(), 5u);
    EXPECT_EQ(s.Window->Width(), s.Background->Width());
    EXPECT_EQ(s.Window->Height(), s.Background->Height());
    EXPECT_EQ(MenuBGBmp, nullptr) << "the background is freed with the popup window";

    // The background: the skin's menu face, shown as it is beside and below
    // the items and right of the last item's caption.
    const int mm = m->GetSkinIndex("MAINMENU");
    ASSERT_TRUE(m->IsValidSkinIndex(mm));
    const RECT plain = s.Items[4];
    const POINT probes[] = {{s.Window->Width() / 2, 1},
                            {plain.right - 6, (plain.top + plain.bottom) / 2},
                            {s.Window->Width() - 2, s.Window->Height() / 2}};
    for (const POINT &pt : probes) {
        SCOPED_TRACE(testing::Message() << pt.x << "," << pt.y);
        EXPECT_LE(ColourDistance(PixelOf(s.Window.get(), pt.x, pt.y), PixelOf(s.Background.get(), pt.x, pt.y)), 4);
    }
    const COLORREF face = PixelOf(s.Background.get(), plain.right - 6, (plain.top + plain.bottom) / 2);
    EXPECT_LE(ColourDistance(face, ColorToRGB(m->GeneralData[size_t(mm)].Color)), 24);

    // The check mark: drawn in the checked item's glyph column, not in the
    // plain item's.
    const RECT checked = s.Items[0];
    auto column = [](const RECT &R) { return RECT{R.left, R.top, R.left + 22, R.bottom}; };
    EXPECT_GT(Differing(s, column(checked), 40), 6);
    EXPECT_EQ(Differing(s, column(plain), 40), 0);

    // The divider: two pixels high, drawn from the skin's divider image
    // across the item (not the etched fallback of grey over white).
    const RECT div = s.Items[1];
    EXPECT_EQ(div.bottom - div.top, 2);
    const COLORREF line = PixelOf(s.Window.get(), (div.left + div.right) / 2, div.top);
    EXPECT_GT(ColourDistance(line, PixelOf(s.Background.get(), (div.left + div.right) / 2, div.top)), 8);
    EXPECT_NE(line, RGB(0x80, 0x80, 0x80));

    // A disabled item keeps 0.4 of its caption over the background: its text
    // stands out about 0.4 as far as a plain item's.
    const int plainText = Contrast(s, RECT{30, plain.top, 90, plain.bottom});
    const int disabledText = Contrast(s, RECT{30, s.Items[3].top, 90, s.Items[3].bottom});
    EXPECT_GT(plainText, 60);
    EXPECT_GT(disabledText, plainText / 5);
    EXPECT_LT(disabledText, plainText * 6 / 10);
}

INSTANTIATE_TEST_SUITE_P(Skins, PopupPaint, testing::Values("Linen", "Graphite", "Glacier"));
