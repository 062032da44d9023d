#include "GuiObjects.h"

// Wine answers 0 to GetGuiResources for both kinds, so where it does the
// objects are counted in the handle tables themselves.
//
// GDI: a handle with a zero upper word names whatever lives in its table slot
// (any generation), so the slots that hold an object are counted.
DWORD GdiObjectCount()
{
    if (const DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return n;
    DWORD n = 0;
    for (UINT_PTR slot = 0x20; slot < 0x10000; ++slot)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(slot)))
            ++n;
    return n;
}

// USER: windows, menus, icons and cursors, accelerator tables (and hooks and
// pending window positions) share one table, reached by even handle values
// from 0x20 up; again a zero upper word names the slot whatever its
// generation. Each kind has a call that answers for a live object of its own
// kind only, so every slot is asked in turn: IsWindow (the table is shared by
// every process of the session, so a window counts only when this process
// made it), IsMenu, GetIconInfo (which hands out copies of the icon's
// bitmaps, freed at once) and CopyAcceleratorTable with no buffer (the number
// of entries, 0 for anything else). Hooks are left out: no call asks about a
// hook without removing it, and the library keeps at most one per thread;
// window positions live only inside one BeginDeferWindowPos..EndDeferWindowPos.
UserObjects UserObjectCounts()
{
    UserObjects counts;
    const DWORD self = GetCurrentProcessId();
    for (UINT_PTR slot = 0x20; slot < 0x10000; slot += 2) {
        if (HWND wnd = reinterpret_cast<HWND>(slot); IsWindow(wnd)) {
            DWORD process = 0;
            GetWindowThreadProcessId(wnd, &process);
            counts.Windows += process == self;
        } else if (IsMenu(reinterpret_cast<HMENU>(slot))) {
            ++counts.Menus;
        } else if (ICONINFO info{}; GetIconInfo(reinterpret_cast<HICON>(slot), &info)) {
            if (info.hbmMask)
                DeleteObject(info.hbmMask);
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
            ++counts.IconsAndCursors;
        } else if (CopyAcceleratorTableA(reinterpret_cast<HACCEL>(slot), nullptr, 0) > 0) {
            ++counts.AcceleratorTables;
        }
    }
    return counts;
}

DWORD UserObjectCount()
{
    if (const DWORD n = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS))
        return n;
    return UserObjectCounts().Total();
}
