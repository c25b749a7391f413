// The look of a transporter between realms: a pillar of light when the hero
// may leave, an idle flickering sprite otherwise.
#include "scene/s_map.h"

#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "objects/object_transferdoor.h"

using namespace irr;

namespace {

const u32 PILLAR_SLICES = 16;

// A looping cycle of the textures at 75 ms each, handed to the node.
template <std::size_t N>
void flicker(scene::ISceneManager* smgr, video::IVideoDriver* driver, scene::ISceneNode* node,
             const char* const (&frames)[N])
{
    core::array<video::ITexture*> textures;
    for (const char* frame : frames)
        textures.push_back(driver->getTexture(frame));
    scene::ISceneNodeAnimator* cycle = smgr->createTextureAnimator(textures, 75, true);
    node->addAnimator(cycle);
    cycle->drop();
}

} // namespace

scene::IVolumeLightSceneNode* S_Map::addTransporterPillar(core::vector3df position)
{
    // Every slice of the light is a sheet drawn over the whole pillar, so
    // that the frame pays for each one where the pillar shows: sixteen each
    // way keep its glow at half the cost of thirty-two.
    scene::IVolumeLightSceneNode* pillar = _smgr->addVolumeLightSceneNode(
        nullptr, -1, PILLAR_SLICES, PILLAR_SLICES, video::SColor(0x0093C8D2),
        video::SColor(0x00000000), position);
    if (!pillar)
        return nullptr;
    pillar->setScale(core::vector3df(200, 200, 200));
    // Up the five flashes and down again: 750 ms a cycle.
    const char* const frames[] = {"flash0.bmp", "flash1.bmp", "flash2.bmp", "flash3.bmp",
                                  "flash4.bmp", "flash5.bmp", "flash4.bmp", "flash3.bmp",
                                  "flash2.bmp", "flash1.bmp"};
    flicker(_smgr, _driver, pillar, frames);
    return pillar;
}

scene::IBillboardSceneNode* S_Map::addTransporterSprite(core::vector3df position)
{
    scene::IBillboardSceneNode* sprite =
        _smgr->addBillboardSceneNode(nullptr, core::dimension2d<f32>(75, 100), position, -1,
                                     video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF));
    if (!sprite)
        return nullptr;
    sprite->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    const char* const frames[] = {"transflash0.png", "transflash1.png", "transflash2.png"};
    flicker(_smgr, _driver, sprite, frames);
    return sprite;
}

void S_Map::addTransporter(core::vector3df position, int force)
{
    const int mission = _pmgr->getQuest(QUEST_CAMPAIGN, false)->status;
    const bool ended = _pmgr->getQuest(mission, false)->end;

    if (force == 1 || (force == 0 && ended)) {
        addTransporterPillar(position);
    } else {
        addTransporterSprite(position + core::vector3df(0, 32, 0));
    }

    if (force != 0)
        return;
    Object* exit = object("transporter", true);
    if (!exit)
        return;
    auto* door = dynamic_cast<object::TransferDoor*>(exit);
    if (!door) {
        log("S_Map::addTransporter() -> \"transporter\" is no transfer door");
        return;
    }
    // A locked exit stays locked while the mission is not ended.
    if (ended)
        door->setLocked(false, "null");
    door->setFader(2);
}
