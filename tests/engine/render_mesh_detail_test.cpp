// Meshes as the GPU gets them: shared corners that still light each face alone, coarser
// copies for far away, and the bounds the draw pass culls with.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/render.h"

using namespace engine;

namespace {

// Checks the steps that reshape a mesh for drawing: sharing corners, merging them into coarse
// cells, finding a bounding sphere and cutting into chunks. Each test builds meshes from the
// primitive makers, runs one step and compares the result with the mesh before it or with sizes
// worked out by hand. Small helpers read a face's corners and normal through the index list, so
// most checks do not depend on how the vertices are numbered. A table of named meshes feeds the
// test of what corner sharing must keep for each face.
struct Case {
    std::string name;
    std::function<Mesh()> make;
};

// Two parts of different colours that touch: their corners in common must not merge.
Mesh twoTone() {
    // Two unit boxes centred at y = 0.5 and y = -0.5 meet in the plane y = 0, where they have four
    // corner places in common.
    Mesh m;
    appendMesh(m, makeBox({1, 1, 1}), glm::translate(Mat4(1.0f), {0, 0.5f, 0}), {1, 0, 0, 1});
    appendMesh(m, makeBox({1, 1, 1}), glm::translate(Mat4(1.0f), {0, -0.5f, 0}), {0, 0, 1, 1});
    return m;
}

const Case kMeshes[] = {
    {"box",
     [] {
         return makeBox({2, 4, 6});
     }},
    {"sphere", [] { return makeSphere(1.5f, 12, 8); }},
    {"capsule", [] { return makeCapsule(0.5f, 3.0f, 10, 3); }},
    {"plane",
     [] {
         return makePlane({4, 2}, {4, 2});
     }},
    {"two tones", twoTone},
};

Vec3 corner(const Mesh& m, size_t face, size_t k) {
    // `face` counts triangles, so its corners are the three indices from face * 3 on.
    return m.vertices[m.indices[face * 3 + k]].position;
}

Vec3 faceNormal(const Mesh& m, size_t face) {
    // Not normalised: it points to the side the winding faces, and its length is twice the face's
    // area. Callers compare against that length.
    return glm::cross(corner(m, face, 1) - corner(m, face, 0),
                      corner(m, face, 2) - corner(m, face, 0));
}

}  // namespace

TEST(SharedCorners, EveryFaceKeepsItsPlaceWindingColourAndNormalOnALastCornerOfItsOwn) {
    for (const Case& c : kMeshes) {
        Mesh flat = c.make();
        Mesh shared = shareCorners(flat);
        // The loop below reads both index lists with the same face number, so unequal sizes must
        // end the test here.
        ASSERT_EQ(shared.indices.size(), flat.indices.size()) << c.name;
        // A face's third corner carries the normal that lights it, so no two faces may end on the
        // same vertex. The other two corners may be shared.
        std::set<uint32_t> lastCorners;
        for (size_t f = 0; f < flat.indices.size() / 3; ++f) {
            // The same corners, turned round at most: find where the flat face's first went.
            int turn = -1;
            for (int k = 0; k < 3; ++k)
                if (corner(shared, f, size_t(k)) == corner(flat, f, 0)) turn = k;
            // This also guards the cast below, where a turn of -1 would become a huge number.
            ASSERT_GE(turn, 0) << c.name << " face " << f << " moved";
            // If the flat face's first corner went to slot 2, its corners 0, 1 and 2 are looked
            // for in slots 2, 0 and 1. A face with reversed winding fails for any turn.
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ(corner(shared, f, (size_t(turn) + k) % 3), corner(flat, f, k))
                    << c.name << " face " << f << " is wound the other way";
            const Vertex& last = shared.vertices[shared.indices[f * 3 + 2]];
            EXPECT_TRUE(lastCorners.insert(shared.indices[f * 3 + 2]).second)
                << c.name << " face " << f << " ends on another face's corner";
            // For a unit normal this asks for a cosine above 0.999 to the face's own normal, about
            // 2.6 degrees at most.
            EXPECT_GT(glm::dot(last.normal, faceNormal(shared, f)),
                      0.999f * glm::length(faceNormal(shared, f)))
                << c.name << " face " << f << " is lit with another face's normal";
            EXPECT_EQ(last.color, flat.vertices[flat.indices[f * 3]].color) << c.name;
        }
    }
}

