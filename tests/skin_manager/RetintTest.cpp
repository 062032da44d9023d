// Re-tinting a shown skin by hue and saturation.
#include <gtest/gtest.h>
#include <climits>
#include "SkinFixture.h"
#include "sGraphUtils.h"

using namespace SkinFixture;

namespace {

// Changes hue, saturation, brightness or single images of a loaded skin and compares pixels and
// section colours with what the colour functions give for the untinted colour. Most cases load a
// skin, set an offset on the manager and then look up bitmaps and records again, because an offset
// reloads the skin. Three fixed points of the master bitmap stand for a colour that changes, a
// grey that hue and saturation leave alone, and the key colour that must stay exact. Pixel reads
// three bytes in the order blue, green, red and builds a TColor with red lowest.
TColor Pixel(const auto &B, int X, int Y)
{
    const auto *p = static_cast<const std::uint8_t *>(B->ScanLine(Y)) + 3 * X;
    return TColor(p[2] | p[1] << 8 | p[0] << 16);
}

// Points of the master bitmap: a red state, a grey frame, a key-coloured gap.
constexpr int RedX = 10, RedY = 10;
constexpr int GreyX = 0, GreyY = 0;
constexpr int KeyX = 250, KeyY = 100;

} // namespace

TEST(Retint, WithoutOffsetsTheDataEqualTheFiles)
{
    auto m = LoadFolder(TestSkin::Sound(), TestName());
    EXPECT_EQ(Pixel(m->MasterBitmap, RedX, RedY), TColor(TestSkin::Red));
    EXPECT_EQ(Section(*m, "GLOBALINFO")->HotFontColor[0], 255);
}

TEST(Retint, SaturationReloadsAndChangesEveryColour)
{
    auto m = LoadFolder(TestSkin::Sound(), TestName());
    // Copied before the first change, since the reload replaces the value in SkinData.
    const TColor shadow = m->SkinData->Shadow1.Color;
    for (int value : {30, 130}) {
        SCOPED_TRACE(value);
        // The offset is applied negated, and 130 acts as 29, what remains after taking away 101,
        // instead of stopping at 100. Both rounds compare with the untinted colour, so the second
        // must not build on the first.
        const int delta = value == 30 ? -30 : -29;
        m->SetSaturation(value);
        EXPECT_EQ(Pixel(m->MasterBitmap, RedX, RedY), ChangeSaturation(TestSkin::Red, delta));
        EXPECT_EQ(Pixel(m->MasterBitmap, GreyX, GreyY), TColor(TestSkin::Grey));
        EXPECT_EQ(Pixel(m->MasterBitmap, KeyX, KeyY), TColor(TestSkin::Key));
        EXPECT_EQ(Section(*m, "GLOBALINFO")->HotFontColor[0], ChangeSaturation(255, delta));
        EXPECT_EQ(m->SkinData->Shadow1.Color, ChangeSaturation(shadow, delta));
        // This glyph has a bitmap of its own outside the master, which must be tinted as well.
        const TsMaskData *own = Mask(*m, "CHECKBOX", "GLYPHMASK");
        ASSERT_TRUE(own && own->Bmp);
        EXPECT_EQ(Pixel(own->Bmp, 10, 8), ChangeSaturation(TestSkin::Red, delta));
    }
}

TEST(Retint, HueThereAndBackShowsTheOwnColours)
{
    auto m = LoadPacked(TestSkin::Sound(), TestName());
    m->SetHueOffset(40);
    EXPECT_EQ(Pixel(m->MasterBitmap, RedX, RedY), ChangeHue(40, TColor(TestSkin::Red)));
    EXPECT_NE(Pixel(m->MasterBitmap, RedX, RedY), TColor(TestSkin::Red));
    EXPECT_EQ(Pixel(m->MasterBitmap, GreyX, GreyY), TColor(TestSkin::Grey));
    EXPECT_EQ(Pixel(m->MasterBitmap, KeyX, KeyY), TColor(TestSkin::Key));
    const TsGeneralData *b = Section(*m, "BUTTON");
    EXPECT_EQ(b->GradientArray[0].Color1, ChangeHue(40, 16777215));
    EXPECT_EQ(b->HotGradientArray[0].Color1, ChangeHue(40, 255));
    m->SetHueOffset(0);
    // The exact red returns because the skin is read again. Turning the tinted pixels back could
    // leave rounding errors.
    EXPECT_EQ(Pixel(m->MasterBitmap, RedX, RedY), TColor(TestSkin::Red));
    EXPECT_EQ(Section(*m, "BUTTON")->HotGradientArray[0].Color1, 255);
}

TEST(Retint, NoColourMarkersAndSystemColoursStay)
{
    TestSkin::Options o = TestSkin::Sound();
    // Without the exception this value would be tinted like any magenta and no longer be
    // recognised as "no colour".
    o.Find("BUTTON")->Set("COLOR", "16711935"); // 0xFF00FF: no colour
    auto m = LoadFolder(o, TestName());
    m->SetHueOffset(100);
    m->SetSaturation(50);
    const TsGeneralData *b = Section(*m, "BUTTON");
    EXPECT_EQ(b->Color, 0xFF00FF);
    // A system colour is a marker and an index, not red, green and blue, so tinting its bytes
    // would make it point elsewhere.
    EXPECT_EQ(b->HotColor, -16777201);
    EXPECT_EQ(b->FontColor[2], -1);
    EXPECT_EQ(b->HotFontColor[1], -1);
    EXPECT_NE(b->HotFontColor[2], 255); // a real colour changes
}

