// sVclUtils: the senders of the library's message SM_VORNICCMD, the walk that
// passes a message down a control tree, and small questions about controls
// that every skinned part asks (is it ready, which form owns it).
//
// Every routine runs on the UI thread. Senders never report anything: a window
// without a handle, a control being destroyed or a missing form is skipped.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "Controls.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "sMessages.h"

class TCustomForm;

// ---- Passing a message on ------------------------------------------------------

// Hands Message to the control's WindowProc (the handler chain the control
// has now), so the caller sees every answer written into the record.
void PassToWindowProc(TControl *Control, TMessage &Message);
// Delivers Message to a windowed control the way its window would: by
// SendMessage while it has a window, else through its WindowProc, so a
// control whose window does not exist yet is not left out and no window is
// made for it. Returns the answer in the result.
LRESULT DeliverMessage(TWinControl *Control, TMessage &Message);
// Delivers a copy of Message as DeliverMessage does; what the receiver raises
// is reported through Application->HandleException and goes no further.
void DeliverMessageReporting(TWinControl *Control, const TMessage &Message);

// ---- Senders ---------------------------------------------------------------------

// SendMessage(Wnd, SM_VORNICCMD, Command in the high word, LParam).
LRESULT SendAMessage(HWND Wnd, int Command, LPARAM LParam = 0);
// A graphic control: Perform; a windowed control that is not being destroyed
// and has a window: SendMessage; any other: nothing, 0.
LRESULT SendAMessage(TControl *Control, int Command, LPARAM LParam = 0);
// Tells the magnifier form (ekMagnForm), when there is one, to refresh: after
// each fade or animation frame.
void TellMagnifier();
// Asks a yes/no question through the control's WindowProc (an answer of 1 in
// LParam is yes); when that says no and the control has a window, asks the
// window too (a result of 1 is yes).
bool GetBoolMsg(TWinControl *Control, int Command);
// SendMessage(Wnd, SM_VORNICCMD, Command, 0) = 1.
bool GetBoolMsg(HWND Wnd, int Command);
// SendMessage(Wnd, SM_VORNICCMD, Command with Flag in the low byte, 0).
LRESULT SetBoolMsg(HWND Wnd, int Command, Byte Flag);

// Passes Message down the control tree of Control: a graphic child gets it
// through Perform; a windowed child that answers EK_ISSKINNED gets it and
// passes it on to its own children itself; any other windowed child is
// walked into. Every library control in the tree receives the message once,
// also inside plain framework containers. A receiver that raises is reported
// through Application->HandleException and the walk goes on.
void VornicBroadCast(TWinControl *Control, TMessage &Message);
// Sends Message to each direct child window of Wnd with the WS_CHILD style,
// in z-order; answers are dropped.
void BroadCastMsg(HWND Wnd, TMessage &Message);
// Hands Message to the design-time handler of the first skin provider among
// Form's components that is not being destroyed (through
// DesignHandlerHook); that handler does nothing, so neither does this.
void SendToProvider(TCustomForm *Form, TMessage &Message);
// The skin provider's design-time handler (set by the provider's unit).
extern void (*DesignHandlerHook)(TComponent *Provider, TMessage &Message);
// Asks the top-most form of Control to have its skin provider's adapter wrap
// the standard children of Control (EK_ADAPTCONTROL); nothing while designing
// or without a form.
void AddToAdapter(TWinControl *Control);
// EK_PARENTUPDATED to every windowed child of Control that is not being
// destroyed. A receiver that raises is reported through
// Application->HandleException and the others still get the message.
void SetParentUpdated(TWinControl *Control);
// EK_PARENTUPDATED to every direct child window of Wnd with the WS_CHILD style.
void SetParentUpdated(HWND Wnd);
// ParentCenterColor := the background centre colour of Control as an RGB
// value: its answer to EK_GETBGCOLOR, else its own Color.
void InitParentColor(TWinControl *Control);

// ---- Questions about controls ------------------------------------------------------

// False for nil, a windowed control without a window, a control being
// created, reading its state, loading or being destroyed, and one without a
// parent; else True.
bool ControlIsReady(TControl *Control);
// The first form along the Owner chain, starting with Component itself.
TCustomForm *GetOwnerForm(TComponent *Component);
// The control's class, or one of its ancestors, is registered under ClassName
// (the way the library recognises classes of units it does not include).
bool IsKindOf(const TObject *Object, const char *ClassName);
// A component being destroyed (nil counts as gone).
bool Destroying(const TComponent *Component);
// A component being read from a form description (nil is not).
bool Loading(const TComponent *Component);

