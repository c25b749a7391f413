// The two-language texts: what picks a language, and what a table row must
// hold.
#include "core/langtext.h"

#include "core/gameconfig.h"
#include "core/zarvel.h"

#include <gtest/gtest.h>

#include <type_traits>

// A text missing a language is refused when it is written, not when it is
// shown.
static_assert(!std::is_constructible<LangText, const wchar_t*>::value,
              "a text names both languages");
static_assert(std::is_constructible<LangText, const wchar_t*, const wchar_t*>::value,
              "English, then French");

TEST(LangText, TheConfiguredLanguagePicksTheTextAndAnyOtherValueReadsEnglish)
{
    const LangText text = {L"Open", L"Ouvrir"};
    Zarvel zarvel;
    const struct {
        int language;
        const wchar_t* shown;
    } cases[] = {{LN_FRENCH, L"Ouvrir"}, {LN_ENGLISH, L"Open"}, {LN_NONE, L"Open"},
                 {LN_COUNT, L"Open"},    {-1, L"Open"}};
    for (const auto& c : cases) {
        zarvel.getConfig()->language = c.language;
        EXPECT_STREQ(localText(&zarvel, text), c.shown) << c.language;
        EXPECT_EQ(frenchLanguage(&zarvel), c.language == LN_FRENCH) << c.language;
    }
    EXPECT_STREQ(localText(nullptr, text), L"Open") << "no application, no configuration";
}

TEST(LangText, FormattedTextIsCutAtItsLimit)
{
    EXPECT_EQ(formatText(100, L"Reward : %i pts", 5000), L"Reward : 5000 pts");
    EXPECT_EQ(formatText(8, L"%ls (%ls)", L"Suppressor", L"Mamba"), L"Suppress");
    EXPECT_EQ(formatText(0, L"%d", 7), L"");
}
