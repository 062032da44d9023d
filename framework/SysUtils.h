// SysUtils: text, numbers, formats, files and paths, and the operating
// system's errors.
#pragma once
#include <windows.h>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>
#include "System.h"

// Win32 maps this name to its own A/W function; here it is the framework's
// routine (DeleteFile(const String &)). Win32's remains DeleteFileA.
#undef DeleteFile

// ---- Text -------------------------------------------------------------------

// ASCII letters only.
String UpperCase(const String &S);
String LowerCase(const String &S);
// Through the system's ANSI code page (accented letters too).
String AnsiUpperCase(const String &S);
String AnsiLowerCase(const String &S);
// Ordinal comparisons, <0, 0 or >0; CompareText ignores the case of ASCII letters.
int CompareStr(const String &S1, const String &S2);
int CompareText(std::string_view S1, std::string_view S2);
bool SameText(std::string_view S1, std::string_view S2);
// The user's collation (what a sorted list shows), with or without case.
int AnsiCompareStr(const String &S1, const String &S2);
int AnsiCompareText(const String &S1, const String &S2);
bool AnsiSameText(const String &S1, const String &S2);

// A quick hash (FNV-1a) for tables and cache keys, not for security: of Size
// bytes at Data, or of Text (ASCII letters read as capitals when IgnoreCase,
// so that texts that SameText finds equal hash alike), going on from the hash
// H (HashStart for a new hash).
constexpr std::uint64_t HashStart = 14695981039346656037ull;
inline std::uint64_t HashBytes(const void *Data, std::size_t Size, std::uint64_t H = HashStart)
{
    const auto *p = static_cast<const unsigned char *>(Data);
    for (std::size_t i = 0; i < Size; ++i)
        H = (H ^ p[i]) * 1099511628211ull;
    return H;
}
inline std::uint64_t HashText(std::string_view Text, bool IgnoreCase = false, std::uint64_t H = HashStart)
{
    if (!IgnoreCase)
        return HashBytes(Text.data(), Text.size(), H);
    for (char c : Text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        H = (H ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return H;
}

// Remove blanks and control characters (anything up to ' ') at either end.
String Trim(const String &S);
String TrimLeft(const String &S);
String TrimRight(const String &S);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag>;
// Replaces the first (rfReplaceAll: every) occurrence of OldPattern;
// rfIgnoreCase matches ASCII letters without case.
String StringReplace(const String &S, const String &OldPattern, const String &NewPattern,
                     TReplaceFlags Flags);

// 1-based position of Substr in S, 0 when absent.
int Pos(const String &Substr, const String &S);
// Count characters from the 1-based Index, clipped to the text.
String Copy(const String &S, int Index, int Count);
// 1-based index of the last character of S that is one of Delimiters, or 0.
int LastDelimiter(const String &Delimiters, const String &S);

// ---- Numbers ----------------------------------------------------------------

// Separators and formats of the user's locale (FormatSettings) or chosen by
// the caller. Number conversions take them explicitly; the C library's locale
// plays no part.
struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    String ShortDateFormat = "M/d/yyyy";
    String ShortTimeFormat = "h:mm";
    // Dates and times (SysUtils_Dates.h): pictures, the am and pm markers,
    // the names of the months (January first) and of the days (Sunday
    // first), the window of two-digit years, and the first day of the week
    // (0 Monday .. 6 Sunday).
    String LongDateFormat = "dddd, mmmm d, yyyy";
    String LongTimeFormat = "h:mm:ss AMPM";
    String TimeAMString = "AM";
    String TimePMString = "PM";
    std::array<String, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<String, 12> LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
    std::array<String, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<String, 7> LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    int TwoDigitYearCenturyWindow = 50;
    int FirstDayOfWeek = 6;
    // The currency symbol.
    String CurrencyString = "$";
    // The settings of the user's locale.
    static TFormatSettings FromLocale(LCID Locale = LOCALE_USER_DEFAULT);
    // Fixed settings for data files: '.' and ','.
    static TFormatSettings Invariant() { return TFormatSettings(); }
};

// The user's settings, read when the program starts.
extern TFormatSettings FormatSettings;

// What the system's locale says about the layout of text. MiddleEast: the
// system lays out right to left (a Middle Eastern locale); only then do
// controls and menus with a right-to-left BiDiMode mirror their text. Read
// when the program starts.
struct TSysLocale {
    bool MiddleEast = false;
};
extern TSysLocale SysLocale;

String IntToStr(std::int64_t Value);
// Upper-case hexadecimal, at least Digits digits; negative 32-bit values show
// their two's complement (-1 is FFFFFFFF).
String IntToHex(int Value, int Digits);
String IntToHex(std::int64_t Value, int Digits);

// Decimal with optional sign, or hexadecimal after "$", "0x", "0X", "x" or
// "X" (a sign may come first). Leading blanks are allowed, nothing after the
// digits. Hexadecimal values up to FFFFFFFF fit an int (as two's complement).
// StrToInt raises EConvertError "'S' is not a valid integer value".
int StrToInt(const String &S);
int StrToIntDef(const String &S, int Default);
bool TryStrToInt(const String &S, int &Value);
std::int64_t StrToInt64(const String &S);
std::int64_t StrToInt64Def(const String &S, std::int64_t Default);
bool TryStrToInt64(const String &S, std::int64_t &Value);

// Optional sign, digits with one DecimalSeparator, optional exponent
// "E[+|-]digits"; blanks at either end are allowed. StrToFloat raises
// EConvertError "'S' is not a valid floating point value".
double StrToFloat(const String &S, const TFormatSettings &Settings = FormatSettings);
double StrToFloatDef(const String &S, double Default, const TFormatSettings &Settings = FormatSettings);
bool TryStrToFloat(const String &S, double &Value, const TFormatSettings &Settings = FormatSettings);
// The shortest text of up to 15 significant digits: "0.5", "1E20", "1.5E-7".
String FloatToStr(double Value, const TFormatSettings &Settings = FormatSettings);
// ffGeneral: as FloatToStr with Precision significant digits (Digits
// unused). ffExponent: "-d.ddE+xx", Precision significant digits and at least
// Digits exponent digits. ffFixed: rounded to Precision significant digits,
// then written with Digits decimals; scientific (ffGeneral) when the integer
// part has more than Precision digits. ffNumber: ffFixed with thousands
// grouping. Precision is taken within 1..18.
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };
String FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits,
                   const TFormatSettings &Settings = FormatSettings);

