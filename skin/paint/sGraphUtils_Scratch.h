// sGraphUtils_Scratch: working bitmaps that painters keep from one paint to
// the next instead of making one per paint. UI thread only.
#pragma once
#include <algorithm>
#include <memory>
#include "Graphics.h"
#include "sGraphUtils.h"

namespace sPaintScratch {

// One reusable pf24bit bitmap; it only grows. Its pixels are whatever the
// last paint left: a painter sets every pixel it reads.
class TScratchSlot {
public:
    TScratchSlot() = default;
    TScratchSlot(const TScratchSlot &) = delete;
    TScratchSlot &operator=(const TScratchSlot &) = delete;

private:
    friend class TScratchLease;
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
        if (b->Width() < Width || b->Height() < Height) {
            // Grown by replacing: the old pixels are not worth copying.
            Slot.bmp_.reset(CreateBmp24(std::max(b->Width(), Width), std::max(b->Height(), Height)));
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
