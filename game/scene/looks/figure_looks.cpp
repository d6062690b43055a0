// Placeholder figures of the leader and the animals: low-poly bodies facing +z, one mesh each,
// standing on y = 0 with a blob shadow. Their own issues give them moving parts.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/game_object.h"
#include "engine/render/render.h"
#include "game/scene/looks/looks.h"
#include "game/scene/looks/looks_kit.h"

namespace game {
namespace {

using namespace looks;
using engine::GameObject;
using engine::makeBox;
using engine::makeCapsule;
using engine::makeCone;
using engine::makeCylinder;
using engine::makeSphere;

// Proportions and colours of a four-legged animal.
struct beastShape {
    // The animal builders fill this struct by position, so the order of the fields matters: a
    // float inserted among the others would shift the values after it without an error.
    Vec3 body{1.0f, 0.6f, 1.4f};  // metres: width, height, length of the body's ellipsoid
    float legHeight = 0.45f;
    float legRadius = 0.09f;
    float headSize = 0.45f;
    Color fur, belly, dark;
    float shadow = 0.8f;
};

// The colours are put into the meshes by appendMesh, so one plain white material serves the
// figures here and leaves those colours as they are.
engine::MaterialRef white() {
    static engine::MaterialRef material = engine::makeMaterial(Color{});
    return material;
}

// Body, legs and head; returns where the head sits, for the kind's own features.
Vec3 beast(Mesh& m, const beastShape& b) {
    // At 0.45 of the height instead of half, the body sinks slightly below the leg tops. For the
    // boar the middle is 0.32 + 0.62 * 0.45 = 0.599 and the underside 0.289. The tiger and wolf
    // repeat this formula, so change them together.
    float bodyY = b.legHeight + b.body.y * 0.45f;
    appendMesh(m, lumpySphere(0.5f, 0.06f, 3, 9, 6), place({0, bodyY, 0}, 0, b.body), b.fur);
    // The belly is a smaller copy of the body, lowered so that it shows just at the bottom: it
    // reaches 0.18 + 0.35 = 0.53 of the height below the middle, where the body reaches 0.5.
    appendMesh(m, makeSphere(0.5f, 8, 5),
               place({0, bodyY - b.body.y * 0.18f, 0}, 0, b.body * Vec3(0.8f, 0.7f, 0.85f)),
               b.belly);
    // The legs stand on y = 0 and are 0.1 longer than legHeight, so their tops are buried in the
    // body and no gap shows.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            appendMesh(m, makeCylinder(b.legRadius, b.legHeight + 0.1f, 6),
                       place({x * b.body.x * 0.28f, 0, z * b.body.z * 0.3f}), b.dark);
    // The head's middle lies 0.3 of its size beyond the body's front while its half length is
    // 0.55, so the two overlap and need no neck. For the boar that is z = 0.625 + 0.165 = 0.79.
    Vec3 head{0, bodyY + b.body.y * 0.15f, b.body.z * 0.5f + b.headSize * 0.3f};
    appendMesh(m, lumpySphere(b.headSize * 0.5f, 0.05f, 5, 8, 5),
               place(head, 0, {1.0f, 0.95f, 1.1f}), b.fur);
    return head;
}

// A rounded limb from one point to another.
void limb(Mesh& m, Vec3 from, Vec3 to, float radius, Color color) {
    // The ball rounds off the `to` end alone; start a limb at or inside the body, where the bare
    // end doesn't show.
    appendMesh(m, makeCylinder(radius, 1.0f, 6), between(from, to), color);
    appendMesh(m, makeSphere(radius, 6, 4), place(to), color);
}

// `size` is the head's size and must match the headSize the caller gave its beastShape; `spread`
// is metres from the middle, not a share of the size.
void eyes(Mesh& m, Vec3 head, float size, float spread) {
    for (float x : {-1.0f, 1.0f}) {
        Vec3 at = head + Vec3(x * spread, size * 0.12f, size * 0.4f);
        appendMesh(m, makeSphere(size * 0.09f, 6, 4), place(at), hex(0xFFFFFF));
        // The pupil is smaller than the white but set forward, reaching 0.06 + 0.05 = 0.11 of the
        // size against the white's 0.09, so it isn't swallowed.
        appendMesh(m, makeSphere(size * 0.05f, 5, 3), place(at + Vec3(0, 0, size * 0.06f)),
                   hex(0x1A1A1A));
    }
}

Mesh boar(Color fur) {
    Mesh m;
    // The crest further down is placed by fixed numbers at 0.32 + 0.6 = 0.92, close to the top of
    // the back at 0.599 + 0.31 = 0.909. A new leg height or body height here means moving the
    // crest as well.
    beastShape b{{0.75f, 0.62f, 1.25f}, 0.32f, 0.08f, 0.55f, fur, shade(fur, 0.15f),
                 shade(fur, -0.35f),    0.7f};
    Vec3 head = beast(m, b);
    appendMesh(m, engine::makeFrustum(0.15f, 0.12f, 0.3f, 7),
               between(head + Vec3(0, -0.05f, 0.12f), head + Vec3(0, -0.08f, 0.42f)),
               shade(fur, 0.25f));
    // The nose disc begins where the snout ends, at 0.42 in front of the head's middle; move both
    // together.
    appendMesh(m, makeCylinder(0.12f, 0.03f, 7),
               between(head + Vec3(0, -0.08f, 0.42f), head + Vec3(0, -0.08f, 0.45f)),
               hex(0xE7A39A));
    // x is the side: multiplying the offsets by -1 and 1 mirrors a tusk and an ear across the
    // middle.
    for (float x : {-1.0f, 1.0f}) {
        appendMesh(
            m, makeCone(0.04f, 0.22f, 4),
            between(head + Vec3(x * 0.1f, -0.15f, 0.32f), head + Vec3(x * 0.16f, 0.05f, 0.45f)),
            hex(0xFFF6E0));
        appendMesh(
            m, makeCone(0.09f, 0.2f, 4),
            between(head + Vec3(x * 0.16f, 0.18f, -0.05f), head + Vec3(x * 0.24f, 0.36f, -0.12f)),
            shade(fur, -0.2f));
    }
    // A bristly crest along the back.
    for (int i = 0; i < 4; ++i)
        appendMesh(m, makeCone(0.08f, 0.22f, 4), place({0, 0.32f + 0.6f, 0.35f - 0.22f * float(i)}),
                   shade(fur, -0.3f));
    eyes(m, head, 0.55f, 0.12f);
    return m;
}

Mesh bear(Color fur) {
    Mesh m;
    beastShape b{{1.1f, 1.0f, 1.7f}, 0.5f, 0.16f, 0.75f, fur, shade(fur, 0.12f),
                 shade(fur, -0.3f),  1.1f};
    Vec3 head = beast(m, b);
    appendMesh(m, makeSphere(0.17f, 7, 4), place(head + Vec3(0, -0.06f, 0.3f), 0, {1, 0.8f, 1.2f}),
               shade(fur, 0.35f));
    // The muzzle's front lies at 0.3 + 0.17 * 1.2 = 0.504, so a nose centred at 0.5 is half sunk
    // in it.
    appendMesh(m, makeSphere(0.06f, 5, 3), place(head + Vec3(0, -0.02f, 0.5f)), hex(0x1A1A1A));
    for (float x : {-1.0f, 1.0f})
        appendMesh(m, makeSphere(0.12f, 6, 4), place(head + Vec3(x * 0.25f, 0.3f, -0.05f)), fur);
    eyes(m, head, 0.75f, 0.14f);
    return m;
}

Mesh tiger(Color fur) {
    Mesh m;
    beastShape b{{0.7f, 0.62f, 1.9f}, 0.48f, 0.09f, 0.62f, fur, hex(0xFFF3E0),
                 shade(fur, -0.2f),   0.9f};
    Vec3 head = beast(m, b);
    // Has to equal the height worked out in beast, which returns just the head; otherwise the
    // stripes and the tail leave the body. Here it is 0.48 + 0.62 * 0.45 = 0.759.
    float bodyY = b.legHeight + b.body.y * 0.45f;
    // Stripes across the back and down both flanks.
    for (int i = 0; i < 5; ++i) {
        // Five stripes from z = 0.55 back to -0.49.
        float z = 0.55f - 0.26f * float(i);
        // The ellipse's profile: 1 at the middle and 0 at the ends. At z = 0.55 it is sqrt(1 -
        // 0.3025 / 0.9025), about 0.82. The max keeps the root from a negative number should a
        // stripe be placed beyond the body's end.
        float k = std::sqrt(
            std::max(0.0f, 1.0f - z * z / (b.body.z * b.body.z * 0.25f)));  // the body's girth at z
        // Scaling by k makes the stripes narrower and lower toward the ends, following the back.
        // The factors 0.47 here and 0.48 on the flanks stay under the ellipsoid's 0.5, so the
        // boxes are half sunk: a flank box at k = 1 reaches 0.336 + 0.02 = 0.356, just outside the
        // 0.35 half width.
        appendMesh(m, makeBox({0.3f * k, 0.04f, 0.09f}),
                   place({0, bodyY + b.body.y * 0.47f * k, z}), hex(0x222222));
        for (float x : {-1.0f, 1.0f})
            appendMesh(m, makeBox({0.04f, 0.24f * k, 0.09f}),
                       place({x * b.body.x * 0.48f * k, bodyY + 0.04f, z}), hex(0x222222));
    }
    appendMesh(m, makeSphere(0.16f, 7, 4),
               place(head + Vec3(0, -0.08f, 0.25f), 0, {1.2f, 0.8f, 1.0f}), hex(0xFFF3E0));
    for (float x : {-1.0f, 1.0f})
        appendMesh(m, makeCone(0.09f, 0.16f, 4), place(head + Vec3(x * 0.2f, 0.24f, -0.05f)), fur);
    // The tail starts at z = -0.9, close to the body's end at -0.95, which covers its bare end.
    limb(m, {0, bodyY + 0.1f, -0.9f}, {0, bodyY - 0.3f, -1.45f}, 0.05f, fur);
    eyes(m, head, 0.62f, 0.13f);
    return m;
}

Mesh elephant(Color skin) {
    Mesh m;
    beastShape b{{1.6f, 1.5f, 2.4f}, 1.0f, 0.27f, 1.1f, skin, shade(skin, 0.1f),
                 shade(skin, -0.2f), 1.6f};
    Vec3 head = beast(m, b);
    // The head's middle is at 1.0 + 0.675 + 0.225 = 1.9, so the trunk's tip hangs at 0.75 above
    // the ground. Shorter legs would bring it down too.
    appendMesh(m, engine::makeFrustum(0.2f, 0.1f, 1.0f, 7),
               between(head + Vec3(0, -0.1f, 0.4f), head + Vec3(0, -1.15f, 0.75f)), skin);
    for (float x : {-1.0f, 1.0f}) {
        // A sphere pressed to 0.18 of its width makes a flat ear; the sign of x also turns the two
        // ears opposite ways, so they stay mirrored.
        appendMesh(m, makeSphere(0.5f, 8, 5),
                   place(head + Vec3(x * 0.55f, 0.05f, -0.15f), x * 20.0f, {0.18f, 1.0f, 0.9f}),
                   shade(skin, -0.08f));
        appendMesh(
            m, makeCone(0.07f, 0.55f, 5),
            between(head + Vec3(x * 0.22f, -0.35f, 0.35f), head + Vec3(x * 0.3f, -0.55f, 0.85f)),
            hex(0xFFF8E8));
    }
    eyes(m, head, 1.1f, 0.28f);
    return m;
}

Mesh wolf(Color fur) {
    Mesh m;
    beastShape b{{0.5f, 0.5f, 1.3f}, 0.5f, 0.06f, 0.45f, fur, shade(fur, 0.35f),
                 shade(fur, -0.25f), 0.65f};
    Vec3 head = beast(m, b);
    appendMesh(m, engine::makeFrustum(0.1f, 0.06f, 0.3f, 6),
               between(head + Vec3(0, -0.04f, 0.1f), head + Vec3(0, -0.08f, 0.42f)),
               shade(fur, 0.3f));
    for (float x : {-1.0f, 1.0f})
        appendMesh(m, makeCone(0.07f, 0.22f, 4), place(head + Vec3(x * 0.12f, 0.16f, -0.04f)), fur);
    float bodyY = b.legHeight + b.body.y * 0.45f;
    // The tail begins inside the body, whose end is at z = -0.65, and uses the same height as
    // beast.
    limb(m, {0, bodyY, -0.6f}, {0, bodyY - 0.25f, -1.2f}, 0.1f, shade(fur, 0.1f));
    eyes(m, head, 0.45f, 0.1f);
    return m;
}

struct animalLook {
    // Shared by the animals of one type, so a change to this mesh would show on each of them.
    engine::MeshRef mesh;
    float shadow = 0.8f;
};

// The figures are drawn a little larger than life, so they read from the fight camera.
constexpr float kBeastScale = 1.35f;

// Scales about the origin, which lies on the ground between the feet, so the enlarged animal still
// stands on y = 0. The shadow radius is no part of the mesh, which is why lookOf multiplies it by
// kBeastScale itself.
Mesh enlarged(Mesh m) {
    Mesh big;
    appendMesh(big, m, glm::scale(Mat4(1.0f), Vec3(kBeastScale)));
    return big;
}

// Builds a new mesh on each call, so go through dressAnimal, which keeps the result. Types of one
// family share a body of the same size and differ in fur colour and, for some, in shadow radius.
animalLook lookOf(ENEMY_TYPE type) {
    switch (type) {
        case ENEMY_TYPE::BOAR:
            return {engine::share(enlarged(boar(hex(0x8A5A3C)))), 0.75f * kBeastScale};
        case ENEMY_TYPE::BOAR_2:
            return {engine::share(enlarged(boar(hex(0x5E4032)))), 0.8f * kBeastScale};
        case ENEMY_TYPE::Z1_BOARD_3:
            return {engine::share(enlarged(boar(hex(0xA8442E)))), 0.85f * kBeastScale};
        case ENEMY_TYPE::BEAR:
            return {engine::share(enlarged(bear(hex(0x6B4226)))), 1.1f * kBeastScale};
        case ENEMY_TYPE::BEAR_2:
            return {engine::share(enlarged(bear(hex(0x3A2A22)))), 1.15f * kBeastScale};
        case ENEMY_TYPE::TIGER:
            return {engine::share(enlarged(tiger(hex(0xF08A24)))), 1.0f * kBeastScale};
        case ENEMY_TYPE::TIGER_2:
            return {engine::share(enlarged(tiger(hex(0xF2F0EA)))), 1.0f * kBeastScale};
        case ENEMY_TYPE::ELEPHANT:
            return {engine::share(enlarged(elephant(hex(0x9EA3AA)))), 1.7f * kBeastScale};
        case ENEMY_TYPE::ELEPHANT_2:
            return {engine::share(enlarged(elephant(hex(0x8A8278)))), 1.75f * kBeastScale};
        case ENEMY_TYPE::ELEPHANT_3:
            return {engine::share(enlarged(elephant(hex(0xB7A48E)))), 1.8f * kBeastScale};
        case ENEMY_TYPE::WOLF:
            return {engine::share(enlarged(wolf(hex(0x8F949A)))), 0.7f * kBeastScale};
        case ENEMY_TYPE::WOLF2:
            return {engine::share(enlarged(wolf(hex(0x4B4E55)))), 0.7f * kBeastScale};
        case ENEMY_TYPE::WOLF3:
            return {engine::share(enlarged(wolf(hex(0xE6E2DA)))), 0.75f * kBeastScale};
    }
    // A type the switch doesn't name looks like the plain boar, with a shadow of 0.75 * 1.35 =
    // 1.0125. Having no default case lets a compiler warn when a new type is not handled.
    return {engine::share(enlarged(boar(hex(0x8A5A3C)))), 0.75f * kBeastScale};
}

// What tells the kinds apart on the board: the tunic, the weapon, the band's colour.
struct hunterStyle {
    // These defaults are the leader's look, as dressLeader uses them unchanged. styleOf fills the
    // fields by position, so keep their order.
    Color tunic = hex(0x8C5A2B);
    Color band = hex(0xD8443A);
    HERO_TYPE weapon = HERO_TYPE::SPEAR;
    int feathers = 1;  // one per level
};

// The places are fixed in the figure's own space and fit the hands where hunter puts them, near x
// = 0.36 to either side, y = 0.95, z = 0.2. A type outside the four cases adds nothing.
void weapon(Mesh& m, HERO_TYPE type) {
    Color wood = hex(0x9A6B3F), steel = hex(0xD7DDE3), string = hex(0xF4F1E8);
    switch (type) {
        case HERO_TYPE::SPEAR:  // held upright in the right hand
            appendMesh(m, makeCylinder(0.035f, 2.3f, 5), place({0.38f, 0.1f, 0.2f}), wood);
            // The shaft runs from 0.1 to 2.4, and the point starts right there.
            appendMesh(m, makeCone(0.08f, 0.3f, 4), place({0.38f, 2.4f, 0.2f}), steel);
            break;
        case HERO_TYPE::BOW:  // a tall bow in the left hand, its string toward the body
            appendMesh(m, makeCapsule(0.035f, 1.5f, 5, 2), between({-0.42f, 0.45f, 0.32f}, {-0.42f, 1.9f, 0.32f}), wood);
            // The figure faces +z, so z = 0.22 puts the string 0.1 nearer the body than the bow's
            // 0.32; the box at -0.28 lies on the back.
            appendMesh(m, makeCylinder(0.01f, 1.4f, 3), place({-0.42f, 0.5f, 0.22f}), string);
            appendMesh(m, makeBox({0.18f, 0.55f, 0.14f}), place({0.0f, 1.25f, -0.28f}), hex(0x6B4A2B));
            break;
        case HERO_TYPE::CROSSBOW:  // held level at the chest
            appendMesh(m, makeBox({0.1f, 0.1f, 0.8f}), place({0.2f, 1.1f, 0.45f}), wood);
            appendMesh(m, makeBox({0.75f, 0.06f, 0.08f}), place({0.2f, 1.12f, 0.8f}), hex(0x5A3A1E));
            appendMesh(m, makeCone(0.04f, 0.14f, 4), between({0.2f, 1.18f, 0.6f}, {0.2f, 1.18f, 0.95f}), steel);
            break;
        case HERO_TYPE::SINGLE_SWORD:  // a sword up in the right hand, a round shield in the left
            appendMesh(m, makeBox({0.07f, 1.0f, 0.03f}), place({0.38f, 1.0f, 0.25f}), steel);
            appendMesh(m, makeBox({0.26f, 0.06f, 0.08f}), place({0.38f, 0.98f, 0.25f}), hex(0xC9A227));
            // The two points differ in z alone, which turns the cylinder's axis forward, so the
            // round face looks to the front.
            appendMesh(m, makeCylinder(0.32f, 0.06f, 9), between({-0.4f, 1.05f, 0.18f}, {-0.4f, 1.05f, 0.26f}), hex(0xB5462E));
            break;
    }
}

Mesh hunter(const hunterStyle& style) {
    Mesh m;
    Color skin = hex(0xD9A066), dark = hex(0x5A3A1E);
    for (float x : {-1.0f, 1.0f}) {
        appendMesh(m, makeCapsule(0.1f, 0.85f, 6, 2), place({x * 0.14f, 0.42f, 0}), skin);
        appendMesh(m, makeBox({0.16f, 0.08f, 0.26f}), place({x * 0.14f, 0.04f, 0.04f}), dark);
    }
    // The tunic ends at 0.72 + 0.75 = 1.47, just below the head's lowest point at 1.68 - 0.2 =
    // 1.48.
    appendMesh(m, engine::makeFrustum(0.3f, 0.22f, 0.75f, 7), place({0, 0.72f, 0}), style.tunic);
    appendMesh(m, makeCylinder(0.23f, 0.08f, 7), place({0, 0.9f, 0}), dark);
    appendMesh(m, makeSphere(0.2f, 8, 6), place({0, 1.68f, 0}), skin);
    // Slightly wider than the head's 0.2, so the band shows all round instead of sinking in.
    appendMesh(m, makeCylinder(0.205f, 0.07f, 8), place({0, 1.72f, 0}), style.band);
    for (int i = 0; i < style.feathers; ++i) {
        // Centres the row whatever the count: one feather stands at 0, two at -0.045 and 0.045,
        // three at -0.09, 0 and 0.09. The tips use twice the spread, so the feathers fan out.
        float spread = (float(i) - float(style.feathers - 1) * 0.5f) * 0.09f;
        appendMesh(m, makeCone(0.05f, 0.35f, 4),
                   between({spread, 1.75f, -0.15f}, {spread * 2.0f, 2.1f, -0.3f}), hex(0xF4F1E8));
    }
    appendMesh(m, makeSphere(0.12f, 6, 4), place({0, 1.82f, -0.05f}, 0, {1.6f, 0.9f, 1.6f}),
               hex(0x2B1D14));
    for (float x : {-1.0f, 1.0f})
        limb(m, {x * 0.3f, 1.4f, 0}, {x * 0.36f, 0.95f, 0.2f}, 0.07f, skin);
    weapon(m, style.weapon);
    return m;
}

hunterStyle styleOf(HERO_TYPE type, int level) {
    static const Color tunics[] = {hex(0x8C5A2B), hex(0x4E8A3A), hex(0x3F6FB5), hex(0xB5462E)};
    static const Color bands[] = {hex(0xD8443A), hex(0xF2C14E), hex(0xFFFFFF), hex(0x2B1D14)};
    // Keeps the index inside both four-entry tables for any value of the type. The type itself is
    // passed on unclamped as the weapon.
    int kind = std::clamp(int(type), 0, 3);
    // The level becomes the number of feathers, held to 1 to 5: level 0 still shows one and level
    // 9 shows five.
    return {tunics[kind], bands[kind], type, std::clamp(level, 1, 5)};
}

}  // namespace

