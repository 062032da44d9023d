// ZLibEx: see the header.
#include "ZLibEx.h"
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

// Wraps zlib's deflate and inflate for three kinds of caller: stream objects that convert piece by
// piece, functions that turn one memory block or string into another, and functions that pump one
// whole stream into another. The stream objects put the underlying stream back to StreamPos before
// they go on with it. The block and string calls end in CompressBlock or DecompressBlock, the
// whole-stream calls in PumpWholeStream; these run inside WithDeflate or WithInflate, which end
// the zlib state on every path. Negative codes from deflate and inflate become exceptions. Two
// small functions at the end compute running checksums.
const char *const ZErrorMessages[9] = {
    "need dictionary", "stream end", "ok", "file error", "stream error",
    "data error", "insufficient memory", "buffer error", "incompatible version"};

const char *const SZInvalid = "Invalid ZStream operation!";

namespace {

String ZErrorText(int Code)
{
    // zlib's codes run from 2 down to -6, so 2 - Code is the table index: -3 gives 5, "data
    // error". Anything outside the table falls through to the numbered text.
    int index = 2 - Code;
    if (index >= 0 && index < 9)
        return ZErrorMessages[index];
    return "zlib error " + std::to_string(Code);
}

// The error rule: a result below 0 raises the side's exception with zlib's text.
int CCheck(int Code)
{
    if (Code < 0)
        throw EZCompressionError(Code, String());
    return Code;
}

int DCheck(int Code)
{
    if (Code < 0)
        throw EZDecompressionError(Code, String());
    return Code;
}

// inflate itself: anything but progress or the stream's end is an error. A
// stream asking for a preset dictionary ("need dictionary") can never go on,
// as no reader here has one to give, and would answer the same for ever.
int Inflate(z_stream &zs, int Flush)
{
    // Z_BUF_ERROR, zlib's answer when it can make no progress, raises here as well; that is what
    // ends the loops of DecompressBlock and PumpWholeStream on an input that was cut short.
    const int code = inflate(&zs, Flush);
    if (code != Z_OK && code != Z_STREAM_END)
        throw EZDecompressionError(code, String());
    return code;
}

// Opens zs for deflate: the plain zlib format, or the one WindowBits,
// MemLevel and Strategy give.
void DeflateInit(z_stream &zs, bool Plain, TZCompressionLevel Level, int WindowBits, int MemLevel,
                 TZStrategy Strategy)
{
    if (Plain)
        CCheck(deflateInit(&zs, ZLevels[Level]));
    else
        CCheck(deflateInit2(&zs, ZLevels[Level], Z_DEFLATED, WindowBits, MemLevel, ZStrategies[Strategy]));
}

void InflateInit(z_stream &zs, bool Plain, int WindowBits)
{
    if (Plain)
        DCheck(inflateInit(&zs));
    else
        DCheck(inflateInit2(&zs, WindowBits));
}

// zlib counts in 32 bits; larger requests are served in pieces of this size.
constexpr std::int64_t kMaxChunk = 1 << 30;

} // namespace

EZLibError::EZLibError(int Code, const String &) : Exception(ZErrorText(Code)), errorCode_(Code) {}

EZLibError::EZLibError(TZError Error, const String &Msg) : EZLibError(ZErrors[Error], Msg) {}

// ---- TCustomZStream ---------------------------------------------------------

TCustomZStream::TCustomZStream(TStream *AStream) : Stream(AStream), StreamPos(AStream->Position())
{
    // The zeroes matter to zlib: null zalloc and zfree select its default allocator, and
    // inflateInit looks at next_in and avail_in.
    std::memset(&ZStream, 0, sizeof(ZStream));
}

void TCustomZStream::DoProgress()
{
    if (OnProgress)
        OnProgress(this);
}

// Lets other code move Stream between two calls. It relies on StreamPos being renewed after our
// own transfers; otherwise the next call would seek back and read or overwrite the same bytes.
void TCustomZStream::RestoreStreamPos()
{
    if (Stream->Position() != StreamPos)
        Stream->SetPosition(StreamPos);
}

// ---- TZCompressionStream ----------------------------------------------------

TZCompressionStream::TZCompressionStream(TStream *Dest, TZCompressionLevel Level)
    : TCustomZStream(Dest)
{
    ZStream.next_out = Buffer;
    ZStream.avail_out = BufferSize;
    DeflateInit(ZStream, true, Level, 0, 0, zsDefault);
}

