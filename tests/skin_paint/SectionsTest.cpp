// Section painting: the three layers mixed in their shares, transparency over
// the parent's image at the right place, textures by fill mode and the masked
// overlay, the border image and the corner images, a control's face, the
// device-context form, and hostile or invalid input painting nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <string>
#include "Controls.h"
#include "ExtCtrls.h"
#include "PaintSkin.h"
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "sBlendGraph.h"
#include "sCommonData.h"
#include "sGradient.h"
#include "sGraphUtils.h"

namespace {

// Bitmaps are filled with this grey before painting, and no test expects a painter to produce it,
// so a pixel still holding it was never painted.
constexpr TColor MidGrey = 0x808080;
// The section's colour, its texture, its gradient and a masked image.
constexpr TColor SecColor = 0x102030;
// The channels of the texture, the gradient and the section colour all differ, so a wrong share or
// a swapped layer changes the result. From the low byte up they are 200, 100, 50 here, 64, 208, 32
// for GradColor and 48, 32, 16 for SecColor.
constexpr TColor TexColor = 0x3264C8;
constexpr TColor GradColor = 0x20D040;
constexpr TColor MaskedColor = 0xA0F000;
// The record's HotColor differs from its Color, so a test can tell from the flat colour alone
// which set of values a state used.
constexpr TColor HotColor = 0x0000C0;

// Channel 0 is the lowest byte of the colour, so Ch(0x3264C8, 0) is 0xC8, or 200, and Ch(0x3264C8,
// 2) is 0x32, or 50.
int Ch(TColor C, int I) { return int(C >> (8 * I)) & 0xFF; }
TColor PerChannel(const std::function<int(int)> &F) { return RGBc(F(0), F(1), F(2)); }

// round(c * p + col * (1 - p)), halves to even, per channel: the colour step.
TColor Blend(TColor C, int Percent, TColor Col)
{
    // For GradColor at 60 percent over SecColor the low channel is 64 * 0.6 + 48 * 0.4 = 57.6,
    // which rounds to 58. The rounding rule matters at 50 percent, where an odd sum ends in
    // exactly one half: 3 and 2 give 2.5, which goes to 2.
    return PerChannel([&](int i) { return RoundToEven(Ch(C, i) * (Percent / 100.0) + Ch(Col, i) * (1 - Percent / 100.0)); });
}
// (d * a + s * (255 - a) + 127) shr 8, per channel: a cross-fade.
TColor Mix(TColor D, TColor S, int A)
{
    // The weights add up to 255 but the shift divides by 256, so the mix can land one below the
    // exact value: white over white gives (65025 + 127) >> 8 = 254. Expected colours must
    // therefore come from this formula and not from a plain average.
    return PerChannel([&](int i) { return (Ch(D, i) * A + Ch(S, i) * (255 - A) + 127) >> 8; });
}
// Each pixel's colour carries its own position, so a pixel copied from the wrong place shows by
// how much it is off. Positions repeat after 256, which the bitmaps here, at most 80 x 60, never
// reach.
TColor Coded(int X, int Y) { return RGBc(X & 0xFF, Y & 0xFF, 0x40); }

void FillCoded(TBitmap *Bmp)
{
    // The loops go over the whole bitmap, so nothing of its earlier contents is left.
    for (int y = 0; y < Bmp->Height(); ++y)
        for (int x = 0; x < Bmp->Width(); ++x)
            SetPixelColor(Bmp, x, y, Coded(x, y));
}

void FillRect(TBitmap *Bmp, const TRect &R, TColor C)
{
    // Right and Bottom are exclusive, as everywhere in these tests: TRect(0, 0, 8, 8) fills 64
    // pixels, and a rectangle that is empty or turned over fills none.
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            SetPixelColor(Bmp, x, y, C);
}

// Every pixel of R (of Bmp) has colour C.
testing::AssertionResult AllOf(TBitmap *Bmp, const TRect &R, TColor C)
{
    // The scan goes row by row and stops at the first pixel that differs, so the message names the
    // topmost one. An empty R passes without looking at a pixel, so callers must give a real area.
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (PixelColor(Bmp, x, y) != C)
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                   << PixelColor(Bmp, x, y) << ", not " << C;
    return testing::AssertionSuccess();
}

// A hand-made skin for section painting. The master bitmap holds:
//  (0, 0, 8, 8)     a plain texture of TexColor;
//  (16, 0, 24, 8)   a masked texture of MaskedColor, its opacity rows below
//                   (16, 8, 24, 16) all 0: the picture shows;
//  (32, 0, 59, 9)   a keyed border image: three states of 9 x 9, borders 3,
//                   each state in its own colour with a key top-left pixel;
//  (0, 32, 16, 35)  four corner images of 4 x 3 side by side.
class TSectionSkin {
public:
    // One colour for each state of the border image, indexed by the state number. The pixels a
    // test reads thus tell which of the three frames was cut out.
    static inline const TColor StateColors[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    // In the order top-left, top-right, bottom-left, bottom-right, which must stay the order of
    // the names in Corners().
    static inline const TColor CornerColors[4] = {0x111111, 0x222222, 0x333333, 0x444444};

    TSectionSkin() : skin(CreateBmp24(64, 64))
    {
        // The key colour goes over the whole master first and the images are drawn on top of it,
        // so an image read outside its rectangle brings in key pixels. A new image needs a place
        // none of the others uses.
        TBitmap *m = skin.Master();
        FillColor(m, Key);
        FillRect(m, TRect(0, 0, 8, 8), TexColor);
        FillRect(m, TRect(16, 0, 24, 8), MaskedColor);
        FillRect(m, TRect(16, 8, 24, 16), 0);
        // Frame s starts at x = 32 + 9 * s, so the frames cover 32 to 41, 41 to 50 and 50 to 59
        // without gaps. The key pixel has to be set after the fill, which would otherwise cover
        // it.
        for (int s = 0; s < 3; ++s) {
            FillRect(m, TRect(32 + 9 * s, 0, 41 + 9 * s, 9), StateColors[s]);
            SetPixelColor(m, 32 + 9 * s, 0, Key);
        }
        // Corner c takes x from 4 * c to 4 * c + 4 on rows 32 to 35, the same rectangles that
        // Corners() registers.
        for (int c = 0; c < 4; ++c)
            FillRect(m, TRect(4 * c, 32, 4 * c + 4, 35), CornerColors[c]);
    }
    // A section; Set adjusts its record.
    int Section(const char *Name, const std::function<void(TsGeneralData &)> &Set = {})
    {
        // The name and the two colours are set first and Set runs last, so a test can override any
        // of them. Fields nobody sets keep the defaults of the record.
        TsGeneralData g;
        g.SectionName = Name;
        g.Color = SecColor;
        g.HotColor = HotColor;
        // Calling an empty std::function throws, so the default argument has to be tested for.
        if (Set)
            Set(g);
        // The index handed back is what the painters take; masks are tied to the section by its
        // name instead.
        return skin.AddSection(std::move(g));
    }
    int Texture(const char *Section, const char *Prop, int Mode = fmTiled)
    {
        // The rectangle is the 8 x 8 plain texture, one state without opacity rows. The returned
        // mask index is what the fast painter has to be given.
        TsMaskData m = MaskOf(TRect(0, 0, 8, 8), 1, 0);
        return Add(std::move(m), Section, Prop, Mode, itisaTexture);
    }
    int MaskedTexture(const char *Section, const char *Prop, int Mode)
    {
        // The rectangle is 16 rows high because it takes in both halves, the picture on rows 0 to
        // 8 and its opacity on rows 8 to 16. One tile on the screen is still 8 x 8.
        TsMaskData m = MaskOf(TRect(16, 0, 24, 16), 1, 1);
        return Add(std::move(m), Section, Prop, Mode, itisaTexture);
    }
    int Border(const char *Section)
    {
        // Three states share the 27 pixels of width, so each is 9 wide, and borders of 3 on every
        // side leave a 3 x 3 centre.
        return Add(MaskOf(TRect(32, 0, 59, 9), 3, 0, 3, 3, 3, 3), Section, "BORDERSMASK", 0, itisaBorder);
    }
    void Corners(const char *Section)
    {
        // The position in this list picks both the property name and the image on the master, so
        // the two orders must agree with CornerColors.
        const char *names[4] = {"IMGTOPLEFT", "IMGTOPRIGHT", "IMGBTMLEFT", "IMGBTMRIGHT"};
        for (int c = 0; c < 4; ++c)
            Add(MaskOf(TRect(4 * c, 32, 4 * c + 4, 35), 1, 0), Section, names[c], 0, itisaGlyph);
    }
    TsSkinManager *Manager() const { return skin.Manager.get(); }

    // It owns the manager that Manager() lends out as a raw pointer, so this object must outlive
    // every painter call and every control using that pointer.
    TPaintSkin skin;

private:
    // The mask is taken by value, completed and moved on. The section name is how a painter finds
    // it, so it must match the name passed to Section().
    int Add(TsMaskData M, const char *Section, const char *Prop, int Mode, TekImgType Type)
    {
        M.SectionName = Section;
        M.PropertyName = Prop;
        M.StretchMode = Mode;
        M.ImgType = Type;
        return skin.AddMask(std::move(M));
    }
};

TsGradArray SolidGradient(TColor C)
{
    // Both ends of the gradient have the same colour, so the layer is flat and the expected mix
    // does not depend on the row. GradColor, for example, gives the string
    // "2150464;2150464;100;0;0".
    TsGradArray a;
    PrepareGradArray(std::to_string(C) + ";" + std::to_string(C) + ";100;0;0", a);
    return a;
}

// A 30 x 20 grey bitmap with one section painted into all of it.
std::unique_ptr<TBitmap> Painted(TSectionSkin &S, int Index, const char *Name, bool Fast, int State = 0,
                                 const TCacheInfo &CI = TCacheInfo{}, int Texture = -1)
{
    // The grey goes in before painting, so a painter that does nothing cannot pass for one that
    // painted.
    std::unique_ptr<TBitmap> bmp(CreateBmp24(30, 20));
    FillColor(bmp.get(), MidGrey);
    // The two painters take the same values in a different order: the fast one has the texture
    // indexes right after the section's, the normal one has them last. With Texture at -1 the
    // normal painter still finds the section's texture by its name, as the layer tests show.
    if (Fast)
        PaintItemBGFast(Index, Texture, Texture, Name, CI, State, TRect(0, 0, 30, 20), TPoint(0, 0), bmp.get(),
                        S.Manager());
    else
        PaintItemBG(Index, Name, CI, State, TRect(0, 0, 30, 20), TPoint(0, 0), bmp.get(), S.Manager(), Texture,
                    Texture);
    return bmp;
}

} // namespace

// ---- The three layers ------------------------------------------------------------------

TEST(SectionLayers, TheSharesOfTextureGradientAndColour)
{
    // 60 * 255 / 100 is 153, and the fast row's 60 * 256 / 100 is 153 as well after integer
    // division, so both painters must give the same colour. Its low channel is (200 * 153 + 64 *
    // 102 + 127) >> 8 = 145.
    const TColor textureOverGradient = Mix(TexColor, GradColor, 60 * 255 / 100);
    const struct {
        const char *name;
        int image, gradient;
        bool withTexture, withGradient;
        TColor normal, fast;
    } table[] = {
        {"colour alone", 0, 0, true, true, SecColor, SecColor},
        {"gradient 60 against the colour", 0, 60, true, true, Blend(GradColor, 60, SecColor),
         Blend(GradColor, 60, SecColor)},
        {"texture alone", 100, 0, true, true, TexColor, TexColor},
        {"texture 50 against the colour", 50, 0, true, true, Blend(TexColor, 50, SecColor),
         Blend(TexColor, 50, SecColor)},
        {"texture 60 against gradient 40", 60, 40, true, true, textureOverGradient,
         Mix(TexColor, GradColor, 60 * 256 / 100)},
        // The fast painter lets the colour cover layers adding up to more than 100.
        {"shares above 100", 60, 50, true, true, textureOverGradient, SecColor},
        {"an image share without an image", 30, 0, false, true, SecColor, SecColor},
        // A section without a gradient description paints its colour as the gradient.
        {"a gradient share without a gradient", 0, 50, true, false, SecColor, SecColor},
        {"gradient 100", 0, 100, true, true, GradColor, GradColor},
    };
    // Each row builds its own skin, so no section or texture of an earlier row can be found by
    // name.
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        TSectionSkin s;
        const int index = s.Section("SEC", [&](TsGeneralData &g) {
            g.ImagePercent = row.image;
            g.GradientPercent = row.gradient;
            if (row.withGradient) {
                g.GradientData = "grad";
                g.GradientArray = SolidGradient(GradColor);
            } else {
                g.GradientData = " ";
            }
        });
        // The normal painter below gets no texture index and has to look PATTERN up, while the
        // fast one is handed the index. In the row without an image both get -1, so the share of
        // 30 falls to the colour.
        const int texture = row.withTexture ? s.Texture("SEC", "PATTERN") : -1;
        EXPECT_TRUE(AllOf(Painted(s, index, "SEC", false).get(), TRect(0, 0, 30, 20), row.normal));
        EXPECT_TRUE(AllOf(Painted(s, index, "SEC", true, 0, TCacheInfo{}, texture).get(), TRect(0, 0, 30, 20),
                          row.fast));
    }
}

