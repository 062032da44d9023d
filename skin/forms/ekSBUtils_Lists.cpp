// ekSBUtils, list wrappers: TekListViewWnd with its header painting, and
// TekTreeViewWnd.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>
#include "ComCtrls.h"
#include "Forms.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Edits.h"
#include "ekSBUtils_Lists.h"
#include "ekSBUtils_Scopes.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sGraphUtils_Skin.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

namespace {

// Releases the mouse only when Wnd holds it.
void ReleaseOwnCapture(HWND Wnd)
{
    if (Wnd && GetCapture() == Wnd)
        ReleaseCapture();
}

} // namespace

// ---- Header items shared by the wrapper and the skinned list view -------------

int HeaderItemAt(HWND Header, LPARAM Point)
{
    HDHITTESTINFO hit{};
    hit.pt = POINT{short(LOWORD(Point)), short(HIWORD(Point))};
    const int item = int(SendMessageA(Header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (!(hit.flags & HHT_ONHEADER) || (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)))
        return -1;
    return item;
}

int HeaderSection(TsSkinManager *Manager, String &Name)
{
    if (!Manager)
        return -1;
    Name = "COLHEADER";
    int section = Manager->GetSkinIndex(Name);
    if (section < 0) {
        Name = "BUTTON";
        section = Manager->GetSkinIndex(Name);
    }
    return section;
}

void PaintHeaderItemContent(TBitmap *Bmp, HWND ListView, HWND Header, int Item, int State, int SectionIndex,
                            TsSkinManager *Manager, bool Enabled)
{
    HDITEMA item{};
    String text;
    if (!Bmp || !Manager || Item < 0 || !HeaderItem(Header, Item, HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE, item, text))
        return;
    TCanvas *canvas = Bmp->Canvas();
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(ListView, WM_GETFONT, 0, 0));
    if (!font)
        font = reinterpret_cast<HFONT>(SendMessageA(Header, WM_GETFONT, 0, 0));
    if (font)
        canvas->Font()->SetHandle(font);
    canvas->Brush()->SetStyle(bsClear);

    const unsigned flags = DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_END_ELLIPSIS;
    const int image = (item.fmt & (HDF_IMAGE | HDF_OWNERDRAW)) ? item.iImage : -1;
    HIMAGELIST images =
        image >= 0 ? reinterpret_cast<HIMAGELIST>(SendMessageA(ListView, LVM_GETIMAGELIST, LVSIL_SMALL, 0)) : nullptr;
    if (!images && image >= 0)
        images = reinterpret_cast<HIMAGELIST>(SendMessageA(Header, HDM_GETIMAGELIST, 0, 0));
    if (images && image >= ImageList_GetImageCount(images))
        images = nullptr;

    const TsMaskData *arrow = nullptr;
    if (item.fmt & HDF_SORTDOWN)
        arrow = SkinMask(Manager, Manager->ScrollBtnBottomGlyph);
    else if (item.fmt & HDF_SORTUP)
        arrow = SkinMask(Manager, Manager->ScrollBtnTopGlyph);

    THeaderItemContent content;
    content.Format = item.fmt;
    content.TextWidth = text.empty() ? 0 : canvas->TextWidth(text);
    if (arrow)
        content.Arrow =
            TSize(arrow->R.Width() / std::max(arrow->ImageCount, 1), arrow->R.Height() / (arrow->MaskType + 1));
    if (images) {
        int w = 0, h = 0;
        ImageList_GetIconSize(images, &w, &h);
        content.Image = TSize(w, h);
    }
    const THeaderItemLayout layout = HeaderItemLayout(TSize(Bmp->Width(), Bmp->Height()), State == 2, content);
    if (arrow)
        DrawSkinGlyph(Bmp, layout.Arrow, State, 1, *arrow);
    if (!text.empty() && !layout.Text.IsEmpty()) {
        TRect t = layout.Text;
        WriteTextEx(canvas, text.c_str(), true, t, flags, SectionIndex, State != 0, Manager);
    }
    if (images)
        ImageList_Draw(images, image, canvas->Handle(), layout.Image.X, layout.Image.Y, Enabled ? ILD_NORMAL : ILD_BLEND50);
}

int ListViewColumnsWidth(HWND ListView, int Count)
{
    // Summed in 64 bits: many wide columns saturate at the bounds of controls.
    std::int64_t sum = 0;
    for (int i = 0; i < Count; ++i) {
        const int w = int(SendMessageA(ListView, LVM_GETCOLUMNWIDTH, WPARAM(i), 0));
        if (std::abs(w) > 999999)
            break;
        sum += w;
    }
    return ClampControlExtent(sum);
}

