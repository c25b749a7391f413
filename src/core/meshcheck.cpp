/*
 * Checks a B3D model or a Quake 3 BSP level for sizes, offsets and indices that reach outside what
 * the file holds, and returns the first problem or the texture names met. The file's extension
 * picks the check. The B3D side walks nested chunks, and its counts of textures, brushes and
 * vertices grow in file order, so an index can refer only to what came before it. The BSP side
 * bounds its lumps first, then follows the indices from models to faces to vertices.
 */
#include "core/meshcheck.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

// Longer names are no name the game uses, and the engine copies them whole.
const std::size_t MAX_NAME = 1024;
// Deeper node trees than any model has; the engine recurses per level.
const int MAX_NODE_DEPTH = 64;

// Reads four little-endian bytes, whatever the host's byte order or the alignment of p; the caller
// makes sure that four bytes are there. FF FF FF FF gives -1.
std::int32_t s32(const unsigned char* p)
{
    std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                      (static_cast<std::uint32_t>(p[2]) << 16) |
                      (static_cast<std::uint32_t>(p[3]) << 24);
    std::int32_t out;
    std::memcpy(&out, &v, 4);
    return out;
}

MeshVerdict refuse(const std::string& problem)
{
    MeshVerdict v;
    v.ok = false;
    v.problem = problem;
    return v;
}

// ---------------------------------------------------------------- B3D

struct Span {
    // Both are byte offsets into the whole file, not into the chunk. left() is unsigned, so a
    // reader must check it before moving at, or it would wrap to a huge size.
    std::size_t at;
    std::size_t end;
    std::size_t left() const { return end - at; }
};

struct Chunk {
    std::string tag;
    Span body;
};

// The engine reads each known chunk's records until its end and never
// seeks past what is left, so every known chunk must be exactly whole
// records; only unknown chunks are skipped by their size.
class B3DCheck {
public:
    B3DCheck(const unsigned char* data, std::size_t size) : _data(data), _size(size) {}

    MeshVerdict run();

private:
    // Keeps the first problem and returns false, so that a check can end with it in one statement.
    // run() looks at _problem, so a check must not return false without coming through here.
    bool fail(const std::string& problem)
    {
        if (_problem.empty())
            _problem = problem;
        return false;
    }
    bool chunk(Span& parent, Chunk& out);
    bool string(Span& span, const char* what, std::string* out = nullptr);
    bool ints(Span& span, std::size_t n, std::int32_t* out);
    bool texs(Span body);
    bool brus(Span body);
    bool node(Span body, int depth);
    bool mesh(Span body);
    bool vrts(Span body, std::size_t& count);
    bool tris(Span body, std::size_t vertices);
    bool bone(Span body);
    bool keys(Span body);
    // -1 stands for no brush. Other ids are compared with the brushes read so far, so a BRUS chunk
    // has to come before the meshes that use it: with 3 brushes, 0 to 2 pass.
    bool brush(std::int32_t id, const char* where)
    {
        if (id == -1 || (id >= 0 && static_cast<std::size_t>(id) < _brushes))
            return true;
        return fail(std::string(where) + " names brush " + std::to_string(id) + " of " +
                    std::to_string(_brushes));
    }

    const unsigned char* _data;
    std::size_t _size;
    std::string _problem;
    std::vector<std::string> _textures;
    std::size_t _brushes = 0;
    std::size_t _vertices = 0;        // all the vertices read so far
    bool _haveMesh = false;
    std::size_t _meshStart = 0;       // first vertex of the last MESH
};

// Gives the body as its own span and moves the parent past it at once. The caller therefore
// continues at the next sibling, whether or not it knew the tag or read the whole body.
bool B3DCheck::chunk(Span& parent, Chunk& out)
{
    if (parent.left() < 8)
        return fail("a chunk header is cut short at byte " + std::to_string(parent.at));
    const unsigned char* p = _data + parent.at;
    out.tag.assign(reinterpret_cast<const char*>(p), 4);
    const std::int32_t length = s32(p + 4);
    // The sign is tested before the cast, which would turn -1 into a huge size. With 20 bytes left
    // in the parent, 12 is the longest body accepted; the check above keeps the subtraction from
    // wrapping.
    if (length < 0 || static_cast<std::size_t>(length) > parent.left() - 8)
        return fail("chunk " + out.tag + " at byte " + std::to_string(parent.at) +
                    " claims " + std::to_string(length) + " bytes; its parent holds " +
                    std::to_string(parent.left() - 8));
    out.body = {parent.at + 8, parent.at + 8 + static_cast<std::size_t>(length)};
    parent.at = out.body.end;
    return true;
}

