// The HUD's frame: gauges, score, lives, mission banner, alarm, hint icon,
// ammunition, equipment box, crosshair, scope and boss bar, in the order in
// which they are drawn over each other.
#include "hud/hudmanager.h"

#include "ai/aimanager.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/langtext.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "hud/hudrules.h"
#include "player/player.h"
#include "player/weapon.h"

#include <cstdio>

using namespace irr;

namespace {

// The digits are alpha, red, green and blue in that order, so a leading FF is fully opaque.
const video::SColor GREY(0xFF808080);
const video::SColor RED(0xFFFF0000);
const video::SColor DARK_RED(0xFF800000);
const video::SColor LIGHT_GREY(0xFFC0C0C0);

// The hero's field of view outside the scope, in radians (72 degrees).
const float NORMAL_FOV = 2.0f * core::PI / 5.0f;
// Geometry nearer to the camera than the near plane is clipped. In the scope the plane moves in
// from 1 to 0.2 units, and drawScope() puts the normal value back on frames without it.
const float SCOPE_NEAR = 0.2f;
const float NORMAL_NEAR = 1.0f;
// Side of the square scope overlay.
const int SCOPE_SIZE = 1024;
// The key's name right of the hint icon: the gap and the room for it, and
// the dark key cap under it, so that a thin letter such as "I" reads on a
// white wall as well as on a dark one.
const int HINT_KEY_GAP = 8;
// Measured from the icon's right edge, as the gap is, so the room itself is 96 - 8 = 88 pixels
// wide.
const int HINT_KEY_WIDTH = 96;
const int HINT_KEY_PADDING = 6;
// Slightly see-through (D0 is 208 of 255), while the edge drawn under it is opaque.
const video::SColor HINT_KEY_CAP(0xD0181818);
const video::SColor HINT_KEY_EDGE(0xFFC0C0C0);

// The texts of the frame, by key.
const LangText MISSION_COMPLETE = {L"MISSION COMPLETE", L"MISSION TERMINEE"};
const LangText MISSION_COMPLETED_MESSAGE = {L"Mission completed !\nGo back to the Vudidove.",
                                            L"Mission accomplie !\nRetournez \u00e0 l'Vudidove."};
const LangText ALARM = {L"Alarm:", L"Alarme:"};

// Texts are formatted in 8 bits and shown wide.
core::stringw widen(const char* text)
{
    return core::stringw(text);
}

// The field of view keeps the sign of the camera's: a mirrored view stays
// mirrored.
float signedFov(scene::ICameraSceneNode* camera, float fov)
{
    // A field of view of exactly 0 counts as mirrored. The sign is read back from the camera on
    // the next frame, so it has to survive each write: 1.2 asked of a camera at -0.3 gives -1.2.
    return camera->getFOV() > 0.0f ? fov : -fov;
}

} // namespace

// Later calls paint over earlier ones, so their order is the layering: the scope covers crosshair
// and glare, the tints cover the scope, and the boss bar and quick menu come after the tints. The
// hint, the glare, the soul tint and the boss bar are requests for one frame, cleared by the
// method that draws them, and have to be made again before the next call.
void HUDManager::draw()
{
    drawGauges();
    drawScore();
    drawLives();
    drawDialogTab();
    drawMissionComplete();
    drawAlarm();
    if (_zarvel->getGame()->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->status == 0) {
        // No mission: the next completed one gets its jingle and message.
        _missionOver->stop();
        _missionEnd = false;
    }
    drawHint();
    // The ammunition goes first because its answer decides where the equipment box is placed.
    const bool ammunition = drawAmmunition();
    drawEquipmentBox(ammunition);
    drawCrosshair();
    drawSunEffect();
    if (_inv->getActivePower() == PWR_TELEPORT)
        drawTeleportTarget();
    // Has to run before drawSoulEffect(): without a scope it writes the normal field of view again
    // on each frame outside cinematics, which would overwrite the one the soul effect gives the
    // player's camera.
    drawScope();
    if (_inv->getActiveEquipment() == EQP_RADAR)
        drawRadar();
    if (_inv->getActiveEquipment() == EQP_ANALYZER)
        drawAnalyzer();
    drawFilter();
    drawHitEffect();
    drawSoulEffect();
    drawBossBar();
    drawQuickMenuState();
}

