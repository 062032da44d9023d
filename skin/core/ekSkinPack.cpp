// ekSkinPack: see the header.
#include "ekSkinPack.h"
#include <windows.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include "ZLibEx.h"
#include "ekUtils.h"

namespace {

const char kMagic[4] = {'K', 'R', 'p', 'f'};

// The smallest zlib stream (header, an empty final block, Adler-32) and so the
// smallest entry: L, U and that stream.
constexpr std::int64_t kMinZlibStream = 8;
constexpr std::int64_t kMinEntry = 4 + 4 + kMinZlibStream;
// Deflate packs at most 1032 bytes of output into one byte of input, so an
// entry claiming more than that many times the remaining bytes is damaged.
constexpr std::int64_t kMaxInflateRatio = 1032;

[[noreturn]] void Damaged(const String &What)
{
    throw EekSkinPackError("Damaged packed skin: " + What);
}

void WriteInt(TStream *S, std::int32_t Value)
{
    std::uint32_t v = static_cast<std::uint32_t>(Value);
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    S->WriteBuffer(b, 4);
}

// The extension of a bare entry name, from its last dot.
String ExtOf(const String &Name)
{
    size_t dot = Name.rfind('.');
    return dot == String::npos ? String() : Name.substr(dot);
}

bool FileExistsPlain(const String &Name)
{
    DWORD attr = GetFileAttributesA(Name.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Frees the entries and the options text, leaving the packed bytes alone.
void ClearEntries(TekSkinConvertor *C)
{
    while (!C->Files.empty()) {
        delete C->Files.back().Data;
        C->Files.pop_back();
    }
    FreeAndNil(C->Options);
}

} // namespace

// ---- TekPackReader ----------------------------------------------------------

std::int64_t TekPackReader::Remaining() const
{
    std::int64_t left = source_->Size() - source_->Position();
    return left > 0 ? left : 0;
}

std::int32_t TekPackReader::ReadInt()
{
    unsigned char b[4];
    source_->ReadBuffer(b, 4);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) |
                                     static_cast<std::uint32_t>(b[1]) << 8 |
                                     static_cast<std::uint32_t>(b[2]) << 16 |
                                     static_cast<std::uint32_t>(b[3]) << 24);
}

bool TekPackReader::ReadHeader()
{
    char magic[4];
    if (source_->Read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0)
        return false;
    std::int32_t n = ReadInt();
    std::int64_t left = Remaining();
    if (n < 0 || n > left / kMinEntry)
        Damaged(std::to_string(n) + " entries cannot fit in the remaining " + std::to_string(left) +
                " bytes");
    count_ = n;
    return true;
}

void TekPackReader::ReadEntry(String &Name, std::int32_t &Size)
{
    std::int32_t len = ReadInt();
    std::int64_t left = Remaining();
    if (len < 0 || len > left - 4 - kMinZlibStream)
        Damaged("an entry name of " + std::to_string(len) + " bytes cannot fit in the remaining " +
                std::to_string(left) + " bytes");
    Name.assign(static_cast<size_t>(len), '\0');
    source_->ReadBuffer(Name.data(), len);
    std::int32_t size = ReadInt();
    left = Remaining();
    if (size < 0 || size > left * kMaxInflateRatio)
        Damaged("entry \"" + PrintableName(Name) + "\" cannot hold " + std::to_string(size) +
                " bytes in the remaining " + std::to_string(left) + " bytes");
    if (size > MaxUnpackedSkinSize - unpacked_)
        throw EekSkinPackError("Packed skin too large: with entry \"" + PrintableName(Name) + "\" (" +
                               std::to_string(size) + " bytes) it unpacks to more than " +
                               std::to_string(MaxUnpackedSkinSize / (1024 * 1024)) + " MiB");
    unpacked_ += size;
    Size = size_ = size;
    dataPending_ = true;
}

namespace {

// An entry's zlib stream must end right after its stated size: a stream that
// goes on is damaged, and one cut short leaves the next header unreadable.
void ExpectStreamEnd(TZDecompressionStream &Z, const String &Name)
{
    if (Z.StreamEnded())
        return;
    unsigned char extra;
    if (Z.Read(&extra, 1) != 0)
        throw EZDecompressionError(Z_DATA_ERROR, Name);
    if (!Z.StreamEnded())
        throw EReadError("Stream read error");
}

} // namespace

