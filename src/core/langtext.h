// Every text a player reads exists in English and in French. A screen or a
// module keeps its texts in one table of these records beside its code, by
// key, and the configured language picks one where the text is shown: the
// choice of a language stands here and nowhere else.
#pragma once

#include <cstddef>
#include <string>

class Zarvel;

struct LangText {
    // Both languages or none: a text with one language does not compile.
    constexpr LangText(const wchar_t* english, const wchar_t* french) : en(english), fr(french) {}
    // No text at all: both are null, as a table's empty rows.
    constexpr LangText() : en(nullptr), fr(nullptr) {}

    const wchar_t* en;
    const wchar_t* fr;

    // The French text when `french`, else the English one: the record's
    // texts by language row, English first.
    constexpr const wchar_t* get(bool french) const
    {
        const wchar_t* const byLanguage[] = {en, fr};
        return byLanguage[static_cast<int>(french)];
    }
};

// Whether the configured language is French; false without a configuration.
// Read every frame where a text is shown, so that a change shows at once.
bool frenchLanguage(const Zarvel* zarvel);

// The text in the configured language.
const wchar_t* localText(const Zarvel* zarvel, const LangText& text);

// printf into a wide string, cut at `limit` characters.
std::wstring formatText(std::size_t limit, const wchar_t* format, ...);
