// sTabControl: the skinned tab control.
#include "sTabControl.h"
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include "TypInfo.h"
#include "ekUtils.h"
#include "sGraphUtils.h"
#include "sPublished.h"
#include "sSkinManager.h"
#include "sSkinTabs.h"
#include "sUpDown.h"
#include "sVclUtils.h"

namespace {

// Lays out, selects and paints the tabs of a tab control itself while a skin is on, and leaves the
// selection to the native control otherwise. FillTabs makes one slot per tab in skinTabs_;
// RebuildTabs then gives the slots their native rectangles, lines them up in rows and moves the
// selected row next to the page. That move can reorder the slots, so a slot number and a tab index
// are different things, and ActualIndex translates. Clicks and keys end in SetTabIndex, which sets
// both ownIndex_ and the native index. PaintFace composes the other tabs, the page and the
// selected tab, in that order.
bool Horizontal(TTabPosition Position) { return Position == tpTop || Position == tpBottom; }

// A shift, control or alt key is held.
bool ModifierHeld()
{
    // GetKeyState returns a signed 16-bit value whose top bit means held, so the combined value is
    // negative when at least one key is down. The toggle bit alone (value 1) leaves it positive.
    return (GetKeyState(VK_SHIFT) | GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU)) < 0;
}

// A tab of an outer row is not painted past its slot toward the page: the
// row nearer the page shows whole.
TRect KeepToRow(TRect Skin, const TRect &Slot, TTabPosition Position)
{
    // Only the edge facing the page is cut back. For top tabs, a skin rectangle ending at 24 over
    // a slot ending at 21 is cut to 21; the growth on the other sides stays.
    switch (Position) {
    case tpTop:
        Skin.Bottom = std::min(Skin.Bottom, Slot.Bottom);
        break;
    case tpBottom:
        Skin.Top = std::max(Skin.Top, Slot.Top);
        break;
    case tpLeft:
        Skin.Right = std::min(Skin.Right, Slot.Right);
        break;
    case tpRight:
        Skin.Left = std::max(Skin.Left, Slot.Left);
        break;
    }
    return Skin;
}

// Where a slot lies across the strip: its two edges there.
std::pair<int, int> LineOf(const TsTabInfo &T, bool Horizontal)
{
    return Horizontal ? std::pair<int, int>{T.R.Top, T.R.Bottom} : std::pair<int, int>{T.R.Left, T.R.Right};
}

// Puts a slot on the line from A to B across the strip.
void PutOnLine(TsTabInfo &T, bool Horizontal, int A, int B)
{
    if (Horizontal) {
        T.R.Top = A;
        T.R.Bottom = B;
    } else {
        T.R.Left = A;
        T.R.Right = B;
    }
}

} // namespace

// ---- The layout of the skin tabs ------------------------------------------------------------

void PlaceTabRows(TsTabsArray &Tabs, TTabPosition Position, int RowCount, int Width, int Height)
{
    const bool horizontal = Horizontal(Position);
    // A tab that no leader below claims keeps these values: its native rectangle and row 1, the
    // row next to the page.
    for (TsTabInfo &t : Tabs) {
        t.Placed = false;
        t.Row = 1;
    }
    // Counts the rows in tab order. The first row found lies at the outer edge and gets the
    // highest number: with RowCount 3 the rows are numbered 3, 2, 1.
    int k = 0;
    for (size_t i = 0; i < Tabs.size(); ++i) {
        TsTabInfo &leader = Tabs[i];
        // A tab starting within the first 4 pixels along the strip opens a new row, unless an
        // earlier leader has already taken it in.
        if (leader.Placed || (horizontal ? leader.R.Left : leader.R.Top) >= 4)
            continue;
        ++k;
        const int row = std::max(1, RowCount + 1 - k);
        const int s = horizontal ? leader.Height : leader.Width;
        // Copied before the inner loop, whose first step moves the leader itself; the other tabs
        // are still compared with its native place.
        const int across = horizontal ? leader.R.Top : leader.R.Left;
        int a = 0, b = 0;
        switch (Position) {
        case tpTop:
        case tpLeft:
            // Rows are stacked from the outer edge, starting one pixel in: top tabs 20 high get 1
            // to 21, then 21 to 41. Bottom and right tabs count back from the far edge: in a
            // control 100 high, the first row is 79 to 99.
            a = (k - 1) * s + 1;
            b = a + s;
            break;
        case tpBottom:
            b = Height - ((k - 1) * s + 1);
            a = b - s;
            break;
        case tpRight:
            b = Width - ((k - 1) * s + 1);
            a = b - s;
            break;
        }
        for (size_t j = i; j < Tabs.size(); ++j) {
            TsTabInfo &t = Tabs[j];
            // Tabs of one native row may differ by up to 2 pixels across the strip and still
            // belong together.
            if (t.Placed || std::abs((horizontal ? t.R.Top : t.R.Left) - across) > 2)
                continue;
            t.Row = row;
            PutOnLine(t, horizontal, a, b);
            t.Placed = true;
        }
    }
}

