// Meshes as the GPU draws them: shared corners, coarser copies for far away, bounds.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/render/render.h"

namespace engine {
namespace {

// Hashes the floats of a corner as bits: corners meet only where they are equal.
struct CornerKey {
    // The normal is left out, so corners of faces at an angle to each other still meet; a
    // different colour keeps them apart.
    Vec3 position{0.0f};
    Vec4 color{1.0f};
    bool operator==(const CornerKey& o) const { return position == o.position && color == o.color; }
};

// Keys that compare equal must hash alike, and std::hash does give 0 and -0 one value. Multiplying
// at each step makes the order of the numbers count.
struct CornerHash {
    size_t operator()(const CornerKey& k) const {
        size_t h = 0;
        for (float f :
             {k.position.x, k.position.y, k.position.z, k.color.r, k.color.g, k.color.b, k.color.a})
            h = h * 1000003u ^ std::hash<float>{}(f);
        return h;
    }
};

// A cell of one part's grid.
struct CellKey {
    // The root vertex of the part, as partsOf() gives it.
    uint32_t part = 0;
    glm::ivec3 cell{0};
    bool operator==(const CellKey& o) const { return part == o.part && cell == o.cell; }
};

struct CellHash {
    size_t operator()(const CellKey& k) const {
        return size_t(k.part) * 2654435761u ^ size_t(k.cell.x) * 73856093u ^
               size_t(k.cell.y) * 19349663u ^ size_t(k.cell.z) * 83492791u;
    }
};

// Points each entry it passes at its grandparent, so later walks are shorter. With 3 -> 2 -> 1 ->
// 0, asking for 3 points it at 1, goes on to 1 and ends at 0. A root is its own parent.
uint32_t rootOf(std::vector<uint32_t>& parent, uint32_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

// Which part each vertex belongs to: faces joined by corners of one place and colour are one.
std::vector<uint32_t> partsOf(const Mesh& mesh) {
    std::vector<uint32_t> parent(mesh.vertices.size());
    for (uint32_t i = 0; i < parent.size(); ++i) parent[i] = i;
    std::unordered_map<CornerKey, uint32_t, CornerHash> first;
    first.reserve(mesh.vertices.size());
    for (uint32_t i = 0; i < parent.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        auto [at, added] = first.try_emplace({v.position, v.color}, i);
        // Joins the roots, not the two vertices, so that everything already tied to either of them
        // comes along.
        if (!added) parent[rootOf(parent, i)] = rootOf(parent, at->second);
    }
    for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3)
        for (size_t k = 1; k < 3; ++k)
            parent[rootOf(parent, mesh.indices[f + k])] = rootOf(parent, mesh.indices[f]);
    // Leaves every entry naming its root directly, so callers can compare parts by number and use
    // the number as an index.
    for (uint32_t i = 0; i < parent.size(); ++i) parent[i] = rootOf(parent, i);
    return parent;
}

}  // namespace

// Merges equal corners while each face keeps its flat normal, stored on the corner its indices end
// with. A vertex can therefore end one face only, and whoever draws the result must take the
// normal from a face's last corner: the normals at the other two may belong to other faces.
Mesh shareCorners(const Mesh& mesh) {
    Mesh out;
    std::unordered_map<CornerKey, uint32_t, CornerHash> seen;
    seen.reserve(mesh.vertices.size());
    std::vector<uint32_t> shared(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        // The size before the push is the place the new vertex will take.
        auto [at, added] = seen.try_emplace({v.position, v.color}, uint32_t(out.vertices.size()));
        if (added) out.vertices.push_back(v);
        shared[i] = at->second;
    }
    std::vector<bool> ends(out.vertices.size(), false);  // the last corner of a face
    out.indices.reserve(mesh.indices.size());
    for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3) {
        uint32_t c[3] = {shared[mesh.indices[f]], shared[mesh.indices[f + 1]],
                         shared[mesh.indices[f + 2]]};
        // Tries the face's third corner first, then the first, then the second, and takes one that
        // ends no face yet.
        int last = !ends[c[2]] ? 2 : !ends[c[0]] ? 0 : !ends[c[1]] ? 1 : -1;
        if (last < 0) {  // every corner ends another face: this one gets its own
            out.vertices.push_back(out.vertices[c[2]]);
            ends.push_back(false);
            c[2] = uint32_t(out.vertices.size() - 1);
            last = 2;
        }
        ends[c[last]] = true;
        // Read from the source mesh, since the merged vertex may still carry the normal of
        // whichever face came to it first.
        out.vertices[c[last]].normal = mesh.vertices[mesh.indices[f + size_t(last)]].normal;
        // The corners are turned around, not swapped, so the winding stays: with last = 0 the
        // order is c[1], c[2], c[0].
        for (int k = 1; k <= 3; ++k) out.indices.push_back(c[(last + k) % 3]);
    }
    return out;
}

