// sPageControl: the skinned page control, its tab sheets and the tab close
// buttons.
#include "sPageControl.h"
#include <algorithm>
#include <utility>
#include "Forms.h"
#include "TypInfo.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sMessages.h"
#include "sPublished.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sUpDown.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

namespace {

// The up-downs on a skinned page control paint with its manager.
bool PageControlSkin(TWinControl *Parent, TsSkinManager *&Manager)
{
    auto *pc = dynamic_cast<TsPageControl *>(Parent);
    if (!pc)
        return false;
    Manager = pc->SkinData()->GetSkinManager();
    return true;
}
const bool upDownHookSet = (UpDownParentSkin = &PageControlSkin, true);


TRect Intersection(const TRect &A, const TRect &B)
{
    TRect r(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom));
    return r.IsEmpty() ? TRect(0, 0, 0, 0) : r;
}

// Copies the parent's background under R (control coordinates) into Bmp at
// At: from the parent's cached image when it has one, else its colour.
void ParentBackground(TControl *Control, const TCacheInfo &CI, const TRect &R, TBitmap *Bmp, TPoint At)
{
    if (R.IsEmpty())
        return;
    HDC dc = Bmp->Canvas()->Handle();
    if (CI.Ready && CI.Bmp)
        BitBlt(dc, At.X, At.Y, R.Width(), R.Height(), CI.Bmp->Canvas()->Handle(), Control->Left() + CI.X + R.Left,
               Control->Top() + CI.Y + R.Top, SRCCOPY);
    else
        FillDC(dc, TRect(At.X, At.Y, At.X + R.Width(), At.Y + R.Height()),
               Control->Parent() ? Control->Parent()->Color() : clBtnFace);
}

} // namespace

// ---- TsTabBtn -------------------------------------------------------------------------------

TsTabBtn::TsTabBtn(TComponent *AOwner) : TsSpeedButton(AOwner)
{
    SetFlat(true);
    SetCaption("X");
    Font()->SetStyle(TFontStyles{fsBold});
    Font()->SetColor(static_cast<TColor>(0x0000FF));
}

// ---- TsTabSheet -----------------------------------------------------------------------------

TsTabSheet::TsTabSheet(TComponent *AOwner) : TTabSheet(AOwner), skinData_(std::make_unique<TsTabSkinData>()) {}

TsTabSheet::~TsTabSheet()
{
    if (closeBtn_) {
        closeBtn_->Page = nullptr;
        closeBtn_->SetVisible(false);
        closeBtn_ = nullptr;
    }
}

TsPageControl *TsTabSheet::SkinnedControl() const { return dynamic_cast<TsPageControl *>(PageControl()); }

void TsTabSheet::Changed()
{
    if (TsPageControl *pc = SkinnedControl())
        pc->SkinData()->Invalidate();
}

void TsTabSheet::SetTabSkin(const String &Value)
{
    if (tabSkin_ == Value)
        return;
    tabSkin_ = Value;
    Changed();
}

void TsTabSheet::SetButtonSkin(const String &Value)
{
    if (buttonSkin_ == Value)
        return;
    buttonSkin_ = Value;
    Changed();
}

void TsTabSheet::SetUseCloseBtn(bool Value)
{
    if (useCloseBtn_ == Value)
        return;
    useCloseBtn_ = Value;
    Changed();
    if (TsPageControl *pc = SkinnedControl())
        pc->ArrangeButtons();
}

