// sSpinEdit: the spin edits. Skinned edits with a pair of small up and down
// buttons inside their right edge that step the value, repeating while held
// (first after 400 ms, then every 100 ms); the arrow keys and the mouse
// wheel step it too.
//
// TsSpinTimerButton is the repeating speed button (the speed button unit's
// TsTimerSpeedButton is the narrow button that does not repeat); TsSpinButton
// a plain window holding two of them; TsBaseSpinEdit the edit that embeds
// one; TsSpinEdit (integer), TsDecimalSpinEdit (decimals) and TsTimePicker
// (hours, minutes and seconds: the field under the caret is stepped) the
// published forms.
#pragma once
#include <memory>
#include "ExtCtrls.h"
#include "sEdit.h"
#include "sSpeedButton.h"

// A speed button that repeats its click while it is held down.
class TsSpinTimerButton : public TsSpeedButton {
    using Inherited = TsSpeedButton;

public:
    DECLARE_CLASSNAME(TsSpinTimerButton)
    explicit TsSpinTimerButton(TComponent *AOwner);
    ~TsSpinTimerButton() override;

    static constexpr unsigned FirstDelay = 400;
    static constexpr unsigned RepeatDelay = 100;

    // A focus rectangle is drawn on the face.
    bool FocusRectShown() const { return focusRect_; }
    void SetFocusRectShown(bool Value);
    // The click repeats while the button is held.
    bool AllowTimer() const { return allowTimer_; }
    void SetAllowTimer(bool Value) { allowTimer_ = Value; }
    // The repeat timer runs.
    bool Repeating() const { return timer_ && timer_->Enabled(); }

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;

private:
    void TimerExpired(TObject *Sender);

    std::unique_ptr<TTimer> timer_;
    bool focusRect_ = false;
    bool allowTimer_ = true;
};

// A 9 x 5 arrow picture: a filled triangle pointing up or down in Color on
// the transparent colour (fuchsia, the glyph's bottom-left pixel).
void DrawSpinArrow(TBitmap *Bmp, bool Up, TColor Color);

class TsSpinButton : public TWinControl {
    using Inherited = TWinControl;

public:
    DECLARE_CLASSNAME(TsSpinButton)
    // Owner is the edit whose face lies under the buttons.
    explicit TsSpinButton(TComponent *AOwner);

    TsSpinTimerButton *UpButton() const { return up_; }
    TsSpinTimerButton *DownButton() const { return down_; }
    // The button that shows the focus rectangle while the spin button has the focus.
    TsSpinTimerButton *FocusedButton() const { return focused_; }
    void SetFocusBtn(TsSpinTimerButton *Btn);
    // Takes the focus when a button is pressed.
    TWinControl *FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl *Value);
    TBitmap *UpGlyph() const { return up_->Glyph(); }
    TBitmap *DownGlyph() const { return down_->Glyph(); }
    // nullptr draws the default arrow.
    void SetUpGlyph(TBitmap *Value);
    void SetDownGlyph(TBitmap *Value);
    // The default arrows drawn again (in the colour of the skin's text).
    void RedrawDefaultGlyphs();
    // Both buttons take the skin manager of the edit they lie on.
    void TakeEditManager();

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Loaded() override;
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void WndProc(TMessage &Message) override;

private:
    TsSpinTimerButton *CreateButton();
    void BtnClick(TObject *Sender);
    void BtnMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void AdjustSize(int W, int H);

    TWinControl *edit_;
    TsSpinTimerButton *up_ = nullptr;
    TsSpinTimerButton *down_ = nullptr;
    TsSpinTimerButton *focused_ = nullptr;
    TWinControl *focusControl_ = nullptr;
    bool defaultUp_ = true, defaultDown_ = true;
};

// V inside Min..Max, or V itself while Min = Max (no range).
template <typename T> T SpinRange(T V, T Min, T Max)
{
    if (Min == Max)
        return V;
    return V < Min ? Min : V > Max ? Max : V;
}

class TsBaseSpinEdit : public TsEdit {
    using Inherited = TsEdit;

public:
    DECLARE_CLASSNAME(TsBaseSpinEdit)
    explicit TsBaseSpinEdit(TComponent *AOwner);

