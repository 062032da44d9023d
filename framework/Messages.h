// Messages: the message record that travels through a control's WindowProc,
// and the framework's own message numbers: the CM_ messages that the control
// layer generates, and the CN_ messages in which a parent hands a notification
// back to the child control that sent it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "System.h"

using Word = std::uint16_t;
using Byte = std::uint8_t;

// One window message on its way through WindowProc, WndProc and the message
// handlers; whoever handles it stores its answer in Result.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;

    WORD WParamLo() const { return LOWORD(WParam); }
    WORD WParamHi() const { return HIWORD(WParam); }
    WORD LParamLo() const { return LOWORD(LParam); }
    WORD LParamHi() const { return HIWORD(LParam); }
    // Signed client coordinates of a mouse message.
    int XPos() const { return static_cast<short>(LOWORD(LParam)); }
    int YPos() const { return static_cast<short>(HIWORD(LParam)); }
};

// The replaceable message handler of a control: an object and its method.
using TWndMethod = TEvent<void(TMessage &)>;

// ---- Typed views of messages that point at a structure -----------------------
// Each reads the message record in place, so what a handler writes through it
// reaches the sender. The pointers are null when the message carries none.

// WM_NCCALCSIZE. LParam points at NCCALCSIZE_PARAMS when CalcValidRects()
// (WParam TRUE), else at a lone RECT; either way Rect() is the proposed window
// rectangle, which the handler turns into the client rectangle.
struct TWMNCCalcSize {
    TMessage &Message;
    bool CalcValidRects() const { return Message.WParam != 0; }
    RECT *Rect() const { return reinterpret_cast<RECT *>(Message.LParam); }
    NCCALCSIZE_PARAMS *Params() const
    {
        return CalcValidRects() ? reinterpret_cast<NCCALCSIZE_PARAMS *>(Message.LParam) : nullptr;
    }
};

// WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED.
struct TWMWindowPos {
    TMessage &Message;
    WINDOWPOS *WindowPos() const { return reinterpret_cast<WINDOWPOS *>(Message.LParam); }
};

// WM_DRAWITEM and CN_DRAWITEM.
struct TWMDrawItem {
    TMessage &Message;
    UINT CtlId() const { return static_cast<UINT>(Message.WParam); }
    DRAWITEMSTRUCT *DrawItemStruct() const { return reinterpret_cast<DRAWITEMSTRUCT *>(Message.LParam); }
};

// WM_MEASUREITEM and CN_MEASUREITEM.
struct TWMMeasureItem {
    TMessage &Message;
    UINT CtlId() const { return static_cast<UINT>(Message.WParam); }
    MEASUREITEMSTRUCT *MeasureItemStruct() const { return reinterpret_cast<MEASUREITEMSTRUCT *>(Message.LParam); }
};

// ---- CM_: messages of the control layer ------------------------------------
// Kept inside 0xB000..0xB0FF, clear of the skin library's private messages.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
constexpr UINT CM_CANCELMODE = CM_BASE + 4;         // LParam: the control taking over
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;          // WParam: virtual key, LParam: key data
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;         // WParam: character, LParam: key data
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;       // LParam: the control receiving the focus
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;    // WParam: the new visibility
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;        // LParam: the control entered
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;        // LParam: the control left
constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 23;
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
constexpr UINT CM_WININICHANGE = CM_BASE + 37;
constexpr UINT CM_FONTCHANGE = CM_BASE + 38;
constexpr UINT CM_TIMECHANGE = CM_BASE + 39;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
constexpr UINT CM_UIACTIVATE = CM_BASE + 41;
constexpr UINT CM_UIDEACTIVATE = CM_BASE + 42;
constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44; // WParam: control, LParam: inserted
constexpr UINT CM_GETDATALINK = CM_BASE + 45;
constexpr UINT CM_CHILDKEY = CM_BASE + 46;          // WParam: key, LParam: the control
constexpr UINT CM_DRAG = CM_BASE + 47;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;          // LParam: THintInfo*
constexpr UINT CM_DIALOGHANDLE = CM_BASE + 49;
constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 50;
constexpr UINT CM_RECREATEWND = CM_BASE + 51;
constexpr UINT CM_INVALIDATE = CM_BASE + 52;
constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;     // WParam: control, LParam: inserted
constexpr UINT CM_CHANGED = CM_BASE + 55;
constexpr UINT CM_DOCKCLIENT = CM_BASE + 56;
constexpr UINT CM_UNDOCKCLIENT = CM_BASE + 57;
constexpr UINT CM_FLOAT = CM_BASE + 58;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
constexpr UINT CM_ALLCHILDRENFLIPPED = CM_BASE + 62;
constexpr UINT CM_ACTIONUPDATE = CM_BASE + 63;
constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 64;
constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 65;
constexpr UINT CM_DOCKNOTIFICATION = CM_BASE + 66;
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;
constexpr UINT CM_ISSHORTCUT = CM_BASE + 68;
// A form's window takes another state (WParam: the ShowWindow command) when
// the program asks for it (its WindowState, the application's Minimize and
// Restore): the form's hooks see the request before the window changes.
constexpr UINT CM_WINDOWSTATE = CM_BASE + 69;
// Internal: a queued closure of TThread::Queue/Synchronize is waiting.
constexpr UINT CM_SYNCHRONIZE = CM_BASE + 0x80;
constexpr UINT CM_LAST = CM_BASE + 0xFF;

