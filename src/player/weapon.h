// One firearm: its kind, its characteristics from the built-in weapon table,
// its accessories, its loaded clip, its firing cadence, its sounds and the
// way its model is dressed and placed. The inventory holds three of them as
// the hero's slots; armed characters, pickups and menus own one each.
#pragma once

#include <irrlicht.h>

#include <string>

class Zarvel;
class CSound;

// Weapon ids interleaved with weapon types: each type value follows the ids
// of its kind, so the type of an id is the first type value above it.
enum WEAPONS {
    W_NULL = 0,
    W_T_CAC,
    W_LOCK91,
    W_FALCON,
    W_MAMBA,
    W_AZE10,
    W_NEBULA,
    W_T_HANDGUN,
    W_SHOT21,
    W_T_SHOTGUN,
    W_CSG5,
    W_T_SUBMACHINEGUN,
    W_CSG16,
    W_THEORDER,
    W_HURLEUR,
    W_WPGUN,
    W_T_ASSAULT_RIFLE,
    W_HLS0,
    W_T_SNIPER_RIFLE,
    W_T_OTHERS,
    W_COUNT
};

// Holster rows: one per inventory slot, and a fourth that no weapon sets.
const int WEAPON_ROW_COUNT = 4;
// Accessory pictures on the quick menu: 0 suppressor, 1 laser, 2 scope.
const int WEAPON_ACCESSORY_COUNT = 3;

class Weapon {
public:
    Weapon(Zarvel* zarvel, int newWeapon);
    ~Weapon();

    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    // Turns this object into another kind: accessories off, empty clip,
    // then the kind's table row. The clip is only filled the first time an
    // object receives a weapon of the table.
    void setWeapon(int newWeapon);
    // Applies the table row of the current id (characteristics and model
    // placement); the game calls it again after every scene change.
    void configure();
    // Dresses a mesh node of the caller's with this weapon's model, texture
    // and material, holsters it at the row of `slot`, and loads the sounds.
    void configureNode(irr::scene::IMeshSceneNode* node, int slot);

    void setHold(bool b) { _hold = b; }
    bool getHold() const;

    // The power of the shot that left, or 0 when none did.
    int fire();
    // The trigger was released: a semi-automatic weapon may fire again.
    void keyUp() { _keyUp = true; }
    // Refills the clip from one of the inventory's spare clips.
    bool reload();
    // Advances the time since the last shot; once per frame.
    void draw();

    int getWeapon() const { return _weapon; }
    int getType() const { return _type; }
    const char* getName() const { return _name.c_str(); }
    std::string getTag() const { return _tag; }

    // Characteristics by key ("power", "clip", "capacity", "cadence",
    // "reloadTime", "precision", "zoom", "price", "clipPrice",
    // "shotsNumber", "automatic", "suppressor", "laser", "scope", "shop");
    // any other key reads 0 and writes nothing.
    int getAttribute(const char* c) const;
    void setAttribute(const char* c, int value);

    irr::core::vector3df getFPSPosition() const { return _fpsPos; }
    irr::core::vector3df getHoldPosition() const { return _holdPos; }
    irr::core::vector3df getHoldRotation() const { return _holdRot; }
    // Zero for a row outside 0 to 3.
    irr::core::vector3df getRowPosition(int slot) const;
    irr::core::vector3df getRowRotation(int slot) const;
    irr::core::vector3df getFlashPosition() const { return _flashPos; }
    irr::core::vector3df getShellPosition() const { return _shellPos; }
    // Empty for a picture outside 0 to 2.
    irr::core::rect<irr::s32> getAccessoryImgPosition(int i) const;

    // The model file of this weapon with its fitted accessories ("empty.b3d"
    // for W_NULL); empty for an id outside the table.
    std::string getModelFile() const;
    // The texture and the three sound files of this weapon's row (W_NULL has
    // sounds but no texture); empty for an id outside the table.
    std::string getTextureFile() const;
    std::string getShotSoundFile() const;
    std::string getSilencedSoundFile() const;
    std::string getReloadSoundFile() const;

    // The click of an empty weapon, shared by every weapon of the scene
    // (SceneShared); made by the first configureNode after a scene change,
    // null before it.
    CSound* emptyClick() const;

private:
    // An attribute's name and the member behind it: a number or a switch.
    struct Attribute;
    static const Attribute ATTRIBUTES[];
    static const Attribute* findAttribute(const char* name);

    void applyType();
    // The placement values of the current id's row.
    void configurePlacement();

    Zarvel* _zarvel;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;

    int _weapon;
    int _type;
    int _clip;
    bool _hold;
    bool _automatic;
    bool _keyUp;
    float _uTime;

    CSound* _shot;
    CSound* _reload;
    CSound* _disShot;

    irr::core::vector3df _fpsPos;
    irr::core::vector3df _holdPos;
    irr::core::vector3df _holdRot;
    irr::core::vector3df _rowPos[WEAPON_ROW_COUNT];
    irr::core::vector3df _rowRot[WEAPON_ROW_COUNT];
    irr::core::vector3df _flashPos;
    irr::core::vector3df _shellPos;
    irr::core::rect<irr::s32> _accImgPos[WEAPON_ACCESSORY_COUNT];

    std::string _name;
    std::string _tag;
    int _power;
    int _capacity;
    int _cadence;
    int _reloadTime;
    int _precision;
    int _zoom;
    int _price;
    int _clipPrice;
    int _shotsNumber;
    bool _suppressor;
    bool _laser;
    bool _scope;
    bool _shop;
};
