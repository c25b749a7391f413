// One quest record of the campaign: the hub's story step, the campaign
// record, a mission, a training course with its high-score table, or a side
// quest opened by a dialog or a level script.
#pragma once

#include <array>
#include <cstddef>
#include <string>

// Quest ids with a fixed meaning.
const int QUEST_STORY = 0;      // the hub's story step
const int QUEST_CAMPAIGN = 1;   // selected mission or training, campaign level
// Training courses are quests 9000 to 9039, by index in the training terminal.
const int QUEST_TRAINING_FIRST = 9000;
const int QUEST_TRAINING_COUNT = 40;

inline bool isTrainingQuest(int id)
{
    return id >= QUEST_TRAINING_FIRST && id < QUEST_TRAINING_FIRST + QUEST_TRAINING_COUNT;
}

// The first map of the training course at `index` (0 for quest 9000), where
// the training hall's transfer bed sends a chosen run.
inline std::string trainingFirstMap(int index)
{
    return "tra_m" + std::to_string(index) + "_0";
}

// The campaign record's var[2]: the training hall's flow (nothing pending,
// a chosen training waiting on the transfer bed), then the result of the
// last run.
const int TRAINING_NONE = 0;
const int TRAINING_WAITING = 1;
const int TRAINING_DONE = 2;
const int TRAINING_HIGHSCORE = 3;
const int TRAINING_FAILED = 4;

struct Quest {
    // The save record keeps 50 and 400 wide units with their terminator.
    static constexpr std::size_t NAME_LENGTH = 49;
    static constexpr std::size_t OBJECTIVE_LENGTH = 399;
    static constexpr int VAR_COUNT = 8;
    static constexpr int HIGHSCORE_PLACES = 5;

    std::wstring name;
    std::wstring objective;
    int id = 0;
    int status = 0;
    int level = 0;
    std::array<int, VAR_COUNT> var{};
    bool end = false;
    int reward = 0;
    int rewardLevel = 0;
    // Three initials and a terminator per table place (trainings only).
    char highscoreName[HIGHSCORE_PLACES][4] = {};

    void setName(const std::wstring& text) { name = text.substr(0, NAME_LENGTH); }
    void setObjective(const std::wstring& text) { objective = text.substr(0, OBJECTIVE_LENGTH); }

    // Copies at most three initials into a place; other places are refused.
    void setHighscoreName(int place, const char* initials)
    {
        if (place < 0 || place >= HIGHSCORE_PLACES)
            return;
        std::size_t n = 0;
        for (; initials && n < 3 && initials[n]; ++n)
            highscoreName[place][n] = initials[n];
        for (; n < 4; ++n)
            highscoreName[place][n] = '\0';
    }
};
