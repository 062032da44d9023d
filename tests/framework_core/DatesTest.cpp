// Dates and times: the calendar (leap years, month ends, the whole range of
// years), times of day, the clock and locale seams, pictures and the reading
// of typed dates in every order of the locale, with two-digit years.
#include <gtest/gtest.h>
#include <cmath>
#include "ScopedValue.h"
#include "SysUtils.h"

namespace {

// The clock stands at Year-Month-Day Hour:Min for one scope.
class TFixedClock {
public:
    // The lambda holds its own copy of the value rather than a pointer to this object. The clock
    // is in force until the object is destroyed, so a test keeps it in a named local.
    TFixedClock(int Year, int Month, int Day, int Hour = 10, int Min = 30)
        : value_(EncodeDate(Year, Month, Day) + EncodeTime(Hour, Min, 0, 0)),
          clock_(ClockSource, [v = value_] { return v; })
    {
    }

private:
    // Must stay declared before clock_: members are initialised in this order, and the clock's
    // lambda copies this value.
    TDateTime value_;
    TScopedValue<TClockSource> clock_;
};

// Sets just the two fields that decide how a date is read and written; the rest, such as the month
// and day names, keep the defaults of TFormatSettings.
TFormatSettings Locale(const char *ShortDate, char Separator)
{
    TFormatSettings s;
    s.ShortDateFormat = ShortDate;
    s.DateSeparator = Separator;
    return s;
}

struct Ymd {
    int y, m, d;
};

Ymd Decoded(TDateTime D)
{
    Ymd r{};
    DecodeDate(D, r.y, r.m, r.d);
    return r;
}

} // namespace

TEST(Calendar, KnownDaysHaveTheirNumbersAndWeekdays)
{
    // Day 0 is 30 December 1899, and earlier days are negative. 1 March 1900 is 61 because 1
    // January is 2 and January and February add 31 and 28: 1900 has no 29 February. The first and
    // last rows are the two ends of the calendar.
    struct Case {
        int y, m, d;
        double number;
        int weekday; // 1 Sunday .. 7 Saturday
    } cases[] = {
        {1899, 12, 30, 0, 7},      {1899, 12, 29, -1, 6},  {1900, 1, 1, 2, 2},      {1900, 3, 1, 61, 5},
        {2000, 1, 1, 36526, 7},    {2000, 2, 29, 36585, 3}, {2024, 2, 29, 45351, 5}, {2026, 1, 1, 46023, 5},
        {1, 1, 1, -693593, 2},     {9999, 12, 31, 2958465, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.number);
        const Ymd back = Decoded(c.number);
        EXPECT_EQ(back.y, c.y);
        EXPECT_EQ(back.m, c.m);
        EXPECT_EQ(back.d, c.d);
        EXPECT_EQ(DayOfWeek(c.number), c.weekday);
        // The time of day does not move the date.
        EXPECT_EQ(DayOfWeek(c.number + (c.number < 0 ? -0.75 : 0.75)), c.weekday);
    }
}

