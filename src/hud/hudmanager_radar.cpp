// The displays fed by the level entities: the radar, the teleport targets'
// markers, and the analyzer's labels with the floating damage labels.
#include "hud/hudmanager.h"

#include "core/game.h"
#include "core/langtext.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "hud/hudrules.h"
#include "objects/object.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace irr;

namespace {

// The texts of the analyzer's labels, by key.
const LangText STATUS = {L"Status:", L"Statut:"};

const video::SColor RADAR_MARK(0x80C0C0C0);
const video::SColor LABEL_STROKE(0x80FFFFFF);
const video::SColor LABEL_TEXT(0xC0FFFFFF);
const video::SColor LABEL_BAR(0xC0800000);
const video::SColor LABEL_HOSTILE(0xC0FF0000);

// How long a damage label floats, in ms.
const float DAMAGE_LABEL_TIME = 1000.0f;
// A label's lines are this tall and this wide.
const int LABEL_LINE = 20;
const int LABEL_WIDTH = 100;

// An analyzer record spells a missing text as the word null. Any other text, even an empty one,
// counts as there and takes up a line of the label.
bool present(const std::wstring& text)
{
    return text != L"null";
}

} // namespace

// Queues one blip for the next drawRadar, which empties the list, so a sender must call again each
// frame to stay on the panel. Nothing is queued unless the radar is the active equipment.
void HUDManager::addRadarEntry(core::vector3df position, video::SColor color, unsigned int size)
{
    if (!_inv || !_player || _inv->getActiveEquipment() != EQP_RADAR || !_player->getNode() ||
        !_player->getCameraCenterNode())
        return;
    const core::vector3df d = position - _player->getNode()->getPosition();
    const float yaw = _player->getCameraCenterNode()->getRotation().Y;
    // The offset is taken from the hero's node but turned by the camera's yaw. With yaw 0, an
    // entity 256 units along +Z at the hero's height and of size 4 lands at (62, 30), above the
    // panel's centre.
    if (const std::optional<RadarEntry> blip = hudRadarBlip(d, yaw, color, size))
        _radarEntry.push_back(*blip);
}

// Queues one marker for the next drawTeleportTarget. The alpha may lie outside 0 .. 255, as
// hudTargetColor clamps it when the marker is drawn.
void HUDManager::addTeleportTargetEntry(core::position2di position, bool active, int alpha)
{
    TeleportTargetEntry entry;
    entry.position = position;
    entry.active = active;
    entry.alpha = alpha;
    _tTargetEntry.push_back(entry);
}

void HUDManager::addDamageEntry(core::vector3df position, int damage, video::SColor color)
{
    // A hit reported while the analyzer is not active also drops the labels still floating from
    // earlier hits.
    if (!_inv || _inv->getActiveEquipment() != EQP_ANALYZER) {
        _damageEntry.clear();
        return;
    }
    DamageEntry entry;
    entry.damage = damage;
    // Projected once, when the hit arrives: from here on the label moves in screen pixels and does
    // not follow the camera or the entity.
    entry.position = _smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
        position, _smgr->getActiveCamera());
    // The velocity is in pixels per frame, since hudDamageStep adds it whole each time. Screen Y
    // grows downward, so the negative vy sends the label up before it falls.
    const float vx = static_cast<float>(random(-5, 5));
    const float vy = static_cast<float>(random(-10, -5));
    entry.velocity = core::vector2df(vx, vy);
    entry.color = color;
    // Equal starting times keep the list in order of expiry, which drawDamageLabels relies on when
    // it removes only from the front.
    entry.timer = DAMAGE_LABEL_TIME;
    _damageEntry.push_back(entry);
}

void HUDManager::drawRadar()
{
    const int W = _width;
    _driver->draw2DRectangle(HUD_BLACK_HALF, core::rect<s32>(W - 144, 96, W - 16, 224));
    // A 4-pixel square marks the hero at the panel's centre, (W - 80, 160). Four arms run in from
    // the edges and stop 4 pixels short of it.
    const core::rect<s32> marks[] = {
        core::rect<s32>(W - 82, 158, W - 78, 162),  core::rect<s32>(W - 81, 96, W - 79, 154),
        core::rect<s32>(W - 81, 166, W - 79, 224),  core::rect<s32>(W - 144, 159, W - 86, 161),
        core::rect<s32>(W - 74, 159, W - 16, 161),
    };
    for (const core::rect<s32>& r : marks)
        _driver->draw2DRectangle(RADAR_MARK, r);

    const core::position2di corner(W - 144, 96);
    for (const RadarEntry& e : _radarEntry) {
        // The entry already has half its size taken off, so this is the square's top left corner,
        // not its middle.
        const core::position2di at = corner + e.position;
        const int s = static_cast<int>(e.size);
        _driver->draw2DRectangle(e.color, core::rect<s32>(at, at + core::position2di(s, s)));
    }
    // Emptied, not freed: the same senders come back next frame.
    _radarEntry.clear();
}

