/*
 * Runs a pocket calculator: an engine that works on the text of its display, and a form that feeds
 * it keys and shows the result. The engine is a small state machine (first key, typing, error)
 * holding one operand and one pending operator. Key returns an outcome, and Follow carries it out:
 * write back to the editor, close, copy or paste. Closing moves the focus, which deactivates the
 * form, so closing_ and closed_ keep it from closing too early or twice.
 */
#include "sCalcUnit.h"

#include <cmath>
#include "Clipbrd.h"
#include "TypInfo.h"
#include "sCurrEdit.h"
#include "sSkinManager.h"

// ---- The engine ---------------------------------------------------------------------------

double TsCalcEngine::Display() const
{
    // The value is always read from the text; an error or text that is no number counts as 0.
    if (status_ == csError)
        return 0;
    double v = 0;
    return TryStrToFloat(Trim(text_), v) ? v : 0;
}

void TsCalcEngine::SetDisplay(double V)
{
    // A result past the largest number is an error like a division by zero.
    if (!std::isfinite(V)) {
        Error();
        return;
    }
    // Negative zero also equals 0, so this replaces it with plain zero before formatting.
    if (V == 0)
        V = 0; // no "-0"
    text_ = FloatToStrF(V, ffGeneral, Digits(), 0);
}

void TsCalcEngine::Clear()
{
    // '=' as the operator means that nothing is pending, so the old operand_ is not used again.
    // The memory is kept.
    status_ = csFirst;
    SetDisplay(0);
    operator_ = '=';
}

void TsCalcEngine::Error()
{
    // Key then refuses everything but C, and the memory keys other than clear do nothing.
    status_ = csError;
    text_ = "Error";
}

void TsCalcEngine::CheckFirst()
{
    // After a result or an operator the next key starts a new number; while typing, the text is
    // left alone.
    if (status_ != csFirst)
        return;
    status_ = csTyping;
    text_ = "0";
}

void TsCalcEngine::MemoryRecall()
{
    if (status_ == csError)
        return;
    // Going through csFirst and CheckFirst ends in csTyping, so the recalled number counts as
    // typed: with 3 in memory, 5 + recall = gives 8.
    status_ = csFirst;
    CheckFirst();
    SetDisplay(memory_);
}

void TsCalcEngine::MemoryStore()
{
    if (status_ == csError)
        return;
    // The number stays on display, but the next digit starts a new one.
    status_ = csFirst;
    memory_ = Display();
}

void TsCalcEngine::MemoryAdd()
{
    if (status_ == csError)
        return;
    status_ = csFirst;
    memory_ += Display();
}

void TsCalcEngine::Paste(const String &S)
{
    String s = S;
    const String &currency = FormatSettings.CurrencyString;
    // An empty currency string would be found at every pass and erase nothing, so the loop would
    // never end.
    if (!currency.empty())
        for (size_t at; (at = s.find(currency)) != String::npos;)
            s.erase(at, currency.size());
    double v = 0;
    if (TryStrToFloat(Trim(s), v))
        SetDisplay(v);
    else
        text_ = "0";
}

