#include "sListView.h"

#include <algorithm>
#include <optional>
#include <commctrl.h>
#include "Forms.h"
#include "TypInfo.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Lists.h"
#include "ekSBUtils_Scopes.h"
#include "ekUtils.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils_Painting.h"
#include "sPublished.h"

namespace {

constexpr int ListViewCategory = 10;

} // namespace

TsCustomListView::TsCustomListView(TComponent *AOwner)
    : Inherited(AOwner, ListViewCategory), boundLabel_(this, SkinData())
{
    SkinData()->BGChanged = true;
    headerHook_.OnWindowDestroyed = TEvent<void(TWindowSubclass *)>(this, &TsCustomListView::HeaderDestroyed);
}

TsCustomListView::~TsCustomListView()
{
    scroll_.Wnd.reset();
    SetSmallImages(nullptr);
    SetLargeImages(nullptr);
    UnhookHeader();
    boundLabel_.Release();
}

void TsCustomListView::AfterConstruction()
{
    loading_ = true;
    Guarded(this, [&] { Inherited::AfterConstruction(); });
}

void TsCustomListView::Loaded()
{
    loading_ = true;
    TCustomListView::Loaded();
    Guarded(this, [&] { SkinData()->Loaded(); });
    if (SkinData()->Skinned())
        SkinData()->TakeSectionColors();
    loading_ = false;
}

void TsCustomListView::CreateWnd()
{
    Inherited::CreateWnd();
    // A list view made at run time is never loaded: once its window exists
    // it counts as ready, so a refresh gives it its colours and scroll bars.
    if (!ComponentState().Contains(csLoading))
        loading_ = false;
    // The header made before the window was ours to watch.
    if (!header_)
        if (HWND h = HeaderHandle())
            HookHeader(h);
}

// ---- The header -------------------------------------------------------------------

void TsCustomListView::WMParentNotify(const TMessage &Message)
{
    if (LOWORD(Message.WParam) != WM_CREATE)
        return;
    Guarded(this, [&] {
        const HWND child = reinterpret_cast<HWND>(Message.LParam);
        char name[96] = {};
        GetClassNameA(child, name, sizeof(name));
        if (lstrcmpA(name, WC_HEADERA) == 0)
            HookHeader(child);
    });
}

void TsCustomListView::HookHeader(HWND Header)
{
    UnhookHeader();
    if (Header && headerHook_.Install(Header, TWndMethod(this, &TsCustomListView::HeaderWndProc)))
        header_ = Header;
}

void TsCustomListView::UnhookHeader()
{
    headerHook_.Remove();
    header_ = nullptr;
    pressedColumn_ = -1;
    hotColumn_ = -2;
    headerButtonDown_ = false;
}

void TsCustomListView::HeaderDestroyed(TWindowSubclass *)
{
    header_ = nullptr;
    pressedColumn_ = -1;
    hotColumn_ = -2;
    headerButtonDown_ = false;
}

bool TsCustomListView::HeaderSkinned() const { return header_ && ViewStyle() == vsReport && SkinData()->Skinned(); }

TRect TsCustomListView::GetHeaderColumnRect(int Index) const { return HeaderColumnRect(header_, Index); }

int TsCustomListView::AllColWidth() const
{
    return HandleAllocated() ? ListViewColumnsWidth(WindowHandle(), Columns()->Count()) : 0;
}

int TsCustomListView::ColumnAtScreen(LPARAM Point) const
{
    POINT p{short(LOWORD(Point)), short(HIWORD(Point))};
    ::ScreenToClient(header_, &p);
    const int count = int(SendMessageA(header_, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT r{};
        if (SendMessageA(header_, HDM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)) && PtInRect(&r, p))
            return i;
    }
    return -2;
}

void TsCustomListView::ForgetHotColumn()
{
    if (hotColumn_ < 0)
        return;
    hotColumn_ = -2;
    PaintHeader();
}

