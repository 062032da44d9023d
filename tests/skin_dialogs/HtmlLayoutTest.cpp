// Layout of the hint markup with a made-up measure, so every position can be
// worked out by hand: each character is Size pixels wide (2 more when bold, 1
// more when italic) and every text is 2 x Size pixels high.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "sHtmlParse.h"

namespace {

const TPoint Origin(5, 7);

TsHtmlFont BaseFont()
{
    TsHtmlFont F;
    F.Name = "Tahoma";
    F.Size = 10;
    F.Color = clBlack;
    return F;
}

TSize FakeMeasure(const TsHtmlFont &F, const String &Text)
{
    const int CharWidth =
        F.Size + (F.Style.Contains(fsBold) ? 2 : 0) + (F.Style.Contains(fsItalic) ? 1 : 0);
    return TSize(LONG(Text.size()) * CharWidth, 2 * F.Size);
}

TsHtmlLayout Layout(const String &Text, const TsHtmlFont &Base = BaseFont())
{
    return LayoutHtml(Text, Origin, Base, FakeMeasure);
}

// The pieces as "text@x,y" for compact comparison.
std::vector<std::string> Pieces(const TsHtmlLayout &L)
{
    std::vector<std::string> R;
    for (const TsHtmlRun &Run : L.Runs)
        R.push_back(Run.Text + "@" + std::to_string(Run.X) + "," + std::to_string(Run.Y));
    return R;
}

TEST(LayoutHtml, PlacesPiecesRowsAndMeasuresTheExtent)
{
    // Base font: 10 px per character, "X" 20 px high; rows 2 px apart.
    struct Case {
        const char *Text;
        std::vector<std::string> Pieces;
        int WidestRow, Height;
    } Cases[] = {
        {"", {}, 0, 7},
        {"Hello", {"Hello@5,7"}, 55, 27},
        // Bold pieces are wider, the rest keeps the base width.
        {"a<B>bc</B>d", {"a@5,7", "bc@15,7", "d@39,7"}, 49, 27},
        {"<I>ab</I>c", {"ab@5,7", "c@27,7"}, 37, 27},
        {"<B><I>ab</I></B>", {"ab@5,7"}, 31, 27},
        // Forced rows: the second row starts at the origin, 20 + 2 lower.
        {"ab<BR>cd", {"ab@5,7", "cd@5,29"}, 25, 49},
        {"abcd<BR>cd", {"abcd@5,7", "cd@5,29"}, 45, 49},
        {"ab<P>cd", {"ab@5,7", "cd@5,29"}, 25, 49},
        // An empty row adds its 2 pixels only.
        {"ab<BR><BR>cd", {"ab@5,7", "cd@5,31"}, 25, 51},
        {"ab<BR>", {"ab@5,7"}, 25, 29},
        {"<P>ab", {"ab@5,9"}, 25, 29},
        // A larger font makes its row taller and its characters wider.
        {"a<FONT SIZE=+2>b</FONT>c", {"a@5,7", "b@15,7", "c@27,7"}, 37, 31},
        {"a<FONT SIZE=20>b<BR>c", {"a@5,7", "b@15,7", "c@5,49"}, 35, 89},
        // "<<" prints one "<": two pieces on one row.
        {"a<<b", {"a@5,7", "<b@15,7"}, 35, 27},
        {"<<B>", {"<B>@5,7"}, 35, 27},
        // A "<" that opens no tag is text.
        {"a<b", {"a<b@5,7"}, 35, 27},
        {"1 < 2 and 3 > 2", {"1 < 2 and 3 > 2@5,7"}, 155, 27},
        {"<3 hearts>", {"<3 hearts>@5,7"}, 105, 27},
        {"x <y <B>z", {"x <y @5,7", "z@55,7"}, 67, 27},
        {"ab<", {"ab<@5,7"}, 35, 27},
        {"<", {"<@5,7"}, 15, 27},
        // Tag names match whole: BIG, IMG, PRE and BRX are unknown and ignored.
        {"x<BIG>y</BIG>z", {"x@5,7", "y@15,7", "z@25,7"}, 35, 27},
        {"x<IMG SRC=a>y<PRE>z<BRX>w", {"x@5,7", "y@15,7", "z@25,7", "w@35,7"}, 45, 27},
        // Comments and empty tags are dropped.
        {"a<!-- note -->b</>c", {"a@5,7", "b@15,7", "c@25,7"}, 35, 27},
        // Carriage returns and line feeds neither break nor print.
        {"ab\r\ncd", {"abcd@5,7"}, 45, 27},
        {"\r\n", {}, 0, 7},
        // Tags in any case, with blanks and a self-closing slash.
        {"a<br/>b<Br >c", {"a@5,7", "b@5,29", "c@5,51"}, 15, 71},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Text);
        const TsHtmlLayout L = Layout(C.Text);
        EXPECT_EQ(Pieces(L), C.Pieces);
        EXPECT_EQ(L.WidestRow, C.WidestRow);
        EXPECT_EQ(L.Height, C.Height);
    }
}

