// ekShellCtrls: the shell namespace behind the library's shell controls. Item-id
// lists on the shell allocator, the namespace item TekShellFolder, the desktop
// item, root names and paths, display names with the extension rule,
// attributes, detail columns, renaming, the shell's context menu and verbs,
// sorting and the wildcard matcher; and the shell tree view built on them.
//
// Every item-id list this unit hands out is owned by a TekPidl and every
// interface by a TekComPtr, so nothing the shell allocates outlives its owner.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Classes.h"
#include "ekShellCtrls_Notify.h"
#include "sConst.h"
#include "sTreeView.h"

class TWinControl;
class TekCustomShellComboBox;
class TekCustomShellListView;

// ---- COM interfaces -------------------------------------------------------------------------

// One reference to a COM interface, released when the pointer goes.
template <typename I> class TekComPtr {
public:
    TekComPtr() = default;
    // Takes a new reference to Ptr (nullptr allowed).
    static TekComPtr Share(I *Ptr)
    {
        TekComPtr p;
        p.ptr_ = Ptr;
        if (Ptr)
            Ptr->AddRef();
        return p;
    }
    TekComPtr(const TekComPtr &Other) : ptr_(Other.ptr_)
    {
        if (ptr_)
            ptr_->AddRef();
    }
    TekComPtr(TekComPtr &&Other) noexcept : ptr_(Other.ptr_) { Other.ptr_ = nullptr; }
    TekComPtr &operator=(TekComPtr Other) noexcept
    {
        std::swap(ptr_, Other.ptr_);
        return *this;
    }
    ~TekComPtr() { Reset(); }

    I *Get() const { return ptr_; }
    I *operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void Reset()
    {
        if (ptr_) {
            I *p = ptr_;
            ptr_ = nullptr;
            p->Release();
        }
    }
    // The address for an out parameter; whatever was held is released first.
    I **Put()
    {
        Reset();
        return &ptr_;
    }
    void **PutVoid() { return reinterpret_cast<void **>(Put()); }
    // Asks for the interface through Ask (a call that fills the void** it is
    // given and answers an HRESULT) and holds the answer only when the call
    // succeeded: a failing call may leave anything in its out parameter,
    // which is neither kept nor released, and what was held stays. True when
    // the answer was taken.
    template <typename F> bool TakeFrom(F Ask)
    {
        void *object = nullptr;
        if (FAILED(Ask(&object)) || !object)
            return false;
        TekComPtr got;
        got.ptr_ = static_cast<I *>(object);
        *this = std::move(got);
        return true;
    }

private:
    I *ptr_ = nullptr;
};

// ---- Item-id lists ----------------------------------------------------------------------------

// Frees a list through the shell allocator (nothing for nullptr).
void DisposePIDL(LPITEMIDLIST List);

// An item-id list on the shell allocator, owned: freed with DisposePIDL.
class TekPidl {
public:
    TekPidl() = default;
    explicit TekPidl(LPITEMIDLIST List) : list_(List) {} // adopts List
    TekPidl(TekPidl &&Other) noexcept : list_(Other.Release()) {}
    TekPidl &operator=(TekPidl &&Other) noexcept
    {
        if (this != &Other)
            Reset(Other.Release());
        return *this;
    }
    TekPidl(const TekPidl &) = delete;
    TekPidl &operator=(const TekPidl &) = delete;
    ~TekPidl() { DisposePIDL(list_); }

    LPITEMIDLIST Get() const { return list_; }
    operator LPITEMIDLIST() const { return list_; }
    explicit operator bool() const { return list_ != nullptr; }
    LPITEMIDLIST Release()
    {
        LPITEMIDLIST l = list_;
        list_ = nullptr;
        return l;
    }
    void Reset(LPITEMIDLIST List = nullptr)
    {
        if (List != list_) {
            DisposePIDL(list_);
            list_ = List;
        }
    }
    // The address for an out parameter; whatever was held is freed first.
    LPITEMIDLIST *Put()
    {
        Reset();
        return &list_;
    }

private:
    LPITEMIDLIST list_ = nullptr;
};

