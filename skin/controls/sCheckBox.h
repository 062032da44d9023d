// sCheckBox: the skinned check box, and what it shares with its twin, the
// radio button (sRadioButton).
//
// The framework's check box drawn wholly by the skin: the section's face
// ("CHECKBOX" unless another is named), the caption in the section's
// colours beside a glyph, and the dotted focus frame round the caption. The
// glyph comes from an image list (Images with ImgChecked and ImgUnchecked),
// from two bitmaps of the program's own (GlyphChecked, GlyphUnChecked), or
// from the skin's check-box images ("BOXCHECKED", "BOXUNCHECKED",
// "BOXGRAYED" of "GLOBALINFO"); each glyph picture holds three states side by
// side (normal, hot, pressed) over its opacity mask. While a skin is active
// the control takes the mouse and the space key itself, so that it shows a
// pressed glyph and honours ReadOnly; the system never draws the box, and
// its visual theme is off. Without a skin it is the framework's check box.
#pragma once
#include <windows.h>
#include <memory>
#include "ImgList.h"
#include "StdCtrls.h"
#include "sPaintedControl.h"
#include "sSkinManager.h"

// Where a check glyph of GlyphSize goes in a control of Width x Height:
// centred vertically (truncating), Margin pixels in from the left edge when
// the caption stands right of it (RightJustify), from the right edge else.
TRect CheckGlyphRect(int Width, int Height, TSize GlyphSize, int Margin, bool RightJustify);
// The rectangle of a check control's caption for its glyph rectangle Glyph:
// right of the glyph, TextIndent + Margin + 4 pixels away, to Margin + 2
// pixels from the right edge (RightJustify); left of it else; Margin pixels
// from the top and the bottom.
TRect CheckTextRect(int Width, int Height, const TRect &Glyph, int Margin, int TextIndent, bool RightJustify);
// The size a check control with AutoSize takes: the glyph and a margin on
// each side, the caption (of size Text; none when empty) TextIndent + 8
// pixels further; the taller of glyph and caption with margins, plus 2.
TSize CheckAutoSize(TSize Glyph, TSize Text, bool HasCaption, int Margin, int TextIndent);

namespace check_detail {

// The size of one state of a check glyph picture: three states side by
// side over their mask.
TSize GlyphPictureSize(const TBitmap *Picture);
// The size of one state of a skin image; 0 x 0 for an invalid index.
TSize SkinGlyphSize(TsSkinManager *Manager, int MaskIndex);
// Whether the window's visual theme is switched off for the skin
// (SetWindowTheme " ", " ") or given back (nil, nil).
void SwitchTheme(HWND Wnd, bool Skinned);

} // namespace check_detail

