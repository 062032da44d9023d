// SysUtils: files, directories and paths, and the messages of the operating
// system's errors.
#include "SysUtils.h"

// ---- Files and paths ------------------------------------------------------------

namespace {
// Wraps the ANSI file calls of Windows in functions that answer with a bool, a string or an error
// code, and splits paths purely as text, without touching the disk. The splitting functions share
// one cut: LastDelimiter gives the 1-based position of the last delimiter, 0 when there is none,
// which doubles as the length of the part before the file name. A search keeps its state in the
// caller's TSearchRec: FindFirst opens the handle and sets the filter, FindNext reuses both, and
// FindClose releases the handle. Failed system calls can be turned into EOSError by
// RaiseLastOSError.
DWORD Attributes(const String &Name) { return GetFileAttributesA(Name.c_str()); }
bool IsPathDelimiter(char c) { return c == '\\' || c == '/'; }
const char *const PathAndDrive = "\\/:";
} // namespace

bool FileExists(const String &FileName)
{
    DWORD a = Attributes(FileName);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const String &Directory)
{
    DWORD a = Attributes(Directory);
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass for a directory.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const String &Dir)
{
    if (Dir.empty())
        throw EInOutError("Unable to create directory");
    // The full path gives a relative name parents to climb to. The trailing delimiter must go,
    // since ExtractFileDir of "C:\a\" is "C:\a", the same directory again.
    String d = ExcludeTrailingPathDelimiter(ExpandFileName(Dir));
    if (d.empty() || DirectoryExists(d))
        return true;
    String parent = ExtractFileDir(d);
    // At a root ("C:", "\\server\share") or nothing left above: stop.
    if (parent.empty() || parent == d || (parent.size() <= 3 && parent.find(':') != String::npos &&
                                          !DirectoryExists(parent)))
        return CreateDir(d);
    if (!ForceDirectories(parent))
        return false;
    // CreateDir also fails when the directory exists, so the second test accepts one that another
    // process made in the meantime.
    return CreateDir(d) || DirectoryExists(d);
}

bool CreateDir(const String &Dir) { return CreateDirectoryA(Dir.c_str(), nullptr) != 0; }
bool RemoveDir(const String &Dir)
{
    return RemoveDirectoryA(ExcludeTrailingPathDelimiter(Dir).c_str()) != 0;
}
bool DeleteFile(const String &FileName) { return DeleteFileA(FileName.c_str()) != 0; }
bool RenameFile(const String &OldName, const String &NewName)
{
    return MoveFileA(OldName.c_str(), NewName.c_str()) != 0;
}

namespace {
// Reads a string from an API call that answers the size it needs (terminator
// included) when the buffer is too small, else the length it wrote, and 0 on
// failure; asks again when the value grew between the calls. Fallback on failure.
template <typename F> String ReadSizedString(F Call, const String &Fallback)
{
    DWORD n = Call(nullptr, 0);
    while (n) {
        String r(n, '\0');
        DWORD got = Call(r.data(), n);
        if (got == 0)
            break;
        // A length that fits excludes the terminator and is therefore below n: "C:\Temp" asks for
        // 8 and then writes 7. The resize drops the terminator from the string.
        if (got < n) {
            r.resize(got);
            return r;
        }
        n = got;
    }
    return Fallback;
}
} // namespace

String GetCurrentDir()
{
    return ReadSizedString([](char *Buf, DWORD Size) { return GetCurrentDirectoryA(Size, Buf); }, String());
}

bool SetCurrentDir(const String &Dir) { return SetCurrentDirectoryA(Dir.c_str()) != 0; }

namespace {
// Local time with the DOS date in the high word and the time in the low one, in steps of two
// seconds; 0 when the conversion fails, as for years before 1980.
int PackedDosTime(const FILETIME &Utc)
{
    FILETIME local;
    WORD date = 0, time = 0;
    if (FileTimeToLocalFileTime(&Utc, &local) && FileTimeToDosDateTime(&local, &date, &time))
        return static_cast<int>((static_cast<DWORD>(date) << 16) | time);
    return 0;
}

// Skips entries the caller did not ask for; returns 0 or an error code.
int FindMatching(TSearchRec &F)
{
    // Tests the entry already in FindData before moving on, so FindFirst and FindNext can both
    // call this right after their own read. The fields of F below are filled only for an accepted
    // entry.
    while (F.FindData.dwFileAttributes & static_cast<DWORD>(F.ExcludeAttr)) {
        if (!FindNextFileA(F.FindHandle, &F.FindData))
            return static_cast<int>(GetLastError());
    }
    F.Time = PackedDosTime(F.FindData.ftLastWriteTime);
    F.Size = (static_cast<std::int64_t>(F.FindData.nFileSizeHigh) << 32) | F.FindData.nFileSizeLow;
    F.Attr = static_cast<int>(F.FindData.dwFileAttributes);
    F.Name = F.FindData.cFileName;
    return 0;
}
} // namespace

int FindFirst(const String &Path, int Attr, TSearchRec &F)
{
    const int special = faHidden | faSysFile | faVolumeID | faDirectory;
    // Holds the special attributes the caller left out: with Attr = faDirectory, hidden, system
    // and volume entries are skipped. Other attributes, such as read-only, never exclude an entry.
    F.ExcludeAttr = ~Attr & special;
    F.FindHandle = FindFirstFileA(Path.c_str(), &F.FindData);
    if (F.FindHandle == INVALID_HANDLE_VALUE)
        return static_cast<int>(GetLastError());
    int r = FindMatching(F);
    // With no match the handle is closed here, so a caller has something to close only after a
    // result of 0.
    if (r != 0)
        FindClose(F);
    return r;
}