// A zero-filled block of Size bytes from the shell allocator, nullptr when the
// allocator fails.
LPITEMIDLIST PidlAlloc(size_t Size);
// The item after Item (Item's byte count further on).
LPITEMIDLIST PidlNext(LPCITEMIDLIST Item);
// Cuts the last item off List in place (nothing for nullptr or an empty list).
void PidlDropLast(LPITEMIDLIST List);
int PidlItemCount(LPCITEMIDLIST List);
// The byte size including the 2-byte terminator; 0 for nullptr.
size_t PidlByteSize(LPCITEMIDLIST List);
TekPidl PidlClone(LPCITEMIDLIST List);
// List1 (which may be nullptr) without its terminator, followed by List2.
TekPidl PidlJoin(LPCITEMIDLIST List1, LPCITEMIDLIST List2);
// A copy of the last item of List (an empty list for an empty one).
TekPidl PidlLastItem(LPCITEMIDLIST List);
// Copies of the ancestors of List, from the desktop (the empty list) down to
// List's parent.
std::vector<TekPidl> PidlExplode(LPCITEMIDLIST List);
// True when the desktop sees List1 and List2 as the same item.
bool PidlSame(LPCITEMIDLIST List1, LPCITEMIDLIST List2);

// ---- Types of the shell controls --------------------------------------------------------------

enum TekRootFolder {
    rfDesktop, rfMyComputer, rfNetwork, rfRecycleBin, rfAppData, rfCommonDesktopDirectory,
    rfCommonPrograms, rfCommonStartMenu, rfCommonStartup, rfControlPanel, rfDesktopDirectory,
    rfFavorites, rfFonts, rfInternet, rfPersonal, rfPrinters, rfPrintHood, rfPrograms, rfRecent,
    rfSendTo, rfStartMenu, rfStartup, rfTemplates
};

enum TekShellObjectType { otFolders, otNonFolders, otHidden };
using TekShellObjectTypes = TSet<TekShellObjectType>;
enum TekShowExtension { seSystem, seShow, seHide };
enum TekShellFolderCapability {
    fcCanCopy, fcCanDelete, fcCanLink, fcCanMove, fcCanRename, fcDropTarget, fcHasPropSheet
};
using TekShellFolderCapabilities = TSet<TekShellFolderCapability>;
enum TekShellFolderProperty {
    fpCut, fpIsLink, fpReadOnly, fpShared, fpFileSystem, fpFileSystemAncestor, fpRemovable, fpValidate
};
using TekShellFolderProperties = TSet<TekShellFolderProperty>;

class TekShellFolder;
using TekAddFolderEvent = TEvent<void(TObject *Sender, TekShellFolder *AFolder, bool &CanAdd)>;
using TekGetImageIndexEvent = TEvent<void(TObject *Sender, int Index, int &ImageIndex)>;

// Offered by a control that wants to take part in the verbs chosen from the
// shell's context menu of one of its items.
class IekShellCommandVerb {
public:
    virtual ~IekShellCommandVerb() = default;
    // Called before the shell runs Verb; Handled true keeps the shell out.
    virtual void ExecuteCommand(const String &Verb, bool &Handled) = 0;
    // Called after the shell ran Verb (or the control handled it).
    virtual void CommandCompleted(const String &Verb, bool Succeeded) = 0;
};

// ---- The namespace item -----------------------------------------------------------------------

class TekShellFolder : public TObject {
public:
    DECLARE_CLASSNAME(TekShellFolder)
    // ID is copied. A nullptr Parent means the desktop item (DesktopFolder())
    // once the desktop item exists. ShellFolder is the item as a folder
    // (nullptr for items that are no folders); a reference is taken.
    TekShellFolder(TekShellFolder *Parent, LPCITEMIDLIST ID, IShellFolder *ShellFolder);
    ~TekShellFolder() override;

    TekShellFolder *Parent() const { return parent_; }
    LPITEMIDLIST RelativeID() const { return relativeID_.Get(); }
    LPITEMIDLIST AbsoluteID() const { return absoluteID_.Get(); }
    IShellFolder *ShellFolder() const { return shellFolder_.Get(); }
    // Number of ancestors of the parent: 0 for children of the desktop.
    int Level() const { return level_; }
    // Handed to the detail interfaces.
    HWND ViewHandle = nullptr;
    TStringList *Details() const { return details_.get(); }

    // The parent's folder, or the desktop's when there is no parent.
    IShellFolder *ParentShellFolder() const;
    // The full parsing name: a path for file-system items.
    String PathName() const;
    String DisplayName(TekShowExtension ShowExt = seSystem) const;
    int ImageIndex(bool Large) const;

