// ekSBUtils: window wrappers, the objects that attach to one existing window
// and skin it (its frame, its scroll bars, its colours) although the library
// does not own its painting: the native window of a framework control, a
// scrolling form, the children of foreign dialogs.
//
// A wrapper stands on its window through the framework's hooks, never by
// writing the window procedure itself: on a framework control it installs a
// hook in the control's chain (what the control gets, the wrapper sees
// first), on any other window a subclass in the window's stack. Either way it
// leaves from wherever it stands without disturbing what came after it, and
// it hears when its control or window goes away. The window property
// "EKSBSC" names the wrapper in force, so anyone holding only a window handle
// finds it (Ek_GetScrollWndFromHwnd).
//
// A wrapper is made by NewEkWnd<Class>(...), which constructs it and then
// attaches it, so the most derived message handling runs from the first
// message on. It leaves its window on request (UninitializeEKWnd,
// UninitializeEKScroll), when its control is destroyed and at the window's
// WM_NCDESTROY, whichever comes first, and always before it is freed. It
// belongs to whoever made it; a wrapper handed to its window
// (FreeWithWindow) is freed once its window or control is gone.
//
// UI thread only.
#pragma once
#include <windows.h>
#include <memory>
#include <utility>
#include <vector>
#include "Classes.h"
#include "Controls.h"
#include "Graphics.h"
#include "Types.h"
#include "sCommonData.h"
#include "sConst.h"
#include "sMessages.h"
#include "sVclUtils.h"

class TsSkinManager;
class TekScrollBar;
class TekScrollWnd;

// True while the dialog hook makes the wrapper of a dialog's child window;
// each wrapper keeps a copy (DlgMode) and leaves part of its painting to the
// dialog.
extern bool ekDlgMode;

// The name of the window property that holds a window's wrapper.
inline constexpr char ekWrapperProp[] = "EKSBSC";

// ---------------------------------------------------------------------------
// TekMainWnd: the root of every wrapper
// ---------------------------------------------------------------------------

class TekMainWnd : public TObject {
public:
    DECLARE_CLASSNAME(TekMainWnd)
    // Remembers what the wrapper needs; NewEkWnd attaches it afterwards.
    // ASkinData nil: the wrapper owns a skin state of its own. ASkinManager
    // nil: the skin state's manager. ASkinSection: the section of a skin
    // state that names none. Repaint: a scrolling wrapper redraws the frame
    // at once when it attaches. Visual styles go off for the window, except
    // for the section "DIALOG".
    TekMainWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager, const String &ASkinSection,
               bool Repaint = true);
    // Leaves the window first when still attached (visual styles back on,
    // procedure, property and the window's own colours given back), then
    // frees an own skin state.
    ~TekMainWnd() override;

    // Called once by NewEkWnd after construction: keeps the window's own
    // colours (SaveStdParams), reads its text and attaches (Attach).
    virtual void AfterConstruction();

    // ---- the overridable steps
    // Remember the window's own colours and fonts before skinning; give them
    // back; apply the skin's. The base keeps nothing and only sets ParamsSet.
    virtual void SaveStdParams() {}
    virtual void RestoreStdParams() {}
    virtual void SetSkinParams() { ParamsSet = true; }
    // The wrapper's message handling. What it does not consume it ends with
    // CallPrevWndProc, whose answer becomes the message's Result.
    virtual void ekWndProc(TMessage &Message);

    // ---- passing a message on
    // Hands a message to what lies below the wrapper (the control's earlier
    // hooks and WindowProc, or the window's earlier procedure) and returns its
    // answer; an answer left in LParam comes back in LParam. 0 when the
    // wrapper is not attached.
    LRESULT CallPrevWndProc(HWND Handle, UINT Msg, WPARAM WParam, LPARAM &LParam);
    // The same for a message record: Result (and LParam) filled in.
    void CallPrevWndProc(TMessage &Message);

    // True while the wrapper stands on its window or control.
    bool Hooked() const;
    // The control whose hook chain the wrapper stands in; nullptr on the
    // window route or when not attached.
    TControl *HookedControl() const;

    // ---- state
    bool DlgMode = false;     // copy of ekDlgMode at construction
    String Caption;           // the window's text, read at attaching and after WM_SETTEXT
    TRect WndRect;            // InitCtrlData: screen rectangle of the window
    TSize WndSize;            //   its width and height
    TPoint WndPos;            //   its place relative to the parent's window rectangle
    TRect ParentRect;         //   the parent's screen rectangle
    HWND ParentWnd = nullptr; //   the parent window
    HWND CtrlHandle = nullptr;
    TsSkinManager *SkinManager = nullptr;
    TsCommonData *SkinData = nullptr;
    bool InScroll = false;    // the scroll machinery is sending a scroll message
    bool ParamsSet = false;   // SetSkinParams has run
    TColor SavedColor = clNone;     // kept by the edit-like wrappers
    TColor SavedFontColor = clNone;
    bool Destroyed = false;   // the wrapper has left its window (for good)
    bool OwnSkinData = false; // SkinData is the wrapper's own
    // The window owns the wrapper: it is freed once it has left a window that
    // died or a control that was destroyed. Set by whoever gives up ownership.
    bool FreeWithWindow = false;

    // Leaves the window for good (once): hook and property taken away,
    // visual styles back on, RestoreStdParams, the frame redrawn when the
    // window is visible (recomputed at once with Repaint). Sets Destroyed.
    // The destructor calls it, but by then only the base's RestoreStdParams
    // is left: a class with its own RestoreStdParams detaches in its own
    // destructor.
    virtual void Detach(bool Repaint);

