// ekSBUtils: the scrolling wrappers (TekScrollWnd, TekBaseWnd): attaching
// with their two bars, the size calculation that cuts the bar strips out of
// the client area, and the mouse: hit-testing, pressing with auto-repeat,
// dragging the thumb and hot tracking. The system never draws these bars;
// the wrapper sends the window the scroll messages the system's bars would.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include "ekSBUtils.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

// Gives a wrapped window skinned scroll bars in its non-client area and turns mouse input on them
// into WM_HSCROLL and WM_VSCROLL. Window messages enter through ekWndProc, which hands sizing,
// painting, hit-testing, mouse and timer work to the Ek_ functions; these find the bar's rectangle
// and part, paint it and send the step. Ek_NCCalcSize decides which bars are visible, and painting
// and hit-testing rely on that. The press, repeat and hot state lives in the shared ekScrolls and
// nLastSBPos, so one press or drag runs at a time. Sending a message can end the press or detach
// the wrapper, so Destroyed is tested after many of the calls.
int nLastSBPos = -1;
// Shared by all wrapped windows. HotWnd says whose press it is and HotTimerWnd who runs the hot
// timer, so handlers compare them with their own window before acting.
TekScrollState ekScrolls;

namespace {

// A screen point from the packed signed 16-bit coordinates of a message.
TPoint PointOf(DWORD Packed)
{
    // The casts to short keep the sign: a low word of 0xFFFB becomes −5, a point on a monitor left
    // of the primary one, where 65531 would miss the bars.
    return TPoint(static_cast<short>(LOWORD(Packed)), static_cast<short>(HIWORD(Packed)));
}

// The cursor where the message being handled was sent.
TPoint MessagePoint() { return PointOf(GetMessagePos()); }

// Where the cursor is now, for the timers: no mouse message belongs to their tick.
TPoint CursorPoint()
{
    POINT p{};
    GetCursorPos(&p);
    return TPoint(p.x, p.y);
}

// Right and bottom edges lie outside, so a point on the border between two adjoining rectangles
// belongs to one of them.
bool Inside(const TRect &R, const TPoint &P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

// Null for a missing wrapper, a bar already dropped by Detach, or a type that is neither bar, such
// as the −1 that PressedBar and HotBar hold when idle.
TekScrollBar *BarOf(TekScrollWnd *Wnd, int Type)
{
    if (!Wnd)
        return nullptr;
    return Type == SB_HORZ ? Wnd->HorzBar.get() : Type == SB_VERT ? Wnd->VertBar.get() : nullptr;
}

// The rectangle is in screen coordinates; painters must shift it by the window's origin before
// using a window DC.
TRect BarRect(TekScrollWnd *Wnd, HWND Handle, int Type)
{
    TRect r;
    if (Type == SB_HORZ)
        EK_GetHScrollRect(Wnd, Handle, r);
    else
        EK_GetVScrollRect(Wnd, Handle, r);
    return r;
}

// The part of bar Type under the screen point P (−1 outside the bar).
int PartAt(TekScrollWnd *Wnd, HWND Handle, int Type, const TPoint &P)
{
    TekScrollBar *bar = BarOf(Wnd, Type);
    if (!bar)
        return ekPartNone;
    // Computed afresh on each call, so a window that moved or was resized during a press is still
    // hit-tested correctly.
    const TRect r = BarRect(Wnd, Handle, Type);
    return Type == SB_HORZ ? Ek_GetHorzPortion(bar, Handle, r, P.X, P.Y) : Ek_GetVertPortion(bar, Handle, r, P.X, P.Y);
}

// Paints one bar with Pressed pressed (window DC).
void RepaintBar(TekScrollWnd *Wnd, HWND Handle, int Type, int Pressed)
{
    TekScrollBar *bar = BarOf(Wnd, Type);
    if (!bar || !bar->Visible)
        return;
    TRect r = BarRect(Wnd, Handle, Type);
    RECT w{};
    GetWindowRect(Handle, &w);
    // A window DC has its origin at the window's top left corner: a bar at screen x 300 in a
    // window at x 100 is drawn at 200.
    OffsetRect(r, -w.left, -w.top);
    HDC dc = GetWindowDC(Handle);
    if (!dc)
        return;
    // Gives the DC back when the function is left, after the drawing call below.
    struct Release {
        HWND h;
        HDC dc;
        ~Release() { ReleaseDC(h, dc); }
    } release{Handle, dc};
    Ek_NCDrawScrollbar(bar, Handle, dc, r, Pressed, -1);
}

// The press ends: every shared press value back to idle.
void EndPress()
{
    // Resets the values but kills no timer and leaves HotWnd and the capture alone. Callers with a
    // running repeat timer must kill it first, because its id is lost here.
    ekScrolls.ClickedPart = ekPartNone;
    ekScrolls.RepeatPart = ekPartNone;
    ekScrolls.PressedBar = -1;
    ekScrolls.RepeatTimer = 0;
    ekScrolls.ScrollMsg = 0;
    ekScrolls.MovePart = ekPartNone;
}

// Sends one scroll step with InScroll set around it.
void SendStep(TekScrollWnd *Wnd, HWND Handle, int Code, int Pos)
{
    // The old value is put back instead of false, so a step sent from inside another step does not
    // clear the outer one's mark. While the mark is set, WM_NCPAINT leaves the skinned bars
    // unpainted.
    const bool was = Wnd->InScroll;
    Wnd->InScroll = true;
    SendScrollMessage(Handle, ekScrolls.ScrollMsg, Code, Pos);
    Wnd->InScroll = was;
}

// Moves the dragged thumb to the cursor at P: the whole bar painted with the
// thumb there, pressed, and SB_THUMBTRACK when the position changed.
void DragThumb(TekScrollWnd *Wnd, HWND Handle, const TPoint &P)
{
    TekScrollBar *bar = BarOf(Wnd, ekScrolls.PressedBar);
    if (!bar)
        return;
    const bool horz = bar->BarType == SB_HORZ;
    const TRect &bounds = ekScrolls.DragBounds;
    const int start = horz ? bounds.Left : bounds.Top;
    // DragBounds is the rectangle stored at the press, so the drag keeps one geometry until the
    // button is released.
    const TekBarGeometry g = Ek_BarGeometryOf(bar, bounds);
    // Where the thumb's near edge goes, counted from the start of the bar. With the bar at 100,
    // the thumb caught 6 pixels in and the cursor at 166, this is 166 − 6 − 100 = 60.
    const int along = (horz ? P.X : P.Y) - ekScrolls.DragOffset - start;
    // The inner max keeps the upper limit from falling below the lower one when the thumb is
    // longer than its track; std::clamp is undefined for reversed limits.
    const int offset = std::clamp(along, g.TrackStart(), std::max(g.TrackStart(), g.TrackEnd() - g.ThumbSize));
    // Painted at once, the thumb pressed where the cursor holds it.
    RECT w{};
    GetWindowRect(Handle, &w);
    // A copy is shifted, since DragBounds must stay in screen coordinates for the next move.
    TRect r = bounds;
    OffsetRect(r, -w.left, -w.top);
    if (HDC dc = GetWindowDC(Handle)) {
        Ek_NCDrawDraggedBar(bar, Handle, dc, r, offset);
        ReleaseDC(Handle, dc);
    }
    const int pos = Ek_BarDragPos(g, bar->ScrollInfo, offset);
    // Several pixels can map to one position, so the thumb may move on screen without a message
    // being sent.
    if (pos != nLastSBPos) {
        // Holds the full position; the message that follows carries just its low 16 bits.
        bar->ScrollInfo.nTrackPos = pos;
        SendStep(Wnd, Handle, SB_THUMBTRACK, pos);
    }
    // Ek_LButtonUp sends this value as the final SB_THUMBPOSITION.
    nLastSBPos = pos;
}

// The hot-tracking timer stops (on whichever window runs it).
void StopHotTracking()
{
    // The timer may belong to another window than the caller's, and that window may be gone by
    // now.
    if (ekScrolls.HotTimer && ekScrolls.HotTimerWnd && IsWindow(ekScrolls.HotTimerWnd))
        KillTimer(ekScrolls.HotTimerWnd, ekHotTimerId);
    ekScrolls.HotTimer = 0;
    ekScrolls.HotTimerWnd = nullptr;
    ekScrolls.HotBar = -1;
    ekScrolls.HotPart = ekPartNone;
    ekScrolls.LastHotPart = ekPartNone;
}

bool Skinned(TekScrollWnd *Wnd) { return Wnd->SkinData && Wnd->SkinData->Skinned(false); }

} // namespace

// ---- TekScrollBar ---------------------------------------------------------------------

TekScrollBar::TekScrollBar(TekScrollWnd *Owner, Word Type) : BarType(Type), ScrollWnd(Owner)
{
    // Needs the owner's CtrlHandle to be set already, otherwise the bar starts with an empty
    // range.
    ReadScrollInfo();
}

void TekScrollBar::ReadScrollInfo()
{
    ScrollInfo = SCROLLINFO{};
    ScrollInfo.cbSize = sizeof(SCROLLINFO);
    ScrollInfo.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    // GetScrollInfo fails, for example, for a window that has no such bar. The values then go back
    // to zero, with size and mask kept, so nothing stale or half filled is left for the geometry.
    if (!ScrollWnd || !ScrollWnd->CtrlHandle || !GetScrollInfo(ScrollWnd->CtrlHandle, BarType, &ScrollInfo)) {
        const UINT size = ScrollInfo.cbSize, mask = ScrollInfo.fMask;
        ScrollInfo = SCROLLINFO{};
        ScrollInfo.cbSize = size;
        ScrollInfo.fMask = mask;
    }
}

// ---- TekScrollWnd -----------------------------------------------------------------------

TekScrollWnd::TekScrollWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager,
                           const String &ASkinSection, bool Repaint)
    : TekMainWnd(AHandle, ASkinData, ASkinManager, ASkinSection, Repaint)
{
}