TEST(SharedCorners, FacesShareWhatTheyMeetAtButNeverAcrossColours) {
    Mesh sphere = makeSphere(1.0f, 12, 8);
    EXPECT_LT(shareCorners(sphere).vertices.size(), sphere.vertices.size() / 2);
    // Where the two boxes touch, the red and the blue corners stay apart.
    Mesh shared = shareCorners(twoTone());
    // Corners are grouped by exact position, and red alone tells the boxes apart: 1 for the upper,
    // 0 for the lower.
    std::map<std::tuple<float, float, float>, std::set<float>> coloursAt;
    for (const Vertex& v : shared.vertices)
        coloursAt[{v.position.x, v.position.y, v.position.z}].insert(v.color.r);
    size_t touching = 0;
    for (const auto& [at, reds] : coloursAt) touching += reds.size() == 2;
    // The boxes meet at x and z of plus or minus 0.5 with y = 0, so four places must hold both
    // colours.
    EXPECT_EQ(touching, 4u);
}

TEST(Clustered, ACellFinerThanEveryEdgeChangesNothing) {
    Mesh sphere = makeSphere(1.0f, 12, 8);
    // Cells of 0.001 are far smaller than the sphere's edges, so no two separate corners fall
    // together and each index must still lead to the same place.
    Mesh same = clustered(sphere, 1e-3f);
    ASSERT_EQ(same.indices.size(), sphere.indices.size());
    for (size_t i = 0; i < sphere.indices.size(); ++i)
        EXPECT_LT(glm::distance(same.vertices[same.indices[i]].position,
                                sphere.vertices[sphere.indices[i]].position),
                  1e-5f);
}

TEST(Clustered, CoarseCellsDropFacesAndSmallPartsButKeepTheShapeColoursAndFronts) {
    Mesh model;
    appendMesh(model, makeSphere(1.0f, 16, 10), Mat4(1.0f), {0, 1, 0, 1});
    // A speck far smaller than a cell: it folds away whole.
    appendMesh(model, makeSphere(0.02f, 6, 4), glm::translate(Mat4(1.0f), {0, 1.05f, 0}),
               {1, 0, 0, 1});
    const float cell = 0.5f;
    // The speck is 0.04 across against cells of 0.5. A face whose corners merge has no area left,
    // which is how small parts vanish.
    Mesh coarse = clustered(model, cell);
    ASSERT_FALSE(coarse.indices.empty());
    EXPECT_LT(coarse.indices.size(), model.indices.size() / 2);
    Sphere before = boundingSphere(model), after = boundingSphere(coarse);
    // Merging may shift corners, so the radius is only held to within one cell.
    EXPECT_NEAR(after.radius, before.radius, cell);
    for (size_t f = 0; f < coarse.indices.size() / 3; ++f) {
        const Vertex& a = coarse.vertices[coarse.indices[f * 3]];
        EXPECT_EQ(a.color, Vec4(0, 1, 0, 1)) << "face " << f << " of the speck survived";
        EXPECT_GT(glm::dot(a.normal, faceNormal(coarse, f)), 0.0f) << "face " << f;
        // Still the sphere's outside, facing out.
        Vec3 middle = (corner(coarse, f, 0) + corner(coarse, f, 1) + corner(coarse, f, 2)) / 3.0f;
        // The sphere is centred on the origin, so the middle of a face also gives its outward
        // direction.
        EXPECT_GT(glm::dot(a.normal, middle), 0.0f) << "face " << f << " turned inward";
        EXPECT_NEAR(glm::length(corner(coarse, f, 0)), 1.0f, cell);
    }
}

