// sDialogs: the skinned application's message boxes and dialog components.
#pragma once
#include "Dialogs.h"
#include "sConst.h"

// Shows the platform's modal message box through the application object, with
// the caption and icon of DlgType ("Warning", "Error", "Information",
// "Confirm") and the buttons of the set; returns the box's answer (IDOK 1,
// IDCANCEL 2, IDYES 6, IDNO 7, ...), 0 when no box could be shown. HelpCtx is
// accepted and not used.
int sMessageDlg(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);

// Makes the library's warnings, errors and requests (ekUtils) show through
// sMessageDlg. Each unit that includes this header installs it before the
// program starts, and a dialog component streamed into a form brings it too.
bool InstallMessageDlg();
inline const bool MessageDlgInstalled = InstallMessageDlg();

// ---- Dialog components ----------------------------------------------------------

// How the open dialog shows archives (kept for the library's own open dialog).
enum TsZipShowing { zsAsFolder, zsAsFile };

// The file-open dialog: the framework's own for now.
class TsOpenDialog : public TOpenDialog {
public:
    DECLARE_CLASSNAME(TsOpenDialog)
    explicit TsOpenDialog(TComponent *AOwner);
    TsZipShowing ZipShowing = zsAsFolder;
};

enum TSelectDirOpt { sdAllowCreate, sdPerformCreate, sdPrompt };
using TSelectDirOpts = TSet<TSelectDirOpt>;

// The folder dialog: the platform's folder browser for now.
class TsPathDialog : public TComponent {
public:
    DECLARE_CLASSNAME(TsPathDialog)
    explicit TsPathDialog(TComponent *AOwner);

    // Shows the folder dialog starting at Path; True when the user chose a
    // folder, which is then in Path (when it exists). Unless NoChangeDir, an
    // existing Path becomes the current folder first; a failure to change
    // it raises EInOutError before any dialog is shown.
    bool Execute();

    String Path;             // the chosen folder; also the initial one
    TekRoot Root = "rfDesktop"; // a root-folder name or a path
    String Caption;          // the prompt above the folders
    bool NoChangeDir = false;
    TSelectDirOpts DialogOptions = {sdAllowCreate, sdPerformCreate, sdPrompt};
};