protected:
    // Stands on the window: the base calls InitializeEKWnd, the scrolling
    // wrappers InitializeEKScrolls.
    virtual void Attach();
    // The own manager's skin changed (Command EK_NEWSKIN, EK_REFRESH: the
    // indexes looked up again and the cache marked stale; EK_REMOVESKIN: the
    // window's own colours back).
    void FollowSkinChange(int Command);
    // Answers EK_ISSKINNED (1 in LParam and Result) and EK_GETAPPLICATION;
    // true when Message was one of them.
    bool AnswerWrapperQuestion(TMessage &Message);
    // The wrapper was told to redraw its frame when it attaches.
    bool RepaintOnAttach() const { return repaintOnAttach_; }

private:
    friend void InitializeEKWnd(TekMainWnd *Wnd, HWND Handle);
    // Puts the wrapper on its control (framework route) or window.
    void Hook();
    // The message entry of both routes: ekWndProc, with exceptions kept in
    // the window procedure and a wrapper owned by its window freed after its
    // window died.
    void HookProc(TMessage &Message);
    void ControlDestroyed(TControlHook *Hook);
    void WindowDestroyed(TWindowSubclass *Subclass);
    // What both routes do when what they stand on goes.
    void RouteGone();
    // The control the wrapper stands on, by its skin state's owner: the owner
    // control, or the form of a skin provider; nullptr for the window route.
    TControl *RouteControl() const;

    TControlHook controlHook_;
    TWindowSubclass windowHook_;
    // Which of the two the wrapper stood on (kept after it left, so a
    // message on its way through the wrapper still goes on below it).
    enum { rtNone, rtControl, rtWindow } route_ = rtNone;
    std::unique_ptr<TsCommonData> ownSkinData_;
    bool themeOff_ = false;
    bool repaintOnAttach_ = true;
    // Set while HookProc runs, so a wrapper owned by its window is freed
    // only after its handler returned.
    int depth_ = 0;
    bool freePending_ = false;
};

// Makes a wrapper of class T (constructed with Args) and attaches it.
template <class T, class... Args> std::unique_ptr<T> NewEkWnd(Args &&...A)
{
    std::unique_ptr<T> wnd(new T(std::forward<Args>(A)...));
    wnd->AfterConstruction();
    return wnd;
}

// ---------------------------------------------------------------------------
// Attaching, detaching, finding
// ---------------------------------------------------------------------------

