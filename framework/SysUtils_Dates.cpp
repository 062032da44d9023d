// SysUtils: dates and times (see SysUtils_Dates.h).
#include "SysUtils_Dates.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "SysUtils_Internal.h"

// Converts between TDateTime values, calendar and clock fields, and text. A TDateTime counts days
// in its whole part, with day 0 on 30 December 1899, and holds the time of day as the size of its
// fraction, also for negative dates. Decoding goes through a day number counted from year 1;
// formatting decodes a value once and then walks a picture letter by letter, and parsing takes the
// order of its fields from the short date picture. The current time comes from one place, which
// ClockSource can replace, and the default settings are the shared FormatSettings.
TClockSource ClockSource;
// When set, it supplies the whole of FormatSettings in RefreshFormatSettings, in place of the
// user's locale.
TLocaleFormatSource LocaleFormatSource;

// ---- The calendar ----------------------------------------------------------------

namespace {
// Days from 1 January of year 1 to day 0 (30 December 1899).
constexpr int DateDelta = 693594;
// 24 * 60 * 60 * 1000, kept as a double so that dividing by it gives a fraction of a day.
constexpr double MSecsPerDay = 86400000.0;

// Days before the first of each month in a common year.
constexpr int DaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The whole days of Date counted from 1 January of year 1 (day 1); false
// when the date lies outside years 1..9999 or is no number.
bool DayNumber(TDateTime Date, int &Number)
{
    // 2958465 is 31 December 9999.
    if (!(Date > -DateDelta - 1 && Date < 2958466))
        return false;
    // The range test above is negated so that NaN fails it too, and it comes before the cast,
    // which is undefined for values an int can't hold. Truncation towards zero fits the signed
    // layout: -1.25 belongs to day -1, with a time of 0.25.
    Number = static_cast<int>(std::trunc(Date)) + DateDelta;
    // The bound above lets through values that truncate to -693594, the day before year 1; they
    // give Number 0 and are refused here.
    return Number >= 1;
}
} // namespace

// The Gregorian rule, applied to all years: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

int DaysInAMonth(int Year, int Month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1..12 has 0 days, which also keeps the index within the table.
    if (Month < 1 || Month > 12)
        return 0;
    return days[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime &Date)
{
    // The month is tested before DaysInAMonth is asked for the day's upper limit. Date is left
    // untouched on failure, which callers such as TryStrToDate pass on.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month))
        return false;
    const int y = Year - 1;
    // Days of the full years before this one, with their leap days, then the months and days of
    // this year. For 1 January 2000, y is 1999: 729635 + 499 - 19 + 4 + 0 + 1 = 730120, and less
    // DateDelta that is 36526.
    int days = y * 365 + y / 4 - y / 100 + y / 400 + DaysBefore[Month - 1] + Day;
    // DaysBefore describes a common year, so from March on a leap year's 29 February is added.
    if (Month > 2 && IsLeapYear(Year))
        ++days;
    Date = days - DateDelta;
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day)
{
    TDateTime d;
    if (!TryEncodeDate(Year, Month, Day, d))
        throw EConvertError("Invalid argument to date encode");
    return d;
}

// Takes the date apart by whole calendar periods, the inverse of TryEncodeDate. A value outside
// years 1..9999 gives 0 for all three parts; IncMonth and TDatePicture rely on that mark.
void DecodeDate(TDateTime Date, int &Year, int &Month, int &Day)
{
    int n;
    if (!DayNumber(Date, n)) {
        Year = Month = Day = 0;
        return;
    }
    // Whole 400-, 100-, 4- and 1-year periods before the day.
    constexpr int D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
    // From here t counts from 0: the days that have passed since 1 January of year 1, then since
    // the start of each smaller period.
    int t = n - 1;
    int y = 1;
    y += (t / D400) * 400;
    t %= D400;
    // A 400-year period is one day longer than four 100-year periods, so its last day divides to
    // 4. For 31 December 2000, t is 146096 here and 146096 / 36524 = 4; taken as 3, the day stays
    // in the century that began in 1901.
    int i = t / D100;
    if (i == 4) // the last day of a 400-year period
        i = 3;
    y += i * 100;
    t -= i * D100;
    y += (t / D4) * 4;
    t %= D4;
    // The same happens with the leap day that ends four years: 31 December 2000 arrives with t =
    // 1460, and 1460 / 365 = 4 would give 2001. With 3 the year is 1997 + 3 = 2000 and t is 365,
    // its last day.
    i = t / D1;
    if (i == 4) // the last day of a 4-year period
        i = 3;
    y += i;
    t -= i * D1;
    int m = 1;
    // t is now below the length of year y, so the loop ends by December at the latest.
    while (t >= DaysInAMonth(y, m)) {
        t -= DaysInAMonth(y, m);
        ++m;
    }
    Year = y;
    Month = m;
    Day = t + 1;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime &Time)
{
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
        return false;
    // The double constants make the whole sum floating point. 18:00 gives 64800000 / 86400000 =
    // 0.75. The range test above keeps the result below 1, so it can't spill into the next day.
    Time = (((Hour * 60.0 + Min) * 60.0 + Sec) * 1000.0 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec)
{
    TDateTime t;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, t))
        throw EConvertError("Invalid argument to time encode");
    return t;
}

