// The program's own operator new and delete: the C heap, with the largest
// request remembered.
#include "AllocationProbe.h"
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Initialised at compile time, so it is ready even when the constructor of another global calls
// operator new first.
std::atomic<std::size_t> largest{0};

void *Allocate(std::size_t Size)
{
    std::size_t seen = largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once Size is stored or another thread has
    // stored something at least as large.
    while (Size > seen && !largest.compare_exchange_weak(seen, Size, std::memory_order_relaxed)) {
    }
    // malloc(0) may return null, which would look like a failure, so one byte is requested.
    if (void *p = std::malloc(Size ? Size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

void AllocationProbe::Reset() { largest = 0; }
std::size_t AllocationProbe::Largest() { return largest; }

void *operator new(std::size_t Size) { return Allocate(Size); }
void *operator new[](std::size_t Size) { return Allocate(Size); }
void operator delete(void *P) noexcept { std::free(P); }
void operator delete[](void *P) noexcept { std::free(P); }
void operator delete(void *P, std::size_t) noexcept { std::free(P); }
void operator delete[](void *P, std::size_t) noexcept { std::free(P); }
