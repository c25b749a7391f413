// The settings reader on arbitrary bytes: every line, however long or
// strange, must leave a record whose fields are back in their ranges; and
// what the writer makes of that record must read back as the same record.
#include "core/gameconfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

    const std::string written = formatConfig(config);
    GameConfig again;
    fillDefaultConfig(again);
    start = 0;
    while (start <= written.size()) {
        size_t end = written.find('\n', start);
        if (end == std::string::npos)
            end = written.size();
        readConfigLine(again, written.substr(start, end - start));
        start = end + 1;
    }
    // Every field is 32 bits wide: the records compare whole.
    if (std::memcmp(&again, &config, sizeof config) != 0)
        std::abort();
    return 0;
}