TEST(SectionLayers, AnyStateButTheFirstTakesTheHotValues)
{
    TSectionSkin s;
    // The normal share is 0 although a normal gradient is there. Seeing TexColor in any state
    // would mean that the wrong array was used or the share ignored.
    const int index = s.Section("SEC", [](TsGeneralData &g) {
        g.HotGradientPercent = 100;
        g.HotGradientArray = SolidGradient(GradColor);
        g.GradientPercent = 0;
        g.GradientArray = SolidGradient(TexColor);
    });
    EXPECT_TRUE(AllOf(Painted(s, index, "SEC", false, 0).get(), TRect(0, 0, 30, 20), SecColor));
    EXPECT_TRUE(AllOf(Painted(s, index, "SEC", false, 1).get(), TRect(0, 0, 30, 20), GradColor));
    EXPECT_TRUE(AllOf(Painted(s, index, "SEC", false, 2).get(), TRect(0, 0, 30, 20), GradColor));
    // A section without gradient or texture shows that the flat colour changes with the state too,
    // here from SecColor to HotColor.
    const int plain = s.Section("PLAIN");
    EXPECT_TRUE(AllOf(Painted(s, plain, "PLAIN", false, 2).get(), TRect(0, 0, 30, 20), HotColor));
}

TEST(SectionLayers, ACustomColourReplacesTheSectionsInEveryState)
{
    TSectionSkin s;
    const int index = s.Section("SEC");
    // State 0 would otherwise give SecColor and state 1 HotColor, so both are tried to prove that
    // the last argument replaces either one.
    for (int state : {0, 1}) {
        std::unique_ptr<TBitmap> bmp(CreateBmp24(10, 10));
        PaintItemBG(index, "SEC", TCacheInfo{}, state, TRect(0, 0, 10, 10), TPoint(0, 0), bmp.get(), s.Manager(), -1,
                    -1, 0x00AA55);
        EXPECT_TRUE(AllOf(bmp.get(), TRect(0, 0, 10, 10), 0x00AA55)) << state;
    }
}

