// Holds one hidden top-level window for the whole test run. Wine's desktop
// process otherwise starts and stops around every GUI test process, which
// costs about a second each. The test script ends it by its process id.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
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
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
