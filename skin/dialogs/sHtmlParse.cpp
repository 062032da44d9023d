// sHtmlParse: scanning, layout and drawing of the hint markup.
#include "sHtmlParse.h"
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <utility>
#include "SysUtils.h"

namespace {

// Hint texts come from anywhere: every position below is checked against the
// text's length, and sums of widths and heights are kept in 64 bits and
// clamped when stored, so an absurdly long text cannot overflow a coordinate.
int ClampToInt(std::int64_t Value)
{
    return int(std::clamp<std::int64_t>(Value, INT_MIN, INT_MAX));
}

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }
bool IsAsciiLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
char UpperAscii(char C) { return C >= 'a' && C <= 'z' ? char(C - 'a' + 'A') : C; }

String Trimmed(const String &S)
{
    std::size_t First = 0, Last = S.size();
    while (First < Last && IsBlank(S[First]))
        ++First;
    while (Last > First && IsBlank(S[Last - 1]))
        --Last;
    return S.substr(First, Last - First);
}

// Decimal digits (at least one, nothing else), saturating far above any
// font size instead of overflowing.
bool ReadDigits(const String &S, std::int64_t &Value)
{
    if (S.empty())
        return false;
    Value = 0;
    for (char C : S) {
        if (!IsDigit(C))
            return false;
        Value = std::min<std::int64_t>(Value * 10 + (C - '0'), INT_MAX);
    }
    return true;
}

