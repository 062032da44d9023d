// The glyph routines between buttons and image lists, on 4 x 4 images.
#include <gtest/gtest.h>
#include "ImgList.h"
#include "LabelSkin.h"
#include "sGraphUtils.h"
#include "sThirdParty.h"

using namespace labels;

namespace {

// TColor keeps its channels as 0x00BBGGRR, so red sits in the low byte. The channel checks below
// rely on this when they mask with 0xFF.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Green = 0x00C800; // an image list's key colour that is not magenta
constexpr TColor Back = 0x404040;

// A list of 4 x 4 images with the given background colour: image k has one
// pixel of Colors[k] at (0, 0), the rest transparent.
std::unique_ptr<TImageList> NewList(TColor BkColor, std::initializer_list<TColor> Colors = {Red})
{
    auto list = std::make_unique<TImageList>(nullptr, 4, 4);
    list->SetBkColor(BkColor);
    for (TColor c : Colors) {
        // Each image starts out all fuchsia with one pixel set, and AddMasked turns the fuchsia
        // into the transparent part. An empty colour list gives a list without images, which the
        // hot image test uses.
        auto bmp = MakeBmp(4, 4);
        FillColor(bmp.get(), clFuchsia);
        SetPixelColor(bmp.get(), 0, 0, c);
        list->AddMasked(bmp.get(), clFuchsia);
    }
    return list;
}

} // namespace

TEST(ImageListGlyphs, KeyColourOfAList)
{
    // Without a background colour, or without a list, the key falls back to fuchsia. A system
    // colour comes back resolved to RGB. The temporary list lives until the end of the whole
    // expression, so passing its bare pointer is fine.
    EXPECT_EQ(ImageListKeyColor(NewList(clNone).get()), clFuchsia);
    EXPECT_EQ(ImageListKeyColor(NewList(clWhite).get()), TColor(0xFFFFFF));
    EXPECT_EQ(ImageListKeyColor(NewList(clBtnFace).get()), ColorToRGB(clBtnFace));
    EXPECT_EQ(ImageListKeyColor(nullptr), clFuchsia);
    EXPECT_EQ(GetImageCount(nullptr), 0);
    EXPECT_EQ(GetImageCount(NewList(clNone, {Red, Blue}).get()), 2);
    EXPECT_FALSE(UseStdDialogs());
}

TEST(ImageListGlyphs, CopyGlyphWithoutDisabledKindRepeatsTheImage)
{
    auto list = NewList(clNone);
    TBitmap glyph;
    // Goes in as the number of images in the glyph and comes back changed: the result holds the
    // normal image and a second one beside it, 2 * 4 = 8 pixels wide.
    int numGlyphs = 1;
    CopyGlyph(nullptr, nullptr, 0, list.get(), &glyph, TsDisabledGlyphKind{}, numGlyphs);
    ASSERT_EQ(glyph.Width(), 8);
    ASSERT_EQ(glyph.Height(), 4);
    EXPECT_EQ(numGlyphs, 2);
    EXPECT_TRUE(glyph.Transparent());
    EXPECT_EQ(glyph.TransparentColor(), clFuchsia);
    // Compares the halves pixel by pixel: column x of the normal image with column x + 4 of the
    // second one.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelColor(&glyph, x, y), PixelColor(&glyph, x + 4, y)) << x << "," << y;
    EXPECT_EQ(PixelColor(&glyph, 0, 0), Red);
    EXPECT_EQ(PixelColor(&glyph, 3, 3), clFuchsia);
}

TEST(ImageListGlyphs, CopyGlyphDisabledHalf)
{
    // Resolved to RGB first, because the expected values below take the channels apart by
    // shifting, which a system colour constant does not allow.
    const TColor face = ColorToRGB(clBtnFace);
    auto list = NewList(Green);
    struct Case {
        const char *name;
        // The image pixel is red, and 85 is 255 / 3, the mean of its three channels. With a face
        // channel of 240, grey blended half gives (85 + 240) / 2 = 162.
        TsDisabledGlyphKind kind;
        TColor image;      // at the image pixel (4, 0)
        TColor bottomLeft; // at (4, 3)
    } cases[] = {
        // Grey 85 blended half over the button face.
        {"grayed and blended", TsDisabledGlyphKind{dgGrayed, dgBlended},
         TColor(((85 + (face & 0xFF)) / 2) | ((85 + ((face >> 8) & 0xFF)) / 2) << 8 |
                ((85 + ((face >> 16) & 0xFF)) / 2) << 16),
         face},
        // Grey copied; the bottom-left pixel names the list's key, not magenta.
        {"grayed", TsDisabledGlyphKind{dgGrayed}, RGBc(85, 85, 85), Green},
        // The image itself blended half over the button face.
        {"blended", TsDisabledGlyphKind{dgBlended},
         TColor(((255 + (face & 0xFF)) / 2) | ((face >> 8) & 0xFF) / 2 << 8 | ((face >> 16) & 0xFF) / 2 << 16), face},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap glyph;
        int numGlyphs = 1;
        CopyGlyph(nullptr, nullptr, 0, list.get(), &glyph, c.kind, numGlyphs);
        ASSERT_EQ(glyph.Width(), 8);
        EXPECT_EQ(glyph.TransparentColor(), Green);
        EXPECT_EQ(PixelColor(&glyph, 0, 0), Red);
        EXPECT_EQ(PixelColor(&glyph, 3, 3), Green);
        const TColor got = PixelColor(&glyph, 4, 0);
        // Each channel may be off by one, since a half blend can round either way.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.image >> shift) & 0xFF), 1) << shift;
        // In the grayed case this corner is green while other key pixels, such as (6, 1), show the
        // button face. Only the corner carries the key there.
        EXPECT_EQ(PixelColor(&glyph, 4, 3), c.bottomLeft);
        // Key pixels of the image leave the button face (they are never greyed).
        EXPECT_EQ(PixelColor(&glyph, 6, 1), face);
    }
}

