// SysUtils: numbers and text (the locale's format settings, integers and
// floats read and written, FormatFloat pictures, rounding, and Format).
#include "SysUtils.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include "SysUtils_Internal.h"

// ---- Numbers ----------------------------------------------------------------

namespace {
// Turns integers and floats into text and back, with the separators of a TFormatSettings. Integers
// are read by ParseInteger and then SignedValue, floats through a checked copy in C form; the Try
// functions report failure as false, and the raising and Def forms build on them. Floats are
// written by taking digits from std::to_chars and rearranging them, so the C locale plays no part.
// FormatFloat takes a picture apart into a Picture before applying it, while Format walks its text
// once and shares the same float writers. FormatSettings, filled at program start, supplies the
// locale where the caller names none.
char LocaleChar(LCID Locale, LCTYPE Type, char Default)
{
    char buf[8] = {};
    if (GetLocaleInfoA(Locale, Type, buf, sizeof buf) > 1 && buf[1] == '\0')
        return buf[0];
    // A separator of several characters (or none) cannot be one char: keep
    // the default, except that an empty thousands separator means none.
    return Default;
}

} // namespace

String LocaleString(LCID Locale, LCTYPE Type, const String &Default)
{
    // The first call asks for the size, terminator included, so 1 means an empty text and 0 a
    // failure; both give Default.
    int n = GetLocaleInfoA(Locale, Type, nullptr, 0);
    if (n <= 1)
        return Default;
    String r(static_cast<size_t>(n), '\0');
    n = GetLocaleInfoA(Locale, Type, r.data(), n);
    if (n <= 1)
        return Default;
    // Drops the terminator, which the API counted and wrote into the string.
    r.resize(static_cast<size_t>(n - 1));
    return r;
}

TFormatSettings TFormatSettings::FromLocale(LCID Locale)
{
    // Starts from the defaults of TFormatSettings, which stay in place for each text the locale
    // cannot supply.
    TFormatSettings s;
    s.DecimalSeparator = LocaleChar(Locale, LOCALE_SDECIMAL, '.');
    s.ThousandSeparator = LocaleChar(Locale, LOCALE_STHOUSAND, ',');
    s.DateSeparator = LocaleChar(Locale, LOCALE_SDATE, '/');
    s.TimeSeparator = LocaleChar(Locale, LOCALE_STIME, ':');
    s.ShortDateFormat = LocaleString(Locale, LOCALE_SSHORTDATE, s.ShortDateFormat);
    s.ShortTimeFormat = LocaleString(Locale, LOCALE_STIMEFORMAT, s.ShortTimeFormat);
    ReadDateLocale(s, Locale);
    return s;
}

// Initialised before main runs; it is a plain global that later reads see as it stands at that
// moment.
TFormatSettings FormatSettings = TFormatSettings::FromLocale();

String IntToStr(std::int64_t Value) { return std::to_string(Value); }

namespace {
// Upper-case hexadecimal, padded with zeros to Digits (at most 32) and never cut: 255 with 4
// digits gives "00FF", with 1 digit "FF".
String Hex(std::uint64_t Value, int Digits)
{
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, Value, 16);
    String r(buf, res.ptr);
    for (char &c : r)
        c = AsciiUpper(c);
    if (Digits > 32)
        Digits = 32;
    if (static_cast<int>(r.size()) < Digits)
        r.insert(0, static_cast<size_t>(Digits) - r.size(), '0');
    return r;
}

// Parses S as StrToInt64 describes: the sign, whether it was hexadecimal and
// the magnitude (at most 2^64 - 1).
bool ParseInteger(const String &S, bool &Negative, bool &Hex, std::uint64_t &Magnitude)
{
    size_t i = 0, n = S.size();
    // Only leading spaces are skipped; a trailing one makes the conversion fail below.
    while (i < n && S[i] == ' ')
        ++i;
    Negative = false;
    // The sign comes before the hexadecimal prefix, so "-$10" is read as negative, hexadecimal,
    // 16.
    if (i < n && (S[i] == '+' || S[i] == '-')) {
        Negative = S[i] == '-';
        ++i;
    }
    Hex = false;
    if (i < n && (S[i] == '$' || S[i] == 'x' || S[i] == 'X')) {
        Hex = true;
        ++i;
    } else if (i + 1 < n && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
        Hex = true;
        i += 2;
    }
    // Refuses an empty text, a lone sign and a prefix without digits.
    if (i >= n)
        return false;
    std::uint64_t v = 0;
    // Most numbers are a few decimal digits: read at once, without the
    // general conversion.
    if (!Hex && n - i <= 18) {
        // Eighteen decimal digits stay below 10^18 and cannot overflow 64 bits, so this loop needs
        // no range check. If it stops at another character, v is reset and the general conversion
        // decides.
        size_t j = i;
        while (j < n && S[j] >= '0' && S[j] <= '9')
            v = v * 10 + std::uint64_t(S[j++] - '0');
        if (j == n) {
            Magnitude = v;
            return true;
        }
        v = 0;
    }
    auto res = std::from_chars(S.data() + i, S.data() + n, v, Hex ? 16 : 10);
    // Overflow past 64 bits and characters left over both fail. A second sign fails too, because
    // from_chars takes no sign for an unsigned type.
    if (res.ec != std::errc() || res.ptr != S.data() + n)
        return false;
    Magnitude = v;
    return true;
}

