// Forms: the application object and its message loop, the screen, forms and
// hint windows.
#pragma once
#include <windows.h>
#include <functional>
#include <memory>
#include <vector>
#include "Controls.h"

class TMainMenu;
class TMenu;
class TStrings;
class TClassInfo;

// ---- Form enumerations -------------------------------------------------------------

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
    poDesktopCenter, poMainFormCenter, poOwnerFormCenter
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };

using TCloseEvent = TEvent<void(TObject *Sender, TCloseAction &Action)>;
using TCloseQueryEvent = TEvent<void(TObject *Sender, bool &CanClose)>;

// ---- Forms -----------------------------------------------------------------------------

class TCustomForm : public TWinControl {
public:
    DECLARE_CLASSNAME(TCustomForm)
    // A form that reads its components from the form resource named after its
    // class (once constructed: AfterConstruction).
    explicit TCustomForm(TComponent *AOwner);
    // A form without a form resource (CreateNew).
    TCustomForm(TComponent *AOwner, int Dummy);
    ~TCustomForm() override;

    // Reads the form resource (when the form has one) and calls OnCreate.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // -- appearance
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons Value);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle Value);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState Value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition Value) { position_ = Value; }
    TDefaultMonitor DefaultMonitor() const { return defaultMonitor_; }
    void SetDefaultMonitor(TDefaultMonitor Value) { defaultMonitor_ = Value; }
    TMainMenu *Menu() const { return menu_; }
    void SetMenu(TMainMenu *Value);
    TIcon *Icon() const { return icon_.get(); }
    void SetIcon(TIcon *Value);
    TCanvas *Canvas() const { return canvas_.get(); }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool Value) { keyPreview_ = Value; }
    bool Scaled() const { return scaled_; }
    void SetScaled(bool Value) { scaled_ = Value; }
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int Value) { pixelsPerInch_ = Value; }
    bool AlphaBlend() const { return alphaBlend_; }
    void SetAlphaBlend(bool Value);
    Byte AlphaBlendValue() const { return alphaBlendValue_; }
    void SetAlphaBlendValue(Byte Value);
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool Value) { autoScroll_ = Value; }
    // Without a window: the size less NonClientInsets. With one: the
    // window's own client area.
    TRect ClientRect() override;
    // The size becomes Value plus NonClientInsets.
    void SetClientWidth(int Value) override;
    void SetClientHeight(int Value) override;
    // The widths of the frame around the client area (borders, caption, menu
    // bar) as Left, Top, Right and Bottom. By default the window's own, or
    // without a window (or while minimised) what the border style and the
    // menu give. A form that draws a frame of its own answers that frame's
    // widths (and gives its window the same client area in WM_NCCALCSIZE).
    virtual TRect NonClientInsets();

    // -- state
    TFormState FormState() const { return formState_; }
    // The form is the active window of the application.
    bool Active() const { return active_; }
    TWinControl *ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl *Control);
    void FocusControl(TWinControl *Control);
    void DefocusControl(TWinControl *Control, bool Removing);
    // Tracks the control that holds the focus: CM_EXIT, CM_ENTER and the
    // CM_FOCUSCHANGED broadcast. False when the change was refused.
    virtual bool SetFocusedControl(TWinControl *Control);
    TWinControl *FocusedControl() const { return focusedControl_; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }

    // -- MDI
    HWND ClientHandle() const { return clientHandle_; }
    int MDIChildCount() const;
    TCustomForm *MDIChildren(int Index) const;
    TCustomForm *ActiveMDIChild() const;

    // -- showing and closing
    void Show();
    void Hide();
    virtual int ShowModal();
    // The main form ends the program; any other form hides (OnClose decides).
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the messages under way are handled.
    void Release();
    void SetFocus() override;
    bool CanFocus() override;
    void BringToFront() { SetZOrder(true); }
    // The key down is a shortcut of the main menu or of an action list the
    // form owns: the item or the action ran.
    bool IsShortCut(TMessage &Message);
    // Updates the actions of the form's action clients (the form itself, its
    // main menu's top items, every control inside it); the application does
    // it for each showing form at its idle time.
    virtual void UpdateActions();
    void SetVisible(bool Value) override;

    // -- window
    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void DefWndProc(TMessage &Message) override;
    void Dispatch(TMessage &Message) override;
    void WndProc(TMessage &Message) override;
    void Loaded() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // -- message handlers
    virtual void WMActivate(TMessage &Message);
    virtual void WMClose(TMessage &Message);
    virtual void WMGetMinMaxInfo(TMessage &Message);
    virtual void WMSysCommand(TMessage &Message);
    virtual void WMInitMenuPopup(TMessage &Message);
    virtual void WMMenuCommand(TMessage &Message);
    void WMCommand(TMessage &Message) override;
    void WMDrawItem(TMessage &Message) override;
    void WMMeasureItem(TMessage &Message) override;
    void WMPaint(TMessage &Message) override;
    void WMSetFocus(TMessage &Message) override;
    void CMShowingChanged(TMessage &Message) override;
    void CMDialogKey(TMessage &Message) override;
    virtual void CMActivate(TMessage &Message);
    virtual void CMDeactivate(TMessage &Message);
    virtual void CMRelease(TMessage &Message);
    virtual void CMIconChanged(TMessage &Message);
    virtual void CMMenuChanged(TMessage &Message);
    // WM_MDIACTIVATE, WM_SIZE and WM_DESTROY of an MDI child: its menu joins
    // or leaves its frame's bar.
    void MDIChildMenuEvent(TMessage &Message);

    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction &Action);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();
    void PaintWindow(HDC DC) override;

    // Forget references to a control that leaves the form.
    void ControlRemoving(TControl *Control);