void dressLeader(GameObject& leader) {
    // Built once, on the first call, and shared by later leaders.
    static engine::MeshRef mesh = engine::share(hunter(hunterStyle{}));
    leader.addComponent<engine::MeshRenderer>(mesh, white());
    leader.addComponent<engine::BlobShadow>().radius = 0.55f;
}

void dressHunter(GameObject& hunter, HERO_TYPE type, int level) {
    static std::map<std::pair<int, int>, engine::MeshRef> meshes;
    // A miss inserts an empty reference under this type and level, which the next line fills, so
    // each pair is built once. The key is the level as given, before styleOf clamps it.
    engine::MeshRef& mesh = meshes[{int(type), level}];
    // The parameter `hunter` hides the function of that name, hence the game:: in front.
    if (!mesh) mesh = engine::share(game::hunter(styleOf(type, level)));
    hunter.addComponent<engine::MeshRenderer>(mesh, white());
    hunter.addComponent<engine::BlobShadow>().radius = 0.45f;
}

void dressAnimal(GameObject& animal, ENEMY_TYPE type) {
    static std::map<ENEMY_TYPE, animalLook> looks;
    auto it = looks.find(type);
    // The find comes first because the arguments of emplace are evaluated in any case: without it,
    // each animal dressed would build a mesh just to drop it.
    if (it == looks.end()) it = looks.emplace(type, lookOf(type)).first;
    // Adds components without looking for earlier ones, so dress an object once.
    animal.addComponent<engine::MeshRenderer>(it->second.mesh, white());
    animal.addComponent<engine::BlobShadow>().radius = it->second.shadow;
}

}  // namespace game