// Applies the sign within Bits bits: decimal values must fit the signed
// range; hexadecimal ones may use every bit (two's complement).
bool SignedValue(bool Negative, bool Hex, std::uint64_t Magnitude, int Bits, std::int64_t &Value)
{
    const std::uint64_t top = std::uint64_t(1) << (Bits - 1); // 2^(Bits-1)
    const std::uint64_t all = Bits == 64 ? ~std::uint64_t(0) : (top << 1) - 1;
    // For 32 bits top is 2^31, so decimal 2147483648 is refused while -2147483648 is accepted;
    // hexadecimal may go up to $FFFFFFFF.
    const std::uint64_t limit = Hex ? all : (Negative ? top : top - 1);
    if (Magnitude > limit)
        return false;
    // Negation is done in unsigned arithmetic, where wrapping is defined, so the lowest value
    // needs no special case.
    std::uint64_t u = Negative ? (0 - Magnitude) & all : Magnitude;
    // Sign-extend from Bits bits.
    if (Bits < 64 && (u & top))
        u |= ~all;
    Value = static_cast<std::int64_t>(u);
    return true;
}
} // namespace

// Going through uint32_t keeps a negative int at 8 digits: -1 gives "FFFFFFFF", where a direct
// widening to 64 bits would give 16.
String IntToHex(int Value, int Digits) { return Hex(static_cast<std::uint32_t>(Value), Digits); }
String IntToHex(std::int64_t Value, int Digits) { return Hex(static_cast<std::uint64_t>(Value), Digits); }

bool TryStrToInt(const String &S, int &Value)
{
    bool negative, hex;
    std::uint64_t m;
    std::int64_t v;
    // Value is written only on success, so a caller's variable keeps its content when the text is
    // refused.
    if (!ParseInteger(S, negative, hex, m) || !SignedValue(negative, hex, m, 32, v))
        return false;
    Value = static_cast<int>(v);
    return true;
}

int StrToInt(const String &S)
{
    int v;
    if (!TryStrToInt(S, v))
        throw EConvertError("'" + S + "' is not a valid integer value");
    return v;
}

int StrToIntDef(const String &S, int Default)
{
    int v;
    return TryStrToInt(S, v) ? v : Default;
}

bool TryStrToInt64(const String &S, std::int64_t &Value)
{
    bool negative, hex;
    std::uint64_t m;
    return ParseInteger(S, negative, hex, m) && SignedValue(negative, hex, m, 64, Value);
}

std::int64_t StrToInt64(const String &S)
{
    std::int64_t v;
    if (!TryStrToInt64(S, v))
        throw EConvertError("'" + S + "' is not a valid integer value");
    return v;
}

std::int64_t StrToInt64Def(const String &S, std::int64_t Default)
{
    std::int64_t v;
    return TryStrToInt64(S, v) ? v : Default;
}

bool TryStrToFloat(const String &S, double &Value, const TFormatSettings &Settings)
{
    const String t = Trim(S);
    // Rebuild the number in the C form ('.' as separator) after checking it
    // has the expected shape, so the conversion neither depends on the C
    // locale nor accepts forms the user never typed ("inf", hexadecimal).
    String c;
    size_t i = 0, n = t.size();
    // A leading plus is accepted but not copied, since from_chars rejects it.
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-')
            c += '-';
        ++i;
    }
    size_t digits = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9') {
        c += t[i++];
        ++digits;
    }
    // Only the separator of Settings is recognised: with ',' set, "1,5" is read as 1.5 and "1.5"
    // is refused. Thousand separators are not accepted.
    if (i < n && t[i] == Settings.DecimalSeparator) {
        c += '.';
        ++i;
        while (i < n && t[i] >= '0' && t[i] <= '9') {
            c += t[i++];
            ++digits;
        }
    }
    // Digits on one side of the separator are enough, so "5." and ".5" pass, while a lone
    // separator or sign does not.
    if (digits == 0)
        return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            c += t[i++];
        size_t expDigits = 0;
        while (i < n && t[i] >= '0' && t[i] <= '9') {
            c += t[i++];
            ++expDigits;
        }
        // An exponent mark must be followed by a digit: "1e" and "1e+" are refused.
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    double v = 0;
    auto res = std::from_chars(c.data(), c.data() + c.size(), v);
    if (res.ptr != c.data() + c.size())
        return false;
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a value.
        bool tiny = c.find("e-") != String::npos;
        if (!tiny)
            return false;
        v = c[0] == '-' ? -0.0 : 0.0;
    } else if (res.ec != std::errc()) {
        return false;
    }
    Value = v;
    return true;
}

