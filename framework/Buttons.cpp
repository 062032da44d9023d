/*
 * Draws and runs two kinds of button that share one routine for placing a glyph beside a caption.
 * TBitBtn is a real window whose face is asked for by CN_DRAWITEM and drawn in CNDrawItem.
 * TSpeedButton has no window: its mouse methods move state_ between up, held and latched, Paint
 * draws from that, and Click runs on release. Buttons of a group keep in step through a
 * CM_BUTTONPRESSED broadcast on their parent; down_ is the lasting latch, state_ its current look.
 * Bound actions reach both buttons through ActionChange, and the end of the code registers their
 * properties by name.
 */
#include "Buttons.h"

#include <algorithm>
#include "Forms.h"
#include "TypInfo.h"

// ---- the glyph beside the caption ------------------------------------------------------------

TButtonGlyphSettings::TButtonGlyphSettings() : glyph_(std::make_unique<TBitmap>()) {}

namespace {

// The glyph image of a button state: up 0, disabled 1, down 2, exclusive 3,
// the up image where the glyph has fewer.
int GlyphImage(TButtonState State, int NumGlyphs)
{
    const int i = static_cast<int>(State);
    // The order of TButtonState doubles as the image order. With two images, bsDisabled (1) takes
    // image 1, while bsDown (2) falls back to image 0.
    return i < NumGlyphs ? i : 0;
}

} // namespace

// Measures glyph and caption, places them as one block along the layout's axis, centres each
// across it, then draws. For a client 100 wide, a 16 wide glyph on the left, spacing 4 and a
// caption 40 wide, the block is 60 and starts at 20, so the glyph sits at 20 and the caption at
// 40.
void TButtonGlyphSettings::PaintContents(HDC DC, TRect Client, const String &Caption, TFont *Font, TButtonState State,
                                         bool Pressed) const
{
    const int n = std::max(1, numGlyphs_);
    // The bitmap is a strip of n images, so one image is the width divided by n: a strip 64 wide
    // with four images gives 16.
    const int gw = glyph_->Width() > 0 ? glyph_->Width() / n : 0;
    const int gh = glyph_->Width() > 0 ? glyph_->Height() : 0;
    // The font has to be selected before DT_CALCRECT, or the caption would be measured in whatever
    // font the DC held.
    HGDIOBJ oldFont = SelectObject(DC, Font->Handle());
    RECT tr{0, 0, Client.Width(), 0};
    if (!Caption.empty())
        DrawTextA(DC, Caption.c_str(), -1, &tr, DT_CALCRECT | DT_SINGLELINE);
    const int tw = tr.right - tr.left, th = tr.bottom - tr.top;
    const int sp = (gw > 0 && tw > 0) ? spacing_ : 0;
    const bool horizontal = layout_ == blGlyphLeft || layout_ == blGlyphRight;
    const int total = horizontal ? gw + sp + tw : gh + sp + th;
    const int extent = horizontal ? Client.Width() : Client.Height();
    // A negative margin centres the block; zero or more is its distance from the edge the layout
    // starts at, left or top.
    const int start = margin_ < 0 ? (extent - total) / 2 : margin_;
    TPoint g, t;
    const int cx = Client.Left + (Client.Width() - gw) / 2, cy = Client.Top + (Client.Height() - gh) / 2;
    const int tx = Client.Left + (Client.Width() - tw) / 2, ty = Client.Top + (Client.Height() - th) / 2;
    switch (layout_) {
    case blGlyphLeft: g = TPoint(Client.Left + start, cy); t = TPoint(g.X + gw + sp, ty); break;
    case blGlyphRight: t = TPoint(Client.Left + start, ty); g = TPoint(t.X + tw + sp, cy); break;
    case blGlyphTop: g = TPoint(cx, Client.Top + start); t = TPoint(tx, g.Y + gh + sp); break;
    case blGlyphBottom: t = TPoint(tx, Client.Top + start); g = TPoint(cx, t.Y + th + sp); break;
    }
    if (Pressed) {
        g.X += 1; g.Y += 1; t.X += 1; t.Y += 1;
    }
    if (gw > 0) {
        // The source x is the image number times the image width: the down image (2) of 16 pixel
        // images starts at 32.
        const int image = GlyphImage(State, n);
        TBitmap *b = glyph_.get();
        HDC src = b->Canvas()->Handle();
        if (b->Transparent())
            TransparentBlt(DC, g.X, g.Y, gw, gh, src, image * gw, 0, gw, gh, ColorToRGB(b->TransparentColor()));
        else
            BitBlt(DC, g.X, g.Y, gw, gh, src, image * gw, 0, SRCCOPY);
    }
    if (tw > 0) {
        SetBkMode(DC, TRANSPARENT);
        RECT r{t.X, t.Y, t.X + tw, t.Y + th};
        // A disabled caption looks engraved: a highlight copy one pixel right and down first, then
        // the shadow coloured text over it. The other order would put the highlight on top.
        if (State == bsDisabled) {
            SetTextColor(DC, GetSysColor(COLOR_BTNHIGHLIGHT));
            OffsetRect(&r, 1, 1);
            DrawTextA(DC, Caption.c_str(), -1, &r, DT_SINGLELINE);
            OffsetRect(&r, -1, -1);
            SetTextColor(DC, GetSysColor(COLOR_BTNSHADOW));
        } else {
            SetTextColor(DC, ColorToRGB(Font->Color()));
        }
        DrawTextA(DC, Caption.c_str(), -1, &r, DT_SINGLELINE);
    }
    // The DC belongs to the caller, so its own font goes back in; the button's font must not stay
    // selected there.
    SelectObject(DC, oldFont);
}

