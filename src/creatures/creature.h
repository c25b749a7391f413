// The creature family: every non-human character derives from Creature,
// which holds the steps all of them share. A kind's load builds its body
// with loadBody, its look with applyLook and applyTexture and its own
// sounds with addOwnSound; its draw opens with beginFrame (the base update,
// the corpse, the inactive creature and the radar dot), plays its death
// with drawDeath (the points granted once), then its own statuses, and its
// sound cues test frame windows with inFrames. Its analyzer answer comes
// from analyzerAnswer. The kinds whose frame departs from that skeleton
// take its pieces one by one (baseUpdate, endKilledFromOutside,
// addRadarDot, dieAtOnce, fallToGround), and share the projectile pools
// and the level collision's gravity below.
#pragma once

#include "ai/object_npc.h"
#include "core/langtext.h"

#include <irrlicht.h>

#include <memory>
#include <string>
#include <vector>

class CSound;

namespace object {

class Projectile;

// How a kind's body is drawn.
struct CreatureLook {
    // The kind's key for its shader material.
    const char* kind;
    // The pixel program over "shaders/texture.vert".
    const char* fragmentProgram;
    // The fixed-function flags without shaders.
    bool lighting;
    bool normalizeNormals;
    bool fog;
    // The material the shader builds on, and the body's type without
    // shaders or in arcade mode.
    irr::video::E_MATERIAL_TYPE base = irr::video::EMT_SOLID;
    // Whether arcade mode gives the body its plain lit look; a kind
    // without one keeps its usual material there.
    bool arcadeLook = true;
};

// One blood jet of a kind's own blood: a sphere emitter on the blood
// system, switched on by the hits.
struct BloodJet {
    irr::f32 radius;
    irr::core::vector3df direction;
    irr::u32 maxPerSecond;
    irr::u32 minColour, maxColour;
    irr::u32 minLife, maxLife;
    irr::s32 maxAngle;
    irr::f32 minSize, maxSize;
};

// A kind's own blood, made whatever the violence setting.
struct CreatureBlood {
    // The blood particles' materials.
    bool lighting;
    bool fog;
    bool normalizeNormals;
    BloodJet hit;
    BloodJet shotgun;
    // The wound's drip; null for none.
    const BloodJet* drip;
    // Whether the drops fall.
    bool gravity;
    // The splat the drops leave where decals are allowed, in arcade mode
    // the second one; null for no decals.
    const char* splat;
    const char* arcadeSplat;
    // Whether the highest decals setting keeps the splats for good.
    bool eternalSplats;
};

// A blip on the radar.
struct RadarDot {
    irr::u32 colour;
    unsigned int size;
};

// One shot of a kind's pool: how its node is made, and how it flies.
struct ProjectileLook {
    // A mesh of the archive, or null for a sphere of `sphereRadius`.
    const char* mesh;
    irr::f32 sphereRadius;
    irr::core::vector3df scale;
    const char* texture;
    float speed;
    float size;
    int power;
};

class Creature : public NPC {
public:
    explicit Creature(Zarvel* zarvel);
    ~Creature() override;

protected:
    // The body at the position, scaled; false (and nothing more to build)
    // when the model could not be loaded.
    bool loadBody(irr::core::vector3df position, irr::f32 scale);
    // The kind's material on every material of the body: the shader
    // material made once per device, the fixed-function flags without
    // shaders, the arcade look in arcade mode. Gives back the material
    // type the body got.
    irr::video::E_MATERIAL_TYPE applyLook(const CreatureLook& look);
    // The texture through the driver's cache on layer 0 of every material;
    // a texture that cannot be loaded leaves the body untextured.
    void applyTexture(const char* file);
    // The kind's own blood in place of the characters' blood.
    void applyBlood(const CreatureBlood& blood);
    // A sound of this creature's own, made now and loaded from `file`,
    // heard from its position within `power` units; freed with the
    // creature.
    CSound* addOwnSound(const char* file, irr::f32 power);

