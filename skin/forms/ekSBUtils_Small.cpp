// ekSBUtils_Small: the shared steps of the small wrappers, and the wrappers
// of statics, size boxes, nested panels, group boxes and tab controls.
#include "ekSBUtils_Small.h"
#include "ekSBUtils_Edits.h"
#include "ekSBUtils_Scopes.h"
#include <commctrl.h>
#include <algorithm>
#include <optional>
#include "Forms.h"
#include "sBlendGraph.h"
#include "sDrawingHold.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

using namespace ekScopes;


// ---------------------------------------------------------------------------
// TekSmallWnd
// ---------------------------------------------------------------------------

TBitmap *TekSmallWnd::SizedCache()
{
    // One size a build: sized once by the skin state, never back and forth
    // between what shows and the whole window.
    SkinData->InitCacheBmp();
    // Without an owner control the cache follows W() by H(); with one, the size InitCacheBmp left
    // stands. Negative extents are clamped to 0, so callers test Empty() before they draw.
    TBitmap *cache = SkinData->FCacheBmp.get();
    if (!SkinData->FOwnerControl && (cache->Width() != W() || cache->Height() != H()))
        cache->SetSize(std::max<LONG>(W(), 0), std::max<LONG>(H(), 0));
    return cache;
}

// The parent answers through the shared GlobalCacheInfo, not through a return value. Ready is
// cleared before asking, or a parent that stays silent would seem to have given the answer left by
// an earlier call.
TCacheInfo TekSmallWnd::ParentImage() const
{
    GlobalCacheInfo.Ready = false;
    if (!ParentWnd)
        return TCacheInfo{};
    SendAMessage(ParentWnd, EK_GETCACHE, 0);
    return GlobalCacheInfo;
}

// clFuchsia stands for "no answer". It is set before asking and again after reading, so a stale
// colour never passes for a reply. Real answers go through ColorToRGB, which turns system colours
// into plain RGB.
TColor TekSmallWnd::ParentColor() const
{
    ParentCenterColor = clFuchsia;
    if (ParentWnd)
        SendAMessage(ParentWnd, EK_GETBGCOLOR, 0);
    const TColor c = ParentCenterColor;
    ParentCenterColor = clFuchsia;
    return c == clFuchsia ? clFuchsia : ColorToRGB(c);
}

void TekSmallWnd::DisabledLook(const TCacheInfo &CI)
{
    TBitmap *cache = SkinData->FCacheBmp.get();
    if (!CI.Ready || !CI.Bmp || !cache)
        return;
    // The right and bottom edges name the last pixel, not one past it: a 100 by 30 cache at WndPos
    // (10, 20) gives (10, 20, 109, 49).
    const TRect src(WndPos.X, WndPos.Y, WndPos.X + cache->Width() - 1, WndPos.Y + cache->Height() - 1);
    BlendTransRectangle(cache, 0, 0, CI.Bmp, src, 0.4, TsColor{0, 0, 0, 255});
}

// True tells the paint methods to stop without drawing. An owner control's skin data answers for
// itself; a bare window counts as updating when there is no active manager or when its parent says
// it is updating. The result is also kept in FUpdating.
bool TekSmallWnd::RefreshUpdating()
{
    bool updating;
    if (SkinData->FOwnerControl) {
        updating = SkinData->GetUpdating();
    } else {
        TsSkinManager *m = Manager();
        updating = !m || !m->Active() || (ParentWnd && GetBoolMsg(ParentWnd, EK_ISUPDATING));
    }
    SkinData->FUpdating = updating;
    return updating;
}

// The global SkinManager is used only when there is no SkinData. Callers still have to test the
// result for null.
TsSkinManager *TekSmallWnd::Manager() const { return SkinData ? SkinData->GetSkinManager() : SkinManager; }

bool TekSmallWnd::IsActiveControl() const
{
    // Read from DefaultManager, not Manager(), because TrackActive records the active window
    // there.
    TsSkinManager *m = DefaultManager;
    return m && m->ActiveControl() == CtrlHandle;
}

bool TekSmallWnd::Active() const { return ControlIsActive(SkinData) || IsActiveControl(); }

