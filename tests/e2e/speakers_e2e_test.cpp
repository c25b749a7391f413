// Whoever speaks is in the picture: on the main road's talks, the cut-scenes
// of the lesson and of the test course and the talks at the hub's desks,
// while a page is on screen the speaker's face is inside the view, above
// the dialog box, and neither the hero nor a wall stands before it.
#include "training_e2e_player.h"

#include "ai/object_follower.h"
#include "core/savedgame.h"
#include "core/savesystem.h"

#include <functional>

using namespace irr;

namespace {

// The screen of these runs, and the dialog box on it.
const int W = 1024, H = 768;
const core::recti DIALOG_BOX(W / 2 - 250, H / 2 + 100, W / 2 + 250, H / 2 + 270);

class Speakers : public TrainingPlayer {
  protected:
    void SetUp() override
    {
        TrainingPlayer::SetUp();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
    }

    // Why the speaker's face is not in the picture, or empty when it is.
    std::string notInPicture(scene::ISceneNode* speaker)
    {
        if (!speaker)
            return "nobody there to speak";
        scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
        scene::ICameraSceneNode* camera = smgr->getActiveCamera();
        camera->updateAbsolutePosition();
        speaker->updateAbsolutePosition();
        core::vector3df face = speaker->getAbsolutePosition() + core::vector3df(0, 56, 0);
        if (auto* body = dynamic_cast<scene::IAnimatedMeshSceneNode*>(speaker))
            if (scene::ISceneNode* head = body->getJointNode("Tete"))
                face = head->getAbsolutePosition() + core::vector3df(0, 6, 0);
        const core::vector3df eye = camera->getAbsolutePosition();
        core::vector3df look = camera->getTarget() - eye;
        look.normalize();
        if ((face - eye).dotProduct(look) <= 0)
            return "behind the camera";
        const core::position2di at =
            smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(face, camera);
        std::ostringstream where;
        where << " (face at " << at.X << ", " << at.Y << " on the screen)";
        if (at.X < 16 || at.X >= W - 16 || at.Y < 16 || at.Y >= H - 16)
            return "out of the picture" + where.str();
        if (game()->getHUD()->getInDialog() && DIALOG_BOX.isPointInside(at))
            return "behind the dialog box" + where.str();
        // A character who speaks faces the camera, or at least is not
        // turned away from it.
        if (speaker != game()->getPlayer()->getNode()) {
            const float yaw = speaker->getRotation().Y * core::DEGTORAD;
            core::vector3df toCamera = eye - speaker->getAbsolutePosition();
            toCamera.Y = 0;
            toCamera.normalize();
            if (core::vector3df(std::sin(yaw), 0, std::cos(yaw)).dotProduct(toCamera) < -0.3f)
                return "turned away from the camera" + where.str();
        }
        const core::line3df sight(eye, face);
        scene::ISceneNode* hero = game()->getPlayer()->getNode();
        if (hero && hero != speaker && hero->isVisible() &&
            hero->getTransformedBoundingBox().intersectsWithLine(sight))
            return "behind the hero" + where.str();
        if (Scene* scene = game()->getSceneHandler()->getScene()) {
            core::vector3df hit;
            core::triangle3df triangle;
            scene::ISceneNode* node = nullptr;
            if (scene->getSelector() &&
                smgr->getSceneCollisionManager()->getCollisionPoint(sight, scene->getSelector(),
                                                                    hit, triangle, node))
                return "behind a wall" + where.str();
        }
        return "";
    }

    scene::ISceneNode* character(const char* name)
    {
        auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
        auto* npc = dynamic_cast<object::NPC*>(map->object(name, true));
        return npc ? npc->getNode() : nullptr;
    }
    scene::ISceneNode* hero() { return game()->getPlayer()->getNode(); }

    // Frames until a page beginning with `page` is on screen; checks the
    // speaker there, then reads it.
    void hear(const wchar_t* page, const std::function<scene::ISceneNode*()>& speaker,
              int seconds = 30, int reading = 2)
    {
        for (int i = 0; i < seconds * 50 && !run->visibleText(page); ++i) {
            if (game()->getHUD()->getInDialog())
                run->click(core::position2di(512, 700));
            else
                run->frame();
        }
        ASSERT_NE(run->visibleText(page), nullptr) << "the page never came";
        run->frames(reading);
        EXPECT_EQ(notInPicture(speaker()), "") << "on the page \"" << std::wstring(page).c_str()
                                                << "\"";
        run->click(core::position2di(512, 700));
        run->frames(3);
    }

    scene::ISceneNode* follower()
    {
        auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
        for (Object* o : *map->getObject())
            if (auto* f = dynamic_cast<object::Follower*>(o))
                return f->getNode();
        return nullptr;
    }

