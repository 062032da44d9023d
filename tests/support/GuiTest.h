// Helpers for tests that drive real windows: pumping messages until something
// happens, and real mouse and keyboard input (SendInput), so what a control
// sees is what a user's hand would make it see.
#pragma once
#include <windows.h>
#include <functional>

class TApplication;
class TControl;
class TWinControl;

// A private application object for a test that runs the message loop; the
// one before it is back when the scope ends.
class PrivateApplication {
public:
    PrivateApplication();
    ~PrivateApplication();
    PrivateApplication(const PrivateApplication &) = delete;
    PrivateApplication &operator=(const PrivateApplication &) = delete;

private:
    TApplication *saved_;
};

// Handles messages until Condition holds or TimeoutMs passes; true when it held.
bool PumpUntil(const std::function<bool()> &Condition, int TimeoutMs = 2000);
// Handles messages for a while.
void PumpFor(int Milliseconds);

// Moves the real mouse pointer to a point of a control's client area.
void MouseMoveTo(TControl *Control, int X, int Y);
// Moves the pointer to a screen position.
void MouseMoveToScreen(int X, int Y);
// Presses and releases a mouse button at a point of a control's client area.
void MouseClick(TControl *Control, int X, int Y, bool Right = false);
// Presses (Down) or releases the left mouse button where the pointer is.
void MouseLeft(bool Down);
// Presses and releases a key (with Shift or Ctrl held when asked).
void KeyPress(WORD VirtualKey, bool Shift = false, bool Ctrl = false);
// Presses (Up false) or releases a key alone; the messages wait in the queue.
void KeyEvent(WORD VirtualKey, bool Up);
// Types plain text (letters, digits, blanks) into the focused window.
void TypeText(const char *Text);
// A pixel of a window's client area as its DC shows it.
COLORREF ClientPixel(HWND Wnd, int X, int Y);
// Brings a top-level window to the front and gives it the focus.
void ActivateWindow(HWND Window);
// A user's hand on the real mouse: presses the button at From (screen
// coordinates), moves Steps times by (StepX, StepY) and as many times back,
// 45 ms apart, lets go, and leaves the pointer in the screen's corner. For a
// window of this thread it runs on a thread of its own while this one
// handles the window's messages. With Sized, each step also waits (up to a
// second) until that window has the size the step gives it, so that a
// loaded machine, which merges the moves it is late with, still shows every
// step.
void DragOutAndBack(POINT From, int Steps, int StepX, int StepY, HWND Sized = nullptr);
