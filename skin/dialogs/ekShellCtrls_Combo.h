// ekShellCtrls: the shell combo box, a skinned image combo box listing the
// root, its children and the chain of folders down to the current one,
// indented by depth, with the system's icons. Linked with a shell tree and a
// shell list view, it follows them and they follow it.
#pragma once
#include "ekShellCtrls.h"
#include "sBoundLabelHolder.h"
#include "sComboBoxes.h"

class TekCustomShellListView;

class TekCustomShellComboBox : public TsComboBoxEx {
    using Inherited = TsComboBoxEx;

public:
    DECLARE_CLASSNAME(TekCustomShellComboBox)
    explicit TekCustomShellComboBox(TComponent *AOwner);
    ~TekCustomShellComboBox() override;

    // ---- published
    const TekRoot &Root() const { return root_; }
    // A root that cannot be resolved raises "Error Setting Path" and Root
    // reads back the old value.
    void SetRoot(const TekRoot &Value);
    TekShellObjectTypes ObjectTypes() const { return objectTypes_; }
    virtual void SetObjectTypes(TekShellObjectTypes Value);
    bool UseShellImages() const { return useShellImages_; }
    void SetUseShellImages(bool Value);
    TekCustomShellTreeView *ShellTreeView() const { return shellTreeView_; }
    void SetShellTreeView(TekCustomShellTreeView *Value);
    TekCustomShellListView *ShellListView() const { return shellListView_; }
    void SetShellListView(TekCustomShellListView *Value);
    TekGetImageIndexEvent OnGetImageIndex;
    TsBoundLabel *BoundLabel() const { return boundLabel_.Get(); }

    // ---- navigation
    // The selected folder's path ending with "\" ("" without a selection).
    String Path();
    // "." is the program's folder; a path the shell cannot parse raises
    // "Error setting path: "<path>"".
    void SetPath(const String &Value);
    // Shows the chain from the root down to List and selects it.
    void SetPathFromID(LPCITEMIDLIST List);
    // From a linked tree or list: shows List and tells the other partners.
    void TreeUpdate(LPCITEMIDLIST List);
    // The last item whose folder is List, -1 when none.
    int IndexFromID(LPCITEMIDLIST List) const;
    // The folder of item Index (limited to the last item); nullptr when empty.
    TekShellFolder *GetFolder(int Index) const;
    TekShellFolder *RootFolder() const { return rootFolder_.get(); }
    // Inserts the children of Parent after item Index.
    void AddItems(int Index, TekShellFolder *Parent);
    TekShellFolder *InitItem(TekShellFolder *Parent, LPCITEMIDLIST List);
    void ClearItems();
    void CreateRoot();
    void RootChanged();
    bool GetUpdating() const { return updating_ || loading_; }
    // The folders listed under the root are known until this is called (a
    // watcher saw a change); the next navigation lists them again.
    void FoldersChanged() { foldersKnown_ = false; }
    // How many times the root's folders were listed (kept for tests).
    int Enumerations() const { return enumerations_; }

    void Loaded() override;
    void WndProc(TMessage &Message) override;
    void Click() override;

protected:
    virtual void Init();
    void CreateWnd() override;
    void DestroyWnd() override;
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void Change() override;
    void CloseUp() override;

private:
    int ShellImage(TekShellFolder *Folder) const;
    TsComboItem *AddFolderItem(int Position, TekShellFolder *Folder, int Indent);
    // Drops the chain of an earlier navigation: the items below the root's
    // children that a navigation inserted.
    void DropChain();
    void ApplyImages();
    // The linked tree and list show the selected item's folder (unless they
    // were told of it last).
    void PassOn();
    // Selects item Index, now or once the window exists.
    void ChooseItem(int Index);

    TsBoundLabelHolder boundLabel_;
    TekRoot root_ = "rfDesktop";
    TekRoot previousRoot_;
    std::unique_ptr<TekShellFolder> rootFolder_;
    TekShellObjectTypes objectTypes_ = {otFolders};
    bool useShellImages_ = true;
    TekCustomShellTreeView *shellTreeView_ = nullptr;
    TekCustomShellListView *shellListView_ = nullptr;
    bool updating_ = false;
    bool loading_ = true;
    bool foldersKnown_ = false;
    int enumerations_ = 0;
    // The folders a navigation inserted (owned, like every item's folder).
    std::vector<TekShellFolder *> chain_;
    // The folder the partners were last told of (or told this box of).
    TekPidl passedOn_;
    int pendingIndex_ = -1;
};

class TsShellComboBox : public TekCustomShellComboBox {
public:
    DECLARE_CLASSNAME(TsShellComboBox)
    using TekCustomShellComboBox::TekCustomShellComboBox;
};
