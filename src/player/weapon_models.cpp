// The visible side of a weapon: where its model sits (first person, in the
// hand, holstered per slot), its muzzle and shell points, its accessory
// pictures, and how a mesh node is dressed with its model variant, texture,
// material and sounds.
#include "player/weapon.h"

#include "core/checkedmesh.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/tablerow.h"
#include "core/zarvel.h"

using irr::core::rect;
using irr::core::vector3df;
using irr::s32;

namespace {

// Which accessories a weapon's models show.
const int HAS_SUPPRESSOR = 1;
// These bits combine, so HAS_LASER | HAS_SUPPRESSOR is 3, and getModelFile tests each one singly
// before it adds a suffix.
const int HAS_LASER = 2;
const int HAS_SCOPE = 4;

// Decides which inventory rows configurePlacement writes: 0 and 1 for a handgun, 2 for a long gun.
enum Holster { HOLSTER_HANDGUN, HOLSTER_LONG_GUN };

// One weapon's row in MODEL_TABLE, found by id. The member order matters because the rows are
// filled by position, without member names.
struct WeaponModel {
    int id;
    Holster holster;
    vector3df fpsPos;
    vector3df flashPos;
    // Rectangles of the pictures that exist (bit i: picture i).
    int accMask;
    rect<s32> acc[WEAPON_ACCESSORY_COUNT];
    // The file name without folder, suffixes or extension; getModelFile adds those around it.
    const char* stem;
    // HAS_* bits for the accessories that have model files of their own. A bit set here without a
    // matching file on disk would make getModelFile name a model that does not exist.
    int variants;
    const char* texture;
    const char* shot;
    const char* silenced;
    const char* reload;
};

// Fills the place of a picture whose accMask bit is clear. It is not copied to the weapon, so it
// does not blank an older rectangle.
const rect<s32> NONE(0, 0, 0, 0);

// clang-format off
const WeaponModel MODEL_TABLE[] = {
    {W_LOCK91, HOLSTER_HANDGUN, {0, -7.5f, 11}, {0, 0.5f, 1.2f},
     1 | 2, {rect<s32>(98, 31, 138, 45), rect<s32>(69, 50, 108, 68), NONE},
     "lock91", HAS_LASER | HAS_SUPPRESSOR,
     "textures/lock91.png", "lock91_shot.wav", "silenced_gun.wav", "reload.wav"},
    {W_FALCON, HOLSTER_HANDGUN, {0, -9, 11}, {0, 0.5f, 1.2f},
     0, {NONE, NONE, NONE},
     "falcon", 0,
     "textures/falcon.png", "falcon_shot.wav", "silenced_gun.wav", "reload.wav"},
    {W_MAMBA, HOLSTER_HANDGUN, {0, -9, 10}, {0, 0.5f, 2.2f},
     2 | 4, {NONE, rect<s32>(95, 47, 126, 66), rect<s32>(39, 24, 101, 43)},
     "mamba", HAS_SCOPE | HAS_LASER,
     "textures/mamba.png", "falcon_shot.wav", "silenced_gun.wav", "reload.wav"},
    {W_AZE10, HOLSTER_HANDGUN, {0, -8, 14}, {0, 0.5f, 1.2f},
     0, {NONE, NONE, NONE},
     "aze10", 0,
     "textures/aze10.png", "aze10_shot.wav", "silenced_gun.wav", "reload.wav"},
    // Asked for without its folder: the archive is mounted ignoring paths.
    {W_NEBULA, HOLSTER_HANDGUN, {0, -8, 10}, {0, 0.5f, 1.2f},
     1 | 2, {rect<s32>(93, 38, 143, 70), rect<s32>(69, 76, 115, 90), NONE},
     "nebula", HAS_LASER | HAS_SUPPRESSOR,
     "rifle.png", "nebula_shot.wav", "nebula_silenced.wav", "reload.wav"},
    {W_SHOT21, HOLSTER_LONG_GUN, {0, -9, 8}, {0, 0.6f, 3.8f},
     0, {NONE, NONE, NONE},
     "shot21", 0,
     "textures/rifle.png", "shot21_shot.wav", "silenced_gun.wav", "reload.wav"},
    {W_CSG5, HOLSTER_LONG_GUN, {0, -13, 10}, {0, 0.7f, 2.5f},
     1 | 2, {rect<s32>(266, 21, 330, 55), rect<s32>(130, 0, 190, 34), NONE},
     "csg5", HAS_LASER | HAS_SUPPRESSOR,
     "textures/csg5.png", "csg5_shot.wav", "silenced_gun.wav", "reload.wav"},
    {W_CSG16, HOLSTER_LONG_GUN, {0, -10, 12}, {0, 0.6f, 3.8f},
     1 | 2 | 4, {rect<s32>(302, 31, 373, 60), rect<s32>(213, 54, 279, 87), rect<s32>(95, 4, 221, 42)},
     "csg16", HAS_SCOPE | HAS_LASER | HAS_SUPPRESSOR,
     "textures/rifle.png", "csg16_shot.wav", "silenced_gun.wav", "reload.wav"},
    {W_THEORDER, HOLSTER_LONG_GUN, {0, -12, 7}, {0, 0.6f, 3.8f},
     0, {NONE, NONE, NONE},
     "theorder", 0,
     "textures/rifle.png", "csg16_shot.wav", "silenced_gun.wav", "reload.wav"},
    {W_HURLEUR, HOLSTER_LONG_GUN, {0, -13, 18}, {0, 0.6f, 3.8f},
     0, {NONE, NONE, NONE},
     "hurleur", 0,
     "textures/hurleur.png", "hurleur_shot.wav", "silenced_gun.wav", "reload_short.wav"},
    {W_WPGUN, HOLSTER_LONG_GUN, {0, -11, 8}, {0, 0.6f, 3.8f},
     2, {NONE, rect<s32>(255, 61, 313, 91), NONE},
     "wpgun", HAS_LASER,
     "textures/rifle.png", "sniper_shot.wav", "silenced_gun.wav", "reload_short.wav"},
    {W_HLS0, HOLSTER_LONG_GUN, {0, -9, 10}, {0, 0.6f, 3.8f},
     0, {NONE, NONE, NONE},
     "hls0", 0,
     "textures/rifle.png", "sniper_shot.wav", "silenced_gun.wav", "reload.wav"},
};
// clang-format on

const WeaponModel* findModel(int id)
{
    // Null for W_NULL, for the type values and for any other id without a row, so each caller
    // tests the result or handles W_NULL first.
    return findRow(MODEL_TABLE, &WeaponModel::id, id);
}

const vector3df HOLD_ROTATION(-90, 180, 0);
const vector3df HOLD_POSITION(0, 1.1f, -0.05f);
const vector3df HOLD_POSITION_THEORDER(-0.1f, 1.1f, 0);
const vector3df SHELL_POSITION(1, 0.6f, 0.45f);

// Rows 0 and 1 sit on opposite sides of the X axis, so two handguns holstered together do not
// overlap.
const vector3df HANDGUN_ROW0_POSITION(0.59f, 1, -0.73f);
const vector3df HANDGUN_ROW0_ROTATION(124.8f, 51.9f, 6.3f);
const vector3df HANDGUN_ROW1_POSITION(-0.49f, 1, -0.83f);
const vector3df HANDGUN_ROW1_ROTATION(130.8f, -47.2f, -14.7f);

const vector3df LONG_GUN_ROW2_ROTATION(51.2f, -96.3f, -1.2f);
const vector3df LONG_GUN_ROW2_POSITION(1.14f, 1.76f, -0.8f);
const vector3df LONG_GUN_ROW2_POSITION_CSG5(1.14f, 1.76f, -0.93f);
const vector3df LONG_GUN_ROW2_POSITION_THEORDER(0.9f, 1.46f, -0.8f);

const vector3df NULL_FPS_POSITION(0, -9, 10);
// The rows of the inventory's slots; the fourth is never written.
const int INVENTORY_ROWS = 3;

// Files of the empty weapon: a placeholder model, and the sounds of the
// starting handgun so that the sources always hold a buffer.
const char* const NULL_MODEL = "empty.b3d";
const char* const NULL_SHOT = "lock91_shot.wav";
const char* const NULL_SILENCED = "silenced_gun.wav";
const char* const NULL_RELOAD = "reload.wav";
const char* const EMPTY_CLICK = "empty.wav";
// emptyClick looks the sound up under this key and configureNode stores it under the same one; if
// they differed, the click would not be found.
const char* const EMPTY_CLICK_KEY = "Weapon empty.wav";

} // namespace