// A flag set for one scope and given back its old value after it (a
// control that rewrites its own text marks the change as its own).
class TFlagScope {
public:
    explicit TFlagScope(bool &Flag) : flag_(Flag), old_(Flag) { flag_ = true; }
    ~TFlagScope() { flag_ = old_; }
    TFlagScope(const TFlagScope &) = delete;
    TFlagScope &operator=(const TFlagScope &) = delete;

private:
    bool &flag_;
    bool old_;
};
// A component in a form designer (nil is not).
bool Designing(const TComponent *Component);

// ---- The theme library ----------------------------------------------------------------

// SetWindowTheme of the theme library, nullptr when the library is missing.
using TSetWindowThemeProc = HRESULT(WINAPI *)(HWND, LPCWSTR, LPCWSTR);
extern TSetWindowThemeProc Ek_SetWindowTheme;
// Whether the system draws controls with visual styles: the framework's
// ThemesEnabled.

// ---- Painting control trees and the show animation ------------------------------------
//
// They paint, so they live beside the painters they use, in
// skin/paint/sVclUtils_Painting (declared in its header). The redraw lock of
// this folder starts the show animation through this hook, which that unit
// sets; nullptr shows the new look at once.
extern void (*AnimShowControlHook)(TWinControl *Control, int Time);
// Switches a held form's drawing on again with its whole new look on it in
// one copy, before its windows repaint themselves one by one (set by the
// same unit; nullptr: the caller switches drawing on and leaves the look to
// those repaints).
extern void (*ShowLookAtOnceHook)(TWinControl *Control);

// ---- Small helpers ------------------------------------------------------------------------

// DrawText alignment flags by TAlignment: DT_LEFT, DT_RIGHT, DT_CENTER.
extern const UINT AlignToInt[3];
// The desktop's work area.
TRect WorkRect();

// ---- What of a control can show ---------------------------------------------------------

// The part of Control that can show, in its own coordinates: its bounds cut
// by the client area of each parent up to its top-level window. A top-level
// window wider (higher) than the virtual screen is cut to the part of it on
// the screen across (down), from its client origin while it is not shown:
// no more of it can ever show at once. Empty when nothing of Control can show.
TRect ShownPart(TControl *Control);
// The size of a bitmap that holds what Control paints, the control's top-left
// at the bitmap's (0, 0): its size cut at the right and bottom edges of its
// shown part (0 x 0 when nothing of it shows). Whatever the control's font,
// size or borders, such a bitmap is no larger than what can show.
TSize FaceExtent(TControl *Control);
// The size of a bitmap that holds what a print of a control of size Whole
// takes, the control's top-left at the print's origin and Clip the clip box
// of the DC it prints into: the whole control as far as the box reaches to
// the right and down (0 x 0 when the box holds nothing of the control), and
// never larger than a bitmap may be. What is printed is bounded by what it
// is printed into, not by what shows on screen.
TSize PrintExtent(TSize Whole, const TRect &Clip);
// The client rectangle of a window in the window's own coordinates (its
// place inside the window rectangle).
TRect EKClientRect(HWND Wnd);
// The heights (alTop, alBottom) or widths (alLeft, alRight) of the visible
// children of Control with that Align added up; windowless children count
// only with GraphicToo. 0 for other alignments.
int GetAlignShift(TWinControl *Control, TAlign Align, bool GraphicToo = false);
// The control's DrawText flags for Alignment, with DT_EXPANDTABS and DT_VCENTER.
UINT GetStringFlags(TControl *Control, TAlignment Alignment);
// The first component of Parent whose name equals Name, case ignored; a name
// "a.b" looks for b among the components of the frame named a.
TComponent *GetControlByName(TComponent *Parent, const String &Name);
// The first frame along the Owner chain, starting with Component itself.
TComponent *GetOwnerFrame(TComponent *Component);
// Focuses the first enabled control in the panel's tab order that takes focus.
void SetPanelFocus(TWinControl *Panel);
// Enables or disables every child of Parent that is not a panel.
void SetControlsEnabled(TWinControl *Parent, bool Value);
// False when an edit or combo box among the panel's children is empty.
bool CheckPanelFilled(TWinControl *Panel);
// Handles messages until Milliseconds have passed.
void Delay(int Milliseconds);
// Invalidates every ready windowed child of Parent.
void RepaintsControls(TWinControl *Parent);
// Repaints every ready windowless child of Parent.
void RepaintsGraphicControls(TWinControl *Parent);
// Nothing: shadows are painted with the controls.
void RepaintShadows();
// The extent that the children of Parent span horizontally (Direction 0) or
// vertically (1); 0 when there are none.
int GetCtrlRange(TWinControl *Parent, int Direction);
