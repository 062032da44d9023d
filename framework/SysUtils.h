// SysUtils: text, numbers, files and paths, and the operating system's errors.
#pragma once
#include <windows.h>
#include <cstdint>
#include "System.h"

// Win32 maps these names to its own A/W functions; here they are the
// framework's routines.
#undef DeleteFile

// ---- Text -------------------------------------------------------------------

// ASCII letters only.
String UpperCase(const String &S);
String LowerCase(const String &S);
// Through the system's ANSI code page (accented letters too).
String AnsiUpperCase(const String &S);
String AnsiLowerCase(const String &S);
// Ordinal comparisons, <0, 0 or >0; CompareText ignores the case of ASCII letters.
int CompareStr(const String &S1, const String &S2);
int CompareText(const String &S1, const String &S2);
bool SameText(const String &S1, const String &S2);
// The user's collation (what a sorted list shows), with or without case.
int AnsiCompareStr(const String &S1, const String &S2);
int AnsiCompareText(const String &S1, const String &S2);
bool AnsiSameText(const String &S1, const String &S2);

// ---- Operating system errors -------------------------------------------------

// The system's text for an error code, without the trailing line break.
String SysErrorMessage(DWORD ErrorCode);
