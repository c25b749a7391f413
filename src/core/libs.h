// Helpers every source file shares: the log file and the random numbers.
#pragma once

#include <irrlicht.h>

#include <cstdio>
#include <string>

// The run's log file. The application object owns one: it opens it at
// start-up or at its first line, whichever comes first (emptying what an
// older run left), every line reaches the disk as it is written, and the
// empty closing line or the end of the object closes it. While one lives,
// the free log() below writes to it; the last one made is the one written
// to.
class LogFile {
public:
    LogFile();
    ~LogFile();

    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens (empties) the file "log" in the working directory, once.
    void open();
    // The line to the file and to standard output, with the "ERROR : "
    // prefix when `error`; `close` closes the file after the line. A closed
    // log takes no more lines.
    void write(const char* line, bool error, bool close);

private:
    FILE* _file;
    bool _opened;
    bool _closed;
    LogFile* _previous; // the log that was live before this one
};

// Writes one line to the live application's log (see LogFile::write);
// without an application, to standard output only.
void log(const char* logline, bool error = false, bool close = false);
inline void log(const std::string& logline, bool error = false, bool close = false)
{
    log(logline.c_str(), error, close);
}

// A whole number from min to max inclusive, every value equally likely
// (15 bits of resolution). The caller passes min <= max. The application
// object seeds the generator from the clock when it is made.
int random(int min, int max);
// Starts the numbers random() gives over; the application does it at each
// start-up.
void seedRandom(unsigned seed);

// Wide text (as the engine draws it) to Latin-1; characters beyond it
// become '?'.
std::string narrow(const wchar_t* text);
