// Counts of the GDI and USER objects this process holds, for tests that look
// for leaks.
#pragma once
#include <windows.h>

// The GDI objects of the process (bitmaps, DCs, fonts, brushes, pens,
// regions, palettes...).
DWORD GdiObjectCount();

// The USER objects of the process, by kind and in all.
struct UserObjects {
    DWORD Windows = 0;
    DWORD Menus = 0;
    DWORD IconsAndCursors = 0;
    DWORD AcceleratorTables = 0;
    DWORD Total() const { return Windows + Menus + IconsAndCursors + AcceleratorTables; }
};
UserObjects UserObjectCounts();
// What GetGuiResources(GR_USEROBJECTS) answers, or UserObjectCounts().Total()
// where it answers 0.
DWORD UserObjectCount();
