// What the entities of the current scene share by class: the sounds that
// the first instance of a class makes for every instance, and the teleport
// targets' pick of the frame. Game owns it and clears it at every scene
// change and when it goes; the next instance to need a sound makes it anew.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CSound;
class Zarvel;

class SceneShared {
public:
    explicit SceneShared(Zarvel* zarvel);
    ~SceneShared();

    SceneShared(const SceneShared&) = delete;
    SceneShared& operator=(const SceneShared&) = delete;

    // The sound shared under `key` (its class's name and what it is), or
    // null when none was made since the last clear.
    CSound* sound(const std::string& key) const;
    // Makes the sound shared under `key` from `file` under "sounds/" and
    // returns it for its class to set up; replaces one made before.
    CSound* addSound(const std::string& key, const std::string& file);
    // The sound shared under `key`; the first call since the last clear
    // makes it from `file` as one heard where it is placed, up to `reach`
    // units away.
    CSound* placedSound(const std::string& key, const std::string& file, float reach);

    // One teleport target at most is the active one in a frame: the first
    // centred one takes it, the inventory frees it at each frame.
    bool getTeleportTargetSelected() const { return _teleportTargetSelected; }
    void setTeleportTargetSelected(bool selected) { _teleportTargetSelected = selected; }

    // Frees every shared sound, in the order they were made.
    void clear();
    // A scene change frees the old scene's sounds before the next scene
    // makes its own, mostly of the same files: held from before the clear
    // to after the load, their files stay decoded in the sound pool, and
    // those the next scene does not use go at the release.
    void holdBuffers();
    void releaseBuffers();

private:
    Zarvel* _zarvel;
    std::vector<std::pair<std::string, std::unique_ptr<CSound>>> _sounds;
    // The files of the shared sounds made since the last clear, and those
    // holdBuffers took one more use of.
    std::vector<std::string> _files;
    std::vector<std::string> _held;
    bool _teleportTargetSelected;
};
