// sCalcUnit: the calculator that a calculator edit drops down (and that a
// program may show on its own). TsCalcForm is built from its form
// description: skinned panels, a drag bar with minimise and close buttons
// (hidden while it is a popup), a display, a memory mark and 26 speed
// buttons in the section "SPEEDBUTTON_SMALL". Every key and button goes
// through TsCalcEngine, a small state machine without any window, which
// says what the form must do next (write the result back into the edit,
// close, copy, paste).
#pragma once
#include "Forms.h"
#include "Menus.h"
#include "sPanel.h"
#include "sSpeedButton.h"

class TsCustomNumEdit;

// What a key asks of the calculator's form besides the display.
enum class TCalcOutcome { None, WriteBack, Close, Copy, Paste };

class TsCalcEngine {
public:
    // 0: the next digit starts a number; 1: a number is being typed;
    // 2: "Error" is shown until "C".
    enum TStatus { csFirst, csTyping, csError };

    // Significant digits of results and the longest number typed (at least 2).
    int Precision = 16;

    const String &Text() const { return text_; }
    TStatus Status() const { return status_; }
    double Memory() const { return memory_; }
    char PendingOperator() const { return operator_; }

    // One key (upper- or lower-case): digits, the decimal separator ("." or
    // ","), "+", "-", "*", "/", "%", "=", Enter (the same as "="), "C", Esc,
    // backspace (#8), "_" (sign), "Q" (square root), "R" (inverse), Ctrl+C
    // (#3) and Ctrl+V (#22). HasEditor says whether "=" writes the result
    // back; Esc on a display of "0" asks to close.
    TCalcOutcome Key(char Key, bool HasEditor = false);

    // The display as a number (0 while "Error" is shown).
    double Display() const;
    // The display shows V with Precision significant digits.
    void SetDisplay(double V);
    void SetText(const String &S) { text_ = S; }
    void Clear();
    // Memory keys: MC, MR, MS and MP.
    void MemoryClear() { memory_ = 0; }
    void MemoryRecall();
    void MemoryStore();
    void MemoryAdd();
    // Pasted text: the locale's currency symbol and blanks removed, read as
    // a number; what does not read shows "0".
    void Paste(const String &S);

private:
    void CheckFirst();
    void Error();
    int Digits() const { return Precision < 2 ? 2 : Precision; }

    String text_ = "0";
    TStatus status_ = csFirst;
    char operator_ = 0;
    double operand_ = 0;
    double memory_ = 0;
};

class TsCalcForm : public TForm {
public:
    DECLARE_CLASSNAME(TsCalcForm)
    explicit TsCalcForm(TComponent *AOwner);

    // ---- components of the form description
    TsPanel *FMainPanel = nullptr;
    TsDragBar *sDragBar1 = nullptr;
    TsPanel *FDisplayPanel = nullptr;
    TsPanel *FCalcPanel = nullptr; // the memory mark
    TsPanel *FCalculatorPanel = nullptr;
    TPopupMenu *PopupMenu1 = nullptr;
    TMenuItem *PasteItem = nullptr;

    TsCalcEngine &Engine() { return engine_; }
    int Precision() const { return engine_.Precision; }
    void SetPrecision(int Value) { engine_.Precision = Value; }
    // Where "=" and Enter write the result (nullptr: nowhere).
    TsCustomNumEdit *Editor() const { return editor_; }
    void SetEditor(TsCustomNumEdit *Value);
    const String &DisplayText() const { return engine_.Text(); }
    void SetDisplayText(const String &S);

    // One key through the engine, then what it asks for.
    void CalcKey(char Key);
    void Copy();
    void Paste();

    // ---- handlers wired by the form description
    void FormCreate(TObject *Sender);
    void FormShow(TObject *Sender);
    void FormDeactivate(TObject *Sender);
    void FormKeyPress(TObject *Sender, char &Key);
    // Digits: the button's Tag + "0".
    void DigitClick(TObject *Sender);
    // Operators and the other keys by their captions.
    void KeyClick(TObject *Sender);
    // Memory keys by Tag: 1 MC, 2 MR, 3 MS, 4 MP.
    void MemoryClick(TObject *Sender);
    void MinimizeClick(TObject *Sender);
    void CloseClick(TObject *Sender);
    void CopyItemClick(TObject *Sender);
    void PasteItemClick(TObject *Sender);
    // "&Paste" is offered only while the clipboard holds text.
    void PopupMenu1Popup(TObject *Sender);
    void OkItemClick(TObject *Sender);
    void CancelItemClick(TObject *) {}

    void KeyDown(Word &Key, TShiftState Shift) override;
    void WndProc(TMessage &Message) override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

protected:
    // The display panel shows the text (and a blank after it).
    virtual void TextChanged();

private:
    void UpdateMemoryLabel();
    void WriteBack();
    // Shows what the engine holds after a key.
    void Follow(TCalcOutcome Outcome, const String &OldText);
    // Closes the form once: giving the editor the focus deactivates the
    // form, which closes it too.
    void CloseOnce();

    TsCalcEngine engine_;
    TsCustomNumEdit *editor_ = nullptr;
    bool closing_ = false;
    bool closed_ = false;
};
