/*
 * Implements a skinned edit with a button inside its right edge and the popup that the button
 * opens. A click or the click key goes through EditButtonClick, which checks read-only, to
 * ButtonClick, which raises the event and then closes or opens the popup. Painting has two routes:
 * an idle edit is copied whole from its cached image and the button laid over it, while an active
 * edit lets its window paint the client area and the button fills itself with the edit's colour.
 * The window forgets its text rectangle on several occasions, so SendEditRect is called again
 * after each of them and remembers what it last sent.
 */
#include "sCustomComboEdit.h"

#include "Forms.h"
#include "TypInfo.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sMessages.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

// ---- Popup placement --------------------------------------------------------------------

TPoint PopupWindowPlace(const TRect &Edit, TSize Popup, TPopupWindowAlign Align, const TRect &Screen)
{
    const int w = int(Popup.cx), h = int(Popup.cy);
    int y = Edit.Bottom;
    if (y + h > Screen.Bottom)
        y = Edit.Top - h;
    int x;
    // The preferred alignment is tried first and the other one taken if the popup would cross the
    // screen's edge. With a screen starting at 0, an edit from 10 to 110 and a popup 197 wide,
    // pwaRight gives 110 - 197 = -87, so x becomes the edit's left, 10.
    if (Align == pwaRight) {
        x = Edit.Right - w;
        if (x < Screen.Left)
            x = Edit.Left;
    } else {
        x = Edit.Left;
        if (x + w > Screen.Right)
            x = Edit.Right - w;
    }
    // The screen's edges are compared with edges, not with its extent: a
    // monitor left of or above the primary one starts at negative numbers.
    if (x < Screen.Left)
        x = Screen.Left;
    else if (x + w > Screen.Right)
        x = Screen.Right - w;
    return TPoint(x, y);
}

TRect VirtualScreenRect()
{
    // Turns the origin and extent that Windows reports into edges. Two monitors 1920 wide with the
    // primary on the right give x = -1920 and cx = 3840, so the right edge is 1920.
    int cx = ScreenMetric(SM_CXVIRTUALSCREEN), cy = ScreenMetric(SM_CYVIRTUALSCREEN);
    // Without a usable virtual extent the primary screen, which starts at 0,0, stands in, so
    // callers do not get an empty rectangle.
    if (cx <= 0 || cy <= 0)
        return TRect(0, 0, ScreenMetric(SM_CXSCREEN), ScreenMetric(SM_CYSCREEN));
    const int x = ScreenMetric(SM_XVIRTUALSCREEN), y = ScreenMetric(SM_YVIRTUALSCREEN);
    return TRect(x, y, x + cx, y + cy);
}

namespace {

constexpr int ComboEditCategory = 138;
constexpr int DefaultButtonWidth = 22;


// Packs a key and its modifiers into the form in which clickKey_ is stored, so that the two can be
// compared with ==. Alt+Down gives VK_DOWN (0x28) with scAlt (0x8000), that is 0x8028. The mask
// keeps the key code out of the modifier bits.
TShortCut ShortCutOf(Word Key, TShiftState Shift)
{
    TShortCut s = Key & 0xFF;
    if (Shift.Contains(ssShift))
        s |= scShift;
    if (Shift.Contains(ssCtrl))
        s |= scCtrl;
    if (Shift.Contains(ssAlt))
        s |= scAlt;
    return s;
}

// Where the client area lies in the window: the edit's frame width.
int ClientOffset(TsCustomComboEdit *Edit) { return EditFrameWidthOf(Edit); }

} // namespace

// ---- TsEditButton -----------------------------------------------------------------------

TsEditButton::TsEditButton(TComponent *AOwner) : Inherited(AOwner), edit_(dynamic_cast<TsCustomComboEdit *>(AOwner))
{
    SkinData()->SetSkinSection("SPEEDBUTTON");
    SetFlat(true);
    SetCursor(crArrow);
    // The layout keeps the button at the right edge, which is why the text rectangle only has to
    // give up the button's width on that side.
    SetAlign(alRight);
    SetWidth(DefaultButtonWidth);
    SetShowCaption(false);
}

bool TsEditButton::HasMouse() const { return SkinData()->MouseAbove || MouseInControl(); }