namespace {

// The first block an entry read into memory gets: the size claimed, up to
// this. Past it the block grows fourfold each time the data fills it, up to
// the size claimed, so a claim far beyond the data allocates little before
// the stream ends, and a large entry is copied at most a third of its size
// again on the way.
constexpr std::int64_t kFirstBlock = 512 * 1024;

// zlib's inflate state over one entry, ended however the reading ends.
struct TEntryInflater {
    z_stream Z;
    TEntryInflater()
    {
        std::memset(&Z, 0, sizeof(Z));
        const int code = inflateInit(&Z);
        if (code != Z_OK)
            throw EZDecompressionError(code, String());
    }
    ~TEntryInflater() { inflateEnd(&Z); }
    TEntryInflater(const TEntryInflater &) = delete;
    TEntryInflater &operator=(const TEntryInflater &) = delete;

    // One step of inflate: anything but progress or the stream's end is an
    // error (a stream asking for a dictionary can never go on).
    int Step()
    {
        const int code = inflate(&Z, Z_NO_FLUSH);
        if (code != Z_OK && code != Z_STREAM_END)
            throw EZDecompressionError(code, String());
        return code;
    }
};

// The packed bytes In .. In + InSize, as much of them as zlib takes at once.
void Feed(z_stream &Z, const unsigned char *In, std::int64_t InSize)
{
    const std::int64_t used = Z.next_in ? Z.next_in - In : 0;
    const std::int64_t left = InSize - used;
    if (left <= 0)
        throw EReadError("Stream read error"); // the packed bytes end inside the entry
    Z.next_in = const_cast<Bytef *>(In + used);
    Z.avail_in = static_cast<uInt>(left < std::int64_t(UINT_MAX) ? left : std::int64_t(UINT_MAX));
}

// One entry inflated from packed bytes in memory, as far as it is asked for:
// Size bytes whose zlib stream begins at In (InSize bytes remain there).
class TEntryInflow {
public:
    TEntryInflow(const unsigned char *In, std::int64_t InSize, std::int64_t Size)
        : in_(In), inSize_(InSize), size_(Size)
    {
    }
    std::int64_t Size() const { return size_; }
    // The bytes of the entry inflated so far.
    std::int64_t Done() const { return done_; }

    // Inflates the next Count bytes of the entry into Out (Done() + Count
    // must not pass Size()). A stream that ends before them is damage.
    void Inflate(unsigned char *Out, std::int64_t Count)
    {
        z_stream &z = inflater_.Z;
        while (Count > 0) {
            const std::int64_t room = std::min<std::int64_t>(Count, UINT_MAX);
            z.next_out = Out;
            z.avail_out = static_cast<uInt>(room);
            if (z.avail_in == 0)
                Feed(z, in_, inSize_);
            code_ = inflater_.Step();
            const std::int64_t made = room - z.avail_out;
            done_ += made;
            Out += made;
            Count -= made;
            if (code_ == Z_STREAM_END && Count > 0)
                throw EReadError("Stream read error"); // the stream ends short of its size
        }
    }

    // Inflates the next Count bytes into nothing.
    void Skip(std::int64_t Count)
    {
        unsigned char scrap[16384];
        while (Count > 0) {
            const std::int64_t n = std::min<std::int64_t>(Count, sizeof scrap);
            Inflate(scrap, n);
            Count -= n;
        }
    }

    // Inflates what is left of the entry into nothing; the stream's end must
    // follow (one more byte of output is damage). Returns the number of
    // packed bytes the stream took.
    std::int64_t Finish()
    {
        Skip(size_ - done_);
        z_stream &z = inflater_.Z;
        unsigned char extra;
        while (code_ != Z_STREAM_END) {
            z.next_out = &extra;
            z.avail_out = 1;
            if (z.avail_in == 0)
                Feed(z, in_, inSize_);
            code_ = inflater_.Step();
            if (z.avail_out == 0)
                throw EZDecompressionError(Z_DATA_ERROR, String());
        }
        return z.next_in - in_;
    }

private:
    TEntryInflater inflater_;
    const unsigned char *in_;
    std::int64_t inSize_;
    std::int64_t size_;
    std::int64_t done_ = 0;
    int code_ = Z_OK;
};

// Inflates the entry of Size bytes whose zlib stream begins at In (InSize
// bytes remain) straight into Dest's memory; the stream must end right after
// Size bytes. Returns the number of packed bytes the stream took.
std::int64_t InflateEntry(const unsigned char *In, std::int64_t InSize, TMemoryStream &Dest, std::int64_t Size)
{
    TEntryInflow inflow(In, InSize, Size);
    std::int64_t block = std::min(Size, kFirstBlock);
    Dest.SetSize(block);
    while (inflow.Done() < Size) {
        if (inflow.Done() == block) {
            block = std::min(Size, block * 4);
            Dest.SetSize(block);
        }
        inflow.Inflate(static_cast<unsigned char *>(Dest.Memory()) + inflow.Done(), block - inflow.Done());
    }
    Dest.SetPosition(Size);
    return inflow.Finish();
}

// An entry's bytes as a stream read forward as they are inflated. Bytes once
// read cannot be read again; a seek forward skips bytes, and a seek back only
// sets the position (a reader that read to the end and puts the position
// back to where its data ended reads nothing more).
class TEntryStream : public TStream {
public:
    explicit TEntryStream(TEntryInflow &Inflow) : inflow_(Inflow) {}