void CopyActionImage(TBitmap *Glyph, TBasicAction *Action)
{
    // The cast gives nullptr for a null action or one without an ImageIndex, and both end at the
    // next test. A glyph that already holds a picture is kept, so a picture set by hand wins over
    // the action's.
    auto *action = dynamic_cast<TCustomAction *>(Action);
    if (!Glyph || !Glyph->Empty() || !action || !action->ActionList())
        return;
    TCustomImageList *images = action->ActionList()->Images();
    const int index = action->ImageIndex();
    if (!images || index < 0 || index >= images->Count())
        return;
    Glyph->SetPixelFormat(pf24bit);
    Glyph->SetSize(images->Width(), images->Height());
    TCanvas *canvas = Glyph->Canvas();
    // The ground is filled before the image is drawn, so pixels the image leaves out stay fuchsia.
    // This colour and the transparent colour set below must be the same, or the ground would show
    // on the button.
    canvas->Brush()->SetColor(clFuchsia);
    canvas->FillRect(TRect(0, 0, images->Width(), images->Height()));
    images->Draw(canvas, 0, 0, index);
    Glyph->SetTransparentColor(clFuchsia);
    Glyph->SetTransparent(true);
}

// ---- TBitBtn ----------------------------------------------------------------------------------

TBitBtn::TBitBtn(TComponent *AOwner) : TButton(AOwner)
{
    // The handler sits on the bitmap itself, so a change made through Glyph(), without SetGlyph,
    // can also reach GlyphSettingsChanged.
    glyph_->OnChange = TNotifyEvent(this, &TBitBtn::GlyphChanged);
}

// The button keeps its own bitmap object and passes the new content to Assign, so the OnChange
// handler set in the constructor stays attached.
void TBitBtn::SetGlyph(TBitmap *Value)
{
    if (Value)
        glyph_->Assign(Value);
    else
        glyph_->Assign(nullptr);
    GlyphSettingsChanged();
}

void TBitBtn::SetNumGlyphs(int Value)
{
    // Clamped before the comparison: 0 becomes 1 and 9 becomes 4, and a value that clamps to the
    // present count causes no repaint.
    Value = std::clamp(Value, 1, 4);
    if (Value == numGlyphs_)
        return;
    numGlyphs_ = Value;
    GlyphSettingsChanged();
}

void TBitBtn::SetLayout(TButtonLayout Value)
{
    if (Value == layout_)
        return;
    layout_ = Value;
    GlyphSettingsChanged();
}

