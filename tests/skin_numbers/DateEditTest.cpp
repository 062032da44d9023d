// The month calendar and the date edit with the clock and locale set: where
// each month's days stand for a start of the week, month and year steps at
// month ends and 29 February, the grid's keys (not on a read-only
// calendar), and the date edit's popup opened by its button and by
// Alt+Down, below the edit or above it near the screen's bottom, a day
// picked by a real click (a release on the header does nothing), its
// limits, its keys and its check on leaving.
#include <gtest/gtest.h>

#include "GalleryShots.h"
#include "NumbersTestSupport.h"
#include "sDateUtils.h"
#include "sMonthCalendar.h"
#include "sPanel.h"
#include "sPopupClndr.h"
#include "sTooledit.h"

using namespace edits;
using namespace numbers;

TEST(MonthCalendar, WhereTheFirstStands)
{
    struct Case {
        int weekdayOfFirst; // 1 Sunday .. 7 Saturday
        int firstDay;       // 0 Monday .. 6 Sunday
        int offset;
    } cases[] = {
        {2, 0, 1}, {3, 0, 0}, {1, 0, -5}, {7, 0, -4}, // Monday start
        {1, 6, 1}, {7, 6, -5}, {2, 6, 0},             // Sunday start
    };
    for (const Case &c : cases)
        EXPECT_EQ(CalendarMonthOffset(c.weekdayOfFirst, c.firstDay), c.offset)
            << "first on weekday " << c.weekdayOfFirst << ", weeks from " << c.firstDay;
}

namespace {

class Calendar : public EditSuite {
protected:
    TsMonthCalendar *AddCalendar(int Y, int M, int D)
    {
        auto *cal = Add<TsMonthCalendar>(20, 20, 178, 139);
        cal->SetStartOfWeek(dowMonday);
        cal->SetCalendarDate(EncodeDate(Y, M, D));
        PumpFor(20);
        return cal;
    }
    TFixedToday today_{2026, 6, 15};
};

} // namespace

TEST_F(Calendar, DaysStandInTheirColumnsAndStepsKeepTheDay)
{
    // August 2026 begins on a Saturday: with a Monday start the 1st stands in
    // column 5 of row 1 and the 31st in column 0 of row 6.
    TsMonthCalendar *cal = AddCalendar(2026, 8, 10);
    EXPECT_EQ(cal->MonthOffset(), -4);
    EXPECT_EQ(cal->GetCellText(5, 1), "1");
    EXPECT_EQ(cal->GetCellText(0, 6), "31");
    EXPECT_EQ(cal->GetCellText(1, 6), "");
    EXPECT_EQ(cal->GetCellText(0, 0), FormatSettings.ShortDayNames[1]); // Monday
    EXPECT_TRUE(cal->IsWeekend(6, 1));                                    // Sunday
    EXPECT_FALSE(cal->IsWeekend(5, 1));
    EXPECT_EQ(cal->TitleBar()->Caption(), FormatSettings.LongMonthNames[7] + " 2026");

    struct Step {
        int y, m, d;
        void (TsMonthCalendar::*step)();
        int ty, tm, td;
    } steps[] = {
        {2026, 1, 31, &TsMonthCalendar::NextMonth, 2026, 2, 28},
        {2024, 1, 31, &TsMonthCalendar::NextMonth, 2024, 2, 29},
        {2026, 3, 31, &TsMonthCalendar::PrevMonth, 2026, 2, 28},
        {2026, 12, 15, &TsMonthCalendar::NextMonth, 2027, 1, 15},
        {2024, 2, 29, &TsMonthCalendar::NextYear, 2025, 2, 28},
        {2024, 2, 29, &TsMonthCalendar::PrevYear, 2023, 2, 28},
    };
    for (const Step &s : steps) {
        cal->SetCalendarDate(EncodeDate(s.y, s.m, s.d));
        (cal->*s.step)();
        EXPECT_EQ(cal->CalendarDate(), EncodeDate(s.ty, s.tm, s.td)) << s.y << "-" << s.m << "-" << s.d;
    }
    // Year on 29 February of a leap year: the 28th of the year set.
    cal->SetCalendarDate(EncodeDate(2024, 2, 29));
    cal->SetYear(2023);
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2023, 2, 28));
    cal->SetMonth(13);
    cal->SetDay(30);
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2023, 2, 28));
}