bool B3DCheck::string(Span& span, const char* what, std::string* out)
{
    const unsigned char* p = _data + span.at;
    // One byte more than the longest name, so 1024 characters and their terminator still pass. If
    // all 1025 bytes were searched in vain the name is too long; with fewer, the chunk ended
    // first.
    const std::size_t limit = std::min(span.left(), MAX_NAME + 1);
    const void* nul = std::memchr(p, 0, limit);
    if (!nul)
        return fail(std::string(what) + " at byte " + std::to_string(span.at) +
                    (limit > MAX_NAME ? " is too long" : " is not terminated"));
    const std::size_t n = static_cast<const unsigned char*>(nul) - p;
    if (out)
        out->assign(reinterpret_cast<const char*>(p), n);
    span.at += n + 1;
    return true;
}

bool B3DCheck::ints(Span& span, std::size_t n, std::int32_t* out)
{
    if (span.left() < 4 * n)
        return fail("a record is cut short at byte " + std::to_string(span.at));
    for (std::size_t i = 0; i < n; ++i)
        if (out)
            out[i] = s32(_data + span.at + 4 * i);
    span.at += 4 * n;
    return true;
}

bool B3DCheck::texs(Span body)
{
    while (body.left() > 0) {
        std::string name;
        if (!string(body, "a texture name", &name) || !ints(body, 7, nullptr))
            return false;
        _textures.push_back(name);
    }
    return true;
}

bool B3DCheck::brus(Span body)
{
    // Stands once at the head of the chunk and sets how many texture ids follow in each of its
    // brushes.
    std::int32_t count = 0;
    if (!ints(body, 1, &count))
        return false;
    if (count < 0 || static_cast<std::size_t>(count) > body.left() / 4)
        return fail("BRUS claims " + std::to_string(count) + " textures per brush");
    while (body.left() > 0) {
        if (!string(body, "a brush name") || !ints(body, 7, nullptr))
            return false;
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t id = 0;
            if (!ints(body, 1, &id))
                return false;
            if (id != -1 && (id < 0 || static_cast<std::size_t>(id) >= _textures.size()))
                return fail("a brush names texture " + std::to_string(id) + " of " +
                            std::to_string(_textures.size()));
        }
        ++_brushes;
    }
    return true;
}

bool B3DCheck::vrts(Span body, std::size_t& count)
{
    std::int32_t head[3];
    if (!ints(body, 3, head))
        return false;
    const std::int32_t flags = head[0], sets = head[1], setSize = head[2];
    if (sets < 0 || sets >= 3 || setSize < 0 || setSize >= 4)
        return fail("VRTS has " + std::to_string(sets) + " texture sets of " +
                    std::to_string(setSize));
    // Three floats of position, three more with flag 1, four more with flag 2, then the texture
    // coordinates. Flags 1 and one set of 2 give 3 + 3 + 0 + 2 = 8 floats, or 32 bytes, so 96
    // bytes are 3 vertices. The sum is at least 3, so the division below cannot be by zero.
    const std::size_t floats =
        3 + ((flags & 1) ? 3 : 0) + ((flags & 2) ? 4 : 0) + static_cast<std::size_t>(sets * setSize);
    if (body.left() % (4 * floats) != 0)
        return fail("VRTS holds " + std::to_string(body.left()) +
                    " bytes, not whole vertices of " + std::to_string(4 * floats));
    count = body.left() / (4 * floats);
    return true;
}

bool B3DCheck::tris(Span body, std::size_t vertices)
{
    std::int32_t id = 0;
    if (!ints(body, 1, &id) || !brush(id, "TRIS"))
        return false;
    // Whole triangles of three indices also mean that the loop's steps of 4 bytes land exactly on
    // the end.
    if (body.left() % 12 != 0)
        return fail("TRIS holds " + std::to_string(body.left()) + " bytes, not whole triangles");
    for (; body.left() > 0; body.at += 4) {
        const std::int32_t v = s32(_data + body.at);
        if (v < 0 || static_cast<std::size_t>(v) >= vertices)
            return fail("a triangle names vertex " + std::to_string(v) + " of " +
                        std::to_string(vertices));
    }
    return true;
}

