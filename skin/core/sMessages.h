// sMessages: the skin library's own window messages and the command codes of
// SM_VORNICCMD, the message through which every part of the library talks to
// the others.
//
// SM_VORNICCMD carries its command in the high word and a small argument (1
// for set or yes, 0 for clear or no) in the low word of the low 32 bits of
// WParam; LParam holds the command's datum (often the skin manager concerned).
// Bits of WParam above the low 32 are never read, so a 64-bit WParam that a
// sender filled with sign bits still names the same command. A yes/no question
// delivered through a control's own WindowProc is answered in LParam; answers
// meant for senders that hold only a window handle go into the result.
#pragma once
#include <windows.h>
#include <cstdint>
#include "Messages.h"

// The library's own message: an application-defined number, not a registered one.
inline constexpr UINT SM_VORNICCMD = 0xA100;
// Posted to the application's main window to draw the border of a popup menu:
// LParam a menu item (SM_DRAWMENUBORDER) or a popup menu's window
// (SM_DRAWMENUWNDBORDER).
inline constexpr UINT SM_DRAWMENUBORDER = 0xBCB3;
inline constexpr UINT SM_DRAWMENUWNDBORDER = 0xBCB4;
// Sent to a window before its region is set; the answer SM_RGNPROBE_ANSWER
// (also the WParam of the question) leaves the region alone.
inline constexpr UINT SM_RGNPROBE = 0xBC4D;
inline constexpr WPARAM SM_RGNPROBE_ANSWER = 0x41A2;

// ---- Commands of SM_VORNICCMD ------------------------------------------------

inline constexpr int EK_NEWSKIN = 1;          // LParam the manager: a skin was loaded
inline constexpr int EK_REMOVESKIN = 2;       // LParam the manager: skinning is switched off
inline constexpr int EK_REFRESH = 3;          // LParam the manager: repaint with the current skin
inline constexpr int EK_GETPROVIDER = 4;      // Result: a form's skin provider
inline constexpr int EK_GETCACHE = 5;         // fills GlobalCacheInfo
inline constexpr int EK_PARENTUPDATED = 6;    // the parent finished painting
inline constexpr int EK_ISSKINNED = 7;        // yes: a library window handling these commands itself
inline constexpr int EK_SETUPDATING = 8;      // low word 1/0
inline constexpr int EK_SETFORCEREPAINT = 9;  // low word 1/0
inline constexpr int EK_ISUPDATING = 10;      // yes/no
inline constexpr int EK_ISCLIPPED = 11;       // yes/no
inline constexpr int EK_TRANSPBGCHANGED = 12; // low word 1
inline constexpr int EK_SECTIONCHANGED = 13;  // the section named by GlobalSectionName changed
inline constexpr int EK_DROPPEDDOWN = 14;     // Result: a combo box's dropped-down state
inline constexpr int EK_CHILDREPAINT = 15;    // LParam the graphic child repainting alone, or 0
inline constexpr int EK_STOPFADING = 16;
inline constexpr int EK_BGCHANGED = 17;
inline constexpr int EK_REPAINTNOW = 18;
inline constexpr int EK_ISTEXTURED = 19;      // yes/no, also in Result
inline constexpr int EK_POSCHANGED = 20;      // low word 1: redraw as well
inline constexpr int EK_GETBGCOLOR = 21;      // fills ParentCenterColor
inline constexpr int EK_SETCLIPPED = 22;
inline constexpr int EK_PREPARECACHE = 23;
inline constexpr int EK_FADEFRAME = 24;       // LParam a bitmap; Result non-zero: painted by the receiver
inline constexpr int EK_ADAPTCONTROL = 25;    // LParam a control
inline constexpr int EK_GETSKININDEX = 26;    // Result: section index + 1
inline constexpr int EK_GETCAPTIONHEIGHT = 27;
inline constexpr int EK_RESCANCHILDREN = 28;
inline constexpr int EK_MOUSEENTER = 29;      // LParam the manager
inline constexpr int EK_MOUSELEAVE = 30;      // LParam the manager
inline constexpr int EK_BEGINUPDATE = 31;
inline constexpr int EK_ENDUPDATE = 32;
inline constexpr int EK_BEFORESCROLL = 51;
inline constexpr int EK_AFTERSCROLL = 52;
inline constexpr int EK_GETAPPLICATION = 60;  // Result: the Application object
// The highest command any receiver looks at.
inline constexpr int EK_LASTCOMMAND = EK_GETAPPLICATION;

// ---- Encoding ------------------------------------------------------------------

// The WParam of a command with its low-word argument.
constexpr WPARAM VornicWParam(int Command, std::uint16_t Arg = 0)
{
    return static_cast<WPARAM>((static_cast<std::uint32_t>(Command) & 0xFFFFu) << 16 | Arg);
}
// The command of a WParam: the high word of its low 32 bits.
constexpr int VornicCommand(WPARAM WParam)
{
    return static_cast<int>((static_cast<std::uint64_t>(WParam) >> 16) & 0xFFFFu);
}
// The small argument of a WParam: its low word.
constexpr std::uint16_t VornicArg(WPARAM WParam)
{
    return static_cast<std::uint16_t>(static_cast<std::uint64_t>(WParam) & 0xFFFFu);
}
// An SM_VORNICCMD record, answers empty.
inline TMessage VornicMessage(int Command, LPARAM LParam = 0, std::uint16_t Arg = 0)
{
    TMessage m;
    m.Msg = SM_VORNICCMD;
    m.WParam = VornicWParam(Command, Arg);
    m.LParam = LParam;
    return m;
}
// True when Message is SM_VORNICCMD with that command.
inline bool IsVornicCommand(const TMessage &Message, int Command)
{
    return Message.Msg == SM_VORNICCMD && VornicCommand(Message.WParam) == Command;
}
