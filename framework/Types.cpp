/*
 * Free-function rectangle arithmetic over TRect. Intersection and union write Dest and return
 * whether the result is non-empty; offset and inflate edit R in place through Add and return true
 * unconditionally.
 */
#include "Types.h"
#include <algorithm>

bool IntersectRect(TRect &Dest, const TRect &R1, const TRect &R2)
{
    // Built in a temporary, so Dest may alias R1 or R2.
    TRect r(std::max(R1.Left, R2.Left), std::max(R1.Top, R2.Top),
            std::min(R1.Right, R2.Right), std::min(R1.Bottom, R2.Bottom));
    if (r.IsEmpty()) {
        Dest = TRect();
        return false;
    }
    Dest = r;
    return true;
}

bool UnionRect(TRect &Dest, const TRect &R1, const TRect &R2)
{
    // Empty inputs are skipped so their coordinates cannot stretch the union.
    if (R1.IsEmpty()) {
        Dest = R2.IsEmpty() ? TRect() : R2;
        return !Dest.IsEmpty();
    }
    if (R2.IsEmpty()) {
        Dest = R1;
        return true;
    }
    Dest = TRect(std::min(R1.Left, R2.Left), std::min(R1.Top, R2.Top),
                 std::max(R1.Right, R2.Right), std::max(R1.Bottom, R2.Bottom));
    return true;
}

namespace {
// B being long long makes the sum 64-bit before Saturate narrows it to LONG.
LONG Add(LONG A, long long B) { return types_detail::Saturate(A + B); }
} // namespace

bool OffsetRect(TRect &R, int DX, int DY)
{
    R.Left = Add(R.Left, DX);
    R.Right = Add(R.Right, DX);
    R.Top = Add(R.Top, DY);
    R.Bottom = Add(R.Bottom, DY);
    return true;
}

bool InflateRect(TRect &R, int DX, int DY)
{
    // Widened before negating, since -INT_MIN overflows int. A negative DX shrinks: 0..10 with -2
    // becomes 2..8.
    R.Left = Add(R.Left, -static_cast<long long>(DX));
    R.Right = Add(R.Right, DX);
    R.Top = Add(R.Top, -static_cast<long long>(DY));
    R.Bottom = Add(R.Bottom, DY);
    return true;
}

bool PtInRect(const TRect &R, const TPoint &P) { return R.Contains(P); }
bool EqualRect(const TRect &R1, const TRect &R2) { return R1 == R2; }
bool IsRectEmpty(const TRect &R) { return R.IsEmpty(); }
