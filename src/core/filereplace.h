// Replacing a file the player keeps (a save, the settings) so that a full
// disk, a read-only folder or a crash never leaves it half written.
#pragma once

#include <cstddef>
#include <string>

// Writes the bytes to "<path>.tmp" and moves that over `path` once whole.
// Returns "" on success; otherwise what failed and why, and the file at
// `path` is as it was and no temporary file of ours is left behind.
std::string replaceFile(const std::string& path, const void* bytes, std::size_t size);