TEST_F(Calendar, GridKeysMoveTheDateButNotOnAReadOnlyCalendar)
{
    TsMonthCalendar *cal = AddCalendar(2026, 8, 31);
    int changes = 0;
    struct Counter {
        int *n;
        void Changed(TObject *) { ++*n; }
    } counter{&changes};
    cal->OnChange = TNotifyEvent(&counter, &Counter::Changed);
    cal->Grid()->SetFocus();
    PumpFor(20);
    KeyPress(VK_ADD); // keypad plus on the last day: the 1st of the next month
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2026, 9, 1));
    EXPECT_EQ(cal->TitleBar()->Caption(), FormatSettings.LongMonthNames[8] + " 2026");
    KeyPress(VK_LEFT);
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2026, 8, 31));
    KeyPress(VK_NEXT, false, true); // Ctrl+Page Down: a year on
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2027, 8, 31));
    KeyPress(VK_PRIOR);
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2027, 7, 31));
    TypeText("t");
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2026, 6, 15));
    EXPECT_GE(changes, 5);

    cal->SetReadOnly(true);
    KeyPress(VK_RIGHT);
    KeyPress(VK_NEXT);
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2026, 6, 15));
    // A click on another day keeps the selection and the date.
    const TRect cell = cal->Grid()->CellRect(3, 3);
    MouseClick(cal->Grid(), cell.Left + 3, cell.Top + 3);
    PumpFor(20);
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2026, 6, 15));
    gallery::Settle(form_->Handle());
    SaveWindowPicture(cal->Handle(), "calendar_readonly");
}

namespace {

class DateEdit : public EditSuite {
protected:
    void SetUp() override
    {
        EditSuite::SetUp();
        locale_ = std::make_unique<TScopedLocale>('.', ',', "dd.MM.yyyy", '.');
    }
    void TearDown() override
    {
        EditSuite::TearDown();
        locale_.reset();
    }
    TsDateEdit *AddDate()
    {
        auto *e = Add<TsDateEdit>(20, 20, 100, 21);
        PumpFor(20);
        return e;
    }
    TsPopupCalendar *Popup(TsDateEdit *E) { return E->Popup(); }
    bool Shown(TsDateEdit *E)
    {
        return PumpUntil([&] {
            TsPopupCalendar *p = Popup(E);
            return p && p->HandleAllocated() && IsWindowVisible(p->WindowHandle()) &&
                   GetForegroundWindow() == p->WindowHandle();
        });
    }
    bool Closed(TsDateEdit *E)
    {
        return PumpUntil([&] { return Popup(E) == nullptr; });
    }
    static TRect ScreenRect(TWinControl *C)
    {
        RECT r;
        GetWindowRect(C->Handle(), &r);
        return TRect(r.left, r.top, r.right, r.bottom);
    }
    TFixedToday today_{2026, 6, 15};
    std::unique_ptr<TScopedLocale> locale_;
};

} // namespace

TEST_F(DateEdit, TheMaskAndTheDateFollowTheLocale)
{
    TsDateEdit *e = AddDate();
    EXPECT_EQ(e->DisplayFormat(), "DD/MM/YYYY");
    EXPECT_EQ(e->EditMask(), "!99/99/9999;1; ");
    e->SetDate(EncodeDate(2024, 2, 29));
    EXPECT_EQ(e->Text(), "29.02.2024");
    EXPECT_EQ(e->Date(), EncodeDate(2024, 2, 29));
    // The system announces new settings: the mask and the text follow.
    TScopedLocale iso('.', ',', "yyyy-MM-dd", '-');
    SendMessageA(Application->Handle(), WM_WININICHANGE, 0, 0);
    PumpFor(10);
    EXPECT_EQ(e->DisplayFormat(), "YYYY/MM/DD");
    EXPECT_EQ(e->Text(), "2024-02-29");
    EXPECT_EQ(e->Date(), EncodeDate(2024, 2, 29));
}

