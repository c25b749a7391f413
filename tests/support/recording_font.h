// A font that draws nothing and keeps what it is asked to draw, with where
// and how, so that a test reads the screen as the player would. Every
// character measures 8 x 16.
#pragma once

#include <irrlicht.h>

#include <cwchar>
#include <string>
#include <vector>

namespace testing_support {

class RecordingFont : public irr::gui::IGUIFont {
public:
    struct Drawn {
        std::wstring text;
        irr::core::recti at;
        bool hcentre;
        bool vcentre;
        irr::video::SColor colour;
    };

    void draw(const irr::core::stringw& text, const irr::core::recti& position,
              irr::video::SColor color, bool hcenter = false, bool vcenter = false,
              const irr::core::recti* clip = nullptr) override
    {
        drawn.push_back({std::wstring(text.c_str()), position, hcenter, vcenter, color});
        last = text.c_str();
    }
    irr::core::dimension2du getDimension(const wchar_t* text) const override
    {
        return irr::core::dimension2du(8 * static_cast<irr::u32>(std::wcslen(text)), 16);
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

    // The draws of exactly this text.
    std::vector<Drawn> find(const std::wstring& text) const
    {
        std::vector<Drawn> found;
        for (const Drawn& d : drawn)
            if (d.text == text)
                found.push_back(d);
        return found;
    }
    // The first draw of exactly this text, or null.
    const Drawn* first(const std::wstring& text) const
    {
        for (const Drawn& d : drawn)
            if (d.text == text)
                return &d;
        return nullptr;
    }
    bool has(const std::wstring& text) const { return first(text) != nullptr; }
    // Whether some text drawn contains this one.
    bool hasPart(const std::wstring& part) const
    {
        for (const Drawn& d : drawn)
            if (d.text.find(part) != std::wstring::npos)
                return true;
        return false;
    }

    std::vector<Drawn> drawn;
    // The text of the latest draw.
    std::wstring last;
};

// Puts a recording font in the environment's cache under `name`, in place of
// the font cached there: whatever fetches that font from now on draws with
// it. A screen that fetched the real font before keeps drawing with it, so
// the real font stays cached under another name. The environment owns both
// and drops them with the device, after the screens that point at them.
inline RecordingFont* recordFont(irr::gui::IGUIEnvironment* gui, const char* name)
{
    if (irr::gui::IGUIFont* real = gui->getFont(name)) {
        real->grab();
        gui->removeFont(real);
        gui->addFont((std::string(name) + "#real").c_str(), real);
        real->drop();
    }
    auto* recorder = new RecordingFont();
    gui->addFont(name, recorder);
    recorder->drop();
    return recorder;
}

// Puts a recording font in the skin: the static texts and the labels over
// heads and things made from now on draw with it. The skin keeps it.
inline RecordingFont* recordSkinFont(irr::gui::IGUIEnvironment* gui)
{
    auto* recorder = new RecordingFont();
    gui->getSkin()->setFont(recorder);
    recorder->drop();
    return recorder;
}

} // namespace testing_support
