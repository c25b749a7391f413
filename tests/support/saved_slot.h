// Saved games on the first slot for the runs that start from a load: the
// record of a running campaign at a scene, which a test may change before
// writing it.
#pragma once

#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/savedgame.h"
#include "core/savesystem.h"
#include "support/saved_record.h"

#include <memory>

namespace testing_support {

// The points and the account of a new game.
const int CAMPAIGN_SCORE = 5000;
const int CAMPAIGN_ACCOUNT = 10000;

// A game saved in `scene` at school step `story`, in `outfit`, with the
// quests a running campaign holds and the points of a new game.
inline std::unique_ptr<SavedGame> campaignRecord(const char* scene, int story, int outfit)
{
    auto record = std::make_unique<SavedGame>();
    record->sceneId = scene;
    record->hp = 100;
    record->lives = 2;
    record->score = CAMPAIGN_SCORE;
    record->account = CAMPAIGN_ACCOUNT;
    record->outfit = SaveSystem::getStringFromOutfitId(outfit);
    for (Quest& q : record->quest)
        q.id = -1;
    ProgressManager campaign(nullptr);
    int n = 0;
    for (const std::unique_ptr<Quest>& q : *campaign.getQuestVector())
        record->quest[n++] = *q;
    record->quest[0].status = story;
    return record;
}

// The record as the first slot's file.
inline void writeFirstSlot(const SavedGame& record)
{
    writeRecord("save0", record);
}

} // namespace testing_support
