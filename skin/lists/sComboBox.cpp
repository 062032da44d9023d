#include "sComboBox.h"

#include <algorithm>
#include "TypInfo.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Edits.h"
#include "sBlendGraph.h"
#include "sClientPaint.h"
#include "sEdit.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sVclUtils.h"
#include "sPublished.h"

namespace {

constexpr int ComboBoxCategory = 3;
// The skin's frame around the selection field and the button.
constexpr int FrameWidth = 3;


// Highlighted text on the highlight colour, the brush solid.
void Highlight(TCanvas *Canvas)
{
    Canvas->Font()->SetColor(clHighlightText);
    Canvas->Brush()->SetColor(clHighlight);
    Canvas->Brush()->SetStyle(bsSolid);
}

// The space between the field's text and the button.
constexpr int FieldTextGap = 2;

// The field's text from (X, Y) on, ending short of the button: a text too
// long for the field ends in an ellipsis there, rather than running on
// under the button.
void FieldText(TCanvas *Canvas, const TRect &Field, int X, int Y, const String &Text)
{
    TRect r(X, Y, Field.Right - FieldTextGap, Field.Bottom);
    if (r.Right > r.Left && r.Bottom > r.Top)
        Canvas->TextRect(r, Text, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

} // namespace

TRect ComboBoxButtonRect(int Width, int Height, int ButtonWidth, bool RightToLeft)
{
    const int left = RightToLeft ? FrameWidth : Width - ButtonWidth - FrameWidth;
    return TRect(left, FrameWidth, left + ButtonWidth, Height - FrameWidth);
}

TsCustomComboBox::TsCustomComboBox(TComponent *AOwner)
    : TsPaintedControl(AOwner, ComboBoxCategory, "COMBOBOX"),
      boundLabel_(this, SkinData())
{
    SetDropDownCount(16);
}

TsCustomComboBox::~TsCustomComboBox()
{
    ReleaseList(true);
    boundLabel_.Release();
}

// ---- properties ---------------------------------------------------------------

void TsCustomComboBox::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    SkinData()->Invalidate();
}

void TsCustomComboBox::SetButtonMargin(int Value)
{
    if (buttonMargin_ == Value)
        return;
    buttonMargin_ = Value;
    SkinData()->Invalidate();
}

void TsCustomComboBox::SetShowButton(bool Value)
{
    if (showButton_ == Value)
        return;
    showButton_ = Value;
    SkinData()->Invalidate();
}

int TsCustomComboBox::IndexOf(const String &S) const
{
    TStrings *items = Items();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Strings(i) == S)
            return i;
    return -1;
}

bool TsCustomComboBox::Focused()
{
    if (!HandleAllocated())
        return false;
    const HWND focus = FocusedWindow();
    if (focus && (focus == WindowHandle() || focus == EditHandle() || (Style() == csSimple && focus == ListHandle())))
        return true;
    return SkinData()->Focused;
}

void TsCustomComboBox::Invalidate()
{
    // Asking for the focus is a trip to the window system: a skin change,
    // which moves no focus, leaves the flag as it is (the paint asks itself).
    if (!RepaintsGathered() && Focused())
        SkinData()->Focused = true;
    TsPaintedControl::Invalidate();
}

void TsCustomComboBox::Loaded()
{
    TsPaintedControl::Loaded();
    if (SkinData()->Skinned())
        SkinData()->TakeSectionColors();
}

// ---- geometry -------------------------------------------------------------------

TRect TsCustomComboBox::ButtonRect()
{
    const int w = Style() != csSimple && showButton_ ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    return ComboBoxButtonRect(Width(), Height(), w, UseRightToLeftAlignment());
}

int TsCustomComboBox::ButtonHeight()
{
    TsSkinManager *m = SkinData()->GetSkinManager();
    return SkinData()->Skinned() ? ComboGlyphHeight(m) : 16;
}

