// ekShellCtrls: the unit's start and end, item-id lists, roots, display names
// and the wildcard matcher. The item class is in ekShellCtrls_Items.cpp.
#include "ekShellCtrls.h"
#include <ole2.h>
#include <algorithm>
#include <cstring>
#include "SysUtils.h"

namespace {

// What the unit starts on first use and frees when the program ends.
TekShellFolder *startedDesktop = nullptr;

// Ties the lifetimes of OLE and the desktop folder together: the folder is built after
// OleInitialize and must be gone before OleUninitialize, because it holds a shell interface.
struct ShellUnit {
    // Also true when OLE was already running on this thread, since S_FALSE is a success code;
    // every successful OleInitialize needs its own OleUninitialize.
    bool oleStarted = false;
    std::unique_ptr<TekShellFolder> desktop;

    ShellUnit()
    {
        oleStarted = SUCCEEDED(OleInitialize(nullptr));
        TekComPtr<IShellFolder> folder = GetDesktopShellFolder();
        TekPidl location;
        // When the shell gives no list, two zeroed bytes take its place: a terminator with no
        // items before it, which is the empty list and names the desktop itself.
        if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, location.Put())) || !location)
            location.Reset(PidlAlloc(sizeof(USHORT)));
        desktop = std::make_unique<TekShellFolder>(nullptr, location, folder.Get());
        // Set last, so StartedDesktop answers nullptr until the folder is complete.
        startedDesktop = desktop.get();
    }
    ~ShellUnit()
    {
        // Cleared before the folder goes, so code that runs during its destruction gets nullptr
        // from StartedDesktop and not a half-destroyed object.
        startedDesktop = nullptr;
        // Released by hand: left to the member's own destructor it would go after this body, and
        // so after OleUninitialize.
        desktop.reset();
        if (oleStarted)
            OleUninitialize();
    }
};

ShellUnit &Unit()
{
    // Built by the first call and destroyed at program end. If the constructor raises, the next
    // call tries again. Nothing the constructor runs may call Unit or DesktopFolder, as that would
    // re-enter the initialization of this static.
    static ShellUnit unit;
    return unit;
}

// An item's byte count. Items follow each other at any byte offset, so the
// count is read without assuming alignment.
USHORT ItemSize(LPCITEMIDLIST Item)
{
    // The count includes its own two bytes, so a step of that many bytes lands on the next item,
    // and 0 marks the end of the list.
    USHORT size;
    std::memcpy(&size, Item, sizeof(size));
    return size;
}

// A root's name in text form with the shell's number for it; the position in the table is the
// TekRootFolder value.
struct RootEntry {
    const char *name;
    int csidl;
};

// In the order of TekRootFolder.
const RootEntry Roots[] = {
    {"rfDesktop", CSIDL_DESKTOP},
    {"rfMyComputer", CSIDL_DRIVES},
    {"rfNetwork", CSIDL_NETWORK},
    {"rfRecycleBin", CSIDL_BITBUCKET},
    {"rfAppData", CSIDL_APPDATA},
    {"rfCommonDesktopDirectory", CSIDL_COMMON_DESKTOPDIRECTORY},
    {"rfCommonPrograms", CSIDL_COMMON_PROGRAMS},
    {"rfCommonStartMenu", CSIDL_COMMON_STARTMENU},
    {"rfCommonStartup", CSIDL_COMMON_STARTUP},
    {"rfControlPanel", CSIDL_CONTROLS},
    {"rfDesktopDirectory", CSIDL_DESKTOPDIRECTORY},
    {"rfFavorites", CSIDL_FAVORITES},
    {"rfFonts", CSIDL_FONTS},
    {"rfInternet", CSIDL_INTERNET},
    {"rfPersonal", CSIDL_PERSONAL},
    {"rfPrinters", CSIDL_PRINTERS},
    {"rfPrintHood", CSIDL_PRINTHOOD},
    {"rfPrograms", CSIDL_PROGRAMS},
    {"rfRecent", CSIDL_RECENT},
    {"rfSendTo", CSIDL_SENDTO},
    {"rfStartMenu", CSIDL_STARTMENU},
    {"rfStartup", CSIDL_STARTUP},
    {"rfTemplates", CSIDL_TEMPLATES},
};
// RootFolderCSIDL indexes the table by the enumeration's value. This checks the count only: a new
// entry must also stand at the same place in both.
static_assert(std::size(Roots) == rfTemplates + 1);

} // namespace

