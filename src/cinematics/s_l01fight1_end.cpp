/*
 * Runs the aftermath of the fight as steps 0 to 6. On each frame draw() looks up both characters,
 * Arc's dialog and the flash anew, then does what the current step asks. Steps that wait for
 * speech to end go through lescn::afterTalk(); the others move on by the timer or, in step 4, when
 * Arc arrives. The characters are tested before use because the lookup may give null, while
 * dialog() gives an object in any case.
 */
#include "cinematics/s_l01fight1_end.h"

#include "cinematics/s_les_actors.h"
#include "core/game.h"
#include "objects/object_soundemitter.h"
#include "player/inventory.h"
#include "player/weapon.h"

using namespace irr;

namespace {

const float PI_4 = 0.7853982f;
const float PI_3 = 1.0471976f;
const int ARC_SPEED = 65;
const int LYRIA_SPEED = 200;

} // namespace

S_L01Fight1_End::S_L01Fight1_End(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("les_village_fight");
}

void S_L01Fight1_End::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(128, -8, 192), core::vector3df(0, 90, 0));
    if (Weapon* weapon = _inv->getActiveWeapon())
        weapon->setHold(false);
    addCamera(core::vector3df(408, 8, 208), core::vector3df(424, 2, 256))->setFOV(PI_4);
    addCamera(core::vector3df(312, 24, 184), core::vector3df(416, 40, 256))->setFOV(PI_4);
    addCamera(core::vector3df(280, 48, 72), core::vector3df(128, 48, 192))->setFOV(PI_3);
    setCamera(0);

    if (object::NPC* lyria = lescn::heldCharacter(this, "lyria01"))
        lyria->animate(241, 241, 5, false);

    // The red flash of her device, shown with the beep.
    scene::IBillboardSceneNode* flash = _smgr->addBillboardSceneNode(
        nullptr, core::dimension2df(10, 10), core::vector3df(0, 0, 0), -1,
        video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF));
    flash->setPosition(core::vector3df(416, 4, 240));
    for (u32 m = 0; m < flash->getMaterialCount(); ++m) {
        flash->getMaterial(m).MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
        // Without lighting, the billboard keeps its own red whatever lights the map has.
        flash->getMaterial(m).Lighting = false;
    }
    flash->setMaterialTexture(0, _driver->getTexture("bbflash.png"));
    flash->setSize(core::dimension2df(5, 5));
    flash->setColor(video::SColor(0xFFFF0000));
    flash->setVisible(false);
    // draw() finds the flash as _cNode[0], so it has to stay the first node pushed.
    _cNode.push_back(flash);
}

void S_L01Fight1_End::draw()
{
    draw_cinematic();
    object::NPC* lyria = lescn::heldCharacter(this, "lyria01");
    object::NPC* arc = lescn::heldCharacter(this, "arc");
    Dialog* talk = dialog("arc");
    scene::ISceneNode* flash = _cNode.empty() ? nullptr : _cNode[0];

    switch (_s) {
    case 0:
        updateTimer();
        // _b0 is set with the beep, so that it sounds once although the time test holds on every
        // later frame of the step.
        if (_t > 1000 && !_b0) {
            if (object::SoundEmitter* bip = sound("bip"))
                bip->play();
            if (flash)
                flash->setVisible(true);
            _b0 = true;
        }
        if (checkTimer(2000))
            talk->start(0);
        break;
    case 1:
        lescn::afterTalk(this, talk, 500);
        break;
    case 2:
        setCamera(1);
        if (flash)
            flash->setVisible(false);
        if (lyria)
            lyria->animate(290, 290, 5, false);
        startDialogAfter(1000, "arc", 1);
        break;
    case 3:
        _game->playMusic(false);
        // She stays until the talk is closed; from then on the order to run is repeated on each
        // frame of this step.
        if (lyria && !talk->getActive()) {
            lyria->moveTo(core::vector3df(856, 0, 384), LYRIA_SPEED);
            lyria->setStatus(OS_RUN);
        }
        lescn::afterTalk(this, talk, 2000);
        break;
    case 4:
        setCamera(2);
        // A missing Arc counts as arrived, so the scene cannot get stuck here. His goal is 64
        // units from the hero's start position (z 128 against 192).
        if (!arc || arc->moveTo(core::vector3df(128, 0, 128), ARC_SPEED))
            _s = 5;
        break;
    case 5:
        startDialogAfter(250, "arc", 3);
        break;
    case 6:
        if (lescn::afterTalk(this, talk, 500))
            _game->setDestination("les_village", "fromFight", 1);
        break;
    default:
        break;
    }
}