void TsTabSheet::CreateParams(TCreateParams &Params)
{
    TTabSheet::CreateParams(Params);
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

void TsTabSheet::PaintFromPageControl(HDC Given)
{
    TsPageControl *pc = SkinnedControl();
    TsCommonData *sd = pc->SkinData();
    PAINTSTRUCT ps{};
    HDC dc = Given ? Given : BeginPaint(WindowHandle(), &ps);
    if (!dc)
        return;
    // The page control's face is composed first; it tells the sheet when.
    if (sd->BGChanged || sd->GetUpdating() || !sd->FCacheBmp) {
        waitsForParent_ = true;
    } else {
        const int saved = SaveDC(dc);
        CopyWinControlCache(this, sd, TRect(Left(), Top(), Left() + Width(), Top() + Height()),
                            TRect(0, 0, Width(), Height()), dc, false, 0, 0);
        ::PaintControls(dc, this, true, TPoint(0, 0));
        RestoreDC(dc, saved);
    }
    if (!Given) {
        EndPaint(WindowHandle(), &ps);
        if (!waitsForParent_)
            SetParentUpdated(this);
    }
}

void TsTabSheet::WndProc(TMessage &Message)
{
    TsPageControl *pc = SkinnedControl();
    if (!pc || Destroying(this)) {
        TTabSheet::WndProc(Message);
        return;
    }
    const bool skinned = pc->SkinData()->Skinned(true);
    if (Message.Msg == SM_VORNICCMD) {
        switch (VornicCommand(Message.WParam)) {
        case EK_ISSKINNED:
            Message.LParam = 1;
            Message.Result = 1;
            return;
        case EK_GETAPPLICATION:
            Message.Result = reinterpret_cast<LRESULT>(Application);
            return;
        case EK_NEWSKIN:
        case EK_REMOVESKIN:
        case EK_REFRESH:
            if (VornicCommand(Message.WParam) != EK_NEWSKIN && HandleAllocated() && Visible())
                Invalidate();
            RelaySkinNews(this, Message);
            return;
        case EK_GETCACHE:
            if (!skinned)
                break;
            SendAMessage(pc, EK_GETCACHE);
            GlobalCacheInfo.X += Left();
            GlobalCacheInfo.Y += Top();
            return;
        case EK_ISUPDATING:
            if (!skinned)
                break;
            Message.LParam = Message.Result = GetBoolMsg(pc, EK_ISUPDATING) ? 1 : 0;
            return;
        case EK_ISTEXTURED:
            // The sheet shows the page control's face: textured as it is.
            if (!skinned)
                break;
            Message.LParam = Message.Result = GetBoolMsg(pc, EK_ISTEXTURED) ? 1 : 0;
            return;
        case EK_GETBGCOLOR:
            // The colour behind the sheet's children is the page's.
            if (!skinned)
                break;
            SendAMessage(pc, EK_GETBGCOLOR, 0);
            return;
        case EK_PARENTUPDATED:
            if (waitsForParent_ && skinned) {
                waitsForParent_ = false;
                RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            }
            return;
        default:
            break;
        }
    }
    if (skinned && Showing()) {
        switch (Message.Msg) {
        case WM_PAINT:
            PaintFromPageControl(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = 0;
            return;
        case WM_PRINT:
        case WM_PRINTCLIENT:
            PaintFromPageControl(reinterpret_cast<HDC>(Message.WParam));
            return;
        case WM_ERASEBKGND:
            Message.Result = 1;
            return;
        default:
            break;
        }
    }
    TTabSheet::WndProc(Message);
}

// ---- TsPageControl: construction and settings -------------------------------------------------

TsPageControl::TsPageControl(TComponent *AOwner) : Inherited(AOwner, 141)
{
    scroller_.OnScrolled = TNotifyEvent(this, &TsPageControl::Scrolled);
}

TsPageControl::~TsPageControl()
{
    // Freeing the buttons changes the control's children: nothing is
    // arranged again from here on.
    arranging_ = true;
    scroller_.Free();
    inClose_ = false;
    FreeButtons();
    for (TsTabBtn *b : retired_)
        delete b;
    retired_.clear();
}

void TsPageControl::Loaded()
{
    Inherited::Loaded();
    UpdateBtnData();
    UpdatePadding();
    CheckUpDown();
    ArrangeButtons();
}

void TsPageControl::SetShowCloseBtns(bool Value)
{
    if (showCloseBtns_ == Value)
        return;
    showCloseBtns_ = Value;
    if (Value)
        UpdateBtnData();
    UpdatePadding();
    ArrangeButtons();
    if (SkinData()->Skinned())
        SkinData()->Invalidate();
}

void TsPageControl::SetCloseBtnSkin(const String &Value)
{
    if (closeBtnSkin_ == Value)
        return;
    closeBtnSkin_ = Value;
    UpdateBtnData();
    SkinData()->Invalidate();
}

TsTabSheet *TsPageControl::SkinSheet(int PageIndex) const
{
    return PageIndex >= 0 && PageIndex < PageCount() ? dynamic_cast<TsTabSheet *>(Pages(PageIndex)) : nullptr;
}

bool TsPageControl::UsesCloseBtn(const TsTabSheet *Sheet) const
{
    return showCloseBtns_ && Sheet && Sheet->UseCloseBtn() && closeBtnIndex_ >= 0;
}

String TsPageControl::ScrollerSkin() const
{
    const TsSkinManager *m = SkinData()->GetSkinManager();
    return m && m->GetSkinIndex("UPDOWNBTN") >= 0 ? String("UPDOWNBTN") : String("BUTTON");
}

// ---- geometry

TRect TsPageControl::SkinTabRect(int TabIndex, bool Active)
{
    if (TabIndex < 0 || TabIndex >= Tabs()->Count() || !ActivePage())
        return TRect(0, 0, 0, 0);
    return SkinTabAdjust(TabRect(TabIndex), Style(), TabPosition(), Active, false);
}

TRect TsPageControl::TabsRect()
{
    return TabAreas(ClientRect(), DisplayRect(), TabPosition(), Tabs()->Count() > 0).Tabs;
}

TRect TsPageControl::PageRect()
{
    return TabAreas(ClientRect(), DisplayRect(), TabPosition(), Tabs()->Count() > 0).Page;
}

String TsPageControl::PageSection() const
{
    const String &section = SkinData()->SkinSection();
    if (section != "PAGECONTROL")
        return section;
    static const char *const names[] = {"PAGECONTROL", "PAGECONTROLBOTTOM", "PAGECONTROLLEFT", "PAGECONTROLRIGHT"};
    return names[TabPosition()];
}

int TsPageControl::VisibleTabsCount() const
{
    int n = 0;
    for (int i = 0; i < PageCount(); ++i)
        if (Pages(i)->TabVisible())
            ++n;
    return n;
}

int TsPageControl::GetTabUnderMouse(TPoint P)
{
    for (int i = 0; i < PageCount(); ++i) {
        TTabSheet *page = Pages(i);
        if (page->TabVisible() && SkinTabRect(page->TabIndex(), false).Contains(P))
            return i;
    }
    return -1;
}

int TsPageControl::TabRow(int TabIndex)
{
    const int rows = RowCount();
    if (rows <= 1)
        return 1;
    const TRect t = TabRect(TabIndex);
    const TRect tr = TabsRect();
    const int w = std::max<int>(1, t.Width());
    const int h = std::max<int>(1, t.Height());
    switch (TabPosition()) {
    case tpTop:
        return (t.Bottom + h / 2) / h;
    case tpLeft:
        return (t.Right + w / 2) / w;
    case tpBottom:
        return rows - ((t.Bottom - tr.Top + h / 2) / h) + 1;
    case tpRight:
    default:
        return rows - ((t.Right - tr.Left + w / 2) / w) + 1;
    }
}

TRect TsPageControl::BtnRect(int PageIndex)
{
    TsTabSheet *sheet = SkinSheet(PageIndex);
    if (!SkinData()->Skinned(true) || !UsesCloseBtn(sheet) || !sheet->TabVisible())
        return TRect(0, 0, 0, 0);
    const TRect r = SkinTabRect(sheet->TabIndex(), sheet == ActivePage());
    if (r.IsEmpty())
        return r;
    return TRect(r.Right - closeBtnWidth_ - 1, r.Top + 1, r.Right - 1, r.Top + closeBtnHeight_ + 1);
}

// ---- painting

std::unique_ptr<TBitmap> TsPageControl::ComposeTab(int PageIndex, int TabState, int BtnState, TRect &Where)
{
    TsTabSheet *sheet = SkinSheet(PageIndex);
    TTabSheet *page = PageIndex >= 0 && PageIndex < PageCount() ? Pages(PageIndex) : nullptr;
    if (!page || !page->TabVisible() || page->TabIndex() < 0)
        return nullptr;
    TsCommonData *sd = SkinData();
    TsSkinManager *m = sd->GetSkinManager();
    TBitmap *cache = sd->FCacheBmp.get();
    if (!m || !cache)
        return nullptr;
    const int tabIndex = page->TabIndex();
    const bool active = page == ActivePage();
    if (active)
        TabState = 2;
    else if (TabState == 2)
        TabState = 1;
    const TRect r = SkinTabRect(tabIndex, active);
    if (r.IsEmpty() || (TabState == 1 && r.Left < 0))
        return nullptr;
    Where = r;
    std::unique_ptr<TBitmap> bmp(CreateBmp24(r.Width(), r.Height()));
    TCanvas *canvas = bmp->Canvas();
    BitBlt(canvas->Handle(), 0, 0, r.Width(), r.Height(), cache->Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
    if (active) {
        // The selected tab stands over the parent's background, not over
        // the strip and its neighbours.
        const TRect under = Intersection(TabRect(tabIndex), TabsRect());
        ParentBackground(this, GetParentCache(sd), under, bmp.get(), TPoint(under.Left - r.Left, under.Top - r.Top));
    }
    const TTabSection section = ChooseTabSection(m, Style(), TabPosition(), sheet ? sheet->TabSkin() : String());
    PaintTabBackground(section, m, MakeCacheInfo(bmp.get()), TabState, bmp.get(), TPoint(0, 0));

    const TRect local(0, 0, r.Width(), r.Height());
    if (OwnerDraw()) {
        if (OnDrawTab.Assigned()) {
            // Control coordinates land in the tab's bitmap.
            TCanvas *own = Canvas();
            HDC before = own->Handle();
            HDC dc = canvas->Handle();
            POINT origin;
            SetWindowOrgEx(dc, r.Left, r.Top, &origin);
            own->SetHandle(dc);
            try {
                OnDrawTab(this, tabIndex, r, TabState != 0);
            } catch (...) {
                own->SetHandle(before);
                SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
                throw;
            }
            own->SetHandle(before);
            SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
        }
    } else {
        TTabContent content;
        content.Canvas = canvas;
        content.R = local;
        // The caption and image keep clear of the close button: beside it
        // on top and bottom tabs, below it on side tabs (the button sits in
        // the tab's top-right corner whatever the position).
        if (UsesCloseBtn(sheet)) {
            if (TabPosition() == tpTop || TabPosition() == tpBottom)
                content.R.Right -= closeBtnWidth_ + 2;
            else
                content.R.Top += closeBtnHeight_ + 2;
        }
        content.Caption = page->Caption();
        content.ImageIndex = GetImageIndex(tabIndex);
        content.Images = Images();
        content.Position = TabPosition();
        content.State = TabState;
        content.Active = active;
        content.Enabled = Enabled();
        content.Focused = Focused();
        content.SectionIndex = section.Index >= 0 ? section.Index : sd->SkinIndex;
        content.Manager = m;
        content.Font = Font();
        DrawTabContent(content);
    }
    if (UsesCloseBtn(sheet))
        PaintButton(bmp.get(),
                    TRect(r.Width() - closeBtnWidth_ - 1, 1, r.Width() - 1, closeBtnHeight_ + 1), BtnState);
    return bmp;
}

void TsPageControl::PaintButton(TBitmap *Tab, const TRect &R, int State)
{
    TsSkinManager *m = SkinData()->GetSkinManager();
    if (!m || closeBtnIndex_ < 0 || R.IsEmpty())
        return;
    if (closeBtnSkin_.empty() || !m->IsValidSkinIndex(closeBtnIndex_)) {
        if (m->IsValidImgIndex(closeBtnIndex_))
            DrawSkinGlyph(Tab, TPoint(R.Left, R.Top), State, 1, m->Masks[static_cast<size_t>(closeBtnIndex_)]);
        return;
    }
    std::unique_ptr<TBitmap> btn(CreateBmp24(R.Width(), R.Height()));
    TCanvas *c = btn->Canvas();
    BitBlt(c->Handle(), 0, 0, R.Width(), R.Height(), Tab->Canvas()->Handle(), R.Left, R.Top, SRCCOPY);
    PaintItem(closeBtnIndex_, closeBtnSkin_, MakeCacheInfo(btn.get()), true, State, TRect(0, 0, R.Width(), R.Height()),
              TPoint(0, 0), btn.get(), m, -1, -1);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetStyle(TFontStyles{fsBold});
    c->Font()->SetColor(static_cast<TColor>(0x0000FF));
    const TSize t = c->TextExtent("X");
    const int shift = State == 2 ? 1 : 0;
    c->TextOut((R.Width() - t.cx) / 2 + shift, (R.Height() - t.cy) / 2 + shift, "X");
    BitBlt(Tab->Canvas()->Handle(), R.Left, R.Top, R.Width(), R.Height(), c->Handle(), 0, 0, SRCCOPY);
}

void TsPageControl::DrawSkinTabs(const TCacheInfo &CI)
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    const TRect tr = TabsRect();
    ParentBackground(this, CI, tr, cache, TPoint(tr.Left, tr.Top));
    HDC dc = cache->Canvas()->Handle();
    const TRect page = PageRect();
    const int rows = std::max(1, RowCount());
    // From the outer row in, so that nearer rows overlap farther ones; the
    // selected tab follows the page frame.
    for (int row = 1; row <= rows; ++row) {
        for (int i = 0; i < PageCount(); ++i) {
            TTabSheet *p = Pages(i);
            if (!p->TabVisible() || p == ActivePage() || p->TabIndex() < 0 || TabRow(p->TabIndex()) != row)
                continue;
            TRect r;
            std::unique_ptr<TBitmap> tab = ComposeTab(i, 0, 0, r);
            if (!tab)
                continue;
            ExcludeClipRect(dc, page.Left, page.Top, page.Right, page.Bottom);
            BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), tab->Canvas()->Handle(), 0, 0, SRCCOPY);
            SelectClipRgn(dc, nullptr);
        }
    }
}