void ListViewThumbTrack(HWND ListView, TekScrollWnd *Wnd, WPARAM WParam, bool Vertical)
{
    // The whole position: while the skinned thumb is dragged its bar holds
    // it; the message's own 16 bits only otherwise.
    int pos = int(HIWORD(WParam));
    TekScrollBar *bar = !Wnd ? nullptr : Vertical ? Wnd->VertBar.get() : Wnd->HorzBar.get();
    if (Wnd && Wnd->ThumbTracking && bar)
        pos = bar->ScrollInfo.nTrackPos;
    if (!Vertical) {
        SendMessageA(ListView, LVM_SCROLL, WPARAM(pos - nLastSBPos), 0);
        return;
    }
    if (pos == nLastSBPos)
        return;
    int step = 1;
    if (ListViewStyle(ListView) == 3) {
        RECT r{};
        r.left = LVIR_BOUNDS;
        if (SendMessageA(ListView, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)))
            step = std::max<int>(r.bottom - r.top, 1);
    }
    SendMessageA(ListView, LVM_SCROLL, 0, LPARAM((pos - nLastSBPos) * step));
}

void ClipToClientArea(HDC DC, TekScrollWnd *Wnd)
{
    const int frame = Wnd->BorderLeft;
    const int v = Wnd->VertBar && Wnd->VertBar->Visible ? GetScrollMetric(Wnd->VertBar.get(), 1, false) : 0;
    const int h = Wnd->HorzBar && Wnd->HorzBar->Visible ? GetScrollMetric(Wnd->HorzBar.get(), 1, false) : 0;
    // The window's own size: the face of a control its parent cuts holds
    // only what shows, and clipped to that the header lost the strip of the
    // frame and bar widths at the cut.
    RECT wr{};
    GetWindowRect(Wnd->CtrlHandle, &wr);
    POINT org;
    GetWindowOrgEx(DC, &org);
    SetWindowOrgEx(DC, org.x - frame, org.y - frame, nullptr);
    IntersectClipRect(DC, 0, 0, wr.right - wr.left - 2 * frame - v, wr.bottom - wr.top - 2 * frame - h);
}

// ---- TekListViewWnd -------------------------------------------------------------

TekListViewWnd::~TekListViewWnd()
{
    if (!Destroyed)
        Detach(false);
    UnhookHeader();
}

void TekListViewWnd::AfterConstruction()
{
    BarsSetInPaint = true;
    TekEditWnd::AfterConstruction();
    if (!HeaderHandle)
        HookHeader(FindWindowExA(CtrlHandle, nullptr, WC_HEADERA, nullptr));
}

void TekListViewWnd::HookHeader(HWND Header)
{
    UnhookHeader();
    if (!Header)
        return;
    header_.OnWindowDestroyed = TEvent<void(TWindowSubclass *)>(this, &TekListViewWnd::HeaderDestroyed);
    if (header_.Install(Header, TWndMethod(this, &TekListViewWnd::HeaderWndProc)))
        HeaderHandle = Header;
}

void TekListViewWnd::UnhookHeader()
{
    header_.Remove();
    if (HeaderHandle && IsWindow(HeaderHandle))
        InvalidateRect(HeaderHandle, nullptr, TRUE);
    HeaderHandle = nullptr;
    PressedColumn = HotColumn = -1;
}

void TekListViewWnd::HeaderDestroyed(TWindowSubclass *)
{
    HeaderHandle = nullptr;
    PressedColumn = HotColumn = -1;
}

void TekListViewWnd::SaveStdParams()
{
    TekEditWnd::SaveStdParams();
    if (CtrlHandle && IsWindow(CtrlHandle)) {
        savedBk_ = COLORREF(SendMessageA(CtrlHandle, LVM_GETBKCOLOR, 0, 0));
        savedTextBk_ = COLORREF(SendMessageA(CtrlHandle, LVM_GETTEXTBKCOLOR, 0, 0));
        savedText_ = COLORREF(SendMessageA(CtrlHandle, LVM_GETTEXTCOLOR, 0, 0));
        savedNative_ = true;
    }
}

