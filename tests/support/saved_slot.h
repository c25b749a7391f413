// A saved game written for the end-to-end runs to load from the main menu.
#pragma once

#include <functional>

struct SavedGame;

namespace testing_support {

// The points and the bank account the written slot holds.
const int SLOT_SCORE = 5000;
const int SLOT_ACCOUNT = 10000;

// Writes "save0": a game in `scene` at school step `story`, in `outfit`,
// with the quests a running campaign holds, 100 hit points, two lives and
// the slot's points; `edit` may change the record before it is written.
void writeFirstSlot(const char* scene, int story, int outfit,
                    const std::function<void(SavedGame&)>& edit = {});

} // namespace testing_support
