// Classes: streams (the base stream, memory, resource and file streams).
#include "Classes.h"
#include <algorithm>
#include <cstring>
#include "SysUtils.h"

// ---- TStream ----------------------------------------------------------------

std::int64_t TStream::Size()
{
    // Measures by seeking to the end and back, so it works for a stream that defines just Seek.
    // The position is moved for a moment and then restored.
    std::int64_t pos = Seek(0, soCurrent);
    std::int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(std::int64_t)
{
    // Default for streams of fixed size; those that can be resized override it.
    throw EStreamError(ClassName() + " cannot change its size");
}

void TStream::ReadBuffer(void *Buffer, std::int64_t Count)
{
    if (Count < 0)
        throw EReadError("Stream read error");
    // A stream may hand its bytes over in parts (one being unpacked, a pipe).
    auto *at = static_cast<char *>(Buffer);
    while (Count > 0) {
        const std::int64_t n = Read(at, Count);
        // Zero or less means the data ran out early. A count above the request is refused too,
        // since it would push the pointer too far and make Count negative.
        if (n <= 0 || n > Count)
            throw EReadError("Stream read error");
        at += n;
        Count -= n;
    }
}

void TStream::WriteBuffer(const void *Buffer, std::int64_t Count)
{
    // Unlike ReadBuffer, this expects a single Write call to take all the bytes; a short count is
    // an error. A Count of zero passes without calling Write.
    if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count))
        throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream *Source, std::int64_t Count)
{
    if (!Source)
        throw EStreamError("No source stream to copy from");
    // A Count of zero or less asks for the whole source from its start. A positive Count copies
    // from wherever the source stands.
    if (Count <= 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    const std::int64_t total = Count;
    // Copies in pieces of at most 0xF000 (61440) bytes: for a Count of 100000, one of 61440 and
    // one of 38560. An empty source gives an empty buffer and the loop is skipped.
    std::vector<unsigned char> buffer(static_cast<size_t>(std::min<std::int64_t>(Count, 0xF000)));
    while (Count > 0) {
        std::int64_t n = std::min<std::int64_t>(Count, static_cast<std::int64_t>(buffer.size()));
        // Throws if the source ends early; the pieces already written stay in the target.
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        Count -= n;
    }
    return total;
}

// ---- TCustomMemoryStream / TMemoryStream -------------------------------------

void TCustomMemoryStream::SetPointer(void *Ptr, std::int64_t Size)
{
    // Only records the address and size. The memory belongs to whoever supplied it, and position_
    // is left as it was.
    memory_ = Ptr;
    size_ = Size;
}

std::int64_t TCustomMemoryStream::Read(void *Buffer, std::int64_t Count)
{
    // Seek lets the position lie beyond the end, so that case reads as end of data. Otherwise the
    // count is cut to what is left: size 10, position 8 and a request for 5 give 2.
    if (Count <= 0 || position_ >= size_)
        return 0;
    std::int64_t n = std::min(Count, size_ - position_);
    std::memcpy(Buffer, static_cast<const unsigned char *>(memory_) + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    std::int64_t base = Origin == soBeginning ? 0 : (Origin == soCurrent ? position_ : size_);
    std::int64_t target = base + Offset;
    // Only a negative target is refused. A position past the end is allowed, and a TMemoryStream
    // write there fills the gap with zero bytes.
    if (target < 0)
        throw EStreamError("Stream seek before the start");
    position_ = target;
    return position_;
}

void TCustomMemoryStream::SaveToStream(TStream *Stream)
{
    // Writes the whole block from its start, whatever position_ is, and does not move it.
    if (size_ > 0)
        Stream->WriteBuffer(memory_, size_);
}

void TCustomMemoryStream::SaveToFile(const String &FileName)
{
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

std::int64_t TMemoryStream::Write(const void *Buffer, std::int64_t Count)
{
    if (Count <= 0)
        return 0;
    std::int64_t end = position_ + Count;
    // Grows only when the write passes the end. With 10 bytes and position 8, writing 5 makes the
    // size 13; writing 2 leaves it at 10.
    if (end > static_cast<std::int64_t>(data_.size())) {
        data_.resize(static_cast<size_t>(end));
        // The resize may move the storage, so the base class must be given the new address before
        // anyone reads through it.
        SetPointer(data_.data(), end);
    }
    std::memcpy(data_.data() + position_, Buffer, static_cast<size_t>(Count));
    position_ = end;
    return Count;
}

void TMemoryStream::SetSize(std::int64_t NewSize)
{
    if (NewSize < 0)
        throw EStreamError("Invalid stream size");
    data_.resize(static_cast<size_t>(NewSize));
    // The address is refreshed after each resize. A position beyond the new end is then pulled
    // back to it.
    SetPointer(data_.empty() ? nullptr : data_.data(), NewSize);
    if (position_ > NewSize)
        position_ = NewSize;
}

void TMemoryStream::Clear()
{
    data_.clear();
    data_.shrink_to_fit();
    // The storage behind the old address has been given up, so the base class must forget it.
    SetPointer(nullptr, 0);
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream *Stream)
{
    // Rewinds the source, so its whole content is loaded and not just the part after its current
    // position.
    Stream->SetPosition(0);
    std::int64_t n = Stream->Size();
    SetSize(n);
    // SetSize has already made room for n bytes, so the read can go straight into the storage.
    if (n > 0)
        Stream->ReadBuffer(data_.data(), n);
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const String &FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

// ---- TResourceStream ---------------------------------------------------------

TResourceStream::TResourceStream(HINSTANCE Instance, const String &ResName, const char *ResType)
{
    Initialize(Instance, ResName.c_str(), ResType, ResName);
}

TResourceStream::TResourceStream(HINSTANCE Instance, int ResID, const char *ResType)
{
    // MAKEINTRESOURCEA packs the number into a pointer that is not readable text, so the error
    // message gets its own string.
    Initialize(Instance, MAKEINTRESOURCEA(ResID), ResType, std::to_string(ResID));
}

void TResourceStream::Initialize(HINSTANCE Instance, const char *Name, const char *Type,
                                 const String &Shown)
{
    // Each step runs only if the one before it worked, so a failure anywhere ends in the same null
    // test and exception.
    HRSRC info = FindResourceA(Instance, Name, Type);
    HGLOBAL data = info ? LoadResource(Instance, info) : nullptr;
    void *memory = data ? LockResource(data) : nullptr;
    if (!memory)
        throw EResNotFound("Resource " + Shown + " not found");
    // Resources live as long as the module: nothing to free.
    SetPointer(memory, SizeofResource(Instance, info));
}

std::int64_t TResourceStream::Write(const void *, std::int64_t)
{
    throw EStreamError("Can't write to a read-only resource stream");
}

// ---- TFileStream -------------------------------------------------------------

namespace {
DWORD ShareModeOf(unsigned Mode)
{
    // Only these four bits select sharing. The Windows flags say what others may still do, so
    // denying writes becomes permission to read.
    switch (Mode & 0xF0) {
    case fmShareExclusive: return 0;
    case fmShareDenyWrite: return FILE_SHARE_READ;
    case fmShareDenyRead: return FILE_SHARE_WRITE;
    case fmShareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE; // compatibility mode
    }
}
} // namespace

TFileStream::TFileStream(const String &FileName, unsigned Mode) : fileName_(FileName)
{
    // The whole fmCreate mask is compared, so a mode that has only some of its bits is not taken
    // for creation. CREATE_ALWAYS empties a file that already exists.
    if ((Mode & fmCreate) == fmCreate) {
        handle_ = CreateFileA(FileName.c_str(), GENERIC_READ | GENERIC_WRITE, ShareModeOf(Mode),
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            // Fetched before the message is built, since later calls could replace the thread's
            // last error.
            DWORD error = GetLastError();
            throw EFCreateError("Cannot create file \"" + FileName + "\". " + SysErrorMessage(error));
        }
        return;
    }
    static const DWORD access[3] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    // Reported when the low two bits are 3, a value that has no entry in the access table.
    DWORD error = ERROR_INVALID_PARAMETER;
    if ((Mode & 3) < 3) {
        handle_ = CreateFileA(FileName.c_str(), access[Mode & 3], ShareModeOf(Mode), nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = GetLastError();
    }
    if (handle_ == INVALID_HANDLE_VALUE)
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + SysErrorMessage(error));
}

TFileStream::~TFileStream()
{
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
}

std::int64_t TFileStream::Read(void *Buffer, std::int64_t Count)
{
    std::int64_t done = 0;
    auto *p = static_cast<unsigned char *>(Buffer);
    while (done < Count) {
        // ReadFile takes a 32-bit count, so large requests are split into pieces of at most
        // 0x40000000 bytes (1 GiB).
        DWORD chunk = static_cast<DWORD>(std::min<std::int64_t>(Count - done, 0x40000000));
        DWORD got = 0;
        // A failure and the end of the file both stop the loop, and the caller sees a short count.
        // ReadBuffer turns that into an exception.
        if (!ReadFile(handle_, p + done, chunk, &got, nullptr) || got == 0)
            break;
        done += got;
    }
    return done;
}

std::int64_t TFileStream::Write(const void *Buffer, std::int64_t Count)
{
    std::int64_t done = 0;
    auto *p = static_cast<const unsigned char *>(Buffer);
    while (done < Count) {
        DWORD chunk = static_cast<DWORD>(std::min<std::int64_t>(Count - done, 0x40000000));
        DWORD put = 0;
        // A failed or empty write ends the loop with a short count, which WriteBuffer reports as
        // an error.
        if (!WriteFile(handle_, p + done, chunk, &put, nullptr) || put == 0)
            break;
        done += put;
    }
    return done;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    // Indexed by Origin, so the order must match the values of TSeekOrigin.
    static const DWORD method[3] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    LARGE_INTEGER distance, result;
    distance.QuadPart = Offset;
    if (!SetFilePointerEx(handle_, distance, &result, method[Origin]))
        throw EStreamError("Stream seek error on \"" + fileName_ + "\". " +
                           SysErrorMessage(GetLastError()));
    return result.QuadPart;
}

void TFileStream::SetSize(std::int64_t NewSize)
{
    std::int64_t pos = Position();
    // SetEndOfFile cuts or extends the file at the current position, so the pointer has to go to
    // NewSize first.
    Seek(NewSize, soBeginning);
    if (!SetEndOfFile(handle_)) {
        // Saved before the Seek that restores the position, which could overwrite it.
        DWORD error = GetLastError();
        Seek(pos, soBeginning);
        throw EStreamError("Cannot change the size of \"" + fileName_ + "\". " +
                           SysErrorMessage(error));
    }
    // Goes back to the old position, or to the new end if that is nearer: from 100, a cut to 40
    // ends at 40 and a growth to 200 ends at 100.
    Seek(std::min(pos, NewSize), soBeginning);
}