// Converts in two passes, first for the size and then for the text. The length -1 makes the count
// include the terminator, which is cut off again: L"abc" gives n = 4 and a result of 3 characters.
// Null, empty or failing input gives an empty string.
String WideToText(const wchar_t *Wide)
{
    if (!Wide || !*Wide)
        return String();
    const int n = WideCharToMultiByte(CP_ACP, 0, Wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return String();
    String text(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, Wide, -1, text.data(), n, nullptr, nullptr);
    text.resize(static_cast<size_t>(n - 1));
    return text;
}

// The reverse of WideToText. A failed conversion gives n = 0; the two max calls then keep the
// sizes from going negative, and the result is empty.
std::wstring TextToWide(const String &Text)
{
    if (Text.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(n, 1)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, wide.data(), n);
    wide.resize(static_cast<size_t>(std::max(n - 1, 0)));
    return wide;
}

namespace {

// The extension of a name: from the last "." after the last "\" or ":".
String NameExtension(const String &Name)
{
    // Searching for all three characters at once finds a dot only when no separator follows it:
    // "a.tar.gz" gives ".gz", while "C:\a.b\read" stops at the backslash and gives nothing.
    const size_t dot = Name.find_last_of(".\\:");
    if (dot == String::npos || Name[dot] != '.')
        return String();
    return Name.substr(dot);
}

// List is passed on to StrRetToText because the shell may answer with an offset into that very
// item. A failed call gives an empty name.
String RawDisplayName(IShellFolder *Folder, LPCITEMIDLIST List, DWORD Flags)
{
    STRRET ret{};
    if (FAILED(Folder->GetDisplayNameOf(List, Flags, &ret)))
        return String();
    return StrRetToText(ret, List);
}

// The wildcard matcher's letter folding: a-z as A-Z, 0xE0-0xFF as 0xC0-0xDF.
unsigned char Fold(char C)
{
    // Where char is signed, the letters from 0xE0 up would be negative and miss the comparison
    // below, hence the cast. For example 0xE4 becomes 0xC4.
    const auto c = static_cast<unsigned char>(C);
    if ((c >= 'a' && c <= 'z') || c >= 0xE0)
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

// Part (a run of Mask without wildcards) against Text at Start.
bool PartMatches(const String &Text, size_t Start, const String &Part, char AnyChar)
{
    // Tested first, so the loop never reads beyond Text. AnyChar counts only in Part; in Text it
    // is an ordinary character.
    if (Start + Part.size() > Text.size())
        return false;
    for (size_t i = 0; i < Part.size(); ++i)
        if (Part[i] != AnyChar && Fold(Part[i]) != Fold(Text[Start + i]))
            return false;
    return true;
}

} // namespace

// ---- Item-id lists ----------------------------------------------------------------------------

void DisposePIDL(LPITEMIDLIST List)
{
    if (List)
        CoTaskMemFree(List);
}

// The block is zeroed because callers rely on it for the terminator: PidlLastItem and PidlJoin
// (without a second list) never write one. The caller owns the block and frees it with
// DisposePIDL.
LPITEMIDLIST PidlAlloc(size_t Size)
{
    // The shell allocator is the task allocator (SHGetMalloc answers it).
    void *block = CoTaskMemAlloc(Size);
    if (!block)
        return nullptr;
    std::memset(block, 0, Size);
    return static_cast<LPITEMIDLIST>(block);
}

// The result points into the same list and is not to be freed. Callers check for the terminator
// first: its size of 0 would give the same address back, and a loop would never end.
LPITEMIDLIST PidlNext(LPCITEMIDLIST Item)
{
    auto *bytes = reinterpret_cast<const BYTE *>(Item);
    return reinterpret_cast<LPITEMIDLIST>(const_cast<BYTE *>(bytes + ItemSize(Item)));
}

// Shortens the list in place: A, B, end becomes A, end. The block keeps its size, and a null or
// empty list is left alone.
void PidlDropLast(LPITEMIDLIST List)
{
    if (!List || ItemSize(List) == 0)
        return;
    LPITEMIDLIST last = List;
    for (LPITEMIDLIST item = List; ItemSize(item) != 0; item = PidlNext(item))
        last = item;
    // A size of 0 turns the last item into the terminator; its remaining bytes stay behind unread.
    std::memset(last, 0, sizeof(USHORT));
}

int PidlItemCount(LPCITEMIDLIST List)
{
    int count = 0;
    if (List)
        for (LPCITEMIDLIST item = List; ItemSize(item) != 0; item = PidlNext(item))
            ++count;
    return count;
}

// Includes the terminator: items of 20 and 30 bytes give 52. Null gives 0 but an empty list gives
// 2, which is how PidlClone tells the two apart.
size_t PidlByteSize(LPCITEMIDLIST List)
{
    if (!List)
        return 0;
    size_t size = sizeof(USHORT);
    for (LPCITEMIDLIST item = List; ItemSize(item) != 0; item = PidlNext(item))
        size += ItemSize(item);
    return size;
}

TekPidl PidlClone(LPCITEMIDLIST List)
{
    const size_t size = PidlByteSize(List);
    if (!size)
        return TekPidl();
    TekPidl copy(PidlAlloc(size));
    if (copy)
        std::memcpy(copy.Get(), List, size);
    return copy;
}

// Drops the terminator of List1 and keeps that of List2: lists of 22 and 32 bytes join into 20 +
// 32 = 52. A missing List2 still reserves two bytes, which PidlAlloc has zeroed, so two null lists
// give an empty list, not null.
TekPidl PidlJoin(LPCITEMIDLIST List1, LPCITEMIDLIST List2)
{
    const size_t size1 = List1 ? PidlByteSize(List1) - sizeof(USHORT) : 0;
    const size_t size2 = List2 ? PidlByteSize(List2) : sizeof(USHORT);
    TekPidl joined(PidlAlloc(size1 + size2));
    if (!joined)
        return joined;
    auto *bytes = reinterpret_cast<BYTE *>(joined.Get());
    if (size1)
        std::memcpy(bytes, List1, size1);
    if (List2)
        std::memcpy(bytes + size1, List2, size2);
    return joined;
}

// The two bytes beyond the item are the zeroed terminator. For an empty list the size is 0,
// nothing is copied, and the result is an empty list too.
TekPidl PidlLastItem(LPCITEMIDLIST List)
{
    if (!List)
        return TekPidl();
    LPCITEMIDLIST last = List;
    for (LPCITEMIDLIST item = List; ItemSize(item) != 0; item = PidlNext(item))
        last = item;
    const size_t size = ItemSize(last);
    TekPidl copy(PidlAlloc(size + sizeof(USHORT)));
    if (copy && size)
        std::memcpy(copy.Get(), last, size);
    return copy;
}

// Gives the ancestors from the top down, without the list itself. For A, B, C the loop collects
// (A, B), (A) and the empty list, and the reversal puts the empty list, the desktop, first. An
// empty or null list has no ancestors.
std::vector<TekPidl> PidlExplode(LPCITEMIDLIST List)
{
    std::vector<TekPidl> ancestors;
    TekPidl current = PidlClone(List);
    const int count = PidlItemCount(List);
    for (int i = 0; i < count; ++i) {
        PidlDropLast(current);
        ancestors.push_back(PidlClone(current));
    }
    std::reverse(ancestors.begin(), ancestors.end());
    return ancestors;
}

// The shell compares the items, through the desktop folder, so both lists must be absolute. Two
// nulls are the same; a null and a list are not.
bool PidlSame(LPCITEMIDLIST List1, LPCITEMIDLIST List2)
{
    if (!List1 || !List2)
        return List1 == List2;
    IShellFolder *desktop = DesktopFolder()->ShellFolder();
    return desktop && ShellCompareIDs(desktop, List1, List2) == 0;
}

// ---- Unit routines ----------------------------------------------------------------------------

TekShellFolder *DesktopFolder() { return Unit().desktop.get(); }

// Unlike DesktopFolder this never starts the unit, so it can be asked at any time, also while the
// program ends; the answer may be nullptr.
TekShellFolder *ekShellDetail::StartedDesktop() { return startedDesktop; }

TekComPtr<IShellFolder> GetDesktopShellFolder()
{
    TekComPtr<IShellFolder> folder;
    const HRESULT hr = SHGetDesktopFolder(folder.Put());
    if (FAILED(hr) || !folder)
        throw EOSError(SysErrorMessage(static_cast<DWORD>(hr)));
    return folder;
}

// Case is ignored. The -1 for an unknown name is what makes ResolveRootFolder read the text as a
// path.
int RootFolderValue(const String &Name)
{
    for (size_t i = 0; i < std::size(Roots); ++i)
        if (SameText(Name, Roots[i].name))
            return static_cast<int>(i);
    return -1;
}

int RootFolderCSIDL(TekRootFolder Root) { return Roots[Root].csidl; }

// List must be absolute, as SHGFI_PIDL makes the shell read the first argument as an item-id list
// and not as a path. The record starts zeroed, so a failed call gives index 0.
int ShellImageIndex(LPCITEMIDLIST List, bool Large, bool Open)
{
    UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX;
    if (!Large)
        flags |= SHGFI_SMALLICON;
    if (Open)
        flags |= SHGFI_OPENICON;
    SHFILEINFOA info{};
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(List), 0, &info, sizeof(info), flags);
    return info.iIcon;
}

DWORD ObjectTypesToEnumFlags(TekShellObjectTypes Types)
{
    DWORD flags = 0;
    if (Types.Contains(otFolders))
        flags |= SHCONTF_FOLDERS;
    if (Types.Contains(otNonFolders))
        flags |= SHCONTF_NONFOLDERS;
    if (Types.Contains(otHidden))
        flags |= SHCONTF_INCLUDEHIDDEN;
    return flags;
}

// Fetches a single item instead of counting them all, which keeps the question cheap for large
// folders.
bool HasChildItems(IShellFolder *Folder, DWORD Flags)
{
    if (!Folder)
        return false;
    // Keeps Windows from showing its own error box for a drive without a disk. The mode belongs to
    // the whole process, so the old one is put back below.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    TekComPtr<IEnumIDList> items;
    bool any = false;
    // Compared with S_OK and not by SUCCEEDED: a folder with nothing to list may answer S_FALSE, a
    // success code, and give no enumerator.
    if (Folder->EnumObjects(nullptr, Flags, items.Put()) == S_OK && items) {
        TekPidl item;
        ULONG fetched = 0;
        any = items->Next(1, item.Put(), &fetched) == S_OK && fetched == 1;
    }
    SetErrorMode(oldMode);
    return any;
}

// Tries one way after another and stays empty when all fail: binding from Parent, then asking for
// a UI object and a view object, then binding from the desktop. That last try only makes sense for
// an absolute List.
TekComPtr<IShellFolder> GetShellFolderOf(IShellFolder *Parent, LPCITEMIDLIST List, HWND Wnd)
{
    TekComPtr<IShellFolder> result;
    if (!Parent)
        return result;
    result.TakeFrom([&](void **Out) { return Parent->BindToObject(List, nullptr, IID_IShellFolder, Out); });
    if (!result) {
        LPCITEMIDLIST one[] = {List};
        result.TakeFrom([&](void **Out) { return Parent->GetUIObjectOf(Wnd, 1, one, IID_IShellFolder, nullptr, Out); });
        // The view object, when there is one, is written last.
        result.TakeFrom([&](void **Out) { return Parent->CreateViewObject(Wnd, IID_IShellFolder, Out); });
    }
    if (!result) {
        // Skipped when Parent is the desktop, since it would only repeat the first attempt.
        IShellFolder *desktop = DesktopFolder() ? DesktopFolder()->ShellFolder() : nullptr;
        if (desktop && desktop != Parent)
            result.TakeFrom([&](void **Out) { return desktop->BindToObject(List, nullptr, IID_IShellFolder, Out); });
    }
    return result;
}

std::unique_ptr<TekShellFolder> CreateFolderFromID(LPCITEMIDLIST AbsoluteList)
{
    TekShellFolder *desktop = DesktopFolder();
    TekComPtr<IShellFolder> folder = GetShellFolderOf(desktop->ShellFolder(), AbsoluteList);
    // When nothing can be bound, the desktop's interface is used, so the new folder object still
    // gets one.
    if (!folder)
        folder = TekComPtr<IShellFolder>::Share(desktop->ShellFolder());
    return std::make_unique<TekShellFolder>(desktop, AbsoluteList, folder.Get());
}

// Root is read as a root-folder name first and as a path only when no name fits. OldRoot must be a
// different object from Root, because it is what Root gets back on failure.
std::unique_ptr<TekShellFolder> ResolveRootFolder(const TekRoot &OldRoot, TekRoot &Root)
{
    TekPidl list;
    const int root = RootFolderValue(Root);
    if (root < 0) {
        if (!Root.empty()) {
            String path = Root;
            // "D:" alone means the current directory of that drive; with the backslash it means
            // the drive's root.
            if (path.back() == ':')
                path += '\\';
            std::wstring wide = TextToWide(ExpandFileName(path));
            ULONG eaten = 0;
            IShellFolder *desktop = DesktopFolder()->ShellFolder();
            if (!desktop || FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), &eaten,
                                                             list.Put(), nullptr)))
                list.Reset();
        }
    } else if (FAILED(SHGetSpecialFolderLocation(nullptr, Roots[root].csidl, list.Put()))) {
        list.Reset();
    }
    // Reached with no list for an empty Root, an unresolved path or a folder the shell does not
    // know. Root is restored before the throw, so the caller is not left with a value that failed.
    if (!list) {
        Root = OldRoot;
        throw Exception("Error Setting Path");
    }
    return CreateFolderFromID(list);
}