void TekSmallWnd::TakeWindowFont(TCanvas *Canvas)
{
    if (SkinData->FOwnerControl) {
        Canvas->SetFont(SkinData->FOwnerControl->Font());
        return;
    }
    // WM_GETFONT returns null for a window that uses the system font; the canvas then keeps the
    // font it has.
    if (HFONT font = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0)))
        Canvas->Font()->SetHandle(font);
}

void TekSmallWnd::Repaint()
{
    // The stale mark has to come before the message, since a PrepareCache that finds BGChanged
    // false keeps the old picture. WM_PAINT is sent rather than posted, so the drawing is done
    // when this returns.
    SkinData->BGChanged = true;
    SendMessageA(CtrlHandle, WM_PAINT, 0, 0);
}

void TekSmallWnd::QuietBase(TMessage &Message)
{
    // The hold lasts until this method returns, so any repaint has to follow the call, as in
    // QuietRepaint, and not be added inside it.
    TDrawingHold held(CtrlHandle);
    TekMainWnd::ekWndProc(Message);
}

// False means the window is hidden and the message was not handled, so the caller must still pass
// it on. True means the base handling and the repaint are both done.
bool TekSmallWnd::QuietRepaint(TMessage &Message)
{
    if (!IsWindowVisible(CtrlHandle))
        return false;
    QuietBase(Message);
    Repaint();
    return true;
}

void TekSmallWnd::RepaintOnHover(const TMessage &Message)
{
    if (Message.Msg != SM_VORNICCMD)
        return;
    const int command = VornicCommand(Message.WParam);
    if (command == EK_MOUSEENTER || command == EK_MOUSELEAVE)
        Repaint();
}

TBitmap *TekSmallWnd::ReadyCache()
{
    TBitmap *cache = SkinData->FCacheBmp.get();
    return cache && !cache->Empty() ? cache : nullptr;
}

void TekSmallWnd::CopyCache(HDC DC, int X, int Y)
{
    TBitmap *cache = SkinData->FCacheBmp.get();
    if (!DC || !cache || cache->Empty())
        return;
    // The same offset applies to source and target, so pixels keep their place: with X = 5 and a
    // cache 100 wide, 95 columns are copied, starting at column 5.
    BitBlt(DC, X, Y, cache->Width() - X, cache->Height() - Y, cache->Canvas()->Handle(), X, Y, SRCCOPY);
}

// Prepare has to leave the finished picture in SkinData's cache. The cache is looked up only after
// Prepare has run, as that step may create or resize it. Columns left of FromX are not touched on
// the target. No paint scope is opened here; a WM_PAINT handler opens its own first.
void TekSmallWnd::ShowFace(WPARAM DCParam, const std::function<void()> &Prepare, int FromX)
{
    TMessageDC dc(CtrlHandle, DCParam);
    if (!dc.DC())
        return;
    SkinData->BGChanged = true;
    Prepare();
    if (TBitmap *cache = ReadyCache())
        BitBlt(dc.DC(), FromX, 0, cache->Width() - FromX, cache->Height(), cache->Canvas()->Handle(), FromX, 0,
               SRCCOPY);
}

void TekSmallWnd::TrackActive()
{
    TsSkinManager *m = DefaultManager;
    if (!m || m->ComponentState().Contains(csDesigning) || !IsWindowEnabled(CtrlHandle))
        return;
    POINT p{};
    GetCursorPos(&p);
    RECT r{};
    GetWindowRect(CtrlHandle, &r);
    // Both are in screen coordinates. PtInRect leaves out the right and bottom edges, so with
    // r.right = 100 a cursor at x = 100 is outside.
    if (PtInRect(&r, p)) {
        if (m->ActiveControl() != CtrlHandle)
            m->SetActiveControl(CtrlHandle);
    } else if (m->ActiveControl() == CtrlHandle) {
        // Cleared only while this window holds the role, so a control that has already become
        // active is not reset.
        m->SetActiveControl(nullptr);
    }
}

// ---------------------------------------------------------------------------
// TekStaticWnd, TekIconWnd, TekLinkWnd
// ---------------------------------------------------------------------------