// The behaviour the check box and the radio button share: glyph sources,
// caption and glyph layout, auto size, the pressed state from the mouse and
// the space key, ReadOnly, the theme switch. TBase is the framework control.
template <class TBase> class TsCheckControl : public TsPaintedControl<TBase> {
    using Inherited = TsPaintedControl<TBase>;

public:
    TsCheckControl(TComponent *AOwner, int Category)
        : Inherited(AOwner, Category, "", false), glyphChecked_(std::make_unique<TBitmap>()),
          glyphUnChecked_(std::make_unique<TBitmap>())
    {
        this->SetAutoSize(true);
    }

    // ---- published
    // The program's own glyphs (three states over their mask); a copy of
    // the value is kept. Empty by default.
    TBitmap *GlyphChecked() const { return glyphChecked_.get(); }
    void SetGlyphChecked(TBitmap *Value) { TakeGlyph(glyphChecked_.get(), Value); }
    TBitmap *GlyphUnChecked() const { return glyphUnChecked_.get(); }
    void SetGlyphUnChecked(TBitmap *Value) { TakeGlyph(glyphUnChecked_.get(), Value); }
    // Extra gap between glyph and caption.
    int TextIndent() const { return textIndent_; }
    void SetTextIndent(int Value) { LayoutChange(textIndent_, Value); }
    // Distance of glyph and caption from the edges.
    int Margin() const { return margin_; }
    void SetMargin(int Value) { LayoutChange(margin_, Value); }
    // The dotted focus frame round the caption.
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool Value)
    {
        if (Value == showFocus_)
            return;
        showFocus_ = Value;
        this->Invalidate();
    }
    // The user cannot change the state (neither the mouse nor the keys).
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    virtual bool GetReadOnly() { return readOnly_; }

    // ---- state and layout
    // The left button or the space key is down on the control.
    bool Pressed() const { return pressed_; }
    // 1 (hot) while focused or under the mouse and not read-only, else 0.
    int CurrentState() override { return ControlIsActive(this->SkinData()) && !GetReadOnly() ? 1 : 0; }
    // The glyph's state: 2 pressed, else as CurrentState.
    int GlyphState() { return pressed_ ? 2 : CurrentState(); }
    // The glyph's rectangle in the control; (0, 0, 16, 16) without a glyph
    // to size it.
    TRect CheckRect()
    {
        const TSize size = GlyphSize();
        if (size.cx <= 0 || size.cy <= 0)
            return TRect(0, 0, 16, 16);
        return CheckGlyphRect(this->Width(), this->Height(), size, margin_, CaptionRight());
    }
    // The caption stands right of the glyph: always from left to right.
    bool CaptionRight() const
    {
        return !this->UseRightToLeftAlignment() || this->Alignment() != taRightJustify;
    }

    bool CanAutoSize(int &NewWidth, int &NewHeight) override
    {
        if (!this->SkinData()->Skinned())
            return Inherited::CanAutoSize(NewWidth, NewHeight);
        if (Loading(this) || !this->AutoSize())
            return false;
        const String caption = this->Caption();
        const TSize text = caption.empty() ? TSize(0, 0) : GetStringSize(const_cast<TFont *>(this->Font())->Handle(), caption);
        const TRect r = CheckRect();
        const TSize size = CheckAutoSize(TSize(r.Width(), r.Height()), text, !caption.empty(), margin_, textIndent_);
        NewWidth = int(size.cx);
        NewHeight = int(size.cy);
        return true;
    }

    void Loaded() override
    {
        Inherited::Loaded();
        this->AdjustSize();
    }

    // The action's values (its Checked among them) shown at once.
    void ActionChange(TObject *Sender, bool CheckDefaults) override
    {
        this->SkinData()->BGChanged = true;
        Inherited::ActionChange(Sender, CheckDefaults);
        this->Repaint();
    }

    // The face covers the whole window and the control has no child
    // windows: a repaint paints it straight into the window, without a
    // paint message round trip, which under Wine costs several times the
    // face itself (a click repaints twice: pressed, then toggled).
    void Repaint() override
    {
        if (!this->PaintAtOnce())
            Inherited::Repaint();
    }

