// sSkinTabs: the tab painting that the skinned tab and page controls share.
#include "sSkinTabs.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sUpDown.h"

namespace {

TRect Moved(TRect R, int DX, int DY) { return TRect(R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY); }
// Negative amounts shrink the rectangle, which the focus frames in DrawTabContent rely on.
TRect Inflated(TRect R, int DX, int DY) { return TRect(R.Left - DX, R.Top - DY, R.Right + DX, R.Bottom + DY); }

// The focus frame of a top or bottom tab: the caption's extent centred in R,
// two pixels wider and one higher on each side.
TRect CaptionFocusRect(TCanvas *Canvas, const String &Caption, const TRect &R)
{
    // DT_CALCRECT draws nothing; it only stores the text's extent in ext.
    TRect ext(0, 0, 0, 0);
    Canvas->TextRect(ext, Caption, DT_CALCRECT | DT_SINGLELINE);
    const int x = R.Left + (R.Width() - ext.Width()) / 2;
    const int y = R.Top + (R.Height() - ext.Height()) / 2;
    return Inflated(TRect(x, y, x + ext.Width(), y + ext.Height()), 2, 1);
}

} // namespace

// Turns the native tab rectangle into the one the skin paints. An active top tab of a page control
// at (100, 2, 160, 22) becomes (98, 0, 162, 24), covering its neighbours and the page border.
// Button styles, and tabs of zero width, come back unchanged.
TRect SkinTabAdjust(TRect R, TTabStyle Style, TTabPosition Position, bool Active, bool TabControl)
{
    if (Style != tsTabs || R.Left == R.Right)
        return R;
    struct TAmounts {
        int L, T, R, B;
    };
    TAmounts a{};
    switch (Position) {
    case tpTop:
        // The amounts are added to the edges, so negative left and top values enlarge the tab. An
        // inactive top tab gives up one pixel on the right and reaches 4 or 5 pixels down, under
        // the page.
        a = Active ? (TabControl ? TAmounts{-2, -1, 2, 2} : TAmounts{-2, -2, 2, 2})
                   : (TabControl ? TAmounts{0, 0, -1, 5} : TAmounts{0, 0, -1, 4});
        break;
    case tpBottom:
        a = Active ? TAmounts{-2, -3, 2, 1} : TAmounts{0, -2, -1, 0};
        break;
    case tpLeft:
        a = Active ? TAmounts{-1, -2, 3, 1} : TAmounts{0, -1, 3, 0};
        break;
    case tpRight:
        a = Active ? TAmounts{-3, -2, 1, 2} : TAmounts{-2, -1, -1, 0};
        break;
    }
    return TRect(R.Left + a.L, R.Top + a.T, R.Right + a.R, R.Bottom + a.B);
}

// Splits the client area into strip and page along one shared edge, so no gap or overlap arises.
// With Display.Top 26, top tabs end at y 22 and the page starts there. Without tabs both areas are
// the whole client.
TTabAreas TabAreas(const TRect &Client, const TRect &Display, TTabPosition Position, bool HasTabs)
{
    TTabAreas areas{Client, Client};
    if (!HasTabs)
        return areas;
    switch (Position) {
    case tpTop:
        areas.Tabs.Bottom = Display.Top - 4;
        areas.Page.Top = Display.Top - 4;
        break;
    case tpBottom:
        areas.Tabs.Top = Display.Bottom + 1;
        areas.Page.Bottom = Display.Bottom + 1;
        break;
    case tpLeft:
        areas.Tabs.Right = Display.Left - 1;
        areas.Page.Left = Display.Left - 1;
        break;
    case tpRight:
        areas.Tabs.Left = Display.Right + 1;
        areas.Page.Right = Display.Right + 1;
        break;
    }
    return areas;
}

TRect TabGlyphRect(TCustomImageList *Images, int TabHeight)
{
    if (!Images)
        return TRect(0, 0, 0, 0);
    // The margin that centres the image in the height also serves as its left margin: height 20
    // with a 16 by 16 image gives (20 + 4 - 16) / 2 = 4 and so (4, 4, 20, 20).
    const int top = (TabHeight + 4 - Images->Height()) / 2;
    return TRect(top, top, top + Images->Width(), top + Images->Height());
}

