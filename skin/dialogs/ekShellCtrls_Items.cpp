// ekShellCtrls: the namespace item, its attributes and details, renaming, the
// shell's context menu and verbs, and sorting.
#include "ekShellCtrls.h"
#include <algorithm>
#include "Controls.h"
#include "Forms.h"
#include "SysUtils.h"

// Gives a namespace item its ID lists and answers questions about it by asking the shell. Names,
// attributes and verbs are asked of the parent's IShellFolder with the relative ID, while paths
// and icons go through the absolute ID. Column texts are cached in the item: LoadColumnDetails has
// to fill them before GetDetails can read them, and a rename empties them. The context menu code
// publishes its IContextMenu2 while the menu is up, so that the owner's window procedure can
// forward menu messages to it. The two hooks, when set, take the place of menu tracking and of
// running an item.
TekTrackMenuHook TrackContextMenuHook;

namespace {

// The IContextMenu2 of the menu being tracked, for the owner-drawn items.
IContextMenu2 *trackedMenu = nullptr;

// Modified time of find data as the user's locale writes a date and time;
// empty when it cannot be converted.
String LocalDateTimeText(const FILETIME &Time)
{
    FILETIME local;
    SYSTEMTIME st;
    // Find data carries UTC times, so the time is shifted to local time before it is split into
    // date and time fields.
    if (!FileTimeToLocalFileTime(&Time, &local) || !FileTimeToSystemTime(&local, &st))
        return String();
    char date[128] = {};
    char time[128] = {};
    if (!GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof(date)) ||
        !GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, sizeof(time)))
        return String();
    return String(date) + " " + time;
}

// Compares the extension without regard to case, so "A.ZIP" counts too. IsFolder and IsFile use it
// because the shell can report an archive as a folder.
bool IsZipName(const String &Name) { return LowerCase(ExtractFileExt(Name)) == ".zip"; }

} // namespace

// ---- TekShellFolder -------------------------------------------------------------------------

TekShellFolder::TekShellFolder(TekShellFolder *Parent, LPCITEMIDLIST ID, IShellFolder *ShellFolder)
    : parent_(Parent ? Parent : ekShellDetail::StartedDesktop()),
      relativeID_(PidlClone(ID)),
      shellFolder_(TekComPtr<IShellFolder>::Share(ShellFolder)),
      details_(std::make_unique<TStringList>())
{
    // Without an ID the item still gets a buffer of two bytes, the size of an ID list's
    // terminator, so that relativeID_ is not left null for the shell calls that take it.
    if (!relativeID_)
        relativeID_.Reset(PidlAlloc(sizeof(USHORT)));
    // Needs relativeID_ settled first. The result is the parent's full list followed by this
    // item's own part.
    absoluteID_ = PidlJoin(parent_ ? parent_->AbsoluteID() : nullptr, relativeID_);
    // The desktop and its direct children are both level 0, since the count starts only when the
    // parent has a parent itself. A child of "C:" on a chain desktop, computer, "C:" gets 0 + 1 +
    // 1 = 2.
    level_ = parent_ && parent_->parent_ ? parent_->level_ + 1 : 0;
}

TekShellFolder::~TekShellFolder() = default;

// The folder that understands relativeID_. An item without a parent falls back to the started
// desktop, and to its own interface while there is no started desktop yet.
IShellFolder *TekShellFolder::ParentShellFolder() const
{
    if (parent_)
        return parent_->ShellFolder();
    TekShellFolder *desktop = ekShellDetail::StartedDesktop();
    return desktop ? desktop->ShellFolder() : shellFolder_.Get();
}

// An absolute ID list is relative to the desktop, so the desktop has to translate it; the parent's
// folder would misread it.
String TekShellFolder::PathName() const
{
    TekShellFolder *desktop = ekShellDetail::StartedDesktop();
    IShellFolder *folder = desktop ? desktop->ShellFolder() : shellFolder_.Get();
    return ShellDisplayName(folder, absoluteID_, SHGDN_FORPARSING, seSystem);
}

String TekShellFolder::DisplayName(TekShowExtension ShowExt) const
{
    return ShellDisplayName(ParentShellFolder(), relativeID_, SHGDN_INFOLDER, ShowExt);
}