int HexDigit(char C)
{
    if (IsDigit(C))
        return C - '0';
    C = UpperAscii(C);
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

// A SIZE value: "12" sets the size, "+2" and "-1" change it. False when the
// value is not one of these.
bool ReadFontSize(const String &Value, int Current, int &Size)
{
    if (Value.empty())
        return false;
    std::int64_t N = 0;
    std::int64_t Result = 0;
    if (Value[0] == '+' || Value[0] == '-') {
        if (!ReadDigits(Value.substr(1), N))
            return false;
        // A font given by its cell height reports a negative size; a change
        // is counted from its magnitude.
        const std::int64_t Base = std::abs(std::int64_t(Current));
        Result = Value[0] == '+' ? Base + N : Base - N;
    } else {
        if (!ReadDigits(Value, N))
            return false;
        Result = N;
    }
    Size = int(std::clamp<std::int64_t>(Result, 1, MaxHtmlFontSize));
    return true;
}

struct TAttribute {
    String Name; // upper case
    String Value; // as written, quotes taken off
};

// The attributes of a tag's body after its name: NAME, NAME=VALUE,
// NAME="VALUE" or NAME='VALUE' (an unclosed quote runs to the end).
std::vector<TAttribute> ReadAttributes(const String &Body, std::size_t Pos)
{
    std::vector<TAttribute> Result;
    const std::size_t N = Body.size();
    while (Pos < N) {
        if (IsBlank(Body[Pos]) || Body[Pos] == '/' || Body[Pos] == '"' || Body[Pos] == '\'') {
            ++Pos;
            continue;
        }
        const std::size_t NameStart = Pos;
        while (Pos < N && !IsBlank(Body[Pos]) && Body[Pos] != '=' && Body[Pos] != '/')
            ++Pos;
        TAttribute A{UpperCase(Body.substr(NameStart, Pos - NameStart)), {}};
        std::size_t Look = Pos;
        while (Look < N && IsBlank(Body[Look]))
            ++Look;
        if (Look < N && Body[Look] == '=') {
            Pos = Look + 1;
            while (Pos < N && IsBlank(Body[Pos]))
                ++Pos;
            if (Pos < N && (Body[Pos] == '"' || Body[Pos] == '\'')) {
                const char Quote = Body[Pos++];
                const std::size_t ValueStart = Pos;
                while (Pos < N && Body[Pos] != Quote)
                    ++Pos;
                A.Value = Body.substr(ValueStart, Pos - ValueStart);
                if (Pos < N)
                    ++Pos;
            } else {
                const std::size_t ValueStart = Pos;
                while (Pos < N && !IsBlank(Body[Pos]))
                    ++Pos;
                A.Value = Body.substr(ValueStart, Pos - ValueStart);
            }
            A.Value = Trimmed(A.Value);
        }
        Result.push_back(std::move(A));
    }
    return Result;
}

// Where the tag that opens at Text[Pos] ("<") ends (its ">"); false when the
// "<" opens no tag: a tag name begins with a letter ("/" for a closing tag,
// "!" for a comment) and its ">" comes before any further "<".
bool FindTagEnd(const String &Text, std::size_t Pos, std::size_t &End)
{
    if (Pos + 1 >= Text.size())
        return false;
    const char First = Text[Pos + 1];
    if (!IsAsciiLetter(First) && First != '/' && First != '!')
        return false;
    for (std::size_t I = Pos + 1; I < Text.size(); ++I) {
        if (Text[I] == '>') {
            End = I;
            return true;
        }
        if (Text[I] == '<')
            return false;
    }
    return false;
}

struct TRowSpan {
    std::size_t FirstRun;
    std::size_t EndRun;
    std::int64_t End; // right edge of the row's text; 0 for a row without text
    TsHtmlAlignment Alignment;
};

class TLayoutBuilder {
public:
    TLayoutBuilder(const TPoint &Origin, const TsHtmlFont &BaseFont, const TsHtmlMeasure &Measure)
        : measure_(Measure), originX_(Origin.X), penX_(Origin.X), penY_(Origin.Y)
    {
        font_ = BaseFont;
    }

    void Scan(const String &Text)
    {
        std::size_t I = 0, Start = 0;
        const std::size_t N = Text.size();
        while (I < N) {
            if (Text[I] == '<') {
                if (I + 1 < N && Text[I + 1] == '<') {
                    // "<<": the second "<" stays in the text that follows.
                    Piece(Text, Start, I);
                    Start = I + 1;
                    I += 2;
                    continue;
                }
                std::size_t End = 0;
                if (FindTagEnd(Text, I, End)) {
                    Piece(Text, Start, I);
                    Tag(Text.substr(I + 1, End - I - 1));
                    I = Start = End + 1;
                    continue;
                }
            }
            ++I;
        }
        Piece(Text, Start, N);
    }

    TsHtmlLayout Finish()
    {
        CloseRow();
        const std::int64_t Widest = widest_;
        for (const TRowSpan &Row : rows_) {
            if (Row.Alignment == haLeft || Row.FirstRun == Row.EndRun)
                continue;
            std::int64_t Shift = Widest - Row.End;
            if (Row.Alignment == haCenter)
                Shift /= 2;
            for (std::size_t R = Row.FirstRun; R < Row.EndRun; ++R)
                layout_.Runs[R].X = ClampToInt(layout_.Runs[R].X + Shift);
        }
        layout_.WidestRow = ClampToInt(widest_);
        layout_.Height = ClampToInt(penY_ + rowHeight_);
        layout_.EndFont = font_;
        return std::move(layout_);
    }

private:
    // The text from From up to (not including) To, without carriage returns
    // and line feeds, in the current font at the pen.
    void Piece(const String &Text, std::size_t From, std::size_t To)
    {
        String S;
        for (std::size_t I = From; I < To && I < Text.size(); ++I)
            if (Text[I] != '\r' && Text[I] != '\n')
                S += Text[I];
        if (S.empty())
            return;
        const TSize Extent = measure_(font_, S);
        const TSize XExtent = measure_(font_, "X");
        TsHtmlRun Run;
        Run.X = ClampToInt(penX_);
        Run.Y = ClampToInt(penY_);
        Run.Width = std::max<int>(0, Extent.cx);
        Run.Height = std::max<int>(0, Extent.cy);
        Run.Text = std::move(S);
        Run.Font = font_;
        penX_ += Run.Width;
        rowEnd_ = penX_;
        rowHeight_ = std::max<std::int64_t>(rowHeight_, std::max<int>(0, XExtent.cy));
        layout_.Runs.push_back(std::move(Run));
    }

    void CloseRow()
    {
        rows_.push_back({rowFirstRun_, layout_.Runs.size(), rowEnd_, alignment_});
        widest_ = std::max(widest_, rowEnd_);
        rowFirstRun_ = layout_.Runs.size();
    }

    void NewRow()
    {
        CloseRow();
        penX_ = originX_;
        penY_ += rowHeight_ + 2;
        rowEnd_ = 0;
        rowHeight_ = 0;
    }

    // Body: the tag between "<" and ">".
    void Tag(const String &Body)
    {
        const bool Closing = !Body.empty() && Body[0] == '/';
        std::size_t Pos = Closing ? 1 : 0;
        const std::size_t NameStart = Pos;
        while (Pos < Body.size() && !IsBlank(Body[Pos]) && Body[Pos] != '/')
            ++Pos;
        const String Name = UpperCase(Body.substr(NameStart, Pos - NameStart));
        if (Closing) {
            if (Name == "B")
                font_.Style.Exclude(fsBold);
            else if (Name == "I")
                font_.Style.Exclude(fsItalic);
            else if (Name == "FONT" && !savedFonts_.empty()) {
                font_ = std::move(savedFonts_.back());
                savedFonts_.pop_back();
            }
        } else if (Name == "BR") {
            NewRow();
        } else if (Name == "B") {
            font_.Style.Include(fsBold);
        } else if (Name == "I") {
            font_.Style.Include(fsItalic);
        } else if (Name == "P") {
            NewRow();
            alignment_ = ParagraphAlignment(ReadAttributes(Body, Pos));
        } else if (Name == "FONT") {
            savedFonts_.push_back(font_);
            ApplyFontAttributes(ReadAttributes(Body, Pos));
        }
    }

    static TsHtmlAlignment ParagraphAlignment(const std::vector<TAttribute> &Attributes)
    {
        TsHtmlAlignment Result = haLeft;
        for (const TAttribute &A : Attributes) {
            if (A.Name != "ALIGN")
                continue;
            const String V = UpperCase(A.Value);
            if (V == "LEFT")
                Result = haLeft;
            else if (V == "RIGHT")
                Result = haRight;
            else if (V == "CENTER")
                Result = haCenter;
        }
        return Result;
    }

    void ApplyFontAttributes(const std::vector<TAttribute> &Attributes)
    {
        for (const TAttribute &A : Attributes) {
            if (A.Name == "SIZE") {
                int Size = 0;
                if (ReadFontSize(A.Value, font_.Size, Size))
                    font_.Size = Size;
            } else if (A.Name == "COLOR") {
                HtmlColor(A.Value, font_.Color);
            } else if (A.Name == "FACE") {
                // Longer than a face name can be, it names no font.
                if (!A.Value.empty() && A.Value.size() <= MaxHtmlFaceLength)
                    font_.Name = A.Value;
            }
        }
    }

    const TsHtmlMeasure &measure_;
    TsHtmlLayout layout_;
    TsHtmlFont font_;
    std::vector<TsHtmlFont> savedFonts_; // one per open FONT tag, the last opened last
    TsHtmlAlignment alignment_ = haLeft;
    std::vector<TRowSpan> rows_;
    std::size_t rowFirstRun_ = 0;
    const std::int64_t originX_;
    std::int64_t penX_;
    std::int64_t penY_;
    std::int64_t rowEnd_ = 0;
    std::int64_t rowHeight_ = 0; // "X" height of the tallest font of the row
    std::int64_t widest_ = 0;
};

struct TColorName {
    const char *Name;
    TColor Color;
};

// In the system's byte order (red in the low byte).
const TColorName ColorNames[] = {
    {"AQUA", clAqua},     {"BLACK", clBlack}, {"BLUE", clBlue},       {"FUCHSIA", clFuchsia},
    {"GRAY", clGray},     {"GREEN", clGreen}, {"LIME", clLime},       {"MAROON", clMaroon},
    {"NAVY", clNavy},     {"OLIVE", clOlive}, {"PURPLE", clPurple},   {"RED", clRed},
    {"SILVER", clSilver}, {"TEAL", clTeal},   {"WHITE", clWhite},     {"YELLOW", clYellow},
};

TsHtmlFont HtmlFontOf(TFont *Font)
{
    return {Font->Name(), Font->Size(), Font->Style(), Font->Color()};
}

// Target := Base with what the tags changed. Name and size are set only when
// they differ from the base, so a base font given by its pixel height keeps
// that height exactly.
void ApplyHtmlFont(TFont *Target, TFont *Base, const TsHtmlFont &Font)
{
    Target->Assign(Base);
    if (Font.Name != Base->Name())
        Target->SetName(Font.Name);
    if (Font.Size != Base->Size())
        Target->SetSize(Font.Size);
    Target->SetStyle(Font.Style);
    Target->SetColor(Font.Color);
}

} // namespace

