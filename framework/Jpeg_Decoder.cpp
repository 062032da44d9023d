// Jpeg: the decoder's implementation, in a file of its own because it is
// compiled with -fwrapv (see CMakeLists.txt). Damaged entropy data makes the
// decoder's integer arithmetic (DC predictions, dequantisation) run past the
// int range; with wrapping arithmetic that only spoils pixels of a picture
// that is damaged anyway, where otherwise it would be undefined behaviour.
// Everything else the decoder trusts is checked before it runs (Jpeg.cpp).
#define STB_IMAGE_IMPLEMENTATION
#include "Jpeg_Decoder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// The decoder's memory. Decoding a picture takes a few blocks of about the
// picture's size (the planes of its components and the pixels it hands out)
// and gives them up at the end; fresh memory of that size costs a page fault
// for every page on first touch, which on a virtual machine can cost more
// than the decoding. Blocks of a decode are kept for the next one: a few
// large ones, the smallest that fits taken first. Each block starts with its
// capacity, keeping the 16-byte alignment the allocator gives.
class TDecoderStore {
public:
    static TDecoderStore &Instance()
    {
        // Never destroyed: a picture may be decoded during the program's exit.
        static TDecoderStore *store = new TDecoderStore;
        return *store;
    }

    void *Alloc(std::size_t Size)
    {
        if (Size >= KeptFrom) {
            const std::lock_guard<std::mutex> lock(mutex_);
            std::size_t best = kept_.size();
            for (std::size_t i = 0; i < kept_.size(); ++i)
                if (CapacityOf(kept_[i]) >= Size && (best == kept_.size() || CapacityOf(kept_[i]) < CapacityOf(kept_[best])))
                    best = i;
            if (best < kept_.size()) {
                void *block = kept_[best];
                bytes_ -= CapacityOf(block);
                kept_.erase(kept_.begin() + std::ptrdiff_t(best));
                return block;
            }
        }
        if (Size > SIZE_MAX - Header)
            return nullptr;
        auto *raw = static_cast<unsigned char *>(std::malloc(Size + Header));
        if (!raw)
            return nullptr;
        std::memcpy(raw, &Size, sizeof Size);
        return raw + Header;
    }

    void Free(void *Block)
    {
        if (!Block)
            return;
        const std::size_t capacity = CapacityOf(Block);
        if (capacity >= KeptFrom && capacity <= MaxBytes) {
            std::vector<void *> dropped;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                kept_.push_back(Block);
                bytes_ += capacity;
                while (kept_.size() > MaxCount || bytes_ > MaxBytes) {
                    dropped.push_back(kept_.front());
                    bytes_ -= CapacityOf(kept_.front());
                    kept_.erase(kept_.begin());
                }
            }
            for (void *d : dropped)
                std::free(static_cast<unsigned char *>(d) - Header);
            return;
        }
        std::free(static_cast<unsigned char *>(Block) - Header);
    }

    void *Realloc(void *Block, std::size_t Size)
    {
        if (!Block)
            return Alloc(Size);
        const std::size_t capacity = CapacityOf(Block);
        if (Size <= capacity)
            return Block;
        void *grown = Alloc(Size);
        if (!grown)
            return nullptr; // the old block stays the caller's
        std::memcpy(grown, Block, capacity);
        Free(Block);
        return grown;
    }

private:
    static constexpr std::size_t Header = 16;
    static constexpr std::size_t KeptFrom = 32 * 1024;
    static constexpr std::size_t MaxCount = 8;
    static constexpr std::size_t MaxBytes = std::size_t(16) * 1024 * 1024;

    static std::size_t CapacityOf(const void *Block)
    {
        std::size_t capacity;
        std::memcpy(&capacity, static_cast<const unsigned char *>(Block) - Header, sizeof capacity);
        return capacity;
    }

    std::mutex mutex_;
    std::vector<void *> kept_;
    std::size_t bytes_ = 0;
};

} // namespace

void *JpegDecoderAlloc(std::size_t Size) { return TDecoderStore::Instance().Alloc(Size); }
void *JpegDecoderRealloc(void *Block, std::size_t Size) { return TDecoderStore::Instance().Realloc(Block, Size); }
void JpegDecoderFree(void *Block) { TDecoderStore::Instance().Free(Block); }