double StrToFloat(const String &S, const TFormatSettings &Settings)
{
    double v;
    if (!TryStrToFloat(S, v, Settings))
        throw EConvertError("'" + S + "' is not a valid floating point value");
    return v;
}

double StrToFloatDef(const String &S, double Default, const TFormatSettings &Settings)
{
    double v;
    return TryStrToFloat(S, v, Settings) ? v : Default;
}

namespace {
// The decimal digits of |Value| rounded to Precision significant digits
// (trailing zeros removed) and the decimal exponent of the first digit.
void SignificantDigits(double Value, int Precision, String &Digits, int &Exponent)
{
    char buf[64];
    Precision = std::clamp(Precision, 1, 18);
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::scientific,
                             Precision - 1);
    String s(buf, res.ptr); // d.ddde+XX
    size_t e = s.find('e');
    Exponent = std::atoi(s.c_str() + e + 1);
    Digits.clear();
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            Digits += s[i];
    while (Digits.size() > 1 && Digits.back() == '0')
        Digits.pop_back();
}

String SpecialFloat(double Value)
{
    if (std::isnan(Value))
        return "NAN";
    return Value < 0 ? "-INF" : "INF";
}

// Shortest text of up to Precision significant digits; scientific when the
// exponent is at least Precision or below -4.
String GeneralFloat(double Value, int Precision, const TFormatSettings &Settings)
{
    if (!std::isfinite(Value))
        return SpecialFloat(Value);
    // Zero has no meaningful exponent; answering here also writes a negative zero without its
    // sign.
    if (Value == 0)
        return "0";
    String digits;
    int exp;
    SignificantDigits(Value, Precision, digits, exp);
    String r = Value < 0 ? "-" : "";
    // With Precision 15, 1e15 has exponent 15 and is written "1E15", while 1e14 is still written
    // out in full.
    if (exp >= Precision || exp < -4) {
        r += digits[0];
        if (digits.size() > 1) {
            r += Settings.DecimalSeparator;
            r += digits.substr(1);
        }
        r += 'E';
        r += std::to_string(exp);
        return r;
    }
    if (exp < 0) {
        r += '0';
        r += Settings.DecimalSeparator;
        // 0.00012 has digits "12" and exponent -4: three zeros after the separator, then the
        // digits.
        r.append(static_cast<size_t>(-exp - 1), '0');
        r += digits;
        return r;
    }
    size_t intDigits = static_cast<size_t>(exp) + 1;
    // Puts back the trailing zeros SignificantDigits removed: 100 arrives as "1" with exponent 2,
    // so intDigits is 3 and two zeros follow.
    if (digits.size() <= intDigits) {
        r += digits;
        r.append(intDigits - digits.size(), '0');
    } else {
        r += digits.substr(0, intDigits);
        r += Settings.DecimalSeparator;
        r += digits.substr(intDigits);
    }
    return r;
}

// |Value| with exactly Decimals decimals in C form ("1234.50"). A value
// that lies exactly halfway between two such texts (2.5, 0.125) takes the
// even one, as printf does, or with TiesAway the one away from zero, as
// people round (the pictures of FormatFloat).
String FixedDigits(double Value, int Decimals, bool TiesAway = false)
{
    Decimals = std::clamp(Decimals, 0, 18);
    const double magnitude = std::fabs(Value);
    // The largest double has 309 integer digits; with the point and 18 decimals that makes 328
    // characters, and 368 for the longer expansion in exact.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, Decimals);
    String r(buf, res.ptr);
    if (!TiesAway || !std::isfinite(magnitude))
        return r;
    // The digits past the last one kept: a tie is a 5 and nothing after it
    // (a double's expansion shows any other digit well within 40 places).
    char exact[460];
    auto ex = std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::fixed, Decimals + 40);
    const String e(exact, ex.ptr);
    const size_t point = e.find('.');
    if (point == String::npos)
        return r;
    const String rest = e.substr(point + 1 + size_t(Decimals));
    // Anything but an exact tie was already rounded correctly by to_chars. 1.005 is no tie, for
    // example, because the nearest double differs slightly from it.
    if (rest.empty() || rest[0] != '5' || rest.find_first_not_of('0', 1) != String::npos)
        return r;
    // Rounded down to the even neighbour: one more in the last place.
    String up = e.substr(0, point + (Decimals > 0 ? 1 + size_t(Decimals) : 0));
    int i = static_cast<int>(up.size()) - 1;
    for (; i >= 0; --i) {
        if (up[size_t(i)] == '.')
            continue;
        // A nine becomes zero and the carry moves left, stepping over the point.
        if (up[size_t(i)] == '9') {
            up[size_t(i)] = '0';
            continue;
        }
        ++up[size_t(i)];
        break;
    }
    // The carry ran past the first digit, as when 99.5 leaves "00": the new leading 1 makes it
    // "100".
    if (i < 0)
        up.insert(0, 1, '1');
    return up;
}

