/*
 * Places a glowing model that gives the hero hit points once when it is taken. load settles the
 * amount and the look from one table row; each draw lets the base pickup decide whether a take has
 * happened, then heals, flashes and removes the node. The settled amount feeds the label, the
 * healing and the analyzer text, so the three agree.
 */
#include "objects/object_pickup_health.h"

#include "core/langtext.h"
#include "core/tablerow.h"
#include "player/player.h"

namespace object {

namespace {

struct HealthLook {
    int health;
    float scale;
    irr::video::SColor glow;
};
const LangText ANALYZER_NAME = {L"Health", L"Recharge santé"};

// The last row is the look of any other amount, which becomes 5.
const HealthLook HEALTH_LOOKS[] = {
    {25, 3, irr::video::SColor(0, 64, 192, 64)},
    {50, 4, irr::video::SColor(0, 192, 64, 64)},
    {5, 2, irr::video::SColor(0, 64, 64, 192)},
};

} // namespace

PickUp_Health::PickUp_Health(Zarvel* zarvel) : PickUp(zarvel), _health(0) {}

void PickUp_Health::load(irr::core::vector3df position, int h)
{
    load_pickup(position, 1, irr::core::vector3df(32, 64, 32));
    _node = addMesh("models/health.b3d");
    if (_node)
        _node->setPosition(position + irr::core::vector3df(0, 24, 0));

    _health = h;
    // A request for 30 finds no row, so it takes row 2 and gives 5 at scale 2; a request for 25
    // finds row 0 and keeps 25 at scale 3.
    const HealthLook* look = findRow(HEALTH_LOOKS, &HealthLook::health, h);
    if (!look)
        look = &HEALTH_LOOKS[2];
    _health = look->health;

    if (_node) {
        _node->setScale(irr::core::vector3df(look->scale, look->scale, look->scale));
        if (_node->getMaterialCount() > 0)
            _node->getMaterial(0) = glowMaterial(irr::video::SColor(0), look->glow);
        _node->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
    }
    addSpin();

    if (_message)
        _message->setPosition(position + irr::core::vector3df(0, 32, 0));
    setMessage(pickupText(L"+" + std::to_wstring(_health) + L"HP").c_str());
    _drawArrow = false;
}

void PickUp_Health::draw()
{
    draw_pickup();
    if (!taken())
        return;
    // Without a player nobody is healed, yet the pickup still flashes and goes.
    if (_player)
        _player->addHp(_health);
    flash(irr::video::SColor(0, 255, 192, 0));
    removeNode();
}

AnlzInfo* PickUp_Health::getAnalyzerInfo()
{
    if (AnlzInfo* info = analyzerRecord(2)) {
        info->name = ANALYZER_NAME.get(french());
        info->info = pickupText(L"+" + std::to_wstring(_health) + L"HP");
    }
    return _anInfo.get();
}

} // namespace object
