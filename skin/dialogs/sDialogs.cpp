// sDialogs: see the header.
#include "sDialogs.h"
#include <windows.h>
#include "Forms.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "ekUtils.h"

namespace {

const char *const Captions[] = {"Warning", "Error", "Information", "Confirm", ""};
const unsigned Icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};

} // namespace

int sMessageDlg(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int)
{
    unsigned flags = Icons[DlgType];
    // The first matching rule picks the platform's button set.
    if (Buttons.Contains(mbOK))
        flags |= Buttons.Contains(mbCancel) ? MB_OKCANCEL : MB_OK;
    else if (Buttons.Contains(mbAbort) || Buttons.Contains(mbIgnore))
        flags |= MB_ABORTRETRYIGNORE;
    else if (Buttons.Contains(mbYes) || Buttons.Contains(mbNo))
        flags |= Buttons.Contains(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
    else if (Buttons.Contains(mbRetry))
        flags |= MB_RETRYCANCEL;
    if (Buttons.Contains(mbHelp))
        flags |= MB_HELP;
    return Application ? Application->MessageBox(Msg, Captions[DlgType], flags) : 0;
}

bool InstallMessageDlg()
{
    ekMessageDlg = sMessageDlg;
    return true;
}

// ---- Dialog components ----------------------------------------------------------

TsOpenDialog::TsOpenDialog(TComponent *AOwner) : TOpenDialog(AOwner) {}

TsPathDialog::TsPathDialog(TComponent *AOwner) : TComponent(AOwner) {}

bool TsPathDialog::Execute()
{
    String folder = Path;
    if (folder == "." || !DirectoryExists(folder))
        folder.clear();
    if (!NoChangeDir && !folder.empty() && !SetCurrentDir(folder))
        throw EInOutError("Cannot change the current folder to " + folder);
    // A root-folder name such as "rfDesktop" is no path: the browser then
    // starts at its own root.
    String root = DirectoryExists(Root) ? Root : String();
    if (!SelectDirectory(Caption, root, folder))
        return false;
    if (!folder.empty() && DirectoryExists(folder))
        Path = folder;
    return true;
}

static const auto RegisteredZipShowing =
    RegisterEnum<TsZipShowing>("TsZipShowing", {"zsAsFolder", "zsAsFile"});
static const auto RegisteredSelectDirOpt =
    RegisterEnum<TSelectDirOpt>("TSelectDirOpt", {"sdAllowCreate", "sdPerformCreate", "sdPrompt"});

static const auto RegisteredOpenDialog =
    RegisterClassInfo<TsOpenDialog, TOpenDialog>("TsOpenDialog")
        .Enum("ZipShowing", &TsOpenDialog::ZipShowing, &TsOpenDialog::ZipShowing, zsAsFolder);

static const auto RegisteredPathDialog =
    RegisterClassInfo<TsPathDialog, TComponent>("TsPathDialog")
        .String("Path", &TsPathDialog::Path, &TsPathDialog::Path)
        .String("Root", &TsPathDialog::Root, &TsPathDialog::Root)
        .String("Caption", &TsPathDialog::Caption, &TsPathDialog::Caption)
        .Bool("NoChangeDir", &TsPathDialog::NoChangeDir, &TsPathDialog::NoChangeDir, false)
        .Set("DialogOptions", &TsPathDialog::DialogOptions, &TsPathDialog::DialogOptions,
             TSelectDirOpts{sdAllowCreate, sdPerformCreate, sdPrompt});
