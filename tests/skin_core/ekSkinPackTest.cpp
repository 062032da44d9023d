// The packed skin file: reading, hostile data, packing and unpacking.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <vector>
#include "AllocationProbe.h"
#include "PackBuilder.h"
#include "TempDir.h"
#include "WinePath.h"
#include "ZLibEx.h"
#include "ekSkinPack.h"
#include "Forms.h"
#include "sDialogs.h"

namespace {

std::string warningText;
int warnings = 0;

int RecordBox(HWND, const String &Text, const String &, UINT)
{
    warningText = Text;
    ++warnings;
    return IDOK;
}

class Pack : public ::testing::Test {
protected:
    void SetUp() override
    {
        warningText.clear();
        warnings = 0;
        saved = MessageBoxHook;
        MessageBoxHook = RecordBox;
    }
    void TearDown() override { MessageBoxHook = saved; }
    TMessageBoxHook saved;

    // A convertor that has read Bytes; the exception of the read, if any, is kept.
    std::unique_ptr<TekSkinConvertor> Extract(const std::string &Bytes)
    {
        auto c = std::make_unique<TekSkinConvertor>();
        c->PackedData = new TMemoryStream();
        c->PackedData->WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
        error.clear();
        errorClass.clear();
        try {
            ExtractPackedData(c.get(), taker);
        } catch (const Exception &e) {
            error = e.Message();
            errorClass = e.ClassName();
        }
        return c;
    }

    static std::string Content(TMemoryStream *S)
    {
        if (!S)
            return "(nil)";
        return std::string(static_cast<const char *>(S->Memory()), static_cast<size_t>(S->Size()));
    }

    // Reads every entry whole as it is unpacked (Taken: name and bytes).
    TekEntryTaker TakeAll()
    {
        TekEntryTaker t;
        t.Wants = [](const String &, int) { return true; };
        t.Read = [this](const String &Name, int, TStream &Data) { taken.push_back(Name + ":" + ReadEntryText(Data)); };
        return t;
    }

    std::string error, errorClass;
    const TekEntryTaker *taker = nullptr;
    std::vector<std::string> taken;
};

} // namespace

TEST_F(Pack, OptionsOnlyGivesNoImages)
{
    auto c = Extract(PackBuilder().Int(1).Entry("options.DAT", "[GLOBALINFO]\r\n").Bytes());
    EXPECT_EQ(error, "");
    EXPECT_EQ(c->ImageCount, 0);
    EXPECT_TRUE(c->Files.empty());
    EXPECT_EQ(Content(c->Options), "[GLOBALINFO]\r\n");
}

TEST_F(Pack, EntriesAndTheImageNameRule)
{
    auto c = Extract(PackBuilder()
                         .Int(4)
                         .Entry("Master.bmp", "BM-master", 9)
                         .Entry("OPTIONS.dat", "opts", 0)
                         .Entry("x.Bmp", "BM-x", 1)
                         .Entry("x.jpg", "\xFF\xD8jpeg")
                         .Bytes());
    ASSERT_EQ(error, "");
    EXPECT_EQ(Content(c->Options), "opts");
    ASSERT_EQ(c->ImageCount, 3);
    ASSERT_EQ(c->Files.size(), 3u);
    EXPECT_EQ(c->Files[0].FileName, "Master.bmp");
    EXPECT_TRUE(c->Files[0].IsBitmap);
    EXPECT_TRUE(c->Files[1].IsBitmap);
    EXPECT_FALSE(c->Files[2].IsBitmap);
    EXPECT_EQ(Content(c->Files[2].Data), "\xFF\xD8jpeg");
    EXPECT_EQ(FindPackedImage(c.get(), "MASTER.BMP"), 0);
    EXPECT_EQ(FindPackedImage(c.get(), "Master.bmp"), -1);
    EXPECT_EQ(FindPackedImage(c.get(), "X.JPG"), 2);
    EXPECT_EQ(FindPackedImage(c.get(), "OPTIONS.DAT"), -1);
}

