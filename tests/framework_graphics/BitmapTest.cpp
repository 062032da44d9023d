#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include "Graphics.h"
#include "PngSave.h"

namespace {
// The raw bytes of a pixel in a DIB section, found from the section's bits
// and row size rather than through ScanLine. (Wine reports a positive height
// for top-down sections, so the storage order comes from the bitmap.)
const std::uint8_t *RawPixel(TBitmap &b, int x, int y)
{
    DIBSECTION ds = {};
    EXPECT_EQ(int(sizeof ds), GetObjectA(b.Handle(), sizeof ds, &ds));
    const int h = std::abs(int(ds.dsBmih.biHeight));
    const int row = b.TopDown() ? y : h - 1 - y;
    GdiFlush();
    return static_cast<const std::uint8_t *>(ds.dsBm.bmBits) + std::size_t(row) * ds.dsBm.bmWidthBytes +
           std::size_t(x) * (ds.dsBm.bmBitsPixel / 8);
}
} // namespace

struct ScanLineCase {
    TPixelFormat format;
    bool topDown;
};

class ScanLineOrder : public testing::TestWithParam<ScanLineCase> {};

// Row 0 is the top row of the picture whatever the storage order: a pixel
// written through ScanLine is where the canvas and the raw DIB bits say.
TEST_P(ScanLineOrder, RowZeroIsTheTopRow)
{
    const ScanLineCase c = GetParam();
    TBitmap b;
    b.SetPixelFormat(c.format);
    b.SetTopDown(c.topDown);
    b.SetSize(7, 5);
    ASSERT_EQ(c.topDown, b.TopDown());
    const int bytes = c.format == pf24bit ? 3 : 4;

    auto *top = static_cast<std::uint8_t *>(b.ScanLine(0));
    top[2 * bytes + 0] = 0x30; // B
    top[2 * bytes + 1] = 0x20; // G
    top[2 * bytes + 2] = 0x10; // R
    auto *bottom = static_cast<std::uint8_t *>(b.ScanLine(4));
    bottom[0] = 0xFF;

    EXPECT_EQ(TColor(0x302010), b.Canvas()->Pixels(2, 0));
    EXPECT_EQ(TColor(0xFF0000), b.Canvas()->Pixels(0, 4));
    EXPECT_EQ(clBlack, b.Canvas()->Pixels(2, 4));
    EXPECT_EQ(0x10, RawPixel(b, 2, 0)[2]);
    EXPECT_EQ(0xFF, RawPixel(b, 0, 4)[0]);

    // Rows are RowBytes apart, downwards in memory for top-down storage.
    const std::ptrdiff_t gap = static_cast<std::uint8_t *>(b.ScanLine(1)) - top;
    EXPECT_EQ(c.topDown ? b.RowBytes() : -b.RowBytes(), gap);

    // And the other way round: the canvas paints, ScanLine reads.
    b.Canvas()->SetPixel(6, 0, clRed);
    b.Canvas()->SetPixel(6, 4, clBlue);
    EXPECT_EQ(0xFF, static_cast<std::uint8_t *>(b.ScanLine(0))[6 * bytes + 2]);
    EXPECT_EQ(0xFF, static_cast<std::uint8_t *>(b.ScanLine(4))[6 * bytes + 0]);
}

INSTANTIATE_TEST_SUITE_P(Orders, ScanLineOrder,
                         testing::Values(ScanLineCase{pf24bit, false}, ScanLineCase{pf24bit, true},
                                         ScanLineCase{pf32bit, false}, ScanLineCase{pf32bit, true}));

TEST(Bitmap, ScanLineOutsideTheBitmapIsRefused)
{
    TBitmap b(4, 3);
    EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);
    EXPECT_THROW(b.ScanLine(3), EInvalidGraphic);
    TBitmap empty;
    EXPECT_THROW(empty.ScanLine(0), EInvalidGraphic);
}