String StrRetToText(STRRET &Str, LPCITEMIDLIST List)
{
    String text;
    switch (Str.uType) {
    case STRRET_WSTR:
        text = WideToText(Str.pOleStr);
        // The shell allocated the text for us: it is ours to free.
        CoTaskMemFree(Str.pOleStr);
        Str.pOleStr = nullptr;
        break;
    case STRRET_OFFSET:
        // The text lies inside the item itself, so the copy stops at the item's end even when no
        // zero byte comes first. Without List the text stays empty.
        if (List) {
            const size_t size = ItemSize(List);
            const auto *bytes = reinterpret_cast<const char *>(List);
            for (size_t i = Str.uOffset; i < size && bytes[i]; ++i)
                text += bytes[i];
        }
        break;
    case STRRET_CSTR:
        text.assign(Str.cStr, strnlen(Str.cStr, sizeof(Str.cStr)));
        break;
    default:
        break;
    }
    // A text that starts with "?" and a digit loses every question mark: "?12?345" becomes
    // "12345". Other texts keep theirs.
    if (text.size() >= 2 && text[0] == '?' && text[1] >= '0' && text[1] <= '9')
        text.erase(std::remove(text.begin(), text.end(), '?'), text.end());
    return text;
}

// Adjusts the shell's name to ShowExt. The call to itself goes only one level deep: it passes
// SHGDN_NORMAL, and that value bars a further call.
String ShellDisplayName(IShellFolder *Folder, LPCITEMIDLIST List, DWORD Flags,
                        TekShowExtension ShowExt)
{
    if (!Folder)
        return "parentfolder = nil";
    String name = RawDisplayName(Folder, List, Flags);
    if (ShowExt != seSystem) {
        const String shown = NameExtension(name);
        const String parsing = RawDisplayName(Folder, List, SHGDN_FORPARSING);
        // Only an item whose parsing name is an existing file has its extension changed; a virtual
        // item keeps the shell's name. For "C:\a\readme.txt" shown as "readme", seShow adds
        // ".txt"; shown as "readme.txt", seHide cuts those four characters.
        if (!parsing.empty() && FileExists(parsing)) {
            const String real = NameExtension(parsing);
            if (ShowExt == seShow && shown != real)
                name += real;
            else if (ShowExt == seHide && !shown.empty())
                name.resize(name.size() - shown.size());
        }
    }
    // A class identifier is no name to show: read the item's normal name.
    if (name.compare(0, 3, "::{") == 0 && Flags != SHGDN_NORMAL)
        return ShellDisplayName(Folder, List, SHGDN_NORMAL, ShowExt);
    return name;
}