// Copies the placement of the current id into the members that the getters and configureNode read.
// It has to run after _weapon changes and before a node is dressed, or the node takes the previous
// weapon's holster position. An id without a row changes nothing.
void Weapon::configurePlacement()
{
    const vector3df zero(0, 0, 0);
    if (_weapon == W_NULL) {
        // Muzzle, shell and accessory pictures keep what they held.
        _fpsPos = NULL_FPS_POSITION;
        _holdPos = zero;
        _holdRot = zero;
        for (int i = 0; i < INVENTORY_ROWS; ++i) {
            _rowPos[i] = zero;
            _rowRot[i] = zero;
        }
        return;
    }

    const WeaponModel* row = findModel(_weapon);
    if (!row)
        return;

    _fpsPos = row->fpsPos;
    _holdRot = HOLD_ROTATION;
    _holdPos = _weapon == W_THEORDER ? HOLD_POSITION_THEORDER : HOLD_POSITION;
    _flashPos = row->flashPos;
    _shellPos = SHELL_POSITION;

    // Only the rows of the weapon's own holster kind are written; the others keep their values. A
    // long gun sets row 2 and leaves 0 and 1 alone.
    if (row->holster == HOLSTER_HANDGUN) {
        _rowPos[0] = HANDGUN_ROW0_POSITION;
        _rowRot[0] = HANDGUN_ROW0_ROTATION;
        _rowPos[1] = HANDGUN_ROW1_POSITION;
        _rowRot[1] = HANDGUN_ROW1_ROTATION;
    } else {
        _rowRot[2] = LONG_GUN_ROW2_ROTATION;
        if (_weapon == W_CSG5)
            _rowPos[2] = LONG_GUN_ROW2_POSITION_CSG5;
        else if (_weapon == W_THEORDER)
            _rowPos[2] = LONG_GUN_ROW2_POSITION_THEORDER;
        else
            _rowPos[2] = LONG_GUN_ROW2_POSITION;
    }

    // Tests one bit per picture. W_MAMBA has mask 2 | 4 = 6, so i = 0 is passed over and the
    // rectangles of pictures 1 and 2 are copied.
    for (int i = 0; i < WEAPON_ACCESSORY_COUNT; ++i)
        if (row->accMask & (1 << i))
            _accImgPos[i] = row->acc[i];
}

