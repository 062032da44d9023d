// sGraphUtils_Scratch: working bitmaps that painters keep from one paint to
// the next instead of making one per paint. UI thread only.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include "Graphics.h"
#include "sGraphUtils.h"

namespace sPaintScratch {

// How a slot's bitmap follows the sizes asked of it.
enum class TSlotGrowth {
    // It only grows, to the widest and the tallest asked so far: for the
    // small working pictures of a section or a bar's part.
    Covering,
    // It is made anew of the size asked when it does not hold that size or
    // holds more than four times its area: for pictures as large as a
    // window, which leaves no picture wider than one paint's and taller
    // than another's, nor one far larger than the last paint's.
    AsAsked,
};

// One reusable pf24bit bitmap. Its pixels are whatever the last paint left:
// a painter sets every pixel it reads.
class TScratchSlot {
public:
    explicit TScratchSlot(TSlotGrowth Growth = TSlotGrowth::Covering) : growth_(Growth) {}
    TScratchSlot(const TScratchSlot &) = delete;
    TScratchSlot &operator=(const TScratchSlot &) = delete;
    // The bitmap kept between paints (nullptr before the first).
    const TBitmap *Kept() const { return bmp_.get(); }

private:
    friend class TScratchLease;
    TSlotGrowth growth_;
    std::unique_ptr<TBitmap> bmp_;
    bool inUse_ = false;
};

// A bitmap of at least Width x Height for one scope: the slot's, or, while
// the slot is taken by a paint further up the stack, one of its own.
class TScratchLease {
public:
    TScratchLease(TScratchSlot &Slot, int Width, int Height)
    {
        Width = std::max(Width, 0);
        Height = std::max(Height, 0);
        if (Slot.inUse_) {
            own_.reset(CreateBmp24(Width, Height));
            bmp_ = own_.get();
            return;
        }
        if (!Slot.bmp_)
            Slot.bmp_.reset(CreateBmp24(0, 0));
        TBitmap *b = Slot.bmp_.get();
        // Replaced, not resized: the old pixels are not worth copying.
        if (b->Width() < Width || b->Height() < Height) {
            if (Slot.growth_ == TSlotGrowth::Covering)
                Slot.bmp_.reset(CreateBmp24(std::max(b->Width(), Width), std::max(b->Height(), Height)));
            else
                Slot.bmp_.reset(CreateBmp24(Width, Height));
        } else if (Slot.growth_ == TSlotGrowth::AsAsked &&
                   std::int64_t(b->Width()) * b->Height() > 4 * std::int64_t(Width) * Height) {
            Slot.bmp_.reset(CreateBmp24(Width, Height));
        }
        bmp_ = Slot.bmp_.get();
        slot_ = &Slot;
        Slot.inUse_ = true;
    }
    ~TScratchLease()
    {
        if (slot_)
            slot_->inUse_ = false;
    }
    TScratchLease(const TScratchLease &) = delete;
    TScratchLease &operator=(const TScratchLease &) = delete;
    TBitmap *Get() const { return bmp_; }

private:
    TScratchSlot *slot_ = nullptr;
    std::unique_ptr<TBitmap> own_;
    TBitmap *bmp_ = nullptr;
};

} // namespace sPaintScratch
