// The human character: guards, soldiers, civilians and the story's people.
// One class for all of them; the model's name sets the armour boxes, night
// sight, silence and voice pitch. The companion is a human too.
#pragma once

#include "ai/object_npc.h"

#include <string>

class CSound;
class Weapon;

namespace object {

// The cries every human shares.
const int HUMAN_CRY_COUNT = 4;
// The two kinds of cry, as the sound files begin ("pain0.wav" ...).
const char* const HUMAN_PAIN_CRY = "pain";
const char* const HUMAN_DEATH_CRY = "death";
// The weapon ids from this one up are held as long guns.
const int HUMAN_LONG_GUN_FROM = 8;

class Human : public NPC {
public:
    explicit Human(Zarvel* zarvel);
    ~Human() override;

    void setModel(std::string stem) { _path = std::move(stem); }
    void setTexture(std::string stem) { _texturePath = std::move(stem); }
    void setWeapon(int type) { _weaponType = type; }

    // Builds the character; `rotation` is the yaw in degrees.
    void load(irr::core::vector3df position, int rotation);
    // The traits and hit boxes that the model's name gives.
    void loadSpecial();

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    // Null while unarmed (never armed, or the weapon was dropped).
    Weapon* getWeapon() const { return _weaponType != 0 ? _weapon : nullptr; }
    irr::scene::IMeshSceneNode* getWeaponNode() const { return _weaponNode; }
    const std::string& getModel() const { return _path; }
    const std::string& getTexturePath() const { return _texturePath; }
    int getWeaponType() const { return _weaponType; }
    float getPitch() const { return _pitch; }
    int getStep() const { return _step; }

    // The cry `s` (0 to 3; another value picks one) at the body, unless
    // this human has no voice.
    void playPainSound(int s);
    void playDeathSound(int s);
    // A new human of the same model, skin and weapon where this one stands.
    Human* copy();

    // The loot of a death or a takedown: health and ammunition, by chance.
    void popPickUp();
    // The weapon leaves the hand and sinks to the ground.
    void dropWeapon();
    // Eases the head joint toward the head angle.
    void handleHeadAngle();
    // The joints' mode for this frame's drawing, once the frame's blends
    // and head turns are known.
    void settleJoints();

protected:
    int legState() const;
    bool longGun() const { return _weaponType >= HUMAN_LONG_GUN_FROM; }
    bool hurt() const { return _hp < _maxHp / 2; }
    bool dialogActive();
    // The frame's parts.
    void drawDeath();
    void drawStatus();
    void fireAtHero();
    void drawWounded();
    void drawNoLegs();
    void drawDodge();
    void drawLocomotion();
    // The body thrown back by a shotgun; true once it has landed.
    bool throwBack();
    // At the end of a throw: the ground is under the body, or it has been
    // waited for long enough (a body over no floor, or on an edge that
    // keeps its collision falling, lies where it is).
    bool landed();
    // Takedowns: true when a takedown took the frame.
    bool drawTakedowns();
    void startCatch();
    void startMelee(bool knife);
    void drawMelee();
    void drawCaught();
    void drawBody();
    // Back into the level from the hero's arms or shoulder.
    void putBackInLevel(irr::core::vector3df rotationOffset);
    // The line from the hero to this human, 16 above the ground, is clear.
    bool clearLine() const;
    // A wall within `length` ahead of the hero.
    bool wallAhead(int length) const;
    void addPoints(int points);
    void addHeroBlood(int amount);
    // The shared cry `s` of the kind `stem` ("pain" or "death"), null
    // before the first human's load in the scene.
    CSound* cry(const char* stem, int s) const;
    void playCry(const char* stem, int s, bool restart);

    std::string _path;
    std::string _texturePath;
    int _weaponType;
    irr::video::ITexture* _texture;
    Weapon* _weapon;
    irr::scene::IMeshSceneNode* _weaponNode;
    irr::scene::IBillboardSceneNode* _gunFlash;
    float _gunFlashTimer;
    float _kTimer;
    float _kTimer2;
    int _kAttack;
    int _step;
    float _noLegsTimer;
    bool _onBack;
    bool _weaponDropped;
    bool _noVoice;
    bool _painSndPlayed;
    // The head was turned this frame.
    bool _headHeld = false;
    float _pitch;
    // ms a spent throw has waited for the ground.
    float _landingWait;
};

} // namespace object