void TBitBtn::SetMargin(int Value)
{
    // -1 is the lowest meaningful margin (centred); anything below is ignored, not clamped.
    if (Value == margin_ || Value < -1)
        return;
    margin_ = Value;
    GlyphSettingsChanged();
}

void TBitBtn::SetSpacing(int Value)
{
    if (Value == spacing_)
        return;
    spacing_ = Value;
    GlyphSettingsChanged();
}

void TBitBtn::SetKind(TBitBtnKind Value)
{
    if (Value == kind_)
        return;
    kind_ = Value;
    struct KindDefaults {
        const char *caption;
        TModalResult result;
    };
    // Indexed by the kind, so the rows must follow the order of TBitBtnKind: bkCancel is 2 and
    // takes the third row. A new kind needs a row here and a name in enumKind at the same place.
    static const KindDefaults defaults[] = {
        {"", mrNone},         {"OK", mrOk},          {"Cancel", mrCancel}, {"&Help", mrNone},
        {"&Yes", mrYes},      {"&No", mrNo},         {"&Close", mrNone},   {"Abort", mrAbort},
        {"&Retry", mrRetry},  {"&Ignore", mrIgnore}, {"&All", mrAll},
    };
    // While a form is loading just the kind is stored, so that a caption and modal result read
    // from the form description are not overwritten by the defaults.
    if (Value == bkCustom || ComponentState().Contains(csLoading))
        return;
    SetCaption(defaults[Value].caption);
    SetModalResult(defaults[Value].result);
    if (Value == bkOK || Value == bkYes)
        SetDefault(true);
    if (Value == bkCancel || Value == bkNo)
        SetCancel(true);
}

void TBitBtn::CreateParams(TCreateParams &Params)
{
    TButton::CreateParams(Params);
    // BS_OWNERDRAW (0x0B) is a button type in the low bits; added to a push button (0) or default
    // push button (1) it gives 0x0B either way. It makes Windows send the draw request that
    // Dispatch hands to CNDrawItem.
    Params.Style |= BS_OWNERDRAW;
}

void TBitBtn::ActionChange(TObject *Sender, bool CheckDefaults)
{
    TButton::ActionChange(Sender, CheckDefaults);
    CopyActionImage(glyph_.get(), dynamic_cast<TBasicAction *>(Sender));
}

void TBitBtn::Dispatch(TMessage &Message)
{
    if (Message.Msg == CN_DRAWITEM) {
        CNDrawItem(Message);
        return;
    }
    TButton::Dispatch(Message);
}

void TBitBtn::SetButtonStyle(bool ADefault)
{
    // shownDefault_ just spares repeated repaints; the frame itself is decided from Active() when
    // the face is drawn.
    if (!HandleAllocated() || ADefault == shownDefault_)
        return;
    shownDefault_ = ADefault;
    Invalidate();
}

