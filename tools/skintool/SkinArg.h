// Opening the SKIN argument of a skintool command: a skin folder (holding
// Options.dat), a packed skin file (.krp) or, where the command takes one, the
// name of a skin stored in the converter: the main form of lumetra.exe, the
// program lying beside skintool.exe.
#pragma once
#include <string>
#include "sSkinManager.h"

// Loads Arg into Manager (constructed, not yet loaded). An existing folder or
// file is read as such; with StoredToo, any other Arg without a path in it
// names a stored skin of lumetra.exe (letter case aside). Returns 0, or 1
// after one line on standard error naming Command (for an unknown stored
// skin the line lists the stored names). Name and Path receive the skin's name
// and its full path (for a stored skin, the path of lumetra.exe).
int OpenSkin(const std::string &Arg, const char *Command, TsSkinManager &Manager, String &Name, String &Path,
             bool StoredToo = false);