void TsPageControl::PaintFace(const TCacheInfo &CI)
{
    TsCommonData *sd = SkinData();
    TsSkinManager *m = sd->GetSkinManager();
    TBitmap *cache = sd->FCacheBmp.get();
    stripStale_ = false;
    pageBand_.reset();
    if (!m || !cache)
        return;
    if (Tabs()->Count() > 0)
        DrawSkinTabs(CI);
    String section = PageSection();
    int index = m->GetSkinIndex(section);
    if (index < 0) {
        section = sd->SkinSection();
        index = sd->SkinIndex;
    }
    const TRect page = PageRect();
    PaintItem(index, section, CI, false, 0, page, TPoint(Left() + page.Left, Top() + page.Top), cache, m);
    // The page frame's band under the strip is kept: a change of the tabs
    // alone puts it back instead of painting the whole frame again.
    const TRect band = PageBand(page);
    if (!band.IsEmpty()) {
        pageBand_.reset(CreateBmp24(band.Width(), band.Height()));
        BitBlt(pageBand_->Canvas()->Handle(), 0, 0, band.Width(), band.Height(), cache->Canvas()->Handle(), band.Left,
               band.Top, SRCCOPY);
        bandRect_ = band;
        bandPage_ = page;
        bandPosition_ = TabPosition();
    }
    PaintOverPage();
}

