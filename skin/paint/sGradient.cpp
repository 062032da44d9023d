// sGradient: painting of section gradients.
#include "sGradient.h"
#include <algorithm>
#include <cstring>
#include "SysUtils.h"
#include "ekUtils.h"
#include "sBlendGraph_Rows.h"
#include "sGraphUtils.h"

namespace {

// The running colour of one segment, one channel per member, kept in single
// precision: the first pixel is Color1, every further pixel adds the step.
struct TGradRun {
    float R, G, B;
    float dR, dG, dB;

    static int Byte(TColor C, int Shift) { return int(std::uint32_t(C) >> Shift & 0xFF); }

    TGradRun(TColor C1, TColor C2, int Steps)
        : R(Byte(C1, 0)), G(Byte(C1, 8)), B(Byte(C1, 16)),
          dR(float(Byte(C2, 0) - Byte(C1, 0)) / float(Steps)),
          dG(float(Byte(C2, 8) - Byte(C1, 8)) / float(Steps)),
          dB(float(Byte(C2, 16) - Byte(C1, 16)) / float(Steps))
    {
    }
    // Writes the current colour as bytes B, G, R and moves one pixel on.
    void Emit(std::uint8_t *Pixel)
    {
        Pixel[0] = std::uint8_t(RoundToEven(B));
        Pixel[1] = std::uint8_t(RoundToEven(G));
        Pixel[2] = std::uint8_t(RoundToEven(R));
        Skip();
    }
    // Moves one pixel on without writing.
    void Skip()
    {
        R += dR;
        G += dG;
        B += dB;
    }
};

// Mode 0: the colour changes from row to row; each row is one colour. The
// rows are laid out over R; only the part of them inside Clip (within R and
// the bitmap) is written.
void PaintRows(TBitmap *Bmp, const TRect &R, const TRect &Clip, const TsGradArray &Gradient, int OffsetY)
{
    const int LastRow = R.Bottom - 1;
    const int Count = int(Gradient.size());
    // Rows are reached from the first one (one flush of pending drawing, not
    // one per row), and each is filled from one colour with doubling copies.
    const sPaintRows::TRows Rows(Bmp);
    const std::size_t RowBytes = std::size_t(Clip.Width()) * 3;
    auto FillRow = [&](int y, const std::uint8_t *Color) {
        std::uint8_t *Row = Rows[y] + std::size_t(Clip.Left) * 3;
        std::copy_n(Color, 3, Row);
        for (std::size_t Done = 3; Done < RowBytes;) {
            const std::size_t Chunk = std::min(Done, RowBytes - Done);
            std::memcpy(Row + Done, Row, Chunk);
            Done += Chunk;
        }
    };
    if (R.Height() == 1) {
        // A run needs two ends: a single row takes the start colour.
        std::uint8_t Color[3];
        TGradRun(Gradient[0].Color1, Gradient[0].Color1, 1).Emit(Color);
        FillRow(Clip.Top, Color);
        return;
    }
    int s = R.Top + OffsetY;
    for (int k = 0; k < Count; ++k) {
        const TsGradPie &Pie = Gradient[k];
        int e = int((std::int64_t(R.Height()) + OffsetY) * Pie.Percent / 100 + s);
        if (e > LastRow || k == Count - 1)
            e = LastRow;
        if (e > s) {
            TGradRun Run(Pie.Color1, Pie.Color2, e - s);
            for (int y = s; y <= e; ++y) {
                if (y >= Clip.Bottom)
                    return;
                // An offset may start the run above R; rows above Clip are not shown.
                if (y < Clip.Top) {
                    Run.Skip();
                    continue;
                }
                std::uint8_t Color[3];
                Run.Emit(Color);
                FillRow(y, Color);
            }
        }
        s = e;
    }
}

// Mode 1: the colour changes from column to column and every row is the same,
// so the row is laid out once (over R, kept inside Clip) and copied into each
// row of Clip.
void PaintColumns(TBitmap *Bmp, const TRect &R, const TRect &Clip, const TsGradArray &Gradient)
{
    const int LastCol = R.Right - 1;
    const int Count = int(Gradient.size());
    std::vector<std::uint8_t> Line(std::size_t(Clip.Width()) * 3);
    int First = -1, Last = -1; // the painted columns of Clip (one unbroken run)
    int s = R.Left;
    const double Unit = R.Width() / 100.0;
    for (int k = 0; k < Count && s < Clip.Right; ++k) {
        const TsGradPie &Pie = Gradient[k];
        int e = RoundToEven(Pie.Percent * Unit + s);
        if (e > LastCol || k == Count - 1)
            e = LastCol;
        if (e > s) {
            TGradRun Run(Pie.Color1, Pie.Color2, e - s);
            for (int x = s; x <= e && x < Clip.Right; ++x) {
                if (x < Clip.Left) {
                    Run.Skip();
                    continue;
                }
                Run.Emit(&Line[std::size_t(x - Clip.Left) * 3]);
                if (First < 0)
                    First = x;
                Last = x;
            }
        }
        s = e;
    }
    if (First < 0) {
        if (R.Width() != 1)
            return;
        // A run needs two ends: a single column takes the start colour.
        TGradRun(Gradient[0].Color1, Gradient[0].Color1, 1).Emit(&Line[0]);
        First = Last = Clip.Left;
    }
    const std::size_t Bytes = std::size_t(Last - First + 1) * 3;
    const sPaintRows::TRows Rows(Bmp);
    for (int y = Clip.Top; y < Clip.Bottom; ++y)
        std::memcpy(Rows[y] + std::size_t(First) * 3, &Line[std::size_t(First - Clip.Left) * 3], Bytes);
}

} // namespace

void PaintGrad(TBitmap *Bmp, const TRect &R, const TsGradArray &Gradient, int OffsetX, int OffsetY)
{
    if (!Bmp || Gradient.empty() || Bmp->PixelFormat() != pf24bit)
        return;
    TRect Clip(std::max<LONG>(R.Left, 0), std::max<LONG>(R.Top, 0),
               std::min<LONG>(R.Right, Bmp->Width()), std::min<LONG>(R.Bottom, Bmp->Height()));
    if (Clip.IsEmpty())
        return;
    switch (Gradient[0].Mode) {
    case 0: PaintRows(Bmp, R, Clip, Gradient, OffsetY); break;
    case 1: PaintColumns(Bmp, R, Clip, Gradient); break;
    default: break;
    }
}

void PaintGrad(TBitmap *Bmp, const TRect &R, const String &Data)
{
    TsGradArray Gradient;
    PrepareGradArray(Data, Gradient);
    PaintGrad(Bmp, R, Gradient, 0, 0);
}