TEST(LayoutHtml, BoldAndItalicFollowTheirTags)
{
    struct Case {
        const char *Text;
        std::vector<TFontStyles> Styles; // one per piece
    } Cases[] = {
        {"a<B>b</B>c", {{}, {fsBold}, {}}},
        {"<b>a<i>b</b>c</i>d", {{fsBold}, {fsBold, fsItalic}, {fsItalic}, {}}},
        // The closing tag of BR is no closing B.
        {"<B>a</BR>b", {{fsBold}, {fsBold}}},
        // A closing tag without an opening one changes nothing.
        {"a</B>b", {{}, {}}},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Text);
        const TsHtmlLayout L = Layout(C.Text);
        ASSERT_EQ(L.Runs.size(), C.Styles.size());
        for (std::size_t I = 0; I < L.Runs.size(); ++I)
            EXPECT_EQ(L.Runs[I].Font.Style, C.Styles[I]) << "piece " << I;
    }
}

TEST(LayoutHtml, BaseStylesBesidesBoldAndItalicStay)
{
    TsHtmlFont Base = BaseFont();
    Base.Style = {fsUnderline};
    const TsHtmlLayout L = Layout("<B>a</B>b", Base);
    ASSERT_EQ(L.Runs.size(), 2u);
    EXPECT_EQ(L.Runs[0].Font.Style, (TFontStyles{fsUnderline, fsBold}));
    EXPECT_EQ(L.Runs[1].Font.Style, TFontStyles{fsUnderline});
}

TEST(LayoutHtml, FontSizeValues)
{
    // Base size 10. Values that are no decimal integer change nothing.
    struct Case {
        const char *Size;
        int Expected;
    } Cases[] = {
        {"12", 12},          {"+2", 12},          {"-3", 7},          {"\"+4\"", 14},
        {"' 9 '", 9},        {"-20", 1},          {"0", 1},           {"99999999999999", MaxHtmlFontSize},
        {"+99999999999999", MaxHtmlFontSize},     {"1001", MaxHtmlFontSize},
        {"abc", 10},         {"+", 10},           {"-", 10},          {"1.5", 10},
        {"$10", 10},         {"0x10", 10},        {"12px", 10},       {"--2", 10},
        {"\"\"", 10},        {"", 10},
    };
    for (const Case &C : Cases) {
        const std::string Text = std::string("<FONT SIZE=") + C.Size + ">x";
        SCOPED_TRACE(Text);
        const TsHtmlLayout L = Layout(Text);
        ASSERT_EQ(L.Runs.size(), 1u);
        EXPECT_EQ(L.Runs[0].Font.Size, C.Expected);
    }
}

TEST(LayoutHtml, FontSizeChangesCountFromACellHeightFontsMagnitude)
{
    // A font given by its cell height reports a negative size.
    TsHtmlFont Base = BaseFont();
    Base.Size = -9;
    const TsHtmlLayout L = Layout("<FONT SIZE=+3>x", Base);
    ASSERT_EQ(L.Runs.size(), 1u);
    EXPECT_EQ(L.Runs[0].Font.Size, 12);
}