void TsPageControl::PaintOverPage()
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    // The close buttons of the other tabs lie over the page border where
    // the tab reaches under it.
    for (int i = 0; i < PageCount(); ++i)
        if (Pages(i) != ActivePage())
            PaintButton(cache, BtnRect(i), 0);
    if (Tabs()->Count() > 0 && ActivePage()) {
        TRect r;
        std::unique_ptr<TBitmap> tab = ComposeTab(ActivePageIndex(), 2, 0, r);
        if (tab)
            BitBlt(cache->Canvas()->Handle(), r.Left, r.Top, r.Width(), r.Height(), tab->Canvas()->Handle(), 0, 0,
                   SRCCOPY);
    }
}

TRect TsPageControl::PageBand(const TRect &Page) const
{
    if (Page.IsEmpty() || Tabs()->Count() == 0)
        return TRect(0, 0, 0, 0);
    // The selected tab grows a few pixels over the page border; a close
    // button may reach its own size further.
    const int depth = 8 + std::max(closeBtnWidth_, closeBtnHeight_);
    TRect band = Page;
    switch (TabPosition()) {
    case tpTop:
        band.Bottom = std::min<LONG>(Page.Bottom, Page.Top + depth);
        break;
    case tpBottom:
        band.Top = std::max<LONG>(Page.Top, Page.Bottom - depth);
        break;
    case tpLeft:
        band.Right = std::min<LONG>(Page.Right, Page.Left + depth);
        break;
    case tpRight:
        band.Left = std::max<LONG>(Page.Left, Page.Right - depth);
        break;
    }
    return band;
}

