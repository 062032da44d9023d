// ekPathDialog: the library's folder picker, a sizable tool window with a
// shell folder tree, OK, Cancel and an optional Create button that makes a
// new subfolder. It is built from its form description and skins itself
// through its own skin provider. The folder dialog component and the folder
// edit show it for one modal run each (ExecutePathDialog).
#pragma once
#include <climits>
#include <functional>
#include "Forms.h"
#include "sConst.h"

class TsShellTreeView;
class TsBitBtn;
class TsEdit;
class TsSkinProvider;
class TTreeNode;

class TPathDialogForm : public TForm {
public:
    DECLARE_CLASSNAME(TPathDialogForm)
    explicit TPathDialogForm(TComponent *AOwner);

    TsShellTreeView *sShellTreeView1 = nullptr;
    TsBitBtn *sBitBtn1 = nullptr; // OK
    TsBitBtn *sBitBtn2 = nullptr; // Cancel
    TsBitBtn *sBitBtn3 = nullptr; // Create
    TsEdit *sEdit1 = nullptr;     // hidden, kept for programs that look for it
    TsSkinProvider *sSkinProvider1 = nullptr;

    // The form's and the buttons' captions from the string resources.
    void InitLngCaptions();

    // Handlers, wired by the form description.
    void FormCreate(TObject *Sender);
    // OK and Create are enabled exactly while the tree's Path is an existing
    // folder (a virtual item such as the computer disables both).
    void sShellTreeView1Change(TObject *Sender, TTreeNode *Node);
    // OK: while a node's name is being edited, ends the edit (keeping the
    // text) and stays open; otherwise closes with mrOk.
    void sBitBtn1Click(TObject *Sender);
    // Cancel: stays open while a name is being edited; otherwise mrCancel.
    void sBitBtn2Click(TObject *Sender);
    // Create: makes "New folder<n>" in the selected folder, selects it and
    // starts editing its name; reports a folder that cannot be made. A name
    // being edited is ended first (keeping what was typed). The second
    // click of a double click on Create makes no second folder: it opens
    // the name of the folder the first click made again.
    void sBitBtn3Click(TObject *Sender);

private:
    // Notes whether a press of Create is the second click of a double click.
    void CreateButtonMessage(TMessage &Message);

    TControlHook createHook_;
    bool createDoubleClicked_ = false;
    // The folder the last press of Create made.
    String made_;
};

// The picker while it is shown (created and freed by ExecutePathDialog).
extern TPathDialogForm *PathDialogForm;

// ---- Running the picker -----------------------------------------------------------

// What a caller asks of one run of the picker.
struct TPathDialogRequest {
    TekRoot Root = "rfDesktop"; // the tree's root: a root-folder name or a path
    String Folder;              // selected first when it is an existing folder
    bool AllowCreate = true;    // the Create button is shown
    bool SetPrompt = false;     // the title line above the tree shows Prompt
    String Prompt;
    bool SelectFirstNode = false; // without a start folder, the first node is selected
};

// Creates the picker (owned by the application, kept in PathDialogForm), sets
// its captions, the Create button, the prompt, the root and the start folder,
// shows it modally and frees it again, also when something raises (a root or
// folder the tree cannot resolve raises "Error Setting Path"). True when the
// user pressed OK; Chosen is then the tree's Path (empty or not a folder
// when a virtual item was selected: callers keep only an existing folder).
bool ExecutePathDialog(const TPathDialogRequest &Request, String &Chosen);

// ---- Pieces of the Create button, kept apart so they can be checked alone ---------

// Parent joined with Name by exactly one backslash ("C:\" and "x" give "C:\x").
String JoinPath(const String &Parent, const String &Name);

// The first "<Parent>\New folder<n>" (n from 1, no blank) for which Exists
// answers False; empty when every n below Limit is taken.
String NewFolderName(const String &Parent, const std::function<bool(const String &)> &Exists,
                     int Limit = INT_MAX);

// The text of the error shown when Name cannot be created.
String CannotCreateMessage(const String &Name);

// The text of a string resource of the program (the library's dialog forms
// take their captions from it), Fallback when it has none.
String ResourceString(UINT Id, const String &Fallback);
