/*
 * Supplies the non-template steps that the painted controls' templates call while they build and
 * show a face. A paint opens a TFaceDC, rebuilds a stale cache while TParentColors holds the
 * parent's colour in globals, and copies the cache before the DC scope closes. Those colour
 * globals and the stored hint setting are shared by all controls, so each change here is paired
 * with a reset or restore.
 */
#include "sPaintedControl.h"

#include "TypInfo.h"
#include "ekUtils.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

namespace painted_detail {

TFaceDC::TFaceDC(HWND Wnd, HDC Given, TFaceTarget Target) : wnd_(Wnd), dc_(Given)
{
    // A DC handed in by the caller skips this block, so the destructor only restores its state and
    // neither releases it nor ends a paint.
    if (!dc_) {
        switch (Target) {
        case TFaceTarget::PaintDC:
            dc_ = BeginPaint(wnd_, &ps_);
            began_ = true;
            break;
        case TFaceTarget::ValidatedWindow:
            // The update region is validated; the face goes to the whole window.
            BeginPaint(wnd_, &ps_);
            began_ = true;
            [[fallthrough]];
        case TFaceTarget::Window:
            dc_ = released_ = GetWindowDC(wnd_);
            break;
        case TFaceTarget::Client:
            dc_ = released_ = GetDC(wnd_);
            break;
        }
    }
    if (dc_)
        saved_ = SaveDC(dc_);
}

TFaceDC::~TFaceDC()
{
    // The state is restored while the DC is still held; SaveDC returns 0 on failure, and then
    // there is nothing to restore.
    if (dc_ && saved_)
        RestoreDC(dc_, saved_);
    if (released_)
        ReleaseDC(wnd_, released_);
    if (began_)
        EndPaint(wnd_, &ps_);
}

TParentColors::TParentColors(TsCommonData *SkinData, const TCacheInfo &CI)
{
    // Fuchsia stands for "no colour known", which is what the test below looks for.
    ParentCenterColor = clFuchsia;
    TWinControl *parent = SkinData->FOwnerControl ? SkinData->FOwnerControl->Parent() : nullptr;
    if (!parent)
        return;
    if (!CI.Ready) {
        CtrlParentColor = ColorToRGB(parent->Color());
        ParentCenterColor = CtrlParentColor;
    } else if (!SkinData->RepaintIfMoved() && ParentCenterColor == clFuchsia) {
        InitParentColor(parent);
    }
}

TParentColors::~TParentColors()
{
    CtrlParentColor = clFuchsia;
    ParentCenterColor = clFuchsia;
}

void TakeFont(TCanvas *Canvas, const TFont *Font)
{
    TFont *f = Canvas->Font();
    if (f->Name() != Font->Name() || f->Height() != Font->Height() || f->Style() != Font->Style() ||
        f->Color() != Font->Color() || f->Charset() != Font->Charset() || f->Pitch() != Font->Pitch() ||
        f->Orientation() != Font->Orientation())
        f->Assign(const_cast<TFont *>(Font));
}

void StoreHints()
{
    // A second call before RestoreHints must do nothing: it would read the false set by the first
    // call and lose the user's setting.
    if (ShowHintStored || !Application)
        return;
    AppShowHint = Application->ShowHint();
    Application->SetShowHint(false);
    ShowHintStored = true;
}

void RestoreHints()
{
    if (!ShowHintStored)
        return;
    if (Application)
        Application->SetShowHint(AppShowHint);
    ShowHintStored = false;
}

bool InsideParent(TControl *Control)
{
    TWinControl *parent = Control->Parent();
    if (!parent)
        return false;
    // BoundsRect is in the parent's client coordinates: with a client width of 200, a control at
    // Left 150 and Width 60 ends at 210 and is not inside.
    const TRect client(0, 0, parent->ClientWidth(), parent->ClientHeight());
    return RectInRect(client, Control->BoundsRect());
}

bool ParentClipped(TControl *Control)
{
    TWinControl *parent = Control->Parent();
    return parent && GetBoolMsg(parent, EK_ISCLIPPED);
}

void PaintDefaultFace(TsCommonData *SkinData, const TCacheInfo &CI, int State)
{
    TControl *c = SkinData->FOwnerControl;
    PaintItem(SkinData, CI, true, State, TRect(0, 0, c->Width(), c->Height()), TPoint(c->Left(), c->Top()),
              SkinData->FCacheBmp.get(), false);
}

void PaintDisabled(TsCommonData *SkinData, TsDisabledKind Kind)
{
    TControl *c = SkinData->FOwnerControl;
    // PrepareCache calls this with its TParentColors still in scope, so the centre colour set for
    // the face is dropped before dimming.
    ParentCenterColor = clFuchsia;
    const TCacheInfo ci = GetParentCache(SkinData);
    BmpDisabledKind(SkinData->FCacheBmp.get(), Kind, c->Parent(), ci, TPoint(c->Left(), c->Top()));
}

namespace {

const auto animatEventNames = RegisterEnum<TekAnimatEvent>(
    "TekAnimatEvent", {"aeMouseEnter", "aeMouseLeave", "aeMouseDown", "aeMouseUp", "aeGlobalDef"});
const auto disabledKindNames = RegisterEnum<TsDisabledKindItem>("TsDisabledKindItem", {"dkBlended", "dkGrayed"});

} // namespace

} // namespace painted_detail
