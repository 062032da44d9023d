// SysUtils: dates and times. A TDateTime counts days since 30 December 1899
// (day 0), the time of day as the fraction of a day; a date before day 0
// keeps its time as a positive fraction (-1.25 is 29 December 1899, 6:00).
// The calendar is the proleptic Gregorian one, years 1 to 9999.
//
// Today comes from one clock (ClockSource), and the locale's names, orders
// and formats from FormatSettings, which the application reads again from
// one source (LocaleFormatSource) when the system announces a change of its
// settings (WM_WININICHANGE): tests set both and never depend on the day or
// the machine they run on.
#pragma once
#include <functional>
#include "SysUtils.h"

using TDateTime = double;

// ---- The calendar ----------------------------------------------------------------

// Divisible by 4, and not by 100 unless by 400.
bool IsLeapYear(int Year);
// 28..31; 0 for a month outside 1..12.
int DaysInAMonth(int Year, int Month);
// The day Day of Month of Year (1..9999, 1..12, 1..days of that month).
bool TryEncodeDate(int Year, int Month, int Day, TDateTime &Date);
// Raises EConvertError "Invalid argument to date encode" for a day that
// does not exist.
TDateTime EncodeDate(int Year, int Month, int Day);
// The date part of Date; 0, 0, 0 for a date outside years 1..9999 (or no
// number at all).
void DecodeDate(TDateTime Date, int &Year, int &Month, int &Day);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime &Time);
// Raises EConvertError "Invalid argument to time encode" outside 0..23,
// 0..59, 0..59, 0..999.
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
// The time of day of Time to the nearest millisecond (never 24:00).
void DecodeTime(TDateTime Time, int &Hour, int &Min, int &Sec, int &MSec);
// 1 Sunday .. 7 Saturday.
int DayOfWeek(TDateTime Date);
// The same day NumberOfMonths months later (earlier when negative), or the
// last day of that month when it is shorter; the time of day is kept.
TDateTime IncMonth(TDateTime Date, int NumberOfMonths = 1);

// ---- Today ------------------------------------------------------------------------------

// The local date and time now: ClockSource's answer when it is set, else the
// system's local time.
TDateTime Now();
// Now without its time of day.
TDateTime Date();
// Now without its date.
TDateTime Time();

using TClockSource = std::function<TDateTime()>;
// The clock every "now" and "today" of the program reads. Tests set it; the
// program leaves it empty.
extern TClockSource ClockSource;

// ---- The locale -----------------------------------------------------------------------

using TLocaleFormatSource = std::function<TFormatSettings()>;
// Where the format settings are read again from on WM_WININICHANGE: the
// user's locale (TFormatSettings::FromLocale) while it is empty. Tests set it.
extern TLocaleFormatSource LocaleFormatSource;
// FormatSettings read again from LocaleFormatSource.
void RefreshFormatSettings();

// ---- Text -----------------------------------------------------------------------------

// Date and time pictures (letters in any case):
//   d dd        day (1, 01)            ddd dddd  short and long day name
//   ddddd       ShortDateFormat        dddddd    LongDateFormat
//   m mm        month (1, 01), minutes right after an hour
//   mmm mmmm    short and long month name
//   yy yyyy     year in two and four digits
//   h hh        hour (12-hour when an am/pm marker follows)
//   n nn        minutes                s ss      seconds
//   z zzz       milliseconds           t tt      ShortTimeFormat, LongTimeFormat
//   am/pm a/p   the marker in the case written; ampm: TimeAMString/TimePMString
//   c           ShortDateFormat, then LongTimeFormat unless the time is 0:00:00
//   /           DateSeparator          :         TimeSeparator
//   'x' "x"     text as it stands; any other character is copied.
// A picture of nothing gives "c".
String FormatDateTime(const String &Format, TDateTime DateTime, const TFormatSettings &Settings = FormatSettings);
String DateToStr(TDateTime Date, const TFormatSettings &Settings = FormatSettings);
String TimeToStr(TDateTime Time, const TFormatSettings &Settings = FormatSettings);

// The order of day, month and year in a date picture: the first of "d",
// "m" and "y" (in any case) that it holds decides; a picture without one
// reads as month-day-year.
enum TDateOrder { doMDY, doDMY, doYMD };
TDateOrder DateOrderOf(const String &DateFormat);
// A year of one or two digits in the window of TwoDigitYearCenturyWindow
// years before this year (and the years after it): 0 keeps it in this
// century. Other years are kept.
int ExpandTwoDigitYear(int Year, const TFormatSettings &Settings = FormatSettings);
// Two or three numbers separated by DateSeparator (blanks around them
// allowed) in the order of ShortDateFormat; two numbers take this year.
// StrToDate raises EConvertError "'S' is not a valid date".
bool TryStrToDate(const String &S, TDateTime &Value, const TFormatSettings &Settings = FormatSettings);
TDateTime StrToDate(const String &S, const TFormatSettings &Settings = FormatSettings);
TDateTime StrToDateDef(const String &S, TDateTime Default, const TFormatSettings &Settings = FormatSettings);