// Triangles are checked against the vertices of this mesh read up to that point, so VRTS has to
// come before the TRIS that uses it; with a count of 0 the first index fails.
bool B3DCheck::mesh(Span body)
{
    std::int32_t id = 0;
    if (!ints(body, 1, &id) || !brush(id, "MESH"))
        return false;
    _haveMesh = true;
    _meshStart = _vertices;
    std::size_t count = 0;
    while (body.left() > 0) {
        Chunk c;
        if (!chunk(body, c))
            return false;
        if (c.tag == "VRTS") {
            std::size_t more = 0;
            if (!vrts(c.body, more))
                return false;
            count += more;
            _vertices += more;
        } else if (c.tag == "TRIS") {
            if (!tris(c.body, count))
                return false;
        }
    }
    return true;
}

// A bone's indices are relative to the last MESH read, whichever node held it. With _meshStart at
// 100 and _vertices at 150, index 49 passes and 50 is refused. An empty BONE passes even before a
// mesh.
bool B3DCheck::bone(Span body)
{
    if (body.left() % 8 != 0)
        return fail("BONE holds " + std::to_string(body.left()) + " bytes, not whole weights");
    if (body.left() > 0 && !_haveMesh)
        return fail("BONE comes before any MESH");
    for (; body.left() > 0; body.at += 8) {
        const std::int32_t v = s32(_data + body.at);
        if (v < 0 || _meshStart + static_cast<std::size_t>(v) >= _vertices)
            return fail("a bone weighs vertex " + std::to_string(v) + " of " +
                        std::to_string(_vertices - _meshStart));
    }
    return true;
}

bool B3DCheck::keys(Span body)
{
    std::int32_t flags = 0;
    if (!ints(body, 1, &flags))
        return false;
    // The flags fix one record size for the whole chunk: the frame number, then 12, 12 and 16
    // bytes for flags 1, 2 and 4. Flags 5 give 4 + 12 + 16 = 32 bytes.
    const std::size_t record =
        4 + ((flags & 1) ? 12 : 0) + ((flags & 2) ? 12 : 0) + ((flags & 4) ? 16 : 0);
    if (body.left() % record != 0)
        return fail("KEYS holds " + std::to_string(body.left()) + " bytes, not whole keys");
    for (; body.left() > 0; body.at += record) {
        const std::int32_t frame = s32(_data + body.at);
        if (frame < 1)
            return fail("a key is at frame " + std::to_string(frame));
    }
    return true;
}

bool B3DCheck::node(Span body, int depth)
{
    // The root nodes are at depth 0, so 64 passes and 65 is refused. The limit also bounds the
    // recursion of this check.
    if (depth > MAX_NODE_DEPTH)
        return fail("nodes nest deeper than " + std::to_string(MAX_NODE_DEPTH));
    if (!string(body, "a node name") || !ints(body, 10, nullptr))
        return false;
    while (body.left() > 0) {
        Chunk c;
        if (!chunk(body, c))
            return false;
        bool ok = true;
        if (c.tag == "NODE")
            ok = node(c.body, depth + 1);
        else if (c.tag == "MESH")
            ok = mesh(c.body);
        else if (c.tag == "BONE")
            ok = bone(c.body);
        else if (c.tag == "KEYS")
            ok = keys(c.body);
        else if (c.tag == "ANIM" && c.body.left() != 12)
            ok = fail("ANIM holds " + std::to_string(c.body.left()) + " bytes, not 12");
        if (!ok)
            return false;
    }
    return true;
}

// Requires the outer BB3D chunk and checks its children. Bytes after that chunk are not looked at.
MeshVerdict B3DCheck::run()
{
    Span file{0, _size};
    Chunk top;
    if (_size < 8 || std::memcmp(_data, "BB3D", 4) != 0)
        return refuse("not a B3D file");
    if (!chunk(file, top))
        return refuse(_problem);
    Span body = top.body;
    if (!ints(body, 1, nullptr))
        return refuse("the B3D version is missing");
    // The results of the checks below are dropped: a failed one has left its message in _problem,
    // which ends the loop.
    while (body.left() > 0 && _problem.empty()) {
        Chunk c;
        if (!chunk(body, c))
            break;
        if (c.tag == "TEXS")
            texs(c.body);
        else if (c.tag == "BRUS")
            brus(c.body);
        else if (c.tag == "NODE")
            node(c.body, 0);
    }
    if (!_problem.empty())
        return refuse(_problem);
    MeshVerdict v;
    v.textures = _textures;
    return v;
}

