// sBlendGraph: keyed and masked copies of skin images into a control's image.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>
#include "sBlendGraph.h"
#include "sBlendGraph_Rows.h"
#include "sGraphUtils.h"
#include "sGraphUtils_Skin.h"
#include "sSkinManager.h"

using namespace sPaintRows;

namespace {

// What a key-coloured picture pixel of a masked copy does to its destination.
enum class TKeyRule {
    Blend,  // nothing special: blended by its opacity like any pixel
    Parent, // the parent's pixel at the same place
    Colour, // a flat colour
    Keep,   // the destination stays
};

struct TKeySource {
    TKeyRule Rule = TKeyRule::Blend;
    const TParentPixels *Parent = nullptr;
    int ParentX = 0, ParentY = 0; // where the destination's (0, 0) lies in the parent
    std::uint32_t Colour = 0;
};

// The key pixel at destination (x, y) takes the parent's pixel; outside the
// parent's image the destination stays.
inline void FromParent(std::uint8_t *d, const TKeySource &Key, int x, int y)
{
    if (const std::uint8_t *p = Key.Parent->At(Key.ParentX + x, Key.ParentY + y)) {
        d[0] = p[0];
        d[1] = p[1];
        d[2] = p[2];
    }
}

// One pixel of a masked copy: a key pixel by the rule, any other blended by
// its opacity. (x, y) is the destination pixel.
inline void MaskedPixel(std::uint8_t *d, const std::uint8_t *s, const std::uint8_t *m, const TKeySource &Key, int x,
                        int y)
{
    if (IsKey(s)) {
        if (Key.Rule == TKeyRule::Parent)
            FromParent(d, Key, x, y);
        else if (Key.Rule == TKeyRule::Colour)
            PutBGR(d, Key.Colour);
        return;
    }
    d[0] = OpacityMix(d[0], s[0], m[0]);
    d[1] = OpacityMix(d[1], s[1], m[1]);
    d[2] = OpacityMix(d[2], s[2], m[2]);
}

// N pixels of one row: blended as a run when key pixels are nothing special.
inline void MaskedRun(std::uint8_t *d, const std::uint8_t *s, const std::uint8_t *m, int N, const TKeySource &Key,
                      int x, int y)
{
    if (Key.Rule == TKeyRule::Blend) {
        MaskMixBytes(d, s, m, std::size_t(N) * 3);
        return;
    }
    // Runs of picture pixels are blended together; key pixels one by one.
    for (int i = 0; i < N;) {
        int j = i;
        while (j < N && !IsKey(s + 3 * j))
            ++j;
        if (j > i)
            MaskMixBytes(d + 3 * i, s + 3 * i, m + 3 * i, std::size_t(j - i) * 3);
        for (i = j; i < N && IsKey(s + 3 * i); ++i)
            MaskedPixel(d + 3 * i, s + 3 * i, m + 3 * i, Key, x + i, y);
    }
}

void MaskedCopy(const TCopyExtent &E, TBitmap *Dst, TBitmap *Src, int MaskOffset, const TKeySource &Key)
{
    TRows DstRows(Dst), SrcRows(Src);
    for (int j = 0; j < E.H; ++j)
        MaskedRun(DstRows.Px(E.DstX, E.DstY + j), SrcRows.Px(E.SrcX, E.SrcY + j),
                  SrcRows.Px(E.SrcX, E.SrcY + MaskOffset + j), E.W, Key, E.DstX, E.DstY + j);
}

// Where a tile repeated from Area's top-left lands in Dst: the part of Area
// inside Dst and the tile's column at its left edge.
struct TTiledArea {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Phase = 0;
    TRect Area, Tile;
    // The tile's row that destination row y shows.
    int TileRow(int y) const { return Tile.Top + int((std::int64_t(y) - Area.Top) % Tile.Height()); }
};

// False when nothing is painted: a bitmap not 24-bit, a tile (with
// ExtraRows of opacity rows below it) not inside Src, or Area outside Dst.
bool PlaceTiles(const TRect &Area, const TRect &Tile, TBitmap *Dst, TBitmap *Src, int ExtraRows, TTiledArea &T)
{
    if (!Is24(Dst) || !Is24(Src) || Tile.IsEmpty() || Tile.Left < 0 || Tile.Top < 0 || Tile.Right > Src->Width() ||
        Tile.Bottom + std::int64_t(ExtraRows) > Src->Height())
        return false;
    T.Left = std::max<LONG>(Area.Left, 0);
    T.Top = std::max<LONG>(Area.Top, 0);
    T.Right = std::min<LONG>(Area.Right, Dst->Width());
    T.Bottom = std::min<LONG>(Area.Bottom, Dst->Height());
    T.Phase = int((std::int64_t(T.Left) - Area.Left) % Tile.Width());
    T.Area = Area;
    T.Tile = Tile;
    return T.Left < T.Right && T.Top < T.Bottom;
}

// Tiles narrower than this many pixels are laid out along the row before
// they are mixed.
constexpr int NarrowTile = 16;

// Out receives Count pixels (3 bytes each) of the row Row, W pixels long,
// repeated from its pixel Phase on.
void RepeatRow(std::uint8_t *Out, const std::uint8_t *Row, int W, int Phase, int Count)
{
    const std::size_t total = std::size_t(Count) * 3;
    // One period from Phase, then the filled part doubled until the row is full.
    std::size_t filled = std::min(total, std::size_t(W - Phase) * 3);
    std::memcpy(Out, Row + std::size_t(Phase) * 3, filled);
    if (filled < total) {
        const std::size_t head = std::min(total - filled, std::size_t(Phase) * 3);
        std::memcpy(Out + filled, Row, head);
        filled += head;
    }
    while (filled < total) {
        const std::size_t n = std::min(filled, total - filled);
        std::memcpy(Out + filled, Out, n);
        filled += n;
    }
}

// The block of numbers of a TTileWeights, kept from one tiled paint to the
// next unless it has grown large (2 MB); a paint on another thread meanwhile
// takes a block of its own. The kept block is never destroyed: forms that
// still live when the program ends are freed by the framework's own static
// destructor, and they paint on their way out, after this unit's statics
// would have been destroyed (a destroyed vector keeps its freed block's
// address, and the paint wrote into the heap's free lists).
class TWeightStore {
public:
    TWeightStore() : shared_(!InUse.test_and_set(std::memory_order_acquire)) {}
    ~TWeightStore()
    {
        if (!shared_)
            return;
        if (Kept().size() > (std::size_t(1) << 20))
            std::vector<std::uint16_t>().swap(Kept());
        InUse.clear(std::memory_order_release);
    }
    TWeightStore(const TWeightStore &) = delete;
    TWeightStore &operator=(const TWeightStore &) = delete;
    std::vector<std::uint16_t> &Numbers() { return shared_ ? Kept() : own_; }

private:
    static std::vector<std::uint16_t> &Kept()
    {
        static auto *const Block = new std::vector<std::uint16_t>; // lives to the process's end
        return *Block;
    }
    static inline std::atomic_flag InUse;
    bool shared_;
    std::vector<std::uint16_t> own_;
};

// A masked tile ready to be mixed into many places: each byte's opacity rule
// as a weight and an addend (see OpacityWeights), the key pixels' rule folded
// in, each tile row repeated until a row of the table holds at least MinRun
// pixels, so that even a tile one pixel wide is mixed in long runs. Key pixels
// that show the parent's pixel are kept by the mix and listed per row, to be
// put afterwards. The numbers live in Store, kept from one tile to the next:
// a fresh block of this size per paint costs more than working out the
// numbers (the system maps and clears its pages).
class TTileWeights {
public:
    static constexpr int MinRun = 64;

