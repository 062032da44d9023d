// ekSkinPack: the packed skin file. A whole skin folder (its options file and
// its images) in one file, or in one block of bytes stored inside a form:
//
//   "KRpf", N (32-bit little-endian), then N entries, each
//   L, L bytes of name, U (the uncompressed size), one zlib stream of U bytes.
//
// No compressed length is stored: a reader finds the end of an entry by
// inflating it, and the next entry starts on the byte after its zlib stream.
// Packed skins come from users and downloads, so every count, length and size
// is checked against the bytes that remain before anything is allocated for it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "Classes.h"

// The most one packed skin may unpack to, all its entries together: 256 MiB,
// far beyond any real skin. A packed skin claiming more is refused before
// anything is inflated for the entry that goes past it.
constexpr std::int64_t MaxUnpackedSkinSize = std::int64_t(256) * 1024 * 1024;

// Packed data that cannot be what it claims (a count, a name or a size that
// does not fit in what remains, an entry name that would leave its folder).
DECLARE_EXCEPTION(EekSkinPackError, Exception);

// One image entry of a packed skin.
struct TekImageItem {
    // The entry name as stored.
    String FileName;
    // The name's extension in upper case is ".BMP".
    bool IsBitmap = false;
    // The uncompressed bytes; owned by the item, freed by the convertor's
    // Clear. Nil for an entry a TekEntryTaker read as it was unpacked.
    TMemoryStream *Data = nullptr;
};
using TekImageItems = std::vector<TekImageItem>;

// The unpacked form of a packed skin: the options text and the image entries.
class TekSkinConvertor : public TPersistent {
public:
    DECLARE_CLASSNAME(TekSkinConvertor)
    TekSkinConvertor() = default;
    ~TekSkinConvertor() override;

    // Frees every entry's data, the options text and the packed bytes.
    // ImageCount keeps its value.
    void Clear();

    // The number of image entries read; image readers search Files[0] ..
    // Files[ImageCount - 1].
    int ImageCount = 0;
    // The image entries in stored order.
    TekImageItems Files;
    // The options text; nil until an options entry was read. Owned.
    TMemoryStream *Options = nullptr;
    // The packed bytes to be read. Owned, except while a caller lends a stream
    // of its own, which it takes back (sets to nil) before Clear or destruction.
    TMemoryStream *PackedData = nullptr;
};

// Reads entries of a packed skin as they are unpacked, so that their bytes
// are never kept: Wants answers, from an entry's name and the index it takes
// among Files (an options entry takes none), whether Read reads it; Read gets
// the entry's bytes as TekPackReader::ReadData gives them. A taken image
// entry stays in Files with no Data; a taken options entry leaves Options
// as it was. An exception from Read ends the extraction as damaged data does.
struct TekEntryTaker {
    std::function<bool(const String &Name, int Index)> Wants;
    std::function<void(const String &Name, int Index, TStream &Data)> Read;
};

// Reads Convertor->PackedData from its start into ImageCount, Files and
// Options, giving the entries Taker wants to Taker. Wrong magic shows the
// warning "Loaded data is not packed Orrelle file" and empties the
// convertor's entries (the packed bytes stay with whoever owns them).
// Corrupt or truncated data raises to the caller; the entries read before it
// stay.
void ExtractPackedData(TekSkinConvertor *Convertor, const TekEntryTaker *Taker = nullptr);

// When the file exists: creates the convertor when it is nil (else clears it),
// loads the whole file as PackedData and extracts it (with Taker); then frees
// PackedData when FreePackedData is set (also after an exception). A missing
// file changes nothing.
void LoadSkinFromFile(const String &FileName, TekSkinConvertor *&Convertor, bool FreePackedData,
                      const TekEntryTaker *Taker = nullptr);

// Packs the .dat, .bmp and .jpg files of Dir, in that order of masks, into
// the packed skin file FileName. An empty folder creates no file.
void PackDir(const String &Dir, const String &FileName);

// Writes the entries of a packed skin file into Dir, creating Dir with every
// folder above it (EInOutError when that fails). An entry name holding a path
// separator, a drive, a device name or nothing but dots, or naming a symbolic
// link or other reparse point that stands in Dir, raises EekSkinPackError
// before anything is written for it.
void UnpackSkinFile(const String &FileName, const String &Dir);

// The image entry whose name in upper case equals Name exactly (skin files
// write image names in upper case), among Files[0] .. Files[ImageCount - 1];
// -1 when there is none.
int FindPackedImage(const TekSkinConvertor *Convertor, const String &Name);

// Walks the entries of packed bytes one by one. Source is not owned and must
// stand on the magic.
class TekPackReader {
public:
    explicit TekPackReader(TStream *Source) : source_(Source) {}

    // Reads the magic and the entry count; false (and nothing more read) when
    // the magic is not "KRpf" or the data is shorter than it.
    bool ReadHeader();
    int Count() const { return count_; }

    // Reads the next entry's name and uncompressed size. A size that cannot
    // fit in what remains, or that takes the skin past MaxUnpackedSkinSize,
    // raises EekSkinPackError.
    void ReadEntry(String &Name, std::int32_t &Size);
    // Inflates the current entry into Dest, or discards it when Dest is nil.
    // Dest grows with the data inflated, never ahead of it by the size claimed:
    // an empty memory stream read from packed bytes in memory grows to the
    // size claimed up to 512 KiB, then fourfold as the data fills it.
    void CopyData(TStream *Dest);
    // Hands the current entry to Reader as a stream of its bytes: Size() is
    // the entry's size, and from packed bytes in memory the bytes are
    // inflated as Reader reads them, straight into its buffers (read forward
    // only: bytes once read cannot be read again). What Reader leaves unread
    // is inflated after it, and the entry must end where CopyData requires.
    void ReadData(const std::function<void(TStream &Data)> &Reader);

private:
    std::int64_t Remaining() const;
    std::int32_t ReadInt();
    TStream *source_;
    int count_ = 0;
    std::int32_t size_ = 0;
    std::int64_t unpacked_ = 0; // the sizes of the entries read so far
    bool dataPending_ = false;
};

// All that remains of an entry handed to a TekEntryTaker, as text. Its room
// grows with the bytes read, as CopyData's does: a size claimed far beyond
// the data allocates little before the stream ends.
String ReadEntryText(TStream &Data);

// True for the entry name of a skin's options text ("Options.dat" in any case).
bool IsOptionsEntry(const String &Name);
// True for an entry name that can be written into a folder without leaving it.
bool IsSafeEntryName(const String &Name);
