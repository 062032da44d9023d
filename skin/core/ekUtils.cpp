// ekUtils: see the header.
#include "ekUtils.h"
#include <windows.h>
#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <shellapi.h>
#include "Classes.h"
#include "Forms.h"
#include "Graphics.h"
#include "TypInfo.h"

namespace {

// Handles ASCII letters only and ignores the locale; ReadIniInteger relies on it for the hex
// digits a to f.
char UpCase(char C)
{
    return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}

// Trim as the framework does it: every character up to the blank counts as space.
String TrimText(const String &S)
{
    // The casts to unsigned matter: where char is signed, a byte from 0x80 up is negative and
    // would be trimmed as if it were a blank.
    size_t b = 0, e = S.size();
    while (b < e && static_cast<unsigned char>(S[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(S[e - 1]) <= ' ')
        --e;
    return S.substr(b, e - b);
}

// Parses a plain decimal number (sign, digits, one decimal separator, exponent)
// that fills the whole text. The runtime's own parser would also take "inf",
// "nan" and hexadecimal forms, which are no numbers to a user.
bool ParseDecimal(const String &S, char DecimalSeparator, long double &Value)
{
    // The number is rebuilt in plain with a point as its separator, because strtold knows nothing
    // of the DecimalSeparator passed in.
    String plain;
    size_t i = 0, n = S.size();
    // Each takes what it reads over into plain.
    auto sign = [&] {
        if (i < n && (S[i] == '+' || S[i] == '-'))
            plain += S[i++];
    };
    auto digitRun = [&] {
        size_t count = 0;
        for (; i < n && std::isdigit(static_cast<unsigned char>(S[i])); ++count)
            plain += S[i++];
        return count;
    };
    sign();
    // Digits on both sides of the separator are added up, so "5." and ".5" are numbers but a lone
    // separator is not.
    size_t digits = digitRun();
    if (i < n && S[i] == DecimalSeparator) {
        plain += '.';
        ++i;
        digits += digitRun();
    }
    if (digits == 0)
        return false;
    if (i < n && (S[i] == 'e' || S[i] == 'E')) {
        plain += 'e';
        ++i;
        sign();
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
        if (digitRun() == 0)
            return false;
    }
    // Whatever is left over makes the text invalid, such as the second separator in "1.2.3".
    if (i != n)
        return false;
    char *end = nullptr;
    Value = std::strtold(plain.c_str(), &end);
    // A number too large for long double comes back from strtold as infinity and is refused here.
    // Value has been overwritten by then, so callers must go by the result.
    return end && *end == '\0' && std::isfinite(Value);
}

} // namespace

// ---- Numbers and conversions ----------------------------------------------

int LimitIt(int Value, int Min, int Max)
{
    // Min is tested first, so if the limits are crossed a value below Min still gives Min:
    // LimitIt(1, 5, 3) is 5.
    if (Value < Min)
        return Min;
    if (Value >= Max)
        return Max;
    return Value;
}

int CheckLimits(int Value, int Min, int Max) { return LimitIt(Value, Min, Max); }

std::uint8_t IntToByte(int Value)
{
    if (Value < 0)
        return 0;
    if (Value > 254)
        return 255;
    return static_cast<std::uint8_t>(Value);
}

int Maxi(int A, int B) { return A > B ? A : B; }
int Mini(int A, int B) { return A < B ? A : B; }
bool Between(int Value, int Min, int Max) { return Min <= Value && Value <= Max; }
// This is an ordinary call, so both A and B are evaluated whatever Condition says; neither may
// depend on the condition holding.
String iff(bool Condition, const String &A, const String &B) { return Condition ? A : B; }
int iffi(bool Condition, int A, int B) { return Condition ? A : B; }
TObject *iffo(bool Condition, TObject *A, TObject *B) { return Condition ? A : B; }

void Changei(int &A, int &B)
{
    int t = A;
    A = B;
    B = t;
}

// Adds to T2 the share T1 takes of what T2 leaves of 100. T1 = 50 and T2 = 50 give 50 * 50 / 100 +
// 50 = 75; T1 = 25 and T2 = 50 give 62.5, which rounds to 62.
int SumTrans(int T1, int T2)
{
    // Rounded to the nearest integer, halves to the even neighbour (nearbyint
    // under the default rounding mode).
    return static_cast<int>(std::nearbyint((100.0 - T2) * T1 / 100.0 + T2));
}

// modf gives the fraction the sign of Value, so 3.75 yields 75 and -1.25 yields -25; the whole
// part is dropped.
std::int64_t GetCents(long double Value)
{
    long double whole;
    long double frac = std::modf(Value, &whole);
    return static_cast<std::int64_t>(std::nearbyint(frac * 100.0L));
}

double CurRound(double Value)
{
    // The small addend lifts halves that binary storage puts just below the half: 1.005 * 100 is
    // slightly under 100.5 and would round to 1.00, but with the addend it gives 1.01.
    return std::nearbyint((Value + 0.000001) * 100.0) / 100.0;
}

// Takes a comma or a point as the decimal separator, whatever the user's settings are. Text with
// both, such as "1,234.5", becomes "1.234.5", fails to parse and gives 0, which a caller cannot
// tell from a real zero.
long double StringToFloat(const String &S)
{
    String t = TrimText(S);
    for (char &c : t)
        if (c == ',')
            c = '.';
    long double v = 0;
    return ParseDecimal(t, '.', v) ? v : 0.0L;
}

bool IsValidFloat(const String &S, long double &Value)
{
    const char dec = FormatSettings.DecimalSeparator;
    // This filter turns away blanks and words such as "inf" before the framework's parser sees the
    // text.
    for (char c : S)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != 'E' &&
            c != 'e' && c != dec)
            return false;
    double v = 0;
    // At most the first 63 characters are parsed. Value is assigned only after success, so a
    // failed call leaves the caller's number as it was.
    if (!TryStrToFloat(S.substr(0, 63), v, FormatSettings))
        return false;
    Value = v;
    return true;
}

String FormatFloatStr(const String &S, bool Thousands)
{
    // The result is built from right to left: first the tail from the separator or exponent on,
    // then the integer digits in front of it, then the sign. With a point and a comma as
    // separators, "-1234.5" starts as ".5", grows to "1,234.5" and ends as "-1,234.5".
    const char dec = FormatSettings.DecimalSeparator;
    const char sep = FormatSettings.ThousandSeparator;
    // L: the 1-based index of the last character of the integer part.
    size_t last = S.size();
    size_t decPos = S.find(dec);
    size_t expPos = UpperCase(S).find('E');
    if (decPos != String::npos)
        last = decPos;
    // The integer part ends at whichever comes first, the decimal separator or the exponent; in
    // "12E3" it is "12".
    if (expPos != String::npos && (decPos == String::npos || expPos < decPos))
        last = expPos;
    const bool signed_ = !S.empty() && (S[0] == '+' || S[0] == '-');
    // Also 1-based like last, so that the loop stops before the sign and the sign is not counted
    // as a digit of a group.
    const size_t first = signed_ ? 2 : 1;
    String result = S.substr(last);
    size_t put = 0;
    for (size_t i = last; i >= first && i > 0; --i) {
        result.insert(result.begin(), S[i - 1]);
        // The test i > first keeps a separator from being put before the leading digit: "123"
        // stays "123" and does not become ",123".
        if (Thousands && ++put % 3 == 0 && i > first)
            result.insert(result.begin(), sep);
    }
    if (signed_)
        result.insert(result.begin(), S[0]);
    return result;
}

namespace ekUtils {

std::int64_t HexToInt(const String &S)
{
    // Upper case lets the digits and the optional closing H come in either case: "1ah" loses its H
    // and gives 26. Empty text gives 0, and so does text with any other character in it.
    String t = UpperCase(S);
    if (!t.empty() && t.back() == 'H')
        t.pop_back();
    std::uint64_t v = 0;
    for (char c : t) {
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            return 0;
        v = (v << 4) | d; // more than 16 digits keep the low 64 bits
    }
    // The 64 bits are reinterpreted as signed, so sixteen F digits give -1.
    return static_cast<std::int64_t>(v);
}

String BoolToStr(bool Value) { return Value ? "True" : "False"; }

} // namespace ekUtils

// ---- Rectangles and points ------------------------------------------------

int WidthOf(const TRect &R) { return R.Right - R.Left; }
int HeightOf(const TRect &R) { return R.Bottom - R.Top; }

bool RectIsVisible(const TRect &R1, const TRect &R2)
{
    // The comparisons are strict, so rectangles that merely share an edge do not count as
    // overlapping: with R1 ending at 10, an R2 starting at 10 is not visible.
    return R2.Bottom > R1.Top && R2.Right > R1.Left && R2.Left < R1.Right && R2.Top < R1.Bottom &&
           !R2.IsEmpty();
}

// Edges count as inside, so a rectangle lies within itself. Testing two opposite corners is enough
// as long as Small has its left and top before its right and bottom.
bool RectInRect(const TRect &Big, const TRect &Small)
{
    auto inside = [&](LONG X, LONG Y) {
        return X >= Big.Left && X <= Big.Right && Y >= Big.Top && Y <= Big.Bottom;
    };
    return inside(Small.Left, Small.Top) && inside(Small.Right, Small.Bottom);
}

// Swaps the two axes, a mirroring about the diagonal: (1, 2, 11, 5), 10 wide and 3 high, becomes
// (2, 1, 5, 11), 3 wide and 10 high.
TRect RotateRect(const TRect &R) { return TRect(R.Top, R.Left, R.Bottom, R.Right); }

TPoint OffsetPoint(const TPoint &P, int DX, int DY) { return TPoint(P.X + DX, P.Y + DY); }

// ---- Records --------------------------------------------------------------

TMessage MakeMessage(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT Result)
{
    TMessage m;
    m.Msg = Msg;
    m.WParam = WParam;
    m.LParam = LParam;
    m.Result = Result;
    return m;
}

TCacheInfo MakeCacheInfo(TBitmap *Bmp, int X, int Y) { return TCacheInfo{Bmp, X, Y, true}; }

// ---- Words and strings ----------------------------------------------------

int WordCount(const String &S, const TekCharSet &Delims)
{
    // A word is counted where a non-delimiter follows a delimiter or the start, so runs of
    // delimiters and those at the ends add nothing: ",a,,b," has 2 words with a comma as
    // delimiter.
    int count = 0;
    bool inWord = false;
    for (char c : S) {
        bool delim = Delims.Contains(c);
        if (!delim && !inWord)
            ++count;
        inWord = !delim;
    }
    return count;
}

// The result is 1-based, which leaves 0 free to mean that there is no such word; an N below 1
// gives 0 as well.
int WordPosition(int N, const String &S, const TekCharSet &Delims)
{
    int count = 0;
    bool inWord = false;
    for (size_t i = 0; i < S.size(); ++i) {
        bool delim = Delims.Contains(S[i]);
        // The order of the tests matters: count goes up only at the start of a word.
        if (!delim && !inWord && ++count == N)
            return static_cast<int>(i) + 1;
        inWord = !delim;
    }
    return 0;
}

String ExtractWord(int N, const String &S, const TekCharSet &Delims)
{
    int pos = WordPosition(N, S, Delims);
    if (pos == 0)
        return String();
    // Back to a 0-based index: in "a, bc", with comma and blank as delimiters, word 2 is at
    // position 4, so b is 3 and the word is "bc".
    size_t b = static_cast<size_t>(pos - 1), e = b;
    while (e < S.size() && !Delims.Contains(S[e]))
        ++e;
    return S.substr(b, e - b);
}

int GetWordNumber(const String &W, const String &S, const TekCharSet &Delims)
{
    // Each word is extracted by a scan from the start of S, so the cost grows with the number of
    // words times the length. The comparison is case-sensitive and the first match wins.
    int n = WordCount(S, Delims);
    for (int i = 1; i <= n; ++i)
        if (ExtractWord(i, S, Delims) == W)
            return i;
    return -1;
}

bool IsWordPresent(const String &W, const String &S, const TekCharSet &Delims)
{
    return GetWordNumber(W, S, Delims) != -1;
}

String AnsiProperCase(const String &S, const TekCharSet &Delims)
{
    String r = S;
    if (r.empty())
        return r;
    // The whole text is lowered first, because the loop touches only the first character of each
    // word; without this "hELLO" would end as "HELLO" and not "Hello".
    CharLowerBuffA(r.data(), static_cast<DWORD>(r.size()));
    bool start = true;
    for (char &c : r) {
        if (Delims.Contains(c)) {
            start = true;
        } else if (start) {
            CharUpperBuffA(&c, 1);
            start = false;
        }
    }
    return r;
}

// Pos is a 1-based cursor that the caller keeps between calls; it ends at S.size() + 1 or beyond a
// closing delimiter. Unlike ExtractWord, two delimiters in a row yield an empty piece between
// them.
String ExtractSubStr(const String &S, int &Pos, const TekCharSet &Delims)
{
    if (Pos < 1)
        Pos = 1;
    size_t b = static_cast<size_t>(Pos - 1);
    if (b >= S.size()) {
        Pos = static_cast<int>(S.size()) + 1;
        return String();
    }
    size_t e = b;
    while (e < S.size() && !Delims.Contains(S[e]))
        ++e;
    String r = S.substr(b, e - b);
    // Steps over the one delimiter found. For "a,b" the first call returns "a" and sets Pos to 3,
    // the second returns "b" and sets it to 4, one past the end.
    Pos = static_cast<int>(e < S.size() ? e + 2 : e + 1);
    return r;
}

// The test for N < 1 must precede the cast, since a negative N would turn into an enormous size_t.
String MakeStr(char C, int N) { return N < 1 ? String() : String(static_cast<size_t>(N), C); }

// Pads on the left up to N characters, so AddChar('0', "7", 3) is "007"; text already that long is
// returned whole, not cut.
String AddChar(char C, const String &S, int N)
{
    if (N <= static_cast<int>(S.size()))
        return S;
    return MakeStr(C, N - static_cast<int>(S.size())) + S;
}

String AddCharR(char C, const String &S, int N)
{
    if (N <= static_cast<int>(S.size()))
        return S;
    return S + MakeStr(C, N - static_cast<int>(S.size()));
}

// Only the blank itself is removed; tabs and other control characters stay, unlike in TrimText.
String DelBSpace(const String &S)
{
    size_t b = S.find_first_not_of(' ');
    return b == String::npos ? String() : S.substr(b);
}

String DelESpace(const String &S)
{
    size_t e = S.find_last_not_of(' ');
    return e == String::npos ? String() : S.substr(0, e + 1);
}

// Strips blanks from both ends.
String DelRSpace(const String &S) { return DelBSpace(DelESpace(S)); }

String DelChars(const String &S, char C)
{
    String r;
    r.reserve(S.size());
    for (char c : S)
        if (c != C)
            r += c;
    return r;
}

String ReplaceStr(const String &S, const String &Find, const String &Repl)
{
    if (Find.empty())
        return S; // nothing to find: scanning for it would never move on
    String r;
    size_t from = 0;
    for (;;) {
        size_t p = S.find(Find, from);
        if (p == String::npos) {
            r.append(S, from, String::npos);
            return r;
        }
        r.append(S, from, p - from);
        r += Repl;
        // The search goes on behind the match in S, and the inserted text is not searched again.
        // Replacing "a" by "aa" therefore ends, turning "aab" into "aaaab".
        from = p + Find.size();
    }
}

// Also true for an empty S, whatever Chars holds.
bool IsEmptyStr(const String &S, const TekCharSet &Chars)
{
    for (char c : S)
        if (!Chars.Contains(c))
            return false;
    return true;
}

// An empty Sub is found in every text, so it gives true.
bool SubStrInclude(const String &Sub, const String &S, bool IgnoreCase)
{
    if (IgnoreCase)
        return UpperCase(S).find(UpperCase(Sub)) != String::npos;
    return S.find(Sub) != String::npos;
}

String CorrectString(const String &S)
{
    String r = S;
    for (char &c : r) {
        if (c == '\'')
            c = '`';
        else if (static_cast<unsigned char>(c) == 0xA1)
            c = 'I';
        else if (c == '\r' || c == '\n')
            c = ' ';
    }
    // Trimming comes last so that line breaks at the ends, turned into blanks by the loop, go too.
    return DelRSpace(r);
}

String OemToAnsiStr(const String &S)
{
    String r = S;
    // Source and destination are the same buffer, which the ANSI form of this call allows. It
    // works by length, so a zero byte within the text does not stop it.
    if (!r.empty())
        OemToCharBuffA(r.c_str(), r.data(), static_cast<DWORD>(r.size()));
    return r;
}

bool ekSameText(const String &A, const String &B)
{
    // The lengths are compared first, which spares most unequal pairs the two upper-case copies.
    return A.size() == B.size() && UpperCase(A) == UpperCase(B);
}

String PrintableName(const String &S)
{
    // Appended, not a conditional concatenation: GCC 12 takes that for an
    // overflow once inlined.
    String r = S.substr(0, 80);
    if (S.size() > 80)
        r += "...";
    // Line breaks and other control characters become question marks, so the name stays on one
    // line. The cast keeps bytes from 0x80 up out of the test where char is signed.
    for (char &c : r)
        if (static_cast<unsigned char>(c) < 32)
            c = '?';
    return r;
}

// ---- Ini text held in string lists ----------------------------------------

void GetIniSections(TStrings *Lines, TStrings *Sections)
{
    Sections->Clear();
    // Points to the list of the section being read, which is reached through Sections once added.
    // While it is nil, lines standing before the first header are dropped.
    TStringList *current = nullptr;
    for (int i = 0; i < Lines->Count(); ++i) {
        const String line = Lines->Strings(i);
        // A semicolon marks a comment only as the very first character; an indented one is kept as
        // a line of the section.
        if (line.empty() || line[0] == ';')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            auto list = std::make_unique<TStringList>();
            current = list.get();
            // Each header adds a list of its own, even when the name was seen before. FindSection
            // stops at the first match, so lines under a repeated header are not reached by name.
            Sections->AddObject(line.substr(1, line.size() - 2), list.release());
        } else if (current) {
            current->Add(line);
        }
    }
}

