/*
 * Carries the skin library's messages to controls and windows, and answers questions about
 * controls, their visible parts and their owners. A message goes through the window procedure when
 * a handle exists and straight into the control's handler chain when none does; the broadcasts
 * build on that choice and catch exceptions per receiver, so one failing control does not stop the
 * rest. Answers come back in the message's result, in its record, or in a shared slot such as
 * ParentCenterColor that must be reset before the send and read right after it. The function
 * pointers defined here start out null, and code that calls them tests them first.
 */
#include "sVclUtils.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>
#include "ExtCtrls.h"
#include "Forms.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "sStyleSimply.h"

// ---- Passing a message on ------------------------------------------------------

void PassToWindowProc(TControl *Control, TMessage &Message)
{
    // The one place the library enters a control's handler chain directly:
    // through every hook on the control, the answer left in the record.
    Control->PerformMessage(Message);
}

// Both ways leave the answer in Message.Result. Through a window only that result comes back: the
// parameters travel by value, so a receiver's changes to them reach the caller's record only when
// the control has no handle.
LRESULT DeliverMessage(TWinControl *Control, TMessage &Message)
{
    if (Control->HandleAllocated()) {
        Message.Result = SendMessageA(Control->WindowHandle(), Message.Msg, Message.WParam, Message.LParam);
        return Message.Result;
    }
    PassToWindowProc(Control, Message);
    return Message.Result;
}

// Works on a copy whose result starts at 0, so each receiver of a broadcast sees the same
// parameters and no earlier answer. An exception ends here and is reported with the control as
// sender, which lets the caller's loop go on.
void DeliverMessageReporting(TWinControl *Control, const TMessage &Message)
{
    TMessage m{Message.Msg, Message.WParam, Message.LParam, 0};
    try {
        DeliverMessage(Control, m);
    } catch (...) {
        if (Application)
            Application->HandleException(Control);
    }
}

