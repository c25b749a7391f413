#include "core/csound.h"

#include "core/game.h"
#include "core/soundlistener.h"
#include "core/soundpool.h"
#include "core/zarvel.h"

#include <AL/alut.h>

#include <cmath>
#include <iostream>

CSound::CSound(Zarvel* zarvel)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _buffer(0), _source(0),
      _position(0.0f, 0.0f, 0.0f), _power(1.0f), _volume(1.0f), _customGV(-1.0f), _pitch(1.0f),
      _eTime(-1.0f), _loaded(false), _relative(false), _played(false), _usePitch(true), _slot(-1),
      _started(false), _starved(false)
{
}

CSound::~CSound()
{
    if (_loaded)
        clear();
}

SoundPool* CSound::pool() const
{
    return _zarvel->getSoundPool();
}

void CSound::load(std::string path)
{
    // The same file again keeps its buffer over the clear, instead of the
    // pool freeing it and decoding the file anew.
    SoundPool* held = _loaded && path == _file ? pool() : nullptr;
    if (held)
        held->takeBuffer(path);
    if (_loaded)
        clear();

    log("ErrorCheck : On start");
    checkError();

    SoundPool* sounds = pool();
    if (!sounds) {
        // No sound device: start-up has said so and ended the run.
        log("CSound::load() -> no sound device, " + path + " not loaded");
        return;
    }
    _buffer = sounds->takeBuffer(path);
    if (held)
        held->giveBuffer(path);
    log("ErrorCheck : After buffer creation");
    if (!checkError() || _buffer == 0) {
        // The run ends after this frame; until then the sound is not there.
        if (_buffer != 0)
            sounds->giveBuffer(path);
        _buffer = 0;
        return;
    }
    _file = path;
    _loaded = true;
    _started = false;
    _starved = false;
    if (path == "mazeSound.wav")
        _usePitch = false;
}

float CSound::masterVolume() const
{
    return _zarvel->getConfig()->globalVolume;
}

static float gameSpeed(Zarvel* zarvel)
{
    Game* game = zarvel->getGame();
    return game ? game->getSpeed() : 1.0f;
}

ALint CSound::getState() const
{
    if (_source == 0)
        return _started ? AL_STOPPED : AL_INITIAL;
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state;
}

bool CSound::takeSource(bool held)
{
    SoundPool* sounds = pool();
    if (sounds && sounds->lend(*this, held)) {
        _starved = false;
        return true;
    }
    // Said once until it plays again, however often it is asked for.
    if (!_starved)
        log("CSound::play() -> no free sound source, " + _file + " skipped");
    _starved = true;
    return false;
}

void CSound::start(bool held)
{
    alSourcePlay(_source);
    _started = true;
    if (SoundPool* sounds = pool())
        sounds->started(*this, held);
}

void CSound::play(bool repeat, float delay)
{
    if (!_loaded)
        return;

    const ALint state = getState();

    if (_eTime < 0.0f)
        _eTime = delay;
    _eTime += _zarvel->getDeltaTime();

    bool due = false;
    if (!repeat) {
        due = true;
    } else if (delay == CSOUND_LOOP) {
        due = state != AL_PLAYING;
    } else if (_eTime >= delay) {
        due = true;
        _eTime = 0.0f;
    }
    // A sound that holds no source and is not due only moves the listener.
    if (_source == 0 && (!due || !takeSource(repeat))) {
        updatePos();
        return;
    }

    const float gv = _customGV >= 0.0f ? _customGV : masterVolume();
    alSourcef(_source, AL_GAIN, gv * _volume);
    if (_usePitch)
        alSourcef(_source, AL_PITCH, _pitch * gameSpeed(_zarvel));
    updatePos();
    if (due)
        start(repeat);
}

void CSound::playOnce()
{
    if (!_loaded || _played)
        return;
    // Without a source it is tried again at the next call.
    if (_source == 0 && !takeSource(false)) {
        updatePos();
        return;
    }
    alSourcef(_source, AL_GAIN, _volume * masterVolume());
    alSourcef(_source, AL_PITCH, _pitch * gameSpeed(_zarvel));
    updatePos();
    start(false);
    _played = true;
}

