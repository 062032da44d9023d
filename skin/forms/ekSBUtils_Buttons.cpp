// ekSBUtils_Buttons: the wrappers of push buttons, glyph buttons, check boxes,
// radio buttons and up-down controls.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <memory>
#include "ekSBUtils_Scopes.h"
#include "ekSBUtils_Small.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

using namespace ekScopes;

namespace {

// Draws push buttons, glyph buttons, check and radio boxes and up-down controls in the skin's look
// by taking over their window messages. Each ekWndProc answers painting and erasing itself and
// lets the remaining messages run on to TekMainWnd. A paint goes through Ek_WMPaint to ShowFace,
// which is handed PrepareCache as the step that composes the face in SkinData->FCacheBmp,
// background first, then text and glyphs. The pressed, checked and focus states are read from the
// window through BM_GETSTATE, except in the up-down control, which keeps its own Pressed flag.
bool WindowEnabled(HWND Wnd) { return IsWindowEnabled(Wnd) != FALSE; }
bool WindowVisible(HWND Wnd) { return IsWindowVisible(Wnd) != FALSE; }
LRESULT ButtonStateOf(HWND Wnd) { return SendMessageA(Wnd, BM_GETSTATE, 0, 0); }

} // namespace

// ---------------------------------------------------------------------------
// TekBtnWnd
// ---------------------------------------------------------------------------

