// The settings reader on arbitrary bytes: every line, however long or
// strange, must leave a record whose fields are back in their ranges.
#include "core/gameconfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameConfig config;
    fillDefaultConfig(config);
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        readConfigLine(config, text.substr(start, end - start));
        start = end + 1;
    }
    GameConfig checked = config;
    validateConfig(checked);
    if (formatConfig(checked) != formatConfig(config))
        std::abort();
    return 0;
}
