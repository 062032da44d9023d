// Holds one hidden top-level window for the whole test run. Wine's desktop
// process otherwise starts and stops around every GUI test process, which
// costs about a second each. The test script ends it by its process id.
//
// With a file named on its command line it creates that file once its
// window exists: the prefix's desktop and system processes are running then,
// started by this program. The script waits for it before any test starts,
// since those processes inherit the output of the program that starts them
// and live as long as this one: a test program that started them would hold
// its output open, and its test running, until the end of the whole run.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "LumetraTestKeepAlive";
    if (!RegisterClassA(&wc))
        return 1;
    HWND wnd = CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP,
                               0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
    if (!wnd)
        return 1;
    if (cmdLine && *cmdLine) {
        const HANDLE ready = CreateFileA(cmdLine, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (ready != INVALID_HANDLE_VALUE)
            CloseHandle(ready);
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
