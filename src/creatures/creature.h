// The creature family: every non-human character derives from Creature,
// which holds the steps all of them share. A kind's load builds its body
// with loadBody, its look with applyLook and applyTexture and its own
// sounds with addOwnSound; its draw opens with beginFrame (the base update,
// the corpse, the inactive creature and the radar dot), plays its death
// with drawDeath (the points granted once), then its own statuses, and its
// sound cues test frame windows with inFrames. Its analyzer answer comes
// from analyzerAnswer.
#pragma once

#include "ai/object_npc.h"
#include "core/langtext.h"

#include <irrlicht.h>

#include <memory>
#include <string>
#include <vector>

class CSound;

namespace object {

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
    // shaders, the arcade look in arcade mode.
    void applyLook(const CreatureLook& look);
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
    // A blip of this frame at the body.
    void addRadarDot(const RadarDot& dot) const;

private:
    std::vector<std::unique_ptr<CSound>> _ownSounds;
    // Set by the first frame of the death: the points are granted once,
    // whatever status hits on the dying body give it.
    bool _dying;
};

} // namespace object