namespace {

// The counterpart for controls without a window, which can only be reached through Perform; the
// answer is dropped.
void PerformReporting(TControl *Control, const TMessage &Message)
{
    try {
        Control->Perform(Message.Msg, Message.WParam, Message.LParam);
    } catch (...) {
        if (Application)
            Application->HandleException(Control);
    }
}

// Calls Visit for each direct child window of Wnd that has the WS_CHILD style.
template <typename F> void ForEachChildWindow(HWND Wnd, F Visit)
{
    // The next sibling is asked of child after Visit has run, so Visit must leave that window in
    // existence and in its place among its siblings.
    for (HWND child = GetWindow(Wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLongPtrA(child, GWL_STYLE) & WS_CHILD)
            Visit(child);
}

} // namespace

// ---- Senders ---------------------------------------------------------------------

LRESULT SendAMessage(HWND Wnd, int Command, LPARAM LParam)
{
    return SendMessageA(Wnd, SM_VORNICCMD, VornicWParam(Command), LParam);
}

// Returns 0 for a null control, and for a window control that is being destroyed or has no handle,
// so a caller cannot tell these from a receiver that answered 0. It never creates a handle just to
// ask.
LRESULT SendAMessage(TControl *Control, int Command, LPARAM LParam)
{
    if (!Control)
        return 0;
    auto *win = Control->AsWinControl();
    if (!win)
        return Control->Perform(SM_VORNICCMD, VornicWParam(Command), LParam);
    if (Destroying(win) || !win->HandleAllocated())
        return 0;
    return SendAMessage(win->WindowHandle(), Command, LParam);
}

void TellMagnifier()
{
    if (ekMagnForm)
        SendAMessage(ekMagnForm, EK_REFRESH, 0);
}

// Asks in two ways, and the receiver may therefore see the command twice. The handler chain is
// entered first, which works without a handle and lets the receiver answer by writing 1 into
// LParam. If that gives no yes, the window is asked and its result read, since a changed LParam
// cannot come back through SendMessageA. Only the value 1 means true; another nonzero answer
// counts as false.
bool GetBoolMsg(TWinControl *Control, int Command)
{
    if (!Control)
        return false;
    TMessage m = VornicMessage(Command);
    PassToWindowProc(Control, m);
    if (m.LParam == 1)
        return true;
    return Control->HandleAllocated() && SendAMessage(Control->WindowHandle(), Command, 0) == 1;
}

bool GetBoolMsg(HWND Wnd, int Command) { return SendAMessage(Wnd, Command, 0) == 1; }

LRESULT SetBoolMsg(HWND Wnd, int Command, Byte Flag)
{
    return SendMessageA(Wnd, SM_VORNICCMD, VornicWParam(Command, Flag), 0);
}

// Goes down the tree until it meets skinned controls. A child without a window gets the message at
// once; a window that answers EK_ISSKINNED gets it and the descent stops there; an unskinned
// window is passed over and only its children are tried. With a skinned button on a plain panel,
// the button gets the message and the panel does not.
void VornicBroadCast(TWinControl *Control, TMessage &Message)
{
    if (!Control)
        return;
    // The count is read again at every step: a receiver may add or remove children.
    for (int i = 0; i < Control->ControlCount(); ++i) {
        TControl *child = Control->Controls(i);
        if (Destroying(child))
            continue;
        auto *win = child->AsWinControl();
        if (!win)
            PerformReporting(child, Message);
        else if (GetBoolMsg(win, EK_ISSKINNED))
            DeliverMessageReporting(win, Message);
        else
            VornicBroadCast(win, Message);
    }
}

// Reaches direct children only and drops their answers; grandchildren depend on what each child
// does with the message.
void BroadCastMsg(HWND Wnd, TMessage &Message)
{
    ForEachChildWindow(Wnd, [&](HWND child) { SendMessageA(child, Message.Msg, Message.WParam, Message.LParam); });
}

// Receives the provider found by SendToProvider; while it is null, the message goes nowhere.
void (*DesignHandlerHook)(TComponent *Provider, TMessage &Message) = nullptr;

void SendToProvider(TCustomForm *Form, TMessage &Message)
{
    if (!Form)
        return;
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        TComponent *c = Form->Components(i);
        if (IsKindOf(c, "TsSkinProvider") && !Destroying(c)) {
            if (DesignHandlerHook)
                DesignHandlerHook(c, Message);
            // The search ends at the first live provider even when no hook took the message, so a
            // second provider on the form is not tried.
            return;
        }
    }
}

void AddToAdapter(TWinControl *Control)
{
    if (!Control || Control->ComponentState().Contains(csDesigning))
        return;
    // The form's skin provider, which adapts the control, hooks the form's
    // procedure: the message goes there directly, not once round the
    // window's whole chain (a form without a provider lets it pass).
    TCustomForm *form = GetParentForm(Control);
    if (!form || Destroying(form) || !form->HandleAllocated())
        return;
    // The control itself travels as the LParam, so the receiver must use it as a pointer within
    // this process.
    TMessage m = VornicMessage(EK_ADAPTCONTROL, reinterpret_cast<LPARAM>(Control));
    PassToWindowProc(form, m);
}

// Tells direct window children only. Each send has its own handler, so a child that throws is
// reported and its siblings are still told; a child without a handle is skipped by SendAMessage.
void SetParentUpdated(TWinControl *Control)
{
    if (!Control)
        return;
    for (int i = 0; i < Control->ControlCount(); ++i) {
        auto *win = Control->Controls(i)->AsWinControl();
        if (!win || Destroying(win))
            continue;
        try {
            SendAMessage(win, EK_PARENTUPDATED, 0);
        } catch (...) {
            if (Application)
                Application->HandleException(win);
        }
    }
}

void SetParentUpdated(HWND Wnd)
{
    ForEachChildWindow(Wnd, [](HWND child) { SendAMessage(child, EK_PARENTUPDATED, 0); });
}

