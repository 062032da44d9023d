// ekSBUtils_Mdi: the MDI client window's wrapper.
#include "ekSBUtils_Mdi.h"
#include <windows.h>
#include <algorithm>
#include "Forms.h"
#include "ekSBUtils_Scopes.h"
#include "sConst.h"
#include "sDrawingHold.h"
#include "sGraphUtils.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

using namespace ekScopes;

namespace {

// The message the system's MDI client sends itself when it works out its
// scroll range again.
constexpr UINT WM_MDICALCSCROLL = 0x3F;

TRect WindowRectOf(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    return TRect(r);
}

} // namespace

TekMDIWnd::~TekMDIWnd()
{
    Detach(false);
    FormSkinData = nullptr;
    Provider = nullptr;
}

bool TekMDIWnd::SkinnedWall() const
{
    return FormSkinData && FormSkinData->Skinned(false) && DrawSkinnedMDIWall && DrawSkinnedMDIScrolls;
}

bool TekMDIWnd::MaximizedChild() const
{
    TCustomForm *child = Form ? Form->ActiveMDIChild() : nullptr;
    return child && child->WindowState() == wsMaximized;
}

TekMDIWnd::TClientPlace TekMDIWnd::ClientPlace() const
{
    TClientPlace place;
    if (!Form || !Form->HandleAllocated())
        return place;
    const TRect form = WindowRectOf(Form->WindowHandle());
    TRect client = WindowRectOf(CtrlHandle);
    OffsetRect(client, -form.Left, -form.Top);
    place.InForm = client;
    // The client window's own edge: where its client area starts inside it.
    POINT origin{0, 0};
    ClientToScreen(CtrlHandle, &origin);
    place.Frame = std::max<LONG>(0, origin.x - WindowRectOf(CtrlHandle).Left);
    return place;
}

TPoint TekMDIWnd::PrintOrigin() const
{
    return TPoint(GetAlignShift(Form, alLeft, true), GetAlignShift(Form, alTop, false));
}

void TekMDIWnd::PaintClientArea(HDC DC, bool Print)
{
    if ((ShowAnimating && *ShowAnimating) || !Form || !FormSkinData || !FormSkinData->FCacheBmp)
        return;
    const TClientPlace place = ClientPlace();
    const TRect &c = place.InForm;
    const int w = c.Width(), h = c.Height(), x = c.Left, y = c.Top, f = place.Frame;
    const TPoint at = PrintOrigin();
    const int dx = at.X, dy = at.Y;
    const TRect source(x, y, x + w, y + h);
    if (Print) {
        PaintFaceWithChildren(Form, FormSkinData, source, TRect(dx, dy, dx + w, dy + h), DC, TPoint(0, 0), false, false,
                              false);
    } else {
        // DC addresses the client area: the frame lies at negative offsets.
        PaintFaceWithChildren(Form, FormSkinData, source, TRect(-f, -f, w - f, h - f), DC, TPoint(-dx - f, -dy - f),
                              false, false, false);
    }
}

void TekMDIWnd::PaintClientFrame(HDC DC, const TPoint &At)
{
    if (!Form || !FormSkinData || !FormSkinData->FCacheBmp || FormSkinData->FCacheBmp->Empty())
        return;
    const TClientPlace place = ClientPlace();
    const TRect &c = place.InForm;
    BitBltBorder(DC, At.X, At.Y, c.Width(), c.Height(), FormSkinData->FCacheBmp->Canvas()->Handle(), c.Left, c.Top,
                 place.Frame);
}

void TekMDIWnd::WMPaint(TMessage &Message)
{
    // Painted into the DC BeginPaint gives (clipped to what needs painting),
    // or into a DC the message brought.
    TPaintScope paint(CtrlHandle);
    HDC dc = Message.WParam ? reinterpret_cast<HDC>(Message.WParam) : paint.DC();
    if (!dc)
        return;
    TSavedDC saved(dc);
    PaintClientArea(dc, false);
}

void TekMDIWnd::ekWndProc(TMessage &Message)
{
    const bool wall = SkinnedWall();
    switch (Message.Msg) {
    case SM_VORNICCMD:
        if (VornicCommand(Message.WParam) == EK_GETCACHE) {
            // The client window shows the form's image: the form answers.
            if (Form)
                SendAMessage(Form, EK_GETCACHE, 0);
            return;
        }
        break;
    case WM_PAINT:
        if (!wall)
            break;
        if (MaximizedChild()) {
            for (int i = 0; i < Form->ControlCount(); ++i)
                if (auto *graphic = dynamic_cast<TGraphicControl *>(Form->Controls(i)))
                    graphic->Repaint();
            break;
        }
        WMPaint(Message);
        return;
    case WM_ERASEBKGND:
        if (!wall || !Message.WParam)
            break;
        Message.Result = 1;
        if (!MaximizedChild()) {
            TSavedDC saved(reinterpret_cast<HDC>(Message.WParam));
            PaintClientArea(reinterpret_cast<HDC>(Message.WParam), false);
        }
        return;
    case WM_NCPAINT:
        if (!wall)
            break;
        if (!MaximizedChild()) {
            HDC dc = GetWindowDC(CtrlHandle);
            if (dc) {
                PaintClientFrame(dc, TPoint(0, 0));
                Message.Result = Ek_NCPaint(this, CtrlHandle, Message.WParam, Message.LParam, -1, dc);
                ReleaseDC(CtrlHandle, dc);
            }
        }
        return;
    case WM_PRINT:
        if (!wall || !Message.WParam)
            break;
        Message.Result = 0;
        if (HDC dc = reinterpret_cast<HDC>(Message.WParam); !MaximizedChild()) {
            TSavedDC saved(dc);
            Ek_NCPaint(this, CtrlHandle, Message.WParam, Message.LParam, -1, dc);
            PaintClientArea(dc, true);
        } else {
            // The maximized child covers the client area, not the frame
            // around it: a look of the form painted off screen (a new skin's)
            // shows the frame as it was painted before the child was
            // maximized, in that skin.
            PaintClientFrame(dc, PrintOrigin());
        }
        return;
    default:
        break;
    }
    TekBaseWnd::ekWndProc(Message);
    AfterScroll(Message);
}

void TekMDIWnd::AfterScroll(TMessage &Message)
{
    if (Destroyed)
        return;
    if (Message.Msg == SM_VORNICCMD) {
        switch (VornicCommand(Message.WParam)) {
        case EK_BEFORESCROLL:
            HoldDrawing(CtrlHandle);
            break;
        case EK_AFTERSCROLL:
            EndDrawingHold(CtrlHandle);
            if (LOWORD(Message.LParam) != SB_THUMBTRACK) {
                RedrawWindow(CtrlHandle, nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
                UpdateScrolls(this, false);
                // A capture the window still holds when the scrolling has
                // ended is let go; during a held arrow's steps the press
                // still needs it, and another window's is none of ours.
                if (LOWORD(Message.LParam) == SB_ENDSCROLL && GetCapture() == CtrlHandle)
                    ReleaseCapture();
            }
            break;
        default:
            break;
        }
        return;
    }
    if (Message.Msg == WM_MDICALCSCROLL || Message.Msg == WM_PARENTNOTIFY) {
        const LONG_PTR style = GetWindowLongPtrA(CtrlHandle, GWL_STYLE);
        if (VertBar)
            VertBar->Visible = (style & WS_VSCROLL) != 0;
        if (HorzBar)
            HorzBar->Visible = (style & WS_HSCROLL) != 0;
        UpdateScrolls(this, true);
    }
}