protected:
    bool ShouldShow() const override;
    void AlignControls(TControl *AControl, TRect &Rect) override;
    void InitFormResource();
    // The window styles for the border settings.
    void BorderStyles(DWORD &Style, DWORD &ExStyle) const;
    void PlaceOnFirstShow();
    // Takes the window off the screen, as the system does first when it
    // destroys a window, before anything of the form is taken down.
    void TakeOffScreen();
    void UpdateWindowIcon();
    void UpdateMenu();
    void CloseModal();

private:
    friend class TApplication;
    bool createNew_ = false;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = {biSystemMenu, biMinimize, biMaximize};
    TFormStyle formStyle_ = fsNormal;
    TWindowState windowState_ = wsNormal;
    TPosition position_ = poDefaultPosOnly;
    TDefaultMonitor defaultMonitor_ = dmActiveForm;
    TMainMenu *menu_ = nullptr;
    std::unique_ptr<TIcon> icon_;
    std::unique_ptr<TControlCanvas> canvas_;
    bool keyPreview_ = false;
    bool scaled_ = true;
    int pixelsPerInch_ = 96;
    bool alphaBlend_ = false;
    Byte alphaBlendValue_ = 255;
    bool autoScroll_ = false;
    TFormState formState_;
    bool active_ = false;
    bool destroyNotified_ = false;
    int pendingClientWidth_ = -1;
    int pendingClientHeight_ = -1;
    TWinControl *activeControl_ = nullptr;
    TWinControl *focusedControl_ = nullptr;
    TModalResult modalResult_ = mrNone;
    HWND clientHandle_ = nullptr;
};

class TForm : public TCustomForm {
public:
    DECLARE_CLASSNAME(TForm)
    using TCustomForm::TCustomForm;
};

using TFormClass = std::function<TCustomForm *(TComponent *AOwner)>;

// A container of controls placed inside another window (a piece of a form,
// or the content a program hands the hint machinery to show instead of a
// hint text). It paints its background in its colour, the parent's by default.
class TFrame : public TWinControl {
public:
    DECLARE_CLASSNAME(TFrame)
    explicit TFrame(TComponent *AOwner);
};

// ---- Hints ---------------------------------------------------------------------------------

