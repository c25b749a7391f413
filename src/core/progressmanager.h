// Progress of the running campaign: score, bank account, lives, the weapons,
// outfits, equipment and powers acquired, the quest records with the
// missions and the training high-score tables, and the registry that keeps
// taken, destroyed and killed level objects gone.
#pragma once

#include "core/quest.h"
#include "core/regentry.h"
#include "core/saturating.h"

#include <irrlicht.h>

#include <memory>
#include <vector>

class Zarvel;
class Player;
class Object;
class Scene;

namespace object {
class Trigger;
class PickUp;
class DestructibleWall;
class NPC;
class TransferDoor;
}

class ProgressManager {
public:
    // The hero must exist: the manager takes him from the game.
    explicit ProgressManager(Zarvel* zarvel);
    ~ProgressManager();

    ProgressManager(const ProgressManager&) = delete;
    ProgressManager& operator=(const ProgressManager&) = delete;

    // Score and account: the removing operations stop at 0, the others do
    // not clamp (adding a negative value can go below 0). Every operation
    // stops at the ends of the int range.
    void addPoints(int p) { _score = saturatingAdd(_score, p); }
    void remPoints(int p);
    void setScore(int s) { _score = s; }
    int getScore() const { return _score; }

    void addPointsToAccount(int p) { _account = saturatingAdd(_account, p); }
    void remPointsToAccount(int p);
    void setAccount(int a) { _account = a; }
    int getAccount() const { return _account; }

    void addLife() { _lives = saturatingAdd(_lives, 1); }
    void remLife() { _lives = saturatingSub(_lives, 1); }
    void setLives(int l) { _lives = l; }
    int getLives() const { return _lives; }

    // Acquired ids, kept once each in the order they were acquired. The id 0
    // (no weapon, the base outfit, no equipment, no power) and ids outside
    // their enumeration are never recorded.
    void addWeapon(int id);
    bool getWeapon(int id) const;
    std::vector<int>* getWeaponVector() { return &_weapon; }

    void addOutfit(int id);
    bool getOutfit(int id) const;
    std::vector<int>* getOutfitVector() { return &_outfit; }

    void addEquipment(int id);
    bool getEquipment(int id) const;
    std::vector<int>* getEquipmentVector() { return &_equipment; }

    void addPower(int id);
    bool getPower(int id) const;
    std::vector<int>* getPowerVector() { return &_power; }

    // The record with this id. Without one: null when `exist` is true, else
    // the scratch record reset for this id, which belongs to no quest (what
    // is written into it is lost at the next miss and never saved).
    Quest* getQuest(int id, bool exist = false);
    // Appends a record with default values unless the id is already there.
    // Negative ids are refused: -1 marks an empty entry in the save record.
    void addQuest(int id);
    // Writes the missions' and trainings' texts, levels, rewards and default
    // tables into their records, in the configured language.
    void configureMissions();
    // Whether the mission menu offers mission `id`: its level reached by the
    // campaign's, and the mission it follows in its realm, if any, done.
    bool missionOffered(int id);
    // Ends the training run whose id the campaign record holds.
    void endOfTraining(bool fail);
    // Ranks a score of the hero into the table of a training (9000 to 9039;
    // other ids have no table and are refused).
    void addScoreToTab(int id, int score);

    std::vector<std::unique_ptr<Quest>>* getQuestVector() { return &_quest; }

    // --- object registry -------------------------------------------------
    // The scene registry knows an object by its name and the id of the scene
    // it was registered in; the black list by its name alone, in whatever
    // scene it is created. Both keep insertion order, for the save record.
    //
    // Called by the entity readers right after they append the new object to
    // the current scene. With `blacklist` the black list is searched, else
    // the current scene's entries. A dead entry puts the object out of play
    // (its node hidden where it has one, then deactivated, then killed); a
    // living entry changes nothing; without an entry one is appended, alive.
    // Each typed member runs the shared body below with the object's node
    // (the pickup, the wall and the character) or none (the trigger and the
    // transfer door); each is defined here as its entity class joins the
    // game, since the body needs the class whole.
    void saveToReg(object::Trigger* object, bool blacklist);
    void saveToReg(object::PickUp* object, bool blacklist);
    void saveToReg(object::DestructibleWall* object, bool blacklist);
    void saveToReg(object::NPC* object, bool blacklist);
    void saveToReg(object::TransferDoor* object, bool blacklist);
    // The body the typed members share; `node` is the scene node hidden for
    // a dead entry, null for none. Without a current scene nothing happens.
    void saveToReg(Object* object, irr::scene::ISceneNode* node, bool blacklist);
    // Marks dead the entries of the current scene's registry, and of the
    // whole black list, whose objects the current scene holds killed. An
    // entry never comes back alive.
    void checkReg();
    // False when the black list holds a dead entry of that name.
    bool getIfAlive(const char* id) const;
    // Whether the name is registered: in the current scene's entries of the
    // scene registry, or (bl) anywhere in the black list; dead or alive.
    bool getIfInReg(const char* id, bool bl) const;
    // Forgets the scene registry; the black list stays.
    void clearReg() { _dReg.clear(); }
    // The save system empties and refills both lists.
    std::vector<RegEntry>* getRegVector() { return &_dReg; }
    std::vector<RegEntry>* getBlackListVector() { return &_blackList; }

private:
    void rankScore(Quest* training, int score);
    // The scene the scene handler holds and its id; null and "null" while
    // there is none.
    Scene* currentScene() const;
    const char* currentSceneId() const;

    Zarvel* _zarvel;
    Player* _player;
    std::vector<std::unique_ptr<Quest>> _quest;
    std::unique_ptr<Quest> _bufferQuest;
    std::vector<int> _weapon;
    std::vector<int> _outfit;
    std::vector<int> _equipment;
    std::vector<int> _power;
    std::vector<RegEntry> _dReg;
    std::vector<RegEntry> _blackList;
    int _score;
    int _account;
    int _lives;
};