TEST(SectionLayers, ATextureBandLeavesTheRestToTheColour)
{
    TSectionSkin s;
    // The share is 100 and yet the colour shows below the band, so the colour has to fill whatever
    // the texture's fill mode leaves open. The tile is 8 high, hence the split at row 8.
    const int index = s.Section("SEC", [](TsGeneralData &g) { g.ImagePercent = 100; });
    s.Texture("SEC", "PATTERN", fmTiledHorz);
    std::unique_ptr<TBitmap> bmp = Painted(s, index, "SEC", false);
    EXPECT_TRUE(AllOf(bmp.get(), TRect(0, 0, 30, 8), TexColor));
    EXPECT_TRUE(AllOf(bmp.get(), TRect(0, 8, 30, 20), SecColor));
    // An unknown fill mode lays nothing: the colour fills all.
    TSectionSkin t;
    const int odd = t.Section("SEC", [](TsGeneralData &g) { g.ImagePercent = 100; });
    t.Texture("SEC", "PATTERN", 99);
    EXPECT_TRUE(AllOf(Painted(t, odd, "SEC", false).get(), TRect(0, 0, 30, 20), SecColor));
}

TEST(SectionLayers, AHotStateTakesTheHotPattern)
{
    TSectionSkin s;
    // Only the hot share is set and only a HOTPATTERN exists, so the state at rest has no texture
    // to show and falls back to SecColor.
    const int index = s.Section("SEC", [](TsGeneralData &g) { g.HotImagePercent = 100; });
    s.Texture("SEC", "HOTPATTERN");
    EXPECT_TRUE(AllOf(Painted(s, index, "SEC", false, 1).get(), TRect(0, 0, 30, 20), TexColor));
    EXPECT_TRUE(AllOf(Painted(s, index, "SEC", false, 0).get(), TRect(0, 0, 30, 20), SecColor));
}

TEST(SectionLayers, AMaskedDiscreteTextureIsDrawnOverTheBackgroundInStateZero)
{
    TSectionSkin s;
    const int index = s.Section("SEC", [](TsGeneralData &g) { g.ImagePercent = 100; });
    // In the 30 x 20 item three whole tiles of 8 fit across and two down, which gives the 24 x 16
    // area tested below. The strips of 6 columns and 4 rows stay in the section's colour.
    const int masked = s.MaskedTexture("SEC", "PATTERN", fmDisTiled);
    // State 0: not the background (the colour is), but whole tiles on top.
    std::unique_ptr<TBitmap> normal = Painted(s, index, "SEC", false, 0, TCacheInfo{}, masked);
    SaveBitmapPng(normal.get(), "section_masked_overlay");
    EXPECT_TRUE(AllOf(normal.get(), TRect(0, 0, 24, 16), MaskedColor));
    EXPECT_TRUE(AllOf(normal.get(), TRect(24, 0, 30, 20), SecColor)) << "strips no whole tile covers";
    EXPECT_TRUE(AllOf(normal.get(), TRect(0, 16, 24, 20), SecColor));
    // Any other state: no overlay.
    EXPECT_TRUE(AllOf(Painted(s, index, "SEC", false, 1, TCacheInfo{}, masked).get(), TRect(0, 0, 30, 20), HotColor));
}

// ---- Transparency ----------------------------------------------------------------------

