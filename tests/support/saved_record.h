// Save files for tests: a sound record to start from, and its bytes.
#pragma once

#include "core/savedgame.h"

#include <memory>
#include <string>

namespace testing_support {

// A record as the game writes one at the start of a game in `sceneId`:
// every list empty ("null" names, -1 ids), the hero alive with 100 hit
// points, three lives, no weapon and no outfit of his own.
std::unique_ptr<SavedGame> soundRecord(const char* sceneId);
std::string recordBytes(const SavedGame& record);
// Writes the record to `path`.
void writeRecord(const std::string& path, const SavedGame& record);
// A record's bytes with another scene id in their first field.
std::string withSceneId(std::string bytes, const char* sceneId);
// A whole record's size of bytes drawn from `seed`.
std::string randomRecordBytes(unsigned seed);

} // namespace testing_support