TZCompressionStream::TZCompressionStream(TStream *Dest, TZCompressionLevel Level, int WindowBits,
                                         int MemLevel, TZStrategy Strategy)
    : TCustomZStream(Dest)
{
    ZStream.next_out = Buffer;
    ZStream.avail_out = BufferSize;
    DeflateInit(ZStream, false, Level, WindowBits, MemLevel, Strategy);
}

TZCompressionStream::~TZCompressionStream()
{
    // A destructor cannot pass an error on; a caller who needs to know that
    // the output is complete calls Finish first.
    try {
        Finish();
    } catch (...) {
    }
}

// Writes the filled part of Buffer and empties it. StreamPos is left to the caller, which has to
// renew it afterwards.
void TZCompressionStream::FlushBuffer()
{
    Stream->WriteBuffer(Buffer, BufferSize - ZStream.avail_out);
    ZStream.next_out = Buffer;
    ZStream.avail_out = BufferSize;
}

void TZCompressionStream::Finish()
{
    if (finished_)
        return;
    // Set before the work, so a Finish that fails is not tried again by the destructor, and
    // deflateEnd runs once on either path.
    finished_ = true;
    try {
        ZStream.next_in = nullptr;
        ZStream.avail_in = 0;
        RestoreStreamPos();
        // With Z_FINISH deflate answers Z_OK for as long as it needs more room for output; each
        // pass empties the buffer until Z_STREAM_END, and the remainder is written after the loop.
        while (CCheck(deflate(&ZStream, Z_FINISH)) != Z_STREAM_END)
            FlushBuffer();
        if (ZStream.avail_out < BufferSize)
            FlushBuffer();
        StreamPos = Stream->Position();
    } catch (...) {
        deflateEnd(&ZStream);
        throw;
    }
    deflateEnd(&ZStream);
}

std::int64_t TZCompressionStream::Read(void *, std::int64_t)
{
    throw EZCompressionError(SZInvalid);
}

std::int64_t TZCompressionStream::Write(const void *Data, std::int64_t Count)
{
    if (finished_)
        throw EZCompressionError(SZInvalid);
    if (Count <= 0)
        return 0;
    RestoreStreamPos();
    const unsigned char *p = static_cast<const unsigned char *>(Data);
    std::int64_t left = Count;
    while (left > 0) {
        // avail_in has 32 bits, so a Count of 2.5 GiB goes in as pieces of 1, 1 and 0.5 GiB.
        std::int64_t chunk = left < kMaxChunk ? left : kMaxChunk;
        ZStream.next_in = const_cast<Bytef *>(p);
        ZStream.avail_in = static_cast<uInt>(chunk);
        while (ZStream.avail_in > 0) {
            CCheck(deflate(&ZStream, Z_NO_FLUSH));
            // Only a full buffer goes to Stream and reports progress; smaller output waits in
            // Buffer, and further data inside zlib, until a later Write or Finish. Emptying it
            // here also means deflate is never called without room for output, which would raise.
            if (ZStream.avail_out == 0) {
                FlushBuffer();
                StreamPos = Stream->Position();
                DoProgress();
            }
        }
        p += chunk;
        left -= chunk;
    }
    return Count;
}

std::int64_t TZCompressionStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    if (Offset == 0 && Origin == soCurrent)
        return static_cast<std::int64_t>(ZStream.total_in);
    throw EZCompressionError(SZInvalid);
}

float TZCompressionStream::GetCompressionRate() const
{
    // The result is the share saved, in percent: 1000 bytes in and 250 out give 75, and output
    // larger than the input gives a negative value. Before Finish, total_out lacks what deflate
    // still holds back. An empty input would divide by zero, hence the early 0.
    if (ZStream.total_in == 0)
        return 0.0f;
    return static_cast<float>((1.0 - static_cast<double>(ZStream.total_out) /
                                         static_cast<double>(ZStream.total_in)) * 100.0);
}

// ---- TZDecompressionStream --------------------------------------------------

TZDecompressionStream::TZDecompressionStream(TStream *Source) : TCustomZStream(Source)
{
    Init(0, true);
}

TZDecompressionStream::TZDecompressionStream(TStream *Source, int WindowBits)
    : TCustomZStream(Source)
{
    Init(WindowBits, false);
}

void TZDecompressionStream::Init(int WindowBits, bool Plain)
{
    streamStart_ = StreamPos;
    ZStream.next_in = Buffer;
    ZStream.avail_in = 0;
    InflateInit(ZStream, Plain, WindowBits);
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(&ZStream); }

