// ekSBUtils: where the parts of a skinned scroll bar lie. One pure geometry
// (Ek_BarGeometry) serves painting, hit-testing and dragging, so what is
// drawn is what is hit and a dragged thumb lands where it is drawn, for any
// nMin.
#include <algorithm>
#include "ekSBUtils.h"
#include "sSkinManager.h"

namespace {

// The range of the scroll information as a 64-bit count of positions.
long long RangeOf(const SCROLLINFO &SI) { return static_cast<long long>(SI.nMax) - SI.nMin + 1; }

} // namespace

bool Ek_IsScrollInfoActive(const SCROLLINFO &SI)
{
    // A page that covers the range leaves nothing to scroll: with positions 0 to 99 a page of 100
    // is inactive, while one of 99 still leaves a single step.
    return !(SI.nPage > static_cast<UINT>(SI.nMax) || SI.nMax <= SI.nMin || SI.nMax == 0);
}

// Lays the bar out along its own axis, from 0 to Length, so that one calculation does for both
// directions. Every early return leaves the thumb fields as the struct initialises them.
TekBarGeometry Ek_BarGeometry(int Length, int ArrowLength, const SCROLLINFO &SI, int MinThumb)
{
    TekBarGeometry g;
    g.Length = std::max(0, Length);
    g.Btn = std::max(0, ArrowLength);
    // Arrows that meet or overlap are cut to half the bar each: a length of 30 with arrows of 17
    // gives 15 and 15, and no track.
    if (2 * g.Btn >= g.Length) {
        // Two half arrows fill the bar.
        g.Short = true;
        g.Btn = g.Length / 2;
        return g;
    }
    const int work = g.Length - 2 * g.Btn;
    const long long range = RangeOf(SI);
    int size = 0;
    // Without a page size the thumb is as long as an arrow. Otherwise it takes the page's share of
    // the track: a bar of 200 with arrows of 17 has 166 pixels of track, and a page of 20 in 100
    // positions gives 33. The product is taken in 64 bits, since page times pixels can exceed an
    // int.
    if (SI.nPage == 0)
        size = g.Btn;
    else if (range > 0)
        size = std::max(static_cast<int>(std::min<long long>(
                            static_cast<long long>(SI.nPage) * work / std::max<long long>(range, 1), work)),
                        MinThumb);
    // A thumb that does not leave room to move is not shown (nor hit).
    if (size < 1 || size >= work)
        return g;
    int p = 0;
    // The number of steps the position can make: a full page at the end keeps nPos from reaching
    // nMax, so 100 positions with a page of 20 leave 80. Half of span is added before the division
    // to round to the nearest pixel: position 40 gives (40 * 133 + 40) / 80 = 67, and the thumb
    // starts at 17 + 67 = 84. The clamp holds a position outside the range on the track.
    const long long span = range - std::max<long long>(SI.nPage, 1);
    if (range > 0 && span > 0) {
        const long long offset = static_cast<long long>(SI.nPos) - SI.nMin;
        p = static_cast<int>(std::clamp<long long>((offset * (work - size) + span / 2) / span, 0, work - size));
    }
    g.ThumbSize = size;
    g.ThumbPos = g.Btn + p;
    return g;
}

int Ek_BarPart(const TekBarGeometry &G, int P)
{
    if (P < 0 || P >= G.Length)
        return ekPartNone;
    // The arrows are tested before the track, so a short bar still answers for them.
    if (P < G.Btn)
        return ekPartFirstArrow;
    if (P >= G.SecondArrowStart())
        return ekPartSecondArrow;
    if (G.Short || G.ThumbSize == 0)
        return ekPartNone;
    if (P >= G.ThumbPos && P < G.ThumbPos + G.ThumbSize)
        return ekPartThumb;
    return P < G.ThumbPos ? ekPartPageBefore : ekPartPageAfter;
}

