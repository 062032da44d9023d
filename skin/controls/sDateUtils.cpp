/*
 * Turns typed text into dates, and derives field order, display pictures and edit masks from
 * FormatSettings.ShortDateFormat. StrToDateFmt and StrToDateFmtDef go through InternalStrToDate to
 * ScanDateStr, which reads the fields by their positions in the picture and falls back to
 * ScanDate, a scan for numbers between separators. The scan helpers share the cursor Pos and move
 * it forward as they read. Nothing is stored between calls, but results depend on FormatSettings
 * and, for short or absent years, on the clock.
 */
#include "sDateUtils.h"

#include <cmath>

namespace {
char Upper(char C) { return C >= 'a' && C <= 'z' ? char(C - 'a' + 'A') : C; }

String UpperText(const String &S)
{
    String r = S;
    for (char &c : r)
        c = Upper(c);
    return r;
}

void ScanBlanks(const String &S, int &Pos)
{
    while (Pos < int(S.size()) && S[size_t(Pos)] == ' ')
        ++Pos;
}

// Blanks before Ch are consumed even when Ch is not there, so Pos may move on a false result too.
bool ScanChar(const String &S, int &Pos, char Ch)
{
    ScanBlanks(S, Pos);
    if (Pos < int(S.size()) && S[size_t(Pos)] == Ch) {
        ++Pos;
        return true;
    }
    return false;
}

// Blanks, then up to MaxLength digits (no more once the number reached 1000).
bool ScanNumber(const String &S, int MaxLength, int &Pos, int &N)
{
    ScanBlanks(S, Pos);
    N = 0;
    int digits = 0;
    // N is tested before the next digit is added, so it cannot pass 999 * 10 + 9 = 9999, whatever
    // MaxLength is.
    while (Pos < int(S.size()) && S[size_t(Pos)] >= '0' && S[size_t(Pos)] <= '9' && digits < MaxLength &&
           N < 1000) {
        N = N * 10 + (S[size_t(Pos)] - '0');
        ++Pos;
        ++digits;
    }
    return digits > 0;
}
} // namespace

bool NormalYears() { return UpperText(FormatSettings.ShortDateFormat).find("YYYY") != String::npos; }

int GetDateOrder(const String &DateFormat)
{
    for (char c : DateFormat) {
        switch (Upper(c)) {
        case 'D': return 1;
        case 'M': return 0;
        case 'Y': return 2;
        default: break;
        }
    }
    return 1;
}

String DefDateFormat(bool FourDigitYear)
{
    static const char *const four[3] = {"MM/DD/YYYY", "DD/MM/YYYY", "YYYY/MM/DD"};
    static const char *const two[3] = {"MM/DD/YY", "DD/MM/YY", "YY/MM/DD"};
    // GetDateOrder returns 0, 1 or 2, so it can index both tables unchecked.
    const int order = GetDateOrder(FormatSettings.ShortDateFormat);
    return FourDigitYear ? four[order] : two[order];
}

String DefDateMask(char BlanksChar, bool FourDigitYear)
{
    String mask;
    // With two-digit years all three fields are equally wide, so one mask serves each order.
    if (!FourDigitYear)
        mask = "!99/99/99;1;";
    else if (GetDateOrder(FormatSettings.ShortDateFormat) == 2)
        mask = "!9999/99/99;1;";
    else
        mask = "!99/99/9999;1;";
    return mask + BlanksChar;
}

int DaysPerMonth(int AYear, int AMonth) { return DaysInAMonth(AYear, AMonth); }

bool IsValidDate(int Y, int M, int D)
{
    // The month is checked before DaysPerMonth is called, which therefore gets a month of 1 to 12
    // here.
    return Y >= 1 && Y <= 9999 && M >= 1 && M <= 12 && D >= 1 && D <= DaysPerMonth(Y, M);
}

bool ValidDate(TDateTime ADate)
{
    int y, m, d;
    DecodeDate(ADate, y, m, d);
    return IsValidDate(y, m, d);
}

int CurrentYear()
{
    int y, m, d;
    DecodeDate(Now(), y, m, d);
    return y;
}

int ExpandYear(int Y)
{
    if (Y >= 100)
        return Y;
    // In 2024 b is 1964 and its century 1900: 64 gives 1964, while 30 gives 1930, which lies
    // before b and becomes 2030.
    const int b = CurrentYear() - 60;
    int r = Y + (b / 100) * 100;
    if (r < b)
        r += 100;
    return r;
}

int MonthFromName(const String &S, int MaxLen)
{
    if (S.empty() || MaxLen <= 0)
        return 0;
    // Both sides are cut to the same length, so with MaxLen 3 "March" matches "MAR" but "Ma" does
    // not.
    const String want = UpperText(S.substr(0, size_t(MaxLen)));
    for (int m = 1; m <= 12; ++m) {
        const String name = UpperText(FormatSettings.LongMonthNames[size_t(m - 1)].substr(0, size_t(MaxLen)));
        if (name == want)
            return m;
    }
    return 0;
}

