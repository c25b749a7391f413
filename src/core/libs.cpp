#include "core/libs.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// A game folder the player cannot write to has no log; he is told where he
// can see it, and the game goes on.
FILE* openLog()
{
    FILE* file = std::fopen("log", "w+");
    if (!file)
        std::fprintf(stderr, "ERROR : log : cannot be written (%s); the log goes to standard output only.\n",
                     std::strerror(errno));
    return file;
}

} // namespace

void log(const char* logline, bool error, bool close)
{
    static FILE* file = openLog();
    static bool closed = false;

    if (closed)
        return;

    const char* prefix = error ? "ERROR : " : "";
    if (file)
        std::fprintf(file, "%s%s\n", prefix, logline);
    std::printf("%s%s\n", prefix, logline);
    std::fflush(stdout);

    if (close) {
        if (file)
            std::fclose(file);
        file = nullptr;
        closed = true;
    }
}

int random(int min, int max)
{
    static bool seed = true;
    if (seed) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        seed = false;
    }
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