std::int64_t TZDecompressionStream::Read(void *Data, std::int64_t Count)
{
    if (Count <= 0)
        return 0;
    RestoreStreamPos();
    unsigned char *p = static_cast<unsigned char *>(Data);
    std::int64_t delivered = 0;
    // Each call starts from Z_OK, also after the end was reached. inflate then answers
    // Z_STREAM_END again without using input, so Read delivers 0 and the bytes just fetched are
    // handed back below.
    int code = Z_OK;
    while (delivered < Count && code != Z_STREAM_END) {
        std::int64_t want = Count - delivered;
        ZStream.next_out = p + delivered;
        ZStream.avail_out = static_cast<uInt>(want < kMaxChunk ? want : kMaxChunk);
        uInt asked = ZStream.avail_out;
        while (ZStream.avail_out > 0 && code != Z_STREAM_END) {
            if (ZStream.avail_in == 0) {
                std::int64_t got = Stream->Read(Buffer, BufferSize);
                // A source that runs out gives a short count here, not an exception.
                if (got <= 0)
                    return delivered + (asked - ZStream.avail_out); // the source ended early
                ZStream.next_in = Buffer;
                ZStream.avail_in = static_cast<uInt>(got);
                StreamPos = Stream->Position();
                DoProgress();
            }
            code = Inflate(ZStream, Z_NO_FLUSH);
        }
        delivered += asked - ZStream.avail_out;
    }
    if (code == Z_STREAM_END) {
        ended_ = true;
        // Hand back what was read beyond the end of the zlib stream, so the
        // source stands on the first byte after it.
        if (ZStream.avail_in > 0) {
            // If 300 bytes of the last fetch were not used, the source moves back by 300. Clearing
            // avail_in afterwards keeps them from being used twice.
            Stream->SetPosition(Stream->Position() - ZStream.avail_in);
            StreamPos = Stream->Position();
            ZStream.avail_in = 0;
        }
    }
    return delivered;
}

std::int64_t TZDecompressionStream::Write(const void *, std::int64_t)
{
    throw EZDecompressionError(SZInvalid);
}

std::int64_t TZDecompressionStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    if (Offset == 0 && Origin == soBeginning) {
        // Back to where the zlib stream began, which need not be the start of
        // the source (a packed skin holds many streams back to back).
        DCheck(inflateReset(&ZStream));
        // The bytes still in Buffer belong to the old position in the source and must not be fed
        // to the reset stream. inflateReset has also zeroed total_out, so the position returned is
        // 0.
        ZStream.next_in = Buffer;
        ZStream.avail_in = 0;
        ended_ = false;
        Stream->SetPosition(streamStart_);
        StreamPos = streamStart_;
    } else if ((Offset >= 0 && Origin == soCurrent) ||
               (Offset - static_cast<std::int64_t>(ZStream.total_out) > 0 &&
                Origin == soBeginning)) {
        // Forward seeks are done by inflating and throwing away. With 5000 bytes already out, a
        // seek to 20000 from the beginning leaves 15000 to skip: one block of 8192 and a rest of
        // 6808.
        if (Origin == soBeginning)
            Offset -= static_cast<std::int64_t>(ZStream.total_out);
        if (Offset > 0) {
            unsigned char scratch[8192];
            for (std::int64_t i = 0; i < Offset / 8192; ++i)
                ReadBuffer(scratch, 8192);
            ReadBuffer(scratch, Offset % 8192);
        }
    } else if (Offset == 0 && Origin == soEnd) {
        unsigned char scratch[8192];
        // Reads to the end so that total_out becomes the full uncompressed size; Read delivering 0
        // ends the loop.
        while (Read(scratch, 8192) != 0) {
        }
    } else {
        throw EZDecompressionError(SZInvalid);
    }
    return static_cast<std::int64_t>(ZStream.total_out);
}

// ---- Memory blocks ----------------------------------------------------------

