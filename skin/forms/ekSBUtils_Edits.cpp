// ekSBUtils, edit-like wrappers: TekEditWnd, TekComboBoxWnd, TekComboListWnd.
#include <algorithm>
#include <optional>
#include <vector>
#include "ekSBUtils.h"
#include "ekSBUtils_Edits.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sClientPaint.h"
#include "sGraphUtils.h"
#include "sGraphUtils_Skin.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

namespace {

// A DC whose state is kept and given back, released when it was fetched.
class TFrameDC {
public:
    // DC 0: the window's DC, fetched here.
    TFrameDC(HWND Wnd, HDC DC) : wnd_(Wnd), dc_(DC ? DC : GetWindowDC(Wnd)), own_(!DC)
    {
        saved_ = dc_ ? SaveDC(dc_) : 0;
    }
    ~TFrameDC()
    {
        if (dc_ && saved_)
            RestoreDC(dc_, saved_);
        if (own_ && dc_)
            ReleaseDC(wnd_, dc_);
    }
    TFrameDC(const TFrameDC &) = delete;
    TFrameDC &operator=(const TFrameDC &) = delete;
    HDC Handle() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
    bool own_;
    int saved_ = 0;
};

bool OwnManager(const TMessage &Message, TsSkinManager *Manager)
{
    return Manager && Message.LParam == reinterpret_cast<LPARAM>(Manager);
}

} // namespace

// ---- TekEditWnd -------------------------------------------------------------------

TekEditWnd::TekEditWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager,
                       const String &ASkinSection, bool Repaint)
    : TekBaseWnd(AHandle, ASkinData, ASkinManager, ASkinSection, Repaint)
{
}

TekEditWnd::~TekEditWnd()
{
    // The window gets this class's colours back, not only the base's.
    if (!Destroyed)
        Detach(false);
    if (faceBrush_)
        DeleteObject(faceBrush_);
}

bool TekEditWnd::FaceColors(COLORREF &Face, COLORREF &Text) const
{
    const TsGeneralData *s = SkinData ? SkinData->Section() : nullptr;
    if (!s)
        return false;
    Face = COLORREF(ColorToRGB(s->Color));
    Text = COLORREF(ColorToRGB(FaceTextColor(*s)));
    return true;
}

TColor TekEditWnd::FaceTextColor(const TsGeneralData &S) const { return S.HotFontColor[0]; }

HBRUSH TekEditWnd::CtlColor(HDC DC)
{
    COLORREF face = 0, text = 0;
    if (!DC || !SkinData || !SkinData->Skinned(false) || !FaceColors(face, text))
        return nullptr;
    SetTextColor(DC, text);
    SetBkColor(DC, face);
    if (!faceBrush_ || faceBrushColor_ != face) {
        if (faceBrush_)
            DeleteObject(faceBrush_);
        faceBrush_ = CreateSolidBrush(face);
        faceBrushColor_ = face;
    }
    return faceBrush_;
}

bool AnswerChildColor(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: // read-only and disabled edits ask this one
        break;
    default:
        return false;
    }
    auto *wrapper = dynamic_cast<TekEditWnd *>(Ek_GetScrollWndFromHwnd(reinterpret_cast<HWND>(Message.LParam)));
    if (!wrapper || wrapper->Destroyed)
        return false;
    HBRUSH brush = wrapper->CtlColor(reinterpret_cast<HDC>(Message.WParam));
    if (!brush)
        return false;
    Message.Result = reinterpret_cast<LRESULT>(brush);
    return true;
}

TColor ListFrameColor(TColor Fill, TColor Text)
{
    const COLORREF f = COLORREF(ColorToRGB(Fill));
    // Perceived lightness, 0 to 255: below a third the fill counts as dark.
    const int light = (GetRValue(f) * 299 + GetGValue(f) * 587 + GetBValue(f) * 114) / 1000;
    return light < 85 ? MixColors(ColorToRGB(Text), ColorToRGB(Fill), 0.5) : clBlack;
}

TsSkinManager *TekEditWnd::Manager() const
{
    if (SkinManager)
        return SkinManager;
    return SkinData ? SkinData->GetSkinManager() : nullptr;
}

void TekEditWnd::SaveStdParams()
{
    TControl *owner = SkinData ? SkinData->FOwnerControl : nullptr;
    if (!owner)
        return;
    SavedColor = owner->Color();
    SavedFontColor = owner->Font()->Color();
}

void TekEditWnd::RestoreStdParams()
{
    TControl *owner = SkinData ? SkinData->FOwnerControl : nullptr;
    if (!owner || owner->ComponentState().Contains(csDestroying))
        return;
    if (SavedColor != clNone)
        owner->SetColor(SavedColor);
    if (SavedFontColor != clNone)
        owner->Font()->SetColor(SavedFontColor);
}