void HUDManager::drawBlackBand()
{
    // Integer division may leave the bands a pixel apart in height: at 1080 both are 108 high, at
    // 1085 the upper one is 108 and the lower one 1085 - 976 = 109.
    _driver->draw2DRectangle(HUD_BLACK, core::rect<s32>(0, 0, _width, _height / 10));
    _driver->draw2DRectangle(HUD_BLACK, core::rect<s32>(0, 9 * _height / 10, _width, _height));
}

// A missing font or text draws nothing, so callers pass on what they have without testing it.
void HUDManager::drawText(gui::IGUIFont* font, const wchar_t* text, core::rect<s32> r,
                          video::SColor color, bool hcenter, bool vcenter) const
{
    if (font && text)
        font->draw(text, r, color, hcenter, vcenter);
}

// Copies the source rectangle unscaled with its top left corner at the given point. White leaves
// the picture's colours as they are, and its own alpha channel is used. A null texture is skipped.
void HUDManager::drawImage(video::ITexture* tex, core::position2di at,
                           core::rect<s32> source) const
{
    if (tex)
        _driver->draw2DImage(tex, at, source, nullptr, HUD_WHITE, true);
}

void HUDManager::drawGauges()
{
    // Both values are the missing part of a bar in pixels, counted from the top, not the filled
    // part. At 0 the health bar has its full 200 pixels; at 50 its top drops to H - 170 and 150
    // remain.
    const int health = followGauge(_gauges.health, hudHealthTarget(_player->getHp(),
                                                                   _player->getMaxHp()));
    const float light = followGauge(_gauges.light, hudLightTarget(_player->getLightFactor()));
    const int W = _width, H = _height;
    // The two see-through backings, then the two bars: the driver changes
    // its blending once instead of at every rectangle. Side by side, they
    // do not overlap.
    _driver->draw2DRectangle(HUD_BLACK_HALF, core::rect<s32>(W - 42, H - 222, W - 18, H - 18));
    _driver->draw2DRectangle(HUD_BLACK_HALF, core::rect<s32>(W - 67, H - 97, W - 48, H - 18));
    _driver->draw2DRectangle(DARK_RED, core::rect<s32>(W - 40, H - 220 + health, W - 20, H - 20));
    _driver->draw2DRectangle(
        LIGHT_GREY, core::rect<s32>(W - 65, H - 95 + static_cast<int>(light), W - 50, H - 20));
}

void HUDManager::drawScore()
{
    char buf[16];
    // Sixteen bytes hold any 32-bit number: at most ten digits, a sign and the terminator.
    std::snprintf(buf, sizeof buf, "%i", _zarvel->getGame()->getProgressManager()->getScore());
    const int W = _width;
    drawText(_font, widen(buf).c_str(), core::rect<s32>(W - 170, 20, W - 60, 40), HUD_WHITE, true,
             true);
    drawText(_font, L"Pts", core::rect<s32>(W - 60, 20, W - 20, 40), HUD_WHITE);
}

void HUDManager::drawLives()
{
    const int W = _width;
    drawImage(_livesIcn, core::position2di(W - 90, 47), core::rect<s32>(0, 0, 22, 25));
    char buf[20];
    std::snprintf(buf, sizeof buf, "x %i", _zarvel->getGame()->getProgressManager()->getLives());
    drawText(_font, widen(buf).c_str(), core::rect<s32>(W - 60, 50, W - 20, 70), HUD_WHITE);
}

void HUDManager::drawMissionComplete()
{
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    // The campaign quest's status is itself the number of the current mission, which is then used
    // to look up that mission's quest.
    const int mission = pmgr->getQuest(QUEST_CAMPAIGN, false)->status;
    // Without a current mission there is nothing to complete (quest 0 is the
    // school's progression, not a mission).
    if (mission == 0 || !pmgr->getQuest(mission, false)->end)
        return;

    drawText(_font, text(MISSION_COMPLETE),
             core::rect<s32>(5, _height - 30, _width, _height), HUD_WHITE);
    // The banner above is drawn on each frame while the mission counts as ended, but jingle and
    // message must start once. This flag holds them back until draw() clears it, when the campaign
    // status is 0 again.
    if (!_missionEnd) {
        _missionOver->playOnce();
        drawMessage(text(MISSION_COMPLETED_MESSAGE), HUD_MISSION_MESSAGE_TIME);
        _missionEnd = true;
    }
}