// Leaves the answer in ParentCenterColor. The order matters: clFuchsia marks the slot as
// unanswered, the send may fill it, and a slot still holding clFuchsia falls back to the control's
// own colour. ColorToRGB comes last because that colour may be a system colour index instead of an
// RGB value. For a null control the slot stays at clFuchsia.
void InitParentColor(TWinControl *Control)
{
    ParentCenterColor = clFuchsia;
    if (!Control)
        return;
    SendAMessage(Control, EK_GETBGCOLOR, 0);
    if (ParentCenterColor == clFuchsia)
        ParentCenterColor = Control->Color();
    ParentCenterColor = ColorToRGB(ParentCenterColor);
}

// ---- Questions about controls ------------------------------------------------------

bool Destroying(const TComponent *Component)
{
    // Null counts as being destroyed, so one test lets callers skip both cases. Loading and
    // Designing answer false for null instead.
    return !Component || Component->ComponentState().Contains(csDestroying);
}

bool Loading(const TComponent *Component) { return Component && Component->ComponentState().Contains(csLoading); }

bool Designing(const TComponent *Component)
{
    return Component && Component->ComponentState().Contains(csDesigning);
}

// A control without a window needs no handle to be ready, but every control needs a parent, so a
// top-level form is never ready by this test.
bool ControlIsReady(TControl *Control)
{
    if (!Control)
        return false;
    if (auto *win = Control->AsWinControl(); win && !win->HandleAllocated())
        return false;
    const TComponentState state = Control->ComponentState();
    if (state.Contains(csLoading) || state.Contains(csDestroying))
        return false;
    const TControlState cs = Control->ControlState();
    if (cs.Contains(csControlCreating) || cs.Contains(csReadingState))
        return false;
    return Control->Parent() != nullptr;
}

// Follows owners, not parents, and starts at the component itself: a form given here is returned
// as its own owner form.
TCustomForm *GetOwnerForm(TComponent *Component)
{
    for (TComponent *c = Component; c; c = c->Owner())
        if (auto *form = dynamic_cast<TCustomForm *>(c))
            return form;
    return nullptr;
}

bool IsKindOf(const TObject *Object, const char *ClassName)
{
    const TClassInfo *info = ClassInfoOf(Object);
    if (!info)
        return false;
    // Class names are registered once each (any case): the class of each
    // name asked for is looked up once (the names are the library's fixed
    // texts, asked for at every message), and the ancestors are compared by
    // identity instead of by name.
    struct TNamed {
        const char *Text;
        String Name;
        const TClassInfo *Info;
    };
    static std::mutex lock;
    static std::vector<TNamed> known;
    const TClassInfo *named = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        // The address is compared first because it is cheap, but the text must agree too, as a
        // buffer at the same address may hold another name by now. The second search goes by text
        // alone, for an equal name kept at another address.
        auto found = std::find_if(known.begin(), known.end(), [ClassName](const TNamed &N) {
            return N.Text == ClassName && std::strcmp(N.Name.c_str(), ClassName) == 0;
        });
        if (found == known.end())
            found = std::find_if(known.begin(), known.end(),
                                 [ClassName](const TNamed &N) { return std::strcmp(N.Name.c_str(), ClassName) == 0; });
        if (found != known.end()) {
            named = found->Info;
            // Remembers the latest address, so the next call from the same place matches in the
            // first search. The stored address is only compared, never read through; the text
            // lives in Name.
            found->Text = ClassName;
        } else {
            // Whatever GetClass answers is kept for the rest of the run, so a class must be
            // registered before its name is first asked for here.
            named = GetClass(ClassName);
            known.push_back({ClassName, ClassName, named});
        }
    }
    return named && info->InheritsFrom(named);
}

// ---- The theme library ----------------------------------------------------------------

namespace {

// The theme library, loaded once when first asked for and freed at the end.
struct ThemeLibrary {
    HMODULE module = nullptr;
    TSetWindowThemeProc setWindowTheme = nullptr;