// Attaches a non-scrolling wrapper: property "EKSBSC", then the hook on its
// control (when its skin state has an owner control or belongs to a skin
// provider) or the subclass of Handle.
void InitializeEKWnd(TekMainWnd *Wnd, HWND Handle);
// Detaches a wrapper (nothing for nil or one detached already); Repaint
// redraws the frame at once.
void UninitializeEKWnd(HWND Handle, bool Repaint, TekMainWnd *Wnd);
// Detaches and, with FreeIt, frees it (Wnd becomes nil).
template <class T> void UninitializeEKWnd(HWND Handle, bool FreeIt, bool Repaint, std::unique_ptr<T> &Wnd)
{
    UninitializeEKWnd(Handle, Repaint, static_cast<TekMainWnd *>(Wnd.get()));
    if (FreeIt)
        Wnd.reset();
}
// The wrapper attached to a window; nil when none.
TekMainWnd *Ek_GetScrollWndFromHwnd(HWND Handle);
// The window is shown on screen.
inline bool Ek_WindowVisible(HWND Wnd) { return IsWindowVisible(Wnd) != FALSE; }
// With Frame the system computes and repaints the non-client area again
// (SWP_FRAMECHANGED); without it the window gets WM_NCPAINT.
void Ek_RedrawNonClient(HWND Handle, bool Frame);
// The window's text as 8-bit text (read wide on the NT family).
String GetWndText(HWND Handle);
// Fills the geometry fields of a wrapper from its window: screen rectangles
// of the window and its parent, the parent, the size and the place in the
// parent. Caption is left as it is.
void InitCtrlData(HWND Wnd, HWND &ParentWnd, TRect &WndRect, TRect &ParentRect, TSize &WndSize, TPoint &WndPos,
                  String &Caption);
void InitCtrlData(TekMainWnd *Wnd);

// ---------------------------------------------------------------------------
// The cached image of a wrapped window
// ---------------------------------------------------------------------------

// When the background changed: the cache sized as the skin state sizes a
// control's face (FaceSize; a window of no control: the window's size) and
// painted with the section in state 0, laid out over the whole window, over
// the parent's cached image (UseBorderColor with a skin border colour:
// clWindow framed in it). Without a parent nothing is painted and BGChanged
// stays set.
void PrepareCache(TsCommonData *SkinData, HWND Wnd, bool UseBorderColor);
// After the cache was painted: the key-coloured corner pixels of the border
// image in State take the parent's background (its colour, or its cached
// image at the window's place). Needs InitCtrlData on Wnd first.
void UpdateWndCorners(TsCommonData *SkinData, int State, TekMainWnd *Wnd);

// ---------------------------------------------------------------------------
// Scroll bars
// ---------------------------------------------------------------------------

// Parts of a bar, by the scroll code each sends.
inline constexpr int ekPartNone = -1;
inline constexpr int ekPartFirstArrow = SB_LINEUP;   // 0: left or up
inline constexpr int ekPartSecondArrow = SB_LINEDOWN; // 1: right or down
inline constexpr int ekPartPageBefore = SB_PAGEUP;    // 2
inline constexpr int ekPartPageAfter = SB_PAGEDOWN;   // 3
inline constexpr int ekPartThumb = SB_THUMBTRACK;     // 5

// Timers of the scroll machinery, set on the wrapped window.
inline constexpr UINT_PTR ekHotTimerId = 0xFFF2;    // 20 ms: hot tracking
inline constexpr UINT_PTR ekDelayTimerId = 0xFFFD;  // 300 ms: before auto-repeat
inline constexpr UINT_PTR ekRepeatTimerId = 0xFFFE; // 55 ms: auto-repeat
inline constexpr UINT ekHotTimerMs = 20;
inline constexpr UINT ekDelayTimerMs = 300;
inline constexpr UINT ekRepeatTimerMs = 55;

// ScrollFlags bits.
inline constexpr Word ekSbFirstDisabled = 1;
inline constexpr Word ekSbSecondDisabled = 2;
inline constexpr Word ekSbInactiveWithInfo = 4;
inline constexpr Word ekSbHasStyle = 8;

// The geometry of one bar, a pure function of its length, arrow length, its
// scroll information and the smallest thumb. Positions are offsets from the
// bar's start along the bar. Painting, hit-testing and dragging all use it.
struct TekBarGeometry {
    int Length = 0;     // the bar's length
    int Btn = 0;        // arrow length (half the bar when it is too short)
    bool Short = false; // two arrows fill the bar: no channel, no thumb
    int ThumbSize = 0;  // 0: no thumb to show
    int ThumbPos = 0;   // start of the thumb
    // The track: from Btn to Length - Btn.
    int TrackStart() const { return Btn; }
    int TrackEnd() const { return Length - Btn; }
    // Where the second arrow begins (in a short bar: the middle).
    int SecondArrowStart() const { return Short ? Btn : Length - Btn; }
};