void HUDManager::drawAlarm()
{
    AIManager* ai = _zarvel->getGame()->getAIManager();
    if (!ai)
        return;
    // A negative alarm hides the whole line, exactly 0 shows "Off" and anything above shows "On".
    const float alarm = ai->getAlarm();
    if (alarm < 0.0f)
        return;
    const int H = _height;
    drawText(_font, text(ALARM), core::rect<s32>(5, H - 60, _width, H), HUD_WHITE);
    if (alarm == 0.0f)
        drawText(_font, L"Off", core::rect<s32>(90, H - 60, _width, H), GREY);
    else
        drawText(_font, L"On", core::rect<s32>(90, H - 60, _width, H), RED);
}

void HUDManager::drawHint()
{
    if (!_drawInfo)
        return;
    if (_hintTex) {
        // The width serves for both sides, so the picture is taken to be square. Its centre lies
        // 128 pixels above the middle of the screen: a 64 pixel icon on a screen 600 high starts
        // at 300 - 32 - 128 = 140 and is centred on 172.
        const int w = static_cast<int>(_hintTex->getOriginalSize().Width);
        const core::position2di at(_width / 2 - w / 2, _height / 2 - w / 2 - 128);
        drawImage(_hintTex, at, core::rect<s32>(0, 0, w, w));
        // Beside it, the key that opens the hint, as the player bound it,
        // on its key cap.
        const GameConfig* config = _zarvel->getConfig();
        if (config) {
            const wchar_t* key = keyCodeName(config->keyCode[AKC_INFO]);
            const core::rect<s32> room(at.X + w + HINT_KEY_GAP, at.Y, at.X + w + HINT_KEY_WIDTH,
                                       at.Y + w);
            // The font is tested here because its getDimension() is called directly; drawText()
            // below does its own test.
            if (_font) {
                const core::dimension2d<u32> size = _font->getDimension(key);
                const s32 x = room.UpperLeftCorner.X;
                const s32 y = room.getCenter().Y;
                const s32 halfHeight = static_cast<s32>(size.Height) / 2;
                // The cap is sized by the text and centred on the middle of the room, where
                // drawText() also centres the key's name. A name 20 by 16 pixels gets a cap 32
                // wide and 28 high.
                const core::rect<s32> cap(x - HINT_KEY_PADDING, y - halfHeight - HINT_KEY_PADDING,
                                          x + static_cast<s32>(size.Width) + HINT_KEY_PADDING,
                                          y + halfHeight + HINT_KEY_PADDING);
                // The edge is a full rectangle, and the fill, one pixel smaller on all sides,
                // leaves its rim visible. The name has to come after both.
                _driver->draw2DRectangle(HINT_KEY_EDGE, cap);
                _driver->draw2DRectangle(
                    HINT_KEY_CAP, core::rect<s32>(cap.UpperLeftCorner + core::position2di(1, 1),
                                                  cap.LowerRightCorner - core::position2di(1, 1)));
            }
            drawText(_font, key, room, HUD_WHITE, false, true);
        }
    }
    // Cleared even if there was no picture to draw, so an old request can't show up on a later
    // frame.
    _drawInfo = false;
}

// Returns true exactly when the box was drawn, which is when a real weapon is held.
bool HUDManager::drawAmmunition()
{
    Weapon* weapon = activeWeapon();
    if (!weapon || weapon->getWeapon() == W_NULL || !weapon->getHold())
        return false;

    const int W = _width, H = _height;
    _driver->draw2DRectangle(HUD_BLACK_HALF, core::rect<s32>(W - 230, H - 120, W - 80, H - 20));

    const int clip = weapon->getAttribute("clip");
    const int capacity = weapon->getAttribute("capacity");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%i/%i", clip, capacity);
    drawText(_fontnl, widen(buf).c_str(), core::rect<s32>(W - 225, H - 115, W - 155, H - 95),
             hudClipIsLow(clip, capacity) ? RED : HUD_WHITE);

    // This counts spare clips, not rounds, and turns red at 0 whatever is left in the weapon.
    const int spare = _inv->getClipCount(weapon->getWeapon());
    std::snprintf(buf, sizeof buf, "%i", spare);
    drawText(_fontnl, widen(buf).c_str(), core::rect<s32>(W - 225, H - 95, W - 155, H - 75),
             spare == 0 ? RED : HUD_WHITE);
    return true;
}