// The reverse of the thumb placement in Ek_BarGeometry: P is the wanted thumb start along the bar,
// and the result is a scroll position. A thumb that cannot move gives nMin.
int Ek_BarDragPos(const TekBarGeometry &G, const SCROLLINFO &SI, int P)
{
    const int travel = G.TrackEnd() - G.TrackStart() - G.ThumbSize;
    if (G.Short || G.ThumbSize == 0 || travel <= 0)
        return SI.nMin;
    const int p = std::clamp(P, G.TrackStart(), G.TrackStart() + travel) - G.TrackStart();
    const long long span = RangeOf(SI) - std::max<long long>(SI.nPage, 1);
    if (span <= 0)
        return SI.nMin;
    // Both directions round to nearest. With 133 pixels of travel and 80 steps, pixel 67 gives (67
    // * 80 + 66) / 133 = 40, the position that put the thumb there.
    return static_cast<int>(SI.nMin + (static_cast<long long>(p) * span + travel / 2) / travel);
}

// ---- Metrics and rectangles of a wrapped window's bars --------------------------------

int Ek_GetDefaultMinThumbSize()
{
    // The platform's own minimum (6 to 8 pixels) is raised to 10.
    return 10;
}

// Index 1 asks for the thickness, any other value for the arrow length. A stored value of zero or
// more is in pixels; a negative one is a multiple of the default, so -2 means twice the default.
int GetScrollMetric(TekScrollBar *Bar, int Index, bool Skinned)
{
    if (!Bar || Bar->BarType > SB_VERT)
        return 0;
    const bool horz = Bar->BarType == SB_HORZ;
    if (Index == 1) {
        if (Bar->Thickness >= 0)
            return Bar->Thickness;
        return GetSystemMetrics(horz ? SM_CYHSCROLL : SM_CXVSCROLL) * -Bar->Thickness;
    }
    if (Bar->ArrowLength >= 0)
        return Bar->ArrowLength;
    int length = ekScrollBtnLength;
    TsSkinManager *manager = Bar->ScrollWnd && Bar->ScrollWnd->SkinData ? Bar->ScrollWnd->SkinManager : nullptr;
    if (Skinned && manager) {
        const int section = manager->ScrollBtnLeftIndex;
        // The left arrow's section decides for both directions whether the arrows grow to their
        // image; the size then comes from the bar's own mask.
        if (manager->IsValidSkinIndex(section) && manager->GeneralData[std::size_t(section)].ReservedBoolean) {
            const int mask = horz ? manager->ScrollBtnLeftMask : manager->ScrollBtnTopMask;
            if (manager->IsValidImgIndex(mask)) {
                const TsMaskData &m = manager->Masks[std::size_t(mask)];
                // One cell of the image: ImageCount cells lie side by side and MaskType + 1 rows
                // lie one above the other.
                const int image = horz ? m.R.Width() / std::max(1, m.ImageCount) : m.R.Height() / (m.MaskType + 1);
                length = std::max(length, image);
            }
        }
    }
    return length * -Bar->ArrowLength;
}

void EK_GetHScrollRect(TekScrollWnd *ScrollWnd, HWND Handle, TRect &R)
{
    RECT w{};
    GetWindowRect(Handle, &w);
    R = TRect(w.left, w.top, w.right, w.bottom);
    if (!ScrollWnd || !ScrollWnd->HorzBar || !ScrollWnd->VertBar)
        return;
    // A hidden bar counts as zero thickness, so the other bar runs to the border. The result is in
    // screen coordinates: a window of 300 by 200 at 0, 0 with borders of 2 and two bars of 17
    // gives a horizontal bar from 2 to 281, and from 181 to 198 down.
    const int vert = GetScrollMetric(ScrollWnd->VertBar.get(), 1, false) * (ScrollWnd->VertBar->Visible ? 1 : 0);
    if (ScrollWnd->LeftScrollBar) {
        R.Left += vert + ScrollWnd->BorderLeft;
        R.Right -= ScrollWnd->BorderRight;
    } else {
        R.Left += ScrollWnd->BorderLeft;
        R.Right -= vert + ScrollWnd->BorderRight;
    }
    R.Bottom -= ScrollWnd->BorderBottom;
    R.Top = R.Bottom - GetScrollMetric(ScrollWnd->HorzBar.get(), 1, false) * (ScrollWnd->HorzBar->Visible ? 1 : 0);
}