TEST(ImageListGlyphs, CopyGlyphLeavesSkinnedControlsAndBadIndexesAlone)
{
    auto list = NewList(clNone);
    TBitmap glyph(3, 3);
    int numGlyphs = 1;
    // The list holds one image, so -1 lies below the range, 1 is the first index past its end and
    // 7 is far outside. The 3 x 3 glyph would become 8 x 4 if anything were copied.
    for (int index : {-1, 1, 7}) {
        CopyGlyph(nullptr, nullptr, index, list.get(), &glyph, TsDisabledGlyphKind{}, numGlyphs);
        EXPECT_EQ(glyph.Width(), 3);
        EXPECT_EQ(numGlyphs, 1);
    }
    CopyGlyph(nullptr, nullptr, 0, nullptr, &glyph, TsDisabledGlyphKind{}, numGlyphs);
    EXPECT_EQ(glyph.Width(), 3);
}

TEST(ImageListGlyphs, ButtonGlyphFromTheList)
{
    auto list = NewList(Green);
    TsButtonGlyph b;
    b.Images = list.get();
    b.ImageIndex = 0;
    // The lambda refers to b itself, so every setting changed between the calls takes effect in
    // the next picture. Image pixel (0, 0) lands at (2, 2) because of the rectangle.
    auto draw = [&](int State, bool Active) {
        auto cache = MakeBmp(8, 8);
        FillColor(cache.get(), Back);
        DrawButtonGlyph(b, cache.get(), TRect(2, 2, 6, 6), State, Active);
        return cache;
    };
    // Active: copied, the key colour transparent.
    auto active = draw(1, true);
    EXPECT_EQ(PixelColor(active.get(), 2, 2), Red);
    EXPECT_EQ(PixelColor(active.get(), 3, 3), Back);
    // Not active and Grayed: the image goes grey; its key pixels stay keys,
    // whatever colour the image's corner pixels have.
    b.Grayed = true;
    auto grey = draw(0, false);
    EXPECT_EQ(PixelColor(grey.get(), 2, 2), RGBc(85, 85, 85));
    // This is image pixel (1, 3), a key pixel on the bottom row. It has to stay transparent when
    // the rest turns grey.
    EXPECT_EQ(PixelColor(grey.get(), 3, 5), Back);
    // Blend: a quarter of the face kept.
    b.Grayed = false;
    b.Blend = 25;
    auto blended = draw(0, false);
    // Three parts of the image and one part of the background: (255 * 3 + 64) / 4 = 207 in the red
    // channel.
    EXPECT_NEAR(int(PixelColor(blended.get(), 2, 2) & 0xFF), (255 * 3 + 0x40) / 4, 1);
    // Disabled, grey and blended half.
    b.Blend = 0;
    // Blend went back to 0 above, so the half blend now comes from the disabled kind alone: (85 +
    // 64) / 2 = 74.
    b.Enabled = false;
    b.DisabledGlyphKind = TsDisabledGlyphKind{dgGrayed, dgBlended};
    auto disabled = draw(0, false);
    EXPECT_NEAR(int(PixelColor(disabled.get(), 2, 2) & 0xFF), (85 + 0x40) / 2, 1);
    EXPECT_EQ(PixelColor(disabled.get(), 4, 4), Back);
    // No list image: nothing.
    b.ImageIndex = 3;
    auto none = draw(0, false);
    // All 8 * 8 = 64 pixels keep the background, so an index past the end of the list draws
    // nothing at all.
    EXPECT_EQ(CountColor(none.get(), Back), 64);
}

