// Finding the windows of another process (the gallery and the tests drive
// the program and the showcase from outside).
#pragma once
#include <windows.h>

// A visible captioned top-level window of Process other than Except: the
// dialog a button of a page or form opened; nullptr when none shows.
HWND FindOpenedDialog(DWORD Process, HWND Except);
