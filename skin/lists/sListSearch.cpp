/*
 * Times the keys of a typed search and takes back its last character.
 */
#include "sListSearch.h"

DWORD (*TypedSearchClock)() = [] { return GetTickCount(); };

bool TypedSearchPaused(DWORD &Last, DWORD Delay)
{
    const DWORD now = TypedSearchClock();
    // Unsigned difference: right across the counter's wrap as well.
    const bool paused = now - Last >= Delay;
    Last = now;
    return paused;
}

void DropLastTypedChar(std::string &Text, UINT CodePage)
{
    std::size_t last = 0;
    for (std::size_t i = 0; i < Text.size();) {
        last = i;
        // A lead byte with nothing after it counts as one character, so the step stays inside the
        // text.
        const bool lead = IsDBCSLeadByteEx(CodePage, BYTE(Text[i])) && i + 1 < Text.size();
        i += lead ? 2 : 1;
    }
    Text.erase(last);
}
