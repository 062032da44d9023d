// Skin images: the master bitmap, every form of image value, JPEG textures,
// folder and packed skins alike, and the values a broken skin may hold.
#include <gtest/gtest.h>
#include <cstring>
#include "Jpeg.h"
#include "SkinFixture.h"

using namespace SkinFixture;

namespace {

struct ExpectedImage {
    const char *Section;
    const char *Prop;
    TRect R;
    int ImageCount, MaskType, BorderWidth, StretchMode;
    TekImgType ImgType;
    int WL, WT, WR, WB;
    int OwnWidth, OwnHeight; // 0: an area of the master bitmap
};

// What the readers must make of the test skin's image values.
const ExpectedImage Expected[] = {
    // "^" with its own widths
    {"BUTTON", "BORDERSMASK", {0, 0, 96, 40}, 3, 1, 0, 1, itisaBorder, 4, 5, 6, 7, 0, 0},
    // "~" of 24 characters (mask type 0) and of 25 (the last digit)
    {"BUTTON", "PATTERN", {0, 48, 32, 80}, 1, 0, 0, 5, itisaTexture, 0, 0, 0, 0, 0, 0},
    {"BUTTON", "HOTPATTERN", {32, 48, 64, 80}, 1, 1, 0, 3, itisaTexture, 0, 0, 0, 0, 0, 0},
    // "@" glyphs keep zero widths, whatever their separators
    {"GLOBALINFO", "BOXCHECKED", {96, 0, 144, 16}, 3, 0, 0, 0, itisaGlyph, 0, 0, 0, 0, 0, 0},
    {"GLOBALINFO", "RADIOCHECKED", {96, 16, 144, 32}, 3, 0, 0, 0, itisaGlyph, 0, 0, 0, 0, 0, 0},
    {"GLOBALINFO", "SMALLCHECKED", {144, 0, 168, 8}, 3, 0, 0, 0, itisaGlyph, 0, 0, 0, 0, 0, 0},
    // the zero-border rule: a third of a state, or the border width
    {"EDIT", "BORDERSMASK", {129, 119, 192, 149}, 3, 1, 0, 1, itisaBorder, 7, 5, 7, 5, 0, 0},
    {"PANEL", "BORDERSMASK", {129, 119, 192, 149}, 3, 1, 4, 1, itisaBorder, 4, 4, 4, 4, 0, 0},
    {"SPEEDBUTTON", "PATTERN", {0, 0, 96, 40}, 3, 1, 2, 1, itisaBorder, 2, 2, 2, 2, 0, 0},
    {"TABTOP", "BORDERSMASK", {100, 48, 196, 88}, 3, 1, 3, 0, itisaBorder, 3, 3, 3, 3, 0, 0},
    // "#" forms: upper-cased names, optional border width and stretch mode
    {"MAINMENU", "BORDERSMASK", {100, 150, 190, 190}, 3, 1, 3, 1, itisaBorder, 3, 3, 3, 3, 0, 0},
    {"TABLEFT", "BORDERSMASK", {100, 48, 196, 88}, 3, 1, 0, 1, itisaBorder, 10, 6, 10, 6, 0, 0},
    {"SCROLLSLIDERV", "PATTERN", {64, 96, 96, 128}, 1, 0, 0, 0, itisaTexture, 10, 10, 10, 10, 0, 0},
    {"SCROLLSLIDERV", "BORDERSMASK", {200, 0, 254, 40}, 3, 1, 2, 1, itisaBorder, 2, 2, 2, 2, 0, 0},
    {"SCROLLBAR1V", "BORDERSMASK", {0, 120, 60, 140}, 1, 2, 5, 0, itisaBorder, 5, 5, 5, 5, 0, 0},
    {"SCROLLBAR1H", "BORDERSMASK", {0, 96, 60, 116}, 3, 0, 0, 1, itisaBorder, 6, 6, 6, 6, 0, 0},
    // "!" own bitmaps, with and without widths
    {"CHECKBOX", "GLYPHMASK", {0, 0, 48, 16}, 2, 0, 0, 0, itisaGlyph, 8, 5, 8, 5, 48, 16},
    {"GROUPBOX", "BORDERSMASK", {0, 0, 60, 40}, 3, 1, 0, 0, itisaBorder, 3, 4, 5, 6, 60, 40},
    // ".BMP" free form written in lower case
    {"PANEL_LOW", "BORDERSMASK", {0, 0, 30, 20}, 3, 1, 0, 0, itisaBorder, 3, 3, 3, 3, 30, 20},
    // a JPEG below 90,000 pixels becomes a texture bitmap
    {"PANEL", "HOTPATTERN", {0, 0, 299, 300}, 1, 0, 0, 0, itisaTexture, 0, 0, 0, 0, 299, 300},
};

void ExpectImages(const TsSkinManager &m)
{
    for (const ExpectedImage &e : Expected) {
        SCOPED_TRACE(std::string(e.Section) + "/" + e.Prop);
        const TsMaskData *k = Mask(m, e.Section, e.Prop);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->R, e.R);
        EXPECT_EQ(k->ImageCount, e.ImageCount);
        EXPECT_EQ(k->MaskType, e.MaskType);
        EXPECT_EQ(k->BorderWidth, e.BorderWidth);
        EXPECT_EQ(k->StretchMode, e.StretchMode);
        EXPECT_EQ(k->ImgType, e.ImgType);
        EXPECT_EQ(k->WL, e.WL);
        EXPECT_EQ(k->WT, e.WT);
        EXPECT_EQ(k->WR, e.WR);
        EXPECT_EQ(k->WB, e.WB);
        EXPECT_EQ(k->Manager, &m);
        if (e.OwnWidth) {
            ASSERT_TRUE(k->Bmp);
            EXPECT_EQ(k->Bmp->Width(), e.OwnWidth);
            EXPECT_EQ(k->Bmp->Height(), e.OwnHeight);
            if (k->ImgType != itisaTexture) {
                EXPECT_EQ(k->Bmp->PixelFormat(), pf24bit);
            }
        } else {
            EXPECT_EQ(k->Bmp, nullptr);
        }
    }
}