TCalcOutcome TsCalcEngine::Key(char Key, bool HasEditor)
{
    // Letters work in either case: q is the square root, c is clear.
    if (Key >= 'a' && Key <= 'z')
        Key = char(Key - 'a' + 'A');
    // Enter is "=" in every state: it computes what is pending and writes
    // the result back.
    if (Key == '\r')
        Key = '=';
    if (status_ == csError && Key != 'C')
        return TCalcOutcome::None;
    if (Key >= '0' && Key <= '9') {
        CheckFirst();
        // The lone zero gives way to the digit, so 0 then 7 shows 7 and not 07.
        if (text_ == "0")
            text_.clear();
        // A number with an exponent takes no more digits. The sign does not use up room, but the
        // decimal point does: with Digits() at 10, a negative text may be 11 characters long.
        if (text_.find('E') == String::npos) {
            const size_t room = size_t(Digits()) + (text_.find('-') != String::npos ? 1 : 0);
            if (text_.size() < room)
                text_ += Key;
        }
        if (text_.empty())
            text_ = "0";
        return TCalcOutcome::None;
    }
    switch (Key) {
    case '.':
    // Point and comma both type the separator of the format settings, and a second one is ignored.
    case ',': {
        CheckFirst();
        const char point = FormatSettings.DecimalSeparator;
        if (text_.find(point) == String::npos)
            text_ += point;
        return TCalcOutcome::None;
    }
    case '\b':
        CheckFirst();
        // Removing the last digit, with or without a minus before it, leaves 0 and never an empty
        // text or a bare sign.
        if (text_.size() == 1 || (text_.size() == 2 && text_[0] == '-'))
            text_ = "0";
        else
            text_.pop_back();
        return TCalcOutcome::None;
    case '_': SetDisplay(-Display()); return TCalcOutcome::None;
    case 'Q': {
        // Set before the calculation, so that Error can still replace it with csError.
        status_ = csFirst;
        const double v = Display();
        if (v < 0)
            Error();
        else
            SetDisplay(std::sqrt(v));
        return TCalcOutcome::None;
    }
    case 'R': {
        status_ = csFirst;
        const double v = Display();
        if (v == 0)
            Error();
        else
            SetDisplay(1 / v);
        return TCalcOutcome::None;
    }
    case 'C': Clear(); return TCalcOutcome::None;
    case '\x1b':
        // Escape clears first and closes only when the display already reads 0.
        if (text_ == "0")
            return TCalcOutcome::Close;
        Clear();
        return TCalcOutcome::None;
    // Ctrl+C and Ctrl+V arrive as these control characters; the clipboard work is left to the
    // form.
    case '\x03': return TCalcOutcome::Copy;
    case '\x16': return TCalcOutcome::Paste;
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '=': {
        // Only a typed number completes the pending operation; pressing + and then * merely
        // changes the operator. There is no precedence: 2 + 3 * 4 = gives 5 at the * and 20 at the
        // end.
        if (status_ == csTyping) {
            status_ = csFirst;
            double r = Display();
            // After + or - the percentage is taken of the first operand: 200 + 10 % adds 20 and
            // shows 220. After * or / it is a plain hundredth: 200 * 10 % shows 20.
            if (Key == '%') {
                if (operator_ == '*' || operator_ == '/')
                    r = r / 100;
                else if (operator_ == '+' || operator_ == '-')
                    r = operand_ * r / 100;
            }
            switch (operator_) {
            case '+': SetDisplay(operand_ + r); break;
            case '-': SetDisplay(operand_ - r); break;
            case '*': SetDisplay(operand_ * r); break;
            case '/':
                if (r == 0)
                    Error();
                else
                    SetDisplay(operand_ / r);
                break;
            default: break;
            }
        }
        operator_ = Key;
        // The operand is read back from the display, so a chain goes on with the rounded number
        // shown.
        operand_ = Display();
        // An error stays on the display; nothing is written back.
        if (Key == '=' && HasEditor && status_ != csError)
            return TCalcOutcome::WriteBack;
        return TCalcOutcome::None;
    }
    default: return TCalcOutcome::None;
    }
}

// ---- The form -----------------------------------------------------------------------------

TsCalcForm::TsCalcForm(TComponent *AOwner) : TForm(AOwner) {}

void TsCalcForm::SetEditor(TsCustomNumEdit *Value)
{
    ReplaceFreeNotified(this, editor_, Value);
}

void TsCalcForm::Notification(TComponent *AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    // The editor may be freed while the form lives; a null editor_ then turns the write-back off.
    if (Operation == opRemove && AComponent == editor_)
        editor_ = nullptr;
}

void TsCalcForm::SetDisplayText(const String &S)
{
    if (S == engine_.Text())
        return;
    engine_.SetText(S);
    TextChanged();
}

void TsCalcForm::TextChanged()
{
    // The display panel can still be null here, so the text may change before there is anything to
    // show it.
    if (!FDisplayPanel)
        return;
    FDisplayPanel->SetCaption(engine_.Text() + " ");
    FDisplayPanel->SkinData()->Invalidate();
}

