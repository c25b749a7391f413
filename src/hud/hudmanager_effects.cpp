// The HUD's full-screen effects: the film filter, the hit flash, the soul
// tint and the sun glare with its lens flare.
#include "hud/hudmanager.h"

#include "core/libs.h"
#include "core/zarvel.h"
#include "hud/hudrules.h"
#include "player/player.h"

using namespace irr;

namespace {

const u32 HIT_RGB = 0x800000;
const u32 SOUL_RGB = 0x800030;
const u32 GLARE_RGB = 0xFFFFFF;

// The flare's images: k steps from the sun toward the centre, which image
// and its tint.
struct FlareImage {
    int k;
    int image;
    u32 rgb;
};
const FlareImage FLARE[] = {
    {2, 1, 0xFFF8CC},  {3, 2, 0xFFD9D9},  {4, 3, 0xD9E3FF}, {6, 2, 0xFFEBD9},
    {7, 3, 0xFFFAD9},  {8, 4, 0xFFFFFF},  {9, 3, 0xD9EAFF}, {10, 1, 0xE5FFD9},
    {11, 2, 0xD9E3FF}, {12, 1, 0xFFF8CC}, {16, 0, 0xFFEBD9},
};

} // namespace

void HUDManager::fillScreen(video::SColor color) const
{
    _driver->draw2DRectangle(color, core::rect<s32>(0, 0, _width, _height));
}

void HUDManager::drawFilter()
{
    if (_filterLevel <= 0)
        return;
    const FilterLook look = hudFilterLook(_filterLevel);
    _fTime += _zarvel->getDeltaTime();

    if (_fTime > HUD_FILTER_PERIOD) {
        for (int i = 0; i < look.specks; ++i) {
            const int x = random(0, _width);
            const int y = random(0, _height);
            const int s = random(1, look.size);
            _pointPos[i] = core::rect<s32>(x, y, x + s, y + s);
        }
        _fTime = 0;
    }
    for (int i = 0; i < look.specks; ++i)
        _driver->draw2DRectangle(HUD_BLACK, _pointPos[i]);

    // A level without specks has no scratch either.
    if (look.scratchChance > 0 && random(0, look.scratchChance) == 1) {
        const int x = random(0, _width);
        _driver->draw2DRectangle(HUD_BLACK, core::rect<s32>(x, 0, x + look.size - 1, _height));
    }
}

void HUDManager::drawHitEffect()
{
    int& alpha = _effects.hitAlpha;
    if (hudHitStep(alpha, _hitEffect, _zarvel->getDeltaTime()))
        fillScreen(video::SColor(hudAlphaBits(alpha) | HIT_RGB));
}

void HUDManager::drawSoulEffect()
{
    Effects& e = _effects;
    if (hudSoulStep(e.soulAlpha, e.soulFov, _soulEffect, _zarvel->getDeltaTime())) {
        fillScreen(video::SColor(hudAlphaBits(e.soulAlpha) | SOUL_RGB));
        if (scene::ICameraSceneNode* camera = _player ? _player->getCameraNode() : nullptr)
            camera->setFOV(core::PI / e.soulFov);
    }
    _soulEffect = false;
}

void HUDManager::drawSunEffect()
{
    if (_sunFactor == 0) {
        // Without a request this frame the glare vanishes at once.
        _sunAlpha0 = 0;
        _sunAlpha1 = 0;
        return;
    }
    const float dt = _zarvel->getDeltaTime();
    _sunAlpha0 = hudOpacityStep(_sunAlpha0, hudGlareTarget(_sunFactor), 0.5f, dt);
    fillScreen(video::SColor(hudAlphaBits(static_cast<int>(_sunAlpha0)) | GLARE_RGB));
    _sunAlpha1 = hudOpacityStep(_sunAlpha1, hudFlareTarget(_sunFactor), 0.075f, dt);
    drawLensFlare();
    _sunFactor = 0;
}

void HUDManager::drawLensFlare()
{
    // Every image is drawn at the size of the first: without it there is
    // nothing to place them by.
    if (!_sunTex[0])
        return;
    const core::dimension2d<u32> size = _sunTex[0]->getOriginalSize();
    const core::rect<s32> source(0, 0, static_cast<s32>(size.Width),
                                 static_cast<s32>(size.Height));
    const core::position2di step = hudFlareStep(_sunPosition, _width, _height);
    const core::position2di S =
        _sunPosition - core::position2di(source.getWidth() / 2, source.getHeight() / 2);
    const u32 alpha = hudAlphaBits(static_cast<int>(_sunAlpha1));
    for (const FlareImage& f : FLARE)
        if (video::ITexture* tex = _sunTex[f.image])
            _driver->draw2DImage(tex, S + step * f.k, source, nullptr,
                                 video::SColor(alpha | f.rgb), true);
}
