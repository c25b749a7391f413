// How much the process holds from the heap, for tests that check that
// something was freed. Under AddressSanitizer the C library's figures
// stay at zero (the sanitizer's allocator serves every block), so its own
// count is read instead.
#pragma once

#include <cstddef>

namespace testing_support {

std::size_t heapInUse();
// The process's resident memory, in bytes; 0 when it cannot be read.
std::size_t residentBytes();
// Whether the sanitizers' allocator serves the heap: it keeps freed blocks
// in quarantine, so the resident memory says nothing of the game's.
bool sanitizedHeap();

} // namespace testing_support
