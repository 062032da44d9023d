// Skins that attack through their images: many values naming one file, many
// entries of a packed skin, pictures that decode to more than a skin may
// take, and names that lead out of the skin.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include "SkinFixture.h"
#include "SysUtils.h"
#include "ekUtils.h"

using namespace SkinFixture;

namespace {

std::string BmpBytes(TBitmap &B)
{
    const std::vector<std::uint8_t> bytes = B.SaveToBytes();
    return std::string(bytes.begin(), bytes.end());
}

// A BMP file of W x H pixels in Format (all zero).
std::string BlankBmp(int W, int H, TPixelFormat Format)
{
    TBitmap b(W, H, Format);
    return BmpBytes(b);
}

// The test skin's files with Extra added (or replacing a file of its name).
std::vector<TestSkin::File> FilesWith(const TestSkin::Options &O, const std::vector<TestSkin::File> &Extra)
{
    std::vector<TestSkin::File> files = TestSkin::Files(O);
    for (const TestSkin::File &e : Extra) {
        bool replaced = false;
        for (TestSkin::File &f : files)
            if (f.Name == e.Name) {
                f.Bytes = e.Bytes;
                replaced = true;
            }
        if (!replaced)
            files.push_back(e);
    }
    return files;
}

// A manager that loaded the packed skin of Files as Scratch\Test.krp.
std::unique_ptr<TsSkinManager> LoadPackedFiles(const std::vector<TestSkin::File> &Files, const std::string &Scratch)
{
    const std::string dir = TestSkin::ScratchDir(Scratch);
    TestSkin::WriteFile(dir + "\\Test.krp", TestSkin::Pack(Files));
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName("Test");
    return m;
}

} // namespace

// A bitmap that many values name is decoded once, and widened once, and the
// images share it: a 2.3 KB packed skin whose large 1-bit bitmap was named by
// many keys took 1.5 GB, a copy widened for every key.
TEST(HostileImages, ABitmapNamedByManyValuesIsDecodedOnce)
{
    TestSkin::Options o = TestSkin::Sound();
    TestSkin::Section many{"MANY", {}};
    constexpr int Keys = 300;
    for (int i = 0; i < Keys; ++i)
        many.Keys.emplace_back("FREE" + std::to_string(i), "palette.bmp");
    for (int i = 0; i < Keys; ++i)
        many.Keys.emplace_back("BANG" + std::to_string(i), "!PALETTE.BMP!3!1!0");
    for (int i = 0; i < Keys; ++i)
        many.Keys.emplace_back("TEXTURE" + std::to_string(i), "!PALETTE.BMP!1!0!1");
    o.Sections.push_back(many);
    const std::vector<TestSkin::File> files = FilesWith(o, {{"PALETTE.BMP", BlankBmp(300, 200, pf8bit)}});
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "folder");
        std::unique_ptr<TsSkinManager> m;
        if (packed) {
            m = LoadPackedFiles(files, TestName());
        } else {
            const std::string dir = TestSkin::ScratchDir(TestName());
            TestSkin::WriteFolder(dir + "\\Test", files);
            m = NewManager();
            m->SetSkinDirectory(dir);
            m->SetSkinName("Test");
        }
        ASSERT_TRUE(m->SkinData->Active);
        std::set<const TBitmap *> wide, asDecoded;
        for (int i = 0; i < Keys; ++i)
            for (const char *key : {"FREE", "BANG", "TEXTURE"}) {
                const TsMaskData *k = Mask(*m, "MANY", key + std::to_string(i));
                ASSERT_TRUE(k && k->Bmp) << key << i;
                EXPECT_EQ(k->R, TRect(0, 0, 300, 200));
                (k->ImgType == itisaTexture ? asDecoded : wide).insert(k->Bmp.get());
            }
        // One widened copy for the borders, the bitmap as decoded for the textures.
        ASSERT_EQ(wide.size(), 1u);
        ASSERT_EQ(asDecoded.size(), 1u);
        EXPECT_EQ((*wide.begin())->PixelFormat(), pf24bit);
        EXPECT_EQ((*asDecoded.begin())->PixelFormat(), pf8bit);
    }
}

