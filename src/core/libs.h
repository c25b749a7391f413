// Helpers every source file shares: the log file and the random numbers.
#pragma once

#include <irrlicht.h>

#include <string>

// Writes one line to the file "log" and to standard output. With `error` the
// line gets the "ERROR : " prefix; with `close` the file is closed after the
// line and every later call does nothing.
void log(const char* logline, bool error = false, bool close = false);
inline void log(const std::string& logline, bool error = false, bool close = false)
{
    log(logline.c_str(), error, close);
}

// A whole number from min to max inclusive, every value equally likely
// (15 bits of resolution). The caller passes min <= max.
int random(int min, int max);
// Starts the numbers random() gives over; the application does it at each
// start-up.
void seedRandom(unsigned seed);

// Wide text (as the engine draws it) to Latin-1; characters beyond it
// become '?'.
std::string narrow(const wchar_t* text);