TsHtmlLayout LayoutHtml(const String &Text, const TPoint &Origin, const TsHtmlFont &BaseFont,
                        const TsHtmlMeasure &Measure)
{
    TLayoutBuilder Builder(Origin, BaseFont, Measure);
    Builder.Scan(Text);
    return Builder.Finish();
}

bool HtmlColor(const String &Value, TColor &Color)
{
    const String V = UpperCase(Trimmed(Value));
    for (const TColorName &C : ColorNames) {
        if (V == C.Name) {
            Color = C.Color;
            return true;
        }
    }
    const String Digits = !V.empty() && V[0] == '#' ? V.substr(1) : V;
    if (Digits.size() != 3 && Digits.size() != 6)
        return false;
    int D[6] = {};
    for (std::size_t I = 0; I < Digits.size(); ++I) {
        D[I] = HexDigit(Digits[I]);
        if (D[I] < 0)
            return false;
    }
    int R, G, B;
    if (Digits.size() == 6) {
        R = D[0] * 16 + D[1];
        G = D[2] * 16 + D[3];
        B = D[4] * 16 + D[5];
    } else {
        R = D[0] * 17;
        G = D[1] * 17;
        B = D[2] * 17;
    }
    Color = TColor(R | G << 8 | B << 16);
    return true;
}

