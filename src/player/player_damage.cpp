// The hero's health, and the damage his model shows: blood, wounds and
// dust overlays on texture layers 1 to 3.
#include "player/player.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/saturating.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"

using namespace irr;

namespace {

const u32 BLOOD_LAYER = 1;
const u32 WOUNDS_LAYER = 2;
const u32 DUST_LAYER = 3;

// The prisoner's rags show blood and dust three times as fast.
const int PRISONER_FACTOR = 3;

} // namespace

// Does nothing in dialogue, melee or pause, and force skips only the vest reduction, not that
// check. Health has no floor at 0 here: draw() takes any value of 0 or below as death.
void Player::remHp(int malus, bool playSound, bool force)
{
    if (_gState == STA_C_INDIALOG || _gState == STA_C_MELEE || _gState == STA_C_PAUSE)
        return;
    if (!force) {
        // The cast drops the fraction: a malus of 15 becomes 11 with the vest, 7 with vest and
        // mask, and a malus of 1 becomes 0.
        if (_inv->getOutfit() == OF_BPVEST)
            malus = static_cast<int>(static_cast<float>(malus) * 0.75f);
        else if (_inv->getOutfit() == OF_BPVEST_MASK)
            malus = static_cast<int>(static_cast<float>(malus) * 0.5f);
    }
    _hp = saturatingSub(_hp, malus);

    if (!playSound)
        return;
    _playerTouched->play(true, CSOUND_LOOP);
    if (HUDManager* hud = _game->getHUD())
        hud->setHitEffect(true);
    // A hit breaks a hold or a carry.
    if (_stance == STA_C_MELEE || _stance == STA_C_CATCHING || _gState == STA_C_CARRYING_BODY) {
        setKnifeVisible(false);
        // While aiming only the stance is reset, so the aim survives the hit.
        if (_gState == STA_C_AIMING)
            _stance = STA_C_NORMAL;
        else
            _gState = STA_C_NORMAL;
    }
}

void Player::addHp(int bonus)
{
    _hp = saturatingAdd(_hp, bonus);
    if (_hp > _maxHp)
        _hp = _maxHp;
}

// Caps at the top only; zero or less is stored as it is and starts the death in draw().
void Player::setHp(int value)
{
    _hp = value > _maxHp ? _maxHp : value;
}

// Only adds to the count, which hdt() turns into a level. With a = 7 the rags gain 21 and pass the
// first threshold, 19, in one call; other outfits need three.
void Player::hdt_addBlood(int a)
{
    _bloodCount += _inv->getOutfit() == OF_PRISONER ? PRISONER_FACTOR * a : a;
}

void Player::hdt_exposedToDust()
{
    const float dt = _zarvel->getDeltaTime();
    _battleDustTimer += _inv->getOutfit() == OF_PRISONER ? PRISONER_FACTOR * dt : dt;
}

void Player::hdt_reset()
{
    if (_config->hdt == 0)
        return;
    _bloodLevel = 0;
    _woundsLevel = 0;
    _dustLevel = 0;
    _bloodCount = 0;
    _battleDustTimer = 0.0f;
    _lyingDownTimer = 0.0f;
    _dustLevelToSet = 0;
    if (!_node)
        return;
    video::ITexture* none = _driver->getTexture("black.jpg");
    for (u32 layer = BLOOD_LAYER; layer <= DUST_LAYER; ++layer)
        _node->setMaterialTexture(layer, none);
    // Must follow the zeroing above, since cartoonLook() picks the clean material by the levels.
    showDamageLayers();
}

s32 Player::cartoonLook() const
{
    const bool damaged = _bloodLevel > 0 || _woundsLevel > 0 || _dustLevel > 0;
    return damaged ? _cartoonMat : _cartoonMatClean;
}

void Player::showDamageLayers()
{
    if (!_node || _node->getMaterialCount() == 0)
        return;
    // Swaps only within the cartoon pair, so an X-ray or see-through look stays;
    // applyDisplayMode() asks cartoonLook() again when the normal look returns.
    const s32 now = _node->getMaterial(0).MaterialType;
    if (now == _cartoonMat || now == _cartoonMatClean)
        _node->setMaterialType(video::E_MATERIAL_TYPE(cartoonLook()));
}

// The caller stores the new level first, because showDamageLayers() reads the stored levels. Level
// 1 uses texture index 0; a level out of range leaves the texture as it was.
void Player::setOverlay(int layer, int level)
{
    video::ITexture* const* textures = layer == BLOOD_LAYER    ? _bloodTex
                                       : layer == WOUNDS_LAYER ? _woundsTex
                                                               : _dustTex;
    if (_node && level >= 1 && level <= PLAYER_OVERLAY_LEVELS)
        _node->setMaterialTexture(static_cast<u32>(layer), textures[level - 1]);
    showDamageLayers();
}

void Player::hdt()
{
    if (_gState == STA_C_LYING_DOWN && !_state[STA_STAND])
        _lyingDownTimer += _zarvel->getDeltaTime();

    // Each overlay rises at most one level per frame.
    if (_config->violence == 1) {
        // From level 0, a count of 120 gives levels 1, 2 and 3 over three calls.
        int blood = _bloodLevel;
        if (_bloodCount > 19 && _bloodLevel < 1)
            blood = 1;
        else if (_bloodCount > 49 && _bloodLevel == 1)
            blood = 2;
        else if (_bloodCount > 99 && _bloodLevel == 2)
            blood = 3;
        if (blood != _bloodLevel) {
            _bloodLevel = blood;
            setOverlay(BLOOD_LAYER, blood);
        }

        const double hp = _hp;
        const double maxHp = _maxHp;
        // Wounds only deepen here: healing does not lower the level, hdt_reset() does. At 20 of
        // 100 health the level climbs to 3 over three calls.
        int wounds = _woundsLevel;
        if (hp < 0.75 * maxHp && _woundsLevel < 1)
            wounds = 1;
        else if (hp < 0.5 * maxHp && _woundsLevel < 2)
            wounds = 2;
        else if (hp < 0.33 * maxHp && _woundsLevel < 3)
            wounds = 3;
        if (wounds != _woundsLevel) {
            _woundsLevel = wounds;
            setOverlay(WOUNDS_LAYER, wounds);
        }
    }

    int dust = _dustLevel;
    // Dust does not depend on the violence setting. The timers lead to level 2 at most; level 3
    // needs _dustLevelToSet. With no timer due, a requested 2 or 3 is set straight from 0.
    if ((_battleDustTimer >= 80000.0f || _lyingDownTimer >= 5000.0f || _dustLevelToSet == 1) &&
        _dustLevel < 1)
        dust = 1;
    else if ((_lyingDownTimer >= 15000.0f || _dustLevelToSet == 2) && _dustLevel < 2)
        dust = 2;
    else if (_dustLevelToSet == 3 && _dustLevel < 3)
        dust = 3;
    if (dust != _dustLevel) {
        _dustLevel = dust;
        setOverlay(DUST_LAYER, dust);
    }
}