void CSound::stop()
{
    if (!_loaded)
        return;
    // A stopped sound has no more use for its source.
    if (_source != 0) {
        if (SoundPool* sounds = pool())
            sounds->giveBack(*this);
    }
    _played = false;
}

void CSound::updatePos()
{
    // OpenAL's axes are the engine's with Z negated. The listener is the
    // hero's ear; until he has a body it stays at the origin.
    Game* game = _zarvel->getGame();
    const SoundListener* ear = game ? game->getListener() : nullptr;
    irr::scene::ISceneNode* hero = ear ? ear->listenerNode() : nullptr;
    if (hero) {
        const irr::core::vector3df p = hero->getPosition();
        alListener3f(AL_POSITION, p.X, p.Y, -p.Z);

        // He hears the way he aims, else the way the camera rig looks.
        float yaw = 0.0f;
        bool haveYaw = true;
        if (ear->listenerAims()) {
            yaw = hero->getRotation().Y;
        } else {
            irr::scene::ICameraSceneNode* camera = _device->getSceneManager()->getActiveCamera();
            irr::scene::ISceneNode* rig = camera ? camera->getParent() : nullptr;
            haveYaw = rig != nullptr;
            if (rig)
                yaw = rig->getRotation().Y;
        }
        if (haveYaw) {
            const float a = yaw * 3.1415927f / 180.0f;
            const ALfloat orientation[6] = {std::sin(a), 0.0f, -std::cos(a), 0.0f, 1.0f, 0.0f};
            alListenerfv(AL_ORIENTATION, orientation);
        }
    } else {
        alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    }

    if (_source == 0)
        return;
    if (_relative) {
        alSource3f(_source, AL_POSITION, _position.X, _position.Y, -_position.Z);
        alSourcef(_source, AL_ROLLOFF_FACTOR, 1.0f);
        alSourcef(_source, AL_REFERENCE_DISTANCE, _power / 10.0f);
        alSourcef(_source, AL_MAX_DISTANCE, _power);
    } else {
        // Heard at full volume wherever he is: it sits where he looks.
        irr::core::vector3df at(0.0f, 0.0f, 0.0f);
        if (hero)
            at = ear->listenerSight();
        alSource3f(_source, AL_POSITION, at.X, at.Y, -at.Z);
        alSourcef(_source, AL_REFERENCE_DISTANCE, 2048.0f);
    }
}

void CSound::setVolume(float volume)
{
    if (volume < 0.0f)
        volume = 0.0f;
    if (volume > 1.0f)
        volume = 1.0f;
    _volume = volume;
}

void CSound::clear()
{
    SoundPool* sounds = pool();
    if (sounds) {
        sounds->giveBack(*this);
        // The last user of the file deletes its buffer, and it must be gone.
        if (_buffer != 0 && !sounds->giveBuffer(_file)) {
            std::cout << "Buffer still exist" << std::endl;
            _zarvel->setRun(false, true);
        }
    }
    _source = 0;
    _slot = -1;
    _buffer = 0;
    _file.clear();
    _loaded = false;
    _played = false;
    _started = false;
    _starved = false;
}

bool CSound::checkError()
{
    bool ok = true;
    const ALenum alutError = alutGetError();
    if (alutError != ALUT_ERROR_NO_ERROR) {
        log("ERROR : ALUT error.");
        log(alutGetErrorString(alutError));
        _zarvel->setRun(false, true);
        ok = false;
    }
    const ALenum alError = alGetError();
    if (alError != AL_NO_ERROR) {
        switch (alError) {
        case AL_INVALID_NAME:
            log("AL Error : AL_INVALID_NAME");
            break;
        case AL_INVALID_ENUM:
            log("AL Error : AL_INVALID_ENUM");
            break;
        case AL_INVALID_VALUE:
            log("AL Error : AL_INVALID_VALUE");
            break;
        case AL_INVALID_OPERATION:
            log("AL Error : AL_INVALID_OPERATION");
            break;
        case AL_OUT_OF_MEMORY:
            log("AL Error : AL_OUT_OF_MEMORY");
            break;
        default:
            log("AL Error : Unknown");
            break;
        }
        _zarvel->setRun(false, true);
        ok = false;
    }
    return ok;
}