protected:
    // ---- what the check box and the radio button say
    // The control is checked: the program's checked glyph shows (a grayed
    // check box shows the unchecked one).
    virtual bool Marked() = 0;
    // The skin image of the current state, and the one that sizes the glyph
    // when the program gives none; -1 when the skin has none.
    virtual int SkinGlyphIndex() = 0;
    virtual int SizingSkinGlyphIndex() = 0;
    // The skin glyph may be drawn at all.
    virtual bool SkinGlyphAllowed() { return true; }
    // The glyph picture of an image list (with its size); false when the
    // control has none.
    virtual bool ListGlyph(std::unique_ptr<TBitmap> &, TSize &) { return false; }
    virtual bool ListGlyphSize(TSize &) { return false; }
    // A completed click or space press: the check box toggles, the radio
    // button is checked.
    virtual void Complete() = 0;

    // The glyph's size: the image list's, the program's glyph of the state
    // shown (each its own size), else the sizing skin image's; 0 x 0 when
    // none sizes it.
    TSize GlyphSize()
    {
        TSize size;
        if (ListGlyphSize(size))
            return size;
        if (!glyphChecked_->Empty()) {
            const TBitmap *shown = Marked() || glyphUnChecked_->Empty() ? glyphChecked_.get() : glyphUnChecked_.get();
            return check_detail::GlyphPictureSize(shown);
        }
        return check_detail::SkinGlyphSize(this->SkinData()->GetSkinManager(), SizingSkinGlyphIndex());
    }

    void PaintFace(const TCacheInfo &CI) override
    {
        TsCommonData *sd = this->SkinData();
        painted_detail::TakeFont(sd->FCacheBmp->Canvas(), this->Font());
        PaintItem(sd, CI, true, CurrentState(), TRect(0, 0, this->Width(), this->Height()),
                  TPoint(this->Left(), this->Top()), sd->FCacheBmp.get(), false);
    }
    void PaintContent() override
    {
        DrawCheckText();
        DrawCheckArea();
    }
    void AfterCacheReady() override { UpdateCorners(this->SkinData(), 0); }
    bool WaitsForParent() override { return this->SkinData()->FUpdating || this->SkinData()->Clipped; }
    void ParentUpdated() override
    {
        if (!Designing(this))
            this->Repaint();
    }

    // The caption in the section's colours, and the focus frame round it.
    void DrawCheckText()
    {
        const String caption = this->Caption();
        if (caption.empty())
            return;
        TsCommonData *sd = this->SkinData();
        TCanvas *canvas = sd->FCacheBmp->Canvas();
        TRect t = CheckTextRect(this->Width(), this->Height(), CheckRect(), margin_, textIndent_, CaptionRight());
        const unsigned flags = this->WordWrap() ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE | DT_VCENTER;
        canvas->Brush()->SetStyle(bsClear);
        t.Bottom -= 2;
        ekWriteTextEx(canvas, caption.c_str(), true, t, flags, sd, CurrentState() == 1);
        t.Bottom += 2;
        canvas->Pen()->SetStyle(psClear);
        canvas->Brush()->SetStyle(bsSolid);
        if (showFocus_ && this->Focused()) {
            TRect f(t.Left, t.Top + 1, t.Right, t.Bottom - 2);
            InflateRect(f, 1, 1);
            FocusRect(sd->FCacheBmp.get(), f);
        }
    }
    // The glyph from its source: an image list, the program's glyphs, the skin.
    void DrawCheckArea()
    {
        TBitmap *cache = this->SkinData()->FCacheBmp.get();
        if (!cache || cache->Width() < 1)
            return;
        std::unique_ptr<TBitmap> listPicture;
        TSize size;
        if (ListGlyph(listPicture, size)) {
            PaintGlyph(listPicture.get(), size);
            return;
        }
        if (!glyphChecked_->Empty()) {
            TBitmap *shown = Marked() ? glyphChecked_.get() : glyphUnChecked_.get();
            if (!shown->Empty())
                PaintGlyph(shown, check_detail::GlyphPictureSize(shown));
            return;
        }
        TsSkinManager *m = this->SkinData()->GetSkinManager();
        const int index = SkinGlyphIndex();
        if (!m || !SkinGlyphAllowed() || !m->IsValidImgIndex(index))
            return;
        CtrlParentColor = clFuchsia;
        const TSize s = check_detail::SkinGlyphSize(m, index);
        const TRect r = CheckGlyphRect(this->Width(), this->Height(), s, margin_, CaptionRight());
        DrawSkinGlyph(cache, r.TopLeft(), GlyphState(), 1, m->Masks[std::size_t(index)]);
    }
    // A glyph picture of the program's (three states over their mask) into
    // the glyph's rectangle.
    void PaintGlyph(TBitmap *Picture, TSize Size)
    {
        TBitmap *cache = this->SkinData()->FCacheBmp.get();
        if (!Picture || Size.cx <= 0 || Size.cy <= 0)
            return;
        std::unique_ptr<TBitmap> converted;
        if (Picture->PixelFormat() != pf24bit) {
            converted = std::make_unique<TBitmap>();
            converted->Assign(Picture);
            converted->SetPixelFormat(pf24bit);
            Picture = converted.get();
        }
        const int w = int(Size.cx), h = int(Size.cy), column = GlyphState();
        const TRect r = CheckGlyphRect(this->Width(), this->Height(), Size, margin_, CaptionRight());
        CopyByMask(r, TRect(column * w, 0, (column + 1) * w, h), cache, Picture, EmptyCI, true);
    }

    // ---- messages
    void SkinChanged(int Command) override
    {
        switch (Command) {
        case EK_REMOVESKIN:
            // The system button takes its state and look back.
            if (this->HandleAllocated()) {
                SendMessageA(this->WindowHandle(), BM_SETCHECK, WPARAM(WindowCheckState()), 0);
                if (!Designing(this))
                    check_detail::SwitchTheme(this->WindowHandle(), false);
            }
            this->Repaint();
            break;
        case EK_REFRESH:
            this->AdjustSize();
            this->Repaint();
            break;
        default:
            break;
        }
    }
    // The state the system button is told when the skin goes.
    virtual int WindowCheckState() = 0;

    // Window messages of the unskinned control, before the framework's.
    // True when the message is done.
    virtual bool UnskinnedMessage(TMessage &Message)
    {
        switch (Message.Msg) {
        case WM_KEYDOWN:
        case WM_LBUTTONDOWN:
            pressed_ = true;
            return false;
        case WM_KEYUP:
        case WM_LBUTTONUP:
            pressed_ = false;
            return false;
        case WM_LBUTTONDBLCLK:
            return GetReadOnly();
        case BM_SETCHECK:
        case BM_SETSTATE:
            return !this->ControlState().Contains(csCreating) && pressed_ && GetReadOnly();
        default:
            return false;
        }
    }

    void WndProc(TMessage &Message) override
    {
        if (Message.Msg != SM_VORNICCMD && (!ControlIsReady(this) || !this->SkinData()->Skinned(true)) &&
            UnskinnedMessage(Message))
            return;
        Inherited::WndProc(Message);
    }

    bool SkinnedWndProc(TMessage &Message) override
    {
        TsCommonData *sd = this->SkinData();
        const bool live = this->Enabled() && !Designing(this);
        switch (Message.Msg) {
        case WM_UPDATEUISTATE:
            if (!Designing(this) && ThemesEnabled())
                check_detail::SwitchTheme(this->WindowHandle(), true);
            return true;
        case WM_NCPAINT:
        case WM_ENABLE:
            return true;
        case WM_ERASEBKGND:
            Message.Result = 1;
            return true;
        case WM_PRINT:
            sd->FUpdating = false;
            this->OurPaintHandler(reinterpret_cast<HDC>(Message.WParam));
            return true;
        case BM_SETSTATE:
            return true;
        case BM_GETCHECK:
            // The system button never learns the state while skinned (its
            // BM_SETCHECK is swallowed): the state shown is the answer, for
            // assistive tools and automation.
            Message.Result = WindowCheckState();
            return true;
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            if (Message.Msg == CM_MOUSELEAVE && live && this->OwnMouseMessage(Message))
                pressed_ = false;
            this->HoverFade(Message);
            return false;
        case WM_SETFOCUS:
        case CM_ENTER:
            if (Designing(this))
                return false;
            if (!this->Enabled())
                return true;
            this->PassOn(Message);
            sd->BGChanged = true;
            if (TsFadeTimer *t = this->FadeTimer())
                t->Change();
            else
                this->Repaint();
            return true;
        case WM_KILLFOCUS:
        case CM_EXIT:
            if (!live)
                return false;
            this->StopFade();
            this->PassOn(Message);
            sd->Focused = false;
            sd->MouseAbove = false;
            pressed_ = false;
            sd->Invalidate();
            return true;
        case WM_KEYDOWN:
            if (!live || Message.WParam != VK_SPACE)
                return false;
            if (!GetReadOnly()) {
                pressed_ = true;
                TakeFocus();
                sd->BGChanged = true;
                this->Repaint();
                Word key = Word(Message.WParam);
                this->OnKeyDown(this, key, KeyDataToShiftState(Message.LParam));
            }
            return true;
        case WM_KEYUP:
            if (!live)
                return false;
            if (!GetReadOnly()) {
                // Only the space key's release completes a press; another
                // key's release while it is held lets the press go.
                const bool space = Message.WParam == VK_SPACE;
                if (pressed_) {
                    pressed_ = false;
                    if (space)
                        Complete();
                    else
                        sd->Invalidate();
                }
                Word key = Word(Message.WParam);
                this->OnKeyUp(this, key, KeyDataToShiftState(Message.LParam));
            }
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!live || this->DragMode() != dmManual)
                return false;
            if (!GetReadOnly()) {
                pressed_ = true;
                this->Fade(aeMouseDown, true);
                TakeFocus();
                const TShiftState shift = KeysToShiftState(WORD(Message.WParam));
                const int x = short(LOWORD(Message.LParam)), y = short(HIWORD(Message.LParam));
                if (Message.Msg == WM_LBUTTONDBLCLK)
                    this->OnDblClick(this);
                else
                    this->OnMouseDown(this, mbLeft, shift, x, y);
            }
            return true;
        case WM_LBUTTONUP:
            if (!live)
                return false;
            if (!GetReadOnly()) {
                if (pressed_) {
                    pressed_ = false;
                    Complete();
                }
                const TShiftState shift = KeysToShiftState(WORD(Message.WParam));
                this->OnMouseUp(this, mbLeft, shift, short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam)));
            }
            return true;
        case CM_TEXTCHANGED:
            if (this->AutoSize())
                this->AdjustSize();
            sd->BGChanged = true;
            this->Repaint();
            return true;
        default:
            return Inherited::SkinnedWndProc(Message);
        }
    }

    void SkinnedFollowUp(TMessage &Message) override
    {
        switch (Message.Msg) {
        case CM_ENABLEDCHANGED:
        case WM_SETFONT:
        case CM_FONTCHANGED:
            if (Message.Msg != CM_ENABLEDCHANGED && this->AutoSize())
                this->AdjustSize();
            this->SkinData()->BGChanged = true;
            this->Repaint();
            break;
        default:
            Inherited::SkinnedFollowUp(Message);
            break;
        }
    }

    // The window takes the focus without the framework's click on focus.
    void TakeFocus()
    {
        if (!this->HandleAllocated() || GetFocus() == this->WindowHandle() || !this->CanFocus())
            return;
        ClicksOff off(this);
        this->SetFocus();
    }
    // The framework's clicks off for a scope (the check box's own switch;
    // the radio button has none).
    struct ClicksOff {
        explicit ClicksOff(TsCheckControl *Control) : control(Control) { control->SetClicks(false); }
        ~ClicksOff() { control->SetClicks(true); }
        TsCheckControl *control;
    };
    virtual void SetClicks(bool) {}

    // A property that moves glyph or caption: stored, the size fitted, repainted.
    void LayoutChange(int &Field, int Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        if (this->AutoSize())
            this->AdjustSize();
        this->SkinData()->Invalidate();
    }
    void TakeGlyph(TBitmap *Field, TBitmap *Value)
    {
        Field->Assign(Value);
        if (this->AutoSize())
            this->AdjustSize();
        this->SkinData()->BGChanged = true;
        this->Repaint();
    }

    bool pressed_ = false;