TekStaticWnd::~TekStaticWnd()
{
    // Only the font built in TextFont is deleted. The handle from WM_GETFONT is not owned here and
    // is never stored in messageFont_.
    if (messageFont_)
        DeleteObject(messageFont_);
}

void TekStaticWnd::ekWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    // Answering 1 to WM_ERASEBKGND tells Windows the background is done, which avoids a flash
    // before WM_PAINT copies the whole face from the cache.
    case WM_ERASEBKGND:
    case WM_NCPAINT:
        Message.Result = 1;
        return;
    case WM_PAINT:
        if (IsWindowVisible(CtrlHandle)) {
            Ek_WMPaint(Message);
            return;
        }
        break;
    case WM_ENABLE:
    case WM_CANCELMODE:
        // A plain WM_PAINT is enough here, since Ek_WMPaint sets BGChanged itself.
        QuietBase(Message);
        SendMessageA(CtrlHandle, WM_PAINT, 0, 0);
        return;
    case WM_SETTEXT:
        if (QuietRepaint(Message))
            return;
        break;
    case WM_UPDATEUISTATE:
        if (IsWindowVisible(CtrlHandle)) {
            QuietBase(Message);
            return;
        }
        break;
    default:
        break;
    }
    TekMainWnd::ekWndProc(Message);
}

HFONT TekStaticWnd::TextFont()
{
    if (HFONT own = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0)))
        return own;
    // Built once and kept until the destructor. If the system metrics can't be read it stays null,
    // and PaintText then leaves the canvas font alone.
    if (!messageFont_) {
        NONCLIENTMETRICSA ncm{};
        ncm.cbSize = sizeof(ncm);
        if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
            messageFont_ = CreateFontIndirectA(&ncm.lfMessageFont);
    }
    return messageFont_;
}

void TekStaticWnd::Ek_WMPaint(TMessage &Message)
{
    TPaintScope paint(CtrlHandle);
    InitCtrlData(this);
    TMessageDC dc(CtrlHandle, Message.WParam);
    if (!dc.DC())
        return;
    TSavedDC saved(dc.DC());
    if (ekLayout::IsDialogPanelStatic(W(), H())) {
        // The dialog draws its own picture in the middle of this panel.
        TMessage own{WM_PAINT, reinterpret_cast<WPARAM>(dc.DC()), 0, 0};
        // The previous procedure draws before the inner area is cut from the clip region. The
        // other way round its picture would be clipped away, and without the cut CopyCache would
        // paint over it. The saved DC state brings the clip region back at the end.
        CallPrevWndProc(own);
        const TRect &in = ekLayout::DialogPanelInner;
        ExcludeClipRect(dc.DC(), in.Left, in.Top, in.Right, in.Bottom);
    }
    // The background is asked for anew on each paint because PaintText writes straight into the
    // cache; otherwise new text would land on top of the old.
    SkinData->BGChanged = true;
    SendAMessage(CtrlHandle, EK_PREPARECACHE, 0);
    if (!SkinData->FCacheBmp || SkinData->FCacheBmp->Empty())
        return;
    PaintText();
    CopyCache(dc.DC());
}

void TekStaticWnd::PaintText()
{
    TBitmap *cache = SkinData->FCacheBmp.get();
    TCanvas *canvas = cache->Canvas();
    canvas->Brush()->SetStyle(bsClear);
    if (HFONT font = TextFont())
        canvas->Font()->SetHandle(font);
    // The window style chooses both the text rectangle and the draw flags, so the two must come
    // from the same value.
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(CtrlHandle, GWL_STYLE));
    TRect r = ekLayout::StaticTextRect(style, W(), H());
    ekWriteTextEx(canvas, Caption.c_str(), true, r, ekLayout::StaticTextFlags(style), SkinData, false);
}

void TekIconWnd::PaintText()
{
    const HICON icon = reinterpret_cast<HICON>(SendMessageA(CtrlHandle, STM_GETICON, 0, 0));
    // The icon goes over the prepared background at the top left corner. The handle still belongs
    // to the control and is not destroyed here.
    if (icon)
        DrawIcon(SkinData->FCacheBmp->Canvas()->Handle(), 0, 0, icon);
}

