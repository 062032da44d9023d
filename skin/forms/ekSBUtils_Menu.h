// ekSBUtils_Menu: the wrapper of a popup-menu window ("#32768"), made by the
// dialog hook when the window is created. The items are drawn by the menu
// painter (owner-drawn); this wrapper paints the window's background and
// frame from the section, while the painter has said it hooks the menu
// (ekCanHookMenu, in sSkinMenus), and frees itself when its window goes.
//
// The menu's client area can lie inside a frame (Windows) or fill the whole
// window (Wine's menus have none and start their items at client (3, 3)):
// every offset here comes from where the client area really lies.
//
// The system paints a menu's face in steps: its own background and edge
// first, then each item (through the painter); a system that puts a window's
// picture on screen between two steps (a region set by the painter does)
// showed an empty box of the system's menu colour for a moment. The wrapper
// has the menu paint into a bitmap and copies it onto the window whole.
//
// UI thread only.
#pragma once
#include <windows.h>
#include "ekSBUtils.h"

class TekMnuWnd;

class TekMnuWnd : public TekScrollWnd {
public:
    DECLARE_CLASSNAME(TekMnuWnd)
    TekMnuWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager, const String &ASkinSection,
              bool Repaint = false);
    ~TekMnuWnd() override;
    void ekWndProc(TMessage &Message) override;

    // The menu painter has reported the frame as drawn.
    bool BorderDrawn = false;
    // Told when the wrapper is freed (its owner's list forgets it).
    void (*OnGone)(TekMnuWnd *Wnd) = nullptr;

    // The window's face in the cache, when it is stale.
    void PrepareCache();
    // Where the client area lies in the window.
    POINT ClientOffset() const;

private:
    // Paints the window's update region in one block: the menu draws its
    // face (background and items) into a bitmap first.
    void PaintBuffered();
    // Set while BeginPaint of a buffered paint runs: its erase paints nothing.
    bool buffering_ = false;
};