// Geometry of a bar of Length pixels with arrows ArrowLength long for the
// scroll information SI; MinThumb is the smallest thumb drawn and hit.
// Range nMax - nMin + 1; thumb nPage * track / range (ArrowLength for nPage
// 0); thumb place (nPos - nMin) * (track - thumb) / (range - max(nPage, 1)).
TekBarGeometry Ek_BarGeometry(int Length, int ArrowLength, const SCROLLINFO &SI, int MinThumb);
// The geometry of a wrapped window's bar lying at R (screen or window
// coordinates): its skinned arrow length, scroll information and smallest thumb.
TekBarGeometry Ek_BarGeometryOf(TekScrollBar *Bar, const TRect &R);
// The part at offset P along the bar (−1 outside it).
int Ek_BarPart(const TekBarGeometry &G, int P);
// The position a thumb dragged to start offset P stands for (nMin-based,
// within nMin..nMax - max(nPage, 1) + 1).
int Ek_BarDragPos(const TekBarGeometry &G, const SCROLLINFO &SI, int P);
// The scroll information counts as scrollable: not when nPage > nMax
// (unsigned), nMax <= nMin or nMax = 0.
bool Ek_IsScrollInfoActive(const SCROLLINFO &SI);

// One skinned bar of a wrapped window; made and freed by its wrapper.
class TekScrollBar : public TObject {
public:
    DECLARE_CLASSNAME(TekScrollBar)
    TekScrollBar(TekScrollWnd *Owner, Word Type);

    Word ScrollFlags = 0;  // ekSb* bits; ekSbHasStyle: the window had the bar's style at the last size calculation
    bool Visible = false;  // the bar occupies its strip
    SCROLLINFO ScrollInfo = {};
    int ArrowLength = -1;  // negative: that many times the default
    int Thickness = -1;    // negative: that many times the default
    Word BarType = SB_HORZ; // SB_HORZ or SB_VERT
    Word BarStyle = 0;
    int MinThumbSize = 10;
    TekScrollWnd *ScrollWnd = nullptr;

    // Reads the window's scroll information of this bar again.
    void ReadScrollInfo();

    // The bar as last composed, and what it was composed from: painting the
    // same bar over the same background again only copies it.
    std::unique_ptr<TBitmap> Picture;
    std::vector<unsigned char> PictureKey;
    // Forgets the composed bar (a new skin, a refresh).
    void DropPicture()
    {
        Picture.reset();
        PictureKey.clear();
    }
};

// The wrapper that paints and drives a window's standard scroll bars itself.
class TekScrollWnd : public TekMainWnd {
public:
    DECLARE_CLASSNAME(TekScrollWnd)
    TekScrollWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager, const String &ASkinSection,
                 bool Repaint = true);
    ~TekScrollWnd() override;
    void ekWndProc(TMessage &Message) override;
    // Leaves the window and frees both bars.
    void Detach(bool Repaint) override;

    std::unique_ptr<TekScrollBar> HorzBar;
    std::unique_ptr<TekScrollBar> VertBar;
    bool ThumbTracking = false;  // the thumb is being dragged
    bool LeftScrollBar = false;  // WS_EX_LEFTSCROLLBAR: the vertical bar is on the left
    // The window's frame without the bars, measured at the last WM_NCCALCSIZE.
    int BorderLeft = 0, BorderRight = 0, BorderTop = 0, BorderBottom = 0;
    bool PreventStyleChange = false; // WM_STYLECHANGED answered 0 unhandled
    // The window's style while its bars are hidden from the system's frame
    // painting; 0 otherwise.
    LONG_PTR HiddenBarsStyle = 0;

    // Where the window's cached image starts relative to the window (the
    // MDI client's lies inside its form's image); 0, 0 for most windows.
    virtual TPoint BarCacheOffset() const { return TPoint(0, 0); }
    // True for a window that must keep the mouse capture when a press of its
    // bar ends (a drop-down list keeps its combo box's).
    virtual bool KeepsCaptureOnRelease() const;

protected:
    void Attach() override;
    // The message goes on with the scroll-bar styles hidden, so the system
    // draws the frame without its own bars.
    void CallPrevWndProcHidingBars(TMessage &Message);
    // The mouse entered a bar (HitCode HTHSCROLL or HTVSCROLL): hot tracking
    // starts on it.
    void StartHotTracking(int HitCode);
    friend void InitializeEKScrolls(TekScrollWnd *ScrollWnd, HWND Handle, bool Repaint);
    friend void UninitializeEKScroll(HWND Handle, bool Repaint, TekScrollWnd *ScrollWnd);
};