// Each bit is tested on its own, so several capabilities can be set together; bits without a
// counterpart here are ignored.
TekShellFolderCapabilities AttrsToCapabilities(SFGAOF Attrs)
{
    TekShellFolderCapabilities caps;
    if (Attrs & SFGAO_CANCOPY)
        caps.Include(fcCanCopy);
    if (Attrs & SFGAO_CANDELETE)
        caps.Include(fcCanDelete);
    if (Attrs & SFGAO_CANLINK)
        caps.Include(fcCanLink);
    if (Attrs & SFGAO_CANMOVE)
        caps.Include(fcCanMove);
    if (Attrs & SFGAO_CANRENAME)
        caps.Include(fcCanRename);
    if (Attrs & SFGAO_DROPTARGET)
        caps.Include(fcDropTarget);
    if (Attrs & SFGAO_HASPROPSHEET)
        caps.Include(fcHasPropSheet);
    return caps;
}

TekShellFolderProperties AttrsToProperties(SFGAOF Attrs)
{
    TekShellFolderProperties props;
    if (Attrs & SFGAO_GHOSTED)
        props.Include(fpCut);
    if (Attrs & SFGAO_LINK)
        props.Include(fpIsLink);
    if (Attrs & SFGAO_READONLY)
        props.Include(fpReadOnly);
    if (Attrs & SFGAO_SHARE)
        props.Include(fpShared);
    if (Attrs & SFGAO_FILESYSTEM)
        props.Include(fpFileSystem);
    if (Attrs & SFGAO_FILESYSANCESTOR)
        props.Include(fpFileSystemAncestor);
    if (Attrs & SFGAO_REMOVABLE)
        props.Include(fpRemovable);
    if (Attrs & SFGAO_VALIDATE)
        props.Include(fpValidate);
    return props;
}