void ExpectMasterPixels(TsSkinManager &m)
{
    ASSERT_TRUE(m.MasterBitmap);
    const TestSkin::Picture p = TestSkin::Master();
    ASSERT_EQ(m.MasterBitmap->Width(), p.Width);
    ASSERT_EQ(m.MasterBitmap->Height(), p.Height);
    EXPECT_EQ(m.MasterBitmap->PixelFormat(), pf24bit);
    EXPECT_TRUE(m.MasterBitmap->Transparent());
    EXPECT_EQ(m.MasterBitmap->TransparentColor(), clFuchsia);
    int wrong = 0;
    for (int y = 0; y < p.Height; ++y) {
        const auto *row = static_cast<const std::uint8_t *>(m.MasterBitmap->ScanLine(y));
        for (int x = 0; x < p.Width; ++x)
            if (std::memcmp(row + 3 * x, &p.Bgr[(std::size_t(y) * p.Width + x) * 3], 3) != 0)
                ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace

TEST(Images, FolderSkinGivesEveryForm)
{
    auto m = LoadFolder(TestSkin::Sound(), TestName());
    EXPECT_FALSE(m->IsPacked);
    ExpectMasterPixels(*m);
    ExpectImages(*m);
}

TEST(Images, PackedSkinGivesTheSameImages)
{
    auto m = LoadPacked(TestSkin::Sound(), TestName());
    EXPECT_TRUE(m->IsPacked);
    ExpectMasterPixels(*m);
    ExpectImages(*m);
}

TEST(Images, ValuesOfNoImageFormGiveNoImage)
{
    auto m = LoadFolder(TestSkin::Sound(), TestName());
    EXPECT_FALSE(Mask(*m, "SPEEDBUTTON", "HOTPATTERN"));   // N/A
    EXPECT_FALSE(Mask(*m, "CHECKBOX", "GLYPHLOWER"));      // "!" names must hold ".BMP"
    EXPECT_FALSE(Mask(*m, "GLOBALINFO", "MASTERBITMAP"));
    EXPECT_FALSE(Mask(*m, "HINT", "COLOR"));
    EXPECT_FALSE(Mask(*m, "FORM", "PATTERN"));             // a large JPEG stays a pattern
    for (const TsMaskData &k : m->Masks)
        EXPECT_TRUE(k.R.Right > k.R.Left && k.R.Bottom > k.R.Top) << k.SectionName << "/" << k.PropertyName;
}

TEST(Images, LargeJpegStaysAPattern)
{
    auto m = LoadPacked(TestSkin::Sound(), TestName());
    ASSERT_EQ(m->Patterns.size(), 1u);
    EXPECT_EQ(m->Patterns[0].SectionName, "FORM");
    EXPECT_EQ(m->Patterns[0].PropertyName, "PATTERN");
    ASSERT_TRUE(m->Patterns[0].Image);
    EXPECT_EQ(m->Patterns[0].Image->Width(), 300);
    EXPECT_EQ(m->Patterns[0].Image->Height(), 300);
    // the small JPEG's mask comes after those of the options file
    EXPECT_EQ(m->GetMaskIndex("PANEL", "HOTPATTERN"), int(m->Masks.size()) - 1);
}

namespace {

// The picture a JPEG file decodes to, as a 24-bit bitmap.
std::unique_ptr<TBitmap> Decoded(const TestSkin::Picture &P)
{
    const std::string bytes = TestSkin::EncodeJpeg(P);
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    auto b = std::make_unique<TBitmap>();
    b->Assign(jpeg.Bitmap());
    return b;
}

// How many pixels of two 24-bit bitmaps of one size differ (-1: sizes or formats differ).
int DifferingPixels(TBitmap &A, TBitmap &B)
{
    if (A.Width() != B.Width() || A.Height() != B.Height() || A.PixelFormat() != pf24bit ||
        B.PixelFormat() != pf24bit)
        return -1;
    int n = 0;
    for (int y = 0; y < A.Height(); ++y) {
        const auto *a = static_cast<const std::uint8_t *>(A.ScanLine(y));
        const auto *b = static_cast<const std::uint8_t *>(B.ScanLine(y));
        for (int x = 0; x < A.Width(); ++x)
            n += std::memcmp(a + 3 * x, b + 3 * x, 3) != 0;
    }
    return n;
}

} // namespace

// A JPEG named by several keys gives each key the whole decoded picture: large
// ones as patterns, small ones as a texture bitmap they share.
TEST(Images, AJpegNamedTwiceGivesEachKeyThePicture)
{
    TestSkin::Options o = TestSkin::Sound();
    o.Find("FORM")->Set("HOTPATTERN", "formbg.jpg");
    o.Find("PANEL")->Set("PATTERN", "SMALL.JPG");
    auto m = LoadPacked(o, TestName());
    ASSERT_TRUE(m->SkinData->Active);

    const std::unique_ptr<TBitmap> large = Decoded(TestSkin::LargeTexture());
    ASSERT_EQ(m->Patterns.size(), 2u);
    for (const char *prop : {"PATTERN", "HOTPATTERN"}) {
        SCOPED_TRACE(prop);
        const int i = m->GetPatternIndex(m->GetSkinIndex("FORM"), "FORM", prop);
        ASSERT_GE(i, 0);
        TJPEGImage *jpeg = m->Patterns[std::size_t(i)].Image.get();
        ASSERT_TRUE(jpeg && jpeg->Bitmap());
        EXPECT_EQ(DifferingPixels(*jpeg->Bitmap(), *large), 0);
    }

    const std::unique_ptr<TBitmap> small = Decoded(TestSkin::SmallTexture());
    const TsMaskData *plain = Mask(*m, "PANEL", "PATTERN");
    const TsMaskData *hot = Mask(*m, "PANEL", "HOTPATTERN");
    ASSERT_TRUE(plain && hot && plain->Bmp && hot->Bmp);
    EXPECT_EQ(plain->Bmp.get(), hot->Bmp.get());
    for (const TsMaskData *k : {plain, hot}) {
        SCOPED_TRACE(k->PropertyName);
        EXPECT_EQ(k->ImgType, itisaTexture);
        EXPECT_EQ(k->R, (TRect{0, 0, 299, 300}));
        EXPECT_EQ(DifferingPixels(*k->Bmp, *small), 0);
    }
}

// A JPEG that cannot be decoded fails the load, also where several keys name
// it: the skin before stays whole and in force.
TEST(Images, ADamagedJpegFailsTheLoad)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::Options twice = TestSkin::Sound();
    twice.Find("FORM")->Set("HOTPATTERN", "FORMBG.JPG");
    std::vector<TestSkin::File> files = TestSkin::Files(twice);
    for (TestSkin::File &f : files)
        if (f.Name == "FORMBG.JPG")
            f.Bytes.resize(f.Bytes.size() / 2);
    TestSkin::WriteFile(dir + "\\Broken.krp", TestSkin::Pack(files));
    TestSkin::WriteFile(dir + "\\Test.krp", TestSkin::Pack(TestSkin::Files(TestSkin::Sound())));
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName("Test");
    ASSERT_TRUE(m->SkinData->Active);
    const TBitmap *master = m->MasterBitmap.get();
    const std::size_t patterns = m->Patterns.size(), images = m->Masks.size();

    EXPECT_THROW(m->SetSkinName("Broken"), EInvalidGraphic);
    EXPECT_TRUE(m->SkinData->Active);
    EXPECT_EQ(m->SkinName(), "Test");
    EXPECT_EQ(m->MasterBitmap.get(), master);
    EXPECT_EQ(m->Patterns.size(), patterns);
    EXPECT_EQ(m->Masks.size(), images);
}

TEST(Images, PackedMasterNameMustBeWrittenInUpperCase)
{
    TestSkin::Options o = TestSkin::Sound();
    o.Find("GLOBALINFO")->Set("MASTERBITMAP", "Master.bmp");
    auto m = LoadPacked(o, TestName());
    ASSERT_TRUE(m->MasterBitmap);
    EXPECT_TRUE(m->MasterBitmap->Empty());
    // areas of a master bitmap that is not there are no images
    EXPECT_FALSE(Mask(*m, "BUTTON", "BORDERSMASK"));
    EXPECT_FALSE(Mask(*m, "MAINMENU", "BORDERSMASK"));
    // own bitmaps are still there
    EXPECT_TRUE(Mask(*m, "CHECKBOX", "GLYPHMASK"));
    EXPECT_TRUE(Mask(*m, "PANEL_LOW", "BORDERSMASK"));
}

TEST(Images, RemovedSkinFreesItsImages)
{
    auto m = LoadFolder(TestSkin::Sound(), TestName());
    ASSERT_FALSE(m->Masks.empty());
    m->SetActive(false);
    EXPECT_TRUE(m->Masks.empty());
    EXPECT_TRUE(m->Patterns.empty());
    EXPECT_TRUE(m->GeneralData.empty());
    EXPECT_EQ(m->MasterBitmap, nullptr);
    EXPECT_FALSE(m->SkinData->Active);
}

namespace {

struct BrokenValue {
    const char *Value;
    bool Image;      // an image results
    TRect R;         // its rectangle when it does
    TekImgType Type; // and its type
};

const BrokenValue BrokenValues[] = {
    {"^0000^0000", false, {}, itisaBorder},                                              // short
    {"^0000^0000^0096^0040^0004^0005^0006^0007^3^1^1", false, {}, itisaBorder},         // 46 of 48
    {"@0096@0000@0144@0016@3", false, {}, itisaGlyph},                                  // short
    {"~0000~0048~0032~0080~0", false, {}, itisaTexture},                                // 22 of 23
    {"@0096@0000@0144@0016@0@0", false, {}, itisaGlyph},                                // no states
    {"^0000^0000^0096^0040^0000^0000^0000^0000^0^1^1^0", false, {}, itisaBorder},       // no states
    {"!GLYPH.BMP!0!0!2", false, {}, itisaGlyph},                                        // no states
    {"!GLYPH.BMP!2!-1!2", false, {}, itisaGlyph},                                       // mask type below 0
    {"!GLYPH.BMP!2!0!5", true, {0, 0, 48, 16}, itisaBorder},                            // type beyond the table
    {"!GLYPH.BMP!2!0!-1", true, {0, 0, 48, 16}, itisaBorder},
    {"^0200^0150^0400^0300^0000^0000^0000^0000^3^1^1^0", true, {200, 150, 256, 192}, itisaBorder},
    {"@-010@-010@0020@0020@1@0", true, {0, 0, 20, 20}, itisaGlyph},
    {"~0250~0000~0900~0010~00~", true, {250, 0, 256, 10}, itisaTexture},
    {"#(240,180,999,999),1,0", true, {240, 180, 256, 192}, itisaBorder},
    {"@0300@0300@0400@0400@1@0", false, {}, itisaGlyph},                                // wholly outside
    {"#(10,10,5,5),1,0", false, {}, itisaBorder},                                       // reversed
    {"#", false, {}, itisaBorder},
    {"#(0,0,30,30),0,-4", true, {0, 0, 30, 30}, itisaBorder},                           // raised to 1 / 0
    // numbers at the end of the integer range divide nothing by zero and overflow nothing
    {"#(0,0,30,30),2147483647,2147483647", true, {0, 0, 30, 30}, itisaBorder},
    {"!GLYPH.BMP!2147483647!2147483647!0", true, {0, 0, 48, 16}, itisaBorder},
    {"#(-2147483648,-2147483648,2147483647,2147483647),1,0", true, {0, 0, 256, 192}, itisaBorder},
    // widths beyond a state (checked below)
    {"^0000^0000^0030^0020^0999^0999^0999^0999^1^0^1^0", true, {0, 0, 30, 20}, itisaBorder},
    {"!GLYPH.BMP!2!0!0!-5!99!-5!99", true, {0, 0, 48, 16}, itisaBorder},
};

} // namespace

TEST(ImagesBroken, EveryBrokenValueEndsClean)
{
    TestSkin::Options o = TestSkin::Sound();
    TestSkin::Section broken{"BROKEN", {}};
    for (std::size_t i = 0; i < std::size(BrokenValues); ++i)
        broken.Keys.emplace_back("KEY" + std::to_string(i), BrokenValues[i].Value);
    o.Sections.push_back(broken);
    auto m = LoadFolder(o, TestName());
    ASSERT_TRUE(m->SkinData->Active);
    for (std::size_t i = 0; i < std::size(BrokenValues); ++i) {
        const BrokenValue &b = BrokenValues[i];
        SCOPED_TRACE(b.Value);
        const TsMaskData *k = Mask(*m, "BROKEN", "KEY" + std::to_string(i));
        EXPECT_EQ(k != nullptr, b.Image);
        if (!k || !b.Image)
            continue;
        EXPECT_EQ(k->R, b.R);
        EXPECT_EQ(k->ImgType, b.Type);
        EXPECT_GE(k->ImageCount, 1);
        EXPECT_GE(k->MaskType, 0);
        const std::int64_t stateW = (k->R.Right - k->R.Left) / k->ImageCount;
        const std::int64_t stateH = (k->R.Bottom - k->R.Top) / (std::int64_t(k->MaskType) + 1);
        for (int w : {k->WL, k->WR})
            EXPECT_TRUE(w >= 0 && w <= stateW) << w;
        for (int w : {k->WT, k->WB})
            EXPECT_TRUE(w >= 0 && w <= stateH) << w;
    }
    EXPECT_EQ(Mask(*m, "BROKEN", "KEY" + std::to_string(std::size(BrokenValues) - 2))->WL, 30);
    EXPECT_EQ(Mask(*m, "BROKEN", "KEY" + std::to_string(std::size(BrokenValues) - 1))->WT, 16);
    // every area lies inside the master bitmap, and nothing divides by zero
    for (std::size_t i = 0; i < m->Masks.size(); ++i) {
        const TsMaskData &k = m->Masks[i];
        const int w = k.Bmp ? k.Bmp->Width() : m->MasterBitmap->Width();
        const int h = k.Bmp ? k.Bmp->Height() : m->MasterBitmap->Height();
        EXPECT_TRUE(k.R.Left >= 0 && k.R.Top >= 0 && k.R.Right <= w && k.R.Bottom <= h)
            << k.SectionName << "/" << k.PropertyName;
        const TSize size = m->MaskSize(int(i));
        EXPECT_GE(size.cx, 0);
        EXPECT_GE(m->MaskWidthLeft(int(i)) + m->MaskWidthTop(int(i)) + m->MaskWidthRight(int(i)) +
                      m->MaskWidthBottom(int(i)),
                  0);
    }
}

TEST(ImagesBroken, ANumberThatIsNoNumberFailsTheLoad)
{
    TestSkin::Options o = TestSkin::Sound();
    o.Find("BUTTON")->Set("BORDERSMASK", "^00x0^0000^0096^0040^0004^0005^0006^0007^3^1^1^0");
    EXPECT_THROW(LoadFolder(o, TestName()), EConvertError);
}

TEST(ImagesBroken, PackedBytesWithoutTheMagicGiveNoSkin)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    std::string bytes = TestSkin::Pack(TestSkin::Files(TestSkin::Sound()));
    bytes[0] = 'k'; // "kRpf"
    TestSkin::WriteFile(dir + "\\Test.krp", bytes);
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName("Test");
    EXPECT_FALSE(m->Active());
    EXPECT_FALSE(m->SkinData->Active);
    EXPECT_TRUE(m->Masks.empty());
    EXPECT_TRUE(m->GeneralData.empty());
}