void EK_GetVScrollRect(TekScrollWnd *ScrollWnd, HWND Handle, TRect &R)
{
    RECT w{};
    GetWindowRect(Handle, &w);
    R = TRect(w.left, w.top, w.right, w.bottom);
    if (!ScrollWnd || !ScrollWnd->HorzBar || !ScrollWnd->VertBar)
        return;
    const int horz = GetScrollMetric(ScrollWnd->HorzBar.get(), 1, false) * (ScrollWnd->HorzBar->Visible ? 1 : 0);
    const int vert = GetScrollMetric(ScrollWnd->VertBar.get(), 1, false) * (ScrollWnd->VertBar->Visible ? 1 : 0);
    R.Top += ScrollWnd->BorderTop;
    R.Bottom -= horz + ScrollWnd->BorderBottom;
    if (ScrollWnd->LeftScrollBar) {
        R.Left += ScrollWnd->BorderLeft;
        R.Right = R.Left + vert;
    } else {
        R.Right -= ScrollWnd->BorderRight;
        R.Left = R.Right - vert;
    }
}

void Ek_GetRealScrollRect(TekScrollBar *, TRect &) {}

void RotateRect0(TekScrollBar *Bar, TRect &R)
{
    // Swaps the axes of a vertical bar's rectangle; a second call restores it.
    if (Bar && Bar->BarType == SB_VERT)
        R = TRect(R.Top, R.Left, R.Bottom, R.Right);
}

TekBarGeometry Ek_BarGeometryOf(TekScrollBar *Bar, const TRect &R)
{
    if (!Bar)
        return TekBarGeometry();
    const int length = Bar->BarType == SB_HORZ ? R.Width() : R.Height();
    // Takes the skinned arrow length, so hit-testing counts with the same arrows as the painting.
    return Ek_BarGeometry(length, GetScrollMetric(Bar, 0, true), Bar->ScrollInfo, Bar->MinThumbSize);
}

// Pos is in the coordinates of R. The result is true even without a thumb, so callers must look at
// Size.
bool Ek_CalcThumbSize(TekScrollBar *Bar, const TRect &R, int &Size, int &Pos, bool)
{
    const TekBarGeometry g = Ek_BarGeometryOf(Bar, R);
    const int start = Bar && Bar->BarType == SB_VERT ? R.Top : R.Left;
    Size = g.ThumbSize;
    Pos = start + g.ThumbPos;
    return true;
}

namespace {

// The part under (Along, Across) in screen coordinates of the bar at R.
int PortionAt(TekScrollBar *Bar, const TRect &R, int X, int Y, bool CheckAcross)
{
    if (!Bar)
        return ekPartNone;
    const bool horz = Bar->BarType == SB_HORZ;
    const int across = horz ? Y : X;
    const int acrossStart = horz ? R.Top : R.Left;
    const int acrossEnd = horz ? R.Bottom : R.Right;
    // Without this check a point beside the bar still counts as the part level with it.
    if (CheckAcross && (across < acrossStart || across >= acrossEnd))
        return ekPartNone;
    const TekBarGeometry g = Ek_BarGeometryOf(Bar, R);
    return Ek_BarPart(g, horz ? X - R.Left : Y - R.Top);
}

} // namespace

int Ek_GetHorzScrollPortion(TekScrollBar *Bar, HWND, const TRect &R, int X, int Y)
{
    return PortionAt(Bar, R, X, Y, false);
}
int Ek_GetVertScrollPortion(TekScrollBar *Bar, HWND, const TRect &R, int X, int Y)
{
    return PortionAt(Bar, R, X, Y, false);
}
int Ek_GetHorzPortion(TekScrollBar *Bar, HWND, const TRect &R, int X, int Y) { return PortionAt(Bar, R, X, Y, true); }
int Ek_GetVertPortion(TekScrollBar *Bar, HWND, const TRect &R, int X, int Y) { return PortionAt(Bar, R, X, Y, true); }