void TekListViewWnd::RestoreStdParams()
{
    UnhookHeader();
    if (savedNative_ && IsWindow(CtrlHandle)) {
        SendMessageA(CtrlHandle, LVM_SETBKCOLOR, 0, LPARAM(savedBk_));
        SendMessageA(CtrlHandle, LVM_SETTEXTBKCOLOR, 0, LPARAM(savedTextBk_));
        SendMessageA(CtrlHandle, LVM_SETTEXTCOLOR, 0, LPARAM(savedText_));
        InvalidateRect(CtrlHandle, nullptr, TRUE);
    }
    // The owner's own Color and font colour, system colours included.
    TekEditWnd::RestoreStdParams();
}

void TekListViewWnd::TakeSkinColors()
{
    TekEditWnd::TakeSkinColors();
    if (!CtrlHandle || !IsWindow(CtrlHandle))
        return;
    // The section's face and font colour, in a foreign dialog too: the
    // system's window colours there made a white list in a dark skin.
    const TsGeneralData *s = SkinData ? SkinData->Section() : nullptr;
    if (!s)
        return;
    const COLORREF back = COLORREF(ColorToRGB(s->Color));
    const COLORREF text = COLORREF(ColorToRGB(s->FontColor[0]));
    // Only changes are sent: the list view repaints on none of them.
    if (COLORREF(SendMessageA(CtrlHandle, LVM_GETBKCOLOR, 0, 0)) != back)
        SendMessageA(CtrlHandle, LVM_SETBKCOLOR, 0, LPARAM(back));
    if (COLORREF(SendMessageA(CtrlHandle, LVM_GETTEXTBKCOLOR, 0, 0)) != back)
        SendMessageA(CtrlHandle, LVM_SETTEXTBKCOLOR, 0, LPARAM(back));
    if (COLORREF(SendMessageA(CtrlHandle, LVM_GETTEXTCOLOR, 0, 0)) != text)
        SendMessageA(CtrlHandle, LVM_SETTEXTCOLOR, 0, LPARAM(text));
}

TekListViewWnd::TFaceSource TekListViewWnd::FaceSource() const
{
    TFaceSource source;
    RECT w{}, p{};
    GetWindowRect(CtrlHandle, &w);
    if (const HWND parent = GetParent(CtrlHandle))
        GetWindowRect(parent, &p);
    source.Width = w.right - w.left;
    source.Height = w.bottom - w.top;
    source.X = w.left - p.left;
    source.Y = w.top - p.top;
    source.View = ViewStyle();
    if (!SkinData)
        return source;
    source.Section = SkinData->SkinIndex;
    if (const TsGeneralData *s = SkinData->Section())
        source.Color = s->Color;
    if (TControl *owner = SkinData->FOwnerControl; owner && owner->Parent())
        source.ParentColor = owner->Parent()->Color();
    if (DlgMode && DefaultManager)
        source.Border = DefaultManager->SkinData->BorderColor;
    return source;
}

void TekListViewWnd::FollowFaceSource()
{
    const TFaceSource now = FaceSource();
    if (now == faceSource_)
        return;
    faceSource_ = now;
    if (SkinData)
        SkinData->BGChanged = true;
}

int TekListViewWnd::ViewStyle() const { return ListViewStyle(CtrlHandle); }

TRect TekListViewWnd::GetHeaderColumnRect(int Index) const { return HeaderColumnRect(HeaderHandle, Index); }

int TekListViewWnd::AllColWidth() const
{
    auto *list = dynamic_cast<TCustomListView *>(SkinData ? SkinData->FOwnerControl : nullptr);
    return list ? ListViewColumnsWidth(CtrlHandle, list->Columns()->Count()) : 0;
}

void TekListViewWnd::PrintHeader(HDC DC)
{
    TBitmap *cache = SkinData ? SkinData->FCacheBmp.get() : nullptr;
    if (!DC || !cache || !HeaderHandle)
        return;
    const int saved = SaveDC(DC);
    ClipToClientArea(DC, this);
    Guarded(this, [&] { PaintHeader(DC); });
    RestoreDC(DC, saved);
}