bool TsPageControl::RebuildStrip()
{
    TsCommonData *sd = SkinData();
    TBitmap *cache = sd->FCacheBmp.get();
    if (!cache || !pageBand_ || !sd->GetSkinManager() || cache->Width() != Width() || cache->Height() != Height() ||
        TabPosition() != bandPosition_ || PageRect() != bandPage_)
        return false;
    const TCacheInfo ci = GetParentCache(sd);
    {
        painted_detail::TParentColors colors(sd, ci);
        if (Tabs()->Count() > 0)
            DrawSkinTabs(ci);
        BitBlt(cache->Canvas()->Handle(), bandRect_.Left, bandRect_.Top, bandRect_.Width(), bandRect_.Height(),
               pageBand_->Canvas()->Handle(), 0, 0, SRCCOPY);
        PaintOverPage();
    }
    stripStale_ = false;
    return true;
}

bool TsPageControl::CacheStale()
{
    if (Inherited::CacheStale())
        return true;
    if (!stripStale_ || SkinData()->ForceRepaint)
        return false;
    if (RebuildStrip())
        return false;
    // The whole face is built again: the whole window shows it.
    if (HandleAllocated())
        InvalidateRect(WindowHandle(), nullptr, FALSE);
    return true;
}

void TsPageControl::InvalidateTabs()
{
    TsCommonData *sd = SkinData();
    if (!HandleAllocated() || Loading(this) || Destroying(this))
        return;
    if (sd->BGChanged || !pageBand_ || TabPosition() != bandPosition_ || PageRect() != bandPage_) {
        sd->Invalidate();
        return;
    }
    stripStale_ = true;
    const TRect tabs = TabsRect();
    const RECT r{std::min(tabs.Left, bandRect_.Left), std::min(tabs.Top, bandRect_.Top),
                 std::max(tabs.Right, bandRect_.Right), std::max(tabs.Bottom, bandRect_.Bottom)};
    InvalidateRect(WindowHandle(), &r, FALSE);
}

void TsPageControl::RepaintTabs()
{
    InvalidateTabs();
    if (HandleAllocated())
        UpdateWindow(WindowHandle());
}

void TsPageControl::PaintTabOn(HDC DC, int PageIndex, int TabState, int BtnState)
{
    TRect r;
    std::unique_ptr<TBitmap> tab = ComposeTab(PageIndex, TabState, BtnState, r);
    if (!tab)
        return;
    TSavedDC saved(DC);
    HDC src = tab->Canvas()->Handle();
    if (Pages(PageIndex) == ActivePage()) {
        BitBlt(DC, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, SRCCOPY);
        return;
    }
    // A tab in the strip stays behind the selected tab and the page; its
    // close button shows whole.
    if (ActivePage()) {
        const TRect a = SkinTabRect(ActivePage()->TabIndex(), true);
        ExcludeClipRect(DC, a.Left, a.Top, a.Right, a.Bottom);
    }
    if (TsUpDown *u = Scroller())
        ExcludeClipRect(DC, u->Left(), u->Top(), u->Left() + u->Width(), u->Top() + u->Height());
    const TRect btn = BtnRect(PageIndex);
    if (!btn.IsEmpty())
        BitBlt(DC, btn.Left, btn.Top, btn.Width(), btn.Height(), src, btn.Left - r.Left, btn.Top - r.Top, SRCCOPY);
    const TRect page = PageRect();
    ExcludeClipRect(DC, page.Left, page.Top, page.Right, page.Bottom);
    BitBlt(DC, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, SRCCOPY);
}

void TsPageControl::RepaintTab(int PageIndex, int TabState, int BtnState)
{
    if (!HandleAllocated() || !IsWindowVisible(WindowHandle()) || SkinData()->BGChanged)
        return;
    TWindowDC dc(WindowHandle());
    if (dc.Handle())
        PaintTabOn(dc.Handle(), PageIndex, TabState, BtnState);
}

void TsPageControl::CopyFace(HDC DC, const TFacePaint &Paint)
{
    Inherited::CopyFace(DC, Paint);
    // The native control repaints a tab under the mouse: it stays hot.
    if (hotTab_ >= 0 && hotTab_ < PageCount())
        PaintTabOn(DC, hotTab_, hotTabState_, hotBtnState_);
}

// ---- the mouse: hot tabs and close buttons