// The scrolling base of the edit-like wrappers and of the MDI client's: keeps
// the skinned bars in step with the window's own scrolling.
class TekBaseWnd : public TekScrollWnd {
public:
    DECLARE_CLASSNAME(TekBaseWnd)
    using TekScrollWnd::TekScrollWnd;
    void ekWndProc(TMessage &Message) override;
};

// Attaches a scrolling wrapper: both bars made with the window's scroll
// information, property, hook; with Repaint the frame is computed again at
// once through the wrapper.
void InitializeEKScrolls(TekScrollWnd *ScrollWnd, HWND Handle, bool Repaint);
// Detaches a scrolling wrapper (nothing for nil or one detached already).
void UninitializeEKScroll(HWND Handle, bool Repaint, TekScrollWnd *ScrollWnd);
template <class T> void UninitializeEKScroll(HWND Handle, bool FreeIt, bool Repaint, std::unique_ptr<T> &ScrollWnd)
{
    UninitializeEKScroll(Handle, Repaint, static_cast<TekScrollWnd *>(ScrollWnd.get()));
    if (FreeIt)
        ScrollWnd.reset();
}
template <class T> void RefreshWrapper(TsCommonData *SkinData, std::unique_ptr<T> &ScrollWnd, const char *Section);
void UpdateScrolls(TekScrollWnd *ScrollWnd, bool Repaint);

// The life of a control's own scrolling wrapper (of class W, drawing its
// frame with the section given at construction), in one place for every
// control that has one (memos, list and tree views, list boxes, scroll
// boxes):
//  - Refresh, after the control is loaded, after each EK_REFRESH of its own
//    manager and when it starts or stops showing: the wrapper is made or
//    freed to match the skin state (RefreshWrapper), never while the control
//    is being read, destroyed or designed, nor while it has neither a window
//    nor a parent to make one on;
//  - Retire, at EK_REMOVESKIN of its own manager: the wrapper leaves the
//    window at once, but the command may have come through the wrapper
//    itself, so the object is kept until no message of the control is under
//    way any more;
//  - Dispatch, the guard: the control runs each of its messages through it.
template <class W> class TekOwnedScrollWnd {
public:
    explicit TekOwnedScrollWnd(const char *Section = "EDIT") : section_(Section) {}
    ~TekOwnedScrollWnd()
    {
        Wnd.reset();
        retired_.reset();
    }
    TekOwnedScrollWnd(const TekOwnedScrollWnd &) = delete;
    TekOwnedScrollWnd &operator=(const TekOwnedScrollWnd &) = delete;

    // The wrapper made or freed to match the skin state of SkinData's
    // control; True when a wrapper was made anew.
    bool Refresh(TsCommonData *SkinData)
    {
        auto *control = SkinData ? dynamic_cast<TWinControl *>(SkinData->FOwnerControl) : nullptr;
        if (!control || Loading(control) || Destroying(control) || Designing(control) ||
            (!control->HandleAllocated() && !control->Parent()))
            return false;
        const bool had = Wnd && !Wnd->Destroyed;
        RefreshWrapper<W>(SkinData, Wnd, section_);
        return !had && Wnd;
    }
    // The bars read their scroll information again and are painted.
    void ShowBars()
    {
        if (Wnd && !Wnd->Destroyed)
            UpdateScrolls(Wnd.get(), true);
    }
    // Detaches the wrapper from Handle; it is freed after the message in hand.
    void Retire(HWND Handle)
    {
        if (!Wnd)
            return;
        UninitializeEKScroll(Handle, false, Wnd.get());
        retired_ = std::move(Wnd);
    }
    template <class F> void Dispatch(F &&Handle)
    {
        if (depth_ == 0)
            retired_.reset();
        ++depth_;
        struct Leave {
            int &depth;
            ~Leave() { --depth; }
        } leave{depth_};
        Handle();
    }

    // The attached wrapper; nullptr while unskinned.
    std::unique_ptr<W> Wnd;

private:
    const char *section_;
    std::unique_ptr<W> retired_;
    int depth_ = 0;
};