String GroupThousands(const String &IntDigits, char Separator)
{
    String r;
    size_t n = IntDigits.size();
    for (size_t i = 0; i < n; ++i) {
        // A separator goes before a digit when a multiple of three digits remains: in "1234567"
        // that is at i = 1 and i = 4, giving 1,234,567. The test on i keeps "123" from starting
        // with one.
        if (i > 0 && (n - i) % 3 == 0)
            r += Separator;
        r += IntDigits[i];
    }
    return r;
}

// Fixed text with the chosen separators; Thousands groups the integer part;
// TiesAway as FixedDigits has it.
String FixedFloat(double Value, int Decimals, bool Thousands, const TFormatSettings &Settings, bool TiesAway = false)
{
    if (!std::isfinite(Value))
        return SpecialFloat(Value);
    String c = FixedDigits(Value, Decimals, TiesAway);
    size_t dot = c.find('.');
    String intPart = c.substr(0, dot);
    String frac = dot == String::npos ? String() : c.substr(dot + 1);
    // Looks at the rounded text, not at Value, so that -0.001 with two decimals is written "0.00"
    // and not "-0.00".
    bool zero = c.find_first_not_of("0.") == String::npos;
    String r = (Value < 0 && !zero) ? "-" : "";
    r += Thousands ? GroupThousands(intPart, Settings.ThousandSeparator) : intPart;
    if (!frac.empty()) {
        r += Settings.DecimalSeparator;
        r += frac;
    }
    return r;
}

// "-d.dddE+ddd": Precision significant digits, at least three exponent digits.
String ScientificFloat(double Value, int Precision, const TFormatSettings &Settings)
{
    if (!std::isfinite(Value))
        return SpecialFloat(Value);
    Precision = std::clamp(Precision, 1, 18);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::scientific,
                             Precision - 1);
    String s(buf, res.ptr);
    size_t e = s.find('e');
    int exp = std::atoi(s.c_str() + e + 1);
    String mantissa = s.substr(0, e);
    for (char &ch : mantissa)
        if (ch == '.')
            ch = Settings.DecimalSeparator;
    String expText = std::to_string(exp < 0 ? -exp : exp);
    if (expText.size() < 3)
        expText.insert(0, 3 - expText.size(), '0');
    return String(Value < 0 ? "-" : "") + mantissa + "E" + (exp < 0 ? "-" : "+") + expText;
}
} // namespace

String FloatToStr(double Value, const TFormatSettings &Settings)
{
    // Fifteen significant digits survive a round trip from text to double and back, and they hide
    // binary noise: 0.1 + 0.2 is written "0.3".
    return GeneralFloat(Value, 15, Settings);
}

String FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits, const TFormatSettings &Settings)
{
    Precision = std::clamp(Precision, 1, 18);
    Digits = std::clamp(Digits, 0, 18);
    switch (Format) {
    case ffExponent: {
        String r = ScientificFloat(Value, Precision, Settings);
        // At least Digits exponent digits (ScientificFloat writes three).
        const size_t e = r.find('E');
        // INF and NAN hold no 'E' and leave here unchanged.
        if (e == String::npos || e + 2 > r.size())
            return r;
        String exp = r.substr(e + 2);
        // Strips leading zeros from the three exponent digits down to Digits, but leaves at least
        // one: "1.23E+003" with Digits 2 becomes "1.23E+03". A digit other than zero is never
        // removed.
        while (exp.size() > static_cast<size_t>(std::max(Digits, 1)) && exp[0] == '0')
            exp.erase(0, 1);
        return r.substr(0, e + 2) + exp;
    }
    case ffFixed:
    case ffNumber: {
        if (!std::isfinite(Value))
            return SpecialFloat(Value);
        // Rounded to Precision significant digits first; a number whose
        // integer part needs more digits is written in the general form.
        if (Value != 0) {
            String digits;
            int exp;
            SignificantDigits(Value, Precision, digits, exp);
            // The exponent is one less than the number of integer digits, so 1234.5 with Precision
            // 3 does not fit and comes out as "1.23E3".
            if (exp >= Precision)
                return GeneralFloat(Value, Precision, Settings);
            // Writes the rounded digits as a C number and reads them back: 1234.56 with Precision
            // 5 becomes "1.2346e3", then 1234.6, which two decimals show as "1234.60". A single
            // digit gets a "0" after the point.
            const String c = digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : String("0")) +
                             "e" + std::to_string(exp);
            double rounded = 0;
            std::from_chars(c.data(), c.data() + c.size(), rounded);
            Value = Value < 0 ? -rounded : rounded;
        }
        return FixedFloat(Value, Digits, Format == ffNumber, Settings, true);
    }
    case ffGeneral:
    default: return GeneralFloat(Value, Precision, Settings);
    }
}