// Gives the row of the selected tab the place next to the page. With Row 3, row 3 becomes 1, row 1
// becomes 2 and row 2 becomes 3; rows beyond Row stay where they are.
void MoveTabRowLast(TsTabsArray &Tabs, int Row, TTabPosition Position)
{
    if (Row <= 1)
        return;
    const bool horizontal = Horizontal(Position);
    // Where each row lies across the strip (its two edges), by row number.
    std::vector<std::pair<int, int>> lines(static_cast<size_t>(Row) + 1);
    std::vector<bool> known(lines.size(), false);
    // The edges are noted before a tab is moved, since the loop below overwrites the rectangles
    // they come from. The first tab found in a row speaks for that row.
    for (const TsTabInfo &t : Tabs)
        if (t.Row >= 1 && t.Row <= Row && !known[static_cast<size_t>(t.Row)]) {
            lines[static_cast<size_t>(t.Row)] = LineOf(t, horizontal);
            known[static_cast<size_t>(t.Row)] = true;
        }
    // Row moves next to the page and the rows between move out by one; each
    // tab keeps its place along the strip, so a row moves whole whatever the
    // lengths of the rows.
    for (TsTabInfo &t : Tabs) {
        if (t.Row < 1 || t.Row > Row)
            continue;
        const int to = t.Row == Row ? 1 : t.Row + 1;
        // No tab was found in the target row, so there are no edges to move to; the tab stays as
        // it is.
        if (!known[static_cast<size_t>(to)])
            continue;
        const auto [a, b] = lines[static_cast<size_t>(to)];
        PutOnLine(t, horizontal, a, b);
        t.Row = to;
    }
    // The rows are painted from the outer edge in: the row next to the page
    // comes last.
    std::stable_sort(Tabs.begin(), Tabs.end(), [](const TsTabInfo &A, const TsTabInfo &B) { return A.Row > B.Row; });
}

// Steps through the tabs and wraps at both ends: of five tabs, 4 goes forward to 0 and 0 goes back
// to 4. With no selection it starts at the first or the last tab; with no tabs Index comes back
// unchanged.
int FindNextTab(int Index, int Count, bool GoForward)
{
    if (Count <= 0)
        return Index;
    if (Index < 0)
        return GoForward ? 0 : Count - 1;
    return GoForward ? (Index + 1) % Count : (Index + Count - 1) % Count;
}

// ---- TsCustomTabControl ----------------------------------------------------------------------

TsCustomTabControl::TsCustomTabControl(TComponent *AOwner) : Inherited(AOwner, 143)
{
    SetBounds(Left(), Top(), 289, 100);
    scroller_.OnScrolled = TNotifyEvent(this, &TsCustomTabControl::Scrolled);
}

// The up-down is a child of this control, so it goes before the base classes are destroyed. The
// scroller's destructor calls Free once more afterwards.
TsCustomTabControl::~TsCustomTabControl() { scroller_.Free(); }

bool TsCustomTabControl::OwnCalc() const { return SkinData()->Skinned(); }

void TsCustomTabControl::Loaded()
{
    Inherited::Loaded();
    // The native index is taken over first, because RebuildTabs looks up the selected row through
    // ownIndex_.
    ownIndex_ = TCustomTabControl::GetTabIndex();
    if (OwnCalc())
        RebuildTabs();
}

int TsCustomTabControl::GetTabIndex()
{
    if (!OwnCalc())
        return TCustomTabControl::GetTabIndex();
    return Tabs()->Count() == 0 ? -1 : ownIndex_;
}