// A small topmost popup that shows a hint text.
class THintWindow : public TCustomControl {
public:
    DECLARE_CLASSNAME(THintWindow)
    explicit THintWindow(TComponent *AOwner);
    // Shows the window at Rect (screen coordinates) with the text.
    virtual void ActivateHint(TRect Rect, const String &AHint);
    virtual void ActivateHintData(TRect Rect, const String &AHint, void *AData);
    // The size the text needs, as a rectangle at (0, 0).
    virtual TRect CalcHintRect(int MaxWidth, const String &AHint, void *AData);
    virtual bool IsHintMsg(const MSG &Msg);
    void ReleaseHandle();
    void CreateParams(TCreateParams &Params) override;
    void Paint() override;
    void WMNCHitTest(TMessage &Message);
    void Dispatch(TMessage &Message) override;
};

// Makes a hint window of one class; the application makes its hint windows
// through the one in HintWindowClass (the skin library installs its own).
using THintWindowClass = THintWindow *(*)(TComponent *AOwner);
template <class T> THintWindow *CreateHintWindowOf(TComponent *AOwner) { return new T(AOwner); }
extern THintWindowClass HintWindowClass;

struct THintInfo {
    TControl *HintControl = nullptr;
    THintWindowClass HintWindowClass = nullptr;
    TPoint HintPos;           // screen position of the hint window's corner
    int HintMaxWidth = 0;
    TColor HintColor = clInfoBk;
    TRect CursorRect;         // in HintControl's client coordinates
    TPoint CursorPos;         // in HintControl's client coordinates
    int ReshowTimeout = 0;
    int HideTimeout = 0;
    String HintStr;
    void *HintData = nullptr;
};

using TShowHintEvent = TEvent<void(String &HintStr, bool &CanShow, THintInfo &HintInfo)>;
using TMessageEvent = TEvent<void(MSG &Msg, bool &Handled)>;
using TIdleEvent = TEvent<void(TObject *Sender, bool &Done)>;
using TExceptionEvent = TEvent<void(TObject *Sender, Exception *E)>;
using THelpEvent = TEvent<bool(Word Command, std::intptr_t Data, bool &CallHelp)>;
// A main-window hook: answers True when it handled the message.
using TWindowHook = TEvent<bool(TMessage &Message)>;

// ---- Application ------------------------------------------------------------------------------

class TApplication : public TComponent {
public:
    DECLARE_CLASSNAME(TApplication)
    explicit TApplication(TComponent *AOwner);
    ~TApplication() override;

    // The hidden owner window of the forms (class "TApplication").
    HWND Handle() const { return handle_; }
    void Initialize();
    // Creates a form of class T owned by the application; the first form
    // created becomes the main form.
    template <class T> void CreateForm(T *&Reference)
    {
        T *form = new T(this);
        Reference = form;
        try {
            form->AfterConstruction();
        } catch (...) {
            Reference = nullptr;
            delete form;
            throw;
        }
        if (!mainForm_)
            mainForm_ = form;
    }
    // The same for a form class known by its registered class information
    // (the form reader's registry).
    void CreateForm(const TClassInfo *FormClass, TCustomForm *&Reference);
    // Shows the main form and runs the message loop until Terminate.
    void Run();
    // Handles every message waiting in the queue, then returns.
    void ProcessMessages();
    // Handles one message, or waits for the next when there is none.
    void HandleMessage();
    void Terminate();
    bool Terminated() const { return terminated_; }
    TCustomForm *MainForm() const { return mainForm_; }
    bool ShowMainForm() const { return showMainForm_; }
    void SetShowMainForm(bool Value) { showMainForm_ = Value; }
    bool Active() const { return active_; }
    String ExeName() const;
    bool IsLibrary() const { return false; }
    void Minimize();
    void Restore();
    void BringToFront();

    const String &Title() const { return title_; }
    void SetTitle(const String &Value);
    TIcon *Icon() const { return icon_.get(); }
    void SetIcon(TIcon *Value);
    bool UpdateFormatSettings() const { return updateFormatSettings_; }
    void SetUpdateFormatSettings(bool Value) { updateFormatSettings_ = Value; }

    // -- help
    const String &HelpFile() const { return helpFile_; }
    void SetHelpFile(const String &Value) { helpFile_ = Value; }
    // The help file of the active form's context (the application's here).
    String CurrentHelpFile() const { return helpFile_; }
    bool HelpContext(int Context);
    bool HelpCommand(int Command, std::intptr_t Data);
    bool HelpKeyword(const String &Keyword);
    bool HelpJump(const String &JumpID);
    bool HelpShowTableOfContents();