namespace {

struct TParentFixture {
    // Members are built in the order they are declared: ci takes the raw pointer of parent, so
    // parent has to come before it.
    TSectionSkin s;
    std::unique_ptr<TBitmap> parent{CreateBmp24(80, 60)};
    std::unique_ptr<TBitmap> item{CreateBmp24(30, 20)};
    // The item lies at (5, 3) in the parent's image, and the last value marks that image as
    // usable. Tests change ci before calling Paint().
    TCacheInfo ci{parent.get(), 5, 3, true};
    // R does not start at the item's origin and the offset is not zero, so leaving either out of
    // the sum reads the wrong parent pixel.
    const TRect r{4, 2, 14, 12};
    const TPoint offset{2, 1};

    // The default colour is black, so a half transparent section shows just the darkened parent
    // and the expected value needs no second colour.
    explicit TParentFixture(int Transparency, TColor Color = 0)
    {
        FillCoded(parent.get());
        FillColor(item.get(), MidGrey);
        index = s.Section("SEC", [&](TsGeneralData &g) {
            g.Color = Color;
            g.Transparency = Transparency;
        });
    }
    // Both painters get the same section, rectangle and offset, with -1 for both textures in the
    // fast one, so a test can run the same check on either.
    void Paint(bool Fast)
    {
        if (Fast)
            PaintItemBGFast(index, -1, -1, "SEC", ci, 0, r, offset, item.get(), s.Manager());
        else
            PaintItemBG(index, "SEC", ci, 0, r, offset, item.get(), s.Manager());
    }
    // The parent's pixel under pixel (X, Y) of R.
    TColor Under(int X, int Y) const
    {
        // The position counts from R's corner, not from the item's. Pixel (4, 2) is that corner
        // and reads the parent at (5 + 2, 3 + 1) = (7, 4); pixel (13, 11) reads (16, 13).
        return Coded(ci.X + offset.X + X - r.Left, ci.Y + offset.Y + Y - r.Top);
    }
    // This initialiser runs before the constructor's body, which then stores the real index.
    int index = -1;
};

} // namespace

TEST(SectionTransparency, HalfOverTheParentsImageAtTheOffset)
{
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        TParentFixture f(50);
        f.Paint(fast);
        // 127 is 50 * 255 / 100 rounded down. At (4, 2) the parent's pixel is (7, 4, 64), and over
        // black it becomes (3, 2, 32).
        for (int y = f.r.Top; y < f.r.Bottom; ++y)
            for (int x = f.r.Left; x < f.r.Right; ++x)
                ASSERT_EQ(PixelColor(f.item.get(), x, y), Mix(f.Under(x, y), 0, 127)) << x << "," << y;
        EXPECT_TRUE(AllOf(f.item.get(), TRect(0, 0, 30, 2), MidGrey)) << "nothing outside R";
        EXPECT_TRUE(AllOf(f.item.get(), TRect(14, 0, 30, 20), MidGrey));
    }
    // A white parent under a black section gives 127 in every channel.
    TParentFixture white(50);
    // The parent is repainted after the section was made and before Paint(), which reads its
    // pixels at that moment. Each channel is (255 * 127 + 127) >> 8 = 127 exactly.
    FillColor(white.parent.get(), 0xFFFFFF);
    white.Paint(false);
    EXPECT_TRUE(AllOf(white.item.get(), white.r, RGBc(127, 127, 127)));
}

TEST(SectionTransparency, FullyTransparentShowsTheParentOrItsFlatColour)
{
    TParentFixture f(100);
    f.Paint(false);
    // At 100 percent the parent's pixel has to arrive unchanged. The expected value is not run
    // through Mix, whose division by 256 would lower bright channels by one.
    for (int y = f.r.Top; y < f.r.Bottom; ++y)
        for (int x = f.r.Left; x < f.r.Right; ++x)
            ASSERT_EQ(PixelColor(f.item.get(), x, y), f.Under(x, y));
    {
        // A global colour is changed here, so the scope puts it back at the closing brace. Left
        // set, it would turn the last part of this test, and later tests, into the flat colour
        // case.
        TScopedValue<TColor> flat(ParentCenterColor, 0x00C0C0);
        TParentFixture g(100);
        g.Paint(false);
        EXPECT_TRUE(AllOf(g.item.get(), g.r, 0x00C0C0));
        // The fast painter always takes the parent's image.
        TParentFixture h(100);
        h.Paint(true);
        EXPECT_EQ(PixelColor(h.item.get(), 4, 2), h.Under(4, 2));
    }
    // The parent's image is the item's own: nothing to do.
    TParentFixture same(100);
    // Source and target are one bitmap here. The grey must survive everywhere, even inside R, so
    // neither the section's colour nor a shifted copy may be painted.
    same.ci.Bmp = same.item.get();
    same.Paint(false);
    EXPECT_TRUE(AllOf(same.item.get(), TRect(0, 0, 30, 20), MidGrey));
}

TEST(SectionTransparency, WithoutAParentImageOrTransparencyTheSectionPaintsAlone)
{
    TParentFixture f(50, SecColor);
    // The bitmap pointer stays valid and only the flag is cleared, so the painter has to go by the
    // flag. The section then paints in full colour although its transparency is 50.
    f.ci.Ready = false;
    f.Paint(false);
    EXPECT_TRUE(AllOf(f.item.get(), f.r, SecColor));
    // A transparent section without a parent image takes the flat parent colour when one is set.
    TScopedValue<TColor> flat(ParentCenterColor, 0x00C0C0);
    TParentFixture g(50, SecColor);
    g.ci.Ready = false;
    g.Paint(false);
    EXPECT_TRUE(AllOf(g.item.get(), g.r, 0x00C0C0));
    // The fast painter paints nothing for a negative transparency.
    TParentFixture h(-5, SecColor);
    h.Paint(true);
    EXPECT_TRUE(AllOf(h.item.get(), TRect(0, 0, 30, 20), MidGrey));
}

// ---- Borders and corners ---------------------------------------------------------------