// edit_ is null when the owner is not a TsCustomComboEdit; the button then reports no glyph and
// its drawing code skips the edit's settings.
int TsEditButton::GlyphWidth() { return edit_ ? edit_->GlyphMode()->Width() : 0; }

int TsEditButton::GlyphHeight() { return edit_ ? edit_->GlyphMode()->Height() : 0; }

// Builds the button's picture in its own cache: first the background, from one of two sources,
// then the glyph. Nothing is put on the screen here; Paint and PaintTo copy the result.
void TsEditButton::PrepareCache()
{
    TsCommonData *sd = SkinData();
    sd->InitCacheBmp();
    TBitmap *cache = sd->FCacheBmp.get();
    if (edit_ && edit_->IsActive() && edit_->HandleAllocated()) {
        // The edit window paints its client area itself while the edit is
        // active: the button lies on that colour.
        FillDC(cache->Canvas()->Handle(), TRect(0, 0, Width(), Height()), edit_->Color());
    } else if (edit_) {
        TsCommonData *esd = edit_->SkinData();
        TBitmap *face = esd->FCacheBmp.get();
        // The edit's image is rebuilt first when it is absent, marked as changed or of another
        // size than the edit; otherwise the button would show a stale piece of the face. The
        // pointer is read again afterwards because the rebuild may have put a new bitmap in place.
        if (!face || esd->BGChanged || face->Width() != edit_->Width() || face->Height() != edit_->Height()) {
            edit_->PrepareCache();
            face = esd->FCacheBmp.get();
        }
        // Left and Top count from the client area, but the cached image covers the whole window
        // with its frame. With a frame of 2 and a button at 100, the copy starts at 102.
        const int offset = ClientOffset(edit_);
        if (face)
            BitBlt(cache->Canvas()->Handle(), 0, 0, Width(), Height(), face->Canvas()->Handle(), Left() + offset,
                   Top() + offset, SRCCOPY);
    }
    DrawGlyph();
    // Cleared last, once the background and the glyph are both in the cache.
    sd->BGChanged = false;
}

// The glyph strip in use as a 24-bit picture (the masked copy reads no
// other), or nullptr when there is none or it is too small for its three
// frames over their masks. A converted copy lives in Converted.
TBitmap *TsEditButton::GlyphPicture(std::unique_ptr<TBitmap> &Converted)
{
    TsGlyphMode *mode = edit_->GlyphMode();
    if (!mode->AssignDefaultBitmap())
        return nullptr;
    TBitmap *glyph = mode->Bitmap();
    const int w = mode->Width(), h = mode->Height();
    // The strip holds three frames side by side and their masks below them, so a glyph of 16 by 16
    // needs a bitmap of at least 48 by 32. A smaller one would make the masked copy read outside
    // the picture.
    if (!glyph || w <= 0 || h <= 0 || glyph->Width() < 3 * w || glyph->Height() < 2 * h)
        return nullptr;
    if (glyph->PixelFormat() == pf24bit)
        return glyph;
    // The caller owns the converted copy and must keep Converted alive as long as it uses the
    // returned pointer. The edit's own bitmap keeps its format.
    Converted = std::make_unique<TBitmap>();
    Converted->Assign(glyph);
    Converted->SetPixelFormat(pf24bit);
    return Converted.get();
}