    ThemeLibrary()
    {
        module = LoadLibraryA("UXTHEME");
        if (!module)
            return;
        setWindowTheme = reinterpret_cast<TSetWindowThemeProc>(
            reinterpret_cast<void *>(GetProcAddress(module, "SetWindowTheme")));
    }
    ~ThemeLibrary()
    {
        if (module)
            FreeLibrary(module);
    }
};

// A function-local static is built on the first call, so the library is loaded in time even when
// that call comes during static initialization.
const ThemeLibrary &Themes()
{
    static const ThemeLibrary library;
    return library;
}

} // namespace

// Null when the library or the function could not be found, so test it before calling. It is set
// during this unit's static initialization; static initializers of other units may run earlier and
// still see null.
TSetWindowThemeProc Ek_SetWindowTheme = Themes().setWindowTheme;

// Called by EndLock with the form and the fade time; while null, no fade runs.
void (*AnimShowControlHook)(TWinControl *Control, int Time) = nullptr;
// While null, EndLock releases the form and has its windows invalidated and repainted one by one.
void (*ShowLookAtOnceHook)(TWinControl *Control) = nullptr;

// ---- Small helpers ------------------------------------------------------------------------

const UINT AlignToInt[3] = {DT_LEFT, DT_RIGHT, DT_CENTER};

