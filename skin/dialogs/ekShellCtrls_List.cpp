// ekShellCtrls: the shell list view.
#include "ekShellCtrls_List.h"
#include <algorithm>
#include <vector>
#include "Dialogs.h"
#include "Forms.h"
#include "Menus.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "ekShellCtrls_Combo.h"
#include "ekShellCtrls_Scopes.h"
#include "ekUtils.h"
#include "sDrawingHold.h"
#include "sVclUtils.h"

using ekShellDetail::BusyCursor;
using ekShellDetail::FlagScope;

namespace {

// Shows the content of one namespace folder in a list view that stores no rows itself: the window
// knows a count and asks for texts and icons by index. Navigation replaces the shown folder and
// then runs RootChanged, which tells the linked tree and combo box, lists the folder, sets up the
// columns and moves the watcher. The updating flag stops partners from navigating this list while
// it is informing them. The rows are owned here, so the window's count goes to 0 before they are
// freed and is raised again once the new rows are in order. While the form is loading, setters
// mostly just store values, and Loaded does the work.
String Lower(const String &S)
{
    String l = S;
    CharLowerBuffA(l.data(), static_cast<DWORD>(l.size()));
    return l;
}

} // namespace

TekCustomShellListView::TekCustomShellListView(TComponent *AOwner)
    : TsCustomListView(AOwner), smallImages_(SystemImageList(SHGFI_SMALLICON)),
      largeImages_(SystemImageList(SHGFI_LARGEICON))
{
    // In owner-data mode the window keeps no rows and asks OwnerDataFetch for what it draws, so a
    // large folder costs no more to display than a small one.
    SetOwnerData(true);
    SetHideSelection(false);
}

TekCustomShellListView::~TekCustomShellListView()
{
    // The links are undone first, while the members the setters use are still intact.
    SetShellTreeView(nullptr);
    SetShellComboBox(nullptr);
    FreeAndNil(notifier_);
    // The window goes before the rows it would still ask for.
    if (HandleAllocated())
        DestroyHandle();
    // The rows name shown_ as their parent, so they go before it.
    FreeFolders();
    shown_.reset();
}

// The vector owns its rows. Call this with the window's item count at 0, or the window could ask
// for a row that is gone.
void TekCustomShellListView::FreeFolders()
{
    for (TekShellFolder *folder : folders_)
        delete folder;
    folders_.clear();
}

// ---- root ---------------------------------------------------------------------------------------

void TekCustomShellListView::SetRoot(const TekRoot &Value)
{
    if (SameText(Value, root_))
        return;
    // Saved before the change because CreateRoot passes both the old and the new root to
    // ResolveRootFolder.
    previousRoot_ = root_;
    root_ = Value;
    CreateRoot();
    // Tells SynchPaths to hand the partners the root rather than a path. It has to be set before
    // RootChanged, which uses the flag up.
    rootWasSet_ = true;
    RootChanged();
}

void TekCustomShellListView::CreateRoot()
{
    // During loading and in the designer there is no shown folder; Loaded calls this again once
    // the properties are complete.
    if (Loading(this) || Designing(this))
        return;
    shown_ = ResolveRootFolder(previousRoot_, root_);
}

void TekCustomShellListView::SetObjectTypes(TekShellObjectTypes Value)
{
    if (objectTypes_ == Value)
        return;
    objectTypes_ = Value;
    // While loading only the value is stored, since Loaded lists the folder afterwards.
    if (!Loading(this))
        RootChanged();
}

void TekCustomShellListView::RootChanged()
{
    // A call that arrives while a change is in progress is dropped. That happens when a partner,
    // told of the new folder, reports back to this list.
    if (updating_ || Loading(this) || !shown_)
        return;
    FlagScope updating(updating_);
    // The partners are told before the listing, and the columns come after it because EnumColumns
    // clears the cached details of the rows just made. The watcher moves last.
    SynchPaths();
    Populate();
    if (ViewStyle() == vsReport)
        EnumColumns();
    WatchShownFolder();
}

