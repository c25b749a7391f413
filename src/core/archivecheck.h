// Checks of a zip archive's directory before the engine mounts it. The
// engine walks the entries from the front and keeps whatever it finds, so an
// archive cut short mounts without a word and the game plays on without the
// files of its tail; the directory at the end tells the whole story.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ArchiveVerdict {
    enum Status { GOOD, MISSING, BAD };
    Status status = GOOD;
    std::string reason; // what is wrong, for the log line
};

// Where the central directory lies, from the end-of-directory record.
struct ZipDirectoryPlace {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t entries = 0;
};

// The end record looked for in the last bytes of a file of fileSize bytes
// (tail holds the file's last n bytes). Empty on success.
std::string findZipDirectory(const unsigned char* tail, std::size_t n, std::uint64_t fileSize,
                             ZipDirectoryPlace& place);

// The central directory's entries: well formed, as many as announced, and
// every entry's data before the directory. Empty on success.
std::string checkZipDirectory(const unsigned char* dir, std::size_t n,
                              const ZipDirectoryPlace& place);

// Both checks on a file on disk; MISSING when it cannot be opened.
ArchiveVerdict checkArchiveFile(const std::string& path);
