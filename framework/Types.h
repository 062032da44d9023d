// Types: the small geometry value types (rectangles, points, sizes) shared by
// graphics and controls. TRect and TPoint have the layout of the Win32 RECT and
// POINT records, so they can be handed to the API by pointer.
#pragma once
#include <windows.h>
#include <climits>

namespace types_detail {
// A sum or difference worked out in 64 bits, brought back into LONG's range:
// rectangle arithmetic on hostile values saturates instead of overflowing.
constexpr LONG Saturate(long long Value)
{
    return Value > LONG_MAX ? LONG_MAX : Value < LONG_MIN ? LONG_MIN : static_cast<LONG>(Value);
}
} // namespace types_detail

struct TPoint {
    LONG X = 0;
    LONG Y = 0;

    constexpr TPoint() = default;
    constexpr TPoint(LONG x, LONG y) : X(x), Y(y) {}
    TPoint(const POINT &p) : X(p.x), Y(p.y) {}
    operator POINT() const { return POINT{X, Y}; }
    constexpr bool operator==(const TPoint &) const = default;
};

struct TSize {
    LONG cx = 0;
    LONG cy = 0;

    constexpr TSize() = default;
    constexpr TSize(LONG w, LONG h) : cx(w), cy(h) {}
    TSize(const SIZE &s) : cx(s.cx), cy(s.cy) {}
    operator SIZE() const { return SIZE{cx, cy}; }
    constexpr bool operator==(const TSize &) const = default;
};

// A half-open rectangle: Right and Bottom lie just outside, as in Win32.
struct TRect {
    LONG Left = 0;
    LONG Top = 0;
    LONG Right = 0;
    LONG Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(LONG l, LONG t, LONG r, LONG b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr TRect(TPoint topLeft, TPoint bottomRight)
        : Left(topLeft.X), Top(topLeft.Y), Right(bottomRight.X), Bottom(bottomRight.Y) {}
    TRect(const RECT &r) : Left(r.left), Top(r.top), Right(r.right), Bottom(r.bottom) {}
    operator RECT() const { return RECT{Left, Top, Right, Bottom}; }

    // Saturated at LONG's limits for rectangles wider or higher than LONG can count.
    constexpr LONG Width() const { return types_detail::Saturate(static_cast<long long>(Right) - Left); }
    constexpr LONG Height() const { return types_detail::Saturate(static_cast<long long>(Bottom) - Top); }
    constexpr TPoint TopLeft() const { return TPoint(Left, Top); }
    constexpr TPoint BottomRight() const { return TPoint(Right, Bottom); }
    // True when the rectangle covers no pixel (zero or negative width or height).
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(TPoint p) const
    {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    constexpr bool Contains(const TRect &r) const
    {
        return r.Left >= Left && r.Top >= Top && r.Right <= Right && r.Bottom <= Bottom;
    }
    constexpr bool operator==(const TRect &) const = default;

    // The rectangle as the Win32 API takes it, by pointer.
    RECT *AsRECT() { return reinterpret_cast<RECT *>(this); }
    const RECT *AsRECT() const { return reinterpret_cast<const RECT *>(this); }
};

static_assert(sizeof(TRect) == sizeof(RECT) && alignof(TRect) == alignof(RECT));
static_assert(sizeof(TPoint) == sizeof(POINT) && alignof(TPoint) == alignof(POINT));
static_assert(sizeof(TSize) == sizeof(SIZE));

constexpr TRect Rect(LONG Left, LONG Top, LONG Right, LONG Bottom)
{
    return TRect(Left, Top, Right, Bottom);
}
// Right and Bottom saturate at LONG's limits.
constexpr TRect Bounds(LONG Left, LONG Top, LONG Width, LONG Height)
{
    return TRect(Left, Top, types_detail::Saturate(static_cast<long long>(Left) + Width),
                 types_detail::Saturate(static_cast<long long>(Top) + Height));
}
constexpr TPoint Point(LONG X, LONG Y) { return TPoint(X, Y); }

// Dest := the overlap of R1 and R2; an empty overlap gives the zero rectangle
// and false.
bool IntersectRect(TRect &Dest, const TRect &R1, const TRect &R2);
// Dest := the smallest rectangle holding both (an empty one is ignored).
bool UnionRect(TRect &Dest, const TRect &R1, const TRect &R2);
// Both saturate at LONG's limits.
bool OffsetRect(TRect &R, int DX, int DY);
bool InflateRect(TRect &R, int DX, int DY);
bool PtInRect(const TRect &R, const TPoint &P);
bool EqualRect(const TRect &R1, const TRect &R2);
bool IsRectEmpty(const TRect &R);
