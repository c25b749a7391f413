// Saving and loading games and checkpoints. A checkpoint is one campaign
// record kept in memory; a save file holds the same record byte for byte
// ("save%d" by save terminals, "asave%d" automatic, per slot).
#pragma once

#include "core/savedgame.h"

#include <memory>
#include <vector>

class Zarvel;
class Game;
class ProgressManager;
class Inventory;
struct LangText;

// What readData found.
enum SAVE_READ { SR_OK = 0, SR_MISSING, SR_DAMAGED };

// What the player is told when a save cannot be loaded (SR_MISSING,
// SR_DAMAGED), in the main menu as in the game.
extern const LangText SAVE_TEXT_MISSING;
extern const LangText SAVE_TEXT_DAMAGED;
const LangText& saveRefusalText(int read);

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
    // be written: the previous file then stays as it was, no temporary file
    // is left, and the failure is logged and shown on the HUD.
    int saveData(bool arc);
    // Reads the slot's save file, applies it, keeps it as the checkpoint and
    // travels to its scene. Non-zero, with the game and the file unchanged
    // and the failure shown on the HUD, when readData refuses the file.
    int loadData(bool arc);
    // Reads the slot's save file into `record` and checks it whole (see
    // checkSavedGame); needs no running game. A SAVE_READ: SR_MISSING
    // without a slot or a file that can be opened, SR_DAMAGED for a file
    // that is not one whole sound record; each with one
    // "ERROR : <file> : ..." line and the record untouched.
    int readData(bool arc, SavedGame& record);
    // Applies a record that readData accepted, as loadData does.
    int loadRecord(SavedGame record);
    // Removes the slot's two save files, as a new game over the slot does.
    // Non-zero, with an error line, when one is there and stays.
    int eraseSlot();
    // Brings the registry up to date and keeps the game's state in memory.
    int saveCheckPoint();
    // Restores the last checkpoint, travels to its scene and heals the hero
    // fully. Non-zero, doing nothing, when no checkpoint exists yet.
    int loadCheckPoint();

    // Fills a record from the running game, and applies one to it.
    int writeSavedGame(SavedGame* toWrite);
    int loadSavedGame(const SavedGame* toLoad);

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
    void restore(const SavedGame* record, const char* target);
    // Reads and checks the slot's save file into `record`, which holds
    // whatever was read when the file is refused (see readData).
    int readInto(bool arc, SavedGame& record);
    // A message of the live language in the HUD's box.
    void tell(const LangText& text);

    Zarvel* _zarvel;
    Game* _game;
    ProgressManager* _pmgr;
    Inventory* _inv;
    int _slot;
    std::unique_ptr<SavedGame> _checkPoint;
    // What a load reads into before it is accepted, and the file image of a
    // save or a load: made once, filled again by each.
    std::unique_ptr<SavedGame> _incoming;
    std::vector<unsigned char> _bytes;
    bool _hasCheckPoint;
};
