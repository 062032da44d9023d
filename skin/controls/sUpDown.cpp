// sUpDown: the skinned up-down control.
#include "sUpDown.h"
#include <memory>
#include "Forms.h"
#include "TypInfo.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sMessages.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

// Paints the two arrow buttons of a native up-down control from skin images and keeps their hot
// and pressed look. For mouse messages WndProc runs the inherited handler first and then lets
// HoverStep, PressStep or ReleaseStep choose a drawing state; SetDrawingState repaints on a
// change, which comes back as a paint message to PaintButtons. That calls DrawBtn twice on one
// shared bitmap, first button before second, because the second takes its size from what the first
// left. The parent's image, where one is asked for, arrives through the shared GlobalCacheInfo.
TsUpDownParentSkin UpDownParentSkin = nullptr;

namespace {

// The indexes that paint one button: its section (name and index), border
// image, textures and arrow glyph.
struct TButtonIndexes {
    String Section;
    // -1 stands for no image; DrawBtn checks Border and Glyph before it indexes Masks with them.
    int Skin = -1, Border = -1, Texture = -1, HotTexture = -1, Glyph = -1;
};

TButtonIndexes ScrollButtonIndexes(const TsSkinManager *M, TsBtnKind Kind)
{
    switch (Kind) {
    case sbkTop:
        return {"SCROLLBTNTOP", M->ScrollBtnTopIndex, M->ScrollBtnTopMask, M->ScrollBtnTopTexture,
                M->ScrollBtnTopHotTexture, M->ScrollBtnTopGlyph};
    case sbkLeft:
        return {"SCROLLBTNLEFT", M->ScrollBtnLeftIndex, M->ScrollBtnLeftMask, M->ScrollBtnLeftTexture,
                M->ScrollBtnLeftHotTexture, M->ScrollBtnLeftGlyph};
    case sbkBottom:
        return {"SCROLLBTNBOTTOM", M->ScrollBtnBottomIndex, M->ScrollBtnBottomMask, M->ScrollBtnBottomTexture,
                M->ScrollBtnBottomHotTexture, M->ScrollBtnBottomGlyph};
    case sbkRight:
    default:
        return {"SCROLLBTNRIGHT", M->ScrollBtnRightIndex, M->ScrollBtnRightMask, M->ScrollBtnRightTexture,
                M->ScrollBtnRightHotTexture, M->ScrollBtnRightGlyph};
    }
}

// One state of an arrow image: a third of its own bitmap's width and half
// its height, or a state of its area in the master bitmap.
TSize GlyphStateSize(const TsMaskData &Mask)
{
    if (Mask.Bmp)
        return TSize{Mask.Bmp->Width() / 3, Mask.Bmp->Height() / 2};
    // MaskType 0 means one row and 1 means two, so an area of 60 by 20 with three images and
    // MaskType 1 gives 20 by 10. The lower bound of 1 keeps an ImageCount of 0 from dividing by
    // zero.
    return TSize{Mask.R.Width() / std::max(1, Mask.ImageCount), Mask.R.Height() / (Mask.MaskType + 1)};
}

bool IsDesigning(const TComponent *C) { return C->ComponentState().Contains(csDesigning); }

} // namespace

TsUpDown::TsUpDown(TComponent *AOwner) : TCustomUpDown(AOwner) {}

void TsUpDown::SetButtonSkin(const String &Value)
{
    if (buttonSkin_ == Value)
        return;
    buttonSkin_ = Value;
    Invalidate();
}

void TsUpDown::SetDisabledKind(TsDisabledKind Value)
{
    if (disabledKind_ == Value)
        return;
    disabledKind_ = Value;
    Repaint();
}

void TsUpDown::SetShowInaccessibility(bool Value)
{
    if (showInaccessibility_ == Value)
        return;
    showInaccessibility_ = Value;
    Repaint();
}

void TsUpDown::SetDrawingState(TsDrawingState Value)
{
    if (drawingState_ == Value)
        return;
    drawingState_ = Value;
    Repaint();
}