    bool SubFolders() const;
    TekShellFolderProperties Properties() const;
    TekShellFolderCapabilities Capabilities() const;
    // Name decides the ".zip" rule when OpenZipFiles is false; an empty Name
    // means the item's own PathName.
    bool IsFolder(const String &Name = String(), bool OpenZipFiles = true) const;
    bool IsFile(const String &Name = String(), bool OpenZipFiles = true) const;
    bool IsFileFolder() const;
    bool IsReadOnly() const;

    // Renames the item through its parent folder; false when the item cannot
    // be renamed. A refusal of the shell raises "Rename to %s failed".
    bool Rename(const std::wstring &NewName);
    // Runs the item's default verb (through ShellRunHook when it is set).
    bool ExecuteDefault();

    // The interface the details come from: the folder's IShellFolder2 when it
    // has one, else its IShellDetails, else nullptr.
    IUnknown *GetDetailInterface();
    IShellDetails *GetShellDetails();
    IShellFolder2 *GetShellFolder2();
    // Fills Details with columns 1 .. ColumnCount of this item as RootFolder
    // (the folder that lists it) describes them; without a RootFolder or its
    // detail interfaces, from the file system: size, extension, modified, attributes.
    void LoadColumnDetails(TekShellFolder *RootFolder, HWND Handle, int ColumnCount);
    String GetDetails(int Index) const;
    void SetDetails(int Index, const String &Text);

private:
    TekShellFolder *parent_ = nullptr;
    TekPidl relativeID_;
    TekPidl absoluteID_;
    TekComPtr<IShellFolder> shellFolder_;
    TekComPtr<IShellFolder2> shellFolder2_;
    TekComPtr<IShellDetails> shellDetails_;
    bool detailsAsked_ = false;
    int level_ = 0;
    std::unique_ptr<TStringList> details_;

    SFGAOF Attributes(SFGAOF Mask) const;
};

// ---- Unit routines ----------------------------------------------------------------------------

// The desktop item. The unit starts (OLE, the desktop item) on first use and
// ends when the program ends.
TekShellFolder *DesktopFolder();
// SHGetDesktopFolder; a failure raises the system's error.
TekComPtr<IShellFolder> GetDesktopShellFolder();
// Index of a root name ("rfDesktop", ignoring case), -1 when Name is none.
int RootFolderValue(const String &Name);
// The special-folder identifier (CSIDL) of a root.
int RootFolderCSIDL(TekRootFolder Root);
// The system image-list index of an item: small unless Large, open when Open.
int ShellImageIndex(LPCITEMIDLIST List, bool Large, bool Open);
DWORD ObjectTypesToEnumFlags(TekShellObjectTypes Types);
// True when Folder lists at least one item of Flags (no critical-error boxes
// while it looks, so an empty removable drive does not prompt).
bool HasChildItems(IShellFolder *Folder, DWORD Flags);
// The item List of Parent as a folder, nullptr when it is none: Parent's
// bound object, else its UI object and then its view object (the later
// answer wins), else the desktop's bound object. Only a call that succeeds
// gives an answer; a failing one never replaces or releases another's.
TekComPtr<IShellFolder> GetShellFolderOf(IShellFolder *Parent, LPCITEMIDLIST List, HWND Wnd = nullptr);
// A new item for an absolute list, under the desktop item.
std::unique_ptr<TekShellFolder> CreateFolderFromID(LPCITEMIDLIST AbsoluteList);
// The item of a Root setting (a root name or a path; "C:" counts as "C:\").
// When it cannot be resolved, Root is set back to OldRoot and "Error Setting
// Path" is raised.
std::unique_ptr<TekShellFolder> ResolveRootFolder(const TekRoot &OldRoot, TekRoot &Root);
// The name Folder gives List with Flags, under the extension rule ShowExt.
String ShellDisplayName(IShellFolder *Folder, LPCITEMIDLIST List, DWORD Flags,
                        TekShowExtension ShowExt);