namespace {
// One section of a FormatFloat picture, taken apart.
struct Picture {
    String prefix, suffix;  // literal text before and after the number
    int intDigits = 0;      // '0' and '#' before the decimal point
    int intZeros = 0;       // '0' before the decimal point
    int fracZeros = 0;      // '0' after it
    int fracHashes = 0;     // '#' after it
    // Has no effect when inserts holds text, which then does the grouping instead.
    bool thousands = false; // ',' among the integer placeholders
    bool scientific = false;
    bool expPlus = false;   // "E+": the sign also for positive exponents
    // The least number of exponent digits, counted from the zeros after the exponent sign.
    int expDigits = 0;
    char expChar = 'E';
    // Text between the integer placeholders ("### ### ##0"): each with the
    // number of placeholders before it.
    std::vector<std::pair<int, String>> inserts;
};

// Scans the section once, moving from before the number through its integer and fraction parts to
// after it. A character's meaning depends on that state: a '0' is a placeholder until the number
// has ended and plain text from then on.
Picture ParsePicture(const String &Section)
{
    Picture p;
    bool inNumber = false, afterNumber = false, afterPoint = false;
    // Literal text met inside the integer placeholders: it lies between
    // them when another placeholder follows, else it is the suffix.
    String pending;
    size_t i = 0, n = Section.size();
    // Text before the number is prefix, text after it suffix. Text among integer placeholders
    // waits in pending, since only what follows decides; text in the fraction ends the number at
    // once.
    auto literal = [&](char c) {
        if (afterNumber)
            p.suffix += c;
        else if (inNumber && !afterPoint)
            pending += c;
        else if (inNumber) {
            afterNumber = true;
            inNumber = false;
            p.suffix += c;
        } else {
            p.prefix += c;
        }
    };
    // Pending text was met before anything already in the suffix, so it goes to the front. For "0
    // kg" the whole " kg" waits in pending until the scan ends.
    auto endNumber = [&] {
        p.suffix.insert(0, pending);
        pending.clear();
    };
    while (i < n) {
        char c = Section[i];
        if (c == '"' || c == '\'') {
            size_t close = Section.find(c, i + 1);
            // An unclosed quote runs to the end of the section.
            if (close == String::npos)
                close = n;
            for (size_t k = i + 1; k < close; ++k)
                literal(Section[k]);
            i = close + 1;
            continue;
        }
        if (!afterNumber && (c == '0' || c == '#' || c == '.' || c == ',')) {
            if (!pending.empty()) {
                // In "0 .0" the blank is pending when the point arrives: the number ends there,
                // and " .0" becomes the suffix as plain text.
                if (afterPoint || c == '.' || c == ',') {
                    // Only text between integer digits is kept there.
                    endNumber();
                    afterNumber = true;
                    inNumber = false;
                    literal(c);
                    ++i;
                    continue;
                }
                // For "### ### ##0" this stores a blank after 3 and another after 6 placeholders,
                // with intDigits ending at 9.
                p.inserts.emplace_back(p.intDigits, pending);
                pending.clear();
            }
            inNumber = true;
            if (c == '.')
                afterPoint = true;
            else if (c == ',')
                p.thousands = p.thousands || !afterPoint;
            else if (afterPoint)
                (c == '0' ? p.fracZeros : p.fracHashes)++;
            else {
                ++p.intDigits;
                if (c == '0')
                    ++p.intZeros;
            }
            ++i;
            continue;
        }
        // An 'E' counts as an exponent only inside a number and with a sign right after it;
        // otherwise it is copied as text.
        if (inNumber && !p.scientific && (c == 'E' || c == 'e') && i + 1 < n &&
            (Section[i + 1] == '+' || Section[i + 1] == '-')) {
            endNumber();
            p.scientific = true;
            p.expChar = c;
            p.expPlus = Section[i + 1] == '+';
            i += 2;
            while (i < n && Section[i] == '0') {
                ++p.expDigits;
                ++i;
            }
            afterNumber = true;
            inNumber = false;
            continue;
        }
        literal(c);
        ++i;
    }
    endNumber();
    return p;
}

// The integer digits with the picture's text between them: each piece of
// text stands where as many digits follow it as placeholders follow it in
// the picture, and only once a digit stands before it.
String InsertBetweenDigits(const String &Digits, const Picture &p)
{
    // For "### ### ##0" the blanks belong where 6 and 3 digits remain. 1234567 gets both, giving
    // "1 234 567", while 123456 gets only the second, because at k = 0 no digit stands before the
    // first.
    String r;
    const int length = static_cast<int>(Digits.size());
    for (int k = 0; k <= length; ++k) {
        const int right = length - k; // digits from here to the end
        if (k > 0)
            for (const auto &[before, text] : p.inserts)
                if (p.intDigits - before == right)
                    r += text;
        if (k < length)
            r += Digits[size_t(k)];
    }
    return r;
}

// WithSign is false when the picture's own section already expresses the sign, and the caller then
// passes a value that is not negative. A minus sign goes in front of the prefix.
String ApplyPicture(const Picture &p, double Value, bool WithSign, const TFormatSettings &Settings)
{
    const int maxFrac = p.fracZeros + p.fracHashes;
    String number;
    if (p.scientific) {
        int exp = 0;
        String digits;
        // "0.00E+00" asks for 1 + 2 significant digits, so 12345 becomes "1.23E+04". Zero skips
        // SignificantDigits and takes exponent 0.
        if (Value != 0)
            SignificantDigits(Value, 1 + maxFrac, digits, exp);
        else
            digits = "0";
        String frac = digits.substr(1);
        // SignificantDigits dropped trailing zeros; the ones the picture demands with '0' are put
        // back, those under '#' stay away.
        frac.resize(std::max<size_t>(frac.size(), static_cast<size_t>(p.fracZeros)), '0');
        number = digits.substr(0, 1);
        if (!frac.empty()) {
            number += Settings.DecimalSeparator;
            number += frac;
        }
        String expText = std::to_string(exp < 0 ? -exp : exp);
        if (static_cast<int>(expText.size()) < p.expDigits)
            expText.insert(0, static_cast<size_t>(p.expDigits) - expText.size(), '0');
        number += p.expChar;
        if (exp < 0)
            number += '-';
        else if (p.expPlus)
            number += '+';
        number += expText;
    } else {
        String c = FixedDigits(Value, maxFrac, true);
        size_t dot = c.find('.');
        String intPart = c.substr(0, dot);
        String frac = dot == String::npos ? String() : c.substr(dot + 1);
        // Removes trailing zeros that only a '#' stands for: 1.5 in "0.0##" is first "1.500", then
        // "1.5", and the first decimal remains even when it is zero.
        while (static_cast<int>(frac.size()) > p.fracZeros && !frac.empty() && frac.back() == '0')
            frac.pop_back();
        // Leading zeros beyond the picture's '0' count go ('#' is optional).
        size_t lead = intPart.find_first_not_of('0');
        // FixedDigits writes a zero before the point for values below 1; it goes too, so 0.5 in
        // "#.##" gives ".5". The '0' placeholders then pad: 7 in "000" gives "007".
        intPart = lead == String::npos ? String() : intPart.substr(lead);
        if (static_cast<int>(intPart.size()) < p.intZeros)
            intPart.insert(0, static_cast<size_t>(p.intZeros) - intPart.size(), '0');
        if (!p.inserts.empty())
            number = InsertBetweenDigits(intPart, p);
        else
            number = p.thousands ? GroupThousands(intPart, Settings.ThousandSeparator) : intPart;
        if (!frac.empty()) {
            number += Settings.DecimalSeparator;
            number += frac;
        }
    }
    // Judges the digits as written, so a negative value that the picture rounds to zero carries no
    // minus sign.
    bool zero = number.find_first_of("123456789") == String::npos;
    String sign = (WithSign && Value < 0 && !zero) ? "-" : "";
    return sign + p.prefix + number + p.suffix;
}
} // namespace

