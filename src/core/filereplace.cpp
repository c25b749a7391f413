/*
 * A failed write, close or rename falls through to one exit that removes the temporary file and
 * reports the saved errno.
 */
#include "core/filereplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string replaceFile(const std::string& path, const void* bytes, std::size_t size)
{
    const std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file)
        return temp + " cannot be created (" + std::strerror(errno) + ")";

    std::string fault;
    const bool whole = std::fwrite(bytes, 1, size, file) == size;
    int error = errno;
    // fclose stands first so that it runs even after a short write; it flushes, so a full disk may
    // show only here.
    if (std::fclose(file) != 0 || !whole) {
        error = whole ? errno : error;
        fault = temp + " cannot be written whole";
    } else if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        fault = temp + " cannot take its place";
    }
    if (fault.empty())
        return "";
    std::remove(temp.c_str());
    return fault + " (" + std::strerror(error) + ")";
}
