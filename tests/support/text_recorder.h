// A font that draws nothing and remembers what it was asked to draw, where
// and in which colour: put in the GUI environment's font cache under a
// font's name before the code under test fetches it, it shows which texts a
// screen put on it in a frame.
#pragma once

#include <irrlicht.h>

#include <cwchar>
#include <string>
#include <vector>

namespace testing_support {

class TextRecorder : public irr::gui::IGUIFont {
public:
    struct Text {
        std::wstring text;
        irr::core::recti rect;
        irr::video::SColor color;
    };

    void draw(const irr::core::stringw& text, const irr::core::recti& position,
              irr::video::SColor color, bool = false, bool = false,
              const irr::core::recti* = nullptr) override
    {
        drawn.push_back(Text{text.c_str(), position, color});
    }
    irr::core::dimension2d<irr::u32> getDimension(const wchar_t* text) const override
    {
        // Eight pixels a character, sixteen high.
        return irr::core::dimension2d<irr::u32>(8 * static_cast<irr::u32>(std::wcslen(text)), 16);
    }
    irr::s32 getCharacterFromPos(const wchar_t*, irr::s32) const override { return -1; }
    void setKerningWidth(irr::s32) override {}
    void setKerningHeight(irr::s32) override {}
    irr::s32 getKerningWidth(const wchar_t* = nullptr, const wchar_t* = nullptr) const override
    {
        return 0;
    }
    irr::s32 getKerningHeight() const override { return 0; }
    void setInvisibleCharacters(const wchar_t*) override {}

    // The first text drawn with exactly this content, or null.
    const Text* find(const std::wstring& text) const
    {
        for (const Text& t : drawn)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    bool has(const std::wstring& text) const { return find(text) != nullptr; }

    std::vector<Text> drawn;
};

// Puts a recorder in the environment's cache under `name`, in place of the
// font cached there: whatever fetches that font from now on draws with the
// recorder. A screen that fetched the real font before keeps drawing with
// it, so the real font is kept alive (never freed, as is the recorder).
inline TextRecorder* recordFont(irr::gui::IGUIEnvironment* gui, const char* name)
{
    if (irr::gui::IGUIFont* real = gui->getFont(name)) {
        real->grab();
        gui->removeFont(real);
    }
    auto* recorder = new TextRecorder();
    gui->addFont(name, recorder);
    return recorder;
}

} // namespace testing_support
