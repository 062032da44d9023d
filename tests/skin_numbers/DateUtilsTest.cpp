// The date edit's routines with the clock and the locale set: the order,
// display picture and mask of each locale order, the two-digit-year window,
// reading typed dates by the picture's positions and by separators, month
// names, a blank year, and the small helpers.
#include <gtest/gtest.h>

#include "NumbersTestSupport.h"
#include "sDateUtils.h"

using namespace numbers;

// The format and mask functions take no locale, so each row installs one before asking. Slashes
// stand in every expected picture and mask whatever separator the locale has, so "dd.MM.yyyy"
// still gives "DD/MM/YYYY".
TEST(DateUtils, EachLocaleOrderGivesItsPictureAndMask)
{
    struct Case {
        const char *shortDate;
        char separator;
        // 0 puts the month first, 1 the day, 2 the year; "ggg", which names none of them, falls
        // back to 1.
        int order;
        // True only for the rows whose short date spells the year with four letters.
        bool normalYears;
        const char *four, *two, *mask4, *mask2;
    } cases[] = {
        {"dd.MM.yyyy", '.', 1, true, "DD/MM/YYYY", "DD/MM/YY", "!99/99/9999;1; ", "!99/99/99;1; "},
        {"yyyy-MM-dd", '-', 2, true, "YYYY/MM/DD", "YY/MM/DD", "!9999/99/99;1; ", "!99/99/99;1; "},
        {"M/d/yy", '/', 0, false, "MM/DD/YYYY", "MM/DD/YY", "!99/99/9999;1; ", "!99/99/99;1; "},
        {"ggg", '/', 1, false, "DD/MM/YYYY", "DD/MM/YY", "!99/99/9999;1; ", "!99/99/99;1; "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shortDate);
        TScopedLocale locale('.', ',', c.shortDate, c.separator);
        EXPECT_EQ(GetDateOrder(c.shortDate), c.order);
        EXPECT_EQ(NormalYears(), c.normalYears);
        EXPECT_EQ(DefDateFormat(true), c.four);
        EXPECT_EQ(DefDateFormat(false), c.two);
        EXPECT_EQ(DefDateMask(' ', true), c.mask4);
        EXPECT_EQ(DefDateMask(' ', false), c.mask2);
    }
    // The first argument is the blank character and ends up as the last field of the mask.
    TScopedLocale locale('.', ',', "dd.MM.yyyy", '.');
    EXPECT_EQ(DefDateMask('_', true), "!99/99/9999;1;_");
}

// With 2026 as this year the window runs from 1966 to 2065, 60 years back and 39 ahead: 65 becomes
// 2065 and 66 becomes 1966. Numbers from 100 up come back unchanged.
TEST(DateUtils, TwoDigitYearsFallInTheWindowOfThisYear)
{
    TFixedToday today(2026, 6, 15);
    struct Case {
        int in, out;
    } cases[] = {{0, 2000}, {26, 2026}, {65, 2065}, {66, 1966}, {99, 1999}, {100, 100}, {1999, 1999}, {2065, 2065}};
    for (const Case &c : cases)
        EXPECT_EQ(ExpandYear(c.in), c.out) << c.in;
    // The window moves with the clock: in 2090 it spans 2030 to 2129, so 29 lands in the next
    // century and 30 does not.
    TFixedToday later(2090, 1, 1);
    EXPECT_EQ(ExpandYear(29), 2129);
    EXPECT_EQ(ExpandYear(30), 2030);
}

