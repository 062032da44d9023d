// sTooledit: the edits with a browse button. TsDirectoryEdit is for now the
// framework's edit with the folder edit's own properties, its skin state and
// its answers to the library's message.
#pragma once
#include "StdCtrls.h"
#include "sCommonData.h"
#include "sConst.h"

// A folder field.
class TsDirectoryEdit : public TsSkinnedControl<TEdit> {
public:
    DECLARE_CLASSNAME(TsDirectoryEdit)
    explicit TsDirectoryEdit(TComponent *AOwner);

    // The text in long-path form: each short 8.3 component replaced by its
    // long name; with MultipleDirs each ";"-separated folder converted and
    // the non-empty ones joined with ";". An empty text gives "".
    String GetLongName();

    // The folder picker's root: a root-folder name or a path.
    TekRoot Root = "rfDesktop";
    // The text holds several folders separated by ";".
    bool MultipleDirs = false;
};
