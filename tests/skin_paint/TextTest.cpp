// Skinned text: which colours land where (contours one pixel off the text,
// the hot and disabled colours), not the shapes of the glyphs; CutText and
// the plain text wrappers.
#include <gtest/gtest.h>
#include <set>
#include "PaintSkin.h"
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "sGraphUtils.h"

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Black = 0;

// A bitmap with a bold font whose text has no smoothed edges, so every text
// pixel holds exactly the colour it was drawn in.
struct TTextBitmap {
    TTextBitmap(int W = 120, int H = 30)
    {
        Bmp = MakeBmp(W, H);
        FillColor(Bmp.get(), White);
        Font = CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Tahoma");
        Bmp->Canvas()->Font()->SetHandle(Font);
    }
    ~TTextBitmap()
    {
        Bmp.reset();
        DeleteObject(Font);
    }
    // Selects the exact non-smoothed font again: the canvas keeps only its
    // name and size.
    TCanvas *Canvas()
    {
        TCanvas *C = Bmp->Canvas();
        C->Handle();
        return C;
    }
    int Count(TColor C) const
    {
        int n = 0;
        for (int y = 0; y < Bmp->Height(); ++y)
            for (int x = 0; x < Bmp->Width(); ++x)
                n += PixelColor(Bmp.get(), x, y) == C;
        return n;
    }
    TColor At(int X, int Y) const
    {
        if (X < 0 || Y < 0 || X >= Bmp->Width() || Y >= Bmp->Height())
            return White;
        return PixelColor(Bmp.get(), X, Y);
    }
    std::unique_ptr<TBitmap> Bmp;
    HFONT Font;
};

TsGeneralData Section(TColor Font, TColor Hot)
{
    TsGeneralData G;
    G.Color = Black;
    for (int k = 0; k < 5; ++k) {
        G.FontColor[k] = k ? -1 : Font;
        G.HotFontColor[k] = k ? -1 : Hot;
    }
    return G;
}

class SkinnedText : public testing::Test {
protected:
    void SetUp() override { Skin = std::make_unique<TPaintSkin>(); }
    int Add(const TsGeneralData &G) { return Skin->AddSection(G); }
    std::unique_ptr<TPaintSkin> Skin;
};

TEST_F(SkinnedText, NoContoursDrawTheTextOnceInTheFontColour)
{
    const int I = Add(Section(Red, 0x00FF00));
    TTextBitmap T;
    TRect R(2, 2, 118, 28);
    WriteTextEx(T.Canvas(), "Skin", true, R, DT_SINGLELINE, I, false, Skin->Manager.get());
    EXPECT_EQ(R, TRect(2, 2, 118, 28));
    EXPECT_GT(T.Count(Red), 20);
    EXPECT_EQ(T.Count(Red) + T.Count(White), 120 * 30);
    SaveScaledPng(T.Bmp.get(), "text_plain", 4);
}

TEST_F(SkinnedText, BottomContourIsAShadowOnePixelBelow)
{
    TsGeneralData G = Section(Red, 0x00FF00);
    G.FontColor[4] = Black;
    const int I = Add(G);
    TTextBitmap T;
    TRect R(2, 2, 118, 28);
    WriteTextEx(T.Canvas(), "Skin", true, R, DT_SINGLELINE, I, false, Skin->Manager.get());
    SaveScaledPng(T.Bmp.get(), "text_bottom_contour", 4);
    ASSERT_GT(T.Count(Black), 5);
    // Every shadow pixel lies one below a text pixel (or below another shadow
    // pixel covered by the text), and below every lowest text pixel of a
    // column lies shadow.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            if (T.At(x, y) == Black) {
                EXPECT_TRUE(T.At(x, y - 1) == Red || T.At(x, y - 1) == Black) << x << "," << y;
            }
            if (T.At(x, y) == Red && T.At(x, y + 1) != Red) {
                EXPECT_EQ(T.At(x, y + 1), Black) << x << "," << y;
            }
        }
}

