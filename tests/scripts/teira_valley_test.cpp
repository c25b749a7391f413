// Teira's valley blocks on the realm's own maps: the farmer's bounty, the
// den's rewards and the snowman at the river, the cavern's tree, the
// corrupted plain's flakes, the looters' camp's dust, haze, WP-Gun and the
// girl's cell.
#include "teira_fixture.h"

#include "core/gameconfig.h"
#include "creatures/object_iargn.h"
#include "objects/object_pickup.h"
#include "objects/object_pickup_weapon.h"
#include "objects/object_soundemitter.h"
#include "support/named_object.h"

#include <AL/al.h>

#include <functional>

using namespace irr;
using testing_support::NamedObject;

namespace {
// Only a name to specialise PlayerTestAccess with. As it lives in the unnamed namespace, the
// specialisation belongs to this source file alone and cannot clash with one made elsewhere.
struct ValleyTag;
}

// A specialisation cannot be written inside the unnamed namespace when its template is declared
// outside, so that namespace is closed before it and opened again after.
template <>
struct PlayerTestAccess<ValleyTag> {
    static int dustLevelToSet(const Player& p) { return p._dustLevelToSet; }
};

namespace {

// The tests preset quests before enter() where the map's set-up depends on them, act on the map's
// own objects by name, and play frames so that the script can answer. Objects are looked up by
// name in the current map, so a pointer from before an enter() is not to be used after it.
class TeiraValley : public TeiraTest {
protected:
    NamedObject* add(const char* name)
    {
        auto* thing = new NamedObject(&app.zarvel(), name);
        map()->getObject()->push_back(thing);
        return thing;
    }
    // Null both for a missing object and for one of another type, so the tests assert on it before
    // they use it.
    object::PickUp* pickup(const char* name)
    {
        return dynamic_cast<object::PickUp*>(object(name));
    }
    // The text of the HUD's message box while it shows one beginning with
    // `prefix`, else empty.
    std::wstring message(const wchar_t* prefix)
    {
        // The lambda calls itself for each child, which it can do only through a named
        // std::function. It searches depth first: a child's own text comes before the texts below
        // it.
        std::function<std::wstring(gui::IGUIElement*)> search =
            [&](gui::IGUIElement* e) -> std::wstring {
            for (gui::IGUIElement* child : e->getChildren()) {
                const std::wstring text = child->getText();
                // rfind from position 0 can match only at the very start, so this tests the prefix
                // without searching the rest of the text.
                if (child->isVisible() && text.rfind(prefix, 0) == 0)
                    return text;
                // A hidden child's text is passed over, but its own children are still searched.
                const std::wstring inner = search(child);
                if (!inner.empty())
                    return inner;
            }
            return L"";
        };
        return search(app->getDevice()->getGUIEnvironment()->getRootGUIElement());
    }
    bool playing(const char* emitter)
    {
        auto* sound = dynamic_cast<object::SoundEmitter*>(object(emitter));
        if (!sound || !sound->getSound())
            return false;
        return sound->getSound()->getState() == AL_PLAYING;
    }
};

} // namespace

// Three kills counted in var[0] pay 3 x 500 = 1500 points. The payment sets the count back to 0
// and the status to 1, so reading the same page again pays nothing.
TEST_F(TeiraValley, TheFarmerPaysForEachParasiteOncePerKill)
{
    quest(101)->status = 2;
    quest(101)->var[0] = 3;
    enter("tei_higriver");
    // Taken after the arrival, so that only the farmer's payment lies between the two scores.
    const int score = game->getProgressManager()->getScore();
    read("tei_farmer_bl", 0);
    frames(1);
    EXPECT_EQ(game->getProgressManager()->getScore(), score + 1500);
    EXPECT_EQ(message(L"Obtained"), L"Obtained : 1500 pts.");
    EXPECT_EQ(quest(101)->var[0], 0);
    EXPECT_EQ(quest(101)->status, 1);
    read("tei_farmer_bl", 0);
    frames(1);
    EXPECT_EQ(game->getProgressManager()->getScore(), score + 1500) << "no new kill";
}

