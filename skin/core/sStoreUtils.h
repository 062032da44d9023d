// sStoreUtils: reading and writing strings, string lists, integers, fonts and
// a form's placement in ini files, in memory ini objects and in the registry.
//
// A file argument names an ini file opened for the one call (writes reach the
// file at once); an ini-object argument is a memory ini object that its owner
// saves. Nothing is reported: a missing value reads as the default (strings:
// empty) and a text that is no decimal integer reads as -1.
//
// Key names: a string list stored under N is N + "Count" and the items
// N + "Item" + i (i = 0 ..Count - 1); a font stored under N is N + "_Color",
// "_Name", "_Size", "_Bold", "_Italic", "_Underline", "_StrikeOut"; a form's
// placement is the section named after the form with "Left", "Top",
// "Width", "Height" (normal window state only) and "State" (0 normal,
// 1 minimized, 2 maximized).
#pragma once
#include <windows.h>
#include "Classes.h"

class TMemIniFile;
class TFont;
class TForm;

void WriteIniStr(const String &Section, const String &Key, const String &Value, TMemIniFile *Ini);
void WriteIniStr(const String &Section, const String &Key, const String &Value, const String &FileName);
String ReadIniString(const String &Section, const String &Key, TMemIniFile *Ini);
String ReadIniString(const String &Section, const String &Key, const String &FileName);
// Default for an empty or missing value; -1 for a text that is no decimal
// integer, and without an ini object.
int ReadIniInteger(const String &Section, const String &Key, int Default, TMemIniFile *Ini);
int ReadIniInteger(const String &Section, const String &Key, int Default, const String &FileName);

// Replaces the list's items with the stored ones; a list stored with no count
// (or a count that is not a positive number) leaves List as it is. A count
// larger than the section could hold is cut to the values it has.
void ReadIniStrings(TStrings *List, const String &Section, const String &Name, TMemIniFile *Ini);
void ReadIniStrings(TStrings *List, const String &Section, const String &Name, const String &FileName);
void WriteIniStrings(const String &Section, const String &Name, TStrings *List, TMemIniFile *Ini);
void WriteIniStrings(const String &Section, const String &Name, const String &FileName, TStrings *List);

void WriteIniFont(const String &Section, const String &Name, TFont *Font, TMemIniFile *Ini);
// Color (default 0), Name, Size (default 8); each style stored as 1 is added
// to the font's styles (styles already set stay set).
void ReadIniFont(const String &Section, const String &Name, TFont *Font, TMemIniFile *Ini);

// Left, Top, Width and Height while the form is in its normal state; State always.
void SaveFormPlacement(TForm *Form, const String &FileName);
// State 0, 1 or 2 sets the window state (other values leave it); in the
// normal state each stored bound that is not -1 is applied.
void RestoreFormPlacement(TForm *Form, const String &FileName);

// The string value Name of Key under Root; empty when missing.
String ReadRegString(HKEY Root, const String &Key, const String &Name);
// Writes the string value Name of Key under HKEY_CURRENT_USER, creating the key.
void WriteRegString(const String &Key, const String &Name, const String &Value);