// The text of a STRRET; a wide text the shell allocated is freed and cleared.
String StrRetToText(STRRET &Str, LPCITEMIDLIST List);
TekShellFolderCapabilities AttrsToCapabilities(SFGAOF Attrs);
TekShellFolderProperties AttrsToProperties(SFGAOF Attrs);
// Shows the shell's context menu of Item at (X, Y) of Owner's client area
// and runs the chosen command; Owner takes part when it offers
// IekShellCommandVerb.
void InvokeContextMenu(TWinControl *Owner, TekShellFolder *Item, int X, int Y);
// Runs Verb ("open", "properties", "copy", ...) on Item without a menu
// (through ShellRunHook when it is set).
bool InvokeVerb(TekShellFolder *Item, const String &Verb);
// The seam through which the shell runs an item without a menu: its default
// verb (Verb empty) or a named one; the answer is the call's. Tests set it so
// that nothing is started and no window is left behind; the program leaves
// it empty and the shell runs the item.
using TShellRunHook = std::function<bool(TekShellFolder *Item, const String &Verb)>;
extern TShellRunHook ShellRunHook;
// The IContextMenu2 of the shell context menu being tracked, or nullptr; a
// control hands it the owner-drawn menu messages while the menu is open.
IContextMenu2 *TrackedContextMenu();
// Tracks a popup menu and answers the chosen command (0 for none); the
// default is TrackPopupMenu. Tests replace it so no menu waits for a hand.
using TekTrackMenuHook = std::function<int(HMENU Menu, UINT Flags, int X, int Y, HWND Owner)>;
extern TekTrackMenuHook TrackContextMenuHook;
[[noreturn]] void RaiseFolderDetailsError(const String &Name, DWORD Code);

// Text conversions at the edge of the shell's wide interfaces (ANSI code page).
String WideToText(const wchar_t *Wide);
std::wstring TextToWide(const String &Text);

namespace ekShellDetail {
// The desktop item when the unit has started, nullptr while it starts.
TekShellFolder *StartedDesktop();
} // namespace ekShellDetail

// ---- Sorting ----------------------------------------------------------------------------------

// Folder's own order of two of its items: the low 16 bits of CompareIDs, signed.
int ShellCompareIDs(IShellFolder *Folder, LPCITEMIDLIST List1, LPCITEMIDLIST List2);
// Sorts items of one folder: folders first when FoldersFirst, then in the
// order of their parent folder.
void SortShellFolders(std::vector<TekShellFolder *> &Items, bool FoldersFirst);

// ---- Wildcards --------------------------------------------------------------------------------

// Text against Mask: AnyChar matches one character, Wildcard any run including
// none; letters compare without case (a-z as A-Z, 0xE0-0xFF as 0xC0-0xDF).
bool G_ValidateWildText(const String &Text, const String &Mask, char AnyChar = '?',
                        char Wildcard = '*');
// 1-based position of Ch in S from Start on, 0 when absent.
int G_CharPos(char Ch, const String &S, int Start = 1);
// Two texts of equal length compared from the end, AnyChar matching anything.
bool G_ValidateMask(const String &Text, const String &Mask, char AnyChar = '?');

// ---- The shell tree view ----------------------------------------------------------------------

// The shell namespace below a root (a root name or a path) as a skinned tree
// whose nodes fill when they are first expanded. Each node's Data is its
// TekShellFolder, owned by the tree.
class TekCustomShellTreeView : public TsTreeView, public IekShellCommandVerb {
    using Inherited = TsTreeView;

public:
    DECLARE_CLASSNAME(TekCustomShellTreeView)
    explicit TekCustomShellTreeView(TComponent *AOwner);
    ~TekCustomShellTreeView() override;

    // ---- published
    const TekRoot &Root() const { return root_; }
    // A root that cannot be resolved raises "Error Setting Path" when the
    // tree has none yet; otherwise the tree keeps its root and Root reads
    // back the old value.
    void SetRoot(const TekRoot &Value);
    TekShellObjectTypes ObjectTypes() const { return objectTypes_; }
    virtual void SetObjectTypes(TekShellObjectTypes Value);
    bool UseShellImages() const { return useShellImages_; }
    void SetUseShellImages(bool Value);
    bool AutoContextMenus() const { return autoContextMenus_; }
    void SetAutoContextMenus(bool Value) { autoContextMenus_ = Value; }
    // Watches the selected folder and refreshes its node when it changes.
    bool AutoRefresh() const { return autoRefresh_; }
    void SetAutoRefresh(bool Value);
    TekShowExtension ShowExt() const { return showExt_; }
    void SetShowExt(TekShowExtension Value) { showExt_ = Value; }
    // The linked combo box and list view follow the tree's selection and
    // lead it; each takes the tree's Root when it is linked.
    TekCustomShellComboBox *ShellComboBox() const { return shellComboBox_; }
    void SetShellComboBox(TekCustomShellComboBox *Value);
    TekCustomShellListView *ShellListView() const { return shellListView_; }
    void SetShellListView(TekCustomShellListView *Value);
    TekAddFolderEvent OnAddFolder;