int FindNext(TSearchRec &F)
{
    if (F.FindHandle == INVALID_HANDLE_VALUE)
        return ERROR_INVALID_HANDLE;
    if (!FindNextFileA(F.FindHandle, &F.FindData))
        return static_cast<int>(GetLastError());
    return FindMatching(F);
}

void FindClose(TSearchRec &F)
{
    if (F.FindHandle != INVALID_HANDLE_VALUE) {
        ::FindClose(F.FindHandle);
        // Marks the record as closed, which makes a second FindClose do nothing and FindNext
        // return ERROR_INVALID_HANDLE.
        F.FindHandle = INVALID_HANDLE_VALUE;
    }
}

// Keeps the delimiter: "C:\dir\a.txt" gives "C:\dir\" and "C:a.txt" gives "C:".
String ExtractFilePath(const String &FileName)
{
    return FileName.substr(0, static_cast<size_t>(LastDelimiter(PathAndDrive, FileName)));
}

String ExtractFileDir(const String &FileName)
{
    // For "C:\dir\a.txt" i is 7 and drops to 6, giving "C:\dir"; for "C:\a.txt" it stays 3, giving
    // "C:\".
    size_t i = static_cast<size_t>(LastDelimiter(PathAndDrive, FileName));
    // Drop the delimiter unless it ends a root ("C:\", "\").
    if (i > 1 && IsPathDelimiter(FileName[i - 1]) && !IsPathDelimiter(FileName[i - 2]) &&
        FileName[i - 2] != ':')
        --i;
    return FileName.substr(0, i);
}

String ExtractFileName(const String &FileName)
{
    return FileName.substr(static_cast<size_t>(LastDelimiter(PathAndDrive, FileName)));
}

String ExtractFileExt(const String &FileName)
{
    // Path delimiters take part in the search so that a dot in a directory name is not taken for
    // an extension: in "a.b\c" the last hit is the backslash.
    int i = LastDelimiter(String(".") + PathAndDrive, FileName);
    if (i > 0 && FileName[static_cast<size_t>(i - 1)] == '.')
        return FileName.substr(static_cast<size_t>(i - 1));
    return String();
}

String ExtractFileDrive(const String &FileName)
{
    if (FileName.size() >= 2 && FileName[1] == ':')
        return FileName.substr(0, 2);
    if (FileName.size() >= 2 && IsPathDelimiter(FileName[0]) && IsPathDelimiter(FileName[1])) {
        // \\server\share
        size_t server = FileName.find_first_of("\\/", 2);
        if (server == String::npos)
            return FileName;
        // Without a further delimiter share is npos and the whole name is returned.
        size_t share = FileName.find_first_of("\\/", server + 1);
        return FileName.substr(0, share);
    }
    return String();
}

// Extension brings its own dot: "a.txt" with ".bak" gives "a.bak", and an empty one removes the
// extension.
String ChangeFileExt(const String &FileName, const String &Extension)
{
    int i = LastDelimiter(String(".") + PathAndDrive, FileName);
    if (i > 0 && FileName[static_cast<size_t>(i - 1)] == '.')
        return FileName.substr(0, static_cast<size_t>(i - 1)) + Extension;
    return FileName + Extension;
}

String IncludeTrailingPathDelimiter(const String &S)
{
    if (!S.empty() && IsPathDelimiter(S.back()))
        return S;
    return S + "\\";
}

String ExcludeTrailingPathDelimiter(const String &S)
{
    if (!S.empty() && IsPathDelimiter(S.back()))
        return S.substr(0, S.size() - 1);
    return S;
}

String ExpandFileName(const String &FileName)
{
    if (FileName.empty())
        return String();
    return ReadSizedString(
        [&](char *Buf, DWORD Size) { return GetFullPathNameA(FileName.c_str(), Size, Buf, nullptr); }, FileName);
}

String ExtractShortPathName(const String &FileName)
{
    return ReadSizedString([&](char *Buf, DWORD Size) { return GetShortPathNameA(FileName.c_str(), Buf, Size); },
                           FileName);
}

// ---- Operating system errors -------------------------------------------------

String SysErrorMessage(DWORD ErrorCode)
{
    char *buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence
    // the cast and the LocalFree. IGNORE_INSERTS is needed because no arguments are passed for
    // placeholders such as %1.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                             nullptr, ErrorCode, 0, reinterpret_cast<char *>(&buffer), 0, nullptr);
    String text;
    if (n && buffer)
        text.assign(buffer, n);
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    if (text.empty())
        text = "System error code " + std::to_string(ErrorCode);
    return text;
}

// The error code is read before anything else runs, as later system calls could replace it.
void RaiseLastOSError() { RaiseLastOSError(GetLastError()); }

void RaiseLastOSError(DWORD LastError)
{
    if (LastError == 0)
        throw EOSError("A call to an OS function failed");
    throw EOSError("System Error.  Code: " + std::to_string(LastError) + ".\r\n" +
                   SysErrorMessage(LastError));
}