int TekShellFolder::ImageIndex(bool Large) const { return ShellImageIndex(absoluteID_, Large, false); }

// Asks the parent for the bits in Mask. A missing parent or a failed call gives 0, so callers read
// a failure as "attribute not set".
SFGAOF TekShellFolder::Attributes(SFGAOF Mask) const
{
    IShellFolder *parent = ParentShellFolder();
    if (!parent)
        return 0;
    LPCITEMIDLIST one[] = {relativeID_.Get()};
    // GetAttributesOf reads the wanted bits from this variable and overwrites it with its answer.
    // That answer may hold bits nobody asked for, hence the mask on return.
    SFGAOF attrs = Mask;
    if (FAILED(parent->GetAttributesOf(1, one, &attrs)))
        return 0;
    return attrs & Mask;
}

bool TekShellFolder::SubFolders() const { return Attributes(SFGAO_HASSUBFOLDER) != 0; }

TekShellFolderProperties TekShellFolder::Properties() const
{
    if (!ParentShellFolder())
        return {};
    // Asking for exactly the bits wanted: a shell answers only what it is asked.
    return AttrsToProperties(Attributes(SFGAO_GHOSTED | SFGAO_LINK | SFGAO_READONLY | SFGAO_SHARE) |
                             Attributes(SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_REMOVABLE |
                                        SFGAO_VALIDATE));
}

TekShellFolderCapabilities TekShellFolder::Capabilities() const
{
    return AttrsToCapabilities(Attributes(SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK | SFGAO_CANRENAME |
                                          SFGAO_CANDELETE | SFGAO_HASPROPSHEET | SFGAO_DROPTARGET));
}

// With OpenZipFiles false, a zip name is answered before the shell is asked: no folder here, a
// file in IsFile. An empty Name costs an extra path query, so callers that know the name can pass
// it.
bool TekShellFolder::IsFolder(const String &Name, bool OpenZipFiles) const
{
    if (!OpenZipFiles && IsZipName(Name.empty() ? PathName() : Name))
        return false;
    return Attributes(SFGAO_FOLDER) != 0;
}

bool TekShellFolder::IsFile(const String &Name, bool OpenZipFiles) const
{
    if (!OpenZipFiles && IsZipName(Name.empty() ? PathName() : Name))
        return true;
    const SFGAOF attrs = Attributes(SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_LINK);
    // Links are excluded here and in IsFileFolder, so a shortcut is neither a file nor a file
    // folder.
    return (attrs & SFGAO_FILESYSTEM) && !(attrs & (SFGAO_FOLDER | SFGAO_LINK));
}

bool TekShellFolder::IsFileFolder() const
{
    const SFGAOF attrs = Attributes(SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_LINK);
    return (attrs & SFGAO_FILESYSTEM) && (attrs & SFGAO_FOLDER) && !(attrs & SFGAO_LINK);
}

bool TekShellFolder::IsReadOnly() const { return Attributes(SFGAO_READONLY) != 0; }

// Returns false when the shell does not allow renaming this item, and raises an exception when the
// attempt itself fails. In both cases the IDs stay as they were.
bool TekShellFolder::Rename(const std::wstring &NewName)
{
    if (!Capabilities().Contains(fcCanRename))
        return false;
    IShellFolder *parent = ParentShellFolder();
    // The shell encodes the name in the ID, so SetNameOf hands back a new one. Success without a
    // new ID is treated as failure, because the item would be left without an ID.
    TekPidl renamed;
    if (!parent || FAILED(parent->SetNameOf(nullptr, relativeID_, NewName.c_str(), SHGDN_NORMAL,
                                            renamed.Put())) || !renamed)
        throw Exception(Format("Rename to %s failed", WideToText(NewName.c_str())));
    // The relative ID is replaced first, as the absolute one is joined from it.
    relativeID_ = std::move(renamed);
    absoluteID_ = parent_ ? PidlJoin(parent_->AbsoluteID(), relativeID_) : PidlClone(relativeID_);
    // The details described the old name.
    details_->Clear();
    return true;
}