// ---- CN_: notifications reflected to the child that sent them ---------------
// CN_x = CN_BASE + WM_x: the parent receives WM_x and sends CN_x to the child.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY;
constexpr UINT CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;

// ---- The framework's message numbers ----------------------------------------
// The numbers above are the framework's own; a layer above that picks private
// message numbers of its own keeps them clear of these ranges (and can check
// that at compile time with IsFrameworkMessage). A native window never sees
// them: a message in these ranges that nobody handles ends at DefaultHandler.
// Other numbers between them are free.
struct TMessageRange {
    UINT First;
    UINT Last;
};
inline constexpr TMessageRange FrameworkMessageRanges[] = {
    {CM_BASE, CM_LAST},
    // Notifications reflected to the child that sent them.
    {CN_DRAWITEM, CN_CHARTOITEM},
    {CN_COMPAREITEM, CN_COMPAREITEM},
    {CN_NOTIFY, CN_NOTIFY},
    {CN_BASE + WM_KEYFIRST, CN_BASE + WM_KEYLAST}, // keys offered to a control before translation
    {CN_COMMAND, CN_COMMAND},
    {CN_HSCROLL, CN_VSCROLL},
    {CN_CTLCOLORMSGBOX, CN_CTLCOLORSTATIC},
    {CN_PARENTNOTIFY, CN_PARENTNOTIFY},
};

constexpr bool IsFrameworkMessage(UINT Msg)
{
    for (const TMessageRange &r : FrameworkMessageRanges)
        if (Msg >= r.First && Msg <= r.Last)
            return true;
    return false;
}

namespace MessagesDetail {
constexpr UINT kReflected[] = {
    CN_CHARTOITEM, CN_COMMAND, CN_COMPAREITEM, CN_CTLCOLORBTN, CN_CTLCOLORDLG,
    CN_CTLCOLOREDIT, CN_CTLCOLORLISTBOX, CN_CTLCOLORMSGBOX, CN_CTLCOLORSCROLLBAR,
    CN_CTLCOLORSTATIC, CN_DELETEITEM, CN_DRAWITEM, CN_HSCROLL, CN_MEASUREITEM,
    CN_PARENTNOTIFY, CN_VKEYTOITEM, CN_VSCROLL, CN_KEYDOWN, CN_KEYUP, CN_CHAR,
    CN_SYSKEYDOWN, CN_SYSCHAR, CN_NOTIFY};
constexpr bool RangesHoldEveryMessage()
{
    for (UINT m : kReflected)
        if (!IsFrameworkMessage(m))
            return false;
    return IsFrameworkMessage(CM_SYNCHRONIZE) && CM_LAST < CN_BASE;
}
static_assert(RangesHoldEveryMessage(), "a framework message lies outside FrameworkMessageRanges");
} // namespace MessagesDetail
