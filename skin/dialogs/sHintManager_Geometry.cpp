// The geometry of a hint: where it goes, the shapes of its body, tail and
// bubbles, and the alpha steps of its fade-in. Pure functions.
#include <algorithm>
#include <climits>
#include <cmath>

#include "sGraphUtils.h"
#include "sHintManager.h"

TsHintPlacement PlaceHint(const TPoint &P, int W, int H, TsMousePosition Default, const TRect &Desktop)
{
    TsHintPlacement Result;
    TsMousePosition Code = Default;
    bool Below = TailAbove(Code);
    bool Right = Code == mpLeftTop || Code == mpLeftBottom;
    int Left = Right ? P.X : P.X - W;
    int Top = Below ? P.Y : P.Y - H;
    // Each edge the hint would cross sends it to the other side of the point.
    bool Flipped = false;
    if (Top + H > Desktop.Bottom) {
        Top = P.Y - H;
        Below = false;
        Flipped = true;
    }
    if (Top < Desktop.Top) {
        Top = P.Y;
        Below = true;
        Flipped = true;
    }
    if (Left + W > Desktop.Right) {
        Left = P.X - W;
        Right = false;
        Flipped = true;
    }
    if (Left < Desktop.Left) {
        Left = P.X;
        Right = true;
        Flipped = true;
    }
    if (Flipped)
        Code = Below ? (Right ? mpLeftTop : mpRightTop) : (Right ? mpLeftBottom : mpRightBottom);
    Result.Bounds = TRect(Left, Top, Left + W, Top + H);
    Result.Position = Code;
    return Result;
}

TPoint ArrowPosition(int W, int H, TsMousePosition Position)
{
    switch (Position) {
    case mpLeftTop:
        return TPoint(3, 3);
    case mpLeftBottom:
        return TPoint(3, H - 3);
    case mpRightTop:
        return TPoint(W - 3, 3);
    case mpRightBottom:
        break;
    }
    return TPoint(W - 3, H - 3);
}

TRect PlainMainRect(int W, int H, int Shadow) { return TRect(0, 0, W - Shadow, H - Shadow); }

TRect TailedMainRect(int W, int H, int Shadow, int ExOffset, TsMousePosition Position)
{
    if (TailAbove(Position))
        return TRect(0, ExOffset, W - Shadow, H - Shadow);
    return TRect(0, 0, W - Shadow, H - Shadow - ExOffset);
}

std::array<TPoint, 3> TailTriangle(const TRect &Body, const TPoint &Tip, bool Above, int Inset)
{
    const int Width = Body.Width(), Height = Body.Height();
    const int C = Body.Left + Width / 2;
    const int Half = std::max(Width / 8 - Inset, 0);
    // The tip moves toward the body, so inner passes stay inside the outer ones.
    const TPoint In(Tip.X < C ? Tip.X + Inset : Tip.X - Inset, Above ? Tip.Y + Inset : Tip.Y - Inset);
    if (Above) {
        const int Y = Body.Top + Height / 2;
        return {TPoint(C - Half, Y), TPoint(C + Half, Y), In};
    }
    const int Y = Body.Bottom - Height / 2;
    return {In, TPoint(C - Half, Y), TPoint(C + Half, Y)};
}

TSize EllipseGrowth(int W, int H)
{
    if (W <= 0 || H <= 0)
        return TSize(0, 0);
    const double D = std::sqrt(double(W) * W + double(H) * H) - W;
    // A long, narrow box grows far: the growth saturates at the integer limit.
    const auto Saturated = [](double V) { return V < double(INT_MAX) ? RoundToEven(V) : INT_MAX; };
    return TSize(Saturated(W * D / H), Saturated(H * D / W));
}

std::vector<TRect> BalloonBubbles(const TRect &M, int W, int H, TsMousePosition Position, int ShadowOffset,
                                  int Inset)
{
    constexpr int N = 5;       // bubbles
    constexpr int Divisor = 4; // the largest bubble is a quarter of the body
    const int Wm = M.Width(), Hm = M.Height();
    const int C = M.Left + Wm / 2;
    const int W1 = Wm / Divisor, H1 = Hm / Divisor;
    const int Q = Hm / 6;
    const int O = ShadowOffset;
    // Step between bubbles and where the walk starts, by the corner at the point.
    int Sx = 0, Sy = 0, X = 0, Y = 0;
    switch (Position) {
    case mpLeftTop:
        Sx = (Wm / 2 - W1) / (N + 1);
        Sy = (Q + M.Top - H1) / (N + 1);
        X = C - W1;
        Y = Q + M.Top - H1;
        break;
    case mpLeftBottom:
        Sx = (Wm / 2 - W1) / (N - 1);
        Sy = -(H - M.Bottom) / (N - 1);
        X = C - Sx / 2;
        Y = M.Bottom + Sy + Sy / 2;
        break;
    case mpRightTop:
        Sx = 2 * (-((O + Wm) / 2 - W1) / N);
        Sy = (Q + M.Top - H1) / (N + 1);
        X = C + Sx;
        Y = Q + M.Top - H1;
        break;
    case mpRightBottom:
        Sx = -((O + W - C) - W1 / 2) / (N - 1);
        // Down the band below the body, as for mpLeftBottom: a step measured
        // from the body's full height would leave the window after two bubbles.
        Sy = -(H - M.Bottom) / (N - 1);
        X = C + Sx / 2;
        Y = M.Bottom + Sy + Sy / 2;
        break;
    }
    std::vector<TRect> Bubbles;
    for (int K = 1; K <= N; ++K) {
        const int Bw = Wm / (Divisor * K), Bh = Hm / (Divisor * K);
        X -= Sx;
        Y -= Sy;
        // Each bubble is round, as large as the body's share Bw x Bh would be
        // in area, centred where that share lies: a wide, flat body would
        // otherwise trail flat dashes. It stays inside the window.
        const int Cx = X + Bw / 2, Cy = Y + Bh / 2;
        const int Room = 2 * std::max(0, std::min({Cx, Cy, W - Cx, H - Cy}));
        const int D = std::min(int(std::lround(std::sqrt(double(Bw) * Bh))), Room);
        const int L = Cx - D / 2, T = Cy - D / 2;
        if (D > 2 * Inset)
            Bubbles.emplace_back(L + Inset, T + Inset, L + D - Inset + 1, T + D - Inset + 1);
    }
    return Bubbles;
}

int SoftPassGrey(int Pass, int Blur, int Transparency, int Scale)
{
    const int A = std::clamp(Transparency, 0, 100) * Scale / 100;
    const double Step = (255.0 - A) / (std::max(Blur, 0) + 1);
    return std::clamp(A + RoundToEven((Blur - Pass) * Step), 0, 255);
}

int SnapshotShapeGrey(int Transparency)
{
    const int A = std::max(Transparency, 0) * 255 / 100;
    return std::clamp(2 * A - 255, 0, 255);
}

int HintAlpha(int Transparency) { return RoundToEven((100 - std::clamp(Transparency, 0, 100)) * 2.55); }

std::vector<std::uint8_t> FadeInAlphas(int Transparency)
{
    constexpr int Steps = 31;
    const double Step = HintAlpha(Transparency) / double(Steps);
    std::vector<std::uint8_t> Alphas{0};
    double Sum = 0;
    for (int I = 0; I < Steps; ++I) {
        Sum += Step;
        Alphas.push_back(std::uint8_t(std::clamp(RoundToEven(Sum), 0, 255)));
    }
    return Alphas;
}
