#include "ekSBUtils_Menu.h"

#include <algorithm>
#include <memory>
#include "ekSBUtils_Scopes.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sSkinMenus.h"
#include "sStyleSimply.h"

namespace {
// The frame a skinned menu window's border is drawn with.
constexpr int MenuBorderWidth = 18;
} // namespace

TekMnuWnd::TekMnuWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager, const String &ASkinSection,
                     bool Repaint)
    : TekScrollWnd(AHandle, ASkinData, ASkinManager, ASkinSection, Repaint)
{
}

TekMnuWnd::~TekMnuWnd()
{
    Detach(false);
    if (OnGone)
        OnGone(this);
}

POINT TekMnuWnd::ClientOffset() const
{
    RECT wr{};
    GetWindowRect(CtrlHandle, &wr);
    POINT o{0, 0};
    ClientToScreen(CtrlHandle, &o);
    return POINT{o.x - wr.left, o.y - wr.top};
}

void TekMnuWnd::PrepareCache()
{
    InitCtrlData(this);
    if (!SkinData->BGChanged)
        return;
    SkinData->InitCacheBmp();
    ParentCenterColor = clFuchsia;
    TBitmap *cache = SkinData->FCacheBmp.get();
    if (!cache || WndSize.cx <= 0 || WndSize.cy <= 0)
        return;
    cache->SetPixelFormat(pf24bit);
    cache->SetSize(WndSize.cx, WndSize.cy);
    PaintItem(SkinData, EmptyCI, true, 0, TRect(0, 0, WndSize.cx, WndSize.cy),
              TPoint(WndRect.Left - ParentRect.Left, WndRect.Top - ParentRect.Top), cache, false);
    UpdateWndCorners(SkinData, 0, this);
    SkinData->BGChanged = false;
}

void TekMnuWnd::PaintBuffered()
{
    buffering_ = true;
    ekScopes::TPaintScope paint(CtrlHandle);
    buffering_ = false;
    HDC dc = paint.DC();
    if (!dc)
        return;
    RECT client{};
    GetClientRect(CtrlHandle, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    std::unique_ptr<TBitmap> face(CreateBmp24(client.right, client.bottom));
    HDC mem = face->Canvas()->Handle();
    // The section's face under everything, as the erase would paint it.
    PrepareCache();
    if (TBitmap *cache = SkinData->FCacheBmp.get(); cache && !cache->Empty()) {
        const POINT o = ClientOffset();
        BitBlt(mem, 0, 0, client.right, client.bottom, cache->Canvas()->Handle(), o.x, o.y, SRCCOPY);
    }
    {
        TSavedDC saved(mem);
        TPrintedMenu printed(CtrlHandle);
        TMessage print;
        print.Msg = WM_PRINTCLIENT;
        print.WParam = reinterpret_cast<WPARAM>(mem);
        print.LParam = PRF_CLIENT;
        CallPrevWndProc(print);
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
}

void TekMnuWnd::ekWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
        BorderDrawn = false;
        CallPrevWndProc(Message);
        // The wrapper leaves with its window; the window frees it (it
        // was handed to it) once this message is through. The menu painter's
        // background of this popup goes with it.
        Detach(false);
        ClearCache();
        ekCanHookMenu = false;
        return;
    case SM_VORNICCMD:
        switch (VornicCommand(Message.WParam)) {
        case EK_ISSKINNED:
            Message.LParam = 1;
            Message.Result = 1;
            return;
        case EK_SETUPDATING:
            // The painter asks whether the frame is drawn; the answer is
            // in the result too, as for every wrapper reached by handle.
            Message.LParam = BorderDrawn ? 1 : 0;
            Message.Result = Message.LParam;
            return;
        case EK_DROPPEDDOWN:
            if (IsWindowVisible(CtrlHandle))
                BorderDrawn = true;
            return;
        case EK_GETAPPLICATION: AnswerWrapperQuestion(Message); return;
        default: return;
        }
    default: break;
    }
    if (!ekCanHookMenu || Destroyed) {
        TekScrollWnd::ekWndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_PAINT:
        if (Message.WParam)
            break;
        PaintBuffered();
        Message.Result = 0;
        return;
    case WM_ERASEBKGND: {
        if (buffering_) {
            // The buffered paint puts the background on with the items.
            Message.Result = 1;
            return;
        }
        PrepareCache();
        TBitmap *cache = SkinData->FCacheBmp.get();
        if (cache && !cache->Empty()) {
            ekScopes::TMessageDC dc(CtrlHandle, Message.WParam);
            const POINT o = ClientOffset();
            BitBlt(dc.DC(), 0, 0, cache->Width() - o.x, cache->Height() - o.y, cache->Canvas()->Handle(), o.x, o.y,
                   SRCCOPY);
        }
        BorderDrawn = false;
        Message.Result = 1;
        return;
    }
    case WM_NCPAINT: {
        const POINT o = ClientOffset();
        // A menu without a frame of its own has nothing to paint here.
        if (o.x == 0 && o.y == 0) {
            Message.Result = 0;
            return;
        }
        PrepareCache();
        TBitmap *cache = SkinData->FCacheBmp.get();
        if (cache && !cache->Empty()) {
            ekScopes::TWholeWindowDC dc(CtrlHandle);
            BitBltBorder(dc.DC(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
                         std::min<int>(int(o.x), MenuBorderWidth));
        }
        Message.Result = 0;
        return;
    }
    default: TekScrollWnd::ekWndProc(Message);
    }
}
