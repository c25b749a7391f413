// The settings record and its text file "zarvel.cfg".
#pragma once

#include <string>

enum LANGUAGES { LN_NONE = 0, LN_ENGLISH, LN_FRENCH, LN_COUNT };

// The row of a by-language table: a language not chosen yet (or out of
// range) reads as English.
inline int languageRow(int language)
{
    if (language > LN_NONE && language < LN_COUNT)
        return language;
    return LN_ENGLISH;
}

enum ACTION_KEYCODES {
    AKC_MOVE_FORWARD = 0,
    AKC_MOVE_BACKWARD,
    AKC_MOVE_LEFT,
    AKC_MOVE_RIGHT,
    AKC_RUN,
    AKC_DISCRETE,
    AKC_CROUCH,
    AKC_JUMP,
    AKC_ACTION,
    AKC_ACTION2,
    AKC_GRAB,
    AKC_WHISTLE,
    AKC_AIM,
    AKC_SWITCH_WEAPON,
    AKC_RELOAD,
    AKC_SWITCH_STANCE,
    AKC_USE_POWER,
    AKC_INFO,
    AKC_QMENU,
    AKC_IGMENU,
    AKC_COUNT
};

struct GameConfig {
    int height;
    int width;
    int fullscreen;
    int aa;
    int vsync;
    int debug;
    int shaders;
    int decals;
    int hdt;
    int gamma;
    int language;
    int violence;
    int battledust;
    int battledustLimit;
    float mousespeed;
    int invertYAxis;
    float globalVolume;
    int playMusic;
    int keyCode[AKC_COUNT];
};

// The file key of each action, in ACTION_KEYCODES order.
extern const char* const ACTION_KEY_NAMES[AKC_COUNT];

// The name the player reads for an engine key code ("A", "F1", "Space",
// "LBtn"...), "Other" for a code without one.
const wchar_t* keyCodeName(int keycode);

// The built-in defaults.
void fillDefaultConfig(GameConfig& config);

// Reads one line of the file over the record (the line may still hold its
// line end), then validates the whole record. Returns true when a key of
// the file was recognised. With `refused`, a value of a known key that the
// record does not keep as written is described there
// ("key \"gamma\" : 9 refused, 5 used"), else it is cleared.
bool readConfigLine(GameConfig& config, const std::string& line, std::string* refused = nullptr);

// Brings every validated field back into its accepted range.
void validateConfig(GameConfig& config);

// The whole file's text for the record (no newline after the last line).
std::string formatConfig(const GameConfig& config);