    TTileWeights(const TRect &Tile, const TRows &SrcRows, int MaskOffset, const TKeySource &Key,
                 std::vector<std::uint16_t> &Store)
        : w_(Tile.Width()), period_(w_ * std::max(1, (MinRun + w_ - 1) / w_)), rowBytes_(std::size_t(period_) * 3),
          rowStride_((rowBytes_ + RowAlign - 1) / RowAlign * RowAlign),
          keyStart_(std::size_t(Tile.Height()) + 1, 0)
    {
        const std::size_t Size = rowStride_ * std::size_t(Tile.Height());
        if (Store.size() < 2 * Size + RowAlign)
            Store.resize(2 * Size + RowAlign);
        // Each table row starts on a 64-byte line: the mix reads the rows a
        // register of up to 64 bytes at a time, and a read across two lines
        // costs nearly twice one (the block's own place in the heap varies).
        const std::uintptr_t At = reinterpret_cast<std::uintptr_t>(Store.data());
        weight_ = Store.data() + (((At + 63) & ~std::uintptr_t(63)) - At) / sizeof(std::uint16_t);
        add_ = weight_ + Size;
        const std::size_t TileBytes = std::size_t(w_) * 3;
        for (int ty = 0; ty < Tile.Height(); ++ty) {
            std::uint16_t *W = &weight_[std::size_t(ty) * rowStride_], *A = &add_[std::size_t(ty) * rowStride_];
            const std::uint8_t *s = SrcRows.Px(Tile.Left, Tile.Top + ty);
            OpacityWeights(s, SrcRows.Px(Tile.Left, Tile.Top + MaskOffset + ty), TileBytes, W, A);
            if (Key.Rule != TKeyRule::Blend)
                for (int tx = 0; tx < w_; ++tx)
                    if (IsKey(s + 3 * tx))
                        FoldKey(W + 3 * tx, A + 3 * tx, tx, Key);
            for (std::size_t Done = TileBytes; Done < rowBytes_; Done += TileBytes) {
                std::copy_n(W, TileBytes, W + Done);
                std::copy_n(A, TileBytes, A + Done);
            }
            // The parent's pixels, at every repeat of the tile in the row.
            const std::size_t Own = keyCols_.size() - std::size_t(keyStart_[std::size_t(ty)]);
            for (int k = 1; k < period_ / w_; ++k)
                for (std::size_t j = 0; j < Own; ++j)
                    keyCols_.push_back(keyCols_[std::size_t(keyStart_[std::size_t(ty)]) + j] + k * w_);
            keyStart_[std::size_t(ty) + 1] = int(keyCols_.size());
        }
    }