void TekListViewWnd::ekWndProc(TMessage &Message)
{
    if (!SkinData || !SkinData->Skinned(false)) {
        TekEditWnd::ekWndProc(Message);
        return;
    }
    if (Message.Msg == SM_VORNICCMD) {
        const int command = VornicCommand(Message.WParam);
        EditWndProc(Message);
        if (command == EK_REFRESH && Message.LParam == reinterpret_cast<LPARAM>(Manager()) && HeaderHandle)
            RedrawWindow(HeaderHandle, nullptr, nullptr, RDW_INVALIDATE);
        return;
    }
    switch (Message.Msg) {
    case WM_NCPAINT:
        FollowFaceSource();
        break;
    case WM_PAINT:
        TakeSkinColors();
        FollowFaceSource();
        EditWndProc(Message);
        return;
    case WM_HSCROLL:
        if (LOWORD(Message.WParam) == SB_THUMBTRACK) {
            ListViewThumbTrack(CtrlHandle, this, Message.WParam, false);
            return;
        }
        break;
    case WM_VSCROLL:
        if (LOWORD(Message.WParam) == SB_THUMBTRACK)
            ListViewThumbTrack(CtrlHandle, this, Message.WParam, true);
        else
            CallPrevWndProc(Message);
        return;
    default:
        break;
    }
    const bool viewMayChange = Message.Msg == WM_STYLECHANGED || Message.Msg == LVM_SETVIEW;
    const int viewBefore = viewMayChange ? ViewStyle() : -1;
    EditWndProc(Message);
    // A change of view made by the list's owner (its style's view bits, or
    // LVM_SETVIEW): the list lays its items out anew, but parts of the old
    // view's picture stay on the screen (the open dialog's files turned to
    // report view showed in the list view's columns under the new header,
    // without their sizes and types). The whole list, its frame and header
    // included, is painted again.
    if (viewMayChange && !Destroyed && ViewStyle() != viewBefore)
        RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    switch (Message.Msg) {
    case WM_PRINT:
        if (ViewStyle() == 3)
            PrintHeader(reinterpret_cast<HDC>(Message.WParam));
        break;
    case LVM_INSERTITEMA:
        // Items inserted while the list's drawing is held (a batch) leave the
        // bars alone: they are read and painted once, when drawing comes
        // back on (the edit handling's WM_SETREDRAW).
        if (!RedrawHeld())
            UpdateScrolls(this, true);
        break;
    case WM_STYLECHANGED:
    case LVM_ARRANGE:
        UpdateScrolls(this, true);
        break;
    case WM_LBUTTONUP:
        ReleaseOwnCapture(CtrlHandle);
        break;
    case WM_PARENTNOTIFY: {
        const UINT event = LOWORD(Message.WParam);
        if (event != WM_CREATE && event != WM_DESTROY)
            break;
        const HWND child = reinterpret_cast<HWND>(Message.LParam);
        char name[96] = {};
        GetClassNameA(child, name, sizeof(name));
        if (lstrcmpiA(name, WC_HEADERA) != 0)
            break;
        if (event == WM_CREATE)
            HookHeader(child);
        else if (child == HeaderHandle)
            UnhookHeader();
        break;
    }
    default:
        break;
    }
}

void TekListViewWnd::HeaderWndProc(TMessage &Message)
{
    if (!HeaderHandle || ViewStyle() != 3) {
        header_.CallNext(Message);
        return;
    }
    Guarded(this, [&] {
        const bool buttons = (GetWindowLongPtrA(HeaderHandle, GWL_STYLE) & HDS_BUTTONS) != 0;
        switch (Message.Msg) {
        case WM_PAINT:
            PaintHeader(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = 0;
            break;
        case WM_ERASEBKGND:
            Message.Result = 1;
            break;
        case WM_SETFONT:
            // The list gives its header a new font without a repaint, then
            // sizes it to the font: only the strip it grew by was painted
            // again, under the items painted in the old font's height.
            header_.CallNext(Message);
            if (HeaderHandle)
                RedrawWindow(HeaderHandle, nullptr, nullptr, RDW_INVALIDATE);
            break;
        case WM_WINDOWPOSCHANGING:
            if (Ek_WindowVisible(CtrlHandle))
                SendMessageA(CtrlHandle, WM_NCPAINT, 0, 0);
            header_.CallNext(Message);
            break;
        case WM_WINDOWPOSCHANGED: {
            header_.CallNext(Message);
            // The strip after the last column is one skinned item as wide as
            // what is left: a header of another width paints it whole again
            // (the system asks only for the part it grew by, and the old
            // strip's right edge stayed in the new one).
            const auto *pos = reinterpret_cast<const WINDOWPOS *>(Message.LParam);
            if (pos && !(pos->flags & SWP_NOSIZE) && HeaderHandle)
                InvalidateRect(HeaderHandle, nullptr, FALSE);
            break;
        }
        case WM_LBUTTONUP:
            if (buttons && PressedColumn != -1) {
                PressedColumn = -1;
                RedrawWindow(HeaderHandle, nullptr, nullptr, RDW_INVALIDATE);
            }
            header_.CallNext(Message);
            break;
        case WM_LBUTTONDOWN: {
            header_.CallNext(Message);
            if (!buttons || !HeaderHandle)
                break;
            PressedColumn = HeaderItemAt(HeaderHandle, Message.LParam);
            RedrawWindow(HeaderHandle, nullptr, nullptr, RDW_INVALIDATE);
            break;
        }
        case WM_MOUSEMOVE: {
            header_.CallNext(Message);
            if (!buttons || !HeaderHandle)
                break;
            const int item = HeaderItemAt(HeaderHandle, Message.LParam);
            if (!trackingLeave_) {
                TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, HeaderHandle, 0};
                trackingLeave_ = TrackMouseEvent(&tme) != FALSE;
            }
            if (item != HotColumn) {
                HotColumn = item;
                RedrawWindow(HeaderHandle, nullptr, nullptr, RDW_INVALIDATE);
            }
            break;
        }
        case WM_MOUSELEAVE:
            trackingLeave_ = false;
            if (HotColumn != -1) {
                HotColumn = -1;
                RedrawWindow(HeaderHandle, nullptr, nullptr, RDW_INVALIDATE);
            }
            header_.CallNext(Message);
            break;
        default:
            header_.CallNext(Message);
        }
    });
}

