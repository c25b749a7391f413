/*
 * Reads the X screen's size once, at construction, so later changes of the screen go unseen; the
 * two sizes are stored together or both stay 0.
 */
#include "core/screensize.h"

#include <X11/Xlib.h>

ScreenQuery::ScreenQuery() : _display(XOpenDisplay(nullptr)), _width(0), _height(0)
{
    if (Display* display = static_cast<Display*>(_display)) {
        const int screen = DefaultScreen(display);
        const int w = DisplayWidth(display, screen);
        const int h = DisplayHeight(display, screen);
        if (w > 0 && h > 0) {
            _width = static_cast<unsigned>(w);
            _height = static_cast<unsigned>(h);
        }
    }
}

ScreenQuery::~ScreenQuery()
{
    if (_display)
        XCloseDisplay(static_cast<Display*>(_display));
}