namespace {

// The list returned still belongs to Sections and must not be freed by the caller. Nil Sections,
// an unknown name and an entry whose object is not a TStrings all give nil.
TStrings *FindSection(TStrings *Sections, const String &Name)
{
    if (!Sections)
        return nullptr;
    for (int i = 0; i < Sections->Count(); ++i)
        if (ekSameText(Sections->Strings(i), Name))
            return dynamic_cast<TStrings *>(Sections->Objects(i));
    return nullptr;
}

} // namespace

void GetIniSection(const String &Name, TStrings *Sections, TStrings *Strings)
{
    // BeginUpdate must be matched by EndUpdate on both ways out, hence the catch that closes the
    // update and rethrows.
    Strings->BeginUpdate();
    try {
        // Cleared before the lookup, so an unknown section leaves Strings empty and not with its
        // old lines.
        Strings->Clear();
        if (TStrings *section = FindSection(Sections, Name))
            for (int i = 0; i < section->Count(); ++i)
                Strings->Add(section->Strings(i));
    } catch (...) {
        Strings->EndUpdate();
        throw;
    }
    Strings->EndUpdate();
}

String ReadIniString(TStrings *, TStrings *Sections, const String &Section, const String &Key,
                     const String &Default)
{
    TStrings *section = FindSection(Sections, Section);
    if (!section)
        return Default;
    for (int i = 0; i < section->Count(); ++i) {
        const String line = section->Strings(i);
        // The first equals sign splits the line, so a value may hold more of them: "a=b=c" gives
        // "b=c" for key a. Nothing is trimmed, so a blank before the sign belongs to the key. "a="
        // returns empty text and not Default.
        size_t eq = line.find('=');
        if (eq != String::npos && ekSameText(line.substr(0, eq), Key))
            return line.substr(eq + 1);
    }
    return Default;
}