// A packed skin's master bitmap is read as the skin is unpacked when its
// options come first (its bytes are never kept). Every other shape loads as
// if all entries had been kept: the options after the master, a second entry
// of the master's name (the first is the master), values naming the master's
// file (they get its pixels, as decoded, without the master's transparency),
// a second options entry naming another master.
TEST(HostileImages, TheMasterBitmapIsReadAsThePackedSkinIsUnpacked)
{
    const TestSkin::Picture test = TestSkin::Master();
    TestSkin::Options o = TestSkin::Sound();
    o.Sections.push_back({"TWICE", {{"WIDE", "MASTER.BMP"}, {"TEXTURE", "!MASTER.BMP!1!0!1"}}});
    TestSkin::Options own = o;
    own.Find("GLOBALINFO")->Set("MASTERBITMAP", "OWN.BMP");
    const std::vector<TestSkin::File> usual = TestSkin::Files(o);
    ASSERT_EQ(usual[0].Name, "Options.dat");
    ASSERT_EQ(usual[1].Name, "Master.bmp");
    std::vector<TestSkin::File> late = usual, twin = usual, second = usual;
    std::swap(late[0], late[1]);
    twin.insert(twin.begin() + 1, TestSkin::File{"MASTER.BMP", BlankBmp(7, 5, pf24bit)});
    second.insert(second.begin() + 2, TestSkin::File{"options.dat", own.Text()});
    struct Case {
        const char *What;
        std::vector<TestSkin::File> Files;
        int MasterWidth, MasterHeight; // the test skin's master when 0
        int ValueWidth;                // the test skin's master's pixels when 0
    } cases[] = {
        {"options first", usual, 0, 0, 0},
        {"options after the master", late, 0, 0, 0},
        {"a second entry of the master's name", twin, 7, 5, 7},
        {"a second options entry naming another master", second, 30, 20, 0},
    };
    auto isTestMaster = [&](TBitmap &b) {
        if (b.Width() != test.Width || b.Height() != test.Height || b.PixelFormat() != pf24bit)
            return false;
        for (int y = 0; y < test.Height; ++y)
            if (std::memcmp(b.ScanLine(y), &test.Bgr[std::size_t(y) * test.Width * 3], std::size_t(test.Width) * 3))
                return false;
        return true;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        auto m = LoadPackedFiles(c.Files, TestName());
        ASSERT_TRUE(m->SkinData->Active);
        ASSERT_TRUE(m->MasterBitmap);
        if (c.MasterWidth) {
            EXPECT_EQ(m->MasterBitmap->Width(), c.MasterWidth);
            EXPECT_EQ(m->MasterBitmap->Height(), c.MasterHeight);
        } else {
            EXPECT_TRUE(isTestMaster(*m->MasterBitmap));
        }
        EXPECT_TRUE(m->MasterBitmap->Transparent());
        const TsMaskData *wide = Mask(*m, "TWICE", "WIDE"), *texture = Mask(*m, "TWICE", "TEXTURE");
        ASSERT_TRUE(wide && wide->Bmp && texture && texture->Bmp);
        EXPECT_EQ(wide->Bmp, texture->Bmp);
        EXPECT_FALSE(wide->Bmp->Transparent());
        if (c.ValueWidth) {
            EXPECT_EQ(wide->Bmp->Width(), c.ValueWidth);
        } else {
            EXPECT_TRUE(isTestMaster(*wide->Bmp));
        }
    }
}

// A shared bitmap is re-tinted once, and an image given a file of its own no
// longer shares the others' bitmap.
TEST(HostileImages, SharedBitmapsChangeOnceAndAloneWhenReplaced)
{
    TestSkin::Options o = TestSkin::Sound();
    o.Sections.push_back({"TWICE", {{"ONE", "RED.BMP"}, {"TWO", "RED.BMP"}}});
    TBitmap red(30, 20, pf24bit);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect(0, 0, 30, 20));
    const std::string redBytes = BmpBytes(red);
    auto m = LoadPackedFiles(FilesWith(o, {{"RED.BMP", redBytes}}), TestName());
    ASSERT_TRUE(m->SkinData->Active);
    const TsMaskData *one = Mask(*m, "TWICE", "ONE");
    const TsMaskData *two = Mask(*m, "TWICE", "TWO");
    ASSERT_TRUE(one && two);
    ASSERT_EQ(one->Bmp, two->Bmp);
    ChangeSkinHue(m.get(), 120);
    const TColor once = ChangeHue(120, clRed);
    EXPECT_EQ(one->Bmp->Canvas()->Pixels(5, 5), once);

    const std::string dir = TestSkin::ScratchDir(TestName() + "-file");
    TestSkin::WriteFile(dir + "\\BLUE.BMP", redBytes);
    ASSERT_TRUE(ChangeImageInSkin("TWICE", "ONE", dir + "\\BLUE.BMP", m.get()));
    one = Mask(*m, "TWICE", "ONE");
    two = Mask(*m, "TWICE", "TWO");
    EXPECT_NE(one->Bmp, two->Bmp);
    EXPECT_EQ(two->Bmp->Canvas()->Pixels(5, 5), once);
}