void TekEditWnd::SetSkinParams()
{
    TakeSkinColors();
    if (SkinData)
        SkinData->BGChanged = true;
}

void TekEditWnd::TakeSkinColors()
{
    PreventStyleChange = true;
    TekBaseWnd::SetSkinParams();
    if (!SkinData) {
        PreventStyleChange = false;
        return;
    }
    TControl *owner = SkinData->FOwnerControl;
    const TsGeneralData *s = SkinData->Section();
    if (owner && s) {
        if (!SkinData->CustomColor()) {
            if (s->Transparency != 0) {
                // A see-through edit takes the colour of its parent's background.
                ParentCenterColor = clFuchsia;
                TWinControl *parent = owner->Parent();
                if (parent && parent->HandleAllocated())
                    SendMessageA(parent->WindowHandle(), SM_VORNICCMD, VornicWParam(EK_GETBGCOLOR), 0);
                if (ParentCenterColor == clFuchsia && parent)
                    ParentCenterColor = ColorToRGB(parent->Color());
                if (ParentCenterColor != clFuchsia)
                    owner->SetColor(ParentCenterColor);
                ParentCenterColor = clFuchsia;
            } else if (owner->Color() != s->Color) {
                owner->SetColor(s->Color);
            }
        }
        if (!SkinData->CustomFont() && owner->Font()->Color() != s->HotFontColor[0])
            owner->Font()->SetColor(s->HotFontColor[0]);
    } else if (!owner) {
        // A foreign dialog's list too: its face is the section's.
        FillColor = s ? s->Color : clWindow;
        FrameColor = s ? ListFrameColor(s->Color, s->FontColor[0]) : clBlack;
    }
    PreventStyleChange = false;
}

void TekEditWnd::BuildFace()
{
    SkinData->BGChanged = true;
    if (SkinData->FOwnerControl) {
        TMessage prepare{SM_VORNICCMD, VornicWParam(EK_PREPARECACHE), 0, 0};
        CallPrevWndProc(prepare);
    }
    PrepareCache(SkinData, CtrlHandle, DlgMode);
}

LRESULT TekEditWnd::PaintFrame(const TMessage &Message)
{
    InitCtrlData(this);
    SkinData->FUpdating = SkinData->GetUpdating();
    if (SkinData->FUpdating)
        return 0;
    // A face that holds less than can show (the control came more into
    // view) is built again as a stale one is.
    if (SkinData->FaceStale()) {
        if (!ParamsSet)
            SetSkinParams();
        BuildFace();
        UpdateWndCorners(SkinData, 0, this);
    } else if (!DlgMode) {
        UpdateWndCorners(SkinData, 0, this);
    }
    TBitmap *cache = SkinData->FCacheBmp.get();
    if (!cache)
        return 0;
    TFrameDC dc(CtrlHandle, nullptr);
    if (!dc.Handle())
        return 0;
    // The strips of the whole frame: the face may hold only what can show.
    BitBltBorder(dc.Handle(), 0, 0, WndSize.cx, WndSize.cy, cache->Canvas()->Handle(), 0, 0, BorderLeft);
    return Ek_NCPaint(this, CtrlHandle, Message.WParam, Message.LParam, -1, dc.Handle());
}

