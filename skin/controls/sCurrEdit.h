// sCurrEdit: the numeric edits. TsCustomNumEdit turns the edit with a button
// into a number field: it keeps a Value with an optional range, accepts only
// keystrokes and pasted text that keep the text a number with at most
// DecimalPlaces decimals, shows the plain value while it is edited and the
// value in its DisplayFormat picture otherwise (drawn from the cached face,
// aligned by Alignment). TsCalcEdit's button drops the calculator down
// (sCalcUnit); TsCurrencyEdit (sCurrencyEdit) has no button.
#pragma once
#include "sCustomComboEdit.h"

// ---- The arithmetic of a numeric edit, apart from any window ----------------------------

// A text typed in the locale's number form made readable by StrToFloat:
// blanks at either end removed, thousands separators removed (when they
// differ from the decimal one), a "." or "," that is neither separator read
// as the decimal one; an empty text, and a lone "-", read as "0".
String NumTextToValText(const String &S, const TFormatSettings &Settings = FormatSettings);
// V brought into the range: Min = Max is no range; Min < Max clamps; with
// Min > Max, Max 0 keeps only the lower bound Min, Min 0 only the upper
// bound Max, any other pair none.
double NumCheckValue(double V, double Min, double Max);
// Whether Text may stand in an edit taking DecimalPlaces decimals and the
// range Min..Max: it reads as a number (a separator or sign alone, or a
// separator first, count as the start of one), has at most DecimalPlaces
// digits after the decimal separator (up to an exponent), and is not
// negative where the range admits no negative value (Min >= 0, Max > 0).
bool NumTextAcceptable(const String &Text, int DecimalPlaces, double Min, double Max,
                       const TFormatSettings &Settings = FormatSettings);
// The plain text of a value being edited: "0" followed, with decimals, by
// the decimal separator and DecimalPlaces optional digits.
String NumEditText(double Value, int DecimalPlaces, const TFormatSettings &Settings = FormatSettings);

class TsCustomNumEdit : public TsCustomComboEdit {
    using Inherited = TsCustomComboEdit;

public:
    DECLARE_CLASSNAME(TsCustomNumEdit)
    explicit TsCustomNumEdit(TComponent *AOwner);
    ~TsCustomNumEdit() override;

    // ---- published
    // The number; reading it reads the text first (outside a designer).
    double Value();
    // Brought into the range, written as the text, the face repainted.
    void SetValue(double V);
    double MinValue() const { return minValue_; }
    void SetMinValue(double V);
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double V);
    // The value truncated toward zero; a value past the integer range raises
    // EConvertError instead of wrapping round.
    int AsInteger();
    int DecimalPlaces() const { return decimalPlaces_; }
    void SetDecimalPlaces(int Value);
    const String &DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const String &Value);
    bool DisplayFormatStored() const { return displayFormat_ != DefFormat(); }
    // Alignment of the value shown while the edit is not active.
    TAlignment Alignment() const { return numAlignment_; }
    void SetAlignment(TAlignment Value);
    bool BeepOnError() const { return beepOnError_; }
    void SetBeepOnError(bool Value) { beepOnError_ = Value; }
    // The text must read as a number when the focus leaves.
    bool CheckOnExit() const { return checkOnExit_; }
    void SetCheckOnExit(bool Value) { checkOnExit_ = Value; }
    // The window's text without line breaks.
    String Text();
    // The value the text reads as, in range.
    void SetText(const String &S);

    // ---- operations
    // The window's text becomes the plain text of the value.
    virtual void DataChanged();
    virtual String DefFormat() const;
    // The keystroke Key, put over the selection, leaves an acceptable text.
    virtual bool IsValidChar(char Key);
    // The plain text while the window has the focus, else the value in the
    // display format.
    virtual String GetDisplayText();
    String FormatDisplayText(double V) const;
    // The text read into Value (its sign included in the range test).
    void UpdateData();
    // With CheckOnExit, the text must read as a number.
    void CheckRange();
    void Clear();
    // The text goes back to the stored value, all selected.
    void Reset();

    // Drops the calculator down (made anew for each drop-down).
    void PopupWindowShow() override;

    void PaintText() override;
    void KeyPress(char &Key) override;
    void Change() override;
    void CMEnter(TMessage &Message) override;
    void CMExit(TMessage &Message) override;
    void WndProc(TMessage &Message) override;

protected:
    // The caret stands in the window and the edit takes typing.
    bool Editing();
    // Formatting while typing: the text is grouped anew on every change and
    // when the edit takes the focus. Off in every edit of the library; a
    // descendant turns it on.
    bool FormatOnEditing() const { return formatOnEditing_; }
    void SetFormatOnEditing(bool Value) { formatOnEditing_ = Value; }
    // The window's text (unless empty or a lone "-") made readable and
    // written again, its integer digits grouped in thousands when the
    // DisplayFormat groups them; the caret keeps its distance from the end.
    virtual void ReformatEditText();

private:
    // The calculator closes: it is freed, and the next drop-down makes a new one.
    void CalcWindowClose(TObject *Sender, TCloseAction &Action);
    void SetFocused(bool Value);
    // The window's text set as it stands.
    void SetWindowText(const String &S);
    // The clipboard's text put over the selection when the result is
    // acceptable; refused with a beep otherwise.
    void PasteChecked();
    // The selection replaced by Piece: the text that would stand then.
    String TextWithSelection(const String &Piece);
    void Refuse();
    // Without a skin the window shows the plain value; while not being
    // edited the face shows the display text instead.
    bool PaintUnskinned();

    double value_ = 0;
    double minValue_ = 0, maxValue_ = 0;
    int decimalPlaces_ = 2;
    String displayFormat_;
    TAlignment numAlignment_ = taRightJustify;
    bool beepOnError_ = true;
    bool checkOnExit_ = false;
    bool focused_ = false;
    bool formatting_ = false;
    bool formatOnEditing_ = false;
};

class TsCalcEdit : public TsCustomNumEdit {
    using Inherited = TsCustomNumEdit;

public:
    DECLARE_CLASSNAME(TsCalcEdit)
    explicit TsCalcEdit(TComponent *AOwner);
};