// ---------------------------------------------------------------- BSP

enum {
    L_ENTITIES = 0,
    L_SHADERS = 1,
    L_MODELS = 7,
    L_VERTS = 10,
    L_MESHVERTS = 11,
    L_FOGS = 12,
    L_FACES = 13,
    L_LIGHTMAPS = 14,
    L_COUNT = 17
};

// Record size of each lump; 0 for the ones without fixed records.
const std::size_t LUMP_RECORD[L_COUNT] = {0, 72, 16, 36, 48, 4, 4, 40, 12, 8, 44, 4, 72, 104,
                                          49152, 8, 0};
const char* const LUMP_NAME[L_COUNT] = {
    "entities", "shaders", "planes",   "nodes", "leafs",     "leaffaces",
    "leafbrushes", "models", "brushes", "brushsides", "vertexes", "meshverts",
    "fogs",     "faces",   "lightmaps", "lightgrid", "visdata"};
// The engine reads an eighteenth directory entry.
const std::size_t BSP_HEADER = 8 + 18 * 8;
const std::size_t MAX_ENTITY_TEXT = 16u << 20;
const std::size_t FACE_SIZE = 104;

struct Lump {
    std::size_t at = 0;
    std::size_t length = 0;
    std::size_t count = 0;
};

// Adds in 64 bits, so 2000000000 + 2000000000 is compared as 4000000000 and does not wrap. An
// empty range passes even when first equals total.
bool inRange(std::int32_t first, std::int32_t n, std::size_t total)
{
    return first >= 0 && n >= 0 &&
           static_cast<std::uint64_t>(first) + static_cast<std::uint64_t>(n) <= total;
}

bool terminatedName(const unsigned char* p, std::size_t n)
{
    return std::memchr(p, 0, n) != nullptr;
}

// Returns an empty string for a face that passes, else the message. The caller must have bounded
// the lumps and handed over a full record of 104 bytes.
std::string checkFace(const unsigned char* f, std::size_t index, const Lump* lump,
                      const unsigned char* data)
{
    const std::string which = "face " + std::to_string(index);
    const std::int32_t texture = s32(f), fog = s32(f + 4), type = s32(f + 8);
    const std::int32_t firstVert = s32(f + 12), numVerts = s32(f + 16);
    const std::int32_t firstIndex = s32(f + 20), numIndices = s32(f + 24);
    const std::int32_t lightmap = s32(f + 28);
    const std::int32_t patchW = s32(f + 96), patchH = s32(f + 100);
    if (type < 1 || type > 4)
        return which + " is of unknown type " + std::to_string(type);
    if (type == 4)
        return ""; // billboards are skipped by the engine
    if (texture < 0 || static_cast<std::size_t>(texture) >= lump[L_SHADERS].count)
        return which + " names texture " + std::to_string(texture);
    if (fog != -1 && (fog < 0 || static_cast<std::size_t>(fog) >= lump[L_FOGS].count))
        return which + " names fog " + std::to_string(fog);
    // Any negative lightmap passes as none, while for the fog above only -1 does.
    if (lightmap >= 0 && static_cast<std::size_t>(lightmap) >= lump[L_LIGHTMAPS].count)
        return which + " names lightmap " + std::to_string(lightmap);
    // Comes before the split by type, as both the patch and the triangle check take numVerts as
    // really present.
    if (!inRange(firstVert, numVerts, lump[L_VERTS].count))
        return which + "'s vertices lie outside the vertex lump";
    if (type == 2) {
        // Both sides of a patch must be odd, from 3 to 1023. A 3 x 5 patch needs 15 vertices.
        if (patchW < 3 || patchH < 3 || patchW % 2 == 0 || patchH % 2 == 0 || patchW > 1023 ||
            patchH > 1023)
            return which + " is a patch of " + std::to_string(patchW) + " x " +
                   std::to_string(patchH);
        if (static_cast<std::int64_t>(patchW) * patchH > numVerts)
            return which + "'s patch needs more vertices than it has";
        return "";
    }
    if (!inRange(firstIndex, numIndices, lump[L_MESHVERTS].count) || numIndices % 3 != 0)
        return which + "'s triangles lie outside the meshvert lump";
    const unsigned char* idx = data + lump[L_MESHVERTS].at + 4 * static_cast<std::size_t>(firstIndex);
    for (std::int32_t i = 0; i < numIndices; ++i) {
        const std::int32_t v = s32(idx + 4 * i);
        // Indices count from the face's first vertex, so with 4 vertices 0 to 3 pass wherever
        // firstVert lies.
        if (v < 0 || v >= numVerts)
            return which + " names vertex " + std::to_string(v) + " of " + std::to_string(numVerts);
    }
    return "";
}

} // namespace

