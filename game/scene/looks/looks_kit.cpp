/*
 * Builds low-poly meshes in code and hangs them on scene objects. Small helpers supply colours,
 * pseudo-random numbers and matrices, and the shape builders use them to append coloured
 * primitives into one mesh or to write faces directly. A finished mesh goes to a scene through
 * piece, which makes a child with marker and gives it a renderer with one of two shared materials.
 * Lump patterns and materials are kept in function statics, so they are made on first use and live
 * on between calls.
 */
#include "game/scene/looks/looks_kit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/scene/looks/looks.h"

namespace game::looks {

// Widens a box to hold a mesh moved by offset. Start with empty true, so that the box's default
// size of 1 is dropped at the first vertex; pass the same flag on to join several meshes. A mesh
// without vertices changes neither.
void grow(lookBox& into, bool& empty, const Mesh& m, Vec3 offset) {
    for (const engine::Vertex& v : m.vertices) {
        Vec3 p = v.position + offset;
        // The box keeps centre and size, so its corners are worked out again for each vertex.
        // Points at x = 0 and then x = 2 give centre 1 and size 2.
        Vec3 lo = empty ? p : glm::min(into.center - into.size * 0.5f, p);
        Vec3 hi = empty ? p : glm::max(into.center + into.size * 0.5f, p);
        into = {(lo + hi) * 0.5f, hi - lo};
        empty = false;
    }
}

// Positive amounts go towards white, negative ones towards black, and alpha stays. A channel of
// 0.4 becomes 0.55 at 0.25 and 0.3 at -0.25. Keep amount within -1 to 1, since blend doesn't
// clamp.
Color shade(Color c, float amount) {
    Color target = amount >= 0.0f ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return blend(c, target, std::abs(amount));
}

Color blend(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// An xorshift step: the same starting state repeats the same sequence. The state must not start at
// zero, because shifts and xors of zero stay zero.
float lookRandom::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Drops the low 8 bits; the 24 that remain fit a float exactly, so the result can reach 0 but
    // not 1.
    return float(state >> 8) / float(1u << 24);
}

// Written out rather than as three matrix products: landscapes place thousands of parts.
Mat4 place(Vec3 position, float yawDegrees, Vec3 scale) {
    float turn = glm::radians(yawDegrees);
    float c = std::cos(turn), s = std::sin(turn);
    Mat4 m(1.0f);
    // The columns are the turned axes, each times its own scale: scale acts first, then yaw, then
    // the move. A yaw of 90 degrees takes +z to +x.
    m[0] = {c * scale.x, 0.0f, -s * scale.x, 0.0f};
    m[1] = {0.0f, scale.y, 0.0f, 0.0f};
    m[2] = {s * scale.z, 0.0f, c * scale.z, 0.0f};
    m[3] = {position, 1.0f};
    return m;
}

// Carries y = 0 to from and y = 1 to to, so the mesh it places must be one unit long on y.
// Thickness is unchanged.
Mat4 between(Vec3 from, Vec3 to) {
    Vec3 axis = to - from;
    float length = glm::length(axis);
    if (length < 1e-6f) return glm::translate(Mat4(1.0f), from);
    Vec3 dir = axis / length;
    // Turn the cylinder's y axis onto the part's direction.
    float cosine = glm::clamp(glm::dot(engine::kUp, dir), -1.0f, 1.0f);
    // The cross product vanishes when the part points straight up or down and can't be normalized
    // then. Up needs no turn; down takes a half turn about the right axis.
    Vec3 axis2 = glm::cross(engine::kUp, dir);
    engine::Quat turn = glm::length(axis2) > 1e-6f
                            ? glm::angleAxis(std::acos(cosine), glm::normalize(axis2))
                            : (cosine > 0.0f ? engine::Quat(1, 0, 0, 0)
                                             : glm::angleAxis(3.14159265f, engine::kRight));
    return glm::translate(Mat4(1.0f), from) * glm::mat4_cast(turn) *
           glm::scale(Mat4(1.0f), Vec3(1.0f, length, 1.0f));
}

namespace {

constexpr uint32_t kLumpPatterns = 16;  // kinds of lump a rock or a crown of leaves can have

// A lumpy sphere of radius 1: the lumps scale with the radius, so one pattern serves them all.
const Mesh& lumpyUnit(float roughness, uint32_t pattern, int segments, int rings) {
    struct key {
        float roughness;
        uint32_t pattern;
        int segments, rings;
        bool operator<(const key& o) const {
            return std::tie(roughness, pattern, segments, rings) <
                   std::tie(o.roughness, o.pattern, o.segments, o.rings);
        }
    };
    // References into a std::map survive later insertions, so the mesh handed out stays valid as
    // more patterns are added.
    static std::map<key, Mesh> made;
    key k{roughness, pattern, segments, rings};
    auto found = made.find(k);
    if (found != made.end()) return found->second;
    Mesh m = engine::makeSphere(1.0f, segments, rings);
    // Moves by position, so the corners that faces share stay together.
    for (engine::Vertex& v : m.vertices) {
        Vec3 p = v.position;
        float h = std::sin(p.x * 12.9898f + p.y * 78.233f + p.z * 37.719f +
                           float(pattern) * 0.37f) *
                  43758.5453f;
        h -= std::floor(h);
        // The fraction h runs from 0 to 1, so a roughness of 0.2 puts corners between 0.8 and 1.2
        // from the centre.
        v.position *= 1.0f + roughness * (h * 2.0f - 1.0f);
    }
    engine::recomputeFlatNormals(m);
    return made.emplace(k, std::move(m)).first->second;
}

}  // namespace

// Landscapes hold hundreds of these, so the lumps come from a few made once; a copy scaled to
// the radius keeps its normals.
Mesh lumpySphere(float radius, float roughness, uint32_t seed, int segments, int rings) {
    // Takes a copy, so scaling leaves the shared pattern alone. Seeds 16 apart, such as 5 and 21,
    // give the same lumps.
    Mesh m = lumpyUnit(roughness, seed % kLumpPatterns, segments, rings);
    for (engine::Vertex& v : m.vertices) v.position *= radius;
    return m;
}

namespace {

// A face whose front is the side cross(b - a, c - a) points to, like the engine's own.
void face(Mesh& m, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    // Slivers without area have no direction to normalize and are left out.
    if (length < 1e-9f) return;
    n /= length;
    auto base = uint32_t(m.vertices.size());
    // Corners aren't shared between faces, which keeps each face flat-shaded and lets starMesh
    // flip one without touching its neighbours.
    for (Vec3 p : {a, b, c}) m.vertices.push_back({p, n, engine::Vec4(1.0f)});
    for (uint32_t k = 0; k < 3; ++k) m.indices.push_back(base + k);
}

}  // namespace

Mesh starMesh(float radius, float depth) {
    Mesh m;
    Vec3 corner[10];
    for (int i = 0; i < 10; ++i) {
        float a = 1.5707963f + 6.2831853f * float(i) / 10.0f;
        // Even corners are the five tips, starting at the top; odd ones are the notches at 0.45 of
        // the radius.
        float r = i % 2 ? radius * 0.45f : radius;
        corner[i] = {r * std::cos(a), r * std::sin(a), 0.0f};
    }
    Vec3 front{0, 0, depth * 0.5f}, back{0, 0, -depth * 0.5f};
    for (int i = 0; i < 10; ++i) {
        Vec3 p = corner[i], q = corner[(i + 1) % 10];
        face(m, front, p + front, q + front);
        face(m, back, q + back, p + back);
        face(m, p + front, p + back, q + back);
        face(m, p + front, q + back, q + front);
    }
    // Which way round the corners run decides the fronts: turn any face that looks inward.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        engine::Vertex& v = m.vertices[m.indices[i]];
        Vec3 middle = (v.position + m.vertices[m.indices[i + 1]].position +
                       m.vertices[m.indices[i + 2]].position) /
                      3.0f;
        // The origin lies inside the star, so an outward normal agrees with the direction from the
        // origin to the face's middle. Winding and normals must be flipped together, or culling
        // and lighting would disagree.
        if (glm::dot(v.normal, middle) < 0.0f) {
            std::swap(m.indices[i + 1], m.indices[i + 2]);
            for (uint32_t k = 0; k < 3; ++k) m.vertices[m.indices[i + k]].normal *= -1.0f;
        }
    }
    return m;
}

