// Button layout, text measuring, the dotted focus frame and texture files.
#include <gtest/gtest.h>
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "TempFolder.h"
#include "sGraphUtils.h"

namespace {


// Checks four GUI helpers by calling them and comparing the results with known numbers or pixels.
// The layout test walks a table of these cases, each giving the inputs of CalcButtonLayout and the
// top-left corners it must return, with -1 for a margin or spacing the function works out itself.
// The focus frame is checked pixel by pixel, and then by drawing it on two equal bitmaps through
// two overloads and comparing their bytes. The file test saves a small bitmap to disk and loads it
// back into one reused picture, so its loads depend on their order.
struct TLayoutCase {
    const char *Name;
    TRect Client;
    TPoint Glyph;
    TSize Text;
    TButtonLayout Layout;
    TAlignment Alignment;
    int Margin, Spacing, BiDi;
    TPoint WantGlyph;
    TPoint WantText;
};

TEST(CalcButtonLayout, GlyphAndCaptionPlaces)
{
    const TRect C(0, 0, 100, 30);
    // Across the free axis each part is centred by itself: in a height of 30 the glyph gets (30 -
    // 16) / 2 = 7 and the text (30 - 12) / 2 = 9. Centred with spacing 4, the group is 16 + 4 + 40
    // = 60 wide and starts at (100 - 60) / 2 = 20, so the text starts at 40. With margin 5 and
    // free spacing, 79 pixels remain after the glyph, and (79 - 40) / 2 = 19 puts the text at 21 +
    // 19 = 40.
    const TLayoutCase Cases[] = {
        // Margin and spacing spread: (100 - 56) div 3 = 14 each.
        {"left, left-justified, spread", C, {16, 16}, {40, 12}, blGlyphLeft, taLeftJustify, -1, -1, 0, {14, 7}, {44, 9}},
        {"left, centred, spread", C, {16, 16}, {40, 12}, blGlyphLeft, taCenter, -1, -1, 0, {15, 7}, {45, 9}},
        {"left, centred, spacing 4", C, {16, 16}, {40, 12}, blGlyphLeft, taCenter, -1, 4, 0, {20, 7}, {40, 9}},
        {"left, right-justified", C, {16, 16}, {40, 12}, blGlyphLeft, taRightJustify, -1, 4, 0, {38, 7}, {58, 9}},
        {"left, margin 5, spacing from it", C, {16, 16}, {40, 12}, blGlyphLeft, taLeftJustify, 5, -1, 0, {5, 7},
         {40, 9}},
        {"right, left-justified", C, {16, 16}, {40, 12}, blGlyphRight, taLeftJustify, -1, 4, 0, {46, 7}, {2, 9}},
        {"right, right-justified", C, {16, 16}, {40, 12}, blGlyphRight, taRightJustify, 3, 4, 0, {81, 7}, {37, 9}},
        {"right, centred", C, {16, 16}, {40, 12}, blGlyphRight, taCenter, -1, 4, 0, {64, 7}, {20, 9}},
        {"right to left swaps left", C, {16, 16}, {40, 12}, blGlyphLeft, taLeftJustify, -1, 4, DT_RIGHT, {46, 7},
         {2, 9}},
        // Top and bottom centre across; margin plays no part along the height.
        {"top", TRect(0, 0, 60, 50), {16, 16}, {40, 12}, blGlyphTop, taLeftJustify, 9, 2, 0, {22, 10}, {10, 28}},
        {"bottom", TRect(0, 0, 60, 50), {16, 16}, {40, 12}, blGlyphBottom, taLeftJustify, -1, 2, 0, {22, 24},
         {10, 10}},
        // No text: no spacing.
        {"no text", C, {16, 16}, {0, 0}, blGlyphLeft, taCenter, -1, 10, 0, {42, 7}, {58, 15}},
        // The client's top-left moves both.
        {"offset client", TRect(10, 20, 110, 50), {16, 16}, {40, 12}, blGlyphLeft, taLeftJustify, -1, -1, 0,
         {24, 27}, {54, 29}},
    };
    for (const auto &T : Cases) {
        TPoint GlyphPos;
        TRect TextBounds;
        CalcButtonLayout(T.Client, T.Glyph, T.Text, T.Layout, T.Alignment, T.Margin, T.Spacing, GlyphPos, TextBounds,
                         T.BiDi);
        EXPECT_EQ(GlyphPos, T.WantGlyph) << T.Name;
        // The wanted rectangle is built from the text size passed in, so this also fails if the
        // bounds change size.
        EXPECT_EQ(TextBounds, TRect(T.WantText.X, T.WantText.Y, T.WantText.X + T.Text.cx, T.WantText.Y + T.Text.cy))
            << T.Name;
    }
}

TEST(TextMeasuring, FontHeightAndStringSize)
{
    TFont Font;
    Font.SetName("Tahoma");
    // A negative height asks GDI for the character height without internal leading, so the
    // measured cell height may differ from 13.
    Font.SetHeight(-13);
    const TSize One = GetStringSize(Font.Handle(), "Wide text");
    const TSize Two = GetStringSize(Font.Handle(), "Wide textWide text");
    EXPECT_GT(One.cx, 0);
    // Holds only while widths add up exactly, with nothing gained or lost where the two copies
    // join.
    EXPECT_EQ(Two.cx, 2 * One.cx);
    EXPECT_EQ(One.cy, Two.cy);
    EXPECT_EQ(GetFontHeight(Font.Handle()), One.cy + 6);
    EXPECT_EQ(GetStringSize(Font.Handle(), "").cx, 0);
}

TEST(FocusRect, DotsEveryThirdPixelWithWhiteShadows)
{
    auto Bmp = MakeBmp(20, 20);
    FillColor(Bmp.get(), RGBc(128, 128, 128));
    // Both sides are 9 long, a multiple of the dot step 3, so dots fall on all four corners. Right
    // and Bottom are drawn on, not excluded: the last dots lie at x = 12 and y = 13.
    FocusRect(Bmp->Canvas(), TRect(3, 4, 12, 13));
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(PixelColor(Bmp.get(), 3 + 3 * i, 4), 0) << i;
        EXPECT_EQ(PixelColor(Bmp.get(), 3 + 3 * i, 13), 0) << i;
        // The white shadow sits one pixel up and left of its dot: the dot at (3, 4) has it at (2,
        // 3).
        EXPECT_EQ(PixelColor(Bmp.get(), 3 + 3 * i - 1, 3), 0xFFFFFF) << i;
        EXPECT_EQ(PixelColor(Bmp.get(), 3, 4 + 3 * i), 0) << i;
        EXPECT_EQ(PixelColor(Bmp.get(), 12, 4 + 3 * i), 0) << i;
    }
    // Between the dots at x = 3 and x = 6 the background stays, as it does inside the frame.
    EXPECT_EQ(PixelColor(Bmp.get(), 4, 4), RGBc(128, 128, 128));
    EXPECT_EQ(PixelColor(Bmp.get(), 7, 8), RGBc(128, 128, 128));
}

