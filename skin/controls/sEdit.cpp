/*
 * Gives the standard edit window a skinned look: the window goes on painting its own client area
 * in the skin section's colours, and a frame from the cached face is laid around it.
 * SkinnedWndProc answers the painting messages itself, while SkinnedFollowUp reacts to focus,
 * mouse, text and size changes. Those reactions mark the cached face stale or ask for a repaint,
 * and the paint that follows uses the new state. The helpers in edit_detail keep no state of their
 * own and work on a window handle or on the control's skin data.
 */
#include "sEdit.h"

#include "Forms.h"
#include "TypInfo.h"
#include "sBlendGraph.h"
#include "sClientPaint.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sPublished.h"

// ---- Geometry ---------------------------------------------------------------------------

int EditFrameWidth(bool Bordered, bool Ctl3D, TBevelCut Inner, TBevelCut Outer)
{
    // A border hides the bevels from this width, while EditTextInset adds the two: a 3-D border
    // with both bevels drawn gives a frame of 2 but an inset of 4.
    if (Bordered)
        return Ctl3D ? 2 : 1;
    // Without a border the bevels make the frame.
    return (Inner != bvNone ? 1 : 0) + (Outer != bvNone ? 1 : 0);
}

int EditTextInset(bool Bordered, bool Ctl3D, TBevelKind Kind, TBevelCut Inner, TBevelCut Outer)
{
    const int border = Bordered ? (Ctl3D ? 2 : 1) : 0;
    const int bevels = Kind != bkNone ? (Outer != bvNone ? 1 : 0) + (Inner != bvNone ? 1 : 0) : 0;
    return border + bevels;
}

String EditShownText(const String &Text, char PasswordChar)
{
    // A zero PasswordChar means that the text is not masked.
    return PasswordChar ? String(Text.size(), PasswordChar) : Text;
}

// ---- Shared painting --------------------------------------------------------------------

namespace edit_detail {

TNonClientDC::TNonClientDC(HWND Wnd) : wnd_(Wnd), dc_(GetWindowDC(Wnd))
{
    // GetWindowDC may fail; dc_ is then null, Handle() returns null and the destructor has nothing
    // to give back.
    if (dc_)
        saved_ = SaveDC(dc_);
}

TNonClientDC::~TNonClientDC()
{
    if (!dc_)
        return;
    // The state goes back before the release, after which the DC no longer belongs to this object.
    if (saved_)
        RestoreDC(dc_, saved_);
    ReleaseDC(wnd_, dc_);
}

bool FrameOverClient(HWND Wnd, int Width)
{
    RECT window, client;
    if (Width <= 0 || !GetWindowRect(Wnd, &window) || !GetClientRect(Wnd, &client))
        return false;
    // The client origin is taken to screen coordinates, the ones GetWindowRect uses. A client area
    // starting 2 pixels in is clear of a frame of 2, but a frame of 1 reaches into one that starts
    // at 0.
    POINT origin{0, 0};
    ClientToScreen(Wnd, &origin);
    return origin.x - window.left < Width || origin.y - window.top < Width;
}

void RepaintFrame(TWinControl *Control)
{
    // Sent, not posted, so the frame is on the screen when this returns. A WParam of 1 stands for
    // the whole frame instead of an update region.
    if (Control->HandleAllocated())
        SendMessageA(Control->WindowHandle(), WM_NCPAINT, 1, 0);
}

void TakeClientColors(TsCommonData *SkinData, bool Hot)
{
    const TsGeneralData *s = SkinData->Section();
    TControl *owner = SkinData->FOwnerControl;
    if (!s || !owner)
        return;
    const TColor color = Hot ? s->HotColor : s->Color;
    const TColor font = Hot ? s->HotFontColor[0] : s->FontColor[0];
    // This runs in the midst of paints, so equal values are left alone: a setter that invalidates
    // the window would otherwise keep new paints coming.
    if (!SkinData->CustomColor() && owner->Color() != color)
        owner->SetColor(color);
    if (!SkinData->CustomFont() && owner->Font()->Color() != font)
        owner->Font()->SetColor(font);
}

namespace {
// The standard window's client area into the picture of Paint.
void PrintClientInto(HWND Wnd, const TClientPaint &Paint)
{
    // The window leaves its own clipping in the DC.
    TSavedDC saved(Paint.Target());
    SendMessageA(Wnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Paint.Target()), PRF_CLIENT);
}
} // namespace

void PrintStandardClient(HWND Wnd, HDC DC)
{
    const TRect client = EKClientRect(Wnd);
    TClientPaint paint(Wnd, DC, POINT{client.Left, client.Top});
    if (!paint.Target())
        return;
    PrintClientInto(Wnd, paint);
    paint.Show();
}