void HUDManager::drawTeleportTarget()
{
    const int cx = _width / 2, cy = _height / 2;
    // The zone in which a target becomes the selected one.
    const int corners[4][2] = {{-128, -128}, {128, -128}, {-128, 128}, {128, 128}};
    for (const auto& c : corners) {
        const int x = cx + c[0], y = cy + c[1];
        // The larger black square leaves a one-pixel rim around the white one, so the dot shows on
        // light and dark scenes alike.
        _driver->draw2DRectangle(HUD_BLACK, core::rect<s32>(x - 2, y - 2, x + 2, y + 2));
        _driver->draw2DRectangle(HUD_WHITE, core::rect<s32>(x - 1, y - 1, x + 1, y + 1));
    }

    TargetAnimation& anim = _targetAnimation;
    // Stepped once per draw, not per marker: selected markers share one frame and the speed does
    // not depend on how many there are.
    hudTargetAnimStep(anim.timer, anim.frame, _zarvel->getDeltaTime());

    // The plain texture is needed even for a selected target, because its size sets the source
    // rectangle and the centring for both kinds.
    if (_tTargetTex) {
        const int w = static_cast<int>(_tTargetTex->getOriginalSize().Width);
        const int h = static_cast<int>(_tTargetTex->getOriginalSize().Height);
        const core::rect<s32> source(0, 0, w, h);
        for (const TeleportTargetEntry& e : _tTargetEntry) {
            video::ITexture* tex = e.active ? _tSelectedTargetTex[anim.frame] : _tTargetTex;
            if (tex)
                _driver->draw2DImage(tex, e.position - core::position2di(w / 2, h / 2), source,
                                     nullptr, hudTargetColor(e.active, e.alpha), true);
        }
    }
    // Emptied even when no texture was there to draw with; otherwise the list would grow every
    // frame.
    _tTargetEntry.clear();
}

void HUDManager::drawAnalyzer()
{
    const float dt = _zarvel->getDeltaTime();
    Game* game = _zarvel->getGame();
    SceneHandler* handler = game ? game->getSceneHandler() : nullptr;
    Scene* scene = handler ? handler->getScene() : nullptr;
    scene::ICameraSceneNode* camera = _smgr->getActiveCamera();
    if (scene && camera) {
        scene::ISceneCollisionManager* collision = _smgr->getSceneCollisionManager();
        // What has been labelled so far this frame: where, and how many lines.
        std::vector<core::vector3df> labelled;
        std::vector<int> ownCount;
        for (Object* object : *scene->getObject()) {
            if (!object || !object->getActive())
                continue;
            AnlzInfo* info = object->getAnalyzerInfo();
            if (!info)
                continue;
            const core::vector3df eye = camera->getAbsolutePosition();
            const core::position2di s =
                collision->getScreenCoordinatesFrom3DPosition(info->position, camera);
            // The cheap tests come first: something to say, near enough, and strictly inside the
            // screen.
            bool shown = info->count > 0 &&
                         info->position.getDistanceFrom(eye) < HUD_ANALYZER_RANGE && s.X > 0 &&
                         s.X < _width && s.Y > 0 && s.Y < _height;
            if (shown && scene->getSelector()) {
                // The costly test last: walls hide what lies behind them.
                core::vector3df hit;
                core::triangle3df triangle;
                scene::ISceneNode* node = nullptr;
                shown = !collision->getCollisionPoint(core::line3df(eye, info->position),
                                                      scene->getSelector(), hit, triangle, node);
            }
            if (!shown) {
                // Starting again from zero makes the label unfold anew when the entity comes back
                // into view.
                info->timer = 0.0f;
                continue;
            }

            // The count is kept before stacking raises it. Three close entities with 2, 3 and 1
            // lines get 2, 5 and 6; storing the raised counts would give the third 1 + 2 + 5 = 8.
            const int own = info->count;
            for (std::size_t i = 0; i < labelled.size(); ++i)
                if (labelled[i].getDistanceFrom(info->position) < HUD_ANALYZER_STACKING)
                    info->count += ownCount[i];
            labelled.push_back(info->position);
            ownCount.push_back(own);

            info->timer += dt;
            drawLabel(*info, s);
        }
    }
    // Outside the scene test, so floating damage goes on moving and expiring without a scene or
    // camera, and it is drawn over the entity labels.
    drawDamageLabels(dt);
}

