// A scripted player for the first minutes of a new game, through the real
// program loop: only engine input events are sent (keys, mouse buttons,
// cursor moves), the way a person at the keyboard would send them, and the
// next input is chosen from what the game shows. Each stage asserts that
// it was reached; the drawing tests hook in between the stages.
#pragma once

#include "support/harness.h"
#include "support/saved_slot.h"

#include <irrlicht.h>

#include <string>
#include <vector>

namespace testing_support {

// The points and the bank account of a new game, as a saved slot keeps them.
const int SLOT_SCORE = CAMPAIGN_SCORE;
const int SLOT_ACCOUNT = CAMPAIGN_ACCOUNT;

// A game saved on the first slot in `scene` at school step `story`, dressed
// in `outfit`, with the quests a running campaign holds and the points of a
// new game: what OpeningRun::loadTheFirstSlot then loads.
void writeFirstSlot(const char* scene, int story, int outfit);

class OpeningRun {
public:
    // `frameMs`: the game time of each frame the run makes.
    explicit OpeningRun(TestApp& app, unsigned frameMs = 20) : _app(app), _frameMs(frameMs) {}

    // The stages, in the order a player meets them. Each runs frames until
    // its goal is reached (a gtest failure otherwise).
    void splashToTitle();
    // The language box of the first start: LN_ENGLISH or LN_FRENCH.
    void chooseLanguage(int language);
    void newGameOnFirstSlot(); // ends once the house is entered and faded in
    void walkToTheTelevision();
    void watchTheTelevision(); // reads its dialog to the end
    void sitOnTheCouch();      // until the "intro" cut-scene is loaded
    void sitDownOnTheCouch();  // the action key on it, nothing read yet
    void watchTheLegend();     // until the legend asks for the next scene
    // The academy: the lesson read to its end (until the classroom plays),
    // the way to the school hall, the locker room's cut-scene and its
    // training kit, back through the school to the training hall, the
    // teacher's words, and the transfer bed until it sends him off.
    void sitTheLesson();
    void leaveTheClassroom();
    void crossTheSchoolToTheLockerRoom();
    void dressForTraining();
    void goToTheTrainingHall();
    void hearTheTeacher();
    void lieOnTheTransferBed();

    // The hub after the first course, from a saved game on the first slot:
    // the teacher's words, back to the school, the uniform, the centre's
    // tour, home's computer and save, the counters, the mission giver and
    // the way to the transporter hall.
    void loadTheFirstSlot(const char* scene);
    void hearTheTeacherAgain();
    void backToTheSchool();
    void changeIntoTheUniform();
    void takeTheCentresTour();
    void goHome();
    void switchOnTheComputer(); // ends with its menu open
    void saveAtHome();
    void backToTheCentre();
    // Talks to the counter whose middle is at `x` until its menu opens.
    void goToTheCounter(float x);
    // Through the office door to the mission giver, until his menu opens.
    void askTheMissionGiver();
    void leaveTheOffice();
    void goToTheTransporterHall();

    // Walks to (x, z) one axis after the other (x first unless `zFirst`);
    // an axis he stands on within a few units is left alone.
    void walkTo(float x, float z, bool zFirst = false);
    // Walks to (x, z) as walkTo does, then faces the direction (fx, fz) and
    // presses the action key.
    void useFrom(float x, float z, float fx, float fz, bool zFirst = false);
    // Once a terminal's conversation opens on its first page: on to the
    // question, the answer that begins with `text`, and the rest read.
    void answerTheTerminal(const wchar_t* text);
    // Points at a button and clicks it, as a hand does: the menus light a
    // button under the cursor in one frame and take the click in the next.
    void click(irr::core::position2di at);

    // One frame of `ms` of game time, recording the scene ids and texts.
    void frame() { frame(_frameMs); }
    void frame(unsigned ms);
    void frames(int n);

    // Scene ids in the order the scene handler took them, each once per visit.
    const std::vector<std::string>& sceneIds() const { return _sceneIds; }
    // The texts that were visible while the stages ran, each once, in the
    // order they first showed (the message box and the cut-scene texts).
    const std::vector<std::wstring>& shownTexts() const { return _texts; }
    // Game time of the house visit when each hint first showed (-1: never).
    float movementHintAt() const { return _movementHintAt; }
    float actionHintAt() const { return _actionHintAt; }
    // Whether the hero was the restricted character in every house frame.
    bool restrictedInTheHouse() const { return _restrictedThroughout && _houseFrames > 0; }

    unsigned frameMs() const { return _frameMs; }

    // The visible static text whose text begins with `prefix`, or null.
    irr::gui::IGUIElement* visibleText(const wchar_t* prefix) const;

    // The player's hands: a configured action's key or button, a click
    // where the cursor is moved first, and a walk with one move key held
    // until `reached` holds (at most `maxMs`), for the runs of later levels.
    void key(int action, bool down);
    irr::core::vector3df hero() const;
    template <typename Reached> void walk(int action, Reached reached, unsigned maxMs);
    // Holds one move key for `ms` of game time.
    void hold(int action, unsigned ms);
    // The move key that walks him along the world direction (x, z) under
    // the camera as it stands.
    int keyToward(float x, float z) const;
    template <typename Reached> void walkToward(float x, float z, Reached reached, unsigned maxMs)
    {
        walk(keyToward(x, z), reached, maxMs);
    }
    // Frames until the scene handler holds `id` and its arrival is over.
    void arriveIn(const char* id, int maxFrames = 3000);
    // Presses the action key once.
    void act();
    // Next through an open dialog until it closes.
    void readToTheEnd();
    // Clicks the dialog's answer that begins with `text`.
    void answer(const wchar_t* text);

private:
    void leftButton(bool down);
    void recordTexts(irr::gui::IGUIElement* e);

    TestApp& _app;
    unsigned _frameMs;
    bool _french = false;
    std::vector<std::string> _sceneIds;
    std::vector<std::wstring> _texts;
    float _houseTime = 0;
    int _houseFrames = 0;
    bool _restrictedThroughout = true;
    float _movementHintAt = -1;
    float _actionHintAt = -1;
};

template <typename Reached>
void OpeningRun::walk(int action, Reached reached, unsigned maxMs)
{
    key(action, true);
    unsigned walked = 0;
    while (!reached(hero()) && walked < maxMs) {
        frame();
        walked += _frameMs;
    }
    key(action, false);
    frames(3);
    EXPECT_TRUE(reached(hero())) << "the hero stopped at " << hero().X << ", " << hero().Z;
}

} // namespace testing_support