void TekCustomShellListView::SynchPaths()
{
    if (!shown_)
        return;
    // A new root is passed as a root, so that the partners are rooted there too. Plain navigation
    // passes the folder's ID list and leaves their roots alone.
    if (rootWasSet_) {
        if (shellTreeView_)
            shellTreeView_->SetRoot(root_);
        if (shellComboBox_)
            shellComboBox_->SetRoot(root_);
    } else {
        // A copy keeps the list valid for both calls, whatever happens to shown_ meanwhile.
        TekPidl list = PidlClone(shown_->AbsoluteID());
        if (shellTreeView_)
            shellTreeView_->SetPathFromID(list);
        if (shellComboBox_)
            shellComboBox_->TreeUpdate(list);
    }
    // Holds for one change; the next navigation is passed on as a path again.
    rootWasSet_ = false;
}

bool TekCustomShellListView::MatchesMask(TekShellFolder *Folder) const
{
    // The extension is included whatever ShowExt says, so a mask such as "*.bmp" works while
    // extensions are hidden.
    const String name = Folder->DisplayName(seShow);
    size_t start = 0;
    // Splits the mask at semicolons. For "*.a;*.b" (7 characters) the first word ends at 3 and the
    // next starts at 4; no further semicolon puts the end at 7, so start becomes 8 and the loop
    // stops.
    while (start <= mask_.size()) {
        const size_t end = std::min(mask_.find(';', start), mask_.size());
        const String word = Trim(mask_.substr(start, end - start));
        // Empty words, as in "*.a;;*.b", are skipped, and spaces around a word do not count.
        if (!word.empty() && G_ValidateWildText(name, word, '?', '*'))
            return true;
        start = end + 1;
    }
    return false;
}

void TekCustomShellListView::Populate()
{
    if (!shown_)
        return;
    BusyCursor busy;
    // Whatever listing the folder throws (the program's OnAddFolder), the
    // list draws again.
    TDrawingHold held(HandleAllocated() ? WindowHandle() : nullptr);
    // The window has to forget its rows before they are freed.
    Items()->SetCount(0);
    FreeFolders();
    // A mask of nothing but semicolons and blanks counts as no mask; otherwise it would match no
    // file and hide them all.
    const bool anyMask = Trim(DelChars(mask_, ';')) != "";
    if (IShellFolder *folder = shown_->ShellFolder()) {
        TekComPtr<IEnumIDList> list;
        HWND owner = Application ? Application->Handle() : nullptr;
        // EnumObjects can return S_FALSE, a success code, without an enumerator when there is
        // nothing to list, so the test is for S_OK exactly.
        if (folder->EnumObjects(owner, ObjectTypesToEnumFlags(objectTypes_), list.Put()) == S_OK && list) {
            TekPidl child;
            ULONG fetched = 0;
            while (list->Next(1, child.Put(), &fetched) == S_OK && fetched == 1) {
                // A row's own folder interface is bound only when it is
                // entered: binding each of thousands of files costs more
                // than listing them.
                auto item = std::make_unique<TekShellFolder>(shown_.get(), child, nullptr);
                // Folders pass whatever the mask says, so navigation stays possible. The event
                // gets the result and may change it either way.
                bool canAdd = !anyMask || item->IsFolder() || MatchesMask(item.get());
                OnAddFolder(this, item.get(), canAdd);
                // A refused item is freed by its unique_ptr at the end of the pass; an accepted
                // one now belongs to folders_.
                if (canAdd)
                    folders_.push_back(item.release());
            }
        }
    }
    // Otherwise the rows keep the order in which the shell listed them.
    if (sorted_)
        SortShellFolders(folders_, true);
    // The count is set once folders_ is complete and sorted, because from here on the window may
    // ask for any index below it.
    Items()->SetCount(static_cast<int>(folders_.size()));
    // Drawing is allowed again before the repaint is requested.
    held.Release();
    if (HandleAllocated())
        InvalidateRect(WindowHandle(), nullptr, TRUE);
}

