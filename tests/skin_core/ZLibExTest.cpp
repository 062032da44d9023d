// Compression streams, their errors and the one-call routines.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>
#include "ZLibEx.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Deterministic data: Noise does not compress, Text compresses well.
Bytes Noise(size_t n, unsigned seed)
{
    Bytes b(n);
    // The multiplication wraps around, which is well defined for unsigned. A state of zero would
    // stay zero in the shifts below; adding 1 keeps seed 0 away from it.
    unsigned x = seed * 2654435761u + 1;
    for (auto &c : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<unsigned char>(x);
    }
    return b;
}

Bytes Text(size_t n)
{
    static const char words[] = "skin section border glyph texture fade ";
    Bytes b(n);
    // The table has 39 characters without its terminator, which sizeof - 1 leaves out. Steps of 7
    // visit all of them, and i / 13 shifts the pattern slowly: i = 1 picks index 7, and i = 13
    // picks (91 + 1) % 39 = 14.
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(words[(i * 7 + i / 13) % (sizeof(words) - 1)]);
    return b;
}

Bytes Deflate(const Bytes &data, TZCompressionLevel level = zcDefault)
{
    TMemoryStream out;
    {
        // The inner scope destroys the compressor before the output is looked at, so nothing more
        // can be written while it is copied.
        TZCompressionStream z(&out, level);
        z.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
        z.Finish();
    }
    // The bytes are copied because Memory belongs to out, which is gone when the function returns.
    const unsigned char *p = static_cast<const unsigned char *>(out.Memory());
    return Bytes(p, p + out.Size());
}

void Append(TMemoryStream &s, const Bytes &b)
{
    s.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
}

// Catches only E. An exception of another type passes through and fails the test, and a missing
// one gives a text that matches no real message, so the failed comparison shows what happened.
template <typename E, typename F> String MessageOf(F f)
{
    try {
        f();
    } catch (const E &e) {
        return e.Message();
    }
    return "(no exception)";
}

} // namespace

