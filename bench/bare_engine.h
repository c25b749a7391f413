// The bare engine beside the game, on the same device: a scene manager of
// its own that holds what the game's scene graph shows (the level, the
// static and animated models at the same places and in the same frames,
// billboards, the sky box, the lights and the camera), drawn with the
// engine's own materials (lightmaps, per-vertex lighting, the driver's fog)
// and nothing of the game: no shaders, HUD, GUI, AI or frame logic. What
// the game hides (collision cubes and hit boxes, drawn with their front
// faces culled) the bare engine does not draw.
#pragma once

#include <irrlicht.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench_support {

// A picture is finished once the software rasteriser has drawn it all.
inline void finishPicture()
{
    glFinish();
}

// With BENCH_PICTURES set, the last picture drawn (still in the back
// buffer after the swap on this machine's software driver) goes to
// `name`.png in the working directory: to check that both sides show the
// same.
inline void keepPicture(irr::video::IVideoDriver* driver, const std::string& name)
{
    if (!std::getenv("BENCH_PICTURES"))
        return;
    const irr::core::dimension2d<irr::u32> size = driver->getScreenSize();
    irr::video::IImage* image = driver->createImage(irr::video::ECF_R8G8B8, size);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> rgb(size.Width * size.Height * 3);
    glReadPixels(0, 0, static_cast<GLsizei>(size.Width), static_cast<GLsizei>(size.Height), GL_RGB,
                 GL_UNSIGNED_BYTE, rgb.data());
    for (irr::u32 y = 0; y < size.Height; ++y)
        for (irr::u32 x = 0; x < size.Width; ++x) {
            const unsigned char* p = &rgb[((size.Height - 1 - y) * size.Width + x) * 3];
            image->setPixel(x, y, irr::video::SColor(255, p[0], p[1], p[2]));
        }
    driver->writeImageToFile(image, (name + ".png").c_str());
    image->drop();
}

class BareEngine {
public:
    explicit BareEngine(irr::IrrlichtDevice* device)
        : _driver(device->getVideoDriver()),
          _smgr(device->getSceneManager()->createNewSceneManager(false))
    {
        _camera = _smgr->addCameraSceneNode(nullptr);
    }
    ~BareEngine()
    {
        for (Pair& p : _pairs)
            p.game->drop();
        _smgr->drop();
    }
    BareEngine(const BareEngine&) = delete;
    BareEngine& operator=(const BareEngine&) = delete;

    // Copies what `game` shows now; later frames follow its nodes.
    void mirror(irr::scene::ISceneManager* game)
    {
        _game = game;
        for (irr::scene::ISceneNode* child : game->getRootSceneNode()->getChildren())
            visit(child);
        _smgr->setActiveCamera(_camera);
    }

    // One frame: the mirror follows the game's nodes, then draws.
    void frame(irr::video::SColor background = irr::video::SColor(255, 0, 0, 0))
    {
        follow();
        _driver->beginScene(true, true, background);
        _smgr->drawAll();
        _driver->endScene();
    }

    irr::scene::ISceneManager* sceneManager() { return _smgr; }
    int modelCount() const { return _models; }
    int nodeCount() const { return static_cast<int>(_pairs.size()); }

private:
    struct Pair {
        irr::scene::ISceneNode* game;
        irr::scene::ISceneNode* bare;
    };

    static bool hidden(irr::scene::ISceneNode* node)
    {
        const irr::u32 n = node->getMaterialCount();
        if (n == 0)
            return false;
        for (irr::u32 i = 0; i < n; ++i)
            if (!node->getMaterial(i).FrontfaceCulling)
                return false;
        return true;
    }

    // The engine's own material in place of a game shader: the level's
    // lightmaps, lit solid models.
    static void engineMaterial(irr::video::SMaterial& m, bool level)
    {
        if (m.MaterialType <= irr::video::EMT_ONETEXTURE_BLEND)
            return;
        if (level) {
            m.MaterialType = irr::video::EMT_LIGHTMAP_M4;
            m.Lighting = false;
        } else {
            m.MaterialType = irr::video::EMT_SOLID;
            m.Lighting = true;
            m.NormalizeNormals = true;
        }
        m.FogEnable = true;
    }

    // The game gives its lights the terms its shaders read; the engine's
    // lighting takes them as the game does without shaders: the colour at
    // full strength, a local light fading with the inverse of its radius.
    static irr::video::SLight engineLight(irr::scene::ILightSceneNode* light)
    {
        irr::video::SLight data = light->getLightData();
        const irr::core::vector3df scale = light->getScale();
        const bool global = data.Attenuation.X > 0;
        if (data.Attenuation.X == 0 && data.Attenuation.Y == 0 && scale.X > 0) {
            const float radius = 1.0f / (1.5f * scale.X);
            data.Attenuation = irr::core::vector3df(0, 0, 1.0f / radius);
            data.AmbientColor = times(data.AmbientColor, 0.9995f / 0.999f);
            data.DiffuseColor = times(data.DiffuseColor, 1.0f / 0.35f);
        } else if (global) {
            data.DiffuseColor = times(data.DiffuseColor, 1.0f / 0.35f);
        }
        return data;
    }