void TBitBtn::CNDrawItem(TMessage &Message)
{
    const auto *dis = reinterpret_cast<const DRAWITEMSTRUCT *>(Message.LParam);
    if (!dis)
        return;
    const bool pressed = (dis->itemState & ODS_SELECTED) != 0;
    const bool focused = (dis->itemState & ODS_FOCUS) != 0;
    TRect r(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    RECT face = r;
    // The black frame takes one pixel from the face. The contents below are still placed in the
    // full rectangle, so the caption does not move when the frame comes or goes.
    if (Active() || focused) {
        FrameRect(dis->hDC, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&face, -1, -1);
    }
    DrawFrameControl(dis->hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    // Disabled wins over pressed. bsExclusive does not arise here, since this button does not
    // latch.
    TButtonState state = !Enabled() ? bsDisabled : pressed ? bsDown : bsUp;
    PaintContents(dis->hDC, r, Caption(), Font(), state, pressed);
    // Drawn last because the focus rectangle is XORed onto what is already there.
    if (focused) {
        RECT f = r;
        InflateRect(&f, -4, -4);
        DrawFocusRect(dis->hDC, &f);
    }
    Message.Result = 1;
}

// ---- TSpeedButton -----------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent *AOwner) : TGraphicControl(AOwner)
{
    width_ = 23;
    height_ = 22;
    // Capture keeps mouse moves and the release coming when the pointer leaves the button, which
    // MouseMove and MouseUp rely on. csOpaque is absent to match transparent_ starting as true;
    // SetTransparent keeps the two in step.
    controlStyle_ = {csCaptureMouse, csDoubleClicks};
    glyph_->OnChange = TNotifyEvent(this, &TSpeedButton::GlyphChanged);
}

void TSpeedButton::SetGlyph(TBitmap *Value)
{
    glyph_->Assign(Value);
    GlyphSettingsChanged();
}

void TSpeedButton::SetNumGlyphs(int Value)
{
    Value = std::clamp(Value, 1, 4);
    if (Value == numGlyphs_)
        return;
    numGlyphs_ = Value;
    GlyphSettingsChanged();
}

void TSpeedButton::SetLayout(TButtonLayout Value)
{
    if (Value == layout_)
        return;
    layout_ = Value;
    GlyphSettingsChanged();
}

void TSpeedButton::SetMargin(int Value)
{
    if (Value == margin_ || Value < -1)
        return;
    margin_ = Value;
    GlyphSettingsChanged();
}

void TSpeedButton::SetSpacing(int Value)
{
    if (Value == spacing_)
        return;
    spacing_ = Value;
    GlyphSettingsChanged();
}

void TSpeedButton::SetFlat(bool Value)
{
    if (Value == flat_)
        return;
    flat_ = Value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool Value)
{
    if (Value == transparent_)
        return;
    transparent_ = Value;
    TControlStyle style = ControlStyle();
    if (Value)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    SetControlStyle(style);
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int Value)
{
    if (Value == groupIndex_)
        return;
    groupIndex_ = Value;
    // Joining a group while down lets the new group's down button up; even a button that is up
    // passes on its AllowAllUp.
    UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value)
{
    if (Value == allowAllUp_)
        return;
    allowAllUp_ = Value;
    // AllowAllUp is a setting of the whole group: the broadcast makes the others copy it, whether
    // this button is down or not.
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value)
{
    // Only a button of a group stays down; the last one down of a group that
    // must keep one down stays so.
    if (groupIndex_ == 0)
        Value = false;
    if (Value == down_)
        return;
    if (down_ && !allowAllUp_)
        return;
    down_ = Value;
    if (Value) {
        // A button held by the mouse already looks pressed, so just one shown as up is invalidated
        // here; MouseUp repaints after latching.
        if (state_ == bsUp)
            Invalidate();
        state_ = bsExclusive;
    } else {
        state_ = bsUp;
        Repaint();
    }
    // Sent after down_ is set, because the receivers ask this button for Down(). Going up concerns
    // no other button, so nothing is sent.
    if (Value)
        UpdateExclusive();
}

void TSpeedButton::UpdateExclusive()
{
    if (groupIndex_ == 0 || !Parent())
        return;
    TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(m);
}

void TSpeedButton::CMButtonPressed(TMessage &Message)
{
    auto *sender = reinterpret_cast<TSpeedButton *>(Message.LParam);
    // The broadcast can come back to its sender and reaches buttons of other groups; both are
    // passed over.
    if (static_cast<int>(Message.WParam) != groupIndex_ || sender == this || !sender)
        return;
    // The fields are set directly because SetDown would refuse to let a down button up while
    // allowAllUp_ is false.
    if (sender->Down() && down_) {
        down_ = false;
        state_ = bsUp;
        Invalidate();
    }
    allowAllUp_ = sender->AllowAllUp();
}

void TSpeedButton::Dispatch(TMessage &Message)
{
    if (Message.Msg == CM_BUTTONPRESSED) {
        CMButtonPressed(Message);
        return;
    }
    TGraphicControl::Dispatch(Message);
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

std::unique_ptr<TControlActionLink> TSpeedButton::CreateActionLink()
{
    return std::make_unique<TSpeedButtonActionLink>(this);
}

void TSpeedButton::ActionChange(TObject *Sender, bool CheckDefaults)
{
    TGraphicControl::ActionChange(Sender, CheckDefaults);
    auto *action = dynamic_cast<TCustomAction *>(Sender);
    if (!action)
        return;
    // The group comes before the checked state, since SetDown forces false in group 0. For a new
    // button and a checked action of group 2, the button first joins group 2 and then goes down.
    // With CheckDefaults a group the button already has is kept.
    if (!CheckDefaults || groupIndex_ == 0)
        SetGroupIndex(action->GroupIndex());
    if (groupIndex_ != 0 && (!CheckDefaults || !down_))
        SetDown(action->Checked());
    CopyActionImage(glyph_.get(), action);
}

bool TSpeedButtonActionLink::IsCheckedLinked() const
{
    // AllowAllUp is required because without it SetDown(false) is refused, and the button could
    // not follow the action when it is unchecked.
    return TControlActionLink::IsCheckedLinked() && button_->GroupIndex() != 0 && button_->AllowAllUp() &&
           button_->Down() == CustomAction()->Checked();
}

bool TSpeedButtonActionLink::IsGroupIndexLinked() const
{
    return TControlActionLink::IsGroupIndexLinked() && button_->GroupIndex() == CustomAction()->GroupIndex();
}

void TSpeedButtonActionLink::SetChecked(bool Value)
{
    // The test compares the button with the action's present value, so this must run while the
    // action still holds the old one. With both false and Value true the button goes down; had the
    // action changed first, the two would differ and nothing would happen.
    if (IsCheckedLinked())
        button_->SetDown(Value);
}

void TSpeedButtonActionLink::SetGroupIndex(int Value)
{
    if (IsGroupIndexLinked())
        button_->SetGroupIndex(Value);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && Enabled()) {
        // A latched button keeps its bsExclusive look while pressed; dragging_ is set for it too,
        // so that its release is handled.
        if (!down_) {
            state_ = bsDown;
            Invalidate();
        }
        dragging_ = true;
    }
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!dragging_)
        return;
    // Held and dragged off, the button shows up again until it returns.
    TButtonState s = bsUp;
    if (!down_)
        s = ClientRect().Contains(TPoint(X, Y)) ? bsDown : bsUp;
    else
        s = bsExclusive;
    // Repaints when the look changes, not on each mouse move.
    if (s != state_) {
        state_ = s;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!dragging_)
        return;
    dragging_ = false;
    const bool over = ClientRect().Contains(TPoint(X, Y));
    // Outside a group the button springs back wherever it is released. In a group a release over
    // it toggles the latch, and one elsewhere restores the look that down_ calls for.
    if (groupIndex_ == 0) {
        state_ = bsUp;
        Invalidate();
    } else if (over) {
        // Pressing a down button of a group lets it up only when all may be up.
        SetDown(!down_);
        // SetDown does not invalidate a button that was held, and does nothing when it refuses to
        // let one up, so the latched look is painted here.
        if (down_)
            Repaint();
    } else {
        state_ = down_ ? bsExclusive : bsUp;
        Invalidate();
    }
    // Click comes last, so a handler already sees the final Down(). It also runs when the group
    // kept the button down.
    if (over)
        Click();
}

// A flat button shows its frame while the mouse is over it (the control's
// one mouse-in-control flag, set and cleared by the base handling).
void TSpeedButton::CMMouseEnter(TMessage &Message)
{
    // Worked out before the base call, which changes the flag that MouseInControl() reads. LParam
    // must be 0 or this button for the message to count as its own.
    const bool entering = (Message.LParam == 0 || Message.LParam == reinterpret_cast<LPARAM>(this)) &&
                          !MouseInControl();
    TGraphicControl::CMMouseEnter(Message);
    if (entering && flat_ && Enabled())
        Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage &Message)
{
    const bool leaving = (Message.LParam == 0 || Message.LParam == reinterpret_cast<LPARAM>(this)) &&
                         MouseInControl();
    TGraphicControl::CMMouseLeave(Message);
    if (leaving && flat_)
        Invalidate();
}

void TSpeedButton::CMEnabledChanged(TMessage &Message)
{
    TGraphicControl::CMEnabledChanged(Message);
    if (!Enabled()) {
        // down_ is left alone while the button is disabled, so enabling it again can restore the
        // latched look.
        state_ = bsDisabled;
    } else if (state_ == bsDisabled) {
        state_ = down_ ? bsExclusive : bsUp;
    }
    Invalidate();
}

void TSpeedButton::Paint()
{
    TCanvas *canvas = Canvas();
    HDC dc = canvas->Handle();
    TRect r(0, 0, Width(), Height());
    const bool pressed = state_ == bsDown || state_ == bsExclusive;
    // The background shows through just when the button is both flat and transparent; a raised
    // button fills its face even if Transparent is set.
    if (!transparent_ || !flat_) {
        HBRUSH face = CreateSolidBrush(ColorToRGB(clBtnFace));
        RECT fr = r;
        FillRect(dc, &fr, face);
        DeleteObject(face);
    }
    RECT er = r;
    if (!flat_)
        DrawEdge(dc, &er, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    else if (pressed || (MouseInControl() && Enabled()))
        DrawEdge(dc, &er, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    // Enabled() is asked again because SetDown or SetState may have changed state_ while the
    // button was disabled; the contents still look disabled then.
    const TButtonState s = Enabled() ? state_ : bsDisabled;
    PaintContents(dc, r, Caption(), Font(), s, pressed);
}

// ---- published properties ---------------------------------------------------------------------

namespace {

// These constants exist for the calls that initialise them. Within one source file they run top to
// bottom, so the enum names are registered before the classes that use them. The names stand in
// enumerator order.
const auto enumLayout =
    RegisterEnum<TButtonLayout>("TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
const auto enumStyle = RegisterEnum<TButtonStyle>("TButtonStyle", {"bsAutoDetect", "bsWin31", "bsNew"});
const auto enumKind = RegisterEnum<TBitBtnKind>(
    "TBitBtnKind",
    {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry", "bkIgnore", "bkAll"});

// The last argument of each property repeats the member's initial value, such as 4 for Spacing, so
// change both together. An object that is no bitmap casts to nullptr and is handled by SetGlyph as
// a null glyph.
const auto registeredBitBtn =
    RegisterClassInfo<TBitBtn, TButton>("TBitBtn")
        .Object("Glyph", [](TBitBtn &b) { return b.Glyph(); },
                [](TBitBtn &b, TObject *v) { b.SetGlyph(dynamic_cast<TBitmap *>(v)); })
        .Enum("Kind", &TBitBtn::Kind, &TBitBtn::SetKind, bkCustom)
        .Enum("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout, blGlyphLeft)
        .Int("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin, -1)
        .Range(-1, MaxControlExtent)
        .Int("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs, 1)
        .Range(1, 4)
        .Int("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing, 4)
        .Range(-1, MaxControlExtent)
        .Enum("Style", &TBitBtn::Style, &TBitBtn::SetStyle, bsAutoDetect);

// Down takes hold only in a group: SetDown turns true into false while GroupIndex is 0, so
// GroupIndex has to be set first.
const auto registeredSpeedButton =
    RegisterClassInfo<TSpeedButton, TGraphicControl>("TSpeedButton")
        .Bool("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, false)
        .String("Caption", [](TSpeedButton &b) { return b.Caption(); },
                [](TSpeedButton &b, const String &v) { b.SetCaption(v); })
        .Int("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0)
        .Bool("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false)
        .Bool("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false)
        .Object("Glyph", [](TSpeedButton &b) { return b.Glyph(); },
                [](TSpeedButton &b, TObject *v) { b.SetGlyph(dynamic_cast<TBitmap *>(v)); })
        .Enum("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout, blGlyphLeft)
        .Int("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, -1)
        .Range(-1, MaxControlExtent)
        .Int("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, 1)
        .Range(1, 4)
        .Int("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, 4)
        .Range(-1, MaxControlExtent)
        .Bool("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent, true);

} // namespace
