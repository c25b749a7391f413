// A text node that keeps the last text it was given, for tests that read
// what an entity shows (the engine's text node cannot be read back).
#pragma once

#include <irrlicht.h>

#include <string>

namespace testing_support {

class RecordingText : public irr::scene::ITextSceneNode {
public:
    explicit RecordingText(irr::scene::ISceneManager* smgr) : ITextSceneNode(nullptr, smgr, -1) {}
    void setText(const wchar_t* t) override { text = t ? t : L""; }
    void setTextColor(irr::video::SColor c) override { color = c; }
    void render() override {}
    const irr::core::aabbox3df& getBoundingBox() const override { return box; }

    std::wstring text;
    irr::video::SColor color = irr::video::SColor(0);
    irr::core::aabbox3df box;
};

} // namespace testing_support