    // The shared steps at the start of a frame. True when the frame ends
    // here: time stands still (unless the kind ignores the power), the
    // creature is a corpse or is inactive. A dot of size 0 is not shown.
    bool beginFrame(const RadarDot& alive, const RadarDot& corpse, bool timeFreezes = true);
    // The death, once the hit points are gone: the points the first time,
    // then the death frames; at the last one the creature is finished.
    // True while dying (the statuses are not played). A body that stays
    // on the ground keeps its level collision.
    bool drawDeath(int points, int first, int last, int fps, bool keepsGround = false);

    // The body's current frame, as a whole number.
    int frame() const;
    bool inFrames(int first, int last) const;
    // The hero's feet, or the origin without a hero.
    irr::core::vector3df heroPosition() const;
    // A chance drawn once per frame: one in trunc(frame time x factor) + 1.
    bool frameChance(float factor) const;

    // The analyzer's record: the kind's name in the configured language,
    // its hit points, and where it shows.
    AnlzInfo* analyzerAnswer(const LangText& name, irr::core::vector3df offset,
                             bool hostile, const char* joint = nullptr);

    // --- the pieces of the shared frame ------------------------------------
    // The base update, then the joints and the own sounds' places. True
    // when the frame ends here: time stands still (unless the kind ignores
    // the power), or there is no body.
    bool baseUpdate(bool timeFreezes = true);
    // A creature killed from outside (the registry, a script) with its hit
    // points left: its collisions and blood go, its hit points become 0.
    // True when it was one.
    bool endKilledFromOutside();
    // A blip at the body on the radar of this frame; none for size 0.
    void addRadarDot(const RadarDot& dot) const;
    // The kind's points for a kill; none for 0.
    void grantPoints(int points) const;
    // Dead in this frame: the points, the killed flag; the hero walks
    // through the body, the level still holds it.
    void dieAtOnce(int points);
    // The corpse's fall: held on `fallFrame` under gravity until the level
    // lies 1 unit below it, then on `restFrame`. True once it lies there.
    bool fallToGround(int fallFrame, int restFrame);
    // The gravity of the collision with the level, when there is one.
    void setGravity(irr::core::vector3df gravity);
    // The distance from the body to the hero's feet.
    irr::f32 heroDistance() const;
    // Where the creature's routine last saw or heard the hero, or his
    // feet when it has none.
    irr::core::vector3df lastHeroPosition() const;
    // A segment's direction: whole numbers from -10 to 10, drawn x, y, z.
    static irr::core::vector3df randomDirection();
    // `t` less the frame time, never below 0.
    float countDown(float t) const;
    // The free timer (_uTime) of a kind that goes by legs: true when it
    // has run out and this frame chooses the next leg; else it counts the
    // frame time down.
    bool legOver();
    // The next short leg of a small animal: 0 to stay, else to move (one
    // chance in three to stay), for 500 to 1000 ms.
    int drawLeg();

    // A body without the characters' parts (no hit zones, blood, bark or
    // collision box): the model alone at the position, scaled. False when
    // the model could not be loaded; the creature is then inactive.
    bool loadBareBody(irr::core::vector3df position, irr::f32 scale);
    // The body drawn as wires while the hero looks through the x-ray
    // goggles, for the bodies that the base does not dress for them.
    void wiresUnderXRay();
    // A small insect's look: its skin's alpha tested, unlit, fogged; with
    // `bothSides` its wings seen from below too.
    void insectLook(bool bothSides);

    // `count` shots of the look, inactive and hidden in the scene, in the
    // pool; their material is `type` (solid in arcade mode).
    void makeProjectiles(std::vector<Projectile*>& pool, int count, const ProjectileLook& look,
                         irr::video::E_MATERIAL_TYPE type);
    // The first free shot of the pool, from `from` at `target`; false when
    // all are in flight.
    static bool launch(const std::vector<Projectile*>& pool, irr::core::vector3df from,
                       irr::core::vector3df target);

private:
    std::vector<std::unique_ptr<CSound>> _ownSounds;
    // Set by the first frame of the death: the points are granted once,
    // whatever status hits on the dying body give it.
    bool _dying;
};

} // namespace object
