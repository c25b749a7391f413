/*
 * Places a glowing model with a small sphere at its centre and adds its points to the score once
 * when taken. load picks one table row by amount, and that row settles the mesh, the colours and
 * the points really given. draw hands the amount to the progress manager and reuses the stored
 * colour for the flash, so load has to come before the first draw.
 */
#include "objects/object_pickup_points.h"

#include "core/game.h"
#include "core/langtext.h"
#include "core/progressmanager.h"
#include "core/tablerow.h"
#include "core/zarvel.h"

namespace object {

namespace {

struct PointsLook {
    int points;
    const char* mesh;
    irr::video::SColor flash;
    irr::video::SColor core;
    float coreRadius;
};
const LangText VALUE = {L"Value:", L"Valeur:"};

// The first row is also the look of any other amount, which becomes 500.
const PointsLook POINTS_LOOKS[] = {
    {500, "models/500.b3d", irr::video::SColor(0, 64, 64, 255), irr::video::SColor(0, 2, 2, 7), 1.5f},
    {1000, "models/1000.b3d", irr::video::SColor(0, 128, 64, 255), irr::video::SColor(0, 4, 2, 7), 1.5f},
    {5000, "models/5000.b3d", irr::video::SColor(0, 0, 192, 255), irr::video::SColor(0, 0, 6, 7), 1.5f},
    {10000, "models/10000.b3d", irr::video::SColor(0, 255, 192, 0), irr::video::SColor(0, 7, 6, 0), 2.0f},
    {50000, "models/50000.b3d", irr::video::SColor(0, 255, 0, 0), irr::video::SColor(0, 7, 0, 0), 2.0f},
};

} // namespace

PickUp_Points::PickUp_Points(Zarvel* zarvel) : PickUp(zarvel), _points(0) {}

void PickUp_Points::load(irr::core::vector3df position, int pts)
{
    load_pickup(position, 1, irr::core::vector3df(32, 64, 32));
    _points = pts;
    // A request for 2000 matches no row and takes row 0: 500 points and a core of radius 1.5. A
    // request for 10000 finds row 3, with its wider core of 2.0.
    const PointsLook* look = findRow(POINTS_LOOKS, &PointsLook::points, pts);
    if (!look)
        look = &POINTS_LOOKS[0];
    _points = look->points;
    _flashColor = look->flash;

    _node = addMesh(look->mesh);
    irr::scene::ISceneNode* core = _smgr->addSphereSceneNode(look->coreRadius, 16);
    if (_node) {
        _node->setScale(irr::core::vector3df(8, 8, 8));
        _node->setPosition(position + irr::core::vector3df(0, 24, 0));
        if (_node->getMaterialCount() > 0)
            _node->getMaterial(0) = glowMaterial(irr::video::SColor(0), _flashColor);
    }
    if (core) {
        // At the mesh's centre, sharing its scale and motion.
        core->setPosition(irr::core::vector3df(0, 0, 0));
        // As a child the core inherits the mesh's scale of 8, so a radius of 1.5 shows as 12
        // units.
        if (_node)
            core->setParent(_node);
        if (core->getMaterialCount() > 0)
            core->getMaterial(0) = glowMaterial(_flashColor, look->core);
    }
    addBobbing(position, 24, 32);

    if (_message)
        _message->setPosition(position + irr::core::vector3df(0, 32, 0));
    setMessage(pickupText(std::to_wstring(_points) + L" Pts").c_str());
    _drawArrow = false;
}

void PickUp_Points::draw()
{
    draw_pickup();
    if (!taken())
        return;
    // The score is left alone when there is no progress manager; the flash and the removal happen
    // either way.
    if (ProgressManager* pmgr = _zarvel->getGame()->getProgressManager())
        pmgr->addPoints(_points);
    flash(_flashColor);
    removeNode();
}

AnlzInfo* PickUp_Points::getAnalyzerInfo()
{
    // When no record is handed out, the texts are not rebuilt and the stored pointer is returned
    // as it stands.
    if (AnlzInfo* info = analyzerRecord(2)) {
        info->name = L"Points Pack";
        info->info = pickupText(VALUE.get(french()) + std::to_wstring(_points) + L"Pts");
        info->infoColor = irr::video::SColor(192, 255, 255, 255);
    }
    return _anInfo.get();
}

} // namespace object