int ReadIniInteger(TStrings *Lines, TStrings *Sections, const String &Section, const String &Key,
                   int Default)
{
    // With an empty default, a missing key and an empty value look alike from here on.
    const String s = ReadIniString(Lines, Sections, Section, Key, String());
    if (s.size() >= 3 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        const String digits = s.substr(2);
        // Eight hex digits fill the 32 bits of v exactly; a longer number is refused before it can
        // overflow.
        if (digits.size() > 8)
            return Default;
        std::uint32_t v = 0;
        for (char c : digits) {
            char u = UpCase(c);
            if (u >= '0' && u <= '9')
                v = v * 16 + static_cast<std::uint32_t>(u - '0');
            else if (u >= 'A' && u <= 'F')
                v = v * 16 + static_cast<std::uint32_t>(u - 'A' + 10);
            else
                return Default;
        }
        // The bits are taken over as they are, so "0xFFFFFFFF" reads as -1.
        return static_cast<int>(v);
    }
    int v = 0;
    return TryStrToInt(s, v) ? v : Default;
}

// ---- Paths, folders and files ---------------------------------------------

String NormalDir(const String &S)
{
    // Empty text stays empty; a backslash added to it would name the root of the current drive.
    if (S.empty())
        return S;
    // A single character is taken for a drive letter: "c" becomes "c:\".
    if (S.size() == 1 && S[0] != '\\' && S[0] != '/')
        return S + ":\\";
    if (S.back() == '\\')
        return S;
    if (S.back() == '/')
        return S.substr(0, S.size() - 1) + "\\";
    return S + "\\";
}

