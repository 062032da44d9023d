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