private:
    std::unique_ptr<TBitmap> glyphChecked_;
    std::unique_ptr<TBitmap> glyphUnChecked_;
    int textIndent_ = 0;
    int margin_ = 2;
    bool showFocus_ = true;
    bool readOnly_ = false;
};

class TsCheckBox : public TsCheckControl<TCustomCheckBox> {
    using Inherited = TsCheckControl<TCustomCheckBox>;

public:
    DECLARE_CLASSNAME(TsCheckBox)
    explicit TsCheckBox(TComponent *AOwner);
    ~TsCheckBox() override;

    // ---- published
    // The image list of the glyphs; the list's release is noticed.
    TCustomImageList *Images() const { return images_; }
    void SetImages(TCustomImageList *Value);
    int ImgChecked() const { return imgChecked_; }
    void SetImgChecked(int Value);
    int ImgUnchecked() const { return imgUnchecked_; }
    void SetImgUnchecked(int Value);
    // Glyphs come from the image list: one is set and both indexes are 0 or more.
    bool ImageListMode() const { return images_ && imgChecked_ >= 0 && imgUnchecked_ >= 0; }

    // The skin image for a state ("BOXUNCHECKED", "BOXCHECKED", "BOXGRAYED"
    // of "GLOBALINFO"); -1 when the skin has none.
    int GlyphMaskIndex(TCheckBoxState State);

    // While the box is read from a form description the streamed State
    // decides; otherwise the state changes and the face repaints.
    void SetChecked(bool Value) override;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;
    bool Marked() override { return Checked(); }
    int SkinGlyphIndex() override { return GlyphMaskIndex(State()); }
    int SizingSkinGlyphIndex() override { return GlyphMaskIndex(cbChecked); }
    bool ListGlyph(std::unique_ptr<TBitmap> &Picture, TSize &Size) override;
    bool ListGlyphSize(TSize &Size) override;
    void Complete() override { Toggle(); }
    int WindowCheckState() override { return int(State()); }
    void SetClicks(bool On) override { SetClicksDisabled(!On); }
    bool SkinnedWndProc(TMessage &Message) override;

private:
    TCustomImageList *images_ = nullptr;
    int imgChecked_ = 0;
    int imgUnchecked_ = 0;
};
