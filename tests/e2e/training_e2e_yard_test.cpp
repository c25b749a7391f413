// The range's grenade yard by input events, as its hint tells a newcomer:
// from wherever he stands in the yard, one grenade thrown at the top of the
// opening over the pen's low wall drops in and brings the last target down; the grenade
// is in the picture on its way and the blast is seen and heard. The
// gallery's four targets are down already, as the course leaves them.
#include "training_e2e_player.h"

#include "core/csound.h"
#include "objects/object_grenade.h"

#include <AL/al.h>

using namespace irr;

namespace {
struct Tag;
}

template <>
struct object::GrenadeTestAccess<Tag> {
    // The blast's sound, shared by the scene's grenades.
    static const CSound* blastSound(const Grenade& grenade)
    {
        return grenade.sharedSound("grenade.wav");
    }
};

namespace {

struct ThrowSpot {
    const char* name;
    float x, z;
};

const ThrowSpot THROW_SPOTS[] = {
    {"AtTheHint", 192, 0},    {"InTheMiddle", 320, 0}, {"FarBack", 320, -176},
    {"NearTheWall", 256, 144}, {"EastSide", 448, 64},
};

class GrenadeYard : public TrainingPlayer, public testing::WithParamInterface<ThrowSpot> {
  protected:
    // Where on the screen a point is; far off it when behind the camera.
    core::position2di onScreen(const core::vector3df& at)
    {
        scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
        return smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
            at, smgr->getActiveCamera());
    }
    static bool inPicture(const core::position2di& p)
    {
        return p.X >= 0 && p.X < 1024 && p.Y >= 0 && p.Y < 768;
    }
    // Grown to its full size, the blast's light is seen from inside it, or
    // when some of it is in the picture (a grid over the faces of its box).
    bool blastSeen(const core::vector3df& at)
    {
        scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
        const core::vector3df eye = smgr->getActiveCamera()->getAbsolutePosition();
        for (scene::ISceneNode* node : smgr->getRootSceneNode()->getChildren()) {
            if (node->getType() != scene::ESNT_VOLUME_LIGHT || !node->isVisible() ||
                node->getAbsolutePosition().getDistanceFrom(at) > 1)
                continue;
            const core::aabbox3df box = node->getTransformedBoundingBox();
            if (box.isPointInside(eye))
                return true;
            const core::vector3df size = box.getExtent();
            for (int i = 0; i <= 4; ++i)
                for (int j = 0; j <= 4; ++j)
                    for (int k = 0; k <= 4; ++k) {
                        if (i % 4 && j % 4 && k % 4)
                            continue; // inside: the faces are enough
                        const core::vector3df p =
                            box.MinEdge + core::vector3df(size.X * i, size.Y * j, size.Z * k) / 4;
                        if (inPicture(onScreen(p)))
                            return true;
                    }
        }
        return false;
    }
};