Mesh crownMesh(float radius) {
    Mesh m;
    Color gold = hex(0xFFC83A), deep = hex(0xE09A1E);
    appendMesh(m, engine::makeFrustum(radius, radius * 1.08f, radius * 0.55f, 12), Mat4(1.0f),
               gold);
    appendMesh(m, engine::makeCylinder(radius * 1.1f, radius * 0.14f, 12), Mat4(1.0f), deep);
    for (int i = 0; i < 5; ++i) {
        float a = 6.2831853f * float(i) / 5.0f;
        // Points start at 0.5 of the radius, a little under the band's height of 0.55, so that no
        // gap shows between them.
        Vec3 rim{std::sin(a) * radius, radius * 0.5f, std::cos(a) * radius};
        appendMesh(m, engine::makeCone(radius * 0.3f, radius * 0.7f, 5), place(rim), gold);
        appendMesh(m, engine::makeSphere(radius * 0.12f, 6, 4),
                   place(rim + Vec3(0, radius * 0.72f, 0)), hex(0xFFF3B0));
        Color gem = i % 2 ? hex(0x2F7DE1) : hex(0xE23A4A);
        appendMesh(
            m, engine::makeSphere(radius * 0.13f, 6, 4),
            place(Vec3(std::sin(a) * radius * 1.06f, radius * 0.28f, std::cos(a) * radius * 1.06f)),
            gem);
    }
    return m;
}

