// sPageControl: painting the skinned page control: each tab composed from its
// section over the parent's background, the tab strip, the face and the band
// over the page, and the repaint of single tabs.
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

// Rectangles that do not meet would give a negative width or height; they come back as an all-zero
// rectangle instead.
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
    // R is relative to the control, while the parent's image needs the control's position and the
    // cache offset added: Left 10, CI.X 0 and R.Left 5 read from x 15.
    if (CI.Ready && CI.Bmp)
        BitBlt(dc, At.X, At.Y, R.Width(), R.Height(), CI.Bmp->Canvas()->Handle(), Control->Left() + CI.X + R.Left,
               Control->Top() + CI.Y + R.Top, SRCCOPY);
    else
        FillDC(dc, TRect(At.X, At.Y, At.X + R.Width(), At.Y + R.Height()),
               Control->Parent() ? Control->Parent()->Color() : clBtnFace);
}

} // namespace

// ---- painting

std::unique_ptr<TBitmap> TsPageControl::ComposeTab(int PageIndex, int TabState, int BtnState, TRect &Where)
{
    // Builds one tab off screen and returns it with its place in the control in Where. A null
    // result means there is nothing to draw, and Where is then left unset, so callers test the
    // bitmap first.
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
    // The page's real standing overrides the caller's state: the active page is drawn as 2, and a
    // 2 asked for any other page becomes 1.
    if (active)
        TabState = 2;
    else if (TabState == 2)
        TabState = 1;
    const TRect r = SkinTabRect(tabIndex, active);
    // A lit tab that starts left of the control, as happens when the strip is scrolled, is not
    // composed.
    if (r.IsEmpty() || (TabState == 1 && r.Left < 0))
        return nullptr;
    Where = r;
    std::unique_ptr<TBitmap> bmp(CreateBmp24(r.Width(), r.Height()));
    TCanvas *canvas = bmp->Canvas();
    // The tab starts from what the cache already shows at its place, so the skin's transparent
    // parts blend with the strip.
    BitBlt(canvas->Handle(), 0, 0, r.Width(), r.Height(), cache->Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
    if (active) {
        // The selected tab stands over the parent's background, not over
        // the strip and its neighbours.
        const TRect under = Intersection(TabRect(tabIndex), TabsRect());
        // Only the part of the tab inside the strip gets the parent's background; the rim that the
        // selected tab adds around itself keeps the pixels copied from the cache.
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
            // With this origin a handler drawing at (r.Left, r.Top) hits pixel (0, 0) of the
            // bitmap.
            SetWindowOrgEx(dc, r.Left, r.Top, &origin);
            // The control's own canvas is lent to the handler with the bitmap's DC. Both exits
            // hand the old handle back, since the bitmap's DC does not outlive the returned
            // bitmap.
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
        content.FrameLitSideTab = true;
        // A tab without a section of its own takes its text colours from the control's section.
        content.SectionIndex = section.Index >= 0 ? section.Index : sd->SkinIndex;
        content.Manager = m;
        content.Font = Font();
        DrawTabContent(content);
    }
    // The button goes on last, over background and caption, one pixel in from the top right
    // corner: in a tab 80 wide, a 15 by 15 button covers x 64 to 79 and y 1 to 16.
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
    // The index means a glyph in Masks unless a button section is named and the index is valid as
    // a section.
    if (closeBtnSkin_.empty() || !m->IsValidSkinIndex(closeBtnIndex_)) {
        if (m->IsValidImgIndex(closeBtnIndex_))
            DrawSkinGlyph(Tab, TPoint(R.Left, R.Top), State, 1, m->Masks[static_cast<size_t>(closeBtnIndex_)]);
        return;
    }
    std::unique_ptr<TBitmap> btn(CreateBmp24(R.Width(), R.Height()));
    TCanvas *c = btn->Canvas();
    // The section is painted over a copy of the tab's pixels, so its see-through parts show the
    // tab; the finished button is then copied back.
    BitBlt(c->Handle(), 0, 0, R.Width(), R.Height(), Tab->Canvas()->Handle(), R.Left, R.Top, SRCCOPY);
    PaintItem(closeBtnIndex_, closeBtnSkin_, MakeCacheInfo(btn.get()), true, State, TRect(0, 0, R.Width(), R.Height()),
              TPoint(0, 0), btn.get(), m, -1, -1);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetStyle(TFontStyles{fsBold});
    // TColor keeps red in the low byte, so this is pure red.
    c->Font()->SetColor(static_cast<TColor>(0x0000FF));
    const TSize t = c->TextExtent("X");
    // A pressed button shows its cross one pixel further right and down.
    const int shift = State == 2 ? 1 : 0;
    c->TextOut((R.Width() - t.cx) / 2 + shift, (R.Height() - t.cy) / 2 + shift, "X");
    BitBlt(Tab->Canvas()->Handle(), R.Left, R.Top, R.Width(), R.Height(), c->Handle(), 0, 0, SRCCOPY);
}

void TsPageControl::DrawSkinTabs(const TCacheInfo &CI)
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    const TRect tr = TabsRect();
    // The parent's background wipes the old tabs from the strip before the new ones are drawn.
    ParentBackground(this, CI, tr, cache, TPoint(tr.Left, tr.Top));
    HDC dc = cache->Canvas()->Handle();
    const TRect page = PageRect();
    const int rows = std::max(1, RowCount());
    // From the outer row in, so that nearer rows overlap farther ones; the
    // selected tab follows the page frame.
    for (int row = 1; row <= rows; ++row) {
        for (int i = 0; i < PageCount(); ++i) {
            TTabSheet *p = Pages(i);
            // Hidden tabs and tabs of other rows are passed over, and so is the active page, which
            // PaintOverPage adds once the frame is there.
            if (!p->TabVisible() || p == ActivePage() || p->TabIndex() < 0 || TabRow(p->TabIndex()) != row)
                continue;
            TRect r;
            std::unique_ptr<TBitmap> tab = ComposeTab(i, 0, 0, r);
            if (!tab)
                continue;
            // Tabs may reach under the page, so the page area is cut out for the copy. The clip is
            // removed again after each tab, as ComposeTab reads from this DC and the frame is
            // painted through it later.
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
    // A full paint makes both the pending strip change and the old band obsolete, so they are
    // cleared even if nothing can be painted.
    stripStale_ = false;
    pageBand_.reset();
    if (!m || !cache)
        return;
    // The strip comes before the page frame, and the selected tab after both, so that it joins the
    // page without a border line between them.
    if (Tabs()->Count() > 0)
        DrawSkinTabs(CI);
    String section = PageSection();
    // A skin that lacks the page section falls back to the control's own section.
    int index = m->GetSkinIndex(section);
    if (index < 0) {
        section = sd->SkinSection();
        index = sd->SkinIndex;
    }
    const TRect page = PageRect();
    // The last point gives the page's position in the parent's coordinates, which is where the
    // parent's background is looked up.
    PaintItem(index, section, CI, false, 0, page, TPoint(Left() + page.Left, Top() + page.Top), cache, m);
    // The page frame's band under the strip is kept: a change of the tabs
    // alone puts it back instead of painting the whole frame again.
    const TRect band = PageBand(page);
    if (!band.IsEmpty()) {
        // The copy is taken before PaintOverPage, so it holds the bare frame. Taken later it would
        // keep the old selected tab and buttons, and RebuildStrip would bring them back.
        pageBand_.reset(CreateBmp24(band.Width(), band.Height()));
        BitBlt(pageBand_->Canvas()->Handle(), 0, 0, band.Width(), band.Height(), cache->Canvas()->Handle(), band.Left,
               band.Top, SRCCOPY);
        // The geometry is stored with the band, because RebuildStrip and InvalidateTabs may use
        // the band only while it still matches.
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
    // The selected tab is drawn last with an idle button; a hot or pressed button is added on the
    // window by CopyFace or RepaintTab and never enters the cache here.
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
    // The strip alone can be renewed only if the cache has the control's size and the tabs still
    // stand on the same side of the same page rectangle. Otherwise false asks the caller for a
    // full paint.
    if (!cache || !pageBand_ || !sd->GetSkinManager() || cache->Width() != Width() || cache->Height() != Height() ||
        TabPosition() != bandPosition_ || PageRect() != bandPage_)
        return false;
    const TCacheInfo ci = GetParentCache(sd);
    {
        painted_detail::TParentColors colors(sd, ci);
        // The order follows PaintFace: strip, frame, then what lies over the page. The band covers
        // whatever the previous selected tab left on the border.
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
    // The inherited check goes first, since a face that is stale as a whole makes renewing the
    // strip alone pointless.
    if (Inherited::CacheStale())
        return true;
    if (!stripStale_ || SkinData()->ForceRepaint)
        return false;
    // On success the cache has been brought up to date in place, so it no longer counts as stale.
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
    // Without a matching band the shortcut cannot work, so the whole face is invalidated.
    if (sd->BGChanged || !pageBand_ || TabPosition() != bandPosition_ || PageRect() != bandPage_) {
        sd->Invalidate();
        return;
    }
    // The strip is only marked here; CacheStale rebuilds it when the cache is next asked for, so
    // several changes in a row cost one rebuild.
    stripStale_ = true;
    const TRect tabs = TabsRect();
    // The area joins strip and band, as the selected tab and the buttons reach into the page
    // border: a strip from y 0 to 24 and a band from 24 to 47 give 0 to 47.
    const RECT r{std::min(tabs.Left, bandRect_.Left), std::min(tabs.Top, bandRect_.Top),
                 std::max(tabs.Right, bandRect_.Right), std::max(tabs.Bottom, bandRect_.Bottom)};
    InvalidateRect(WindowHandle(), &r, FALSE);
}

void TsPageControl::RepaintTabs()
{
    InvalidateTabs();
    // UpdateWindow has the invalid area painted at once instead of when the message queue runs
    // empty.
    if (HandleAllocated())
        UpdateWindow(WindowHandle());
}

void TsPageControl::PaintTabOn(HDC DC, int PageIndex, int TabState, int BtnState)
{
    TRect r;
    std::unique_ptr<TBitmap> tab = ComposeTab(PageIndex, TabState, BtnState, r);
    if (!tab)
        return;
    // The clip exclusions below would otherwise stay behind in the caller's DC.
    TSavedDC saved(DC);
    HDC src = tab->Canvas()->Handle();
    // The selected tab lies on top of strip and page, so it is copied whole and unclipped.
    if (Pages(PageIndex) == ActivePage()) {
        BitBlt(DC, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, SRCCOPY);
        return;
    }
    // A tab in the strip stays behind the selected tab and the page; its
    // close button shows whole.
    if (ActivePage()) {
        // Each exclusion adds to the clip, so the order matters: the selected tab and the scroller
        // are cut out before anything is copied, but the page only after the button, whose part
        // over the page border would otherwise be lost.
        const TRect a = SkinTabRect(ActivePage()->TabIndex(), true);
        ExcludeClipRect(DC, a.Left, a.Top, a.Right, a.Bottom);
    }
    if (TsUpDown *u = Scroller())
        ExcludeClipRect(DC, u->Left(), u->Top(), u->Left() + u->Width(), u->Top() + u->Height());
    const TRect btn = BtnRect(PageIndex);
    // The button is copied out of the composed tab, hence the shift from control to tab
    // coordinates.
    if (!btn.IsEmpty())
        BitBlt(DC, btn.Left, btn.Top, btn.Width(), btn.Height(), src, btn.Left - r.Left, btn.Top - r.Top, SRCCOPY);
    const TRect page = PageRect();
    ExcludeClipRect(DC, page.Left, page.Top, page.Right, page.Bottom);
    BitBlt(DC, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, SRCCOPY);
}

void TsPageControl::PaintInto(HDC DC)
{
    OurPaintHandler(DC);
    // The open page paints itself over its place.
    TTabSheet *page = ActivePage();
    if (!page || !page->HandleAllocated() || !page->Visible())
        return;
    const int saved = SaveDC(DC);
    // The page paints from its own (0, 0), so the origin moves to its place in the control and is
    // put back by RestoreDC.
    OffsetViewportOrgEx(DC, page->Left(), page->Top(), nullptr);
    page->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 1);
    RestoreDC(DC, saved);
}

void TsPageControl::RepaintTab(int PageIndex, int TabState, int BtnState)
{
    // While BGChanged is set the cache that ComposeTab reads is out of date, and the pending full
    // paint will show the tab anyway.
    if (!HandleAllocated() || !IsWindowVisible(WindowHandle()) || SkinData()->BGChanged)
        return;
    // This draws straight to the window without waiting for WM_PAINT, so hot tabs follow the mouse
    // at once.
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