namespace {

// A block of the C heap that is freed unless released.
struct HeapBlock {
    unsigned char *p = nullptr;
    size_t size = 0;
    ~HeapBlock() { std::free(p); }
    void Resize(size_t n)
    {
        // At least one byte is asked for, because realloc with 0 may free the block and return
        // null. When it fails, p still owns the old block and the destructor frees it.
        void *q = std::realloc(p, n ? n : 1);
        if (!q)
            throw std::bad_alloc();
        p = static_cast<unsigned char *>(q);
        size = n;
    }
    unsigned char *Release()
    {
        unsigned char *r = p;
        p = nullptr;
        return r;
    }
};

// Opens zs for deflate (the plain zlib format, or the one WindowBits, MemLevel
// and Strategy give), runs Body and ends the stream: with its error check
// after Body, quietly when Body throws.
template <class TBody>
void WithDeflate(z_stream &zs, bool Plain, TZCompressionLevel Level, int WindowBits, int MemLevel,
                 TZStrategy Strategy, TBody Body)
{
    // Outside the try, since a failed init leaves no state to end.
    DeflateInit(zs, Plain, Level, WindowBits, MemLevel, Strategy);
    try {
        Body();
    } catch (...) {
        deflateEnd(&zs);
        throw;
    }
    CCheck(deflateEnd(&zs));
}

// The same for inflate.
template <class TBody> void WithInflate(z_stream &zs, bool Plain, int WindowBits, TBody Body)
{
    InflateInit(zs, Plain, WindowBits);
    try {
        Body();
    } catch (...) {
        inflateEnd(&zs);
        throw;
    }
    DCheck(inflateEnd(&zs));
}

// Rounds up to a multiple of 256: 1 becomes 256, 256 stays, 257 becomes 512, and 0 stays 0, which
// DecompressBlock has to catch.
size_t RoundUp256(size_t n) { return (n + 255) & ~size_t(255); }

int CheckedSize(uLong n, bool Compressing)
{
    if (n > static_cast<uLong>(INT_MAX)) {
        if (Compressing)
            throw EZCompressionError(Z_BUF_ERROR, String());
        throw EZDecompressionError(Z_BUF_ERROR, String());
    }
    return static_cast<int>(n);
}

void CompressBlock(const void *In, int InSize, unsigned char *&Out, int &OutSize, bool Plain,
                   TZCompressionLevel Level, int WindowBits, int MemLevel, TZStrategy Strategy)
{
    if (InSize < 0)
        throw EZCompressionError(Z_BUF_ERROR, String());
    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    HeapBlock block;
    size_t n = static_cast<size_t>(InSize);
    // Leaves room for data that does not shrink: 1000 bytes ask for 1000 + 100 + 12 = 1112,
    // rounded up to 1280.
    block.Resize(RoundUp256(n + n / 10 + 12));
    WithDeflate(zs, Plain, Level, WindowBits, MemLevel, Strategy, [&] {
        zs.next_in = static_cast<Bytef *>(const_cast<void *>(In));
        zs.avail_in = static_cast<uInt>(InSize);
        zs.next_out = block.p;
        zs.avail_out = static_cast<uInt>(block.size);
        // Z_OK means the output is full, so total_out equals the old block size and exactly the
        // 256 new bytes are free. next_out is set anew since realloc may have moved the block.
        while (CCheck(deflate(&zs, Z_FINISH)) != Z_STREAM_END) {
            block.Resize(block.size + 256);
            zs.next_out = block.p + zs.total_out;
            zs.avail_out = 256;
        }
    });
    OutSize = CheckedSize(zs.total_out, true);
    block.Resize(static_cast<size_t>(OutSize));
    // Out is set only when all went well; until then HeapBlock frees the memory.
    Out = block.Release();
}

void DecompressBlock(const void *In, int InSize, unsigned char *&Out, int &OutSize,
                     int OutEstimate, bool Plain, int WindowBits)
{
    if (InSize < 0)
        throw EZDecompressionError(Z_BUF_ERROR, String());
    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    HeapBlock block;
    size_t step = RoundUp256(static_cast<size_t>(InSize));
    if (step == 0)
        step = 256;
    block.Resize(OutEstimate > 0 ? static_cast<size_t>(OutEstimate) : step);
    WithInflate(zs, Plain, WindowBits, [&] {
        zs.next_in = static_cast<Bytef *>(const_cast<void *>(In));
        zs.avail_in = static_cast<uInt>(InSize);
        zs.next_out = block.p;
        zs.avail_out = static_cast<uInt>(block.size);
        while (Inflate(zs, Z_NO_FLUSH) != Z_STREAM_END) {
            // Called for its check alone: the block must not grow beyond what an int can count.
            CheckedSize(block.size + step, false);
            block.Resize(block.size + step);
            zs.next_out = block.p + zs.total_out;
            // Counted from total_out rather than from step, because inflate may also have stopped
            // with room left, when the input ran out.
            zs.avail_out = static_cast<uInt>(block.size - zs.total_out);
        }
    });
    OutSize = CheckedSize(zs.total_out, false);
    block.Resize(static_cast<size_t>(OutSize));
    Out = block.Release();
}

String BlockToString(unsigned char *Block, int Size)
{
    // The owner frees the block even when building the string raises. The size is passed on
    // because compressed data may contain zero bytes.
    HeapBlock owner;
    owner.p = Block;
    return String(reinterpret_cast<const char *>(Block), static_cast<size_t>(Size));
}

} // namespace