void ExtractMask(const String &Format, const String &S, char Ch, int Cnt, int &I, int Blank, int Default)
{
    // Set first, so that the early returns below leave Default in I.
    I = Default;
    Ch = Upper(Ch);
    if (S.size() > Format.size() || Cnt < 1)
        return;
    const size_t l = S.size();
    const String format = UpperText(Format);
    const size_t j0 = format.find(String(size_t(Cnt), Ch));
    if (j0 == String::npos || format.size() >= 20)
        return;
    String collected;
    // The whole run of Ch is read, even beyond Cnt: Cnt 1 on "DD" takes both places. Blanks are
    // dropped, so "5 " and " 5" both give 5. An S that ends before the run collects nothing and
    // counts as blank.
    for (size_t j = j0; j < format.size() && format[j] == Ch && j < l && collected.size() < 20; ++j)
        if (S[j] != ' ')
            collected += S[j];
    if (collected.empty()) {
        I = Blank;
        return;
    }
    if (Cnt > 1) {
        I = MonthFromName(collected, 3);
        // An unknown name must differ from 0, which ScanDateStr takes as "no month-name run in the
        // picture".
        if (I == 0)
            I = -1;
        return;
    }
    int v = 0;
    I = TryStrToInt(collected, v) && v >= 0 ? v : -1;
}

bool ScanDate(const String &S, const String &DateFormat, int &Pos, int &D, int &M, int &Y)
{
    D = M = Y = 0;
    const char sep = FormatSettings.DateSeparator;
    int n1, n2, n3 = 0;
    if (!ScanNumber(S, 4, Pos, n1) || !ScanChar(S, Pos, sep) || !ScanNumber(S, 4, Pos, n2))
        return false;
    const int order = GetDateOrder(DateFormat);
    // A second separator commits the scan to three numbers: "5/12/" fails here instead of being
    // read as day and month.
    if (ScanChar(S, Pos, sep)) {
        if (!ScanNumber(S, 4, Pos, n3))
            return false;
        switch (order) {
        case 0: M = n1, D = n2, Y = n3; break;
        case 1: D = n1, M = n2, Y = n3; break;
        default: Y = n1, M = n2, D = n3; break;
        }
        Y = ExpandYear(Y);
    } else {
        Y = CurrentYear();
        // Without a year, order 2 leaves month before day, the same as order 0.
        if (order == 1)
            D = n1, M = n2;
        else
            M = n1, D = n2;
    }
    // One closing separator is accepted, as in "5/12/2024/".
    ScanChar(S, Pos, sep);
    ScanBlanks(S, Pos);
    return IsValidDate(Y, M, D) && Pos >= int(S.size());
}

bool ScanDateStr(const String &Format, const String &S, int &D, int &M, int &Y)
{
    // The month name is tried first; a picture with "MM" has no run of three and leaves 0, which
    // leads to the numeric reading.
    ExtractMask(Format, S, 'm', 3, M, -1, 0);
    if (M == 0)
        ExtractMask(Format, S, 'm', 1, M, -1, 0);
    // A picture without a day means the first of the month: "03/2024" by "MM/YYYY" is 1 March
    // 2024.
    ExtractMask(Format, S, 'd', 1, D, -1, 1);
    ExtractMask(Format, S, 'y', 1, Y, -1, CurrentYear());
    // A year left blank is this year (not the year the window gives -1).
    Y = Y == -1 ? CurrentYear() : ExpandYear(Y);
    if (M > 0 && D > 0 && IsValidDate(Y, M, D))
        return true;
    // Text that is not aligned to the picture ends up here: "5/3/2024" by "DD/MM/YYYY" has "5/" in
    // the day's place, so the positions fail and the separators decide.
    int pos = 0;
    return ScanDate(S, Format, pos, D, M, Y);
}

bool InternalStrToDate(const String &DateFormat, const String &S, TDateTime &Date)
{
    // Text of blanks and separators alone is not empty; it goes on to the scanner and fails there.
    if (S.empty()) {
        Date = NullDate;
        return true;
    }
    int d, m, y;
    if (!ScanDateStr(DateFormat, S, d, m, y))
        return false;
    return TryEncodeDate(y, m, d, Date);
}

TDateTime StrToDateFmt(const String &DateFormat, const String &S)
{
    TDateTime d;
    if (!InternalStrToDate(DateFormat, S, d))
        throw EConvertError("Invalid Date");
    return d;
}

TDateTime StrToDateFmtDef(const String &DateFormat, const String &S, TDateTime Default)
{
    TDateTime d;
    return InternalStrToDate(DateFormat, S, d) ? d : std::trunc(Default);
}

int ExtractDay(TDateTime Date)
{
    int y, m, d;
    DecodeDate(Date, y, m, d);
    return d;
}

int ExtractMonth(TDateTime Date)
{
    int y, m, d;
    DecodeDate(Date, y, m, d);
    return m;
}

int ExtractYear(TDateTime Date)
{
    int y, m, d;
    DecodeDate(Date, y, m, d);
    return y;
}

// January to March give 3/3 to 5/3, which is 1; December gives 14/3, which is 4.
int GetKvartal(TDateTime Date) { return (ExtractMonth(Date) + 2) / 3; }

TDateTime FirstDayOfCurrMonth(TDateTime Date)
{
    int y, m, d;
    DecodeDate(Date, y, m, d);
    TDateTime r = 0;
    // Date comes back unchanged, with any time of day, if the first cannot be encoded.
    return TryEncodeDate(y, m, 1, r) ? r : Date;
}

TDateTime LastDayOfPrMonth(TDateTime Date) { return FirstDayOfCurrMonth(Date) - 1; }