bool TsPageControl::MouseMove(TPoint P)
{
    const bool tracking = HotTrack() || Style() != tsTabs;
    const bool buttons = showCloseBtns_ && closeBtnIndex_ >= 0;
    if (!tracking && !buttons)
        return false;
    const int active = ActivePageIndex();
    int page = -1, tabState = 0, btnState = 0;
    if (TabsRect().Contains(P) || (active >= 0 && BtnRect(active).Contains(P))) {
        const int t = GetTabUnderMouse(P);
        if (t >= 0) {
            btnState = buttons && BtnRect(t).Contains(P) ? (pressedBtn_ == t ? 2 : 1) : 0;
            if (t == active) {
                if (buttons) {
                    page = t;
                    tabState = 2;
                }
            } else {
                page = t;
                tabState = tracking ? 1 : 0;
            }
        }
    }
    if (page == hotTab_ && tabState == hotTabState_ && btnState == hotBtnState_)
        return false;
    const int old = hotTab_;
    hotTab_ = page;
    hotTabState_ = tabState;
    hotBtnState_ = btnState;
    if (old >= 0 && old != page && old < PageCount())
        RepaintTab(old, old == active ? 2 : 0, 0);
    if (page >= 0)
        RepaintTab(page, tabState, btnState);
    return false;
}

void TsPageControl::MouseLeft()
{
    pressedBtn_ = -1;
    const int old = hotTab_;
    hotTab_ = -1;
    hotTabState_ = hotBtnState_ = 0;
    if (old >= 0 && old < PageCount())
        RepaintTab(old, old == ActivePageIndex() ? 2 : 0, 0);
}

bool TsPageControl::MouseButton(TPoint P, bool Down)
{
    if (!showCloseBtns_ || closeBtnIndex_ < 0 || Designing(this))
        return false;
    int match = -1;
    for (int i = 0; i < PageCount() && match < 0; ++i)
        if (BtnRect(i).Contains(P))
            match = i;
    if (match < 0) {
        if (!Down)
            pressedBtn_ = -1;
        return false;
    }
    const int tabState = match == ActivePageIndex() ? 2 : 1;
    if (Down) {
        pressedBtn_ = match;
        hotTab_ = match;
        hotTabState_ = tabState;
        hotBtnState_ = 2;
        RepaintTab(match, tabState, 2);
        return true;
    }
    // A release closes only the button that the press went down on.
    const bool closes = pressedBtn_ == match;
    pressedBtn_ = -1;
    RepaintTab(match, tabState, 1);
    if (closes)
        ClosePage(SkinSheet(match));
    return true;
}

void TsPageControl::ClosePage(TsTabSheet *Page)
{
    if (!Page)
        return;
    bool canClose = true;
    TekCloseAction action = ekaFree;
    OnCloseBtnClick(this, Page->TabIndex(), canClose, action);
    if (!canClose)
        return;
    hotTab_ = -1;
    hotTabState_ = hotBtnState_ = 0;
    pressedBtn_ = -1;
    if (action == ekaFree)
        delete Page;
    else
        Page->SetTabVisible(false);
    SkinData()->BGChanged = true;
    if (HandleAllocated())
        RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- close buttons

void TsPageControl::UpdateBtnData()
{
    closeBtnIndex_ = -1;
    closeBtnWidth_ = closeBtnHeight_ = 0;
    const TsSkinManager *m = SkinData()->GetSkinManager();
    if (!m || !m->SkinData->Active)
        return;
    if (!closeBtnSkin_.empty()) {
        const int index = m->GetSkinIndex(closeBtnSkin_);
        if (index >= 0) {
            closeBtnIndex_ = index;
            closeBtnWidth_ = closeBtnHeight_ = 15;
            return;
        }
    }
    int mask = m->GetMaskIndex(m->GlobalInfoIndex, "GLOBALINFO", "SICONCLOSE");
    if (!m->IsValidImgIndex(mask))
        mask = m->GetMaskIndex(m->GlobalInfoIndex, "GLOBALINFO", "BICONCLOSE");
    if (!m->IsValidImgIndex(mask))
        return;
    const TsMaskData &glyph = m->Masks[static_cast<size_t>(mask)];
    // A glyph without a size paints no button.
    const int w = glyph.R.Width() / std::max(1, glyph.ImageCount);
    const int h = glyph.R.Height() / (glyph.MaskType + 1);
    if (w <= 0 || h <= 0)
        return;
    closeBtnIndex_ = mask;
    closeBtnWidth_ = w;
    closeBtnHeight_ = h;
}

void TsPageControl::UpdatePadding()
{
    if (!HandleAllocated() || Destroying(this))
        return;
    // Every tab grows along the strip by its close button, so that the
    // caption finds the room it had beside it (side tabs: below it).
    const bool buttons = SkinData()->Skinned(true) && showCloseBtns_ && closeBtnIndex_ >= 0;
    const bool across = TabPosition() == tpTop || TabPosition() == tpBottom;
    const int extra = buttons ? (across ? closeBtnWidth_ : closeBtnHeight_) + 2 : 0;
    if (extra == paddingExtra_)
        return;
    paddingExtra_ = extra;
    // The tabs grow by the close button (6 and 3 pixels are the native padding).
    HWND wnd = WindowHandle();
    SendMessageA(wnd, TCM_SETPADDING, 0, MAKELPARAM(6 + (extra + 1) / 2, 3));
    SendMessageA(wnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(), Height()));
    SkinData()->BGChanged = true;
    Invalidate();
}

void TsPageControl::FreeButtons()
{
    for (int i = 0; i < PageCount(); ++i)
        if (TsTabSheet *s = SkinSheet(i))
            s->closeBtn_ = nullptr;
    std::vector<TsTabBtn *> buttons;
    buttons.swap(buttons_);
    for (TsTabBtn *b : buttons) {
        if (inClose_) {
            // Not inside the click of one of them: freed at the next arrangement.
            b->SetVisible(false);
            b->Page = nullptr;
            retired_.push_back(b);
        } else {
            delete b;
        }
    }
}