    // -- exceptions and messages
    // Shows the exception under way (from a catch block) through OnException
    // or ShowException; a silent EAbort shows nothing.
    void HandleException(TObject *Sender);
    void HandleException(TObject *Sender, std::exception_ptr E);
    void ShowException(const Exception *E);
    void ShowException(const std::exception &E);
    int MessageBox(const String &Text, const String &Caption, UINT Flags = MB_OK);

    // -- hints
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);
    TColor HintColor() const { return hintColor_; }
    void SetHintColor(TColor Value) { hintColor_ = Value; }
    int HintPause() const { return hintPause_; }
    void SetHintPause(int Value) { hintPause_ = Value; }
    int HintShortPause() const { return hintShortPause_; }
    void SetHintShortPause(int Value) { hintShortPause_ = Value; }
    int HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int Value) { hintHidePause_ = Value; }
    const String &Hint() const { return hint_; }
    void SetHint(const String &Value);
    void CancelHint();
    void ActivateHint(const TPoint &CursorPos);
    void HideHint();
    // The hint window on screen now (nullptr when none is shown).
    THintWindow *HintWindow() const { return hintWindow_; }
    // Mouse traffic of a control, for the hint timing.
    void HintMouseMessage(TControl *Control, TMessage &Message);

    // -- main-window hooks
    void HookMainWindow(TWindowHook Hook);
    void UnhookMainWindow(TWindowHook Hook);

    // -- events
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TExceptionEvent OnException;
    TIdleEvent OnIdle;
    // Asked (CM_ACTIONEXECUTE, CM_ACTIONUPDATE to the application window)
    // before an action's own OnExecute / OnUpdate runs; Handled true stops it.
    TActionEvent OnActionExecute;
    TActionEvent OnActionUpdate;
    TNotifyEvent OnHint;
    TShowHintEvent OnShowHint;
    TMessageEvent OnMessage;
    THelpEvent OnHelp;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;

    // Forget a control that goes away (hint and mouse tracking).
    void ControlDestroyed(TControl *Control);
    // A worker thread queued a closure: wake the loop (WakeMainThread).
    void WakeMainThread();
    // Runs the framework's idle work (hints, queued thread calls, OnIdle,
    // and, unless OnIdle asks to be called again at once, the actions'
    // updates).
    void Idle(const MSG &Msg);
    // Updates the actions of every showing, enabled form (UpdateActions).
    void DoActionIdle();
    // OnActionExecute / OnActionUpdate: true when they handled the action.
    bool ExecuteAction(TBasicAction *Action);
    bool UpdateAction(TBasicAction *Action);
    // Modal loop level (ShowModal nests).
    int ModalLevel() const { return modalLevel_; }

private:
    friend class TCustomForm;
    static LRESULT CALLBACK AppWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    void WndProc(TMessage &Message);
    bool ProcessMessage(MSG &Msg);
    bool IsKeyMsg(MSG &Msg);
    bool IsHintMsg(MSG &Msg);
    bool IsMDIMsg(MSG &Msg);
    void HintTimerExpired();
    void StartHintTimer(int Value, int Kind);
    void StopHintTimer();
    void ShowHintFor(TControl *Control, const TPoint &ScreenPos);

    HWND handle_ = nullptr;
    TCustomForm *mainForm_ = nullptr;
    bool terminated_ = false;
    bool showMainForm_ = true;
    bool active_ = true;
    bool updateFormatSettings_ = true;
    String title_;
    std::unique_ptr<TIcon> icon_;
    String helpFile_;
    bool showHint_ = true;
    TColor hintColor_ = clInfoBk;
    int hintPause_ = 500;
    int hintShortPause_ = 50;
    int hintHidePause_ = 2500;
    String hint_;
    TControl *hintControl_ = nullptr;
    THintWindow *hintWindow_ = nullptr;
    bool hintActive_ = false;
    int hintTimerKind_ = 0;
    TRect hintCursorRect_;
    std::vector<TWindowHook> hooks_;
    int modalLevel_ = 0;
    bool handlingException_ = false;
};

