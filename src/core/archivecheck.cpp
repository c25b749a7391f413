/*
 * Tests whether a zip file is complete without unpacking it. checkArchiveFile() reads the end of
 * the file, findZipDirectory() finds the end record there and from it the place of the directory,
 * and checkZipDirectory() then walks the entries and tests that each file's data fits in front of
 * the directory. The two helpers work on bytes in memory and answer with a reason, or with an
 * empty string when they find no problem; the order matters, as each needs what the one before has
 * found.
 */
#include "core/archivecheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const std::size_t END_RECORD = 22;          // without its comment
const std::size_t MAX_COMMENT = 0xFFFF;
const std::size_t DIR_ENTRY = 46;           // without name, extra and comment
const std::size_t LOCAL_HEADER = 30;

// Zip numbers are stored lowest byte first. Putting them together byte by byte works on any
// processor and at any address: 0x34 0x12 gives 0x1234.
std::uint32_t u16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t u32(const unsigned char* p)
{
    // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool isSignature(const unsigned char* p, unsigned char a, unsigned char b)
{
    // Reads four bytes, so the caller must know they are there: both callers test for a whole
    // record or entry first.
    return p[0] == 'P' && p[1] == 'K' && p[2] == a && p[3] == b;
}

} // namespace

std::string findZipDirectory(const unsigned char* tail, std::size_t n, std::uint64_t fileSize,
                             ZipDirectoryPlace& place)
{
    // The second test keeps the subtraction for recordAt from going below zero.
    if (n < END_RECORD || n > fileSize)
        return "too short for a zip archive";
    // The record sits at the very end unless a comment follows it; the
    // last one found whose comment reaches exactly the end is the record.
    for (std::size_t at = n - END_RECORD + 1; at-- > 0;) {
        // The first place tried is n - 22, the last is 0. The index is tested before it is
        // lowered, so the unsigned value does not wrap inside the loop.
        const unsigned char* p = tail + at;
        if (!isSignature(p, 5, 6))
            continue;
        // Guards against the four signature bytes turning up by chance. With no comment the record
        // must start at n - 22, with one of 10 bytes at n - 32.
        if (at + END_RECORD + u16(p + 20) != n)
            continue;
        // From a place in the tail to a place in the file: with 100000 bytes, a tail of 65557 and
        // no comment, at is 65535 and the record starts at 99978.
        const std::uint64_t recordAt = fileSize - (n - at);
        place.entries = u16(p + 10);
        place.size = u32(p + 12);
        place.offset = u32(p + 16);
        // The disk numbers must be 0 and the entries on this disk must equal the total. The place
        // is already filled in by now, so it counts only when the answer is empty.
        if (u16(p + 4) != 0 || u16(p + 6) != 0 || u16(p + 8) != place.entries)
            return "split archives are not read";
        if (place.offset + place.size > recordAt)
            return "the directory lies outside the file";
        return "";
    }
    return "no zip directory at the end (cut short or not a zip archive)";
}

std::string checkZipDirectory(const unsigned char* dir, std::size_t n,
                              const ZipDirectoryPlace& place)
{
    // Also lets an empty archive through: with size 0 and no entries the loop does not run.
    if (n != place.size)
        return "the directory cannot be read";
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < place.entries; ++i) {
        // at never passes n, since an entry that would go beyond the end is refused below; so n -
        // at does not wrap.
        if (n - at < DIR_ENTRY || !isSignature(dir + at, 1, 2))
            return "directory entry " + std::to_string(i) + " is damaged";
        const unsigned char* e = dir + at;
        // Held in 64 bits so that the sums below cannot overflow, even with the largest 32-bit
        // values.
        const std::uint64_t packed = u32(e + 20);
        const std::uint64_t nameLength = u16(e + 28);
        const std::uint64_t rest = nameLength + u16(e + 30) + u16(e + 32);
        const std::uint64_t local = u32(e + 42);
        if (rest > n - at - DIR_ENTRY)
            return "directory entry " + std::to_string(i) + " runs past the directory";
        const std::string name(reinterpret_cast<const char*>(e + DIR_ENTRY), nameLength);
        // The local header's own extra field may differ; its name does not.
        if (local + LOCAL_HEADER + nameLength + packed > place.offset)
            return "\"" + name + "\" lies outside the file";
        // Name, extra field and comment vary in length: an entry with a name of 8 and nothing else
        // moves at on by 54.
        at += DIR_ENTRY + rest;
    }
    return "";
}

ArchiveVerdict checkArchiveFile(const std::string& path)
{
    ArchiveVerdict verdict;
    // Cleared first, so that an old ENOENT cannot make another failure look like a missing file.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // Only a file that is not there is missing; one that may not be
        // read (or is a folder) is there but unreadable.
        const int why = errno;
        verdict.status = why == ENOENT ? ArchiveVerdict::MISSING : ArchiveVerdict::BAD;
        if (why != ENOENT)
            verdict.reason = std::strerror(why);
        return verdict;
    }
    // Only fills in the verdict; closing the file stays with the code around it.
    auto fail = [&](const std::string& why) {
        verdict.status = ArchiveVerdict::BAD;
        verdict.reason = why;
    };
    // Stays -1 when the seek fails, and ftell() gives -1 on failure too, so one test covers both.
    long end = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        end = std::ftell(file);
    if (end < 0) {
        std::fclose(file);
        fail("its size cannot be read");
        return verdict;
    }
    const std::uint64_t size = static_cast<std::uint64_t>(end);
    // The longest tail that can hold the record and its comment is 22 + 65535 = 65557 bytes; a
    // shorter file is read whole. For an empty file n is 0, and findZipDirectory() calls it too
    // short.
    const std::size_t n =
        static_cast<std::size_t>(size < END_RECORD + MAX_COMMENT ? size : END_RECORD + MAX_COMMENT);
    std::vector<unsigned char> tail(n);
    ZipDirectoryPlace place;
    std::string problem;
    if (std::fseek(file, static_cast<long>(size - n), SEEK_SET) != 0 ||
        std::fread(tail.data(), 1, n, file) != n)
        problem = "it cannot be read";
    else
        problem = findZipDirectory(tail.data(), n, size, place);
    if (problem.empty()) {
        // The size comes from the file itself, so memory is taken only after findZipDirectory()
        // has held it against the record's place.
        std::vector<unsigned char> dir(static_cast<std::size_t>(place.size));
        if (std::fseek(file, static_cast<long>(place.offset), SEEK_SET) != 0 ||
            std::fread(dir.data(), 1, dir.size(), file) != dir.size())
            problem = "its directory cannot be read";
        else
            problem = checkZipDirectory(dir.data(), dir.size(), place);
    }
    std::fclose(file);
    if (!problem.empty())
        fail(problem);
    return verdict;
}