    // The bytes of one destination row whose tile row is Ty (from 0), the
    // row's left pixel showing tile column Phase: mixed run by run, then the
    // listed key pixels take the parent's pixels. X, Y: the row's left pixel
    // in the destination.
    void MixRow(std::uint8_t *d, int N, int Ty, int Phase, const TKeySource &Key, int X, int Y) const
    {
        const std::uint16_t *W = &weight_[std::size_t(Ty) * rowStride_], *A = &add_[std::size_t(Ty) * rowStride_];
        const int *Keys = keyCols_.data() + keyStart_[std::size_t(Ty)];
        const int KeyCount = keyStart_[std::size_t(Ty) + 1] - keyStart_[std::size_t(Ty)];
        for (int x = 0, tx = Phase; x < N; x += period_ - tx, tx = 0) {
            const int Run = std::min(period_ - tx, N - x);
            WeightMixBytes(d + 3 * x, W + 3 * tx, A + 3 * tx, std::size_t(Run) * 3);
            for (int k = 0; k < KeyCount; ++k)
                if (Keys[k] >= tx && Keys[k] < tx + Run)
                    FromParent(d + 3 * (x + Keys[k] - tx), Key, X + x + Keys[k] - tx, Y);
        }
    }

private:
    // A key pixel's rule as weight and addend: keep (also under a parent's
    // pixel, put later), or a flat colour.
    void FoldKey(std::uint16_t *W, std::uint16_t *A, int Tx, const TKeySource &Key)
    {
        std::uint8_t c[3] = {0, 0, 0};
        PutBGR(c, Key.Colour);
        for (int i = 0; i < 3; ++i) {
            W[i] = Key.Rule == TKeyRule::Colour ? 0 : 256;
            A[i] = Key.Rule == TKeyRule::Colour ? std::uint16_t(c[i] * 256u) : 0;
        }
        if (Key.Rule == TKeyRule::Parent)
            keyCols_.push_back(Tx);
    }