void PaintClientInOneCopy(HWND Wnd, const std::function<void(HDC)> &Over)
{
    TClientPaint paint(Wnd);
    HDC dc = paint.Target();
    if (!dc)
        return;
    PrintClientInto(Wnd, paint);
    if (Over) {
        // The saved state ends with this block, so the shifted origin is undone before Show copies
        // the picture.
        TSavedDC saved(dc);
        const TRect client = EKClientRect(Wnd);
        // Lets Over draw in window coordinates on a picture that holds just the client area: with
        // a border of 2, window point (2, 2) lands on picture point (0, 0).
        SetWindowOrgEx(dc, client.Left, client.Top, nullptr);
        Over(dc);
    }
    paint.Show();
}

void TakeFocusQuietly(HWND Wnd, const std::function<void()> &Native)
{
    // The hold lasts until the end of the scope, so it must be created before Native runs.
    TDrawingHold held(Wnd);
    Native();
}

} // namespace edit_detail

// ---- TsEdit -----------------------------------------------------------------------------

namespace {
constexpr int EditCategory = 3;
constexpr unsigned EditTextFlags = DT_WORDBREAK | DT_SINGLELINE | DT_NOPREFIX;

} // namespace

TsEdit::TsEdit(TComponent *AOwner) : Inherited(AOwner, EditCategory) {}

void TsEdit::PaintText()
{
    TsCommonData *sd = SkinData();
    TBitmap *cache = sd->FCacheBmp.get();
    const String text = EditShownText(Text(), PasswordChar());
    if (!cache || text.empty())
        return;
    painted_detail::TakeFont(cache->Canvas(), Font());
    const int bw = EditTextInset(BorderStyle() != bsNone, Ctl3D(), BevelKind(), BevelInner(), BevelOuter());
    // The extra pixel of margin is on the left and top. With a 3-D border and no bevels, an edit
    // of 100 by 21 gets the rectangle (3, 3, 98, 19).
    TRect r(bw + 1, bw + 1, Width() - bw, Height() - bw);
    WriteTextEx(cache->Canvas(), text.c_str(), true, r, EditTextFlags, sd, ControlIsActive(sd));
}

void TsEdit::PaintBorder() { PaintFrame(nullptr, EditFrameWidthOf(this)); }

void TsEdit::ParentUpdated()
{
    // Repaint covers the client area; the border lies outside it and needs its own message.
    Repaint();
    edit_detail::RepaintFrame(this);
}

void TsEdit::ShowState()
{
    // Marked before the visibility test, so that a hidden edit also rebuilds its face when it is
    // next painted.
    SkinData()->BGChanged = true;
    if (!HandleAllocated() || !IsWindowVisible(WindowHandle()))
        return;
    // The client area waits for the next WM_PAINT, while the frame is painted at once by the call
    // below.
    Invalidate();
    edit_detail::RepaintFrame(this);
}

bool TsEdit::SkinCommand(TMessage &Message)
{
    if (VornicCommand(Message.WParam) == EK_ISTEXTURED) {
        // An edit is never a textured background for others.
        Message.LParam = 0;
        Message.Result = 0;
        return true;
    }
    return Inherited::SkinCommand(Message);
}