TTabSection ChooseTabSection(const TsSkinManager *M, TTabStyle Style, TTabPosition Position, const String &TabSkin)
{
    TTabSection s;
    // A section index of 0 is a section like any other.
    if (!M || M->TabTopIndex < 0)
        return s;
    auto byName = [&](const String &Name) {
        s.Name = Name;
        s.Index = M->GetSkinIndex(Name);
        s.Mask = s.Index >= 0 ? M->GetMaskIndex(s.Index, Name, "BORDERSMASK") : -1;
    };
    // A tab's own section wins over style and position. If the skin does not know the name, the
    // choice goes on below and overwrites what byName stored.
    if (!TabSkin.empty()) {
        byName(TabSkin);
        if (s.Index >= 0)
            return s;
    }
    switch (Style) {
    case tsButtons:
        byName("BUTTON");
        break;
    case tsFlatButtons:
        byName("TOOLBUTTON");
        break;
    case tsTabs:
        switch (Position) {
        case tpTop:
            s = {"TABTOP", M->TabTopIndex, M->TabTopMask};
            break;
        case tpBottom:
            s = {"TABBOTTOM", M->TabBottomIndex, M->TabBottomMask};
            break;
        case tpLeft:
            s = {"TABLEFT", M->TabLeftIndex, M->TabLeftMask};
            break;
        case tpRight:
            s = {"TABRIGHT", M->TabRightIndex, M->TabRightMask};
            break;
        }
        break;
    }
    // Any mask that is not a usable image becomes -1, the one value that stands for no mask.
    if (!M->IsValidImgIndex(s.Mask))
        s.Mask = -1;
    return s;
}

void PaintTabBackground(const TTabSection &Section, TsSkinManager *Manager, const TCacheInfo &CI, int State,
                        TBitmap *Bmp, TPoint Offset)
{
    if (!Section.Paints() || !Manager || !Bmp || Bmp->Width() <= 0 || Bmp->Height() <= 0)
        return;
    PaintItem(Section.Index, Section.Name, CI, true, State, TRect(0, 0, Bmp->Width(), Bmp->Height()), Offset, Bmp,
              Manager, -1, -1);
}

void SetRotatedTabFont(TCanvas *Canvas, TFont *Font, int Angle, const TsSkinManager *Manager, int SectionIndex,
                       int State)
{
    TFont *f = Canvas->Font();
    f->Assign(Font);
    // Text can only be turned in an outline font such as Arial; a bitmap font would ignore the
    // orientation.
    f->SetName("Arial");
    TFontStyles style = Font->Style();
    style.Exclude(fsBold);
    f->SetStyle(style);
    // The angle is in tenths of a degree, counted counterclockwise: -2700 makes text run upwards,
    // -900 downwards.
    f->SetOrientation(Angle);
    // Without a valid section the text keeps the colour of Font.
    if (Manager && Manager->IsValidSkinIndex(SectionIndex)) {
        const TsGeneralData &gd = Manager->GeneralData[static_cast<size_t>(SectionIndex)];
        // The first of the section's font colours is its text colour.
        f->SetColor(State == 0 ? gd.FontColor[0] : gd.HotFontColor[0]);
    }
}

