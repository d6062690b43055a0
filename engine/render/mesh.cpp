// The mesh kit. Every triangle gets three vertices of its own, so each face is flat.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/render.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Room for `more` vertices and indices; the room at least doubles, so a model built from many
// appends copies its buffers only a few times.
void makeRoom(Mesh& mesh, size_t more) {
    auto grow = [more](auto& list) {
        size_t needed = list.size() + more;
        // With 90 entries in a room of 100, asking for 36 more reserves 200, not 126.
        if (list.capacity() < needed) list.reserve(std::max(needed, list.capacity() * 2));
    };
    // One count serves both lists, as triangle() adds as many vertices as indices.
    grow(mesh.vertices);
    grow(mesh.indices);
}

// A triangle wound clockwise seen from its front; degenerate ones are dropped.
void triangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c) {
    // The length of this product is twice the triangle's area, so the test below catches corners
    // in one line as well as corners in one place; neither has a direction to normalize. A caller
    // can't count on three new vertices being there afterwards.
    Vec3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    if (length < 1e-9f) return;
    n /= length;
    auto base = uint32_t(mesh.vertices.size());
    for (Vec3 p : {a, b, c}) mesh.vertices.push_back({p, n, Vec4(1.0f)});
    for (uint32_t k = 0; k < 3; ++k) mesh.indices.push_back(base + k);
}

// Corners clockwise seen from the front: top-left, top-right, bottom-right, bottom-left.
void quad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Split from a to c, and each half gets a normal of its own. Where two neighbouring corners
    // meet, as at a cone's tip, one half has no area and the other remains.
    triangle(mesh, a, b, c);
    triangle(mesh, a, c, d);
}

struct ProfilePoint {
    float radius;
    float y;
};

// Turns a profile (top to bottom) around the y axis; flat caps close open ends. The ring's
// angles are worked out once, not at every corner.
Mesh revolve(const ProfilePoint* profile, size_t points, int segments) {
    Mesh mesh;
    segments = std::max(segments, 3);
    // More than can be needed: points - 1 rows take six vertices a segment and the two caps three
    // each. Two points and 8 segments reserve 144 and use at most 96.
    makeRoom(mesh, (points + 1) * size_t(segments) * 6);
    std::vector<Vec2> ring(size_t(segments) + 1);
    for (int s = 0; s <= segments; ++s) {
        // The remainder brings the last entry back to angle 0 exactly, so the corners on both
        // sides of the seam are equal bit for bit and shareCorners() can join them.
        float phi = 2.0f * kPi * float(s % segments) / float(segments);
        ring[size_t(s)] = {std::cos(phi), std::sin(phi)};
    }
    auto at = [&](const ProfilePoint& p, int s) {
        Vec2 turn = ring[size_t(s)];
        return Vec3(p.radius * turn.x, p.y, p.radius * turn.y);
    };
    for (size_t row = 0; row + 1 < points; ++row)
        for (int s = 0; s < segments; ++s)
            quad(mesh, at(profile[row], s), at(profile[row], s + 1), at(profile[row + 1], s + 1),
                 at(profile[row + 1], s));
    // The profile must have at least one point, since its first and last are read here.
    const ProfilePoint& top = profile[0];
    const ProfilePoint& bottom = profile[points - 1];
    for (int s = 0; s < segments; ++s) {
        // The top fan goes from s + 1 to s and the bottom one from s to s + 1, so both face
        // outward. A radius of 0 is a closed tip and gets no cap.
        if (top.radius > 0.0f) triangle(mesh, {0.0f, top.y, 0.0f}, at(top, s + 1), at(top, s));
        if (bottom.radius > 0.0f)
            triangle(mesh, {0.0f, bottom.y, 0.0f}, at(bottom, s), at(bottom, s + 1));
    }
    return mesh;
}

Mesh revolve(const std::vector<ProfilePoint>& profile, int segments) {
    return revolve(profile.data(), profile.size(), segments);
}

}  // namespace

Mesh makeBox(Vec3 size) {
    Mesh mesh;
    makeRoom(mesh, 36);
    Vec3 h = size * 0.5f;
    // Each face: its normal and two axes u, v with cross(u, v) = normal.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : faces) {
        // The products go axis by axis: for a box of 2 by 4 by 6 the +x face has n = (1, 0, 0), u
        // = (0, 2, 0) and v = (0, 0, 3), so the box is centred on the origin.
        Vec3 n = f[0] * h, u = f[1] * h, v = f[2] * h;
        quad(mesh, n - u - v, n + u - v, n + u + v, n - u + v);
    }
    return mesh;
}

Mesh makeSphere(float radius, int segments, int rings) {
    // With fewer than two rings there would be no row of corners between the poles, and so no
    // body.
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float theta = kPi * float(i) / float(rings);
        profile.push_back({radius * std::sin(theta), radius * std::cos(theta)});
    }
    // The sine of kPi in floats is not quite 0. An exact 0 brings a pole's corners together in one
    // point and keeps revolve() from adding a tiny cap.
    profile.front().radius = profile.back().radius = 0.0f;
    return revolve(profile, segments);
}

// Stands on y = 0 and rises to height, while the box, the sphere and the capsule are centred on
// the origin. The top comes first, as revolve() needs its profile from top to bottom.
Mesh makeFrustum(float bottom, float top, float height, int segments) {
    const ProfilePoint profile[] = {{top, height}, {bottom, 0.0f}};
    return revolve(profile, 2, segments);
}