int TsCustomComboBox::CacheHeight()
{
    const TBitmap *cache = SkinData()->FCacheBmp.get();
    const int h = cache ? cache->Height() : 0;
    // A simple box's face is its selection field above the list.
    return Style() == csSimple ? std::min(h, ItemHeight() + 8) : h;
}

bool TsCustomComboBox::DrawnByHandler() const { return OwnerDrawStyle(Style()) && OnDrawItem; }

TOwnerDrawState TsCustomComboBox::FieldState(bool AnyStyle)
{
    TOwnerDrawState state{odComboBoxEdit};
    const bool focused = Focused() || SkinData()->Focused;
    if (focused && (AnyStyle || (Style() == csDropDownList && Enabled()))) {
        state.Include(odSelected);
        state.Include(odFocused);
    }
    return state;
}

// ---- the cached face --------------------------------------------------------------

void TsCustomComboBox::PaintFace(const TCacheInfo &CI)
{
    TsCommonData *sd = SkinData();
    TBitmap *cache = sd->FCacheBmp.get();
    if (Style() != csSimple) {
        TsPaintedControl::PaintFace(CI);
        return;
    }
    // A simple box: the skin frames only its selection field above the list,
    // in the top of a face of the one size every face of the box has.
    PaintItem(sd, CI, true, CurrentState(), TRect(0, 0, Width(), CacheHeight()), TPoint(Left(), Top()), cache, false);
}

void TsCustomComboBox::PaintContent()
{
    if (Style() == csSimple)
        return;
    if (showButton_)
        PaintButton();
    if (!DrawnByHandler())
        DrawSkinItem(ItemIndex(), TRect(FrameWidth, FrameWidth, ButtonRect().Left, Height() - FrameWidth),
                     FieldState(false));
}

void TsCustomComboBox::PaintButton()
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    if (!cache)
        return;
    const int state = dropped_ ? 2 : ControlIsActive(SkinData()) ? 1 : 0;
    PaintComboButton(cache, SkinData()->GetSkinManager(), ButtonRect(), state, Height());
}

void TsCustomComboBox::DrawSkinItem(int, const TRect &R, TOwnerDrawState State)
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    if (!cache)
        return;
    TCanvas *canvas = cache->Canvas();
    painted_detail::TakeFont(canvas, Font());
    if (State.Contains(odFocused)) {
        Highlight(canvas);
        canvas->FillRect(R);
    } else {
        canvas->Font()->SetColor(Font()->Color());
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsClear);
    }
    // The control's own text: what the field shows, whichever item it came from.
    const String text = Text();
    if (!text.empty()) {
        const int d = Style() == csDropDown ? 0 : 1;
        FieldText(canvas, R, R.Left + d, R.Top + d, text);
    }
    if (State.Contains(odFocused))
        canvas->DrawFocusRect(R);
}

void TsCustomComboBox::PaintText()
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    if (!cache || ItemIndex() < 0)
        return;
    painted_detail::TakeFont(cache->Canvas(), Font());
    TRect r(4, FrameWidth, ButtonRect().Left, Height() - FrameWidth);
    const String text = Text();
    WriteTextEx(cache->Canvas(), text.c_str(), true, r,
                GetStringFlags(this, alignment_) | DT_WORDBREAK | DT_SINGLELINE | DT_NOPREFIX, SkinData(),
                ControlIsActive(SkinData()));
}

// ---- copying the face to the window -------------------------------------------------