TEST_P(GrenadeYard, OneGrenadeOverTheLowWallBringsTheLastTargetDown)
{
    const ThrowSpot& spot = GetParam();
    ASSERT_NO_FATAL_FAILURE(reachTheGrenadeYard());
    auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
    press(AKC_INFO);
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    ASSERT_NO_FATAL_FAILURE(walkTo(spot.x, spot.z));
    Object* et0 = map->object("et0", true);
    ASSERT_NE(et0, nullptr);
    ASSERT_FALSE(et0->getKilled());

    // The pool's grenades, and how many frames the thrown one is in the
    // picture before it goes off.
    const std::vector<object::Grenade*> pool = grenadePool();
    ASSERT_EQ(pool.size(), 3u);

    Inventory* inv = game()->getInventory();
    ASSERT_NO_FATAL_FAILURE(aimAGrenadeOverTheWall());
    press(AKC_USE_POWER);
    object::Grenade* thrown = nullptr;
    int inPictureFrames = 0;
    bool blast = false;
    bool blastInPicture = false;
    bool heard = false;
    core::vector3df blastAt;
    int sinceBlast = -1;
    for (int i = 0; i < 150 && sinceBlast < 5; ++i) {
        run->frame();
        if (blast && ++sinceBlast == 5)
            blastInPicture = blastSeen(blastAt);
        for (object::Grenade* g : pool)
            if (g->getActive())
                thrown = g;
        if (thrown && thrown->getActive() && thrown->getNode()->isVisible() &&
            inPicture(onScreen(thrown->getNode()->getAbsolutePosition())))
            ++inPictureFrames;
        if (thrown && !thrown->getActive() && !blast) {
            blast = true;
            blastAt = map->getExplosionPosition();
            // Its sound plays from where it went off (OpenAL's z is the
            // engine's negated).
            const CSound* sound = object::GrenadeTestAccess<Tag>::blastSound(*thrown);
            ASSERT_NE(sound, nullptr);
            ALint state = 0;
            alGetSourcei(sound->getSource(), AL_SOURCE_STATE, &state);
            ALfloat x = 0, y = 0, z = 0;
            alGetSource3f(sound->getSource(), AL_POSITION, &x, &y, &z);
            heard = state == AL_PLAYING &&
                    core::vector3df(x, y, -z).getDistanceFrom(blastAt) < 16;
        }
    }
    rightButton(false);
    ASSERT_NE(thrown, nullptr) << "no grenade left the hand";
    ASSERT_TRUE(blast);
    EXPECT_GE(inPictureFrames, 5) << "the grenade on its way";
    EXPECT_TRUE(blastInPicture) << "the blast's glow";
    EXPECT_TRUE(heard) << "the blast's sound";
    for (int i = 0; i < 20 && !et0->getKilled(); ++i)
        run->frame();
    EXPECT_TRUE(et0->getKilled()) << "from " << spot.x << ", " << spot.z;
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 2) << "one grenade did it";
    // The way on opens.
    run->frames(5);
    auto* eDoor = dynamic_cast<object::Door*>(map->object("eDoor", true));
    ASSERT_NE(eDoor, nullptr);
    EXPECT_FALSE(eDoor->getLocked());
    EXPECT_GT(blastAt.Z, 256) << "the blast stayed in the pen";
}

// The range's hints name keys; a newcomer reads them on the screen and
// presses the letter they name, with the keys his language gave him: the
// weapon keys draw the pistol and the submachine gun the locker room gave,
// the reload key fills the empty clip the hero arrives with, the throw key
// sends the grenade off.
struct HintKeys {
    const char* name;
    int language;
    const wchar_t* rangePage;  // the gallery's hint, its first words
    const wchar_t* pistolWith; // the words just before the pistol's key
    const wchar_t* gunWith;    // and before the submachine gun's
    const wchar_t* reloadWith; // the words just before the reload key
    const wchar_t* yardPage;
    const wchar_t* throwWith;
};

const HintKeys HINT_KEYS[] = {
    {"English", LN_ENGLISH, L"Draw the pistol", L"the pistol with ", L"the submachine gun with ",
     L"reload with ", L"You carry grenades", L"throw it with "},
    {"French", LN_FRENCH, L"Sortez le pistolet", L"le pistolet avec ", L"la mitraillette avec ",
     L"rechargez avec ", L"Vous portez des grenades", L"lancez-la avec "},
};

void PrintTo(const HintKeys& hint, std::ostream* os) { *os << hint.name; }

class RangeHints : public TrainingPlayer, public testing::WithParamInterface<HintKeys> {
  protected:
    // The hint's page beginning with `page`, opened with the info key and
    // read on the screen: the letter after `before`, as the key to press.
    EKEY_CODE keyNamedBy(const wchar_t* page, const wchar_t* before)
    {
        press(AKC_INFO);
        gui::IGUIElement* text = nullptr;
        for (int i = 0; i < 20 && !(text = run->visibleText(page)); ++i)
            run->frame();
        if (!text) {
            ADD_FAILURE() << "the hint's page is not on the screen";
            return KEY_KEY_CODES_COUNT;
        }
        const std::wstring words = text->getText();
        const std::size_t at = words.find(before);
        readToTheEnd();
        if (at == std::wstring::npos || at + std::wcslen(before) >= words.size()) {
            ADD_FAILURE() << "the hint names no key after \"" << testing::PrintToString(before)
                          << "\"";
            return KEY_KEY_CODES_COUNT;
        }
        const wchar_t letter = words[at + std::wcslen(before)];
        if (letter >= L'0' && letter <= L'9')
            return static_cast<EKEY_CODE>(KEY_KEY_0 + (letter - L'0'));
        if (letter >= L'A' && letter <= L'Z')
            return static_cast<EKEY_CODE>(KEY_KEY_A + (letter - L'A'));
        ADD_FAILURE() << "no key letter after \"" << testing::PrintToString(before) << "\"";
        return KEY_KEY_CODES_COUNT;
    }
    void tap(EKEY_CODE key)
    {
        app->getDevice()->postEventFromUser(testing_support::keyEvent(key, true));
        run->frames(3);
        app->getDevice()->postEventFromUser(testing_support::keyEvent(key, false));
        run->frames(3);
    }
};