TEST(DateUtils, TypedDatesReadByThePictureAndBySeparators)
{
    // The clock must be fixed, because blank or left-out years take this year and two-digit years
    // are placed around it.
    TFixedToday today(2026, 6, 15);
    struct Case {
        const char *shortDate;
        char separator;
        const char *format, *text;
        bool ok;
        int y, m, d;
    } cases[] = {
        {"dd.MM.yyyy", '.', "DD/MM/YYYY", "29.02.2024", true, 2024, 2, 29},
        {"dd.MM.yyyy", '.', "DD/MM/YYYY", "31.02.2024", false, 0, 0, 0},
        {"dd.MM.yyyy", '.', "DD/MM/YYYY", "29.02.2025", false, 0, 0, 0},
        {"dd.MM.yyyy", '.', "DD/MM/YYYY", "01.12.    ", true, 2026, 12, 1}, // a blank year is this year
        {"dd.MM.yyyy", '.', "DD/MM/YY", "05.03.65", true, 2065, 3, 5},
        {"dd.MM.yyyy", '.', "DD/MM/YY", "05.03.66", true, 1966, 3, 5},
        {"dd.MM.yyyy", '.', "DD/MM/YYYY", "  .  .    ", false, 0, 0, 0},
        {"M/d/yyyy", '/', "MM/DD/YYYY", "12/25/2026", true, 2026, 12, 25},
        {"M/d/yyyy", '/', "MM/DD/YYYY", "12/25", true, 2026, 12, 25}, // two numbers: this year
        {"M/d/yyyy", '/', "MM/DD/YYYY", "1/2/3", true, 2003, 1, 2},
        {"M/d/yyyy", '/', "MM/DD/YYYY", "1/2/12345", false, 0, 0, 0}, // four digits at most
        {"yyyy-MM-dd", '-', "YYYY/MM/DD", "2024-02-29", true, 2024, 2, 29},
        {"yyyy-MM-dd", '-', "YYYY/MM/DD", "2023-02-29", false, 0, 0, 0},
        {"dd.MM.yyyy", '.', "DD/MMM/YYYY", "07.Mar.2026", true, 2026, 3, 7}, // a month by its name
        {"dd.MM.yyyy", '.', "DD/MM/YYYY", "ab.cd.efgh", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.text);
        TScopedLocale locale('.', ',', c.shortDate, c.separator);
        // No row expects -1, so a success that never wrote the date fails the comparison.
        TDateTime date = -1;
        const bool ok = InternalStrToDate(c.format, c.text, date);
        EXPECT_EQ(ok, c.ok);
        // Refused rows carry zeros, which make no date to encode, so the dates are compared only
        // when both flags are true.
        if (ok && c.ok) {
            EXPECT_EQ(date, EncodeDate(c.y, c.m, c.d));
        }
    }
    TScopedLocale locale('.', ',', "dd.MM.yyyy", '.');
    // A wholly empty text succeeds with NullDate, unlike the blank mask "  .  .    " refused in
    // the table.
    TDateTime empty = -1;
    EXPECT_TRUE(InternalStrToDate("DD/MM/YYYY", "", empty));
    EXPECT_EQ(empty, NullDate);
    EXPECT_THROW(StrToDateFmt("DD/MM/YYYY", "31.02.2024"), EConvertError);
    // The default comes back without its time: the 0.7 of a day is dropped.
    EXPECT_EQ(StrToDateFmtDef("DD/MM/YYYY", "x", EncodeDate(2026, 1, 2) + 0.7), EncodeDate(2026, 1, 2));
}

TEST(DateUtils, SmallHelpers)
{
    const TDateTime d = EncodeDate(2024, 8, 17);
    EXPECT_EQ(GetKvartal(d), 3);
    EXPECT_EQ(GetKvartal(EncodeDate(2024, 1, 1)), 1);
    EXPECT_EQ(GetKvartal(EncodeDate(2024, 12, 31)), 4);
    EXPECT_EQ(FirstDayOfCurrMonth(d), EncodeDate(2024, 8, 1));
    EXPECT_EQ(LastDayOfPrMonth(EncodeDate(2024, 3, 10)), EncodeDate(2024, 2, 29));
    EXPECT_EQ(ExtractDay(d), 17);
    EXPECT_EQ(ExtractMonth(d), 8);
    EXPECT_EQ(ExtractYear(d), 2024);
    EXPECT_TRUE(ValidDate(d));
    // Dates count days from 30 December 1899, so -700000 lies before year 1.
    EXPECT_FALSE(ValidDate(-700000));
    // Letter case does not matter, and 0 means no month, also for an empty name.
    EXPECT_EQ(MonthFromName("mar", 3), 3);
    EXPECT_EQ(MonthFromName("Dec", 3), 12);
    EXPECT_EQ(MonthFromName("xyz", 3), 0);
    EXPECT_EQ(MonthFromName("", 3), 0);
}
