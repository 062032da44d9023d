// What the tests of the numeric, spin, date and calendar controls share:
// the edit tests' skin and suite (a frame in one colour per state, plain
// section colours), a counter of refused keystrokes, and the locale and the
// clock set for one scope.
#pragma once
#include <functional>
#include "EditTestSupport.h"
#include "ScopedValue.h"
#include "SysUtils.h"

namespace numbers {

// Counts the warning sounds while it lives.
class TBeepCounter {
public:
    TBeepCounter() : hook_(BeepHook, [this] { ++count; }) {}
    int count = 0;

private:
    TScopedValue<std::function<void()>> hook_;
};

// The format settings of a locale for one scope: decimal and thousands
// separators and the short date picture with its separator.
class TScopedLocale {
public:
    TScopedLocale(char Decimal, char Thousands, const char *ShortDate = "M/d/yyyy", char DateSeparator = '/')
        : saved_(FormatSettings, Make(Decimal, Thousands, ShortDate, DateSeparator)),
          source_(LocaleFormatSource, [s = FormatSettings] { return s; })
    {
    }

private:
    static TFormatSettings Make(char Decimal, char Thousands, const char *ShortDate, char DateSeparator)
    {
        TFormatSettings s = FormatSettings;
        s.DecimalSeparator = Decimal;
        s.ThousandSeparator = Thousands;
        s.ShortDateFormat = ShortDate;
        s.DateSeparator = DateSeparator;
        return s;
    }
    TScopedValue<TFormatSettings> saved_;
    TScopedValue<TLocaleFormatSource> source_;
};

// The clock at a fixed day for one scope.
class TFixedToday {
public:
    TFixedToday(int Year, int Month, int Day)
        : clock_(ClockSource, [v = EncodeDate(Year, Month, Day) + 0.5] { return v; })
    {
    }

private:
    TScopedValue<TClockSource> clock_;
};

// Puts text on the clipboard.
void SetClipboardText(const String &Text);
// How many pixels in the columns [X0, X1) of a window's rows [Y0, Y1)
// differ from Background.
int InkIn(HWND Wnd, int X0, int X1, int Y0, int Y1, TColor Background);

} // namespace numbers
