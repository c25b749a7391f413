// Lesna's village fight: Lyria behind her energy shield. Shots wear the
// shield down, then she can be hurt for a while, at most 25 points a time;
// Arc throws health and ammunition to the hero; at 50 points she is beaten
// and the fight's end plays.
#include "scripts/script_les.h"

#include "ai/object_human.h"
#include "core/game.h"
#include "core/langtext.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "objects/object_pickup_ammo.h"
#include "objects/object_pickup_health.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"

#include <cmath>

using namespace irr;

namespace {

// Both kinds of supply appear at this fixed point, wherever Arc and the hero stand.
const core::vector3df SUPPLY_POINT(-288, 0, 32);
const float SCRAMBLER_RANGE = 256.0f;

const LangText CATCH_THIS = {L"Reyk ! Catch this !", L"Reyk ! Attrape \u00e7a !"};
const LangText SCRAMBLER = {L"It's useless, I've got a scrambler !",
                            L"Bien tent\u00e9... Mais j'ai un brouilleur !"};

// Shared by the shield and the sparks: the texture's alpha shapes them, and without lighting they
// keep full brightness in a dark scene.
void transparentUnlit(video::SMaterial& m, video::ITexture* texture)
{
    m.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    m.Lighting = false;
    m.setTexture(0, texture);
}

// The sparks' emitter, made for each flash and handed to the sparks.
void startSparks(scene::IParticleSystemSceneNode* sparks)
{
    // Up to 1000 particles a second, living 5 to 500 ms, thrown in every direction (180 degrees)
    // and 4 to 6.5 units in size.
    scene::IParticleSphereEmitter* emitter = sparks->createSphereEmitter(
        core::vector3df(0, 0, 0), 0.01f, core::vector3df(0.1f, 0.1f, 0.1f), 0, 1000,
        video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF), 5, 500, 180,
        core::dimension2df(4, 4), core::dimension2df(6.5f, 6.5f));
    // The system takes its own reference here and lets go of the previous emitter, so the one from
    // the create call is dropped just below.
    sparks->setEmitter(emitter);
    emitter->drop();
}

} // namespace

