// The hint markup measured and drawn on a real bitmap canvas with a fixed
// font; expectations are measured on a second canvas, never hard-coded.
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include "Graphics.h"
#include "PngSave.h"
#include "sHtmlParse.h"

// Failure messages show rectangles as numbers.
void PrintTo(const TRect &R, std::ostream *Os)
{
    *Os << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
}

namespace {

// Both WhiteBitmap and Ruler set this face and BaseSize. The expected extents hold only while the
// drawing canvas and the measuring canvas start from the same font.
const char *const FaceName = "Tahoma";
constexpr int BaseSize = 10;

// The pixel format must stay pf24bit because Px steps three bytes per pixel. The caller owns the
// bitmap, and its canvas font is the base font that the markup's tags then modify.
std::unique_ptr<TBitmap> WhiteBitmap(int W, int H)
{
    auto Bmp = std::make_unique<TBitmap>(W, H, pf24bit);
    Bmp->Canvas()->Brush()->SetColor(clWhite);
    Bmp->Canvas()->FillRect(TRect(0, 0, W, H));
    // Cleared only after the fill, which needs the solid white brush. With a clear brush, text
    // output leaves the white between the glyphs alone.
    Bmp->Canvas()->Brush()->SetStyle(bsClear);
    Bmp->Canvas()->Font()->SetName(FaceName);
    Bmp->Canvas()->Font()->SetSize(BaseSize);
    Bmp->Canvas()->Font()->SetColor(clBlack);
    return Bmp;
}

// Text extents in the base font changed by Change.
class Ruler {
public:
    Ruler() : bmp_(WhiteBitmap(4, 4)) {}
    // One canvas serves every measurement, so name, size and style are reset first; otherwise a
    // Bold or Bigger from an earlier call would leak into the next. Colour is not reset because it
    // has no effect on extents.
    TSize Extent(const String &Text, const std::function<void(TFont *)> &Change = {})
    {
        TFont *F = bmp_->Canvas()->Font();
        F->SetName(FaceName);
        F->SetSize(BaseSize);
        F->SetStyle({});
        if (Change)
            Change(F);
        return bmp_->Canvas()->TextExtent(Text);
    }
    int Width(const String &Text, const std::function<void(TFont *)> &Change = {})
    {
        return Extent(Text, Change).cx;
    }
    // Row heights in the expectations come from this "X" height, whatever characters the row
    // really holds.
    int XHeight(const std::function<void(TFont *)> &Change = {}) { return Extent("X", Change).cy; }

private:
    std::unique_ptr<TBitmap> bmp_;
};

void Bold(TFont *F) { F->SetStyle({fsBold}); }
// Counterpart of SIZE=+6 in the markup: 10 + 6 = 16.
void Bigger(TFont *F) { F->SetSize(BaseSize + 6); }

// Returns the extent reported by HTMLText. The canvas font of Bmp may differ afterwards, since
// open tags leave their changes on it.
TRect Draw(TBitmap *Bmp, const String &Text, const TRect &R)
{
    TsHtml Html;
    Html.Init(Bmp, Text, R);
    return Html.HTMLText();
}

// X and Y must lie inside the bitmap, as nothing is checked here. The three bytes at the result
// are blue, green, red.
std::uint8_t *Px(TBitmap *Bmp, int X, int Y)
{
    return static_cast<std::uint8_t *>(Bmp->ScanLine(Y)) + 3 * X;
}
bool IsWhite(TBitmap *Bmp, int X, int Y)
{
    const std::uint8_t *P = Px(Bmp, X, Y);
    return P[0] == 255 && P[1] == 255 && P[2] == 255;
}
// Limits instead of exact values let slightly blended pixels count. A pixel halfway to white is
// neither red nor dark, so the two counts need not add up to all drawn pixels.
bool IsRed(TBitmap *Bmp, int X, int Y)
{
    const std::uint8_t *P = Px(Bmp, X, Y); // B, G, R
    return P[2] >= 200 && P[1] <= 60 && P[0] <= 60;
}
bool IsDark(TBitmap *Bmp, int X, int Y)
{
    const std::uint8_t *P = Px(Bmp, X, Y);
    return P[2] <= 60 && P[1] <= 60 && P[0] <= 60;
}
// Right and Bottom are exclusive. The rectangle is clipped to the bitmap, so callers may pass one
// that reaches past its edges without Px reading outside the pixel rows.
int Count(TBitmap *Bmp, const TRect &R, bool (*Test)(TBitmap *, int, int))
{
    int N = 0;
    for (int Y = std::max(0L, R.Top); Y < std::min<LONG>(R.Bottom, Bmp->Height()); ++Y)
        for (int X = std::max(0L, R.Left); X < std::min<LONG>(R.Right, Bmp->Width()); ++X)
            N += Test(Bmp, X, Y) ? 1 : 0;
    return N;
}

TEST(TsHtml, MeasuresWithTheCanvasFont)
{
    Ruler M;
    const int L = 6, T = 3;
    const int H = M.XHeight();
    // Right is the origin plus the widest row, Bottom the origin plus the row heights and 2 pixels
    // per row break. With H = 16, "ab<BR>cdef" ends at 3 + 16 + 2 + 16 = 37. Pieces are measured
    // separately and summed, as the markup splits them. Empty text has no row, so Right stays 0
    // instead of L.
    struct Case {
        const char *Text;
        int Right, Bottom;
    } Cases[] = {
        {"Hello", L + M.Width("Hello"), T + H},
        {"<B>Hello</B>", L + M.Width("Hello", Bold), T + H},
        {"ab<BR>cdef", L + M.Width("cdef"), T + H + 2 + H},
        {"ab<BR><BR>cd", L + std::max(M.Width("ab"), M.Width("cd")), T + H + 2 + 2 + H},
        {"ab<P>cd", L + std::max(M.Width("ab"), M.Width("cd")), T + H + 2 + H},
        {"a<FONT SIZE=+6>X</FONT>b", L + M.Width("a") + M.Width("X", Bigger) + M.Width("b"),
         T + M.XHeight(Bigger)},
        {"a<<b", L + M.Width("a") + M.Width("<b"), T + H},
        // A "<" that no ">" follows is text; the row is measured.
        {"a<b", L + M.Width("a<b"), T + H},
        {"1 < 2", L + M.Width("1 < 2"), T + H},
        // BIG is no B.
        {"x<BIG>y</BIG>", L + M.Width("x") + M.Width("y"), T + H},
        // A SIZE that is no number is ignored.
        {"a<FONT SIZE=huge>b</FONT>", L + M.Width("a") + M.Width("b"), T + H},
        {"line\r\nfeed", L + M.Width("linefeed"), T + H},
        {"", 0, T},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Text);
        auto Bmp = WhiteBitmap(200, 60);
        TRect R;
        EXPECT_NO_THROW(R = Draw(Bmp.get(), C.Text, TRect(L, T, 200, 60)));
        // Left and Top are 0 although the text starts at (L, T): Right and Bottom are positions on
        // the canvas, not a width and height.
        EXPECT_EQ(R, TRect(0, 0, C.Right, C.Bottom));
    }
}

