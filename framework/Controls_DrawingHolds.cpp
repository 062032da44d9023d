// Controls: drawing holds, counted per window.
#include "Controls.h"
#include <algorithm>
#include <vector>

namespace {

struct THeldWindow {
    HWND Wnd;
    int Count;
    // The holds switched the window's drawing off (it was drawing at the first).
    bool SwitchedOff;
    // One of the holds was abandoned: the window repaints whole once free.
    bool Abandoned;
};

// The windows held now. Messages sent from here may hold or free windows
// (a window's handling of WM_SETREDRAW is its own): no entry is kept across
// a message.
std::vector<THeldWindow> &HeldWindows()
{
    static std::vector<THeldWindow> list;
    return list;
}

THeldWindow *FindHeld(HWND Wnd)
{
    auto &list = HeldWindows();
    auto it = std::find_if(list.begin(), list.end(), [Wnd](const THeldWindow &h) { return h.Wnd == Wnd; });
    return it == list.end() ? nullptr : &*it;
}

// A window draws while it has its visible style: switching drawing off takes
// the style away (and a hidden window has none). A window that keeps its
// drawing state to itself (a list view, a tree view) keeps the style: one
// that a program holds cannot be told from one that draws.
bool Drawing(HWND Wnd) { return (GetWindowLongPtrA(Wnd, GWL_STYLE) & WS_VISIBLE) != 0; }

constexpr UINT RepaintWhole = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;

} // namespace

void HoldDrawing(HWND Wnd)
{
    if (!Wnd || !IsWindow(Wnd))
        return;
    if (THeldWindow *held = FindHeld(Wnd)) {
        ++held->Count;
        return;
    }
    // Windows destroyed while held are forgotten (their handles may come back).
    auto &list = HeldWindows();
    list.erase(std::remove_if(list.begin(), list.end(), [](const THeldWindow &h) { return !IsWindow(h.Wnd); }),
               list.end());
    const bool drawing = Drawing(Wnd);
    list.push_back(THeldWindow{Wnd, 1, drawing, false});
    if (drawing)
        SendMessageA(Wnd, WM_SETREDRAW, FALSE, 0);
}

bool EndDrawingHold(HWND Wnd, bool Abandoned)
{
    THeldWindow *held = Wnd ? FindHeld(Wnd) : nullptr;
    if (!held)
        return false;
    held->Abandoned = held->Abandoned || Abandoned;
    if (--held->Count > 0)
        return false;
    const THeldWindow ended = *held;
    auto &list = HeldWindows();
    list.erase(list.begin() + (held - list.data()));
    if (!IsWindow(Wnd))
        return false;
    // (A window that keeps its drawing state to itself, a list view, keeps
    // its visible style throughout: it is told all the same.)
    if (ended.SwitchedOff)
        SendMessageA(Wnd, WM_SETREDRAW, TRUE, 0);
    // Invalidated only now: a window that does not draw keeps no update region.
    if (ended.Abandoned)
        RedrawWindow(Wnd, nullptr, nullptr, RepaintWhole);
    return ended.SwitchedOff;
}

bool DrawingHeld(HWND Wnd) { return Wnd && FindHeld(Wnd); }

void DrawHeldWindows()
{
    // A paint that fails on the way reports itself, and may come back here.
    static bool drawing = false;
    if (drawing)
        return;
    drawing = true;
    try {
        std::vector<HWND> held;
        for (THeldWindow &h : HeldWindows())
            if (h.SwitchedOff) {
                // Its holds end early: their ends leave it drawing.
                h.SwitchedOff = false;
                held.push_back(h.Wnd);
            }
        for (HWND wnd : held)
            if (IsWindow(wnd)) {
                SendMessageA(wnd, WM_SETREDRAW, TRUE, 0);
                RedrawWindow(wnd, nullptr, nullptr, RepaintWhole);
            }
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND Wnd, LPARAM) -> BOOL {
                if (IsWindowVisible(Wnd))
                    RedrawWindow(Wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                return TRUE;
            },
            0);
        // A system that puts the windows' drawing on the screen when the
        // thread looks for messages does so now: a look for a message that
        // is never sent finds none.
        MSG msg;
        PeekMessageA(&msg, reinterpret_cast<HWND>(-1), WM_APP + 0x3FFF, WM_APP + 0x3FFF, PM_NOREMOVE | PM_NOYIELD);
    } catch (...) {
        // The box shows all the same.
    }
    drawing = false;
}
