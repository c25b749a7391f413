// Saving and loading games and checkpoints. A checkpoint is one campaign
// record kept in memory; a save file holds the same record byte for byte
// ("save%d" by save terminals, "asave%d" automatic, per slot).
#pragma once

#include "core/savedgame.h"

class Zarvel;
class Game;
class ProgressManager;
class Inventory;

class SaveSystem {
public:
    explicit SaveSystem(Zarvel* zarvel);
    ~SaveSystem() = default;

    SaveSystem(const SaveSystem&) = delete;
    SaveSystem& operator=(const SaveSystem&) = delete;

    int getSlot() const { return _slot; }
    // Any slot from 0; a negative value is ignored.
    void setSlot(int slot);

    // Takes a checkpoint and writes the slot's save file ("asave%d" when
    // arc, else "save%d"). Non-zero without a slot or when the file cannot
    // be written (the previous file then stays as it was).
    int saveData(bool arc);
    // Reads the slot's save file, applies it, keeps it as the checkpoint and
    // travels to its scene. Non-zero, with the game unchanged, without a
    // slot or when the file is missing or shorter than a record.
    int loadData(bool arc);
    // Brings the registry up to date and keeps the game's state in memory.
    int saveCheckPoint();
    // Restores the last checkpoint, travels to its scene and heals the hero
    // fully. Non-zero, doing nothing, when no checkpoint exists yet.
    int loadCheckPoint();

    // Fills a record from the running game, and applies one to it.
    int writeSavedGame(SavedGame* toWrite);
    int loadSavedGame(SavedGame* toLoad);

    // The names the record keeps weapons and outfits by.
    static int getWeaponIdFromString(const char* name);
    static const char* getStringFromWeaponId(int id);
    static int getOutfitIdFromString(const char* name);
    static const char* getStringFromOutfitId(int id);

    // The file of the current slot, "" without a slot.
    std::string getFileName(bool arc) const;
    bool hasCheckPoint() const { return _hasCheckPoint; }

private:
    // Refreshes the module pointers from the running game; false without one.
    bool refresh();
    // Applies the record and asks for the trip to its scene.
    void restore(SavedGame* record, const char* target);

    Zarvel* _zarvel;
    Game* _game;
    ProgressManager* _pmgr;
    Inventory* _inv;
    int _slot;
    SavedGame _checkPoint;
    bool _hasCheckPoint;
};
