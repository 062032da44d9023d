// Mask: the masked edit. An edit whose text follows an edit mask: fixed
// literal characters the user types over, and input positions that take
// only the kind of character their mask character allows. The edit always
// overwrites; a refused key beeps. Leaving the edit checks that every
// required position is filled.
//
// Edit masks have up to three fields separated by ";": the mask, then "1"
// (the default) when the literals belong to the text or "0" when they do
// not, then the character shown in empty positions (" " by default).
// Mask characters:
//   L letter (required)        l letter (optional)
//   A letter or digit (req.)   a letter or digit (optional)
//   C any character (req.)     c any character (optional)
//   0 digit (required)         9 digit (optional)
//   # digit, "+" or "-" (optional)
//   > upper case from here     < lower case from here     <> no case change
//   \ the next character is a literal
//   ! optional positions left empty fall at the start of the text, not the end
//   _ a blank literal
// Every other character is a literal, shown as it stands.
#pragma once
#include <vector>
#include "StdCtrls.h"

DECLARE_EXCEPTION(EDBEditError, Exception);

// One parsed edit mask.
class TEditMask {
public:
    enum TKind { mkLiteral, mkInput };
    enum TCase { mcNone, mcUpper, mcLower };
    struct TPosition {
        TKind Kind = mkLiteral;
        char Char = ' ';     // the literal, or the mask character of an input position
        TCase Case = mcNone; // case conversion of an input position
        bool Required() const { return Kind == mkInput && (Char == 'L' || Char == 'A' || Char == 'C' || Char == '0'); }
    };

    TEditMask() = default;
    explicit TEditMask(const String &Mask);

    bool Empty() const { return positions_.empty(); }
    const std::vector<TPosition> &Positions() const { return positions_; }
    int Length() const { return static_cast<int>(positions_.size()); }
    bool SaveLiterals() const { return saveLiterals_; }
    char Blank() const { return blank_; }
    bool LeadingBlanks() const { return leadingBlanks_; }

    // The character C as position Index takes it (its case converted), or
    // 0 when the position refuses it or is a literal.
    char Accept(int Index, char C) const;
    // The text shown with no input: literals and blanks.
    String EmptyText() const;
    // Text fitted to the mask: input characters fill the input positions in
    // order, a character equal to the literal of a literal position is
    // passed over, blanks and refused characters leave a position empty. An
    // edit text of this mask is given back unchanged.
    String Apply(const String &Text) const;
    // The first required position of EditText left empty (or holding a
    // character it refuses); -1 when the text is complete.
    int FirstInvalid(const String &EditText) const;
    // The next input position at or after Index (-1 when none), the last one
    // before Index (-1 when none).
    int NextInput(int Index) const;
    int PreviousInput(int Index) const;

private:
    std::vector<TPosition> positions_;
    bool saveLiterals_ = true;
    char blank_ = ' ';
    bool leadingBlanks_ = false;
};

class TCustomMaskEdit : public TCustomEdit {
public:
    DECLARE_CLASSNAME(TCustomMaskEdit)
    explicit TCustomMaskEdit(TComponent *AOwner);

    // The mask ("" for a plain edit). A new mask refits the text.
    const String &EditMask() const { return editMask_; }
    void SetEditMask(const String &Value);
    bool IsMasked() const { return !mask_.Empty(); }
    const TEditMask &Mask() const { return mask_; }
    // The text as shown, literals and blanks included.
    String EditText() { return Text(); }
    void SetEditText(const String &Value) { SetText(Value); }

    // Raises EDBEditError when a required position is empty; the edit takes
    // the focus back with the caret at that position first.
    virtual void ValidateEdit();
    // Gives the edit back the text it had when it got the focus.
    void Reset();

    void KeyDown(Word &Key, TShiftState Shift) override;
    void KeyPress(char &Key) override;
    void CMEnter(TMessage &Message) override;
    void CMExit(TMessage &Message) override;
    void Dispatch(TMessage &Message) override;

private:
    // Puts a typed character at the caret: over the selection, or into the
    // next input position. False (and a beep) when it is refused.
    bool TypeChar(char C);
    // Empties the input positions of the selection, or the one before the
    // caret (Back) or at it.
    void ClearInputs(bool Back);
    void Paste();
    void SetMaskedText(const String &Value, int Caret);
    void SelRange(int &Start, int &End);

    String editMask_;
    TEditMask mask_;
    String textOnEnter_;
    bool settingText_ = false;
};

class TMaskEdit : public TCustomMaskEdit {
public:
    DECLARE_CLASSNAME(TMaskEdit)
    using TCustomMaskEdit::TCustomMaskEdit;
};
