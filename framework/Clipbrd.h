// Clipbrd: the system clipboard's text. Each access opens the clipboard for
// the moment it needs it and closes it again, so the program never keeps
// other programs from it; a clipboard that another program holds open is
// tried again a few times before the access fails.
#pragma once
#include <windows.h>
#include "Classes.h"

DECLARE_EXCEPTION(EClipboardException, Exception);

class TClipboard : public TPersistent {
public:
    DECLARE_CLASSNAME(TClipboard)
    // The clipboard's text (CF_TEXT; the system converts other text formats
    // to it), "" when it holds none. Setting it replaces whatever the
    // clipboard held. Raises EClipboardException "Cannot open clipboard" when
    // another program keeps it open.
    String AsText();
    void SetAsText(const String &Value);
    // The clipboard holds data of Format (or data the system converts to it).
    bool HasFormat(UINT Format) const;
    // Empties the clipboard.
    void Clear();
};

// The program's one clipboard object.
TClipboard *Clipboard();