TShellRunHook ShellRunHook;

bool TekShellFolder::ExecuteDefault()
{
    if (ShellRunHook)
        return ShellRunHook(this, String());
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    // Runs the item from its ID list through its context menu handler, so items without a file
    // path work too. No verb is set, which selects the default one.
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.hwnd = Application ? Application->Handle() : nullptr;
    info.lpIDList = absoluteID_;
    info.nShow = SW_SHOW;
    return ShellExecuteExA(&info) != FALSE;
}

// Null whenever an IShellFolder2 was found, because the older interface is asked for only in its
// absence. Callers therefore try GetShellFolder2 first.
IShellDetails *TekShellFolder::GetShellDetails()
{
    GetDetailInterface();
    return shellDetails_.Get();
}

IShellFolder2 *TekShellFolder::GetShellFolder2()
{
    GetDetailInterface();
    return shellFolder2_.Get();
}

// Finds the interface that describes the columns, once per item: a failed search is remembered as
// well. An item whose shellFolder_ is null is not marked, so a later call can still search.
IUnknown *TekShellFolder::GetDetailInterface()
{
    if (!detailsAsked_ && shellFolder_) {
        detailsAsked_ = true;
        // The folder's own IShellFolder2 describes its items best. A failing
        // call's out parameter is neither kept nor released.
        shellFolder2_.TakeFrom([&](void **Out) { return shellFolder_->QueryInterface(IID_IShellFolder2, Out); });
        if (!shellFolder2_) {
            // Second and third attempts: bind afresh from the desktop by absolute ID, then from
            // the parent by relative ID. The parent is skipped when it is the desktop, which has
            // just been asked.
            IShellFolder *parent = ParentShellFolder();
            IShellFolder *desktop = DesktopFolder()->ShellFolder();
            if (desktop)
                shellFolder2_.TakeFrom(
                    [&](void **Out) { return desktop->BindToObject(absoluteID_, nullptr, IID_IShellFolder2, Out); });
            if (!shellFolder2_ && parent && parent != desktop)
                shellFolder2_.TakeFrom(
                    [&](void **Out) { return parent->BindToObject(relativeID_, nullptr, IID_IShellFolder2, Out); });
        }
        // CreateViewObject takes ViewHandle, so callers set that field before the first request;
        // later changes have no effect on the interface kept here.
        if (!shellFolder2_)
            shellDetails_.TakeFrom(
                [&](void **Out) { return shellFolder_->CreateViewObject(ViewHandle, IID_IShellDetails, Out); });
    }
    if (shellFolder2_)
        return shellFolder2_.Get();
    return shellDetails_.Get();
}

