#include "player/weapon.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/tablerow.h"
#include "core/zarvel.h"
#include "player/inventory.h"

#include <cstring>


namespace {

// One row of the weapon table. Cadence and reload time in milliseconds,
// prices in score points. `pellets` 0 and `shopOff` false leave the value
// that setWeapon gave; `laser` and `scope` are built into the weapon.
struct WeaponStats {
    int id;
    const char* name;
    const char* tag;
    int power;
    int capacity;
    int cadence;
    int reloadTime;
    int precision;
    int zoom;
    int price;
    int clipPrice;
    bool automatic;
    bool shopOff;
    int pellets;
    bool laser;
    bool scope;
};

// clang-format off
const WeaponStats WEAPON_TABLE[] = {
    // id          name         tag         pow cap  cad   rel  prec zoom price  clip  auto   shopOff pel laser  scope
    {W_LOCK91,   "Lock 91",   "lock91",   10, 15, 100,  2000, 70, 0,  7500,  500,  false, false, 0, false, false},
    {W_FALCON,   "Falcon",    "falcon",   30, 7,  400,  2000, 80, 0,  20000, 1500, false, false, 0, false, false},
    {W_MAMBA,    "Mamba",     "mamba",    60, 6,  600,  2000, 70, 4,  30000, 3000, false, false, 0, false, false},
    {W_AZE10,    "AZE-10",    "aze10",    8,  32, 80,   2000, 40, 0,  7500,  750,  true,  false, 0, false, false},
    {W_NEBULA,   "Nebula",    "nebula",   15, 20, 90,   2000, 80, 0,  7500,  1000, false, true,  2, false, false},
    {W_SHOT21,   "Shot-21",   "shot21",   20, 7,  1000, 2000, 40, 0,  20000, 750,  false, false, 4, false, false},
    {W_CSG5,     "CSG-5",     "csg5",     8,  30, 100,  2000, 60, 0,  15000, 800,  true,  false, 0, false, false},
    {W_CSG16,    "CSG-16",    "csg16",    15, 30, 100,  2000, 60, 7,  20000, 1500, true,  false, 0, false, false},
    {W_THEORDER, "The Order", "theorder", 20, 50, 75,   2000, 65, 0,  30000, 2000, true,  false, 0, true,  false},
    {W_HURLEUR,  "Hurleur",   "hurleur",  30, 6,  300,  1000, 40, 0,  20000, 650,  true,  true,  0, true,  false},
    {W_WPGUN,    "WP-Gun",    "wpgun",    80, 1,  1500, 1000, 80, 0,  40000, 1000, false, true,  0, false, false},
    {W_HLS0,     "HLS-0",     "hls0",     40, 4,  1500, 2000, 90, 20, 40000, 2000, false, false, 0, false, true},
};
// clang-format on

const WeaponStats* findStats(int id)
{
    return findRow(WEAPON_TABLE, &WeaponStats::id, id);
}

// The type values, in ascending order.
const int WEAPON_TYPES[] = {W_T_CAC,           W_T_HANDGUN,       W_T_SHOTGUN, W_T_SUBMACHINEGUN,
                            W_T_ASSAULT_RIFLE, W_T_SNIPER_RIFLE, W_T_OTHERS};

// A suppressor costs a tenth of power and precision. The factor is the
// single-precision 0.9 and the product is taken in double precision before
// truncating, which gives one less than a plain tenth-off at every multiple
// of ten (10 reads 8); rounding the product in single precision would not.
int suppressed(int value)
{
    return static_cast<int>(static_cast<double>(value) * static_cast<double>(0.9f));
}

bool isKey(const char* c, const char* key)
{
    return std::strcmp(c, key) == 0;
}

} // namespace

Weapon::Weapon(Zarvel* zarvel, int newWeapon)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _driver(_device->getVideoDriver()),
      _smgr(_device->getSceneManager()), _weapon(W_NULL), _type(W_NULL), _clip(0), _hold(false),
      _automatic(false), _keyUp(true), _uTime(-1.0f), _shot(nullptr), _reload(nullptr),
      _disShot(nullptr), _fpsPos(0, 0, 0), _holdPos(0, 0, 0), _holdRot(0, 0, 0),
      _flashPos(0, 0, 0), _shellPos(0, 0, 0), _name("null"), _tag(""), _power(0), _capacity(0),
      _cadence(0), _reloadTime(0), _precision(0), _zoom(0), _price(0), _clipPrice(0),
      _shotsNumber(1), _suppressor(false), _laser(false), _scope(false), _shop(false)
{
    for (int i = 0; i < WEAPON_ROW_COUNT; ++i) {
        _rowPos[i] = irr::core::vector3df(0, 0, 0);
        _rowRot[i] = irr::core::vector3df(0, 0, 0);
    }
    for (irr::core::rect<irr::s32>& r : _accImgPos)
        r = irr::core::rect<irr::s32>(0, 0, 0, 0);

    // Loaded by configureNode: a weapon that is never shown stays silent.
    _disShot = new CSound(zarvel);
    _shot = new CSound(zarvel);
    _reload = new CSound(zarvel);

    setWeapon(newWeapon);
}

Weapon::~Weapon()
{
    delete _disShot;
    delete _shot;
    delete _reload;
}

void Weapon::setWeapon(int newWeapon)
{
    _weapon = newWeapon;
    _suppressor = false;
    _laser = false;
    _scope = false;
    _shop = true;
    _shotsNumber = 1;
    _clip = 0;
    applyType();
    configure();
}

void Weapon::applyType()
{
    if (_weapon == W_NULL) {
        _type = W_NULL;
        return;
    }
    // An id of W_T_OTHERS or above has no type to move to.
    for (int type : WEAPON_TYPES) {
        if (type > _weapon) {
            _type = type;
            return;
        }
    }
}

