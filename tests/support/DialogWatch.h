// Looks at a modal platform dialog of a test and closes it, from a timer of
// the thread that shows it: once the first visible "#32770" window of the
// thread has shown for DelayTicks ticks, it is repainted whole, Check runs
// on it and Close (a command id) is posted to it. The timer goes with the
// watch, so nothing stays open.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

struct DialogWatch {
    std::function<void(HWND)> Check;
    WPARAM Close = IDCANCEL;
    int DelayTicks = 3; // lets late children come first
    bool Seen = false;

    DialogWatch() = default;
    DialogWatch(const DialogWatch &) = delete;
    DialogWatch &operator=(const DialogWatch &) = delete;
    ~DialogWatch()
    {
        if (timer)
            KillTimer(nullptr, timer);
        current = nullptr;
    }
    void Start()
    {
        current = this;
        timer = SetTimer(nullptr, 0, 40, &Tick);
    }

private:
    int ticks = 0;
    UINT_PTR timer = 0;
    static inline DialogWatch *current = nullptr;

    static BOOL CALLBACK Find(HWND Wnd, LPARAM Out)
    {
        char cls[32] = {};
        GetClassNameA(Wnd, cls, sizeof(cls));
        if (std::string(cls) == "#32770" && IsWindowVisible(Wnd)) {
            *reinterpret_cast<HWND *>(Out) = Wnd;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        DialogWatch *w = current;
        if (!w)
            return;
        HWND dlg = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &Find, reinterpret_cast<LPARAM>(&dlg));
        if (!dlg || ++w->ticks < w->DelayTicks)
            return;
        KillTimer(nullptr, w->timer);
        w->timer = 0;
        w->Seen = true;
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        if (w->Check)
            w->Check(dlg);
        PostMessageA(dlg, WM_COMMAND, w->Close, 0);
    }
};
