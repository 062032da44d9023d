// SysUtils: the locale's layout of text, and text itself (case, comparison, trimming, replacing and searching).
#include "SysUtils.h"
#include <algorithm>
#include "SysUtils_Internal.h"

// ---- The locale's layout ---------------------------------------------------------

TSysLocale SysLocale = [] {
    // This runs during static initialisation, whose order across source files is not fixed, so
    // another file's static initialiser must not count on SysLocale being filled in.
    TSysLocale locale;
    locale.MiddleEast = GetSystemMetrics(SM_MIDEASTENABLED) != 0;
    return locale;
}();

// ---- Text -------------------------------------------------------------------

namespace {
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// CompareStringA's result (1, 2, 3) as <0, 0, >0. Lengths are passed, so
// embedded zero bytes take part in the comparison.
int Collate(const String &S1, const String &S2, DWORD Flags)
{
    if (S1.size() > 0x7FFFFFFF || S2.size() > 0x7FFFFFFF)
        return S1.compare(S2);
    // The lengths are cast to int here, which the size test above makes lossless.
    int r = CompareStringA(LOCALE_USER_DEFAULT, Flags, S1.data(), int(S1.size()), S2.data(),
                           int(S2.size()));
    if (r == 0) // the system refused: fall back to byte order
        return Flags & NORM_IGNORECASE ? CompareText(S1, S2) : CompareStr(S1, S2);
    // CSTR_EQUAL is 2, so the results 1, 2 and 3 become -1, 0 and 1.
    return r - CSTR_EQUAL;
}

String MapCase(const String &S, bool Upper)
{
    // The system calls convert in place and keep the length, so they work on a copy of S.
    String r = S;
    // Long texts go in pieces: the call takes a 32-bit length.
    for (size_t at = 0; at < r.size(); at += 0x40000000) {
        auto n = DWORD(std::min<size_t>(r.size() - at, 0x40000000));
        if (Upper)
            CharUpperBuffA(r.data() + at, n);
        else
            CharLowerBuffA(r.data() + at, n);
    }
    return r;
}
} // namespace

String UpperCase(const String &S)
{
    String r = S;
    std::transform(r.begin(), r.end(), r.begin(), AsciiUpper);
    return r;
}

String LowerCase(const String &S)
{
    String r = S;
    std::transform(r.begin(), r.end(), r.begin(), AsciiLower);
    return r;
}

String AnsiUpperCase(const String &S) { return MapCase(S, true); }
String AnsiLowerCase(const String &S) { return MapCase(S, false); }

int CompareStr(const String &S1, const String &S2)
{
    // compare promises only the sign of its result; it is narrowed to exactly -1, 0 or 1.
    int r = S1.compare(S2);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CompareText(std::string_view S1, std::string_view S2)
{
    size_t n = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < n; ++i) {
        // Letters are folded to capitals, which decides where the characters between 'Z' and 'a'
        // sort: '_' (95) comes after "b", read as 'B' (66). The unsigned type puts bytes above 127
        // after ASCII instead of before it.
        auto a = static_cast<unsigned char>(AsciiUpper(S1[i]));
        auto b = static_cast<unsigned char>(AsciiUpper(S2[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    // With equal common parts the shorter text comes first: "ab" before "abc".
    return S1.size() < S2.size() ? -1 : (S1.size() > S2.size() ? 1 : 0);
}

bool SameText(std::string_view S1, std::string_view S2)
{
    // Folding ASCII case never changes a length, so texts of different sizes are told apart
    // without reading them.
    return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

int AnsiCompareStr(const String &S1, const String &S2) { return Collate(S1, S2, 0); }
int AnsiCompareText(const String &S1, const String &S2) { return Collate(S1, S2, NORM_IGNORECASE); }
bool AnsiSameText(const String &S1, const String &S2) { return AnsiCompareText(S1, S2) == 0; }

String Trim(const String &S) { return TrimLeft(TrimRight(S)); }

String TrimLeft(const String &S)
{
    size_t i = 0;
    while (i < S.size() && IsBlank(S[i]))
        ++i;
    // For a text of blanks only, i equals the size, which substr accepts and answers with an empty
    // text.
    return S.substr(i);
}

String TrimRight(const String &S)
{
    size_t n = S.size();
    while (n > 0 && IsBlank(S[n - 1]))
        --n;
    return S.substr(0, n);
}

String StringReplace(const String &S, const String &OldPattern, const String &NewPattern,
                     TReplaceFlags Flags)
{
    // An empty pattern is found at every position without moving on, so rfReplaceAll would loop
    // forever.
    if (OldPattern.empty())
        return S;
    const bool ignoreCase = Flags.Contains(rfIgnoreCase);
    // The capitals serve the search only. UpperCase keeps every offset, so the pieces copied below
    // come from S with their own case.
    const String hay = ignoreCase ? UpperCase(S) : S;
    const String needle = ignoreCase ? UpperCase(OldPattern) : OldPattern;
    String r;
    size_t from = 0;
    while (true) {
        size_t at = hay.find(needle, from);
        if (at == String::npos)
            break;
        r.append(S, from, at - from);
        r += NewPattern;
        // The search goes on behind the match in the source, so inserted text is never searched
        // again: "aa" to "a" turns "aaaa" into "aa".
        from = at + needle.size();
        if (!Flags.Contains(rfReplaceAll))
            break;
    }
    r.append(S, from, String::npos);
    return r;
}

int Pos(const String &Substr, const String &S)
{
    // find would report an empty Substr at offset 0, that is, position 1.
    if (Substr.empty())
        return 0;
    size_t at = S.find(Substr);
    return at == String::npos ? 0 : static_cast<int>(at) + 1;
}

String Copy(const String &S, int Index, int Count)
{
    // Count is not shortened when Index is raised: Copy("abc", -1, 2) gives "ab".
    if (Index < 1)
        Index = 1;
    // substr throws for a start beyond the end, so that case is answered here; a Count that is too
    // large is clipped by substr itself.
    if (Count <= 0 || static_cast<size_t>(Index) > S.size())
        return String();
    return S.substr(static_cast<size_t>(Index - 1), static_cast<size_t>(Count));
}

int LastDelimiter(const String &Delimiters, const String &S)
{
    size_t at = S.find_last_of(Delimiters);
    return at == String::npos ? 0 : static_cast<int>(at) + 1;
}

// ---- The warning sound ---------------------------------------------------------

std::function<void()> BeepHook;

void Beep()
{
    if (BeepHook)
        BeepHook();
    else
        MessageBeep(0);
}
