/*
 * Checks the stream classes over memory, files and resources through their common calls. Read and
 * Write return how much they moved and may fall short, while ReadBuffer, WriteBuffer and CopyFrom
 * throw when the full count can't be moved. Reading and writing share one position, so the tests
 * set it before they read back what they wrote. File streams live in inner blocks, because their
 * handles must be closed before the next open of the same file.
 */
#include <gtest/gtest.h>
#include "Classes.h"
#include "TempFolder.h"

TEST(MemoryStream, WritesGrowReadsStopAtTheEnd)
{
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    EXPECT_EQ(s.Size(), 6);
    EXPECT_EQ(s.Position(), 6);
    // Writing beyond the end leaves zeros in the gap.
    s.SetPosition(8);
    s.WriteBuffer("z", 1);
    // The size is the position written at plus the length, 8 + 1 = 9; bytes 6 and 7 are the gap.
    ASSERT_EQ(s.Size(), 9);
    const char *m = static_cast<const char *>(s.Memory());
    EXPECT_EQ(m[6], '\0');
    EXPECT_EQ(m[8], 'z');

    char buf[16] = {};
    // From the end at 9, -3 gives position 6, so three bytes are left; at the end Read returns 0
    // and does not throw.
    s.Seek(-3, soEnd);
    EXPECT_EQ(s.Read(buf, sizeof buf), 3);
    EXPECT_EQ(s.Read(buf, sizeof buf), 0);
    s.SetPosition(2);
    EXPECT_EQ(s.Seek(2, soFromCurrent), 4);
    EXPECT_THROW(s.Seek(-1, soBeginning), EStreamError);

    // The last successful Seek left the position at 4; a size of 3 pulls it back to the new end.
    s.SetSize(3);
    EXPECT_EQ(s.Position(), 3);
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

TEST(Stream, ReadBufferAndWriteBufferRaiseOnShortTransfers)
{
    TMemoryStream s;
    s.WriteBuffer("abc", 3);
    s.SetPosition(1);
    char buf[4];
    try {
        // From position 1 only two of the three bytes are left.
        s.ReadBuffer(buf, 3);
        FAIL() << "no EReadError";
    } catch (const EReadError &e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    s.SetPosition(0);
    s.ReadBuffer(buf, 3); // exactly what is there is fine
    s.ReadBuffer(buf, 0);

    TResourceStream res(GetModuleHandleA(nullptr), "CORETESTDATA");
    try {
        res.WriteBuffer("x", 1);
        FAIL() << "a resource stream took data";
    } catch (const EStreamError &) {
    }
}

namespace {
// A stream that takes only a few bytes, as a full disk would.
class ShortWriteStream : public TMemoryStream {
public:
    // The limit holds for one call, not in total: a WriteBuffer that called Write until all four
    // bytes were taken would succeed here. It has to throw at the first short count, 2 of 4.
    std::int64_t Write(const void *Buffer, std::int64_t Count) override
    {
        return TMemoryStream::Write(Buffer, std::min<std::int64_t>(Count, 2));
    }
};
} // namespace

TEST(Stream, WriteBufferRaisesWriteError)
{
    ShortWriteStream s;
    try {
        s.WriteBuffer("abcd", 4);
        FAIL() << "no EWriteError";
    } catch (const EWriteError &e) {
        EXPECT_EQ(e.Message(), "Stream write error");
    }
}

TEST(Stream, CopyFromCopiesCountFromThePositionOrAllFromTheStart)
{
    TMemoryStream source;
    std::string data(100000, '\0');
    // The pattern repeats only every 256 bytes, so data copied from a few bytes off does not
    // compare equal.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    source.WriteBuffer(data.data(), std::int64_t(data.size()));

    TMemoryStream part;
    source.SetPosition(10);
    EXPECT_EQ(part.CopyFrom(&source, 5), 5);
    EXPECT_EQ(std::string(static_cast<char *>(part.Memory()), 5), data.substr(10, 5));
    EXPECT_EQ(source.Position(), 15);

    TMemoryStream all;
    // Count 0 copies everything whatever the source position, larger than
    // one copy buffer.
    EXPECT_EQ(all.CopyFrom(&source, 0), std::int64_t(data.size()));
    EXPECT_EQ(std::string(static_cast<char *>(all.Memory()), data.size()), data);

    // Ten bytes are left of the 100000, and a count other than 0 must be met in full.
    source.SetPosition(99990);
    EXPECT_THROW(part.CopyFrom(&source, 20), EReadError);
}

TEST(FileStream, CreatesWritesReopensAndReportsOpenErrors)
{
    TempFolder dir;
    const std::string name = dir.File("data.bin");
    {
        TFileStream f(name, fmCreate);
        f.WriteBuffer("0123456789", 10);
        EXPECT_EQ(f.Size(), 10);
        f.SetSize(4);
        EXPECT_EQ(f.Size(), 4);
    }
    {
        // Opening without fmCreate keeps the four bytes left by SetSize, so the two appended at
        // the end make six.
        TFileStream f(name, fmOpenReadWrite | fmShareDenyWrite);
        f.Seek(0, soEnd);
        f.WriteBuffer("xy", 2);
        f.SetPosition(0);
        char buf[8] = {};
        EXPECT_EQ(f.Read(buf, 8), 6);
        EXPECT_STREQ(buf, "0123xy");
        // Another writer is kept out while this one holds the file.
        EXPECT_THROW(TFileStream(name, fmOpenWrite), EFOpenError);
    }
    {
        TFileStream f(name, fmOpenRead);
        EXPECT_EQ(f.Write("a", 1), 0); // read-only handle takes nothing
        EXPECT_THROW(f.WriteBuffer("a", 1), EWriteError);
    }

    const std::string missing = dir.File("missing.bin");
    try {
        TFileStream f(missing, fmOpenRead);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError &e) {
        // Only the start is compared, as the system's text depends on the language of Windows.
        std::string prefix = "Cannot open file \"" + missing + "\". ";
        EXPECT_EQ(e.Message().substr(0, prefix.size()), prefix);
        EXPECT_GT(e.Message().size(), prefix.size()); // the system's reason follows
    }
    EXPECT_THROW(TFileStream(dir.File("no\\such\\folder.bin"), fmCreate), EFCreateError);
}

TEST(MemoryStream, SavesAndLoadsFiles)
{
    TempFolder dir;
    TMemoryStream s;
    s.WriteBuffer("payload", 7);
    // The position is at the end after the write, yet the whole content is saved, not just what
    // follows the position.
    s.SaveToFile(dir.File("p.bin"));
    TMemoryStream t;
    t.LoadFromFile(dir.File("p.bin"));
    ASSERT_EQ(t.Size(), 7);
    EXPECT_EQ(std::string(static_cast<char *>(t.Memory()), 7), "payload");
    EXPECT_EQ(t.Position(), 0);
    EXPECT_THROW(t.LoadFromFile(dir.File("none.bin")), EFOpenError);
}

TEST(ResourceStream, ReadsRcDataOfTheModule)
{
    TResourceStream s(GetModuleHandleA(nullptr), "CORETESTDATA", RT_RCDATA);
    ASSERT_EQ(s.Size(), 15);
    std::string text(15, '\0');
    s.ReadBuffer(text.data(), 15);
    EXPECT_EQ(text, "Hello, resource");
    try {
        TResourceStream missing(GetModuleHandleA(nullptr), "NOSUCHDATA");
        FAIL() << "found a missing resource";
    } catch (const EResNotFound &e) {
        EXPECT_EQ(e.Message(), "Resource NOSUCHDATA not found");
    }
}