void TsHtml::Init(TBitmap *Bitmap, const String &Text, const TRect &R)
{
    bitmap_ = Bitmap;
    text_ = Text;
    origin_ = R;
}

TRect TsHtml::HTMLText()
{
    if (!bitmap_)
        return {};
    TCanvas *Canvas = bitmap_->Canvas();
    TFont Base;
    Base.Assign(Canvas->Font());
    const TsHtmlFont BaseFont = HtmlFontOf(&Base);

    // The canvas font follows the pieces; it is rebuilt only when it changes.
    TsHtmlFont Selected = BaseFont;
    auto Select = [&](const TsHtmlFont &Font) {
        if (Font == Selected)
            return;
        ApplyHtmlFont(Canvas->Font(), &Base, Font);
        Selected = Font;
    };
    const TsHtmlLayout Layout = LayoutHtml(
        text_, TPoint(origin_.Left, origin_.Top), BaseFont,
        [&](const TsHtmlFont &Font, const String &Text) {
            Select(Font);
            return Canvas->TextExtent(Text);
        });

    // Pieces outside the canvas's clipping box are measured but not drawn.
    const TRect Clip = Canvas->ClipRect();
    for (const TsHtmlRun &Run : Layout.Runs) {
        const std::int64_t Right = std::int64_t(Run.X) + Run.Width;
        const std::int64_t Bottom = std::int64_t(Run.Y) + Run.Height;
        if (Right <= Clip.Left || Run.X >= Clip.Right || Bottom <= Clip.Top || Run.Y >= Clip.Bottom)
            continue;
        Select(Run.Font);
        Canvas->TextOut(Run.X, Run.Y, Run.Text);
    }
    Select(Layout.EndFont);
    return TRect(0, 0, Layout.WidestRow, Layout.Height);
}
