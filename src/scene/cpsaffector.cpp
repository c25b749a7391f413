/*
 * Tests particles against the level's triangles with a short probe and replaces those that touch
 * by decals. The affector picks the decal kind from its facing flag: a mesh turned to the surface
 * normal, or a billboard that needs a level floor. Both kinds share their material settings and
 * the timed removal, and the scene manager owns the nodes once they are added.
 */
#include "scene/cparticleaffector.h"

#include "core/checkedmesh.h"
#include "core/libs.h"

#include <algorithm>
#include <cmath>

namespace irr {
namespace scene {

namespace {

const char* const DECAL_MESH = "plane_decal.b3d";
const u32 DECAL_LIFE_MS = 10000;
// Keeps a decal off the surface it lies on, so that it is not hidden in it.
const f32 DECAL_LIFT = 0.1f;
const video::SColor DECAL_EMISSIVE(0x00101010);
const core::dimension2df BILLBOARD_SIZE(10, 10);
const core::vector3df BILLBOARD_LIFT(0, 2, 0);
const f32 FLOOR_EPSILON = 0.000001f;

// Accepts only a unit normal pointing straight up, within a millionth per axis; slopes, walls and
// ceilings fail.
bool isFloor(const core::vector3df& n)
{
    return std::fabs(n.X) <= FLOOR_EPSILON && std::fabs(n.Y - 1) <= FLOOR_EPSILON &&
           std::fabs(n.Z) <= FLOOR_EPSILON;
}

void setDecalMaterials(ISceneNode* decal, video::ITexture* texture)
{
    decal->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    decal->setMaterialTexture(0, texture);
    decal->setMaterialFlag(video::EMF_LIGHTING, true);
    decal->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
    decal->setMaterialFlag(video::EMF_FOG_ENABLE, true);
}

} // namespace

// An upward normal (0, 1, 0) gives no rotation, a wall facing +X gives -90 degrees about Z, and
// one facing +Z gives 90 about X. A downward normal takes 180 about X instead, which turns the
// decal over for a ceiling.
core::vector3df decalRotation(const core::vector3df& normal)
{
    core::vector3df rotation(90 * normal.Z, 0, -90 * normal.X);
    if (normal.Y < 0)
        rotation.X = 180;
    return rotation;
}

CParticleSplashAffector::CParticleSplashAffector(video::ITexture* texture, bool facing,
                                                 ITriangleSelector* selector,
                                                 IrrlichtDevice* device, bool eternal, int div)
    : _device(device), _driver(device->getVideoDriver()), _smgr(device->getSceneManager()),
      _selector(selector), _texture(texture), _facing(facing), _eternal(eternal),
      _div(std::max(1, div))
{
}

void CParticleSplashAffector::affect(u32 /*now*/, SParticle* particlearray, u32 count)
{
    if (!Enabled || count == 0 || !_selector)
        return;
    ISceneCollisionManager* collision = _smgr->getSceneCollisionManager();
    for (u32 i = 0; i < count; i += static_cast<u32>(_div)) {
        SParticle& particle = particlearray[i];
        // The probe is a diagonal about 1.7 units long, so a particle counts as touching slightly
        // before it reaches a surface on that side.
        const core::line3d<f32> probe(particle.pos, particle.pos + core::vector3df(1, 1, 1));
        core::vector3df hit;
        core::triangle3df triangle;
        ISceneNode* hitNode = nullptr;
        if (!collision->getCollisionPoint(probe, _selector, hit, triangle, hitNode))
            continue;
        // Ends the particle even when no decal follows, as with a facing decal on a wall.
        particle.endTime = 1;
        core::vector3df normal = triangle.getNormal();
        normal.normalize();
        if (_facing)
            addFloorBillboard(particle, normal);
        else
            addSurfaceDecal(hit, normal);
    }
}

void CParticleSplashAffector::addSurfaceDecal(const core::vector3df& hit,
                                              const core::vector3df& normal)
{
    IMesh* mesh = getCheckedMesh(_smgr, DECAL_MESH);
    if (!mesh)
        return;
    IMeshSceneNode* decal = _smgr->addMeshSceneNode(mesh, nullptr, -1, core::vector3df(0, 0, 0),
                                                    core::vector3df(0, 0, 0),
                                                    core::vector3df(1, 1, 1));
    if (!decal)
        return;
    setDecalMaterials(decal, _texture);
    if (decal->getMaterialCount() > 0)
        decal->getMaterial(0).EmissiveColor = DECAL_EMISSIVE;
    fadeAway(decal);
    // Moves along the normal, so the lift works on walls and ceilings as well as floors.
    decal->setPosition(hit + normal * DECAL_LIFT);
    decal->setRotation(decalRotation(normal));
    // Gives a uniform scale between 0.01 and 10; a draw of 250 gives 2.5.
    const f32 s = static_cast<f32>(random(1, 1000)) * 0.01f;
    decal->setScale(core::vector3df(s, s, s));
}

void CParticleSplashAffector::addFloorBillboard(const SParticle& particle,
                                                const core::vector3df& normal)
{
    if (!isFloor(normal))
        return;
    IBillboardSceneNode* decal = _smgr->addBillboardSceneNode(
        nullptr, BILLBOARD_SIZE, core::vector3df(0, 0, 0), -1, video::SColor(0xFFFFFFFF),
        video::SColor(0xFFFFFFFF));
    if (!decal)
        return;
    setDecalMaterials(decal, _texture);
    decal->setPosition(particle.pos + BILLBOARD_LIFT);
    // Replaces the size given at creation with the particle's own, so the mark matches what
    // landed.
    decal->setSize(particle.size);
    fadeAway(decal);
}

void CParticleSplashAffector::fadeAway(ISceneNode* decal)
{
    if (_eternal)
        return;
    ISceneNodeAnimator* remove = _smgr->createDeleteAnimator(DECAL_LIFE_MS);
    decal->addAnimator(remove);
    // The decal holds its own reference to the animator, so the one from creation is released here
    // to avoid a leak.
    remove->drop();
}

} // namespace scene
} // namespace irr