void TekEditWnd::Print(TMessage &Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    InitCtrlData(this);
    SkinData->FUpdating = false;
    if (!ParamsSet)
        SetSkinParams();
    BuildFace();
    if (!DlgMode)
        UpdateWndCorners(SkinData, 0, this);
    TBitmap *cache = SkinData->FCacheBmp.get();
    if (!dc || !cache)
        return;
    BitBltBorder(dc, 0, 0, WndSize.cx, WndSize.cy, cache->Canvas()->Handle(), 0, 0, BorderLeft);
    Message.Result = Ek_NCPaint(this, CtrlHandle, Message.WParam, Message.LParam, -1, dc);
    // The client area, inside the border and cut before the bars.
    const int v = VertBar && VertBar->Visible ? GetScrollMetric(VertBar.get(), 1, false) : 0;
    const int h = HorzBar && HorzBar->Visible ? GetScrollMetric(HorzBar.get(), 1, false) : 0;
    const int cw = WndSize.cx - 2 * BorderLeft - v, ch = WndSize.cy - 2 * BorderLeft - h;
    if (cw <= 0 || ch <= 0)
        return;
    auto paintClient = [this](HDC DC) {
        SendMessageA(CtrlHandle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
        SendMessageA(CtrlHandle, WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        SendMessageA(CtrlHandle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT | PRF_OWNED);
    };
    // A list whose items its owner draws paints them into a picture of its
    // own, whose corner is the client area's, which then goes into place:
    // the system list clips each item to the item's place taken as device
    // coordinates, which in a DC with a moved origin lies elsewhere (the
    // item would not show). Those style bits mean other things to other
    // windows (a tree view's or list view's), so the window must answer as
    // a list box too.
    const bool ownerDrawn = GetWindowLongPtrA(CtrlHandle, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
    if (ownerDrawn && SendMessageA(CtrlHandle, LB_GETITEMHEIGHT, 0, 0) > 0) {
        std::unique_ptr<TBitmap> client(CreateBmp24(cw, ch));
        paintClient(client->Canvas()->Handle());
        BitBlt(dc, BorderLeft, BorderLeft, cw, ch, client->Canvas()->Handle(), 0, 0, SRCCOPY);
        return;
    }
    TFrameDC saved(CtrlHandle, dc);
    POINT org;
    GetWindowOrgEx(dc, &org);
    SetWindowOrgEx(dc, org.x - BorderLeft, org.y - BorderLeft, nullptr);
    IntersectClipRect(dc, 0, 0, cw, ch);
    paintClient(dc);
}

bool TekEditWnd::ScreenEraseSkipped(TMessage &Message) const
{
    if (Message.Msg != WM_ERASEBKGND || !PaintsInOneCopy() || !Ek_WindowVisible(CtrlHandle) ||
        !ErasesOnScreen(CtrlHandle, reinterpret_cast<HDC>(Message.WParam)))
        return false;
    Message.Result = 1;
    return true;
}

namespace {

// The window counts as off the screen for the scope (its WS_VISIBLE bit
// cleared, as the system's own WM_SETREDRAW handling does, without a
// message about its style reaching anyone): whatever the system draws on
// the window at once, such as a scroll bar whose information the window
// sets, does not reach the screen. Its painting into a DC it is given goes
// on as before.
class TOffScreenScope {
public:
    TOffScreenScope(HWND Wnd, bool &PreventStyleChange) : wnd_(Wnd), prevent_(PreventStyleChange)
    {
        const LONG_PTR style = GetWindowLongPtrA(wnd_, GWL_STYLE);
        if (!(style & WS_VISIBLE)) {
            wnd_ = nullptr;
            return;
        }
        was_ = prevent_;
        prevent_ = true;
        SetWindowLongPtrA(wnd_, GWL_STYLE, style & ~LONG_PTR(WS_VISIBLE));
    }
    ~TOffScreenScope()
    {
        if (!wnd_)
            return;
        if (IsWindow(wnd_))
            SetWindowLongPtrA(wnd_, GWL_STYLE, GetWindowLongPtrA(wnd_, GWL_STYLE) | WS_VISIBLE);
        prevent_ = was_;
    }
    TOffScreenScope(const TOffScreenScope &) = delete;
    TOffScreenScope &operator=(const TOffScreenScope &) = delete;

private:
    HWND wnd_;
    bool &prevent_;
    bool was_ = false;
};

} // namespace

void TekEditWnd::PaintInOneCopy()
{
    TClientPaint paint(CtrlHandle);
    if (!paint.Target())
        return;
    if (LeavesPixelsUnpainted())
        paint.TakeDestinationPixels();
    {
        // The window erases and paints into the picture as into a print,
        // each leaving the DC as it found it. A window that sets its scroll
        // bars as it paints (BarsSetInPaint) has the system draw its own
        // bars on the screen as it does, over the skinned ones, until they
        // are painted again after the paint: it paints as a window off the
        // screen, and its bars are painted once, skinned, below.
        std::optional<TOffScreenScope> offScreen;
        if (BarsSetInPaint)
            offScreen.emplace(CtrlHandle, PreventStyleChange);
        for (const UINT msg : {UINT(WM_ERASEBKGND), UINT(WM_PAINT)}) {
            TSavedDC saved(paint.Target());
            SendMessageA(CtrlHandle, msg, reinterpret_cast<WPARAM>(paint.Target()), 0);
        }
    }
    paint.Show();
    if (BarsSetInPaint && !Destroyed && !InScroll)
        UpdateScrolls(this, true);
}

void RefreshEditScrolls(TsCommonData *SkinData, std::unique_ptr<TekEditWnd> &ScrollWnd)
{
    RefreshWrapper<TekEditWnd>(SkinData, ScrollWnd, "EDIT");
}

void TekEditWnd::ekWndProc(TMessage &Message)
{
    if (!SkinData || !SkinData->Skinned(false)) {
        TekBaseWnd::ekWndProc(Message);
        return;
    }
    EditWndProc(Message);
}

void TekEditWnd::EditWndProc(TMessage &Message)
{
    if (!SkinData || !SkinData->Skinned(false)) {
        TekBaseWnd::ekWndProc(Message);
        return;
    }
    TsSkinManager *manager = Manager();
    if (Message.Msg == SM_VORNICCMD) {
        if (AnswerWrapperQuestion(Message))
            return;
        switch (VornicCommand(Message.WParam)) {
        case EK_REMOVESKIN:
            if (OwnManager(Message, manager)) {
                TekBaseWnd::ekWndProc(Message);
                SetWindowPos(CtrlHandle, nullptr, 0, 0, 0, 0,
                             SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                                 SWP_NOOWNERZORDER);
                return;
            }
            break;
        case EK_REFRESH:
            if (OwnManager(Message, manager)) {
                SetSkinParams();
                TekBaseWnd::ekWndProc(Message);
                return;
            }
            break;
        case EK_PREPARECACHE:
            InitCtrlData(this);
            PrepareCache(SkinData, CtrlHandle, DlgMode);
            UpdateWndCorners(SkinData, 0, this);
            return;
        case EK_GETSKININDEX:
            Message.Result = SkinData->SkinIndex + 1;
            return;
        default:
            break;
        }
        TekBaseWnd::ekWndProc(Message);
        return;
    }

    switch (Message.Msg) {
    case WM_ERASEBKGND:
    case WM_PAINT:
        if (Ek_WindowVisible(CtrlHandle)) {
            SkinData->FUpdating = SkinData->GetUpdating();
            if (SkinData->FUpdating) {
                // Held: the update region is validated, nothing is drawn.
                if (Message.Msg == WM_PAINT && !Message.WParam) {
                    PAINTSTRUCT ps;
                    BeginPaint(CtrlHandle, &ps);
                    EndPaint(CtrlHandle, &ps);
                }
                return;
            }
            if (!ParamsSet)
                SetSkinParams();
            if (ScreenEraseSkipped(Message))
                return;
            if (Message.Msg == WM_PAINT && !Message.WParam && PaintsInOneCopy()) {
                PaintInOneCopy();
                Message.Result = 0;
                return;
            }
        }
        TekBaseWnd::ekWndProc(Message);
        break;
    case WM_NCPAINT:
        if (Ek_WindowVisible(CtrlHandle)) {
            Message.Result = PaintFrame(Message);
            return;
        }
        TekBaseWnd::ekWndProc(Message);
        break;
    case WM_PRINT:
        Print(Message);
        // Frame, bars and client area are printed: the window must not
        // print its own over them.
        Message.LParam &= ~static_cast<LPARAM>(PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        TekBaseWnd::ekWndProc(Message);
        break;
    default:
        TekBaseWnd::ekWndProc(Message);
    }

    // After the base: what scrolled the content brings the bars up to date.
    switch (Message.Msg) {
    case LB_SETTOPINDEX:
    case EM_REPLACESEL:
        UpdateScrolls(this, true);
        break;
    case WM_SETFONT:
    case WM_SETTEXT:
        // A memo lays its lines out anew for a new font or text and sets its
        // scroll information as it does, which draws the system's bars over
        // the skinned ones at once (a window without bars, a one-line edit,
        // has none to paint again).
        if ((HorzBar && HorzBar->Visible) || (VertBar && VertBar->Visible))
            UpdateScrolls(this, Ek_WindowVisible(CtrlHandle));
        break;
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        // A list filled with its drawing off reads and paints its bars once,
        // when drawing comes back on, rather than once per item.
        if (!redrawHeld_)
            UpdateScrolls(this, Ek_WindowVisible(CtrlHandle));
        break;
    case WM_PAINT:
        if (BarsSetInPaint && !InScroll)
            UpdateScrolls(this, Ek_WindowVisible(CtrlHandle));
        break;
    case WM_SETREDRAW:
        redrawHeld_ = !Message.WParam;
        if (!redrawHeld_)
            UpdateScrolls(this, Ek_WindowVisible(CtrlHandle));
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case CN_KEYDOWN:
    case CN_KEYUP:
        if (!InScroll)
            UpdateScrolls(this, true);
        break;
    case WM_SIZE:
        if (Ek_WindowVisible(CtrlHandle))
            SendMessageA(CtrlHandle, WM_NCPAINT, 0, 0);
        break;
    case WM_MOUSEMOVE:
        if (DefaultManager && !DefaultManager->ComponentState().Contains(csDesigning) && IsWindowEnabled(CtrlHandle) &&
            DefaultManager->ActiveControl() != CtrlHandle)
            DefaultManager->SetActiveControl(CtrlHandle);
        break;
    default:
        break;
    }
}

// ---- TekComboBoxWnd -------------------------------------------------------------

TekComboBoxWnd::~TekComboBoxWnd()
{
    ListWnd.reset();
    if (!Destroyed)
        Detach(false);
}

TRect TekComboBoxWnd::ButtonRect() const
{
    RECT w{};
    GetWindowRect(CtrlHandle, &w);
    return ComboButtonRect(w.right - w.left, w.bottom - w.top, DWORD(GetWindowLongPtrA(CtrlHandle, GWL_STYLE)),
                           DWORD(GetWindowLongPtrA(CtrlHandle, GWL_EXSTYLE)), GetSystemMetrics(SM_CXVSCROLL));
}

int ComboGlyphHeight(TsSkinManager *Manager)
{
    const TsMaskData *glyph = Manager ? SkinMask(Manager, Manager->ComboGlyph) : nullptr;
    return glyph ? glyph->R.Height() / (glyph->MaskType + 1) : 16;
}

void PaintComboButton(TBitmap *Bmp, TsSkinManager *Manager, const TRect &R, int State, int ControlHeight)
{
    if (!Bmp || !Manager)
        return;
    if (Manager->ComboBtnIndex != -1) {
        // The button's section blends over what lies under it, read from a copy.
        std::unique_ptr<TBitmap> under(CreateBmpLike(Bmp));
        BitBlt(under->Canvas()->Handle(), 0, 0, Bmp->Width(), Bmp->Height(), Bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
        PaintItem(Manager->ComboBtnIndex, "COMBOBTN", MakeCacheInfo(under.get(), 0, 0), true, State, R, TPoint(0, 0),
                  Bmp, Manager, Manager->ComboBtnTexture, Manager->ComboBtnHotTexture);
    }
    if (const TsMaskData *glyph = SkinMask(Manager, Manager->ComboGlyph)) {
        const int gw = glyph->R.Width() / std::max(glyph->ImageCount, 1);
        const int x = R.Left + (R.Width() - gw) / 2;
        const int y = (ControlHeight - ComboGlyphHeight(Manager)) / 2;
        DrawSkinGlyph(Bmp, TPoint(x, y), State, 1, *glyph);
    }
}

int TekComboBoxWnd::ButtonHeight() const { return ComboGlyphHeight(Manager()); }

bool TekComboBoxWnd::DroppedDown() const { return SendMessageA(CtrlHandle, CB_GETDROPPEDSTATE, 0, 0) != 0; }

void TekComboBoxWnd::PaintButton(HDC DC)
{
    TBitmap *cache = SkinData ? SkinData->FCacheBmp.get() : nullptr;
    TsSkinManager *m = Manager();
    if (!DC || !cache || !m)
        return;
    int state = 0;
    if (ListHandle && Ek_WindowVisible(ListHandle))
        state = 2;
    else if (ControlIsActive(SkinData) || (DefaultManager && DefaultManager->ActiveControl() == CtrlHandle))
        state = 1;
    const TRect r = ButtonRect();
    std::unique_ptr<TBitmap> b(CreateBmpLike(cache));
    BitBlt(b->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    RECT w{};
    GetWindowRect(CtrlHandle, &w);
    PaintComboButton(b.get(), m, r, state, w.bottom - w.top);
    BitBlt(DC, r.Left, r.Top, r.Width(), r.Height(), b->Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
}

void TekComboBoxWnd::RepaintButton()
{
    if (HDC dc = GetWindowDC(CtrlHandle)) {
        PaintButton(dc);
        ReleaseDC(CtrlHandle, dc);
    }
}

void TekComboBoxWnd::PaintText()
{
    TBitmap *cache = SkinData ? SkinData->FCacheBmp.get() : nullptr;
    if (!cache)
        return;
    TCanvas *canvas = cache->Canvas();
    if (TControl *owner = SkinData->FOwnerControl)
        canvas->SetFont(owner->Font());
    else {
        if (HFONT font = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0)))
            canvas->Font()->SetHandle(font);
        // A foreign combo box writes in the colour its face is given.
        COLORREF face = 0, text = 0;
        if (FaceColors(face, text))
            canvas->Font()->SetColor(TColor(text));
    }
    RECT w{};
    GetWindowRect(CtrlHandle, &w);
    TRect t(3, 3, ButtonRect().Left, (w.bottom - w.top) - 3);
    const String text = ComboShownText(CtrlHandle);
    const bool listStyle = (GetWindowLongPtrA(CtrlHandle, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
    const bool focused = FocusedWindow() == CtrlHandle;
    if (focused && listStyle) {
        FillDC(canvas->Handle(), t, clHighlight);
        canvas->Font()->SetColor(clHighlightText);
    }
    canvas->Brush()->SetStyle(bsClear);
    if (!text.empty()) {
        const int d = listStyle ? 1 : 0;
        canvas->TextRect(t, t.Left + d, t.Top + d, text);
    }
    if (focused && listStyle)
        canvas->DrawFocusRect(t);
}

void TekComboBoxWnd::PrepareSimple()
{
    TBitmap *cache = SkinData ? SkinData->FCacheBmp.get() : nullptr;
    if (!cache)
        return;
    const int height = int(SendMessageA(CtrlHandle, CB_GETITEMHEIGHT, 0, 0)) + 8;
    cache->SetSize(WndSize.cx, std::max(height, 0));
    TsSkinManager *m = Manager();
    if (DlgMode && m && m->SkinData->BorderColor != clFuchsia) {
        TCanvas *c = cache->Canvas();
        const TsGeneralData *s = SkinData->Section();
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(s ? s->Color : clWindow);
        c->FillRect(TRect(0, 0, cache->Width(), cache->Height()));
        c->Brush()->SetColor(m->SkinData->BorderColor);
        c->FrameRect(TRect(0, 0, cache->Width(), cache->Height()));
        return;
    }
    PaintItem(SkinData, GetParentCache(SkinData), true, ControlIsActive(SkinData) ? 1 : 0,
              TRect(0, 0, cache->Width(), cache->Height()), TPoint(0, 0), cache, true);
}

void TekComboBoxWnd::Paint(TMessage &Message)
{
    InitCtrlData(this);
    CallPrevWndProc(Message);
    TFrameDC dc(CtrlHandle, reinterpret_cast<HDC>(Message.WParam));
    TBitmap *cache = SkinData->FCacheBmp.get();
    if (!dc.Handle() || !cache)
        return;
    if ((GetWindowLongPtrA(CtrlHandle, GWL_STYLE) & 3) == CBS_SIMPLE) {
        PrepareSimple();
        BitBltBorder(dc.Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, 3);
        return;
    }
    SkinData->BGChanged = true;
    SendMessageA(CtrlHandle, SM_VORNICCMD, VornicWParam(EK_PREPARECACHE), 0);
    // The strips of the whole frame: the face may hold only what can show.
    BitBltBorder(dc.Handle(), 0, 0, WndSize.cx, WndSize.cy, cache->Canvas()->Handle(), 0, 0, 3);
    PaintButton(dc.Handle());
}

void TekComboBoxWnd::PrintCombo(TMessage &Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    InitCtrlData(this);
    SkinData->FUpdating = false;
    SkinData->BGChanged = true;
    if (!ParamsSet)
        SetSkinParams();
    if ((GetWindowLongPtrA(CtrlHandle, GWL_STYLE) & 3) == CBS_SIMPLE)
        PrepareSimple();
    else
        SendMessageA(CtrlHandle, SM_VORNICCMD, VornicWParam(EK_PREPARECACHE), 0);
    PrepareCache(SkinData, CtrlHandle, DlgMode);
    PaintText();
    UpdateWndCorners(SkinData, 0, this);
    TBitmap *cache = SkinData->FCacheBmp.get();
    if (!dc || !cache)
        return;
    BitBlt(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    PaintButton(dc);
}

void TekComboBoxWnd::ColorList(TMessage &Message)
{
    EditWndProc(Message);
    const HWND list = reinterpret_cast<HWND>(Message.LParam);
    if (!ListHandle && list) {
        ListHandle = list;
        if (!ListWnd) {
            // A combo box of a foreign dialog hands its dialog mode on to its list.
            const bool noOwner = !SkinData->FOwnerControl;
            if (noOwner)
                ekDlgMode = DlgMode;
            struct TReset {
                bool On;
                ~TReset()
                {
                    if (On)
                        ekDlgMode = false;
                }
            } reset{noOwner};
            ListWnd = NewEkWnd<TekComboListWnd>(ListHandle, nullptr, Manager(), String("EDIT"),
                                                SendMessageA(CtrlHandle, CB_GETCOUNT, 0, 0) > 0);
            ListWnd->SimpleCombo = (GetWindowLongPtrA(CtrlHandle, GWL_STYLE) & 3) == CBS_SIMPLE;
        }
    }
    // The list of this combo box is coloured every time it asks, with the
    // colours and the brush of its wrapper; a foreign dialog's list as well.
    if (list != ListHandle || !ListHandle)
        return;
    auto *wrapper = dynamic_cast<TekEditWnd *>(Ek_GetScrollWndFromHwnd(ListHandle));
    if (HBRUSH brush = wrapper && !wrapper->Destroyed ? wrapper->CtlColor(reinterpret_cast<HDC>(Message.WParam)) : nullptr)
        Message.Result = reinterpret_cast<LRESULT>(brush);
}

void TekComboBoxWnd::ekWndProc(TMessage &Message)
{
    if (!SkinData || !SkinData->Skinned(false)) {
        TekEditWnd::ekWndProc(Message);
        return;
    }
    if (Message.Msg == SM_VORNICCMD) {
        const int command = VornicCommand(Message.WParam);
        EditWndProc(Message);
        if (command == EK_MOUSEENTER || command == EK_MOUSELEAVE)
            RepaintButton();
        return;
    }
    switch (Message.Msg) {
    case WM_NCPAINT:
    case WM_ERASEBKGND:
        return;
    case WM_NCCALCSIZE:
        EditWndProc(Message);
        BorderLeft = 3;
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_LBUTTONUP:
        EditWndProc(Message);
        RepaintButton();
        return;
    case WM_PAINT:
        Paint(Message);
        return;
    case WM_PRINT:
        PrintCombo(Message);
        return;
    case WM_CTLCOLORLISTBOX:
        ColorList(Message);
        return;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // The box's edit, and the box itself, which asks through its owner
        // (an extended combo box passes neither on to the dialog).
        if (!AnswerChildColor(Message))
            EditWndProc(Message);
        return;
    default:
        EditWndProc(Message);
    }
}

// ---- TekComboListWnd --------------------------------------------------------------

TekComboListWnd::TekComboListWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager,
                                 const String &ASkinSection, bool Repaint)
    : TekEditWnd(AHandle, ASkinData, ASkinManager, ASkinSection, Repaint)
{
    // A drop-down list wrapped before it has items keeps its visual style.
    if (!Repaint && Ek_SetWindowTheme && AHandle && ASkinSection != "DIALOG")
        Ek_SetWindowTheme(AHandle, nullptr, nullptr);
}

TColor TekComboListWnd::FaceTextColor(const TsGeneralData &S) const { return S.FontColor[0]; }

bool TekComboListWnd::KeepsCaptureOnRelease() const
{
    // A drop-down list: the combo box keeps the capture while it is shown.
    return !SimpleCombo && !(SkinData && SkinData->FOwnerControl);
}

int TekComboListWnd::WidthForItems(int Height) const
{
    const LONG_PTR style = GetWindowLongPtrA(CtrlHandle, GWL_STYLE);
    if ((style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) && !(style & LBS_HASSTRINGS))
        return 0;
    const int count = int(SendMessageA(CtrlHandle, LB_GETCOUNT, 0, 0));
    if (count <= 0)
        return 0;
    HDC dc = GetDC(CtrlHandle);
    if (!dc)
        return 0;
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0)));
    int widest = 0;
    std::vector<char> text;
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(CtrlHandle, LB_GETTEXTLEN, WPARAM(i), 0);
        if (length <= 0)
            continue;
        text.assign(std::size_t(length) + 1, '\0');
        const LRESULT got = SendMessageA(CtrlHandle, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
        SIZE size{};
        if (got > 0 && got <= length && GetTextExtentPoint32A(dc, text.data(), int(got), &size))
            widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(CtrlHandle, dc);
    if (widest == 0)
        return 0;
    // The list writes its items a little in from its edge, inside a frame of
    // one pixel each side (the system's border or the skin's).
    if (Height < 0) {
        RECT window{};
        GetWindowRect(CtrlHandle, &window);
        Height = window.bottom - window.top;
    }
    const int itemHeight = std::max<int>(1, int(SendMessageA(CtrlHandle, LB_GETITEMHEIGHT, 0, 0)));
    const bool scrolls = count * itemHeight > Height - 2;
    return widest + 2 * 3 + 2 + (scrolls ? GetSystemMetrics(SM_CXVSCROLL) : 0);
}

void TekComboListWnd::WidenToItems(WINDOWPOS &Pos) const
{
    if (SimpleCombo || (Pos.flags & SWP_NOSIZE))
        return;
    const int wanted = WidthForItems(Pos.cy);
    if (wanted <= Pos.cx)
        return;
    Pos.cx = wanted;
    // Kept on the screen the list opens on: it grows to the left when the
    // right edge would pass the screen's.
    if (Pos.flags & SWP_NOMOVE)
        return;
    RECT r{Pos.x, Pos.y, Pos.x + Pos.cx, Pos.y + std::max(1, Pos.cy)};
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (GetMonitorInfoA(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi) && r.right > mi.rcWork.right)
        Pos.x = std::max<int>(mi.rcWork.left, mi.rcWork.right - Pos.cx);
}

void TekComboListWnd::PrepareListCache()
{
    InitCtrlData(this);
    if (SimpleCombo) {
        SendMessageA(CtrlHandle, SM_VORNICCMD, VornicWParam(EK_PREPARECACHE), 0);
        return;
    }
    SkinData->UpdateIndexes();
    SetSkinParams();
    SkinData->InitCacheBmp();
    TBitmap *cache = SkinData->FCacheBmp.get();
    cache->SetSize(WndSize.cx, WndSize.cy);
    TCanvas *c = cache->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FillColor);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(FrameColor);
    c->Rectangle(0, 0, cache->Width(), cache->Height());
    SkinData->BGChanged = false;
}

void TekComboListWnd::PaintListFrame(TMessage &Message)
{
    InitCtrlData(this);
    PrepareListCache();
    if (!DlgMode)
        UpdateWndCorners(SkinData, 0, this);
    TBitmap *cache = SkinData->FCacheBmp.get();
    {
        TFrameDC dc(CtrlHandle, nullptr);
        if (!dc.Handle() || !cache)
            return;
        BitBltBorder(dc.Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, 2);
        Message.Result = Ek_NCPaint(this, CtrlHandle, Message.WParam, Message.LParam, -1, dc.Handle());
    }
    if (SimpleCombo)
        PaintSimpleGap();
}

void TekComboListWnd::PrintList(TMessage &Message)
{
    PrepareListCache();
    CallPrevWndProc(Message);
    if (Message.Msg == WM_PRINTCLIENT || SendMessageA(CtrlHandle, LB_GETCOUNT, 0, 0) < 1)
        return;
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    TBitmap *cache = SkinData->FCacheBmp.get();
    RECT w{};
    GetWindowRect(CtrlHandle, &w);
    if (ekScrolls.ClickedPart == ekPartNone && !Tracking && cache)
        BitBltBorder(dc, 0, 0, w.right - w.left, w.bottom - w.top, cache->Canvas()->Handle(), 0, 0, 3);
    Message.Result = Ek_NCPaint(this, CtrlHandle, Message.WParam, Message.LParam, -1, dc);
}

void TekComboListWnd::PaintSimpleGap()
{
    const HWND combo = GetParent(CtrlHandle);
    const HWND comboParent = combo ? GetParent(combo) : nullptr;
    if (!comboParent)
        return;
    GlobalCacheInfo.Ready = false;
    SendMessageA(comboParent, SM_VORNICCMD, VornicWParam(EK_GETCACHE), 0);
    if (!GlobalCacheInfo.Ready || !GlobalCacheInfo.Bmp)
        return;
    RECT c{}, l{}, p{};
    GetWindowRect(combo, &c);
    GetWindowRect(CtrlHandle, &l);
    GetWindowRect(comboParent, &p);
    const int gap = c.bottom - l.bottom;
    if (gap <= 0)
        return;
    if (HDC dc = GetWindowDC(combo)) {
        BitBlt(dc, 0, (c.bottom - c.top) - gap, c.right - c.left, gap, GlobalCacheInfo.Bmp->Canvas()->Handle(),
               c.left - p.left + GlobalCacheInfo.X, c.top - p.top + (l.bottom - l.top) + GlobalCacheInfo.Y,
               SRCCOPY);
        ReleaseDC(combo, dc);
    }
}

void TekComboListWnd::ekWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
    case WM_HSCROLL:
    case WM_VSCROLL:
        CallPrevWndProc(Message);
        return;
    case WM_NCCALCSIZE:
        Message.Result = Ek_NCCalcSize(this, CtrlHandle, Message.WParam, Message.LParam);
        return;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // Only a press on a bar does anything: the combo box, which holds the
        // capture, hands the list every press.
        Message.WParam = WPARAM(Ek_NCHitTest(this, CtrlHandle, 0, Message.LParam));
        if (Message.WParam == HTHSCROLL || Message.WParam == HTVSCROLL)
            Message.Result = Ek_NCLButtonDown(this, CtrlHandle, Message.WParam, Message.LParam);
        return;
    case WM_LBUTTONUP: {
        POINT pt{short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam))};
        ClientToScreen(CtrlHandle, &pt);
        Message.WParam = WPARAM(Ek_NCHitTest(this, CtrlHandle, 0, MAKELPARAM(pt.x, pt.y)));
        Message.Result = Ek_LButtonUp(this, CtrlHandle, Message.WParam, Message.LParam);
        if (SimpleCombo && GetCapture() == CtrlHandle)
            ReleaseCapture();
        return;
    }
    case WM_NCPAINT:
        if (InScroll)
            EditWndProc(Message);
        else
            PaintListFrame(Message);
        return;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (Message.WParam && Ek_WindowVisible(CtrlHandle))
            PrintList(Message);
        else
            EditWndProc(Message);
        return;
    case WM_WINDOWPOSCHANGING:
        if (auto *pos = reinterpret_cast<WINDOWPOS *>(Message.LParam))
            WidenToItems(*pos);
        EditWndProc(Message);
        return;
    case 0x1AE: // the combo box starts tracking the mouse in its list
        Tracking = true;
        EditWndProc(Message);
        return;
    case 0x1AF: // the tracking ends
        Tracking = false;
        SkinData->BGChanged = true;
        EditWndProc(Message);
        return;
    default:
        // Timers too: the scroll machinery takes its own and passes the
        // list's on.
        EditWndProc(Message);
        if (Message.Msg == WM_WINDOWPOSCHANGED)
            UpdateScrolls(this, true);
    }
}