void TekBtnWnd::ekWndProc(TMessage &Message)
{
    RepaintOnHover(Message);
    switch (Message.Msg) {
    case WM_PAINT:
    case WM_PRINT:
        Ek_WMPaint(Message);
        return;
    case WM_UPDATEUISTATE:
    case WM_ERASEBKGND:
    case WM_NCPAINT:
        // A nonzero result tells Windows that WM_ERASEBKGND is done. The face covers the whole
        // client area, so a separate erase before it would only flicker.
        Message.Result = 1;
        return;
    case BM_SETSTATE:
    case WM_ENABLE:
    case WM_SETTEXT:
        // When QuietRepaint returns false the message must still reach the base handler, or the
        // button would miss its new pushed state, enabled state or text.
        if (QuietRepaint(Message))
            return;
        break;
    case WM_MOVE: {
        // A transparent face shows part of the parent behind it, so it is out of date once the
        // button moves. HotTransparency counts only while the button is active, since only then is
        // the hot look shown.
        const TsGeneralData *s = SkinData->Section();
        if (s && (s->Transparency >= 1 || (s->HotTransparency >= 1 && Active())))
            Repaint();
        break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (WindowEnabled(CtrlHandle)) {
            // The order matters: the base handler runs first, then Focused is set, and the repaint
            // comes last because CurrentState reads that flag.
            QuietBase(Message);
            SkinData->Focused = Message.Msg == WM_SETFOCUS;
            Repaint();
            return;
        }
        if (Message.Msg == WM_SETFOCUS)
            return; // a disabled button takes no focus
        // A disabled button swallows WM_SETFOCUS only; WM_KILLFOCUS goes on to the base handler.
        break;
    default:
        break;
    }
    TekMainWnd::ekWndProc(Message);
    if (Message.Msg == WM_MOUSEMOVE)
        TrackActive();
}

bool TekBtnWnd::Down() const { return (ButtonStateOf(CtrlHandle) & BST_PUSHED) != 0; }

DWORD TekBtnWnd::CtrlStyle() const { return static_cast<DWORD>(GetWindowLongPtrA(CtrlHandle, GWL_STYLE)); }

int TekBtnWnd::CurrentState() const
{
    // Either source is enough: the flag kept by the focus messages, or the window that really has
    // the focus, which also covers a focus the flag has not recorded.
    const bool focused = SkinData->Focused || FocusedWindow() == CtrlHandle;
    // The button type is a number in the low style bits, not a set of flags, so it is masked and
    // compared. A plain test of the BS_DEFPUSHBUTTON bit (1) would also match BS_AUTOCHECKBOX (3).
    const bool isDefault = (CtrlStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    return ekLayout::ButtonState(Down(), WindowEnabled(CtrlHandle), focused, IsActiveControl(), isDefault);
}

// TextRectSize and DrawCaption both add this flag, so the text wraps in the drawing exactly where
// it wrapped in the measuring.
UINT TekBtnWnd::WrapFlag() const { return (CtrlStyle() & BS_MULTILINE) ? DT_WORDBREAK : 0; }

void TekBtnWnd::Ek_WMPaint(TMessage &Message)
{
    InitCtrlData(this);
    // The paint scope exists only for WM_PAINT; WM_PRINT brings its target DC in WParam. The
    // pointer keeps the scope open until ShowFace has finished, and it is opened even when
    // RefreshUpdating then stops the drawing.
    std::unique_ptr<TPaintScope> paint;
    if (Message.Msg == WM_PAINT)
        paint = std::make_unique<TPaintScope>(CtrlHandle);
    if (!RefreshUpdating())
        ShowFace(Message.WParam, [this] { PrepareCache(); });
}

// Composes the face in layers, each over the one before: background, corners, caption, glyph, and
// the disabled look last so that it covers them all. An empty cache ends the work early and leaves
// BGChanged as it was, so the face still counts as out of date.
void TekBtnWnd::PrepareCache()
{
    const TCacheInfo ci = GetParentCacheHwnd(CtrlHandle);
    TBitmap *cache = SizedCache();
    if (cache->Empty())
        return;
    // Fuchsia stands for no colour here. The parent's real colour is fetched only when its cached
    // image is not ready, and the marker is put back at the end so that the colour does not leak
    // into the next control's paint.
    ParentCenterColor = clFuchsia;
    if (!ci.Ready)
        ParentCenterColor = ParentColor();
    const int state = CurrentState();
    // In state 2 the background is shifted one pixel right and down; in the other states it stays
    // in place.
    const int shift = state == 2 ? 1 : 0;
    PaintItem(SkinData, ci, true, state, TRect(0, 0, W(), H()), OffsetIn(ci), cache, false, shift, shift);
    UpdateWndCorners(SkinData, state, this);
    DrawCaption();
    DrawGlyph();
    if (!WindowEnabled(CtrlHandle))
        DisabledLook(ci);
    CtrlParentColor = clFuchsia;
    ParentCenterColor = clFuchsia;
    SkinData->BGChanged = false;
}

void TekBtnWnd::DrawCaption()
{
    TCanvas *canvas = SkinData->FCacheBmp->Canvas();
    TakeWindowFont(canvas);
    const TRect r = CaptionRect();
    DoDrawText(r, DT_CENTER | DT_EXPANDTABS | WrapFlag());
    const TsGeneralData *s = SkinData->Section();
    // The focus frame needs an enabled button, the focus bit, some text to surround and a skin
    // section that asks for it. It lies one pixel outside the caption: a caption at 10,5,50,20
    // gets a frame at 9,4,51,21.
    if (WindowEnabled(CtrlHandle) && (ButtonStateOf(CtrlHandle) & BST_FOCUS) && !Caption.empty() && s &&
        s->ShowFocus) {
        TRect f = r;
        InflateRect(f, 1, 1);
        FocusRect(canvas, f);
    }
}

void TekBtnWnd::DoDrawText(TRect R, UINT Flags)
{
    TCanvas *canvas = SkinData->FCacheBmp->Canvas();
    canvas->Brush()->SetStyle(bsClear);
    ekWriteTextEx(canvas, Caption.c_str(), true, R, Flags, SkinData, CurrentState() != 0);
}

TSize TekBtnWnd::TextRectSize()
{
    TCanvas *canvas = SkinData->FCacheBmp->Canvas();
    TakeWindowFont(canvas);
    // DT_CALCRECT draws nothing and only resizes this rectangle. With word wrap the width is the
    // limit and the height grows by lines; without it the right edge moves to the end of the text.
    TRect r(0, 0, MaxCaptionWidth(), 0);
    ekDrawText(canvas->Handle(), Caption, r, DT_CALCRECT | DT_CENTER | DT_EXPANDTABS | WrapFlag());
    return TSize(r.Width(), r.Height());
}

TRect TekBtnWnd::CaptionRect() { return ekLayout::ButtonCaptionRect(W(), H(), TextRectSize(), Down()); }

int TekBtnWnd::MaxCaptionWidth() { return ekLayout::ButtonMaxCaptionWidth(W(), Caption.empty(), GlyphSize().cx); }

// ---------------------------------------------------------------------------
// TekBitBtnWnd
// ---------------------------------------------------------------------------

namespace {

// An integer the owner control publishes; Default when it does not.
int OwnerInt(TsCommonData *SkinData, const char *Name, int Default)
{
    // A null SkinData or a control without an owner gives Default too, so callers need no check of
    // their own.
    TControl *c = SkinData ? SkinData->FOwnerControl : nullptr;
    return c && HasProperty(c, Name) ? static_cast<int>(GetIntProp(c, Name)) : Default;
}

} // namespace

TBitmap *TekBitBtnWnd::Glyph() const
{
    TControl *c = SkinData->FOwnerControl;
    if (!c || !HasProperty(c, "Glyph"))
        return nullptr;
    // An object of another class and an empty bitmap both count as no glyph, so callers have only
    // null to test.
    auto *glyph = dynamic_cast<TBitmap *>(GetObjProp(c, "Glyph"));
    return glyph && !glyph->Empty() ? glyph : nullptr;
}

// Never less than 1, because GlyphSize divides by it.
int TekBitBtnWnd::NumGlyphs() const { return std::max(1, OwnerInt(SkinData, "NumGlyphs", 1)); }

TButtonLayout TekBitBtnWnd::Layout() const
{
    // The published number is limited to the four layouts before the cast; a value of 7, for
    // example, becomes 3.
    return static_cast<TButtonLayout>(std::clamp(OwnerInt(SkinData, "Layout", blGlyphLeft), 0, 3));
}

TSize TekBitBtnWnd::GlyphSize()
{
    TBitmap *glyph = Glyph();
    if (!glyph)
        return TSize();
    // The images stand side by side: a 64 by 16 bitmap with 4 glyphs gives 16 by 16. More glyphs
    // than pixels of width gives 0, which DrawGlyph rejects.
    return TSize(glyph->Width() / NumGlyphs(), glyph->Height());
}

int TekBitBtnWnd::MaxCaptionWidth()
{
    const TControl *c = SkinData->FOwnerControl;
    const int width = c ? c->Width() : W();
    return ekLayout::GlyphButtonMaxCaptionWidth(width, Caption.empty(), OwnerInt(SkinData, "Margin", -1), GlyphSize(),
                                                OwnerInt(SkinData, "Spacing", 4), Layout());
}

TRect TekBitBtnWnd::GlyphRect()
{
    // Without a caption the text size is zero and nothing is measured, so the glyph is placed on
    // its own.
    const TSize text = Caption.empty() ? TSize() : TextRectSize();
    return ekLayout::GlyphButtonGlyphRect(W(), H(), GlyphSize(), text, OwnerInt(SkinData, "Spacing", 4), Layout(),
                                          Down());
}

TRect TekBitBtnWnd::CaptionRect()
{
    const TSize glyph = GlyphSize();
    const TSize text = TextRectSize();
    // The same spacing as the glyph's place, so caption and glyph never meet.
    const int spacing = glyph.cx > 0 && !Caption.empty() ? OwnerInt(SkinData, "Spacing", 4) : 0;
    TPoint glyphPos;
    TRect bounds;
    CalcButtonLayout(TRect(0, 0, W(), H()), TPoint(glyph.cx, glyph.cy), text, Layout(), taCenter, -1, spacing,
                     glyphPos, bounds, 1);
    // The caption moves with the press; GlyphRect passes Down() on for the same reason.
    if (Down())
        OffsetRect(bounds, 1, 1);
    return bounds;
}

void TekBitBtnWnd::DrawGlyph()
{
    TBitmap *glyph = Glyph();
    if (!glyph)
        return;
    const TSize size = GlyphSize();
    if (size.cx <= 0 || size.cy <= 0)
        return;
    // The conversion is done on a copy so that the owner's glyph keeps its own pixel format. 24
    // bits are needed because the key colour is read below as three single bytes.
    TBitmap copy;
    copy.Assign(glyph);
    copy.SetPixelFormat(pf24bit);
    const int image = ekLayout::GlyphButtonImage(NumGlyphs(), WindowEnabled(CtrlHandle), Down());
    const auto *first = static_cast<const std::uint8_t *>(copy.ScanLine(0));
    // The first pixel of the top row is the transparent colour. Its bytes lie in the order blue,
    // green, red, hence the reversed indexes.
    const TColor key = RGB(first[2], first[1], first[0]);
    // The right and bottom edges are inclusive here: image 2 of a 16 by 16 glyph is 32,0,47,15.
    const TRect src(image * size.cx, 0, image * size.cx + size.cx - 1, size.cy - 1);
    const TRect at = GlyphRect();
    CopyTransRect(SkinData->FCacheBmp.get(), &copy, at.Left, at.Top, src, key, TCacheInfo{}, false);
}

// ---------------------------------------------------------------------------
// TekCheckBoxWnd
// ---------------------------------------------------------------------------

void TekCheckBoxWnd::ekWndProc(TMessage &Message)
{
    RepaintOnHover(Message);
    switch (Message.Msg) {
    case WM_NCPAINT:
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case WM_PAINT:
        Ek_WMPaint(Message);
        return;
    case WM_ENABLE:
    case BM_SETCHECK:
    case BM_SETSTATE:
        if (QuietRepaint(Message))
            return;
        break;
    default:
        break;
    }
    TekMainWnd::ekWndProc(Message);
    switch (Message.Msg) {
    case WM_KEYDOWN:
        // The space bar presses the box without the mouse. The repaint comes after the base
        // handler, so it reads the state that handler has set.
        if (Message.WParam == VK_SPACE)
            Repaint();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Repaint();
        break;
    case WM_NCHITTEST:
        // Hit tests arrive whenever the mouse is over the box, so this is where it becomes the
        // active control. The test for being active already keeps this from repeating at every
        // mouse move.
        if (DefaultManager && WindowEnabled(CtrlHandle) && !IsActiveControl())
            DefaultManager->SetActiveControl(CtrlHandle);
        break;
    default:
        break;
    }
}

// State picks which glyph is drawn, by name through GlyphMaskIndex; CtlState picks which image
// within that glyph.
int TekCheckBoxWnd::State() const { return ekLayout::CheckState(ButtonStateOf(CtrlHandle)); }

int TekCheckBoxWnd::CtlState() const { return ekLayout::CheckFaceState(ButtonStateOf(CtrlHandle), IsActiveControl()); }

// Gives -1 without a manager or valid skin. Callers pass the result to IsValidImgIndex before they
// use it.
int TekCheckBoxWnd::GlyphMaskIndex(int AState) const
{
    TsSkinManager *m = Manager();
    if (!m || !m->IsValidSkinIndex(m->GlobalInfoIndex))
        return -1;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(CtrlHandle, GWL_STYLE));
    return m->GetMaskIndex(m->GlobalInfoIndex, "GLOBALINFO", ekLayout::CheckGlyphName(style, AState));
}

namespace {

// The size of one state of a check glyph (an own bitmap holds three states
// side by side above their mask).
TSize CheckGlyphSize(const TsMaskData &Mask)
{
    const int count = Mask.ImageCount > 0 ? Mask.ImageCount : 1;
    if (Mask.Bmp)
        return TSize(Mask.Bmp->Width() / 3, Mask.Bmp->Height() / 2);
    // A mask type of 1 adds one more row below the images: a 48 by 32 area with 3 images gives 48
    // / 3 = 16 by 32 / 2 = 16.
    return TSize(Mask.R.Width() / count, Mask.R.Height() / (Mask.MaskType + 1));
}

} // namespace

TRect TekCheckBoxWnd::CheckRect() const
{
    TsSkinManager *m = Manager();
    // The glyph of state 1 stands for all states here, so the caption does not move when the check
    // changes. Without a skin glyph a 16 by 16 box is assumed.
    const int mask = GlyphMaskIndex(1);
    if (!m || !m->IsValidImgIndex(mask))
        return TRect(0, 0, 16, 16);
    return ekLayout::CheckGlyphRect(H(), CheckGlyphSize(m->Masks[mask]));
}

void TekCheckBoxWnd::Ek_WMPaint(TMessage &Message)
{
    InitCtrlData(this);
    // The flag is cleared before the parent is asked, so a parent that does not answer leaves it
    // false and PrepareCache falls back to the plain parent colour. TekDialogWnd answers
    // EK_GETCACHE by filling GlobalCacheInfo.
    GlobalCacheInfo.Ready = false;
    if (ParentWnd)
        SendAMessage(ParentWnd, EK_GETCACHE, 0);
    TPaintScope paint(CtrlHandle);
    // A DC in WParam asks for a picture of the control, which is drawn even when the window is
    // hidden.
    if (WindowVisible(CtrlHandle) || Message.WParam)
        ShowFace(Message.WParam, [this] { PrepareCache(); });
}

void TekCheckBoxWnd::PrepareCache()
{
    // A local copy is taken because GlobalCacheInfo is shared and another EK_GETCACHE would
    // overwrite it.
    const TCacheInfo ci = GlobalCacheInfo;
    TBitmap *cache = SizedCache();
    if (cache->Empty())
        return;
    TakeWindowFont(cache->Canvas());
    if (!ci.Ready)
        ParentCenterColor = ParentColor();
    PaintItem(SkinData, ci, true, Active() ? 1 : 0, TRect(0, 0, W(), H()), OffsetIn(ci), cache, false);
    DrawCheckText();
    DrawSkinGlyph(GlyphMaskIndex(State()));
    if (!WindowEnabled(CtrlHandle))
        DisabledLook(ci);
    ParentCenterColor = clFuchsia;
    SkinData->BGChanged = false;
}

void TekCheckBoxWnd::DrawCheckText()
{
    if (Caption.empty())
        return;
    TCanvas *canvas = SkinData->FCacheBmp->Canvas();
    const TRect text = ekLayout::CheckTextRect(W(), H(), CheckRect().Width());
    const bool multiline = (GetWindowLongPtrA(CtrlHandle, GWL_STYLE) & BS_MULTILINE) != 0;
    const UINT flags = multiline ? DT_CENTER | DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    TRect r = text;
    // The text gets a rectangle two pixels shorter, while the focus frame below starts from the
    // full one and is drawn in by two pixels at top and bottom.
    r.Bottom -= 2;
    canvas->Brush()->SetStyle(bsClear);
    ekWriteTextEx(canvas, Caption.c_str(), true, r, flags, SkinData, CtlState() == 1);
    if (ButtonStateOf(CtrlHandle) & BST_FOCUS) {
        TRect f = text;
        f.Top += 2;
        f.Bottom -= 2;
        canvas->Pen()->SetStyle(psClear);
        canvas->Brush()->SetStyle(bsSolid);
        FocusRect(canvas, f);
    }
}

void TekCheckBoxWnd::DrawSkinGlyph(int Mask)
{
    TsSkinManager *m = Manager();
    TBitmap *cache = SkinData->FCacheBmp.get();
    // A missing glyph arrives as -1 and ends here, leaving the background and caption as drawn.
    if (!cache || cache->Empty() || !m || !m->IsValidImgIndex(Mask))
        return;
    CtrlParentColor = clFuchsia;
    const TsMaskData &mask = m->Masks[Mask];
    const TRect at = ekLayout::CheckGlyphRect(H(), CheckGlyphSize(mask));
    ::DrawSkinGlyph(cache, at.TopLeft(), CtlState(), 1, mask);
}

// ---------------------------------------------------------------------------
// TekSpinWnd
// ---------------------------------------------------------------------------

void TekSpinWnd::ekWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_NCPAINT:
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case WM_PAINT:
        Ek_WMPaint(Message);
        return;
    case WM_LBUTTONDOWN:
        // Set before the base handler runs, so a paint made while that handler works already shows
        // the pressed half.
        Pressed = true;
        break;
    case WM_LBUTTONUP:
        Pressed = false;
        break;
    default:
        break;
    }
    TekMainWnd::ekWndProc(Message);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        Repaint();
        break;
    case WM_MOUSEMOVE: {
        TsSkinManager *m = DefaultManager;
        if (!m || m->ComponentState().Contains(csDesigning) || !WindowEnabled(CtrlHandle))
            break;
        InitCtrlData(this);
        POINT p{};
        GetCursorPos(&p);
        // The cursor is compared in screen coordinates, because moves can arrive from outside the
        // window while the mouse is captured. An active control repaints on each move so that the
        // highlight can pass between the halves.
        if (WndRect.Contains(TPoint(p))) {
            if (!IsActiveControl())
                m->SetActiveControl(CtrlHandle);
            else
                Repaint();
        } else if (IsActiveControl()) {
            m->SetActiveControl(nullptr);
        }
        break;
    }
    default:
        break;
    }
}