// Painting code relies on a new (or newly grown) bitmap being all zero.
TEST(Bitmap, NewPixelsAreZero)
{
    for (TPixelFormat f : {pfDevice, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        TBitmap b;
        b.SetPixelFormat(f);
        b.SetSize(33, 17);
        for (int y = 0; y < b.Height(); ++y) {
            const auto *row = static_cast<const std::uint8_t *>(b.ScanLine(y));
            for (int i = 0; i < b.RowBytes(); ++i)
                ASSERT_EQ(0, row[i]) << "format " << f << " row " << y << " byte " << i;
        }
    }
    // Growing keeps the old pixels and adds zero ones.
    TBitmap b(2, 2, pf32bit);
    std::memset(b.ScanLine(0), 0xAB, 8);
    std::memset(b.ScanLine(1), 0xAB, 8);
    b.SetSize(4, 3);
    EXPECT_EQ(0xAB, static_cast<std::uint8_t *>(b.ScanLine(1))[7]);
    EXPECT_EQ(0, static_cast<std::uint8_t *>(b.ScanLine(1))[8]);
    EXPECT_EQ(0, static_cast<std::uint8_t *>(b.ScanLine(2))[0]);
}

// A bitmap made in the description of one just given up takes over its DIB
// section: it still starts all zero whatever was painted before, GDI and
// ScanLine see the same pixels, and bitmaps made after one was given up
// never share a section.
TEST(Bitmap, SectionsGivenUpComeBackClean)
{
    for (TPixelFormat f : {pf15bit, pf16bit, pf24bit, pf32bit}) {
        for (bool topDown : {false, true}) {
            auto make = [&] {
                auto b = std::make_unique<TBitmap>();
                b->SetPixelFormat(f);
                b->SetTopDown(topDown);
                b->SetSize(40, 30);
                return b;
            };
            HBITMAP given = nullptr;
            {
                auto a = make();
                a->Canvas()->Brush()->SetColor(clWhite);
                a->Canvas()->FillRect(TRect{0, 0, 40, 30});
                std::memset(a->ScanLine(29), 0xFF, std::size_t(a->RowBytes()));
                given = a->Handle();
            }
            auto b = make(), c = make();
            ASSERT_NE(b->Handle(), c->Handle()) << "format " << f;
            EXPECT_TRUE(b->Handle() == given || c->Handle() == given) << "format " << f;
            for (TBitmap *bmp : {b.get(), c.get()})
                for (int y = 0; y < bmp->Height(); ++y) {
                    const auto *row = static_cast<const std::uint8_t *>(bmp->ScanLine(y));
                    for (int i = 0; i < bmp->RowBytes(); ++i)
                        ASSERT_EQ(0, row[i]) << "format " << f << " top-down " << topDown << " row " << y;
                }
            b->Canvas()->SetPixel(5, 7, clWhite);
            EXPECT_EQ(clWhite, b->Canvas()->Pixels(5, 7));
            EXPECT_NE(0, static_cast<const std::uint8_t *>(b->ScanLine(7))[5 * (f == pf24bit ? 3 : f == pf32bit ? 4 : 2)]);
            EXPECT_EQ(clBlack, c->Canvas()->Pixels(5, 7));
        }
    }
}

// A maximised form makes its frame image (24-bit) and the look it puts on at
// once (32-bit) at the screen's size, and its restore gives them up for
// those of the restored size: the next maximise takes both sections back
// (fresh ones cost it more than all its painting), on a screen of 1920 x
// 1080 too.
TEST(Bitmap, AMaximisedFormsPicturesComeBackAtItsNextMaximise)
{
    FreeSpareDibSections();
    const int w = 1920 + 8, h = 1080 + 8, rw = 700, rh = 500;
    auto frame = std::make_unique<TBitmap>(rw, rh, pf24bit);
    HBITMAP look = nullptr;
    // Maximised: the frame image of the restored size is given up.
    frame->SetSize(w, h);
    const HBITMAP image = frame->Handle();
    look = std::make_unique<TBitmap>(w, h, pf32bit)->Handle();
    // Restored.
    frame->SetSize(rw, rh);
    std::make_unique<TBitmap>(rw, rh, pf32bit).reset();
    // Maximised again.
    frame->SetSize(w, h);
    EXPECT_EQ(image, frame->Handle());
    auto again = std::make_unique<TBitmap>(w, h, pf32bit);
    EXPECT_EQ(look, again->Handle());
    frame.reset();
    again.reset();
    FreeSpareDibSections();
}

// The pool lets go of what it holds beyond 8 MB once that has lain there
// unasked for 30 s, the oldest first, and keeps the rest: a form maximised
// once does not keep its screen-sized pictures for the program's life.
TEST(Bitmap, SparePicturesBeyondTheLastingShareGoAfterHalfAMinute)
{
    FreeSpareDibSections();
    const int w = 1920 + 8, h = 1080 + 8, rw = 700, rh = 500;
    std::make_unique<TBitmap>(w, h, pf32bit).reset();
    auto small = std::make_unique<TBitmap>(rw, rh, pf32bit);
    const HBITMAP kept = small->Handle();
    small.reset();
    const std::uint64_t given = GetTickCount64();
    EXPECT_EQ(TrimSpareDibSections(given), 0) << "taken away at once";
    EXPECT_EQ(TrimSpareDibSections(given + 29000), 0) << "taken away before half a minute";
    EXPECT_EQ(TrimSpareDibSections(given + 31000), 1) << "the screen-sized picture is kept";
    EXPECT_EQ(TrimSpareDibSections(given + 60000), 0) << "what fits the lasting share is taken away too";
    auto again = std::make_unique<TBitmap>(rw, rh, pf32bit);
    EXPECT_EQ(kept, again->Handle());
    again.reset();
    FreeSpareDibSections();
}

// A picture read into a section given up by another bitmap is the file's
// bytes alone, row padding included: nothing of the pixels painted before
// shows through (the reader writes every byte instead of clearing first).
TEST(Bitmap, APictureReadIntoASectionGivenUpHoldsOnlyTheFilesBytes)
{
    for (TPixelFormat f : {pf16bit, pf24bit, pf32bit}) {
        for (int width : {5, 8}) {
            TBitmap reference;
            reference.SetPixelFormat(f);
            reference.SetSize(width, 3);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x)
                    reference.Canvas()->SetPixel(x, y, TColor((x * 40) | (y * 60) << 8 | 0x300000));
            const std::vector<std::uint8_t> file = reference.SaveToBytes();
            HBITMAP given = nullptr;
            {
                TBitmap painted;
                painted.SetPixelFormat(f);
                painted.SetSize(width, 3);
                painted.Canvas()->Brush()->SetColor(clWhite);
                painted.Canvas()->FillRect(TRect{0, 0, width, 3});
                for (int y = 0; y < 3; ++y)
                    std::memset(painted.ScanLine(y), 0xFF, std::size_t(painted.RowBytes()));
                given = painted.Handle();
            }
            TBitmap read;
            read.LoadFromBytes(file.data(), file.size());
            ASSERT_EQ(given, read.Handle()) << "format " << f << " width " << width;
            ASSERT_EQ(reference.RowBytes(), read.RowBytes());
            for (int y = 0; y < 3; ++y) {
                const auto *want = static_cast<const std::uint8_t *>(reference.ScanLine(y));
                const auto *got = static_cast<const std::uint8_t *>(read.ScanLine(y));
                for (int i = 0; i < read.RowBytes(); ++i)
                    ASSERT_EQ(want[i], got[i]) << "format " << f << " width " << width << " row " << y << " byte " << i;
            }
        }
    }
}