void TsCustomComboBox::CopyFace(HDC DC, const TFacePaint &)
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    TSavedDC saved(DC);
    const HDC src = cache->Canvas()->Handle();
    const int w = Width(), h = CacheHeight();
    auto whole = [&] { BitBlt(DC, 0, 0, w, h, src, 0, 0, SRCCOPY); };
    auto frameAndButton = [&] {
        BitBltBorder(DC, 0, 0, w, h, src, 0, 0, FrameWidth);
        const TRect b = ButtonRect();
        BitBlt(DC, b.Left, b.Top, b.Width(), b.Height(), src, b.Left, b.Top, SRCCOPY);
    };
    if (!Enabled()) {
        whole();
        return;
    }
    switch (Style()) {
    case csDropDown:
        // The focused field shows its own caret and text: the skin paints
        // only around it.
        if (Focused())
            frameAndButton();
        else
            whole();
        break;
    case csSimple: BitBltBorder(DC, 0, 0, w, h, src, 0, 0, FrameWidth); break;
    case csDropDownList: whole(); break;
    case csOwnerDrawFixed:
    case csOwnerDrawVariable: {
        frameAndButton();
        TCanvasDCScope bound(Canvas(), DC);
        DrawItem(ItemIndex(), TRect(FrameWidth, FrameWidth, ButtonRect().Left, h - FrameWidth), FieldState(true));
        break;
    }
    }
}

// ---- owner drawing ------------------------------------------------------------------