void HUDManager::drawEquipmentBox(bool ammunitionShown)
{
    const int equipment = _inv->getActiveEquipment();
    const int power = _inv->getActivePower();
    if (equipment == EQP_NONE && power == PWR_NONE)
        return;

    // Beside the ammunition box, which begins at W - 230, the 64 pixel square ends at W - 240 and
    // leaves a gap of 10. Alone it ends at W - 80, the ammunition box's own right edge.
    const core::position2di P(ammunitionShown ? _width - 304 : _width - 144, _height - 84);
    _driver->draw2DRectangle(HUD_BLACK_HALF, core::rect<s32>(P, P + core::position2di(64, 64)));
    const core::rect<s32> icon(0, 0, 64, 64);
    const core::rect<s32> used(P + core::position2di(0, -2), P + core::position2di(60, 14));

    // Equipment wins if both are active; the power is drawn only without it. The range tests
    // protect the icon tables from an index outside them.
    if (equipment != EQP_NONE) {
        if (equipment > EQP_NONE && equipment < EQP_COUNT)
            drawImage(_eqpTex[equipment], P, icon);
        // A negative amount means that no number is shown, while 0 is shown as "0".
        const int amount = _inv->getEquipmentAmount(equipment);
        if (amount >= 0) {
            // The box has room for four digits.
            char buf[16];
            std::snprintf(buf, sizeof buf, "%d", amount);
            // Shorter numbers end before this position and stay whole.
            buf[4] = '\0';
            drawText(_fontnl, widen(buf).c_str(),
                     core::rect<s32>(P + core::position2di(48, 44), P + core::position2di(64, 60)),
                     HUD_WHITE);
        }
        if (_inv->getUsedEquipment() == equipment)
            drawText(_fontnl, L"U", used, HUD_WHITE);
    } else {
        if (power > PWR_NONE && power < PWR_COUNT)
            drawImage(_pwrTex[power], P, icon);
        if (_inv->getUsedPower() == power)
            drawText(_fontnl, L"U", used, HUD_WHITE);
    }
}

void HUDManager::drawCrosshair()
{
    Weapon* weapon = activeWeapon();
    // The cross is for aiming in third person with a weapon that has neither laser nor scope
    // switched on. Returning here leaves the spread gauge as it was.
    if (!weapon || weapon->getWeapon() == W_NULL || !weapon->getHold() ||
        weapon->getAttribute("laser") || weapon->getAttribute("scope") ||
        _player->getGState() != STA_C_AIMING || _player->getFirstPerson())
        return;

    const int spread = hudCrosshairSpread(weapon->getAttribute("precision"),
                                          !_player->getState(STA_STAND), _player->getStance());
    // The arms are placed by the followed value kept in the gauge, not directly by the target for
    // this frame.
    const int offset = followGauge(_gauges.offset, spread);

    const int cx = _width / 2, cy = _height / 2;
    struct Arm {
        int x1, y1, x2, y2;
        bool horizontal;
    };
    // The offset is the gap between the centre and each arm, and each arm is 10 pixels long. With
    // cx = 400 and an offset of 5 the left arm runs from 385 to 395 and the right one from 405 to
    // 415.
    const Arm arms[] = {
        {cx - 10 - offset, cy, cx - offset, cy, true},
        {cx + offset, cy, cx + offset + 10, cy, true},
        {cx, cy - offset - 10, cx, cy - offset, false},
        {cx, cy + offset, cx, cy + offset + 10, false},
    };
    for (const Arm& a : arms) {
        // A black outline under a white line, so the cross shows on any
        // background.
        const core::rect<s32> outline =
            a.horizontal ? core::rect<s32>(a.x1 - 1, a.y1 - 1, a.x2 + 1, a.y2 + 2)
                         : core::rect<s32>(a.x1 - 1, a.y1 - 1, a.x2 + 2, a.y2 + 1);
        // A rectangle's lower right edge is not filled, so y - 1 to y + 2 gives three rows with
        // the white line in the middle one.
        _driver->draw2DRectangle(HUD_BLACK, outline);
        _driver->draw2DLine(core::position2di(a.x1, a.y1), core::position2di(a.x2, a.y2), HUD_WHITE);
    }
}

