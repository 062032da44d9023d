// sMonthCalendar: the month calendar. TsMonthCalendar is a skinned panel
// that shows one month: a title bar (a drag bar) with the month's name and
// year between four repeating buttons (previous and next year and month),
// and a grid of seven columns, the day names on its first row, the days
// below, painted over the panel's skinned face. TsCalendGrid is that grid.
#pragma once
#include <memory>
#include <optional>
#include "Grids.h"
#include "sPanel.h"

class TsSpinTimerButton;

// The days of the week of a calendar: Monday (0) to Sunday (6), and the
// locale's first day of the week.
enum TCalDayOfWeek { dowMonday, dowTuesday, dowWednesday, dowThursday, dowFriday, dowSaturday, dowSunday,
                     dowLocaleDefault };
using TDaysOfWeek = TSet<TCalDayOfWeek>;
using TGetCellParams = TEvent<void(TObject *Sender, TDateTime Date, TFont *AFont, TColor &Background)>;

// The day that stands in column 0 of the first row of days for a month
// whose first day is the weekday W (1 Sunday .. 7 Saturday) with weeks
// starting on FirstDay (0 Monday .. 6 Sunday): -5 .. 1.
int CalendarMonthOffset(int W, int FirstDay);

class TsMonthCalendar;

class TsCalendGrid : public TDrawGrid {
    using Inherited = TDrawGrid;

public:
    DECLARE_CLASSNAME(TsCalendGrid)
    explicit TsCalendGrid(TComponent *AOwner);

    TsMonthCalendar *Calendar() const { return calendar_; }
    void Paint() override;
    void Click() override;
    void KeyDown(Word &Key, TShiftState Shift) override;
    void KeyPress(char &Key) override;
    void WndProc(TMessage &Message) override;

protected:
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;

private:
    // What every cell of one paint shares: worked out once per paint.
    struct TCellFacts {
        int todayDay = 0; // the day of the shown month that is today, or 0
        TColor todayColor = clNone;
        TColor dayColor = clWindowText; // the text of a day that is neither today nor a weekend day
        bool skinned = false;
    };
    TCellFacts CellFacts() const;
    // The calendar's face behind R (client coordinates of the grid).
    void CopyFace(HDC DC, const TRect &R);

    TsMonthCalendar *calendar_;
    // While Paint draws the cells: their shared facts, and the face already
    // laid under all of them.
    std::optional<TCellFacts> facts_;
    // The picture the cells are drawn on before it goes to the screen whole.
    std::unique_ptr<TBitmap> buffer_;
};

class TsMonthCalendar : public TsPanel {
    using Inherited = TsPanel;

public:
    DECLARE_CLASSNAME(TsMonthCalendar)
    explicit TsMonthCalendar(TComponent *AOwner);

    // ---- published
    TDateTime CalendarDate() const { return date_; }
    void SetCalendarDate(TDateTime Value);
    bool CalendarDateStored() const { return !useCurrentDate_; }
    int Year() const { return GetDateElement(1); }
    void SetYear(int V) { SetDateElement(1, V); }
    int Month() const { return GetDateElement(2); }
    void SetMonth(int V) { SetDateElement(2, V); }
    int Day() const { return GetDateElement(3); }
    void SetDay(int V) { SetDateElement(3, V); }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    TCalDayOfWeek StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(TCalDayOfWeek Value);
    bool UseCurrentDate() const { return useCurrentDate_; }
    void SetUseCurrentDate(bool Value);
    TDaysOfWeek Weekends() const { return weekends_; }
    void SetWeekends(TDaysOfWeek Value);
    TColor WeekendColor() const { return weekendColor_; }
    void SetWeekendColor(TColor Value);
    bool ShowTitle() const { return showTitle_; }
    void SetShowTitle(bool Value);
    bool ShowCurrentDate() const { return showCurrentDate_; }
    void SetShowCurrentDate(bool Value);
    TNotifyEvent OnChange;
    TGetCellParams OnGetCellParams;

    // ---- parts
    TsCalendGrid *Grid() const { return grid_; }
    TsDragBar *TitleBar() const { return title_; }
    // "<<", "<", ">", ">>".
    TsSpinTimerButton *NavButton(int Index) const { return buttons_[Index]; }

    // 0 Monday .. 6 Sunday: StartOfWeek, or the locale's first day.
    int FirstDay() const;
    int MonthOffset() const { return offset_; }
    int DaysThisMonth() const;
    String GetCellText(int ACol, int ARow) const;
    // The day of a cell (1..days of the month), 0 for the header and empty cells.
    int CellDay(int ACol, int ARow) const;
    bool IsWeekend(int ACol, int ARow) const;
    void NextMonth() { ChangeMonth(1); }
    void PrevMonth() { ChangeMonth(-1); }
    void NextYear();
    void PrevYear();
    void ChangeMonth(int Delta);
    virtual void UpdateCalendar() { CalendarUpdate(false); }
    void CalendarUpdate(bool DayOnly);
    // Set while the calendar moves the grid's selection itself.
    bool Updating() const { return updating_; }

    void Loaded() override;
    void WndProc(TMessage &Message) override;

protected:
    virtual void Change();

private:
    int GetDateElement(int Index) const;
    void SetDateElement(int Index, int Value);
    void ButtonClick(TObject *Sender);
    void TitleDblClick(TObject *Sender);

    TDateTime date_ = 0;
    int offset_ = 1;
    bool readOnly_ = false;
    TCalDayOfWeek startOfWeek_ = dowLocaleDefault;
    bool useCurrentDate_ = true;
    TDaysOfWeek weekends_{dowSunday};
    TColor weekendColor_ = clRed;
    bool showTitle_ = true;
    bool showCurrentDate_ = true;
    bool updating_ = false;
    TsCalendGrid *grid_ = nullptr;
    TsDragBar *title_ = nullptr;
    TsSpinTimerButton *buttons_[4] = {};
};
