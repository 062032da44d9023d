// The numbers of the texts that more than one of the library's dialogs loads
// from the string table (resources/skinlib_dialogs.rc): the folder picker,
// the open dialog and the colour dialog. A dialog's texts of its own are
// numbered in its file.
#pragma once
#include <windows.h>

inline constexpr UINT StrHelp = 58924;
inline constexpr UINT StrCancel = 58991;
inline constexpr UINT StrOk = 58992;
