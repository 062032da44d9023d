// Finding the windows of another process.
#include "ProcessWindows.h"

HWND FindOpenedDialog(DWORD Process, HWND Except)
{
    struct Find {
        DWORD process;
        HWND except, found;
    } f{Process, Except, nullptr};
    // The lambda captures nothing, as a Windows callback requires, so its state travels through
    // Param. Returning FALSE ends the search at the first match.
    EnumWindows(
        [](HWND Wnd, LPARAM Param) -> BOOL {
            auto *f = reinterpret_cast<Find *>(Param);
            DWORD pid = 0;
            GetWindowThreadProcessId(Wnd, &pid);
            // WS_CAPTION is two bits, so both are compared; a merely bordered window has one.
            if (pid != f->process || Wnd == f->except || !IsWindowVisible(Wnd) ||
                (GetWindowLongA(Wnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION)
                return TRUE;
            f->found = Wnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}