void HUDManager::drawScope()
{
    Weapon* weapon = activeWeapon();
    scene::ICameraSceneNode* camera = _smgr->getActiveCamera();
    const bool scoped = weapon && weapon->getWeapon() != W_NULL && weapon->getHold() &&
                        weapon->getAttribute("scope") && _player->getGState() == STA_C_AIMING;
    if (!scoped) {
        // Reset on each frame without the scope, so that aiming through it starts unzoomed.
        _zoomLevel = HUD_NO_ZOOM;
        if (camera) {
            // During a cinematic the field of view is left alone, but the near plane is still
            // restored.
            if (!_player->getCinematicMode())
                camera->setFOV(signedFov(camera, NORMAL_FOV));
            camera->setNearValue(NORMAL_NEAR);
        }
        return;
    }

    if (camera) {
        // A higher zoom level narrows the view: level 10 gives pi / 10, or 18 degrees. The level
        // must not be 0.
        camera->setFOV(signedFov(camera, core::PI / static_cast<float>(_zoomLevel)));
        camera->setNearValue(SCOPE_NEAR);
    }
    const int W = _width, H = _height;
    // Negative on a screen narrower than the overlay, which then loses the same amount on both
    // sides: 800 / 2 - 512 = -112.
    const int left = W / 2 - SCOPE_SIZE / 2;
    const int top = H / 2 - SCOPE_SIZE / 2;
    drawImage(_scopeTexture, core::position2di(left, top),
              core::rect<s32>(0, 0, SCOPE_SIZE, SCOPE_SIZE));
    // Screens larger than the overlay get black bands beside it, reaching
    // 10 pixels under its edges.
    if (W > SCOPE_SIZE) {
        // At a width of 1280 the overlay covers 128 to 1152, and the bands cover everything up to
        // 138 and from 1142 on.
        _driver->draw2DRectangle(HUD_BLACK, core::rect<s32>(-10, -10, left + 10, H + 10));
        _driver->draw2DRectangle(HUD_BLACK, core::rect<s32>(left + 1014, -10, W + 10, H + 10));
    }
    if (H > SCOPE_SIZE) {
        _driver->draw2DRectangle(HUD_BLACK, core::rect<s32>(-10, -10, W + 10, top + 10));
        _driver->draw2DRectangle(HUD_BLACK, core::rect<s32>(-10, top + 1014, W + 10, H + 10));
    }
}

void HUDManager::drawBossBar()
{
    if (_drawBossHp) {
        const core::stringw name(_bossName.c_str());
        // An empty rectangle works as an anchor: horizontal centring puts the name's middle at the
        // centre of the screen.
        drawText(_font, name.c_str(), core::rect<s32>(_width / 2, 10, _width / 2, 10), HUD_WHITE,
                 true, false);
        if (_bossMaxHp != 0) {
            // The bar shows his hit points of this very frame: a hit is on
            // the bar as soon as it is taken.
            const int shown = hudBossTarget(_bossHp, _bossMaxHp);
            _gauges.boss = shown;
            const int cx = _width / 2;
            _driver->draw2DRectangle(HUD_BLACK_HALF, core::rect<s32>(cx - 202, 38, cx + 202, 62));
            _driver->draw2DRectangle(DARK_RED,
                                     core::rect<s32>(cx - 200, 40, cx + 200 - shown, 60));
        }
    }
    // Both are cleared even if nothing was drawn. With a request but a maximum of 0, the name
    // appears without a bar, and the test above keeps 0 away from hudBossTarget().
    _drawBossHp = false;
    _bossMaxHp = 0;
}

void HUDManager::drawQuickMenuState()
{
    // Closing clears the loaded flag, which makes the next opening look up its pictures again. The
    // objective text is a GUI element with its own visibility, so it has to be hidden explicitly.
    if (!_qMenuActive) {
        _qMenuLoaded = false;
        _objText->setVisible(false);
        return;
    }
    Game* game = _zarvel->getGame();
    game->setState(GS_QMENU);
    const int mission = game->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->status;
    if (hudObjectiveApplies(mission))
        _objText->setVisible(true);
    drawQuickMenu();
}