void TekLinkWnd::ekWndProc(TMessage &Message)
{
    // A visible link draws itself through its previous procedure, with no skinned cache involved.
    // Its other messages are treated as those of a static.
    if (Message.Msg == WM_PAINT && IsWindowVisible(CtrlHandle)) {
        CallPrevWndProc(Message);
        return;
    }
    TekStaticWnd::ekWndProc(Message);
}

// ---------------------------------------------------------------------------
// TekSizerWnd
// ---------------------------------------------------------------------------

void TekSizerWnd::ekWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_PAINT: {
        TPaintScope paint(CtrlHandle);
        ShowFace(Message.WParam, [this] { SendAMessage(CtrlHandle, EK_PREPARECACHE, 0); });
        return;
    }
    case WM_ERASEBKGND:
    case WM_NCPAINT:
        Message.Result = 1;
        return;
    default:
        TekMainWnd::ekWndProc(Message);
        break;
    }
    // This runs after the base handling so that its answer replaces the base result. With
    // HTBOTTOMRIGHT Windows treats the box as the corner of a sizing border, and the mouse then
    // sends non-client messages, so the active mark is dropped here.
    if (Message.Msg == WM_NCHITTEST) {
        if (DefaultManager && IsWindowEnabled(CtrlHandle) && DefaultManager->ActiveControl() == CtrlHandle)
            DefaultManager->SetActiveControl(nullptr);
        Message.Result = HTBOTTOMRIGHT;
    }
}

// ---------------------------------------------------------------------------
// TekTransPanelWnd
// ---------------------------------------------------------------------------

void TekTransPanelWnd::ekWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        Ek_WMPaint(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = 1;
        return;
    case WM_NCPAINT:
        Ek_WMNCPaint();
        return;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        // A nested pane's edits and lists as the dialog's own.
        if (!AnswerChildColor(Message))
            TekMainWnd::ekWndProc(Message);
        return;
    default:
        TekMainWnd::ekWndProc(Message);
        return;
    }
}

void TekTransPanelWnd::Ek_WMNCPaint()
{
    InitCtrlData(this);
    RECT client{};
    GetClientRect(CtrlHandle, &client);
    // The border is taken as equal on both sides: a window 204 wide with a client area of 200
    // gives 2. At 0 there is no frame to copy.
    const int border = (W() - (client.right - client.left)) / 2;
    SkinData->BGChanged = true;
    SendAMessage(CtrlHandle, EK_PREPARECACHE, 0);
    TBitmap *cache = SkinData->FCacheBmp.get();
    if (border <= 0 || !cache || cache->Empty())
        return;
    // The border lies outside the client area, so a DC for the whole window is needed; its origin
    // matches the cache's top left corner.
    TWholeWindowDC dc(CtrlHandle);
    BitBltBorder(dc.DC(), 0, 0, W(), H(), cache->Canvas()->Handle(), 0, 0, border);
}

void TekTransPanelWnd::Ek_WMPaint(HDC EraseDC)
{
    // The background goes into the erase message's DC: painting there keeps
    // the update region for the panel's own WM_PAINT and its children.
    InitCtrlData(this);
    SkinData->BGChanged = true;
    SendAMessage(CtrlHandle, EK_PREPARECACHE, 0);
    TMessageDC dc(CtrlHandle, reinterpret_cast<WPARAM>(EraseDC));
    if (!dc.DC() || !SkinData->FCacheBmp || SkinData->FCacheBmp->Empty())
        return;
    CopyHwndCache(CtrlHandle, SkinData, TRect(0, 0, W(), H()), TRect(0, 0, W(), H()), dc.DC(), false);
}

// ---------------------------------------------------------------------------
// TekGroupBoxWnd
// ---------------------------------------------------------------------------