// Images are found among the entries of a packed skin by their names in
// upper case, the first entry of a name taken, through an index: 8,000
// entries named by 16,000 keys took 25 s when each lookup walked the entries
// (bench_hostile times it).
TEST(HostileImages, PackedEntriesAreFoundByName)
{
    TestSkin::Options o = TestSkin::Sound();
    TestSkin::Section names{"NAMES", {}};
    std::vector<TestSkin::File> extra;
    constexpr int Entries = 2000;
    for (int i = 0; i < Entries; ++i) {
        extra.push_back({"E" + std::to_string(i) + ".bmp", BlankBmp(1 + i % 7, 2, pf24bit)});
        names.Keys.emplace_back("K" + std::to_string(i), "E" + std::to_string(i) + ".BMP");
    }
    // Two entries whose names differ in case only: the first is taken.
    extra.push_back({"twin.bmp", BlankBmp(11, 3, pf24bit)});
    extra.push_back({"TWIN.BMP", BlankBmp(13, 3, pf24bit)});
    names.Keys.emplace_back("TWIN", "twin.bmp");
    names.Keys.emplace_back("UNKNOWN", "NOSUCH.BMP");
    o.Sections.push_back(names);
    auto m = LoadPackedFiles(FilesWith(o, extra), TestName());
    ASSERT_TRUE(m->SkinData->Active);
    for (int i = 0; i < Entries; ++i) {
        const TsMaskData *k = Mask(*m, "NAMES", "K" + std::to_string(i));
        ASSERT_TRUE(k && k->Bmp) << i;
        EXPECT_EQ(k->Bmp->Width(), 1 + i % 7) << i;
    }
    const TsMaskData *twin = Mask(*m, "NAMES", "TWIN");
    ASSERT_TRUE(twin && twin->Bmp);
    EXPECT_EQ(twin->Bmp->Width(), 11);
    EXPECT_FALSE(Mask(*m, "NAMES", "UNKNOWN"));
}