void TsCustomComboBox::CNDrawItem(TMessage &Message)
{
    const DRAWITEMSTRUCT *dis = TWMDrawItem{Message}.DrawItemStruct();
    TBitmap *cache = SkinData()->FCacheBmp.get();
    // The selection field of a closed box shows the skin's face; a list item,
    // or the field while it has the native focus look, is drawn as usual.
    if (dis && cache && SkinData()->Skinned(true) && (dis->itemState & ODS_COMBOBOXEDIT) &&
        !((dis->itemState & ODS_FOCUS) && !dropped_) && !DroppedDown()) {
        BitBlt(dis->hDC, 0, 0, Width(), CacheHeight(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
        Message.Result = 1;
        return;
    }
    TsPaintedControl::CNDrawItem(Message);
}

void TsCustomComboBox::DrawItemText(int Index, const TRect &Rect, TOwnerDrawState State)
{
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    // The item's own text, also while the control's text is empty.
    if (Index < 0 || Index >= Items()->Count())
        return;
    const int d = Style() == csDropDown ? 0 : 1;
    if (State.Contains(odComboBoxEdit))
        FieldText(Canvas(), Rect, Rect.Left + d, Rect.Top + d, Items()->Strings(Index));
    else
        Canvas()->TextRect(Rect, Rect.Left + d, Rect.Top + d, Items()->Strings(Index));
}

void TsCustomComboBox::DrawItem(int Index, const TRect &Rect, TOwnerDrawState State)
{
    TCanvas *canvas = Canvas();
    canvas->SetFont(Font());
    TBitmap *cache = SkinData()->FCacheBmp.get();
    if (SkinData()->Skinned(true) && cache && State.Contains(odComboBoxEdit)) {
        BitBlt(canvas->Handle(), 0, 0, Width(), CacheHeight(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
        if (!Enabled() || readOnly_)
            return;
        if (DroppedDown()) {
            canvas->Font()->SetColor(Font()->Color());
            canvas->Brush()->SetStyle(bsClear);
            DrawItemText(Index, Rect, State);
            if (State.Contains(odFocused))
                canvas->DrawFocusRect(Rect);
        } else if (DrawnByHandler()) {
            if (State.Contains(odFocused)) {
                Highlight(canvas);
            } else {
                canvas->Font()->SetColor(Font()->Color());
                canvas->Brush()->SetColor(Color());
                canvas->Brush()->SetStyle(bsSolid);
            }
            if (Index > -1)
                OnDrawItem(this, Index, Rect, State);
        } else {
            if (State.Contains(odSelected) || State.Contains(odFocused) || SkinData()->Focused || Focused()) {
                Highlight(canvas);
                canvas->FillRect(Rect);
            }
            DrawItemText(Index, Rect, State);
        }
        return;
    }
    if (State.Contains(odSelected) || State.Contains(odFocused)) {
        Highlight(canvas);
        if (!DrawnByHandler())
            canvas->FillRect(Rect);
    } else {
        canvas->Font()->SetColor(Enabled() ? Font()->Color() : TColor(clGrayText));
        canvas->Brush()->SetColor(ColorToRGB(Color()));
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(Rect);
    }
    DrawItemText(Index, Rect, State);
}

// ---- the edit field and the simple list ------------------------------------------------

void TsCustomComboBox::ComboWndProc(TMessage &Message, HWND ComboWnd)
{
    if (readOnly_) {
        // The keys that would change the field (a system key's release
        // changes nothing: Alt and F10 alone open the form's menu with it).
        switch (Message.Msg) {
        case CN_KEYDOWN:
        case CN_CHAR:
        case CN_SYSKEYDOWN:
        case CN_SYSCHAR:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_CUT:
        case WM_PASTE:
        case WM_CLEAR:
        case WM_UNDO: return;
        default: break;
        }
    }
    if (SkinData()->Skinned(true) && ControlIsReady(this)) {
        const bool paintsItself = (Focused() || SkinData()->Focused) && Enabled() && !readOnly_;
        const bool field = ComboWnd == EditHandle();
        switch (Message.Msg) {
        case WM_PAINT:
            if (paintsItself && field && !Message.WParam) {
                // The field's background, text and selection go on in one
                // copy: never the field empty before its text.
                edit_detail::PaintClientInOneCopy(ComboWnd, nullptr);
                Message.Result = 0;
                return;
            }
            if (paintsItself || Style() == csSimple)
                break;
            {
                // The field shows the part of the face it covers.
                PAINTSTRUCT ps{};
                HDC dc = BeginPaint(ComboWnd, &ps);
                TBitmap *cache = SkinData()->FCacheBmp.get();
                if (dc && cache && !SkinData()->BGChanged)
                    BitBlt(dc, 0, 0, Width() - 2 * FrameWidth, CacheHeight() - 2 * FrameWidth,
                           cache->Canvas()->Handle(), FrameWidth, FrameWidth, SRCCOPY);
                EndPaint(ComboWnd, &ps);
            }
            return;
        case WM_ERASEBKGND:
        case WM_NCPAINT:
            if (paintsItself)
                break;
            if (Style() == csSimple)
                TsPaintedControl::ComboWndProc(Message, ComboWnd);
            Message.Result = 1;
            return;
        default: break;
        }
    }
    TsPaintedControl::ComboWndProc(Message, ComboWnd);
}

// ---- messages -----------------------------------------------------------------------------

bool ComboRefusedWhileReadOnly(const TMessage &Message, bool AllNotifications)
{
    switch (Message.Msg) {
    case WM_SYSKEYDOWN:
    case CN_SYSKEYDOWN:
        // Alt+Up and Alt+Down open the list; the other system keys (Alt+F4
        // among them) are the form's.
        return LOWORD(Message.WParam) == VK_UP || LOWORD(Message.WParam) == VK_DOWN;
    case WM_KEYDOWN:
    case CN_KEYDOWN:
        // The keys that would pick another item or open the list.
        switch (LOWORD(Message.WParam)) {
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
        case VK_F4: return true;
        default: return false;
        }
    case WM_CHAR:
        // A typed letter would pick the item it starts.
        return true;
    case WM_COMMAND:
    case CN_COMMAND:
        // The notification code alone counts: the control's identifier,
        // in the low word, may be anything (0 too).
        return AllNotifications || HIWORD(Message.WParam) == CBN_DROPDOWN;
    default: return false;
    }
}

void ComboReadOnlyClick(TWinControl *Box, const TMessage &Message)
{
    if (Box->CanFocus())
        Box->SetFocus();
    if (Message.Msg == WM_LBUTTONDBLCLK)
        Box->OnDblClick(Box);
}

void TsCustomComboBox::WndProc(TMessage &Message)
{
    if (readOnly_) {
        if (ComboRefusedWhileReadOnly(Message, false))
            return;
        if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
            ComboReadOnlyClick(this, Message);
            return;
        }
    }
    TsPaintedControl::WndProc(Message);
    boundLabel_.Follow(Message);
}

bool TsCustomComboBox::SkinCommand(TMessage &Message)
{
    const int command = VornicCommand(Message.WParam);
    const bool own = (command == EK_NEWSKIN || command == EK_REMOVESKIN || command == EK_REFRESH) &&
                     Message.LParam == reinterpret_cast<LPARAM>(SkinData()->GetSkinManager());
    if (!TsPaintedControl::SkinCommand(Message))
        return false;
    if (!own)
        return true;
    TsCommonData *sd = SkinData();
    switch (command) {
    case EK_NEWSKIN:
        if (listWnd_)
            listWnd_->ekWndProc(Message);
        break;
    case EK_REMOVESKIN:
        if (!sd->CustomColor())
            SetColor(clWindow);
        if (!sd->CustomFont())
            Font()->SetColor(clWindowText);
        ReleaseList(false);
        if (HandleAllocated())
            RecreateWnd();
        break;
    case EK_REFRESH:
        if (sd->Skinned())
            sd->TakeSectionColors();
        // The box paints its whole face, frame and button included, on its
        // next WM_PAINT: once, when the message loop gets to it.
        if (HandleAllocated())
            Invalidate();
        break;
    default: break;
    }
    return true;
}

void TsCustomComboBox::WrapListOnce(HWND List)
{
    // Every list is wrapped, a short one too: it takes the skin's face and
    // frame, and the width of its widest item.
    if (ComponentState().Contains(csLoading) || listHandle_ || !List)
        return;
    listHandle_ = List;
    listWnd_ = NewEkWnd<TekComboListWnd>(List, nullptr, SkinData()->GetSkinManager(), String("EDIT"), true);
    listWnd_->SimpleCombo = Style() == csSimple;
}

void TsCustomComboBox::ReleaseList(bool RestoreFrame)
{
    if (listHandle_ && RestoreFrame && IsWindow(listHandle_)) {
        const LONG_PTR style = GetWindowLongPtrA(listHandle_, GWL_STYLE);
        SetWindowLongPtrA(listHandle_, GWL_STYLE, (style & ~LONG_PTR(WS_THICKFRAME)) | WS_BORDER);
    }
    if (listWnd_)
        UninitializeEKScroll(listHandle_, true, false, listWnd_);
    listHandle_ = nullptr;
}

void TsCustomComboBox::CreateWnd()
{
    TsPaintedControl::CreateWnd();
    if (!Loading(this) && SkinData()->Skinned())
        SkinData()->TakeSectionColors();
}

void TsCustomComboBox::DestroyWnd()
{
    // The list window goes with the box's window; a new one is wrapped anew.
    ReleaseList(true);
    dropped_ = false;
    TsPaintedControl::DestroyWnd();
}

bool TsCustomComboBox::SkinnedWndProc(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case WM_CTLCOLORLISTBOX:
        // The list asks its colours of the box: its wrapper's face.
        WrapListOnce(reinterpret_cast<HWND>(Message.LParam));
        return AnswerChildColor(Message);
    case WM_PAINT: {
        // The whole face goes out through the window's own DC, not only the
        // part the native control asked to repaint: a change of state
        // changes the frame and the button too.
        PAINTSTRUCT ps{};
        BeginPaint(WindowHandle(), &ps);
        OurPaintHandler(reinterpret_cast<HDC>(Message.WParam));
        EndPaint(WindowHandle(), &ps);
        return true;
    }
    case WM_NCPAINT:
        OurPaintHandler(nullptr);
        return true;
    case WM_PRINT:
        sd->FUpdating = false;
        if (sd->BGChanged)
            PrepareCache();
        UpdateCorners(sd, 0);
        {
            // Printed while its form holds its drawing (the system then
            // reports the window hidden) for a picture of the whole form.
            const bool was = printing_;
            printing_ = true;
            OurPaintHandler(reinterpret_cast<HDC>(Message.WParam));
            printing_ = was;
        }
        return true;
    case WM_ERASEBKGND:
        // On the screen the face covers the window whole (a simple box's
        // list and field excepted) and goes on in one copy as the box paints:
        // an erase there would show the field empty, in the box's colour,
        // until then.
        if (Style() != csSimple && ErasesOnScreen(WindowHandle(), reinterpret_cast<HDC>(Message.WParam))) {
            Message.Result = 1;
            return true;
        }
        return false;
    case WM_SETFOCUS:
    case CM_ENTER:
        if (!CanFocus())
            return false;
        sd->Focused = true;
        sd->MouseAbove = false;
        sd->BGChanged = true;
        TCustomComboBox::WndProc(Message);
        return true;
    case WM_KILLFOCUS:
    case CM_EXIT:
        // The box hands the focus on to its own edit field: it stays focused.
        if (Message.Msg == WM_KILLFOCUS && Message.WParam &&
            IsChild(WindowHandle(), reinterpret_cast<HWND>(Message.WParam)))
            return false;
        if (DroppedDown())
            SetDroppedDown(false);
        sd->Focused = false;
        sd->MouseAbove = false;
        sd->BGChanged = true;
        Repaint();
        TCustomComboBox::WndProc(Message);
        return true;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        if (dropped_ || !OwnMouseMessage(Message))
            return false;
        sd->MouseAbove = Message.Msg == CM_MOUSEENTER;
        sd->BGChanged = true;
        Repaint();
        TCustomComboBox::WndProc(Message);
        return true;
    case WM_COMMAND:
        if (readOnly_)
            return true;
        // A flag left over from a list that closed unannounced.
        if (dropped_ && !DroppedDown()) {
            dropped_ = false;
            sd->BGChanged = true;
        }
        OurPaintHandler(nullptr);
        return false;
    case CN_COMMAND:
        switch (HIWORD(Message.WParam)) {
        case CBN_DROPDOWN:
        case CBN_CLOSEUP:
            // The list is wrapped before it first shows, so that it opens
            // as wide as it needs to be.
            if (HIWORD(Message.WParam) == CBN_DROPDOWN && Style() != csSimple)
                WrapListOnce(TCustomComboBox::ListHandle());
            // The button shows the list's state at once.
            dropped_ = HIWORD(Message.WParam) == CBN_DROPDOWN;
            sd->BGChanged = true;
            OurPaintHandler(nullptr);
            break;
        case CBN_SELCHANGE:
        case CBN_EDITCHANGE: sd->BGChanged = true; break;
        default: break;
        }
        return false;
    default: return TsPaintedControl::SkinnedWndProc(Message);
    }
}

void TsCustomComboBox::SkinnedFollowUp(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case SM_VORNICCMD:
        if (VornicCommand(Message.WParam) == EK_DROPPEDDOWN)
            Message.Result = DroppedDown() ? 1 : 0;
        break;
    case WM_SETFONT:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
        sd->BGChanged = true;
        OurPaintHandler(nullptr);
        break;
    case CB_SETCURSEL:
    case CM_TEXTCHANGED:
        sd->BGChanged = true;
        Repaint();
        break;
    default: break;
    }
}

// ---- published properties ------------------------------------------------------------

namespace {

const auto registeredCustomComboBox =
    RegisterSkinnedClass<TsCustomComboBox, TCustomComboBox, spSkinData | spDisabledKind>("TsCustomComboBox")
        .Enum("Alignment", &TsCustomComboBox::Alignment, &TsCustomComboBox::SetAlignment)
        .Object("BoundLabel", &TsCustomComboBox::BoundLabel, nullptr)
        .Int("DropDownCount", &TsCustomComboBox::DropDownCount, &TsCustomComboBox::SetDropDownCount, 16)
        .Range(0, MaxDropDownCount)
        .Bool("ReadOnly", &TsCustomComboBox::ReadOnly, &TsCustomComboBox::SetReadOnly, false);
const auto registeredComboBox = RegisterClassInfo<TsComboBox, TsCustomComboBox>("TsComboBox");

} // namespace