void TekGroupBoxWnd::ekWndProc(TMessage &Message)
{
    // DlgMode decides which message paints. Outside a dialog, WM_PAINT and WM_PRINT draw the whole
    // box; inside one, WM_PAINT goes to the base and the frame is drawn after the base has handled
    // WM_NCPAINT.
    switch (Message.Msg) {
    case SM_VORNICCMD:
        if (VornicCommand(Message.WParam) == EK_GETCAPTIONHEIGHT) {
            InitCtrlData(this);
            Message.Result = CaptionRect().Height();
            return;
        }
        break;
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case WM_SIZE:
        SkinData->BGChanged = true;
        break;
    case WM_PAINT:
        if (!DlgMode) {
            Ek_WMPaint(Message);
            return;
        }
        break;
    case WM_NCPAINT:
        if (DlgMode) {
            TekMainWnd::ekWndProc(Message);
            TMessage paint{WM_PAINT, 0, 0, 0};
            Ek_WMPaint(paint);
            return;
        }
        break;
    case WM_PRINT:
        if (!DlgMode) {
            SkinData->BGChanged = true;
            // The LParam of 1 is a private mark that tells Ek_WMPaint to use the DC in WParam. The
            // drawing options of the incoming message are not passed on.
            TMessage print{WM_PRINT, Message.WParam, 1, 0};
            Ek_WMPaint(print);
            return;
        }
        break;
    default:
        break;
    }
    TekMainWnd::ekWndProc(Message);
}

// The caption is measured with the window's own font, the one it is later written with, and
// DT_CALCRECT draws nothing. With no caption or no DC the text size stays empty and the layout
// still gives a rectangle.
TRect TekGroupBoxWnd::CaptionRect()
{
    TSize text;
    if (!Caption.empty()) {
        HDC dc = GetDC(CtrlHandle);
        if (dc) {
            const HFONT font = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0));
            const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
            TRect r;
            ekDrawText(dc, Caption, r, DT_CALCRECT | DT_CENTER);
            text = TSize(r.Width(), r.Height());
            if (old)
                SelectObject(dc, old);
            ReleaseDC(CtrlHandle, dc);
        }
    }
    return ekLayout::GroupCaptionRect(W(), text);
}

void TekGroupBoxWnd::Ek_WMPaint(TMessage &Message)
{
    InitCtrlData(this);
    // WM_PRINT (LParam 1) paints into its own DC and validates nothing.
    const bool printing = Message.WParam && Message.LParam == 1;
    // Opened before the updating test, so a skipped paint still passes through the paint scope. It
    // is optional because printing must not open one.
    std::optional<TPaintScope> paint;
    if (!printing)
        paint.emplace(CtrlHandle);
    if (RefreshUpdating())
        return;
    GlobalCacheInfo.Ready = false;
    std::optional<TWholeWindowDC> own;
    HDC dc = printing ? reinterpret_cast<HDC>(Message.WParam) : own.emplace(CtrlHandle).DC();
    if (!dc)
        return;
    PrepareCache();
    TSavedDC saved(dc);
    if (DlgMode) {
        // The dialog draws what lies inside the frame itself.
        TsSkinManager *m = Manager();
        const int mask = SkinData->BorderIndex;
        // With W() 200, H() 100, a caption 16 high and borders of 3, the area cut out is (3, 16,
        // 197, 97), which leaves the caption and the frame to paint. The mask index has to be
        // valid before its widths are read.
        const int capH = CaptionRect().Height();
        if (m && m->IsValidImgIndex(mask))
            ExcludeClipRect(dc, m->MaskWidthLeft(mask), capH, W() - m->MaskWidthRight(mask),
                            H() - m->MaskWidthBottom(mask));
    }
    CopyHwndCache(CtrlHandle, SkinData, TRect(0, 0, W(), H()), TRect(0, 0, W(), H()), dc, false);
    // The cast gives null when there is no owner or it is not a window control, and the step is
    // skipped. Children come after the box so that its background does not cover them.
    if (auto *control = dynamic_cast<TWinControl *>(SkinData->FOwnerControl))
        PaintControls(dc, control, false, TPoint(0, 0));
    SetParentUpdated(CtrlHandle);
}

