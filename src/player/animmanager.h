// The takedowns: the paired animations of the hero and a human character,
// kept in step frame by frame, with their sounds and blood.
#pragma once

#include <irrlicht.h>

class CSound;
class Zarvel;
class Player;

namespace object {
class Human;
}

namespace animmanager {
struct Sequence;
}

class AnimManager {
public:
    // The hero must exist: the manager takes him from the game.
    explicit AnimManager(Zarvel* zarvel);
    ~AnimManager();

    AnimManager(const AnimManager&) = delete;
    AnimManager& operator=(const AnimManager&) = delete;

    // Loads the takedown sounds; again at every scene load.
    void load();

    // Each plays one frame of the variant and is true in the frame the
    // takedown ends. Knife 0 to 5, stun 0 to 2, on a hostage 0 and 1; any
    // other variant does nothing.
    bool playKnifeAnim(object::Human* npc, int anim);
    bool playStunAnim(object::Human* npc, int anim);
    bool playCaughtKnifeAnim(object::Human* npc, int anim);
    bool playCaughtStunAnim(object::Human* npc, int anim);

    enum SOUND {
        SND_PUNCH1 = 0,
        SND_PUNCH2,
        SND_KNIFE1,
        SND_KNIFE2,
        SND_KNIFE3,
        SND_BLEED,
        SND_SPLAT,
        SND_NECKBREAK,
        SND_BODYFALL,
        SND_WALLED,
        SND_COUNT
    };
    CSound* getSound(int s) const { return s >= 0 && s < SND_COUNT ? _sounds[s] : nullptr; }

private:
    bool play(const animmanager::Sequence& seq, object::Human* npc);

    Zarvel* _zarvel;
    Player* _player;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    CSound* _sounds[SND_COUNT];
};