// The frame written straight into a bitmap's pixels is the frame its canvas
// draws, byte for byte: frames inside, across each edge and outside the
// bitmap, tiny and empty ones, on bitmaps of both row orders and on 32-bit
// ones; and where the canvas clips or has its origin moved, the canvas draws.
TEST(FocusRect, OnABitmapEqualsTheCanvasFrameWhateverTheFrameAndBitmap)
{
    // As the far edges are drawn on, (0, 0, 19, 17) touches the last column and row of the 20 x 18
    // bitmap.
    const TRect frames[] = {TRect(3, 4, 12, 13), TRect(-2, -3, 8, 9),   TRect(10, 12, 24, 25), TRect(-5, 6, 25, 7),
                            TRect(0, 0, 19, 17), TRect(30, 30, 40, 40), TRect(5, 5, 5, 5),     TRect(1, 1, 2, 3)};
    enum TSetup { Plain, Clipped, Moved };
    for (TPixelFormat format : {pf24bit, pf32bit})
        for (TRowOrder order : {TRowOrder::BottomUp, TRowOrder::TopDown})
            for (TSetup setup : {Plain, Clipped, Moved})
                for (const TRect &r : frames) {
                    // New bitmaps for each frame keep a clip or moved origin from carrying over
                    // into the next case.
                    auto ours = MakeBmp(20, 18, order, format), canvas = MakeBmp(20, 18, order, format);
                    // The same seed gives both bitmaps equal bytes, including the fourth byte of
                    // 32-bit pixels, so a stray write to that byte shows up too.
                    FillNoise(ours.get(), 7);
                    FillNoise(canvas.get(), 7);
                    for (TBitmap *b : {ours.get(), canvas.get()}) {
                        if (setup == Clipped)
                            IntersectClipRect(b->Canvas()->Handle(), 2, 3, 15, 11);
                        else if (setup == Moved)
                            SetViewportOrgEx(b->Canvas()->Handle(), 2, 1, nullptr);
                    }
                    FocusRect(ours.get(), r);
                    FocusRect(canvas->Canvas(), r);
                    EXPECT_EQ(Snapshot(ours.get()), Snapshot(canvas.get()))
                        << OrderName(order) << " " << int(setup) << " " << r.Left << "," << r.Top << "," << r.Right
                        << "," << r.Bottom << (format == pf24bit ? " 24" : " 32");
                }
}

TEST(LoadJpegOrBmp, BitmapsBecome24BitAndGreyOnRequest)
{
    TempFolder Dir;
    // The source is 32-bit so that the 24-bit format checked after loading must come from a
    // conversion.
    TBitmap Source(4, 3, pf32bit);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            Source.Canvas()->SetPixel(x, y, RGBc(255, 0, 0));
    Source.SaveToFile(Dir.File("red.bmp"));

    TPicture Picture;
    LoadJpegOrBmp(&Picture, Dir.File("red.bmp"), false);
    ASSERT_NE(Picture.Graphic(), nullptr);
    EXPECT_EQ(Picture.Bitmap()->PixelFormat(), pf24bit);
    EXPECT_EQ(PixelColor(Picture.Bitmap(), 2, 1), RGBc(255, 0, 0));
    // The extension differs in case from the saved name, so this load needs file lookup that
    // ignores case.
    LoadJpegOrBmp(&Picture, Dir.File("red.BMP"), true);
    // Grey is the plain average of the channels, (255 + 0 + 0) / 3 = 85; a luminance-weighted grey
    // would give another value for red.
    EXPECT_EQ(PixelColor(Picture.Bitmap(), 2, 1), RGBc(85, 85, 85));
    // A file that is not there empties the picture.
    LoadJpegOrBmp(&Picture, Dir.File("missing.jpg"), false);
    EXPECT_EQ(Picture.Graphic(), nullptr);
}

} // namespace