void TsCustomTabControl::SetTabIndex(int Value)
{
    if (!OwnCalc()) {
        TCustomTabControl::SetTabIndex(Value);
        ownIndex_ = TCustomTabControl::GetTabIndex();
        return;
    }
    // A value that names no tab is refused (-1 takes the selection away).
    if (Value < -1 || Value >= Tabs()->Count() || Value == ownIndex_)
        return;
    // Set before the native call, so that code reading GetTabIndex meanwhile already gets the new
    // tab.
    ownIndex_ = Value;
    TCustomTabControl::SetTabIndex(Value);
    // While loading or without a window only the index is stored; there is nothing to lay out or
    // repaint, and Change is not called.
    if (Loading(this) || !HandleAllocated())
        return;
    // The new selection may lie in another row, which has to move next to the page before the
    // repaint.
    RebuildTabs();
    SkinData()->BGChanged = true;
    Change();
    Repaint();
}

// By the Win32 convention a nonzero answer stops the native control from changing the selection;
// ClickSelect and KeySelect do it instead through SetTabIndex.
LRESULT TsCustomTabControl::SelChanging()
{
    // The selection is the control's own while skinned.
    return OwnCalc() ? 1 : TCustomTabControl::SelChanging();
}

void TsCustomTabControl::SelChanged()
{
    // Taken over before the base class runs, so that what it calls finds the new index in
    // ownIndex_.
    ownIndex_ = TCustomTabControl::GetTabIndex();
    TCustomTabControl::SelChanged();
}

void TsCustomTabControl::Change()
{
    TCustomTabControl::Change();
    scroller_.Update();
}

void TsCustomTabControl::TabsChanged()
{
    if (Destroying(this))
        return;
    // An index that no longer names a tab, such as 4 when three tabs are left, is replaced by the
    // native one.
    if (ownIndex_ >= Tabs()->Count() || ownIndex_ < 0)
        ownIndex_ = TCustomTabControl::GetTabIndex();
    // While this is set, WM_PAINT is swallowed and PaintFace does not refill the slots. It has to
    // be cleared on an exception too, or the skinned control would stay unpainted.
    layoutChanging_ = true;
    try {
        TCustomTabControl::TabsChanged();
    } catch (...) {
        layoutChanging_ = false;
        throw;
    }
    layoutChanging_ = false;
    if (MultiLine())
        scroller_.Free();
    if (OwnCalc()) {
        FillTabs();
        SkinData()->BGChanged = true;
        CheckUpDown();
        if (HandleAllocated())
            Invalidate();
    }
}

// ---- layout

void TsCustomTabControl::FillTabs()
{
    // Cleared before the checks, so that without a window the list is empty rather than out of
    // date.
    skinTabs_.clear();
    if (Destroying(this) || !HandleAllocated())
        return;
    skinTabs_.resize(static_cast<size_t>(Tabs()->Count()));
    for (int i = 0; i < Tabs()->Count(); ++i) {
        TsTabInfo &t = skinTabs_[static_cast<size_t>(i)];
        t.Caption = Tabs()->Strings(i);
        t.TabIndex = i;
        t.ImageIndex = GetImageIndex(i);
    }
    RebuildTabs();
}

void TsCustomTabControl::UpdateTabRects()
{
    for (TsTabInfo &t : skinTabs_) {
        // TabRect gives the native rectangle; its width and height are kept because PlaceTabRows
        // uses them as the thickness of a row.
        t.R = TabRect(t.TabIndex);
        t.Width = t.R.Width();
        t.Height = t.R.Height();
    }
    PlaceTabRows(skinTabs_, TabPosition(), RowCount(), Width(), Height());
}

void TsCustomTabControl::RebuildTabs()
{
    // The slots hold the tabs in order again before the selected row moves.
    for (size_t i = 0; i < skinTabs_.size(); ++i) {
        TsTabInfo &t = skinTabs_[i];
        t.TabIndex = static_cast<int>(i);
        t.Caption = Tabs()->Strings(t.TabIndex);
        t.ImageIndex = GetImageIndex(t.TabIndex);
    }
    UpdateTabRects();
    // The slots are in tab order again at this point, so the slot found has the same number as the
    // tab. Without a selection the row is 0 and nothing moves.
    const int active = ActiveTabIndex();
    const int row = active >= 0 ? skinTabs_[static_cast<size_t>(active)].Row : 0;
    if (row > 1)
        MoveTabRowLast(skinTabs_, row, TabPosition());
}