TEST_F(DateEdit, AProgramThatChangedTheDateSettingsUpdatesEveryDateEdit)
{
    TsDateEdit *top = AddDate();
    top->SetDate(EncodeDate(2024, 2, 29));
    auto *panel = Add<TsPanel>(20, 60, 200, 60);
    auto *inner = new TsDateEdit(form_.get());
    inner->AfterConstruction();
    inner->SetBounds(10, 10, 100, 21);
    inner->SetParent(panel);
    inner->SetDate(EncodeDate(2026, 12, 31));
    TForm other(nullptr, 0);
    auto *elsewhere = new TsDateEdit(&other);
    elsewhere->AfterConstruction();
    elsewhere->SetParent(&other);
    elsewhere->SetDate(EncodeDate(2025, 1, 2));
    other.Show();
    PumpFor(20);
    // New settings without a word from the system: nothing follows yet.
    TScopedLocale us('.', ',', "M/d/yy", '/');
    EXPECT_EQ(inner->DisplayFormat(), "DD/MM/YYYY");
    DateFormatChanged();
    struct Case {
        TsDateEdit *edit;
        TDateTime date;
        const char *text;
    } cases[] = {
        {top, EncodeDate(2024, 2, 29), "02/29/2024"},
        {inner, EncodeDate(2026, 12, 31), "12/31/2026"},
        {elsewhere, EncodeDate(2025, 1, 2), "01/02/2025"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.edit->DisplayFormat(), "MM/DD/YYYY") << c.text;
        EXPECT_EQ(c.edit->EditMask(), "!99/99/9999;1; ") << c.text;
        EXPECT_EQ(c.edit->Text(), c.text);
        EXPECT_EQ(c.edit->Date(), c.date) << c.text;
    }
    // Two-digit years follow the locale's picture where the edit leaves it to it.
    elsewhere->SetYearDigits(dyDefault);
    EXPECT_EQ(elsewhere->Text(), "01/02/25");
}

TEST_F(DateEdit, ThePopupCalendarsValueIsADateOrToday)
{
    auto *popup = new TsPopupCalendar(form_.get());
    popup->AfterConstruction();
    TsMonthCalendar *cal = popup->sMonthCalendar1;
    ASSERT_NE(cal, nullptr);
    const TDateTime today = EncodeDate(2026, 6, 15), picked = EncodeDate(2026, 8, 20);
    // The value read back as a number (-1 when it is something else).
    auto value = [&] {
        const Variant v = popup->GetValue();
        return v.AsNumber() ? *v.AsNumber() : -1.0;
    };
    struct Case {
        const char *what;
        Variant value;
        TDateTime date;
    } cases[] = {
        {"a date", Variant(EncodeDate(2024, 2, 29)), EncodeDate(2024, 2, 29)},
        {"a date and time", Variant(EncodeDate(2024, 3, 1) + 0.75), EncodeDate(2024, 3, 1)},
        {"a text in the locale", Variant("05.11.2025"), EncodeDate(2025, 11, 5)},
        {"empty", Variant(), today},
        {"null", Variant::Null(), today},
        {"an empty mask", Variant("  .  .    "), today},
        {"no date", Variant("31.02.2024"), today},
        {"words", Variant("soon"), today},
        {"before the first year", Variant(-700000.0), today},
    };
    for (const Case &c : cases) {
        cal->SetCalendarDate(picked);
        popup->SetValue(c.value);
        EXPECT_EQ(cal->CalendarDate(), c.date) << c.what;
        EXPECT_EQ(value(), c.date) << c.what;
    }
    // While designing, the value is today.
    cal->SetCalendarDate(picked);
    popup->SetDesigning(true);
    EXPECT_EQ(value(), today);
    popup->SetValue(Variant(picked));
    EXPECT_EQ(cal->CalendarDate(), today);
    popup->SetDesigning(false);
    delete popup;
}

TEST_F(DateEdit, LimitsHoldForEveryDate)
{
    TsDateEdit *e = AddDate();
    e->SetMinDate(EncodeDate(2026, 1, 1));
    e->SetMaxDate(EncodeDate(2026, 12, 31));
    e->SetDate(EncodeDate(2027, 5, 5));
    EXPECT_EQ(e->Date(), EncodeDate(2026, 12, 31));
    e->SetDate(EncodeDate(2020, 5, 5));
    EXPECT_EQ(e->Date(), EncodeDate(2026, 1, 1));
    // A maximum below the minimum is refused; 0 (no limit) always goes.
    e->SetMaxDate(EncodeDate(2025, 1, 1));
    EXPECT_EQ(e->MaxDate(), EncodeDate(2026, 12, 31));
    e->SetMaxDate(0);
    EXPECT_EQ(e->MaxDate(), 0);
    e->SetDate(EncodeDate(2030, 1, 1));
    EXPECT_EQ(e->Date(), EncodeDate(2030, 1, 1));
    e->SetMinDate(0);
    EXPECT_EQ(e->MinDate(), 0);
}