// The skin news (EK_NEWSKIN, EK_REMOVESKIN, EK_REFRESH) of a control whose
// frame and bars Scroll's wrapper paints and whose colours are the skin's
// section colours while skinned (the list box, the tree view). Only the
// commands of the control's own manager are taken (True; another manager's
// give False and go no further): EK_NEWSKIN takes the skin's indexes again;
// EK_REMOVESKIN sends the wrapper away, gives the control the window colours
// back (where they are not its own) and runs Removed, the control's way to
// show its native look again; EK_REFRESH takes the skin and, while the
// control is skinned and not loading, runs Refreshed (colours, bars, paint).
template <class TSkinned, class W, class FRemoved, class FRefreshed>
bool WrappedSkinNews(TSkinned *Control, TMessage &Message, TekOwnedScrollWnd<W> &Scroll, FRemoved &&Removed,
                     FRefreshed &&Refreshed)
{
    TsCommonData *sd = Control->SkinData();
    if (Message.LParam != reinterpret_cast<LPARAM>(sd->GetSkinManager()))
        return false;
    switch (VornicCommand(Message.WParam)) {
    case EK_REMOVESKIN:
        // The wrapper leaves; the message may have come through it, so the
        // object lives on until the message is over.
        Scroll.Retire(Control->WindowHandle());
        CommonWndProc(Message, sd);
        if (!sd->CustomColor())
            Control->SetColor(clWindow);
        if (!sd->CustomFont())
            Control->Font()->SetColor(clWindowText);
        Removed();
        return true;
    case EK_REFRESH:
        CommonWndProc(Message, sd);
        if (sd->Skinned() && !Loading(Control))
            Refreshed();
        return true;
    default:
        CommonWndProc(Message, sd);
        return true;
    }
}
// Reads both bars' scroll information again; with Repaint paints them.
void UpdateScrolls(TekScrollWnd *ScrollWnd, bool Repaint);
// Index 1: the bar's thickness; 0: its arrow length (with Skinned, at least
// the skin's arrow image).
int GetScrollMetric(TekScrollBar *Bar, int Index, bool Skinned);
// Screen rectangles of the two bars.
void EK_GetHScrollRect(TekScrollWnd *ScrollWnd, HWND Handle, TRect &R);
void EK_GetVScrollRect(TekScrollWnd *ScrollWnd, HWND Handle, TRect &R);
// Paints both bars and the corner into DC (0: the window's DC); ThumbPos
// other than -1 forces the thumb's place. Answers 0.
LRESULT Ek_NCPaint(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam, int ThumbPos = -1,
                   HDC DC = nullptr);
// The corner between the bars at Corner (screen coordinates) is a size grip:
// the window has no parent, or sits in the bottom-right (bottom-left with a
// left-hand bar) corner of a top-level parent's client area.
bool Ek_IsSizeGripCorner(TekScrollWnd *ScrollWnd, HWND Handle, const TRect &Corner);
// Paints a bar whose thumb is being dragged: its thumb pressed at ThumbOffset
// along the bar, the channel split at the thumb's centre, arrows normal.
bool Ek_NCDrawDraggedBar(TekScrollBar *Bar, HWND Handle, HDC DC, const TRect &R, int ThumbOffset);
// Paints one bar into R (window coordinates) of DC with PressedPart pressed.
bool Ek_NCDrawScrollbar(TekScrollBar *Bar, HWND Handle, HDC DC, const TRect &R, int PressedPart, int ThumbPos);
bool Ek_NCDrawHScrollbar(TekScrollBar *Bar, HWND Handle, HDC DC, const TRect &R, int PressedPart, int ThumbPos);
bool Ek_NCDrawVScrollbar(TekScrollBar *Bar, HWND Handle, HDC DC, const TRect &R, int PressedPart, int ThumbPos);
// Thumb length and screen position within the bar's screen rectangle R.
bool Ek_CalcThumbSize(TekScrollBar *Bar, const TRect &R, int &Size, int &Pos, bool Flag = false);
// The part under a screen point; the Portion forms answer −1 outside the
// bar's cross extent.
int Ek_GetHorzScrollPortion(TekScrollBar *Bar, HWND Handle, const TRect &R, int X, int Y);
int Ek_GetVertScrollPortion(TekScrollBar *Bar, HWND Handle, const TRect &R, int X, int Y);
int Ek_GetHorzPortion(TekScrollBar *Bar, HWND Handle, const TRect &R, int X, int Y);
int Ek_GetVertPortion(TekScrollBar *Bar, HWND Handle, const TRect &R, int X, int Y);
bool Ek_IsScrollbarActive(TekScrollBar *Bar);
// One scroll message framed by EK_BEFORESCROLL and EK_AFTERSCROLL; a
// position beyond 16 bits reaches the window through SetScrollPos first.
void SendScrollMessage(HWND Handle, UINT Msg, int ScrollCode, int Pos);
bool Ek_SetMinThumbSize(HWND Handle, Word Bar, Word Size);
int Ek_GetDefaultMinThumbSize();
void Ek_GetRealScrollRect(TekScrollBar *Bar, TRect &R);
TekScrollBar *Ek_GetScrollBarFromHwnd(HWND Handle, Word Bar);
int Ek_SetScrollInfo(HWND Handle, int Bar, const SCROLLINFO &SI, bool Redraw);
bool Scrolls_SetStyle(HWND Handle, int Bar, int Style);
void InitControl(HWND Handle, TsCommonData *SkinData, TsSkinManager *Manager);
void HookScrollWnd(HWND Handle, TsSkinManager *Manager, TsCommonData *SkinData);
void RotateRect0(TekScrollBar *Bar, TRect &R);