// The image count is the number of image entries read, whatever N says about
// the options entry.
TEST_F(Pack, ImageCountCountsImageEntries)
{
    struct Case {
        std::string bytes;
        int images;
        const char *options;
    } cases[] = {
        {PackBuilder().Int(2).Entry("a.bmp", "A").Entry("b.bmp", "B").Bytes(), 2, "(nil)"},
        {PackBuilder().Int(3).Entry("Options.dat", "1").Entry("a.bmp", "A").Entry("options.dat", "2").Bytes(),
         1, "2"}, // a second options entry replaces the first
        {PackBuilder().Int(0).Bytes(), 0, "(nil)"},
    };
    for (const Case &k : cases) {
        auto c = Extract(k.bytes);
        EXPECT_EQ(error, "");
        EXPECT_EQ(c->ImageCount, k.images);
        EXPECT_EQ(static_cast<int>(c->Files.size()), k.images);
        EXPECT_EQ(Content(c->Options), k.options);
    }
}

// Entries whose zlib streams straddle the reader's 64 KiB read-ahead: each
// header is read from the byte right after the previous stream.
TEST_F(Pack, EntriesStraddlingTheReadAhead)
{
    std::string a = NoiseText(65530, 1), b = NoiseText(70000, 2), d = NoiseText(131072, 3);
    auto c = Extract(PackBuilder()
                         .Int(5)
                         .Entry("a.bmp", a)
                         .Entry("empty.bmp", "")
                         .Entry("b.bmp", b, 0)
                         .Entry("Options.dat", std::string(200000, 'o'), 9)
                         .Entry("d.jpg", d)
                         .Bytes());
    ASSERT_EQ(error, "");
    ASSERT_EQ(c->Files.size(), 4u);
    EXPECT_EQ(Content(c->Files[0].Data), a);
    EXPECT_EQ(Content(c->Files[1].Data), "");
    EXPECT_EQ(Content(c->Files[2].Data), b);
    EXPECT_EQ(Content(c->Files[3].Data), d);
    EXPECT_EQ(Content(c->Options), std::string(200000, 'o'));
}

TEST_F(Pack, WrongMagicWarnsAndEmpties)
{
    for (const char *magic : {"krpf", "KRPF", "KRp", "", "PK\x03\x04"}) {
        auto c = Extract(PackBuilder(magic).Int(1).Entry("a.bmp", "A").Bytes());
        EXPECT_EQ(error, "") << magic;
        EXPECT_EQ(warningText, "Loaded data is not packed Orrelle file");
        EXPECT_EQ(c->ImageCount, 0);
        EXPECT_TRUE(c->Files.empty());
        EXPECT_EQ(c->Options, nullptr);
        // The packed bytes may be lent by a stored skin: they stay with their owner.
        EXPECT_NE(c->PackedData, nullptr);
    }
}

TEST_F(Pack, LentDataSurvivesWrongMagic)
{
    TMemoryStream stored;
    stored.WriteBuffer("XXXX", 4);
    TekSkinConvertor c;
    c.PackedData = &stored;
    ExtractPackedData(&c);
    EXPECT_EQ(c.PackedData, &stored);
    c.PackedData = nullptr; // taken back
    EXPECT_EQ(stored.Size(), 4);
}

// Truncated anywhere: an exception, the entries before it stay.
TEST_F(Pack, TruncatedData)
{
    std::string whole = PackBuilder()
                            .Int(3)
                            .Entry("a.bmp", "first image")
                            .Entry("Options.dat", NoiseText(5000, 4))
                            .Entry("c.bmp", NoiseText(3000, 5))
                            .Bytes();
    const size_t firstEnd = 8 + 4 + 5 + 4 + PackBuilder::Zlib("first image").size();
    // Kept as bytes, and read by a taker as it is unpacked.
    const TekEntryTaker all = TakeAll();
    for (const TekEntryTaker *t : {static_cast<const TekEntryTaker *>(nullptr), &all}) {
    taker = t;
    for (size_t cut = 5; cut < whole.size(); cut += (cut < 40 ? 1 : 97)) {
        auto c = Extract(whole.substr(0, cut));
        EXPECT_NE(error, "") << "cut at " << cut;
        if (cut >= firstEnd + 4) {
            EXPECT_EQ(c->Files.size(), 1u) << "cut at " << cut;
        }
        EXPECT_EQ(c->ImageCount, static_cast<int>(c->Files.size()));
    }
    // Losing only the last byte (the end of the last checksum) is noticed too.
    Extract(whole.substr(0, whole.size() - 1));
    EXPECT_NE(error, "");
    Extract(whole);
    EXPECT_EQ(error, "");
    }
}

