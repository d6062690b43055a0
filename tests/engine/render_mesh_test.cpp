// The mesh kit: what the renderer relies on to cull, light and batch primitives correctly.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/render.h"

using namespace engine;

namespace {

// Checks that the primitive makers and mesh helpers give faces that look outward, with matching
// normals and the size asked for. A table describes each primitive by a point its faces look away
// from and the box it fills, and two tests run through it. One shared check walks a mesh face by
// face, comparing winding, normals and that point. The tests for appending a mirrored part and for
// recomputing normals build their own mesh and end in the same check.
struct Primitive {
    std::string name;
    std::function<Mesh()> make;
    // It need not lie in the mesh: the plane uses (0, -1, 0), a point below it, so that up counts
    // as outward.
    Vec3 inside;  // every face looks away from this point
    Vec3 center;
    Vec3 halfExtent;  // the mesh fills this box around `center`...
    // A six-sided frustum reaches 1 along one axis but only cos 30 = 0.866 along the other, 0.134
    // short and within its 0.14. A ten-sided cone falls 0.049 short, within 0.05.
    float slack;      // ...to within this, since a round side is a polygon
    bool closed;
};

const Primitive kPrimitives[] = {
    {"box",
     [] {
         return makeBox({2, 4, 6});
     },
     {0, 0, 0},
     {0, 0, 0},
     {1, 2, 3},
     1e-4f,
     true},
    {"sphere",
     [] { return makeSphere(1.5f, 12, 8); },
     {0, 0, 0},
     {0, 0, 0},
     {1.5f, 1.5f, 1.5f},
     1e-4f,
     true},
    {"cylinder",
     [] { return makeCylinder(0.5f, 2.0f, 8); },
     {0, 1, 0},
     {0, 1, 0},
     {0.5f, 1, 0.5f},
     1e-4f,
     true},
    {"frustum",
     [] { return makeFrustum(1.0f, 0.4f, 1.0f, 6); },
     {0, 0.5f, 0},
     {0, 0.5f, 0},
     {1, 0.5f, 1},
     0.14f,
     true},
    {"cone",
     [] { return makeCone(1.0f, 3.0f, 10); },
     {0, 1.5f, 0},
     {0, 1.5f, 0},
     {1, 1.5f, 1},
     0.05f,
     true},
    {"capsule",
     [] { return makeCapsule(0.5f, 3.0f, 10, 3); },
     {0, 0, 0},
     {0, 0, 0},
     {0.5f, 1.5f, 0.5f},
     0.03f,
     true},
    {"plane",
     [] {
         return makePlane({4, 2}, {4, 2});
     },
     {0, -1, 0},
     {0, 0, 0},
     {2, 0, 1},
     1e-4f,
     false},
};

// `i` is the place of the face's first index, not a face number, so callers step by 3. The result
// is not normalised: its length is twice the face's area.
Vec3 faceNormal(const Mesh& m, size_t i) {
    const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
               c = m.vertices[m.indices[i + 2]].position;
    return glm::cross(b - a, c - a);
}

Vec3 centroid(const Mesh& m, size_t i) {
    return (m.vertices[m.indices[i]].position + m.vertices[m.indices[i + 1]].position +
            m.vertices[m.indices[i + 2]].position) /
           3.0f;
}

// Every face: indices in range, unit normals that agree with the winding (the cull side) and
// point away from `inside`.
void expectSoundFaces(const Mesh& m, Vec3 inside, const std::string& name) {
    ASSERT_FALSE(m.indices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    // All indices are checked before any is used to read a vertex. A failed ASSERT leaves only
    // this function, so a caller goes on with its next mesh.
    for (uint32_t index : m.indices) ASSERT_LT(index, m.vertices.size()) << name;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 wound = faceNormal(m, i);
        for (size_t k = 0; k < 3; ++k) {
            Vec3 n = m.vertices[m.indices[i + k]].normal;
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << name << " face " << i / 3;
            // Only the same side is asked for, not an exact match with the face's own normal.
            EXPECT_GT(glm::dot(n, wound), 0.0f)
                << name << " face " << i / 3 << " is wound against its normal";
        }
        // This holds for shapes whose every face has `inside` behind its plane, so a new table
        // entry needs such a point.
        EXPECT_GT(glm::dot(wound, centroid(m, i) - inside), 0.0f)
            << name << " face " << i / 3 << " faces inward";
    }
}

}  // namespace

