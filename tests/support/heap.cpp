/*
 * Measures the process's memory in two ways, as bytes handed out by the allocator and as resident
 * pages, with the allocator's source chosen at compile time by whether AddressSanitizer is on.
 */
#include "support/heap.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARVEL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer by this macro, Clang by __has_feature.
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

std::size_t residentBytes()
{
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    // Reached after a failed parse too, which then yields 0 bytes.
    std::fclose(f);
    // statm counts pages: 1000 resident pages of 4096 bytes give 4096000.
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

bool sanitizedHeap()
{
#ifdef ZARVEL_ASAN
    return true;
#else
    return false;
#endif
}

} // namespace testing_support