TEST(Bitmap, FormatAndHandleType)
{
    TBitmap b;
    EXPECT_EQ(pfDevice, b.PixelFormat());
    EXPECT_EQ(bmDDB, b.HandleType());
    EXPECT_TRUE(b.Empty());
    b.SetPixelFormat(pf24bit);
    b.SetHandleType(bmDIB);
    b.SetWidth(10);
    b.SetHeight(6);
    EXPECT_EQ(bmDIB, b.HandleType());
    DIBSECTION ds = {};
    ASSERT_EQ(int(sizeof ds), GetObjectA(b.Handle(), sizeof ds, &ds));
    EXPECT_EQ(24, ds.dsBm.bmBitsPixel);
    EXPECT_EQ(10, ds.dsBm.bmWidth);
    EXPECT_EQ(6, ds.dsBm.bmHeight);

    // Converting the format keeps the picture.
    b.Canvas()->SetPixel(3, 2, 0x123456);
    b.SetPixelFormat(pf32bit);
    ASSERT_EQ(int(sizeof ds), GetObjectA(b.Handle(), sizeof ds, &ds));
    EXPECT_EQ(32, ds.dsBm.bmBitsPixel);
    EXPECT_EQ(TColor(0x123456), b.Canvas()->Pixels(3, 2));
    EXPECT_THROW(b.SetPixelFormat(pfCustom), EInvalidGraphic);
}

