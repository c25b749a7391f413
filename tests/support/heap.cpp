#include "support/heap.h"

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARVEL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZARVEL_ASAN 1
#endif

#ifdef ZARVEL_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace testing_support {

std::size_t heapInUse()
{
#ifdef ZARVEL_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    // Small blocks and mapped ones.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace testing_support