    std::int64_t Read(void *Buffer, std::int64_t Count) override
    {
        if (position_ < inflow_.Done())
            throw EReadError("Stream read error");
        inflow_.Skip(std::min(position_, inflow_.Size()) - inflow_.Done());
        const std::int64_t n = std::clamp<std::int64_t>(Count, 0, inflow_.Size() - inflow_.Done());
        inflow_.Inflate(static_cast<unsigned char *>(Buffer), n);
        position_ += n;
        return n;
    }
    std::int64_t Write(const void *, std::int64_t) override { throw EWriteError("Stream write error"); }
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override
    {
        const std::int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? position_ : inflow_.Size();
        position_ = std::max<std::int64_t>(base + Offset, 0);
        return position_;
    }
    std::int64_t Size() override { return inflow_.Size(); }

private:
    TEntryInflow &inflow_;
    std::int64_t position_ = 0;
};

} // namespace

void TekPackReader::CopyData(TStream *Dest)
{
    if (!dataPending_)
        throw EekSkinPackError("No packed skin entry to read");
    dataPending_ = false;
    // Packed bytes in memory read into memory: inflated in place, with no
    // buffer between, as fast as inflating a block.
    auto *packed = dynamic_cast<TCustomMemoryStream *>(source_);
    auto *memory = dynamic_cast<TMemoryStream *>(Dest);
    if (packed && memory && memory->Size() == 0) {
        const std::int64_t at = std::min(source_->Position(), source_->Size());
        const auto *in = static_cast<const unsigned char *>(packed->Memory()) + at;
        source_->SetPosition(at + InflateEntry(in, source_->Size() - at, *memory, size_));
        return;
    }
    TZDecompressionStream z(source_);
    std::vector<unsigned char> buffer(static_cast<size_t>(size_ < 65536 ? size_ : 65536));
    std::int64_t left = size_;
    while (left > 0) {
        std::int64_t n = left < 65536 ? left : 65536;
        z.ReadBuffer(buffer.data(), n);
        if (Dest)
            Dest->WriteBuffer(buffer.data(), n);
        left -= n;
    }
    ExpectStreamEnd(z, String());
}

void TekPackReader::ReadData(const std::function<void(TStream &Data)> &Reader)
{
    auto *packed = dynamic_cast<TCustomMemoryStream *>(source_);
    if (!packed) {
        // Packed bytes that are not in memory: the entry is unpacked first.
        TMemoryStream data;
        CopyData(&data);
        data.SetPosition(0);
        Reader(data);
        return;
    }
    if (!dataPending_)
        throw EekSkinPackError("No packed skin entry to read");
    dataPending_ = false;
    const std::int64_t at = std::min(source_->Position(), source_->Size());
    TEntryInflow inflow(static_cast<const unsigned char *>(packed->Memory()) + at, source_->Size() - at, size_);
    TEntryStream data(inflow);
    Reader(data);
    source_->SetPosition(at + inflow.Finish());
}

String ReadEntryText(TStream &Data)
{
    const std::int64_t size = std::max<std::int64_t>(Data.Size() - Data.Position(), 0);
    String text;
    std::int64_t block = std::min(size, kFirstBlock);
    while (std::int64_t(text.size()) < size) {
        const std::int64_t have = std::int64_t(text.size());
        if (have == block)
            block = std::min(size, block * 4);
        text.resize(std::size_t(block));
        Data.ReadBuffer(text.data() + have, block - have);
    }
    return text;
}