void TsCustomListView::HeaderWndProc(TMessage &Message)
{
    if (!HeaderSkinned()) {
        headerHook_.CallNext(Message);
        return;
    }
    Guarded(this, [&] {
        switch (Message.Msg) {
        case WM_NCHITTEST:
            headerHook_.CallNext(Message);
            if (ColumnClick() && highlightHeaders_) {
                // The system also asks while another window holds the mouse
                // (an open menu over the header, whose pointer crosses it):
                // no column turns hot then, as the header hears nothing more
                // of the mouse until it is released.
                const HWND capture = GetCapture();
                const int column = capture && capture != header_ ? -2 : ColumnAtScreen(Message.LParam);
                if (column != hotColumn_) {
                    hotColumn_ = column;
                    PaintHeader();
                }
            }
            break;
        case WM_LBUTTONUP: {
            const bool wasPressed = pressedColumn_ >= 0;
            if (ColumnClick()) {
                pressedColumn_ = -1;
                headerButtonDown_ = false;
            }
            headerHook_.CallNext(Message);
            if (wasPressed && header_)
                RedrawWindow(header_, nullptr, nullptr, RDW_INVALIDATE);
            break;
        }
        case WM_PRINT:
        case WM_PRINTCLIENT: // the skinned picture, not the header's own over it
        case WM_PAINT:
            PaintHeader(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = 0;
            break;
        case WM_ERASEBKGND:
            Message.Result = 1;
            break;
        default:
            headerHook_.CallNext(Message);
            if (!header_)
                break;
            if (Message.Msg == WM_MOUSEMOVE) {
                // The header tells when the mouse leaves it for anywhere
                // but the list's body, which tells itself.
                TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, header_, 0};
                TrackMouseEvent(&tme);
                if (headerButtonDown_)
                    UpdateScrolls(scroll_.Wnd.get(), true);
            } else if (Message.Msg == WM_MOUSELEAVE) {
                ForgetHotColumn();
            } else if (Message.Msg == WM_LBUTTONDOWN && ColumnClick()) {
                headerButtonDown_ = true;
                // A press on a divider sizes a column and presses none.
                pressedColumn_ = HeaderItemAt(header_, Message.LParam);
                RedrawWindow(header_, nullptr, nullptr, RDW_INVALIDATE);
            }
        }
    });
}

TPoint TsCustomListView::HeaderOrigin() const
{
    RECT window{}, header{};
    GetWindowRect(WindowHandle(), &window);
    GetWindowRect(header_, &header);
    return TPoint(header.left - window.left, header.top - window.top);
}

void TsCustomListView::PaintHeader(HDC DC)
{
    if (!HeaderSkinned() || !HandleAllocated())
        return;
    // Validates what the header still owes to paint, whoever asks. A header
    // not on screen (its form not shown yet, or its drawing held) owes
    // nothing -- the system keeps no update region for it -- and shows
    // nothing painted on its own DC: only a DC given to paint into is
    // painted then.
    const bool onScreen = IsWindowVisible(header_) != FALSE;
    std::optional<ekScopes::TPaintScope> paint;
    if (onScreen)
        paint.emplace(header_);
    TsCommonData *sd = SkinData();
    // The header is painted at once, before the list has painted itself
    // once: the image under its items is made here when there is none.
    TBitmap *cache = sd->FCacheBmp.get();
    if ((!cache || cache->Empty() || sd->FaceStale()) && !sd->GetUpdating())
        PrepareCache();
    if (!DC && !onScreen)
        return;
    const ekScopes::TMessageDC own(header_, reinterpret_cast<WPARAM>(DC));
    HDC dc = own.DC();
    cache = sd->FCacheBmp.get();
    if (!dc || !cache || cache->Empty())
        return;
    const int count = int(SendMessageA(header_, HDM_GETITEMCOUNT, 0, 0));
    int right = 0;
    for (int i = 0; i < count; ++i) {
        // Each item at its own place, which is where the user dragged it.
        RECT r{};
        if (!SendMessageA(header_, HDM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)))
            continue;
        const TRect R(r);
        if (R.IsEmpty())
            continue;
        ColumnSkinPaint(R, i, dc);
        right = std::max<int>(right, R.Right);
    }
    RECT c{};
    GetClientRect(header_, &c);
    const TRect strip(right, 0, c.right, c.bottom);
    if (!strip.IsEmpty())
        ColumnSkinPaint(strip, -1, dc);
}

void TsCustomListView::ColumnSkinPaint(const TRect &R, int Index, HDC DC)
{
    Guarded(this, [&] {
        TsSkinManager *m = SkinData()->GetSkinManager();
        TBitmap *cache = SkinData()->FCacheBmp.get();
        if (!m || !cache || R.IsEmpty() || !DC)
            return;
        std::unique_ptr<TBitmap> b(CreateBmp24(R.Width(), R.Height()));
        int state = 0;
        if (pressedColumn_ >= 0)
            state = Index >= 0 && Index == pressedColumn_ ? 2 : 0;
        else if (Index >= 0 && Index == hotColumn_)
            state = 1;
        String name;
        const int section = HeaderSection(m, name);
        // The list's image lies under the header: where the header's
        // window sits in the control's, moved by the item's place in it
        // (a list scrolled sideways moves its header to the left).
        const TPoint origin = HeaderOrigin();
        const TCacheInfo ci = MakeCacheInfo(cache, origin.X, origin.Y);
        PaintItem(section, name, ci, true, state, TRect(0, 0, R.Width(), R.Height()), TPoint(R.Left, R.Top), b.get(),
                  m);
        if (Index >= 0)
            PaintHeaderItemContent(b.get(), WindowHandle(), header_, Index, state, section, m, Enabled());
        BitBlt(DC, R.Left, R.Top, R.Width(), R.Height(), b->Canvas()->Handle(), 0, 0, SRCCOPY);
    });
}