void TekSpinWnd::Ek_WMPaint(TMessage &Message)
{
    InitCtrlData(this);
    POINT p{};
    GetCursorPos(&p);
    // Both half states are worked out anew from the cursor and Pressed at each paint, and
    // PrepareCache relies on them being current.
    ekLayout::SpinStates(WndRect, TPoint(p), Pressed, UpState, DownState);
    TPaintScope paint(CtrlHandle);
    if (!RefreshUpdating())
        ShowFace(Message.WParam, [this] { PrepareCache(); }, LeftOffset);
}

void TekSpinWnd::PrepareCache()
{
    const TCacheInfo ci = GetParentCacheHwnd(CtrlHandle);
    TBitmap *cache = SizedCache();
    if (cache->Empty())
        return;
    TsSkinManager *m = Manager();
    const ekLayout::TSpinParts parts = ekLayout::SpinParts(W(), H(), LeftOffset);
    if (!ci.Ready)
        ParentCenterColor = ParentColor();
    const struct {
        TRect Part;
        int State;
        int Glyph;
    } halves[] = {{parts.Up, UpState, m ? m->ScrollBtnTopGlyph : -1},
                  {parts.Down, DownState, m ? m->ScrollBtnBottomGlyph : -1}};
    for (const auto &half : halves) {
        // Each half takes the background from its own place in the parent's image. With the window
        // at Y 50, the image origin at 5 and the lower half starting at 12, that is 50 - 5 + 12 =
        // 57.
        const TPoint offset(WndPos.X - ci.X + half.Part.Left, WndPos.Y - ci.Y + half.Part.Top);
        PaintItem(SkinData, ci, true, half.State, half.Part, offset, cache, false);
        if (!m || !m->IsValidImgIndex(half.Glyph))
            continue;
        const TsMaskData &mask = m->Masks[half.Glyph];
        // A mask with an image count of 0 is taken as one image, which avoids a division by zero.
        const int gw = mask.R.Width() / std::max(1, mask.ImageCount);
        const int gh = mask.R.Height() / (mask.MaskType + 1);
        // Centres the arrow: a 9 pixel glyph in a 17 pixel half starts (17 - 9) / 2 = 4 pixels in.
        const TPoint at(half.Part.Left + (half.Part.Width() - gw) / 2, half.Part.Top + (half.Part.Height() - gh) / 2);
        ::DrawSkinGlyph(cache, at, half.State, 1, mask);
    }
    ParentCenterColor = clFuchsia;
    SkinData->BGChanged = false;
}
