// The soul: a floating spirit drawn with additive light, black blood and
// two red eyes. While it has the hero in sight it waits, throws a glowing
// projectile that explodes where it lands, or stares at him: the eye
// attack tints the screen and drains a hit point every 250 ms while it
// lasts. Its routine walks it along the junctions and sets the attack.
// The flying soul (object_flyingsoul.h) is built on the same body, eyes,
// projectiles and attacks.
#pragma once

#include "creatures/creature.h"

#include <vector>

namespace object {

class Projectile;

// The attack in progress.
enum SOUL_ATTACK {
    SA_WAIT = 0,       // wait out the timer, then choose
    SA_THROW_FIRST = 1, // 1 to 4: a throw, its projectile not yet launched
    SA_THROW_LAST = 4,
    SA_EYES = 5,
    SA_THROWN = 6,     // the throw's projectile is on its way
};

const int SOUL_MAX_HP = 100;
const int SOUL_POINTS = 100;
const int SOUL_PROJECTILES = 10;

class Soul : public Creature {
public:
    explicit Soul(Zarvel* zarvel);
    ~Soul() override = default;

    void load(irr::core::vector3df position, int rotation = 0);
    // Launches the first projectile of the pool not in flight towards the
    // target; nothing when all of them fly.
    void createProjectile(irr::core::vector3df target);

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    int getAttack() const { return _attack; }
    float getAttackTimer() const { return _attackTimer; }
    irr::scene::IBillboardSceneNode* getEye(int i) const { return _eye[i]; }
    const std::vector<Projectile*>& getProjectiles() const { return _projectile; }

protected:
    // What every soul is made of: the body at the position, turned and
    // scaled, with its texture and look, its blood, the eyes on its head,
    // the pool of projectiles in the scene and its two sounds. False when
    // the body could not be loaded.
    bool loadSoul(irr::core::vector3df position, int rotation, const CreatureLook& look,
                  const CreatureBlood& blood);
    // The eyes shine and the stare is heard only during the eye attack.
    void drawEyes();
    // One frame of attack: a turn towards the hero, then the wait, the
    // choice, the stare or the throw.
    void drawAttack();
    // A hit's recoil: backwards until its last frame, then `settled`.
    void drawRecoil(int settled);

private:
    void drawThrow();

    irr::scene::IBillboardSceneNode* _eye[2];
    // The scene owns the projectiles; the soul only lends them out.
    std::vector<Projectile*> _projectile;
    float _attackTimer;
    int _attack;
    CSound* _projectileSound;
    CSound* _eyeAttackSound;
};

} // namespace object