    int w_, period_;
    // A table row's numbers, and the distance between two rows: rounded up
    // to whole 64-byte lines.
    static constexpr std::size_t RowAlign = 64 / sizeof(std::uint16_t);
    std::size_t rowBytes_, rowStride_;
    std::uint16_t *weight_ = nullptr, *add_ = nullptr; // every number written before it is read
    std::vector<int> keyStart_, keyCols_;
};

// The block Tile of Src (opacity MaskOffset rows below) repeated over Area of
// Dst from Area's top-left, cut to Dst; one pass. Where the area shown is at
// least twice the size of the tile's table, the tile's opacity rule is worked
// out once (TTileWeights); else each piece of a tile is mixed straight from
// the image.
void MaskedTile(const TRect &Area, const TRect &Tile, TBitmap *Dst, TBitmap *Src, int MaskOffset,
                const TKeySource &Key)
{
    TTiledArea T;
    if (MaskOffset < 0 || !PlaceTiles(Area, Tile, Dst, Src, MaskOffset, T))
        return;
    const int w = Tile.Width();
    TRows DstRows(Dst), SrcRows(Src);
    const std::int64_t Shown = std::int64_t(T.Right - T.Left) * (T.Bottom - T.Top);
    const std::int64_t Table = std::int64_t(std::max(w, TTileWeights::MinRun + w)) * Tile.Height();
    if (2 * Table <= Shown) {
        TWeightStore Store;
        const TTileWeights Weights(Tile, SrcRows, MaskOffset, Key, Store.Numbers());
        for (int y = T.Top; y < T.Bottom; ++y)
            Weights.MixRow(DstRows.Px(T.Left, y), T.Right - T.Left, T.TileRow(y) - Tile.Top, T.Phase, Key, T.Left, y);
        return;
    }
    const int span = T.Right - T.Left;
    if (w < NarrowTile && span > w) {
        // A narrow tile (a border's edge, a stripe) would make a run of a
        // few pixels per tile: its row and its opacity row are laid out
        // along the whole destination row first, and mixed as one run. The
        // pixels are the same: every one is mixed on its own either way.
        std::vector<std::uint8_t> picture(std::size_t(span) * 3), opacity(std::size_t(span) * 3);
        for (int y = T.Top; y < T.Bottom; ++y) {
            const int ty = T.TileRow(y);
            RepeatRow(picture.data(), SrcRows.Px(Tile.Left, ty), w, T.Phase, span);
            RepeatRow(opacity.data(), SrcRows.Px(Tile.Left, ty + MaskOffset), w, T.Phase, span);
            MaskedRun(DstRows.Px(T.Left, y), picture.data(), opacity.data(), span, Key, T.Left, y);
        }
        return;
    }
    for (int y = T.Top; y < T.Bottom; ++y) {
        const int ty = T.TileRow(y);
        for (int x = T.Left, tx = T.Phase; x < T.Right; x += w - tx, tx = 0) {
            const int N = std::min(w - tx, T.Right - x);
            MaskedRun(DstRows.Px(x, y), SrcRows.Px(Tile.Left + tx, ty), SrcRows.Px(Tile.Left + tx, ty + MaskOffset), N,
                      Key, x, y);
        }
    }
}

// The masked copy with its key rule; nothing unless both bitmaps are 24-bit.
void CopyMasked(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, TBitmap *Src, int MaskOffset,
                TKeySource Key, const TCacheInfo &CI)
{
    if (!Is24(Dst) || !Is24(Src))
        return;
    TCopyExtent E;
    if (!MaskedCopyExtent(DstRect, SrcRect, SizeOf(Dst), SizeOf(Src), MaskOffset, E))
        return;
    Key.ParentX = CI.X;
    Key.ParentY = CI.Y;
    MaskedCopy(E, Dst, Src, MaskOffset, Key);
}

// The opacity rows of an image lie half its rectangle's height below its
// picture rows.
int MaskOffsetOf(const TsMaskData &MaskData) { return MaskData.R.Height() / 2; }

// Key pixels of CopyMasterRect: the parent's colour, else the parent's image.
// False when the parent's image is wanted but cannot be read.
bool MasterKeySource(const TCacheInfo &CI, const TParentPixels &Parent, TKeySource &Key)
{
    if ((CtrlParentColor & 0xFFFFFF) != KeyColor) {
        Key.Rule = TKeyRule::Colour;
        Key.Colour = std::uint32_t(CtrlParentColor);
    } else if (CI.Ready) {
        if (!Parent.Readable())
            return false;
        Key.Rule = TKeyRule::Parent;
        Key.Parent = &Parent;
    } else {
        Key.Rule = TKeyRule::Keep;
    }
    return true;
}

void KeyedCopy(TBitmap *Dst, TBitmap *Src, int X, int Y, const TRect &R, std::uint32_t TransColor,
               const TParentPixels *Parent, const TCacheInfo &CI)
{
    if (!Is24(Dst) || !Is24(Src))
        return;
    TCopyExtent E;
    if (!KeyedCopyExtent(X, Y, R, SizeOf(Dst), SizeOf(Src), E))
        return;
    TKeySource Key;
    Key.Parent = Parent;
    Key.ParentX = CI.X;
    Key.ParentY = CI.Y;
    TRows DstRows(Dst), SrcRows(Src);
    for (int j = 0; j < E.H; ++j) {
        std::uint8_t *d = DstRows.Px(E.DstX, E.DstY + j);
        const std::uint8_t *s = SrcRows.Px(E.SrcX, E.SrcY + j);
        for (int i = 0; i < E.W; ++i, d += 3, s += 3) {
            if (!SameBGR(s, TransColor)) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            } else if (Parent) {
                FromParent(d, Key, E.DstX + i, E.DstY + j);
            }
        }
    }
}

} // namespace