void DecodeTime(TDateTime Time, int &Hour, int &Min, int &Sec, int &MSec)
{
    // The sign is dropped because the time is the size of the fraction: both 1.25 and -1.25 are
    // 06:00. Infinities and NaN read as midnight.
    double frac = std::isfinite(Time) ? std::fabs(Time - std::trunc(Time)) : 0.0;
    // Most times have no exact binary fraction, so rounding to the nearest millisecond is needed;
    // cutting off could show 11:59:59.999 for noon.
    long long ms = std::llround(frac * MSecsPerDay);
    // A fraction a hair below the next day rounds to it: the day's last
    // millisecond instead.
    if (ms >= 86400000LL)
        ms = 86400000LL - 1;
    Hour = static_cast<int>(ms / 3600000);
    Min = static_cast<int>(ms / 60000 % 60);
    Sec = static_cast<int>(ms / 1000 % 60);
    MSec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime Date)
{
    int n;
    if (!DayNumber(Date, n))
        return 0;
    // Day 1 (1 January of year 1) was a Monday.
    return n % 7 + 1;
}

// Moves a date by whole months and keeps its time of day. A day that the target month lacks
// becomes that month's last day, so going forward and back need not return to the start: 31
// January 2024 plus 1 is 29 February, and minus 1 again is 29 January.
TDateTime IncMonth(TDateTime Date, int NumberOfMonths)
{
    int y, m, d;
    DecodeDate(Date, y, m, d);
    // DecodeDate's mark for a date out of range; such a value is returned unchanged.
    if (y == 0)
        return Date;
    // Months counted from year 0 with January as 0, in 64 bits so that a large NumberOfMonths
    // can't overflow. 31 January 2024 plus 1 gives 24289, which is year 2024, rest 1: February.
    long long months = static_cast<long long>(y) * 12 + (m - 1) + NumberOfMonths;
    // Rounds down for negative counts as well, where plain division would round towards zero; the
    // month below then stays within 1..12.
    long long ny = months >= 0 ? months / 12 : -((-months + 11) / 12);
    int nm = static_cast<int>(months - ny * 12) + 1;
    if (ny < 1 || ny > 9999)
        throw EConvertError("Invalid argument to date encode");
    const int year = static_cast<int>(ny);
    if (d > DaysInAMonth(year, nm))
        d = DaysInAMonth(year, nm);
    const TDateTime day = EncodeDate(year, nm, d);
    const double time = std::fabs(Date - std::trunc(Date));
    // Before day 0 the time is subtracted, since the fraction's size is the time: day -10 at 06:00
    // is -10.25, while adding would give -9.75, another day.
    return day >= 0 ? day + time : day - time;
}

// ---- Today ------------------------------------------------------------------------------

