// How much the process holds from the heap, for tests that check that
// something was freed. Under AddressSanitizer the C library's figures
// stay at zero (the sanitizer's allocator serves every block), so its own
// count is read instead.
#pragma once

#include <cstddef>

namespace testing_support {

std::size_t heapInUse();

} // namespace testing_support
