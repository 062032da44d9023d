// sDialogs: see the header.
#include "sDialogs.h"
#include <windows.h>
#include "Forms.h"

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
