/*
 * Picks the English or French text of a record by the configured language, and formats wide text
 * up to a character limit.
 */
#include "core/langtext.h"

#include "core/gameconfig.h"
#include "core/zarvel.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

bool frenchLanguage(const Zarvel* zarvel)
{
    return zarvel && zarvel->getConfig() && zarvel->getConfig()->language == LN_FRENCH;
}

const wchar_t* localText(const Zarvel* zarvel, const LangText& text)
{
    return text.get(frenchLanguage(zarvel));
}

std::wstring formatText(std::size_t limit, const wchar_t* format, ...)
{
    // One element more than the limit, so that limit characters still leave room for the
    // terminator.
    std::vector<wchar_t> buffer(limit + 1, L'\0');
    va_list args;
    va_start(args, format);
    const int n = std::vswprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    // vswprintf fails rather than cut: keep what it wrote up to the limit.
    if (n < 0)
        buffer[limit] = L'\0';
    return std::wstring(buffer.data());
}
