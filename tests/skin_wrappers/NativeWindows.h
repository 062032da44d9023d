// Native windows for the wrapper tests: a top-level host and the system's own
// controls (EDIT, COMBOBOX with its list, SysListView32 with its header,
// SysTreeView32) made straight through the platform, each destroyed with its
// owner object so that no window outlives a test.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>

namespace wrappers {

// One window, destroyed with the object.
class NativeWindow {
public:
    NativeWindow() = default;
    NativeWindow(const char *Class, const char *Text, DWORD Style, DWORD ExStyle, int X, int Y, int W, int H,
                 HWND Parent, int Id = 0);
    ~NativeWindow();
    NativeWindow(NativeWindow &&Other) noexcept : wnd_(Other.wnd_) { Other.wnd_ = nullptr; }
    NativeWindow &operator=(NativeWindow &&Other) noexcept;
    NativeWindow(const NativeWindow &) = delete;
    NativeWindow &operator=(const NativeWindow &) = delete;

    HWND Handle() const { return wnd_; }
    operator HWND() const { return wnd_; }
    // Destroys the window now (a test of what happens when it dies first).
    void Destroy();

private:
    HWND wnd_ = nullptr;
};

// A visible top-level window (no frame) that the controls are children of,
// placed at (X, Y) of the screen.
NativeWindow NewHost(int X = 40, int Y = 40, int W = 420, int H = 320);

// The controls, children of Host; visible.
NativeWindow NewEdit(HWND Host, int X, int Y, int W, int H, DWORD Style = 0, const char *Text = "");
NativeWindow NewCombo(HWND Host, int X, int Y, int W, int H, DWORD Style = CBS_DROPDOWNLIST);
NativeWindow NewListView(HWND Host, int X, int Y, int W, int H, DWORD Style = LVS_REPORT);
NativeWindow NewTreeView(HWND Host, int X, int Y, int W, int H, DWORD Style = TVS_HASLINES | TVS_HASBUTTONS);

// Adds the strings to a combo box.
void AddComboItems(HWND Combo, const std::vector<std::string> &Items);
// Adds a report column (width W, format Format) to a list view.
void AddColumn(HWND ListView, int Index, const char *Title, int W, int Format = LVCFMT_LEFT);
// Adds Count items "Item n" to a list view.
void AddListItems(HWND ListView, int Count);
// Adds a root item with Children children to a tree view; returns the root.
HTREEITEM AddTreeItems(HWND TreeView, const char *Root, int Children);

// The list view's header window.
HWND HeaderOf(HWND ListView);
// The list window of a combo box (from CB_GETCOMBOBOXINFO).
HWND ComboListOf(HWND Combo);

// Handles the thread's pending messages (paints included).
void Pump();

} // namespace wrappers