int TsCustomTabControl::ActiveTabIndex() const { return ActualIndex(ownIndex_); }

// Finds the slot that holds a tab, by search, because MoveTabRowLast may have sorted the slots by
// row. Gives -1 when no slot holds it, as with no selection.
int TsCustomTabControl::ActualIndex(int TabIndex) const
{
    for (size_t i = 0; i < skinTabs_.size(); ++i)
        if (skinTabs_[i].TabIndex == TabIndex)
            return static_cast<int>(i);
    return -1;
}

// Tests the plain slots, not the enlarged rectangles of SkinTabRect, so where the selected tab is
// painted over a neighbour's slot a click goes to the neighbour. Returns a tab index, not a slot
// number.
int TsCustomTabControl::IndexOfSkinTab(int X, int Y) const
{
    for (const TsTabInfo &t : skinTabs_)
        if (t.R.Contains(TPoint(X, Y)))
            return t.TabIndex;
    return -1;
}

// Index is a slot number. One out of range, such as the -1 of ActiveTabIndex, gives an empty
// rectangle, which DrawSkinTab relies on to paint nothing.
TRect TsCustomTabControl::SkinTabRect(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(skinTabs_.size()))
        return TRect(0, 0, 0, 0);
    const TsTabInfo &t = skinTabs_[static_cast<size_t>(Index)];
    const bool active = Index == ActiveTabIndex();
    TRect r = SkinTabAdjust(t.R, Style(), TabPosition(), active, true);
    if (!active && t.Row > 1 && Style() == tsTabs)
        r = KeepToRow(r, t.R, TabPosition());
    return r;
}

TRect TsCustomTabControl::TabsRect()
{
    return TabAreas(ClientRect(), DisplayRect(), TabPosition(), Tabs()->Count() > 0).Tabs;
}

TRect TsCustomTabControl::PageRect()
{
    return TabAreas(ClientRect(), DisplayRect(), TabPosition(), Tabs()->Count() > 0).Page;
}

// ---- painting

void TsCustomTabControl::PaintFace(const TCacheInfo &CI)
{
    TsCommonData *sd = SkinData();
    TsSkinManager *m = sd->GetSkinManager();
    TBitmap *cache = sd->FCacheBmp.get();
    if (!m || !cache)
        return;
    // The slots are read afresh for each composition, so a strip scrolled or laid out anew by the
    // native control is painted where it now lies.
    if (!layoutChanging_)
        FillTabs();
    const bool hasTabs = !skinTabs_.empty();
    if (hasTabs)
        DrawSkinTabs(CI);
    // Indexed by the tab position, so the order has to match TTabPosition. A skin without the
    // section for that side falls back to the control's own section below.
    static const char *const suffixes[] = {"", "BOTTOM", "LEFT", "RIGHT"};
    String frame = sd->SkinSection() + suffixes[TabPosition()];
    int index = m->GetSkinIndex(frame);
    if (index < 0) {
        frame = sd->SkinSection();
        index = sd->SkinIndex;
    }
    const TRect page = PageRect();
    // The page is painted over the unselected tabs, and the selected tab after it, so that this
    // one covers the page border where it meets the page.
    PaintItem(index, frame, CI, false, 0, page, TPoint(Left() + page.Left, Top() + page.Top), cache, m);
    if (hasTabs)
        DrawSkinTab(ActiveTabIndex(), 1);
}

void TsCustomTabControl::DrawSkinTabs(const TCacheInfo &CI)
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    const TRect tr = TabsRect();
    HDC dc = cache->Canvas()->Handle();
    // With a parent image the strip shows the part of it that lies behind the control; otherwise
    // it is filled with a plain colour.
    if (CI.Ready && CI.Bmp) {
        const int w = std::min<int>(tr.Width(), CI.Bmp->Width());
        const int h = std::min<int>(tr.Height(), CI.Bmp->Height());
        BitBlt(dc, tr.Left, tr.Top, w, h, CI.Bmp->Canvas()->Handle(), Left() + CI.X + tr.Left, Top() + CI.Y + tr.Top,
               SRCCOPY);
    } else {
        FillDC(dc, tr, Parent() ? Parent()->Color() : Color());
    }
    const int active = ActiveTabIndex();
    // Goes by slot, so outer rows are painted before the row next to the page, while CanShowTab is
    // asked with the tab index. The selected tab is left to PaintFace.
    for (int i = 0; i < static_cast<int>(skinTabs_.size()); ++i)
        if (i != active && CanShowTab(skinTabs_[static_cast<size_t>(i)].TabIndex))
            DrawSkinTab(i, 0);
}

