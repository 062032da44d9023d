// sDateUtils: the date routines of the date edit and the calendars: the
// order of day, month and year in the locale's short date picture, the
// default display picture and edit mask, the window of two-digit years, and
// the scanner that reads a typed date by the positions of a picture (or, as
// a fall-back, as two or three numbers between date separators).
#pragma once
#include "SysUtils.h"

// The empty date.
constexpr TDateTime NullDate = 0.0;

// The locale's short date picture holds four-digit years ("yyyy").
bool NormalYears();

// 0 month-day-year, 1 day-month-year, 2 year-month-day: the first "D", "M"
// or "Y" (any case) of DateFormat; 1 for a picture without any.
int GetDateOrder(const String &DateFormat);
// The display picture for the locale's order: "MM/DD/YYYY", "DD/MM/YYYY",
// "YYYY/MM/DD" (or with "YY").
String DefDateFormat(bool FourDigitYear);
// The edit mask for the locale's order ("!99/99/9999;1;" and the blank).
String DefDateMask(char BlanksChar, bool FourDigitYear);

int DaysPerMonth(int AYear, int AMonth);
bool IsValidDate(int Y, int M, int D);
// The date decodes to a valid year, month and day.
bool ValidDate(TDateTime ADate);
// This year (of the clock the program reads).
int CurrentYear();
// A year under 100 in the window [this year - 60, this year + 39]; others kept.
int ExpandYear(int Y);
// The first month (1..12) whose long name, cut to MaxLen characters, is S
// cut so, ignoring case; 0 when none is or S is empty.
int MonthFromName(const String &S, int MaxLen);
// The characters of S at the positions of the first run of Cnt times Ch in
// Format, read as a number (Cnt 1) or a month name (Cnt > 1). Default when
// the picture has no such run or S is longer than Format; Blank when only
// blanks stand there; -1 when what stands there is not a number (no month).
void ExtractMask(const String &Format, const String &S, char Ch, int Cnt, int &I, int Blank, int Default);
// Two or three numbers with date separators between them, by the order of
// DateFormat; two numbers take this year. True for a valid date that uses
// the whole of S.
bool ScanDate(const String &S, const String &DateFormat, int &Pos, int &D, int &M, int &Y);
// By the positions of Format (the text of a masked edit), else ScanDate. A
// blank year field is this year.
bool ScanDateStr(const String &Format, const String &S, int &D, int &M, int &Y);
// An empty S is NullDate; otherwise the date S reads as by ScanDateStr.
bool InternalStrToDate(const String &DateFormat, const String &S, TDateTime &Date);
// Raises EConvertError "Invalid Date" for text that is not a date.
TDateTime StrToDateFmt(const String &DateFormat, const String &S);
// Default (its whole days) for text that is not a date.
TDateTime StrToDateFmtDef(const String &DateFormat, const String &S, TDateTime Default);

// Quarter 1..4 of the date's month.
int GetKvartal(TDateTime Date);
TDateTime FirstDayOfCurrMonth(TDateTime Date);
// The day before the first of the date's month.
TDateTime LastDayOfPrMonth(TDateTime Date);
int ExtractDay(TDateTime Date);
int ExtractMonth(TDateTime Date);
int ExtractYear(TDateTime Date);
