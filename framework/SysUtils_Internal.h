// SysUtils: what the files of the unit's implementation share.
#pragma once

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
// What Trim takes away: spaces and control characters.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

#include "SysUtils.h"

// A locale text (GetLocaleInfoA), Default when the locale has none.
String LocaleString(LCID Locale, LCTYPE Type, const String &Default);
// The date and time part of TFormatSettings::FromLocale: names, pictures,
// markers, the first day of the week and the currency symbol.
void ReadDateLocale(TFormatSettings &Settings, LCID Locale);