void TekCustomShellListView::ClearItems()
{
    Items()->SetCount(0);
    FreeFolders();
}

void TekCustomShellListView::Loaded()
{
    Inherited::Loaded();
    if (!shown_)
        CreateRoot();
    // Runs also when shown_ already existed, since changes made during loading were not listed.
    RootChanged();
    // During loading the setter only stored the value; calling it again creates the notifier now
    // that there is a folder to watch.
    SetAutoRefresh(autoRefresh_);
}

void TekCustomShellListView::CreateWnd()
{
    Inherited::CreateWnd();
    // The image lists belong to the window, so a recreated window has to be given them again.
    SendMessageA(WindowHandle(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(smallImages_));
    SendMessageA(WindowHandle(), LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(largeImages_));
    if (Loading(this) || Designing(this))
        return;
    // The folder shown stays across a new window (a new view style).
    if (!shown_)
        CreateRoot();
    // Lists the folder again, because DestroyWnd dropped the rows with the old window.
    RootChanged();
}

void TekCustomShellListView::DestroyWnd()
{
    // Only the rows are dropped here; shown_ stays so that CreateWnd can list the same folder.
    // When the control itself is going, the destructor frees the rows.
    if (!Destroying(this))
        ClearItems();
    Inherited::DestroyWnd();
}

// ---- rows ---------------------------------------------------------------------------------------

TekShellFolder *TekCustomShellListView::GetFolder(int Index) const
{
    // Gives nullptr for an index out of range, including the -1 of an empty selection, so callers
    // need just one test.
    return Index >= 0 && Index < static_cast<int>(folders_.size()) ? folders_[static_cast<size_t>(Index)] : nullptr;
}

TekShellFolder *TekCustomShellListView::SelectedFolder() const { return GetFolder(ItemIndex()); }

bool TekCustomShellListView::OwnerDataFetch(TListItem *Item, TItemRequests Request)
{
    TekShellFolder *folder = GetFolder(Item->Index());
    // The window can still ask for a row that is no longer there; false leaves the item unfilled.
    if (!folder)
        return false;
    Item->SetCaption(folder->DisplayName(showExt_));
    // The icon is looked up only when asked for. The large one is used in the icon view, the small
    // one in the other styles.
    if (Request.Contains(irImage))
        Item->SetImageIndex(folder->ImageIndex(ViewStyle() == vsIcon));
    if (ViewStyle() == vsReport && Columns()->Count() > 1) {
        const int count = Columns()->Count();
        // The texts are cached in the row, so drawing it again with the same columns does not
        // question the shell each time.
        folder->LoadColumnDetails(shown_.get(), HandleAllocated() ? WindowHandle() : nullptr, count);
        // Column 0 is the caption. With four columns, details 1 to 3 become subitems 0 to 2.
        for (int c = 1; c < count; ++c)
            Item->SubItems()->Add(folder->GetDetails(c));
    }
    return true;
}

int TekCustomShellListView::OwnerDataFind(TItemFind Find, const String &FindString, const TPoint &, void *,
                                          int StartIndex, TSearchDirection, bool Wrap)
{
    // Searches by position or data are not supported and find nothing.
    if (Find != ifExactString && Find != ifPartialString)
        return -1;
    const String wanted = Lower(FindString);
    const int count = FolderCount();
    // Finding the text at position 0 means the name starts with it. Both kinds of search match
    // this way, without regard to case and on the name as displayed.
    auto matches = [&](int i) { return Lower(folders_[static_cast<size_t>(i)]->DisplayName(showExt_)).rfind(wanted, 0) == 0; };
    for (int i = std::max(StartIndex, 0); i < count; ++i)
        if (matches(i))
            return i;
    // Continues with the rows before the start: from 5 of 8 rows the order is 5, 6, 7, then 0 to
    // 4.
    if (Wrap)
        for (int i = 0; i < std::min(StartIndex, count); ++i)
            if (matches(i))
                return i;
    return -1;
}

// ---- navigation ---------------------------------------------------------------------------------

void TekCustomShellListView::SetPathFromID(LPCITEMIDLIST List)
{
    // Refuses calls made while this list is telling its partners, which ends the round trip
    // between linked controls.
    if (updating_ || !List)
        return;
    // Already showing this folder: listing it again would cost time and lose the selection.
    if (shown_ && PidlSame(shown_->AbsoluteID(), List))
        return;
    TekPidl list = PidlClone(List); // List may belong to a row that goes now
    shown_ = CreateFolderFromID(list);
    // This is a move, not a new root, so the partners get the path.
    rootWasSet_ = false;
    RootChanged();
}

void TekCustomShellListView::TreeUpdate(LPCITEMIDLIST List) { SetPathFromID(List); }

void TekCustomShellListView::Back()
{
    // An empty ID list is the desktop, which has nothing above it.
    if (!shown_ || PidlItemCount(shown_->AbsoluteID()) == 0)
        return;
    TekPidl parent = PidlClone(shown_->AbsoluteID());
    // Cuts the last part off a copy: a list of three items becomes the two of its parent.
    PidlDropLast(parent);
    SetPathFromID(parent);
}

void TekCustomShellListView::Refresh()
{
    if (!shown_)
        return;
    // The selection is kept by position, not by name. If row 4 of rows 0 to 4 was selected and one
    // row has gone, nothing is selected afterwards.
    const int selected = ItemIndex();
    ClearSelection();
    TekPidl list = PidlClone(shown_->AbsoluteID());
    // Binds the folder anew from its ID list, so the listing does not rely on the old folder
    // object.
    shown_ = CreateFolderFromID(list);
    // The combo box lists the root's folders again at its next navigation.
    if (shellComboBox_)
        shellComboBox_->FoldersChanged();
    {
        // The partners already show this folder.
        FlagScope updating(updating_);
        // Calls Populate directly rather than RootChanged, which would tell the partners and move
        // the watcher for a folder that has not changed.
        Populate();
        if (ViewStyle() == vsReport)
            EnumColumns();
    }
    // Any row that is still there is selected again, the last one too.
    if (selected >= 0 && selected < Items()->Count())
        SetItemIndex(selected);
}

void TekCustomShellListView::OpenSelected(bool ByDoubleClick)
{
    TekShellFolder *folder = SelectedFolder();
    if (!folder)
        return;
    // A folder is entered inside this list for both a double click and the Enter key; the two
    // differ only for other items.
    if (folder->IsFolder()) {
        TekPidl list = PidlClone(folder->AbsoluteID());
        SetPathFromID(list);
    } else if (ByDoubleClick) {
        // A double click starts the file by path with the file's own folder as working directory.
        // Enter uses the item's default verb instead.
        const String path = folder->PathName();
        CallShellExecute(HandleAllocated() ? WindowHandle() : nullptr, String(), path, String(),
                         ExtractFileDir(path), SW_SHOW);
    } else {
        folder->ExecuteDefault();
    }
}

void TekCustomShellListView::DblClick()
{
    // Navigation comes before the inherited call, so an event handler run from there already sees
    // the new folder.
    if (autoNavigate_ && SelectedFolder())
        OpenSelected(true);
    Inherited::DblClick();
}

// Skips the navigation of the class above on purpose of its call: a double click here does not
// open anything by itself, while the keys still do.
void TsDlgShellListView::DblClick() { TsCustomListView::DblClick(); }

void TekCustomShellListView::KeyDown(Word &Key, TShiftState Shift)
{
    if (autoNavigate_) {
        switch (Key) {
        case VK_BACK:
            // While a name is being edited, Backspace belongs to the edit box.
            if (!IsEditing())
                Back();
            break;
        case VK_RETURN:
            if (Shift.Contains(ssAlt)) {
                if (TekShellFolder *folder = SelectedFolder())
                    InvokeVerb(folder, "properties");
                // Clears the key so that the inherited handler does not act on it as well.
                Key = 0;
            } else {
                OpenSelected(false);
            }
            break;
        case VK_F5:
            Refresh();
            break;
        default:
            break;
        }
    }
    Inherited::KeyDown(Key, Shift);
}

// ---- columns ------------------------------------------------------------------------------------

void TekCustomShellListView::EnumColumns()
{
    // Column widths are compared with those in the window, so a window is needed.
    if (!shown_ || !shown_->ShellFolder() || !HandleAllocated())
        return;
    // Set before the interfaces below are first asked for, since the folder may pass it to
    // CreateViewObject and keeps what it gets.
    shown_->ViewHandle = WindowHandle();
    // The shell gives column widths in characters, which are turned into pixels by the width of an
    // "X" in the list's font; 8 is used when it cannot be measured. At 7 pixels, 25 characters
    // make 175.
    int charWidth = 8;
    if (HDC dc = GetDC(nullptr)) {
        HGDIOBJ old = SelectObject(dc, Font()->Handle());
        SIZE size{};
        if (GetTextExtentPoint32A(dc, "X", 1, &size))
            charWidth = size.cx;
        // The font must not stay selected in a DC that is given back.
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    // Ordered by the shell's format values: 0 left, 1 right, 2 centered. Other values fall back to
    // left.
    static const TAlignment alignments[] = {taLeftJustify, taRightJustify, taCenter};
    struct TColumnLook {
        String Caption;
        TAlignment Alignment;
        int Width;
    };
    std::vector<TColumnLook> wanted;
    auto add = [&](const String &Caption, int Format, UINT Chars) {
        wanted.push_back({Caption, alignments[Format >= 0 && Format <= 2 ? Format : 0],
                          static_cast<int>(Chars) * charWidth});
    };
    SHELLDETAILS sd{};
    if (IShellFolder2 *folder2 = shown_->GetShellFolder2()) {
        bool seenDefault = false;
        // A null ID list asks for the column's heading instead of an item's text. The limit of 64
        // ends the loop even for a folder that never reports a last column.
        for (UINT c = 0; c < 64 && SUCCEEDED(folder2->GetDetailsOf(nullptr, c, &sd)); ++c) {
            SHCOLSTATEF state = 0;
            // Takes columns up to the first one that is off by default after one that was on: on,
            // on, off, on gives two columns. They stay consecutive, so the index of a list column
            // is also the shell's index used by LoadColumnDetails.
            const bool onByDefault =
                SUCCEEDED(folder2->GetDefaultColumnState(c, &state)) && (state & SHCOLSTATE_ONBYDEFAULT);
            String caption = StrRetToText(sd.str, nullptr);
            if (onByDefault)
                seenDefault = true;
            else if (seenDefault)
                break;
            add(caption, sd.fmt & LVCFMT_JUSTIFYMASK, static_cast<UINT>(std::max(sd.cxChar, 1)));
        }
    } else if (IShellDetails *details = shown_->GetShellDetails()) {
        for (UINT c = 0; c < 64 && SUCCEEDED(details->GetDetailsOf(nullptr, c, &sd)); ++c) {
            String caption = StrRetToText(sd.str, nullptr);
            // A repeated heading is taken as the end of the real columns.
            if (std::any_of(wanted.begin(), wanted.end(), [&](const TColumnLook &w) { return w.Caption == caption; }))
                break;
            add(caption, sd.fmt & LVCFMT_JUSTIFYMASK, static_cast<UINT>(std::max(sd.cxChar, 1)));
        }
    } else if (shown_->Properties().Contains(fpFileSystem)) {
        // Same order as the texts LoadColumnDetails reads from the file system: size is detail 1,
        // type 2 and modified 3.
        add("Name", 0, 25);
        add("Size", 1, 10);
        add("Type", 0, 10);
        add("Modified", 0, 14);
    } else {
        add("Name", 0, 25);
    }
    // A folder of the kind shown before has the same columns: they stay as
    // they are (built again, each change of a column would make the list
    // view lay out and repaint its rows anew, which costs as much as
    // listing a folder of thousands of files).
    // A column the user has sized shows another width: it is built again
    // at its first width, as always.
    TListColumns *columns = Columns();
    bool same = columns->Count() == static_cast<int>(wanted.size());
    for (int k = 0; same && k < columns->Count(); ++k) {
        const TListColumn *c = columns->Items(k);
        const TColumnLook &w = wanted[static_cast<std::size_t>(k)];
        // The width is read from the window, since that is where a user's resizing takes effect.
        same = c->Caption() == w.Caption && c->Alignment() == w.Alignment &&
               SendMessageA(WindowHandle(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(k), 0) == w.Width;
    }
    if (same)
        return;
    columns->BeginUpdate();
    try {
        columns->Clear();
        for (const TColumnLook &w : wanted) {
            TListColumn *c = columns->Add();
            c->SetCaption(w.Caption);
            c->SetAlignment(w.Alignment);
            c->SetWidth(w.Width);
        }
    } catch (...) {
        // Ends the update before passing the exception on; otherwise the columns would stay in
        // their updating state.
        columns->EndUpdate();
        throw;
    }
    columns->EndUpdate();
    // The rows' details follow the new columns.
    for (TekShellFolder *folder : folders_)
        folder->Details()->Clear();
}

// ---- renaming and new folders -------------------------------------------------------------------

void TekCustomShellListView::EditText()
{
    if (HandleAllocated() && ItemIndex() >= 0) {
        // The list view edits a label only while it has the focus.
        SetFocus();
        SendMessageA(WindowHandle(), LVM_EDITLABELA, static_cast<WPARAM>(ItemIndex()), 0);
    }
}

void TekCustomShellListView::Edit(const LVITEMA &Item)
{
    TekShellFolder *folder = GetFolder(Item.iItem);
    // A null text means the edit was cancelled. An empty one is ignored too, so the old name
    // stays.
    if (!folder || !Item.pszText || !*Item.pszText)
        return;
    try {
        folder->Rename(TextToWide(Item.pszText));
    } catch (...) {
        // The edit ends inside the window's own handling: the failure is
        // shown, the old name stays.
        if (Application)
            Application->HandleException(this, std::current_exception());
    }
    // The row's text comes from its folder, so a redraw shows the new name after success and the
    // old one after a refusal or failure.
    if (HandleAllocated())
        SendMessageA(WindowHandle(), LVM_REDRAWITEMS, static_cast<WPARAM>(Item.iItem), Item.iItem);
}

void TekCustomShellListView::MakeNewFolder()
{
    if (!shown_)
        return;
    const bool watched = autoRefresh_;
    // Stops the watcher, so that creating the folder does not set off a second refresh in the
    // middle of these steps.
    SetAutoRefresh(false);
    TDrawingHold held(HandleAllocated() ? WindowHandle() : nullptr);
    const String dir = NormalDir(shown_->PathName());
    String name = "New Folder";
    // Tries "New Folder", then "New Folder(2)", "New Folder(3)" and so on until a name is free.
    for (int n = 2; DirExists(dir + name) && n < INT32_MAX; ++n)
        name = "New Folder(" + IntToStr(n) + ")";
    CreateDirectoryA((dir + name).c_str(), nullptr);
    Refresh();
    if (CanFocus())
        SetFocus();
    int found = -1;
    // The new row is searched by name because sorting decides its position. None is found if the
    // folder could not be created or the listing left it out, and then no edit starts.
    for (int i = 0; i < FolderCount() && found < 0; ++i)
        if (folders_[static_cast<size_t>(i)]->DisplayName(seShow) == name)
            found = i;
    if (found >= 0) {
        SetItemIndex(found);
        Items()->Item(found)->MakeVisible(false);
    }
    // Drawing has to be on again before the label editor opens.
    held.Release();
    if (HandleAllocated())
        InvalidateRect(WindowHandle(), nullptr, TRUE);
    if (found >= 0)
        EditText();
    // Watching goes back to what it was.
    SetAutoRefresh(watched);
}

// ---- watching -----------------------------------------------------------------------------------

void TekCustomShellListView::WatchShownFolder()
{
    // Does nothing while auto refresh is off, as there is no notifier then.
    if (notifier_ && shown_)
        notifier_->SetRoot(shown_->PathName());
}

void TekCustomShellListView::SetAutoRefresh(bool Value)
{
    // Stored even when nothing else can be done yet; Loaded applies it later.
    autoRefresh_ = Value;
    if (Loading(this) || Designing(this) || !shown_)
        return;
    if (!Value) {
        FreeAndNil(notifier_);
        return;
    }
    if (!notifier_) {
        notifier_ = new TekShellChangeNotifier(this);
        // Watches the shown folder itself and not the folders below it, whose content is not
        // listed here.
        notifier_->SetWatchSubTree(false);
        notifier_->SetRoot(shown_->PathName());
        // Attached after the folder is set, so the setup above cannot call Refresh.
        notifier_->SetOnChange(TekShellChangeEvent(this, &TekCustomShellListView::Refresh));
    } else {
        WatchShownFolder();
    }
}

void TekCustomShellListView::SetSorted(bool Value)
{
    if (sorted_ == Value)
        return;
    sorted_ = Value;
    if (!Loading(this) && shown_) {
        // Just the rows are listed again: neither the folder nor the columns change, so the
        // partners are not told. Turning sorting off needs the new listing as well, to get the
        // shell's order back.
        FlagScope updating(updating_);
        Populate();
    }
}

void TekCustomShellListView::SetMask(const String &Value)
{
    if (mask_ == Value)
        return;
    mask_ = Value;
    if (!Loading(this) && shown_) {
        FlagScope updating(updating_);
        // Filters by listing the folder again, since rows the old mask refused were not kept.
        Populate();
    }
}

void TekCustomShellListView::SetShowExt(TekShowExtension Value)
{
    if (showExt_ == Value)
        return;
    showExt_ = Value;
    // Names are read from the rows while drawing, so a repaint is enough. The order and the mask
    // do not depend on this setting.
    if (HandleAllocated())
        InvalidateRect(WindowHandle(), nullptr, TRUE);
}

// ---- context menu and verbs ---------------------------------------------------------------------

void TekCustomShellListView::DoContextPopup(TPoint MousePos, bool &Handled)
{
    if (autoContextMenus_ && SelectedFolder()) {
        TPoint at = MousePos;
        // A position of (-1, -1) means the menu was called from the keyboard. It then opens at the
        // lower left corner of the selected row.
        if (at.X == -1 && at.Y == -1) {
            const TRect r = Items()->Item(ItemIndex())->DisplayRect();
            at = TPoint{r.Left, r.Bottom};
        }
        InvokeContextMenu(this, SelectedFolder(), at.X, at.Y);
        // Tells the inherited handler that a menu has already been shown.
        Handled = true;
    }
    Inherited::DoContextPopup(MousePos, Handled);
}

void TekCustomShellListView::ExecuteCommand(const String &Verb, bool &Handled)
{
    // Renaming is done by editing the label in place, so the command is marked as handled and the
    // shell does not run it.
    if (SameText(Verb, "rename")) {
        EditText();
        Handled = true;
    } else if (SameText(Verb, "open") && SelectedFolder()) {
        // Handled stays false: the shell still opens the item, with the item's folder as current
        // directory. The former directory is kept for CommandCompleted.
        savedDir_ = GetCurrentDir();
        SetCurrentDir(ExtractFileDir(SelectedFolder()->PathName()));
    }
}

void TekCustomShellListView::CommandCompleted(const String &Verb, bool Succeeded)
{
    if (!Succeeded)
        return;
    // These commands change what the folder holds, so it is listed again whether or not a watcher
    // is running.
    if (SameText(Verb, "delete") || SameText(Verb, "paste"))
        Refresh();
    else if (SameText(Verb, "open"))
        SetCurrentDir(savedDir_);
}

void TekCustomShellListView::WndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_INITMENUPOPUP:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_MENUCHAR:
        // The shell draws and measures the items of its own menu.
        if (IContextMenu2 *menu = TrackedContextMenu()) {
            // WM_DRAWITEM is held back while the list is being updated; the other menu messages
            // are forwarded regardless.
            if (Message.Msg != WM_DRAWITEM || !updating_)
                menu->HandleMenuMsg(Message.Msg, Message.WParam, Message.LParam);
            Message.Result = 0;
        }
        // The message goes on to the inherited procedure even after the menu has had it.
        break;
    default:
        break;
    }
    Inherited::WndProc(Message);
}

// ---- links --------------------------------------------------------------------------------------

void TekCustomShellListView::SetShellTreeView(TekCustomShellTreeView *Value)
{
    // The partner's getter and setter go along so that the link can be handled from both ends. The
    // destructor passes nullptr here to undo it.
    ekShellDetail::LinkShellPartner(this, shellTreeView_, Value, &TekCustomShellTreeView::ShellListView,
                                    &TekCustomShellTreeView::SetShellListView, root_);
}

void TekCustomShellListView::SetShellComboBox(TekCustomShellComboBox *Value)
{
    ekShellDetail::LinkShellPartner(this, shellComboBox_, Value, &TekCustomShellComboBox::ShellListView,
                                    &TekCustomShellComboBox::SetShellListView, root_);
}

void TekCustomShellListView::Notification(TComponent *AComponent, TOperation Operation)
{
    Inherited::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // The pointers are cleared directly, not through the setters, because the component is being
    // destroyed and must not be called any more.
    if (AComponent == shellTreeView_)
        shellTreeView_ = nullptr;
    if (AComponent == shellComboBox_)
        shellComboBox_ = nullptr;
    // Covers a notifier destroyed from elsewhere; the next SetAutoRefresh(true) then creates a new
    // one.
    if (AComponent == notifier_)
        notifier_ = nullptr;
}

// ---- published ----------------------------------------------------------------------------------

static const auto RegisteredCustomShellListView =
    RegisterClassInfo<TekCustomShellListView, TsCustomListView>("TekCustomShellListView")
        .Bool("AutoContextMenus", &TekCustomShellListView::AutoContextMenus,
              &TekCustomShellListView::SetAutoContextMenus, true)
        .Bool("AutoRefresh", &TekCustomShellListView::AutoRefresh, &TekCustomShellListView::SetAutoRefresh, false)
        .Bool("AutoNavigate", &TekCustomShellListView::AutoNavigate, &TekCustomShellListView::SetAutoNavigate, true)
        .Set("ObjectTypes", &TekCustomShellListView::ObjectTypes, &TekCustomShellListView::SetObjectTypes,
             TekShellObjectTypes{otFolders, otNonFolders})
        .String("Root", &TekCustomShellListView::Root, &TekCustomShellListView::SetRoot)
        .Object("ShellTreeView", &TekCustomShellListView::ShellTreeView, &TekCustomShellListView::SetShellTreeView)
        .Object("ShellComboBox", &TekCustomShellListView::ShellComboBox, &TekCustomShellListView::SetShellComboBox)
        .Bool("Sorted", &TekCustomShellListView::Sorted, &TekCustomShellListView::SetSorted, true)
        .Enum("ShowExt", &TekCustomShellListView::ShowExt, &TekCustomShellListView::SetShowExt, seSystem)
        .String("Mask", &TekCustomShellListView::Mask, &TekCustomShellListView::SetMask)
        .Event("OnAddFolder", &TekCustomShellListView::OnAddFolder);
// Objects in one source file are initialized in the order written, so the base class above is
// registered before the two classes that name it.
static const auto RegisteredShellListView =
    RegisterClassInfo<TsShellListView, TekCustomShellListView>("TsShellListView");
static const auto RegisteredDlgShellListView =
    RegisterClassInfo<TsDlgShellListView, TekCustomShellListView>("TsDlgShellListView");
