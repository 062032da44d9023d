// ekSBUtils: painting the skinned scroll bars of a wrapped window. Each bar
// is composed off-screen in one bitmap (channel halves split at the thumb's
// centre, the two arrows, the thumb, each from its skin section over the
// window's own cached image) and copied to the window's DC in one block
// transfer; the corner between two bars is filled from the cache and carries
// the skin's size grip where the window sits in its form's corner.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include "ekSBUtils.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sGraphUtils_Scratch.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

namespace {

// Shared by PaintPart, for glyphs that need cutting, and by the corner in Ek_NCPaint, which takes
// its lease after both bars are done.
sPaintScratch::TScratchSlot partScratch;

// The skin of one part of a bar: section, border image, textures, glyph.
struct TPartSkin {
    int Section = -1;
    int Mask = -1;
    int Texture = -1;
    int HotTexture = -1;
    // Stays -1 for the channel halves, which carry no glyph.
    int Glyph = -1;
    const char *Name = "";
};

// Channel1 runs from the bar's start to the thumb's centre and Channel2 from there to the end;
// First is the left or top arrow, Second the right or bottom one.
struct TBarSkins {
    TPartSkin Channel1, Channel2, Thumb, First, Second;
};

// The parts are filled by position, so the order here must match the fields of TPartSkin: section,
// mask, texture, hot texture, glyph, name.
TBarSkins SkinsOf(const TsSkinManager &M, bool Horz)
{
    TBarSkins s;
    if (Horz) {
        s.Channel1 = {M.ScrollBar1HIndex, M.ScrollBar1HMask, M.ScrollBar1HTexture, M.ScrollBar1HHotTexture, -1,
                      "SCROLLBAR1H"};
        s.Channel2 = {M.ScrollBar2HIndex, M.ScrollBar2HMask, M.ScrollBar2HTexture, M.ScrollBar2HHotTexture, -1,
                      "SCROLLBAR2H"};
        s.Thumb = {M.ScrollSliderHIndex, M.ScrollSliderHMask, M.ScrollSliderHTexture, M.ScrollSliderHHotTexture,
                   M.ScrollSliderHGlyph, "SCROLLSLIDERH"};
        s.First = {M.ScrollBtnLeftIndex, M.ScrollBtnLeftMask, M.ScrollBtnLeftTexture, M.ScrollBtnLeftHotTexture,
                   M.ScrollBtnLeftGlyph, "SCROLLBTNLEFT"};
        s.Second = {M.ScrollBtnRightIndex, M.ScrollBtnRightMask, M.ScrollBtnRightTexture,
                    M.ScrollBtnRightHotTexture, M.ScrollBtnRightGlyph, "SCROLLBTNRIGHT"};
    } else {
        s.Channel1 = {M.ScrollBar1VIndex, M.ScrollBar1VMask, M.ScrollBar1VTexture, M.ScrollBar1VHotTexture, -1,
                      "SCROLLBAR1V"};
        s.Channel2 = {M.ScrollBar2VIndex, M.ScrollBar2VMask, M.ScrollBar2VTexture, M.ScrollBar2VHotTexture, -1,
                      "SCROLLBAR2V"};
        s.Thumb = {M.ScrollSliderVIndex, M.ScrollSliderVMask, M.ScrollSliderVTexture, M.ScrollSliderVHotTexture,
                   M.ScrollSliderVGlyph, "SCROLLSLIDERV"};
        s.First = {M.ScrollBtnTopIndex, M.ScrollBtnTopMask, M.ScrollBtnTopTexture, M.ScrollBtnTopHotTexture,
                   M.ScrollBtnTopGlyph, "SCROLLBTNTOP"};
        s.Second = {M.ScrollBtnBottomIndex, M.ScrollBtnBottomMask, M.ScrollBtnBottomTexture,
                    M.ScrollBtnBottomHotTexture, M.ScrollBtnBottomGlyph, "SCROLLBTNBOTTOM"};
    }
    return s;
}

// What one paint of a bar needs: the bar bitmap, where the bar lies in the
// window (for the background from the window's cache) and the skin.
struct TBarCanvas {
    TBitmap *Bmp;
    TsSkinManager *Manager;
    TCacheInfo CI;
    TPoint BarPos; // the bar's top-left in window coordinates, plus the cache offset
    bool Horz;
};

// The rectangle of a stretch Start..End along the bar, full across.
TRect Along(const TBarCanvas &C, int Width, int Height, int Start, int End)
{
    return C.Horz ? TRect(Start, 0, End, Height) : TRect(0, Start, Width, End);
}

// Paints one part into the bar's bitmap: its section first, then its glyph centred on top. R is
// relative to the bar.
void PaintPart(const TBarCanvas &C, const TPartSkin &S, const TRect &R, int State)
{
    // An empty stretch is normal here: arrows of length 0 give one.
    if (R.Width() <= 0 || R.Height() <= 0 || !C.Manager->IsValidSkinIndex(S.Section))
        return;
    // The part's place in the window's image, so that the background taken from the cache
    // continues the window's own across the parts.
    const TPoint offset(C.BarPos.X + R.Left, C.BarPos.Y + R.Top);
    if (!C.Manager->IsValidImgIndex(S.Glyph)) {
        PaintItemFast(S.Section, S.Mask, S.Texture, S.HotTexture, S.Name, C.CI, true, State, R, offset, C.Bmp,
                      C.Manager);
        return;
    }
    const TsMaskData &glyph = C.Manager->Masks[std::size_t(S.Glyph)];
    // The size of one glyph cell, from the cells across and the rows down in its mask.
    const int gw = glyph.R.Width() / std::max(1, glyph.ImageCount);
    const int gh = glyph.R.Height() / (glyph.MaskType + 1);
    if (gw <= R.Width() && gh <= R.Height()) {
        // The glyph fits: painted straight into the bar.
        PaintItemFast(S.Section, S.Mask, S.Texture, S.HotTexture, S.Name, C.CI, true, State, R, offset, C.Bmp,
                      C.Manager);
        // Centred in the part: a glyph 7 wide in a part 17 wide starts 5 pixels in.
        DrawSkinGlyph(C.Bmp, TPoint(R.Left + (R.Width() - gw) / 2, R.Top + (R.Height() - gh) / 2), State, 1, glyph);
        return;
    }
    // A glyph larger than its part is cut at the part's edges.
    sPaintScratch::TScratchLease lease(partScratch, R.Width(), R.Height());
    TBitmap *part = lease.Get();
    const TRect local(0, 0, R.Width(), R.Height());
    // The part is drawn at 0, 0 of the scratch bitmap but keeps its offset in the window, so its
    // background is the same as if it were painted in place.
    PaintItemFast(S.Section, S.Mask, S.Texture, S.HotTexture, S.Name, C.CI, true, State, local, offset, part,
                  C.Manager);
    // The start is negative where the glyph is the larger: 16 pixels in a part of 10 start at -3,
    // so 3 are lost on either side.
    DrawSkinGlyph(part, TPoint((local.Width() - gw) / 2, (local.Height() - gh) / 2), State, 1, glyph);
    BitBlt(C.Bmp->Canvas()->Handle(), R.Left, R.Top, R.Width(), R.Height(), part->Canvas()->Handle(), 0, 0,
           SRCCOPY);
}

// The states a bar is drawn in.
struct TBarLook {
    int Pressed = ekPartNone; // the part drawn pressed
    int HotPart = ekPartNone; // the part drawn hot
    int ThumbOffset = -1;     // forced thumb start (−1: from the geometry)
    int ThumbState = -1;      // forced thumb state (−1: hot or normal)
    // When false, the thumb is left out and the finished bar is dimmed.
    bool Active = true;
};

// What a composed bar depends on: its size and geometry, its look, the skin
// (its images and sections) and the background under it (the window's cache
// at the bar's place, by a hash of its pixels).
std::vector<unsigned char> PictureKeyOf(const TsSkinManager &M, const TBarSkins &Skins, int Width, int Height,
                                        const TekBarGeometry &G, const TBarLook &Look, const TCacheInfo &CI,
                                        const TPoint &BarPos)
{
    // The pixels under the bar go into the key as a hash, so a repainted background is noticed
    // even when the cache is the same bitmap at the same place.
    std::uint64_t hash = HashStart;
    auto mix = [&](const void *Data, std::size_t Size) { hash = HashBytes(Data, Size, hash); };
    if (CI.Ready && CI.Bmp && CI.Bmp->PixelFormat() == pf24bit) {
        // Clamped to the cache, because a bar can reach past it; the rows read below must stay
        // inside the bitmap.
        const int left = std::clamp<int>(BarPos.X + CI.X, 0, CI.Bmp->Width());
        const int right = std::clamp<int>(BarPos.X + CI.X + Width, 0, CI.Bmp->Width());
        const int top = std::clamp<int>(BarPos.Y + CI.Y, 0, CI.Bmp->Height());
        const int bottom = std::clamp<int>(BarPos.Y + CI.Y + Height, 0, CI.Bmp->Height());
        // Three bytes a pixel, and just the bar's own columns: a bar 17 wide at 280 hashes 51
        // bytes from byte 840 of each row.
        for (int y = top; y < bottom; ++y)
            mix(static_cast<const unsigned char *>(CI.Bmp->ScanLine(y)) + 3 * left, std::size_t(3 * (right - left)));
    }
    // PaintBar compares the keys byte by byte. Whatever else comes to influence the drawing of a
    // bar must get a field here, or an old picture would be copied for the new state. The pointers
    // serve as identities and are not followed through the key.
    struct {
        int width, height, length, btn, shortBar, thumbSize, thumbPos;
        int pressed, hot, thumbOffset, thumbState, active;
        const void *manager, *master, *masks, *sections;
        int channel1, channel2, thumb, first, second;
        const void *cache;
        int ready, ciX, ciY, barX, barY;
        std::uint64_t background;
    } key{};
    key.width = Width;
    key.height = Height;
    key.length = G.Length;
    key.btn = G.Btn;
    key.shortBar = G.Short;
    key.thumbSize = G.ThumbSize;
    key.thumbPos = G.ThumbPos;
    key.pressed = Look.Pressed;
    key.hot = Look.HotPart;
    key.thumbOffset = Look.ThumbOffset;
    key.thumbState = Look.ThumbState;
    key.active = Look.Active;
    key.manager = &M;
    key.master = M.MasterBitmap.get();
    key.masks = M.Masks.data();
    key.sections = M.GeneralData.data();
    key.channel1 = Skins.Channel1.Section;
    key.channel2 = Skins.Channel2.Section;
    key.thumb = Skins.Thumb.Section;
    key.first = Skins.First.Section;
    key.second = Skins.Second.Section;
    key.cache = CI.Bmp;
    key.ready = CI.Ready;
    key.ciX = CI.X;
    key.ciY = CI.Y;
    key.barX = BarPos.X;
    key.barY = BarPos.Y;
    key.background = hash;
    std::vector<unsigned char> bytes(sizeof(key));
    std::memcpy(bytes.data(), &key, sizeof(key));
    return bytes;
}

// The wrapper's own manager comes first, then the one its skin data names. A null result makes
// PaintBar decline.
TsSkinManager *ManagerOf(TekScrollBar *Bar)
{
    if (!Bar || !Bar->ScrollWnd || !Bar->ScrollWnd->SkinData)
        return nullptr;
    TsSkinManager *m = Bar->ScrollWnd->SkinManager;
    return m ? m : Bar->ScrollWnd->SkinData->GetSkinManager();
}

// Composes the bar at R (window coordinates) and copies it to DC.
bool PaintBar(TekScrollBar *Bar, HWND Handle, HDC DC, const TRect &R, const TBarLook &Look)
{
    TsSkinManager *manager = ManagerOf(Bar);
    const bool horz = Bar->BarType == SB_HORZ;
    if (!manager || !Bar->Visible)
        return false;
    const TBarSkins skins = SkinsOf(*manager, horz);
    // A skin without a section for the first channel half cannot draw a bar. The callers get
    // false, with nothing copied to DC.
    if (!manager->IsValidSkinIndex(skins.Channel1.Section) || R.Width() < 2 || R.Height() < 2)
        return false;
    const int width = R.Width(), height = R.Height();
    const int length = horz ? width : height;
    const TekBarGeometry g = Ek_BarGeometryOf(Bar, R);

    // The window answers EK_GETCACHE through this global. It is reset first, so that an answer
    // left by another window is not taken for this one's, and copied straight afterwards, since
    // later requests overwrite it.
    GlobalCacheInfo = TCacheInfo();
    SendAMessage(Handle, EK_GETCACHE);
    const TCacheInfo ci = GlobalCacheInfo;
    const TPoint cacheOffset = Bar->ScrollWnd->BarCacheOffset();
    const TPoint barPos(R.Left + cacheOffset.X, R.Top + cacheOffset.Y);

    // The same bar over the same background is copied as it was composed.
    const std::vector<unsigned char> key =
        PictureKeyOf(*manager, skins, width, height, g, Look, ci, barPos);
    // PictureKeyOf gives a key of fixed, nonzero size, so an empty PictureKey matches nothing and
    // forces the bar to be composed.
    if (Bar->Picture && Bar->PictureKey == key) {
        BitBlt(DC, R.Left, R.Top, width, height, Bar->Picture->Canvas()->Handle(), 0, 0, SRCCOPY);
        return true;
    }
    if (!Bar->Picture)
        Bar->Picture = std::make_unique<TBitmap>(width, height, pf24bit);
    else if (Bar->Picture->Width() != width || Bar->Picture->Height() != height)
        Bar->Picture->SetSize(width, height);
    // The key is dropped before the bitmap is touched and set again when the bar is complete.
    // Should the painting throw in between, the half-made picture is not taken for a finished one
    // at the next paint.
    Bar->PictureKey.clear();
    TBarCanvas c{Bar->Picture.get(), manager, ci, barPos, horz};

    // The states the parts are drawn in: 0 normal, 1 hot, 2 pressed. Pressed wins over hot.
    auto stateOf = [&](int Part) {
        if (Look.Pressed == Part)
            return 2;
        return Look.HotPart == Part ? 1 : 0;
    };
    if (g.Short) {
        // The second half takes the odd pixel: a length of 31 is split into 0 to 15 and 15 to 31.
        const int half = length / 2;
        PaintPart(c, skins.Channel1, Along(c, width, height, 0, half), 0);
        PaintPart(c, skins.Channel2, Along(c, width, height, half, length), 0);
        PaintPart(c, skins.First, Along(c, width, height, 0, half), stateOf(ekPartFirstArrow));
        PaintPart(c, skins.Second, Along(c, width, height, half, length), stateOf(ekPartSecondArrow));
    } else {
        // A forced offset moves the thumb, but its size still comes from the geometry.
        const int thumbPos = Look.ThumbOffset >= 0 ? Look.ThumbOffset : g.ThumbPos;
        const bool thumb = Look.Active && g.ThumbSize > 0;
        // Without a thumb the channel splits at the middle.
        const int centre = thumb ? thumbPos + g.ThumbSize / 2 : length / 2;
        // The halves meet under the thumb's centre, which hides the joint: a thumb of 33 at 84
        // splits the channel at 100. They show the pressed state for paging but no hot state.
        PaintPart(c, skins.Channel1, Along(c, width, height, 0, centre), Look.Pressed == ekPartPageBefore ? 2 : 0);
        PaintPart(c, skins.Channel2, Along(c, width, height, centre, length),
                  Look.Pressed == ekPartPageAfter ? 2 : 0);
        // The order matters: the channel halves run the full length of the bar, so the arrows have
        // to go over their ends and the thumb over their joint.
        PaintPart(c, skins.First, Along(c, width, height, 0, g.Btn), stateOf(ekPartFirstArrow));
        PaintPart(c, skins.Second, Along(c, width, height, length - g.Btn, length), stateOf(ekPartSecondArrow));
        if (thumb)
            PaintPart(c, skins.Thumb, Along(c, width, height, thumbPos, thumbPos + g.ThumbSize),
                      Look.ThumbState >= 0 ? Look.ThumbState : stateOf(ekPartThumb));
    }
    if (!Look.Active) {
        // An inactive bar is dimmed toward the window's background.
        GlobalCacheInfo = TCacheInfo();
        // Asked afresh, as the global may have changed while the parts were painted.
        SendAMessage(Handle, EK_GETCACHE);
        const TCacheInfo ci = GlobalCacheInfo;
        if (ci.Ready && ci.Bmp) {
            TsColor noKey;
            noKey.A = 255;
            BlendTransRectangle(c.Bmp, 0, 0, ci.Bmp, TRect(R.Left, R.Top, R.Right - 1, R.Bottom - 1), 0.4, noKey);
        } else {
            // Known to be a valid index: PaintBar has left already if the first channel half has
            // no valid section.
            const int section = horz ? skins.Channel1.Section : manager->ScrollBar1VIndex;
            // A colour can be a system colour's number rather than its channels; ColorToRGB
            // resolves it before the channels are taken apart.
            const TColor colour = ColorToRGB(manager->GeneralData[std::size_t(section)].Color);
            TsColor tint;
            tint.R = GetRValue(colour);
            tint.G = GetGValue(colour);
            tint.B = GetBValue(colour);
            FadeBmp(c.Bmp, TRect(0, 0, width + 1, height + 1), 60, tint, 0, 0);
        }
    }
    // Set after the dimming, so the kept picture includes it. The active state is part of the key,
    // and a bar that becomes active is composed anew.
    Bar->PictureKey = key;
    BitBlt(DC, R.Left, R.Top, width, height, c.Bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
    return true;
}

// The look of a bar from the shared press and hot state.
TBarLook LookOf(TekScrollBar *Bar, HWND Handle, int PressedPart, int ThumbPos, const TRect &R)
{
    TBarLook look;
    look.Active = Ek_IsScrollbarActive(Bar);
    // A disabled control makes its bars inactive even if there is something to scroll.
    if (auto *control = Bar->ScrollWnd->SkinData->FOwnerControl)
        look.Active = look.Active && control->Enabled();
    // The hot and pressed state is shared by all wrapped windows; without comparing the handle,
    // the bars of the other windows would light up too.
    const bool hotHere = ekScrolls.HotWnd == Handle;
    if (hotHere && look.Active && ekScrolls.HotBar == Bar->BarType)
        look.HotPart = ekScrolls.HotPart;
    // A pressed part is shown as such just while this window is the hot one.
    look.Pressed = hotHere ? PressedPart : ekPartNone;
    // ThumbPos is in the coordinates of R and -1 means none. It becomes an offset from the bar's
    // start: 86 in a bar that starts at 2 gives 84.
    if (ThumbPos != -1) {
        const int start = Bar->BarType == SB_HORZ ? R.Left : R.Top;
        look.ThumbOffset = std::max(0, ThumbPos - start);
    }
    return look;
}

} // namespace

bool Ek_NCDrawHScrollbar(TekScrollBar *Bar, HWND Handle, HDC DC, const TRect &R, int PressedPart, int ThumbPos)
{
    // While a thumb is being dragged this declines, so an ordinary paint does not put the thumb
    // back at the position the scroll information holds; Ek_NCDrawDraggedBar has no such check.
    if (!Bar || Bar->BarType != SB_HORZ || !Bar->ScrollWnd || Bar->ScrollWnd->ThumbTracking)
        return false;
    // Must come before LookOf and PaintBar: the geometry is worked out from the information read
    // here.
    Bar->ReadScrollInfo();
    return PaintBar(Bar, Handle, DC, R, LookOf(Bar, Handle, PressedPart, ThumbPos, R));
}

bool Ek_NCDrawVScrollbar(TekScrollBar *Bar, HWND Handle, HDC DC, const TRect &R, int PressedPart, int ThumbPos)
{
    // The vertical bar also declines while InScroll is set, which the horizontal one does not look
    // at.
    if (!Bar || Bar->BarType != SB_VERT || !Bar->ScrollWnd || Bar->ScrollWnd->ThumbTracking ||
        Bar->ScrollWnd->InScroll)
        return false;
    Bar->ReadScrollInfo();
    return PaintBar(Bar, Handle, DC, R, LookOf(Bar, Handle, PressedPart, ThumbPos, R));
}

bool Ek_NCDrawScrollbar(TekScrollBar *Bar, HWND Handle, HDC DC, const TRect &R, int PressedPart, int ThumbPos)
{
    if (!Bar)
        return false;
    return Bar->BarType == SB_HORZ ? Ek_NCDrawHScrollbar(Bar, Handle, DC, R, PressedPart, ThumbPos)
                                   : Ek_NCDrawVScrollbar(Bar, Handle, DC, R, PressedPart, ThumbPos);
}

// ThumbOffset counts from the bar's start, first arrow included, and not in the coordinates of R
// as ThumbPos does. The scroll information is not read again here; the geometry uses what the bar
// holds.
bool Ek_NCDrawDraggedBar(TekScrollBar *Bar, HWND Handle, HDC DC, const TRect &R, int ThumbOffset)
{
    if (!Bar || !Bar->ScrollWnd)
        return false;
    TBarLook look;
    look.ThumbOffset = ThumbOffset;
    look.ThumbState = 2;
    return PaintBar(Bar, Handle, DC, R, look);
}

// Tells whether the corner square lies in the form's own corner. Corner is in screen coordinates.
bool Ek_IsSizeGripCorner(TekScrollWnd *ScrollWnd, HWND Handle, const TRect &Corner)
{
    const HWND parent = GetParent(Handle);
    if (!parent)
        return true;
    // A parent that is itself a child window is not the form. The style is tested as well because
    // GetParent returns the owner for an owned popup, which is still a top-level window.
    if (GetParent(parent) && (GetWindowLongPtrA(parent, GWL_STYLE) & WS_CHILD))
        return false;
    RECT client{};
    GetClientRect(parent, &client);
    POINT tl{client.left, client.top}, br{client.right, client.bottom};
    ClientToScreen(parent, &tl);
    ClientToScreen(parent, &br);
    // The corner with the control's border added must meet the form's client edge exactly: a
    // client area ending at 600 and a border of 2 need a corner that ends at 598.
    const bool bottom = Corner.Bottom + ScrollWnd->BorderBottom == br.y;
    // With the vertical bar on the left, the corner to meet is the form's bottom left one.
    if (ScrollWnd->LeftScrollBar)
        return bottom && Corner.Left - ScrollWnd->BorderLeft == tl.x;
    return bottom && Corner.Right + ScrollWnd->BorderRight == br.x;
}

// Paints both bars and the corner between them, on DC if one is given and on the window's own DC
// otherwise. DC must address the whole window, since the rectangles count from the window's
// corner, not the client area's.
LRESULT Ek_NCPaint(TekScrollWnd *ScrollWnd, HWND Handle, WPARAM, LPARAM, int ThumbPos, HDC DC)
{
    if (!ScrollWnd || !ScrollWnd->HorzBar || !ScrollWnd->VertBar || !Handle)
        return 0;
    if (TsCommonData *data = ScrollWnd->SkinData) {
        if (data->GetUpdating())
            return 0;
        if (TControl *control = data->FOwnerControl)
            if (control->ComponentState().Contains(csCreating) || !control->Showing())
                return 0;
        // A stale cache is renewed before the bars take their background from it. The message can
        // run other code, so the wrapper's state is checked again below before it is used further.
        if (data->BGChanged)
            SendAMessage(Handle, EK_PREPARECACHE);
    }
    if (ScrollWnd->Destroyed || !ScrollWnd->HorzBar)
        return 0;
    HDC dc = DC ? DC : GetWindowDC(Handle);
    if (!dc)
        return 0;
    // Gives the DC back on every way out, also when painting throws, but leaves a DC the caller
    // passed in alone.
    struct Release {
        HWND h;
        HDC dc;
        bool own;
        ~Release()
        {
            if (own)
                ReleaseDC(h, dc);
        }
    } release{Handle, dc, DC == nullptr};
    RECT w{};
    GetWindowRect(Handle, &w);
    TekScrollBar *h = ScrollWnd->HorzBar.get();
    TekScrollBar *v = ScrollWnd->VertBar.get();
    if (h->Visible) {
        TRect r;
        EK_GetHScrollRect(ScrollWnd, Handle, r);
        // From screen coordinates to those of the window DC.
        OffsetRect(r, -w.left, -w.top);
        // The repeating part belongs to one bar, named by PressedBar; the other bar is drawn with
        // nothing pressed.
        Ek_NCDrawHScrollbar(h, Handle, dc, r, ekScrolls.PressedBar == SB_HORZ ? ekScrolls.RepeatPart : ekPartNone,
                            ThumbPos);
    }
    if (v->Visible) {
        TRect r;
        EK_GetVScrollRect(ScrollWnd, Handle, r);
        OffsetRect(r, -w.left, -w.top);
        Ek_NCDrawVScrollbar(v, Handle, dc, r, ekScrolls.PressedBar == SB_VERT ? ekScrolls.RepeatPart : ekPartNone,
                            ThumbPos);
    }
    if (h->Visible && v->Visible) {
        // The corner square between the two bars.
        const int ww = w.right - w.left, wh = w.bottom - w.top;
        // In window coordinates: 300 by 200 with borders of 2 and bars of 17 gives a square from
        // 281, 181 to 298, 198.
        TRect corner;
        corner.Bottom = wh - ScrollWnd->BorderBottom;
        corner.Top = corner.Bottom - GetScrollMetric(h, 1, false);
        if (ScrollWnd->LeftScrollBar) {
            corner.Left = ScrollWnd->BorderLeft;
            corner.Right = corner.Left + GetScrollMetric(v, 1, false);
        } else {
            corner.Right = ww - ScrollWnd->BorderRight;
            corner.Left = corner.Right - GetScrollMetric(v, 1, false);
        }
        if (corner.Width() > 0 && corner.Height() > 0) {
            TsSkinManager *manager = ScrollWnd->SkinManager;
            sPaintScratch::TScratchLease lease(partScratch, corner.Width(), corner.Height());
            TBitmap *bmp = lease.Get();
            GlobalCacheInfo = TCacheInfo();
            SendAMessage(Handle, EK_GETCACHE);
            const TCacheInfo ci = GlobalCacheInfo;
            // A cache that does not reach the corner, for instance one made for a smaller window,
            // is passed over for a plain colour.
            if (ci.Ready && ci.Bmp && ci.Bmp->Width() >= corner.Right && ci.Bmp->Height() >= corner.Bottom) {
                BitBlt(bmp->Canvas()->Handle(), 0, 0, corner.Width(), corner.Height(), ci.Bmp->Canvas()->Handle(),
                       corner.Left + ci.X, corner.Top + ci.Y, SRCCOPY);
            } else {
                const TColor colour = manager ? manager->GetActiveEditColor() : clWindow;
                FillDC(bmp->Canvas()->Handle(), TRect(0, 0, corner.Width(), corner.Height()), colour);
            }
            // Ek_IsSizeGripCorner compares with the form's place on the screen, so it gets a copy
            // moved there; corner itself is still needed in window coordinates for the final copy.
            TRect screenCorner = corner;
            OffsetRect(screenCorner, w.left, w.top);
            if (manager && Ek_IsSizeGripCorner(ScrollWnd, Handle, screenCorner)) {
                const int grip = manager->GetMaskIndex(manager->GlobalInfoIndex, "GLOBALINFO", "GRIPIMAGE");
                if (manager->IsValidImgIndex(grip)) {
                    const TsMaskData &m = manager->Masks[std::size_t(grip)];
                    const int gw = m.R.Width() / std::max(1, m.ImageCount);
                    const int gh = m.R.Height() / (m.MaskType + 1);
                    // The grip is set against the bottom right of the square; one larger than the
                    // square loses its left and top.
                    DrawSkinGlyph(bmp, TPoint(corner.Width() - gw, corner.Height() - gh), 0, 1, m);
                }
            }
            BitBlt(dc, corner.Left, corner.Top, corner.Width(), corner.Height(), bmp->Canvas()->Handle(), 0, 0,
                   SRCCOPY);
        }
    }
    return 0;
}
