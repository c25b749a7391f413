// Drawn with OpenGL in a virtual display: every terminal's menu over the
// frozen scene, its canvas frame, its cross and its pictures. With
// ZARVEL_MENU_SHOTS naming a folder, each screen is also written there.
#include "menus/menu_fixture.h"
#include "pixels.h"

#include <cstdlib>
#include <string>

using namespace irr;

class TerminalMenusGL : public testing_support::MenuTest {
protected:
    TerminalMenusGL() : MenuTest(video::EDT_OPENGL, false) {}

    void SetUp() override
    {
        MenuTest::SetUp();
        driver = device->getVideoDriver();
        ASSERT_EQ(driver->getDriverType(), video::EDT_OPENGL);
    }

    void TearDown() override
    {
        if (shot)
            shot->drop();
        MenuTest::TearDown();
    }

    // Opens the menu, draws two frames with the cursor at (x, y) and keeps
    // the picture of the last.
    void show(const char* keyword, int x = 2, int y = 2)
    {
        game->setMenu(keyword);
        app->getDevice()->getCursorControl()->setPosition(x, y);
        app.pass(16);
        app.pass(16);
        if (shot)
            shot->drop();
        shot = driver->createScreenShot();
        ASSERT_NE(shot, nullptr);
        if (const char* dir = std::getenv("ZARVEL_MENU_SHOTS")) {
            const std::string file = std::string(dir) + "/" + keyword + ".png";
            driver->writeImageToFile(shot, file.c_str());
        }
    }
    video::SColor at(int x, int y) { return shot->getPixel(static_cast<u32>(x), static_cast<u32>(y)); }
    // Share of the pixels of the rectangle that are lit.
    double litShare(core::recti r)
    {
        u32 lit = 0, all = 0;
        for (s32 y = r.UpperLeftCorner.Y; y < r.LowerRightCorner.Y; ++y)
            for (s32 x = r.UpperLeftCorner.X; x < r.LowerRightCorner.X; ++x) {
                ++all;
                lit += brightness(at(x, y)) > 90 ? 1 : 0;
            }
        return all ? static_cast<double>(lit) / all : 0.0;
    }

    video::IVideoDriver* driver = nullptr;
    video::IImage* shot = nullptr;
};

TEST_F(TerminalMenusGL, EveryBoxedMenuDrawsItsCanvasAndCrossOverTheDimmedScene)
{
    // The wardrobe last: it shows its description until left by its buttons.
    for (const char* keyword : {"weapon_shop", "weapon_selector", "mission", "outfit_shop",
                                "bank", "enp_shop", "enp_selector", "training",
                                "outfit_selector"}) {
        show(keyword);
        EXPECT_GT(brightness(at(14, 300)), 700u) << keyword << ": the frame's left border";
        EXPECT_GT(brightness(at(500, 11)), 700u) << keyword << ": the frame's top border";
        EXPECT_LT(brightness(at(25, 740)), 30u) << keyword << ": the frame's face";
        EXPECT_GT(brightness(at(966, 30)), 700u) << keyword << ": the cross's border";
        EXPECT_GT(litShare(core::recti(400, 35, 624, 65)), 0.02) << keyword << ": the title";
        EXPECT_LT(brightness(at(5, 5)), 200u) << keyword << ": the dimmed scene";
    }
}

TEST_F(TerminalMenusGL, TheComputerHidesTheSceneAndShowsItsDesktopIcons)
{
    show("computer");
    EXPECT_EQ(brightness(at(5, 5)), 0u);
    EXPECT_GT(brightness(at(14, 300)), 700u);
    EXPECT_GT(litShare(core::recti(512 - 239, 384 - 64, 512 - 111, 384 + 64)), 0.3)
        << "the mailbox icon";
}

TEST_F(TerminalMenusGL, TheMissionMenuShowsTheRealmIconsAndTheOutfitShopItsPicture)
{
    show("mission");
    EXPECT_GT(litShare(core::recti(199, 243, 327, 371)), 0.3) << "Teira's icon";
    // A click on WARM opens the viewer. Tests in parallel share the
    // display's pointer, so the click is tried again until it lands.
    for (int attempt = 0; attempt < 10; ++attempt) {
        show("outfit_shop", 512, 484);
        game->getMenu()->handle_event(EVT_MOUSE_CLICKED);
        show("outfit_shop", 2, 2);
        if (litShare(core::recti(120, 140, 420, 600)) > 0.5)
            break;
    }
    EXPECT_GT(litShare(core::recti(120, 140, 420, 600)), 0.5) << "the picture on white";
    EXPECT_GT(litShare(core::recti(470, 140, 924, 240)), 0.01) << "the description";
}
