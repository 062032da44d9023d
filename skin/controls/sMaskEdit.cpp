#include "sMaskEdit.h"

#include "Forms.h"
#include "TypInfo.h"
#include "sBlendGraph.h"
#include "sClientPaint.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sPublished.h"

namespace {
constexpr unsigned MaskTextFlags = DT_WORDBREAK | DT_SINGLELINE | DT_NOPREFIX;

} // namespace

int MaskEditTextInset(bool Bordered, bool Ctl3D) { return Bordered ? (Ctl3D ? 1 : 0) + 2 : 0; }

TsMaskEdit::TsMaskEdit(TComponent *AOwner) : Inherited(AOwner, 0, "EDIT")
{
    TControlStyle style = ControlStyle();
    style.Exclude(csSetCaption);
    SetControlStyle(style);
}

void TsMaskEdit::Change()
{
    if (Loading(this))
        return;
    // The face shows the new text at its next paint.
    SkinData()->BGChanged = true;
    Inherited::Change();
}

bool TsMaskEdit::IsActive() { return ControlIsActive(SkinData()); }

void TsMaskEdit::PaintFace(const TCacheInfo &CI)
{
    TsCommonData *sd = SkinData();
    TBitmap *cache = sd->FCacheBmp.get();
    const TRect r(0, 0, Width(), Height());
    if (!sd->Skinned(false))
        FillDC(cache->Canvas()->Handle(), r, Color());
    else if (BorderStyle() == bsNone)
        PaintItemBG(sd, CI, 0, r, TPoint(Left(), Top()), cache);
    else
        PaintItem(sd, CI, true, IsActive() ? 1 : 0, r, TPoint(Left(), Top()), cache, false);
}

void TsMaskEdit::PaintText()
{
    TsCommonData *sd = SkinData();
    TBitmap *cache = sd->FCacheBmp.get();
    const String text = EditShownText(EditText(), PasswordChar());
    if (!cache || text.empty())
        return;
    TCanvas *canvas = cache->Canvas();
    painted_detail::TakeFont(canvas, Font());
    const int bw = MaskEditTextInset(BorderStyle() != bsNone, Ctl3D());
    TRect r(bw, bw, Width() - bw, bw + canvas->TextHeight(text));
    WriteTextEx(canvas, text.c_str(), true, r, MaskTextFlags, sd, IsActive());
}

void TsMaskEdit::PaintBorder(HDC DC)
{
    TWinControl *parent = Parent();
    if (!parent || !Visible() || !parent->Visible() || !HandleAllocated() ||
        ControlState().Contains(csCreating) || BorderStyle() == bsNone || SkinData()->GetUpdating())
        return;
    PaintFrame(DC, EditFrameWidthOf(this));
}

void TsMaskEdit::ParentUpdated()
{
    if (!HandleAllocated())
        return;
    SendMessageA(WindowHandle(), WM_PAINT, 0, 0);
    edit_detail::RepaintFrame(this);
}

void TsMaskEdit::SkinChanged(int Command)
{
    if (Command == EK_REMOVESKIN) {
        // The window is made again, so that the standard frame returns.
        if (HandleAllocated())
            Perform(CM_RECREATEWND);
    } else if (Command == EK_REFRESH && ControlIsReady(this)) {
        // Marked for one later paint, frame included, as the plain edit.
        RequestRedraw(this, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
    }
}

void TsMaskEdit::Print(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    try {
        sd->FUpdating = false;
        if (sd->BGChanged)
            PrepareCache();
        UpdateCorners(sd, 0);
        if (dc) {
            OurPaintHandler(dc);
            // The active edit's client area as the standard window paints it
            // there (its text, its selection), inside the frame.
            if (IsActive()) {
                edit_detail::TakeClientColors(sd, false);
                edit_detail::PrintStandardClient(WindowHandle(), dc);
            }
            if (TBitmap *cache = sd->FCacheBmp.get())
                BitBltBorder(dc, 0, 0, Width(), Height(), cache->Canvas()->Handle(), 0, 0, EditFrameWidthOf(this));
        }
    } catch (...) {
        // A picture that fails is reported, not lost, and the print is left
        // to the standard edit.
        if (Application)
            Application->HandleException(this);
        if (PassOn(Message))
            SkinnedFollowUp(Message);
    }
}

bool TsMaskEdit::SkinnedWndProc(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case WM_NCPAINT:
        sd->FUpdating = sd->GetUpdating();
        if (!sd->FUpdating)
            PaintBorder(nullptr);
        Message.Result = 0;
        return true;
    case WM_PAINT:
        if (IsActive()) {
            // The section's own colours, also for an edit made after loading.
            edit_detail::TakeClientColors(sd, false);
            if (Message.WParam)
                TMaskEdit::WndProc(Message);
            else
                // The frame and what else lies over the client area go into
                // the picture of the client area, which reaches the window
                // whole.
                edit_detail::PaintClientInOneCopy(WindowHandle(), [this](HDC DC) { PaintBorder(DC); });
            PaintBorder(nullptr);
        } else {
            OurPaintHandler(reinterpret_cast<HDC>(Message.WParam));
        }
        return true;
    case WM_PRINT:
        Print(Message);
        return true;
    case WM_ERASEBKGND:
        // On the screen the paint covers the window whole (the face, or the
        // picture of the client area): the background goes with it.
        if (ErasesOnScreen(WindowHandle(), reinterpret_cast<HDC>(Message.WParam))) {
            Message.Result = 1;
            return true;
        }
        TMaskEdit::WndProc(Message);
        return true;
    case CN_DRAWITEM:
        TMaskEdit::WndProc(Message);
        return true;
    case WM_SETTEXT:
    case CM_CHANGED:
        sd->BGChanged = true;
        return false;
    default:
        return false;
    }
}

void TsMaskEdit::SkinnedFollowUp(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The standard painting takes over, or the skinned face comes back.
        Invalidate();
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        if (!sd->Focused && GetFocus() != WindowHandle()) {
            sd->BGChanged = true;
            Invalidate();
        }
        break;
    case WM_SETFONT:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED: sd->Invalidate(); break;
    default: break;
    }
}

namespace {
const auto registeredMaskEdit = RegisterSkinnedClass<TsMaskEdit, TMaskEdit, spSkinData | spDisabledKind>("TsMaskEdit")
                                    .Object("BoundLabel", &TsMaskEdit::BoundLabel, nullptr);
} // namespace