// The label unfolds by info.timer: the slanted stroke until 100 ms, the riser until 400 ms, then
// the text lines one by one after 500 ms.
void HUDManager::drawLabel(const AnlzInfo& info, core::position2di s)
{
    const int n = hudAnalyzerStroke(info.timer);
    _driver->draw2DLine(core::position2di(s.X + 10, s.Y),
                        core::position2di(s.X + 10 + n, s.Y - n), LABEL_STROKE);
    // The count includes the lines of labels stacked below. For 3 lines the riser is 37 pixels at
    // 250 ms and 74 from 400 ms on.
    const int h = hudAnalyzerRiser(info.timer, info.count);
    _driver->draw2DLine(core::position2di(s.X + 20, s.Y - 10), core::position2di(s.X + 20, s.Y - h),
                        LABEL_STROKE);

    const int x = s.X + 25;
    int y = s.Y - h;
    int k = 0;
    // Each line the record has takes its place; it shows once its time came.
    auto line = [&]() {
        // Call this exactly once per line present, since k advances even while the line is hidden.
        // The first line needs more than 500 ms, the second more than 600.
        const bool show = hudAnalyzerLineShown(k, info.timer);
        ++k;
        return show;
    };
    auto row = [&](int right) { return core::rect<s32>(x, y, x + right, y + LABEL_LINE); };

    if (present(info.name)) {
        if (line())
            drawText(_font, info.name.c_str(), row(LABEL_WIDTH), LABEL_TEXT, false, true);
        // Moved on whether or not the line was drawn, so later lines don't shift when it appears.
        y += LABEL_LINE;
    }
    if (info.maxHp != 0) {
        if (line()) {
            const core::rect<s32> box(x, y, x + 104, y + 19);
            _driver->draw2DRectangle(HUD_BLACK_HALF, box);
            // The bar sits 2 pixels inside the box: 30 of 120 hit points fill 25 of its 100
            // pixels. At 0 or below a dash replaces both bar and numbers.
            if (info.hp > 0) {
                const int w = hudAnalyzerBar(info.hp, info.maxHp);
                _driver->draw2DRectangle(LABEL_BAR, core::rect<s32>(x + 2, y + 2, x + 2 + w, y + 17));
                char buf[32];
                std::snprintf(buf, sizeof buf, "%i/%i", info.hp, info.maxHp);
                drawText(_fontnl, core::stringw(buf).c_str(), box, LABEL_TEXT, true, true);
            } else {
                drawText(_fontnl, L"-", box, LABEL_TEXT, true, true);
            }
        }
        y += LABEL_LINE;
    }
    if (present(info.status)) {
        if (line()) {
            drawText(_font, text(STATUS), row(LABEL_WIDTH), LABEL_TEXT, false, true);
            drawText(_font, info.status.c_str(), core::rect<s32>(x + 85, y, x + 185, y + LABEL_LINE),
                     info.statusColor, false, true);
        }
        y += LABEL_LINE;
    }
    if (present(info.weapon)) {
        if (line())
            drawText(_font, info.weapon.c_str(), row(LABEL_WIDTH), LABEL_TEXT, false, true);
        y += LABEL_LINE;
    }
    if (present(info.info)) {
        if (line())
            drawText(_font, info.info.c_str(), row(LABEL_WIDTH), info.infoColor, false, true);
        y += LABEL_LINE;
    }
    if (info.hostile && line())
        drawText(_font, L"Hostile", row(LABEL_WIDTH), LABEL_HOSTILE, false, true);
}

void HUDManager::drawDamageLabels(float dt)
{
    for (DamageEntry& e : _damageEntry) {
        const std::wstring text = hudDamageText(e.damage);
        drawText(_font, text.c_str(), core::rect<s32>(e.position, e.position), e.color, true, true);
        // Stepped after drawing, so a new label is first seen exactly where the hit was projected.
        hudDamageStep(e, dt);
    }
    // One label leaves per frame at most.
    if (!_damageEntry.empty() && _damageEntry.front().timer < 0.0f)
        _damageEntry.erase(_damageEntry.begin());
}