// Picture format: sections "positive;negative;zero", '0' (digit), '#'
// (optional digit), '.' (decimal separator), ',' (thousands grouping),
// "E+00"/"E-00" (exponent), text in quotes kept as it is.
String FormatFloat(const String &Format, double Value, const TFormatSettings &Settings = FormatSettings);

DECLARE_EXCEPTION(EMathError, Exception);
DECLARE_EXCEPTION(EInvalidOp, EMathError);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::int64_t Round(double Value);
// Towards zero.
// Both raise EInvalidOp "Invalid floating point operation" for a value that
// has no 64-bit integer (NaN, infinities, beyond about 9.2E18).
std::int64_t Trunc(double Value);

// ---- Format -------------------------------------------------------------------

// One argument of Format: an integer, a float, a text or a pointer.
class TVarRec {
public:
    enum Kind { vtInteger, vtUnsigned, vtFloat, vtString, vtPointer };
    TVarRec(int v) : kind_(vtInteger), i_(v) {}
    TVarRec(long v) : kind_(vtInteger), i_(v) {}
    TVarRec(long long v) : kind_(vtInteger), i_(v) {}
    TVarRec(unsigned v) : kind_(vtUnsigned), u_(v) {}
    TVarRec(unsigned long v) : kind_(vtUnsigned), u_(v) {}
    TVarRec(unsigned long long v) : kind_(vtUnsigned), u_(v) {}
    TVarRec(double v) : kind_(vtFloat), f_(v) {}
    TVarRec(float v) : kind_(vtFloat), f_(v) {}
    TVarRec(long double v) : kind_(vtFloat), f_(static_cast<double>(v)) {}
    TVarRec(const String &v) : kind_(vtString), s_(v) {}
    TVarRec(const char *v) : kind_(vtString), s_(v ? v : "") {}
    TVarRec(char v) : kind_(vtString), s_(1, v) {}
    TVarRec(const void *v) : kind_(vtPointer), p_(v) {}
    TVarRec(bool) = delete; // say which: an integer or a text