// ---- Geometry -------------------------------------------------------------------

bool MaskedCopyExtent(const TRect &DstRect, const TRect &SrcRect, TSize DstSize, TSize SrcSize,
                      int MaskOffset, TCopyExtent &Extent)
{
    if (MaskOffset < 0)
        return false;
    // 64-bit sums: rectangles from a skin may hold any 32-bit numbers.
    std::int64_t dl = DstRect.Left, dt = DstRect.Top, sl = SrcRect.Left, st = SrcRect.Top;
    std::int64_t w = std::min<std::int64_t>(std::int64_t(DstRect.Right) - dl, std::int64_t(SrcRect.Right) - sl);
    std::int64_t h = std::min<std::int64_t>(std::int64_t(DstRect.Bottom) - dt, std::int64_t(SrcRect.Bottom) - st);
    // Both left edges move right together until neither lies left of 0.
    if (std::int64_t Shift = -std::min(dl, sl); Shift > 0) {
        dl += Shift;
        sl += Shift;
        w -= Shift;
    }
    if (std::int64_t Shift = -std::min(dt, st); Shift > 0) {
        dt += Shift;
        st += Shift;
        h -= Shift;
    }
    w = std::min({w, DstSize.cx - dl, SrcSize.cx - sl});
    h = std::min({h, DstSize.cy - dt, SrcSize.cy - st, SrcSize.cy - MaskOffset - st});
    if (w <= 0 || h <= 0)
        return false;
    Extent = TCopyExtent{int(dl), int(dt), int(sl), int(st), int(w), int(h)};
    return true;
}