    // A new game sent at once to the scene `id`.
    void sentTo(const char* id)
    {
        ASSERT_NO_FATAL_FAILURE(startAGame());
        game()->getInventory()->setOutfit(OF_TRAINING);
        game()->setDestination(id, "null", 1);
        for (int i = 0; i < 500 && std::strcmp(scene(), id) != 0; ++i)
            run->frame();
        ASSERT_STREQ(scene(), id);
    }
};

TEST_F(Speakers, TheTeacherOfTheLessonAboveTheDialogBox)
{
    ASSERT_NO_FATAL_FAILURE(sentTo("intro1"));
    const auto teacher = [this] { return character("teacher"); };
    // The lesson's click hint comes up in the middle of the screen two
    // seconds into its first page: his face, from chin to crown, is above
    // that line of text, not under it.
    for (int i = 0; i < 500 && !run->visibleText(L"Good morning"); ++i)
        run->frame();
    run->frames(150);
    auto* body = dynamic_cast<scene::IAnimatedMeshSceneNode*>(teacher());
    ASSERT_NE(body, nullptr);
    scene::ISceneNode* head = body->getJointNode("Tete");
    ASSERT_NE(head, nullptr);
    scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
    body->updateAbsolutePosition();
    head->updateAbsolutePosition();
    const core::vector3df chin = head->getAbsolutePosition();
    const core::vector3df crown(chin.X, body->getTransformedBoundingBox().MaxEdge.Y, chin.Z);
    const int chinY = smgr->getSceneCollisionManager()
                          ->getScreenCoordinatesFrom3DPosition(chin, smgr->getActiveCamera())
                          .Y;
    const int crownY = smgr->getSceneCollisionManager()
                           ->getScreenCoordinatesFrom3DPosition(crown, smgr->getActiveCamera())
                           .Y;
    EXPECT_LT(chinY, H / 2 - 12) << "the hint's line crosses his face";
    EXPECT_GT(crownY, H / 10) << "his head is cut by the top of the picture";
    ASSERT_NO_FATAL_FAILURE(hear(L"Good morning", teacher));
    ASSERT_NO_FATAL_FAILURE(hear(L"You all know", teacher));
    ASSERT_NO_FATAL_FAILURE(hear(L"Reyk, you start", teacher));
}

TEST_F(Speakers, TheInstructorAfterTheTakedown)
{
    ASSERT_NO_FATAL_FAILURE(sentTo("testcn1"));
    const auto instructor = [this] { return character("instructor"); };
    ASSERT_NO_FATAL_FAILURE(hear(L"Instructor:", instructor));
    ASSERT_NO_FATAL_FAILURE(hear(L"A takedown costs", instructor));
}

TEST_F(Speakers, TheTeacherInTheGallery)
{
    ASSERT_NO_FATAL_FAILURE(sentTo("testcn2"));
    const auto teacher = [this] { return character("teacher"); };
    ASSERT_NO_FATAL_FAILURE(hear(L"Teacher: Well done.", teacher));
    ASSERT_NO_FATAL_FAILURE(hear(L"The course is nearly over.", teacher));
    ASSERT_NO_FATAL_FAILURE(hear(L"Teacher: Go east", teacher));
}

TEST_F(Speakers, TheGuardWhoTakesHisWeaponsAndTheHeroWhoAnswers)
{
    ASSERT_NO_FATAL_FAILURE(sentTo("testcn3"));
    ASSERT_NO_FATAL_FAILURE(hear(L"Guard:", [this] { return character("guard"); }));
    ASSERT_NO_FATAL_FAILURE(hear(L"Hero:", [this] { return hero(); }));
}

// At the hub's desks the hero walks up and presses the action key, the
// camera behind him as he came: the one who answers stands where it sees
// him beside the hero.
TEST_F(Speakers, TheMissionGiverAtHisDesk)
{
    ASSERT_NO_FATAL_FAILURE(loadedIn("arc_admin", 8));
    ASSERT_NO_FATAL_FAILURE(squareTheView());
    run->useFrom(0, 80, 0, 1);
    ASSERT_NO_FATAL_FAILURE(hear(L"Agent.", [this] { return character("mgiver_npc"); }));
}

TEST_F(Speakers, TheTeacherInTheTrainingHall)
{
    ASSERT_NO_FATAL_FAILURE(loadedIn("arc_training", 4));
    ASSERT_NO_FATAL_FAILURE(squareTheView());
    run->useFrom(-230, 120, 0, 1, true);
    ASSERT_NO_FATAL_FAILURE(hear(L"Well done, you came through", [this] {
        return character("teacher");
    }));
}

TEST_F(Speakers, TheTeacherWhoLeadsTheTourAtEachStand)
{
    ASSERT_NO_FATAL_FAILURE(loadedIn("arc_center", 6));
    ASSERT_NO_FATAL_FAILURE(squareTheView());
    const auto teacher = [this] { return follower(); };
    struct Stand {
        float x, z, fz;
        const wchar_t* page;
    };
    const Stand stands[] = {{-640, -40, 1, L"Here you buy weapons"},
                            {-448, -40, 1, L"Outfits:"},
                            {-256, -40, 1, L"Equipment and powers"},
                            {-64, -40, 1, L"The bank keeps"},
                            {128, -60, -1, L"The memorial of Master Set"}};
    for (const Stand& s : stands) {
        SCOPED_TRACE(testing::Message() << "the stand at " << s.x);
        run->walkToward(0, -1, [&](core::vector3df p) { return p.Z <= s.z; }, 4000);
        run->useFrom(s.x, s.z, 0, s.fz);
        // A second and a half into the page: he has stepped to his place.
        ASSERT_NO_FATAL_FAILURE(hear(s.page, teacher, 5, 75));
        for (int i = 0; i < 10 && game()->getHUD()->getInDialog(); ++i)
            run->click(core::position2di(512, 700));
        run->frames(10);
    }
}

// At the centre's counters the hero walks up under the counter's name, in
// the middle of its front, and asks: the seller behind it is seen beside
// him, not behind his back.
TEST_F(Speakers, TheSellersAtTheirCounters)
{
    ASSERT_NO_FATAL_FAILURE(loadedIn("arc_center", 8));
    ASSERT_NO_FATAL_FAILURE(squareTheView());
    struct Counter {
        float x;
        const char* seller;
        const wchar_t* page;
        const wchar_t* no;
    };
    const Counter counters[] = {
        {-640, "wseller_npc", L"Weapons and ammunition", L"No, thanks."},
        {-448, "ofseller_npc", L"Outfits for every realm", L"No, thanks."},
        {-256, "enpseller_npc", L"Equipment and powers.", L"No, thanks."},
        {-64, "banker", L"The Order's bank.", L"Not now."}};
    for (const Counter& c : counters) {
        SCOPED_TRACE(c.seller);
        run->useFrom(c.x, 190, 0, 1, true);
        ASSERT_NO_FATAL_FAILURE(hear(c.page, [&] { return character(c.seller); }, 5));
        ASSERT_NO_FATAL_FAILURE(run->answer(c.no));
        run->readToTheEnd();
        run->frames(10);
        ASSERT_EQ(game()->getState(), GS_PLAY);
        run->walkToward(0, -1, [](core::vector3df p) { return p.Z <= 120; }, 2000);
    }
}

// Walking the recruit round, the teacher keeps close behind him, in the
// follow camera's line to him: there he is see-through, so that the
// recruit is never hidden from his player.
TEST_F(Speakers, TheTeacherWhoFollowsNeverHidesTheRecruit)
{
    ASSERT_NO_FATAL_FAILURE(loadedIn("arc_school", 5));
    ASSERT_NE(follower(), nullptr) << "the teacher walks with him";
    ASSERT_NO_FATAL_FAILURE(squareTheView());
    Player* player = game()->getPlayer();
    int inTheWay = 0;
    const auto check = [&] {
        scene::ISceneNode* teacher = follower();
        ASSERT_NE(teacher, nullptr);
        const core::line3df sight(player->getCameraNode()->getAbsolutePosition(),
                                  player->getCameraCenterNode()->getAbsolutePosition());
        if (!teacher->getTransformedBoundingBox().intersectsWithLine(sight))
            return;
        ++inTheWay;
        auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
        for (Object* o : *map->getObject())
            if (auto* f = dynamic_cast<object::Follower*>(o))
                EXPECT_TRUE(f->getTransparent())
                    << "the teacher at " << teacher->getPosition().X << ", "
                    << teacher->getPosition().Z << " hides the recruit at " << run->hero().X
                    << ", " << run->hero().Z;
    };
    // Up the hall, the camera behind him, then standing: the teacher
    // follows in his steps and catches up.
    for (int leg = 0; leg < 2; ++leg) {
        run->key(AKC_MOVE_FORWARD, leg == 0);
        for (int i = 0; i < 120; ++i) {
            run->frame();
            ASSERT_NO_FATAL_FAILURE(check());
        }
    }
    EXPECT_GT(inTheWay, 0) << "the teacher never came between the camera and the recruit";
}

TEST_F(Speakers, TheBossBeforeTheDuel)
{
    ASSERT_NO_FATAL_FAILURE(startAGame());
    game()->getInventory()->setOutfit(OF_TRAINING);
    game()->setDestination("tra_test_arena", "start", 1);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_arena", 20));
    run->key(AKC_MOVE_FORWARD, true);
    for (int i = 0; i < 200 && !game()->getHUD()->getInDialog(); ++i)
        run->frame();
    run->key(AKC_MOVE_FORWARD, false);
    const auto boss = [this] { return character("boss"); };
    ASSERT_NO_FATAL_FAILURE(hear(L"Ancient Classmate:", boss));
    ASSERT_NO_FATAL_FAILURE(hear(L"The last test is me.", boss));
}

} // namespace