void DrawTabContent(const TTabContent &Tab)
{
    TCanvas *canvas = Tab.Canvas;
    if (!canvas)
        return;
    TRect r = Tab.R;
    // The size is taken once, before r is moved or narrowed, so the centring below refers to the
    // full tab.
    const int w = r.Width();
    const int h = r.Height();
    // An index outside the list, negative ones included, draws no image.
    const bool image = Tab.Images && Tab.ImageIndex >= 0 && Tab.ImageIndex < Tab.Images->Count();
    const int imgW = Tab.Images ? Tab.Images->Width() : 0;
    const int imgH = Tab.Images ? Tab.Images->Height() : 0;
    const bool hot = Tab.State != 0;
    canvas->Brush()->SetStyle(bsClear);

    if (Tab.Position == tpTop || Tab.Position == tpBottom) {
        if (Tab.Font)
            canvas->Font()->Assign(Tab.Font);
        if (image) {
            const int tw = canvas->TextWidth(Tab.Caption);
            // Image, caption and 8 pixels of spacing are centred together: a width of 100 with a
            // 40 pixel caption and a 16 pixel image puts the image at (100 - 64) / 2 = 18.
            Tab.Images->Draw(canvas, r.Left + (w - (tw + imgW + 8)) / 2, r.Top + (h - imgH) / 2, Tab.ImageIndex,
                             Tab.Enabled);
            // The caption is then centred in what remains, and the focus frame uses the same
            // narrowed rectangle to stay around the text.
            r.Left += imgW;
        }
        WriteTextEx(canvas, Tab.Caption.c_str(), Tab.Enabled, r, Tab.Flags, Tab.SectionIndex, hot,
                    static_cast<TObject *>(Tab.Manager));
        if (Tab.Focused && Tab.Active && !Tab.Caption.empty())
            FocusRect(canvas, CaptionFocusRect(canvas, Tab.Caption, r));
        return;
    }

    const bool left = Tab.Position == tpLeft;
    SetRotatedTabFont(canvas, Tab.Font, left ? -2700 : -900, Tab.Manager, Tab.SectionIndex, Tab.State);
    // The grey has to follow SetRotatedTabFont, which sets the section's colour.
    if (!Tab.Enabled)
        canvas->Font()->SetColor(static_cast<TColor>(0x808080));
    const TSize ext = canvas->TextExtent(Tab.Caption);
    const int tw = ext.cx;
    const int th = ext.cy;
    if (!left)
        r = Moved(r, -2, -1);
    // Only r moves here; w and h stay valid because a move does not change the size.
    if (image && Tab.Active)
        r = Moved(r, 2, 0);
    TPoint at;
    TRect focus;
    if (left) {
        if (image) {
            const int x = r.Left + (w - imgW) / 2;
            // On left tabs the text runs upwards, so the image stands at the bottom and the text
            // starts 4 pixels above it. With h 100, a 16 pixel image and a 40 pixel caption, the
            // image's top is at Bottom - 36 and the text runs from Bottom - 40 to Bottom - 80,
            // leaving 20 pixels at either end.
            const int y = r.Bottom - (h - (imgH + 4 + tw)) / 2 - imgH;
            Tab.Images->Draw(canvas, x, y, Tab.ImageIndex, Tab.Enabled);
            at = TPoint(r.Left + (w - th) / 2, y - 4);
            // The tab is shrunk to the text's size, with width and height swapped and 2 pixels
            // spare at each end, then moved up by half of image and gap to stay centred on the
            // text.
            focus = Moved(Inflated(r, (th - w) / 2, (tw - h) / 2 + 2), 0, -(imgH + 4) / 2);
        } else {
            at = TPoint(r.Left + (w - th) / 2, r.Bottom - (h - tw) / 2);
            focus = Inflated(r, (th - w) / 2, (tw - h) / 2);
        }
    } else {
        if (image) {
            const int x = r.Left + (w - imgW) / 2;
            const int y = r.Top + (h - (imgH + 4 + tw)) / 2;
            Tab.Images->Draw(canvas, x, y, Tab.ImageIndex, Tab.Enabled);
            // Text running downwards extends to the left of its starting point, so the start is
            // moved right by the text height: w 24 and th 14 put it at 5 + 14 = 19, and the text
            // covers 5 to 19.
            at = TPoint(r.Left + (w - th) / 2 + th, y + 4 + imgH);
            focus = Moved(Inflated(r, (th - w) / 2, (tw - h) / 2 + 2), 0, (imgH + 4) / 2);
        } else {
            at = TPoint(r.Left + (w - th) / 2 + th, r.Top + (h - tw) / 2);
            focus = Inflated(r, (th - w) / 2, (tw - h) / 2 + 2);
        }
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextRect(r, at.X, at.Y, Tab.Caption);
    if (Tab.Focused && (Tab.Active || (Tab.FrameLitSideTab && Tab.State != 0)))
        FocusRect(canvas, focus);
    // This puts the upright font back, so that later drawing on the same canvas is not rotated.
    if (Tab.Font)
        canvas->Font()->Assign(Tab.Font);
}

// ---- TsTabScroller --------------------------------------------------------------------------

int TsTabScroller::InvisibleCount() const
{
    if (!control_->HandleAllocated())
        return 0;
    // Tabs under the scroller count as hidden too: a control 200 wide with a 36 pixel scroller
    // gives the limit 161, so a tab ending at 170 is counted.
    const int limit = control_->Width() - (upDown_ ? upDown_->Width() : 0) - 3;
    int n = 0;
    for (int i = 0; i < control_->Tabs()->Count(); ++i) {
        const TRect r = control_->TabRect(i);
        // Tabs of zero width are skipped. A right edge of 4 or less means that the tab is scrolled
        // out on the left.
        if (r.Left != r.Right && (r.Right > limit || r.Right <= 4))
            ++n;
    }
    return n;
}

void TsTabScroller::Check(bool Skinned, const String &ButtonSkin)
{
    if (!control_->HandleAllocated() || control_->ComponentState().Contains(csLoading) ||
        control_->ComponentState().Contains(csDestroying))
        return;
    if (!Skinned) {
        Free();
        return;
    }
    // The native control makes its own up-down child when tabs do not fit. It is destroyed in
    // favour of the skinned one, and nativeTaken_ lets Release report that.
    if (HWND native = FindWindowExA(control_->WindowHandle(), nullptr, UPDOWN_CLASSA, nullptr)) {
        DestroyWindow(native);
        nativeTaken_ = true;
    }
    const TTabPosition position = control_->TabPosition();
    // Side tabs and multi-line strips do not scroll sideways, so they get no scroller and lose an
    // existing one.
    const int n = position == tpTop || position == tpBottom ? InvisibleCount() : 0;
    if (n < 1 || control_->MultiLine()) {
        Free();
        return;
    }
    if (upDown_) {
        Update();
        return;
    }
    upDown_ = new TsUpDown(control_);
    // Hidden until Update has set its place and range, so it does not flash up at (0, 0).
    upDown_->SetVisible(false);
    upDown_->SetOrientation(udHorizontal);
    // Room for two scroll arrows side by side: with system metrics of 17 this is 36 wide and 18
    // high.
    upDown_->SetBounds(0, 0, 2 * (GetSystemMetrics(SM_CXHSCROLL) + 1), GetSystemMetrics(SM_CYHSCROLL) + 1);
    upDown_->SetButtonSkin(ButtonSkin);
    upDown_->SetShowInaccessibility(false);
    upDown_->SetMin(0);
    upDown_->SetIncrement(1);
    upDown_->SetParent(control_);
    upDown_->OnClick = TUDClickEvent(this, &TsTabScroller::Click);
    Update();
    upDown_->SetVisible(true);
}

void TsTabScroller::Update()
{
    if (!upDown_)
        return;
    const int w = upDown_->Width();
    const int h = upDown_->Height();
    // The scroller stands at the right end, at the top edge for top tabs and at the bottom edge
    // otherwise.
    upDown_->SetBounds(control_->Width() - w, control_->TabPosition() == tpTop ? 0 : control_->Height() - h, w, h);
    // The upper limit stays at 1 or more, so the range is never empty.
    upDown_->SetMax(std::max(1, InvisibleCount()));
    int position = 0;
    // The leading tabs that start at or left of 0 are counted: left edges of -118, -58 and 2 give
    // position 2, the index of the first tab in full view.
    for (int i = 0; i < control_->Tabs()->Count() && control_->TabRect(i).Left <= 0; ++i)
        ++position;
    upDown_->SetPosition(position);
}

void TsTabScroller::Free()
{
    TsUpDown *u = upDown_;
    // The pointer is cleared before the delete, so anything that runs during destruction finds no
    // scroller.
    upDown_ = nullptr;
    delete u;
}

bool TsTabScroller::Release()
{
    Free();
    // The answer is given once: the flag is cleared, and a second call returns false unless Check
    // has taken another native scroller.
    const bool taken = nativeTaken_;
    nativeTaken_ = false;
    return taken;
}

void TsTabScroller::Click(TObject *, TUDBtnType)
{
    if (!upDown_ || !control_->HandleAllocated())
        return;
    // The native control does the scrolling itself, with the new position in the high word.
    // OnScrolled follows, when the tabs already have their new places.
    SendMessageA(control_->WindowHandle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, upDown_->Position()), 0);
    OnScrolled(control_);
}