void TsCustomTabControl::DrawSkinTab(int Index, int State)
{
    const TRect r = SkinTabRect(Index);
    // A selected tab starting more than two pixels outside the left edge is not drawn: at -2 it
    // still is, at -3 it is not.
    if (r.IsEmpty() || (State == 1 && r.Left < -2))
        return;
    TsCommonData *sd = SkinData();
    TsSkinManager *m = sd->GetSkinManager();
    TBitmap *cache = sd->FCacheBmp.get();
    // Index names a slot here, since one out of range gave an empty rectangle and returned above.
    const TsTabInfo &tab = skinTabs_[static_cast<size_t>(Index)];
    const TTabSection section = ChooseTabSection(m, Style(), TabPosition());
    HDC dc = cache->Canvas()->Handle();
    // The clip only is changed and reset: the canvas keeps its own record of
    // what is selected into the DC, which a restored DC state would belie.
    // The skinned scroller covers the end of a top or bottom strip.
    if (TsUpDown *u = scroller_.UpDown(); u && Horizontal(TabPosition()) && u->Left() < r.Right)
        ExcludeClipRect(dc, u->Left(), r.Top, Width(), r.Bottom);
    try {
        std::unique_ptr<TBitmap> temp(CreateBmp24(r.Width(), r.Height()));
        // The tab is built on a copy of what is already in the cache and copied back through the
        // clip, which keeps the part under the scroller untouched.
        BitBlt(temp->Canvas()->Handle(), 0, 0, r.Width(), r.Height(), dc, r.Left, r.Top, SRCCOPY);
        PaintTabBackground(section, m, MakeCacheInfo(cache), State == 1 ? 2 : 0, temp.get(), TPoint(r.Left, r.Top));
        BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), temp->Canvas()->Handle(), 0, 0, SRCCOPY);
        // An owner-drawn tab still gets its skin background; only the image, caption and focus
        // frame are left to the handler.
        if (OwnerDraw()) {
            if (OnDrawTab.Assigned()) {
                // The handler draws onto the face being composed.
                TCanvas *canvas = Canvas();
                // The control's canvas is lent the cache's DC for the call and gets its own handle
                // back on both ways out, so that it does not go on drawing into the cache.
                HDC before = canvas->Handle();
                canvas->SetHandle(dc);
                try {
                    OnDrawTab(this, tab.TabIndex, r, State != 0);
                } catch (...) {
                    canvas->SetHandle(before);
                    throw;
                }
                canvas->SetHandle(before);
            }
        } else {
            TTabContent content;
            content.Canvas = cache->Canvas();
            content.R = r;
            content.Caption = tab.Caption;
            content.ImageIndex = tab.ImageIndex;
            content.Images = Images();
            content.Position = TabPosition();
            // The selected tab has State 1, so its caption takes the section's hot colours.
            content.State = State;
            content.Active = State == 1;
            content.Enabled = Enabled();
            content.Focused = Focused();
            // Without a tab section the colours come from the control's own section.
            content.SectionIndex = section.Index >= 0 ? section.Index : sd->SkinIndex;
            content.Manager = m;
            content.Font = Font();
            content.Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
            DrawTabContent(content);
        }
    } catch (...) {
        // The clip has to go on a failure too, or later drawing into the cache would still be cut
        // off at the scroller.
        SelectClipRgn(dc, nullptr);
        throw;
    }
    SelectClipRgn(dc, nullptr);
}

// ---- messages

bool TsCustomTabControl::SkinnedWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        SkinData()->BGChanged = true;
        return Inherited::SkinnedWndProc(Message);
    case WM_PAINT:
        // Nothing is painted while the tab list or the size is changing.
        if (layoutChanging_) {
            // Windows sends WM_PAINT again as long as part of the window is invalid, so a
            // swallowed one has to validate it. TabsChanged invalidates the window once the change
            // is done.
            ValidateRect(WindowHandle(), nullptr);
            return true;
        }
        return Inherited::SkinnedWndProc(Message);
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