TEST_F(DateEdit, KeysForTodayAndTheNextAndPreviousDay)
{
    TsDateEdit *e = AddDate();
    e->SetFocus();
    PumpFor(20);
    KeyPress(VK_ADD); // on an empty edit: tomorrow
    EXPECT_EQ(e->Date(), EncodeDate(2026, 6, 16));
    KeyPress(VK_SUBTRACT);
    KeyPress(VK_SUBTRACT);
    EXPECT_EQ(e->Date(), EncodeDate(2026, 6, 14));
    TypeText("t");
    EXPECT_EQ(e->Date(), EncodeDate(2026, 6, 15));
}

TEST_F(DateEdit, APopupCalendarPicksADayByAClick)
{
    TsDateEdit *e = AddDate();
    e->SetDate(EncodeDate(2026, 8, 10));
    TsEditButton *b = e->Button();
    MouseClick(b, b->Width() / 2, b->Height() / 2);
    ASSERT_TRUE(Shown(e));
    TsPopupCalendar *popup = Popup(e);
    EXPECT_EQ(popup->Caption(), "Mgn");
    const TRect edit = ScreenRect(e), below = ScreenRect(popup);
    EXPECT_EQ(below.Top, edit.Bottom);
    TsMonthCalendar *cal = popup->sMonthCalendar1;
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2026, 8, 10));
    gallery::Settle(popup->Handle());
    SaveWindowPicture(popup->Handle(), "date_popup");

    // A release on the day names accepts nothing.
    TsCalendGrid *grid = cal->Grid();
    const TRect header = grid->CellRect(2, 0);
    MouseClick(grid, header.Left + 3, header.Top + 3);
    PumpFor(30);
    ASSERT_EQ(Popup(e), popup);
    // The 20th of August 2026, wherever the locale's week puts it.
    TRect day;
    for (int row = 1; row < 7; ++row)
        for (int col = 0; col < 7; ++col)
            if (cal->GetCellText(col, row) == "20")
                day = grid->CellRect(col, row);
    ASSERT_FALSE(day.IsEmpty());
    MouseClick(grid, day.Left + day.Width() / 2, day.Top + day.Height() / 2);
    ASSERT_TRUE(Closed(e));
    EXPECT_EQ(e->Date(), EncodeDate(2026, 8, 20));
    EXPECT_TRUE(e->Focused());
}

TEST_F(DateEdit, AltDownOpensItAboveNearTheScreensBottomAndAcceptDateMayRefuse)
{
    const int screenBottom = GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    form_->SetTop(screenBottom - 90);
    PumpFor(20);
    TsDateEdit *e = AddDate();
    e->SetDate(EncodeDate(2026, 6, 1));
    struct Refuser {
        int asked = 0;
        void Accept(TObject *, TDateTime &, bool &Action)
        {
            ++asked;
            Action = false;
        }
    } refuser;
    e->OnAcceptDate = TExecDateDialog(&refuser, &Refuser::Accept);
    e->SetFocus();
    PumpFor(20);
    KeyEvent(VK_MENU, false);
    KeyPress(VK_DOWN);
    KeyEvent(VK_MENU, true);
    ASSERT_TRUE(Shown(e));
    EXPECT_EQ(ScreenRect(Popup(e)).Bottom, ScreenRect(e).Top);
    KeyPress(VK_RIGHT);
    KeyPress(VK_RETURN);
    ASSERT_TRUE(Closed(e));
    EXPECT_EQ(refuser.asked, 1);
    EXPECT_EQ(e->Date(), EncodeDate(2026, 6, 1));
}

TEST_F(DateEdit, AnInvalidDateOnLeavingIsReportedAndKeptWithTheFocus)
{
    TsDateEdit *e = AddDate();
    e->SetCheckOnExit(true);
    auto *other = Add<TsEdit>(20, 120, 100, 21);
    e->SetFocus();
    PumpFor(20);
    e->SetText("31.02.2024");
    other->SetFocus();
    PumpFor(30);
    EXPECT_EQ(catcher_.count, 1);
    EXPECT_EQ(catcher_.message, "Invalid Date");
    EXPECT_TRUE(e->Focused());
    EXPECT_EQ(e->Text(), "31.02.2024");
}