TEST(Calendar, LeapYearsAndMonthEnds)
{
    // The years meet each part of the rule: 1900 and 2100 divide by 100 but not by 400, 2000 and
    // 2400 divide by 400, 2024 and 4 divide by 4 alone, and 2023 by none of them.
    struct Case {
        int year;
        bool leap;
    } years[] = {{1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}, {2400, true}, {4, true}};
    for (const Case &c : years) {
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DaysInAMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
    const int ends[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
        TDateTime d;
        EXPECT_TRUE(TryEncodeDate(2023, m, ends[m - 1], d)) << m;
        EXPECT_FALSE(TryEncodeDate(2023, m, ends[m - 1] + 1, d)) << m;
    }
    // A month that does not exist has 0 days; it raises no error.
    EXPECT_EQ(DaysInAMonth(2024, 13), 0);
}

TEST(Calendar, ImpossibleDaysAreRefusedWithTheConversionError)
{
    const Ymd bad[] = {{2023, 2, 29}, {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1}, {2024, 1, 0}, {0, 1, 1}, {10000, 1, 1},
                       {-5, 1, 1}};
    for (const Ymd &b : bad) {
        SCOPED_TRACE(testing::Message() << b.y << "-" << b.m << "-" << b.d);
        // A value that no case would produce, to show that a refused date leaves the caller's
        // variable untouched.
        TDateTime d = -99;
        EXPECT_FALSE(TryEncodeDate(b.y, b.m, b.d, d));
        EXPECT_EQ(d, -99);
        try {
            EncodeDate(b.y, b.m, b.d);
            // Reached when EncodeDate returns normally. It records the failure without throwing,
            // so the handler below cannot swallow it and the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    // Outside the calendar nothing is decoded.
    const Ymd none = Decoded(3e6);
    // 3000000 lies past 2958465, the last day of 9999. Year 0 is the sign of a failed decode,
    // since real years start at 1.
    EXPECT_EQ(none.y, 0);
    // NaN compares false with any bound, so it is tried apart from the numbers that are merely too
    // large.
    EXPECT_EQ(Decoded(std::numeric_limits<double>::quiet_NaN()).y, 0);
    EXPECT_EQ(DayOfWeek(-1e9), 0);
}

TEST(Calendar, EveryDayOfTheRangeDecodesToItself)
{
    // Each day from year 1 to 9999, in steps that meet every month end and
    // every period of the leap-year rule over the run.
    int lastYear = 0;
    // A step of 37 days is shorter than a year, so no year is skipped, and it shares no factor
    // with 7 or 12. The last value reached is 2958455, 21 December 9999, which is why the run ends
    // in year 9999.
    for (int n = -693593; n <= 2958465; n += 37) {
        const Ymd d = Decoded(n);
        // The days only rise, so a year lower than the one before means a decoding slip at a
        // period's edge.
        ASSERT_GE(d.y, lastYear);
        lastYear = d.y;
        TDateTime back;
        ASSERT_TRUE(TryEncodeDate(d.y, d.m, d.d, back)) << n;
        ASSERT_EQ(back, n);
    }
    EXPECT_EQ(lastYear, 9999);
    // And the days around the period ends one by one.
    for (int year : {1600, 1700, 1900, 2000, 2100, 2400}) {
        // From 28 December to 2 March the run crosses both the year's end and the end of February,
        // where 1900 goes from the 28th to 1 March and 2000 has a 29th between.
        for (TDateTime d = EncodeDate(year - 1, 12, 28); d <= EncodeDate(year, 3, 2); d += 1) {
            const Ymd y = Decoded(d);
            ASSERT_EQ(EncodeDate(y.y, y.m, y.d), d);
        }
    }
}

TEST(Calendar, TimesOfDay)
{
    struct Case {
        int h, m, s, ms;
    } cases[] = {{0, 0, 0, 0}, {12, 0, 0, 0}, {6, 30, 15, 250}, {23, 59, 59, 999}};
    for (const Case &c : cases) {
        const TDateTime t = EncodeTime(c.h, c.m, c.s, c.ms);
        int h, m, s, ms;
        DecodeTime(t, h, m, s, ms);
        // Compared as one total of milliseconds, 86399999 for the last case, so a unit lost or
        // carried between the fields shows up.
        EXPECT_EQ(h * 3600000 + m * 60000 + s * 1000 + ms, c.h * 3600000 + c.m * 60000 + c.s * 1000 + c.ms);
        // A date before day 0 keeps its time as a positive fraction.
        DecodeTime(-10 - t, h, m, s, ms);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(m, c.m);
    }
    // Noon is exactly half a day, which a double holds without rounding, so plain equality is
    // right here.
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(1, 60, 0, 0), EConvertError);
    // A hair below midnight stays on its day.
    int h, m, s, ms;
    // This is less than a thousandth of a millisecond before midnight. Rounding to the nearest
    // millisecond would give 24:00, so the decoder has to hold the result at hour 23.
    DecodeTime(0.99999999999, h, m, s, ms);
    EXPECT_EQ(h, 23);
    // The whole part, -1, is 29 December 1899 and the fraction counts forward from its midnight,
    // so .25 is 6:00. Rounding down to -2 would give the 28th and 18:00 instead.
    const Ymd d = Decoded(-1.25);
    EXPECT_EQ(d.d, 29);
    DecodeTime(-1.25, h, m, s, ms);
    EXPECT_EQ(h, 6);
}

TEST(Calendar, MonthsAddedKeepTheDayOrTakeTheLastOne)
{
    // The day is cut to the length of the target month: 31 May plus 13 months is June 2025, which
    // ends on the 30th. Month counts past a year carry into the year, so March 2024 less 14 is
    // January 2023.
    struct Case {
        Ymd from;
        int months;
        Ymd to;
    } cases[] = {
        {{2024, 1, 31}, 1, {2024, 2, 29}},  {{2023, 1, 31}, 1, {2023, 2, 28}},   {{2024, 3, 31}, -1, {2024, 2, 29}},
        {{2024, 12, 31}, 1, {2025, 1, 31}}, {{2024, 3, 15}, -14, {2023, 1, 15}}, {{2024, 5, 31}, 13, {2025, 6, 30}},
        {{2024, 1, 1}, -1, {2023, 12, 1}},  {{2024, 1, 10}, 0, {2024, 1, 10}},   {{2024, 1, 10}, -24, {2022, 1, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.y << "-" << c.from.m << "-" << c.from.d << " + " << c.months);
        // The quarter day, 6:00, shows that the time of day survives the change of month.
        const TDateTime from = EncodeDate(c.from.y, c.from.m, c.from.d) + 0.25;
        const TDateTime to = IncMonth(from, c.months);
        const Ymd got = Decoded(to);
        EXPECT_EQ(got.y, c.to.y);
        EXPECT_EQ(got.m, c.to.m);
        EXPECT_EQ(got.d, c.to.d);
        EXPECT_DOUBLE_EQ(to - std::trunc(to), 0.25);
    }
    // One month on would be January 10000, outside the calendar.
    EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
}

TEST(Clock, TodayComesFromTheClockSeam)
{
    TFixedClock clock(2026, 3, 14, 15, 45);
    EXPECT_EQ(Date(), EncodeDate(2026, 3, 14));
    EXPECT_DOUBLE_EQ(Time(), EncodeTime(15, 45, 0, 0));
    EXPECT_DOUBLE_EQ(Now(), EncodeDate(2026, 3, 14) + EncodeTime(15, 45, 0, 0));
}

TEST(Clock, WithoutTheSeamTheSystemClockAnswers)
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    const TDateTime today = Date();
    // One day of tolerance, because midnight may pass between the two readings of the clock.
    EXPECT_NEAR(today, EncodeDate(st.wYear, st.wMonth, st.wDay), 1);
}

TEST(Pictures, DatesAndTimesInTheLocalesNamesAndSeparators)
{
    TFormatSettings s = Locale("dd.MM.yyyy", '.');
    s.TimeSeparator = ':';
    // The name tables count from 0: index 2 is March, and index 6 of the days is Saturday, with
    // Sunday first.
    s.LongMonthNames[2] = "marzo";
    s.ShortDayNames[6] = "sab";
    s.LongTimeFormat = "hh:nn:ss";
    const TDateTime d = EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 3, 42); // a Saturday
    const TDateTime pm = EncodeDate(2026, 3, 7) + EncodeTime(21, 5, 0, 0);
    // A slash in a picture stands for the locale's separator, here a dot. The marker am/pm, in any
    // of its forms, turns the hour to the 12-hour clock, so 21:05 gives 9. The picture "c" is the
    // short date and long time, with the time left out at exact midnight, and an empty picture
    // gives the same.
    struct Case {
        const char *picture;
        TDateTime value;
        const char *text;
    } cases[] = {
        {"d/m/yy", d, "7.3.26"},
        {"dd/mm/yyyy", d, "07.03.2026"},
        {"ddd d mmmm", d, "sab 7 marzo"},
        {"dddd mmm", d, "Saturday Mar"},
        {"ddddd", d, "07.03.2026"},
        {"hh:nn:ss.zzz", d, "09:05:03.042"},
        {"h:mm", d, "9:05"},       // m after an hour: minutes
        {"h:mm am/pm", pm, "9:05 pm"},
        {"hh AM/PM", d, "09 AM"},
        {"h a/p", pm, "9 p"},
        {"hh ampm", pm, "09 PM"},
        {"hh", pm, "21"},
        {"'day' d \"of\" m", d, "day 7 of 3"},
        {"c", d, "07.03.2026 09:05:03"},
        {"c", EncodeDate(2026, 3, 7), "07.03.2026"},
        {"", EncodeDate(2026, 3, 7), "07.03.2026"},
        {"yyyy", EncodeDate(33, 1, 1), "0033"},
        {"t", d, "9:05"},
    };
    // Set before the loop below, since "t" looks up the short time format when the text is made,
    // not when the table is built.
    s.ShortTimeFormat = "h:mm";
    for (const Case &c : cases)
        EXPECT_EQ(FormatDateTime(c.picture, c.value, s), c.text) << c.picture;
    EXPECT_EQ(DateToStr(d, s), "07.03.2026");
    EXPECT_EQ(TimeToStr(d, s), "09:05:03");
    // A picture that names itself stops.
    s.ShortDateFormat = "ddddd";
    // "ddddd" stands for the short date format, which now holds "ddddd" itself, so expanding it
    // would never end; the result is empty text.
    EXPECT_EQ(FormatDateTime("ddddd", d, s), "");
}

TEST(Pictures, TheOrderOfADatePicture)
{
    // The first day, month or year letter decides the order, in either case of letter. Quoted text
    // plays no part, and a picture with no such letter counts as month first.
    struct Case {
        const char *format;
        TDateOrder order;
    } cases[] = {{"M/d/yyyy", doMDY}, {"dd.MM.yyyy", doDMY}, {"yyyy-MM-dd", doYMD}, {"d/M/yy", doDMY},
                 {"MMMM d", doMDY},   {"", doMDY},           {"'x' yy/mm", doYMD}};
    for (const Case &c : cases)
        EXPECT_EQ(DateOrderOf(c.format), c.order) << c.format;
}

TEST(ReadingDates, EveryOrderOfTheLocale)
{
    // A date typed without a year takes it from the clock, so "12/25" is read as 2026 only while
    // this clock stands.
    TFixedClock clock(2026, 6, 15);
    const TFormatSettings mdy = Locale("M/d/yyyy", '/'), dmy = Locale("dd.MM.yyyy", '.'),
                          ymd = Locale("yyyy-MM-dd", '-');
    struct Case {
        // Points at the settings declared above, which must outlive the table.
        const TFormatSettings *locale;
        const char *text;
        bool ok;
        Ymd date;
    } cases[] = {
        {&mdy, "12/25/2024", true, {2024, 12, 25}},  {&dmy, "25.12.2024", true, {2024, 12, 25}},
        {&ymd, "2024-12-25", true, {2024, 12, 25}},  {&mdy, " 2 / 29 / 2024 ", true, {2024, 2, 29}},
        {&dmy, "29.02.2023", false, {}},             {&dmy, "31.04.2024", false, {}},
        {&mdy, "12/25", true, {2026, 12, 25}},       {&dmy, "25.12", true, {2026, 12, 25}},
        {&ymd, "12-25", true, {2026, 12, 25}},       {&mdy, "25/12/2024", false, {}},
        {&mdy, "12-25-2024", false, {}},             {&mdy, "", false, {}},
        {&mdy, "12/25/2024x", false, {}},            {&mdy, "1/2/3/4", false, {}},
        {&mdy, "12345/1/1", false, {}},              {&mdy, "abc", false, {}},
        {&ymd, "0024-01-05", true, {24, 1, 5}},      // four digits are kept
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TDateTime d = -1;
        ASSERT_EQ(TryStrToDate(c.text, d, *c.locale), c.ok);
        if (c.ok) {
            const Ymd got = Decoded(d);
            EXPECT_EQ(got.y, c.date.y);
            EXPECT_EQ(got.m, c.date.m);
            EXPECT_EQ(got.d, c.date.d);
        } else {
            // 7 is an arbitrary default; getting it back shows that the text was refused and not
            // read as some other date.
            EXPECT_EQ(StrToDateDef(c.text, 7, *c.locale), 7);
        }
    }
    try {
        // Day 31 and month 2 are each in range alone; it is the pair that fails, and the message
        // quotes the text as typed.
        StrToDate("31.02.2024", dmy);
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), "'31.02.2024' is not a valid date");
    }
}