// Builds the name from the stem and one suffix per fitted accessory, in the fixed order scope,
// laser, suppressor that the model files follow. W_CSG16 with all three gives
// "models/csg16_lu_l_s.b3d"; W_MAMBA with only a suppressor stays "models/mamba.b3d", as its
// variants lack that bit.
std::string Weapon::getModelFile() const
{
    if (_weapon == W_NULL)
        return NULL_MODEL;
    const WeaponModel* row = findModel(_weapon);
    if (!row)
        return "";
    // An accessory that the weapon's models lack is not shown.
    std::string file = std::string("models/") + row->stem;
    if (_scope && (row->variants & HAS_SCOPE))
        file += "_lu";
    if (_laser && (row->variants & HAS_LASER))
        file += "_l";
    if (_suppressor && (row->variants & HAS_SUPPRESSOR))
        file += "_s";
    return file + ".b3d";
}

// W_NULL has no row in the table, so it gets the empty string here without a case of its own.
std::string Weapon::getTextureFile() const
{
    const WeaponModel* row = findModel(_weapon);
    return row ? row->texture : "";
}

std::string Weapon::getShotSoundFile() const
{
    // The table has no row for W_NULL, so its sounds have to be answered before the search.
    if (_weapon == W_NULL)
        return NULL_SHOT;
    const WeaponModel* row = findModel(_weapon);
    return row ? row->shot : "";
}