    Kind VType() const { return kind_; }
    std::int64_t AsInteger() const { return kind_ == vtUnsigned ? std::int64_t(u_) : i_; }
    std::uint64_t AsUnsigned() const { return kind_ == vtUnsigned ? u_ : std::uint64_t(i_); }
    double AsFloat() const { return f_; }
    const String &AsString() const { return s_; }
    const void *AsPointer() const { return p_; }

private:
    Kind kind_;
    std::int64_t i_ = 0;
    std::uint64_t u_ = 0;
    double f_ = 0;
    String s_;
    const void *p_ = nullptr;
};

// printf-like formatting over typed arguments:
//   "%" [index ":"] ["-"] [width] ["." precision] type
// with the types d (integer; precision = minimum digits), u (unsigned),
// x (upper-case hexadecimal), e (scientific, precision = significant digits,
// default 15), f (fixed, default 2 decimals), g (shortest, up to 15
// significant digits), n (fixed with thousands grouping), s (text; precision
// = maximum length), p (pointer) and "%%". Width and precision may be "*"
// (taken from the next argument). A type that does not fit its argument, or
// a missing argument, raises EConvertError
// "Format 'F' invalid or incompatible with argument".
String Format(const String &Fmt, const std::vector<TVarRec> &Args,
              const TFormatSettings &Settings = FormatSettings);
String Format(const String &Fmt, std::initializer_list<TVarRec> Args);
// Format("%d of %s", n, name): each argument becomes a TVarRec.
template <typename... A> String Format(const String &Fmt, const A &...Args)
{
    return Format(Fmt, std::vector<TVarRec>{TVarRec(Args)...});
}

// ---- Files and paths ------------------------------------------------------------

bool FileExists(const String &FileName);
bool DirectoryExists(const String &Directory);
// Creates Dir and every missing folder above it. An empty name raises
// EInOutError "Unable to create directory".
bool ForceDirectories(const String &Dir);
bool CreateDir(const String &Dir);
bool RemoveDir(const String &Dir);
bool DeleteFile(const String &FileName);
bool RenameFile(const String &OldName, const String &NewName);
String GetCurrentDir();
bool SetCurrentDir(const String &Dir);

enum : int {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
    faNormal = 0x80,
    faAnyFile = 0x3F,
};

struct TSearchRec {
    // Last write time as a packed DOS date (high word) and time (low word).
    int Time = 0;
    std::int64_t Size = 0;
    int Attr = 0;
    String Name;
    int ExcludeAttr = 0;
    HANDLE FindHandle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA FindData{};
};

// Returns 0 and fills F with the first match of Path (wildcards allowed);
// otherwise a system error code. Hidden, system and directory entries are
// found only when Attr includes faHidden, faSysFile or faDirectory.
// Every successful FindFirst needs a FindClose.
int FindFirst(const String &Path, int Attr, TSearchRec &F);
int FindNext(TSearchRec &F);
void FindClose(TSearchRec &F);

// Path parts: the delimiters are '\\', '/' and (for the drive) ':'.
String ExtractFilePath(const String &FileName); // with the trailing delimiter
String ExtractFileDir(const String &FileName);  // without it (but "C:\\" stays)
String ExtractFileName(const String &FileName);
String ExtractFileExt(const String &FileName); // with the dot
String ExtractFileDrive(const String &FileName);
String ChangeFileExt(const String &FileName, const String &Extension);
String IncludeTrailingPathDelimiter(const String &S);
String ExcludeTrailingPathDelimiter(const String &S);
String ExpandFileName(const String &FileName);
// The 8.3 form of an existing path; the path itself when there is none.
String ExtractShortPathName(const String &FileName);

// ---- The warning sound ---------------------------------------------------------

// The default warning sound of the system (MessageBeep(0)), or BeepHook when
// it is set: every refused keystroke of the program goes through here, and
// tests count them there.
void Beep();
extern std::function<void()> BeepHook;

// ---- Operating system errors -------------------------------------------------

// The system's text for an error code, without the trailing line break.
String SysErrorMessage(DWORD ErrorCode);
// Raises EOSError for GetLastError (or LastError):
// "System Error.  Code: N.\r\n<system message>".
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(DWORD LastError);

// Dates and times.
#include "SysUtils_Dates.h"