MeshVerdict checkB3D(const unsigned char* data, std::size_t size)
{
    return B3DCheck(data, size).run();
}

// The steps build on each other: the header size lets the directory be read, the directory bounds
// the lumps, and the record counts bound the indices in models and faces.
MeshVerdict checkBSP(const unsigned char* data, std::size_t size)
{
    if (size < BSP_HEADER)
        return refuse("too short for a level");
    if (std::memcmp(data, "IBSP", 4) != 0)
        return refuse("not a Quake 3 level");
    const std::int32_t version = s32(data + 4);
    if (version != 46 && version != 47)
        return refuse("level version " + std::to_string(version) + " is not read");

    Lump lump[L_COUNT];
    for (int i = 0; i < L_COUNT; ++i) {
        // A directory entry is an offset and a length: for the faces, entry 13, they stand at
        // bytes 112 and 116.
        const std::int32_t at = s32(data + 8 + 8 * i), length = s32(data + 12 + 8 * i);
        if (!inRange(at, length, size))
            return refuse(std::string("the ") + LUMP_NAME[i] + " lump lies outside the file");
        lump[i].at = static_cast<std::size_t>(at);
        lump[i].length = static_cast<std::size_t>(length);
        if (LUMP_RECORD[i] != 0) {
            if (lump[i].length % LUMP_RECORD[i] != 0)
                return refuse(std::string("the ") + LUMP_NAME[i] + " lump holds " +
                              std::to_string(length) + " bytes, not whole records");
            lump[i].count = lump[i].length / LUMP_RECORD[i];
        }
    }

    const Lump& text = lump[L_ENTITIES];
    if (text.length == 0 || text.length > MAX_ENTITY_TEXT ||
        !terminatedName(data + text.at, text.length))
        return refuse("the entity text is not terminated");

    MeshVerdict verdict;
    for (std::size_t i = 0; i < lump[L_SHADERS].count; ++i) {
        const unsigned char* name = data + lump[L_SHADERS].at + 72 * i;
        // Must pass before the name is copied, since the string below reads up to the zero byte.
        if (!terminatedName(name, 64))
            return refuse("texture name " + std::to_string(i) + " is not terminated");
        verdict.textures.emplace_back(reinterpret_cast<const char*>(name));
    }
    for (std::size_t i = 0; i < lump[L_FOGS].count; ++i)
        if (!terminatedName(data + lump[L_FOGS].at + 72 * i, 64))
            return refuse("fog name " + std::to_string(i) + " is not terminated");

    if (lump[L_MODELS].count == 0)
        return refuse("the level has no world model");
    for (std::size_t i = 0; i < lump[L_MODELS].count; ++i) {
        const unsigned char* m = data + lump[L_MODELS].at + 40 * i;
        if (!inRange(s32(m + 24), s32(m + 28), lump[L_FACES].count))
            return refuse("model " + std::to_string(i) + "'s faces lie outside the face lump");
    }
    for (std::size_t i = 0; i < lump[L_FACES].count; ++i) {
        const std::string problem =
            checkFace(data + lump[L_FACES].at + FACE_SIZE * i, i, lump, data);
        if (!problem.empty())
            return refuse(problem);
    }
    return verdict;
}

// Only the last four characters count, in either case, so "Hero.B3D" goes to checkB3D. A name with
// another ending, or shorter than four characters, gets a default verdict without its data being
// looked at.
MeshVerdict checkMeshFile(const std::string& name, const unsigned char* data, std::size_t size)
{
    std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : "";
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".b3d")
        return checkB3D(data, size);
    if (ext == ".bsp")
        return checkBSP(data, size);
    return MeshVerdict();
}