// Sections stand for positive, negative and zero values in that order, and an empty or absent one
// falls back to the first. With "0.00;(0.00)" -5 gives "(5.00)"; with "0;;none" it gives "-5" and
// 0 gives "none".
String FormatFloat(const String &Format, double Value, const TFormatSettings &Settings)
{
    if (!std::isfinite(Value))
        return SpecialFloat(Value);
    // Split into sections at ';' outside quotes.
    std::vector<String> sections(1);
    char quote = 0;
    for (char c : Format) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        // Quotes stay in the section text, because ParsePicture needs them to tell text from
        // placeholders.
        sections.back() += c;
    }
    if (sections[0].empty() && sections.size() == 1)
        return FloatToStr(Value, Settings);
    if (Value == 0 && sections.size() >= 3 && !sections[2].empty())
        return ApplyPicture(ParsePicture(sections[2]), Value, false, Settings);
    // The section shows the sign in its own way, so the value is passed as positive and without a
    // sign.
    if (Value < 0 && sections.size() >= 2 && !sections[1].empty())
        return ApplyPicture(ParsePicture(sections[1]), -Value, false, Settings);
    return ApplyPicture(ParsePicture(sections[0]), Value, true, Settings);
}

// Cuts toward zero: 1.7 gives 1 and -1.7 gives -1. The range test is written as a negation because
// NaN fails every comparison and so raises too.
std::int64_t Trunc(double Value)
{
    // 2^63 is the first double beyond the range.
    if (!(Value > -9223372036854775808.0 - 1024 && Value < 9223372036854775808.0))
        throw EInvalidOp("Invalid floating point operation");
    if (Value <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(Value);
}

// Rounds to the nearest integer and a tie to the even one: 2.5 gives 2, 3.5 gives 4, and -2.5 has
// the odd floor -3 and so gives -2. The range check is left to Trunc.
std::int64_t Round(double Value)
{
    if (!std::isfinite(Value))
        throw EInvalidOp("Invalid floating point operation");
    double lower = std::floor(Value);
    double diff = Value - lower;
    double r = lower;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0))
        r = lower + 1;
    return Trunc(r);
}

// ---- Format -------------------------------------------------------------------

String Format(const String &Fmt, std::initializer_list<TVarRec> Args)
{
    // Reads the global FormatSettings at the moment of the call, so a changed locale takes effect
    // at once.
    return Format(Fmt, std::vector<TVarRec>(Args), FormatSettings);
}

