#include "core/csound.h"

#include "core/game.h"
#include "core/soundlistener.h"
#include "core/zarvel.h"

#include <AL/alut.h>

#include <cmath>
#include <iostream>

CSound::CSound(Zarvel* zarvel)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _buffer(0), _source(0),
      _position(0.0f, 0.0f, 0.0f), _power(1.0f), _volume(1.0f), _customGV(-1.0f), _pitch(1.0f),
      _eTime(-1.0f), _loaded(false), _relative(false), _played(false), _usePitch(true)
{
}

CSound::~CSound()
{
    if (_loaded)
        clear();
}

void CSound::load(std::string path)
{
    if (_loaded)
        clear();

    log("ErrorCheck : On start");
    checkError();

    const std::string file = "sounds/" + path;
    _buffer = alutCreateBufferFromFile(file.c_str());
    log("ErrorCheck : After buffer creation");
    bool ok = checkError();

    alGenSources(1, &_source);
    log("ErrorCheck : After source creation");
    ok = checkError() && ok;

    alSourcei(_source, AL_BUFFER, static_cast<ALint>(_buffer));
    log("ErrorCheck : After buffer attachment to source");
    ok = checkError() && ok;

    if (!ok) {
        // The run ends after this frame; until then the sound is not there,
        // and whatever OpenAL did create goes back now.
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
        if (_buffer != 0)
            alDeleteBuffers(1, &_buffer);
        alGetError();
        _source = 0;
        _buffer = 0;
        return;
    }
    _loaded = true;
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

void CSound::play(bool repeat, float delay)
{
    if (!_loaded)
        return;

    ALint state = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);

    const float gv = _customGV >= 0.0f ? _customGV : masterVolume();
    alSourcef(_source, AL_GAIN, gv * _volume);
    if (_usePitch)
        alSourcef(_source, AL_PITCH, _pitch * gameSpeed(_zarvel));
    updatePos();

    if (_eTime < 0.0f)
        _eTime = delay;
    _eTime += _zarvel->getDeltaTime();

    if (!repeat) {
        alSourcePlay(_source);
    } else if (delay == CSOUND_LOOP) {
        if (state != AL_PLAYING)
            alSourcePlay(_source);
    } else if (_eTime >= delay) {
        alSourcePlay(_source);
        _eTime = 0.0f;
    }
}

void CSound::playOnce()
{
    if (!_loaded || _played)
        return;
    ALint state = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    alSourcef(_source, AL_GAIN, _volume * masterVolume());
    alSourcef(_source, AL_PITCH, _pitch * gameSpeed(_zarvel));
    updatePos();
    alSourcePlay(_source);
    _played = true;
}

void CSound::stop()
{
    if (!_loaded)
        return;
    alSourceStop(_source);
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
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    alDeleteSources(1, &_source);
    alDeleteBuffers(1, &_buffer);
    // Buffer 0 is OpenAL's "no buffer" (left by a file that failed to
    // load) and always answers as existing; only a real name can leak.
    if (_buffer != 0 && alIsBuffer(_buffer)) {
        std::cout << "Buffer still exist" << std::endl;
        _zarvel->setRun(false, true);
    }
    _loaded = false;
    _played = false;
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