void TekShellFolder::LoadColumnDetails(TekShellFolder *RootFolder, HWND Handle, int ColumnCount)
{
    // Enough cached texts mean nothing to do, which keeps repainting a row cheap. Asking for more
    // columns than are cached loads them all again.
    if (details_->Count() >= ColumnCount)
        return;
    details_->Clear();
    ViewHandle = Handle;
    // The interface belongs to the folder that lists the item, not to the item, so RootFolder gets
    // the handle and does the search.
    if (RootFolder) {
        RootFolder->ViewHandle = Handle;
        RootFolder->GetDetailInterface();
    }
    IShellFolder2 *folder2 = RootFolder ? RootFolder->shellFolder2_.Get() : nullptr;
    IShellDetails *details = RootFolder ? RootFolder->shellDetails_.Get() : nullptr;
    if (folder2 || details) {
        // Column 0 is the name and is left out, so column 1 becomes entry 0. A column that fails
        // adds an empty text to keep the later ones in position.
        for (int column = 1; column <= ColumnCount; ++column) {
            SHELLDETAILS sd{};
            const HRESULT hr = folder2 ? folder2->GetDetailsOf(relativeID_, static_cast<UINT>(column), &sd)
                                       : details->GetDetailsOf(relativeID_, static_cast<UINT>(column), &sd);
            details_->Add(SUCCEEDED(hr) ? StrRetToText(sd.str, relativeID_) : String());
        }
        return;
    }
    // Without a details interface the texts come from the file system, which can describe only
    // items that exist there.
    if (!Properties().Contains(fpFileSystem))
        return;
    WIN32_FIND_DATAA data{};
    // FindFirstFile does not accept a path ending in a backslash.
    const String path = ExcludeTrailingPathDelimiter(PathName());
    HANDLE find = FindFirstFileA(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        RaiseFolderDetailsError(DisplayName(), GetLastError());
    FindClose(find);
    const bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // The size comes in two 32-bit halves: high 1 and low 0 give 4294967296.
    const std::int64_t size = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // The order from here on is size, extension, modified time, attributes, matching the fallback
    // columns the list view sets up. A folder has "-1" as its size.
    details_->Add(directory ? String("-1") : IntToStr(size));
    details_->Add(ExtractFileExt(data.cFileName));
    // A folder has no modified date worth showing: the column stays empty.
    details_->Add(directory ? String() : LocalDateTimeText(data.ftLastWriteTime));
    details_->Add(IntToStr(static_cast<std::int64_t>(data.dwFileAttributes)));
}

// Index counts from 1, as columns after the name do: 1 reads entry 0. An index outside the loaded
// range gives an empty text, but an empty cache raises an exception.
String TekShellFolder::GetDetails(int Index) const
{
    if (details_->Count() == 0)
        throw Exception(Format("%s: Missing call to LoadColumnDetails", DisplayName()));
    if (Index < 1 || Index > details_->Count())
        return String();
    return details_->Strings(Index - 1);
}

void TekShellFolder::SetDetails(int Index, const String &Text)
{
    // An Index past the end appends one entry rather than padding: with two entries, Index 5 fills
    // the third.
    if (Index < 1)
        return;
    if (Index > details_->Count())
        details_->Add(Text);
    else
        details_->SetStrings(Index - 1, Text);
}

// ---- Context menu and verbs -------------------------------------------------------------------

IContextMenu2 *TrackedContextMenu() { return trackedMenu; }

// X and Y are client coordinates of Owner. Shows the shell's menu for Item, offers the chosen verb
// to Owner first, and lets the shell run it unless Owner handled it.
void InvokeContextMenu(TWinControl *Owner, TekShellFolder *Item, int X, int Y)
{
    if (!Item || !Owner)
        return;
    IShellFolder *parent = Item->ParentShellFolder();
    if (!parent)
        return;
    HWND wnd = Owner->Handle();
    LPCITEMIDLIST one[] = {Item->RelativeID()};
    TekComPtr<IContextMenu> menu;
    if (FAILED(parent->GetUIObjectOf(wnd, 1, one, IID_IContextMenu, nullptr, menu.PutVoid())) || !menu)
        return;
    POINT pt{X, Y};
    ClientToScreen(wnd, &pt);
    // Destroys the menu on every way out, including an exception.
    struct PopupGuard {
        HMENU menu = CreatePopupMenu();
        ~PopupGuard()
        {
            if (menu)
                DestroyMenu(menu);
        }
    } popup;
    // Command IDs start at 1, so that a result of 0 from tracking can mean that nothing was
    // chosen.
    if (!popup.menu || FAILED(menu->QueryContextMenu(popup.menu, 0, 1, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME)))
        return;
    // This interface is optional: without it trackedMenu stays null and no menu messages are
    // forwarded.
    TekComPtr<IContextMenu2> menu2;
    if (FAILED(menu->QueryInterface(IID_IContextMenu2, menu2.PutVoid())))
        menu2.Reset();
    int command = 0;
    {
        // Published only while the menu is tracked. The guard clears the pointer before menu2 is
        // released, even if tracking throws.
        trackedMenu = menu2.Get();
        struct TrackedReset {
            ~TrackedReset() { trackedMenu = nullptr; }
        } reset;
        // TPM_RETURNCMD gives the chosen ID as the return value instead of sending WM_COMMAND to
        // the window.
        const UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON;
        command = TrackContextMenuHook ? TrackContextMenuHook(popup.menu, flags, pt.x, pt.y, wnd)
                                       : TrackPopupMenu(popup.menu, flags, pt.x, pt.y, 0, wnd, nullptr);
    }
    if (command <= 0)
        return;
    // The shell counts commands from the first ID given to it, which was 1: command 19 is offset
    // 18.
    const UINT offset = static_cast<UINT>(command - 1);
    char verbBuf[256] = {};
    // Not every command has a verb name. The owner then receives an empty one, and the command
    // still runs by its offset.
    if (FAILED(menu->GetCommandString(offset, GCS_VERBA, nullptr, verbBuf, sizeof(verbBuf))))
        verbBuf[0] = '\0';
    verbBuf[sizeof(verbBuf) - 1] = '\0';
    const String verb = verbBuf;
    // Null when the owner does not implement the interface; the shell then runs the command with
    // no notices given.
    auto *verbs = dynamic_cast<IekShellCommandVerb *>(Owner);
    bool handled = false;
    if (verbs)
        verbs->ExecuteCommand(verb, handled);
    HRESULT hr = S_OK;
    if (!handled) {
        CMINVOKECOMMANDINFO info{};
        info.cbSize = sizeof(info);
        info.hwnd = wnd;
        // A small number in place of the verb string tells the shell to pick the command by
        // offset.
        info.lpVerb = MAKEINTRESOURCEA(offset);
        info.nShow = SW_SHOWNORMAL;
        hr = menu->InvokeCommand(&info);
    }
    // A command the owner handled leaves hr at S_OK and so is reported as successful.
    if (verbs)
        verbs->CommandCompleted(verb, hr == S_OK);
}

// Runs a verb by name without showing a menu.
bool InvokeVerb(TekShellFolder *Item, const String &Verb)
{
    if (!Item)
        return false;
    if (ShellRunHook)
        return ShellRunHook(Item, Verb);
    IShellFolder *parent = Item->ParentShellFolder();
    if (!parent)
        return false;
    LPCITEMIDLIST one[] = {Item->RelativeID()};
    TekComPtr<IContextMenu> menu;
    if (FAILED(parent->GetUIObjectOf(nullptr, 1, one, IID_IContextMenu, nullptr, menu.PutVoid())) || !menu)
        return false;
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof(info);
    // Allows the shell to return before the command is finished, so true means it was accepted,
    // not that it is done.
    info.fMask = CMIC_MASK_ASYNCOK;
    info.lpVerb = Verb.c_str();
    info.nShow = SW_SHOWNORMAL;
    return SUCCEEDED(menu->InvokeCommand(&info));
}

// ---- Sorting ----------------------------------------------------------------------------------

int ShellCompareIDs(IShellFolder *Folder, LPCITEMIDLIST List1, LPCITEMIDLIST List2)
{
    // Without a folder everything compares equal, which makes the stable sort keep the existing
    // order.
    if (!Folder)
        return 0;
    const HRESULT hr = Folder->CompareIDs(0, List1, List2);
    // The order sits in the low 16 bits as a signed number. The cast to short turns 0xFFFF into
    // -1; without it, it would read as 65535, "greater".
    return static_cast<short>(HRESULT_CODE(hr));
}

void SortShellFolders(std::vector<TekShellFolder *> &Items, bool FoldersFirst)
{
    if (Items.empty())
        return;
    // The first item's parent compares all of them, so the items have to be children of one
    // folder: relative IDs mean nothing to another.
    IShellFolder *folder = Items.front()->ParentShellFolder();
    struct Key {
        TekShellFolder *item;
        bool folder;
    };
    std::vector<Key> keys;
    keys.reserve(Items.size());
    // The folder question goes to the shell, so it is asked once per item here and not in each
    // comparison.
    for (TekShellFolder *item : Items)
        keys.push_back({item, FoldersFirst && item->IsFolder()});
    std::stable_sort(keys.begin(), keys.end(), [folder](const Key &A, const Key &B) {
        if (A.folder != B.folder)
            return A.folder;
        return ShellCompareIDs(folder, A.item->RelativeID(), B.item->RelativeID()) < 0;
    });
    // Only the order of the pointers changes; ownership stays with the caller.
    for (size_t i = 0; i < keys.size(); ++i)
        Items[i] = keys[i].item;
}
