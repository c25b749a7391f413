#include "core/libs.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The log that log() writes to. log() is called from every layer, none of
// which holds the application object, so the live log makes itself known
// here for its lifetime; a LogFile is the only writer of this pointer.
LogFile* liveLog = nullptr;

} // namespace

LogFile::LogFile() : _file(nullptr), _opened(false), _closed(false), _previous(liveLog)
{
    liveLog = this;
}

LogFile::~LogFile()
{
    if (_file)
        std::fclose(_file);
    // Logs usually end in the reverse order of their making; one that ends
    // out of turn is unlinked from the logs made after it.
    if (liveLog == this) {
        liveLog = _previous;
        return;
    }
    for (LogFile* l = liveLog; l; l = l->_previous) {
        if (l->_previous == this) {
            l->_previous = _previous;
            return;
        }
    }
}

void LogFile::open()
{
    if (_opened)
        return;
    _opened = true;
    // A game folder the player cannot write to has no log; he is told where
    // he can see it, and the game goes on.
    _file = std::fopen("log", "w+");
    if (!_file)
        std::fprintf(stderr,
                     "ERROR : log : cannot be written (%s); the log goes to standard output only.\n",
                     std::strerror(errno));
}

void LogFile::write(const char* line, bool error, bool close)
{
    if (_closed)
        return;
    open();

    const char* prefix = error ? "ERROR : " : "";
    if (_file) {
        std::fprintf(_file, "%s%s\n", prefix, line);
        std::fflush(_file);
    }
    std::printf("%s%s\n", prefix, line);
    std::fflush(stdout);

    if (close) {
        if (_file)
            std::fclose(_file);
        _file = nullptr;
        _closed = true;
    }
}

void log(const char* logline, bool error, bool close)
{
    if (liveLog) {
        liveLog->write(logline, error, close);
        return;
    }
    std::printf("%s%s\n", error ? "ERROR : " : "", logline);
    std::fflush(stdout);
}

void seedRandom(unsigned seed)
{
    std::srand(seed);
}

int random(int min, int max)
{
    // glibc's rand() yields 31 bits; the game's arithmetic is built on 15.
    const int64_t r = std::rand() & 0x7FFF;
    const int64_t span = static_cast<int64_t>(max) - min + 1;
    return static_cast<int>(min + (r * span) / 32768);
}

std::string narrow(const wchar_t* text)
{
    std::string out;
    if (!text)
        return out;
    for (; *text; ++text)
        out += *text >= 0 && *text < 256 ? static_cast<char>(*text) : '?';
    return out;
}