TDateTime Now()
{
    // Date, Time and the parsing of short years and yearless dates all come through here, so a set
    // ClockSource governs them too.
    if (ClockSource)
        return ClockSource();
    SYSTEMTIME st;
    GetLocalTime(&st);
    // A plain sum is right here because the system clock's dates lie after day 0.
    return EncodeDate(st.wYear, st.wMonth, st.wDay) + EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

TDateTime Date() { return std::trunc(Now()); }

TDateTime Time()
{
    const TDateTime now = Now();
    // Leaves just the fraction, a time on day 0.
    return now - std::trunc(now);
}

// ---- The locale -----------------------------------------------------------------------

namespace {
// Pictures of the system ("h:mm:ss tt", "HH:mm") in this unit's letters:
// the marker "tt" (or "t") becomes "AMPM"; hours, minutes and seconds need
// no change, as the letters are read without case and minutes follow hours.
String TimePicture(const String &System)
{
    String r;
    for (size_t i = 0; i < System.size(); ++i) {
        const char c = System[i];
        if (c == '\'') {
            // Quoted text is copied with its quotes, so a "t" inside it isn't taken for the
            // marker. Without a closing quote the rest of the picture counts as quoted.
            const size_t close = System.find('\'', i + 1);
            const size_t end = close == String::npos ? System.size() : close + 1;
            r += System.substr(i, end - i);
            // Stops on the last copied character, as the loop's own step moves past it.
            i = end - 1;
        } else if (c == 't' || c == 'T') {
            // The whole run of "t" makes one marker: "h:mm:ss tt" becomes "h:mm:ss AMPM".
            while (i + 1 < System.size() && (System[i + 1] == 't' || System[i + 1] == 'T'))
                ++i;
            r += "AMPM";
        } else {
            r += c;
        }
    }
    return r;
}

// A time picture without its seconds: each run of "s" goes with the
// separator or blanks before it.
String WithoutSeconds(const String &Picture)
{
    String r;
    for (size_t i = 0; i < Picture.size(); ++i) {
        const char c = Picture[i];
        if (c == 's' || c == 'S') {
            // Removes what led up to the seconds from the result so far: "h:mm:ss AMPM" loses ":"
            // and "ss" and becomes "h:mm AMPM", as the blank after the seconds is kept.
            while (!r.empty() && (r.back() == ':' || r.back() == ' ' || r.back() == '.'))
                r.pop_back();
            while (i + 1 < Picture.size() && (Picture[i + 1] == 's' || Picture[i + 1] == 'S'))
                ++i;
        } else {
            r += c;
        }
    }
    return r;
}
} // namespace

// Fills in the names, the long date, the time pictures, the first day of the week and the currency
// symbol. ShortDateFormat and the separators are left as the caller has them.
void ReadDateLocale(TFormatSettings &S, LCID Locale)
{
    for (int i = 0; i < 12; ++i) {
        // The system's month constants follow one another, so the first plus i names each month;
        // the days below work in the same way.
        S.LongMonthNames[size_t(i)] = LocaleString(Locale, LCTYPE(LOCALE_SMONTHNAME1 + i), S.LongMonthNames[size_t(i)]);
        S.ShortMonthNames[size_t(i)] =
            LocaleString(Locale, LCTYPE(LOCALE_SABBREVMONTHNAME1 + i), S.ShortMonthNames[size_t(i)]);
    }
    // The system numbers its days from Monday; the names here start on Sunday.
    for (int i = 0; i < 7; ++i) {
        // Monday (i = 0) goes to index 1, and Sunday (i = 6) wraps round to index 0.
        const size_t to = size_t((i + 1) % 7);
        S.LongDayNames[to] = LocaleString(Locale, LCTYPE(LOCALE_SDAYNAME1 + i), S.LongDayNames[to]);
        S.ShortDayNames[to] = LocaleString(Locale, LCTYPE(LOCALE_SABBREVDAYNAME1 + i), S.ShortDayNames[to]);
    }
    S.LongDateFormat = LocaleString(Locale, LOCALE_SLONGDATE, S.LongDateFormat);
    S.TimeAMString = LocaleString(Locale, LOCALE_S1159, S.TimeAMString);
    S.TimePMString = LocaleString(Locale, LOCALE_S2359, S.TimePMString);
    const String time = LocaleString(Locale, LOCALE_STIMEFORMAT, String());
    // An empty result leaves both time pictures as they were. The short picture is derived from
    // the long one, so the two agree on the clock and its marker.
    if (!time.empty()) {
        S.LongTimeFormat = TimePicture(time);
        S.ShortTimeFormat = WithoutSeconds(S.LongTimeFormat);
    }
    const String first = LocaleString(Locale, LOCALE_IFIRSTDAYOFWEEK, String());
    // Only a single digit from 0 to 6 is taken. The system counts 0 as Monday, as FirstDayOfWeek
    // does.
    if (first.size() == 1 && first[0] >= '0' && first[0] <= '6')
        S.FirstDayOfWeek = first[0] - '0';
    S.CurrencyString = LocaleString(Locale, LOCALE_SCURRENCY, S.CurrencyString);
}

void RefreshFormatSettings()
{
    // Replaces every field, so changes the program has made to FormatSettings are lost.
    FormatSettings = LocaleFormatSource ? LocaleFormatSource() : TFormatSettings::FromLocale();
}

// ---- Text -----------------------------------------------------------------------------

namespace {

String Digits2(int Value)
{
    String r = std::to_string(Value);
    return r.size() < 2 ? "0" + r : r;
}

// One FormatDateTime pass; Depth stops pictures that name each other.
class TDatePicture {
public:
    // Decodes the value once for all passes. Settings is held by reference and must outlive the
    // object.
    TDatePicture(TDateTime Value, const TFormatSettings &Settings) : s_(Settings)
    {
        DecodeDate(Value, year_, month_, day_);
        DecodeTime(Value, hour_, min_, sec_, msec_);
        dow_ = DayOfWeek(Value);
    }

    // Adds Format, filled in, to the result. Letters that stand for another picture call Append
    // again one level deeper, and all levels write to the same text.
    void Append(const String &Format, int Depth)
    {
        // Settings could hold a ShortDateFormat of "ddddd", which names itself; the third nested
        // level adds nothing and ends the recursion.
        if (Depth > 2)
            return;
        const size_t n = Format.size();
        size_t i = 0;
        // Length of the run of letter c, in either case, that starts at i.
        auto count = [&](char c) {
            size_t k = i;
            while (k < n && AsciiUpper(Format[k]) == c)
                ++k;
            return k - i;
        };
        while (i < n) {
            const char c = Format[i];
            const char u = AsciiUpper(c);
            if (c == '\'' || c == '"') {
                const size_t close = Format.find(c, i + 1);
                const size_t end = close == String::npos ? n : close;
                out_ += Format.substr(i + 1, end - i - 1);
                // The quotes themselves are dropped. A missing closing quote makes the rest of the
                // picture literal text.
                i = end == n ? n : end + 1;
                continue;
            }
            // On success AmPm has moved i itself. An "a" that starts no marker falls through to
            // the default case and is copied.
            if (u == 'A' && AmPm(Format, i))
                continue;
            size_t k = 0;
            switch (u) {
            case 'C':
                Append(s_.ShortDateFormat, Depth + 1);
                // A value at exactly midnight shows the date alone.
                if (hour_ || min_ || sec_ || msec_) {
                    out_ += ' ';
                    Append(s_.LongTimeFormat, Depth + 1);
                }
                i += 1;
                lastHour_ = false;
                continue;
            case 'D':
                k = count('D');
                if (k == 1)
                    out_ += std::to_string(day_);
                else if (k == 2)
                    out_ += Digits2(day_);
                else if (k == 3)
                    out_ += dow_ ? s_.ShortDayNames[size_t(dow_ - 1)] : String();
                else if (k == 4)
                    out_ += dow_ ? s_.LongDayNames[size_t(dow_ - 1)] : String();
                else if (k == 5)
                    Append(s_.ShortDateFormat, Depth + 1);
                else
                    Append(s_.LongDateFormat, Depth + 1);
                // A run is consumed up to six letters; further ones are read as a new field.
                k = std::min<size_t>(k, 6);
                lastHour_ = false;
                break;
            case 'M':
                k = count('M');
                // "m" means minutes when the last field was an hour, and months otherwise.
                // Separators and quoted text leave lastHour_ alone, so "h:mm" gives minutes, while
                // the "mm" of "yyyy-mm" gives the month.
                if (lastHour_ && k <= 2) {
                    out_ += k == 1 ? std::to_string(min_) : Digits2(min_);
                } else if (k == 1) {
                    out_ += std::to_string(month_);
                } else if (k == 2) {
                    out_ += Digits2(month_);
                } else {
                    k = std::min<size_t>(k, 4);
                    // The month is 0 for a date out of range, which has no name to show; the day
                    // names are guarded through dow_ in the same way.
                    if (month_ >= 1)
                        out_ += k == 3 ? s_.ShortMonthNames[size_t(month_ - 1)] : s_.LongMonthNames[size_t(month_ - 1)];
                }
                lastHour_ = false;
                break;
            case 'Y':
                k = count('Y');
                if (k <= 2) {
                    // Year 2005 gives "05" for one or two letters; from three letters on, the year
                    // is padded to four digits, so 987 gives "0987".
                    out_ += Digits2(year_ % 100);
                } else {
                    String y = std::to_string(year_);
                    out_ += String(y.size() < 4 ? 4 - y.size() : 0, '0') + y;
                }
                lastHour_ = false;
                break;
            case 'H': {
                k = std::min<size_t>(count('H'), 2);
                int h = hour_;
                if (TwelveHour(Format, i + k)) {
                    // Hours 0 and 12 both show as 12, and 15 shows as 3.
                    h %= 12;
                    if (h == 0)
                        h = 12;
                }
                out_ += k == 1 ? std::to_string(h) : Digits2(h);
                lastHour_ = true;
                break;
            }
            case 'N':
                k = std::min<size_t>(count('N'), 2);
                out_ += k == 1 ? std::to_string(min_) : Digits2(min_);
                lastHour_ = false;
                break;
            case 'S':
                k = std::min<size_t>(count('S'), 2);
                out_ += k == 1 ? std::to_string(sec_) : Digits2(sec_);
                lastHour_ = false;
                break;
            case 'Z': {
                k = count('Z');
                k = k >= 3 ? 3 : 1;
                String z = std::to_string(msec_);
                // "zzz" pads to three digits: 7 milliseconds give "007".
                out_ += k == 1 ? z : String(3 - z.size(), '0') + z;
                lastHour_ = false;
                break;
            }
            case 'T':
                k = std::min<size_t>(count('T'), 2);
                Append(k == 1 ? s_.ShortTimeFormat : s_.LongTimeFormat, Depth + 1);
                lastHour_ = false;
                break;
            case '/':
                // "/" and ":" in a picture stand for the separators of the settings; a literal one
                // has to be quoted.
                out_ += s_.DateSeparator;
                k = 1;
                break;
            case ':':
                out_ += s_.TimeSeparator;
                k = 1;
                break;
            default:
                out_ += c;
                k = 1;
                break;
            }
            i += k;
        }
    }

    const String &Text() const { return out_; }

private:
    static bool StartsWith(const String &Format, size_t At, const char *Word)
    {
        const size_t n = std::strlen(Word);
        if (At + n > Format.size())
            return false;
        for (size_t k = 0; k < n; ++k)
            if (AsciiUpper(Format[At + k]) != AsciiUpper(Word[k]))
                return false;
        return true;
    }

    // An hour is on the twelve-hour clock when an am/pm marker follows it
    // in the picture.
    static bool TwelveHour(const String &Format, size_t From)
    {
        // Looks through the rest of the picture, not just the next field, as the marker usually
        // stands after the minutes and seconds. Quoted text is skipped, so a marker inside it
        // doesn't count.
        for (size_t i = From; i < Format.size(); ++i) {
            if (Format[i] == '\'' || Format[i] == '"') {
                const size_t close = Format.find(Format[i], i + 1);
                if (close == String::npos)
                    return false;
                i = close;
                continue;
            }
            if (StartsWith(Format, i, "am/pm") || StartsWith(Format, i, "a/p") || StartsWith(Format, i, "ampm"))
                return true;
        }
        return false;
    }

    // The am/pm marker at At, if one stands there; I moves past it.
    bool AmPm(const String &Format, size_t &I)
    {
        const bool pm = hour_ >= 12;
        if (StartsWith(Format, I, "am/pm")) {
            // The case of the marker written: "am/pm", "AM/PM".
            const String word = pm ? Format.substr(I + 3, 2) : Format.substr(I, 2);
            out_ += word;
            I += 5;
        } else if (StartsWith(Format, I, "a/p")) {
            // Takes the letter as the picture writes it: "A/P" gives "P" in the afternoon, "a/p"
            // gives "p". Only "ampm" uses the texts of the settings.
            out_ += pm ? Format[I + 2] : Format[I];
            I += 3;
        } else if (StartsWith(Format, I, "ampm")) {
            out_ += pm ? s_.TimePMString : s_.TimeAMString;
            I += 4;
        } else {
            return false;
        }
        lastHour_ = false;
        return true;
    }

    const TFormatSettings &s_;
    int year_, month_, day_, hour_, min_, sec_, msec_, dow_;
    bool lastHour_ = false;
    String out_;
};

} // namespace

String FormatDateTime(const String &Format, TDateTime DateTime, const TFormatSettings &Settings)
{
    TDatePicture picture(DateTime, Settings);
    // An empty picture means "c": the short date, with the time unless it is midnight.
    picture.Append(Format.empty() ? String("c") : Format, 0);
    return picture.Text();
}

String DateToStr(TDateTime Date, const TFormatSettings &Settings)
{
    // Five letters stand for ShortDateFormat, just as the "tt" in TimeToStr stands for
    // LongTimeFormat.
    return FormatDateTime("ddddd", Date, Settings);
}

String TimeToStr(TDateTime Time, const TFormatSettings &Settings) { return FormatDateTime("tt", Time, Settings); }

// The first day, month or year letter in the picture decides: "yyyy-MM-dd" is doYMD, "d.M.yyyy" is
// doDMY. A picture with none of them counts as doMDY.
TDateOrder DateOrderOf(const String &DateFormat)
{
    for (char c : DateFormat) {
        switch (AsciiUpper(c)) {
        case 'D': return doDMY;
        case 'M': return doMDY;
        case 'Y': return doYMD;
        default: break;
        }
    }
    return doMDY;
}

int ExpandTwoDigitYear(int Year, const TFormatSettings &Settings)
{
    // Only 0..99 is expanded; other years are taken as written.
    if (Year < 0 || Year >= 100)
        return Year;
    int current, m, d;
    DecodeDate(Date(), current, m, d);
    const int window = Settings.TwoDigitYearCenturyWindow;
    // First year of the hundred-year window. With 2024 as the current year and a window of 50 it
    // is 1974: 80 becomes 1980, while 24 becomes 1924, lies before 1974 and moves to 2024. A
    // window of 0 puts the year in the current century.
    const int century = current - window;
    Year += (century / 100) * 100;
    if (window > 0 && Year < century)
        Year += 100;
    return Year;
}

namespace {
// Blanks, then at most four digits; false when there is no digit.
bool ScanNumber(const String &S, size_t &Pos, int &Value, int &Digits)
{
    while (Pos < S.size() && S[Pos] == ' ')
        ++Pos;
    Value = 0;
    Digits = 0;
    while (Pos < S.size() && S[Pos] >= '0' && S[Pos] <= '9') {
        // A fifth digit fails the scan, which also keeps Value far from overflowing.
        if (++Digits > 4)
            return false;
        Value = Value * 10 + (S[Pos] - '0');
        ++Pos;
    }
    return Digits > 0;
}

// Skips blanks even when no separator follows, so Pos may move on a false result.
bool ScanSeparator(const String &S, size_t &Pos, char Separator)
{
    while (Pos < S.size() && S[Pos] == ' ')
        ++Pos;
    if (Pos < S.size() && S[Pos] == Separator) {
        ++Pos;
        return true;
    }
    return false;
}
} // namespace

// Reads two or three numbers in the order of ShortDateFormat. Value is written only on success, by
// TryEncodeDate at the end, which also refuses dates such as 30 February.
bool TryStrToDate(const String &S, TDateTime &Value, const TFormatSettings &Settings)
{
    size_t pos = 0;
    int n1, n2, n3 = 0, d1, d2, d3 = 0;
    int yearDigits = 0;
    if (!ScanNumber(S, pos, n1, d1) || !ScanSeparator(S, pos, Settings.DateSeparator) ||
        !ScanNumber(S, pos, n2, d2))
        return false;
    // The third number is optional; whatever it leaves unread makes the test for the end of the
    // text fail.
    const bool three = ScanSeparator(S, pos, Settings.DateSeparator) && ScanNumber(S, pos, n3, d3);
    while (pos < S.size() && S[pos] == ' ')
        ++pos;
    if (pos != S.size())
        return false;
    int y, m, d;
    const TDateOrder order = DateOrderOf(Settings.ShortDateFormat);
    if (three) {
        switch (order) {
        case doMDY: m = n1, d = n2, y = n3, yearDigits = d3; break;
        // The digits are counted as typed, so "05" is expanded by the window, while "0005" is year
        // 5.
        case doDMY: d = n1, m = n2, y = n3, yearDigits = d3; break;
        default: y = n1, m = n2, d = n3, yearDigits = d1; break;
        }
        // A year written with one or two digits lies in the window.
        if (yearDigits <= 2)
            y = ExpandTwoDigitYear(y, Settings);
    } else {
        int dummy;
        // Without a year the current one is used. Month and day aren't needed and may share one
        // variable, as DecodeDate only writes its results.
        DecodeDate(Date(), y, dummy, dummy);
        // Two numbers are day and month for doDMY; both other orders put the month first.
        if (order == doDMY)
            d = n1, m = n2;
        else
            m = n1, d = n2;
    }
    return TryEncodeDate(y, m, d, Value);
}

TDateTime StrToDate(const String &S, const TFormatSettings &Settings)
{
    TDateTime d;
    if (!TryStrToDate(S, d, Settings))
        throw EConvertError("'" + S + "' is not a valid date");
    return d;
}

TDateTime StrToDateDef(const String &S, TDateTime Default, const TFormatSettings &Settings)
{
    TDateTime d;
    // d is read only after success, since a failed parse leaves it unset.
    return TryStrToDate(S, d, Settings) ? d : Default;
}
