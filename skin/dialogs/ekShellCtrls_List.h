// ekShellCtrls: the shell list view. The contents of one shell folder in a
// skinned list view in owner-data mode: the list keeps one TekShellFolder per
// row and the window fetches names, icons and details only for the rows it
// shows. Wildcard filtering, folders first, navigation by double click and
// keys, renaming in place, new folders and the shell's context menu; linked
// with a shell tree and a shell combo box, it follows them and they follow it.
#pragma once
#include "ekShellCtrls.h"
#include "sListView.h"

class TekCustomShellComboBox;

class TekCustomShellListView : public TsCustomListView, public IekShellCommandVerb {
    using Inherited = TsCustomListView;

public:
    DECLARE_CLASSNAME(TekCustomShellListView)
    explicit TekCustomShellListView(TComponent *AOwner);
    ~TekCustomShellListView() override;

    // ---- published
    const TekRoot &Root() const { return root_; }
    void SetRoot(const TekRoot &Value);
    TekShellObjectTypes ObjectTypes() const { return objectTypes_; }
    void SetObjectTypes(TekShellObjectTypes Value);
    bool AutoContextMenus() const { return autoContextMenus_; }
    void SetAutoContextMenus(bool Value) { autoContextMenus_ = Value; }
    bool AutoNavigate() const { return autoNavigate_; }
    void SetAutoNavigate(bool Value) { autoNavigate_ = Value; }
    // Watches the shown folder and refreshes the list when it changes.
    bool AutoRefresh() const { return autoRefresh_; }
    void SetAutoRefresh(bool Value);
    // Folders first, then the folder's own order.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    // Wildcards separated by ";" that the files must match (folders always show).
    const String &Mask() const { return mask_; }
    void SetMask(const String &Value);
    TekShowExtension ShowExt() const { return showExt_; }
    void SetShowExt(TekShowExtension Value);
    TekCustomShellTreeView *ShellTreeView() const { return shellTreeView_; }
    void SetShellTreeView(TekCustomShellTreeView *Value);
    TekCustomShellComboBox *ShellComboBox() const { return shellComboBox_; }
    void SetShellComboBox(TekCustomShellComboBox *Value);
    TekAddFolderEvent OnAddFolder;

    // ---- navigation
    // Shows the folder List (an absolute list).
    void SetPathFromID(LPCITEMIDLIST List);
    // From a linked tree or combo box: shows List without echoing back.
    void TreeUpdate(LPCITEMIDLIST List);
    // Shows the parent folder.
    void Back();
    // Lists the shown folder again, keeping the selected row.
    void Refresh();
    // Makes "New Folder" (or "New Folder(n)") in the shown folder and
    // starts editing its name.
    void MakeNewFolder();
    TekShellFolder *SelectedFolder() const;
    // The folder of row Index, nullptr outside the rows.
    TekShellFolder *GetFolder(int Index) const;
    // The folder whose contents are listed.
    TekShellFolder *ShownFolder() const { return shown_.get(); }
    int FolderCount() const { return static_cast<int>(folders_.size()); }
    // Starts editing the selected row's name.
    void EditText();
    void EnumColumns();
    void SynchPaths();
    void RootChanged();
    void CreateRoot();
    void ClearItems();
    bool GetUpdating() const { return updating_; }
    // The watcher of the shown folder while AutoRefresh is on.
    TekShellChangeNotifier *Notifier() const { return notifier_; }
    // Lists the shown folder: the rows are made again.
    virtual void Populate();

    // ---- verbs of the shell's context menu
    void ExecuteCommand(const String &Verb, bool &Handled) override;
    void CommandCompleted(const String &Verb, bool Succeeded) override;

    void Loaded() override;
    void WndProc(TMessage &Message) override;
    bool OwnerDataFetch(TListItem *Item, TItemRequests Request) override;
    int OwnerDataFind(TItemFind Find, const String &FindString, const TPoint &FindPosition, void *FindData,
                      int StartIndex, TSearchDirection Direction, bool Wrap) override;
    void Edit(const LVITEMA &Item) override;
    void DblClick() override;
    void KeyDown(Word &Key, TShiftState Shift) override;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void DoContextPopup(TPoint MousePos, bool &Handled) override;
    // Enters a folder or opens another item (double click, Enter).
    void OpenSelected(bool ByDoubleClick);

private:
    void FreeFolders();
    bool MatchesMask(TekShellFolder *Folder) const;
    void WatchShownFolder();

    TekRoot root_ = "rfDesktop";
    TekRoot previousRoot_;
    std::unique_ptr<TekShellFolder> shown_;
    std::vector<TekShellFolder *> folders_; // owned, one per row
    TekShellObjectTypes objectTypes_ = {otFolders, otNonFolders};
    bool sorted_ = true;
    bool autoContextMenus_ = true;
    bool autoNavigate_ = true;
    bool autoRefresh_ = false;
    String mask_;
    TekShowExtension showExt_ = seSystem;
    TekCustomShellTreeView *shellTreeView_ = nullptr;
    TekCustomShellComboBox *shellComboBox_ = nullptr;
    HIMAGELIST smallImages_ = nullptr;
    HIMAGELIST largeImages_ = nullptr;
    TekShellChangeNotifier *notifier_ = nullptr; // a sub-component
    bool updating_ = false;
    bool rootWasSet_ = false;
    String savedDir_;
};

class TsShellListView : public TekCustomShellListView {
public:
    DECLARE_CLASSNAME(TsShellListView)
    using TekCustomShellListView::TekCustomShellListView;
};

// The list of the library's own open dialog form: a double click only fires
// OnDblClick, the form decides what it means.
class TsDlgShellListView : public TekCustomShellListView {
public:
    DECLARE_CLASSNAME(TsDlgShellListView)
    using TekCustomShellListView::TekCustomShellListView;
    void DblClick() override;
};