TEST(Bitmap, AssignCopiesPixelsFormatAndOrder)
{
    TBitmap a;
    a.SetPixelFormat(pf32bit);
    a.SetTopDown(true);
    a.SetSize(5, 4);
    static_cast<std::uint8_t *>(a.ScanLine(3))[4 * 4 + 3] = 0x7F; // alpha survives too
    a.Canvas()->SetPixel(4, 3, clLime);
    static_cast<std::uint8_t *>(a.ScanLine(3))[4 * 4 + 3] = 0x7F;
    a.SetTransparentColor(clFuchsia);
    a.SetTransparent(true);

    TBitmap b;
    b.Assign(&a);
    EXPECT_EQ(pf32bit, b.PixelFormat());
    EXPECT_TRUE(b.TopDown());
    EXPECT_EQ(5, b.Width());
    EXPECT_EQ(4, b.Height());
    EXPECT_EQ(clLime, b.Canvas()->Pixels(4, 3));
    EXPECT_EQ(0x7F, static_cast<std::uint8_t *>(b.ScanLine(3))[4 * 4 + 3]);
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(clFuchsia, b.TransparentColor());
    // A copy, not a share.
    a.Canvas()->SetPixel(4, 3, clRed);
    EXPECT_EQ(clLime, b.Canvas()->Pixels(4, 3));
    EXPECT_NE(a.Handle(), b.Handle());
}

TEST(Bitmap, TransparentColorDefaultsToTheBottomLeftPixel)
{
    TBitmap b(4, 4);
    b.Canvas()->SetPixel(0, 3, clTeal);
    EXPECT_EQ(tmAuto, b.TransparentMode());
    EXPECT_EQ(clTeal, b.TransparentColor());
    b.SetTransparentColor(clRed);
    EXPECT_EQ(tmFixed, b.TransparentMode());
    EXPECT_EQ(clRed, b.TransparentColor());
    b.SetTransparentColor(clDefault);
    EXPECT_EQ(tmAuto, b.TransparentMode());
    EXPECT_EQ(clTeal, b.TransparentColor());
}

// A transparent bitmap leaves the destination's pixels where it has its key
// colour; an opaque one covers them.
TEST(Canvas, DrawHonoursTransparent)
{
    TBitmap glyph(4, 4);
    glyph.Canvas()->Brush()->SetColor(clFuchsia);
    glyph.Canvas()->FillRect(Rect(0, 0, 4, 4));
    glyph.Canvas()->Brush()->SetColor(clBlue);
    glyph.Canvas()->FillRect(Rect(1, 1, 3, 3));

    TBitmap dest(8, 8);
    dest.Canvas()->Brush()->SetColor(clYellow);
    dest.Canvas()->FillRect(Rect(0, 0, 8, 8));

    glyph.SetTransparent(true); // key colour: bottom-left, fuchsia
    dest.Canvas()->Draw(2, 2, &glyph);
    SaveBitmapPng(&dest, "canvas_draw_transparent");
    EXPECT_EQ(clYellow, dest.Canvas()->Pixels(2, 2));
    EXPECT_EQ(clYellow, dest.Canvas()->Pixels(5, 5));
    EXPECT_EQ(clBlue, dest.Canvas()->Pixels(3, 3));
    EXPECT_EQ(clBlue, dest.Canvas()->Pixels(4, 4));
    EXPECT_EQ(clYellow, dest.Canvas()->Pixels(1, 1));

    glyph.SetTransparent(false);
    dest.Canvas()->Draw(2, 2, &glyph);
    EXPECT_EQ(clFuchsia, dest.Canvas()->Pixels(2, 2));
    EXPECT_EQ(clBlue, dest.Canvas()->Pixels(3, 3));
}