TEST(BoundingSphere, HoldsEveryVertexTightlyAndNothingForAnEmptyMesh) {
    Mesh box = makeBox({2, 4, 4});
    appendMesh(box, makeBox({2, 4, 4}), glm::translate(Mat4(1.0f), {10, 0, 0}));
    Sphere s = boundingSphere(box);
    EXPECT_NEAR(s.center.x, 5.0f, 1e-5f);
    // The boxes span x from -1 to 11 and 4 in y and z, so the centre is at x = 5 and the farthest
    // corner is (6, 2, 2) from it, about 6.63.
    EXPECT_NEAR(s.radius, glm::length(Vec3(6, 2, 2)), 1e-4f);
    EXPECT_EQ(boundingSphere(Mesh{}).radius, 0.0f);
}

TEST(Chunks, EveryFaceLandsInOneChunkWhoseSphereHoldsItInItsOrder) {
    Mesh ground = makePlane({40, 40}, {8, 8});
    appendMesh(ground, makeBox({1, 1, 1}), glm::translate(Mat4(1.0f), {15, 0.5f, -15}),
               {1, 0, 0, 1});
    std::vector<MeshChunk> chunks;
    // Four cuts a side over 40 units give 4 * 4 = 16 cells, each 10 units wide.
    Mesh cut = inChunks(ground, 4, chunks);
    ASSERT_EQ(cut.indices.size(), ground.indices.size());
    EXPECT_EQ(chunks.size(), 16u);
    // Faces are told apart by their corners' places: each of the original's once.
    std::multiset<std::tuple<float, float, float, float>> before, after;
    // The key reads corners 0 and 1 in order, so a face that came back turned round would count as
    // a different one. The last number packs two coordinates into one.
    auto key = [](const Mesh& m, size_t f) {
        Vec3 a = corner(m, f, 0), b = corner(m, f, 1);
        return std::make_tuple(a.x, a.z, b.x, a.y + b.z * 7.0f);
    };
    for (size_t f = 0; f < ground.indices.size() / 3; ++f) before.insert(key(ground, f));
    uint32_t next = 0;
    for (const MeshChunk& chunk : chunks) {
        // Chunks have to follow each other from index 0, each starting where the one before it
        // ended.
        EXPECT_EQ(chunk.firstIndex, next) << "chunks leave a gap or overlap";
        next = chunk.firstIndex + chunk.indexCount;
        for (uint32_t i = chunk.firstIndex; i < next; ++i)
            EXPECT_LE(glm::distance(cut.vertices[cut.indices[i]].position, chunk.bounds.center),
                      chunk.bounds.radius + 1e-4f);
        // A flat 10 x 10 cell has a half diagonal of 7.07, so a radius of 10 leaves room for the
        // box but not for a second cell.
        EXPECT_LT(chunk.bounds.radius, 10.0f) << "a chunk spans more than its cell";
    }
    for (size_t f = 0; f < cut.indices.size() / 3; ++f) after.insert(key(cut, f));
    EXPECT_EQ(before, after);
    // The box's faces stay together at the end of their chunk, in their order: they were
    // appended after the plane.
    auto red = [&](uint32_t index) { return cut.vertices[index].color == Vec4(1, 0, 0, 1); };
    // The box was appended last, so its chunk is known by its last index leading to a red vertex.
    auto box = std::find_if(chunks.begin(), chunks.end(), [&](const MeshChunk& c) {
        return red(cut.indices[c.firstIndex + c.indexCount - 1]);
    });
    ASSERT_NE(box, chunks.end());
    // A box is 12 triangles, 36 indices. The check also keeps the subtraction below from going
    // under zero.
    ASSERT_GE(box->indexCount, 36u);
    // Index values are compared directly, so the box's vertices must keep their numbers as well as
    // their order.
    for (uint32_t k = 0; k < 36; ++k)
        EXPECT_EQ(cut.indices[box->firstIndex + box->indexCount - 36 + k],
                  ground.indices[ground.indices.size() - 36 + k]);
}
