// ekDials: the thread's CBT hook that skins the windows without a skin
// provider of their own: framework forms created without one (they get a
// TsSkinProvider when they are activated), the system's dialog windows and
// message forms (a TekDialogWnd frame, and a window wrapper on each child by
// its window class) and popup-menu windows (a TekMnuWnd when they are made),
// as the default manager's SkinningRules allow. The default skin manager
// installs the hook while its skin is applied and removes it with the skin
// (through DialogHook of sSkinManager, which this unit sets).
//
// What the hook made lives only as long as its window: a dialog's provider
// and a menu's wrapper are freed when their window is destroyed, so the
// lists below hold live entries only.
//
// UI thread only.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "Classes.h"
#include "Forms.h"
#include "sSkinManager.h"

class TekMainWnd;
class TekMnuWnd;
class TekDialogWnd;
class TsSkinProvider;

// What the hook made to skin one window: a skin provider on a framework form
// (owned by the form), or a dialog's frame and the wrappers of its children
// (owned here). It has a place in ekSupportedList while it lives.
class TekProvider : public TComponent {
public:
    DECLARE_CLASSNAME(TekProvider)
    explicit TekProvider(TComponent *AOwner);
    ~TekProvider() override;

    // 0 none; 1 a dialog that keeps fRect painted by itself; 2 one with the
    // 152 x 49 preview static; 3 one with the fixed panels of FixedPanelsRgn.
    unsigned char LayoutKind = 0;
    HWND Handle = nullptr;
    TsSkinProvider *SkinProvider = nullptr;
    std::unique_ptr<TekDialogWnd> DialogWnd;
    std::vector<std::unique_ptr<TekMainWnd>> Controls;

    // Puts a skin provider on a framework form.
    void InitForm(TCustomForm *Form);
    // Wraps a dialog window and its children; false when a child refuses
    // the whole dialog (the provider must then go).
    bool InitSkin(HWND Wnd);
    // Wraps the children of Wnd, grandchildren first.
    bool InitHwndControls(HWND Wnd);
    // Wraps one child window by its class (see the table in ekDials.cpp).
    bool AddControl(HWND Wnd);
    // The child wrapper of a window; nullptr when none.
    TekMainWnd *FindCtrlInList(HWND Wnd) const;
    // The dialog made a child window while it shows (its shell view makes a
    // new list at each change of folder or view): the children are wrapped
    // again once the dialog has made it, before it first paints. One request
    // stands at a time.
    void RequestRescan();
    bool RescanRequested = false;

private:
    void DialogDestroyed(TWindowSubclass *Subclass);
    void PassOn(TMessage &Message) { watch_.CallNext(Message); }
    // Notes when the dialog window goes, so the provider goes with it.
    TWindowSubclass watch_;
};

// The hook; nullptr while it is not installed.
extern HHOOK HookCallback;
// Every live provider the hook made; nullptr while the hook is not installed.
// Both lists outlive the program's other globals (the application frees its
// forms while those are being destroyed).
extern std::unique_ptr<std::vector<TekProvider *>> &ekSupportedList;
// The live popup-menu wrappers the hook made; each frees itself with its
// window and leaves the array then.
extern std::vector<TekMnuWnd *> &MnuArray;
// The screen position for the next dialog that gets skinned; -1 keeps the
// dialog's own place along that axis.
extern int DlgLeft;
extern int DlgTop;
// The kept rectangle of layout kind 1.
extern TRect fRect;
// The panels a dialog of layout kind 3 paints itself.
HRGN FixedPanelsRgn();

// The hook procedure: passes every event on to the next hook first and
// returns its answer unchanged, so no window is ever held back.
LRESULT CALLBACK SkinHookCBT(int Code, WPARAM WParam, LPARAM LParam);
// Takes a window activated under the hook: true when it was taken (also when
// its dialog scan then failed).
bool AddSupportedForm(HWND Handle);
// The live provider of a window; nullptr when none.
TekProvider *FindFormInList(HWND Handle);
// The screen's form (or an MDI child of it) whose window is Handle.
TCustomForm *FindFormOnScreen(HWND Handle);
String GetWndClassName(HWND Handle);
// How many dialogs the hook skinned are visible.
int VisibleDlgCount();
// Some descendant window of Handle has the class ClassName (lower case).
bool ControlExists(HWND Handle, const String &ClassName);
// Forgets the popup-menu wrappers (they free themselves with their windows).
void ClearMnuArray();

// Has the default skin manager install this hook. Each unit that includes
// this header sets it before the program starts (and so also brings this
// unit into the program).
bool InstallDialogHook();
inline const bool DialogHookInstalled = InstallDialogHook();