TEST_F(SkinnedText, FourContoursSurroundTheText)
{
    TsGeneralData G = Section(Red, 0x00FF00);
    for (int k = 1; k <= 4; ++k)
        G.FontColor[k] = Black;
    const int I = Add(G);
    TTextBitmap T;
    TRect R(2, 2, 118, 28);
    WriteTextEx(T.Canvas(), "Skin", true, R, DT_SINGLELINE, I, false, Skin->Manager.get());
    // No text pixel touches white in any of the four directions.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (T.At(x, y) == Red) {
                for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                    EXPECT_NE(T.At(x + dx, y + dy), White) << x << "," << y;
            }
    SaveScaledPng(T.Bmp.get(), "text_outlined", 4);
}

TEST_F(SkinnedText, HotAndDisabledColours)
{
    TsGeneralData G = Section(White, 0x00FF00);
    G.HotFontColor[2] = Red; // a hot top contour only
    G.FontColor[1] = Red;
    const int I = Add(G);
    TTextBitmap T;
    TRect R(2, 2, 118, 28);
    WriteTextEx(T.Canvas(), "Skin", true, R, DT_SINGLELINE, I, true, Skin->Manager.get());
    EXPECT_GT(T.Count(0x00FF00), 20);
    EXPECT_GT(T.Count(Red), 0);
    // Disabled: 40 % of white over a black section is 102, no contours.
    TTextBitmap D;
    WriteTextEx(D.Canvas(), "Skin", false, R, DT_SINGLELINE, I, true, Skin->Manager.get());
    EXPECT_GT(D.Count(RGBc(102, 102, 102)), 20);
    EXPECT_EQ(D.Count(Red), 0);
}

TEST_F(SkinnedText, TheGivenManagerServesWithoutADefaultOne)
{
    const int I = Add(Section(Red, Red));
    TsSkinManager *Default = DefaultManager;
    DefaultManager = nullptr;
    TTextBitmap T;
    TRect R(2, 2, 118, 28);
    WriteTextEx(T.Canvas(), "Skin", true, R, DT_SINGLELINE, I, false, Skin->Manager.get());
    DefaultManager = Default;
    EXPECT_GT(T.Count(Red), 20);
    // Nothing without a section or a text.
    TTextBitmap N;
    WriteTextEx(N.Canvas(), "Skin", true, R, DT_SINGLELINE, I + 5, false, Skin->Manager.get());
    WriteTextEx(N.Canvas(), nullptr, true, R, DT_SINGLELINE, I, false, Skin->Manager.get());
    EXPECT_EQ(N.Count(White), 120 * 30);
}

TEST_F(SkinnedText, ControlCaptionsClipHotWebButtonsAndCustomFonts)
{
    TsGeneralData G = Section(Red, 0x00FF00);
    G.FontColor[4] = Black;
    const int I = Add(G);
    TControlText C;
    C.Manager = Skin->Manager.get();
    C.SkinIndex = I;
    C.SkinSection = "BUTTON";

    // Clipped to R: nothing right of column 20.
    TTextBitmap T;
    WriteControlText(T.Canvas(), "Skinned caption", true, TRect(2, 2, 20, 28), DT_SINGLELINE, C, false);
    EXPECT_GT(T.Count(Red), 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 120; ++x)
            ASSERT_EQ(T.At(x, y), White) << x << "," << y;
    // A control with its own font colour: no contours, its colour.
    C.CustomFont = true;
    TTextBitmap Own;
    Own.Canvas()->Font()->SetColor(RGBc(0, 0, 200));
    WriteControlText(Own.Canvas(), "Skin", true, TRect(2, 2, 118, 28), DT_SINGLELINE, C, false);
    EXPECT_GT(Own.Count(RGBc(0, 0, 200)), 20);
    EXPECT_EQ(Own.Count(Black), 0);
    // A hot web button is underlined: a longer unbroken run of text colour.
    C.CustomFont = false;
    C.SkinSection = "WEBBUTTON";
    TTextBitmap Web, Plain;
    WriteControlText(Web.Canvas(), "ii ii", true, TRect(2, 2, 118, 28), DT_SINGLELINE, C, true);
    WriteControlText(Plain.Canvas(), "ii ii", true, TRect(2, 2, 118, 28), DT_SINGLELINE, C, false);
    auto LongestRun = [](TTextBitmap &B, TColor Colour) {
        int Best = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0, Run = 0; x < 120; ++x) {
                Run = B.At(x, y) == Colour ? Run + 1 : 0;
                Best = std::max(Best, Run);
            }
        return Best;
    };
    EXPECT_GT(LongestRun(Web, 0x00FF00), LongestRun(Plain, Red) + 5);
    EXPECT_FALSE(Web.Canvas()->Font()->Style().Contains(fsUnderline) &&
                 Plain.Canvas()->Font()->Style().Contains(fsUnderline));
}

