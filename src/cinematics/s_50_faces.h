// Lyria's faces in the mission-50 cut-scenes: the normal face, the happy
// one and the one with her eyes closed, put on every material of a node.
#pragma once

#include <irrlicht.h>

struct LyriaFaces {
    irr::video::ITexture* normal = nullptr;
    irr::video::ITexture* happy = nullptr;
    irr::video::ITexture* blink = nullptr;

    void load(irr::video::IVideoDriver* driver)
    {
        normal = driver->getTexture("lyria01.png");
        happy = driver->getTexture("lyria01_hpy.png");
        blink = driver->getTexture("lyria01_blink.png");
    }
    // Texture layer 0 of every material of the node.
    static void put(irr::scene::ISceneNode* node, irr::video::ITexture* face)
    {
        if (!node)
            return;
        for (irr::u32 m = 0; m < node->getMaterialCount(); ++m)
            node->getMaterial(m).setTexture(0, face);
    }
};

// How often her eyes may close, how long they stay closed (ms), and the
// chance (one in four) at each opportunity.
const float LYRIA_BLINK_EVERY = 500.0f;
const float LYRIA_BLINK_TIME = 100.0f;