// Counts, name lengths and sizes that cannot fit in what remains are refused
// before anything is allocated for them.
TEST_F(Pack, HostileCountsLengthsAndSizes)
{
    const std::string z = PackBuilder::Zlib("abc");
    struct Case {
        const char *what;
        std::string bytes;
        const char *errorClass;
    } cases[] = {
        {"negative count", PackBuilder().Int(-1).Bytes(), "EekSkinPackError"},
        {"huge count", PackBuilder().Int(0x7FFFFFFF).Entry("a", "abc").Bytes(), "EekSkinPackError"},
        {"count beyond data", PackBuilder().Int(3).Entry("a", "abc").Entry("b", "abc").Bytes(),
         "EekSkinPackError"},
        {"negative name length", PackBuilder().Int(1).Int(-5).Raw("abcdefghijklmnopqrstu").Bytes(),
         "EekSkinPackError"},
        {"huge name length", PackBuilder().Int(1).Int(0x7FFFFFF0).Raw("abcdefghijklmnop").Bytes(),
         "EekSkinPackError"},
        {"name length beyond data",
         PackBuilder().Int(1).Int(20).Raw("a").Int(3).Raw(z).Bytes(), "EekSkinPackError"},
        {"negative size", PackBuilder().Int(1).Int(1).Raw("a").Int(-1).Raw(z).Bytes(),
         "EekSkinPackError"},
        {"huge size", PackBuilder().Int(1).Int(1).Raw("a").Int(0x7FFFFFFF).Raw(z).Bytes(),
         "EekSkinPackError"},
        {"size beyond any inflation",
         PackBuilder().Int(1).Int(1).Raw("a").Int(static_cast<int>(z.size() * 1032 + 1)).Raw(z).Bytes(),
         "EekSkinPackError"},
        {"size a little too large", PackBuilder().Int(1).Int(1).Raw("a").Int(4).Raw(z).Bytes(),
         "EReadError"},
        {"size too small", PackBuilder().Int(1).Int(1).Raw("a").Int(2).Raw(z).Bytes(),
         "EZDecompressionError"},
        {"corrupt stream", PackBuilder().Int(1).Int(1).Raw("a").Int(3).Raw("\x78\x9C\xFF\xFF\xFF\xFF\xFF\xFF").Bytes(),
         "EZDecompressionError"},
        // 25 bytes: the stream's header asks for a preset dictionary (id 1).
        {"stream asking for a dictionary",
         PackBuilder().Int(1).Int(1).Raw("a").Int(3).Raw(std::string("\x78\xBB\x00\x00\x00\x01\x03\x00", 8)).Bytes(),
         "EZDecompressionError"},
    };
    const TekEntryTaker all = TakeAll();
    for (const TekEntryTaker *t : {static_cast<const TekEntryTaker *>(nullptr), &all}) {
        taker = t;
        for (const Case &k : cases) {
            auto c = Extract(k.bytes);
            EXPECT_EQ(errorClass, k.errorClass) << k.what << (t ? " (taken)" : "") << ": " << error;
            EXPECT_TRUE(c->Files.empty()) << k.what;
        }
    }
}

