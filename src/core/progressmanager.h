// Progress of the running campaign: score, bank account, lives, the weapons,
// outfits, equipment and powers acquired, and the quest records with the
// missions and the training high-score tables.
#pragma once

#include "core/quest.h"

#include <memory>
#include <vector>

class Zarvel;
class Player;

class ProgressManager {
public:
    // The hero must exist: the manager takes him from the game.
    explicit ProgressManager(Zarvel* zarvel);
    ~ProgressManager();

    ProgressManager(const ProgressManager&) = delete;
    ProgressManager& operator=(const ProgressManager&) = delete;

    // Score and account: the removing operations stop at 0, the others do
    // not clamp (adding a negative value can go below 0).
    void addPoints(int p) { _score += p; }
    void remPoints(int p);
    void setScore(int s) { _score = s; }
    int getScore() const { return _score; }

    void addPointsToAccount(int p) { _account += p; }
    void remPointsToAccount(int p);
    void setAccount(int a) { _account = a; }
    int getAccount() const { return _account; }

    void addLife() { _lives += 1; }
    void remLife() { _lives -= 1; }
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
    // Ends the training run whose id the campaign record holds.
    void endOfTraining(bool fail);
    // Ranks a score of the hero into the table of a training (9000 to 9039;
    // other ids have no table and are refused).
    void addScoreToTab(int id, int score);

    std::vector<std::unique_ptr<Quest>>* getQuestVector() { return &_quest; }

private:
    void rankScore(Quest* training, int score);

    Zarvel* _zarvel;
    Player* _player;
    std::vector<std::unique_ptr<Quest>> _quest;
    std::unique_ptr<Quest> _bufferQuest;
    std::vector<int> _weapon;
    std::vector<int> _outfit;
    std::vector<int> _equipment;
    std::vector<int> _power;
    int _score;
    int _account;
    int _lives;
};