TEST(SectionBorder, TheBorderOfTheStateWithItsKeyPixelOverTheParent)
{
    TSectionSkin s;
    const int index = s.Section("SEC");
    s.Border("SEC");
    std::unique_ptr<TBitmap> parent(CreateBmp24(80, 60));
    FillCoded(parent.get());
    // The item lies at (5, 3) in the parent and the call adds an offset of (2, 1), so its top-left
    // pixel is over the parent's pixel (7, 4).
    const TCacheInfo ci{parent.get(), 5, 3, true};
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        std::unique_ptr<TBitmap> item(CreateBmp24(20, 15));
        PaintItem(index, "SEC", ci, true, state, TRect(0, 0, 20, 15), TPoint(2, 1), item.get(), s.Manager());
        SaveBitmapPng(item.get(), "section_border_state" + std::to_string(state));
        // The key pixel shows the parent where the control lies in it.
        EXPECT_EQ(PixelColor(item.get(), 0, 0), Coded(5 + 2, 3 + 1));
        // The pixel next to the key one must already have the state's colour, which shows that
        // only the key pixel lets the parent through and not the whole corner piece.
        EXPECT_EQ(PixelColor(item.get(), 1, 1), TSectionSkin::StateColors[state]);
        EXPECT_EQ(PixelColor(item.get(), 10, 0), TSectionSkin::StateColors[state]) << "top edge";
        EXPECT_EQ(PixelColor(item.get(), 19, 14), TSectionSkin::StateColors[state]) << "bottom-right corner";
    }
}

TEST(SectionBorder, ASmallItemTakesAThirdOfTheImageAsBorder)
{
    TSectionSkin s;
    const int index = s.Section("SEC");
    // One state of 9 x 9 (borders 3 each way), key top-left pixel.
    s.skin.AddMask([] {
        TsMaskData m = MaskOf(TRect(32, 0, 41, 9), 1, 0);
        m.SectionName = "SEC";
        m.PropertyName = "BORDERSMASK";
        return m;
    }());
    std::unique_ptr<TBitmap> item(CreateBmp24(20, 15));
    FillColor(item.get(), MidGrey);
    PaintSmallItem(index, "SEC", TCacheInfo{}, false, 0, TRect(0, 0, 20, 15), TPoint(0, 0), item.get(), s.Manager());
    // Pixel (2, 2) is the last one of the 3 x 3 corner piece and (10, 1) lies on the top edge, so
    // both belong to the frame. Pixel (10, 7) is well inside it and keeps the section's colour.
    EXPECT_EQ(PixelColor(item.get(), 2, 2), TSectionSkin::StateColors[0]);
    EXPECT_EQ(PixelColor(item.get(), 10, 1), TSectionSkin::StateColors[0]);
    EXPECT_EQ(PixelColor(item.get(), 10, 7), SecColor) << "no centre piece without filling";
}

// ---- A control's face ------------------------------------------------------------------

namespace {

// A control in a parent, skinned with a section of the hand-made skin (the
// default manager: the first made).
struct TControlFixture {
    // Members are destroyed in reverse order: the skin data goes first, then the parent, and the
    // skin last. The data points to both the control and the manager, so this order has to stay.
    TSectionSkin s;
    std::unique_ptr<TPanel> parent = std::make_unique<TPanel>(nullptr);
    // The parent is passed as the owner, which in the VCL frees the control with itself, so
    // nothing here deletes it.
    TPanel *control = new TPanel(parent.get());
    std::unique_ptr<TsCommonData> data;

    explicit TControlFixture(const char *Section, const std::function<void(TsGeneralData &)> &Set = {})
    {
        // The parent has a colour of its own that appears nowhere else, so a face showing it can
        // only have taken it from there.
        parent->SetColor(0x0080FF);
        control->SetBounds(0, 0, 20, 15);
        control->SetParent(parent.get());
        // The section and its images are added before the control is given the section's name, so
        // the name can be found when it is set.
        s.Section(Section, Set);
        s.Border(Section);
        s.Corners(Section);
        data = std::make_unique<TsCommonData>(control, true);
        data->SetSkinManager(s.Manager());
        data->SetSkinSection(Section);
    }
    std::unique_ptr<TBitmap> Face(int State)
    {
        std::unique_ptr<TBitmap> bmp(CreateBmp24(20, 15));
        FillColor(bmp.get(), MidGrey);
        // The cache info is empty, so the control paints without a parent image and has to fall
        // back on colours.
        PaintItem(data.get(), TCacheInfo{}, false, State, TRect(0, 0, 20, 15), TPoint(0, 0), bmp.get(), false);
        return bmp;
    }
};

} // namespace

TEST(ControlFace, CornerImagesAlwaysAndTheBorderExceptForAMenuItemAtRest)
{
    for (const char *section : {"PANEL", "MENUITEM"}) {
        SCOPED_TRACE(section);
        TControlFixture f(section);
        // The fixture relies on its manager being the default one, which holds only while no other
        // manager is alive. If this fails, the checks below mean nothing, so the test stops here.
        ASSERT_EQ(DefaultManager, f.s.Manager());
        ASSERT_GE(f.data->SkinIndex, 0);
        const bool menuItem = std::string(section) == "MENUITEM";
        for (int state : {0, 1}) {
            SCOPED_TRACE(state);
            std::unique_ptr<TBitmap> face = f.Face(state);
            SaveBitmapPng(face.get(), std::string("control_face_") + section + std::to_string(state));
            // The four corner images, 4 x 3 each, at R's corners.
            EXPECT_TRUE(AllOf(face.get(), TRect(0, 0, 4, 3), TSectionSkin::CornerColors[0]));
            EXPECT_TRUE(AllOf(face.get(), TRect(16, 0, 20, 3), TSectionSkin::CornerColors[1]));
            EXPECT_TRUE(AllOf(face.get(), TRect(0, 12, 4, 15), TSectionSkin::CornerColors[2]));
            EXPECT_TRUE(AllOf(face.get(), TRect(16, 12, 20, 15), TSectionSkin::CornerColors[3]));
            const bool border = !(menuItem && state == 0);
            // Column 10 lies between the corner images, which cover columns 0 to 4 and 16 to 20,
            // so the top edge is either the border or the plain section. For the menu item at rest
            // it is SecColor.
            EXPECT_EQ(PixelColor(face.get(), 10, 0), border ? TSectionSkin::StateColors[state]
                                                            : state == 0 ? SecColor : HotColor);
            // Painting a control may set these two globals for its own use, but both must be back
            // at the key colour afterwards, or the next section would take over this parent's
            // colour.
            EXPECT_EQ(CtrlParentColor, Key);
            EXPECT_EQ(ParentCenterColor, Key);
        }
    }
}

TEST(ControlFace, WithoutAParentImageATransparentControlShowsItsParentsColour)
{
    TControlFixture f("GLASS", [](TsGeneralData &g) { g.Transparency = 100; });
    std::unique_ptr<TBitmap> face = f.Face(0);
    // The area is the 20 x 15 face without its border of 3 on each side; the corner images, 3
    // high, lie outside it too.
    EXPECT_TRUE(AllOf(face.get(), TRect(3, 3, 17, 12), 0x0080FF));
    EXPECT_EQ(ParentCenterColor, Key);
}

