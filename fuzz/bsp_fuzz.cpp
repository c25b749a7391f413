// The level check on arbitrary bytes: whatever it accepts must load in the
// engine without a crash, a sanitizer report or a runaway allocation.
#include "meshload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkThenLoad("fuzz.bsp", data, size);
    return 0;
}