// Does nothing more if the window's destruction has already detached the wrapper.
TekScrollWnd::~TekScrollWnd() { Detach(false); }

void TekScrollWnd::Attach() { InitializeEKScrolls(this, CtrlHandle, RepaintOnAttach()); }

void TekScrollWnd::Detach(bool Repaint)
{
    // Detach can be reached from WM_DESTROY, WM_NCDESTROY, UninitializeEKScroll and the
    // destructor; once Destroyed is set, a further call has no effect.
    if (Destroyed)
        return;
    const HWND wnd = CtrlHandle;
    // A press, drag or hot tracking of this window ends with it.
    if (ekScrolls.HotTimerWnd == wnd)
        StopHotTracking();
    // The order matters: the timer and the capture are given up while RepeatTimer and ClickedPart
    // still tell that they are ours, and EndPress then clears both.
    if (ekScrolls.HotWnd == wnd) {
        if (ekScrolls.RepeatTimer && IsWindow(wnd))
            KillTimer(wnd, ekScrolls.RepeatTimer);
        if (ekScrolls.ClickedPart != ekPartNone && GetCapture() == wnd)
            ReleaseCapture();
        EndPress();
        ekScrolls.HotWnd = nullptr;
    }
    ThumbTracking = false;
    // The bars go first: the frame recomputed on leaving is the system's.
    if (HorzBar)
        HorzBar->ScrollWnd = nullptr;
    if (VertBar)
        VertBar->ScrollWnd = nullptr;
    // With the bars gone, ekWndProc passes nearly everything straight to the previous window
    // procedure.
    HorzBar.reset();
    VertBar.reset();
    TekMainWnd::Detach(Repaint);
}