TEST(ControlFace, ACustomColourIsTheControlsOwn)
{
    TControlFixture f("PANEL");
    f.control->SetColor(0x123456);
    // SetColor alone is not what is tested: switching the custom colour off again below, with the
    // control's colour unchanged, has to bring the section's colour back.
    f.data->SetCustomColor(true);
    EXPECT_TRUE(AllOf(f.Face(0).get(), TRect(3, 3, 17, 12), 0x123456));
    f.data->SetCustomColor(false);
    EXPECT_TRUE(AllOf(f.Face(0).get(), TRect(3, 3, 17, 12), SecColor));
}

// ---- The device-context form and the fast entry --------------------------------------

TEST(SectionPainting, OntoADeviceContextAtR)
{
    TSectionSkin s;
    const int index = s.Section("SEC");
    std::unique_ptr<TBitmap> target(CreateBmp24(40, 30));
    FillColor(target.get(), MidGrey);
    HDC dc = target->Canvas()->Handle();
    // The offset is zero and R starts at (5, 4), so the section has to land at R's place in the
    // device context and not at its origin. The checks on the grey above and to the right prove
    // the rest untouched.
    PaintItem(index, "SEC", TCacheInfo{}, true, 0, TRect(5, 4, 25, 14), TPoint(0, 0), dc, s.Manager());
    EXPECT_TRUE(AllOf(target.get(), TRect(5, 4, 25, 14), SecColor));
    EXPECT_TRUE(AllOf(target.get(), TRect(0, 0, 40, 4), MidGrey));
    EXPECT_TRUE(AllOf(target.get(), TRect(25, 0, 40, 30), MidGrey));
    RECT clip;
    // A clip region set for painting must not stay selected. The box has to reach the full 40
    // pixels again, not just R's right edge at 25.
    EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION);
    EXPECT_EQ(clip.right, 40);
    // Nothing for a rectangle less than a pixel or starting left of the DC.
    const std::string before = Snapshot(target.get());
    PaintItem(index, "SEC", TCacheInfo{}, true, 0, TRect(5, 4, 5, 14), TPoint(0, 0), dc, s.Manager());
    PaintItem(index, "SEC", TCacheInfo{}, true, 0, TRect(-1, 4, 5, 14), TPoint(0, 0), dc, s.Manager());
    EXPECT_EQ(Snapshot(target.get()), before);
}

TEST(SectionPainting, TheHintsEntryPaintsTheFastFormWithTheirParentColour)
{
    TSectionSkin s;
    const int index = s.Section("SEC", [](TsGeneralData &g) { g.HotImagePercent = 100; });
    const int texture = s.Texture("SEC", "PATTERN");
    const int border = s.Border("SEC");
    // The entry is a function pointer, so it is checked before the call; a null one would crash
    // the test program instead of failing this test.
    ASSERT_NE(PaintItemFastEntry, nullptr);
    // The same state, images and rectangle go through the pointer and through PaintItemFast, and
    // the two bitmaps are compared whole, so the entry may add nothing of its own.
    std::unique_ptr<TBitmap> viaEntry(CreateBmp24(20, 15)), direct(CreateBmp24(20, 15));
    PaintItemFastEntry(viaEntry.get(), TRect(0, 0, 20, 15), index, border, texture, texture, 1, TCacheInfo{}, Key,
                       s.Manager());
    PaintItemFast(index, border, texture, texture, "SEC", TCacheInfo{}, true, 1, TRect(0, 0, 20, 15), TPoint(0, 0),
                  direct.get(), s.Manager());
    EXPECT_EQ(Snapshot(viaEntry.get()), Snapshot(direct.get()));
    EXPECT_EQ(PixelColor(direct.get(), 10, 0), TSectionSkin::StateColors[1]);
    // The global gets a value different from both the key and the colour passed in, so a reset to
    // the key and a leftover 0xFF00FE would both be noticed.
    TScopedValue<TColor> colour(CtrlParentColor, 0x010203);
    PaintItemFastEntry(viaEntry.get(), TRect(0, 0, 20, 15), index, border, texture, texture, 1, TCacheInfo{},
                       0xFF00FE, s.Manager());
    EXPECT_EQ(CtrlParentColor, 0x010203u) << "the parent colour is back as it was";
}

// ---- Hostile and invalid input ---------------------------------------------------------

TEST(SectionPainting, InvalidInputPaintsNothing)
{
    TSectionSkin s;
    const int index = s.Section("SEC", [](TsGeneralData &g) { g.ImagePercent = 50; });
    // Corner images of no states and a texture outside the master bitmap.
    s.skin.AddMask([] {
        TsMaskData m = MaskOf(TRect(0, 0, 8, 8), 0, -1);
        m.SectionName = "SEC";
        m.PropertyName = "IMGTOPLEFT";
        return m;
    }());
    std::unique_ptr<TBitmap> bmp(CreateBmp24(30, 20));
    FillColor(bmp.get(), MidGrey);
    const std::string before = Snapshot(bmp.get());
    const struct {
        const char *name;
        int index;
        TRect r;
        TBitmap *bmp;
    } table[] = {
        {"no section", -1, TRect(0, 0, 30, 20), bmp.get()},
        {"a section past the end", 999, TRect(0, 0, 30, 20), bmp.get()},
        {"right of the bitmap", index, TRect(30, 0, 40, 20), bmp.get()},
        {"below the bitmap", index, TRect(0, 20, 30, 25), bmp.get()},
        {"left of the bitmap", index, TRect(-10, 0, 0, 10), bmp.get()},
        {"above the bitmap", index, TRect(0, -10, 10, 0), bmp.get()},
        {"empty", index, TRect(5, 5, 5, 10), bmp.get()},
        {"turned over", index, TRect(10, 10, 5, 5), bmp.get()},
        {"no bitmap", index, TRect(0, 0, 10, 10), nullptr},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // All four entries run on each row and the bitmap is compared once after them. In the row
        // without a bitmap the call just has to return, and the comparison holds by itself.
        PaintItem(row.index, "SEC", TCacheInfo{}, true, 0, row.r, TPoint(0, 0), row.bmp, s.Manager());
        PaintItemFast(row.index, -1, -1, -1, "SEC", TCacheInfo{}, true, 0, row.r, TPoint(0, 0), row.bmp, s.Manager());
        PaintItemBG(row.index, "SEC", TCacheInfo{}, 1, row.r, TPoint(0, 0), row.bmp, s.Manager());
        PaintSmallItem(row.index, "SEC", TCacheInfo{}, true, 0, row.r, TPoint(0, 0), row.bmp, s.Manager());
        EXPECT_EQ(Snapshot(bmp.get()), before);
    }
    // Hostile corner images and textures of a valid section paint the rest and no more.
    PaintItem(index, "SEC", TCacheInfo{}, true, 0, TRect(0, 0, 30, 20), TPoint(0, 0), bmp.get(), s.Manager(), 999, 999);
    EXPECT_TRUE(AllOf(bmp.get(), TRect(0, 0, 30, 20), SecColor));
}

