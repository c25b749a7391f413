// One OpenAL source with its buffer, loaded from a WAV file under "sounds/".
// Looping and repeating are done by calling play every frame.
#pragma once

#include <irrlicht.h>

#include <AL/al.h>

#include <string>

class Zarvel;

// The delay that makes play(true, delay) a plain loop.
const float CSOUND_LOOP = 9876.0f;

class CSound {
public:
    explicit CSound(Zarvel* zarvel);
    ~CSound();

    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    void load(std::string path);
    void play(bool repeat, float delay);
    void playOnce();
    void stop();
    void updatePos();
    void clear();
    // Logs and ends the run on an ALUT or OpenAL error; false when there was one.
    bool checkError();

    void setPosition(irr::core::vector3df position) { _position = position; }
    void setPower(float power) { _power = power; }
    void setCustomGV(float gv) { _customGV = gv; }
    void setPitch(float pitch) { _pitch = pitch; }
    void setRelative(bool relative) { _relative = relative; }
    void setVolume(float volume);

    float getVolume() const { return _volume; }
    // False after a load that failed: nothing to play.
    bool isLoaded() const { return _loaded; }
    ALuint getSource() const { return _source; }
    ALuint getBuffer() const { return _buffer; }

private:
    float masterVolume() const;

    Zarvel* _zarvel;
    irr::IrrlichtDevice* _device;
    ALuint _buffer;
    ALuint _source;
    irr::core::vector3df _position;
    float _power;
    float _volume;
    float _customGV;
    float _pitch;
    float _eTime;
    bool _loaded;
    bool _relative;
    bool _played;
    bool _usePitch;
};