TEST(ZCompressionStream, EmptyInputGivesACompleteEmptyStream)
{
    TMemoryStream out;
    // Neither a write nor Finish is called, so the destructor alone has to write the complete
    // stream.
    delete new TZCompressionStream(&out, zcDefault);
    // Two header bytes, an empty final block (03 00) and the checksum of no data, which is 1,
    // stored with its high byte first.
    const Bytes expected = {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    ASSERT_EQ(out.Size(), 8);
    EXPECT_EQ(std::memcmp(out.Memory(), expected.data(), 8), 0);
}

TEST(ZCompressionStream, OnlyTheCurrentPositionCanBeAsked)
{
    TMemoryStream out;
    TZCompressionStream z(&out);
    Bytes data = Text(1000);
    z.WriteBuffer(data.data(), 1000);
    // The position counts the bytes handed in, not the compressed bytes that reached out, so it is
    // 1000 whatever the output size.
    EXPECT_EQ(z.Seek(0, soCurrent), 1000);
    EXPECT_EQ(z.Position(), 1000);
    // Even offset 1000 from the beginning, which is exactly where the stream stands, is refused.
    // The one accepted form is offset 0 from the current position.
    struct Case { std::int64_t offset; TSeekOrigin origin; } bad[] = {
        {0, soBeginning}, {0, soEnd}, {1, soCurrent}, {-1, soCurrent}, {1000, soBeginning}};
    for (const Case &c : bad)
        EXPECT_EQ(MessageOf<EZCompressionError>([&] { z.Seek(c.offset, c.origin); }),
                  "Invalid ZStream operation!")
            << c.offset << "/" << c.origin;
    char b;
    EXPECT_EQ(MessageOf<EZCompressionError>([&] { z.Read(&b, 1); }), "Invalid ZStream operation!");
    EXPECT_EQ(MessageOf<EZCompressionError>([&] { z.Size(); }), "Invalid ZStream operation!");
}

TEST(ZCompressionStream, RoundTripOverManyBuffersWithProgress)
{
    struct Counter : TObject {
        int calls = 0;
        void Tick(TObject *) { ++calls; }
    } counter;
    Bytes data = Noise(300000, 1); // incompressible: several full 64 KiB buffers
    TMemoryStream packed;
    {
        TZCompressionStream z(&packed);
        z.OnProgress = TNotifyEvent(&counter, &Counter::Tick);
        // Written in uneven pieces.
        size_t at = 0, piece = 1;
        while (at < data.size()) {
            size_t n = std::min(piece, data.size() - at);
            EXPECT_EQ(z.Write(data.data() + at, static_cast<std::int64_t>(n)),
                      static_cast<std::int64_t>(n));
            at += n;
            // The pieces are 1, 4, 13, 40, 121 bytes and so on. They start far below the buffer
            // size and grow past it, and the minimum above trims the last one to what is left.
            piece = piece * 3 + 1;
        }
        z.Finish();
        EXPECT_LE(z.CompressionRate(), 0.0f); // noise gains nothing
    }
    // One call is expected for each full 64 KiB of output. Noise of 300000 bytes packs to slightly
    // more than that, and dividing by 65536 gives 4; the partly filled last buffer does not count.
    EXPECT_EQ(counter.calls, static_cast<int>(packed.Size() / 65536));
    packed.SetPosition(0);
    TZDecompressionStream d(&packed);
    Bytes back(data.size());
    d.ReadBuffer(back.data(), static_cast<std::int64_t>(back.size()));
    EXPECT_EQ(back, data);
    char b;
    // Reading exactly all the data need not reach the end of the stream, since the checksum comes
    // after it. One more read returns 0, and only then are StreamEnded and the source position
    // checked.
    EXPECT_EQ(d.Read(&b, 1), 0);
    EXPECT_TRUE(d.StreamEnded());
    EXPECT_EQ(packed.Position(), packed.Size());
    EXPECT_EQ(MessageOf<EZDecompressionError>([&] { d.Write(&b, 1); }),
              "Invalid ZStream operation!");
}

TEST(ZCompressionStream, PutsASharedDestinationBackWhereItLeftIt)
{
    Bytes data = Text(5000);
    TMemoryStream out;
    // Three bytes stand in front, so the compressed stream does not start at 0 and a write at the
    // wrong place would damage the header or the data.
    Append(out, {'H', 'D', 'R'});
    {
        TZCompressionStream z(&out);
        z.WriteBuffer(data.data(), 2000);
        out.SetPosition(0); // someone else moves the stream
        z.WriteBuffer(data.data() + 2000, 3000);
        out.SetPosition(1);
        z.Finish();
    }
    // Reading starts right after the three header bytes. The data comes back whole only if both
    // moves of out were undone before the compressor wrote again.
    out.SetPosition(3);
    TZDecompressionStream d(&out);
    Bytes back(5000);
    d.ReadBuffer(back.data(), 5000);
    EXPECT_EQ(back, data);
}

// Two zlib streams back to back: reading the first to its end leaves the
// source on the first byte of the second, however much was read ahead.
TEST(ZDecompressionStream, LeavesTheSourceOnTheByteAfterEachStream)
{
    struct Case { size_t first, second; bool noisy; } cases[] = {
        {0, 10, false},        // empty first stream
        {100, 100, false},     // both inside one read-ahead
        {65000, 5000, true},   // the first ends just before 64 KiB
        {65536, 5000, true},   // ... right around it
        {70000, 70000, true},  // both straddle the read-ahead
        {200000, 10, false},   // compressed far below its size
    };
    for (const Case &c : cases) {
        Bytes a = c.noisy ? Noise(c.first, 3) : Text(c.first);
        Bytes b = c.noisy ? Noise(c.second, 4) : Text(c.second);
        Bytes za = Deflate(a), zb = Deflate(b);
        // The first pass asks for one byte more than the stream holds, which forces the end to be
        // noticed in a single read. The second asks for the exact size and may stop just short of
        // it.
        for (int exactRead = 0; exactRead < 2; ++exactRead) {
            TMemoryStream s;
            Append(s, {1, 2, 3});
            Append(s, za);
            Append(s, zb);
            // A byte after the second stream keeps its end apart from the end of the source, so
            // the last position check cannot pass by simply running out of data.
            Append(s, {9});
            s.SetPosition(3);
            {
                TZDecompressionStream d(&s);
                // The spare byte takes the extra request and gives the buffer a real address when
                // the first stream is empty.
                Bytes back(a.size() + 1);
                std::int64_t want = static_cast<std::int64_t>(a.size()) + (exactRead ? 0 : 1);
                std::int64_t got = d.Read(back.data(), want);
                if (exactRead && !d.StreamEnded()) { // the trailer may still be unread
                    EXPECT_EQ(d.Read(back.data() + a.size(), 1), 0);
                }
                EXPECT_EQ(got, static_cast<std::int64_t>(a.size())) << c.first;
                back.resize(a.size());
                EXPECT_EQ(back, a);
                // The three leading bytes plus the first stream. What was read ahead beyond that
                // must have been given back to the source.
                EXPECT_EQ(s.Position(), static_cast<std::int64_t>(3 + za.size()))
                    << c.first << " exact " << exactRead;
            }
            // The source is not repositioned here: the second reader works only if the first left
            // it on the right byte.
            TZDecompressionStream d2(&s);
            Bytes back2(b.size());
            d2.ReadBuffer(back2.data(), static_cast<std::int64_t>(b.size()));
            char x;
            EXPECT_EQ(d2.Read(&x, 1), 0);
            EXPECT_EQ(back2, b);
            EXPECT_EQ(s.Position(), static_cast<std::int64_t>(3 + za.size() + zb.size()));
        }
    }
}

// A rewind goes back to where the zlib stream began, not to the start of the
// source: the stream may be one of many in a packed file.
TEST(ZDecompressionStream, RewindReturnsToWhereTheStreamBegan)
{
    // The bytes in front are a valid zlib stream too, so a rewind to the start of the source would
    // yield wrong data and not merely an error.
    Bytes lead = Deflate(Text(500));
    Bytes data = Noise(90000, 7);
    TMemoryStream s;
    Append(s, lead);
    Append(s, Deflate(data));
    s.SetPosition(static_cast<std::int64_t>(lead.size()));
    TZDecompressionStream d(&s);
    Bytes part(70000);
    // 70000 of the 90000 noise bytes take the source past its first 64 KiB, so the rewind has to
    // move it back and not just reuse a buffer.
    d.ReadBuffer(part.data(), 70000);
    EXPECT_EQ(d.Seek(0, soBeginning), 0);
    EXPECT_EQ(s.Position(), static_cast<std::int64_t>(lead.size()));
    Bytes all(data.size());
    d.ReadBuffer(all.data(), static_cast<std::int64_t>(all.size()));
    EXPECT_EQ(all, data);
}

TEST(ZDecompressionStream, SkipsForwardInBlocksOf8192)
{
    // Skipping goes through the virtual Read, so overriding it records the size of each block the
    // skip asks for.
    struct Recording : TZDecompressionStream {
        using TZDecompressionStream::TZDecompressionStream;
        std::vector<std::int64_t> reads;
        std::int64_t Read(void *Buffer, std::int64_t Count) override
        {
            reads.push_back(Count);
            return TZDecompressionStream::Read(Buffer, Count);
        }
    };
    Bytes data = Text(50000);
    TMemoryStream s;
    Append(s, Deflate(data));
    s.SetPosition(0);
    Recording d(&s);
    EXPECT_EQ(d.Seek(20000, soCurrent), 20000);
    // Two full blocks make 16384, and 20000 - 16384 = 3616 is left for the last one.
    EXPECT_EQ(d.reads, (std::vector<std::int64_t>{8192, 8192, 3616}));
    d.reads.clear();
    EXPECT_EQ(d.Seek(25000, soBeginning), 25000); // made relative: 5000 more
    EXPECT_EQ(d.reads, (std::vector<std::int64_t>{5000}));
    unsigned char c;
    d.ReadBuffer(&c, 1);
    // The byte after the skips must be the one at offset 25000, which shows that data was really
    // passed over and not just counted.
    EXPECT_EQ(c, data[25000]);
    EXPECT_EQ(d.Seek(0, soEnd), 50000);
    // The stream now stands at 50000. Going back is possible only by a full rewind, so one step
    // back and the absolute offset 10 are both refused, as is a place beyond the end.
    EXPECT_EQ(MessageOf<EZDecompressionError>([&] { d.Seek(-1, soCurrent); }),
              "Invalid ZStream operation!");
    EXPECT_EQ(MessageOf<EZDecompressionError>([&] { d.Seek(10, soBeginning); }),
              "Invalid ZStream operation!");
    EXPECT_EQ(MessageOf<EZDecompressionError>([&] { d.Seek(5, soEnd); }),
              "Invalid ZStream operation!");
}

TEST(ZDecompressionStream, SizeRunsToTheEndAndOnlyRewindsFromTheStart)
{
    Bytes data = Text(30000);
    TMemoryStream s;
    Append(s, Deflate(data));
    s.SetPosition(0);
    TZDecompressionStream d(&s);
    // The size is found by unpacking everything and counting, after which the stream is rewound.
    // That is why the position is 0 again and the first byte can still be read.
    EXPECT_EQ(d.Size(), 30000);
    EXPECT_EQ(d.Position(), 0);
    unsigned char c;
    d.ReadBuffer(&c, 1);
    EXPECT_EQ(c, data[0]);
    // One byte has been read, so the stream is no longer at its start, and Size refuses instead of
    // losing the reader's place.
    EXPECT_EQ(MessageOf<EZDecompressionError>([&] { d.Size(); }), "Invalid ZStream operation!");
}

TEST(ZDecompressionStream, CorruptAndTruncatedData)
{
    Bytes z = Deflate(Text(20000));
    Bytes corrupt = z;
    corrupt[2] = 0xFF; // an invalid block type
    TMemoryStream s;
    Append(s, corrupt);
    s.SetPosition(0);
    TZDecompressionStream d(&s);
    Bytes out(20000);
    // Written out instead of using MessageOf, because the error code and the class name are
    // checked along with the text.
    try {
        d.Read(out.data(), 20000);
        FAIL() << "no exception";
    } catch (const EZDecompressionError &e) {
        EXPECT_EQ(e.Message(), "data error");
        EXPECT_EQ(e.ErrorCode(), -3);
        EXPECT_EQ(e.ClassName(), "EZDecompressionError");
    }

    TMemoryStream t;
    t.WriteBuffer(z.data(), static_cast<std::int64_t>(z.size() / 2));
    t.SetPosition(0);
    TZDecompressionStream d2(&t);
    std::int64_t got = d2.Read(out.data(), 20000); // short, no exception
    EXPECT_LT(got, 20000);
    EXPECT_FALSE(d2.StreamEnded());
    // Read may return less than was asked, but ReadBuffer promises the full count and so has to
    // throw when the data runs out.
    EXPECT_THROW(d2.ReadBuffer(out.data(), 20000), EReadError);
}

TEST(EZLibError, ZlibsOwnTexts)
{
    struct Case { int code; const char *text; } cases[] = {
        {2, "need dictionary"}, {1, "stream end"}, {0, "ok"}, {-1, "file error"},
        {-2, "stream error"}, {-3, "data error"}, {-4, "insufficient memory"},
        {-5, "buffer error"}, {-6, "incompatible version"}};
    for (const Case &c : cases) {
        // The text passed in must not appear: for a zlib code the message comes from zlib's own
        // list.
        EZLibError e(c.code, "ignored");
        EXPECT_EQ(e.Message(), c.text);
        EXPECT_EQ(e.ErrorCode(), c.code);
    }
    EXPECT_EQ(EZCompressionError(zeMemoryError, "").ErrorCode(), -4);
    EXPECT_EQ(EZCompressionError(zeMemoryError, "").Message(), "insufficient memory");
}

TEST(ZLibOneCall, StringsBlocksAndChecksums)
{
    // The length is given because the bytes have no terminator. The temporary lives until the end
    // of this statement, long enough for the string to be built from it.
    String text(reinterpret_cast<const char *>(Text(10000).data()), 10000);
    String z = ZCompressStr(text);
    EXPECT_EQ(static_cast<unsigned char>(z[0]), 0x78);
    EXPECT_EQ(ZDecompressStr(z), text);
    String ex = ZCompressStrEx(text, zcMax);
    // The prefix is the unpacked length, low byte first: 10000 is 0x2710, so the bytes are 10 27
    // 00 00.
    EXPECT_EQ(ex.substr(0, 4), String("\x10\x27\x00\x00", 4));
    EXPECT_EQ(ZDecompressStrEx(ex), text);
    String web = ZCompressStrWeb(text);
    EXPECT_NE(static_cast<unsigned char>(web[0]), 0x78);
    // The web form has no zlib header or checksum, so the reader has to be told with negative
    // window bits, here -15, to expect bare deflate data.
    EXPECT_EQ(ZDecompressStr2(web, -15), text);
    EXPECT_EQ(ZDecompressStr(ZCompressStr("")), "");
    EXPECT_THROW(ZDecompressStr(z.substr(0, z.size() / 2)), EZDecompressionError);

    // A lying length prefix is only an estimate.
    String liar = String("\xff\xff\xff\x7f", 4) + ZCompressStr("abc");
    EXPECT_EQ(ZDecompressStrEx(liar), "abc");

    unsigned char *out = nullptr;
    int size = 0;
    Bytes noise = Noise(5000, 9); // grows past the first output estimate
    // zcNone stores the noise as it is, so the result is larger than the 5000 bytes put in. The
    // routine allocates out itself, and the caller releases it with std::free.
    ZCompress(noise.data(), 5000, out, size, zcNone);
    ASSERT_NE(out, nullptr);
    unsigned char *back = nullptr;
    int backSize = 0;
    // The estimate of 10 is far below the real 5000, so the output buffer must grow several times
    // without losing what is already in it.
    ZDecompress(out, size, back, backSize, 10);
    ASSERT_EQ(backSize, 5000);
    EXPECT_EQ(std::memcmp(back, noise.data(), 5000), 0);
    std::free(out);
    std::free(back);

    // The low half is 1 + 97 + 98 + 99 = 295 = 0x127. The high half adds up the running sums, 98 +
    // 196 + 295 = 589 = 0x24d. Adler-32 starts from 1, CRC-32 below from 0.
    EXPECT_EQ(ZAdler32(1, "abc", 3), 0x024d0127u);
    EXPECT_EQ(ZCrc32(0, "abc", 3), 0x352441c2u);
}

TEST(ZLibOneCall, WholeStreams)
{
    TMemoryStream empty, nothing;
    ZCompressStream(&empty, &nothing);
    EXPECT_EQ(nothing.Size(), 0); // no input, no output at all

    Bytes data = Noise(100000, 5);
    TMemoryStream in, packed;
    Append(in, data);
    in.SetPosition(0);
    ZCompressStream(&in, &packed, zcFastest);
    // Two foreign bytes follow the stream, so the position check below can tell stopping at its
    // end from reading the source to the end.
    Append(packed, {0xAB, 0xCD});
    packed.SetPosition(0);
    TMemoryStream back;
    ZDecompressStream(&packed, &back);
    ASSERT_EQ(back.Size(), 100000);
    EXPECT_EQ(std::memcmp(back.Memory(), data.data(), 100000), 0);
    EXPECT_EQ(packed.Position(), packed.Size() - 2); // left on the byte after the stream

    TMemoryStream rawIn, raw, rawBack;
    Append(rawIn, Text(3000));
    rawIn.SetPosition(0);
    ZCompressStreamWeb(&rawIn, &raw);
    raw.SetPosition(0);
    ZDecompressStream2(&raw, &rawBack, -15);
    EXPECT_EQ(rawBack.Size(), 3000);

    TMemoryStream cut, sink;
    cut.WriteBuffer(packed.Memory(), packed.Size() / 2);
    cut.SetPosition(0);
    // The one-call routine reports a cut stream as an error, whereas Read on a decompression
    // stream just returns fewer bytes.
    EXPECT_EQ(MessageOf<EZDecompressionError>([&] { ZDecompressStream(&cut, &sink); }),
              "buffer error");
}

namespace {
// A zlib stream made with a preset dictionary: its header asks for the
// dictionary (78 BB and the dictionary's id), which no reader here has.
Bytes DeflateWithDictionary(const Bytes &Data, const std::string &Dictionary)
{
    // Zeroing the structure selects zlib's default allocator. The checks are EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    z_stream zs{};
    EXPECT_EQ(deflateInit(&zs, Z_BEST_COMPRESSION), Z_OK);
    EXPECT_EQ(deflateSetDictionary(&zs, reinterpret_cast<const Bytef *>(Dictionary.data()),
                                   static_cast<uInt>(Dictionary.size())),
              Z_OK);
    // deflateBound gives room for the worst case, so the single deflate call with Z_FINISH can
    // complete the stream.
    Bytes out(deflateBound(&zs, static_cast<uLong>(Data.size())));
    zs.next_in = const_cast<Bytef *>(Data.data());
    zs.avail_in = static_cast<uInt>(Data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}
} // namespace

// A stream that asks for a preset dictionary can never be read: every reader
// stops at once with zlib's text instead of asking again for ever (or growing
// its buffer until memory runs out).
TEST(ZDecompression, PresetDictionaryIsAnErrorForEveryReader)
{
    const Bytes withDictionary = DeflateWithDictionary(Text(5000), "skin section border glyph");
    ASSERT_EQ(withDictionary[0], 0x78);
    // Bit 0x20 of the second header byte says that a dictionary is required. Without it the
    // readers would have nothing to refuse and the test would prove nothing.
    ASSERT_EQ(withDictionary[1] & 0x20, 0x20);
    // Just the header and a dictionary id, with no data behind it. A reader must stop on the
    // request itself, not on what follows; 0xBB has the 0x20 bit set.
    const Bytes headerOnly = {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01};
    const std::pair<const char *, std::function<void(const Bytes &)>> readers[] = {
        {"TZDecompressionStream::Read",
         [](const Bytes &z) {
             TMemoryStream s;
             Append(s, z);
             s.SetPosition(0);
             TZDecompressionStream d(&s);
             Bytes out(100);
             d.Read(out.data(), 100);
         }},
        {"ZDecompressStream",
         [](const Bytes &z) {
             TMemoryStream s, out;
             Append(s, z);
             s.SetPosition(0);
             ZDecompressStream(&s, &out);
         }},
        {"ZDecompress",
         [](const Bytes &z) {
             unsigned char *out = nullptr;
             int size = 0;
             ZDecompress(z.data(), static_cast<int>(z.size()), out, size);
             std::free(out);
         }},
        {"ZDecompressStr",
         [](const Bytes &z) { ZDecompressStr(String(reinterpret_cast<const char *>(z.data()), z.size())); }},
    };
    for (const Bytes *z : {&withDictionary, &headerOnly})
        for (const auto &[name, read] : readers) {
            try {
                read(*z);
                // ADD_FAILURE lets the loop go on, so one reader that accepts the stream does not
                // hide the results of the others.
                ADD_FAILURE() << name << ": no exception";
            } catch (const EZDecompressionError &e) {
                EXPECT_EQ(e.Message(), "need dictionary") << name;
                EXPECT_EQ(e.ErrorCode(), Z_NEED_DICT) << name;
            }
        }
}