TEST(TsHtml, BoldAndALargerSizeReallyGrowTheText)
{
    // Guards the measuring table above against a font that ignores styles.
    Ruler M;
    // If both fonts measured alike, the rows for bold and SIZE=+6 would pass even when those tags
    // were ignored.
    EXPECT_GT(M.Width("Hello", Bold), M.Width("Hello"));
    EXPECT_GT(M.XHeight(Bigger), M.XHeight());
}

TEST(TsHtml, RedWordIsPaintedRedWhereItWasMeasured)
{
    Ruler M;
    auto Bmp = WhiteBitmap(160, 30);
    const TRect Extent = Draw(Bmp.get(), "ab <FONT COLOR=#FF0000>red</FONT> cd", TRect(4, 4, 160, 30));
    SaveBitmapPng(Bmp.get(), "html_red_word");

    // The blank belongs to the piece before the tag, so it is measured together with "ab".
    const int RedLeft = 4 + M.Width("ab ");
    const int RedRight = RedLeft + M.Width("red");
    const TRect RedBox(RedLeft, 4, RedRight, 4 + M.XHeight());
    EXPECT_GT(Count(Bmp.get(), RedBox, IsRed), 10);
    EXPECT_EQ(Count(Bmp.get(), RedBox, IsDark), 0);
    // The rest of the text is black: before the red word and after it.
    EXPECT_GT(Count(Bmp.get(), TRect(0, 0, RedLeft, 30), IsDark), 5);
    EXPECT_EQ(Count(Bmp.get(), TRect(0, 0, RedLeft, 30), IsRed), 0);
    EXPECT_GT(Count(Bmp.get(), TRect(RedRight, 0, 160, 30), IsDark), 5);
    EXPECT_EQ(Count(Bmp.get(), TRect(RedRight, 0, 160, 30), IsRed), 0);
    // Nothing is drawn outside the measured extent.
    EXPECT_EQ(Extent.Right, RedRight + M.Width(" cd"));
    // Counts the whole bitmap, then only the extent; equal counts mean no painted pixel lies
    // outside it.
    const int Drawn = Count(Bmp.get(), TRect(0, 0, 160, 30), [](TBitmap *B, int X, int Y) {
        return !IsWhite(B, X, Y);
    });
    const int Inside = Count(Bmp.get(), TRect(4, 4, Extent.Right, Extent.Bottom),
                             [](TBitmap *B, int X, int Y) { return !IsWhite(B, X, Y); });
    EXPECT_GT(Drawn, 0);
    EXPECT_EQ(Inside, Drawn);
}

