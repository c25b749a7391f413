// A named sound placed in the level, or heard at the hero, that plays once,
// loops or repeats at an interval. Scripts and cut-scenes start, stop and
// retune it by name (Scene::sound).
#pragma once

#include "core/csound.h"
#include "objects/object.h"

#include <memory>
#include <string>

namespace object {

class SoundEmitter : public Object {
public:
    explicit SoundEmitter(Zarvel* zarvel);
    ~SoundEmitter() override;

    // Loads "sounds/<path>"; a relative sound sits at `pos` and fades with
    // distance, any other is heard at the hero.
    void load(std::string path, bool relative, irr::core::vector3df pos);
    // Sounds from the next frame on; a single play starts once per call.
    void play() { _play = true; }
    // Silences it at once.
    void stop();
    // A delay of CSOUND_LOOP makes a repeat a plain loop.
    void repeat(bool repeat, float delay);
    void setVolume(float volume) { _sound->setVolume(volume); }
    void setPower(float power) { _sound->setPower(power); }
    void setPitch(float pitch) { _sound->setPitch(pitch); }
    void setRelative(bool relative) { _sound->setRelative(relative); }
    void setPosition(irr::core::vector3df pos);

    CSound* getSound() const { return _sound.get(); }
    bool getPlay() const { return _play; }
    bool getRepeat() const { return _repeat; }
    float getDelay() const { return _delay; }
    irr::core::vector3df getPosition() const { return _position; }

    void draw() override;

private:
    std::unique_ptr<CSound> _sound;
    bool _play;
    irr::core::vector3df _position;
    bool _repeat;
    float _delay;
};

} // namespace object