TEST(LayoutHtml, FontAttributes)
{
    struct Case {
        const char *Text;
        TColor Color;
        const char *Name;
        int Size;
    } Cases[] = {
        {"<FONT COLOR=RED>x", clRed, "Tahoma", 10},
        {"<font color=\"#FF0000\">x", clRed, "Tahoma", 10},
        {"<FONT COLOR=#00FF00>x", clLime, "Tahoma", 10},
        {"<FONT COLOR='0000ff'>x", clBlue, "Tahoma", 10},
        {"<FONT COLOR=#12G456>x", clBlack, "Tahoma", 10},
        {"<FONT COLOR=>x", clBlack, "Tahoma", 10},
        {"<FONT FACE=\"Courier New\">x", clBlack, "Courier New", 10},
        {"<FONT FACE=Arial>x", clBlack, "Arial", 10},
        {"<FONT FACE=\"\">x", clBlack, "Tahoma", 10},
        // A face name made of attribute words is only a name.
        {"<FONT FACE=\"Size 20 Color Red\">x", clBlack, "Size 20 Color Red", 10},
        {"<FONT SIZE=12 COLOR=NAVY FACE='Arial'>x", clNavy, "Arial", 12},
        {"<FONT COLOR=\"RED\"SIZE=11>x", clRed, "Tahoma", 11},
        {"<FONT\r\nCOLOR = teal\tSIZE = 14 >x", clTeal, "Tahoma", 14},
        // Unknown attributes and a later repeat.
        {"<FONT WEIGHT=9 COLOR=RED COLOR=LIME>x", clLime, "Tahoma", 10},
        // An unclosed quote runs to the end of the tag.
        {"<FONT FACE=\"Arial>x", clBlack, "Arial", 10},
        // A face name is at most 31 characters; a longer one names no font.
        {"<FONT FACE=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\">x", clBlack, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 10},
        {"<FONT FACE=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\">x", clBlack, "Tahoma", 10},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Text);
        const TsHtmlLayout L = Layout(C.Text);
        ASSERT_EQ(L.Runs.size(), 1u);
        EXPECT_EQ(L.Runs[0].Font.Color, C.Color);
        EXPECT_EQ(L.Runs[0].Font.Name, C.Name);
        EXPECT_EQ(L.Runs[0].Font.Size, C.Size);
    }
}

TEST(LayoutHtml, ClosingFontRestoresTheWholeFontBeforeIt)
{
    const TsHtmlLayout L = Layout(
        "<FONT COLOR=RED SIZE=+2>a<B>b<FONT COLOR=LIME>c</FONT>d</FONT>e</FONT>f");
    ASSERT_EQ(L.Runs.size(), 6u);
    const TsHtmlFont Base = BaseFont();
    EXPECT_EQ(L.Runs[0].Font.Color, clRed);
    EXPECT_EQ(L.Runs[0].Font.Size, 12);
    EXPECT_EQ(L.Runs[1].Font.Style, TFontStyles{fsBold});
    EXPECT_EQ(L.Runs[2].Font.Color, clLime);
    EXPECT_EQ(L.Runs[2].Font.Size, 12);
    EXPECT_EQ(L.Runs[3].Font.Color, clRed);
    EXPECT_EQ(L.Runs[3].Font.Style, TFontStyles{fsBold});
    // The font before the first FONT tag was not bold: bold goes with it.
    EXPECT_EQ(L.Runs[4].Font, Base);
    // A closing FONT with nothing open changes nothing.
    EXPECT_EQ(L.Runs[5].Font, Base);
    EXPECT_EQ(L.EndFont, Base);
}

TEST(LayoutHtml, EndFontIsWhatTheLastTagLeft)
{
    TsHtmlFont Expected = BaseFont();
    Expected.Style = {fsBold};
    Expected.Color = clRed;
    EXPECT_EQ(Layout("<B>a<FONT COLOR=RED>b").EndFont, Expected);
    EXPECT_EQ(Layout("plain").EndFont, BaseFont());
}

TEST(LayoutHtml, ParagraphAlignmentPlacesRowsWithinTheWidestRow)
{
    // Widest row "abcdef": 5 + 60 = 65.
    const TsHtmlLayout L = Layout(
        "abcdef<P ALIGN=RIGHT>ab<BR>abcd<P align=\"center\">ab<P ALIGN=LEFT>ab<P ALIGN=RIGHT>"
        "<P ALIGN=JUSTIFY>ab");
    EXPECT_EQ(Pieces(L), (std::vector<std::string>{"abcdef@5,7", "ab@45,29", "abcd@25,51",
                                                   "ab@25,73", "ab@5,95", "ab@5,119"}));
    // Alignment moves rows, it does not widen the text.
    EXPECT_EQ(L.WidestRow, 65);
}

TEST(LayoutHtml, AlignedRowsUseTheirOwnWidthWithMixedFonts)
{
    const TsHtmlLayout L = Layout("abcdefgh<P ALIGN=CENTER>a<B>b</B>");
    // Row 2 is 10 + 12 = 22 wide; widest 5 + 80 = 85: shift (85 - 27) / 2 = 29.
    EXPECT_EQ(Pieces(L), (std::vector<std::string>{"abcdefgh@5,7", "a@34,29", "b@44,29"}));
}

