// FormReader: the lexer of form descriptions (identifiers, numbers, strings,
// binary values and symbols) and the parser's helpers over its tokens.
#include "FormReader_Internal.h"
#include <charconv>
#include <cstring>
#include <limits>

namespace {

// Turns a description's text into one token at a time and gives the parser small steps over it.
// Start loads a text and reads its first token; from then on tok holds the next token not yet
// consumed. Next replaces it, choosing by the first character between identifiers, symbols and
// LexNumber, LexString or LexBinary, which go on from pos and leave it just past what they took.
// The helpers check tok, take its value and advance; input that does not fit ends in Fail, which
// throws.
bool IsIdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The -1 also ends the digit scans: At gives '\0' beyond the text, which is no hex digit, so they
// stop at the end without a bounds check.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// ---- Lexer ----------------------------------------------------------------------

void TReader::Impl::Start(const String &Text)
{
    // Called once per description, so line numbers restart at 1 and a message counts lines within
    // its own text.
    text = Text;
    pos = 0;
    line = 1;
    // A byte order mark that an editor may have put in front is not text.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    Next();
}

void TReader::Impl::Next()
{
    for (;;) {
        if (pos >= text.size())
            break;
        const char c = text[pos];
        if (c == '\n')
            ++line;
        else if (!(c == ' ' || c == '\t' || c == '\r'))
            break;
        ++pos;
    }
    // The token is reset only after blanks are skipped, so its line is where it begins. At the end
    // of the text it stays of kind End, and further calls give End again.
    tok = Token();
    tok.line = line;
    if (pos >= text.size())
        return;
    const char c = text[pos];
    if (IsIdentStart(c)) {
        const size_t start = pos;
        while (pos < text.size() && IsIdentChar(text[pos]))
            ++pos;
        tok.kind = TokKind::Ident;
        tok.text = text.substr(start, pos - start);
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
               (c == '-' && (std::isdigit(static_cast<unsigned char>(At(pos + 1))) || At(pos + 1) == '$'))) {
        // A minus gets here only in front of a digit or '$'; on its own it is not a symbol and is
        // reported as an invalid character.
        LexNumber();
    } else if (c == '\'' || c == '#') {
        LexString();
    } else if (c == '{') {
        LexBinary();
    } else if (std::strchr("=:.,[]()<>+", c)) {
        tok.kind = TokKind::Sym;
        tok.sym = c;
        ++pos;
    } else {
        const auto code = static_cast<unsigned char>(c);
        Fail("Invalid character " + (code >= 32 && code < 127 ? "'" + String(1, c) + "'"
                                                               : "#" + std::to_string(code)),
             line);
    }
}

void TReader::Impl::LexNumber()
{
    const size_t start = pos;
    bool negative = false;
    if (text[pos] == '-') {
        negative = true;
        ++pos;
    }
    if (At(pos) == '$') {
        // The sign is kept apart because the hex digits are parsed as an unsigned magnitude.
        const size_t digits = ++pos;
        while (HexValue(At(pos)) >= 0)
            ++pos;
        std::uint64_t v = 0;
        const auto r = std::from_chars(text.data() + digits, text.data() + pos, v, 16);
        // A negative value may be one larger: -$8000000000000000 is the smallest 64-bit integer
        // and passes, the same digits without the minus fail.
        const std::uint64_t limit =
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
        if (pos == digits || r.ec != std::errc() || v > limit)
            Fail("Invalid integer " + text.substr(start, pos - start), line);
        tok.kind = TokKind::Int;
        // Negating in unsigned arithmetic avoids the signed overflow that the smallest value would
        // cause.
        tok.i = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
    } else {
        auto digit = [&](size_t p) { return std::isdigit(static_cast<unsigned char>(At(p))) != 0; };
        while (digit(pos))
            ++pos;
        bool isFloat = false;
        // The dot belongs to the number only if a digit follows, so "1." stops after the 1 and is
        // refused by the last check.
        if (At(pos) == '.' && digit(pos + 1)) {
            isFloat = true;
            ++pos;
            while (digit(pos))
                ++pos;
        }
        if ((At(pos) == 'e' || At(pos) == 'E') &&
            (digit(pos + 1) || ((At(pos + 1) == '+' || At(pos + 1) == '-') && digit(pos + 2)))) {
            isFloat = true;
            // Steps over the 'e' and the sign or first digit that the condition has already
            // checked: "E-" in 1.5E-3, "e5" in 1e5.
            pos += 2;
            while (digit(pos))
                ++pos;
        }
        // The range includes a leading minus, which from_chars accepts itself. A value too large
        // for the type comes back as an error and is not cut short.
        const char *first = text.data() + start;
        const char *last = text.data() + pos;
        if (isFloat) {
            const auto r = std::from_chars(first, last, tok.f);
            if (r.ec != std::errc() || r.ptr != last)
                Fail("Invalid number " + text.substr(start, pos - start), line);
            tok.kind = TokKind::Float;
        } else {
            const auto r = std::from_chars(first, last, tok.i);
            if (r.ec != std::errc() || r.ptr != last)
                Fail("Invalid integer " + text.substr(start, pos - start), line);
            tok.kind = TokKind::Int;
        }
    }
    // A number must not run into a letter, digit, underscore or dot. This turns 12abc or 1.2.3
    // into an error instead of two tokens; the message includes the first offending character.
    if (IsIdentChar(At(pos)) || At(pos) == '.')
        Fail("Invalid number " + text.substr(start, pos + 1 - start), line);
}

// Quoted parts and #nn character codes glued together make one string.
void TReader::Impl::LexString()
{
    String value;
    for (;;) {
        // Each round takes one quoted part or one code, and anything else ends the string.
        // 'a'#13#10'b' takes four rounds and gives four bytes: a, carriage return, line feed, b.
        if (At(pos) == '\'') {
            ++pos;
            for (;;) {
                if (pos >= text.size() || text[pos] == '\n' || text[pos] == '\r')
                    Fail("Unterminated string", line);
                if (text[pos] == '\'') {
                    // A doubled quote stands for one quote inside the part; a single one closes
                    // it. So 'it''s' gives it's, and '' alone gives an empty string.
                    if (At(pos + 1) == '\'') {
                        value += '\'';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                value += text[pos++];
            }
        } else if (At(pos) == '#') {
            const size_t start = ++pos;
            unsigned code = 0;
            std::from_chars_result r{};
            if (At(pos) == '$') {
                ++pos;
                while (HexValue(At(pos)) >= 0)
                    ++pos;
                // start is at the '$', hence the 1 added to it. #$41 and #65 both give the byte
                // 65.
                r = std::from_chars(text.data() + start + 1, text.data() + pos, code, 16);
            } else {
                while (std::isdigit(static_cast<unsigned char>(At(pos))))
                    ++pos;
                r = std::from_chars(text.data() + start, text.data() + pos, code);
            }
            // A '#' without digits fails here as well, since from_chars reports an error on an
            // empty range. Codes stop at 255 because each becomes one byte.
            if (r.ec != std::errc() || r.ptr != text.data() + pos || code > 255)
                Fail("Invalid character code #" + text.substr(start, pos - start), line);
            value += static_cast<char>(static_cast<unsigned char>(code));
        } else {
            break;
        }
    }
    tok.kind = TokKind::Str;
    tok.text = std::move(value);
}

// { hex digits }, blanks and line breaks anywhere between the digits.
void TReader::Impl::LexBinary()
{
    const int startLine = line;
    ++pos;
    String bytes;
    // Holds the first digit of a pair until the second arrives, -1 meaning none is waiting. For
    // 4B, 4 is kept and then 4 * 16 + 11 adds the byte 75. A pair may be split by blanks or a line
    // break.
    int high = -1;
    for (;;) {
        if (pos >= text.size())
            Fail("Unterminated binary value", startLine);
        const char c = text[pos++];
        if (c == '}')
            break;
        if (c == '\n')
            ++line;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const int v = HexValue(c);
        if (v < 0)
            Fail("Invalid binary value", line);
        if (high < 0) {
            high = v;
        } else {
            bytes += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    if (high >= 0)
        Fail("Invalid binary value: odd number of hex digits", startLine);
    tok.kind = TokKind::Bin;
    tok.line = startLine;
    tok.text = std::move(bytes);
}

// ---- Parser helpers -------------------------------------------------------------

String TReader::Impl::Describe() const
{
    switch (tok.kind) {
    case TokKind::End: return "end of file";
    case TokKind::Ident: return "'" + tok.text + "'";
    // Hex input is shown in decimal, so $FF is described as integer 255.
    case TokKind::Int: return "integer " + std::to_string(tok.i);
    case TokKind::Float: return "number";
    case TokKind::Str: return "string";
    case TokKind::Bin: return "binary value";
    case TokKind::Sym: return "'" + String(1, tok.sym) + "'";
    }
    return String();
}

void TReader::Impl::ExpectSym(char c)
{
    if (!IsSym(c))
        Fail("'" + String(1, c) + "' expected but " + Describe() + " found");
    Next();
}

String TReader::Impl::ExpectIdent(const char *What)
{
    if (tok.kind != TokKind::Ident)
        Fail(String(What) + " expected but " + Describe() + " found");
    // Copied before Next, which overwrites tok.
    String s = tok.text;
    Next();
    return s;
}

// 'one' + 'two' across lines.
String TReader::Impl::ReadString()
{
    // The caller must already know that the current token is a string, since the first piece is
    // taken unchecked; only those after a '+' are checked here.
    String s = tok.text;
    Next();
    while (IsSym('+')) {
        Next();
        if (tok.kind != TokKind::Str)
            Fail("String expected after '+' but " + Describe() + " found");
        s += tok.text;
        Next();
    }
    return s;
}

String TReader::Impl::ReadDottedIdent()
{
    String s = tok.text;
    Next();
    // Dots arrive as tokens of their own, so blanks around them are dropped: "Font . Name" gives
    // Font.Name. The first part is taken unchecked, and a dot with no identifier after it is an
    // error.
    while (IsSym('.')) {
        Next();
        s += "." + ExpectIdent("Identifier");
    }
    return s;
}