// Entries a taker wants are read from a stream as they are unpacked and keep
// no bytes; what it leaves unread is still unpacked and checked; the others
// are kept as before.
TEST_F(Pack, TakenEntriesAreReadAsTheyAreUnpacked)
{
    const std::string big = NoiseText(70000, 6), opts = "[GLOBALINFO]\r\nMASTERBITMAP=BIG.BMP\r\n";
    TekEntryTaker t;
    t.Wants = [](const String &Name, int) { return Name != "small.bmp"; };
    t.Read = [this](const String &Name, int Index, TStream &Data) {
        std::string got = Name + "#" + std::to_string(Index) + "#" + std::to_string(Data.Size()) + ":";
        std::string part(static_cast<size_t>(std::min<std::int64_t>(Data.Size(), 10)), '\0');
        Data.ReadBuffer(part.data(), std::int64_t(part.size()));
        got += part;
        if (Name == "big.bmp") {
            // Skips forward, reads some more and leaves the rest.
            Data.Seek(100, soCurrent);
            std::string more(1000, '\0');
            Data.ReadBuffer(more.data(), 1000);
            got += more;
            EXPECT_EQ(Data.Position(), 1110);
        }
        taken.push_back(got);
    };
    taker = &t;
    auto c = Extract(PackBuilder()
                         .Int(4)
                         .Entry("Options.dat", opts)
                         .Entry("big.bmp", big, 9)
                         .Entry("small.bmp", "BM-small")
                         .Entry("x.jpg", "jpeg")
                         .Bytes());
    ASSERT_EQ(error, "");
    const std::vector<std::string> expected = {
        "Options.dat#0#" + std::to_string(opts.size()) + ":" + opts.substr(0, 10),
        "big.bmp#0#70000:" + big.substr(0, 10) + big.substr(110, 1000), "x.jpg#2#4:jpeg"};
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(c->Options, nullptr);
    ASSERT_EQ(c->Files.size(), 3u);
    EXPECT_EQ(c->ImageCount, 3);
    EXPECT_EQ(c->Files[0].FileName, "big.bmp");
    EXPECT_TRUE(c->Files[0].IsBitmap);
    EXPECT_EQ(c->Files[0].Data, nullptr);
    EXPECT_EQ(Content(c->Files[1].Data), "BM-small");
    EXPECT_EQ(c->Files[2].Data, nullptr);
    EXPECT_EQ(FindPackedImage(c.get(), "BIG.BMP"), 0);
}

// Bytes once read cannot be read again: a taker that goes back fails the
// extraction, as damaged data does; a taker's own exception ends it too.
TEST_F(Pack, ATakenEntryIsReadForwardOnly)
{
    const std::string bytes = PackBuilder().Int(2).Entry("a.bmp", "abcdef").Entry("b.bmp", "b").Bytes();
    TekEntryTaker back;
    back.Wants = [](const String &Name, int) { return Name == "a.bmp"; };
    back.Read = [](const String &, int, TStream &Data) {
        char c[3];
        Data.ReadBuffer(c, 3);
        Data.SetPosition(1);
        Data.ReadBuffer(c, 1);
    };
    taker = &back;
    auto c = Extract(bytes);
    EXPECT_EQ(errorClass, "EReadError") << error;
    EXPECT_TRUE(c->Files.empty());

    TekEntryTaker refuses = back;
    refuses.Read = [](const String &, int, TStream &) { throw EInvalidGraphic("Bitmap image is not valid"); };
    taker = &refuses;
    c = Extract(bytes);
    EXPECT_EQ(errorClass, "EInvalidGraphic") << error;
    EXPECT_TRUE(c->Files.empty());
}

// Packed bytes that are not in memory (a file stream) are unpacked first and
// handed over the same way.
TEST_F(Pack, ATakenEntryOfPackedBytesInAFile)
{
    TempDir dir;
    const std::string big = NoiseText(9000, 7);
    dir.Write("taken.krp", PackBuilder().Int(1).Entry("a.bmp", big).Bytes());
    TFileStream in(dir.Path() + "taken.krp", fmOpenRead);
    TekPackReader reader(&in);
    ASSERT_TRUE(reader.ReadHeader());
    String name;
    std::int32_t size = 0;
    reader.ReadEntry(name, size);
    std::string got(100, '\0');
    reader.ReadData([&](TStream &Data) {
        EXPECT_EQ(Data.Size(), 9000);
        Data.ReadBuffer(got.data(), 100);
    });
    EXPECT_EQ(got, big.substr(0, 100));
    EXPECT_EQ(in.Position(), in.Size());
}