TEST(Canvas, StretchDrawAndCopyRect)
{
    TBitmap src(2, 2);
    src.Canvas()->SetPixel(0, 0, clRed);
    src.Canvas()->SetPixel(1, 1, clBlue);
    TBitmap dest(4, 4);
    dest.Canvas()->StretchDraw(Rect(0, 0, 4, 4), &src);
    EXPECT_EQ(clRed, dest.Canvas()->Pixels(1, 1));
    EXPECT_EQ(clBlue, dest.Canvas()->Pixels(2, 3));
    EXPECT_EQ(clBlack, dest.Canvas()->Pixels(3, 0));

    TBitmap copy(4, 4);
    copy.Canvas()->CopyRect(Rect(0, 0, 2, 2), dest.Canvas(), Rect(2, 2, 4, 4));
    EXPECT_EQ(clBlue, copy.Canvas()->Pixels(0, 0));
    EXPECT_EQ(clBlack, copy.Canvas()->Pixels(2, 2));
}

TEST(Canvas, ShapesUsePenAndBrush)
{
    TBitmap b(20, 20, pf24bit);
    TCanvas *c = b.Canvas();
    c->Pen()->SetColor(clRed);
    c->Brush()->SetColor(clLime);
    c->Rectangle(2, 2, 10, 10);
    EXPECT_EQ(clRed, c->Pixels(2, 2));
    EXPECT_EQ(clRed, c->Pixels(9, 5));
    EXPECT_EQ(clLime, c->Pixels(5, 5));
    EXPECT_EQ(clBlack, c->Pixels(10, 10));

    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetColor(clBlue);
    c->Rectangle(1, 1, 12, 12);
    EXPECT_EQ(clLime, c->Pixels(5, 5)); // a clear brush leaves the inside
    EXPECT_EQ(clBlue, c->Pixels(11, 6));

    c->Brush()->SetColor(clYellow);
    c->FrameRect(Rect(14, 14, 18, 18));
    EXPECT_EQ(clYellow, c->Pixels(14, 16));
    EXPECT_EQ(clBlack, c->Pixels(15, 15));

    c->Pen()->SetColor(clWhite);
    c->MoveTo(0, 19);
    c->LineTo(5, 19);
    EXPECT_EQ(clWhite, c->Pixels(4, 19));
    EXPECT_EQ(clBlack, c->Pixels(5, 19)); // the end point is left out
    EXPECT_EQ(TPoint(5, 19), c->PenPos());
}

TEST(Canvas, TextHasExtentAndPaintsInTheFontColour)
{
    TBitmap b(120, 40, pf24bit);
    TCanvas *c = b.Canvas();
    c->Font()->SetName("Tahoma");
    c->Font()->SetHeight(-16);
    const TSize one = c->TextExtent("Wg");
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(one.cy, 0);
    EXPECT_GT(c->TextWidth("WgWg"), one.cx);
    EXPECT_EQ(one.cy, c->TextHeight("x"));

    // A bigger font measures bigger.
    c->Font()->SetHeight(-32);
    EXPECT_GT(c->TextHeight("Wg"), one.cy);

    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 120, 40));
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clRed);
    c->TextOut(2, 2, "WWW");
    SaveBitmapPng(&b, "canvas_text");
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (c->Pixels(x, y) == clRed)
                ++red;
    EXPECT_GT(red, 20);

    // DT_CALCRECT measures without drawing.
    TRect r(0, 0, 200, 0);
    c->TextRect(r, "Hello", DT_CALCRECT | DT_SINGLELINE);
    EXPECT_GT(r.Width(), 0);
    EXPECT_GT(r.Height(), 0);
}