void TsCustomListView::PrintHeader(HDC DC)
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    if (!DC || !cache || !header_ || !scroll_.Wnd)
        return;
    const int saved = SaveDC(DC);
    ClipToClientArea(DC, scroll_.Wnd.get());
    PaintHeader(DC);
    RestoreDC(DC, saved);
}

// ---- The cache and the colours ------------------------------------------------------

void TsCustomListView::PrepareCache()
{
    try {
        TsCommonData *sd = SkinData();
        const TCacheInfo ci = GetParentCache(sd);
        sd->InitCacheBmp();
        PaintItem(sd, ci, false, 0, TRect(0, 0, Width(), Height()), TPoint(Left(), Top()), sd->FCacheBmp.get(), true);
        sd->BGChanged = false;
    } catch (...) {
        // A list without its image only leaves its header unpainted.
    }
}

bool TsCustomListView::CustomDraw(const TRect &ARect, TCustomDrawStage Stage)
{
    bool defaultDraw = true;
    NewAdvancedCustomDraw(ARect, Stage, defaultDraw);
    // The program's own handler (one read from a form too) comes second.
    const bool programDraw = Inherited::CustomDraw(ARect, Stage);
    return defaultDraw && programDraw;
}

void TsCustomListView::NewAdvancedCustomDraw(const TRect &, TCustomDrawStage Stage, bool &DefaultDraw)
{
    TsCommonData *sd = SkinData();
    switch (Stage) {
    case cdPrePaint:
    case cdPreErase: {
        sd->FUpdating = sd->GetUpdating();
        if (sd->FUpdating)
            return;
        if (sd->FaceStale())
            PrepareCache();
        if (!sd->CustomColor()) {
            ParentCenterColor = clFuchsia;
            SendMessageA(WindowHandle(), SM_VORNICCMD, VornicWParam(EK_GETBGCOLOR), 0);
            const TColor answer = ParentCenterColor;
            ParentCenterColor = clFuchsia;
            if (answer != clFuchsia && answer != Color())
                SetColor(ColorToRGB(answer));
        }
        if (Stage == cdPreErase)
            DefaultDraw = false;
        break;
    }
    case cdPostErase:
        DefaultDraw = false;
        break;
    case cdPostPaint:
        break;
    }
}

void TsCustomListView::RefreshScrollWnd()
{
    if (!HandleAllocated())
        return;
    UninitializeFlatSB(WindowHandle());
    scroll_.Refresh(SkinData());
    // The list lays itself out as it paints, setting its bars.
    if (scroll_.Wnd)
        scroll_.Wnd->BarsSetInPaint = true;
}

// ---- Messages -------------------------------------------------------------------