void TsEdit::SkinChanged(int Command)
{
    if (!ControlIsReady(this))
        return;
    if (Command == EK_REFRESH) {
        // Marked, not painted: a skin change reaches every control, and each
        // window paints once when the message loop gets to it.
        RequestRedraw(this, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
    } else if (Command == EK_REMOVESKIN) {
        // The standard frame comes back.
        RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
    }
}

// Prints in layers: the cached face, the standard client area over it, the frame where it reaches
// into that area, and last whatever else the caller asked for. The order matters, as a later layer
// covers an earlier one.
void TsEdit::Print(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc) {
        PassOn(Message);
        return;
    }
    // The origin and clipping changed further down are undone here when the method returns, by any
    // path.
    TSavedDC saved(dc);
    const int bw = EditFrameWidthOf(this);
    try {
        // WaitsForParent reads this flag, so a hold left from an earlier WM_PAINT would stop the
        // print as well.
        sd->FUpdating = false;
        // The colours a paint takes.
        edit_detail::TakeClientColors(sd, ControlIsActive(sd));
        PrepareCache();
        UpdateCorners(sd, 0);
        OurPaintHandler(dc);
    } catch (...) {
        // A picture that fails is reported, not lost; the standard edit
        // still prints its client area.
        if (Application)
            Application->HandleException(this);
    }
    edit_detail::PrintStandardClient(WindowHandle(), dc);
    // The frame over the client area's edge, as a paint lays it there.
    if (edit_detail::FrameOverClient(WindowHandle(), bw) && !sd->BGChanged)
        if (TBitmap *cache = sd->FCacheBmp.get())
            BitBltBorder(dc, 0, 0, Width(), Height(), cache->Canvas()->Handle(), 0, 0, bw);
    // The frame and the client area are printed; what else the caller asks
    // for (the windows in it) is the standard window's, inside the frame.
    Message.LParam &= ~static_cast<LPARAM>(PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    const TRect client = EKClientRect(WindowHandle());
    // Moves logical (0, 0) to the client corner: with the origin at (0, 0) and a border of 2, it
    // becomes (-2, -2). The clip comes after it, because its rectangle is in these logical
    // coordinates.
    POINT org;
    GetWindowOrgEx(dc, &org);
    SetWindowOrgEx(dc, org.x - client.Left, org.y - client.Top, nullptr);
    IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
    if (PassOn(Message))
        SkinnedFollowUp(Message);
}

bool TsEdit::SkinnedWndProc(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case WM_PAINT:
        sd->FUpdating = sd->GetUpdating();
        if (sd->FUpdating) {
            // Held: the update region is validated, nothing is drawn.
            if (!Message.WParam) {
                // BeginPaint is what validates the region; without it Windows would go on sending
                // WM_PAINT for as long as the hold lasts. A paint into a caller's DC has no region
                // to validate.
                PAINTSTRUCT ps;
                BeginPaint(WindowHandle(), &ps);
                EndPaint(WindowHandle(), &ps);
            }
            return true;
        }
        // Taken before either way of painting, since the standard edit draws its background and
        // text in the control's own colours.
        edit_detail::TakeClientColors(sd, ControlIsActive(sd));
        if (!Message.WParam) {
            const int bw = EditFrameWidthOf(this);
            const bool over = edit_detail::FrameOverClient(WindowHandle(), bw);
            // The frame is drawn into the same picture as the text, so the edge it covers does not
            // flicker.
            edit_detail::PaintClientInOneCopy(WindowHandle(), [&](HDC DC) {
                if (over)
                    PaintFrame(DC, bw);
            });
            Message.Result = 0;
            return true;
        }
        if (PassOn(Message) && edit_detail::FrameOverClient(WindowHandle(), EditFrameWidthOf(this))) {
            // The frame lies partly over the client area, where the standard
            // edit has just painted.
            PaintBorder();
        }
        return true;
    case WM_NCPAINT:
        // The message ends here, so the standard border is not drawn under the skinned one.
        PaintBorder();
        Message.Result = 0;
        return true;
    case WM_ERASEBKGND:
    case CN_DRAWITEM:
        // Reports the background as erased; the client paint brings its own, and erasing first
        // would show as a flash.
        Message.Result = 1;
        return true;
    case WM_PRINT:
        Print(Message);
        return true;
    case CM_COLORCHANGED:
        // A change without a custom colour may come from TakeClientColors during a paint, so it
        // does not make the face stale.
        if (sd->CustomColor())
            sd->BGChanged = true;
        return false;
    default:
        return false;
    }
}

void TsEdit::SkinnedFollowUp(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case SM_VORNICCMD:
        if (VornicCommand(Message.WParam) == EK_SETFORCEREPAINT && sd->ForceRepaint)
            PrepareCache();
        break;
    case WM_KILLFOCUS:
    case CM_EXIT:
        // Both flags are cleared before ShowState, so that the paint it causes finds the edit
        // inactive.
        sd->Focused = false;
        sd->MouseAbove = false;
        ShowState();
        break;
    case WM_SETFOCUS:
        // The hot frame shows at once.
        ShowState();
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // Hovering an edit that has not the focus switches its colours and frame.
        if (!sd->Focused && GetFocus() != WindowHandle())
            ShowState();
        break;
    case WM_SETFONT:
    case WM_SETTEXT:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
        // During loading the properties are still arriving. Afterwards a new text or font makes
        // the cached face out of date, because PaintText draws the text into it.
        if (!Loading(this)) {
            sd->Invalidate();
            edit_detail::RepaintFrame(this);
        }
        break;
    case WM_SIZE: edit_detail::RepaintFrame(this); break;
    default: break;
    }
}

namespace {
// Runs at program start. BoundLabel has no setter: the control owns its label, and just the
// label's own properties can be changed.
const auto registeredEdit = RegisterSkinnedClass<TsEdit, TEdit, spSkinData | spDisabledKind>("TsEdit")
                                .Object("BoundLabel", &TsEdit::BoundLabel, nullptr);
} // namespace