TEST(Retint, OffsetsSetBeforeTheSkinAreAppliedByTheLoad)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFolder(dir + "\\Test", TestSkin::Files(TestSkin::Sound()));
    auto m = NewManager();
    m->SetHueOffset(120);
    EXPECT_EQ(m->HueOffset(), 120);
    // With no skin chosen yet, setting the offset only stores it and loads nothing.
    EXPECT_FALSE(m->SkinData->Active);
    m->SetSkinDirectory(dir);
    m->SetSkinName("Test");
    EXPECT_EQ(Pixel(m->MasterBitmap, RedX, RedY), ChangeHue(120, TColor(TestSkin::Red)));
}

TEST(Retint, ReloadsTheSourceTheSkinCameFrom)
{
    const std::string dir = WriteFolderAndPacked(TestName());
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    UnPackedFirst = true;
    m->SetSkinName("Test");
    // Reset before the hue changes, so the reload cannot lean on this global switch and has to
    // remember that the skin came from the folder.
    UnPackedFirst = false;
    ASSERT_EQ(m->SkinData->Author, "Folder");
    m->SetHueOffset(40);
    EXPECT_EQ(m->SkinData->Author, "Folder");
    EXPECT_FALSE(m->IsPacked);

    m->SetSkinName("Test"); // the packed file wins now
    ASSERT_EQ(m->SkinData->Author, "Packed");
    m->SetSaturation(20);
    EXPECT_EQ(m->SkinData->Author, "Packed");
}

TEST(Retint, ExtremeOffsetsStayInRange)
{
    auto m = LoadFolder(TestSkin::Sound(), TestName());
    // INT_MIN has no positive counterpart in an int, so simply negating it would overflow.
    m->SetSaturation(INT_MIN);
    m->SetHueOffset(INT_MAX);
    EXPECT_TRUE(m->SkinData->Active);
    EXPECT_EQ(Pixel(m->MasterBitmap, KeyX, KeyY), TColor(TestSkin::Key));
}

TEST(Retint, BrightnessChangesGreysButNotTheKey)
{
    auto m = LoadFolder(TestSkin::Sound(), TestName());
    ChangeSkinBrightness(m.get(), 50);
    // A grey has brightness but no hue, so here it does change, unlike in the tests above.
    EXPECT_EQ(Pixel(m->MasterBitmap, GreyX, GreyY), ChangeBrightness(TestSkin::Grey, 50));
    EXPECT_EQ(Pixel(m->MasterBitmap, KeyX, KeyY), TColor(TestSkin::Key));
    EXPECT_EQ(m->SkinData->Shadow1.Color, 4210752); // global colours stay
}

TEST(ChangeImage, ReplacesImagesOfTheShownSkin)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFile(dir + "\\NEW.BMP", TestSkin::EncodeBmp(TestSkin::OwnBitmap()));
    TestSkin::WriteFile(dir + "\\NEW.JPG", TestSkin::EncodeJpeg(TestSkin::LargeTexture()));
    // The skin gets a folder of its own, apart from the replacement images.
    auto m = LoadFolder(TestSkin::Sound(), TestName() + "-skin");
    const std::size_t masks = m->Masks.size(), patterns = m->Patterns.size();

    // a border of the master becomes an own bitmap
    EXPECT_TRUE(ChangeImageInSkin("BUTTON", "bordersmask", dir + "\\NEW.BMP", m.get()));
    const TsMaskData *border = Mask(*m, "BUTTON", "BORDERSMASK");
    ASSERT_TRUE(border && border->Bmp);
    // The rectangle now spans the whole new 30 by 20 bitmap and no longer a part of the master.
    EXPECT_EQ(border->R, TRect(0, 0, 30, 20));
    // a missing image, a file that is no .BMP, a missing file: nothing
    EXPECT_FALSE(ChangeImageInSkin("BUTTON", "NOSUCHMASK", dir + "\\NEW.BMP", m.get()));
    EXPECT_FALSE(ChangeImageInSkin("BUTTON", "GLYPHMASK", dir + "\\NEW.JPG", m.get()));
    EXPECT_FALSE(ChangeImageInSkin("BUTTON", "BORDERSMASK", dir + "\\GONE.BMP", m.get()));

    // a JPEG pattern replaces the texture of the same key
    EXPECT_TRUE(ChangeImageInSkin("BUTTON", "PATTERN", dir + "\\NEW.JPG", m.get()));
    // Patterns and bitmap textures live in separate lists, so the image moves: one more pattern,
    // one mask fewer. Leaving the old entry would give the key two images.
    EXPECT_EQ(m->Patterns.size(), patterns + 1);
    EXPECT_FALSE(Mask(*m, "BUTTON", "PATTERN"));
    EXPECT_EQ(m->Masks.size(), masks - 1);
    // and a bitmap texture the JPEG pattern
    EXPECT_TRUE(ChangeImageInSkin("BUTTON", "PATTERN", dir + "\\NEW.BMP", m.get()));
    // The bitmap moves the entry back, and the pattern count returns to its starting value.
    EXPECT_EQ(m->Patterns.size(), patterns);
    const TsMaskData *texture = Mask(*m, "BUTTON", "PATTERN");
    ASSERT_TRUE(texture && texture->Bmp);
    EXPECT_EQ(texture->ImgType, itisaTexture);

    m->SetActive(false);
    // The same call succeeded earlier; with the manager switched off it must refuse.
    EXPECT_FALSE(ChangeImageInSkin("BUTTON", "BORDERSMASK", dir + "\\NEW.BMP", m.get()));
}