std::string Weapon::getSilencedSoundFile() const
{
    if (_weapon == W_NULL)
        return NULL_SILENCED;
    const WeaponModel* row = findModel(_weapon);
    return row ? row->silenced : "";
}

std::string Weapon::getReloadSoundFile() const
{
    if (_weapon == W_NULL)
        return NULL_RELOAD;
    const WeaponModel* row = findModel(_weapon);
    return row ? row->reload : "";
}

// Looks the sound up at each call instead of keeping a pointer, so a weapon that outlives a scene
// does not hold the old scene's sound.
CSound* Weapon::emptyClick() const
{
    Game* game = _zarvel->getGame();
    return game ? game->getSceneShared().sound(EMPTY_CLICK_KEY) : nullptr;
}

// Works in a fixed order: shared click, shared material, then mesh, placement, texture and sounds,
// and last the arcade or shaderless settings, which override what came before. The row placement
// must already be configured. An id outside the table keeps its mesh and sounds, but the last step
// still applies to the node.
void Weapon::configureNode(irr::scene::IMeshSceneNode* node, int slot)
{
    if (!node)
        return;

    // Weapons are the game's: it holds what they share.
    Game* game = _zarvel->getGame();
    // The lookup comes first so that only the first weapon dressed in a scene adds the sound;
    // later ones find it.
    if (!emptyClick())
        game->getSceneShared().addSound(EMPTY_CLICK_KEY, EMPTY_CLICK);

    // The weapons' shader material, created once for the device.
    irr::s32& material = game->getShaderMaterials().id("Weapon");
    const int shaders = _zarvel->getConfig()->shaders;
    // The id is a reference into the game's store, so the result is there for the next weapon. If
    // creation fails and leaves -1, the next call tries again.
    if (material == -1 && shaders != 0)
        material = addTextureShaderMaterial(_driver, "shaders/texture.frag");
    if (shaders == 0) {
        material = 0;
        node->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
        node->setMaterialFlag(irr::video::EMF_NORMALIZE_NORMALS, true);
    }

    // The empty weapon keeps a mesh but is hidden. Its sounds are loaded all the same, so the
    // three sources have something to play.
    if (_weapon == W_NULL) {
        node->setMesh(getCheckedMesh(_smgr, getModelFile()));
        node->setVisible(false);
        _shot->load(NULL_SHOT);
        _disShot->load(NULL_SILENCED);
        _reload->load(NULL_RELOAD);
    } else if (const WeaponModel* row = findModel(_weapon)) {
        // Undoes the hiding done when the same node was last dressed for W_NULL.
        node->setVisible(true);
        // A missing file leaves the node without a mesh: the engine's business.
        node->setMesh(getCheckedMesh(_smgr, getModelFile()));
        node->setPosition(getRowPosition(slot));
        node->setRotation(getRowRotation(slot));
        // A shader material that the driver refused (-1) is no material
        // type at all: such a node is drawn solid until one is made.
        const int type = material >= 0 ? material : irr::video::EMT_SOLID;
        // Material type and texture are set after setMesh because the engine copies the mesh's own
        // materials into the node there, which would overwrite them.
        node->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(type));
        node->setMaterialTexture(0, _driver->getTexture(row->texture));
        _shot->load(row->shot);
        _disShot->load(row->silenced);
        _reload->load(row->reload);
    }

    if (game->getArcadeMode()) {
        // Replaces the material type chosen above, shader or not, on each material of the node,
        // since a mesh can have several.
        for (irr::u32 i = 0; i < node->getMaterialCount(); ++i) {
            irr::video::SMaterial& m = node->getMaterial(i);
            m.MaterialType = irr::video::EMT_SOLID;
            m.Lighting = true;
            m.NormalizeNormals = true;
            m.FogEnable = true;
            m.GouraudShading = false;
        }
    } else if (shaders == 0) {
        // Repeats the two flags set before the mesh was changed, because setMesh brings in fresh
        // materials without them.
        node->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
        node->setMaterialFlag(irr::video::EMF_NORMALIZE_NORMALS, true);
    }
}