TEST_P(RangeHints, TheKeysTheyNameDoWhatTheySay)
{
    const HintKeys& hint = GetParam();
    testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
    ASSERT_NO_FATAL_FAILURE(startAGame(hint.language));
    // Armed as the locker room arms him; his clip empty, as he comes in.
    Inventory* inv = game()->getInventory();
    inv->setOutfit(OF_TRAINING);
    inv->getWeapon(0)->setWeapon(W_LOCK91);
    inv->getWeapon(2)->setWeapon(W_CSG5);
    inv->addClip(W_CSG5, 2);
    game()->setDestination("tra_test_wne", "start", 1);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_wne", 20));
    const EKEY_CODE pistol = keyNamedBy(hint.rangePage, hint.pistolWith);
    ASSERT_NE(pistol, KEY_KEY_CODES_COUNT);
    tap(pistol);
    run->frames(20);
    ASSERT_NE(inv->getActiveWeapon(), nullptr) << "the key the hint names draws the pistol";
    EXPECT_EQ(inv->getActiveWeapon()->getWeapon(), W_LOCK91);
    const EKEY_CODE gun = keyNamedBy(hint.rangePage, hint.gunWith);
    ASSERT_NE(gun, KEY_KEY_CODES_COUNT);
    tap(gun);
    run->frames(20);
    Weapon* weapon = inv->getActiveWeapon();
    ASSERT_NE(weapon, nullptr);
    ASSERT_EQ(weapon->getWeapon(), W_CSG5);
    weapon->setAttribute("clip", 0);

    const EKEY_CODE reload = keyNamedBy(hint.rangePage, hint.reloadWith);
    ASSERT_NE(reload, KEY_KEY_CODES_COUNT);
    tap(reload);
    for (int i = 0; i < 200 && weapon->getAttribute("clip") == 0; ++i)
        run->frame();
    EXPECT_EQ(weapon->getAttribute("clip"), weapon->getAttribute("capacity"))
        << "the key the hint names reloads";

    // Into the yard: its hint, a grenade taken and thrown as it says.
    ASSERT_NO_FATAL_FAILURE(walkIntoTheGrenadeYard());
    const EKEY_CODE take = keyNamedBy(hint.yardPage, hint.language == LN_FRENCH
                                                         ? L"prenez une grenade avec "
                                                         : L"take a grenade with ");
    const EKEY_CODE toss = keyNamedBy(hint.yardPage, hint.throwWith);
    ASSERT_NE(take, KEY_KEY_CODES_COUNT);
    ASSERT_NE(toss, KEY_KEY_CODES_COUNT);
    ASSERT_NO_FATAL_FAILURE(walkTo(320, 0));
    tap(take);
    ASSERT_EQ(inv->getActiveEquipment(), EQP_GRENADE);
    rightButton(true);
    run->frames(10);
    lineUp(yardOpeningTop());
    const int before = inv->getEquipmentAmount(EQP_GRENADE);
    tap(toss);
    run->frames(10);
    rightButton(false);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), before - 1)
        << "the key the hint names throws the grenade";
}

INSTANTIATE_TEST_SUITE_P(Training, RangeHints, testing::ValuesIn(HINT_KEYS),
                         [](const testing::TestParamInfo<HintKeys>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Training, GrenadeYard, testing::ValuesIn(THROW_SPOTS),
                         [](const testing::TestParamInfo<ThrowSpot>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