// Stops one short of the condition: with four dead the rewards exist but are inactive and hidden,
// and the fifth death turns on all three.
TEST_F(TeiraValley, TheDensRewardsShowOnceAllFiveIargnsAreDead)
{
    enter("tei_higriver");
    // The den's five iargns of the map.
    std::vector<Object*> iargns;
    for (int i = 0; i < 5; ++i) {
        iargns.push_back(object(("iargn" + std::to_string(i)).c_str()));
        ASSERT_NE(dynamic_cast<object::Iargn*>(iargns.back()), nullptr) << i;
    }
    const char* rewards[] = {"tei_higriver_points0_bl", "tei_higriver_1up0_bl",
                             "tei_higriver_1up1_bl"};
    for (int i = 0; i < 4; ++i)
        iargns[i]->kill();
    frames(1);
    for (const char* r : rewards) {
        ASSERT_NE(pickup(r), nullptr) << r;
        EXPECT_FALSE(pickup(r)->getActive()) << r;
        EXPECT_FALSE(pickup(r)->getNode()->isVisible()) << r;
    }
    iargns[4]->kill();
    frames(1);
    for (const char* r : rewards) {
        EXPECT_TRUE(pickup(r)->getActive()) << r;
        EXPECT_TRUE(pickup(r)->getNode()->isVisible()) << r;
    }
    // A reward taken is never shown again.
    pickup(rewards[0])->kill();
    // All five iargns are still dead, so the condition for showing the rewards still holds. The
    // script has to notice that this one is gone and leave it hidden.
    pickup(rewards[0])->getNode()->setVisible(false);
    frames(2);
    EXPECT_FALSE(pickup(rewards[0])->getNode()->isVisible());
}

// Page 5 both gives the costume and puts it on, then asks for the same map again with another
// target. The snowman is gone only after that reload.
TEST_F(TeiraValley, TheSnowmansCostumeBecomesTheHerosAndTheValleyReloads)
{
    enter("tei_higriver");
    read("snowman_bl", 5);
    frames(1);
    EXPECT_EQ(quest(103)->status, 1);
    EXPECT_TRUE(game->getProgressManager()->getOutfit(OF_SNOWMAN));
    EXPECT_EQ(inventory()->getOutfit(), OF_SNOWMAN);
    EXPECT_STREQ(game->getSceneId(), "tei_higriver");
    EXPECT_STREQ(game->getTarget(), "transformation");
    enter("tei_higriver", "transformation");
    EXPECT_EQ(object("snowman_bl"), nullptr) << "the costume is gone from the snowman";
}

TEST_F(TeiraValley, ThreeShakesOfTheTreeLetThePowerFallAndAFourthDoesNothing)
{
    enter("tei_higcavern");
    auto* power = pickup("tei_higcavern_stoptime_bl");
    ASSERT_NE(power, nullptr);
    EXPECT_FALSE(power->getActive());
    EXPECT_TRUE(playing("mistery"));
    // One press of the action key at the tree: held for a single frame, then released, then waited
    // out until the hero can move again. The wait ends after 200 frames, four seconds, so a shake
    // that never ends fails the test instead of hanging it.
    auto shake = [this]() {
        // He is set back to the tree each time, so that a shake never fails for want of distance.
        placeHero(core::vector3df(376, -30, 440));
        hero()->setState(STA_ACTION2, true);
        frames(1);
        hero()->setState(STA_ACTION2, false);
        EXPECT_EQ(hero()->getGState(), STA_C_PAUSE) << "he cannot move while he shakes";
        for (int i = 0; i < 200 && hero()->getGState() == STA_C_PAUSE; ++i)
            frames(1);
        EXPECT_EQ(hero()->getGState(), STA_C_NORMAL);
    };
    shake();
    shake();
    // Two shakes are not enough; the power must still be hidden and inactive before the third. The
    // sound heard since the arrival stops when the power falls.
    frames(1);
    EXPECT_FALSE(power->getNode()->isVisible());
    EXPECT_FALSE(power->getActive());
    shake();
    frames(1);
    EXPECT_TRUE(power->getActive());
    EXPECT_TRUE(power->getNode()->isVisible());
    EXPECT_FALSE(playing("mistery"));

    // A fourth press starts no shake.
    placeHero(core::vector3df(376, -30, 440));
    // With the power already down, the same press in the same place must leave the hero in his
    // normal state.
    hero()->setState(STA_ACTION2, true);
    frames(1);
    hero()->setState(STA_ACTION2, false);
    EXPECT_EQ(hero()->getGState(), STA_C_NORMAL);
}

