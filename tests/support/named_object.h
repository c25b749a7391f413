// A named level entity that does nothing of its own: what a level script
// finds when it looks an object up by name.
#pragma once

#include "objects/object.h"

namespace testing_support {

class NamedObject : public Object {
public:
    NamedObject(Zarvel* zarvel, const char* name) : Object(zarvel) { setName(name); }
    void draw() override {}
};

} // namespace testing_support
