// ZLibEx: zlib behind the framework's stream model. A stream that deflates
// everything written to it into another stream, a stream that inflates another
// stream as it is read, the exception family for zlib failures, and one-call
// routines for memory blocks, strings and whole streams.
#pragma once
#include <cstdint>
#include <zlib.h>
#include "Classes.h"

enum TZCompressionLevel {
    zcNone, zcFastest, zcDefault, zcMax,
    zcLevel1, zcLevel2, zcLevel3, zcLevel4, zcLevel5, zcLevel6, zcLevel7, zcLevel8, zcLevel9
};
enum TZStrategy { zsDefault, zsFiltered, zsHuffman, zsRLE, zsFixed };
enum TZError { zeError, zeStreamError, zeDataError, zeMemoryError, zeBufferError, zeVersionError };

// The zlib values the enumerations stand for.
inline constexpr int ZLevels[13] = {0, 1, -1, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9};
inline constexpr int ZStrategies[5] = {0, 1, 2, 3, 4};
inline constexpr int ZErrors[6] = {-1, -2, -3, -4, -5, -6};

// zlib's own texts, indexed by 2 minus the return code (codes 2 down to -6).
extern const char *const ZErrorMessages[9];
// The text of a wrong operation on a compression or decompression stream.
extern const char *const SZInvalid;

// A zlib failure: the message is zlib's text for the code.
class EZLibError : public Exception {
public:
    // Msg is not used: the text comes from the code.
    EZLibError(int Code, const String &Msg);
    EZLibError(TZError Error, const String &Msg);
    // A failure of this unit's own, such as a wrong operation (code 0).
    explicit EZLibError(const String &Msg) : Exception(Msg) {}
    String ClassName() const override { return "EZLibError"; }
    int ErrorCode() const { return errorCode_; }

private:
    int errorCode_ = 0;
};

class EZCompressionError : public EZLibError {
public:
    using EZLibError::EZLibError;
    String ClassName() const override { return "EZCompressionError"; }
};

class EZDecompressionError : public EZLibError {
public:
    using EZLibError::EZLibError;
    String ClassName() const override { return "EZDecompressionError"; }
};

// The common part of both streams: the other stream, the place this object
// last left it, zlib's state and a 64 KiB buffer of compressed data held
// inside the object (so no allocation happens per read or write).
class TCustomZStream : public TStream {
public:
    DECLARE_CLASSNAME(TCustomZStream)
    static constexpr unsigned BufferSize = 65536;

    // Called each time a buffer is exchanged with the other stream.
    TNotifyEvent OnProgress;

protected:
    explicit TCustomZStream(TStream *AStream);
    virtual void DoProgress();
    // Puts the other stream back where this object left it, in case another
    // user of the shared stream moved it.
    void RestoreStreamPos();

    TStream *Stream;          // not owned
    std::int64_t StreamPos;
    z_stream ZStream;
    unsigned char Buffer[BufferSize];
};

// Deflates what is written into Dest. The output is complete once Finish has
// run; the destructor finishes a stream that was not finished.
class TZCompressionStream : public TCustomZStream {
public:
    DECLARE_CLASSNAME(TZCompressionStream)
    TZCompressionStream(TStream *Dest, TZCompressionLevel Level = zcDefault);
    TZCompressionStream(TStream *Dest, TZCompressionLevel Level, int WindowBits, int MemLevel,
                        TZStrategy Strategy);
    // Finishes quietly when Finish was not called; call Finish to see its errors.
    ~TZCompressionStream() override;

    // Raises EZCompressionError: this stream is write-only.
    std::int64_t Read(void *Buffer, std::int64_t Count) override;
    std::int64_t Write(const void *Buffer, std::int64_t Count) override;
    // Only a seek by 0 from the current position: the uncompressed bytes written.
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;

    // Writes the rest of the compressed data and ends zlib's state. Writing
    // afterwards raises "Invalid ZStream operation!".
    void Finish();
    // Percentage saved so far; 0 while nothing was written.
    float CompressionRate() const { return GetCompressionRate(); }
    float GetCompressionRate() const;

private:
    void FlushBuffer();
    bool finished_ = false;
};

// Inflates one zlib stream read from Source. After the stream's end has been
// read, Source stands on the first byte after it, however much was read ahead.
class TZDecompressionStream : public TCustomZStream {
public:
    DECLARE_CLASSNAME(TZDecompressionStream)
    explicit TZDecompressionStream(TStream *Source);
    TZDecompressionStream(TStream *Source, int WindowBits);
    ~TZDecompressionStream() override;

    // The number of bytes delivered; short when the zlib stream or the source ends.
    std::int64_t Read(void *Buffer, std::int64_t Count) override;
    // Raises EZDecompressionError: this stream is read-only.
    std::int64_t Write(const void *Buffer, std::int64_t Count) override;
    // Rewind (0 from the beginning), skip forward, or run to the end (0 from
    // the end); anything else raises "Invalid ZStream operation!".
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;

    // True once the end of the zlib stream (its checksum included) was read.
    bool StreamEnded() const { return ended_; }

private:
    void Init(int WindowBits, bool Plain);
    // Where the zlib stream begins in Source: a rewind returns here.
    std::int64_t streamStart_ = 0;
    bool ended_ = false;
};

// ---- One-call routines ------------------------------------------------------

// Compresses a memory block into a new block of the C heap (free it with std::free).
void ZCompress(const void *In, int InSize, unsigned char *&Out, int &OutSize,
               TZCompressionLevel Level = zcDefault);
void ZCompress2(const void *In, int InSize, unsigned char *&Out, int &OutSize,
                TZCompressionLevel Level, int WindowBits, int MemLevel, TZStrategy Strategy);
// Inflates a memory block into a new block of the C heap (free it with std::free).
void ZDecompress(const void *In, int InSize, unsigned char *&Out, int &OutSize, int OutEstimate = 0);
void ZDecompress2(const void *In, int InSize, unsigned char *&Out, int &OutSize, int OutEstimate,
                  int WindowBits);

String ZCompressStr(const String &S, TZCompressionLevel Level = zcDefault);
// As ZCompressStr, prefixed with the uncompressed length (4 bytes, little-endian).
String ZCompressStrEx(const String &S, TZCompressionLevel Level = zcDefault);
String ZCompressStr2(const String &S, TZCompressionLevel Level, int WindowBits, int MemLevel,
                     TZStrategy Strategy);
// Raw deflate without the zlib header.
String ZCompressStrWeb(const String &S);
String ZDecompressStr(const String &S);
String ZDecompressStrEx(const String &S);
String ZDecompressStr2(const String &S, int WindowBits);

void ZCompressStream(TStream *InStream, TStream *OutStream, TZCompressionLevel Level = zcDefault);
void ZCompressStream2(TStream *InStream, TStream *OutStream, TZCompressionLevel Level,
                      int WindowBits, int MemLevel, TZStrategy Strategy);
void ZCompressStreamWeb(TStream *InStream, TStream *OutStream);
// Inflates one zlib stream; InStream is left on the byte after it.
void ZDecompressStream(TStream *InStream, TStream *OutStream);
void ZDecompressStream2(TStream *InStream, TStream *OutStream, int WindowBits);

std::uint32_t ZAdler32(std::uint32_t Adler, const void *Buffer, int Size);
std::uint32_t ZCrc32(std::uint32_t Crc, const void *Buffer, int Size);
