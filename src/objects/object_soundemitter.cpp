/*
 * Drives one owned CSound from a play flag and a repeat flag. play just raises its flag and draw
 * acts on it: a single sound clears the flag after one start, while a repeating one keeps it and
 * calls CSound::play on each draw until stop.
 */
#include "objects/object_soundemitter.h"

#include "core/libs.h"

namespace object {

SoundEmitter::SoundEmitter(Zarvel* zarvel)
    : Object(zarvel), _sound(std::make_unique<CSound>(zarvel)), _play(false),
      _position(0, 0, 0), _repeat(false), _delay(CSOUND_LOOP)
{
}

SoundEmitter::~SoundEmitter()
{
    _sound->stop();
    _sound.reset();
}

void SoundEmitter::load(std::string path, bool relative, irr::core::vector3df pos)
{
    log("SoundEmitter::load()");
    _position = pos;
    _sound->load(path);
    _sound->setRelative(relative);
    _sound->setPosition(pos);
}

void SoundEmitter::stop()
{
    // The flag has to fall as well; otherwise the next draw would start the sound again.
    _play = false;
    _sound->stop();
}

void SoundEmitter::repeat(bool repeat, float delay)
{
    _repeat = repeat;
    _delay = delay;
}

void SoundEmitter::setPosition(irr::core::vector3df pos)
{
    _position = pos;
    _sound->setPosition(pos);
}

void SoundEmitter::draw()
{
    if (!_active || _killed)
        return;
    if (!_play) {
        // A sound still playing out keeps its place around the hero.
        _sound->updatePos();
        return;
    }
    _sound->play(_repeat, _delay);
    if (!_repeat)
        _play = false;
}

} // namespace object
