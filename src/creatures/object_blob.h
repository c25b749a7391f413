// The blob: a slime crawling straight at the hero's feet. It dies at the
// first hit; a blob bigger than 8 falls apart into smaller blobs, made at
// its load and hidden until then, which take up the chase. It does the
// hero no harm and does not block him.
#pragma once

#include "creatures/creature.h"

#include <vector>

namespace object {

// A blob bigger than this splits when it dies.
const int BLOB_SPLIT_SIZE = 8;
// The smallest child.
const int BLOB_SMALLEST = 4;
// Above this size it crawls slower.
const int BLOB_LARGE = 20;

class Blob : public Creature {
public:
    explicit Blob(Zarvel* zarvel);
    ~Blob() override = default;

    void load(irr::core::vector3df position, int size);
    void draw() override;
    // Its children, where its body was, take up the chase.
    void onDeath();

    int getSize() const { return _size; }
    const std::vector<Blob*>& getChildren() const { return _children; }

private:
    int _size;
    // In the scene's list, which owns them.
    std::vector<Blob*> _children;
};

} // namespace object
