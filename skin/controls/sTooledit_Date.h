// sTooledit (the date part): the date edit. An edit with a button whose text
// is held in a date mask in the locale's order, whose button (or Alt+Down)
// drops the popup calendar down, which takes "+" and "-" on the numeric
// keypad for the next and previous day and "T" for today, keeps its date
// inside MinDate and MaxDate, and, with CheckOnExit, checks the typed date
// when the focus leaves. Its mask follows the locale's date settings when
// the system announces a change of them.
#pragma once
#include <memory>
#include "sCustomComboEdit.h"
#include "sMonthCalendar.h"

class TsPopupCalendar;

enum TYearDigits { dyDefault, dyFour, dyTwo };
using TExecDateDialog = TEvent<void(TObject *Sender, TDateTime &ADate, bool &Action)>;

class TsCustomDateEdit : public TsCustomComboEdit {
    using Inherited = TsCustomComboEdit;

public:
    DECLARE_CLASSNAME(TsCustomDateEdit)
    explicit TsCustomDateEdit(TComponent *AOwner);
    ~TsCustomDateEdit() override;

    // ---- published
    char BlanksChar() const { return blanksChar_; }
    void SetBlanksChar(char Value);
    const String &DialogTitle() const { return dialogTitle_; }
    void SetDialogTitle(const String &Value) { dialogTitle_ = Value; }
    TCalDayOfWeek StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(TCalDayOfWeek Value);
    TDaysOfWeek Weekends() const { return weekends_; }
    void SetWeekends(TDaysOfWeek Value);
    TColor WeekendColor() const { return weekendColor_; }
    void SetWeekendColor(TColor Value);
    TYearDigits YearDigits() const { return yearDigits_; }
    void SetYearDigits(TYearDigits Value);
    // Hints of the calendar's four buttons (four lines at most are kept).
    TStrings *CalendarHints() const { return calendarHints_.get(); }
    void SetCalendarHints(TStrings *Value);
    // An empty or unreadable text stands for today instead of no date.
    bool DefaultToday() const { return defaultToday_; }
    void SetDefaultToday(bool Value) { defaultToday_ = Value; }
    bool CheckOnExit() const { return checkOnExit_; }
    void SetCheckOnExit(bool Value) { checkOnExit_ = Value; }
    // 0: no limit. A maximum below the minimum (or a minimum above the
    // maximum) is refused; either can always go back to 0.
    TDateTime MinDate() const { return minDate_; }
    void SetMinDate(TDateTime Value);
    TDateTime MaxDate() const { return maxDate_; }
    void SetMaxDate(TDateTime Value);
    bool ShowCurrentDate() const { return showCurrentDate_; }
    void SetShowCurrentDate(bool Value) { showCurrentDate_ = Value; }
    TExecDateDialog OnAcceptDate;
    TGetCellParams OnGetCellParams;

    // The date of the text: NullDate (or today with DefaultToday) when it
    // reads as none.
    TDateTime Date();
    // The date written in the display picture, inside MinDate..MaxDate; no
    // date (or today with DefaultToday) for an invalid one or NullDate.
    void SetDate(TDateTime Value);
    bool DateStored() const { return !defaultToday_; }
    bool FourDigitYear() const;
    // The display picture ("DD/MM/YYYY" and the like).
    const String &DisplayFormat() const { return displayFormat_; }
    String GetDateMask() const;
    TsPopupCalendar *Popup() const;

    virtual void ApplyDate(TDateTime Value);
    // The mask and picture made again from the locale's settings, the date kept.
    virtual void UpdateMask();
    void UpdateFormat();
    void UpdatePopup();
    // False for a text of blanks only; otherwise the text read (raising
    // EConvertError "Invalid Date", the focus put back first) and written again.
    bool CheckValidDate();
    // The popup calendar closed (it is freed; the next drop-down makes one).
    void PopupClosed();

    void PopupWindowShow() override;
    void Loaded() override;
    void Change() override;
    void KeyDown(Word &Key, TShiftState Shift) override;
    void KeyPress(char &Key) override;
    void CMExit(TMessage &Message) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage &Message) override;

private:
    // A date inside MinDate..MaxDate (NullDate stays).
    TDateTime InLimits(TDateTime Value) const;
    // Today, or the edit's date when it has one.
    TDateTime DateOrToday();
    bool FormatSettingsChange(TMessage &Message);
    void Hook();
    void Unhook();
    void HintsChanged(TObject *Sender);

    char blanksChar_ = ' ';
    String dialogTitle_ = "Date select";
    TCalDayOfWeek startOfWeek_ = dowLocaleDefault;
    TDaysOfWeek weekends_{dowSunday};
    TColor weekendColor_ = clRed;
    TYearDigits yearDigits_ = dyFour;
    std::unique_ptr<TStringList> calendarHints_;
    bool defaultToday_ = false;
    bool checkOnExit_ = false;
    TDateTime minDate_ = 0, maxDate_ = 0;
    bool showCurrentDate_ = true;
    String displayFormat_;
    bool hooked_ = false;
    bool formatting_ = false;
};

class TsDateEdit : public TsCustomDateEdit {
public:
    DECLARE_CLASSNAME(TsDateEdit)
    explicit TsDateEdit(TComponent *AOwner);
};

// Every date edit on every form of the screen (inside containers too) makes
// its mask and picture again from the locale's settings, keeping its date:
// for a program that changed the date settings itself.
void DateFormatChanged();