TEST(ReadingDates, TwoDigitYearsFallInTheWindow)
{
    TFixedClock clock(2026, 6, 15);
    TFormatSettings s = Locale("M/d/yy", '/');
    // With window 50 the earliest year is 2026 - 50 = 1976. So 76 stays 1976, while 75 would be
    // 1975, below that start, and moves on to 2075. Window 0 does not slide: 5 gives 2005, not
    // 2105.
    struct Case {
        int window;
        const char *text;
        int year;
    } cases[] = {
        // Window 50: the fifty years before this year and the fifty after.
        {50, "1/2/76", 1976}, {50, "1/2/75", 2075}, {50, "1/2/0", 2000}, {50, "1/2/26", 2026}, {50, "1/2/99", 1999},
        // Window 0: this century.
        {0, "1/2/99", 2099}, {0, "1/2/5", 2005},
        // Three and four digits are years as they stand.
        {50, "1/2/150", 150}, {50, "1/2/1850", 1850},
    };
    for (const Case &c : cases) {
        s.TwoDigitYearCenturyWindow = c.window;
        EXPECT_EQ(Decoded(StrToDate(c.text, s)).y, c.year) << c.text << " window " << c.window;
    }
    // A year already written in full passes through unchanged.
    EXPECT_EQ(ExpandTwoDigitYear(2026, s), 2026);
}

