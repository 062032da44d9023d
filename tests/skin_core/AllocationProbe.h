// Watches the size of every block this test program allocates with operator
// new, so a test can show that a reader never allocated what hostile data
// only claimed.
#pragma once
#include <cstddef>

namespace AllocationProbe {
// Forgets the largest block seen so far.
void Reset();
// The largest single block asked for since the last Reset.
std::size_t Largest();
} // namespace AllocationProbe