TEST(CutText, ShortensWithThreeDots)
{
    TTextBitmap T;
    TCanvas *C = T.Canvas();
    const String Text = "A caption that is too long";
    const int Full = C->TextWidth(Text);
    const String Cut = CutText(C, Text, Full - 10);
    ASSERT_GE(Cut.size(), 3u);
    EXPECT_EQ(Cut.substr(Cut.size() - 3), "...");
    EXPECT_LE(C->TextWidth(Cut), Full - 10);
    // One more character would not have fitted.
    const String Kept = Cut.substr(0, Cut.size() - 3);
    EXPECT_GT(C->TextWidth(Text.substr(0, Kept.size() + 1) + "..."), Full - 10);
    EXPECT_EQ(CutText(C, Text, Full), Text);
    EXPECT_EQ(CutText(C, Text, 0), "");
    EXPECT_EQ(CutText(C, Text, 2), "");
    EXPECT_EQ(CutText(C, "", 50), "");
}

TEST(WriteText, FittedPlaceAndEmbossedWhenDisabled)
{
    TTextBitmap T;
    TCanvas *C = T.Canvas();
    C->Font()->SetColor(Red);
    const TSize Size = C->TextExtent("Abc");
    TRect R(0, 0, 100, 30);
    WriteText(C, "Abc", true, R, DT_CENTER);
    const TRect Fit = FitTextRect(TRect(0, 0, 100, 30), Size, DT_CENTER);
    EXPECT_EQ(R, TRect(Fit.Left - 1, Fit.Top - 1, Fit.Right + 1, Fit.Bottom + 1));
    EXPECT_EQ(FitTextRect(TRect(0, 0, 100, 30), TSize{40, 10}, DT_RIGHT), TRect(60, 10, 100, 20));
    EXPECT_EQ(FitTextRect(TRect(5, 0, 100, 30), TSize{40, 10}, 0), TRect(5, 10, 45, 20));
    EXPECT_GT(T.Count(Red), 10);

    TTextBitmap D;
    TRect R2(0, 0, 100, 30);
    WriteText(D.Canvas(), "Abc", false, R2, DT_CENTER);
    const TColor Shadow = ColorToRGB(clBtnShadow), Light = ColorToRGB(clBtnHighlight);
    EXPECT_GT(D.Count(Shadow), 10);
    // The highlight copy lies one pixel down and right: some of it shows
    // below or right of the shadow copy (unless the highlight is white).
    if (Light != White) {
        EXPECT_GT(D.Count(Light), 0);
    }

    TTextBitmap On;
    TRect R3(0, 0, 100, 30);
    SetTextColor(On.Bmp->Canvas()->Handle(), COLORREF(Red));
    WriteTextOnDC(On.Bmp->Canvas()->Handle(), "Abc", true, R3, DT_LEFT);
    EXPECT_GT(On.Count(Red), 10);
    EXPECT_EQ(R3.Left, -1);
}

} // namespace