// One skin unpacks to at most MaxUnpackedSkinSize bytes, all entries together:
// a size that goes past it is refused before anything is inflated for it.
TEST_F(Pack, TotalUnpackedSizeIsLimited)
{
    const std::int32_t max = static_cast<std::int32_t>(MaxUnpackedSkinSize);
    ASSERT_EQ(MaxUnpackedSkinSize, 256 * 1024 * 1024);
    // Enough bytes behind each size that it could inflate to it.
    const std::string filler(static_cast<size_t>(max / 1000), '\xFF');
    struct Case {
        const char *what;
        std::string bytes;
        const char *errorClass;
        size_t files;
    } cases[] = {
        {"one entry past the limit", PackBuilder().Int(1).Int(1).Raw("a").Int(max + 1).Raw(filler).Bytes(),
         "EekSkinPackError", 0},
        {"two entries past it together",
         PackBuilder().Int(2).Entry("a", "abc").Int(1).Raw("b").Int(max - 2).Raw(filler).Bytes(),
         "EekSkinPackError", 1},
        {"two entries up to it", PackBuilder().Int(2).Entry("a", "abc").Int(1).Raw("b").Int(max - 3).Raw(filler).Bytes(),
         "EZDecompressionError", 1},
    };
    for (const Case &k : cases) {
        auto c = Extract(k.bytes);
        EXPECT_EQ(errorClass, k.errorClass) << k.what << ": " << error;
        EXPECT_EQ(c->Files.size(), k.files) << k.what;
        if (errorClass == "EekSkinPackError") {
            EXPECT_NE(error.find("256 MiB"), std::string::npos) << error;
        }
    }
}

// An entry claiming far more than its stream holds fails when the stream
// ends, having allocated only for what was inflated.
TEST_F(Pack, BuffersGrowWithTheDataNotTheClaim)
{
    const std::int32_t claimed = 200 * 1024 * 1024;
    const std::string bytes = PackBuilder()
                                  .Int(1)
                                  .Int(5)
                                  .Raw("a.bmp")
                                  .Int(claimed)
                                  .Raw(PackBuilder::Zlib(NoiseText(1000, 2)))
                                  .Raw(std::string(static_cast<size_t>(claimed / 1000), '\0'))
                                  .Bytes();
    // Kept as bytes, and read by a taker as text.
    const TekEntryTaker all = TakeAll();
    for (const TekEntryTaker *t : {static_cast<const TekEntryTaker *>(nullptr), &all}) {
        taker = t;
        AllocationProbe::Reset();
        Extract(bytes);
        EXPECT_EQ(errorClass, "EReadError") << error;
        EXPECT_LT(AllocationProbe::Largest(), 1024u * 1024u);
    }
}

TEST_F(Pack, ClearIsRepeatable)
{
    auto c = Extract(PackBuilder().Int(2).Entry("Options.dat", "o").Entry("a.bmp", "a").Bytes());
    c->Clear();
    EXPECT_TRUE(c->Files.empty());
    EXPECT_EQ(c->Options, nullptr);
    EXPECT_EQ(c->PackedData, nullptr);
    EXPECT_EQ(c->ImageCount, 1); // kept
    c->Clear();
}

TEST_F(Pack, LoadSkinFromFile)
{
    TempDir dir;
    TekSkinConvertor *c = nullptr;
    LoadSkinFromFile(dir.Path() + "missing.krp", c, true);
    EXPECT_EQ(c, nullptr);

    std::string bytes = PackBuilder().Int(2).Entry("Options.dat", "o").Entry("a.bmp", "a").Bytes();
    dir.Write("skin.krp", bytes);
    LoadSkinFromFile(dir.Path() + "skin.krp", c, true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->PackedData, nullptr);
    EXPECT_EQ(c->ImageCount, 1);
    TekSkinConvertor *same = c;
    LoadSkinFromFile(dir.Path() + "skin.krp", c, false);
    EXPECT_EQ(c, same); // cleared and refilled
    EXPECT_EQ(c->Files.size(), 1u);
    ASSERT_NE(c->PackedData, nullptr);
    EXPECT_EQ(Content(c->PackedData), bytes);

    dir.Write("cut.krp", bytes.substr(0, bytes.size() - 3));
    EXPECT_ANY_THROW(LoadSkinFromFile(dir.Path() + "cut.krp", c, true));
    EXPECT_EQ(c->PackedData, nullptr);
    EXPECT_EQ(Content(c->Options), "o"); // read before the failure
    delete c;
}

