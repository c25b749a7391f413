/*
 * Places a capsule that gives the hero a power once when taken. load stores the id and looks up
 * its icon and message in a table; on a take, draw writes the id into the first empty inventory
 * slot and reports it to the progress manager. The two steps are independent, so a take with full
 * slots is still recorded and the capsule still goes.
 */
#include "objects/object_pickup_power.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/tablerow.h"
#include "core/zarvel.h"
#include "player/inventory.h"

namespace object {

namespace {

struct PowerText {
    int pwr;
    const char* icon;
    const wchar_t* message;
    const wchar_t* analyzer;
};
const PowerText POWER_TEXTS[] = {
    {PWR_STOPTIME, "stoptimeicn.png", L"PWR::STOPTIME", L"STOPTIME"},
    {PWR_INVISIBLE, "invisibleicn.png", L"PWR::INVISIBLE", L"INVISIBLE"},
    {PWR_TELEPORT, "teleporticn.png", L"PWR::TELEPORT", L"TELEPORT"},
};

// Gives null for an id outside the table, so callers check the result before reading a text from
// it.
const PowerText* powerText(int pwr)
{
    return findRow(POWER_TEXTS, &PowerText::pwr, pwr);
}

} // namespace

PickUp_Power::PickUp_Power(Zarvel* zarvel) : PickUp(zarvel), _pwr(0) {}

void PickUp_Power::load(irr::core::vector3df position, int pwr)
{
    _pwr = pwr;
    load_pickup(position, 1, irr::core::vector3df(32, 64, 32));
    const PowerText* text = powerText(pwr);
    // Another value shows a blank icon and no text.
    makeCapsule(text ? text->icon : "empty.png");
    if (_node) {
        _node->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
        // Irrlicht applies a material flag to one node and not to its children, so the direct
        // children get fog one by one.
        for (irr::scene::ISceneNode* child : _node->getChildren())
            child->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
    }
    addBobbing(position, 16, 24);
    setMessage(text ? text->message : L"");
    if (_message)
        _message->setPosition(position + irr::core::vector3df(0, 28, 0));
    if (_arrow)
        _arrow->setVisible(false);
}

void PickUp_Power::draw()
{
    draw_pickup();
    // A capsule never shows its arrow.
    if (_arrow)
        _arrow->setVisible(false);
    if (!taken())
        return;
    if (_inv) {
        for (int slot = 0; slot < INVENTORY_SLOT_COUNT; ++slot) {
            if (_inv->getPower(slot) == PWR_NONE) {
                _inv->setPower(slot, _pwr);
                // Stopping at the first empty slot keeps one capsule from filling several: with
                // slot 0 in use and slots 1 and 2 empty, slot 1 alone receives the power.
                break;
            }
        }
    }
    if (ProgressManager* pmgr = _zarvel->getGame()->getProgressManager())
        pmgr->addPower(_pwr);
    flash(irr::video::SColor(255, 255, 255, 255));
    removeNode();
}

AnlzInfo* PickUp_Power::getAnalyzerInfo()
{
    if (AnlzInfo* info = analyzerRecord(2)) {
        info->name = L"Capsule PWR";
        // An id without a row leaves the record's info text untouched.
        if (const PowerText* text = powerText(_pwr))
            info->info = text->analyzer;
        info->infoColor = irr::video::SColor(192, 128, 96, 255);
    }
    return _anInfo.get();
}

} // namespace object