bool KeyedCopyExtent(int X, int Y, const TRect &R, TSize DstSize, TSize SrcSize, TCopyExtent &Extent)
{
    std::int64_t sl = R.Left, st = R.Top, dx = X, dy = Y;
    // A source edge raised to 0 takes the destination with it, so every pixel
    // still lands where it belongs.
    if (sl < 0) {
        dx -= sl;
        sl = 0;
    }
    if (st < 0) {
        dy -= st;
        st = 0;
    }
    std::int64_t sr = std::min<std::int64_t>(R.Right, SrcSize.cx - 1);
    std::int64_t sb = std::min<std::int64_t>(R.Bottom, SrcSize.cy - 1);
    std::int64_t w = sr - sl + 1, h = sb - st + 1;
    // Destination pixels outside the destination are left out.
    if (dx < 0) {
        sl -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        st -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min(w, DstSize.cx - dx);
    h = std::min(h, DstSize.cy - dy);
    if (w <= 0 || h <= 0)
        return false;
    Extent = TCopyExtent{int(dx), int(dy), int(sl), int(st), int(w), int(h)};
    return true;
}

// ---- Masked copies ----------------------------------------------------------------

void CopyByMask(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, TBitmap *Src,
                const TCacheInfo &CI, bool UpdateTrans, const TsMaskData &MaskData)
{
    TKeySource Key;
    TParentPixels Parent(CI.Ready ? CI.Bmp : nullptr);
    if (UpdateTrans) {
        if (CI.Ready) {
            if (!Parent.Readable())
                return;
            Key.Rule = TKeyRule::Parent;
            Key.Parent = &Parent;
        } else if ((CtrlParentColor & 0xFFFFFF) != KeyColor) {
            Key.Rule = TKeyRule::Colour;
            Key.Colour = std::uint32_t(CtrlParentColor);
        } else {
            // No parent colour is known: writing the key colour itself would
            // put magenta on the screen, so what lies under stays.
            Key.Rule = TKeyRule::Keep;
        }
    }
    CopyMasked(DstRect, SrcRect, Dst, Src, MaskOffsetOf(MaskData), Key, CI);
}

void CopyByMask(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, TBitmap *Src,
                const TCacheInfo &CI, bool UpdateTrans)
{
    if (!Src)
        return;
    TKeySource Key;
    TParentPixels Parent(CI.Ready ? CI.Bmp : nullptr);
    if (CI.Ready) {
        if (UpdateTrans && Parent.Readable()) {
            Key.Rule = TKeyRule::Parent;
            Key.Parent = &Parent;
        } else {
            Key.Rule = TKeyRule::Keep;
        }
    }
    CopyMasked(DstRect, SrcRect, Dst, Src, Src->Height() / 2, Key, CI);
}

namespace {

// Hands Copy the master bitmap, the image's opacity offset and the key rule
// for its key pixels (the parent's image or colour); nothing without a
// manager or a rule.
template <class F> void WithMasterKey(const TCacheInfo &CI, const TsMaskData &MaskData, F Copy)
{
    if (!MaskData.Manager)
        return;
    TParentPixels Parent(CI.Ready ? CI.Bmp : nullptr);
    TKeySource Key;
    if (!MasterKeySource(CI, Parent, Key))
        return;
    Copy(MasterBitmapOf(MaskData.Manager), MaskOffsetOf(MaskData), Key);
}

} // namespace

void CopyMasterRect(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, const TCacheInfo &CI,
                    const TsMaskData &MaskData)
{
    WithMasterKey(CI, MaskData, [&](TBitmap *Master, int MaskOffset, const TKeySource &Key) {
        CopyMasked(DstRect, SrcRect, Dst, Master, MaskOffset, Key, CI);
    });
}

void TileMasterRect(const TRect &Area, const TRect &Tile, TBitmap *Dst, const TCacheInfo &CI,
                    const TsMaskData &MaskData)
{
    WithMasterKey(CI, MaskData, [&](TBitmap *Master, int MaskOffset, TKeySource Key) {
        Key.ParentX = CI.X;
        Key.ParentY = CI.Y;
        MaskedTile(Area, Tile, Dst, Master, MaskOffset, Key);
    });
}

void TileByMask(const TRect &Area, const TRect &Tile, TBitmap *Dst, TBitmap *Src, int MaskOffset)
{
    MaskedTile(Area, Tile, Dst, Src, MaskOffset, TKeySource{});
}

namespace {

bool HasKey(TBitmap *Src, const TRect &Tile)
{
    TRows Rows(Src);
    for (int y = Tile.Top; y < Tile.Bottom; ++y)
        for (int x = Tile.Left; x < Tile.Right; ++x)
            if (IsKey(Rows.Px(x, y)))
                return true;
    return false;
}

// N pixels from s to d, leaving out key pixels.
void CopyKeyed(std::uint8_t *d, const std::uint8_t *s, int N)
{
    for (int i = 0; i < N;) {
        int j = i;
        while (j < N && !IsKey(s + 3 * j))
            ++j;
        std::memcpy(d + 3 * i, s + 3 * i, std::size_t(j - i) * 3);
        while (j < N && IsKey(s + 3 * j))
            ++j;
        i = j;
    }
}

} // namespace

void TileCopy(const TRect &Area, const TRect &Tile, TBitmap *Dst, TBitmap *Src, bool Keyed)
{
    TTiledArea T;
    if (!PlaceTiles(Area, Tile, Dst, Src, 0, T))
        return;
    const int w = Tile.Width(), h = Tile.Height(), Phase = T.Phase;
    TRows DstRows(Dst), SrcRows(Src);
    if (Keyed && HasKey(Src, Tile)) {
        // What shows through the key pixels differs from place to place:
        // every piece of every row is copied from the tile.
        for (int y = T.Top; y < T.Bottom; ++y)
            for (int x = T.Left, tx = Phase; x < T.Right; x += w - tx, tx = 0)
                CopyKeyed(DstRows.Px(x, y), SrcRows.Px(Tile.Left + tx, T.TileRow(y)), std::min(w - tx, T.Right - x));
        return;
    }
    const std::size_t RowBytes = std::size_t(T.Right - T.Left) * 3;
    for (int y = T.Top; y < T.Bottom; ++y) {
        std::uint8_t *d = DstRows.Px(T.Left, y);
        // A row one tile higher holds the same pixels.
        if (y - T.Top >= h) {
            std::memcpy(d, DstRows.Px(T.Left, y - h), RowBytes);
            continue;
        }
        RepeatRow(d, SrcRows.Px(Tile.Left, T.TileRow(y)), w, Phase, T.Right - T.Left);
    }
}

void CopyMasterRectA(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, const TCacheInfo &CI,
                     const TsMaskData &MaskData)
{
    if (!MaskData.Manager)
        return;
    TKeySource Key;
    Key.Rule = TKeyRule::Keep;
    CopyMasked(DstRect, SrcRect, Dst, MasterBitmapOf(MaskData.Manager), MaskOffsetOf(MaskData), Key, CI);
}

// ---- Keyed copies ------------------------------------------------------------------

void CopyTransRect(TBitmap *Dst, TBitmap *Src, int X, int Y, const TRect &R, TColor TransColor,
                   const TCacheInfo &CI, bool UpdateTrans)
{
    TParentPixels Parent(UpdateTrans && CI.Ready ? CI.Bmp : nullptr);
    KeyedCopy(Dst, Src, X, Y, R, std::uint32_t(TransColor), Parent.Readable() ? &Parent : nullptr, CI);
}

void CopyTransRectA(TBitmap *Dst, TBitmap *Src, int X, int Y, const TRect &R, TColor TransColor,
                    const TCacheInfo &CI)
{
    KeyedCopy(Dst, Src, X, Y, R, std::uint32_t(TransColor), nullptr, CI);
}

void CopyTransBitmaps(TBitmap *Dst, TBitmap *Src, int X, int Y, TsColor TransColor)
{
    if (!Src)
        return;
    const std::uint32_t Key = std::uint32_t(TransColor.R) | std::uint32_t(TransColor.G) << 8 |
                              std::uint32_t(TransColor.B) << 16;
    KeyedCopy(Dst, Src, X, Y, TRect(0, 0, Src->Width() - 1, Src->Height() - 1), Key, nullptr, EmptyCI);
}

namespace {

// The source span each destination pixel of one axis shows when Src pixels
// are stretched over Dst (both > 0), as the platform's transparent blit
// stretches: spreading out, destination pixel i shows source pixel
// ((2i + 1) Src - 1) / 2 Dst; squeezing, source pixel k falls into
// destination pixel ((2k + 1) Dst - 1) / 2 Src and the pixels that fall into
// one are combined by AND (the device's default stretch mode), the last
// source pixel left out when all fall into one. Spans of the destination
// pixels From .. To - 1 only, as offsets from the span's source start.
struct TStretchSpan {
    int Lo, Hi; // source pixels Lo .. Hi - 1
};

std::vector<TStretchSpan> StretchSpans(int Src, int Dst, int From, int To)
{
    std::vector<TStretchSpan> Spans(std::size_t(To - From), TStretchSpan{0, 0});
    if (Src <= Dst) {
        for (int i = From; i < To; ++i) {
            const int k = int(((2 * std::int64_t(i) + 1) * Src - 1) / (2 * std::int64_t(Dst)));
            Spans[std::size_t(i - From)] = {k, k + 1};
        }
        return Spans;
    }
    if (Dst == 1) {
        Spans[0] = {0, Src - 1};
        return Spans;
    }
    for (int k = 0; k < Src; ++k) {
        const int i = int(((2 * std::int64_t(k) + 1) * Dst - 1) / (2 * std::int64_t(Src)));
        if (i < From || i >= To)
            continue;
        TStretchSpan &S = Spans[std::size_t(i - From)];
        if (S.Hi == S.Lo)
            S.Lo = k;
        S.Hi = k + 1;
    }
    return Spans;
}

} // namespace

void StretchKeyed(const TRect &DstRect, const TRect &SrcRect, TBitmap *Dst, TBitmap *Src, TColor TransColor)
{
    if (!Is24(Dst) || !Is24(Src) || DstRect.IsEmpty() || SrcRect.IsEmpty() || SrcRect.Left < 0 ||
        SrcRect.Top < 0 || SrcRect.Right > Src->Width() || SrcRect.Bottom > Src->Height())
        return;
    // The visible part of the destination; the stretch stays that of all of it.
    const int W = int(std::int64_t(DstRect.Right) - DstRect.Left), H = int(std::int64_t(DstRect.Bottom) - DstRect.Top);
    const int X0 = int(std::max<std::int64_t>(0, -std::int64_t(DstRect.Left)));
    const int Y0 = int(std::max<std::int64_t>(0, -std::int64_t(DstRect.Top)));
    const int X1 = int(std::min<std::int64_t>(W, std::int64_t(Dst->Width()) - DstRect.Left));
    const int Y1 = int(std::min<std::int64_t>(H, std::int64_t(Dst->Height()) - DstRect.Top));
    if (X0 >= X1 || Y0 >= Y1)
        return;
    const std::vector<TStretchSpan> Cols = StretchSpans(SrcRect.Width(), W, X0, X1);
    const std::vector<TStretchSpan> Rows = StretchSpans(SrcRect.Height(), H, Y0, Y1);
    const std::uint32_t Key = std::uint32_t(TransColor) & 0xFFFFFF;
    TRows DstRows(Dst), SrcRows(Src);
    for (int y = Y0; y < Y1; ++y) {
        const TStretchSpan &R = Rows[std::size_t(y - Y0)];
        std::uint8_t *d = DstRows.Px(DstRect.Left + X0, DstRect.Top + y);
        for (int x = X0; x < X1; ++x, d += 3) {
            const TStretchSpan &C = Cols[std::size_t(x - X0)];
            std::uint8_t p[3] = {255, 255, 255};
            for (int sy = R.Lo; sy < R.Hi; ++sy) {
                const std::uint8_t *s = SrcRows.Px(SrcRect.Left + C.Lo, SrcRect.Top + sy);
                for (int sx = C.Lo; sx < C.Hi; ++sx, s += 3) {
                    p[0] &= s[0];
                    p[1] &= s[1];
                    p[2] &= s[2];
                }
            }
            if (!SameBGR(p, Key)) {
                d[0] = p[0];
                d[1] = p[1];
                d[2] = p[2];
            }
        }
    }
}

void CopyRect(TBitmap *Dst, TBitmap *Src, int X, int Y, TRect R, TColor)
{
    if (!Is24(Dst) || !Is24(Src))
        return;
    R.Left = std::max<LONG>(R.Left, 0);
    R.Top = std::max<LONG>(R.Top, 0);
    R.Right = std::min<LONG>(R.Right, Src->Width() - 1);
    R.Bottom = std::min<LONG>(R.Bottom, Src->Height() - 1);
    // Half-open from here: rows Top .. Bottom - 1, columns Left .. Right - 1.
    TCopyExtent E;
    if (R.IsEmpty() ||
        !KeyedCopyExtent(X, Y, TRect(R.Left, R.Top, R.Right - 1, R.Bottom - 1), SizeOf(Dst), SizeOf(Src), E))
        return;
    TRows DstRows(Dst), SrcRows(Src);
    for (int j = 0; j < E.H; ++j)
        std::copy_n(SrcRows.Px(E.SrcX, E.SrcY + j), std::size_t(E.W) * 3, DstRows.Px(E.DstX, E.DstY + j));
}
