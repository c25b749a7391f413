#include "support/saved_slot.h"

#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/savedgame.h"
#include "core/savesystem.h"
#include "support/harness.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

void writeFirstSlot(const char* scene, int story, int outfit,
                    const std::function<void(SavedGame&)>& edit)
{
    auto record = std::make_unique<SavedGame>();
    record->sceneId = scene;
    record->hp = 100;
    record->lives = 2;
    record->score = SLOT_SCORE;
    record->account = SLOT_ACCOUNT;
    record->outfit = SaveSystem::getStringFromOutfitId(outfit);
    for (Quest& q : record->quest)
        q.id = -1;
    ProgressManager campaign(nullptr);
    int n = 0;
    for (const std::unique_ptr<Quest>& q : *campaign.getQuestVector())
        record->quest[n++] = *q;
    record->quest[0].status = story;
    if (edit)
        edit(*record);
    const std::vector<unsigned char> bytes = encodeSavedGame(*record);
    writeFile("save0", std::string(bytes.begin(), bytes.end()));
}

} // namespace testing_support
