#include "core/gameconfig.h"

#include <irrlicht.h>

#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

const char* const ACTION_KEY_NAMES[AKC_COUNT] = {
    "key_forward", "key_backward", "key_left",    "key_right",         "key_run",
    "key_discrete", "key_crouch",  "key_jump",    "key_action",        "key_action2",
    "key_grab",    "key_whistle",  "key_aim",     "key_switch_weapon", "key_reload",
    "key_switch_stance", "key_use_power", "key_info", "key_qmenu",     "key_igmenu",
};

namespace {

// Engine key codes of the default bindings (EKEY_CODE values).
const int DEFAULT_KEYS[AKC_COUNT] = {
    87, 83, 65, 68, // W S A D
    16, 17, 67, 32, // shift, control, C, space
    1, 70, 71, 88,  // left button, F, G, X
    2, 69, 82, 4,   // right button, E, R, middle button
    81, 73, 9, 27,  // Q, I, tab, escape
};

const size_t KEY_MAX = 49; // longest key word the reader takes

// The names the player reads for the keys he binds.
const unsigned KEY_NAME_COUNT = 166;
const wchar_t* const LETTERS[26] = {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I",
                                    L"J", L"K", L"L", L"M", L"N", L"O", L"P", L"Q", L"R",
                                    L"S", L"T", L"U", L"V", L"W", L"X", L"Y", L"Z"};
const wchar_t* const NUMPAD[10] = {L"NP0", L"NP1", L"NP2", L"NP3", L"NP4",
                                   L"NP5", L"NP6", L"NP7", L"NP8", L"NP9"};
const wchar_t* const FKEYS[12] = {L"F1", L"F2", L"F3", L"F4",  L"F5",  L"F6",
                                  L"F7", L"F8", L"F9", L"F10", L"F11", L"F12"};
struct KeyName {
    unsigned code;
    const wchar_t* name;
};
const KeyName NAMED_KEYS[] = {
    {0, L"None"},    {1, L"LBtn"},     {2, L"RBtn"},     {4, L"MBtn"},    {9, L"TAB"},
    {12, L"Clear"},  {13, L"Rtrn"},    {16, L"Shift"},   {17, L"Ctrl"},   {27, L"Esc"},
    {32, L"Space"},  {35, L"End"},     {36, L"Home"},    {37, L"Left"},   {38, L"Up"},
    {39, L"Right"},  {40, L"Down"},    {45, L"Insrt"},   {46, L"Del"},    {160, L"LShift"},
    {161, L"RShift"}, {162, L"LCtrl"}, {163, L"RCtrl"},  {164, L"LAlt"},  {165, L"RAlt"},
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void skipSpaces(const char*& p)
{
    while (*p && isSpace(*p))
        ++p;
}

// One whole number as the scanf family's "%i" reads it (sign, 0x hex,
// 0 octal), clamped to the int range instead of overflowing.
bool scanInt(const char*& p, int& out)
{
    skipSpaces(p);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(p, &end, 0);
    if (end == p)
        return false;
    p = end;
    if (v > INT_MAX)
        out = INT_MAX;
    else if (v < INT_MIN)
        out = INT_MIN;
    else
        out = static_cast<int>(v);
    return true;
}

// A word, optional spaces and "=": the "%s =" of the file's patterns. The
// word stops at white space and is at most 49 characters long, so a longer
// word leaves its tail in front of the "=" and the line does not match.
bool scanKey(const char*& p, std::string& key)
{
    skipSpaces(p);
    const char* start = p;
    while (*p && !isSpace(*p) && static_cast<size_t>(p - start) < KEY_MAX)
        ++p;
    if (p == start)
        return false;
    key.assign(start, p);
    skipSpaces(p);
    if (*p != '=')
        return false;
    ++p;
    return true;
}

struct IntKey {
    const char* name;
    int GameConfig::*field;
};

const IntKey INT_KEYS[] = {
    {"fullscreen", &GameConfig::fullscreen},
    {"aa", &GameConfig::aa},
    {"vsync", &GameConfig::vsync},
    {"shaders", &GameConfig::shaders},
    {"gamma", &GameConfig::gamma},
    {"decals", &GameConfig::decals},
    {"hdt", &GameConfig::hdt},
    {"language", &GameConfig::language},
    {"violence", &GameConfig::violence},
    {"battledustLimit", &GameConfig::battledustLimit},
    {"battledust", &GameConfig::battledust},
    {"debugmode", &GameConfig::debug},
    {"playmusic", &GameConfig::playMusic},
    {"invertyaxis", &GameConfig::invertYAxis},
};

bool readResolution(GameConfig& config, const char* p)
{
    std::string key;
    if (!scanKey(p, key))
        return false;
    int w = 0;
    if (!scanInt(p, w))
        return false;
    config.width = w;
    if (*p == 'x') {
        ++p;
        int h = 0;
        if (scanInt(p, h))
            config.height = h;
    }
    std::cout << "Resolution : " << config.width << " x " << config.height << std::endl;
    return true;
}

// The setting's key when the line is "key = value"; `number` false when the
// value is not a whole number.
bool readSetting(GameConfig& config, const char* p, std::string& key, bool& number)
{
    int value = 0;
    number = false;
    if (!scanKey(p, key))
        return false;
    number = scanInt(p, value);
    if (!number)
        return false;

    for (const IntKey& k : INT_KEYS) {
        if (key == k.name) {
            config.*k.field = value;
            return true;
        }
    }
    if (key == "globalvolume") {
        config.globalVolume = static_cast<float>(value) * 0.1f;
        return true;
    }
    if (key == "mousespeed") {
        config.mousespeed = static_cast<float>(value) * 0.1f;
        return true;
    }
    for (int i = 0; i < AKC_COUNT; ++i) {
        if (key == ACTION_KEY_NAMES[i]) {
            config.keyCode[i] = value;
            return true;
        }
    }
    return false;
}

bool isSettingKey(const std::string& key)
{
    for (const IntKey& k : INT_KEYS)
        if (key == k.name)
            return true;
    for (const char* name : ACTION_KEY_NAMES)
        if (key == name)
            return true;
    return key == "globalvolume" || key == "mousespeed";
}

int tenths(float v);

// What the validation made of the value that the line gave `key`: "" when
// it was kept.
std::string refusal(const std::string& key, const GameConfig& read, const GameConfig& kept)
{
    auto refused = [&key](long long value, long long used) {
        return "key \"" + key + "\" : " + std::to_string(value) + " refused, " +
               std::to_string(used) + " used";
    };
    for (const IntKey& k : INT_KEYS)
        if (key == k.name)
            return read.*k.field == kept.*k.field ? std::string()
                                                  : refused(read.*k.field, kept.*k.field);
    if (key == "globalvolume" && read.globalVolume != kept.globalVolume)
        return refused(tenths(read.globalVolume), tenths(kept.globalVolume));
    if (key == "mousespeed" && read.mousespeed != kept.mousespeed)
        return refused(tenths(read.mousespeed), tenths(kept.mousespeed));
    return std::string();
}

int outside(int v, int lo, int hi, int replacement)
{
    return (v < lo || v > hi) ? replacement : v;
}

int clampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

void fillDefaultConfig(GameConfig& c)
{
    c.height = 768;
    c.width = 1024;
    c.fullscreen = 0;
    c.aa = 0;
    c.vsync = 0;
    c.debug = 0;
    c.shaders = 1;
    c.decals = 1;
    c.hdt = 1;
    c.gamma = 0;
    c.language = LN_NONE;
    c.violence = 1;
    c.battledust = 1;
    c.battledustLimit = 30;
    c.mousespeed = 1.0f;
    c.invertYAxis = 0;
    c.globalVolume = 1.0f;
    c.playMusic = 1;
    for (int i = 0; i < AKC_COUNT; ++i)
        c.keyCode[i] = DEFAULT_KEYS[i];
}

void validateConfig(GameConfig& c)
{
    c.fullscreen = outside(c.fullscreen, 0, 1, 0);
    if (c.aa != 0 && c.aa != 2 && c.aa != 4 && c.aa != 8)
        c.aa = 0;
    c.vsync = outside(c.vsync, 0, 1, 0);
    c.shaders = outside(c.shaders, 0, 1, 1);
    c.gamma = clampInt(c.gamma, 0, 5);
    c.decals = outside(c.decals, 0, 3, 1);
    c.hdt = outside(c.hdt, 0, 1, 1);
    if (c.language != LN_ENGLISH && c.language != LN_FRENCH)
        c.language = LN_NONE;
    c.violence = outside(c.violence, 0, 2, 1);
    c.battledust = outside(c.battledust, 0, 1, 1);
    c.battledustLimit = clampInt(c.battledustLimit, 0, 30);
    // Written as "not above zero" so that a NaN also falls back.
    if (!(c.mousespeed > 0.0f))
        c.mousespeed = 1.0f;
    if (!(c.globalVolume >= 0.0f))
        c.globalVolume = 0.0f;
    if (c.globalVolume > 1.0f)
        c.globalVolume = 1.0f;
    c.playMusic = outside(c.playMusic, 0, 1, 1);
    c.debug = 0;
}

bool readConfigLine(GameConfig& config, const std::string& line, std::string* refused)
{
    // Cut at the first NUL, as a C string read would.
    const char* text = line.c_str();
    std::string key;
    bool number = true;
    const bool known = std::strstr(text, "resolution") ? readResolution(config, text)
                                                       : readSetting(config, text, key, number);
    const GameConfig read = config;
    validateConfig(config);
    if (refused) {
        if (known)
            *refused = refusal(key, read, config);
        else if (!number && isSettingKey(key))
            *refused = "key \"" + key + "\" : not a whole number; the setting is kept";
        else
            refused->clear();
    }
    return known;
}

namespace {

// The tenths the reader turns back into `v` (it reads n as n * 0.1f): the
// nearest whole number of tenths, kept in the int range. Rounding, not
// truncating, since 0.3f * 10 may come out a hair under 3; and far from 0 a
// float has room for several readings, so the neighbours are tried too.
int tenths(float v)
{
    if (!(v == v))
        return 0;
    const double t = std::round(static_cast<double>(v) * 10.0);
    if (t >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (t <= static_cast<double>(INT_MIN))
        return INT_MIN;
    const int n = static_cast<int>(t);
    for (int d = 0; d <= 16; ++d)
        for (int sign : {1, -1}) {
            const long long m = static_cast<long long>(n) + sign * d;
            if (m >= INT_MIN && m <= INT_MAX &&
                static_cast<float>(m) * 0.1f == v)
                return static_cast<int>(m);
        }
    return n;
}

} // namespace

std::string formatConfig(const GameConfig& c)
{
    char buf[64];
    std::string out;
    auto line = [&](const char* key, int value) {
        std::snprintf(buf, sizeof buf, "%s = %i\n", key, value);
        out += buf;
    };

    out += "[VIDEO]\n";
    // "%i" reads "0x768" as one hexadecimal number; "00x768" reads as 0 and 768.
    std::snprintf(buf, sizeof buf, c.width == 0 ? "resolution = 0%ix%i\n" : "resolution = %ix%i\n",
                  c.width, c.height);
    out += buf;
    line("fullscreen", c.fullscreen);
    line("aa", c.aa);
    line("vsync", c.vsync);
    line("shaders", c.shaders);
    line("decals", c.decals);
    line("hdt", c.hdt);
    line("gamma", c.gamma);
    out += "\n[GAME]\n";
    line("language", c.language);
    line("violence", c.violence);
    line("battledust", c.battledust);
    line("battledustLimit", c.battledustLimit);
    out += "\n[INPUT]\n";
    line("mousespeed", tenths(c.mousespeed));
    line("invertyaxis", c.invertYAxis);
    for (int i = 0; i < AKC_COUNT; ++i)
        line(ACTION_KEY_NAMES[i], c.keyCode[i]);
    out += "\n[AUDIO]\n";
    line("globalvolume", tenths(c.globalVolume));
    std::snprintf(buf, sizeof buf, "playmusic = %i", c.playMusic);
    out += buf;
    return out;
}

const wchar_t* keyCodeName(int keycode)
{
    using namespace irr;
    // Compared unsigned: a negative code is no table entry either.
    const unsigned code = static_cast<unsigned>(keycode);
    if (code >= KEY_NAME_COUNT)
        return L"Other";
    if (code >= KEY_KEY_A && code <= KEY_KEY_Z)
        return LETTERS[code - KEY_KEY_A];
    if (code >= KEY_NUMPAD0 && code <= KEY_NUMPAD9)
        return NUMPAD[code - KEY_NUMPAD0];
    if (code >= KEY_F1 && code <= KEY_F12)
        return FKEYS[code - KEY_F1];
    for (const KeyName& k : NAMED_KEYS)
        if (k.code == code)
            return k.name;
    return L"Other";
}