// ---- Screen -----------------------------------------------------------------------------------

class TScreen : public TComponent {
public:
    DECLARE_CLASSNAME(TScreen)
    explicit TScreen(TComponent *AOwner);
    ~TScreen() override;

    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm *Forms(int Index) const;
    int CustomFormCount() const { return FormCount(); }
    TCustomForm *CustomForms(int Index) const { return Forms(Index); }
    TCustomForm *ActiveForm() const { return activeForm_; }
    TCustomForm *ActiveCustomForm() const { return activeForm_; }
    TWinControl *ActiveControl() const { return activeControl_; }
    // The installed font families, sorted (read on first use).
    TStrings *Fonts();
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);
    HCURSOR Cursors(TCursor Index);
    void SetCursors(TCursor Index, HCURSOR Handle);
    int Width() const;
    int Height() const;
    int DesktopLeft() const;
    int DesktopTop() const;
    int DesktopWidth() const;
    int DesktopHeight() const;
    TRect DesktopRect() const;
    TRect WorkAreaRect() const;
    int WorkAreaLeft() const { return WorkAreaRect().Left; }
    int WorkAreaTop() const { return WorkAreaRect().Top; }
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }
    int MonitorCount() const;
    int PixelsPerInch() const;
    TFont *MenuFont() const { return menuFont_.get(); }
    TFont *HintFont() const { return hintFont_.get(); }
    TFont *IconFont() const { return iconFont_.get(); }
    // Reads the system's menu, hint and icon fonts again.
    void ResetFonts();

    TNotifyEvent OnActiveFormChange;
    TNotifyEvent OnActiveControlChange;

    void AddForm(TCustomForm *Form);
    void RemoveForm(TCustomForm *Form);
    void SetActiveForm(TCustomForm *Form);
    void SetActiveControl(TWinControl *Control);

private:
    std::vector<TCustomForm *> forms_;
    TCustomForm *activeForm_ = nullptr;
    TWinControl *activeControl_ = nullptr;
    TCursor cursor_ = crDefault;
    std::unique_ptr<TStringList> fonts_;
    std::vector<std::pair<TCursor, HCURSOR>> cursors_;
    std::unique_ptr<TFont> menuFont_;
    std::unique_ptr<TFont> hintFont_;
    std::unique_ptr<TFont> iconFont_;
};

// The one application and screen objects (made when the framework starts).
extern TApplication *Application;
extern TScreen *Screen;

// GetSystemMetrics for the sizes of the screen and the virtual screen
// (SM_CXSCREEN, SM_CYSCREEN, SM_XVIRTUALSCREEN .. SM_CYVIRTUALSCREEN,
// SM_CMONITORS, SM_CXFULLSCREEN, SM_CYFULLSCREEN), each kept until the
// application hears that the display settings changed; any other index is
// asked of the system.
int ScreenMetric(int Index);
// Where ScreenMetric asks: GetSystemMetrics while it is empty. Tests set it
// to see which sizes are asked and when.
using TSystemMetricsSource = std::function<int(int Index)>;
extern TSystemMetricsSource SystemMetricsSource;

// The screen's cursor set for one scope (the wait cursor unless another is
// named); the one before is back at the end, also when an exception passes.
class TScreenCursorScope {
public:
    explicit TScreenCursorScope(TCursor Cursor = crHourGlass) : saved_(Screen ? Screen->Cursor() : crDefault)
    {
        if (Screen)
            Screen->SetCursor(Cursor);
    }
    ~TScreenCursorScope()
    {
        if (Screen)
            Screen->SetCursor(saved_);
    }
    TScreenCursorScope(const TScreenCursorScope &) = delete;
    TScreenCursorScope &operator=(const TScreenCursorScope &) = delete;

private:
    TCursor saved_;
};

// The message box behind Application->MessageBox and the message dialogs.
// Tests replace it so that no box blocks them; the program leaves it alone.
using TMessageBoxHook = std::function<int(HWND Owner, const String &Text, const String &Caption, UINT Flags)>;
extern TMessageBoxHook MessageBoxHook;

// True when Str has Key as its accelerator ("&Open" for 'O').
bool IsAccel(Word VK, const String &Str);
