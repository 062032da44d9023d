// sPopupClndr: the calendar that a date edit drops down: a borderless form
// (captioned "Mgn", which the dialog hook leaves alone) holding one month
// calendar. A day let go of with the mouse, or Enter, hands the date to the
// edit (asking its OnAcceptDate first); Esc, a click elsewhere or the
// accept closes the form, which is then freed.
#pragma once
#include <functional>
#include "Forms.h"
#include "Menus.h"
#include "Variants.h"
#include "sMonthCalendar.h"

class TsCustomDateEdit;

class TsPopupCalendar : public TForm {
public:
    DECLARE_CLASSNAME(TsPopupCalendar)
    explicit TsPopupCalendar(TComponent *AOwner);

    TsMonthCalendar *sMonthCalendar1 = nullptr;
    TPopupMenu *PopupMenu1 = nullptr;

    TsCustomDateEdit *Editor() const { return editor_; }
    void SetEditor(TsCustomDateEdit *Value);
    bool FourDigitYear() const { return fourDigitYear_; }
    void SetFourDigitYear(bool Value) { fourDigitYear_ = Value; }
    // The picked date goes to the editor (unless its OnAcceptDate refuses
    // it), the editor takes the focus, the form closes.
    void Accept();
    // The calendar's date as a variant: today while designing. A value that
    // is empty, null, blank (only blanks and date separators) or no date
    // sets today.
    Variant GetValue() const;
    void SetValue(const Variant &Value);
    // The close-up notification, when a program set one.
    virtual void CloseUp(bool Accepted);
    std::function<void(bool)> OnCloseUp;

    // ---- handlers wired by the form description
    void FormCreate(TObject *Sender);
    void FormShow(TObject *Sender);
    void FormDeactivate(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void FormKeyDown(TObject *Sender, Word &Key, TShiftState Shift);
    void CalendarDblClick(TObject *Sender);

    void KeyPress(char &Key) override;
    void WndProc(TMessage &Message) override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    void GridAccept(TObject *Sender) { Accept(); }

    // Closes the form once: giving the editor the focus deactivates the
    // form, which closes it too.
    void CloseOnce();

    TsCustomDateEdit *editor_ = nullptr;
    bool fourDigitYear_ = true;
    bool closing_ = false;
    bool closed_ = false;
};