void Weapon::configure()
{
    if (_weapon == W_NULL) {
        // Precision, zoom, prices, pellets and accessories stay as they were.
        _name = "NULL";
        _tag = "NULL";
        _power = 0;
        _capacity = 0;
        _clip = 0;
        _cadence = 0;
        _reloadTime = 0;
        _automatic = false;
        configurePlacement();
        return;
    }

    const WeaponStats* row = findStats(_weapon);
    if (!row)
        return;

    _name = row->name;
    _tag = row->tag;
    _power = row->power;
    _capacity = row->capacity;
    // Precision is 0 only until the object first holds a weapon of the
    // table, so the clip is filled that once and never by a later configure.
    if (_precision == 0)
        _clip = _capacity;
    _cadence = row->cadence;
    _reloadTime = row->reloadTime;
    _precision = row->precision;
    _zoom = row->zoom;
    _price = row->price;
    _clipPrice = row->clipPrice;
    _automatic = row->automatic;
    configurePlacement();

    if (row->shopOff)
        _shop = false;
    if (row->pellets > 0)
        _shotsNumber = row->pellets;
    if (row->laser)
        _laser = true;
    if (row->scope)
        _scope = true;
}

bool Weapon::getHold() const
{
    return _weapon != W_NULL && _hold;
}

void Weapon::draw()
{
    // A new weapon may fire from its first drawn frame on.
    if (_uTime < 0.0f)
        _uTime = static_cast<float>(_cadence);
    _uTime += _zarvel->getDeltaTime();
}

int Weapon::fire()
{
    if (!(_uTime > static_cast<float>(_cadence)))
        return 0;

    if (!_automatic && !_keyUp) {
        // Held trigger on a semi-automatic: nothing leaves, but an empty
        // weapon restarts its wait without clicking again.
        if (_clip <= 0) {
            _uTime = 0.0f;
            _keyUp = false;
        }
        return 0;
    }

    if (_clip <= 0) {
        if (CSound* click = emptyClick())
            click->play(false, 0.0f);
        _uTime = 0.0f;
        _keyUp = false;
        return 0;
    }

    if (_suppressor)
        _disShot->play(false, 0.0f);
    else
        _shot->play(false, 0.0f);
    _uTime = 0.0f;
    --_clip;
    if (!_automatic)
        _keyUp = false;
    return _power;
}

bool Weapon::reload()
{
    Game* game = _zarvel->getGame();
    Inventory* inventory = game ? game->getInventory() : nullptr;
    if (!inventory)
        return false;
    if (_clip >= _capacity || inventory->getClipCount(_weapon) <= 0)
        return false;

    _reload->play(false, 0.0f);
    // The rounds left in the old clip are lost.
    _clip = _capacity;
    // The engine's clock is far beyond any cadence: the next shot is free.
    _uTime = static_cast<float>(_device->getTimer()->getTime());
    inventory->remClip(_weapon, 1);
    return true;
}

struct Weapon::Attribute {
    const char* name;
    int Weapon::*number; // null for a switch
    bool Weapon::*flag;  // null for a number
};

const Weapon::Attribute Weapon::ATTRIBUTES[] = {
    {"power", &Weapon::_power, nullptr},
    {"clip", &Weapon::_clip, nullptr},
    {"capacity", &Weapon::_capacity, nullptr},
    {"cadence", &Weapon::_cadence, nullptr},
    {"reloadTime", &Weapon::_reloadTime, nullptr},
    {"precision", &Weapon::_precision, nullptr},
    {"zoom", &Weapon::_zoom, nullptr},
    {"price", &Weapon::_price, nullptr},
    {"clipPrice", &Weapon::_clipPrice, nullptr},
    {"shotsNumber", &Weapon::_shotsNumber, nullptr},
    {"automatic", nullptr, &Weapon::_automatic},
    {"suppressor", nullptr, &Weapon::_suppressor},
    {"laser", nullptr, &Weapon::_laser},
    {"scope", nullptr, &Weapon::_scope},
    {"shop", nullptr, &Weapon::_shop},
};

const Weapon::Attribute* Weapon::findAttribute(const char* name)
{
    if (!name)
        return nullptr;
    for (const Attribute& a : ATTRIBUTES)
        if (isKey(name, a.name))
            return &a;
    return nullptr;
}

int Weapon::getAttribute(const char* c) const
{
    const Attribute* a = findAttribute(c);
    if (!a)
        return 0;
    if (a->flag)
        return this->*a->flag ? 1 : 0;
    // A suppressor takes some of the power and of the precision.
    if (_suppressor && (a->number == &Weapon::_power || a->number == &Weapon::_precision))
        return suppressed(this->*a->number);
    return this->*a->number;
}

void Weapon::setAttribute(const char* c, int value)
{
    const Attribute* a = findAttribute(c);
    if (!a)
        return;
    if (a->flag)
        this->*a->flag = value != 0;
    else
        this->*a->number = value;
}

irr::core::vector3df Weapon::getRowPosition(int slot) const
{
    if (slot < 0 || slot >= WEAPON_ROW_COUNT)
        return irr::core::vector3df(0, 0, 0);
    return _rowPos[slot];
}

irr::core::vector3df Weapon::getRowRotation(int slot) const
{
    if (slot < 0 || slot >= WEAPON_ROW_COUNT)
        return irr::core::vector3df(0, 0, 0);
    return _rowRot[slot];
}

irr::core::rect<irr::s32> Weapon::getAccessoryImgPosition(int i) const
{
    if (i < 0 || i >= WEAPON_ACCESSORY_COUNT)
        return irr::core::rect<irr::s32>(0, 0, 0, 0);
    return _accImgPos[i];
}
