// The shadowed label: its margins, the blur of its shadow, its size, the
// colour of its text and the shadow painted under it.
#include <gtest/gtest.h>
#include <climits>
#include "LabelSkin.h"
#include "sLabel.h"

using namespace labels;

namespace {

TsLabelFX *NewFX(TForm *Form, const char *Caption = "Shadow")
{
    auto *label = new TsLabelFX(Form);
    label->SetParent(Form);
    label->SetParentFont(false);
    label->Font()->SetName("Tahoma");
    label->Font()->SetHeight(-20);
    label->Font()->SetStyle(TFontStyles{fsBold});
    label->Font()->SetColor(RGBc(0, 0, 160));
    label->SetCaption(Caption);
    return label;
}

} // namespace

TEST(LabelFX, MarginsOfTheShadow)
{
    struct Case {
        int blur, distance, lead, trail;
    } cases[] = {
        {4, 1, -3, 5}, {0, 0, 0, 0}, {2, 5, 0, 7}, {3, -2, -5, 1}, {1, 1, 0, 2},
    };
    for (const Case &c : cases) {
        const TsFXMargins m = ShadowMargins(c.blur, c.distance);
        EXPECT_EQ(m.Lead, c.lead) << c.blur << "," << c.distance;
        EXPECT_EQ(m.Trail, c.trail) << c.blur << "," << c.distance;
    }
}