    static irr::video::SColorf times(irr::video::SColorf c, float k)
    {
        return irr::video::SColorf(c.r * k, c.g * k, c.b * k, c.a);
    }

    void copyMaterials(irr::scene::ISceneNode* from, irr::scene::ISceneNode* to)
    {
        const irr::u32 n = std::min(from->getMaterialCount(), to->getMaterialCount());
        for (irr::u32 i = 0; i < n; ++i) {
            to->getMaterial(i) = from->getMaterial(i);
            engineMaterial(to->getMaterial(i), from->getType() == irr::scene::ESNT_OCTREE);
        }
    }

    void visit(irr::scene::ISceneNode* node)
    {
        using namespace irr::scene;
        if (!node->isVisible())
            return;
        ISceneNode* bare = nullptr;
        switch (node->getType()) {
        case ESNT_OCTREE:
            if (IMesh* mesh = static_cast<IMeshSceneNode*>(node)->getMesh())
                bare = _smgr->addOctreeSceneNode(mesh, nullptr, -1, 256);
            break;
        case ESNT_MESH:
        case ESNT_CUBE:
        case ESNT_SPHERE:
        case ESNT_WATER_SURFACE:
            if (!hidden(node))
                if (IMesh* mesh = static_cast<IMeshSceneNode*>(node)->getMesh()) {
                    bare = _smgr->addMeshSceneNode(mesh);
                    ++_models;
                }
            break;
        case ESNT_ANIMATED_MESH:
            if (!hidden(node)) {
                auto* a = static_cast<IAnimatedMeshSceneNode*>(node);
                IAnimatedMeshSceneNode* b = _smgr->addAnimatedMeshSceneNode(a->getMesh());
                b->setFrameLoop(a->getStartFrame(), a->getEndFrame());
                b->setAnimationSpeed(a->getAnimationSpeed());
                b->setLoopMode(a->getLoopMode());
                b->setCurrentFrame(a->getFrameNr());
                bare = b;
                ++_models;
            }
            break;
        case ESNT_BILLBOARD: {
            auto* a = static_cast<IBillboardSceneNode*>(node);
            bare = _smgr->addBillboardSceneNode(nullptr, a->getSize());
            break;
        }
        case ESNT_SKY_BOX:
            // Front, left, back, right, top, bottom as the engine keeps them.
            bare = _smgr->addSkyBoxSceneNode(
                node->getMaterial(4).getTexture(0), node->getMaterial(5).getTexture(0),
                node->getMaterial(1).getTexture(0), node->getMaterial(3).getTexture(0),
                node->getMaterial(0).getTexture(0), node->getMaterial(2).getTexture(0));
            break;
        case ESNT_LIGHT: {
            auto* l = static_cast<ILightSceneNode*>(node);
            ILightSceneNode* b = _smgr->addLightSceneNode();
            b->setLightData(engineLight(l));
            bare = b;
            break;
        }
        default:
            break;
        }
        if (bare) {
            if (node->getType() != ESNT_LIGHT && node->getType() != ESNT_SKY_BOX)
                copyMaterials(node, bare);
            // Held, so that a node the game removes meanwhile stays valid.
            node->grab();
            _pairs.push_back({node, bare});
        }
        for (ISceneNode* child : node->getChildren())
            visit(child);
    }

    static bool shown(irr::scene::ISceneNode* node)
    {
        for (; node; node = node->getParent())
            if (!node->isVisible())
                return false;
        return true;
    }

    void follow()
    {
        using namespace irr::scene;
        for (Pair& p : _pairs) {
            const irr::core::matrix4& m = p.game->getAbsoluteTransformation();
            p.bare->setPosition(m.getTranslation());
            p.bare->setRotation(m.getRotationDegrees());
            p.bare->setScale(m.getScale());
            p.bare->setVisible(shown(p.game));
            if (p.game->getType() == ESNT_ANIMATED_MESH) {
                auto* a = static_cast<IAnimatedMeshSceneNode*>(p.game);
                auto* b = static_cast<IAnimatedMeshSceneNode*>(p.bare);
                if (a->getStartFrame() != b->getStartFrame() ||
                    a->getEndFrame() != b->getEndFrame())
                    b->setFrameLoop(a->getStartFrame(), a->getEndFrame());
                b->setAnimationSpeed(a->getAnimationSpeed());
                b->setCurrentFrame(a->getFrameNr());
            }
        }
        if (ICameraSceneNode* c = _game ? _game->getActiveCamera() : nullptr) {
            _camera->setPosition(c->getAbsolutePosition());
            _camera->setUpVector(c->getUpVector());
            _camera->setTarget(c->getTarget());
            _camera->setFOV(c->getFOV());
            _camera->setAspectRatio(c->getAspectRatio());
            _camera->setNearValue(c->getNearValue());
            _camera->setFarValue(c->getFarValue());
        }
        if (_game)
            _smgr->setAmbientLight(_game->getAmbientLight());
    }

    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    irr::scene::ISceneManager* _game = nullptr;
    irr::scene::ICameraSceneNode* _camera;
    std::vector<Pair> _pairs;
    int _models = 0;
};

} // namespace bench_support