bool IsOptionsEntry(const String &Name) { return UpperCase(Name) == "OPTIONS.DAT"; }

bool IsSafeEntryName(const String &Name)
{
    if (Name.empty())
        return false;
    bool onlyDots = true;
    for (char c : Name) {
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 32)
            return false;
        if (c != '.' && c != ' ')
            onlyDots = false;
    }
    if (onlyDots)
        return false;
    // The names of devices open the device, not a file in the folder.
    String base = UpperCase(Name.substr(0, Name.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    static const char *const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char *d : devices)
        if (base == d)
            return false;
    // COM and LPT with a digit, the superscript digits of the ANSI code page
    // (1252: 0xB9, 0xB2, 0xB3) counting as digits too.
    if (base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0)) {
        const auto d = static_cast<unsigned char>(base[3]);
        if ((d >= '0' && d <= '9') || d == 0xB9 || d == 0xB2 || d == 0xB3)
            return false;
    }
    return true;
}

// ---- TekSkinConvertor -------------------------------------------------------

TekSkinConvertor::~TekSkinConvertor() { Clear(); }

void TekSkinConvertor::Clear()
{
    ClearEntries(this);
    FreeAndNil(PackedData);
}

// ---- Reading ----------------------------------------------------------------

void ExtractPackedData(TekSkinConvertor *Convertor, const TekEntryTaker *Taker)
{
    TMemoryStream *source = Convertor->PackedData;
    TekPackReader reader(source);
    if (source)
        source->SetPosition(0);
    if (!source || !reader.ReadHeader()) {
        ShowWarning("Loaded data is not packed Orrelle file");
        // The packed bytes may be lent by a stored skin: only the caller frees them.
        ClearEntries(Convertor);
        Convertor->ImageCount = 0;
        return;
    }
    Convertor->ImageCount = static_cast<int>(Convertor->Files.size());
    for (int i = 0; i < reader.Count(); ++i) {
        String name;
        std::int32_t size = 0;
        reader.ReadEntry(name, size);
        const int index = static_cast<int>(Convertor->Files.size());
        // The entry's bytes, unless the taker read them as they were unpacked.
        std::unique_ptr<TMemoryStream> data;
        if (Taker && Taker->Wants(name, index)) {
            reader.ReadData([&](TStream &bytes) { Taker->Read(name, index, bytes); });
        } else {
            data = std::make_unique<TMemoryStream>();
            reader.CopyData(data.get());
            data->SetPosition(0);
        }
        if (IsOptionsEntry(name)) {
            // A second options entry replaces the first.
            if (data) {
                delete Convertor->Options;
                Convertor->Options = data.release();
            }
        } else {
            bool bitmap = UpperCase(ExtOf(name)) == ".BMP";
            Convertor->Files.push_back(TekImageItem{std::move(name), bitmap, nullptr});
            Convertor->Files.back().Data = data.release();
            Convertor->ImageCount = static_cast<int>(Convertor->Files.size());
        }
    }
}

void LoadSkinFromFile(const String &FileName, TekSkinConvertor *&Convertor, bool FreePackedData,
                      const TekEntryTaker *Taker)
{
    if (!FileExistsPlain(FileName))
        return;
    if (!Convertor)
        Convertor = new TekSkinConvertor();
    else
        Convertor->Clear();
    try {
        Convertor->PackedData = new TMemoryStream();
        Convertor->PackedData->LoadFromFile(FileName);
        ExtractPackedData(Convertor, Taker);
    } catch (...) {
        if (FreePackedData)
            FreeAndNil(Convertor->PackedData);
        throw;
    }
    if (FreePackedData)
        FreeAndNil(Convertor->PackedData);
}

int FindPackedImage(const TekSkinConvertor *Convertor, const String &Name)
{
    if (!Convertor)
        return -1;
    int n = Convertor->ImageCount < static_cast<int>(Convertor->Files.size())
                ? Convertor->ImageCount
                : static_cast<int>(Convertor->Files.size());
    for (int i = 0; i < n; ++i)
        if (UpperCase(Convertor->Files[static_cast<size_t>(i)].FileName) == Name)
            return i;
    return -1;
}

// ---- Writing ----------------------------------------------------------------