TEST(LabelFX, ShadowGridSpreadsOnePixelFurtherEachPass)
{
    // One text pixel in the middle of a 3 x 3 mask, one pass: stamped at
    // 255, then every cell averaged with its four neighbours, rows top down,
    // the cells above and left already holding this pass's values.
    std::vector<bool> mask(9, false);
    mask[4] = true;
    std::vector<std::uint8_t> grid(5 * 5, 0);
    BlurShadowGrid(grid.data(), mask, 3, 3, 1);
    const int expected[3][3] = {{0, 63, 15}, {63, 31, 11}, {15, 11, 5}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(grid[std::size_t((y + 1) * 5 + x + 1)], expected[y][x]) << x << "," << y;
    for (int i = 0; i < 5; ++i) { // the border stays 0
        EXPECT_EQ(grid[std::size_t(i)], 0);
        EXPECT_EQ(grid[std::size_t(20 + i)], 0);
        EXPECT_EQ(grid[std::size_t(i * 5)], 0);
        EXPECT_EQ(grid[std::size_t(i * 5 + 4)], 0);
    }
    // No pass: no shadow.
    std::vector<std::uint8_t> none(25, 0);
    BlurShadowGrid(none.data(), mask, 3, 3, 0);
    EXPECT_EQ(none, std::vector<std::uint8_t>(25, 0));
    // A second pass stamps the text again and reaches the far corner harder.
    std::vector<std::uint8_t> two(25, 0);
    BlurShadowGrid(two.data(), mask, 3, 3, 2);
    EXPECT_GT(two[18], grid[18]);
}

TEST(LabelFX, ShadowWidensTheLabelOnlyWhenItIsDrawn)
{
    auto form = NewForm();
    TsLabelFX *plain = NewFX(form.get());
    plain->Shadow()->SetMode(smNone);
    plain->SetCaption("Shadow!");
    plain->SetCaption("Shadow");
    struct Case {
        const char *name;
        int blur;
        TColor color;
        int grow;
    } cases[] = {{"blur 4", 4, 0, 8}, {"blur 0", 0, 0, 0}, {"no colour", 4, clNone, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TsLabelFX *fx = NewFX(form.get());
        fx->Shadow()->SetMode(smCustom);
        fx->Shadow()->SetBlurCount(c.blur);
        fx->Shadow()->SetDistance(1);
        fx->Shadow()->SetColor(c.color);
        fx->SetCaption("Shadow!");
        fx->SetCaption("Shadow");
        EXPECT_EQ(fx->Width(), plain->Width() + c.grow);
        EXPECT_EQ(fx->Height(), plain->Height() + c.grow);
    }
}

TEST(LabelFX, ShadowOfTheSkinOrItsOwn)
{
    auto form = NewForm();
    TsLabelFX *fx = NewFX(form.get());
    fx->Shadow()->SetBlurCount(2);
    fx->Shadow()->SetDistance(3);
    fx->Shadow()->SetColor(RGBc(9, 8, 7));
    {
        TLabelSkin skin(true, -1); // the skin has no shadow
        TsFXShadow s = fx->EffectiveShadow();
        EXPECT_EQ(s.Blur, 2);
        EXPECT_EQ(s.Distance, 3);
        EXPECT_EQ(s.Color, RGBc(9, 8, 7));
    }
    {
        TLabelSkin skin(true, 5);
        skin.Manager()->SkinData->Shadow1.Offset = 2;
        skin.Manager()->SkinData->Shadow1.Color = RGBc(40, 50, 60);
        TsFXShadow s = fx->EffectiveShadow();
        EXPECT_EQ(s.Blur, 5);
        EXPECT_EQ(s.Distance, 2);
        EXPECT_EQ(s.Color, RGBc(40, 50, 60));
        fx->Shadow()->SetMode(smCustom); // its own, skin or not
        EXPECT_EQ(fx->EffectiveShadow().Blur, 2);
    }
}

// Shadow numbers far beyond any look, set by code, read from a form or given
// by the skin, are taken into the ranges of shadows: the label measures and
// paints with them. (A blur or distance near the integer limit overflowed
// the label's margins.)
TEST(LabelFX, ExtremeShadowsAreTakenIntoTheirRanges)
{
    auto form = NewForm();
    TsLabelFX *plain = NewFX(form.get());
    plain->Shadow()->SetMode(smNone);
    plain->SetCaption("Shadow!");
    plain->SetCaption("Shadow");
    struct Case {
        int Blur, Distance;
        TsFXShadow Expected;
    } cases[] = {
        {INT_MAX, INT_MAX, {0, MaxShadowBlur, MaxShadowOffset}},
        {INT_MIN, INT_MIN, {0, 0, -MaxShadowOffset}},
        {INT_MAX, INT_MIN, {0, MaxShadowBlur, -MaxShadowOffset}},
        {3, 2, {0, 3, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Blur << ", " << c.Distance);
        TsLabelFX *fx = NewFX(form.get());
        fx->Kind()->SetKindType(ktStandard);
        fx->Shadow()->SetMode(smCustom);
        fx->Shadow()->SetColor(0);
        fx->Shadow()->SetBlurCount(c.Blur);
        fx->Shadow()->SetDistance(c.Distance);
        fx->SetCaption("Shadow!");
        fx->SetCaption("Shadow");
        const TsFXShadow s = fx->EffectiveShadow();
        EXPECT_EQ(s.Blur, c.Expected.Blur);
        EXPECT_EQ(s.Distance, c.Expected.Distance);
        const TsFXMargins m = ShadowMargins(s.Blur, s.Distance);
        EXPECT_EQ(fx->Width(), plain->Width() + (s.Blur ? m.Trail - m.Lead : 0));
        auto bmp = PaintControl(fx, fx->Width(), fx->Height());
        EXPECT_GT(CountColor(bmp.get(), RGBc(0, 0, 160)), 0);
    }
    // The skin's shadow, whatever its global data hold.
    TLabelSkin skin(true, INT_MAX);
    skin.Manager()->SkinData->Shadow1.Offset = INT_MIN;
    TsLabelFX *fx = NewFX(form.get());
    fx->SetCaption("Shadow!");
    fx->SetCaption("Shadow");
    EXPECT_EQ(fx->EffectiveShadow().Blur, MaxShadowBlur);
    EXPECT_EQ(fx->EffectiveShadow().Distance, -MaxShadowOffset);
    auto bmp = PaintControl(fx, fx->Width(), fx->Height());
    SaveScaledPng(bmp.get(), "labelfx_extreme_skin_shadow", 2);
}

TEST(LabelFX, TextColourByKind)
{
    TLabelSkin skin;
    auto form = NewForm();
    TsLabelFX *fx = NewFX(form.get());
    fx->SetColor(RGBc(255, 255, 0));
    fx->Kind()->SetColor(RGBc(1, 200, 3));
    struct Case {
        TsKindType kind;
        TColor color;
    } cases[] = {
        {ktStandard, RGBc(0, 0, 160)}, // the font colour, not the label's background
        {ktCustom, RGBc(1, 200, 3)},
        {ktSkin, SkinContour},
    };
    for (const Case &c : cases) {
        fx->Kind()->SetKindType(c.kind);
        EXPECT_EQ(fx->TextColor(), c.color) << int(c.kind);
    }
    skin.Manager()->SkinData->Active = false; // no skin: its own colour
    EXPECT_EQ(fx->TextColor(), RGBc(1, 200, 3));
}

TEST(LabelFX, OpaqueStandardLabelShowsTextOverItsShadow)
{
    auto form = NewForm();
    TsLabelFX *fx = NewFX(form.get());
    fx->Kind()->SetKindType(ktStandard);
    fx->Shadow()->SetMode(smCustom);
    fx->Shadow()->SetColor(0);
    fx->SetTransparent(false);
    fx->SetColor(RGBc(255, 255, 0));
    fx->SetCaption("Shadow!");
    fx->SetCaption("Shadow");
    auto bmp = PaintControl(fx, fx->Width(), fx->Height());
    SaveScaledPng(bmp.get(), "labelfx_opaque_standard", 3);
    // The text in the font colour, on the label's colour, with a darker
    // shadow around it.
    EXPECT_GT(CountColor(bmp.get(), RGBc(0, 0, 160)), 30);
    // Away from the text the label's colour (the blend keeps 255/256 of it).
    EXPECT_EQ(PixelColor(bmp.get(), 0, 0), RGBc(254, 254, 0));
    int shaded = 0;
    for (int y = 0; y < bmp->Height(); ++y)
        for (int x = 0; x < bmp->Width(); ++x) {
            const TColor c = PixelColor(bmp.get(), x, y);
            const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            shaded += b == 0 && r == g && r > 0 && r < 250; // yellow darkened toward black
        }
    EXPECT_GT(shaded, 30);
}

TEST(LabelFX, TransparentLabelBlendsItsShadowOverTheParent)
{
    auto form = NewForm();
    TsLabelFX *fx = NewFX(form.get());
    fx->Kind()->SetKindType(ktCustom);
    fx->Kind()->SetColor(RGBc(255, 255, 255));
    fx->Shadow()->SetMode(smCustom);
    fx->Shadow()->SetColor(RGBc(200, 0, 0));
    fx->SetCaption("Shadow!");
    fx->SetCaption("Shadow");
    auto bmp = PaintControl(fx, fx->Width(), fx->Height(), RGBc(0, 120, 0));
    SaveScaledPng(bmp.get(), "labelfx_transparent", 3);
    EXPECT_EQ(PixelColor(bmp.get(), 0, 0), RGBc(0, 119, 0)); // the parent's picture at the rim (255/256 of it)
    EXPECT_GT(CountColor(bmp.get(), RGBc(255, 255, 255)), 30); // the text in its kind's colour
    int mixed = 0;
    for (int y = 0; y < bmp->Height(); ++y)
        for (int x = 0; x < bmp->Width(); ++x) {
            const TColor c = PixelColor(bmp.get(), x, y);
            const int r = c & 0xFF, g = (c >> 8) & 0xFF;
            mixed += r > 20 && r < 200 && g > 0 && g < 120; // parent green toward shadow red
        }
    EXPECT_GT(mixed, 30);
}

TEST(LabelFX, DisabledTextIsEmbossed)
{
    auto form = NewForm();
    TsLabelFX *fx = NewFX(form.get());
    fx->Shadow()->SetMode(smCustom);
    fx->SetEnabled(false);
    auto bmp = PaintControl(fx, fx->Width(), fx->Height(), RGBc(90, 90, 90));
    EXPECT_GT(CountColor(bmp.get(), ColorToRGB(clBtnHighlight)), 10);
    EXPECT_GT(CountColor(bmp.get(), ColorToRGB(clBtnShadow)), 10);
}