void TekListViewWnd::PaintHeader(HDC DC)
{
    if (!HeaderHandle || ViewStyle() != 3)
        return;
    const ekScopes::TPaintScope paint(HeaderHandle);
    HDC dc = DC ? DC : paint.DC();
    if (!dc)
        return;
    const int count = int(SendMessageA(HeaderHandle, HDM_GETITEMCOUNT, 0, 0));
    std::vector<int> order(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    if (count > 0 && (GetWindowLongPtrA(HeaderHandle, GWL_STYLE) & HDS_DRAGDROP))
        SendMessageA(HeaderHandle, HDM_GETORDERARRAY, WPARAM(count), reinterpret_cast<LPARAM>(order.data()));
    int right = 0;
    for (int i = 0; i < count; ++i) {
        const TRect r = GetHeaderColumnRect(i);
        if (r.IsEmpty())
            continue;
        // The item shown at position i: its own title, arrow and state.
        const int item = order[std::size_t(i)] >= 0 && order[std::size_t(i)] < count ? order[std::size_t(i)] : i;
        Guarded(this, [&] { ColumnSkinPaint(r, item, dc); });
        right = std::max<int>(right, r.Right);
    }
    RECT c{};
    if (GetClientRect(HeaderHandle, &c)) {
        const TRect rest(right, 0, c.right, c.bottom);
        if (!rest.IsEmpty())
            Guarded(this, [&] { ColumnSkinPaint(rest, -1, dc); });
    }
}

void TekListViewWnd::ColumnSkinPaint(const TRect &R, int Item, HDC DC)
{
    TsSkinManager *m = Manager();
    if (!m || R.IsEmpty() || !DC)
        return;
    std::unique_ptr<TBitmap> b(CreateBmp24(R.Width(), R.Height()));
    const TRect br(0, 0, R.Width(), R.Height());
    int state = 0;
    if (Item >= 0 && PressedColumn == Item)
        state = 2;
    else if (Item >= 0 && HotColumn == Item)
        state = 1;

    TControl *owner = SkinData ? SkinData->FOwnerControl : nullptr;
    String sectionName;
    const int section = HeaderSection(m, sectionName);
    {
        // The list's colour stands for the parent under the item while it is
        // painted; no colour again afterwards, whatever happens.
        struct TParentColor {
            ~TParentColor() { CtrlParentColor = clFuchsia; }
        } reset;
        if (owner)
            CtrlParentColor = owner->Color();
        PaintItem(section, sectionName, EmptyCI, true, state, br, TPoint(0, 0), b.get(), m);
    }
    if (Item >= 0) {
        const bool enabled = owner ? owner->Enabled() : IsWindowEnabled(CtrlHandle) != FALSE;
        PaintHeaderItemContent(b.get(), CtrlHandle, HeaderHandle, Item, state, section, m, enabled);
    }
    BitBlt(DC, R.Left, R.Top, R.Width(), R.Height(), b->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// ---- TekTreeViewWnd ---------------------------------------------------------------

void TekTreeViewWnd::AfterConstruction()
{
    BarsSetInPaint = true;
    TekEditWnd::AfterConstruction();
}

TekTreeViewWnd::~TekTreeViewWnd()
{
    if (!Destroyed)
        Detach(false);
}

void TekTreeViewWnd::SaveStdParams()
{
    TekEditWnd::SaveStdParams();
    if (CtrlHandle && IsWindow(CtrlHandle)) {
        savedBk_ = COLORREF(SendMessageA(CtrlHandle, TVM_GETBKCOLOR, 0, 0));
        savedText_ = COLORREF(SendMessageA(CtrlHandle, TVM_GETTEXTCOLOR, 0, 0));
        savedNative_ = true;
    }
}

void TekTreeViewWnd::RestoreStdParams()
{
    if (savedNative_ && IsWindow(CtrlHandle)) {
        // −1 (CLR_DEFAULT) gives the tree the system's colours again.
        SendMessageA(CtrlHandle, TVM_SETBKCOLOR, 0, LPARAM(savedBk_));
        SendMessageA(CtrlHandle, TVM_SETTEXTCOLOR, 0, LPARAM(savedText_));
        InvalidateRect(CtrlHandle, nullptr, TRUE);
    }
    TekEditWnd::RestoreStdParams();
}

void TekTreeViewWnd::SetSkinParams()
{
    ParamsSet = true;
    const TsGeneralData *s = SkinData ? SkinData->Section() : nullptr;
    if (!s)
        return;
    if (TControl *owner = SkinData->FOwnerControl)
        if (owner->Font()->Color() != s->HotFontColor[0])
            owner->Font()->SetColor(s->HotFontColor[0]);
    SetWindowColors(*s);
}

void TekTreeViewWnd::SetWindowColors(const TsGeneralData &S)
{
    // Only changes are sent: each makes the tree paint itself whole again.
    auto set = [&](UINT Get, UINT Set, TColor Color) {
        const COLORREF c = COLORREF(ColorToRGB(Color));
        if (COLORREF(SendMessageA(CtrlHandle, Get, 0, 0)) != c)
            SendMessageA(CtrlHandle, Set, 0, LPARAM(c));
    };
    set(TVM_GETBKCOLOR, TVM_SETBKCOLOR, S.HotColor);
    // A tree without a control of ours, a foreign dialog's as well: its text
    // in the section's hot font colour, so that it stays readable on the hot
    // background. A control of ours gives its window its font's colour.
    if (!SkinData->FOwnerControl)
        set(TVM_GETTEXTCOLOR, TVM_SETTEXTCOLOR, S.HotFontColor[0]);
}

void TekTreeViewWnd::ekWndProc(TMessage &Message)
{
    if (!SkinData || !SkinData->Skinned(false)) {
        TekEditWnd::ekWndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_ERASEBKGND: {
        SkinData->FUpdating = SkinData->GetUpdating();
        Message.Result = 0;
        if (SkinData->FUpdating || ScreenEraseSkipped(Message))
            return;
        if (SkinData->BGChanged) {
            InitCtrlData(this);
            PrepareCache(SkinData, CtrlHandle, DlgMode);
        }
        const TsGeneralData *s = SkinData->Section();
        const TColor color = s ? s->HotColor : clWindow;
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        const bool own = !dc;
        if (own)
            dc = GetDC(CtrlHandle);
        RECT c{};
        GetClientRect(CtrlHandle, &c);
        if (dc)
            FillDC(dc, TRect(c), color);
        if (own && dc)
            ReleaseDC(CtrlHandle, dc);
        Message.Result = 1;
        return;
    }
    case WM_PAINT:
    case WM_PRINT:
        // A framework tree gives its window its own Color again as the
        // window is made (after the wrapper took it, on a form that shows
        // already) and whenever its font or colour changes: its rows showed
        // on the system's white in the skin's text colour. The section's
        // colours are set again before the tree paints, unless the control
        // keeps its own.
        if (const TsGeneralData *s = SkinData->Section(); s && !SkinData->CustomColor())
            SetWindowColors(*s);
        EditWndProc(Message);
        return;
    case WM_LBUTTONUP:
        EditWndProc(Message);
        ReleaseOwnCapture(CtrlHandle);
        return;
    default:
        EditWndProc(Message);
    }
}

void RefreshTreeScrolls(TsCommonData *SkinData, std::unique_ptr<TekTreeViewWnd> &ScrollWnd)
{
    RefreshWrapper<TekTreeViewWnd>(SkinData, ScrollWnd, "EDIT");
}