// The cylinder's length of 1 is what between stretches to fit. Only the far end gets a ball, which
// fills the joint when the next limb starts there.
void limbMesh(Mesh& m, Vec3 from, Vec3 to, float radius, Color color, int segments) {
    appendMesh(m, engine::makeCylinder(radius, 1.0f, segments), between(from, to), color);
    appendMesh(m, engine::makeSphere(radius, segments, 3), place(to), color);
}

// Eyes look along +z, with spread measured between their centres. Iris and glint each reach
// further forward than the layer beneath, to 1.17 and 1.25 times size, so neither is buried in the
// white.
void eyesMesh(Mesh& m, Vec3 at, float size, float spread, Color iris) {
    for (float x : {-1.0f, 1.0f}) {
        Vec3 eye = at + Vec3(x * spread * 0.5f, 0.0f, 0.0f);
        appendMesh(m, engine::makeSphere(size, 6, 3), place(eye), hex(0xFFFFFF));
        appendMesh(m, engine::makeSphere(size * 0.62f, 5, 3), place(eye + Vec3(0, 0, size * 0.55f)),
                   iris);
        appendMesh(m, engine::makeSphere(size * 0.2f, 3, 2),
                   place(eye + Vec3(size * 0.2f, size * 0.25f, size * 1.05f)), hex(0xFFFFFF));
    }
}

// Every call returns the same material, so changing it would change all the pieces that use it.
engine::MaterialRef figureMaterial() {
    static engine::MaterialRef material = engine::makeMaterial(Color{});
    return material;
}

engine::MaterialRef glowMaterial() {
    static engine::MaterialRef material = engine::makeMaterial(Color{}, true);
    return material;
}

// Takes a plain function pointer, so make can't capture anything: sizes and colours must be fixed
// inside it.
engine::MeshSourceRef meshWhenDrawn(Mesh (*make)()) {
    return engine::meshSource(make);
}

engine::GameObject& piece(engine::GameObject& parent, const char* name, Vec3 at,
                          const engine::MeshSourceRef& mesh, bool glow) {
    engine::GameObject& made = marker(parent, name, at);
    made.addComponent<engine::MeshRenderer>(mesh, glow ? glowMaterial() : figureMaterial());
    return made;
}

// The position is in the parent's space, and the new object joins the parent's scene.
engine::GameObject& marker(engine::GameObject& parent, const char* name, Vec3 at, bool active) {
    engine::GameObject& made = parent.scene().create(name, &parent.transform());
    made.transform().setLocalPosition(at);
    made.setActive(active);
    return made;
}

}  // namespace game::looks