TEST(ImageListGlyphs, ButtonGlyphBitmapShowsThePressedImage)
{
    // Two images side by side (normal red, pressed blue), bottom-left key.
    TBitmap glyph(8, 4);
    FillColor(&glyph, clFuchsia);
    SetPixelColor(&glyph, 1, 1, Red);
    // Each image is 4 pixels wide, so (5, 1) is pixel (1, 1) of the second image. Both marks land
    // on the same spot of the cache, and the colour tells which image was drawn.
    SetPixelColor(&glyph, 5, 1, Blue);
    TsButtonGlyph b;
    b.Glyph = &glyph;
    b.NumGlyphs = 2;
    for (int state : {0, 1, 2}) {
        auto cache = MakeBmp(8, 8);
        FillColor(cache.get(), Back);
        DrawButtonGlyph(b, cache.get(), TRect(0, 0, 4, 4), state, state > 0);
        EXPECT_EQ(PixelColor(cache.get(), 1, 1), state == 2 ? Blue : Red) << state;
        EXPECT_EQ(PixelColor(cache.get(), 0, 0), Back);
    }
}

TEST(ToolButtonGlyphs, StateOfACustomDrawnButton)
{
    // Selected or checked wins over hot and gives 2. Disabled alone gives 0, yet together with
    // focused it gives 1, so the disabled flag does not by itself force the normal image.
    struct Case {
        TCustomDrawState state;
        int glyph;
    } cases[] = {
        {TCustomDrawState{}, 0},
        {TCustomDrawState{cdsDisabled}, 0},
        {TCustomDrawState{cdsSelected}, 2},
        {TCustomDrawState{cdsChecked, cdsHot}, 2},
        {TCustomDrawState{cdsHot}, 1},
        {TCustomDrawState{cdsDisabled, cdsFocused}, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToolBtnGlyphState(c.state), c.glyph);
}

TEST(ToolButtonGlyphs, WhereTheImageGoes)
{
    auto list = NewList(clNone);
    TsToolButtonGlyph b;
    b.Images = list.get();
    b.Width = 23;
    b.Height = 22;
    // A pressed button moves the image by one pixel both ways, from (10, 9) to (11, 10). A caption
    // below takes its height from the space above, (22 - 4 - 16) / 2 = 1, whereas in list style
    // the caption height leaves the image centred at 9.
    struct Case {
        const char *name;
        bool listStyle, dropDown;
        int captionHeight, glyphState;
        TPoint topLeft;
    } cases[] = {
        {"plain", false, false, 0, 0, TPoint(10, 9)},       // (23 - 4) / 2 + 1, (22 - 4) / 2
        {"pressed", false, false, 0, 2, TPoint(11, 10)},
        {"drop-down", false, true, 0, 1, TPoint(2, 9)},
        {"captions", false, false, 16, 0, TPoint(10, 1)},  // (22 - 4 - 16) / 2
        {"list", true, true, 16, 0, TPoint(5, 9)},
        {"list pressed", true, false, 0, 2, TPoint(6, 10)},
    };
    for (const Case &c : cases) {
        b.List = c.listStyle;
        b.DropDown = c.dropDown;
        b.CaptionHeight = c.captionHeight;
        const TRect r = ToolBtnGlyphRect(b, c.glyphState);
        EXPECT_EQ(r, TRect(c.topLeft.X, c.topLeft.Y, c.topLeft.X + 4, c.topLeft.Y + 4)) << c.name;
    }
}

TEST(ToolButtonGlyphs, PressedButtonDrawsItsHotImageMovedDisabledItsOwnImage)
{
    auto images = NewList(clNone, {Red});
    auto hot = NewList(clNone, {Blue});
    TsToolButtonGlyph b;
    b.Images = images.get();
    b.HotImages = hot.get();
    b.ImageIndex = 0;
    b.Width = 12;
    b.Height = 12;
    auto draw = [&](TCustomDrawState State) {
        auto bmp = MakeBmp(12, 12);
        FillColor(bmp.get(), Back);
        CopyToolBtnGlyph(b, State, bmp.get());
        return bmp;
    };
    // Image rectangle: (12 - 4) / 2 + 1 = 5, (12 - 4) / 2 = 4.
    auto pressed = draw(TCustomDrawState{cdsSelected});
    // The image pixel moved from (5, 4) to (6, 5) and is blue, so the pressed button takes the hot
    // list and shifts it.
    EXPECT_EQ(PixelColor(pressed.get(), 6, 5), Blue);
    EXPECT_EQ(PixelColor(pressed.get(), 5, 4), Back);
    auto disabled = draw(TCustomDrawState{cdsDisabled});
    EXPECT_EQ(PixelColor(disabled.get(), 5, 4), Red);
    // The image has one opaque pixel, so exactly one pixel may differ from the background: no
    // shadow and no second copy is drawn.
    EXPECT_EQ(CountNot(disabled.get(), Back), 1);
    // A hot list without the image: the normal one.
    auto empty = NewList(clNone, {});
    b.HotImages = empty.get();
    auto hotMissing = draw(TCustomDrawState{cdsHot});
    EXPECT_EQ(PixelColor(hotMissing.get(), 5, 4), Red);
}
