// The fifth training's hall and right wing from the game's own entity
// files: every name the training rules look up is there, and the rules do
// what they say with them: the live plates hurt a hero standing on them
// once every 100 ms with their crackle (not in the insectoid outfit), a
// switch opens the door north and puts both out, the run ends beyond it;
// in the right wing the key opens the closet and wakes its soldier.
#include "training_fixture.h"

#include "objects/object_door.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"

namespace {

const int EARTHQUAKE = 9004;

} // namespace

class FifthTraining : public TrainingTest {
protected:
    void start(const char* level)
    {
        pmgr->getQuest(QUEST_CAMPAIGN, false)->status = EARTHQUAKE;
        enter("arc_intro");
        enter(level);
        step();
    }

    object::Door* door() { return dynamic_cast<object::Door*>(map->object("door0", true)); }
};

TEST_F(FifthTraining, EveryNameTheRulesLookUpIsInItsMap)
{
    struct Case {
        const char* map;
        std::vector<const char*> names;
        const char* exitTo;
    } cases[] = {
        {"tra_m4_center",
         {"pain0", "hitSound", "trigger0", "trigger1", "door0", "endOfMission"},
         "tra_m4_right"},
        {"tra_m4_right", {"key_a", "door0", "soldier0"}, "tra_m4_center"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        start(c.map);
        for (const char* name : c.names)
            EXPECT_NE(map->object(name, true), nullptr) << name;
        ASSERT_NE(door(), nullptr) << "door0 is a door";
        EXPECT_FALSE(door()->getPlayerCanTrigger()) << "only its rule opens it";
        bool exit = false;
        for (Object* o : *map->getObject())
            if (auto* t = dynamic_cast<object::TransferDoor*>(o))
                exit = exit || std::string(t->getSceneId()) == c.exitTo;
        EXPECT_TRUE(exit) << "its way to " << c.exitTo;
    }
    start("tra_m4_center");
    EXPECT_NE(dynamic_cast<object::SoundEmitter*>(map->object("hitSound", true)), nullptr);
    start("tra_m4_right");
    EXPECT_FALSE(map->object("soldier0", true)->getActive()) << "the soldier waits";
}

TEST_F(FifthTraining, TheLivePlatesHurtOnceEvery100msWithTheirCrackleButNotAnInsectoid)
{
    start("tra_m4_center");
    Object* plates = map->object("pain0", true);
    ASSERT_NE(plates, nullptr);
    // On the plates, the zone fires by itself.
    placeHero(0, 0);
    player->getNode()->updateAbsolutePosition();
    plates->draw();
    ASSERT_TRUE(plates->getTrigger());
    auto* crackle = dynamic_cast<object::SoundEmitter*>(map->object("hitSound", true));
    const int hp = player->getHp();
    for (int i = 0; i < 10; ++i)
        step(55);
    EXPECT_EQ(hp - player->getHp(), 5) << "550 ms: a hit point each time 100 ms are past";
    EXPECT_TRUE(crackle->getPlay());

    inv->setOutfit(OF_INSECTOID);
    const int shielded = player->getHp();
    for (int i = 0; i < 10; ++i)
        step(55);
    EXPECT_EQ(player->getHp(), shielded);
    EXPECT_FALSE(crackle->getPlay());
}

TEST_F(FifthTraining, ASwitchOpensTheDoorNorthAndPutsBothOutAndTheRunEndsBeyond)
{
    for (const char* button : {"trigger0", "trigger1"}) {
        SCOPED_TRACE(button);
        start("tra_m4_center");
        map->object(button, true)->trigger();
        step();
        EXPECT_FALSE(map->object("trigger0", true)->getActive());
        EXPECT_FALSE(map->object("trigger1", true)->getActive());
        // The door takes the order in its own frame.
        door()->draw();
        EXPECT_NE(door()->getStatus(), object::DS_CLOSED);
    }
    map->object("endOfMission", true)->trigger();
    step();
    EXPECT_TRUE(headingFor("arc_training", "fromTB1"));
}

TEST_F(FifthTraining, TakingTheKeyOpensTheClosetAndWakesItsSoldier)
{
    start("tra_m4_right");
    Object* soldier = map->object("soldier0", true);
    step();
    EXPECT_FALSE(soldier->getActive());
    map->object("key_a", true)->trigger();
    step();
    EXPECT_TRUE(soldier->getActive());
    door()->draw();
    EXPECT_NE(door()->getStatus(), object::DS_CLOSED);
}