    TsSpinButton *Button() const { return button_; }
    // Whether text may be typed, pasted or cut; the buttons, arrows and
    // wheel step either way.
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool Value) { editorEnabled_ = Value; }
    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

    virtual bool IsValidChar(char Key);
    virtual void UpClick(TObject *Sender) {}
    virtual void DownClick(TObject *Sender) {}

    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void Loaded() override;
    void KeyDown(Word &Key, TShiftState Shift) override;
    void KeyPress(char &Key) override;
    void WndProc(TMessage &Message) override;

protected:
    // A step up (or down) by the buttons or keys may go on: not read-only
    // (that beeps) and no OnUpClick (OnDownClick) that takes the step's place.
    bool StepAllowed(bool Up);
    // For a control character: 1 when it is taken (any but Enter; Backspace
    // only while EditorEnabled), 0 when refused; -1 for any other character.
    int ControlCharTaken(char Key) const;
    // Wheel notches: a delta under one notch (a fine wheel) is kept until
    // whole notches add up. Steps is the count of whole notches turned.
    int WheelSteps(int WheelDelta);
    // The edit's text rectangle, clear of the buttons.
    void SetEditRect();
    // The caret's position in the text.
    int CaretPos();
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    // The integer and decimal edits step by Steps increments.
    virtual void WheelStep(int Steps) {}

private:
    void PlaceButton();

    TsSpinButton *button_ = nullptr;
    bool editorEnabled_ = true;
    int wheelRest_ = 0;
};

class TsSpinEdit : public TsBaseSpinEdit {
    using Inherited = TsBaseSpinEdit;

public:
    DECLARE_CLASSNAME(TsSpinEdit)
    explicit TsSpinEdit(TComponent *AOwner);

    // The text as a number; MinValue when it reads as none.
    int Value();
    void SetValue(int V);
    int MinValue() const { return minValue_; }
    void SetMinValue(int V) { minValue_ = V; }
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int V) { maxValue_ = V; }
    int Increment() const { return increment_; }
    void SetIncrement(int V) { increment_ = V; }
    // V inside MinValue..MaxValue (no range while they are equal).
    int CheckValue(int V) const;

    // Digits; "-" too where MinValue is negative.
    bool IsValidChar(char Key) override;
    void UpClick(TObject *Sender) override;
    void DownClick(TObject *Sender) override;
    void CMExit(TMessage &Message) override;

protected:
    void WheelStep(int Steps) override;

private:
    // Value + Steps increments, kept inside the integers.
    void Step(long long Steps);

    int minValue_ = 0, maxValue_ = 0, increment_ = 1;
};

class TsDecimalSpinEdit : public TsBaseSpinEdit {
    using Inherited = TsBaseSpinEdit;

public:
    DECLARE_CLASSNAME(TsDecimalSpinEdit)
    explicit TsDecimalSpinEdit(TComponent *AOwner);

    double Value();
    void SetValue(double V);
    double MinValue() const { return minValue_; }
    void SetMinValue(double V) { minValue_ = V; }
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double V) { maxValue_ = V; }
    double Increment() const { return increment_; }
    void SetIncrement(double V) { increment_ = V; }
    int DecimalPlaces() const { return decimalPlaces_; }
    void SetDecimalPlaces(int V);
    double CheckValue(double V) const;

    bool IsValidChar(char Key) override;
    void UpClick(TObject *Sender) override;
    void DownClick(TObject *Sender) override;
    void CMExit(TMessage &Message) override;

protected:
    void WheelStep(int Steps) override;

private:
    double minValue_ = 0, maxValue_ = 0, increment_ = 1;
    int decimalPlaces_ = 2;
};

class TsTimePicker : public TsBaseSpinEdit {
    using Inherited = TsBaseSpinEdit;

public:
    DECLARE_CLASSNAME(TsTimePicker)
    explicit TsTimePicker(TComponent *AOwner);

    // The time of an eight-character text "hh:mm:ss"; 0 for any other text.
    TDateTime Value();
    void SetValue(TDateTime V);
    static TDateTime CheckValue(TDateTime V) { return V < 0 ? 0 : V; }

    bool IsValidChar(char Key) override;
    // The field under the caret (hours at 0..2, minutes at 3..5, seconds at
    // 6..8) one up or down, within 0..23 and 0..59.
    void UpClick(TObject *Sender) override;
    void DownClick(TObject *Sender) override;
    void CMExit(TMessage &Message) override;

private:
    void StepField(int Delta);
};

// The text of a time picker after its field at Caret was stepped by Delta,
// or Text itself when it is not eight characters or nothing changes.
String TimePickerStep(const String &Text, int Caret, int Delta);