// Moves the corners of a part that share a cell to one point, drops the faces this folds or turns
// over, and rebuilds the normals. cell must be above 0; larger cells leave fewer faces.
Mesh clustered(const Mesh& mesh, float cell) {
    // Each part on a grid of its own from its lowest corner, so a part smaller than a cell
    // folds away whole instead of being stretched to the cells of its neighbours.
    std::vector<uint32_t> part = partsOf(mesh);
    // Indexed by a part's root. Entries of other vertices keep the starting value and are not
    // read.
    std::vector<Vec3> low(mesh.vertices.size(), Vec3(std::numeric_limits<float>::max()));
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        low[part[i]] = glm::min(low[part[i]], mesh.vertices[i].position);
    std::unordered_map<CellKey, uint32_t, CellHash> cells;
    std::vector<Vec3> sum;
    std::vector<float> count;
    std::vector<uint32_t> cellOf(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vec3 p = mesh.vertices[i].position;
        // No corner lies below its part's low, so cells count up from 0: with a cell of 0.5, a
        // corner 1.2 above low falls in cell 2.
        CellKey key{part[i], glm::ivec3(glm::floor((p - low[part[i]]) / cell))};
        auto [at, added] = cells.try_emplace(key, uint32_t(sum.size()));
        if (added) {
            sum.emplace_back(0.0f);
            count.push_back(0.0f);
        }
        sum[at->second] += p;
        count[at->second] += 1.0f;
        cellOf[i] = at->second;
    }
    // Each cell's corners meet at their mean.
    Mesh coarse;
    coarse.vertices = mesh.vertices;
    for (size_t i = 0; i < coarse.vertices.size(); ++i)
        coarse.vertices[i].position = sum[cellOf[i]] / count[cellOf[i]];
    // The faces that kept three cells and still face their way.
    for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3) {
        uint32_t a = mesh.indices[f], b = mesh.indices[f + 1], c = mesh.indices[f + 2];
        // Two corners of one cell now lie in one place, so the face has folded to a line or a
        // point.
        if (cellOf[a] == cellOf[b] || cellOf[b] == cellOf[c] || cellOf[a] == cellOf[c]) continue;
        Vec3 pa = coarse.vertices[a].position;
        // Held against the old normal at the first corner, so the mesh must come with flat normals
        // of its own faces. After shareCorners() that normal may be another face's, so coarsening
        // goes before sharing.
        Vec3 turned =
            glm::cross(coarse.vertices[b].position - pa, coarse.vertices[c].position - pa);
        if (glm::dot(turned, mesh.vertices[a].normal) <= 0.0f) continue;
        coarse.indices.insert(coarse.indices.end(), {a, b, c});
    }
    // Gives the moved faces their new normals and drops the vertices left without a face.
    recomputeFlatNormals(coarse);
    return coarse;
}

// The centre is the middle of the bounding box and the radius reaches the farthest vertex, so the
// sphere holds them all without having to be the smallest. An empty mesh gets a default Sphere.
Sphere boundingSphere(const Mesh& mesh) {
    if (mesh.vertices.empty()) return {};
    Vec3 low(mesh.vertices[0].position), high(low);
    for (const Vertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    Sphere s{(low + high) * 0.5f, 0.0f};
    for (const Vertex& v : mesh.vertices)
        s.radius = std::max(s.radius, glm::distance(s.center, v.position));
    return s;
}

// Sorts the faces into columns on a grid over x and z, then writes the indices column by column,
// so each chunk is one unbroken run with bounds of its own. The vertices keep their places and
// empty columns give no chunk. across must be at least 1.
Mesh inChunks(const Mesh& mesh, int across, std::vector<MeshChunk>& chunks) {
    chunks.clear();
    Vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const Vertex& v : mesh.vertices) {
        low = glm::min(low, Vec2(v.position.x, v.position.z));
        high = glm::max(high, Vec2(v.position.x, v.position.z));
    }
    // A mesh with no width along an axis would otherwise give a side of 0 to divide by.
    Vec2 side = glm::max((high - low) / float(across), Vec2(1e-6f));
    size_t faces = mesh.indices.size() / 3;
    std::vector<std::vector<uint32_t>> cells(size_t(across) * size_t(across));
    for (size_t f = 0; f < faces; ++f) {
        // A face goes whole to the column its middle lies in, so a chunk's bounds can reach past
        // its column.
        Vec3 middle = (mesh.vertices[mesh.indices[f * 3]].position +
                       mesh.vertices[mesh.indices[f * 3 + 1]].position +
                       mesh.vertices[mesh.indices[f * 3 + 2]].position) /
                      3.0f;
        // The clamp holds a middle on the far edge: with 4 columns over 8 units, 8 / 2 gives
        // column 4, taken back to 3.
        glm::ivec2 at = glm::clamp(glm::ivec2(glm::floor((Vec2(middle.x, middle.z) - low) / side)),
                                   glm::ivec2(0), glm::ivec2(across - 1));
        cells[size_t(at.y) * size_t(across) + size_t(at.x)].push_back(uint32_t(f));
    }
    Mesh out;
    out.vertices = mesh.vertices;
    out.indices.reserve(mesh.indices.size());
    for (const std::vector<uint32_t>& cell : cells) {
        if (cell.empty()) continue;
        MeshChunk chunk;
        chunk.firstIndex = uint32_t(out.indices.size());
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (uint32_t f : cell)
            for (size_t k = 0; k < 3; ++k) {
                uint32_t index = mesh.indices[f * 3 + k];
                out.indices.push_back(index);
                lo = glm::min(lo, mesh.vertices[index].position);
                hi = glm::max(hi, mesh.vertices[index].position);
            }
        chunk.indexCount = uint32_t(out.indices.size()) - chunk.firstIndex;
        chunk.bounds.center = (lo + hi) * 0.5f;
        // A second pass over the run just written, since the centre is known only once all its
        // corners have been met.
        for (size_t i = chunk.firstIndex; i < out.indices.size(); ++i)
            chunk.bounds.radius =
                std::max(chunk.bounds.radius,
                         glm::distance(chunk.bounds.center, out.vertices[out.indices[i]].position));
        chunks.push_back(chunk);
    }
    return out;
}

}  // namespace engine
