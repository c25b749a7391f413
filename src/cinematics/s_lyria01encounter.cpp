/*
 * Runs a scripted scene as a step machine: load() builds the cameras and poses the watcher once,
 * then draw() runs one step a frame. Steps move on when the walk is done or checkTimer() runs out,
 * and the last one asks for the next map. The watcher is looked up by name in both methods, so the
 * scene still plays to its end without her.
 */
#include "cinematics/s_lyria01encounter.h"

#include "cinematics/s_les_actors.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"

using namespace irr;

namespace {

// Fields of view in radians, as Irrlicht takes them: pi/5 is 36 degrees, a narrow view, and pi/2
// is 90.
const float PI_5 = 0.6283185f;
const float PI_2 = 1.5707964f;
const int MISSION = 21;
// Quest 21's first variable: Lyria was seen in the forest.
const int SEEN_LYRIA = 1;

} // namespace

S_Lyria01Encounter::S_Lyria01Encounter(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("les_forest");
}

void S_Lyria01Encounter::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(-224, -8, -664), core::vector3df(0, 180, 0));
    addCamera(core::vector3df(152, 192, 168), core::vector3df(-224, 40, -856))->setFOV(PI_5);
    addCamera(core::vector3df(144, 160, 0), core::vector3df(176, 160, 88))->setFOV(PI_2);
    setCamera(0);

    object::NPC* lyria = lescn::character(this, "lyria01");
    if (!lyria)
        return;
    // The binoculars in her right hand.
    scene::IAnimatedMesh* mesh = _smgr->getMesh("binoculars.b3d");
    scene::ISceneNode* hand = lyria->getNode()->getJointNode("Bras .R");
    // A missing mesh or joint costs only the binoculars; the pose below is still set.
    if (mesh && hand) {
        scene::IMeshSceneNode* binoculars = _smgr->addMeshSceneNode(mesh->getMesh(0));
        const video::E_MATERIAL_TYPE cartoon =
            static_cast<video::E_MATERIAL_TYPE>(getMaterialIdFromString("cartoon"));
        for (u32 m = 0; m < binoculars->getMaterialCount(); ++m) {
            binoculars->getMaterial(m).setTexture(0, _driver->getTexture("rifle.png"));
            binoculars->getMaterial(m).MaterialType = cartoon;
        }
        // The node was made under the scene's root. Once it hangs on the joint, the position and
        // rotation below count from her hand and follow its movement.
        hand->addChild(binoculars);
        binoculars->setPosition(core::vector3df(-0.3f, 1.4f, 0.5f));
        binoculars->setRotation(core::vector3df(0, 0, -23));
    }
    lyria->setStatus(OS_NONE);
    // First and last frame are the same, which holds her still. Step 2 of draw() plays on from
    // this frame, 870 to 883, so the pose does not jump.
    lyria->animate(870, 870, 30, true);
}

void S_Lyria01Encounter::draw()
{
    draw_cinematic();
    object::NPC* lyria = lescn::character(this, "lyria01");

    switch (_s) {
    case 0:
        updateTimer();
        smoothFOV(2.5f, 0.7f);
        // The timer keeps counting into the next step.
        if (walkHero(
                        {core::vector3df(-208, -8, -992), core::vector3df(-320, -8, -1088)},
                        "walk"))
            _s = 1;
        break;
    case 1:
        // Step 0 has already fed this timer, so after a walk of more than 1000 ms this step ends
        // on its first frame.
        updateTimer();
        checkTimer(1000);
        break;
    case 2:
        updateTimer();
        setCamera(1);
        // Camera and target both rise by 40, from 160 to 200, at the same speed, so the angle of
        // view stays level.
        moveCameraTo(core::vector3df(144, 200, 0), 10);
        moveTargetTo(core::vector3df(176, 200, 88), 10);
        if (lyria)
            lyria->animate(870, 883, 5, false);
        checkTimer(3000);
        break;
    case 3:
        // Both again on every frame until the change takes place.
        _pmgr->getQuest(MISSION, false)->var[0] = SEEN_LYRIA;
        _game->setDestination("les_village", "les_forest", 1);
        break;
    default:
        break;
    }
}
