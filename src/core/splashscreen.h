// The start-up sequence: the studio logo, the engine logo and the notice,
// each faded in and out on black, then the hand-over to the main menu.
#pragma once

#include <irrlicht.h>

class Zarvel;

class SplashScreen {
public:
    explicit SplashScreen(Zarvel* zarvel);
    ~SplashScreen() = default;

    void load();
    void draw();

private:
    void drawLogo(irr::video::ITexture* texture);
    void drawNotice();

    Zarvel* _zarvel;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    irr::gui::IGUIEnvironment* _gui;
    irr::gui::IGUIFont* _font;
    int width;
    int height;
    irr::video::ITexture* _msplash;
    irr::video::ITexture* _isplash;
    irr::gui::IGUIInOutFader* _fader;
    // The sequence's step and the time spent in it; one sequence per run of
    // the application object.
    int _step = 0;
    float _stepTime = 0.0f;
};