// The block in Out comes from the C heap and belongs to the caller, who frees it with std::free.
void ZCompress(const void *In, int InSize, unsigned char *&Out, int &OutSize,
               TZCompressionLevel Level)
{
    CompressBlock(In, InSize, Out, OutSize, true, Level, 0, 0, zsDefault);
}

void ZCompress2(const void *In, int InSize, unsigned char *&Out, int &OutSize,
                TZCompressionLevel Level, int WindowBits, int MemLevel, TZStrategy Strategy)
{
    CompressBlock(In, InSize, Out, OutSize, false, Level, WindowBits, MemLevel, Strategy);
}

// OutEstimate is only the first size of the output block, which grows as needed; 0 or less starts
// from the input size rounded up.
void ZDecompress(const void *In, int InSize, unsigned char *&Out, int &OutSize, int OutEstimate)
{
    DecompressBlock(In, InSize, Out, OutSize, OutEstimate, true, 0);
}

void ZDecompress2(const void *In, int InSize, unsigned char *&Out, int &OutSize, int OutEstimate,
                  int WindowBits)
{
    DecompressBlock(In, InSize, Out, OutSize, OutEstimate, false, WindowBits);
}

namespace {
int StrSize(const String &S, bool Compressing)
{
    return CheckedSize(static_cast<uLong>(S.size()), Compressing);
}
} // namespace

String ZCompressStr(const String &S, TZCompressionLevel Level)
{
    unsigned char *out = nullptr;
    int size = 0;
    ZCompress(S.data(), StrSize(S, true), out, size, Level);
    return BlockToString(out, size);
}

String ZCompressStrEx(const String &S, TZCompressionLevel Level)
{
    std::uint32_t n = static_cast<std::uint32_t>(StrSize(S, true));
    String prefix(4, '\0');
    // The low byte comes first, whatever the machine: a length of 300 (0x12C) is stored as 2C 01
    // 00 00.
    for (int i = 0; i < 4; ++i)
        prefix[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return prefix + ZCompressStr(S, Level);
}

String ZCompressStr2(const String &S, TZCompressionLevel Level, int WindowBits, int MemLevel,
                     TZStrategy Strategy)
{
    unsigned char *out = nullptr;
    int size = 0;
    ZCompress2(S.data(), StrSize(S, true), out, size, Level, WindowBits, MemLevel, Strategy);
    return BlockToString(out, size);
}

// A WindowBits of -15 makes raw deflate data with a 32 KB window and no zlib header or checksum,
// so ZDecompressStr cannot read it back; ZDecompressStr2 with -15 can.
String ZCompressStrWeb(const String &S) { return ZCompressStr2(S, zcFastest, -15, 9, zsDefault); }

String ZDecompressStr(const String &S)
{
    unsigned char *out = nullptr;
    int size = 0;
    ZDecompress(S.data(), StrSize(S, false), out, size, 0);
    return BlockToString(out, size);
}

String ZDecompressStrEx(const String &S)
{
    if (S.size() < 4)
        throw EZDecompressionError(Z_BUF_ERROR, String());
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(S[static_cast<size_t>(i)]))
             << (8 * i);
    String rest = S.substr(4);
    // The stored length is only an estimate: never trust it for more than the
    // data could inflate to (deflate packs at most 1032 bytes into one).
    std::uint64_t limit = static_cast<std::uint64_t>(rest.size()) * 1032 + 256;
    // For 100 bytes of data the limit is 103456; a stored length above it becomes 0, and the block
    // starts from the input size instead.
    int estimate = static_cast<int>(n <= limit && n <= INT_MAX ? n : 0);
    unsigned char *out = nullptr;
    int size = 0;
    ZDecompress(rest.data(), StrSize(rest, false), out, size, estimate);
    return BlockToString(out, size);
}

String ZDecompressStr2(const String &S, int WindowBits)
{
    unsigned char *out = nullptr;
    int size = 0;
    ZDecompress2(S.data(), StrSize(S, false), out, size, 0, WindowBits);
    return BlockToString(out, size);
}

// ---- Whole streams ----------------------------------------------------------

