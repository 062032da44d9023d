/*
 * Drives real windows by injecting input into the system and then running the application's
 * message loop, so that the controls react before the helper returns. The pumping waits all come
 * down to PumpUntil, which dispatches messages through the global Application. KeyEvent and
 * DragOutAndBack do not pump: the first leaves its message queued, the second only sleeps, so
 * another thread must handle the dragged window meanwhile.
 */
#include "GuiTest.h"
#include <cctype>
#include "Controls.h"
#include "Forms.h"

PrivateApplication::PrivateApplication() : saved_(Application) { Application = new TApplication(nullptr); }

PrivateApplication::~PrivateApplication()
{
    // The global still points to the private object while its destructor runs. Scopes must nest,
    // since each puts back the pointer it found.
    delete Application;
    Application = saved_;
    PumpFor(10);
}

bool PumpUntil(const std::function<bool()> &Condition, int TimeoutMs)
{
    // Condition is tested after each round of messages, so at least once even with a zero timeout.
    const DWORD start = GetTickCount();
    for (;;) {
        if (Application)
            Application->ProcessMessages();
        if (Condition())
            return true;
        // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32
        // ms.
        if (static_cast<int>(GetTickCount() - start) > TimeoutMs)
            return false;
        // Sleeps at most 5 ms, less when input arrives, so a condition that changes without a
        // message is still noticed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void PumpFor(int Milliseconds)
{
    PumpUntil([] { return false; }, Milliseconds);
}

void MouseMoveToScreen(int X, int Y)
{
    SetCursorPos(X, Y);
    PumpFor(30);
}

void MouseMoveTo(TControl *Control, int X, int Y)
{
    TPoint p = Control->ClientToScreen(TPoint(X, Y));
    MouseMoveToScreen(p.X, p.Y);
}

namespace {
void SendMouse(DWORD flags)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof(in));
}

void SendKey(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof(in));
}
} // namespace

void KeyEvent(WORD VirtualKey, bool Up) { SendKey(VirtualKey, Up); }

void MouseClick(TControl *Control, int X, int Y, bool Right)
{
    MouseMoveTo(Control, X, Y);
    SendMouse(Right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    PumpFor(20);
    SendMouse(Right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
    PumpFor(30);
}

void MouseLeft(bool Down)
{
    SendMouse(Down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    PumpFor(30);
}

void KeyPress(WORD VirtualKey, bool Shift, bool Ctrl)
{
    if (Shift)
        SendKey(VK_SHIFT, false);
    if (Ctrl)
        SendKey(VK_CONTROL, false);
    SendKey(VirtualKey, false);
    SendKey(VirtualKey, true);
    if (Ctrl)
        SendKey(VK_CONTROL, true);
    if (Shift)
        SendKey(VK_SHIFT, true);
    PumpFor(30);
}

void TypeText(const char *Text)
{
    for (const char *p = Text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const SHORT vk = VkKeyScanA(static_cast<char>(c));
        if (vk == -1)
            continue;
        // The low byte is the key, 0x100 means Shift and 0x200 Ctrl: 0x141 presses 0x41 with
        // Shift. Characters the keyboard layout lacks were skipped above.
        KeyPress(static_cast<WORD>(vk & 0xFF), (vk & 0x100) != 0, (vk & 0x200) != 0);
    }
}

void ActivateWindow(HWND Window)
{
    SetForegroundWindow(Window);
    SetActiveWindow(Window);
    PumpFor(20);
}

COLORREF ClientPixel(HWND Wnd, int X, int Y)
{
    HDC dc = GetDC(Wnd);
    const COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(Wnd, dc);
    return c;
}

void DragOutAndBack(POINT From, int Steps, int StepX, int StepY, HWND Sized)
{
    RECT start{};
    if (Sized)
        GetWindowRect(Sized, &start);
    SetCursorPos(From.x, From.y);
    Sleep(100);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Sleep(60);
    for (int i = 1; i <= 2 * Steps; ++i) {
        // The distance from From in steps: with Steps 3 it runs 1, 2, 3, 2, 1, 0, ending where the
        // drag began.
        const int k = i <= Steps ? i : 2 * Steps - i;
        SetCursorPos(From.x + k * StepX, From.y + k * StepY);
        mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
        Sleep(45);
        for (int waited = 0; Sized && waited < 1000; waited += 5) {
            RECT now{};
            GetWindowRect(Sized, &now);
            // Compares how far the right and bottom edges have moved, so it suits a drag of the
            // bottom right corner.
            if (now.right - start.right == k * StepX && now.bottom - start.bottom == k * StepY)
                break;
            Sleep(5);
        }
    }
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    Sleep(60);
    SetCursorPos(1279, 1023);
}
