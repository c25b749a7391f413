// The fixture of the entity readers' tests: a running game that loads the
// generated room "test_box" with the test's own entity file.
#pragma once

#include "core/game.h"
#include "objects/object.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

class EntityReaderTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameDataWithOwnScripts();
        ASSERT_EQ(app.startUp(), -1);
        app->getGame()->load();
        app->setState(-1);
    }

    // Loads the room with `entities` after its worldspawn (by default one
    // without keys); the scene's whole object list.
    std::vector<Object*>& loadList(const std::string& entities,
                                   const std::string& worldspawn = WORLDSPAWN_ENTITY)
    {
        writeFile("scripts/maps/test_box.map", worldspawn + entities);
        SceneHandler* handler = app->getGame()->getSceneHandler();
        if (handler->getScene())
            handler->deleteScene();
        handler->setScene("test_box");
        testing::internal::CaptureStdout();
        handler->getScene()->load();
        testing::internal::GetCapturedStdout();
        return *handler->getScene()->getObject();
    }

    // The objects of class T that `entities` built, in list order.
    template <class T>
    std::vector<T*> load(const std::string& entities)
    {
        std::vector<T*> found;
        for (Object* o : loadList(entities))
            if (auto* t = dynamic_cast<T*>(o))
                found.push_back(t);
        return found;
    }

    // An entity of `classWord` with `keys`, then the box brush whose box is
    // centred on (10, 15, 20) with size (20, 30, 40).
    static std::string brushEntity(const char* classWord, const std::string& keys)
    {
        return std::string("{\n\"classname\" \"") + classWord + "\"\n" + keys + "brush 0\n" +
               boxBrush(20, 30, 40) + "}\n";
    }

    TestApp app;
};

} // namespace testing_support