TEST(TsHtml, ColourNamesAndHexadecimalPaintTheirColours)
{
    struct Case {
        const char *Color;
        std::uint8_t R, G, B;
    } Cases[] = {
        {"RED", 255, 0, 0},      {"#FF0000", 255, 0, 0}, {"0000FF", 0, 0, 255},
        {"#00FF00", 0, 255, 0},  {"blue", 0, 0, 255},    {"#F0F", 255, 0, 255},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Color);
        auto Bmp = WhiteBitmap(60, 24);
        // Both tags stay open to the end of the text, so all three letters are bold and coloured.
        Draw(Bmp.get(), std::string("<B><FONT COLOR=") + C.Color + ">HHH", TRect(2, 2, 60, 24));
        int Hits = 0, Others = 0;
        for (int Y = 0; Y < Bmp->Height(); ++Y)
            for (int X = 0; X < Bmp->Width(); ++X) {
                const std::uint8_t *P = Px(Bmp.get(), X, Y);
                if (IsWhite(Bmp.get(), X, Y))
                    continue;
                // The match is exact, so a single pixel blended at a glyph edge would count in
                // Others and fail the test.
                if (P[2] == C.R && P[1] == C.G && P[0] == C.B)
                    ++Hits;
                else
                    ++Others;
            }
        EXPECT_GT(Hits, 10);
        EXPECT_EQ(Others, 0);
    }
}

TEST(TsHtml, CanvasFontIsLeftAsTheLastTagLeftIt)
{
    auto Bmp = WhiteBitmap(100, 30);
    Draw(Bmp.get(), "<B>a<FONT COLOR=RED SIZE=+4 FACE=\"Courier New\">b", TRect(0, 0, 100, 30));
    TFont *F = Bmp->Canvas()->Font();
    EXPECT_EQ(F->Style(), TFontStyles{fsBold});
    EXPECT_EQ(F->Color(), clRed);
    EXPECT_EQ(F->Size(), BaseSize + 4);
    EXPECT_EQ(F->Name(), "Courier New");

    auto Back = WhiteBitmap(100, 30);
    // Read before Draw, which changes the font of this same canvas.
    const int BaseHeight = Back->Canvas()->Font()->Height();
    Draw(Back.get(), "<FONT COLOR=RED SIZE=20 FACE=Arial>a</FONT>b", TRect(0, 0, 100, 30));
    F = Back->Canvas()->Font();
    EXPECT_EQ(F->Color(), clBlack);
    EXPECT_EQ(F->Height(), BaseHeight);
    EXPECT_EQ(F->Name(), FaceName);
}

TEST(TsHtml, PiecesOutsideTheBitmapAreMeasuredButNotDrawn)
{
    // A bitmap only a row high still gets the extent of all rows.
    Ruler M;
    auto Bmp = WhiteBitmap(80, 4);
    const TRect R = Draw(Bmp.get(), "a<BR>b<BR>c", TRect(0, 0, 80, 4));
    // Three rows and two gaps of 2 pixels, starting at 0. Rows two and three lie wholly below the
    // 4 pixel high bitmap yet still count.
    EXPECT_EQ(R.Bottom, 3 * M.XHeight() + 4);
}

TEST(TsHtml, WithoutABitmapNothingHappens)
{
    TsHtml Html;
    Html.Init(nullptr, "<B>x", TRect(0, 0, 10, 10));
    // A null bitmap offers no canvas to measure on, so the result is the empty rectangle and no
    // exception.
    EXPECT_EQ(Html.HTMLText(), TRect());
}

TEST(TsHtml, SampleHintPicture)
{
    // A hint as a user would write one; saved for a person to look at.
    // Drawn large so the styles can be told apart by eye, in a face whose
    // bold glyphs this Wine draws bold (its Tahoma Bold only spaces wider).
    auto Bmp = WhiteBitmap(520, 200);
    // Replaces the base font set by WhiteBitmap. Relative sizes count from here, so SIZE=+3 gives
    // 21.
    Bmp->Canvas()->Font()->SetName("Arial");
    Bmp->Canvas()->Font()->SetSize(18);
    Bmp->Canvas()->Font()->SetColor(clNavy);
    const TRect R = Draw(Bmp.get(),
                         "<P ALIGN=CENTER><B>Convert</B> all listed files<BR>"
                         "to <FONT COLOR=#C00000>mp4</FONT> and <I>aac</I> audio"
                         "<P><FONT SIZE=+3 COLOR=GREEN>Bigger</FONT> then <FONT FACE=\"Courier New\">mono</FONT>"
                         "<BR>A << B and 1 < 2, <BIG>not bold</BIG>, size <FONT SIZE=x>kept</FONT>",
                         TRect(6, 6, 514, 194));
    Bmp->Canvas()->Brush()->SetColor(clSilver);
    // The frame lies one pixel outside the text: its left edge is at 5 while text starts at 6, and
    // its right edge falls on column R.Right, the first one past the extent.
    Bmp->Canvas()->FrameRect(TRect(5, 5, R.Right + 1, R.Bottom + 1));
    SaveBitmapPng(Bmp.get(), "html_sample_hint");
    // The extent is not cut to the given rectangle, so these checks do show that the sample fits.
    EXPECT_LT(R.Right, 514);
    EXPECT_LT(R.Bottom, 194);
}

} // namespace
