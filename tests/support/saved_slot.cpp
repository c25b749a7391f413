/*
 * Overlays a sound record with a new campaign's quests and the caller's values, then writes it to
 * save0.
 */
#include "support/saved_slot.h"

#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/savedgame.h"
#include "core/savesystem.h"
#include "support/saved_record.h"

#include <memory>

namespace testing_support {

void writeFirstSlot(const char* scene, int story, int outfit,
                    const std::function<void(SavedGame&)>& edit)
{
    std::unique_ptr<SavedGame> record = soundRecord(scene);
    record->lives = 2;
    record->score = SLOT_SCORE;
    record->account = SLOT_ACCOUNT;
    record->outfit = SaveSystem::getStringFromOutfitId(outfit);
    ProgressManager campaign(nullptr);
    int n = 0;
    // Quests fill the list from index 0; later entries stay as soundRecord left them.
    for (const std::unique_ptr<Quest>& q : *campaign.getQuestVector())
        record->quest[n++] = *q;
    record->quest[0].status = story;
    // Runs last, so the caller can override anything set above; an empty function is skipped.
    if (edit)
        edit(*record);
    writeRecord("save0", *record);
}

} // namespace testing_support
