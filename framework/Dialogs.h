// Dialogs: the common dialogs, the folder browser, message dialogs, and the
// seams through which every one of them (and the shell's execute) reaches the
// platform. Tests replace the seams so that nothing blocks them or leaves a
// window behind; the program leaves them as they are.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <functional>
#include <memory>
#include "Classes.h"
#include "Forms.h"

// The kind of a message dialog: its caption and icon.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// ---- Seams --------------------------------------------------------------------------------

// GetOpenFileNameA / GetSaveFileNameA.
using TGetFileNameHook = std::function<BOOL(OPENFILENAMEA *Ofn)>;
extern TGetFileNameHook GetOpenFileNameHook;
extern TGetFileNameHook GetSaveFileNameHook;
// The folder browser behind SelectDirectory (the shell's SHBrowseForFolderA):
// True and the chosen folder in Directory, or False when cancelled.
using TSelectDirectoryHook =
    std::function<bool(HWND Owner, const String &Caption, const String &Root, String &Directory)>;
extern TSelectDirectoryHook SelectDirectoryHook;
// ShellExecuteA.
using TShellExecuteHook = std::function<HINSTANCE(HWND Wnd, const String &Operation, const String &File,
                                                  const String &Parameters, const String &Directory, int ShowCmd)>;
extern TShellExecuteHook ShellExecuteHook;

// Runs ShellExecuteA through its seam.
HINSTANCE CallShellExecute(HWND Wnd, const String &Operation, const String &File, const String &Parameters,
                       const String &Directory, int ShowCmd);

// ---- Common dialogs -----------------------------------------------------------------------

class TCommonDialog : public TComponent {
public:
    DECLARE_CLASSNAME(TCommonDialog)
    explicit TCommonDialog(TComponent *AOwner) : TComponent(AOwner) {}

    // Shows the dialog, owned by the active window; True when confirmed.
    virtual bool Execute();
    virtual bool Execute(HWND ParentWnd) = 0;
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value) { ctl3D_ = Value; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int Value) { helpContext_ = Value; }

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

private:
    bool ctl3D_ = true;
    int helpContext_ = 0;
};

enum TOpenOption {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
    ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
    ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
    ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing,
    ofDontAddToRecent, ofForceShowHidden
};
using TOpenOptions = TSet<TOpenOption>;

// The file-open dialog. The current folder never changes (OFN_NOCHANGEDIR is
// always set); Files is emptied each time the dialog opens and holds the
// chosen files, full paths, afterwards.
class TOpenDialog : public TCommonDialog {
public:
    DECLARE_CLASSNAME(TOpenDialog)
    explicit TOpenDialog(TComponent *AOwner);
    ~TOpenDialog() override;

    using TCommonDialog::Execute;
    bool Execute(HWND ParentWnd) override;

    const String &DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const String &Value) { defaultExt_ = Value; }
    const String &FileName() const { return fileName_; }
    void SetFileName(const String &Value) { fileName_ = Value; }
    TStrings *Files() const { return files_.get(); }
    // "Description|*.ext|Description|*.a;*.b".
    const String &Filter() const { return filter_; }
    void SetFilter(const String &Value) { filter_ = Value; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int Value) { filterIndex_ = Value; }
    const String &InitialDir() const { return initialDir_; }
    void SetInitialDir(const String &Value) { initialDir_ = Value; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions Value) { options_ = Value; }
    const String &Title() const { return title_; }
    void SetTitle(const String &Value) { title_ = Value; }
    // Folders the program remembers for the dialog, most recent last.
    TStrings *HistoryList() const { return historyList_.get(); }
    void SetHistoryList(TStrings *Value) { historyList_->Assign(Value); }

    // Fired by a dialog window that works on this component's behalf (the
    // skin library's own open form), with that window or this component as
    // Sender.
    TCloseQueryEvent OnCanClose;
    TNotifyEvent OnFolderChange;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnTypeChange;

protected:
    // Runs the dialog through the open or save seam.
    virtual BOOL RunDialog(OPENFILENAMEA *Ofn);
    // The last word on the dialog's description before it runs (a dialog
    // that adds controls of its own sets its template and hook here).
    virtual void PrepareDialog(OPENFILENAMEA &Ofn) {}
    bool DoExecute(HWND ParentWnd);

private:
    String defaultExt_;
    String fileName_;
    std::unique_ptr<TStringList> files_;
    std::unique_ptr<TStringList> historyList_;
    String filter_;
    int filterIndex_ = 1;
    String initialDir_;
    TOpenOptions options_ = {ofHideReadOnly, ofEnableSizing};
    String title_;
};

class TSaveDialog : public TOpenDialog {
public:
    DECLARE_CLASSNAME(TSaveDialog)
    using TOpenDialog::TOpenDialog;

protected:
    BOOL RunDialog(OPENFILENAMEA *Ofn) override;
};

// The platform's folder browser: True and the folder in Directory when the
// user chose one. Root (a path) limits the tree; Directory on entry is the
// folder first selected.
bool SelectDirectory(const String &Caption, const String &Root, String &Directory);

// ---- Message dialogs --------------------------------------------------------------------

// A message box through the application, with the caption and icon of its
// kind and the platform's button set nearest to Buttons; the answer is a
// modal result (mrYes, mrNo, mrOk, ...).
int MessageDlg(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
// The caption a message dialog of this kind has ("Warning", "Error", ...).
String MessageDlgCaption(TMsgDlgType DlgType);

// A form showing Msg with the icon of its kind and one button per element of
// Buttons, each closing it with its modal result. The caller shows it
// (ShowModal) and frees it.
class TMessageForm : public TForm {
public:
    DECLARE_CLASSNAME(TMessageForm)
    explicit TMessageForm(TComponent *AOwner);
    TMsgDlgType DlgType = mtCustom;
    void Paint() override;
};
TForm *CreateMessageDialog(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);

// Asks for a line of text: True and the text in Value when confirmed.
bool InputQuery(const String &ACaption, const String &APrompt, String &Value);

// The colour dialog.
#include "Dialogs_Color.h"
