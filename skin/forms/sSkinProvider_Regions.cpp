// The window region of a skinned form: the window rectangle less the
// key-coloured corner pixels of the frame and title images.
#include "sSkinProvider.h"

#include "sGraphUtils.h"
#include "sGraphUtils_Gdi.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

namespace {

int WindowHeight(const TsSkinProvider *P)
{
    return P->Form && P->Form->HandleAllocated() ? GetWindowHeight(P->Form->WindowHandle())
                                                 : (P->Form ? P->Form->Height() : 0);
}

// RgnUpdating lasts from setting the region until the frame is painted
// again; a failure on the way must not leave it set.
class RgnUpdatingGuard {
public:
    explicit RgnUpdatingGuard(TsSkinProvider *P) : p_(P) {}
    ~RgnUpdatingGuard()
    {
        if (!done_)
            p_->RgnUpdating = false;
    }
    RgnUpdatingGuard(const RgnUpdatingGuard &) = delete;
    RgnUpdatingGuard &operator=(const RgnUpdatingGuard &) = delete;
    void Keep() { done_ = true; }

private:
    TsSkinProvider *p_;
    bool done_ = false;
};

} // namespace

namespace {

// The key-coloured corner pixels of the frame and title images for a window
// of Width x Height.
std::vector<TRect> CornerCuts(TsSkinProvider *Provider, int Width, int Height)
{
    std::vector<TRect> cuts;
    TsSkinManager *m = Provider->Manager();
    if (!m)
        return cuts;
    TsCommonData *data = Provider->SkinData();
    if (m->IsValidImgIndex(data->BorderIndex)) {
        const TsMaskData &mask = m->Masks[std::size_t(data->BorderIndex)];
        AddRgn(cuts, Width, mask, 0, false);
        AddRgn(cuts, Width, mask, Height - mask.WB, true);
    }
    const String title = Provider->TitleSkinSection();
    const int titleIndex = m->GetSkinIndex(title);
    if (m->IsValidSkinIndex(titleIndex)) {
        const int titleMask = m->GetMaskIndex(titleIndex, title, "BORDERSMASK");
        if (m->IsValidImgIndex(titleMask))
            AddRgn(cuts, Width, m->Masks[std::size_t(titleMask)], 0, false);
    }
    return cuts;
}

HRGN RegionLess(const std::vector<TRect> &Cuts, int X, int Y, int Width, int Height)
{
    HRGN rgn = CreateRectRgn(X, Y, X + Width, Y + Height);
    for (const TRect &r : Cuts) {
        HRGN cut = CreateRectRgn(r.Left + X, r.Top + Y, r.Right + X, r.Bottom + Y);
        CombineRgn(rgn, rgn, cut, RGN_DIFF);
        DeleteObject(cut);
    }
    return rgn;
}

// The form's window takes the frame's shape (the window is there and the
// provider shapes it).
bool Shapeable(TsSkinProvider *Provider)
{
    TCustomForm *form = Provider->Form;
    if (!form || !form->HandleAllocated() || Provider->InMenuLoop || !HaveBorder(Provider))
        return false;
    return !(form->Parent() && form->DragKind() == dkDock);
}

} // namespace

void FillArOR(TsSkinProvider *Provider)
{
    Provider->ArOR = CornerCuts(Provider, Provider->CaptionWidth(), WindowHeight(Provider));
}

HRGN GetRgnFromArOR(TsSkinProvider *Provider, int X, int Y)
{
    return RegionLess(Provider->ArOR, X, Y, Provider->CaptionWidth(), WindowHeight(Provider));
}

bool ShapeForSize(TsSkinProvider *Provider, int Width, int Height, TSize Keep)
{
    if (!Shapeable(Provider) || Width <= 0 || Height <= 0)
        return false;
    HWND wnd = Provider->Form->WindowHandle();
    if (!Provider->FormPainted &&
        SendMessageA(wnd, SM_RGNPROBE, SM_RGNPROBE_ANSWER, 0) == LRESULT(SM_RGNPROBE_ANSWER))
        return false;
    // Only a shape the window has already is made to follow its size.
    {
        sPaintGdi::TGdiObject<HRGN> now(CreateRectRgn(0, 0, 0, 0));
        if (GetWindowRgn(wnd, now.Get()) == ERROR)
            return false;
    }
    RgnUpdatingGuard guard(Provider);
    Provider->RgnUpdating = true;
    Provider->ArOR = CornerCuts(Provider, Width, Height);
    HRGN rgn = RegionLess(Provider->ArOR, 0, 0, Width, Height);
    if (Keep.cx > 0 && Keep.cy > 0) {
        sPaintGdi::TGdiObject<HRGN> kept(CreateRectRgn(0, 0, Keep.cx, Keep.cy));
        CombineRgn(rgn, rgn, kept.Get(), RGN_OR);
    }
    // No frame paint follows: the size change paints the window.
    const bool set = SetWindowRgn(wnd, rgn, FALSE) != 0;
    if (!set)
        DeleteObject(rgn);
    return set;
}

bool UpdateRgn(TsSkinProvider *Provider, bool Repaint)
{
    TCustomForm *form = Provider->Form;
    if (!form || !form->HandleAllocated() || Provider->InMenuLoop || !HaveBorder(Provider))
        return false;
    HWND wnd = form->WindowHandle();
    if (!Shapeable(Provider)) {
        SetWindowRgn(wnd, nullptr, FALSE);
        return false;
    }
    if (!Provider->FormPainted &&
        SendMessageA(wnd, SM_RGNPROBE, SM_RGNPROBE_ANSWER, 0) == LRESULT(SM_RGNPROBE_ANSWER))
        return false;
    // A skin change marks the corners stale for the next frame paint; a
    // region set before that paint (the redraw lock's end) takes the new
    // corners, not the old skin's.
    if (Provider->RgnChanged) {
        FillArOR(Provider);
        Provider->RgnChanged = false;
    }
    RgnUpdatingGuard guard(Provider);
    Provider->RgnUpdating = true;
    HRGN rgn = GetRgnFromArOR(Provider, 0, 0);
    const bool set = SetWindowRgn(wnd, rgn, Repaint) != 0;
    if (!set)
        DeleteObject(rgn);
    // Cleared by the frame paint that follows; without a visible window no
    // paint comes, so it is cleared here.
    if (IsWindowVisible(wnd))
        guard.Keep();
    return set;
}

namespace {

void UpdateRgnOf(TObject *Provider, bool Repaint)
{
    if (auto *p = dynamic_cast<TsSkinProvider *>(Provider))
        UpdateRgn(p, Repaint);
}

HRGN RegionOf(TObject *Provider)
{
    auto *p = dynamic_cast<TsSkinProvider *>(Provider);
    if (!p || !p->Form || !HaveBorder(p))
        return nullptr;
    FillArOR(p);
    return GetRgnFromArOR(p, 0, 0);
}

const bool hooksSet = [] {
    UpdateRgnHook = &UpdateRgnOf;
    ProviderRegionHook = &RegionOf;
    return true;
}();

} // namespace
