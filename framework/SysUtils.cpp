#include "SysUtils.h"
#include <algorithm>
#include <vector>

// ---- Text -------------------------------------------------------------------

namespace {
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// CompareStringA's result (1, 2, 3) as <0, 0, >0. Lengths are passed, so
// embedded zero bytes take part in the comparison.
int Collate(const String &S1, const String &S2, DWORD Flags)
{
    if (S1.size() > 0x7FFFFFFF || S2.size() > 0x7FFFFFFF)
        return S1.compare(S2);
    int r = CompareStringA(LOCALE_USER_DEFAULT, Flags, S1.data(), int(S1.size()), S2.data(),
                           int(S2.size()));
    if (r == 0) // the system refused: fall back to byte order
        return Flags & NORM_IGNORECASE ? CompareText(S1, S2) : CompareStr(S1, S2);
    return r - CSTR_EQUAL;
}

String MapCase(const String &S, bool Upper)
{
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
    int r = S1.compare(S2);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CompareText(const String &S1, const String &S2)
{
    size_t n = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < n; ++i) {
        auto a = static_cast<unsigned char>(AsciiUpper(S1[i]));
        auto b = static_cast<unsigned char>(AsciiUpper(S2[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return S1.size() < S2.size() ? -1 : (S1.size() > S2.size() ? 1 : 0);
}

bool SameText(const String &S1, const String &S2)
{
    return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

int AnsiCompareStr(const String &S1, const String &S2) { return Collate(S1, S2, 0); }
int AnsiCompareText(const String &S1, const String &S2) { return Collate(S1, S2, NORM_IGNORECASE); }
bool AnsiSameText(const String &S1, const String &S2) { return AnsiCompareText(S1, S2) == 0; }

// ---- Operating system errors -------------------------------------------------

String SysErrorMessage(DWORD ErrorCode)
{
    char *buffer = nullptr;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                             nullptr, ErrorCode, 0, reinterpret_cast<char *>(&buffer), 0, nullptr);
    String text;
    if (n && buffer)
        text.assign(buffer, n);
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    if (text.empty())
        text = "System error code " + std::to_string(ErrorCode);
    return text;
}
