// Opening the SKIN argument of a skintool command: a skin folder (holding
// Options.dat) or a packed skin file (.krp).
#pragma once
#include <string>
#include "sSkinManager.h"

// Loads Arg into Manager (constructed, not yet loaded). Returns 0, or 1 after
// one line on standard error naming Command. Name and Path receive the skin's
// name and its full path.
int OpenSkin(const std::string &Arg, const char *Command, TsSkinManager &Manager, String &Name, String &Path);
