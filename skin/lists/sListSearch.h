// sListSearch: the clock of the typed-text search of the lists and combo
// boxes: keys typed within a delay of each other add up to one search text,
// a longer pause starts a new one.
#pragma once
#include <windows.h>
#include <string>

// The milliseconds the search measures its pauses with (GetTickCount); a
// test sets a clock of its own.
extern DWORD (*TypedSearchClock)();

// The pause since the key at Last was Delay milliseconds or longer (the
// clock's wrap included); Last becomes now either way.
bool TypedSearchPaused(DWORD &Last, DWORD Delay);

// Takes the last character off a typed search text: a double-byte character
// of the code page goes whole, any other one byte. The text is read from its
// start, as a byte that ends a double-byte character may also be one that
// begins one.
void DropLastTypedChar(std::string &Text, UINT CodePage = CP_ACP);