// Built in layers: the parent's picture or colour behind the caption strip, then the frame, then
// the text. The frame starts halfway down the caption, so its top line runs level with the middle
// of the text.
void TekGroupBoxWnd::PrepareCache()
{
    if (!SkinData->BGChanged)
        return;
    TBitmap *cache = SizedCache();
    if (cache->Empty())
        return;
    TakeWindowFont(cache->Canvas());
    const TRect c = CaptionRect();
    const TCacheInfo ci = ParentImage();
    const TRect strip(0, 0, W(), c.Height());
    if (ci.Ready && ci.Bmp)
        BitBlt(cache->Canvas()->Handle(), 0, 0, strip.Right, strip.Bottom, ci.Bmp->Canvas()->Handle(), WndPos.X,
               WndPos.Y, SRCCOPY);
    else
        FillDC(cache->Canvas()->Handle(), strip, ParentColor() == clFuchsia ? clBtnFace : ParentColor());
    // The offset is the frame's origin within the parent's image. With WndPos (10, 20), a caption
    // 16 high and ci at (0, 0), the frame starts at y = 8 in the box and the offset is (10, 28).
    const TPoint offset(WndPos.X - ci.X, WndPos.Y + c.Height() / 2 - ci.Y);
    PaintItem(SkinData, ci, false, 0, TRect(0, c.Height() / 2, W(), H()), offset, cache, false);
    if (!Caption.empty())
        WriteText(c);
    // Cleared only once the picture is complete. The early return on an empty cache leaves it set,
    // so the next paint tries again.
    SkinData->BGChanged = false;
}

// The parent's background is laid over the caption rectangle first, so the frame line does not run
// through the text. If the parent gives neither image nor colour, the text goes straight onto the
// frame.
void TekGroupBoxWnd::WriteText(const TRect &R)
{
    TBitmap *cache = SkinData->FCacheBmp.get();
    TCanvas *canvas = cache->Canvas();
    const TCacheInfo ci = ParentImage();
    if (ci.Ready && ci.Bmp)
        BitBlt(canvas->Handle(), R.Left, R.Top, R.Width(), R.Height(), ci.Bmp->Canvas()->Handle(),
               WndPos.X + R.Left, WndPos.Y + R.Top, SRCCOPY);
    else if (const TColor c = ParentColor(); c != clFuchsia)
        FillDC(canvas->Handle(), R, c);
    canvas->Brush()->SetStyle(bsClear);
    TakeWindowFont(canvas);
    TRect r = R;
    ekWriteTextEx(canvas, Caption.c_str(), IsWindowEnabled(CtrlHandle) != FALSE, r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE, SkinData, false);
}

// ---------------------------------------------------------------------------
// TekTabWnd
// ---------------------------------------------------------------------------

void TekTabWnd::ekWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_PAINT:
    case WM_PRINT:
        Ek_WMPaint(Message);
        return;
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case WM_NCPAINT:
        if (DlgMode) {
            InitCtrlData(this);
            Ek_WMNCPaint();
            return;
        }
        break;
    default:
        break;
    }
    TekMainWnd::ekWndProc(Message);
}

void TekTabWnd::Ek_WMPaint(TMessage &Message)
{
    // The tabs are the control's own; the wrapper keeps a parent-sized cache
    // for the pages' background.
    InitCtrlData(this);
    ParentImage();
    SizedCache();
    // The control gets the message unchanged and no paint scope is opened before it, so its own
    // painting still finds the update region.
    CallPrevWndProc(Message);
}

void TekTabWnd::Ek_WMNCPaint()
{
    if (RefreshUpdating())
        return;
    TBitmap *cache = SizedCache();
    if (cache->Empty())
        return;
    RECT display{};
    GetClientRect(CtrlHandle, &display);
    // With FALSE the message turns the client rectangle into the page area below and inside the
    // tabs.
    SendMessageA(CtrlHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    display.top += 2;
    TWholeWindowDC dc(CtrlHandle);
    HDC src = cache->Canvas()->Handle();
    // Two copies cover the tab row and the left margin without touching the page. If display ends
    // up with top 26 and left 4, the first takes rows 0 to 25 at full width and the second takes
    // columns 0 to 3 from row 26 down.
    BitBlt(dc.DC(), 0, 0, W(), display.top, src, 0, 0, SRCCOPY);
    BitBlt(dc.DC(), 0, display.top, display.left, H() - display.top, src, 0, display.top, SRCCOPY);
}
