// sDialogs: the skinned application's message boxes.
#pragma once
#include "Dialogs.h"

// Shows the platform's modal message box through the application object, with
// the caption and icon of DlgType ("Warning", "Error", "Information",
// "Confirm") and the buttons of the set; returns the box's answer (IDOK 1,
// IDCANCEL 2, IDYES 6, IDNO 7, ...), 0 when no box could be shown. HelpCtx is
// accepted and not used.
int sMessageDlg(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