// The painter writes three bytes a pixel, and a masked texture clears its
// rectangle that way before its tiles are laid: an item bitmap of 8, 16 or
// 32 bits a pixel is refused by every entry, the way every blend refuses
// one, and left whole (its row padding too) instead of being written past
// its rows.
TEST(SectionPainting, ItemBitmapsOfOtherFormatsAreRefusedAndLeftWhole)
{
    // Both shares are 100 because the entries below use state 0 as well as state 1, and each of
    // them has to reach the masked texture.
    const auto masked = [](TsGeneralData &g) {
        g.ImagePercent = 100;
        g.HotImagePercent = 100;
    };
    TControlFixture f("SEC", masked);
    const int index = f.data->SkinIndex;
    // This index is handed to the fast painters for both states. The one for HOTPATTERN is not
    // kept, as the normal painters find it by name.
    const int texture = f.s.MaskedTexture("SEC", "PATTERN", fmTiled);
    f.s.MaskedTexture("SEC", "HOTPATTERN", fmTiled);
    const int border = f.s.Manager()->GetMaskIndex(index, "SEC", "BORDERSMASK");
    ASSERT_GE(index, 0);
    TsSkinManager *m = f.s.Manager();
    const TRect r(0, 0, 20, 15);
    const TPoint at(0, 0);
    // Each entry binds everything but the bitmap, so the same loop can run them all on any format.
    // A new painting entry should get a row here.
    const struct {
        const char *name;
        std::function<void(TBitmap *)> paint;
    } entries[] = {
        {"PaintItem", [&](TBitmap *B) { PaintItem(index, "SEC", TCacheInfo{}, false, 0, r, at, B, m); }},
        {"PaintItemBG", [&](TBitmap *B) { PaintItemBG(index, "SEC", TCacheInfo{}, 1, r, at, B, m); }},
        {"PaintItemFast",
         [&](TBitmap *B) { PaintItemFast(index, border, texture, texture, "SEC", TCacheInfo{}, false, 0, r, at, B, m); }},
        {"PaintItemBGFast",
         [&](TBitmap *B) { PaintItemBGFast(index, texture, texture, "SEC", TCacheInfo{}, 0, r, at, B, m); }},
        {"PaintSmallItem", [&](TBitmap *B) { PaintSmallItem(index, "SEC", TCacheInfo{}, false, 0, r, at, B, m); }},
        {"a control's PaintItem",
         [&](TBitmap *B) { PaintItem(f.data.get(), TCacheInfo{}, false, 0, r, at, B, false); }},
        {"a control's PaintItemBG", [&](TBitmap *B) { PaintItemBG(f.data.get(), TCacheInfo{}, 0, r, at, B); }},
    };
    const auto bytes = [](TBitmap *Bmp) {
        std::string all;
        // Whole rows are copied, padding included, because comparing pixels would miss a write
        // between the end of a row and the start of the next.
        for (int y = 0; y < Bmp->Height(); ++y)
            all.append(static_cast<const char *>(Bmp->ScanLine(y)), std::size_t(Bmp->RowBytes()));
        return all;
    };
    for (const auto &entry : entries) {
        SCOPED_TRACE(entry.name);
        for (const TPixelFormat format : {pf8bit, pf16bit, pf32bit}) {
            SCOPED_TRACE(int(format));
            // At 20 pixels a row of 8 bits a pixel has 20 bytes, while three bytes a pixel would
            // write 60, so a painter that ignored the format would run over the following rows.
            TBitmap odd(r.Width(), r.Height(), format);
            for (int y = 0; y < odd.Height(); ++y)
                std::memset(odd.ScanLine(y), 0x5A, std::size_t(odd.RowBytes()));
            // The order counts here: before is complete before after is begun, and the comma
            // operator runs the painter ahead of the second copy.
            const std::string before = bytes(&odd), after = (entry.paint(&odd), bytes(&odd));
            int changed = 0;
            for (std::size_t i = 0; i < before.size(); ++i)
                changed += after[i] != before[i];
            EXPECT_EQ(changed, 0) << "bytes changed of " << before.size();
        }
        // A 24-bit bitmap takes the masked texture (inside the border).
        std::unique_ptr<TBitmap> plain(CreateBmp24(r.Width(), r.Height()));
        FillColor(plain.get(), MidGrey);
        entry.paint(plain.get());
        // This is the counterpart to the refusals: without it an entry that never painted at all
        // would pass. Pixel (10, 7) is clear of the border and of the corner images.
        EXPECT_EQ(PixelColor(plain.get(), 10, 7), MaskedColor);
    }
}