TEST(MeshKit, PrimitivesHaveSoundOutwardFaces) {
    for (const Primitive& p : kPrimitives) expectSoundFaces(p.make(), p.inside, p.name);
}

TEST(MeshKit, PrimitivesFillTheirSizeAndClosedOnesHaveNoHoles) {
    for (const Primitive& p : kPrimitives) {
        Mesh m = p.make();
        // The bounds start inside out, so the first vertex sets both of them.
        Vec3 lo(1e9f), hi(-1e9f), areaSum(0.0f);
        for (const Vertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (size_t i = 0; i < m.indices.size(); i += 3) areaSum += faceNormal(m, i);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], p.center[axis] - p.halfExtent[axis], p.slack)
                << p.name << " axis " << axis;
            EXPECT_NEAR(hi[axis], p.center[axis] + p.halfExtent[axis], p.slack)
                << p.name << " axis " << axis;
        }
        // The area-weighted normals of a closed surface cancel; a missing cap does not.
        if (p.closed) {
            // A box lacking its 2 x 4 side would leave twice that area, 16, far above the limit.
            EXPECT_LT(glm::length(areaSum), 1e-3f) << p.name << " is not closed";
        }
    }
}

TEST(MeshKit, AppendMovesTintsAndKeepsMirroredPartsOutward) {
    Mesh model = makeSphere(1.0f, 6, 4);
    size_t before = model.vertices.size();
    // The scale works first and the move second, so the unit box ends up from 4 to 6 in x. The
    // negative scale mirrors it, which reverses the winding unless the append turns the faces
    // back.
    Mat4 mirrored =
        glm::translate(Mat4(1.0f), Vec3(5, 0, 0)) * glm::scale(Mat4(1.0f), Vec3(-2, 1, 1));
    appendMesh(model, makeBox(Vec3(1.0f)), mirrored, {0.5f, 0.25f, 1.0f, 1.0f});
    ASSERT_GT(model.vertices.size(), before);
    for (size_t i = before; i < model.vertices.size(); ++i) {
        EXPECT_EQ(model.vertices[i].color, Vec4(0.5f, 0.25f, 1.0f, 1.0f));
        EXPECT_NEAR(model.vertices[i].position.x, 5.0f, 1.0f + 1e-4f);
    }
    // The first part's faces are around the origin, the second's around (5, 0, 0).
    Mesh second;
    // The appended vertices stand after the first part's, so the second part is cut out by
    // position and its indices are lowered by `before`.
    second.vertices.assign(model.vertices.begin() + ptrdiff_t(before), model.vertices.end());
    for (size_t i = 0; i < model.indices.size(); ++i)
        if (model.indices[i] >= before)
            second.indices.push_back(uint32_t(model.indices[i] - before));
    expectSoundFaces(second, {5, 0, 0}, "mirrored box");
}

TEST(MeshKit, FlatNormalsFollowMovedVertices) {
    Mesh rock = makeSphere(1.0f, 8, 5);
    // Each vertex moves along its own radius by a factor of 0.8 to 1.2 that depends only on its
    // place, so corners that coincide stay together and the faces still look away from the origin.
    for (Vertex& v : rock.vertices)
        v.position *= 1.0f + 0.2f * std::sin(v.position.x * 7.0f + v.position.z * 3.0f);
    // Moving the vertices tilted the faces, so the sphere's old normals no longer fit them and
    // must be worked out again before the check.
    recomputeFlatNormals(rock);
    expectSoundFaces(rock, {0, 0, 0}, "rock");
}