TRect TsUpDown::BtnRect() const
{
    return Orientation() == udHorizontal ? TRect(0, 0, Width() / 2, Height()) : TRect(0, 0, Width(), Height() / 2);
}

bool TsUpDown::AtLimit(TsBtnKind Kind) const { return Position() == (MovesTowardMax(Kind) ? Max() : Min()); }

TCacheInfo TsUpDown::GetParentCache() const
{
    // GlobalCacheInfo is shared, so Ready is cleared first; otherwise a parent that does not
    // answer EK_GETCACHE would leave an older answer to pass for its own.
    GlobalCacheInfo.Ready = false;
    if (!Parent() || !Parent()->HandleAllocated())
        return TCacheInfo{};
    SendAMessage(Parent()->WindowHandle(), EK_GETCACHE, 0);
    return GlobalCacheInfo;
}

TsSkinManager *TsUpDown::PaintManager(bool &AskParent) const
{
    TsSkinManager *m = nullptr;
    if (UpDownParentSkin && Parent() && UpDownParentSkin(Parent(), m)) {
        AskParent = false;
        return m;
    }
    AskParent = true;
    return DefaultManager;
}

bool TsUpDown::SkinPaints() const
{
    const TsSkinManager *m = DefaultManager;
    if (!m || !m->SkinData->Active)
        return false;
    if (Orientation() == udVertical)
        return m->ScrollBtnTopIndex >= 0 && m->ScrollBtnBottomIndex >= 0;
    return m->ScrollBtnLeftIndex >= 0 && m->ScrollBtnRightIndex >= 0;
}

void TsUpDown::DrawBtn(TBitmap *Bmp, TsBtnKind Kind)
{
    bool askParent = true;
    TsSkinManager *m = PaintManager(askParent);
    if (!m || !Bmp)
        return;
    TCacheInfo ci = askParent ? GetParentCache() : TCacheInfo{};

    // The second button takes what the first left of the control.
    TPoint offset(0, 0);
    if (Kind == sbkBottom) {
        // Bmp still has the first button's size here. With a height of 21 it comes in as 10 rows,
        // becomes 11, and the offset is then 21 - 11 = 10, the row below the first button. The
        // offset must be taken after the resize.
        Bmp->SetHeight(Height() - Bmp->Height());
        offset = TPoint(0, Height() - Bmp->Height());
    } else if (Kind == sbkRight) {
        Bmp->SetWidth(Width() - Bmp->Width());
        offset = TPoint(Width() - Bmp->Width(), 0);
    }
    if (Bmp->Width() <= 0 || Bmp->Height() <= 0)
        return;

    const TButtonIndexes scroll = ScrollButtonIndexes(m, Kind);
    TButtonIndexes face = scroll;
    // Only the face changes with ButtonSkin; the arrow still comes from the scroll section, and an
    // unknown name leaves the face as it was.
    if (!buttonSkin_.empty()) {
        const int index = m->GetSkinIndex(buttonSkin_);
        if (index >= 0) {
            face.Section = buttonSkin_;
            face.Skin = index;
            face.Border = m->GetMaskIndex(index, buttonSkin_, "BORDERSMASK");
            face.Texture = m->GetTextureIndex(index, buttonSkin_, "PATTERN");
            face.HotTexture = m->GetTextureIndex(index, buttonSkin_, "HOTPATTERN");
        }
    }
    const bool first = Kind == FirstKind();
    int state = 0;
    // State 1 is hot and 2 is pressed, and just the button that drawingState_ names gets one; its
    // neighbour stays at 0.
    if (drawingState_ == (first ? dsPrevUp : dsNextUp))
        state = 1;
    else if (drawingState_ == (first ? dsPrevDown : dsNextDown))
        state = 2;

    const TRect r(0, 0, Bmp->Width(), Bmp->Height());
    const TPoint p(Left() + offset.X, Top() + offset.Y);
    PaintItemBGFast(face.Skin, face.Texture, face.HotTexture, face.Section, ci, state, r, p, Bmp, m);

    // The cache information is fetched again before the border and before the dimming, because the
    // two lines below shift ci by the button's position, while BmpDisabledKind gets the unshifted
    // ci and p separately.
    ci = askParent ? GetParentCache() : TCacheInfo{};
    ci.X += p.X;
    ci.Y += p.Y;
    if (m->IsValidImgIndex(face.Border))
        DrawSkinRect(Bmp, r, true, ci, m->Masks[static_cast<size_t>(face.Border)], state, true, m);

    if (m->IsValidImgIndex(scroll.Glyph)) {
        const TsMaskData &glyph = m->Masks[static_cast<size_t>(scroll.Glyph)];
        const TSize g = GlyphStateSize(glyph);
        const int x = (Bmp->Width() - g.cx) / 2;
        const int y = (Bmp->Height() - g.cy) / 2;
        // An arrow larger than the button is left out; the button is still
        // dimmed below when it must be.
        if (x >= 0 && y >= 0)
            DrawSkinGlyph(Bmp, TPoint(x, y), state, 1, glyph);
    }

    // With Position equal to Max and ShowInaccessibility on, the top or right button is dimmed and
    // the other one is not, unless Min equals Max.
    if (!Enabled() || (showInaccessibility_ && AtLimit(Kind))) {
        ci = askParent ? GetParentCache() : TCacheInfo{};
        if (ci.Ready)
            BmpDisabledKind(Bmp, disabledKind_, Parent(), ci, p);
        else
            FadeBmp(Bmp, TRect(0, 0, Bmp->Width() + 1, Bmp->Height() + 1), 60,
                    ColorToSColor(ColorToRGB(Parent() ? Parent()->Color() : clBtnFace)), 0, 0);
    }
}