bool DirExists(const String &S)
{
    DWORD attr = GetFileAttributesA(S.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled
    // out first.
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ValidFileName(const String &S)
{
    // A backslash and a colon are let through, so a full path with its drive passes; a forward
    // slash does not.
    return !S.empty() && S.find_first_of("<>\"|*?/") == String::npos;
}

namespace {

// The long and short names of the last component of S, as the file system
// lists them; false when S does not exist.
bool FindNames(const String &S, String &Long, String &Short)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(S.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // One result is enough, and fd is already filled, so the search can be closed before its names
    // are used.
    FindClose(h);
    Long = fd.cFileName;
    Short = fd.cAlternateFileName;
    return true;
}

// Works from the last component to the first, converting the path as it stands and then cutting
// that component off. For "C:\PROGRA~1\App" it converts the whole path, then "C:\PROGRA~1", and
// puts the names found together.
String ConvertPath(const String &S, String (*Convert)(const String &))
{
    String p = S, result;
    for (size_t cut = p.rfind('\\'); cut != String::npos; cut = p.rfind('\\')) {
        // A component that does not exist yet (a new output folder typed by the
        // user) stays as typed, so the path still names the same place.
        String name = Convert(p);
        if (name.empty())
            name = p.substr(cut + 1);
        result = "\\" + name + result;
        p.erase(cut);
    }
    // What is left has no backslash, for example the drive "C:", and is kept as typed.
    return p + result;
}

} // namespace

String ShortToLongFileName(const String &S)
{
    String l, s;
    if (!FindNames(S, l, s))
        return String();
    return l.empty() ? s : l;
}

String LongToShortFileName(const String &S)
{
    String l, s;
    if (!FindNames(S, l, s))
        return String();
    // The file system reports no short name when the long one already fits the short form, so the
    // long name stands in.
    return s.empty() ? l : s;
}

String ShortToLongPath(const String &S) { return ConvertPath(S, ShortToLongFileName); }
String LongToShortPath(const String &S) { return ConvertPath(S, LongToShortFileName); }

std::int64_t GetFileSize(const String &S)
{
    DWORD n = GetFullPathNameA(S.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return -1;
    // The first call returns the length with the terminating zero, the second the length without
    // it; the resize then drops the spare character.
    String full(n, '\0');
    n = GetFullPathNameA(S.c_str(), n, full.data(), nullptr);
    full.resize(n);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(full.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool ekCreateDir(const String &S) { return CreateDirectoryA(S.c_str(), nullptr) != 0; }
bool ekRemoveDir(const String &S) { return RemoveDirectoryA(S.c_str()) != 0; }
bool ekDeleteFile(const String &S) { return DeleteFileA(S.c_str()) != 0; }

bool ekCopyFile(const String &Src, const String &Dst, bool FailIfExists)
{
    return CopyFileA(Src.c_str(), Dst.c_str(), FailIfExists) != 0;
}

// Returns 0 for success and the system's error code otherwise, the reverse of the bool functions
// above; ClearDir therefore compares with 0.
unsigned ekFileSetAttr(const String &S, unsigned Attr)
{
    return SetFileAttributesA(S.c_str(), Attr) ? 0 : GetLastError();
}

unsigned ekFileGetAttr(const String &S) { return GetFileAttributesA(S.c_str()); }

int ekFindFirst(const String &Path, int Attr, TSearchRec &F) { return FindFirst(Path, Attr, F); }
int ekFindNext(TSearchRec &F) { return FindNext(F); }
void ekFindClose(TSearchRec &F) { FindClose(F); }

void CopyFiles(const String &Mask, const String &SrcDir, const String &DstDir)
{
    if (!DirExists(DstDir))
        ForceDirectories(DstDir);
    const String dst = NormalDir(DstDir);
    TSearchRec f;
    // SrcDir is joined to the mask and the names as it stands, so it must end with a separator;
    // DstDir need not, since NormalDir adds one.
    if (ekFindFirst(SrcDir + Mask, faAnyFile, f) != 0)
        return;
    do {
        // Skipping names that start with a dot leaves out "." and "..", and with them any file
        // named that way.
        if (f.Name.empty() || f.Name[0] == '.' || (f.Attr & (faDirectory | faVolumeID)))
            continue;
        ekCopyFile(SrcDir + f.Name, dst + f.Name, false);
    } while (ekFindNext(f) == 0);
    ekFindClose(f);
}

bool ClearDir(const String &Dir, bool Delete)
{
    if (!DirExists(Dir))
        return false;
    const String dir = NormalDir(Dir);
    bool ok = true;
    TSearchRec f;
    int found = ekFindFirst(dir + "*.*", faAnyFile, f);
    // found changes as the loop runs, so this remembers whether a search was opened and has to be
    // closed.
    bool searched = found == 0;
    while (ok && found == 0) {
        // The entries "." and ".." must be skipped, or the recursion would enter the same folder
        // again or climb to its parent.
        if (!f.Name.empty() && f.Name[0] != '.' && !(f.Attr & faVolumeID)) {
            const String path = dir + f.Name;
            if (f.Attr & faDirectory) {
                // Delete is passed down, so without it the files go at every level while the
                // folders stay.
                ok = ClearDir(path, Delete);
            } else {
                // Windows refuses to delete a read-only file, so that attribute is replaced first.
                if (f.Attr & faReadOnly)
                    ok = ekFileSetAttr(path, FILE_ATTRIBUTE_ARCHIVE) == 0;
                if (ok)
                    ok = ekDeleteFile(path);
            }
        }
        if (ok)
            found = ekFindNext(f);
    }
    // Closed before the folder is removed, since an open search holds a handle on it.
    if (searched)
        ekFindClose(f);
    // The search must have ended normally, not on an error.
    const bool ended = found == ERROR_NO_MORE_FILES || found == ERROR_FILE_NOT_FOUND;
    if (ok && Delete && ended) {
        String bare = Dir;
        // Trailing separators are dropped to recognise a drive: "C:\" becomes "C:", whose root is
        // emptied but not removed.
        while (bare.size() > 1 && (bare.back() == '\\' || bare.back() == '/'))
            bare.pop_back();
        const bool drive = bare.size() == 2 && bare[1] == ':';
        if (!drive)
            ok = ekRemoveDir(bare);
    }
    return ok && ended;
}

void GetDirs(const String &Path, TStrings *List)
{
    List->Clear();
    if (!DirExists(Path))
        return;
    TSearchRec f;
    if (ekFindFirst(Path + "\\*.*", faDirectory, f) != 0)
        return;
    do {
        // The attribute is tested again because faDirectory adds folders to the ordinary files a
        // search returns and does not limit it to them.
        if (!f.Name.empty() && f.Name[0] != '.' && (f.Attr & faDirectory))
            List->Add(f.Name);
    } while (ekFindNext(f) == 0);
    ekFindClose(f);
}

// ---- The program itself ---------------------------------------------------

namespace {
String ModuleFileName()
{
    String name(MAX_PATH, '\0');
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0)
            return String();
        // A result equal to the buffer size means the path was cut, so only a smaller one is
        // accepted.
        if (n < name.size()) {
            name.resize(n);
            return name;
        }
        name.resize(name.size() * 2); // cut short: try a larger buffer
    }
}
} // namespace

String GetAppPath()
{
    String name = ModuleFileName();
    size_t cut = name.find_last_of("\\/:");
    // The separator is kept, so a file name can be appended directly.
    return cut == String::npos ? String() : name.substr(0, cut + 1);
}

String GetAppName()
{
    String name = ModuleFileName();
    // The folder goes before the extension is looked for, or a dot in a folder name could be taken
    // for it. "C:\Apps\Demo.EXE" ends as "demo".
    size_t cut = name.find_last_of("\\/:");
    if (cut != String::npos)
        name.erase(0, cut + 1);
    size_t dot = name.rfind('.');
    if (dot != String::npos)
        name.erase(dot);
    if (!name.empty())
        CharLowerBuffA(name.data(), static_cast<DWORD>(name.size()));
    return name;
}

// The caller owns the icon returned; nil means that the file is missing or no icon could be had.
TIcon *GetIconForFile(const String &S, unsigned Flags)
{
    if (!FileExists(S))
        return nullptr;
    SHFILEINFOA info;
    std::memset(&info, 0, sizeof(info));
    if (!SHGetFileInfoA(S.c_str(), 0, &info, sizeof(info), Flags | SHGFI_ICON) || !info.hIcon)
        return nullptr;
    auto icon = std::make_unique<TIcon>();
    icon->SetHandle(info.hIcon);
    if (icon->Empty())
        return nullptr;
    return icon.release();
}

// ---- Message boxes --------------------------------------------------------

TekMessageDlgProc ekMessageDlg = MessageDlg;

// The boxes in this group all go through the ekMessageDlg variable, so assigning another procedure
// to it redirects them together.
void ShowWarning(const String &S) { ekMessageDlg(S, mtWarning, {mbOK}, 0); }
void ShowError(const String &S) { ekMessageDlg(S, mtError, {mbOK}, 0); }

bool CustomRequest(const String &S)
{
    // Only an explicit Yes counts; closing the box any other way is a refusal.
    return ekMessageDlg(S, mtConfirmation, {mbYes, mbNo}, 0) == IDYES;
}

bool DeleteRequest() { return CustomRequest("Delete this item?"); }
void Alert() { ShowWarning("Alert"); }
void Alert(const String &S) { ShowWarning(S); }
void Alert(int N) { ShowWarning(std::to_string(N)); }

// ---- Published properties by name ------------------------------------------

namespace {

// The common gate of the accessors below: a nil object, an unknown name or a property of another
// kind gives nil, which they turn into a default result or into doing nothing.
const TPropInfo *PropOf(TObject *Obj, const String &Name, std::initializer_list<TTypeKind> Kinds)
{
    if (!Obj)
        return nullptr;
    const TPropInfo *p = GetPropInfo(Obj, Name);
    if (!p)
        return nullptr;
    for (TTypeKind k : Kinds)
        if (p->Kind() == k)
            return p;
    return nullptr;
}

// Sets are among these kinds, so GetIntProp and SetIntProp handle a set property as its bit mask.
constexpr std::initializer_list<TTypeKind> kOrdinal = {tkInteger, tkChar, tkEnumeration, tkSet,
                                                       tkInt64};

// The element names of a set's text form, blanks around them removed.
std::vector<String> SplitElements(const String &Text)
{
    std::vector<String> names;
    size_t from = 0;
    // The bound includes Text.size(), and the last piece sets from one past it, which ends the
    // loop. Empty pieces are dropped, so empty text gives no names.
    while (from <= Text.size()) {
        size_t comma = Text.find(',', from);
        if (comma == String::npos)
            comma = Text.size();
        String name = TrimText(Text.substr(from, comma - from));
        if (!name.empty())
            names.push_back(name);
        from = comma + 1;
    }
    return names;
}

} // namespace

bool HasProperty(TObject *Obj, const String &Name) { return Obj && GetPropInfo(Obj, Name); }

TObject *GetObjProp(TObject *Obj, const String &Name)
{
    const TPropInfo *p = PropOf(Obj, Name, {tkClass});
    return p ? p->GetObject(Obj) : nullptr;
}

void SetObjProp(TObject *Obj, const String &Name, TObject *Value)
{
    if (const TPropInfo *p = PropOf(Obj, Name, {tkClass}))
        p->SetObject(Obj, Value);
}

// Returns -1 when there is no such ordinal property, which a property may also hold as its value.
std::int64_t GetIntProp(TObject *Obj, const String &Name)
{
    const TPropInfo *p = PropOf(Obj, Name, kOrdinal);
    return p ? p->GetOrd(Obj) : -1;
}

void SetIntProp(TObject *Obj, const String &Name, std::int64_t Value)
{
    if (const TPropInfo *p = PropOf(Obj, Name, kOrdinal))
        p->SetOrd(Obj, Value);
}

bool CheckSetProp(TObject *Obj, const String &Name, const String &Element)
{
    const TPropInfo *p = PropOf(Obj, Name, {tkSet});
    if (!p || !p->EnumInfo())
        return false;
    // Bit i stands for the element with ordinal i: a value of 5 holds elements 0 and 2. Ordinals
    // from 32 up are not looked at.
    const std::uint64_t bits = static_cast<std::uint64_t>(p->GetOrd(Obj));
    for (int i = 0; i < 32; ++i)
        if ((bits >> i & 1) && GetEnumName(p->EnumInfo(), i) == Element)
            return true;
    return false;
}

void SetSetPropValue(TObject *Obj, const String &Name, const String &Element, bool Add)
{
    if (!PropOf(Obj, Name, {tkSet}))
        return;
    // The set is edited as text: read without brackets, split into names, changed and written back
    // whole.
    std::vector<String> names = SplitElements(GetSetProp(Obj, Name, false));
    // Whole element names are compared: "fsBold" is not part of "fsBoldItalic".
    auto at = std::find(names.begin(), names.end(), Element);
    if (Add) {
        // Returning when nothing would change avoids writing the property, and so avoids running
        // its setter.
        if (at != names.end())
            return;
        names.push_back(Element);
    } else {
        if (at == names.end())
            return;
        names.erase(at);
    }
    String text;
    for (const String &n : names)
        text += (text.empty() ? "" : ",") + n;
    SetSetProp(Obj, Name, text);
}

// ---- The running system ---------------------------------------------------

int GetCaptionFontSize()
{
    NONCLIENTMETRICSA ncm;
    std::memset(&ncm, 0, sizeof(ncm));
    // The system reads cbSize to learn which form of the structure it is given, so it must be set
    // before the call.
    ncm.cbSize = sizeof(ncm);
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        return 0;
    // This is the raw lfHeight, not a size in points; it is negative when it gives the character
    // height. 0 means the call failed.
    return ncm.lfCaptionFont.lfHeight;
}

bool IsNTFamilyVersion(unsigned Major, unsigned Minor)
{
    // True from version 5.1 on: 5.0 fails, while 6.0 passes by its major number alone.
    return Major > 5 || (Major == 5 && Minor >= 1);
}

bool IsNTFamily()
{
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof(info));
    // GetVersionExA fails unless the size is filled in beforehand.
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&info))
        return false;
#pragma GCC diagnostic pop
    return IsNTFamilyVersion(info.dwMajorVersion, info.dwMinorVersion);
}

// True under any user-mode debugger attached to the process, whichever program it belongs to.
bool IsIDERunning() { return IsDebuggerPresent() != 0; }

String GetSystemDir()
{
    char buffer[1024];
    UINT n = GetSystemDirectoryA(buffer, sizeof(buffer));
    // On success n leaves out the terminating zero; when the buffer is too small it is the size
    // needed, which counts as failure here.
    if (n == 0 || n >= sizeof(buffer))
        return String();
    return String(buffer, n);
}

void Delay(unsigned Ms)
{
    DWORD start = GetTickCount();
    // Unsigned subtraction stays right when the tick counter wraps to 0: from 0xFFFFFFF0 to 0x10
    // gives 32 ms.
    while (GetTickCount() - start < Ms) {
        if (Application)
            Application->ProcessMessages();
        Sleep(1); // nothing else to do: leave the processor to others
    }
}