TEST_F(TeiraValley, TheTreeIsNotShakenWhileTheHeroAims)
{
    enter("tei_higcavern");
    placeHero(core::vector3df(376, -30, 440));
    frames(2);
    hero()->setGState(STA_C_AIMING);
    hero()->setState(STA_ACTION2, true);
    // The script runs alone, directly after the aim is set, so no frame can change the hero's
    // state before the script sees it.
    map()->script();
    EXPECT_EQ(hero()->getGState(), STA_C_AIMING);
}

TEST_F(TeiraValley, ThePlainsBlackFlakesFallRoundTheHeroUnderADarkRedSky)
{
    enter("tei_plain_corrupted");
    scene::ISceneNode* flakes = map()->node("snowEffect", true);
    ASSERT_NE(flakes, nullptr);
    EXPECT_EQ(flakes->getType(), scene::ESNT_PARTICLE_SYSTEM);
    frames(1);
    const core::vector3df at = hero()->getNode()->getPosition();
    // The flakes are kept 256 above the hero. The margin of 8 leaves room for what he moves within
    // the frame.
    EXPECT_LT(flakes->getPosition().getDistanceFrom(at + core::vector3df(0, 256, 0)), 8.0f);
    EXPECT_EQ(game->getBackgroundColor(), video::SColor(0x00200000));
    EXPECT_EQ(map()->getSkybox(), nullptr) << "no cold out here";
}

TEST_F(TeiraValley, TheCampsDustHazeAndWpGun)
{
    enter("tei_lootercamp_leftcorridor");
    placeHero(core::vector3df(0, 40, 0));
    frames(1);
    EXPECT_EQ(PlayerTestAccess<ValleyTag>::dustLevelToSet(*hero()), 3);

    enter("tei_lootercamp_cells_al");
    // The filter is 3 here and must be 0 in the next corridor, so it may not be carried over from
    // map to map.
    EXPECT_EQ(game->getHUD()->getFilterLevel(), 3);
    scene::ISceneNode* haze = map()->node("haosParticles", true);
    ASSERT_NE(haze, nullptr);
    frames(1);
    EXPECT_LT(haze->getPosition().getDistanceFrom(hero()->getNode()->getPosition() +
                                                  core::vector3df(0, 256, 0)),
              8.0f);

    enter("tei_lootercamp_rightcorridor");
    EXPECT_EQ(game->getHUD()->getFilterLevel(), 0);
    auto* gun = dynamic_cast<object::PickUp_Weapon*>(object("tei_wpgun_bl"));
    ASSERT_NE(gun, nullptr);
    EXPECT_FALSE(gun->getAddToPmgr());
}

// The cell door follows the quest's status: shut at 0, open at 4, and open at 3 after her death,
// which also ends the mission.
TEST_F(TeiraValley, TheGirlsCellOpensOnceHerFateIsSettled)
{
    campaign()->status = 11;
    quest(11)->status = 0;
    enter("tei_lootercamp_cells_al");
    EXPECT_NE(object("tdoor_tocelle"), nullptr) << "during mission 11";
    enter("tei_lootercamp_cell_e", "tei_lootercamp_cells_al");
    ASSERT_NE(npc("tei_surajagirl_bl"), nullptr);
    EXPECT_FALSE(object("tdoor0")->getActive());
    EXPECT_EQ(message(L"Objective"),
              L"Objective complete : Find the girl. Next objective : Kill her.");

    quest(11)->status = 4;
    frames(1);
    EXPECT_TRUE(object("tdoor0")->getActive()) << "she follows";
    // Setting the status back shuts the door again, which shows that the script looks at the
    // status anew and does not just open the door once.
    quest(11)->status = 0;
    frames(1);
    EXPECT_FALSE(object("tdoor0")->getActive());

    // Here the status is not set by the test: the script has to write 3 itself when it finds her
    // dead.
    npc("tei_surajagirl_bl")->kill();
    frames(2);
    EXPECT_EQ(quest(11)->status, 3);
    EXPECT_TRUE(object("tdoor0")->getActive());
    EXPECT_TRUE(quest(11)->end);

    // After the story, cell E is shut.
    campaign()->status = 20;
    enter("tei_lootercamp_cells_al");
    EXPECT_EQ(object("tdoor_tocelle"), nullptr);
}