Mesh makeCylinder(float radius, float height, int segments) {
    return makeFrustum(radius, radius, height, segments);
}

Mesh makeCone(float radius, float height, int segments) {
    return makeFrustum(radius, 0.0f, height, segments);
}

Mesh makeCapsule(float radius, float height, int segments, int rings) {
    rings = std::max(rings, 1);
    // height counts from tip to tip: radius 0.5 and height 2 give 0.5 here, with tips at 1 and -1.
    // A height under twice the radius leaves no straight part, so the result is a sphere taller
    // than height.
    float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float a = 0.5f * kPi * float(i) / float(rings);
        profile.push_back({radius * std::sin(a), half + radius * std::cos(a)});
    }
    // Counts down, so this half goes from its widest ring to the lower pole and y keeps falling,
    // as revolve() needs.
    for (int i = rings; i >= 0; --i) {
        float a = 0.5f * kPi * float(i) / float(rings);
        profile.push_back({radius * std::sin(a), -half - radius * std::cos(a)});
    }
    profile.front().radius = profile.back().radius = 0.0f;
    return revolve(profile, segments);
}

// Lies in y = 0, facing up and centred on the origin, with size.y running along z. Counts below 1
// become 1, so step does not divide by 0.
Mesh makePlane(Vec2 size, glm::ivec2 cells) {
    Mesh mesh;
    cells = glm::max(cells, glm::ivec2(1));
    Vec2 step = size / Vec2(cells);
    Vec2 start = -size * 0.5f;
    makeRoom(mesh, size_t(cells.x) * size_t(cells.y) * 6);
    for (int i = 0; i < cells.x; ++i)
        for (int j = 0; j < cells.y; ++j) {
            float x0 = start.x + step.x * float(i), x1 = x0 + step.x;
            float z0 = start.y + step.y * float(j), z1 = z0 + step.y;
            quad(mesh, {x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0});
        }
    return mesh;
}

// The hot loop of every model's making: writes in place, and a face's three corners, which
// share one normal, turn it once.
void appendMesh(Mesh& model, const Mesh& part, const Mat4& transform, Color color) {
    glm::mat3 linear(transform);
    Vec3 offset(transform[3]);
    // The inverse transpose keeps normals square to their faces under uneven scale. It needs a
    // matrix that can be inverted, so transform must not flatten the part along an axis.
    glm::mat3 normals = glm::transpose(glm::inverse(linear));
    bool mirrored = glm::determinant(linear) < 0.0f;  // a mirror turns the winding around
    Vec4 tint{color.r, color.g, color.b, color.a};
    // part must be another mesh than model, as its vertices are read while the model's list grows.
    makeRoom(model, part.vertices.size());
    size_t base = model.vertices.size();
    model.vertices.resize(base + part.vertices.size());
    Vertex* out = model.vertices.data() + base;
    Vec3 lastNormal(0.0f), lastTurned(0.0f);
    bool turned = false;
    for (const Vertex& v : part.vertices) {
        // turned forces the work for the first vertex, whatever its normal; without it a first
        // normal equal to the starting value would be skipped.
        if (!turned || v.normal != lastNormal) {
            lastNormal = v.normal;
            lastTurned = glm::normalize(normals * v.normal);
            turned = true;
        }
        *out++ = {linear * v.position + offset, lastTurned, v.color * tint};
    }
    // Whole triangles only: 8 indices give a count of 6.
    size_t first = model.indices.size(), count = part.indices.size() / 3 * 3;
    model.indices.resize(first + count);
    uint32_t* index = model.indices.data() + first;
    auto shift = uint32_t(base);
    for (size_t i = 0; i < count; i += 3) {
        uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        // Exchanging two corners turns the winding back, so it agrees with the turned normals
        // again.
        if (mirrored) std::swap(b, c);
        index[i] = shift + a;
        index[i + 1] = shift + b;
        index[i + 2] = shift + c;
    }
}

// Splits shared corners, giving each face three vertices and a normal from its positions alone.
// The old normals are not read, and vertices no face uses disappear.
void recomputeFlatNormals(Mesh& mesh) {
    Mesh flat;
    flat.vertices.reserve(mesh.indices.size());
    flat.indices.reserve(mesh.indices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[i]];
        const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
        size_t before = flat.vertices.size();
        triangle(flat, a.position, b.position, c.position);
        // triangle() dropped a face without area, so there are no new vertices to colour.
        if (flat.vertices.size() == before) continue;
        flat.vertices[before].color = a.color;
        flat.vertices[before + 1].color = b.color;
        flat.vertices[before + 2].color = c.color;
    }
    mesh = std::move(flat);
}

namespace {
// Counts calls of share() and does not go down when a mesh is freed. It is a plain number, so
// share() must not run on two threads at once.
size_t sharedMeshes = 0;
}  // namespace

MeshRef share(Mesh mesh) {
    ++sharedMeshes;
    return std::make_shared<const Mesh>(std::move(mesh));
}

size_t sharedMeshCount() {
    return sharedMeshes;
}

// Makes the mesh on the first call and hands out the same one afterwards. Clearing make_ frees
// whatever the function had captured. If it throws, mesh_ stays empty and make_ stays set, so the
// next call tries again.
const MeshRef& MeshSource::mesh() {
    if (!mesh_) {
        mesh_ = share(make_());
        make_ = nullptr;
    }
    return mesh_;
}

MeshSourceRef meshSource(std::function<Mesh()> make) {
    return std::make_shared<MeshSource>(std::move(make));
}

}  // namespace engine