namespace {

// The files of Dir matching Mask, in the order the file system lists them.
// The system also matches a mask against the short 8.3 names ("*.dat" finds
// "a.data" through "A~1.DAT"), so the extension is checked again here.
void ListFiles(const String &Dir, const String &Mask, std::vector<String> &Names)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((Dir + Mask).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    const String ext = UpperCase(ExtOf(Mask));
    do {
        String name = fd.cFileName;
        if (name.empty() || name[0] == '.' || (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (UpperCase(ExtOf(name)) == ext)
            Names.push_back(name);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

} // namespace

void PackDir(const String &Dir, const String &FileName)
{
    const String dir = NormalDir(Dir);
    std::vector<String> names;
    for (const char *mask : {"*.dat", "*.bmp", "*.jpg"})
        ListFiles(dir, mask, names);
    if (names.empty())
        return;
    try {
        TFileStream out(FileName, fmCreate);
        out.WriteBuffer(kMagic, 4);
        WriteInt(&out, static_cast<std::int32_t>(names.size()));
        for (const String &name : names) {
            TFileStream source(dir + name, fmOpenRead | fmShareDenyWrite);
            std::int64_t size = source.Size();
            // The format stores sizes in 31 bits; a larger file could never be read back.
            if (size > INT32_MAX)
                throw EekSkinPackError("\"" + name + "\" is too large for a packed skin");
            WriteInt(&out, static_cast<std::int32_t>(name.size()));
            out.WriteBuffer(name.data(), static_cast<std::int64_t>(name.size()));
            WriteInt(&out, static_cast<std::int32_t>(size));
            TMemoryStream packed;
            {
                TZCompressionStream z(&packed, zcDefault);
                if (size > 0)
                    z.CopyFrom(&source, size);
                z.Finish();
            }
            out.CopyFrom(&packed, 0);
        }
    } catch (...) {
        // No half-written skin is left behind.
        DeleteFileA(FileName.c_str());
        throw;
    }
}

namespace {

// True when a symbolic link, junction or other reparse point stands at Path
// (as the folder lists it, so also one whose target is missing).
bool IsReparsePoint(const String &Path)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(Path.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A new, empty file of this process beside the entries: "~unpack<pid>-<n>.tmp".
String CreateTempFile(const String &Dir)
{
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const String name = Dir + "~unpack" + std::to_string(GetCurrentProcessId()) + "-" +
                            std::to_string(++serial) + ".tmp";
        HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return name;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            throw EFCreateError("Cannot create file \"" + name + "\". " + SysErrorMessage(error));
    }
    throw EFCreateError("Cannot create a temporary file in \"" + Dir + "\"");
}

// Writes the current entry of Reader as Dir + Name. The data goes into a new
// file of its own, which then takes the entry's place: whatever stands at the
// name is never opened, followed or deleted through. A link or folder standing
// there is refused; where the system shows a link as a plain file (Wine's view
// of a Unix link), the move replaces the link itself, never what it points at.
void UnpackEntry(TekPackReader &Reader, const String &Dir, const String &Name)
{
    const String target = Dir + Name;
    if (IsReparsePoint(target) || DirExists(target))
        throw EekSkinPackError("Packed skin entry \"" + PrintableName(Name) +
                               "\" names a link or folder standing in the target folder; nothing "
                               "was written through it");
    const String temp = CreateTempFile(Dir);
    try {
        {
            TFileStream out(temp, fmOpenWrite | fmShareDenyWrite);
            Reader.CopyData(&out);
        }
        if (!MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            const DWORD error = GetLastError();
            throw EFCreateError("Cannot create file \"" + target + "\". " + SysErrorMessage(error));
        }
    } catch (...) {
        DeleteFileA(temp.c_str());
        throw;
    }
}

} // namespace

void UnpackSkinFile(const String &FileName, const String &Dir)
{
    const String dir = NormalDir(Dir);
    if (!DirExists(dir) && !ForceDirectories(dir))
        throw EInOutError("Cannot create the folder \"" + dir + "\". " + SysErrorMessage(GetLastError()));
    TFileStream in(FileName, fmOpenRead | fmShareDenyWrite);
    TekPackReader reader(&in);
    if (!reader.ReadHeader()) {
        ShowWarning(FileName + " is not packed Orrelle file");
        return;
    }
    for (int i = 0; i < reader.Count(); ++i) {
        String name;
        std::int32_t size = 0;
        reader.ReadEntry(name, size);
        if (!IsSafeEntryName(name))
            throw EekSkinPackError("Packed skin entry name \"" + PrintableName(name) +
                                   "\" would leave the target folder");
        UnpackEntry(reader, dir, name);
    }
}