void TsPageControl::ArrangeButtons()
{
    // Placing a button tells the control its children changed, which would
    // arrange the buttons again.
    if (Loading(this) || Destroying(this) || arranging_)
        return;
    arranging_ = true;
    struct TDone {
        bool &Flag;
        ~TDone() { Flag = false; }
    } done{arranging_};
    if (!inClose_) {
        for (TsTabBtn *b : retired_)
            delete b;
        retired_.clear();
    }
    if (!showCloseBtns_ || SkinData()->Skinned(true) || !HandleAllocated()) {
        FreeButtons();
        return;
    }
    std::vector<TsTabBtn *> kept;
    for (int i = 0; i < PageCount(); ++i) {
        TsTabSheet *sheet = SkinSheet(i);
        if (!sheet)
            continue;
        // A sheet whose tab is hidden, or that wants no button, has none.
        if (!sheet->TabVisible() || !sheet->UseCloseBtn() || sheet->TabIndex() < 0) {
            sheet->closeBtn_ = nullptr;
            continue;
        }
        TsTabBtn *btn = sheet->closeBtn_;
        if (!btn) {
            btn = new TsTabBtn(this);
            btn->SetVisible(false);
            btn->SetBounds(0, 0, 15, 15);
            btn->OnClick = TNotifyEvent(this, &TsPageControl::CloseClick);
            btn->Page = sheet;
            sheet->closeBtn_ = btn;
            buttons_.push_back(btn);
            btn->SetParent(this);
        }
        const TRect r = TabRect(sheet->TabIndex());
        const int left = TabPosition() == tpLeft ? r.Left + 1 : r.Right - btn->Width() - 1;
        btn->SetBounds(left, r.Top + 1, btn->Width(), btn->Height());
        btn->SetVisible(true);
        btn->BringToFront();
        if (std::find(kept.begin(), kept.end(), btn) == kept.end())
            kept.push_back(btn);
    }
    for (TsTabBtn *b : buttons_)
        if (std::find(kept.begin(), kept.end(), b) == kept.end()) {
            if (inClose_) {
                b->SetVisible(false);
                b->Page = nullptr;
                retired_.push_back(b);
            } else {
                delete b;
            }
        }
    buttons_ = std::move(kept);
}

void TsPageControl::CloseClick(TObject *Sender)
{
    auto *btn = dynamic_cast<TsTabBtn *>(Sender);
    if (!btn || !btn->Page)
        return;
    inClose_ = true;
    try {
        ClosePage(btn->Page);
        ArrangeButtons();
    } catch (...) {
        inClose_ = false;
        throw;
    }
    inClose_ = false;
}

// ---- messages

void TsPageControl::SetActivePage(TTabSheet *Page)
{
    const TTabSheet *before = ActivePage();
    Inherited::SetActivePage(Page);
    if (before == ActivePage() || !SkinData()->Skinned(true))
        return;
    hotTab_ = -1;
    hotTabState_ = hotBtnState_ = 0;
    scroller_.Update();
    // The tabs changed, the page frame did not.
    InvalidateTabs();
}

// ---- the page-change fade

int TsPageControl::PageFadeTime() const
{
    if (ow || Designing(this) || !HandleAllocated() || !IsWindowVisible(WindowHandle()) ||
        !SkinData()->Skinned(true))
        return 0;
    TsSkinManager *m = SkinData()->GetSkinManager();
    if (!m)
        return 0;
    const TekPageChange *fade = m->AnimEffects()->PageChange();
    // A fade without frames would only cover the control with a snapshot
    // window until the new face is ready: the page changes at once instead.
    return fade->Active() && fade->Time() / 8 > 0 ? fade->Time() : 0;
}

void TsPageControl::DropPageFade()
{
    pageFade_ = 0;
    delete ow;
    ekSrcBmp.reset();
    if (HandleAllocated())
        SendMessageA(WindowHandle(), WM_SETREDRAW, 1, 0);
}

LRESULT TsPageControl::SelChanging()
{
    // The snapshot shows the old face while the control draws nothing.
    pageFade_ = PageFadeTime();
    if (pageFade_)
        PrepareForAnimation(this);
    if (!ow)
        pageFade_ = 0;
    scroller_.Update();
    LRESULT refused = 1;
    try {
        refused = Inherited::SelChanging();
    } catch (...) {
        if (pageFade_)
            DropPageFade();
        throw;
    }
    if (refused && pageFade_) {
        DropPageFade();
        // The tab under the mouse is found again.
        SendMessageA(WindowHandle(), WM_MOUSEMOVE, 0, 0);
    }
    return refused;
}