// The message handlers of TekScrollWnd (their answer is the Result).
LRESULT Ek_NCHitTest(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam);
LRESULT Ek_NCCalcSize(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam);
LRESULT Ek_NCLButtonDown(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam);
LRESULT Ek_MouseMove(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam);
LRESULT Ek_LButtonUp(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam);
LRESULT Ek_Timer(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam);
LRESULT Ek_StyleChange(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam);

// The last position sent while a thumb is dragged (−1 idle); a thumb-track
// message's position minus it is the distance to scroll.
extern int nLastSBPos;

// The press and hot state of the bars: one for the whole process, since one
// bar at a time is pressed or hot. Idle values as initialised.
struct TekScrollState {
    int PressedBar = -1;          // bar type pressed with the left button
    int ClickedPart = ekPartNone; // part under the cursor when the button went down
    int RepeatPart = ekPartNone;  // part the auto-repeat acts on (−1 while the cursor is off it)
    int MovePart = ekPartNone;    // pressed look drawn at the last move of this press
    UINT ScrollMsg = 0;           // WM_HSCROLL or WM_VSCROLL for the pressed bar
    UINT_PTR RepeatTimer = 0;     // the running repeat timer's identifier
    HWND HotWnd = nullptr;        // window whose bar was last entered or pressed
    int HotBar = -1;              // bar type under hot tracking
    int HotPart = ekPartNone;     // part under the cursor while hot tracking
    int LastHotPart = ekPartNone; // part painted hot at the last tick
    UINT_PTR HotTimer = 0;        // the hot-tracking timer runs
    HWND HotTimerWnd = nullptr;   // on this window
    TRect HotBarRect;             // screen rectangle of the hot bar
    int DragThumbSize = 0, DragThumbPos = 0; // thumb length and screen place at the drag's start
    TRect DragBounds;             // screen rectangle of the dragged bar
    int DragOffset = 0;           // cursor minus thumb place at the drag's start
};
extern TekScrollState ekScrolls;

// ---------------------------------------------------------------------------
// Wrappers of skinned controls
// ---------------------------------------------------------------------------

// After a skin change: while the control's skin state is skinned, a wrapper
// of class T (section Section) on the control's window when there is none
// (one that left its window is freed first); unskinned, the wrapper freed.
template <class T> void RefreshWrapper(TsCommonData *SkinData, std::unique_ptr<T> &ScrollWnd, const char *Section)
{
    if (!SkinData)
        return;
    auto *control = dynamic_cast<TWinControl *>(SkinData->FOwnerControl);
    if (SkinData->Skinned(false)) {
        if (ScrollWnd && ScrollWnd->Destroyed)
            ScrollWnd.reset();
        if (!ScrollWnd && control)
            ScrollWnd = NewEkWnd<T>(control->Handle(), SkinData, SkinData->GetSkinManager(), String(Section), true);
    } else {
        ScrollWnd.reset();
    }
}
// The skinned scroll box's and folder form's: a TekScrollWnd in the
// control's own section, the system's flat scroll bars off while it stands.
void RefreshScrolls(TsCommonData *SkinData, std::unique_ptr<TekScrollWnd> &ScrollWnd);