namespace {

constexpr unsigned kStreamBuffer = 32768;

// The stream rule shared by both directions: InStream goes through Step
// (deflate or inflate with its error check, given the flush mode) a buffer at
// a time into OutStream, then the stream is finished. The code starts as
// Z_STREAM_END, so an empty input writes nothing. Only inflate can end the
// stream before the input does (deflate answers Z_STREAM_END to Z_FINISH
// alone); the input read beyond that end is handed back to InStream.
template <class TStep> void PumpWholeStream(z_stream &zs, TStream *InStream, TStream *OutStream, TStep Step)
{
    unsigned char inBuf[kStreamBuffer];
    unsigned char outBuf[kStreamBuffer];
    int code = Z_STREAM_END;
    zs.avail_in = static_cast<uInt>(InStream->Read(inBuf, kStreamBuffer));
    while (zs.avail_in > 0) {
        zs.next_in = inBuf;
        // One buffer of input can yield many of output, so Step runs until the input is used up,
        // with a fresh output buffer each time.
        do {
            zs.next_out = outBuf;
            zs.avail_out = kStreamBuffer;
            code = Step(Z_NO_FLUSH);
            OutStream->WriteBuffer(outBuf, kStreamBuffer - zs.avail_out);
        } while (code != Z_STREAM_END && zs.avail_in > 0);
        if (code != Z_STREAM_END) {
            zs.avail_in = static_cast<uInt>(InStream->Read(inBuf, kStreamBuffer));
        } else {
            if (zs.avail_in > 0)
                InStream->SetPosition(InStream->Position() - zs.avail_in);
            break;
        }
    }
    // deflate needs this to bring out what it still holds, possibly in several buffers. For
    // inflate, an input that ended before its stream did raises here through Inflate. An empty
    // input skips the loop, as code is still Z_STREAM_END.
    while (code != Z_STREAM_END) {
        zs.next_out = outBuf;
        zs.avail_out = kStreamBuffer;
        code = Step(Z_FINISH);
        OutStream->WriteBuffer(outBuf, kStreamBuffer - zs.avail_out);
    }
}

void CompressWholeStream(TStream *InStream, TStream *OutStream, bool Plain,
                         TZCompressionLevel Level, int WindowBits, int MemLevel,
                         TZStrategy Strategy)
{
    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    WithDeflate(zs, Plain, Level, WindowBits, MemLevel, Strategy, [&] {
        PumpWholeStream(zs, InStream, OutStream, [&zs](int Flush) { return CCheck(deflate(&zs, Flush)); });
    });
}

void DecompressWholeStream(TStream *InStream, TStream *OutStream, bool Plain, int WindowBits)
{
    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    WithInflate(zs, Plain, WindowBits, [&] {
        PumpWholeStream(zs, InStream, OutStream, [&zs](int Flush) { return Inflate(zs, Flush); });
    });
}

} // namespace

void ZCompressStream(TStream *InStream, TStream *OutStream, TZCompressionLevel Level)
{
    CompressWholeStream(InStream, OutStream, true, Level, 0, 0, zsDefault);
}

void ZCompressStream2(TStream *InStream, TStream *OutStream, TZCompressionLevel Level,
                      int WindowBits, int MemLevel, TZStrategy Strategy)
{
    CompressWholeStream(InStream, OutStream, false, Level, WindowBits, MemLevel, Strategy);
}

void ZCompressStreamWeb(TStream *InStream, TStream *OutStream)
{
    ZCompressStream2(InStream, OutStream, zcFastest, -15, 9, zsDefault);
}

void ZDecompressStream(TStream *InStream, TStream *OutStream)
{
    DecompressWholeStream(InStream, OutStream, true, 0);
}

void ZDecompressStream2(TStream *InStream, TStream *OutStream, int WindowBits)
{
    DecompressWholeStream(InStream, OutStream, false, WindowBits);
}

// Continues a checksum: pass the previous result as Adler for the next piece, starting with 1. A
// negative Size counts as 0.
std::uint32_t ZAdler32(std::uint32_t Adler, const void *Buffer, int Size)
{
    return static_cast<std::uint32_t>(
        adler32(Adler, static_cast<const Bytef *>(Buffer), static_cast<uInt>(Size < 0 ? 0 : Size)));
}

// Works like ZAdler32, but a CRC-32 starts from 0.
std::uint32_t ZCrc32(std::uint32_t Crc, const void *Buffer, int Size)
{
    return static_cast<std::uint32_t>(
        crc32(Crc, static_cast<const Bytef *>(Buffer), static_cast<uInt>(Size < 0 ? 0 : Size)));
}