void TsEditButton::DrawGlyph()
{
    if (!edit_)
        return;
    TsGlyphMode *mode = edit_->GlyphMode();
    std::unique_ptr<TBitmap> converted;
    TBitmap *glyph = GlyphPicture(converted);
    if (!glyph)
        return;
    const int w = mode->Width(), h = mode->Height();
    TBitmap *cache = SkinData()->FCacheBmp.get();
    // The glyph is drawn on a working copy, so the cache still holds the bare face when the
    // blending and the disabled look need it below.
    TBitmap work(Width(), Height(), pf24bit);
    BitBlt(work.Canvas()->Handle(), 0, 0, Width(), Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);

    const int x = (Width() - w) / 3, y = (Height() - h) / 2;
    // Pressed wins over hot, and hot over normal. The number also selects the source columns: with
    // a glyph 16 wide, frame 1 is read from 16 to 32.
    const int frame = CurrentState() == 2 ? 2 : HasMouse() ? 1 : 0;
    CopyByMask(TRect(x, y, x + w, y + h), TRect(frame * w, 0, frame * w + w, h), &work, glyph, TCacheInfo{}, false);

    // Greying and blending apply only while neither the edit nor the mouse makes the button live.
    // Greying comes first, so an idle glyph with both settings is blended in its grey form.
    if (!ControlIsActive(edit_->SkinData()) && !HasMouse()) {
        if (mode->Grayed())
            GrayScale(&work);
        if (mode->Blend() > 0) {
            const auto a = static_cast<std::uint8_t>(GlyphBlendAlpha(mode->Blend()));
            SumBitmaps(&work, cache, TsColor{a, a, a, 0});
        }
    }
    // The dimming comes after the idle effects and so works on their result, with the untouched
    // face in the cache as its background.
    if (!edit_->Enabled())
        BmpDisabledKind(&work, DisabledKind(), Parent(), TCacheInfo{cache, 0, 0, true}, TPoint(0, 0));
    BitBlt(cache->Canvas()->Handle(), 0, 0, Width(), Height(), work.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsEditButton::Paint()
{
    // The picture follows the edit: a skinned edit's face under the glyph,
    // whatever the button's own section is.
    if (edit_ && edit_->SkinData()->Skinned()) {
        // An empty button has no picture to build, and while the edit is being updated its face
        // may be about to change, so the old pixels stay.
        if (Width() < 1 || Height() < 1 || edit_->SkinData()->GetUpdating())
            return;
        PrepareCache();
        BitBlt(Canvas()->Handle(), 0, 0, Width(), Height(), SkinData()->FCacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
        return;
    }
    // The framework's face must be on the canvas first, because DrawStandardGlyph reads it back
    // and lays the glyph on it.
    Inherited::Paint();
    DrawStandardGlyph();
}

void TsEditButton::DrawStandardGlyph()
{
    if (!edit_ || Width() < 1 || Height() < 1)
        return;
    TsGlyphMode *mode = edit_->GlyphMode();
    std::unique_ptr<TBitmap> converted;
    TBitmap *glyph = GlyphPicture(converted);
    if (!glyph)
        return;
    const int w = mode->Width(), h = mode->Height();
    HDC dc = Canvas()->Handle();
    TBitmap face(Width(), Height(), pf24bit);
    // The masked copy works on a 24-bit bitmap and not on a device context, so the painted face is
    // fetched, given its glyph and written back.
    BitBlt(face.Canvas()->Handle(), 0, 0, Width(), Height(), dc, 0, 0, SRCCOPY);
    // The unskinned look has no idle frame of its own: anything but pressed uses frame 1.
    const int frame = CurrentState() == 2 ? 2 : 1;
    const int x = (Width() - w) / 2, y = (Height() - h) / 2;
    CopyByMask(TRect(x, y, x + w, y + h), TRect(frame * w, 0, frame * w + w, h), &face, glyph, TCacheInfo{}, false);
    BitBlt(dc, 0, 0, Width(), Height(), face.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsEditButton::PaintTo(HDC DC, TPoint P)
{
    if (!DC || Width() < 1 || Height() < 1)
        return;
    if (edit_ && edit_->SkinData()->Skinned()) {
        // The picture is rebuilt at every call, because the edit's face or its active state may
        // have changed since the button was last painted.
        PrepareCache();
        BitBlt(DC, P.X, P.Y, Width(), Height(), SkinData()->FCacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
    } else {
        Paint();
    }
}

// ---- TsCustomComboEdit ------------------------------------------------------------------

TsCustomComboEdit::TsCustomComboEdit(TComponent *AOwner)
    : Inherited(AOwner), glyphMode_(std::make_unique<TsGlyphMode>(this))
{
    SkinData()->ControlCategory = ComboEditCategory;
    SetAutoSize(false);
    SetHeight(21);
    button_ = new TsEditButton(this);
    // Being a child window or control of the edit, the button has its position in the edit's
    // client coordinates; the painting code relies on this when it adds the frame width.
    button_->SetParent(this);
    button_->OnClick = TNotifyEvent(this, &TsCustomComboEdit::EditButtonClick);
}

TsCustomComboEdit::~TsCustomComboEdit()
{
    // The button goes first: its painting asks the glyph settings.
    delete button_;
    // Other methods test button_ for null, so calls that arrive during the rest of the destruction
    // pass the button by.
    button_ = nullptr;
}

bool TsCustomComboEdit::DroppedDown() const
{
    // The state is read from the window itself and not kept in a flag, so a popup that was hidden
    // by other means counts as closed. A popup without a window counts as closed too.
    return popupWindow_ && popupWindow_->HandleAllocated() && IsWindowVisible(popupWindow_->WindowHandle());
}

// Calls the base setter by name because SetReadOnly of this class only keeps the edit's own flag.
// With DirectInput off and ReadOnly off the window refuses typing, yet ReadOnly still answers
// false and the button keeps working.
void TsCustomComboEdit::UpdateWindowReadOnly() { TCustomEdit::SetReadOnly(readOnly_ || !directInput_); }

void TsCustomComboEdit::SetReadOnly(bool Value)
{
    if (Value == readOnly_)
        return;
    readOnly_ = Value;
    UpdateWindowReadOnly();
}

void TsCustomComboEdit::SetDirectInput(bool Value)
{
    directInput_ = Value;
    UpdateWindowReadOnly();
}

void TsCustomComboEdit::SetAlignment(TAlignment Value)
{
    if (Value == alignment_)
        return;
    alignment_ = Value;
    // The window's alignment style is fixed at its creation.
    if (HandleAllocated() && !Loading(this))
        RecreateWnd();
    // The cached face contains the text as PaintText aligned it, so it has to be drawn anew even
    // when no window was recreated.
    SkinData()->Invalidate();
}

void TsCustomComboEdit::SetShowButton(bool Value)
{
    if (Value == showButton_)
        return;
    showButton_ = Value;
    // Only the flag changes above; Invalidate compares it with the button's visibility and shows
    // or hides the button.
    Invalidate();
}

void TsCustomComboEdit::SelectAll()
{
    if (HandleAllocated() && !Text().empty())
        SendMessageA(WindowHandle(), EM_SETSEL, 0, -1);
}

void TsCustomComboEdit::ButtonClick()
{
    // The event comes before the popup's state is asked, so a handler that opens or closes the
    // popup decides which way the click goes.
    if (OnButtonClick)
        OnButtonClick(this);
    if (DroppedDown()) {
        PopupWindowClose();
        return;
    }
    // The edit takes the focus before the popup appears, and the popup is then shown without
    // activation, so typing still reaches the edit.
    if (CanFocus())
        SetFocus();
    PopupWindowShow();
}

void TsCustomComboEdit::EditButtonClick(TObject *)
{
    // Asks the virtual GetReadOnly, so a descendant can decide for itself. DirectInput plays no
    // part here.
    if (!GetReadOnly())
        ButtonClick();
}

void TsCustomComboEdit::PopupWindowShow()
{
    if (!popupWindow_ || GetReadOnly() || DroppedDown() || !Parent())
        return;
    // Hidden while it is resized and moved, so it does not flash at its former place. The width is
    // set before the size is read, since the placement depends on it.
    popupWindow_->SetVisible(false);
    popupWindow_->SetWidth(popupWidth_);
    // Left and Top are relative to the parent, so it is the parent that converts them to screen
    // coordinates.
    const TPoint p = Parent()->ClientToScreen(TPoint(Left(), Top()));
    const TSize size(popupWindow_->Width(), popupWindow_->Height());
    const TPoint at =
        PopupWindowPlace(TRect(p.X, p.Y, p.X + Width(), p.Y + Height()), size, popupAlign_, VirtualScreenRect());
    popupWindow_->SetBounds(at.X, at.Y, int(size.cx), int(size.cy));
    SetWindowPos(popupWindow_->Handle(), HWND_TOPMOST, at.X, at.Y, int(size.cx), int(size.cy),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // The window is already on the screen; this brings the control's own Visible in line with it.
    popupWindow_->SetVisible(true);
}

void TsCustomComboEdit::PopupWindowClose()
{
    if (!DroppedDown())
        return;
    // A form is closed through Close so that its closing events run; another kind of control is
    // just hidden.
    if (auto *form = dynamic_cast<TCustomForm *>(popupWindow_))
        form->Close();
    else
        popupWindow_->SetVisible(false);
}

bool TsCustomComboEdit::KeepsPopup(TControl *Control) const
{
    // A null Control also keeps the popup: a message that names no control is no sign that the
    // user went elsewhere.
    if (!Control || Control == this || Control == button_ || Control == popupWindow_)
        return true;
    for (TControl *c = Control->Parent(); c; c = c->Parent())
        if (c == popupWindow_)
            return true;
    return false;
}

// ---- Text rectangle ---------------------------------------------------------------------

void TsCustomComboEdit::SetEditRect() { SendEditRect(false); }

void TsCustomComboEdit::SendEditRect(bool OnlyIfChanged)
{
    // Without a window there is nothing to tell, and a window created later starts with its own
    // rectangle, so the remembered one is dropped and the next call sends again.
    if (!Parent() || !HandleAllocated()) {
        sentRectKnown_ = false;
        return;
    }
    // A hidden button takes no room. With a client area 200 wide and a visible button of 22, the
    // text ends at 178.
    const int buttonWidth = button_ && button_->Visible() ? button_->Width() : 0;
    RECT r{0, 0, ClientWidth() - buttonWidth, ClientHeight() + 1};
    if (OnlyIfChanged && sentRectKnown_ && EqualRect(&r, &sentRect_))
        return;
    // EM_SETRECTNP sets the rectangle without a redraw, which the calls from key, mouse and size
    // handling would otherwise cause each time. Single-line edit windows ignore it.
    SendMessageA(WindowHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
    sentRect_ = r;
    sentRectKnown_ = true;
}

void TsCustomComboEdit::CreateParams(TCreateParams &Params)
{
    Inherited::CreateParams(Params);
    // Indexed by TAlignment, whose order is left, right, centre. The ES_ values run left, centre,
    // right, so the enumerator cannot be used as the style itself.
    static const DWORD alignments[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    // WS_CLIPCHILDREN keeps the edit window from painting over a child window inside it.
    Params.Style |= ES_MULTILINE | WS_CLIPCHILDREN | alignments[alignment_];
}

void TsCustomComboEdit::CreateWnd()
{
    Inherited::CreateWnd();
    // A new window knows neither the read-only state nor the text rectangle, and SetAlignment
    // recreates the window during use, so both are given again here.
    UpdateWindowReadOnly();
    SetEditRect();
}

void TsCustomComboEdit::Loaded()
{
    Inherited::Loaded();
    UpdateWindowReadOnly();
    SetEditRect();
}

void TsCustomComboEdit::Change()
{
    // The popup edits the text while it is down; the change is announced
    // when it has closed.
    if (DroppedDown())
        return;
    Inherited::Change();
}

void TsCustomComboEdit::Invalidate()
{
    Inherited::Invalidate();
    // The constructor sets the size before it makes the button, and that may already lead here.
    if (!button_)
        return;
    if (!aSkinChanging)
        button_->SkinData()->BGChanged = true;
    // ShowButton takes effect here. Only a real switch between shown and hidden sends the text
    // rectangle again; an ordinary repaint leaves it alone.
    bool resized = false;
    if (showButton_ && !button_->Visible()) {
        button_->SetVisible(true);
        glyphMode_->AssignDefaultBitmap();
        resized = true;
    } else if (!showButton_ && button_->Visible()) {
        button_->SetVisible(false);
        button_->SetWidth(0);
        resized = true;
    }
    button_->Invalidate();
    if (resized)
        SetEditRect();
}

// ---- Keyboard and mouse -----------------------------------------------------------------

void TsCustomComboEdit::KeyDown(Word &Key, TShiftState Shift)
{
    Inherited::KeyDown(Key, Shift);
    // The inherited handler ran first and may have set Key to 0, which cancels the click. A glyph
    // of no width makes the click key inert.
    if (Key && ShortCutOf(Key, Shift) == clickKey_ && glyphMode_->Width() > 0) {
        EditButtonClick(this);
        // The key is used up even if the edit was read-only and the click did nothing.
        Key = 0;
    }
    SetEditRect();
}

void TsCustomComboEdit::KeyPress(char &Key)
{
    if (Key == '\r' || Key == '\x1b') {
        // The form's default and cancel buttons hear Enter and Esc; Enter
        // goes no further, so the multi-line window never breaks the line.
        if (TCustomForm *form = GetParentForm(this))
            form->Perform(CM_DIALOGKEY, Key == '\r' ? VK_RETURN : VK_ESCAPE, 0);
        if (Key == '\r') {
            // The inherited handler still sees Enter before it is dropped. Esc takes the ordinary
            // way below, after the form has heard it.
            Inherited::KeyPress(Key);
            Key = 0;
            return;
        }
    }
    Inherited::KeyPress(Key);
}

void TsCustomComboEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    Inherited::MouseDown(Button, Shift, X, Y);
    if (!aSkinChanging)
        SkinData()->BGChanged = true;
    // A press in the text area closes an open popup; the button's own click toggles it through
    // ButtonClick instead.
    PopupWindowClose();
    SetEditRect();
}

// ---- Painting ---------------------------------------------------------------------------

bool TsCustomComboEdit::IsActive()
{
    // A mouse over the button makes the whole edit active. That choice steers both the WM_PAINT
    // route and the background in TsEditButton::PrepareCache, so the two must go on using this
    // same test.
    return ControlIsActive(SkinData()) ||
           (button_ && (button_->HasMouse() || ControlIsActive(button_->SkinData())));
}

void TsCustomComboEdit::PaintText()
{
    TsCommonData *sd = SkinData();
    TBitmap *cache = sd->FCacheBmp.get();
    String text = EditText();
    // Without text or a cache there is nothing to draw, and the face stays as it is.
    if (!cache || text.empty())
        return;
    painted_detail::TakeFont(cache->Canvas(), Font());
    const int buttonWidth = button_ && button_->Visible() ? button_->Width() : 0;
    // The text keeps 3 pixels from the left, the top and the button. An edit of 100 by 21 with a
    // button of 22 gives the rectangle 3, 3, 75, 17.
    TRect r(3, 3, Width() - 3 - buttonWidth, Height() - 4);
    // DT_NOPREFIX shows an ampersand as typed instead of underlining the next letter.
    UINT flags = GetStringFlags(this, alignment_) | DT_NOPREFIX;
    if (PasswordChar()) {
        text = EditShownText(text, PasswordChar());
        flags |= DT_SINGLELINE | DT_WORDBREAK;
    }
    WriteTextEx(cache->Canvas(), text.c_str(), Enabled() || sd->Skinned(), r, flags, sd, ControlIsActive(sd));
}

void TsCustomComboEdit::PaintButtonOver(HDC DC)
{
    if (!button_ || !button_->Visible() || button_->Width() < 1)
        return;
    // A DC handed in stays with the caller; one fetched here is held by own until the method
    // returns.
    std::unique_ptr<edit_detail::TNonClientDC> own;
    if (!DC) {
        own = std::make_unique<edit_detail::TNonClientDC>(WindowHandle());
        DC = own->Handle();
    }
    const int offset = ClientOffset(this);
    button_->PaintTo(DC, TPoint(button_->Left() + offset, button_->Top() + offset));
}

void TsCustomComboEdit::PaintBorder(HDC DC)
{
    TWinControl *parent = Parent();
    if (!parent || !Visible() || !parent->Visible() || !HandleAllocated() ||
        ControlState().Contains(csCreating) || SkinData()->GetUpdating())
        return;
    PaintFrame(DC, EditFrameWidthOf(this));
    // While the edit is active its cached face is not copied to the window, so the button is
    // painted along with the frame.
    if (IsActive())
        PaintButtonOver(DC);
}

bool TsCustomComboEdit::SkinnedWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_PAINT:
        // The active window paints its text, caret and selection itself.
        if (IsActive())
            return Inherited::SkinnedWndProc(Message);
        // The whole face from the cache, the button over it.
        OurPaintHandler(reinterpret_cast<HDC>(Message.WParam));
        // The message's DC may be null, in which case PaintButtonOver fetches one for the window.
        if (!SkinData()->FUpdating)
            PaintButtonOver(reinterpret_cast<HDC>(Message.WParam));
        return true;
    case WM_PRINT:
        Inherited::SkinnedWndProc(Message);
        PaintButtonOver(reinterpret_cast<HDC>(Message.WParam));
        return true;
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

// ---- Messages ---------------------------------------------------------------------------

void TsCustomComboEdit::WndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_PASTE:
    case WM_CUT:
        // These messages also come from the context menu or from code, so they are stopped here
        // and not among the keys. The inherited handling is skipped as well.
        if (!directInput_ || readOnly_)
            return;
        break;
    case CM_CHILDKEY:
        // The click key is caught here, before the form takes an arrow key
        // (Alt+Down) for moving the focus.
        if (Message.LParam == reinterpret_cast<LPARAM>(this) &&
            ShortCutOf(Word(Message.WParam), GetShiftState()) == clickKey_ && glyphMode_->Width() > 0) {
            EditButtonClick(this);
            // A result other than 0 tells the sender that the key has been dealt with, so it goes
            // no further.
            Message.Result = 1;
            return;
        }
        break;
    default: break;
    }
    Inherited::WndProc(Message);
    // Runs after the inherited handling on purpose: a new size or font makes the window reset its
    // text rectangle, and only a rectangle sent afterwards lasts.
    FollowMessage(Message);
}

void TsCustomComboEdit::FollowMessage(TMessage &Message)
{
    switch (Message.Msg) {
    case SM_VORNICCMD:
        switch (VornicCommand(Message.WParam)) {
        case EK_NEWSKIN:
        case EK_REMOVESKIN:
        case EK_REFRESH:
            // The button hears the skin news of the edit's own manager.
            if (Message.LParam == reinterpret_cast<LPARAM>(SkinData()->GetSkinManager())) {
                RelaySkinNews(this, Message);
                // A new skin that leaves the button's width as it was leaves
                // the text rectangle too (a new font or size resets it below).
                SendEditRect(true);
            }
            break;
        case EK_GETCACHE:
            // Children lie in the client area, inside the frame.
            OffsetChildCache(SkinData(), TPoint(ClientOffset(this), ClientOffset(this)));
            break;
        case EK_ISUPDATING: Message.LParam = 0; break;
        default: break;
        }
        break;
    case CM_TEXTCHANGED:
        // A multi-line edit window announces no change of a text that is set
        // (WM_SETTEXT): the change is announced here.
        if (HandleAllocated() && !Loading(this))
            Change();
        break;
    // The edit window resets its text rectangle to its client area when it
    // is given a font (a change of the control's font that makes a new GDI
    // font gives it; one of colour alone leaves the rectangle as it was).
    case WM_SIZE:
    case WM_SETFONT: SetEditRect(); break;
    case WM_SETFOCUS:
        // The whole text is selected only after the window has taken the focus.
        if (AutoSelect())
            SelectAll();
        break;
    case CM_CANCELMODE:
    case CM_FOCUSCHANGED:
        // LParam carries the control that took the mode or the focus, and it is only compared with
        // the controls this popup belongs to.
        if (!KeepsPopup(reinterpret_cast<TControl *>(Message.LParam)))
            PopupWindowClose();
        break;
    default: break;
    }
}

namespace {
const auto registeredPopupAlign = RegisterEnum<TPopupWindowAlign>("TPopupWindowAlign", {"pwaRight", "pwaLeft"});

// The defaults repeat the member initialisers in the header, such as 197 and pwaRight. Change both
// together, or a new edit would start with a value other than its declared default. GlyphMode has
// no setter: its settings are changed through the object itself.
const auto registeredCustomComboEdit =
    RegisterClassInfo<TsCustomComboEdit, TsMaskEdit>("TsCustomComboEdit")
        .Int("ClickKey", &TsCustomComboEdit::ClickKey, &TsCustomComboEdit::SetClickKey, TShortCut(scAlt | VK_DOWN))
        .Range(0, 0xFFFF)
        .Bool("ReadOnly", &TsCustomComboEdit::ReadOnly, &TsCustomComboEdit::SetReadOnly, false)
        .Bool("DirectInput", &TsCustomComboEdit::DirectInput, &TsCustomComboEdit::SetDirectInput, true)
        .Enum("Alignment", &TsCustomComboEdit::Alignment, &TsCustomComboEdit::SetAlignment, taLeftJustify)
        .Enum("PopupAlign", &TsCustomComboEdit::PopupAlign, &TsCustomComboEdit::SetPopupAlign, pwaRight)
        .Object("GlyphMode", &TsCustomComboEdit::GlyphMode, nullptr)
        .Int("PopupWidth", &TsCustomComboEdit::PopupWidth, &TsCustomComboEdit::SetPopupWidth, 197)
        .Range(0, MaxControlExtent)
        .Bool("ShowButton", &TsCustomComboEdit::ShowButton, &TsCustomComboEdit::SetShowButton, true)
        .Event("OnButtonClick", &TsCustomComboEdit::OnButtonClick);

const auto registeredEditButton = RegisterClassInfo<TsEditButton, TsSpeedButton>("TsEditButton");
} // namespace
