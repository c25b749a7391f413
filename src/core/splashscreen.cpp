/*
 * Runs the start-up sequence as a step counter kept between frames. load must come first, since
 * the steps use the fader it makes. Each draw adds the frame's time, draws what the current step
 * shows and moves on by one step at most, so a slow frame shortens a step but does not skip one.
 * The last step empties the interface and opens the main menu.
 */
#include "core/splashscreen.h"

#include "core/zarvel.h"

#ifndef ZARVEL_NOTICE
#define ZARVEL_NOTICE "Thank you for trying this demo."
#endif

using namespace irr;

// The screen size is read once here, and everything drawn later is centred by it.
SplashScreen::SplashScreen(Zarvel* zarvel)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _driver(_device->getVideoDriver()),
      _smgr(_device->getSceneManager()), _gui(_device->getGUIEnvironment()), _font(nullptr),
      width(static_cast<int>(_driver->getScreenSize().Width)),
      height(static_cast<int>(_driver->getScreenSize().Height)), _msplash(nullptr),
      _isplash(nullptr), _fader(nullptr)
{
}

void SplashScreen::load()
{
    // Drawn at their own size only: no mip maps, whose first making on the
    // software renderer builds its mip map program before the first frame.
    const bool mipMaps = _driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
    _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    _msplash = _driver->getTexture("textures/qvsplash.png");
    _isplash = _driver->getTexture("textures/isplash.png");
    // The flag belongs to the whole driver, so it is put back for the textures loaded later.
    _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
    _fader = _gui->addInOutFader(nullptr, nullptr, -1);
    _fader->setColor(video::SColor(255, 0, 0, 0));
    _device->getCursorControl()->setVisible(false);
    _font = _gui->getFont("fonts/verdana.xml");
}

void SplashScreen::drawLogo(video::ITexture* texture)
{
    // A missing picture leaves the screen black, but its steps still take their time.
    if (!texture)
        return;
    const core::dimension2d<u32> size = texture->getSize();
    const int w = static_cast<int>(size.Width);
    const int h = static_cast<int>(size.Height);
    // On a screen 1024 wide, a picture 512 wide starts at 512 - 256 = 256.
    _driver->draw2DImage(texture, core::position2d<s32>(width / 2 - w / 2, height / 2 - h / 2),
                         core::rect<s32>(0, 0, w, h), nullptr, video::SColor(255, 255, 255, 255),
                         true);
}

void SplashScreen::drawNotice()
{
    if (!_font)
        return;
    const video::SColor white(255, 255, 255, 255);
    const int cx = width / 2;
    const int cy = height / 2;
    // The rectangle has no size: with both centring flags on, the text is centred on that point.
    _font->draw(L"This is a demo version !", core::rect<s32>(cx, cy - 20, cx, cy - 20), white,
                true, true);
    _font->draw(core::stringw(ZARVEL_NOTICE), core::rect<s32>(cx, cy + 20, cx, cy + 20), white,
                true, true);
}

void SplashScreen::draw()
{
    int& s = _step;
    float& dTime = _stepTime;

    // The time is in milliseconds, scaled by the game's speed once the game exists.
    dTime += _zarvel->getDeltaTime();
    _driver->beginScene(true, true, video::SColor(255, 0, 0, 0));

    // Each picture fades in, stays until its time is up, then fades out;
    // the step after a fade-out waits for the fader, not for a time.
    auto fadeIn = [&](bool resetTime) {
        _fader->fadeIn(500);
        if (resetTime)
            dTime = 0.0f;
        ++s;
    };
    auto show = [&](float limit) {
        if (dTime > limit) {
            _fader->fadeOut(500);
            dTime = 0.0f;
            ++s;
        }
    };
    auto waitForFader = [&]() {
        if (_fader->isReady())
            ++s;
    };

    bool handOver = false;
    switch (s) {
    case 0:
        if (dTime > 1500.0f) {
            dTime = 0.0f;
            s = 1;
        }
        break;
    case 1:
        // Step 0 has just set the time to zero, so this fade-in need not.
        fadeIn(false);
        break;
    case 2:
        drawLogo(_msplash);
        // The 500 ms fade-in counts towards the 2000; the fade-out comes after them.
        show(2000.0f);
        break;
    case 3:
        drawLogo(_msplash);
        waitForFader();
        break;
    case 4:
        fadeIn(true);
        break;
    case 5:
        drawLogo(_isplash);
        show(2000.0f);
        break;
    case 6:
        drawLogo(_isplash);
        waitForFader();
        break;
    case 7:
        fadeIn(true);
        break;
    case 8:
        drawNotice();
        show(3000.0f);
        break;
    case 9:
        drawNotice();
        handOver = _fader->isReady();
        break;
    default:
        break;
    }

    if (handOver) {
        // This removes the fader as well, so its pointer is reset. It is done before the menu
        // loads, or it would take away elements the menu adds.
        _gui->clear();
        _fader = nullptr;
        _device->getCursorControl()->setVisible(true);
        _zarvel->openMainMenu();
        // No case matches 10, so further draws show only the interface.
        s = 10; // the sequence runs once per run of the application
    }

    // Drawn after the picture or notice, so that the fader covers it.
    _gui->drawAll();
    _driver->endScene();
}