void TsUpDown::PaintButtons(HDC Given)
{
    HWND wnd = WindowHandle();
    PAINTSTRUCT ps{};
    // BeginPaint and EndPaint belong together and are used only when no DC was given; a given DC
    // stays the caller's, with its state put back through SaveDC and RestoreDC.
    HDC dc = Given ? Given : BeginPaint(wnd, &ps);
    if (!dc)
        return;
    const int saved = SaveDC(dc);
    try {
        const bool vertical = Orientation() == udVertical;
        std::unique_ptr<TBitmap> t(CreateBmp24(vertical ? Width() : Width() / 2, vertical ? Height() / 2 : Height()));
        const TRect first = BtnRect();
        // A control one pixel high has an empty first half: it is skipped, and DrawBtn gives the
        // second button the whole pixel.
        if (first.Width() > 0 && first.Height() > 0) {
            DrawBtn(t.get(), FirstKind());
            BitBlt(dc, 0, 0, t->Width(), t->Height(), t->Canvas()->Handle(), 0, 0, SRCCOPY);
        }
        const TPoint at = vertical ? TPoint(0, Height() / 2) : TPoint(Width() / 2, 0);
        DrawBtn(t.get(), SecondKind());
        if (t->Width() > 0 && t->Height() > 0)
            BitBlt(dc, at.X, at.Y, t->Width(), t->Height(), t->Canvas()->Handle(), 0, 0, SRCCOPY);
    } catch (...) {
        RestoreDC(dc, saved);
        if (!Given)
            EndPaint(wnd, &ps);
        throw;
    }
    RestoreDC(dc, saved);
    if (!Given)
        EndPaint(wnd, &ps);
}

void TsUpDown::HoverStep(TPoint P)
{
    const bool first = OnFirstButton(P);
    const TsBtnKind kind = first ? FirstKind() : SecondKind();
    // This comes before the pressed_ test, so a button that reaches its limit while held down
    // loses its look on the next hit test.
    if (showInaccessibility_ && AtLimit(kind)) {
        SetDrawingState(dsDefault);
        return;
    }
    // Only a change of look repaints: WM_NCHITTEST comes with every move.
    if (!pressed_)
        SetDrawingState(first ? dsPrevUp : dsNextUp);
}

void TsUpDown::PressStep()
{
    // pressed_ is set even when the look stays as it is: it keeps HoverStep from making a button
    // hot until the release or until the mouse leaves. The pressed look follows only from a hot
    // one, so a hit test must have come before.
    pressed_ = true;
    if (drawingState_ == dsPrevUp && !AtLimit(FirstKind()))
        SetDrawingState(dsPrevDown);
    else if (drawingState_ == dsNextUp && !AtLimit(SecondKind()))
        SetDrawingState(dsNextDown);
}