TEST(LayoutHtml, PiecesCarryTheirMeasuredExtent)
{
    const TsHtmlLayout L = Layout("ab<FONT SIZE=15>cde");
    ASSERT_EQ(L.Runs.size(), 2u);
    EXPECT_EQ(L.Runs[0].Width, 20);
    EXPECT_EQ(L.Runs[0].Height, 20);
    EXPECT_EQ(L.Runs[1].Width, 45);
    EXPECT_EQ(L.Runs[1].Height, 30);
}

TEST(LayoutHtml, HostileTextsStayBounded)
{
    // Many nested fonts, huge relative sizes, unclosed tags and stray "<".
    std::string Text;
    for (int I = 0; I < 2000; ++I)
        Text += "<FONT SIZE=+999999999>x";
    for (int I = 0; I < 2000; ++I)
        Text += "</FONT><<<b";
    Text += "<FONT COLOR=\"";
    const TsHtmlLayout L = Layout(Text);
    ASSERT_FALSE(L.Runs.empty());
    EXPECT_EQ(L.Runs[0].Font.Size, MaxHtmlFontSize);
    EXPECT_EQ(L.EndFont, BaseFont());
    EXPECT_GT(L.WidestRow, 0);

    // A measure that answers enormous widths cannot overflow the pen.
    std::string WideText(300, 'w');
    WideText += "<B>";
    WideText.append(300, 'w');
    const TsHtmlLayout Wide = LayoutHtml(
        WideText, Origin, BaseFont(),
        [](const TsHtmlFont &, const String &) { return TSize(0x7FFFFFFF, 0x7FFFFFFF); });
    EXPECT_EQ(Wide.WidestRow, 0x7FFFFFFF);
    EXPECT_EQ(Wide.Height, 0x7FFFFFFF);
}

// Every piece of text and every open FONT tag keeps its font: a face name of
// any length was copied with each (131 KB of markup took 1.15 GB and 12 s).
// A face too long to be one is ignored, so what a piece carries stays small.
TEST(LayoutHtml, PiecesOfALongFaceCarryNoLongName)
{
    std::string Text = "<FONT FACE=\"" + std::string(65536, 'F') + "\">";
    for (int I = 0; I < 4000; ++I)
        Text += "<B>a</B><FONT FACE=\"" + std::string(1000, 'G') + "\">";
    const TsHtmlLayout L = Layout(Text);
    ASSERT_EQ(L.Runs.size(), 4000u);
    for (const TsHtmlRun &Run : L.Runs)
        ASSERT_EQ(Run.Font.Name, "Tahoma");
    EXPECT_EQ(L.EndFont.Name, "Tahoma");
}

TEST(HtmlColor, NamesAndHexadecimalRedGreenBlue)
{
    struct Case {
        const char *Value;
        bool Valid;
        TColor Color;
    } Cases[] = {
        // The table of names, in any case.
        {"AQUA", true, 0xFFFF00},    {"black", true, 0x000000},  {"Blue", true, 0xFF0000},
        {"FUCHSIA", true, 0xFF00FF}, {"GRAY", true, 0x808080},   {"GREEN", true, 0x008000},
        {"LIME", true, 0x00FF00},    {"MAROON", true, 0x000080}, {"NAVY", true, 0x800000},
        {"OLIVE", true, 0x008080},   {"PURPLE", true, 0x800080}, {"RED", true, 0x0000FF},
        {"SILVER", true, 0xC0C0C0},  {"TEAL", true, 0x808000},   {"WHITE", true, 0xFFFFFF},
        {"YELLOW", true, 0x00FFFF},
        // Hexadecimal is red, green, blue as written.
        {"#FF0000", true, clRed},    {"FF0000", true, clRed},    {"#00ff00", true, clLime},
        {"#0000FF", true, clBlue},   {"#123456", true, 0x563412}, {"abcdef", true, 0xEFCDAB},
        {"#F00", true, clRed},       {"0F0", true, clLime},      {"#abc", true, 0xCCBBAA},
        {" #FF0000 ", true, clRed},
        // Anything else leaves the colour alone.
        {"#12G456", false, 0},       {"#", false, 0},            {"", false, 0},
        {"#1234", false, 0},         {"#1234567", false, 0},     {"FF", false, 0},
        {"##FF0000", false, 0},      {"REDD", false, 0},         {"clRed", false, 0},
        {"#FF 000", false, 0},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Value);
        TColor Color = 0x123456;
        EXPECT_EQ(HtmlColor(C.Value, Color), C.Valid);
        EXPECT_EQ(Color, C.Valid ? C.Color : TColor(0x123456));
    }
}

} // namespace
