// sDialogs: the skinned application's message boxes.
#pragma once
#include "Dialogs.h"

// Shows the platform's modal message box with the caption and icon of DlgType
// ("Warning", "Error", "Information", "Confirm") and the buttons of the set;
// returns the box's answer (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7, ...), 0 when
// no box could be shown. HelpCtx is accepted and not used.
int sMessageDlg(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);

// The platform call behind every message box of this unit: text, caption and
// MB_ flags in, the answer out. Tests and console tools replace it so that no
// box blocks them; nullptr restores the platform's box.
using TsMessageBoxFunc = int (*)(const String &Text, const String &Caption, unsigned Flags);
extern TsMessageBoxFunc sMessageBoxHook;