// Each specifier is parsed, takes one argument, is converted to a field and then padded. A
// specifier that is unknown, incomplete, without an argument or of the wrong type for it raises
// EConvertError.
String Format(const String &Fmt, const std::vector<TVarRec> &Args, const TFormatSettings &Settings)
{
    auto invalid = [&Fmt]() -> EConvertError {
        return EConvertError("Format '" + Fmt + "' invalid or incompatible with argument");
    };
    String out;
    size_t next = 0; // the next argument
    size_t i = 0, n = Fmt.size();
    // Reads a number from the digits at i, or for '*' from the next argument, which must be an
    // integer and is used up. Both are held to at most 100000, so long digit runs cannot overflow;
    // a negative argument counts as 0. Returns false without moving when there is no number.
    auto takeNumber = [&](int &value) -> bool {
        if (i < n && Fmt[i] == '*') {
            ++i;
            if (next >= Args.size() || (Args[next].VType() != TVarRec::vtInteger &&
                                        Args[next].VType() != TVarRec::vtUnsigned))
                throw invalid();
            value = static_cast<int>(std::clamp<std::int64_t>(Args[next++].AsInteger(), 0, 100000));
            return true;
        }
        if (i >= n || Fmt[i] < '0' || Fmt[i] > '9')
            return false;
        std::int64_t v = 0;
        while (i < n && Fmt[i] >= '0' && Fmt[i] <= '9') {
            v = std::min<std::int64_t>(v * 10 + (Fmt[i] - '0'), 100000);
            ++i;
        }
        value = static_cast<int>(v);
        return true;
    };

    while (i < n) {
        char c = Fmt[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i < n && Fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // [index ":"] ["-"] [width] ["." precision] type
        int number = -1, width = -1, precision = -1;
        bool left = false;
        size_t mark = i;
        // Only the ':' tells an index from a width: "%1:5d" takes argument 1 with width 5, "%5d"
        // has width 5 alone. An index also moves next, so in "%1:s %s" the second specifier takes
        // argument 2.
        if (takeNumber(number) && i < n && Fmt[i] == ':') {
            ++i;
            next = static_cast<size_t>(number);
            number = -1;
        } else if (number >= 0) {
            // It was the width.
            width = number;
        } else {
            i = mark;
        }
        // A width already read rules out the '-' flag, which must come before it.
        if (width < 0) {
            if (i < n && Fmt[i] == '-') {
                left = true;
                ++i;
            }
            takeNumber(width);
        }
        if (i < n && Fmt[i] == '.') {
            ++i;
            // A point without a number means precision 0, which differs from -1, no precision
            // given: "%.f" writes no decimals, "%f" two.
            if (!takeNumber(precision))
                precision = 0;
        }
        if (i >= n)
            throw invalid();
        // The type letter counts in either case; 'x' and 'X' both write upper-case digits.
        char type = static_cast<char>(std::tolower(static_cast<unsigned char>(Fmt[i++])));
        if (next >= Args.size())
            throw invalid();
        const TVarRec &arg = Args[next++];
        const bool integer = arg.VType() == TVarRec::vtInteger || arg.VType() == TVarRec::vtUnsigned;
        const bool numeric = integer || arg.VType() == TVarRec::vtFloat;
        auto asFloat = [&] {
            return arg.VType() == TVarRec::vtFloat
                       ? arg.AsFloat()
                       : (arg.VType() == TVarRec::vtUnsigned ? double(arg.AsUnsigned())
                                                             : double(arg.AsInteger()));
        };
        // Two's complement of a negative integer, as 32 bits when it fits.
        auto asUnsigned = [&]() -> std::uint64_t {
            // This makes -1 print as FFFFFFFF with 'x' and 4294967295 with 'u', as a 32-bit
            // integer would, although the argument is held in 64 bits.
            if (arg.VType() == TVarRec::vtInteger && arg.AsInteger() < 0 &&
                arg.AsInteger() >= std::numeric_limits<std::int32_t>::min())
                return static_cast<std::uint32_t>(arg.AsInteger());
            return arg.AsUnsigned();
        };
        // Precision is the least number of digits for integers. The sign is added afterwards and
        // does not count: -5 with "%.3d" gives "-005".
        auto minDigits = [&](String digits) {
            if (precision > 0 && static_cast<int>(digits.size()) < precision)
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return digits;
        };
        String field;
        switch (type) {
        case 'd': {
            if (!integer)
                throw invalid();
            if (arg.VType() == TVarRec::vtUnsigned) {
                field = minDigits(std::to_string(arg.AsUnsigned()));
            } else {
                std::int64_t v = arg.AsInteger();
                // Negating as unsigned also works for the lowest 64-bit value, whose positive
                // counterpart does not fit the signed type.
                std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
                field = (v < 0 ? "-" : "") + minDigits(std::to_string(m));
            }
            break;
        }
        case 'u':
            if (!integer)
                throw invalid();
            field = minDigits(std::to_string(asUnsigned()));
            break;
        case 'x':
            if (!integer)
                throw invalid();
            field = minDigits(Hex(asUnsigned(), 0));
            break;
        case 'e':
            if (!numeric)
                throw invalid();
            // Precision counts all significant digits here, not decimals: 1234.56 with "%.3e"
            // gives "1.23E+003".
            field = ScientificFloat(asFloat(), precision < 0 ? 15 : std::max(precision, 1), Settings);
            break;
        case 'f':
        case 'n':
            if (!numeric)
                throw invalid();
            // Ties go to the even digit here, unlike in FormatFloat: 2.5 with "%.0f" gives "2",
            // while the picture "0" gives "3".
            field = FixedFloat(asFloat(), precision < 0 ? 2 : precision, type == 'n', Settings);
            break;
        case 'g':
            if (!numeric)
                throw invalid();
            field = GeneralFloat(asFloat(), precision <= 0 ? 15 : precision, Settings);
            break;
        case 's':
            if (arg.VType() != TVarRec::vtString)
                throw invalid();
            field = arg.AsString();
            // For strings precision is the greatest length, counted in chars; longer texts are
            // cut, shorter ones left alone.
            if (precision >= 0 && static_cast<size_t>(precision) < field.size())
                field.resize(static_cast<size_t>(precision));
            break;
        case 'p':
            if (arg.VType() != TVarRec::vtPointer)
                throw invalid();
            // Padded to the full width of a pointer, 8 digits in a 32-bit program and 16 in a
            // 64-bit one.
            field = Hex(reinterpret_cast<std::uintptr_t>(arg.AsPointer()), int(2 * sizeof(void *)));
            break;
        default:
            throw invalid();
        }
        // Width only pads: a longer field is written whole. Blanks go in front unless '-' asked
        // for left alignment.
        if (width > 0 && static_cast<int>(field.size()) < width) {
            size_t pad = static_cast<size_t>(width) - field.size();
            if (left)
                field.append(pad, ' ');
            else
                field.insert(0, pad, ' ');
        }
        out += field;
    }
    return out;
}
