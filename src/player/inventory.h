// Everything the hero carries: three weapon slots, the spare clips and the
// accessories of every weapon kind, the outfit he wears, three equipment
// slots with the amount of each kind, three power slots, the selected
// equipment and power with their use flags, and the quest items. The game
// creates it once per game; its contents survive every scene change.
#pragma once

#include "core/item.h"
#include "player/weapon.h"

#include <irrlicht.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

class Zarvel;
class CSound;
class Player;
class Scene;
namespace object {
class Grenade;
}

enum OUTFITS {
    OF_BASE = 0,
    OF_ORDER,
    OF_ORDER_NH,
    OF_BPVEST,
    OF_BPVEST_MASK,
    OF_STEALTH,
    OF_TRAINING,
    OF_WARM,
    OF_SNOWMAN,
    OF_INSECTOID,
    OF_SMOKING,
    OF_PRISONER,
    OF_SURAJAGUY,
    OF_COUNT
};

enum EQUIPMENTS {
    EQP_NONE = 0,
    EQP_GRENADE,
    EQP_EXPLOSIVE,
    EQP_FLASH,
    EQP_NVG,
    EQP_XRAY,
    EQP_MEDPAK,
    EQP_RADAR,
    EQP_ANALYZER,
    EQP_COUNT
};

enum POWERS { PWR_NONE = 0, PWR_STOPTIME, PWR_INVISIBLE, PWR_TELEPORT, PWR_COUNT };

// The accessories fitted to one weapon kind.
struct Accessories {
    bool suppressor = false;
    bool laser = false;
    bool scope = false;
};

// Weapon, equipment and power slots.
const int INVENTORY_SLOT_COUNT = 3;
// Grenades kept ready in every scene.
const int INVENTORY_GRENADE_COUNT = 3;

class Inventory {
public:
    explicit Inventory(Zarvel* zarvel);
    ~Inventory();

    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // At every scene load, once the new scene stands: the grenade pool and
    // the explosive charge of this scene.
    void load();

    // Once per frame while the game plays or shows its game-over screen:
    // caps the counted amounts at 9, records what was in use as the frame
    // began, then runs the selected power unless equipment is in use and
    // the selected equipment unless a power is in use.
    void handle();
    // One frame of the selected power: stop-time and invisibility are paid
    // with score points while they last; the teleport targets choose their
    // selection anew.
    void handle_power();
    // One frame of the selected equipment (grenade, explosive charge, x-ray
    // goggles, medikit), then the upkeep of a planted charge.
    void handle_equipment();
    // The scenes where stop-time, invisibility and the x-ray do nothing.
    bool filterScene() const;

    // Every index below is checked: a slot outside 0 to 2, a weapon kind
    // outside 0 to 19, an equipment kind outside 0 to 8 or a power outside
    // 0 to 3 is refused by setters and reads as nothing (null, 0, false or
    // -1 as each says) from getters.

    // Null for a slot outside 0 to 2.
    Weapon* getWeapon(int n) const;
    // The weapon of the hero's active slot; null before the hero exists.
    Weapon* getActiveWeapon() const;

    // Spare clips of a weapon kind; the loaded clip is the weapon's own.
    int getClipCount(int w) const;
    void addClip(int w, int n);
    // No lower bound: callers check the count first.
    void remClip(int w, int n);
    void setClipCount(int w, int n);

    // Accessory "suppressor", "laser" or "scope" of a weapon kind, by exact
    // name; other names read false and change nothing.
    bool getAccessory(int w, const char* c) const;
    void setAccessory(int w, const char* c, bool b);

    int getOutfit() const { return _outfit; }
    // Shows on the hero's model from his next load on.
    void setOutfit(int outfit);

    // -1 for a slot outside 0 to 2.
    int getEquipment(int id) const;
    void setEquipment(int id, int equipment);
    // -1 for a kind that is not counted, or outside 0 to 8.
    int getEquipmentAmount(int id) const;
    // Night vision, x-ray and radar are never counted: they keep -1.
    void setEquipmentAmount(int id, int a);
    int getActiveEquipment() const { return _activeEquipment; }
    // Selecting equipment ends whatever was in use, equipment or power, with
    // its switching-off steps (a menu or a script may select while the hero
    // uses something).
    void setActiveEquipment(int e);
    int getUsedEquipment() const;
    int getLastUsedEquipment() const { return _lastUsedEquipment; }
    // Only with some equipment selected.
    void setUseEquipment(bool use);