void RaiseFolderDetailsError(const String &Name, DWORD Code)
{
    throw Exception(Format("Unable to retrieve folder details for \"%s\". Error code $%x", Name,
                           static_cast<int>(Code)));
}

// ---- Wildcards --------------------------------------------------------------------------------

int G_CharPos(char Ch, const String &S, int Start)
{
    // Start and the result count from 1, and a Start below 1 is taken as 1. Searching "abcb" for
    // 'b' from 3 begins at index 2 and returns 4; 0 means not found. Case matters here, unlike in
    // the matchers below.
    for (size_t i = static_cast<size_t>(std::max(Start, 1)) - 1; i < S.size(); ++i)
        if (S[i] == Ch)
            return static_cast<int>(i) + 1;
    return 0;
}

// Has no wildcard for runs of characters, so the lengths must agree. AnyChar stands for exactly
// one character.
bool G_ValidateMask(const String &Text, const String &Mask, char AnyChar)
{
    if (Text.size() != Mask.size())
        return false;
    for (size_t i = Text.size(); i-- > 0;)
        if (Mask[i] != AnyChar && Fold(Mask[i]) != Fold(Text[i]))
            return false;
    return true;
}

// Cuts Mask at its wildcards: the head must start Text, the tail must end it, and the parts
// between must follow in order. "report.txt" against "re*o*.txt": the head takes 2 characters, "o"
// is found at index 3 so pos becomes 4, and ".txt" fits in the 6 characters left.
bool G_ValidateWildText(const String &Text, const String &Mask, char AnyChar, char Wildcard)
{
    const size_t first = Mask.find(Wildcard);
    if (first == String::npos)
        return Text.size() == Mask.size() && PartMatches(Text, 0, Mask, AnyChar);
    const size_t last = Mask.rfind(Wildcard);
    const String head = Mask.substr(0, first);
    const String tail = Mask.substr(last + 1);
    if (!PartMatches(Text, 0, head, AnyChar))
        return false;
    // The first character of Text not yet claimed by a part; it only moves forward.
    size_t pos = head.size();
    // Every part between two wildcards, at its first match from the left.
    size_t start = first + 1;
    // The leftmost match leaves the most text for the later parts, so no earlier choice needs to
    // be tried again. With a single wildcard start is already past last, and the loop is skipped.
    while (start <= last) {
        // Always found, because start is not beyond the last wildcard.
        const size_t end = Mask.find(Wildcard, start);
        const String part = Mask.substr(start, end - start);
        start = end + 1;
        // Two wildcards side by side count as one.
        if (part.empty())
            continue;
        bool found = false;
        for (; pos + part.size() <= Text.size(); ++pos)
            if (PartMatches(Text, pos, part, AnyChar)) {
                found = true;
                break;
            }
        if (!found)
            return false;
        pos += part.size();
    }
    // The tail matches the end without overlapping what matched before.
    if (tail.size() > Text.size() - pos)
        return false;
    // The tail is known to fit here, so the subtraction cannot wrap. "aba" against "ab*ba" has
    // already failed: the head leaves one character for a tail of two.
    return PartMatches(Text, Text.size() - tail.size(), tail, AnyChar);
}