// A face kept only as far as it can show: a rectangle reaching past the
// bitmap is laid out over all of it (gradient, texture, border, corners,
// transparency over the parent) and painted where it lies inside, pixel for
// pixel as a bitmap large enough for all of it shows there.
TEST(SectionPainting, ARectangleReachingPastTheBitmapIsPaintedWhereItLiesInside)
{
    TSectionSkin s;
    const auto section = [&](const char *Name, int Transparency) {
        const int index = s.Section(Name, [&](TsGeneralData &g) {
            // The shares add up to 100, so texture and gradient both show and a shift in either
            // one changes pixels.
            g.ImagePercent = 40;
            g.GradientPercent = 60;
            g.GradientData = "grad";
            TsGradArray rows;
            PrepareGradArray("16711680;65280;100;0;0", rows); // blue to green, row by row
            g.GradientArray = rows;
            g.Transparency = Transparency;
        });
        s.Texture(Name, "PATTERN");
        s.Border(Name);
        s.Corners(Name);
        return index;
    };
    const int opaque = section("OPAQUE", 0), half = section("HALF", 50);
    std::unique_ptr<TBitmap> parent(CreateBmp24(80, 60));
    FillCoded(parent.get());
    const TCacheInfo ci{parent.get(), 3, 2, true};
    for (const int index : {opaque, half}) {
        for (const bool fast : {false, true}) {
            SCOPED_TRACE(std::string(index == opaque ? "opaque" : "half transparent") + (fast ? ", fast" : ""));
            // The bitmap is filled again on each call, so whole and cut can be used twice without
            // pixels of the first round showing in the second.
            const auto paint = [&](TBitmap *Bmp, const TRect &R) {
                FillColor(Bmp, MidGrey);
                const char *name = index == opaque ? "OPAQUE" : "HALF";
                if (fast)
                    PaintItemFast(index, s.Manager()->GetMaskIndex(index, name, "BORDERSMASK"), -1, -1, name, ci,
                                  true, 0, R, TPoint(4, 5), Bmp, s.Manager());
                else
                    PaintItem(index, name, ci, true, 0, R, TPoint(4, 5), Bmp, s.Manager());
            };
            // Past the right and bottom edges, and past the top (where a
            // group box's caption plate starts above the box).
            std::unique_ptr<TBitmap> whole(CreateBmp24(50, 40)), cut(CreateBmp24(30, 20));
            paint(whole.get(), TRect(0, 0, 50, 40));
            // R is the same as for the large bitmap although only 30 x 20 of it fits. A painter
            // that cut R down first would squeeze the gradient into 20 rows and draw the right
            // border at column 27 instead of 47.
            paint(cut.get(), TRect(0, 0, 50, 40));
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 30; ++x)
                    ASSERT_EQ(PixelColor(cut.get(), x, y), PixelColor(whole.get(), x, y)) << x << "," << y;
            if (index == opaque) { // (the parent's image is read by place, not by R)
                paint(whole.get(), TRect(0, 0, 30, 40));
                // R starts 20 rows above the bitmap, so row 0 here is row 20 of the layout and is
                // compared with y + 20 of the whole one.
                paint(cut.get(), TRect(0, -20, 30, 20));
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 30; ++x)
                        ASSERT_EQ(PixelColor(cut.get(), x, y), PixelColor(whole.get(), x, y + 20)) << x << "," << y;
            }
        }
    }
}

// Shares and transparencies far outside 0..100 paint as their saturated
// values do, in both painters, instead of overflowing on the way.
TEST(SectionPainting, PercentagesAtTheIntegerLimitsSaturate)
{
    // Adding two such shares, or multiplying one by 255 on the way to a weight, does not fit an
    // int, and signed overflow is undefined in C++. The painters have to limit the values before
    // they calculate.
    constexpr int Max = std::numeric_limits<int>::max(), Min = std::numeric_limits<int>::min();
    // Each row pairs extreme values with moderate ones that are also outside 0 to 100, such as 300
    // for the largest int. The test asks only that both paint alike and does not say which colours
    // come out.
    const struct {
        const char *name;
        int image, gradient, transparency;
        int sameImage, sameGradient, sameTransparency;
    } table[] = {
        {"shares at the top", Max, Max, 0, 300, 300, 0},
        {"shares at the bottom", Min, -1, 0, -300, -1, 0},
        {"a texture share at the top", Max, 30, 0, 300, 30, 0},
        {"transparency at the top", 0, 50, Max, 0, 50, 300},
        {"transparency at the bottom", 0, 50, Min, 0, 50, -300},
    };
    std::unique_ptr<TBitmap> parent(CreateBmp24(40, 30));
    FillCoded(parent.get());
    TCacheInfo ci;
    // The 30 x 20 item at (5, 4) ends at (35, 24), inside the 40 x 30 parent, so every pixel has a
    // parent pixel under it.
    InitCI(ci, parent.get(), 5, 4);
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        TSectionSkin s;
        auto section = [&](const char *Name, int Image, int Gradient, int Transparency) {
            const int index = s.Section(Name, [&](TsGeneralData &g) {
                g.ImagePercent = Image;
                g.GradientPercent = Gradient;
                g.Transparency = Transparency;
                g.GradientData = "grad";
                g.GradientArray = SolidGradient(GradColor);
            });
            // Each section gets a texture under its own name, and the mask index is returned with
            // the section's because the fast painter needs both.
            return std::make_pair(index, s.Texture(Name, "PATTERN"));
        };
        const auto hostile = section("HOSTILE", row.image, row.gradient, row.transparency);
        const auto same = section("SAME", row.sameImage, row.sameGradient, row.sameTransparency);
        for (const bool fast : {false, true}) {
            SCOPED_TRACE(fast ? "fast" : "normal");
            EXPECT_EQ(Snapshot(Painted(s, hostile.first, "HOSTILE", fast, 0, ci, fast ? hostile.second : -1).get()),
                      Snapshot(Painted(s, same.first, "SAME", fast, 0, ci, fast ? same.second : -1).get()));
        }
    }
}

TEST(SectionPainting, AGivenManagerPaintsWithoutADefaultOne)
{
    TSectionSkin s;
    const int index = s.Section("SEC");
    // The default manager is a global, so it is put back at the end. The checks in between are
    // EXPECT and not ASSERT, since a failing ASSERT would leave the function before that line and
    // later tests would run without a default.
    TsSkinManager *const saved = DefaultManager;
    DefaultManager = nullptr;
    std::unique_ptr<TBitmap> bmp(CreateBmp24(10, 10));
    FillColor(bmp.get(), MidGrey);
    // With no manager passed and no default to fall back on, the call has to return without
    // touching the bitmap.
    PaintItem(index, "SEC", TCacheInfo{}, true, 0, TRect(0, 0, 10, 10), TPoint(0, 0), bmp.get(), nullptr);
    EXPECT_TRUE(AllOf(bmp.get(), TRect(0, 0, 10, 10), MidGrey)) << "no manager at all: nothing";
    PaintItem(index, "SEC", TCacheInfo{}, true, 0, TRect(0, 0, 10, 10), TPoint(0, 0), bmp.get(), s.Manager());
    EXPECT_TRUE(AllOf(bmp.get(), TRect(0, 0, 10, 10), SecColor));
    DefaultManager = saved;
}