void TekScrollWnd::ekWndProc(TMessage &Message)
{
    const HWND wnd = CtrlHandle;
    switch (Message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
        // Detaches before the message goes on, so the previous procedure handles it with no press,
        // timer or bar of the wrapper left.
        Detach(false);
        CallPrevWndProc(Message);
        return;
    case WM_UPDATEUISTATE:
        return;
    default:
        break;
    }
    // With no skin, or before the bars exist, the window behaves as if it were not wrapped.
    if (!Skinned(this) || !HorzBar || !VertBar) {
        CallPrevWndProc(Message);
        return;
    }
    TsSkinManager *manager = SkinManager;
    // Skin commands carry their manager in LParam; one sent for another manager must not change
    // this window's skin.
    const bool own = Message.LParam == reinterpret_cast<LPARAM>(manager);
    switch (Message.Msg) {
    case SM_VORNICCMD:
        // The pictures are dropped before AnswerWrapperQuestion, which may end the handling, so
        // the next painting cannot use those of the old skin.
        if (own && (IsVornicCommand(Message, EK_NEWSKIN) || IsVornicCommand(Message, EK_REMOVESKIN) ||
                    IsVornicCommand(Message, EK_REFRESH))) {
            HorzBar->DropPicture();
            VertBar->DropPicture();
        }
        if (AnswerWrapperQuestion(Message))
            return;
        switch (VornicCommand(Message.WParam)) {
        case EK_GETCACHE:
            // The answer goes out through the global GlobalCacheInfo, not through Message.Result.
            GlobalCacheInfo = MakeCacheInfo(SkinData->FCacheBmp.get(), 0, 0);
            break;
        case EK_NEWSKIN:
        case EK_REMOVESKIN:
        case EK_REFRESH:
            if (own)
                FollowSkinChange(VornicCommand(Message.WParam));
            break;
        case EK_PARENTUPDATED:
            if (SkinData->FUpdating) {
                // Cleared before the redraw: RDW_UPDATENOW paints at once, and WM_NCPAINT skips
                // the bars while GetUpdating reports true.
                SkinData->FUpdating = false;
                RedrawWindow(wnd, nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
            }
            break;
        default:
            break;
        }
        CallPrevWndProc(Message);
        return;
    case WM_NCCALCSIZE:
        Message.Result = Ek_NCCalcSize(this, wnd, Message.WParam, Message.LParam);
        return;
    case WM_NCPAINT: {
        // The system's frame first, its own bars hidden, then the skinned bars
        // over it; a window whose only non-client parts are the bars has no
        // frame for the system to draw.
        if (BorderLeft || BorderTop || BorderRight || BorderBottom)
            CallPrevWndProcHidingBars(Message);
        else
            Message.Result = 0;
        // During a scroll step the bars are not painted here; the timer branch, the drag or the
        // button release paints them afterwards.
        if (IsWindowVisible(wnd) && !SkinData->GetUpdating() && !InScroll)
            Ek_NCPaint(this, wnd, Message.WParam, Message.LParam, -1, nullptr);
        return;
    }
    case WM_NCHITTEST:
        Message.Result = Ek_NCHitTest(this, wnd, Message.WParam, Message.LParam);
        return;
    case WM_NCMOUSEMOVE:
        StartHotTracking(static_cast<int>(Message.WParam));
        CallPrevWndProc(Message);
        return;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // A double click counts as a further press, so quick clicking on an arrow scrolls for the
        // second click too.
        if (Message.WParam == HTHSCROLL || Message.WParam == HTVSCROLL)
            Message.Result = Ek_NCLButtonDown(this, wnd, Message.WParam, Message.LParam);
        else
            CallPrevWndProc(Message);
        return;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        // Right and middle clicks on a bar end here and never reach the window's own procedure.
        if (Message.WParam == HTHSCROLL || Message.WParam == HTVSCROLL)
            Message.Result = 0;
        else
            CallPrevWndProc(Message);
        return;
    case WM_MOUSEMOVE:
        Message.Result = Ek_MouseMove(this, wnd, Message.WParam, Message.LParam);
        return;
    case WM_LBUTTONUP:
        Message.Result = Ek_LButtonUp(this, wnd, Message.WParam, Message.LParam);
        return;
    case WM_TIMER: {
        // Decided from the id alone, before Ek_Timer runs. The delay timer counts as well, so the
        // bars are read anew soon after the first step of a press.
        const bool ours = Message.WParam == ekHotTimerId || Message.WParam == ekDelayTimerId ||
                          Message.WParam == ekRepeatTimerId;
        Message.Result = Ek_Timer(this, wnd, Message.WParam, Message.LParam);
        // Only the bars' own timers move the bars; the window's own timers
        // went on to it untouched.
        if (ours && !Destroyed && !InScroll && !ThumbTracking)
            UpdateScrolls(this, true);
        return;
    }
    case WM_STYLECHANGED:
        // The change is the wrapper's own, made to hide the system's bars for a moment, so the
        // window is not told of it.
        if (PreventStyleChange) {
            Message.Result = 0;
            return;
        }
        Ek_StyleChange(this, wnd, Message.WParam, Message.LParam);
        CallPrevWndProc(Message);
        return;
    case WM_SYSCOMMAND:
        // The system's own tracking of a vertical bar would draw its bar.
        if (LOWORD(Message.WParam) == 0xF077)
            return;
        CallPrevWndProc(Message);
        return;
    default:
        break;
    }
    // Copied because the previous procedure receives Message by reference and may change it.
    const UINT msg = Message.Msg;
    CallPrevWndProc(Message);
    if (Destroyed)
        return;
    // The window has scrolled by now, so the bars can be read anew and painted at the new
    // position.
    if ((msg == WM_MOUSEWHEEL || msg == CM_MOUSEWHEEL) && !InScroll)
        UpdateScrolls(this, true);
    else if (msg == CM_FOCUSCHANGED)
        UpdateScrolls(this, true);
}

void TekScrollWnd::CallPrevWndProcHidingBars(TMessage &Message)
{
    const HWND wnd = CtrlHandle;
    const LONG_PTR style = GetWindowLongPtrA(wnd, GWL_STYLE);
    // With neither bar in the style there is nothing to hide, and the style is left untouched.
    if (!(style & (WS_HSCROLL | WS_VSCROLL))) {
        CallPrevWndProc(Message);
        return;
    }
    // Set before the style is touched, because SetWindowLongPtr sends WM_STYLECHANGED before it
    // returns. HiddenBarsStyle keeps the true style for an Ek_NCCalcSize that comes in between;
    // without it the bars would count as missing and lose their strips.
    PreventStyleChange = true;
    HiddenBarsStyle = style;
    SetWindowLongPtrA(wnd, GWL_STYLE, style & ~LONG_PTR(WS_HSCROLL | WS_VSCROLL));
    CallPrevWndProc(Message);
    // Painting may have ended the wrapper or the window; the style is then not put back.
    if (!Destroyed && IsWindow(wnd))
        SetWindowLongPtrA(wnd, GWL_STYLE, style);
    HiddenBarsStyle = 0;
    PreventStyleChange = false;
}

void TekScrollWnd::StartHotTracking(int HitCode)
{
    const HWND wnd = CtrlHandle;
    // Noted on every non-client mouse move, on a bar or not.
    ekScrolls.HotWnd = wnd;
    const int type = HitCode == HTHSCROLL ? SB_HORZ : HitCode == HTVSCROLL ? SB_VERT : -1;
    // Tracking this bar already: the running timer goes on, where restarting it at every mouse
    // move would keep putting off its tick.
    if (type < 0 || (ekScrolls.HotBar == type && ekScrolls.HotTimerWnd == wnd))
        return;
    StopHotTracking();
    // Kept in screen coordinates; Ek_Timer compares the cursor with it to notice that the mouse
    // has left.
    ekScrolls.HotBarRect = BarRect(this, wnd, type);
    ekScrolls.HotBar = type;
    ekScrolls.HotTimer = SetTimer(wnd, ekHotTimerId, ekHotTimerMs, nullptr);
    // Null when no timer could be set. The test above then fails on the next mouse move, and
    // tracking is tried again.
    ekScrolls.HotTimerWnd = ekScrolls.HotTimer ? wnd : nullptr;
    // A region value of 1 stands for the whole frame, so nothing is clipped away.
    Ek_NCPaint(this, wnd, 1, 0, -1, nullptr);
}

// Ek_LButtonUp asks this before releasing the capture; a wrapper whose window must hold the
// capture past the click returns true.
bool TekScrollWnd::KeepsCaptureOnRelease() const { return false; }

void TekBaseWnd::ekWndProc(TMessage &Message)
{
    // The steps below use SkinData and the bars, so an unskinned window goes straight to the base
    // class.
    if (!SkinData || !SkinData->Skinned(false) || !HorzBar || !VertBar) {
        TekScrollWnd::ekWndProc(Message);
        return;
    }
    const HWND wnd = CtrlHandle;
    if (Message.Msg == SM_VORNICCMD) {
        switch (VornicCommand(Message.WParam)) {
        case EK_REFRESH:
            // A refresh meant for another manager leaves this switch and takes the ordinary way
            // through the base class.
            if (Message.LParam == reinterpret_cast<LPARAM>(SkinManager)) {
                TekScrollWnd::ekWndProc(Message);
                // The frame and bars are painted anew when the message loop
                // gets to the window (with the other windows of a skin
                // change, in one invalidation of its form).
                if (!Destroyed && IsWindowVisible(wnd))
                    RequestWindowRedraw(wnd, RDW_INVALIDATE | RDW_FRAME);
                return;
            }
            break;
        case EK_PREPARECACHE:
            // The cache is prepared before the command goes on to the base class and the window.
            PrepareCache(SkinData, wnd, false);
            break;
        default:
            break;
        }
    }
    switch (Message.Msg) {
    case WM_SIZE:
        // Marked before the message goes on, so painting caused by the new size already finds the
        // background out of date.
        SkinData->BGChanged = true;
        break;
    case WM_SETCURSOR:
        CallPrevWndProc(Message);
        return;
    case 0x2100:
        return;
    default:
        break;
    }
    const UINT msg = Message.Msg;
    TekScrollWnd::ekWndProc(Message);
    if (Destroyed)
        return;
    switch (msg) {
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Steps the bars send themselves arrive with InScroll set and are skipped here. Scroll
        // messages from elsewhere, such as the window's own code, move the bars at this point.
        if (!InScroll)
            UpdateScrolls(this, true);
        break;
    case WM_ENABLE:
    case CM_ENABLEDCHANGED:
        if (IsWindowVisible(wnd))
            SendMessageA(wnd, WM_NCPAINT, 0, 0);
        break;
    default:
        break;
    }
}

// ---- Attaching and detaching -------------------------------------------------------------

void InitializeEKScrolls(TekScrollWnd *ScrollWnd, HWND Handle, bool Repaint)
{
    // A null wrapper or handle, or a handle that is no window, leaves everything as it was.
    if (!ScrollWnd || !Handle || !IsWindow(Handle))
        return;
    ScrollWnd->InScroll = false;
    // Must come before the bars are made, since their constructor reads the scroll values through
    // this handle.
    ScrollWnd->CtrlHandle = Handle;
    ScrollWnd->HorzBar = std::make_unique<TekScrollBar>(ScrollWnd, SB_HORZ);
    ScrollWnd->VertBar = std::make_unique<TekScrollBar>(ScrollWnd, SB_VERT);
    ScrollWnd->LeftScrollBar = (GetWindowLongPtrA(Handle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    const LONG_PTR style = GetWindowLongPtrA(Handle, GWL_STYLE);
    // First flags from the present style; Ek_NCCalcSize sets them again whenever the frame is
    // computed.
    if (style & WS_HSCROLL)
        ScrollWnd->HorzBar->ScrollFlags = ekSbHasStyle;
    if (style & WS_VSCROLL)
        ScrollWnd->VertBar->ScrollFlags = ekSbHasStyle;
    ScrollWnd->PreventStyleChange = false;
    InitializeEKWnd(ScrollWnd, Handle);
    // Looks the wrapper up by its window, so it follows InitializeEKWnd. The 3 addresses both
    // bars.
    Ek_SetMinThumbSize(Handle, 3, Word(Ek_GetDefaultMinThumbSize()));
    if (Repaint)
        Ek_RedrawNonClient(Handle, true);
}

void UninitializeEKScroll(HWND, bool Repaint, TekScrollWnd *ScrollWnd)
{
    // The handle is not used; Detach works on the window the wrapper holds.
    if (ScrollWnd)
        ScrollWnd->Detach(Repaint);
}

bool Ek_SetMinThumbSize(HWND Handle, Word Bar, Word Size)
{
    // The cast gives null for a window with no wrapper and for one whose wrapper has no bars of
    // this kind.
    auto *wnd = dynamic_cast<TekScrollWnd *>(Ek_GetScrollWndFromHwnd(Handle));
    if (!wnd || !wnd->HorzBar || !wnd->VertBar)
        return false;
    if (Bar == SB_HORZ || Bar == 3)
        wnd->HorzBar->MinThumbSize = Size;
    if (Bar == SB_VERT || Bar == 3)
        wnd->VertBar->MinThumbSize = Size;
    return true;
}

TekScrollBar *Ek_GetScrollBarFromHwnd(HWND Handle, Word Bar)
{
    auto *wnd = dynamic_cast<TekScrollWnd *>(Ek_GetScrollWndFromHwnd(Handle));
    return wnd ? BarOf(wnd, Bar) : nullptr;
}

void UpdateScrolls(TekScrollWnd *ScrollWnd, bool Repaint)
{
    if (!ScrollWnd || !ScrollWnd->HorzBar || !ScrollWnd->VertBar)
        return;
    // Refreshes range, page and position. Whether a bar is shown, and its style flags, change in
    // Ek_NCCalcSize instead.
    ScrollWnd->HorzBar->ReadScrollInfo();
    ScrollWnd->VertBar->ReadScrollInfo();
    if (Repaint)
        Ek_NCPaint(ScrollWnd, ScrollWnd->CtrlHandle, 1, 0, -1, nullptr);
}

void RefreshScrolls(TsCommonData *SkinData, std::unique_ptr<TekScrollWnd> &ScrollWnd)
{
    if (!SkinData)
        return;
    auto *control = dynamic_cast<TWinControl *>(SkinData->FOwnerControl);
    // A control that is loading, being destroyed or open in the designer keeps the wrapper state
    // it has.
    if (control && (control->ComponentState().Contains(csLoading) || Destroying(control) ||
                    control->ComponentState().Contains(csDesigning)))
        return;
    // Noted first because RefreshWrapper may create or drop the wrapper. Flat bars are switched
    // off before a first wrapper is made and switched on again when an existing one has gone;
    // while a wrapper stays, they are not touched.
    const bool had = ScrollWnd != nullptr;
    if (control && SkinData->Skinned(false) && !ScrollWnd)
        UninitializeFlatSB(control->Handle());
    RefreshWrapper<TekScrollWnd>(SkinData, ScrollWnd, "");
    // The control's flat scroll bars come back when the skin goes.
    if (control && had && !ScrollWnd && control->HandleAllocated())
        InitializeFlatSB(control->Handle());
}

// ---- Sending scroll messages ----------------------------------------------------------------

void SendScrollMessage(HWND Handle, UINT Msg, int ScrollCode, int Pos)
{
    // EK_BEFORESCROLL and EK_AFTERSCROLL enclose the scroll message, so the control is told before
    // its content moves and again once it has.
    SendAMessage(Handle, EK_BEFORESCROLL, 0);
    // The message carries 16 bits of position; a larger one is set first.
    if (Pos > 65535)
        SetScrollPos(Handle, Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, Pos, FALSE);
    // Position 70000 would arrive here as 4464, but it was stored with SetScrollPos just before,
    // so the window can read the full value from its scroll info.
    SendMessageA(Handle, Msg, MAKEWPARAM(ScrollCode, Pos & 0xFFFF), 0);
    SendAMessage(Handle, EK_AFTERSCROLL, MAKELPARAM(ScrollCode, Msg));
}

// ---- Message handlers --------------------------------------------------------------------------

LRESULT Ek_NCCalcSize(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam)
{
    // With WParam true, LParam points to NCCALCSIZE_PARAMS, whose first member is the same
    // proposed window rectangle, so one cast serves both forms of the message.
    auto *rect = reinterpret_cast<RECT *>(LParam);
    TMessage message{WM_NCCALCSIZE, WParam, LParam, 0};
    if (!rect) {
        ScrollWnd->CallPrevWndProc(message);
        return message.Result;
    }
    // Kept because the previous procedure writes the client rectangle over the proposed one.
    const RECT proposed = *rect;
    // Asked while the bars are hidden for the system's painting (a frame
    // painter below that sets a window region recomputes the frame): the
    // bars still count, with the style they have outside that moment.
    const LONG_PTR hidden = ScrollWnd->HiddenBarsStyle;
    const LONG_PTR style = hidden ? hidden : GetWindowLongPtrA(Handle, GWL_STYLE);
    // The system computes the client area as if the window had no bars.
    if (!hidden && (style & (WS_HSCROLL | WS_VSCROLL))) {
        // WM_STYLECHANGED from both style changes must be ignored, so the mark covers the whole
        // sequence, including the restoring of the style.
        ScrollWnd->PreventStyleChange = true;
        SetWindowLongPtrA(Handle, GWL_STYLE, style & ~LONG_PTR(WS_HSCROLL | WS_VSCROLL));
        ScrollWnd->CallPrevWndProc(message);
        SetWindowLongPtrA(Handle, GWL_STYLE, style);
        ScrollWnd->PreventStyleChange = false;
    } else {
        ScrollWnd->CallPrevWndProc(message);
    }
    if (ScrollWnd->Destroyed || !ScrollWnd->HorzBar || !ScrollWnd->VertBar)
        return message.Result;
    RECT &c = *rect;
    // The frame without the bars, measured before their strips are cut out: a proposed 0 to 200
    // answered with 2 to 198 gives 2 on each side. WM_NCPAINT uses these to decide whether the
    // system has a frame to draw.
    ScrollWnd->BorderLeft = c.left - proposed.left;
    ScrollWnd->BorderRight = proposed.right - c.right;
    ScrollWnd->BorderTop = c.top - proposed.top;
    ScrollWnd->BorderBottom = proposed.bottom - c.bottom;

    TekScrollBar *h = ScrollWnd->HorzBar.get();
    h->ScrollFlags = (style & WS_HSCROLL) ? ekSbHasStyle : 0;
    const int hThick = GetScrollMetric(h, 1, false);
    // A bar that does not fit is not shown and takes no space: 17 pixels in a client height of 100
    // leave 83, while a height of 10 stays 10 with the bar hidden.
    h->Visible = (h->ScrollFlags & ekSbHasStyle) && hThick <= c.bottom - c.top;
    if (h->Visible)
        c.bottom -= hThick;

    TekScrollBar *v = ScrollWnd->VertBar.get();
    v->ScrollFlags = (style & WS_VSCROLL) ? ekSbHasStyle : 0;
    const int vThick = GetScrollMetric(v, 1, false);
    // The width was not changed by the horizontal bar, so each bar is judged by its own direction
    // alone. With both shown, the corner belongs to neither.
    v->Visible = (v->ScrollFlags & ekSbHasStyle) && vThick <= c.right - c.left;
    if (v->Visible) {
        if (ScrollWnd->LeftScrollBar)
            c.left += vThick;
        else
            c.right -= vThick;
    }
    h->ReadScrollInfo();
    v->ReadScrollInfo();
    return message.Result;
}

LRESULT Ek_NCHitTest(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam)
{
    const TPoint p = PointOf(static_cast<DWORD>(LParam));
    TRect h, v;
    EK_GetHScrollRect(ScrollWnd, Handle, h);
    EK_GetVScrollRect(ScrollWnd, Handle, v);
    // An inactive bar answers HTNOWHERE, so a click on it never comes back as a press on a scroll
    // bar.
    if (ScrollWnd->HorzBar->Visible && Inside(h, p))
        return Ek_IsScrollbarActive(ScrollWnd->HorzBar.get()) ? HTHSCROLL : HTNOWHERE;
    if (ScrollWnd->VertBar->Visible && Inside(v, p))
        return Ek_IsScrollbarActive(ScrollWnd->VertBar.get()) ? HTVSCROLL : HTNOWHERE;
    // The corner lies right of the horizontal bar and below the vertical one. It answers as a
    // resizing corner just when Ek_IsSizeGripCorner agrees; a window with its bar on the left is
    // left to the previous procedure.
    if (ScrollWnd->HorzBar->Visible && ScrollWnd->VertBar->Visible && !ScrollWnd->LeftScrollBar) {
        const TRect corner(h.Right, h.Top, v.Right, h.Bottom);
        if (Inside(corner, p) && Ek_IsSizeGripCorner(ScrollWnd, Handle, corner))
            return HTBOTTOMRIGHT;
    }
    LPARAM lparam = LParam;
    return ScrollWnd->CallPrevWndProc(Handle, WM_NCHITTEST, WParam, lparam);
}

LRESULT Ek_NCLButtonDown(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam)
{
    const TPoint p = PointOf(static_cast<DWORD>(LParam));
    const int type = WParam == HTHSCROLL ? SB_HORZ : SB_VERT;
    TekScrollBar *bar = BarOf(ScrollWnd, type);
    ekScrolls.HotWnd = Handle;
    ekScrolls.ScrollMsg = type == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    ekScrolls.PressedBar = type;
    // The thumb's place follows from these values, so they are read before the pressed part is
    // looked up.
    bar->ReadScrollInfo();
    const TRect r = BarRect(ScrollWnd, Handle, type);
    ekScrolls.ClickedPart = PartAt(ScrollWnd, Handle, type, p);
    ekScrolls.MovePart = ekScrolls.ClickedPart;
    const int part = ekScrolls.ClickedPart;
    const bool active = Ek_IsScrollbarActive(bar);
    // A disabled arrow, or any part of an inactive bar, swallows the click: no capture, no timer
    // and no scroll message.
    if ((part == ekPartFirstArrow && (bar->ScrollFlags & ekSbFirstDisabled)) ||
        (part == ekPartSecondArrow && (bar->ScrollFlags & ekSbSecondDisabled)) ||
        (part != ekPartNone && !active)) {
        EndPress();
        return 0;
    }
    if (part == ekPartNone) {
        EndPress();
        LPARAM lparam = LParam;
        // A double click is also passed on as a plain WM_NCLBUTTONDOWN.
        return ScrollWnd->CallPrevWndProc(Handle, static_cast<UINT>(WM_NCLBUTTONDOWN), WParam, lparam);
    }
    // From here on, moves and the release arrive as WM_MOUSEMOVE and WM_LBUTTONUP, even with the
    // cursor outside the window.
    SetCapture(Handle);
    if (part == ekPartThumb) {
        int size = 0, pos = 0;
        Ek_CalcThumbSize(bar, r, size, pos);
        ekScrolls.DragThumbSize = size;
        ekScrolls.DragThumbPos = pos;
        ekScrolls.DragBounds = r;
        ScrollWnd->ThumbTracking = true;
        bar->ScrollInfo.nTrackPos = bar->ScrollInfo.nPos;
        // How far into the thumb it was caught: pressed at 146 with the thumb at 140 gives 6.
        // DragThumb subtracts it, so the thumb does not jump to the cursor.
        ekScrolls.DragOffset = (type == SB_VERT ? p.Y : p.X) - pos;
        // If the mouse is released without a move, SB_THUMBPOSITION repeats the present position
        // and nothing scrolls.
        nLastSBPos = bar->ScrollInfo.nPos;
        // The thumb drawn pressed where it stands.
        const int start = type == SB_VERT ? r.Top : r.Left;
        RECT w{};
        GetWindowRect(Handle, &w);
        TRect wr = r;
        OffsetRect(wr, -w.left, -w.top);
        if (HDC dc = GetWindowDC(Handle)) {
            Ek_NCDrawDraggedBar(bar, Handle, dc, wr, pos - start);
            ReleaseDC(Handle, dc);
        }
        return 0;
    }
    // An arrow or the channel: one step at once, the next after a delay.
    ekScrolls.RepeatPart = part;
    RepaintBar(ScrollWnd, Handle, type, part);
    // The part's number itself goes out as the scroll code, so the values for the arrows and the
    // channel must stay equal to the SB_ codes.
    SendStep(ScrollWnd, Handle, part, 0);
    // The window may have ended the press, or detached the wrapper, while it handled the step; a
    // timer started now would repeat without a button held.
    if (ScrollWnd->Destroyed || ekScrolls.ClickedPart == ekPartNone)
        return 0;
    ekScrolls.RepeatPart = ekScrolls.ClickedPart;
    // Holds the id of the running timer, or 0 if none could be set; the press then gives its
    // single step.
    ekScrolls.RepeatTimer = SetTimer(Handle, ekDelayTimerId, ekDelayTimerMs, nullptr) ? ekDelayTimerId : 0;
    return 0;
}

namespace {

// The press follows the cursor at P: the clicked part is drawn pressed (and
// repeats) only while the cursor is over it.
void FollowPress(TekScrollWnd *Wnd, HWND Handle, const TPoint &P)
{
    const int clicked = ekScrolls.ClickedPart;
    if (clicked == ekPartNone || clicked == ekPartThumb)
        return;
    // ClickedPart stays as it is when the cursor leaves, so coming back to the part resumes the
    // repeat.
    const int under = PartAt(Wnd, Handle, ekScrolls.PressedBar, P);
    const int look = under == clicked ? clicked : ekPartNone;
    ekScrolls.RepeatPart = look;
    // Repaints when the look changes, not on each mouse move or timer tick.
    if (look != ekScrolls.MovePart) {
        ekScrolls.MovePart = look;
        RepaintBar(Wnd, Handle, ekScrolls.PressedBar, look);
    }
}

} // namespace

LRESULT Ek_MouseMove(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam)
{
    if (ekScrolls.HotWnd == Handle && ekScrolls.ClickedPart != ekPartNone) {
        // LParam holds client coordinates here, while the bars are measured on the screen, so the
        // point is taken from the message position.
        if (ScrollWnd->ThumbTracking)
            DragThumb(ScrollWnd, Handle, MessagePoint());
        else
            FollowPress(ScrollWnd, Handle, MessagePoint());
        return 0;
    }
    LPARAM lparam = LParam;
    return ScrollWnd->CallPrevWndProc(Handle, WM_MOUSEMOVE, WParam, lparam);
}

LRESULT Ek_LButtonUp(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam)
{
    if (ekScrolls.HotWnd == Handle && ekScrolls.ClickedPart != ekPartNone) {
        // Copied out because EndPress clears them before the bar is repainted.
        const int part = ekScrolls.ClickedPart;
        const int type = ekScrolls.PressedBar;
        // Only a capture of our own is given up; a drop-down list keeps its
        // combo box's.
        if (GetCapture() == Handle && !ScrollWnd->KeepsCaptureOnRelease())
            ReleaseCapture();
        if (part != ekPartThumb && ekScrolls.RepeatTimer)
            KillTimer(Handle, ekScrolls.RepeatTimer);
        ekScrolls.RepeatTimer = 0;
        if (ScrollWnd->ThumbTracking) {
            // Cleared before the message, so a window that answers with Ek_SetScrollInfo gets its
            // bars redrawn again.
            ScrollWnd->ThumbTracking = false;
            SendStep(ScrollWnd, Handle, SB_THUMBPOSITION, nLastSBPos);
        }
        if (!ScrollWnd->Destroyed)
            SendStep(ScrollWnd, Handle, SB_ENDSCROLL, 0);
        // Comes after the last step, since SendStep takes the message from ekScrolls.ScrollMsg.
        EndPress();
        if (!ScrollWnd->Destroyed) {
            if (TekScrollBar *bar = BarOf(ScrollWnd, type))
                bar->ReadScrollInfo();
            RepaintBar(ScrollWnd, Handle, type, ekPartNone);
        }
    }
    // The window receives the release as well, after a press on a bar too.
    LPARAM lparam = LParam;
    return ScrollWnd->CallPrevWndProc(Handle, WM_LBUTTONUP, WParam, lparam);
}

LRESULT Ek_Timer(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM WParam, LPARAM LParam)
{
    const UINT_PTR id = WParam;
    // The id must match, the timer must be marked as running, and it must be this window's. A
    // WM_TIMER still queued after its timer was killed fails this and is treated as the window's
    // own.
    const bool hot = id == ekHotTimerId && ekScrolls.HotTimer && ekScrolls.HotTimerWnd == Handle;
    const bool repeat = (id == ekDelayTimerId || id == ekRepeatTimerId) && ekScrolls.RepeatTimer == id &&
                        ekScrolls.HotWnd == Handle;
    if (!hot && !repeat) {
        // Not a timer of the bars: the window's own, passed on unchanged.
        LPARAM lparam = LParam;
        return ScrollWnd->CallPrevWndProc(Handle, WM_TIMER, WParam, lparam);
    }
    if (hot) {
        if (ScrollWnd->ThumbTracking)
            return 0;
        const TPoint p = CursorPoint();
        if (Inside(ekScrolls.HotBarRect, p)) {
            ekScrolls.HotPart = PartAt(ScrollWnd, Handle, ekScrolls.HotBar, p);
            // Compared with the last part so that a resting cursor causes no repainting.
            if (ekScrolls.HotPart != ekScrolls.LastHotPart) {
                RepaintBar(ScrollWnd, Handle, ekScrolls.HotBar, ekPartNone);
                ekScrolls.LastHotPart = ekScrolls.HotPart;
            }
        } else {
            StopHotTracking();
            Ek_NCPaint(ScrollWnd, Handle, 1, 0, -1, nullptr);
        }
        return 0;
    }
    if (id == ekDelayTimerId) {
        // The delay timer fires once and sends no step; it starts the faster one. The second step
        // thus comes after the delay plus one repeat interval.
        KillTimer(Handle, ekDelayTimerId);
        ekScrolls.RepeatTimer = SetTimer(Handle, ekRepeatTimerId, ekRepeatTimerMs, nullptr) ? ekRepeatTimerId : 0;
        return 0;
    }
    // Looked up again on each tick because the bar can change under a still cursor: when paging
    // brings the thumb to it, the part there is no longer the channel and the steps stop.
    FollowPress(ScrollWnd, Handle, CursorPoint());
    if (ekScrolls.RepeatPart != ekPartNone)
        SendStep(ScrollWnd, Handle, ekScrolls.RepeatPart, 0);
    return 0;
}

LRESULT Ek_StyleChange(TekScrollWnd *ScrollWnd, HWND, WPARAM WParam, LPARAM LParam)
{
    // LParam is read for changes of the extended style; an ordinary style change leaves
    // LeftScrollBar alone.
    if (static_cast<int>(WParam) == GWL_EXSTYLE && LParam) {
        const auto *styles = reinterpret_cast<const STYLESTRUCT *>(LParam);
        ScrollWnd->LeftScrollBar = (styles->styleNew & WS_EX_LEFTSCROLLBAR) != 0;
    }
    return 0;
}

bool Ek_IsScrollbarActive(TekScrollBar *Bar)
{
    if (!Bar || !Bar->ScrollWnd)
        return false;
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    const LONG object = Bar->BarType == SB_HORZ ? OBJID_HSCROLL : Bar->BarType == SB_VERT ? OBJID_VSCROLL : OBJID_CLIENT;
    if (!GetScrollBarInfo(Bar->ScrollWnd->CtrlHandle, object, &info))
        return false;
    // One disabled end leaves the bar active; Ek_NCLButtonDown refuses that arrow on its own.
    if ((Bar->ScrollFlags & ekSbFirstDisabled) && (Bar->ScrollFlags & ekSbSecondDisabled))
        return false;
    if ((Bar->ScrollFlags & ekSbInactiveWithInfo) && !Ek_IsScrollInfoActive(Bar->ScrollInfo))
        return false;
    // The first state entry describes the bar as a whole, the others its parts.
    return !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
}

// ---- Routines kept for other callers ----------------------------------------------------

int Ek_SetScrollInfo(HWND Handle, int Bar, const SCROLLINFO &SI, bool Redraw)
{
    TekScrollBar *bar = Ek_GetScrollBarFromHwnd(Handle, Word(Bar));
    // Without a wrapped bar, the system's function does all of it.
    if (!bar)
        return SetScrollInfo(Handle, Bar, &SI, Redraw);
    SCROLLINFO &own = bar->ScrollInfo;
    const bool wasActive = Ek_IsScrollInfoActive(own);
    // Range, page and position are taken in this order because the page is limited by the range
    // and the position by both.
    if (SI.fMask & SIF_RANGE) {
        own.nMin = SI.nMin;
        own.nMax = SI.nMax;
    }
    if (SI.fMask & SIF_PAGE)
        own.nPage = std::min<UINT>(SI.nPage, UINT(std::max(0, own.nMax - own.nMin + 1)));
    // The last position still shows a full page: range 0 to 99 with page 10 allows up to 90. A
    // page of 0 counts as 1 and allows 99; a page of 200 was cut to 100 above and leaves 0.
    if (SI.fMask & SIF_POS)
        own.nPos = std::clamp(SI.nPos, own.nMin, std::max(own.nMin, own.nMax - std::max<int>(own.nPage, 1) + 1));
    const bool active = Ek_IsScrollInfoActive(own);
    // When the bar starts or stops having something to scroll, its style bit follows.
    // SIF_DISABLENOSCROLL asks to keep the bar, so the style then stays.
    if (active != wasActive && !(SI.fMask & SIF_DISABLENOSCROLL)) {
        const LONG_PTR flag = Bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
        const LONG_PTR style = GetWindowLongPtrA(Handle, GWL_STYLE);
        SetWindowLongPtrA(Handle, GWL_STYLE, active ? style | flag : style & ~flag);
        bar->ScrollFlags = Word(active ? bar->ScrollFlags | ekSbHasStyle : bar->ScrollFlags & ~ekSbHasStyle);
        Ek_RedrawNonClient(Handle, true);
    } else if (Redraw && bar->ScrollWnd && !bar->ScrollWnd->ThumbTracking) {
        Ek_RedrawNonClient(Handle, false);
    }
    // The position after limiting, which may differ from the one asked for.
    return own.nPos;
}

bool Scrolls_SetStyle(HWND Handle, int Bar, int Style)
{
    auto *wnd = dynamic_cast<TekScrollWnd *>(Ek_GetScrollWndFromHwnd(Handle));
    // A window without wrapped bars is left alone and reported as false.
    if (!wnd || !wnd->HorzBar || !wnd->VertBar)
        return false;
    if (Bar == SB_HORZ || Bar == SB_BOTH)
        wnd->HorzBar->BarStyle = Word(Style);
    if (Bar == SB_VERT || Bar == SB_BOTH)
        wnd->VertBar->BarStyle = Word(Style);
    Ek_RedrawNonClient(Handle, true);
    return true;
}

void InitControl(HWND Handle, TsCommonData *SkinData, TsSkinManager *Manager)
{
    // Without an active manager the window is not wrapped at all.
    if (Manager && Manager->Active())
        HookScrollWnd(Handle, Manager, SkinData);
}

void HookScrollWnd(HWND Handle, TsSkinManager *Manager, TsCommonData *SkinData)
{
    // A window that already has a wrapper keeps it, so a repeated call adds no second one.
    if (!Handle || Ek_GetScrollWndFromHwnd(Handle))
        return;
    // Nobody else holds this one: it lives as long as its window.
    auto wnd = NewEkWnd<TekScrollWnd>(Handle, SkinData, Manager, String(), true);
    // Marked before the pointer is let go: after release() no owner here would delete the wrapper.
    wnd->FreeWithWindow = true;
    wnd.release();
}
