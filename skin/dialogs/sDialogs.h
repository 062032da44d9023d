// sDialogs: the skinned application's message boxes and dialog components.
// The boxes and the file dialogs are the platform's own, which the dialog hook
// skins as they show; the folder dialog brings the library's folder picker
// while a skin is active.
#pragma once
#include <memory>
#include <vector>
#include "Dialogs.h"
#include "ExtDlgs.h"
#include "SysUtils.h"
#include "sConst.h"

// ---- Message boxes ----------------------------------------------------------------

// The worker of every message box below. Shows the platform's modal message
// box through the application object: the icon of DlgType, the caption Title
// (when empty, the one of DlgType: "Warning", "Error", "Information",
// "Confirm", none for mtCustom) and the platform's button set picked by the
// first matching rule (OK wins, then Abort/Ignore, then Yes/No, then Retry;
// Cancel only joins OK or Yes/No), plus Help when asked. X and Y are the
// place the dialog hook gives the box when it skins it (-1: the platform's
// own place along that axis); both are -1 again once the box has closed.
// Answers the button chosen (IDOK 1, IDCANCEL 2, IDABORT 3, IDRETRY 4,
// IDIGNORE 5, IDYES 6, IDNO 7), 0 when no box could be shown. HelpCtx and
// HelpFileName are accepted and not used.
int sMessageDlgPosHelp(const String &Title, const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                       int HelpCtx, int X, int Y, const String &HelpFileName);
// The platform flags (icon, button set, help) the worker gives the box.
UINT sMessageDlgFlags(TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// The caption of a box of DlgType without a title of its own.
String sMessageDlgCaption(TMsgDlgType DlgType);

int sMessageDlg(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
int sMessageDlg(const String &Title, const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                int HelpCtx);
int sMessageDlgPos(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X, int Y);
int sMessageDlgPos(const String &Title, const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                   int HelpCtx, int X, int Y);
// A box with the text, no icon and an OK button (and no caption unless Title).
void sShowMessage(const String &Msg);
void sShowMessage(const String &Title, const String &Msg);
void sShowMessagePos(const String &Msg, int X, int Y);
void sShowMessagePos(const String &Title, const String &Msg, int X, int Y);
// Format(Msg, Args) shown as sShowMessage does.
void sShowMessageFmt(const String &Msg, const std::vector<TVarRec> &Args);
void sShowMessageFmt(const String &Title, const String &Msg, const std::vector<TVarRec> &Args);

// The framework's input query (a form the dialog hook skins).
bool sInputQuery(const String &ACaption, const String &APrompt, String &Value);
// The text typed, or Default when cancelled.
String sInputBox(const String &ACaption, const String &APrompt, const String &Default);
// The framework's message-dialog form; Title is not used. The caller shows
// and frees it.
TForm *sCreateMessageDialog(const String &Title, const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);

// Makes the library's warnings, errors and requests (ekUtils) show through
// sMessageDlg. Each unit that includes this header installs it before the
// program starts, and a dialog component streamed into a form brings it too.
bool InstallMessageDlg();
inline const bool MessageDlgInstalled = InstallMessageDlg();

// ---- Dialog components ----------------------------------------------------------

// How the open dialog shows archives (kept for the library's own open dialog).
enum TsZipShowing { zsAsFolder, zsAsFile };

// The platform's file-open dialog, skinned by the dialog hook.
class TsOpenDialog : public TOpenDialog {
public:
    DECLARE_CLASSNAME(TsOpenDialog)
    explicit TsOpenDialog(TComponent *AOwner);
    TsZipShowing ZipShowing = zsAsFolder;
};

// The platform's file-save dialog, skinned by the dialog hook.
class TsSaveDialog : public TSaveDialog {
public:
    DECLARE_CLASSNAME(TsSaveDialog)
    explicit TsSaveDialog(TComponent *AOwner);
};

// The platform's picture dialogs with the framework's preview, skinned by
// the dialog hook; the filter is the framework's filter of the pictures it
// reads (stored in a form description only when another is set).
// While a skin is active the preview shows in the colours of the skin's
// edits, as the platform's file list beside it does.
class TsOpenPictureDialog : public TOpenPictureDialog {
public:
    DECLARE_CLASSNAME(TsOpenPictureDialog)
    explicit TsOpenPictureDialog(TComponent *AOwner);
    using TOpenPictureDialog::Execute;
    bool Execute(HWND ParentWnd) override;
    // The framework's preview update, except while the form is designed.
    void DoSelectionChange() override;
};

class TsSavePictureDialog : public TSavePictureDialog {
public:
    DECLARE_CLASSNAME(TsSavePictureDialog)
    explicit TsSavePictureDialog(TComponent *AOwner);
    using TSavePictureDialog::Execute;
    bool Execute(HWND ParentWnd) override;
    void DoSelectionChange() override;
};

// The colour dialog: while a default skin manager exists, the library's own
// colour form (sColorDialog) in place of the platform's dialog, with a main
// palette of its own (MainColors) besides the custom colours. The custom
// colours come back only when the user confirms.
class TsColorDialog : public TColorDialog {
public:
    DECLARE_CLASSNAME(TsColorDialog)
    explicit TsColorDialog(TComponent *AOwner);
    ~TsColorDialog() override;

    using TColorDialog::Execute;
    bool Execute(HWND ParentWnd) override;

    // The colours of the form's main palette, one RRGGBB line each; empty:
    // the form's own 48.
    TStrings *MainColors() const { return mainColors_.get(); }
    void SetMainColors(TStrings *Value);
    // OnShow and OnClose, fired by the form.
    virtual void DoShow() { OnShow(this); }
    virtual void DoClose() { OnClose(this); }

private:
    std::unique_ptr<TStringList> mainColors_;
};

enum TSelectDirOpt { sdAllowCreate, sdPerformCreate, sdPrompt };
using TSelectDirOpts = TSet<TSelectDirOpt>;

// The folder dialog: the library's folder picker while the default skin
// manager has an active skin, else the platform's folder browser.
class TsPathDialog : public TComponent {
public:
    DECLARE_CLASSNAME(TsPathDialog)
    explicit TsPathDialog(TComponent *AOwner);

    // Shows the folder dialog starting at Path (when it is an existing folder
    // other than "."). Unless NoChangeDir, that folder becomes the current
    // one first; a failure to change it raises EInOutError before any dialog
    // is shown. True when the user confirmed an existing folder, which is then
    // in Path; False when the dialog was cancelled or what was confirmed is no
    // folder (Path stays as it was).
    bool Execute();

    String Path;             // the chosen folder; also the initial one
    TekRoot Root = "rfDesktop"; // a root-folder name or a path
    String Caption;          // the prompt above the folders
    bool NoChangeDir = false;
    TSelectDirOpts DialogOptions = {sdAllowCreate, sdPerformCreate, sdPrompt};
};
