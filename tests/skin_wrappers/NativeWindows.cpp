/*
 * Creates plain Win32 windows and common controls, fills them with predictable content and ties
 * each handle to a C++ object that destroys the window when it goes away. A host popup comes first
 * and its handle is then the parent of the edit, combo, list view or tree view. The fill and
 * lookup helpers work on bare handles through messages, so they take no ownership. Pump then
 * delivers whatever the thread's queue holds, such as pending paints.
 */
#include "NativeWindows.h"
#include <utility>

namespace wrappers {

NativeWindow::NativeWindow(const char *Class, const char *Text, DWORD Style, DWORD ExStyle, int X, int Y, int W,
                           int H, HWND Parent, int Id)
{
    // Runs once, on the first construction, because the list and tree view classes must be
    // registered before a window of them can be created. The result is dropped; a failed creation
    // shows as a null wnd_.
    static const bool ready = [] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)ready;
    // The menu parameter holds the control's id for a child window but a real menu handle for a
    // popup, so Id counts only with WS_CHILD.
    wnd_ = CreateWindowExA(ExStyle, Class, Text, Style, X, Y, W, H, Parent,
                           (Style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)) : nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

NativeWindow::~NativeWindow() { Destroy(); }

NativeWindow &NativeWindow::operator=(NativeWindow &&Other) noexcept
{
    // Without this test a self-move would destroy the window it is meant to keep.
    if (this != &Other) {
        Destroy();
        wnd_ = std::exchange(Other.wnd_, nullptr);
    }
    return *this;
}

void NativeWindow::Destroy()
{
    // Destroying a host also destroys its children, so a child's object may still hold a handle
    // that is already dead.
    if (wnd_ && IsWindow(wnd_))
        DestroyWindow(wnd_);
    wnd_ = nullptr;
}

NativeWindow NewHost(int X, int Y, int W, int H)
{
    NativeWindow host("STATIC", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, X, Y, W, H, nullptr);
    // A static passes its children's notifications on to nobody; that is all
    // a host needs to be.
    return host;
}

NativeWindow NewEdit(HWND Host, int X, int Y, int W, int H, DWORD Style, const char *Text)
{
    return NativeWindow("EDIT", Text, WS_CHILD | WS_VISIBLE | WS_BORDER | Style, WS_EX_CLIENTEDGE, X, Y, W, H, Host,
                        101);
}

NativeWindow NewCombo(HWND Host, int X, int Y, int W, int H, DWORD Style)
{
    return NativeWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | Style, 0, X, Y, W, H, Host, 102);
}

NativeWindow NewListView(HWND Host, int X, int Y, int W, int H, DWORD Style)
{
    return NativeWindow(WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | Style, 0, X, Y, W, H, Host, 103);
}

NativeWindow NewTreeView(HWND Host, int X, int Y, int W, int H, DWORD Style)
{
    return NativeWindow(WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | Style, 0, X, Y, W, H, Host, 104);
}

void AddComboItems(HWND Combo, const std::vector<std::string> &Items)
{
    for (const auto &item : Items)
        SendMessageA(Combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void AddColumn(HWND ListView, int Index, const char *Title, int W, int Format)
{
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    c.fmt = Format;
    c.cx = W;
    c.pszText = const_cast<char *>(Title);
    SendMessageA(ListView, LVM_INSERTCOLUMNA, WPARAM(Index), reinterpret_cast<LPARAM>(&c));
}

void AddListItems(HWND ListView, int Count)
{
    // Painted once at the end: item by item a shown list view takes seconds.
    SendMessageA(ListView, WM_SETREDRAW, FALSE, 0);
    // Indexes start at 0, so a Count of 3 gives "Item 0" to "Item 2"; in an unsorted list that
    // already has items, the new ones go in front.
    for (int i = 0; i < Count; ++i) {
        std::string text = "Item " + std::to_string(i);
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = text.data();
        SendMessageA(ListView, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(ListView, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on paints nothing by itself, hence the invalidation.
    InvalidateRect(ListView, nullptr, TRUE);
}

HTREEITEM AddTreeItems(HWND TreeView, const char *Root, int Children)
{
    TVINSERTSTRUCTA ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<char *>(Root);
    auto root = reinterpret_cast<HTREEITEM>(SendMessageA(TreeView, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
    for (int i = 0; i < Children; ++i) {
        std::string text = "Child " + std::to_string(i);
        // The same structure serves again: only parent and text change, and TVI_LAST keeps the
        // children in counting order.
        ins.hParent = root;
        ins.item.pszText = text.data();
        SendMessageA(TreeView, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins));
    }
    // Expanding comes last because an item without children has nothing to expand.
    SendMessageA(TreeView, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    return root;
}

HWND HeaderOf(HWND ListView) { return reinterpret_cast<HWND>(SendMessageA(ListView, LVM_GETHEADER, 0, 0)); }

HWND ComboListOf(HWND Combo)
{
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the size is set beforehand.
    info.cbSize = sizeof(info);
    return GetComboBoxInfo(Combo, &info) ? info.hwndList : nullptr;
}

void Pump()
{
    MSG msg;
    // Peeking does not wait, so the loop ends as soon as the queue is empty.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace wrappers