void TsCalcForm::UpdateMemoryLabel()
{
    if (FCalcPanel)
        FCalcPanel->SetCaption(engine_.Memory() != 0 ? "M" : "");
}

void TsCalcForm::Follow(TCalcOutcome Outcome, const String &OldText)
{
    // The display is brought up to date before the outcome, which may close the form.
    if (engine_.Text() != OldText)
        TextChanged();
    switch (Outcome) {
    case TCalcOutcome::WriteBack: WriteBack(); break;
    case TCalcOutcome::Close: {
        TsCustomNumEdit *editor = editor_;
        // Set before the focus moves, or FormDeactivate would close the form in the middle of
        // this.
        closing_ = true;
        if (editor && editor->CanFocus())
            editor->SetFocus();
        CloseOnce();
        break;
    }
    case TCalcOutcome::Copy: Copy(); break;
    case TCalcOutcome::Paste: Paste(); break;
    case TCalcOutcome::None: break;
    }
}

void TsCalcForm::CalcKey(char Key)
{
    // A copy taken before the key is handled, for Follow to compare with the new text.
    const String old = engine_.Text();
    Follow(engine_.Key(Key, editor_ != nullptr), old);
}

void TsCalcForm::WriteBack()
{
    TsCustomNumEdit *editor = editor_;
    if (!editor)
        return;
    // Keeps FormDeactivate from closing the form until value, focus, selection and OnChange are
    // done; CloseOnce then does it.
    closing_ = true;
    editor->SetValue(StrToFloatDef(Trim(engine_.Text()), 0));
    if (editor->CanFocus())
        editor->SetFocus();
    if (editor->AutoSelect())
        editor->SelectAll();
    if (editor->OnChange)
        editor->OnChange(editor);
    CloseOnce();
}

void TsCalcForm::CloseOnce()
{
    // Close can deactivate the form and lead back here, so only the first call gets through.
    if (closed_)
        return;
    closed_ = true;
    Close();
}

void TsCalcForm::Copy() { Clipboard()->SetAsText(engine_.Text()); }

void TsCalcForm::Paste()
{
    if (!Clipboard()->HasFormat(CF_TEXT))
        return;
    const String old = engine_.Text();
    engine_.Paste(Clipboard()->AsText());
    if (engine_.Text() != old)
        TextChanged();
}

void TsCalcForm::FormCreate(TObject *) { SetDisplayText("0"); }

void TsCalcForm::FormShow(TObject *)
{
    if (editor_) {
        engine_.SetDisplay(editor_->Value());
        TextChanged();
    }
    UpdateMemoryLabel();
    SetColor(DefaultManager && DefaultManager->Active() ? DefaultManager->GetGlobalColor() : clBtnFace);
}

void TsCalcForm::FormDeactivate(TObject *)
{
    // While the result is written back the editor takes the focus: the
    // form closes after that.
    if (!closing_)
        CloseOnce();
}

void TsCalcForm::FormKeyPress(TObject *, char &Key)
{
    if (!Key)
        return;
    CalcKey(Key);
    // Zero marks the character as used up, so it is not handled again as input.
    Key = 0;
}

void TsCalcForm::KeyDown(Word &Key, TShiftState Shift)
{
    // The context menu's shortcuts.
    if (Key == VK_INSERT && Shift.Contains(ssCtrl)) {
        Copy();
        Key = 0;
    } else if (Key == VK_INSERT && Shift.Contains(ssShift)) {
        Paste();
        Key = 0;
    }
    TForm::KeyDown(Key, Shift);
}

void TsCalcForm::DigitClick(TObject *Sender)
{
    // Tag must be 0 to 9: a button with Tag 7 sends the character '7'.
    if (auto *c = dynamic_cast<TComponent *>(Sender))
        CalcKey(char('0' + c->Tag));
}

void TsCalcForm::KeyClick(TObject *Sender)
{
    auto *button = dynamic_cast<TControl *>(Sender);
    if (!button)
        return;
    const String caption = button->Caption();
    // Captions that differ from their key are looked up first; another caption of one character,
    // such as "C", is itself the key.
    static const struct {
        const char *Caption;
        char Key;
    } named[] = {{"<-", '\b'}, {"sqrt", 'Q'}, {"1/%", 'R'}, {"\xB1", '_'}};
    for (const auto &n : named)
        if (caption == n.Caption) {
            CalcKey(n.Key);
            return;
        }
    if (caption.size() == 1)
        CalcKey(caption[0]);
}