bool TsCustomListView::SkinCommand(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    const bool own = Message.LParam == reinterpret_cast<LPARAM>(sd->GetSkinManager());
    switch (VornicCommand(Message.WParam)) {
    case EK_NEWSKIN:
        if (!own)
            return false;
        CommonWndProc(Message, sd);
        return true;
    case EK_REMOVESKIN:
        if (!own)
            return false;
        WithUpdate(Items(), [&] {
            CommonWndProc(Message, sd);
            // The wrapper leaves and gives back the colours it found (the
            // system's own ones are the list's without a skin); the message
            // may have come through it, so the object lives on until the
            // message is over.
            scroll_.Retire(WindowHandle());
            if (!sd->CustomColor())
                SetColor(clWindow);
            if (!sd->CustomFont())
                Font()->SetColor(clWindowText);
        });
        if (HandleAllocated()) {
            RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
            if (header_)
                RedrawWindow(header_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        return true;
    case EK_REFRESH:
        if (!own)
            return false;
        CommonWndProc(Message, sd);
        if (sd->Skinned() && !loading_) {
            sd->TakeSectionColors();
            // A wrapper made anew sets up the frame and bars: the list is
            // not drawn meanwhile. A wrapper in place only stays.
            if (!scroll_.Wnd || scroll_.Wnd->Destroyed)
                WithUpdate(Items(), [&] { RefreshScrollWnd(); });
            else
                RefreshScrollWnd();
        }
        // The list, its frame and bars and its header (a child window that
        // paints itself from the list's image) are painted once, when the
        // message loop gets to them.
        if (HandleAllocated() && sd->Skinned() && !loading_)
            RequestRedraw(this, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
        return true;
    case EK_ISUPDATING:
        Message.LParam = Message.Result = sd->GetUpdating() ? 1 : 0;
        return true;
    default:
        return Inherited::SkinCommand(Message);
    }
}

bool TsCustomListView::SkinnedWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const int code = LOWORD(Message.WParam);
        if (code == SB_LINEUP || code == SB_LINEDOWN) {
            TCustomListView::WndProc(Message);
            return true;
        }
        if (code != SB_THUMBTRACK)
            return false;
        const bool vertical = Message.Msg == WM_VSCROLL;
        ListViewThumbTrack(WindowHandle(), scroll_.Wnd.get(), Message.WParam, vertical);
        if (!vertical)
            PaintHeader();
        return true;
    }
    case WM_ERASEBKGND:
        // While an animation paints a snapshot, the list erases into it.
        if (ekPrintDC) {
            Message.WParam = reinterpret_cast<WPARAM>(ekPrintDC);
            return false;
        }
        if (SkinData()->GetUpdating()) {
            Message.Result = 1;
            return true;
        }
        return false;
    case WM_PRINT:
        TCustomListView::WndProc(Message);
        if (ViewStyle() == vsReport)
            PrintHeader(reinterpret_cast<HDC>(Message.WParam));
        return true;
    case LVM_SETCOLUMNA:
    case LVM_INSERTCOLUMNA:
        // No image space for a column without an image.
        if (auto *column = reinterpret_cast<LVCOLUMNA *>(Message.LParam); column && column->iImage == -1)
            column->mask &= ~UINT(LVCF_IMAGE);
        return false;
    default:
        return false;
    }
}

void TsCustomListView::SkinnedFollowUp(TMessage &Message)
{
    if (!SkinData()->Skinned())
        return;
    switch (Message.Msg) {
    case CM_SHOWINGCHANGED:
        RefreshScrollWnd();
        break;
    case WM_NCPAINT:
        PaintHeader();
        break;
    case WM_STYLECHANGED:
        if (!ControlState().Contains(csReadingState)) {
            SendMessageA(WindowHandle(), LVM_SCROLL, 0, 0);
            UpdateScrolls(scroll_.Wnd.get(), true);
        }
        break;
    case LVM_INSERTITEMA:
        // Items inserted while the list's drawing is held (a batch) leave the
        // bars alone: the wrapper reads and paints them once, when drawing
        // comes back on.
        if (TekEditWnd *wrapper = scroll_.Wnd.get(); wrapper && !wrapper->RedrawHeld())
            UpdateScrolls(wrapper, true);
        break;
    case WM_MOVE:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
        // The frame and the header again, where they show: a list not on
        // screen (its form not shown yet, or its drawing held) shows
        // nothing painted, and gets its frame painted when it shows.
        if (!ComponentState().Contains(csDestroying) && IsWindowVisible(WindowHandle()))
            Perform(WM_NCPAINT, 0, 0);
        break;
    case CM_MOUSELEAVE:
        if (ViewStyle() == vsReport)
            ForgetHotColumn();
        break;
    case WM_NCHITTEST:
        // The mouse is over the body, not the header.
        if (highlightHeaders_)
            ForgetHotColumn();
        break;
    default:
        break;
    }
}

void TsCustomListView::WndProc(TMessage &Message)
{
    scroll_.Dispatch([&] {
        if (Message.Msg == WM_PARENTNOTIFY)
            WMParentNotify(Message);
        Inherited::WndProc(Message);
        boundLabel_.Follow(Message);
    });
}

// ---- Published properties ---------------------------------------------------------

static const auto RegisteredTsCustomListView =
    RegisterSkinnedClass<TsCustomListView, TCustomListView>("TsCustomListView")
        .Object("BoundLabel", &TsCustomListView::BoundLabel, nullptr)
        .Bool("HighlightHeaders", &TsCustomListView::HighlightHeaders, &TsCustomListView::SetHighlightHeaders, true);
static const auto RegisteredTsListView = RegisterClassInfo<TsListView, TsCustomListView>("TsListView");