void TsPageControl::SelChanged()
{
    const int fade = std::exchange(pageFade_, 0);
    try {
        Inherited::SelChanged();
        scroller_.Update();
    } catch (...) {
        if (fade && ow)
            DropPageFade();
        throw;
    }
    if (!fade || !ow || !HandleAllocated())
        return;
    // The new face, the new sheet's included, fades in over the snapshot;
    // then the windows draw it themselves.
    AnimShowControl(this, fade);
    RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TsPageControl::TabsChanged()
{
    Inherited::TabsChanged();
    if (Destroying(this))
        return;
    if (SkinData()->Skinned(true)) {
        CheckUpDown();
        if (HandleAllocated())
            SkinData()->Invalidate();
    }
    ArrangeButtons();
}

void TsPageControl::SkinChanged(int Command)
{
    switch (Command) {
    case EK_REMOVESKIN:
        hotTab_ = -1;
        UpdatePadding();
        if (scroller_.Release() && HandleAllocated() && !Loading(this))
            RecreateWnd();
        ArrangeButtons();
        break;
    default:
        UpdateBtnData();
        UpdatePadding();
        CheckUpDown();
        ArrangeButtons();
        break;
    }
}

void TsPageControl::Scrolled(TObject *) { InvalidateTabs(); }

bool TsPageControl::SkinnedWndProc(TMessage &Message)
{
    const TPoint at(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        if (!Designing(this))
            MouseMove(at);
        return Inherited::SkinnedWndProc(Message);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        // A second quick click on a close button is a press of its own.
        if (MouseButton(at, Message.Msg != WM_LBUTTONUP))
            return true;
        return Inherited::SkinnedWndProc(Message);
    case CM_MOUSELEAVE:
        if (OwnMouseMessage(Message))
            MouseLeft();
        return Inherited::SkinnedWndProc(Message);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The face stays as it is (the shared handling marks it stale); the
        // focus frame of the selected tab follows (SkinnedFollowUp).
        staleBeforeFocus_ = SkinData()->BGChanged;
        return Inherited::SkinnedWndProc(Message);
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

void TsPageControl::SkinnedFollowUp(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_SIZE:
        if (!Loading(this)) {
            SkinData()->BGChanged = true;
            CheckUpDown();
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus frame lies on the selected tab.
        SkinData()->BGChanged = staleBeforeFocus_;
        InvalidateTabs();
        break;
    case WM_HSCROLL:
    case CM_FONTCHANGED:
        SkinData()->Invalidate();
        break;
    case CM_CONTROLLISTCHANGE:
        CheckUpDown();
        break;
    default:
        Inherited::SkinnedFollowUp(Message);
        break;
    }
}

void TsPageControl::WndProc(TMessage &Message)
{
    // Over a tab the hint is its page's, shown by the mouse.
    if (Message.Msg == CM_HINTSHOW && Message.LParam) {
        auto *info = reinterpret_cast<THintInfo *>(Message.LParam);
        const int page = GetTabUnderMouse(info->CursorPos);
        if (page >= 0) {
            const TPoint at = ClientToScreen(info->CursorPos);
            info->HintPos = TPoint(at.X + GetSystemMetrics(SM_CXCURSOR) / 2, at.Y + GetSystemMetrics(SM_CYCURSOR) / 2);
            info->HintStr = Pages(page)->Hint();
            Message.Result = 0;
            return;
        }
    }
    Inherited::WndProc(Message);
    if (SkinData()->Skinned(true) || !showCloseBtns_)
        return;
    switch (Message.Msg) {
    case WM_SIZE:
    case CM_CONTROLLISTCHANGE:
    case WM_WINDOWPOSCHANGED:
        ArrangeButtons();
        break;
    default:
        break;
    }
}

// ---- Published properties ---------------------------------------------------------------

namespace {
const auto enumCloseAction = RegisterEnum<TekCloseAction>("TekCloseAction", {"ekaHide", "ekaFree"});

const auto registeredTabSkinData = RegisterClassInfo<TsTabSkinData, TPersistent>("TsTabSkinData")
    .Bool("CustomColor", &TsTabSkinData::CustomColor, &TsTabSkinData::SetCustomColor, false)
    .Bool("CustomFont", &TsTabSkinData::CustomFont, &TsTabSkinData::SetCustomFont, false)
    .String("SkinSection", &TsTabSkinData::SkinSection, &TsTabSkinData::SetSkinSection);

const auto registeredTabBtn = RegisterClassInfo<TsTabBtn, TsSpeedButton>("TsTabBtn");

const auto registeredTabSheet = RegisterClassInfo<TsTabSheet, TTabSheet>("TsTabSheet")
    .Object("SkinData", &TsTabSheet::SkinData, nullptr)
    .String("ButtonSkin", &TsTabSheet::ButtonSkin, &TsTabSheet::SetButtonSkin)
    .String("TabSkin", &TsTabSheet::TabSkin, &TsTabSheet::SetTabSkin)
    .Bool("UseCloseBtn", &TsTabSheet::UseCloseBtn, &TsTabSheet::SetUseCloseBtn, true);

const auto registeredPageControl =
    RegisterSkinnedClass<TsPageControl, TPageControl, spSkinData | spAnimatEvents>("TsPageControl")
        .String("CloseBtnSkin", &TsPageControl::CloseBtnSkin, &TsPageControl::SetCloseBtnSkin)
        .Bool("ShowCloseBtns", &TsPageControl::ShowCloseBtns, &TsPageControl::SetShowCloseBtns, false)
        .Event("OnCloseBtnClick", &TsPageControl::OnCloseBtnClick);
} // namespace