void TsCalcForm::MemoryClick(TObject *Sender)
{
    auto *c = dynamic_cast<TComponent *>(Sender);
    if (!c)
        return;
    const String old = engine_.Text();
    // Tags 1 to 4 stand for clear, recall, store and add; another tag changes nothing.
    switch (c->Tag) {
    case 1: engine_.MemoryClear(); break;
    case 2: engine_.MemoryRecall(); break;
    case 3: engine_.MemoryStore(); break;
    case 4: engine_.MemoryAdd(); break;
    default: return;
    }
    Follow(TCalcOutcome::None, old);
    UpdateMemoryLabel();
}

void TsCalcForm::MinimizeClick(TObject *)
{
    if (Application)
        Application->Minimize();
}

void TsCalcForm::CloseClick(TObject *) { CloseOnce(); }

void TsCalcForm::CopyItemClick(TObject *) { Copy(); }

void TsCalcForm::PasteItemClick(TObject *) { Paste(); }

void TsCalcForm::PopupMenu1Popup(TObject *)
{
    if (PasteItem)
        PasteItem->SetEnabled(Clipboard()->HasFormat(CF_TEXT));
}

void TsCalcForm::OkItemClick(TObject *)
{
    // Display gives 0 in the error state, which would replace the message on the display.
    if (engine_.Status() == TsCalcEngine::csError)
        return;
    const String old = engine_.Text();
    // Writes the number in its normal form: a typed 1.50 becomes 1.5.
    engine_.SetDisplay(engine_.Display());
    Follow(TCalcOutcome::None, old);
}

void TsCalcForm::WndProc(TMessage &Message)
{
    // The panels cover the whole form: no flash of the form's colour.
    if (Message.Msg == WM_ERASEBKGND && DefaultManager && DefaultManager->Active()) {
        // A nonzero result tells Windows that the background is already erased.
        Message.Result = 1;
        return;
    }
    TForm::WndProc(Message);
}

namespace {
// Handlers and fields are found by these strings at run time, so renaming a member must not change
// its string alone.
const auto registeredCalcForm = RegisterClassInfo<TsCalcForm, TForm>("TsCalcForm")
                                    .Field("FMainPanel", &TsCalcForm::FMainPanel)
                                    .Field("sDragBar1", &TsCalcForm::sDragBar1)
                                    .Field("FDisplayPanel", &TsCalcForm::FDisplayPanel)
                                    .Field("FCalcPanel", &TsCalcForm::FCalcPanel)
                                    .Field("FCalculatorPanel", &TsCalcForm::FCalculatorPanel)
                                    .Field("PopupMenu1", &TsCalcForm::PopupMenu1)
                                    .Field("PasteItem", &TsCalcForm::PasteItem)
                                    .Method("FormCreate", &TsCalcForm::FormCreate)
                                    .Method("FormShow", &TsCalcForm::FormShow)
                                    .Method("FormDeactivate", &TsCalcForm::FormDeactivate)
                                    .Method("FormKeyPress", &TsCalcForm::FormKeyPress)
                                    .Method("DigitClick", &TsCalcForm::DigitClick)
                                    .Method("KeyClick", &TsCalcForm::KeyClick)
                                    .Method("MemoryClick", &TsCalcForm::MemoryClick)
                                    .Method("MinimizeClick", &TsCalcForm::MinimizeClick)
                                    .Method("CloseClick", &TsCalcForm::CloseClick)
                                    .Method("CopyItemClick", &TsCalcForm::CopyItemClick)
                                    .Method("PasteItemClick", &TsCalcForm::PasteItemClick)
                                    .Method("PopupMenu1Popup", &TsCalcForm::PopupMenu1Popup)
                                    .Method("OkItemClick", &TsCalcForm::OkItemClick)
                                    .Method("CancelItemClick", &TsCalcForm::CancelItemClick);
} // namespace
