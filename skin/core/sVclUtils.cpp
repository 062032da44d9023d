#include "sVclUtils.h"

#include "Forms.h"
#include "TypInfo.h"
#include "sStyleSimply.h"

// ---- Passing a message on ------------------------------------------------------

void PassToWindowProc(TControl *Control, TMessage &Message)
{
    // The one place the library enters a control's handler chain directly:
    // through every hook on the control, the answer left in the record.
    Control->PerformMessage(Message);
}

LRESULT DeliverMessage(TWinControl *Control, TMessage &Message)
{
    if (Control->HandleAllocated()) {
        Message.Result = SendMessageA(Control->WindowHandle(), Message.Msg, Message.WParam, Message.LParam);
        return Message.Result;
    }
    PassToWindowProc(Control, Message);
    return Message.Result;
}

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

LRESULT SendAMessage(TControl *Control, int Command, LPARAM LParam)
{
    if (!Control)
        return 0;
    auto *win = dynamic_cast<TWinControl *>(Control);
    if (!win)
        return Control->Perform(SM_VORNICCMD, VornicWParam(Command), LParam);
    if (Destroying(win) || !win->HandleAllocated())
        return 0;
    return SendAMessage(win->WindowHandle(), Command, LParam);
}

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

void VornicBroadCast(TWinControl *Control, TMessage &Message)
{
    if (!Control)
        return;
    // The count is read again at every step: a receiver may add or remove children.
    for (int i = 0; i < Control->ControlCount(); ++i) {
        TControl *child = Control->Controls(i);
        if (Destroying(child))
            continue;
        auto *win = dynamic_cast<TWinControl *>(child);
        if (!win)
            PerformReporting(child, Message);
        else if (GetBoolMsg(win, EK_ISSKINNED))
            DeliverMessageReporting(win, Message);
        else
            VornicBroadCast(win, Message);
    }
}

void BroadCastMsg(HWND Wnd, TMessage &Message)
{
    ForEachChildWindow(Wnd, [&](HWND child) { SendMessageA(child, Message.Msg, Message.WParam, Message.LParam); });
}

void AddToAdapter(TWinControl *Control)
{
    if (!Control || Control->ComponentState().Contains(csDesigning))
        return;
    if (TCustomForm *form = GetParentForm(Control))
        SendAMessage(form, EK_ADAPTCONTROL, reinterpret_cast<LPARAM>(Control));
}

void SetParentUpdated(TWinControl *Control)
{
    if (!Control)
        return;
    for (int i = 0; i < Control->ControlCount(); ++i) {
        auto *win = dynamic_cast<TWinControl *>(Control->Controls(i));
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
    return !Component || Component->ComponentState().Contains(csDestroying);
}

bool ControlIsReady(TControl *Control)
{
    if (!Control)
        return false;
    if (auto *win = dynamic_cast<TWinControl *>(Control); win && !win->HandleAllocated())
        return false;
    const TComponentState state = Control->ComponentState();
    if (state.Contains(csLoading) || state.Contains(csDestroying))
        return false;
    const TControlState cs = Control->ControlState();
    if (cs.Contains(csControlCreating) || cs.Contains(csReadingState))
        return false;
    return Control->Parent() != nullptr;
}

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
    return info && info->InheritsFrom(ClassName);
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

const ThemeLibrary &Themes()
{
    static const ThemeLibrary library;
    return library;
}

} // namespace

TSetWindowThemeProc Ek_SetWindowTheme = Themes().setWindowTheme;

// ---- Show animation -------------------------------------------------------------------

void AnimShowControl(TWinControl *, int) {}