TEST(Canvas, TextRectClipsToTheRectangle)
{
    TBitmap b(60, 30, pf24bit);
    TCanvas *c = b.Canvas();
    c->Brush()->SetColor(clWhite);
    c->Font()->SetColor(clBlack);
    c->Font()->SetHeight(-20);
    c->TextRect(Rect(10, 5, 30, 25), 0, 5, "WWWWWW");
    // The brush filled the rectangle; nothing was drawn outside it.
    EXPECT_EQ(clWhite, c->Pixels(29, 24));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (x < 10 || x >= 30 || y < 5 || y >= 25) {
                ASSERT_EQ(clBlack, c->Pixels(x, y)) << x << "," << y;
            }
}

namespace {
struct ChangeCounter : TObject {
    int count = 0;
    TObject *last = nullptr;
    void Changed(TObject *Sender)
    {
        ++count;
        last = Sender;
    }
};
} // namespace

TEST(Font, AnnouncesEveryChangeAndMakesANewHandle)
{
    TFont f;
    ChangeCounter counter;
    f.OnChange = TNotifyEvent(&counter, &ChangeCounter::Changed);
    HFONT first = f.Handle();
    ASSERT_NE(nullptr, first);
    f.SetName("Tahoma");
    f.SetSize(12);
    f.SetStyle({fsBold, fsItalic});
    f.SetColor(clRed);
    f.SetCharset(ANSI_CHARSET);
    f.SetPitch(fpVariable);
    EXPECT_EQ(6, counter.count);
    EXPECT_EQ(&f, counter.last);
    f.SetSize(12); // no change, no announcement
    EXPECT_EQ(6, counter.count);
    EXPECT_EQ(12, f.Size());
    EXPECT_EQ(-MulDiv(12, ScreenPixelsPerInch(), 72), f.Height());

    LOGFONTA lf = {};
    ASSERT_EQ(int(sizeof lf), GetObjectA(f.Handle(), sizeof lf, &lf));
    EXPECT_STREQ("Tahoma", lf.lfFaceName);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_EQ(f.Height(), lf.lfHeight);

    TFont g;
    g.Assign(&f);
    EXPECT_EQ("Tahoma", g.Name());
    EXPECT_EQ(f.Height(), g.Height());
    EXPECT_EQ(f.Style(), g.Style());
    EXPECT_EQ(clRed, g.Color());
    EXPECT_NE(f.Handle(), g.Handle());
}

// A font changed while its canvas has it selected: the DC never keeps a
// deleted font, and the next text uses the new one.
TEST(Font, ChangeWhileSelectedInACanvas)
{
    TBitmap b(10, 10);
    HDC dc = b.Canvas()->Handle();
    b.Canvas()->Font()->SetHeight(-10);
    const int small = b.Canvas()->TextHeight("W");
    HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    EXPECT_EQ(HGDIOBJ(b.Canvas()->Font()->Handle()), selected);
    b.Canvas()->Font()->SetHeight(-30);
    EXPECT_NE(selected, GetCurrentObject(dc, OBJ_FONT));
    EXPECT_GT(b.Canvas()->TextHeight("W"), small);
    EXPECT_EQ(HGDIOBJ(b.Canvas()->Font()->Handle()), GetCurrentObject(dc, OBJ_FONT));
}