// The shield and its sparks, made on the visit's first frame.
template <>
void S_Map::sceneBlock<les::VillageFight>()
{
    // Nothing runs during a cut-scene: the shield, flash and supply clocks all stand still.
    if (_player->getCinematicMode())
        return;
    const float dt = _zarvel->getDeltaTime();
    HUDManager* hud = _game->getHUD();
    Object* found = object("lyria01");
    // Past this check the code uses her node without testing it again.
    auto* lyria = dynamic_cast<object::Human*>(found);
    if (!lyria || !lyria->getNode())
        return;

    if (!_load) {
        _battleDustSystem = false;
        lyria->setMaxHp(les::LYRIA_HP);
        lyria->setHp(les::LYRIA_HP);
        lyria->setType(OT_NONE);
        if (Weapon* weapon = lyria->getWeapon())
            weapon->setAttribute("cadence", 250);
        lyria->setImmortal(true);
        lyria->setAnalyzable(false);

        video::ITexture* flash = _driver->getTexture("transflash0.png");
        // If the mesh fails to load there is no shield node, hence the null tests on every later
        // use; the fight's rules go on without it.
        if (scene::IAnimatedMesh* mesh = _smgr->getMesh("shield.b3d")) {
            scene::IMeshSceneNode* shield = _smgr->addMeshSceneNode(mesh->getMesh(0));
            for (u32 m = 0; m < shield->getMaterialCount(); ++m) {
                video::SMaterial& mat = shield->getMaterial(m);
                transparentUnlit(mat, flash);
                mat.FogEnable = true;
                mat.NormalizeNormals = true;
            }
            shield->setScale(core::vector3df(12, 12, 12));
            shield->setName(les::SHIELD_NODE);
            // Hidden until a shot lands; step 3 shows it and step 5 hides it again.
            shield->setVisible(false);
            _node.push_back(shield);
        }
        scene::IParticleSystemSceneNode* sparks = _smgr->addParticleSystemSceneNode(true);
        for (u32 m = 0; m < sparks->getMaterialCount(); ++m) {
            video::SMaterial& mat = sparks->getMaterial(m);
            transparentUnlit(mat, flash);
            // Sparks that wrote depth would cut square holes in the ones drawn behind them.
            mat.ZWriteEnable = false;
        }
        // The system was created with a default emitter, which would spray from the start; sparks
        // may come only from startSparks().
        sparks->setEmitter(nullptr);
        scene::IParticleAffector* fall =
            sparks->createGravityAffector(core::vector3df(0, -0.5f, 0), 1000);
        sparks->addAffector(fall);
        fall->drop();
        sparks->setName(les::SPARKS_NODE);
        _node.push_back(sparks);

        // The fight's state: _b0 shield up, _i0 its remaining strength, _i1 her health when it
        // fell, _f0 the time left to hurt her, _f1 the flash, _f3 and _f4 the supply clock and its
        // limit, _b1 the scrambler line spoken.
        _b0 = true;
        _i0 = les::SHIELD_STRENGTH;
        _f4 = les::FIRST_SUPPLY_TIME;
        _game->setMusic("lyria01fight.wav", 0.75f);
    }
    scene::ISceneNode* shield = node(les::SHIELD_NODE, true);
    auto* sparks = static_cast<scene::IParticleSystemSceneNode*>(node(les::SPARKS_NODE, true));

    // 1. Her bar.
    hud->setDrawBossHp("?????", lyria->getHp(), lyria->getMaxHp());

    // 2. The shield faces the hero.
    const core::vector3df hero = _player->getNode()->getPosition();
    const core::vector3df her = lyria->getNode()->getPosition();
    // Zero looks along +Z and 90 along +X. A hero straight toward -X gives -90, which becomes 270.
    float yaw = std::atan2(hero.X - her.X, hero.Z - her.Z) * core::RADTODEG;
    if (yaw < 0)
        yaw += 360;
    // A tiny negative angle plus 360 can round to exactly 360 in a float; this brings it back to
    // 0.
    if (yaw >= 360)
        yaw -= 360;
    if (shield)
        shield->setRotation(core::vector3df(0, yaw, 0));

    // A change of _b0 inside either branch takes effect on the next frame.
    if (_b0) {
        // 3. Up: she cannot be hurt, and shots that meet her wear it.
        lyria->setImmortal(true);
        // Without this, shots stopped by the shield could still draw blood.
        if (scene::IParticleSystemSceneNode* blood = lyria->getBloodEffect())
            blood->setEmitter(nullptr);
        scene::ITriangleSelector* body = lyria->getNode()->getTriangleSelector();
        core::vector3df p;
        core::triangle3df tri;
        scene::ISceneNode* hitNode = nullptr;
        // The ray is cast only on a frame with a shot, and against her body, not the shield mesh;
        // p is therefore a point on her, where the shield is then placed.
        if (_player->shot() && body &&
            _smgr->getSceneCollisionManager()->getCollisionPoint(_player->getSight(false), body, p,
                                                                 tri, hitNode)) {
            _f1 = les::SHIELD_FLASH_TIME;
            if (shield) {
                shield->setPosition(p);
                shield->setVisible(true);
            }
            if (sparks) {
                sparks->setPosition(p);
                startSparks(sparks);
            }
            if (Weapon* active = _inv->getActiveWeapon())
                _i0 -= active->getAttribute("power");
            if (_i0 <= 0) {
                _b0 = false;
                _f0 = les::SHIELD_DOWN_TIME;
                // Step 4 measures her losses from this value, so it must be taken as the shield
                // falls.
                _i1 = lyria->getHp();
            }
        }
    } else {
        // 4. Down: mortal for 5 s or 25 points, whichever comes first.
        lyria->setImmortal(false);
        _f0 -= dt;
        const int lost = _i1 - lyria->getHp();
        // The test is strict: losing exactly the cap leaves her open until the time runs out.
        if (_f0 <= 0 || lost > les::SHIELD_BREAK_CAP) {
            _b0 = true;
            _i0 = les::SHIELD_STRENGTH;
            // Gives back what exceeds the cap. With 25, if the shield fell at 100 and a shot
            // leaves 60, she has lost 40 and returns to 75. This must come before step 7, or one
            // strong hit could end the fight.
            if (lost > les::SHIELD_BREAK_CAP)
                lyria->setHp(_i1 - les::SHIELD_BREAK_CAP);
        }
    }

    // 5. The flash lasts 100 ms.
    _f1 -= dt;
    if (_f1 <= 0) {
        if (shield)
            shield->setVisible(false);
        // Stops new sparks only; those in the air live out their time.
        if (sparks)
            sparks->setEmitter(nullptr);
    }

    // 6. Arc's supplies.
    _f3 += dt;
    if (_f3 > _f4) {
        Object* arc = object("arc");
        arc->setMessage(localText(_zarvel, CATCH_THIS));
        arc->drawMessage();
        object::PickUp* supply = nullptr;
        // Even odds between health and ammunition; health is worth 25 one time in three, otherwise
        // 5.
        if (random(0, 1) == 0) {
            auto* health = new object::PickUp_Health(_zarvel);
            health->load(SUPPLY_POINT, random(0, 2) == 0 ? 25 : 5);
            supply = health;
        } else if (Weapon* active = _inv->getActiveWeapon()) {
            // Ammunition fits the weapon in hand; with none, supply stays null and the clock
            // simply restarts.
            if (active->getWeapon() != W_NULL) {
                auto* ammo = new object::PickUp_Ammo(_zarvel);
                ammo->load(SUPPLY_POINT, active->getWeapon());
                supply = ammo;
            }
        }
        if (supply) {
            supply->pop();
            _object.push_back(supply);
        }
        _f3 = 0;
        // The next wait is drawn afresh, 5 to 15 seconds.
        _f4 = static_cast<float>(random(5000, 15000));
    }

    // 7. Beaten.
    if (lyria->getHp() <= les::LYRIA_BEATEN_HP) {
        _pmgr->getQuest(les::MISSION_UNDERGROUND, false)->status = les::UG_LYRIA_BEATEN;
        _game->setDestination("l01fight1_end", "null", 1);
    }

    // 8. The analyzer cannot read her.
    if (_inv->getActiveEquipment() == EQP_ANALYZER && !_b1 &&
        hero.getDistanceFrom(her) < SCRAMBLER_RANGE) {
        lyria->setMessage(localText(_zarvel, SCRAMBLER));
        lyria->drawMessage();
        // Keeps the line from being repeated on every frame the analyzer stays in use.
        _b1 = true;
    }
}
