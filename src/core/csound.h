// A sound loaded from a WAV file under "sounds/", played through OpenAL.
// Looping and repeating are done by calling play every frame.
//
// The buffer is shared with every other CSound of the same file, and the
// source is lent by the application's SoundPool only while the sound plays:
// a scene may load far more sounds than OpenAL has sources. A sound that
// finds no source is skipped, with one log line until it gets one again.
#pragma once

#include <irrlicht.h>

#include <AL/al.h>

#include <string>

class SoundPool;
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
    // The source it holds now: 0 while it holds none.
    ALuint getSource() const { return _source; }
    ALuint getBuffer() const { return _buffer; }
    // Its source's state; without a source, AL_INITIAL until it is first
    // started after a load and AL_STOPPED afterwards.
    ALint getState() const;

private:
    friend class SoundPool;

    float masterVolume() const;
    SoundPool* pool() const;
    // A source to start on; false when none can be had.
    bool takeSource(bool held);
    void start(bool held);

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
    std::string _file;
    int _slot;     // its place in the pool while it holds a source
    bool _started; // started since the load
    bool _starved; // told the log it found no source
};