// A new colour alone keeps the font selected (making and selecting a font
// again is what costs), and the next text has the new colour; a font
// assigned from one that differs only in colour keeps its handle too.
TEST(Font, ColourChangeKeepsTheSelectedFont)
{
    TBitmap b(60, 30, pf24bit);
    TCanvas *c = b.Canvas();
    c->Font()->SetHeight(-20);
    c->Font()->SetColor(clRed);
    HDC dc = c->Handle();
    const HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    const HFONT font = c->Font()->Handle();
    struct Case {
        TColor colour;
        bool assign;
    };
    for (const Case k : {Case{clBlue, false}, Case{clLime, true}}) {
        if (k.assign) {
            TFont other;
            other.Assign(c->Font());
            other.SetColor(k.colour);
            c->Font()->Assign(&other);
        } else {
            c->Font()->SetColor(k.colour);
        }
        EXPECT_EQ(font, c->Font()->Handle());
        c->Brush()->SetColor(clWhite);
        c->FillRect(Rect(0, 0, 60, 30));
        c->Brush()->SetStyle(bsClear);
        c->TextOut(2, 2, "WW");
        EXPECT_EQ(selected, GetCurrentObject(dc, OBJ_FONT));
        int coloured = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x)
                coloured += c->Pixels(x, y) == k.colour;
        EXPECT_GT(coloured, 10) << "the text has the new colour";
        c->Brush()->SetStyle(bsSolid);
    }
}

// An attached DC gets its own objects back when the canvas lets go.
TEST(Canvas, DetachRestoresTheOriginalObjects)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(nullptr, dc);
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT), pen = GetCurrentObject(dc, OBJ_PEN),
            brush = GetCurrentObject(dc, OBJ_BRUSH);
    {
        TCanvas c;
        c.SetHandle(dc);
        c.Font()->SetHeight(-20);
        c.Pen()->SetColor(clRed);
        c.Brush()->SetColor(clBlue);
        c.TextWidth("x");
        c.Rectangle(0, 0, 1, 1);
        EXPECT_NE(font, GetCurrentObject(dc, OBJ_FONT));
        EXPECT_NE(pen, GetCurrentObject(dc, OBJ_PEN));
        c.SetHandle(nullptr);
        EXPECT_EQ(font, GetCurrentObject(dc, OBJ_FONT));
        EXPECT_EQ(pen, GetCurrentObject(dc, OBJ_PEN));
        EXPECT_EQ(brush, GetCurrentObject(dc, OBJ_BRUSH));
        c.SetHandle(dc);
        c.TextWidth("x");
    } // the destructor detaches as well
    EXPECT_EQ(font, GetCurrentObject(dc, OBJ_FONT));
    DeleteDC(dc);
}

TEST(Canvas, WithoutADrawingIsRefused)
{
    TCanvas c;
    EXPECT_EQ(nullptr, c.Handle());
    EXPECT_THROW(c.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
}

TEST(Canvas, LockIsReentrant)
{
    TCanvas c;
    c.Lock();
    EXPECT_TRUE(c.TryLock());
    EXPECT_EQ(2, c.LockCount());
    c.Unlock();
    c.Unlock();
    EXPECT_EQ(0, c.LockCount());
}

TEST(Colors, SystemColoursAndNames)
{
    EXPECT_EQ(-16777201, clBtnFace);
    EXPECT_EQ(TColor(0xFF000000u), clScrollBar);
    EXPECT_EQ(TColor(GetSysColor(COLOR_BTNFACE)), ColorToRGB(clBtnFace));
    EXPECT_EQ(TColor(GetSysColor(COLOR_HIGHLIGHT)), ColorToRGB(clHighlight));
    EXPECT_EQ(clRed, ColorToRGB(clRed));
    EXPECT_EQ(clNone, ColorToRGB(clNone));
    EXPECT_EQ("clBtnFace", ColorToString(clBtnFace));
    EXPECT_EQ("$00123456", ColorToString(0x123456));
    EXPECT_EQ(clBtnFace, StringToColor("clBtnFace"));
    EXPECT_EQ(clInfoBk, StringToColor("CLINFOBK"));
    EXPECT_EQ(0x123456, StringToColor("$123456"));
    EXPECT_EQ(-16777201, StringToColor("-16777201"));
    EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
    EXPECT_THROW(StringToColor("$12x"), EConvertError);
}