TEST_F(Pack, PackDirOrderAndLevel)
{
    TempDir dir;
    ASSERT_TRUE(CreateDirectoryA((dir.Path() + "skin").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((dir.Path() + "skin\\folder.bmp").c_str(), nullptr));
    dir.Write("skin\\b.jpg", "\xFF\xD8 jpeg");
    dir.Write("skin\\a.bmp", "BM" + NoiseText(100000, 8));
    dir.Write("skin\\Options.dat", "[GLOBALINFO]");
    dir.Write("skin\\notes.txt", "not packed");
    dir.Write("skin\\.hidden.dat", "not packed");
    dir.Write("skin\\a.data", "not packed either");
    for (const char *folder : {"skin\\", "skin"}) { // with or without the trailing backslash
        const std::string out = dir.Path() + "out.krp";
        DeleteFileA(out.c_str());
        PackDir(dir.Path() + folder, out);
        std::string bytes = dir.Read("out.krp");
        ASSERT_GE(bytes.size(), 8u) << folder;
        EXPECT_EQ(bytes.substr(0, 8), std::string("KRpf\x03\x00\x00\x00", 8));
        EXPECT_EQ(bytes.substr(8, 4), std::string("\x0B\x00\x00\x00", 4));
        EXPECT_EQ(bytes.substr(12, 11), "Options.dat");
        EXPECT_EQ(bytes.substr(23, 4), std::string("\x0C\x00\x00\x00", 4));
        EXPECT_EQ(bytes.substr(27, 2), "\x78\x9C"); // zlib's default level

        TMemoryStream s;
        s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        s.SetPosition(0);
        TekPackReader r(&s);
        ASSERT_TRUE(r.ReadHeader());
        std::vector<std::string> names;
        for (int i = 0; i < r.Count(); ++i) {
            String name;
            std::int32_t size;
            r.ReadEntry(name, size);
            r.CopyData(nullptr);
            names.push_back(name);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Options.dat", "a.bmp", "b.jpg"}));
        EXPECT_EQ(s.Position(), s.Size());
    }

    ASSERT_TRUE(CreateDirectoryA((dir.Path() + "empty").c_str(), nullptr));
    PackDir(dir.Path() + "empty\\", dir.Path() + "none.krp");
    EXPECT_FALSE(dir.Exists("none.krp"));
}

TEST_F(Pack, UnpackWritesEveryEntry)
{
    TempDir dir;
    std::string big = NoiseText(150000, 9);
    dir.Write("skin.krp", PackBuilder()
                              .Int(3)
                              .Entry("Options.dat", "[A]")
                              .Entry("big.bmp", big)
                              .Entry("e.jpg", "")
                              .Bytes());
    UnpackSkinFile(dir.Path() + "skin.krp", dir.Path() + "out");
    EXPECT_EQ(dir.Read("out\\Options.dat"), "[A]");
    EXPECT_EQ(dir.Read("out\\big.bmp"), big);
    EXPECT_EQ(dir.Read("out\\e.jpg"), "");
    dir.Write("out\\e.jpg", "replaced on the next unpack");
    UnpackSkinFile(dir.Path() + "skin.krp", dir.Path() + "out\\");
    EXPECT_EQ(dir.Read("out\\e.jpg"), "");
    EXPECT_EQ(warnings, 0);
}

TEST_F(Pack, UnpackRefusesWrongMagic)
{
    TempDir dir;
    dir.Write("bad.krp", PackBuilder("krpf").Int(1).Entry("a.bmp", "a").Bytes());
    UnpackSkinFile(dir.Path() + "bad.krp", dir.Path() + "out");
    EXPECT_EQ(warningText, dir.Path() + "bad.krp is not packed Orrelle file");
    EXPECT_FALSE(dir.Exists("out\\a.bmp"));
}

// Names that try to leave the folder are refused; nothing lands outside it.
TEST_F(Pack, UnpackRefusesNamesThatLeaveTheFolder)
{
    const char *names[] = {"..\\evil.bmp", "../evil.bmp", "sub\\evil.bmp", "C:evil.bmp",
                           "\\evil.bmp", "..", ".", "", "...", "evil.bmp:stream",
                           "CON", "nul.bmp", "com1.jpg", "a\x01.bmp", "CLOCK$", "clock$.bmp",
                           "com\xB9.bmp", "COM\xB2", "lpt\xB3.jpg", "LPT\xB9"};
    for (const char *name : names) {
        TempDir dir;
        ASSERT_TRUE(CreateDirectoryA((dir.Path() + "out").c_str(), nullptr));
        dir.Write("skin.krp", PackBuilder().Int(2).Entry("ok.bmp", "fine").Entry(name, "evil").Bytes());
        try {
            UnpackSkinFile(dir.Path() + "skin.krp", dir.Path() + "out");
            ADD_FAILURE() << "accepted " << name;
        } catch (const EekSkinPackError &e) {
            EXPECT_NE(e.Message().find("would leave the target folder"), String::npos);
        }
        EXPECT_EQ(dir.Read("out\\ok.bmp"), "fine");
        EXPECT_FALSE(dir.Exists("evil.bmp")) << name;
        EXPECT_FALSE(dir.Exists("out\\sub")) << name;
    }
    EXPECT_TRUE(IsSafeEntryName("a..b.bmp"));
    EXPECT_TRUE(IsSafeEntryName("CONSOLE.bmp"));
}

TEST_F(Pack, UnpackOfTruncatedDataLeavesNoHalfFile)
{
    TempDir dir;
    std::string bytes = PackBuilder().Int(2).Entry("a.bmp", "A").Entry("b.bmp", NoiseText(9000, 3)).Bytes();
    dir.Write("cut.krp", bytes.substr(0, bytes.size() - 100));
    EXPECT_ANY_THROW(UnpackSkinFile(dir.Path() + "cut.krp", dir.Path() + "out"));
    EXPECT_EQ(dir.Read("out\\a.bmp"), "A");
    EXPECT_FALSE(dir.Exists("out\\b.bmp"));
}

// The target folder is made with every folder above it; a folder that cannot
// be made is reported.
TEST_F(Pack, UnpackCreatesTheWholePath)
{
    TempDir dir;
    dir.Write("skin.krp", PackBuilder().Int(1).Entry("a.bmp", "A").Bytes());
    UnpackSkinFile(dir.Path() + "skin.krp", dir.Path() + "one\\two\\three");
    EXPECT_EQ(dir.Read("one\\two\\three\\a.bmp"), "A");

    dir.Write("file", "a file, not a folder");
    EXPECT_THROW(UnpackSkinFile(dir.Path() + "skin.krp", dir.Path() + "file\\sub"), EInOutError);
    EXPECT_EQ(dir.Read("file"), "a file, not a folder");
}

namespace {
// The folder the test run prepares on the host with symbolic links in out\.
std::string LinksDir() { return WinePath(SKIN_CORE_LINKS) + "\\"; }
} // namespace

// A link standing in the target folder under an entry's name is never
// written through: neither the file it points at nor a missing target
// outside the folder is touched.
TEST_F(Pack, UnpackNeverWritesThroughALink)
{
    const std::string links = LinksDir();
    if (GetFileAttributesA((links + "secret.txt").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "the links are made by the test run (ctest): " << links;
    TempDir dir;
    for (const char *name : {"dangling.bmp", "folder.bmp", "live.bmp"}) {
        dir.Write("skin.krp", PackBuilder().Int(1).Entry(name, "written by the skin").Bytes());
        try {
            UnpackSkinFile(dir.Path() + "skin.krp", links + "out");
            // A link the system shows as a plain file (a Unix link under Wine)
            // is itself replaced by the entry.
            EXPECT_STRNE(name, "folder.bmp");
            EXPECT_EQ(TempDir::ReadFile(links + "out\\" + name), "written by the skin");
        } catch (const EekSkinPackError &e) {
            EXPECT_NE(e.Message().find("names a link or folder"), String::npos) << e.Message();
        }
        EXPECT_EQ(GetFileAttributesA((links + "outside.bmp").c_str()), INVALID_FILE_ATTRIBUTES) << name;
        EXPECT_EQ(TempDir::ReadFile(links + "secret.txt"), "secret") << name;
    }
    EXPECT_EQ(TempDir::ReadFile(links + "out\\folder.bmp\\secret.txt"), "secret");
}