// A skin's pictures together decode to at most MaxSkinDecodedPixels: the
// load whose images would pass it fails as one with a damaged picture does,
// and the skin before stays. (A 470-byte packed skin peaked at 2 GB.)
TEST(HostileImages, ASkinsPicturesStayWithinTheBudget)
{
    // 6,000 x 6,000 1-bit pictures: 36 Mi pixels each, a few KB packed.
    const std::string big = BlankBmp(6000, 6000, pf1bit), huge = BlankBmp(9000, 9000, pf1bit);
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::Options one = TestSkin::Sound();
    one.Sections.push_back({"BIG", {{"A", "!BIG1.BMP!1!0!1"}, {"B", "!BIG1.BMP!1!0!1"}}});
    TestSkin::WriteFile(dir + "\\One.krp", TestSkin::Pack(FilesWith(one, {{"BIG1.BMP", big}})));
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName("One");
    ASSERT_TRUE(m->SkinData->Active);
    ASSERT_TRUE(Mask(*m, "BIG", "B"));
    const TBitmap *master = m->MasterBitmap.get();

    struct Case {
        const char *What;
        std::vector<std::pair<std::string, std::string>> Keys;
        std::vector<TestSkin::File> Files;
    } cases[] = {
        {"two pictures of 36 Mi pixels",
         {{"A", "!BIG1.BMP!1!0!1"}, {"B", "!BIG2.BMP!1!0!1"}},
         {{"BIG1.BMP", big}, {"BIG2.BMP", big}}},
        // Widened to 24 bits, one picture is two.
        {"one picture of 36 Mi pixels and its widened copy",
         {{"A", "!BIG1.BMP!1!0!1"}, {"B", "BIG1.BMP"}},
         {{"BIG1.BMP", big}}},
        {"one picture of 81 Mi pixels", {{"A", "HUGE.BMP"}}, {{"HUGE.BMP", huge}}},
        // The master is read as the skin is unpacked, and counts all the same.
        {"a master of 81 Mi pixels", {{"MASTERBITMAP", "HUGE.BMP"}}, {{"HUGE.BMP", huge}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TestSkin::Options o = TestSkin::Sound();
        o.Sections.push_back({"BIG", {}});
        for (const auto &[key, value] : c.Keys)
            (key == "MASTERBITMAP" ? *o.Find("GLOBALINFO") : o.Sections.back()).Set(key, value);
        TestSkin::WriteFile(dir + "\\Two.krp", TestSkin::Pack(FilesWith(o, c.Files)));
        try {
            m->SetSkinName("Two");
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic &e) {
            EXPECT_NE(e.Message().find("budget"), String::npos) << e.Message();
        }
        EXPECT_TRUE(m->SkinData->Active);
        EXPECT_EQ(m->SkinName(), "One");
        EXPECT_EQ(m->MasterBitmap.get(), master);
    }
}

namespace {

// Folder Dir\Skin with the test skin whose section LEAVE names Value under
// Key, and a picture OUT.BMP beside the skin's folder.
void WriteLeavingSkin(const std::string &Dir, const char *Key, const std::string &Value)
{
    TestSkin::Options o = TestSkin::Sound();
    if (std::string(Key) == "MASTERBITMAP")
        o.Find("GLOBALINFO")->Set(Key, Value);
    else
        o.Sections.push_back({"LEAVE", {{Key, Value}}});
    TestSkin::WriteFolder(Dir + "\\Skin", TestSkin::Files(o));
    TestSkin::WriteFolder(Dir + "\\Skin\\SUB", {{"IN.BMP", BlankBmp(7, 7, pf24bit)}});
    TestSkin::WriteFile(Dir + "\\OUT.BMP", BlankBmp(5, 5, pf24bit));
    TestSkin::WriteFile(Dir + "\\OUT.JPG", TestSkin::EncodeJpeg(TestSkin::SmallTexture()));
}

} // namespace

// An image name of a skin names a file inside the skin's own folder: a name
// with a drive, a full or network path (which would open a connection to
// another machine as the user), a ".." part or a device is refused as a
// damaged picture is, before anything is opened.
TEST(HostileImages, ImageNamesThatLeaveTheSkinAreRefused)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    const std::string outside = dir + "\\OUT.BMP";
    struct Case {
        const char *Key;
        std::string Value;
    } cases[] = {
        {"BORDERSMASK", "..\\OUT.BMP"},
        {"BORDERSMASK", "SUB\\..\\..\\OUT.BMP"},
        {"BORDERSMASK", outside},
        {"BORDERSMASK", "\\\\localhost\\share\\OUT.BMP"},
        {"BORDERSMASK", "\\OUT.BMP"},
        {"BORDERSMASK", "/OUT.BMP"},
        {"BORDERSMASK", "C:OUT.BMP"},
        {"BORDERSMASK", "CON.BMP"},
        {"BORDERSMASK", "IN.BMP:stream"},
        {"GLYPHMASK", "!..\\OUT.BMP!1!0!2"},
        {"PATTERN", "..\\OUT.JPG"},
        {"MASTERBITMAP", "..\\OUT.BMP"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Key) + "=" + c.Value);
        WriteLeavingSkin(dir, c.Key, c.Value);
        auto m = NewManager();
        m->SetSkinDirectory(dir);
        try {
            m->SetSkinName("Skin");
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic &e) {
            EXPECT_NE(e.Message().find("inside its folder"), String::npos) << e.Message();
        }
        EXPECT_FALSE(m->SkinData->Active);
    }
    // A picture in a folder of the skin's own is inside it.
    WriteLeavingSkin(dir, "BORDERSMASK", "SUB\\IN.BMP");
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName("Skin");
    ASSERT_TRUE(m->SkinData->Active);
    const TsMaskData *in = Mask(*m, "LEAVE", "BORDERSMASK");
    ASSERT_TRUE(in && in->Bmp);
    EXPECT_EQ(in->Bmp->Width(), 7);
}

// A packed skin's names are looked up among its entries only: a name that
// leads out of it finds nothing, and nothing outside is read.
TEST(HostileImages, APackedSkinReadsNothingOutsideIt)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFile(dir + "\\OUT.BMP", BlankBmp(5, 5, pf24bit));
    TestSkin::Options o = TestSkin::Sound();
    o.Sections.push_back({"LEAVE", {{"A", "..\\OUT.BMP"}, {"B", dir + "\\OUT.BMP"}, {"C", "!OUT.BMP!1!0!1"}}});
    TestSkin::WriteFile(dir + "\\Test.krp", TestSkin::Pack(TestSkin::Files(o)));
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName("Test");
    ASSERT_TRUE(m->SkinData->Active);
    for (const char *key : {"A", "B", "C"})
        EXPECT_FALSE(Mask(*m, "LEAVE", key)) << key;
}