// The primary monitor's work area in screen coordinates; if the call fails, the rectangle stays
// all zero.
TRect WorkRect()
{
    RECT r{0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return TRect(r.left, r.top, r.right, r.bottom);
}

// Cuts the control's rectangle with the client area of each ancestor, in the control's own
// coordinates. A 100 by 50 control at (-20, 10) in a 200 by 40 client area gives (20, 0, 100, 30).
// Visibility flags and overlapping siblings play no part; an empty rectangle means nothing is
// left.
TRect ShownPart(TControl *Control)
{
    if (!Control)
        return TRect();
    // In Control's own coordinates throughout; (x, y) is Control's top-left
    // in the client area of the parent reached so far.
    std::int64_t left = 0, top = 0, right = Control->Width(), bottom = Control->Height();
    // Positions add up over all levels, so the sums are kept in 64 bits, where they cannot
    // overflow as an int could.
    std::int64_t x = 0, y = 0;
    TControl *c = Control;
    // c trails one step behind p and ends as the topmost ancestor, which the screen test below
    // needs.
    for (TWinControl *p = c->Parent(); p; c = p, p = p->Parent()) {
        x += c->Left();
        y += c->Top();
        const TRect client = p->ClientRect();
        left = std::max<std::int64_t>(left, client.Left - x);
        top = std::max<std::int64_t>(top, client.Top - y);
        right = std::min<std::int64_t>(right, client.Right - x);
        bottom = std::min<std::int64_t>(bottom, client.Bottom - y);
        if (left >= right || top >= bottom)
            return TRect();
    }
    if (auto *w = dynamic_cast<TWinControl *>(c); w && c != Control) {
        const TRect client = w->ClientRect();
        const int sw = ScreenMetric(SM_CXVIRTUALSCREEN), sh = ScreenMetric(SM_CYVIRTUALSCREEN);
        // Each direction is cut to the screen only where the client area is larger than the
        // virtual screen; a smaller window partly off screen is not cut. With a screen 1920 wide
        // starting at 0, a client area 5000 wide and its origin at -1000, columns 1000 to 2920
        // remain.
        if (sw > 0 && sh > 0 && (client.Width() > sw || client.Height() > sh)) {
            // The screen in the window's client coordinates.
            std::int64_t sl = 0, st = 0;
            // Without a visible window there is no useful origin: sl and st stay 0, which limits
            // the part to one screen's size from the client's top-left corner.
            if (w->HandleAllocated() && IsWindowVisible(w->Handle())) {
                const TPoint origin = w->ClientOrigin();
                sl = std::int64_t(ScreenMetric(SM_XVIRTUALSCREEN)) - origin.X;
                st = std::int64_t(ScreenMetric(SM_YVIRTUALSCREEN)) - origin.Y;
            }
            if (client.Width() > sw) {
                left = std::max(left, sl - x);
                right = std::min(right, sl + sw - x);
            }
            if (client.Height() > sh) {
                top = std::max(top, st - y);
                bottom = std::min(bottom, st + sh - y);
            }
            if (left >= right || top >= bottom)
                return TRect();
        }
    }
    return TRect(int(left), int(top), int(right), int(bottom));
}

// The far corner of the shown part, measured from the control's own corner, not the size of that
// part: a shown part of (20, 0, 100, 30) gives 100 by 30. A bitmap this large can be drawn in the
// control's coordinates without an offset.
TSize FaceExtent(TControl *Control)
{
    const TRect shown = ShownPart(Control);
    if (shown.IsEmpty())
        return TSize(0, 0);
    return TSize(shown.Right, shown.Bottom);
}

TSize PrintExtent(TSize Whole, const TRect &Clip)
{
    // The inner max keeps the upper bound from falling below 0, since std::clamp requires its
    // bounds in order.
    const std::int64_t w = std::clamp<std::int64_t>(Clip.Right, 0, std::max<std::int64_t>(Whole.cx, 0));
    std::int64_t h = std::clamp<std::int64_t>(Clip.Bottom, 0, std::max<std::int64_t>(Whole.cy, 0));
    if (w <= 0 || h <= 0 || Clip.Left >= w || Clip.Top >= h)
        return TSize(0, 0);
    // As large as a 24-bit bitmap may be: a side, then the rows its bytes allow.
    const std::int64_t cx = std::min<std::int64_t>(w, MaxBitmapDimension);
    // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
    const std::int64_t stride = (cx * 3 + 3) & ~std::int64_t(3);
    h = std::min<std::int64_t>({h, MaxBitmapDimension, std::int64_t(MaxBitmapBytes) / stride});
    return TSize(int(cx), int(h));
}

// The client area relative to the window's top-left corner, as needed when drawing on the whole
// window. A window at (100, 100) whose 400 by 300 client area starts at (108, 130) gives (8, 30,
// 408, 330). A null or failing window gives an empty rectangle.
TRect EKClientRect(HWND Wnd)
{
    RECT client{0, 0, 0, 0}, window{0, 0, 0, 0};
    if (!Wnd || !GetClientRect(Wnd, &client) || !GetWindowRect(Wnd, &window))
        return TRect(0, 0, 0, 0);
    POINT origin{0, 0};
    ClientToScreen(Wnd, &origin);
    const int dx = origin.x - window.left, dy = origin.y - window.top;
    return TRect(client.left + dx, client.top + dy, client.right + dx, client.bottom + dy);
}

// Adds up the heights (top, bottom) or widths (left, right) of the visible children with that
// alignment: two alTop children of 20 and 30 give 50. Other alignments give 0.
int GetAlignShift(TWinControl *Control, TAlign Align, bool GraphicToo)
{
    if (!Control)
        return 0;
    const bool vertical = Align == alTop || Align == alBottom;
    if (!vertical && Align != alLeft && Align != alRight)
        return 0;
    int shift = 0;
    for (int i = 0; i < Control->ControlCount(); ++i) {
        TControl *c = Control->Controls(i);
        if (!c->Visible() || c->Align() != Align)
            continue;
        if (!GraphicToo && !c->AsWinControl())
            continue;
        shift += vertical ? c->Height() : c->Width();
    }
    return shift;
}

// AlignToInt is indexed by the enum's value, so its order must stay left, right, centre like
// TAlignment's.
UINT GetStringFlags(TControl *Control, TAlignment Alignment)
{
    const UINT flags = AlignToInt[Alignment];
    return (Control ? Control->DrawTextBiDiModeFlags(flags) : flags) | DT_EXPANDTABS | DT_VCENTER;
}

// A dotted name is resolved one frame at a time: "Frame1.Edit1" finds Frame1 among Parent's
// components, then Edit1 among those of Frame1. The part before a dot must name a TCustomFrame, or
// the answer is null. Names compare without regard to case, and only directly owned components are
// searched.
TComponent *GetControlByName(TComponent *Parent, const String &Name)
{
    if (!Parent)
        return nullptr;
    const std::size_t dot = Name.find('.');
    if (dot != String::npos) {
        TComponent *frame = GetControlByName(Parent, Name.substr(0, dot));
        return frame && IsKindOf(frame, "TCustomFrame") ? GetControlByName(frame, Name.substr(dot + 1)) : nullptr;
    }
    for (int i = 0; i < Parent->ComponentCount(); ++i)
        if (SameText(Parent->Components(i)->Name(), Name))
            return Parent->Components(i);
    return nullptr;
}

TComponent *GetOwnerFrame(TComponent *Component)
{
    for (TComponent *c = Component; c; c = c->Owner())
        if (IsKindOf(c, "TCustomFrame"))
            return c;
    return nullptr;
}

// Focuses the first control in tab order that can take it; when none can, the focus stays where it
// was.
void SetPanelFocus(TWinControl *Panel)
{
    if (!Panel)
        return;
    std::vector<TWinControl *> order;
    Panel->GetTabOrderList(order);
    for (TWinControl *c : order)
        if (c != Panel && c->Enabled() && c->TabStop() && c->CanFocus()) {
            c->SetFocus();
            return;
        }
}

// Direct children only. A child panel is left as it is, and so are the controls on it.
void SetControlsEnabled(TWinControl *Parent, bool Value)
{
    if (!Parent)
        return;
    for (int i = 0; i < Parent->ControlCount(); ++i)
        if (TControl *c = Parent->Controls(i); !dynamic_cast<TCustomPanel *>(c))
            c->SetEnabled(Value);
}

// Looks at direct children only, and hidden or disabled fields count too. A null panel counts as
// filled.
bool CheckPanelFilled(TWinControl *Panel)
{
    if (!Panel)
        return true;
    for (int i = 0; i < Panel->ControlCount(); ++i) {
        TControl *c = Panel->Controls(i);
        if ((dynamic_cast<TCustomEdit *>(c) || dynamic_cast<TCustomComboBox *>(c)) && c->Text().empty())
            return false;
    }
    return true;
}

void Delay(int Milliseconds)
{
    const DWORD start = GetTickCount();
    // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms. The signed comparison makes a zero or negative time return at once.
    while (static_cast<int>(GetTickCount() - start) < Milliseconds) {
        if (Application)
            Application->ProcessMessages();
        // Sleeps until input arrives or 1 ms passes, so the loop does not spin. Messages are
        // handled during the delay, so a caller's objects may have changed or gone when it
        // returns.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

void RepaintsControls(TWinControl *Parent)
{
    if (!Parent)
        return;
    for (int i = 0; i < Parent->ControlCount(); ++i)
        if (auto *w = Parent->Controls(i)->AsWinControl(); w && ControlIsReady(w))
            w->Invalidate();
}

void RepaintsGraphicControls(TWinControl *Parent)
{
    if (!Parent)
        return;
    for (int i = 0; i < Parent->ControlCount(); ++i)
        if (TControl *c = Parent->Controls(i); !c->AsWinControl() && ControlIsReady(c))
            c->Repaint();
}

void RepaintShadows() {}

// The distance from the first edge to the last, gaps included: children spanning 10 to 60 and 80
// to 200 give 190. Direction 0 measures horizontally, any other value vertically; hidden children
// count as well.
int GetCtrlRange(TWinControl *Parent, int Direction)
{
    if (!Parent || Parent->ControlCount() == 0)
        return 0;
    int from = INT_MAX, to = INT_MIN;
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        const TRect r = Parent->Controls(i)->BoundsRect();
        from = std::min<int>(from, Direction == 0 ? r.Left : r.Top);
        to = std::max<int>(to, Direction == 0 ? r.Right : r.Bottom);
    }
    return std::max(to - from, 0);
}