TEST(Locale, TheFormatSettingsAreReadAgainFromTheLocaleSeam)
{
    // Keeps the global settings and puts them back at the end of the test. Declared before the
    // source, it is destroyed after it, so the refreshed German values do not leak into later
    // tests.
    TScopedValue<TFormatSettings> saved(FormatSettings, FormatSettings);
    TFormatSettings german = Locale("dd.MM.yyyy", '.');
    german.LongMonthNames[0] = "Januar";
    german.FirstDayOfWeek = 0;
    TScopedValue<TLocaleFormatSource> source(LocaleFormatSource, [german] { return german; });
    RefreshFormatSettings();
    EXPECT_EQ(FormatSettings.ShortDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(FormatSettings.DateSeparator, '.');
    EXPECT_EQ(FormatDateTime("mmmm", EncodeDate(2026, 1, 5)), "Januar");
    EXPECT_EQ(FormatSettings.FirstDayOfWeek, 0);
}

TEST(Locale, TheSystemLocaleFillsEveryName)
{
    // These values come from the machine that runs the test, so the checks ask for filled names
    // and valid ranges, not for particular texts.
    const TFormatSettings s = TFormatSettings::FromLocale();
    for (const String &n : s.LongMonthNames)
        EXPECT_FALSE(n.empty());
    for (const String &n : s.ShortDayNames)
        EXPECT_FALSE(n.empty());
    EXPECT_GE(s.FirstDayOfWeek, 0);
    EXPECT_LE(s.FirstDayOfWeek, 6);
    EXPECT_FALSE(s.CurrencyString.empty());
    // The system's marker letters became this unit's.
    EXPECT_EQ(s.LongTimeFormat.find('t'), String::npos);
}

TEST(FloatFormats, GeneralFixedAndExponentForms)
{
    // A comma for decimals and a dot for thousands differ from the usual English signs, so a sign
    // written into the formatter instead of taken from the settings would show.
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = '.';
    // The precision is the number of significant digits; digits means decimals in the fixed and
    // number forms, and the least exponent digits in the exponent form. So 1234.56 with 4 and 2
    // becomes 1,235E+03. 2.5 without decimals gives 3, a half rounded away from zero, and -0.001
    // loses its sign once it rounds to zero.
    struct Case {
        double value;
        TFloatFormat format;
        int precision, digits;
        const char *text;
    } cases[] = {
        {220, ffGeneral, 16, 0, "220"},
        {1.0 / 3, ffGeneral, 16, 0, "0,3333333333333333"},
        {1e20, ffGeneral, 16, 0, "1E20"},
        {0.00001, ffGeneral, 16, 0, "1E-5"},
        {-2.5, ffGeneral, 2, 0, "-2,5"},
        {1234.5678, ffFixed, 18, 2, "1234,57"},
        {-0.001, ffFixed, 18, 2, "0,00"},
        {2.5, ffFixed, 18, 0, "3"},
        {123456, ffFixed, 3, 2, "1,23E5"}, // the integer part needs more than 3 digits
        {1234567.891, ffNumber, 18, 1, "1.234.567,9"},
        {1234.56, ffExponent, 4, 2, "1,235E+03"},
        {0.000125, ffExponent, 3, 1, "1,25E-4"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, comma), c.text) << c.value;
}