    // ---- navigation
    // The full path of the selected item ("" without a selection).
    String Path() const;
    // Selects the item of a path, expanding its ancestors; a path the shell
    // cannot parse raises "Error Setting Path".
    void SetPath(const String &Value);
    void SetPathFromID(LPCITEMIDLIST List);
    TekShellFolder *SelectedFolder() const;
    // The item of the Index-th node.
    TekShellFolder *GetFolder(int Index) const;
    // The root's item (nullptr before the root is built).
    TekShellFolder *RootFolder() const { return rootFolder_.get(); }
    // The last node from StartNode on (StartNode and its descendants) whose
    // item is List, nullptr when none.
    TTreeNode *FolderExists(LPCITEMIDLIST List, TTreeNode *StartNode) const;
    TTreeNode *NodeFromAbsoluteID(TTreeNode *StartNode, LPCITEMIDLIST List) const;
    // The child of ParentNode whose item's relative list is List.
    TTreeNode *NodeFromRelativeID(TTreeNode *ParentNode, LPCITEMIDLIST List) const;
    // Builds Node again from its folder, keeping what was expanded and
    // selected. A selection inside Node moves once, straight to the fresh
    // copy of its folder (to the nearest folder above it that is still
    // there when it is gone), before the old node goes; the tree reports
    // only that one change.
    void Refresh(TTreeNode *Node);
    // Builds again now the folders that hold a folder renamed in place
    // (otherwise done once the rename's posted message arrives).
    void RefreshRenamed();
    void RefreshEvent();
    void RootChanged();
    void ClearItems();
    bool GetUpdating() const { return updating_; }
    // The watcher of the selected folder while AutoRefresh is on.
    TekShellChangeNotifier *Notifier() const { return notifier_; }

    // ---- verbs of the shell's context menu
    void ExecuteCommand(const String &Verb, bool &Handled) override;
    void CommandCompleted(const String &Verb, bool Succeeded) override;

    void Loaded() override;
    void WndProc(TMessage &Message) override;
    bool CanChange(TTreeNode *Node) override;
    bool CanExpand(TTreeNode *Node) override;
    void Edit(const TVITEMA &Item) override;
    void Delete(TTreeNode *Node) override;
    void GetImageIndex(TTreeNode *Node) override;
    void GetSelectedIndex(TTreeNode *Node) override;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    void DoContextPopup(TPoint MousePos, bool &Handled) override;
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void CreateRoot();

private:
    // The linked combo box and list view show List.
    void UpdatePartners(LPCITEMIDLIST List);
    void InitNode(TTreeNode *Node, LPCITEMIDLIST List, TTreeNode *ParentNode);
    void PopulateNode(TTreeNode *Node);
    void SetNodeImages(TTreeNode *Node, TekShellFolder *Item);
    // The image list the window should have: the Images list, else the
    // system's small icons with UseShellImages, else none.
    HIMAGELIST WantedImageList() const;
    void ApplyShellImages();
    // Points the watcher at the folder of Node (the root without one).
    void WatchNode(TTreeNode *Node);
    // The node of List inside Fresh (Fresh and its descendants), else of
    // the nearest folder above List there; Fresh itself at last.
    TTreeNode *NearestNode(LPCITEMIDLIST List, TTreeNode *Fresh) const;

    TekRoot root_ = "rfDesktop";
    TekRoot previousRoot_;
    std::unique_ptr<TekShellFolder> rootFolder_;
    TekShellObjectTypes objectTypes_ = {otFolders};
    HIMAGELIST systemImages_ = nullptr;
    bool useShellImages_ = true;
    bool autoContextMenus_ = true;
    bool autoRefresh_ = false;
    TekShowExtension showExt_ = seSystem;
    bool updating_ = false;
    bool rootBuilding_ = false;
    bool imageGuard_ = false;
    TekShellChangeNotifier *notifier_ = nullptr; // a sub-component
    String savedDir_;
    // The folders that hold a folder renamed in place, to be built again.
    std::vector<TekPidl> renamedIn_;
    TekCustomShellComboBox *shellComboBox_ = nullptr;
    TekCustomShellListView *shellListView_ = nullptr;
};

class TsShellTreeView : public TekCustomShellTreeView {
public:
    DECLARE_CLASSNAME(TsShellTreeView)
    using TekCustomShellTreeView::TekCustomShellTreeView;
};

// The combo box and the list view that link with the tree.
#include "ekShellCtrls_Combo.h"
#include "ekShellCtrls_List.h"
