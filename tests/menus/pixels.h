// Reading the drawing tests' screenshots.
#pragma once

#include <irrlicht.h>

#include <gtest/gtest.h>

// Red, green and blue added up: 0 for black, 765 for white.
inline irr::u32 brightness(irr::video::SColor c)
{
    return c.getRed() + c.getGreen() + c.getBlue();
}

// Red, green and blue alike at this level, within a small tolerance.
inline void expectGrey(irr::video::SColor c, irr::u32 level, const char* what)
{
    EXPECT_NEAR(c.getRed(), level, 8u) << what;
    EXPECT_NEAR(c.getGreen(), level, 8u) << what;
    EXPECT_NEAR(c.getBlue(), level, 8u) << what;
}