void TsCustomTabControl::SkinnedFollowUp(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        // The coordinates are signed: with the mouse captured they can lie left of or above the
        // control, and 0xFFFF has to be read as -1, not 65535.
        ClickSelect(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
        break;
    case WM_KEYDOWN:
        if (!ModifierHeld() && !skinTabs_.empty())
            KeySelect(static_cast<Word>(Message.WParam));
        break;
    case WM_SIZE:
        if (!Loading(this)) {
            // A new size can change the rows and the native rectangles, so the slots are made anew
            // before the scroller is checked.
            FillTabs();
            SkinData()->BGChanged = true;
            CheckUpDown();
            Invalidate();
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_HSCROLL:
    case CM_FONTCHANGED:
    case CM_ENABLEDCHANGED:
        // The slots need no refill here, because PaintFace makes them anew before it draws.
        SkinData()->Invalidate();
        break;
    default:
        Inherited::SkinnedFollowUp(Message);
        break;
    }
}

void TsCustomTabControl::SkinChanged(int Command)
{
    if (Command == EK_REMOVESKIN) {
        skinTabs_.clear();
        // Release comes first in the condition so that the scroller is freed even without a
        // window. The window is made again only when the native up-down had been taken away.
        if (scroller_.Release() && HandleAllocated() && !Loading(this))
            RecreateWnd();
        return;
    }
    ownIndex_ = TCustomTabControl::GetTabIndex();
    if (OwnCalc()) {
        FillTabs();
        CheckUpDown();
    }
}

void TsCustomTabControl::ClickSelect(int X, int Y)
{
    const int t = IndexOfSkinTab(X, Y);
    // CanChange is asked only when the click would really select another tab.
    if (t > -1 && t != GetTabIndex() && CanChange())
        SetTabIndex(t);
    // Runs for a click beside the tabs as well, and after the selection, so the focus arrives on
    // the newly selected tab.
    if (!Focused() && TabStop() && CanFocus())
        SetFocus();
}

void TsCustomTabControl::KeySelect(Word Key)
{
    const int count = Tabs()->Count();
    int next = GetTabIndex();
    const TRect r = SkinTabRect(ActiveTabIndex());
    // The middle of the selected tab; a key pointing across the strip looks one tab size away from
    // here for a tab in the next row.
    const TPoint c(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    const bool horizontal = Horizontal(TabPosition());
    const bool rows = RowCount() > 1;
    switch (Key) {
    case VK_END:
        next = count - 1;
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // Along the strip the arrows step through the tabs and wrap. Across it they work only with
        // several rows, and where no slot lies in that direction the -1 leaves the selection
        // alone.
        if (horizontal)
            next = FindNextTab(GetTabIndex(), count, Key == VK_RIGHT);
        else if (rows)
            next = IndexOfSkinTab(c.X + (Key == VK_RIGHT ? r.Width() : -r.Width()), c.Y);
        break;
    case VK_UP:
    case VK_DOWN:
        if (!horizontal)
            next = FindNextTab(GetTabIndex(), count, Key == VK_DOWN);
        else if (rows)
            next = IndexOfSkinTab(c.X, c.Y + (Key == VK_DOWN ? r.Height() : -r.Height()));
        break;
    default:
        return;
    }
    if (next > -1 && next != GetTabIndex() && CanChange())
        SetTabIndex(next);
}

// ---- the scroller

void TsCustomTabControl::Scrolled(TObject *)
{
    // The native rectangles have moved with the strip; refilling now lets a click that comes
    // before the next paint find the right tab.
    FillTabs();
    SkinData()->BGChanged = true;
    Invalidate();
}

// ---- Published properties ---------------------------------------------------------------

namespace {
// These constants exist for their initialisers, which register the classes when the program
// starts.
const auto registeredCustomTabControl =
    RegisterSkinnedClass<TsCustomTabControl, TCustomTabControl>("TsCustomTabControl");
const auto registeredTabControl = RegisterClassInfo<TsTabControl, TsCustomTabControl>("TsTabControl")
    .Object("Tabs", &TCustomTabControl::Tabs, &TCustomTabControl::SetTabs)
    .Int("TabIndex", &TCustomTabControl::GetTabIndex, &TCustomTabControl::SetTabIndex, -1);
} // namespace
