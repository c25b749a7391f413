// The training receptionist's screen (slot 9, "training"): one training at
// a time with its kind, rules, difficulty, runs and top five; "SELECT"
// makes it the current mission, and the hall's transfer bed leads there.
#pragma once

#include "menus/menu.h"

struct Quest;

enum TRAININGMENU_ID { TMI_VALID_B = 101, TMI_PREVIOUS_B, TMI_NEXT_B, TMI_QMENU_B, TMI_COUNT };

class TrainingMenu : public Menu {
public:
    explicit TrainingMenu(Zarvel* zarvel);
    ~TrainingMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;

private:
    void drawRules(int kind);
    void drawHighScores(const Quest& q);
    void drawDetails(const Quest& q);
    // Makes the shown training the current one.
    void choose(Quest* campaign) const;

    bool _load;
    int _mission;
};
