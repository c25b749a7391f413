// The size of the screen the game's window goes on, asked of the window
// system before the window is made. Kept out of the engine's headers: the
// window system's own headers define macros that clash with them.
#pragma once

class ScreenQuery {
public:
    // Connects to the display the window will go on (DISPLAY).
    ScreenQuery();
    // The connection is held until then: a display server whose last
    // client leaves starts over (a virtual one does), and a window asked
    // for meanwhile cannot be made.
    ~ScreenQuery();

    ScreenQuery(const ScreenQuery&) = delete;
    ScreenQuery& operator=(const ScreenQuery&) = delete;

    // The default screen's size in pixels; 0 x 0 without a display.
    unsigned width() const { return _width; }
    unsigned height() const { return _height; }

private:
    void* _display;
    unsigned _width;
    unsigned _height;
};