    // -1 for a slot outside 0 to 2.
    int getPower(int id) const;
    void setPower(int id, int power);
    int getActivePower() const { return _activePower; }
    // Selecting a power ends whatever was in use, as selecting equipment does.
    void setActivePower(int p);
    int getUsedPower() const;
    int getLastUsedPower() const { return _lastUsedPower; }
    // Only with some power selected.
    void setUsePower(bool use);

    // Quest items, by exact id; ids are kept to ITEM_TEXT_LENGTH characters
    // and compared as kept. The same id may be held more than once.
    bool getItem(const char* id) const;
    // The display name always comes from the name table, by language.
    void addItem(const char* id, const wchar_t* name, const char* icon);
    void addItem(Item item);
    // Removes one entry with the id, if any.
    void remItem(const char* id);
    void setItemName(Item* item);
    std::vector<Item> getItemVector() const { return _item; }
    std::vector<Item>* getPointerToItemVector() { return &_item; }

private:
    // The three hidden, idle grenades of the new scene, in its object list.
    void loadGrenades();

    // The steps of the equipment and power handling; those returning a
    // bool return true when the frame's equipment handling ends there.
    bool handle_grenade();
    bool handle_explosive();
    void handle_xray();
    void handle_medikit();
    // Radar mark of a planted charge, and its withdrawal when the scene
    // is about to change or the game is over.
    void handle_plantedCharge();
    // Stop-time (with its look) or invisibility, paid `cost` points.
    void handle_powerCycle(int cost, bool stopTime);
    // The end of a power's use: the look back, the re-arm delay.
    void endPower(bool stopTime);
    // The goggles off: the level's own look back.
    void xrayOff();
    // Whatever is in use ends as its own end would end it: a throw or a
    // plant cut short leaves nothing thrown or planted.
    void switchOff();
    void stopTimeLook(bool on);
    // A scene change is pending, or the game is over: what is in use ends.
    bool leavingPlay() const;
    Scene* scene() const;
    // A scene load: the x-ray's saved level materials and a charge planted
    // in the old scene went with it.
    void forgetOldScene();

    // What the power handling keeps between frames.
    struct PowerState {
        // Time to the next payment while a power lasts, else the re-arm
        // delay.
        float timer = 0.0f;
        // 1 once the running power has been paid.
        int step = 0;
    };
    // What the equipment handling keeps between frames.
    struct EquipmentState {
        // Shared by every kind: the throw's and the plant's delays, and the
        // re-arm delay after each use.
        float timer = 0.0f;
        // Grenade: 1 once this throw's grenade has left the hand.
        int step = 0;
        // Charge: 0 none, 1 being planted, 2 planted, waiting to go off.
        int expStep = 0;
        // The level's materials while the goggles are on.
        std::vector<irr::video::SMaterial> mMaterial;
    };

    Zarvel* _zarvel;
    irr::IrrlichtDevice* _device;
    irr::scene::ISceneManager* _smgr;
    irr::video::IVideoDriver* _driver;
    // Refreshed every frame by the equipment and power handling.
    Player* _player;
    std::array<std::unique_ptr<Weapon>, INVENTORY_SLOT_COUNT> _weapon;
    std::array<int, INVENTORY_SLOT_COUNT> _equipment;
    std::array<int, EQP_COUNT> _eqpAmount;
    std::array<int, INVENTORY_SLOT_COUNT> _power;
    int _activeEquipment;
    int _activePower;
    bool _usePower;
    bool _useEquipment;
    int _lastUsedEquipment;
    int _lastUsedPower;
    // Belong to the current scene (its object list, its scene graph); the
    // grenades are thrown by the equipment handling.
    std::array<object::Grenade*, INVENTORY_GRENADE_COUNT> _grenade;
    irr::scene::IMeshSceneNode* _explosive;
    std::unique_ptr<CSound> _expSound;
    std::array<int, W_COUNT> _clipCount;
    std::array<Accessories, W_COUNT> _accessory;
    int _outfit;
    std::vector<Item> _item;
    irr::video::SColor _ambientColor;
    // The game's background colour while stop-time or the x-ray changes it.
    irr::video::SColor _backgroundColor;
    PowerState _powerState;
    EquipmentState _equipmentState;
};
