// SysUtils: what the files of the unit's implementation share.
#pragma once

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