void TsUpDown::ReleaseStep(TPoint P)
{
    pressed_ = false;
    // The button under the mouse becomes hot, whichever was pressed.
    const bool first = OnFirstButton(P);
    const TsBtnKind kind = first ? FirstKind() : SecondKind();
    if (showInaccessibility_ && AtLimit(kind))
        SetDrawingState(dsDefault);
    else
        SetDrawingState(first ? dsPrevUp : dsNextUp);
}

void TsUpDown::WndProc(TMessage &Message)
{
    if (Message.Msg == SM_VORNICCMD) {
        switch (VornicCommand(Message.WParam)) {
        case EK_REMOVESKIN:
        case EK_REFRESH:
            // LParam names the manager the message is about; messages of other managers are
            // swallowed without a repaint.
            if (Message.LParam == reinterpret_cast<LPARAM>(DefaultManager) && HandleAllocated())
                Invalidate();
            return;
        case EK_ISSKINNED:
            Message.LParam = 1;
            Message.Result = 1;
            return;
        case EK_GETAPPLICATION:
            Message.Result = reinterpret_cast<LRESULT>(Application);
            return;
        default:
            break;
        }
    }
    const bool designing = IsDesigning(this);
    // The casts to short keep negative coordinates, which occur left of or above the primary
    // monitor and during a captured drag: a low word of 0xFFF6 is -10, not 65526. For WM_NCHITTEST
    // these are screen coordinates, for WM_LBUTTONUP client ones.
    const TPoint at(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
    switch (Message.Msg) {
    case WM_PAINT:
        if (SkinPaints()) {
            PaintButtons(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = 0;
            return;
        }
        break;
    case WM_PRINT:
        if (SkinPaints()) {
            PaintButtons(reinterpret_cast<HDC>(Message.WParam));
            return;
        }
        break;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
        // Reporting the erase as done keeps the background from being filled before the buttons
        // are copied over it, which would flicker.
        if (DefaultManager && DefaultManager->SkinData->Active) {
            Message.Result = 1;
            return;
        }
        break;
    case WM_NCHITTEST:
        TCustomUpDown::WndProc(Message);
        if (!designing && HandleAllocated()) {
            POINT p{at.X, at.Y};
            ::ScreenToClient(WindowHandle(), &p);
            HoverStep(TPoint(p.x, p.y));
        }
        return;
    case WM_LBUTTONDOWN:
        TCustomUpDown::WndProc(Message);
        if (!designing)
            PressStep();
        Message.Result = 1;
        return;
    // Windows sends the second press of a quick pair as a double click in place of a button-down,
    // so it has to start the pressed look too.
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        TCustomUpDown::WndProc(Message);
        PressStep();
        return;
    case WM_LBUTTONUP:
        TCustomUpDown::WndProc(Message);
        // CM_MOUSELEAVE clears pressed_, so a release that comes after it leaves the look alone.
        if (!designing && pressed_)
            ReleaseStep(at);
        return;
    case CM_MOUSELEAVE:
        TCustomUpDown::WndProc(Message);
        if (!designing) {
            pressed_ = false;
            SetDrawingState(dsDefault);
        }
        return;
    default:
        break;
    }
    TCustomUpDown::WndProc(Message);
}

// ---- Published properties ---------------------------------------------------------------

namespace {
const auto registeredUpDown = RegisterClassInfo<TsUpDown, TCustomUpDown>("TsUpDown")
    .String("ButtonSkin", &TsUpDown::ButtonSkin, &TsUpDown::SetButtonSkin)
    .Set("DisabledKind", &TsUpDown::DisabledKind, &TsUpDown::SetDisabledKind, TsDisabledKind{dkBlended})
    .Bool("ShowInaccessibility", &TsUpDown::ShowInaccessibility, &TsUpDown::SetShowInaccessibility, true);
} // namespace
