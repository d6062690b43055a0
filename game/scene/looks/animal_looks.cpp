// [SECTION] plan          the numbers every animal is built from
// [SECTION] parts         legs, tails, ears and armour shared by the kinds
// [SECTION] kinds         boars, bears, tigers, elephants, wolves and their stronger variants
// [SECTION] assembly      the articulated figure, its parts and named children
//
// Every animal faces +z at template scale 1 and is made of a body (the root the poser rocks,
// "<Kind>/CG"), a head, four legs, a tail and, where it matters, a trunk, ears and armour.
// Stronger variants read as stronger at a glance: heavier builds, darker or rarer coats,
// longer tusks, scars and armour.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "game/scene/looks/effectMotion.h"
#include "game/scene/looks/looks.h"
#include "game/scene/looks/looks_kit.h"

namespace game {
namespace {

using namespace looks;
using engine::GameObject;
using engine::makeBox;
using engine::makeCone;
using engine::makeCylinder;
using engine::makeFrustum;
using engine::makeSphere;
using engine::MeshSourceRef;

// [SECTION] plan ------------------------------------------------------------------------------

// A piece of armour: a shield part that spears hit like the body.
struct armourPiece {
    // Becomes the name of the marker object that assemble makes for the piece.
    const char* name = "armour";
    bool onHead = false;  // else on the body
    Vec3 at{0.0f};        // in the space of what it sits on
    // Merged into the body or head mesh by sharedOf and then emptied, while `at` and `shape` stay,
    // because assemble still needs them for each animal.
    Mesh mesh;
    partShape shape;  // in its own space
};

// One kind's plan, in metres. Each mesh is modelled round its own pivot so that the poser can turn
// it at the joint, and the pivots nest: head, legs and tail hang from the body, trunk and ears
// from the head. A mesh left empty means the kind lacks that part.
struct animalModel {
    const char* rigName = "Beast";       // the root's parent: "<rigName>/CG"
    float cg = 0.8f;                     // metres from the ground to the body's centre
    Vec3 neck{0.0f, 0.1f, 0.6f};         // the head's pivot, body space
    Vec3 frontHip{0.25f, -0.2f, 0.45f};  // right front leg's pivot, body space (x mirrored)
    Vec3 backHip{0.25f, -0.2f, -0.45f};
    Vec3 tailRoot{0.0f, 0.1f, -0.7f};
    Vec3 trunkRoot{0.0f};  // head space
    Vec3 earRoot{0.0f};    // right ear, head space
    float headTop = 0.3f;  // metres above the neck pivot to the top of the skull
    Mesh body, head, frontLeg, backLeg, tail, trunk, ear, glowingEyes;
    std::vector<armourPiece> armour;
    poseStyle style;
};

// Built once and shared by every animal of its kind, with the measures taken from its meshes.
// Its render meshes are made when first drawn, from the plan's, which they take over.
struct sharedModel {
    // After sharedOf has run, the pivots, armour shapes and style here are still read by assemble;
    // the meshes are gone.
    animalModel plan;  // meshes emptied once handed to their sources
    // Null where the kind has no such part; assemble tests the trunk, the right ear and the
    // glowing eyes for this.
    MeshSourceRef body, head, frontLeg, backLeg, tail, trunk, earL, earR, glowingEyes;
    lookBox bounds;       // the whole animal at rest, its own space
    partShape bodyShape;  // body space
    partShape headShape;  // head space
    float snout = 1.1f;   // the head's foremost point, its own space
};

partShape box(Vec3 center, Vec3 size) {
    partShape s;
    s.type = partShape::kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

lookBox boundsOf(const Mesh& m) {
    lookBox box;
    bool empty = true;
    grow(box, empty, m, Vec3(0.0f));
    return box;
}

// [SECTION] parts -----------------------------------------------------------------------------

// A leg from its pivot (0, 0, 0) down to the ground `length` below, with a foot.
Mesh leg(float length, float radius, Color fur, Color foot, bool paw) {
    // Callers pass cg + hipY as the length, the hip's height above the ground, so that the foot
    // ends at y 0: a bear's is 0.95 - 0.26 = 0.69. The shaft widens upward from 0.78 to 1.15 of
    // the radius, and a ball covers the joint with the body.
    Mesh m;
    appendMesh(m, makeSphere(radius * 1.3f, 7, 5), place({0, -radius * 0.4f, 0}), fur);
    appendMesh(m, makeFrustum(radius * 0.78f, radius * 1.15f, length * 0.85f, 7),
               place({0, -length * 0.92f, 0}), fur);
    // A paw is a flattened ball whose centre sits 0.55 radius above the ground but which is 0.735
    // radius tall below its centre, so it dips 0.185 radius under. measure makes up for that by
    // setting the box's floor to 0.
    if (paw) {
        appendMesh(m, makeSphere(radius * 1.05f, 7, 4),
                   place({0, -length + radius * 0.55f, radius * 0.35f}, 0, {1.1f, 0.7f, 1.35f}),
                   foot);
    } else {
        // A hoof stands with its flat base exactly at ground level.
        appendMesh(m, makeFrustum(radius * 0.95f, radius * 0.8f, radius * 0.9f, 7),
                   place({0, -length, 0.02f}), foot);
    }
    return m;
}

// A tail from its pivot going back and down by `droop`; `curl` lifts its tip back up (a
// tiger's), `bushy` makes it one thick brush (a wolf's).
Mesh tail(float length, float radius, float droop, float curl, Color fur, Color tip, bool bushy) {
    Mesh m;
    // The bend has 70 % of the droop at 55 % of the length. A tiger's tail (length 0.95, droop
    // 0.45, curl 0.35) bends at y -0.315 and ends at y -0.10, so the tip rises again; with curl 0
    // it keeps falling.
    Vec3 mid{0, -droop * 0.7f, -length * 0.55f};
    Vec3 end{0, -droop + curl, -length};
    if (bushy) {
        // The ball is moved up by its radius so that it runs from 0 to 1, the unit length
        // `between` stretches from the pivot to the tip. It ignores `mid`, so a brush is straight.
        appendMesh(m, lumpySphere(0.5f, 0.08f, 17, 7, 5),
                   between({0, 0, 0}, end) * glm::translate(Mat4(1.0f), {0, 0.5f, 0}) *
                       glm::scale(Mat4(1.0f), Vec3(radius * 2.0f, 1.0f, radius * 2.0f)),
                   fur);
        appendMesh(m, makeSphere(radius * 0.8f, 7, 4), place(end), tip);
        return m;
    }
    limbMesh(m, {0, 0, 0}, mid, radius, fur);
    limbMesh(m, mid, end, radius * 0.85f, fur);
    appendMesh(m, makeSphere(radius * 1.5f, 6, 4), place(end), tip);
    return m;
}

// Scars: pale strokes laid over a surface point, facing out along `normal`.
void scar(Mesh& m, Vec3 at, Vec3 normal, float length, float tilt) {
    // The small added x keeps normalize from dividing by zero when the normal points straight up
    // and the cross product vanishes. For a flank's normal of (1, 0, 0) `side` runs along the body
    // and `up` is upward; `tilt`, in radians, turns the stroke from the first toward the second.
    Vec3 side = glm::normalize(glm::cross(normal, engine::kUp) + Vec3(0.0f, 0.001f, 0.0f));
    Vec3 up = glm::normalize(glm::cross(side, normal));
    Vec3 dir = glm::normalize(side * std::cos(tilt) + up * std::sin(tilt));
    // Steps from -1 to 1, giving two parallel strokes 0.06 apart, each lifted 0.005 along the
    // normal so that it does not sink into the hide.
    for (int k = -1; k <= 1; k += 2) {
        Vec3 offset = up * 0.03f * float(k) + normal * 0.005f;
        appendMesh(m, makeCylinder(0.016f, 1.0f, 4),
                   between(at + offset - dir * length * 0.5f, at + offset + dir * length * 0.5f),
                   hex(0xF2C6B8));
    }
}

// Horns and tusks: a curved point from `root` toward `tip`, thick at the root.
void tusk(Mesh& m, Vec3 root, Vec3 tip, float radius, Color color) {
    // The middle is pulled back and down by 15 % of the rise and reach, which makes the curve. A
    // plain boar's tusk goes from y -0.17, z 0.5 to y 0.10, z 0.61, and its middle moves from y
    // -0.035 to about -0.076.
    Vec3 mid = (root + tip) * 0.5f + Vec3(0, 0, (tip.z - root.z) * -0.15f) +
               Vec3(0, std::abs(tip.y - root.y) * -0.15f, 0);
    // The lower piece ends at 0.65 of the radius, where the cone begins, so the two join without a
    // step.
    appendMesh(m, makeFrustum(radius, radius * 0.65f, 1.0f, 6), between(root, mid), color);
    appendMesh(m, makeCone(radius * 0.65f, 1.0f, 6), between(mid, tip), color);
}

// Leather over the back, ringed with iron bands and a row of bone spikes: armour that
// spears glance off. `size` is the leather's extent.
Mesh platedSaddle(Vec3 size, Color leather, Color metal) {
    Mesh m;
    // A ball of diameter 1 scaled by `size`, so `size` is the full extent on each axis. The bands
    // are 4 % wider and 6 % taller than that and so stand out from the leather.
    appendMesh(m, makeSphere(0.5f, 8, 4), place({0, 0, 0}, 0, size), leather);
    for (int i = -1; i <= 1; ++i)
        appendMesh(
            m, makeSphere(0.5f, 10, 4),
            place({0, 0.02f, float(i) * size.z * 0.3f}, 0, {size.x * 1.04f, size.y * 1.06f, 0.14f}),
            metal);
    // Four spikes placed evenly about the middle, at -0.36, -0.12, 0.12 and 0.36 of the length.
    for (int i = 0; i < 4; ++i)
        appendMesh(m, makeCone(0.07f, 0.22f, 5),
                   place({0, size.y * 0.4f, (float(i) - 1.5f) * size.z * 0.24f}), hex(0xF0E8D4));
    return m;
}

// [SECTION] kinds -----------------------------------------------------------------------------

struct boarLook {
    // modelOf fills the look structs by position, so moving or inserting a field silently changes
    // what its numbers mean.
    Color fur, belly, crest;
    float tusks = 1.0f;  // length factor
    float bulk = 1.0f;   // body girth factor
    bool scarred = false;
    bool armoured = false;
};

// Girth scales width and height but not the body's length, and it also moves the hips outward and
// thickens the legs, so they stay under the flanks. The height is passed in because the war boar
// stands at 0.86 rather than 0.809.
animalModel boar(const boarLook& look, float cg) {
    animalModel a;
    a.rigName = "Boar";
    a.cg = cg;
    float g = look.bulk;
    Color dark = shade(look.fur, -0.45f), snout = hex(0xF0A193), tuskColor = hex(0xFFF4DC);
    // Body: a deep chest and shoulders over short legs, lighter belly, bristly crest.
    appendMesh(a.body, lumpySphere(0.5f, 0.06f, 3, 8, 5),
               place({0, 0, -0.08f}, 0, {0.95f * g, 0.82f * g, 1.45f}), look.fur);
    appendMesh(a.body, lumpySphere(0.5f, 0.05f, 4, 8, 5),
               place({0, 0.1f, 0.3f}, 0, {0.98f * g, 0.88f * g, 0.85f}), look.fur);
    appendMesh(a.body, makeSphere(0.5f, 8, 5),
               place({0, -0.2f * g, 0.02f}, 0, {0.72f * g, 0.5f * g, 1.15f}), look.belly);
    // Fewer bristles when armoured, though taller ones. The loop divides by spikes - 1, so the
    // count must be at least 2.
    int spikes = look.armoured ? 4 : 7;
    for (int i = 0; i < spikes; ++i) {
        // Bristles run from z 0.55 back to -0.5; four of them stand at 0.55, 0.2, -0.15 and -0.5.
        // They are tallest near z 0.25, over the shoulders, and shrink with distance from it: an
        // armoured boar's last one reaches 0.236 where the full height is 0.32.
        float z = 0.55f - 1.05f * float(i) / float(spikes - 1);
        float h = (look.armoured ? 0.32f : 0.26f) * (1.0f - 0.35f * std::abs(z - 0.25f));
        appendMesh(a.body, makeCone(0.09f, 1.0f, 4),
                   between({0, 0.38f * g + 0.02f, z}, {0, 0.38f * g + h, z - 0.12f}), look.crest);
    }
    if (look.scarred) scar(a.body, {0.46f * g, 0.12f, 0.15f}, {1, 0.2f, 0}, 0.3f, 0.5f);
    // Head: a wedge ending in a pink snout, tusks curling up, pointed ears.
    Color face = shade(look.fur, 0.08f);
    appendMesh(a.head, lumpySphere(0.5f, 0.05f, 5, 8, 5),
               place({0, 0.02f, 0.16f}, 0, {0.62f, 0.58f, 0.64f}), face);
    appendMesh(a.head, makeFrustum(0.21f, 0.17f, 1.0f, 8),
               between({0, -0.08f, 0.3f}, {0, -0.11f, 0.6f}), face);
    appendMesh(a.head, makeCylinder(0.18f, 1.0f, 10),
               between({0, -0.11f, 0.6f}, {0, -0.11f, 0.65f}), snout);
    // Both sides of the snout from one set of numbers, with x as the mirror sign.
    for (float x : {-1.0f, 1.0f}) {
        appendMesh(a.head, makeSphere(0.035f, 5, 3), place({x * 0.065f, -0.09f, 0.655f}),
                   hex(0x5A2A22));
        // A longer tusk goes out, up and forward. With factor 1 the tip is at (0.25, 0.10, 0.61),
        // with 2.4 at (0.32, 0.268, 0.694). The radius grows with the square root, so a tusk 2.4
        // times as long is about 1.55 times as thick.
        float t = look.tusks;
        tusk(a.head, {x * 0.14f, -0.17f, 0.5f},
             {x * (0.2f + 0.05f * t), -0.02f + 0.12f * t, 0.55f + 0.06f * t}, 0.045f * std::sqrt(t),
             tuskColor);
        appendMesh(a.head, makeCone(0.1f, 1.0f, 4),
                   between({x * 0.2f, 0.22f, 0.06f}, {x * 0.32f, 0.44f, -0.04f}), look.crest);
    }
    eyesMesh(a.head, {0, 0.1f, 0.42f}, 0.055f, 0.28f);
    if (look.scarred) scar(a.head, {0.12f, 0.12f, 0.45f}, {0.3f, 0.2f, 1}, 0.22f, 1.1f);
    float hipY = -0.2f;
    a.frontHip = {0.27f * g, hipY, 0.42f};
    a.backHip = {0.28f * g, hipY, -0.48f};
    // The leg is as long as its hip is high, 0.809 - 0.2 = 0.609 for a plain boar. Change hipY and
    // both the pivots and the legs follow.
    a.frontLeg = leg(cg + hipY, 0.11f * g, look.fur, dark, false);
    a.backLeg = leg(cg + hipY, 0.12f * g, look.fur, dark, false);
    a.tailRoot = {0, 0.12f, -0.8f};
    a.tail = tail(0.3f, 0.03f, 0.22f, 0.0f, look.fur, look.crest, false);
    a.neck = {0, 0.06f, 0.62f};
    a.headTop = 0.34f;
    // Filled by position. It takes the same cg as the plan, the height at which assemble puts the
    // body.
    a.style = {true, 0.36f, 38.0f, 0.07f, cg, 0.42f * g, 0.8f, throwStyle::Overarm};
    if (look.armoured) {
        // A war boar: a spiked plate over the back and an iron brow, eyes that burn.
        armourPiece back;
        back.name = "armourBack";
        back.at = {0, 0.3f * g, -0.05f};
        back.mesh = platedSaddle({0.95f * g, 0.42f, 1.15f}, hex(0x5B3A26), hex(0x9AA4AE));
        // The collider covers the leather but not the spikes: its top is at 0.225 above the
        // piece's origin, while the spike tips reach 0.388.
        back.shape = box({0, 0.05f, 0}, {0.95f * g, 0.35f, 1.15f});
        a.armour.push_back(std::move(back));
        armourPiece brow;
        brow.name = "armourBrow";
        // Puts the piece in the head's space, so it nods with the head and its mesh is merged into
        // the head's.
        brow.onHead = true;
        brow.at = {0, 0.2f, 0.26f};
        appendMesh(brow.mesh, makeSphere(0.5f, 9, 4), place({0, 0, 0}, 0, {0.6f, 0.25f, 0.5f}),
                   hex(0x8E99A4));
        for (float x : {-1.0f, 1.0f})
            appendMesh(brow.mesh, makeCone(0.06f, 1.0f, 5),
                       between({x * 0.2f, 0.05f, 0.05f}, {x * 0.32f, 0.2f, 0.16f}), hex(0xD8DEE4));
        brow.shape = box({0, 0.02f, 0}, {0.6f, 0.25f, 0.5f});
        a.armour.push_back(std::move(brow));
        // Kept apart from the head mesh because assemble gives it a glowing piece of its own. The
        // balls sit 0.05 in front of the head's eyes and so cover them.
        for (float x : {-1.0f, 1.0f})
            appendMesh(a.glowingEyes, makeSphere(0.042f, 6, 4), place({x * 0.14f, 0.1f, 0.47f}),
                       hex(0xFF3B1F));
    }
    return a;
}

struct bearLook {
    // The order here is armoured and then scarred, the reverse of boarLook, which matters to the
    // unnamed true values in modelOf.
    Color fur, muzzle;
    bool moonChest = false;
    bool armoured = false;
    bool scarred = false;
};

animalModel bear(const bearLook& look) {
    animalModel a;
    a.rigName = "Bear";
    a.cg = 0.95f;
    Color dark = shade(look.fur, -0.4f);
    // A heavy round body with a hump over the shoulders.
    appendMesh(a.body, lumpySphere(0.5f, 0.05f, 7, 8, 5),
               place({0, 0, -0.1f}, 0, {1.15f, 1.0f, 1.6f}), look.fur);
    appendMesh(a.body, lumpySphere(0.5f, 0.05f, 8, 8, 5),
               place({0, 0.18f, 0.32f}, 0, {1.12f, 1.0f, 0.95f}), look.fur);
    appendMesh(a.body, makeSphere(0.5f, 8, 5), place({0, -0.22f, 0}, 0, {0.85f, 0.55f, 1.3f}),
               shade(look.fur, 0.1f));
    // One pale bar across the chest, turned by 0.35 radians, about 20 degrees, round the forward
    // axis.
    if (look.moonChest)
        appendMesh(a.body, makeBox({0.5f, 0.12f, 0.08f}),
                   glm::translate(Mat4(1.0f), {0, 0.05f, 0.78f}) *
                       glm::rotate(Mat4(1.0f), 0.35f, engine::kForward),
                   hex(0xF3EAD8));
    // One scar on each flank; the normal's x changes sign with the side, so that both strokes lie
    // outside the hide.
    if (look.scarred) {
        scar(a.body, {0.56f, 0.2f, 0.2f}, {1, 0.1f, 0}, 0.4f, 0.6f);
        scar(a.body, {-0.56f, 0.1f, -0.15f}, {-1, 0.1f, 0}, 0.35f, -0.5f);
    }
    // A round head, light muzzle, black nose, round ears.
    appendMesh(a.head, lumpySphere(0.5f, 0.04f, 9, 8, 5),
               place({0, 0.05f, 0.18f}, 0, {0.72f, 0.66f, 0.7f}), look.fur);
    appendMesh(a.head, makeSphere(0.5f, 8, 5), place({0, -0.06f, 0.47f}, 0, {0.36f, 0.28f, 0.34f}),
               look.muzzle);
    appendMesh(a.head, makeSphere(0.075f, 6, 4), place({0, -0.0f, 0.64f}, 0, {1.3f, 0.9f, 1.0f}),
               hex(0x1C1412));
    for (float x : {-1.0f, 1.0f}) {
        // The fur-coloured ear comes first, then a smaller disc 0.05 in front of it as the lighter
        // inside.
        appendMesh(a.head, makeSphere(0.13f, 7, 4),
                   place({x * 0.27f, 0.34f, 0.08f}, 0, {1, 1, 0.55f}), look.fur);
        appendMesh(a.head, makeSphere(0.075f, 6, 4),
                   place({x * 0.27f, 0.34f, 0.13f}, 0, {1, 1, 0.4f}), look.muzzle);
    }
    eyesMesh(a.head, {0, 0.15f, 0.48f}, 0.05f, 0.3f);
    if (look.scarred) scar(a.head, {-0.14f, 0.2f, 0.44f}, {-0.3f, 0.2f, 1}, 0.25f, 1.2f);
    float hipY = -0.26f;
    a.frontHip = {0.34f, hipY, 0.48f};
    a.backHip = {0.34f, hipY, -0.55f};
    // Both pairs are 0.69 long. The claws below are placed from the same sum, so they stay at the
    // toes, between 0.06 and 0.02 above the ground, if cg or hipY changes.
    a.frontLeg = leg(a.cg + hipY, 0.17f, look.fur, dark, true);
    a.backLeg = leg(a.cg + hipY, 0.18f, look.fur, dark, true);
    // Claws on the front paws.
    for (int i = -1; i <= 1; ++i)
        appendMesh(a.frontLeg, makeCone(0.03f, 1.0f, 4),
                   between({float(i) * 0.07f, -(a.cg + hipY) + 0.06f, 0.2f},
                           {float(i) * 0.08f, -(a.cg + hipY) + 0.02f, 0.31f}),
                   hex(0xF0EAD8));
    a.tailRoot = {0, 0.18f, -0.9f};
    // A stub just 0.12 long, with its tip in the fur's own colour.
    a.tail = tail(0.12f, 0.08f, 0.05f, 0.0f, look.fur, look.fur, false);
    a.neck = {0, 0.18f, 0.78f};
    a.headTop = 0.45f;
    a.style = {true, 0.5f, 30.0f, 0.06f, a.cg, 0.55f, 1.5f, throwStyle::Overarm};
    if (look.armoured) {
        // Bone-studded leather over the shoulders.
        armourPiece guard;
        // Rests on the body over the shoulder hump, so it covers the front of the back and leaves
        // the head and hindquarters open.
        guard.name = "armourShoulders";
        guard.at = {0, 0.42f, 0.3f};
        guard.mesh = platedSaddle({1.2f, 0.45f, 0.85f}, hex(0x6A3B22), hex(0xE9DFC8));
        guard.shape = box({0, 0.05f, 0}, {1.2f, 0.4f, 0.85f});
        a.armour.push_back(std::move(guard));
    }
    return a;
}

struct tigerLook {
    // The iris goes to eyesMesh, which the boar and the bear call without one.
    Color fur, light, stripe, iris;
    bool scarred = false;
};

animalModel tiger(const tigerLook& look) {
    animalModel a;
    a.rigName = "Tiger";
    a.cg = 0.82f;
    // A long, low body with stripes across the back and down the flanks.
    appendMesh(a.body, lumpySphere(0.5f, 0.04f, 11, 8, 5),
               place({0, 0, -0.05f}, 0, {0.78f, 0.72f, 1.75f}), look.fur);
    appendMesh(a.body, makeSphere(0.5f, 8, 4), place({0, 0.04f, 0.45f}, 0, {0.82f, 0.78f, 0.8f}),
               look.fur);
    appendMesh(a.body, makeSphere(0.5f, 8, 5), place({0, -0.18f, 0.05f}, 0, {0.6f, 0.45f, 1.45f}),
               look.light);
    for (int i = 0; i < 6; ++i) {
        // Six stripes from z 0.6 back to -0.7, 0.26 apart.
        float z = 0.6f - 0.26f * float(i);
        // How far the body has narrowed at this z, from the ellipse of its side: centre -0.05, and
        // 0.77 is about its half length 0.875 squared. The stripe at 0.08 gets 0.99 of the full
        // size, the first and last 0.67. The floor of 0.05 keeps the root real if a stripe is ever
        // put beyond the body's end.
        float k = std::sqrt(std::max(0.05f, 1.0f - (z + 0.05f) * (z + 0.05f) / 0.77f));
        // Lies at 0.355 of the narrowed height plus 0.01, right at the top of the hide, and leans
        // the other way on each second stripe.
        appendMesh(a.body, makeBox({0.3f * k, 0.05f, 0.08f}),
                   place({0, 0.355f * k + 0.01f, z}, (i % 2) ? 8.0f : -8.0f), look.stripe);
        // Flank stripes sit 0.04 forward on the right and 0.04 back on the left, so the two sides
        // do not match exactly.
        for (float x : {-1.0f, 1.0f})
            appendMesh(a.body, makeBox({0.05f, 0.3f * k, 0.07f}),
                       place({x * 0.375f * k, 0.12f, z + 0.04f * x}, 0, {1, 1, 1}), look.stripe);
    }
    if (look.scarred) scar(a.body, {0.39f, 0.1f, 0.3f}, {1, 0, 0}, 0.3f, 0.7f);
    // A broad round head with white cheeks, stripes on the brow, short round ears.
    appendMesh(a.head, lumpySphere(0.5f, 0.03f, 12, 8, 5),
               place({0, 0.04f, 0.16f}, 0, {0.66f, 0.58f, 0.6f}), look.fur);
    for (float x : {-1.0f, 1.0f}) {
        appendMesh(a.head, makeSphere(0.5f, 7, 4),
                   place({x * 0.17f, -0.1f, 0.34f}, 0, {0.3f, 0.22f, 0.26f}), look.light);
        appendMesh(a.head, makeCone(0.1f, 0.15f, 5),
                   place({x * 0.22f, 0.26f, 0.1f}, 0, {1, 1, 0.6f}), look.fur);
        // The turn takes its sign from x, so the cheek stripes lean as mirror images.
        appendMesh(a.head, makeBox({0.04f, 0.16f, 0.05f}),
                   glm::translate(Mat4(1.0f), {x * 0.31f, 0.05f, 0.2f}) *
                       glm::rotate(Mat4(1.0f), x * 0.5f, engine::kForward),
                   look.stripe);
    }
    appendMesh(a.head, makeSphere(0.5f, 7, 4), place({0, -0.05f, 0.42f}, 0, {0.26f, 0.18f, 0.2f}),
               look.light);
    appendMesh(a.head, makeSphere(0.05f, 5, 3), place({0, 0.0f, 0.52f}, 0, {1.3f, 0.8f, 1}),
               hex(0xD76A6A));
    for (int i = -1; i <= 1; ++i)
        appendMesh(a.head, makeBox({0.035f, 0.1f, 0.04f}), place({float(i) * 0.07f, 0.28f, 0.3f}),
                   look.stripe);
    eyesMesh(a.head, {0, 0.1f, 0.4f}, 0.05f, 0.25f, look.iris);
    if (look.scarred) scar(a.head, {0.1f, 0.14f, 0.42f}, {0.2f, 0.2f, 1}, 0.22f, 1.2f);
    float hipY = -0.2f;
    a.frontHip = {0.25f, hipY, 0.55f};
    a.backHip = {0.25f, hipY, -0.6f};
    a.frontLeg = leg(a.cg + hipY, 0.1f, look.fur, look.light, true);
    a.backLeg = leg(a.cg + hipY, 0.11f, look.fur, look.light, true);
    // Added to the shared back-leg mesh, so it shows on the left and the right leg alike; the
    // front legs have none.
    appendMesh(a.backLeg, makeBox({0.2f, 0.05f, 0.06f}), place({0, -0.2f, -0.08f}), look.stripe);
    a.tailRoot = {0, 0.18f, -0.9f};
    // The one tail with a curl: it hangs first and lifts its dark tip again.
    a.tail = tail(0.95f, 0.05f, 0.45f, 0.35f, look.fur, look.stripe, false);
    a.neck = {0, 0.16f, 0.82f};
    a.headTop = 0.36f;
    a.style = {true, 0.34f, 44.0f, 0.08f, a.cg, 0.4f, 1.2f, throwStyle::Overarm};
    return a;
}

struct elephantLook {
    Color skin, ear;
    float tusks = 1.0f;  // length factor
    bool scarred = false;
    bool armoured = false;
};

animalModel elephant(const elephantLook& look) {
    animalModel a;
    a.rigName = "Elephant";
    a.cg = 1.3f;
    Color dark = shade(look.skin, -0.22f);
    appendMesh(a.body, lumpySphere(0.5f, 0.04f, 21, 8, 5),
               place({0, 0, -0.08f}, 0, {1.45f, 1.3f, 1.85f}), look.skin);
    appendMesh(a.body, lumpySphere(0.5f, 0.03f, 22, 8, 5),
               place({0, 0.16f, 0.4f}, 0, {1.4f, 1.2f, 1.0f}), look.skin);
    if (look.scarred) {
        // Both body scars are on the right flank, with opposite tilts so that they do not run
        // parallel.
        scar(a.body, {0.72f, 0.2f, 0.1f}, {1, 0.1f, 0}, 0.5f, 0.6f);
        scar(a.body, {0.7f, -0.1f, -0.3f}, {1, 0, 0}, 0.4f, -0.4f);
    }
    // A great domed head; the tusks sit below the eyes, the trunk and ears hang from it.
    appendMesh(a.head, lumpySphere(0.5f, 0.03f, 23, 8, 5),
               place({0, 0.12f, 0.2f}, 0, {0.95f, 0.95f, 0.8f}), look.skin);
    appendMesh(a.head, makeSphere(0.5f, 8, 5), place({0, -0.12f, 0.38f}, 0, {0.55f, 0.5f, 0.45f}),
               look.skin);
    eyesMesh(a.head, {0, 0.12f, 0.5f}, 0.055f, 0.52f);
    Color ivory = hex(0xFFF6E2);
    for (float x : {-1.0f, 1.0f}) {
        float t = look.tusks;
        // The tip rises and reaches forward with the length factor: 0.6 puts it at y -0.2, z 0.95,
        // and 1.5 at y 0.025, z 1.445. The root stays put, below the eyes.
        Vec3 root{x * 0.2f, -0.3f, 0.48f},
            tip{x * (0.26f + 0.05f * t), -0.35f + 0.25f * t, 0.62f + 0.55f * t};
        tusk(a.head, root, tip, 0.06f + 0.015f * t, ivory);
        // Gold caps from 0.05 short of the tip to 0.12 past it, along the straight line from root
        // to tip, so they also make the tusk longer.
        if (look.armoured)
            appendMesh(a.head, makeCone(0.07f, 1.0f, 6),
                       between(tip - glm::normalize(tip - root) * 0.05f,
                               tip + glm::normalize(tip - root) * 0.12f),
                       hex(0xFFC83A));
    }
    if (look.scarred) scar(a.head, {0.25f, 0.32f, 0.52f}, {0.3f, 0.3f, 1}, 0.3f, 1.0f);
    a.trunkRoot = {0, -0.18f, 0.6f};
    {
        // Points down the trunk from its pivot. Each section starts with the radius the one above
        // ends with, 0.2 to 0.16 to 0.12 to 0.1. At rest the pivot is 1.44 above the ground, so
        // the last point hangs at 0.39.
        Vec3 p0{0, 0, 0}, p1{0, -0.35f, 0.1f}, p2{0, -0.75f, 0.12f}, p3{0, -1.05f, 0.24f};
        appendMesh(a.trunk, makeFrustum(0.2f, 0.16f, 1.0f, 8), between(p0, p1), look.skin);
        appendMesh(a.trunk, makeFrustum(0.16f, 0.12f, 1.0f, 8), between(p1, p2), look.skin);
        appendMesh(a.trunk, makeFrustum(0.12f, 0.1f, 1.0f, 8), between(p2, p3), look.skin);
        appendMesh(a.trunk, makeSphere(0.1f, 6, 3), place(p3), dark);
        // Dark rings that get narrower and move forward with the trunk: the radius is 0.15 at the
        // top ring and 0.13 at the lowest.
        for (float y : {-0.3f, -0.5f, -0.7f})
            appendMesh(a.trunk, makeCylinder(0.165f - 0.05f * (-y), 0.02f, 8),
                       place({0, y, 0.08f - 0.05f * y}), dark);
    }
    // A right ear: a broad flap out to +x; the left one is its mirror.
    a.earRoot = {0.4f, 0.12f, 0.08f};
    appendMesh(a.ear, makeSphere(0.5f, 8, 4),
               place({0.28f, -0.08f, -0.04f}, 0, {0.6f, 0.75f, 0.1f}), look.skin);
    // The smaller lining is centred 0.04 further forward than the flap, which lets its colour show
    // from the front.
    appendMesh(a.ear, makeSphere(0.5f, 8, 4),
               place({0.28f, -0.08f, 0.0f}, 0, {0.45f, 0.58f, 0.06f}), look.ear);
    float hipY = -0.3f;
    a.frontHip = {0.42f, hipY, 0.5f};
    a.backHip = {0.42f, hipY, -0.55f};
    a.frontLeg = leg(a.cg + hipY, 0.24f, look.skin, hex(0xE8E0D0), false);
    a.backLeg = leg(a.cg + hipY, 0.25f, look.skin, hex(0xE8E0D0), false);
    a.tailRoot = {0, 0.3f, -0.98f};
    a.tail = tail(0.5f, 0.035f, 0.45f, 0.0f, look.skin, dark, false);
    a.neck = {0, 0.32f, 0.82f};
    a.headTop = 0.62f;
    a.style = {true, 0.62f, 24.0f, 0.05f, a.cg, 0.75f, 0.7f, throwStyle::Overarm};
    if (look.armoured) {
        // A war elephant: a red and gold blanket on its back, a plate over its brow.
        armourPiece blanket;
        // The collider reaches 0.35 above the piece's origin and takes in most of the seat; the
        // gold point on top, up to 0.75, is outside it.
        blanket.name = "armourBlanket";
        blanket.at = {0, 0.55f, -0.05f};
        appendMesh(blanket.mesh, makeSphere(0.5f, 8, 4), place({0, 0, 0}, 0, {1.5f, 0.35f, 1.25f}),
                   hex(0xC2272D));
        appendMesh(blanket.mesh, makeBox({1.52f, 0.08f, 0.1f}), place({0, 0.05f, 0.45f}),
                   hex(0xFFC83A));
        appendMesh(blanket.mesh, makeBox({1.52f, 0.08f, 0.1f}), place({0, 0.05f, -0.45f}),
                   hex(0xFFC83A));
        appendMesh(blanket.mesh, makeBox({0.5f, 0.3f, 0.5f}), place({0, 0.25f, 0}), hex(0x7A3E1C));
        appendMesh(blanket.mesh, makeFrustum(0.2f, 0.0f, 0.35f, 6), place({0, 0.4f, 0}),
                   hex(0xFFC83A));
        blanket.shape = box({0, 0.1f, 0}, {1.5f, 0.5f, 1.25f});
        a.armour.push_back(std::move(blanket));
        armourPiece plate;
        // Shares its name with the boar's brow. It hangs on the head, in front of the forehead,
        // and turns with it.
        plate.name = "armourBrow";
        plate.onHead = true;
        plate.at = {0, 0.42f, 0.45f};
        appendMesh(plate.mesh, makeSphere(0.5f, 9, 4), place({0, 0, 0}, 0, {0.62f, 0.42f, 0.2f}),
                   hex(0xB0B8C2));
        appendMesh(plate.mesh, makeBox({0.1f, 0.4f, 0.12f}), place({0, 0, 0.06f}), hex(0xFFC83A));
        appendMesh(plate.mesh, makeSphere(0.07f, 6, 4), place({0, 0.05f, 0.13f}), hex(0xE23A4A));
        plate.shape = box({0, 0, 0}, {0.62f, 0.42f, 0.22f});
        a.armour.push_back(std::move(plate));
    }
    return a;
}

struct wolfLook {
    // `back` colours the strip along the spine and `light` the chest, muzzle, cheeks, paws and
    // tail tip.
    Color fur, light, back, iris;
    bool scarred = false;
    bool armoured = false;
    float bulk = 1.0f;
};

animalModel wolf(const wolfLook& look) {
    animalModel a;
    a.rigName = "Wolf";
    a.cg = 0.78f;
    // Thickens the trunk of the body, the legs, the tail and the collar, and moves the hips
    // outward. The head and the lengths stay as they are, so a stronger wolf looks stockier, not
    // longer.
    float g = look.bulk;
    appendMesh(a.body, lumpySphere(0.5f, 0.04f, 31, 8, 5),
               place({0, 0, -0.1f}, 0, {0.55f * g, 0.55f * g, 1.35f}), look.fur);
    appendMesh(a.body, lumpySphere(0.5f, 0.1f, 32, 8, 5),
               place({0, 0.02f, 0.42f}, 0, {0.68f * g, 0.7f * g, 0.62f}), look.fur);
    appendMesh(a.body, makeSphere(0.5f, 8, 5),
               place({0, -0.05f, 0.56f}, 0, {0.46f * g, 0.5f * g, 0.4f}), look.light);
    appendMesh(a.body, makeSphere(0.5f, 8, 5),
               place({0, 0.2f * g, -0.05f}, 0, {0.42f * g, 0.22f, 1.1f}), look.back);
    if (look.scarred) scar(a.body, {0.28f * g, 0.1f, 0.05f}, {1, 0.1f, 0}, 0.3f, 0.6f);
    // A long muzzle, pointed ears, a ruff at the cheeks.
    appendMesh(a.head, lumpySphere(0.5f, 0.05f, 33, 8, 5),
               place({0, 0.04f, 0.1f}, 0, {0.46f, 0.42f, 0.46f}), look.fur);
    appendMesh(a.head, makeFrustum(0.13f, 0.08f, 1.0f, 7),
               between({0, -0.02f, 0.22f}, {0, -0.06f, 0.52f}), look.light);
    appendMesh(a.head, makeSphere(0.05f, 5, 3), place({0, -0.02f, 0.53f}, 0, {1.2f, 0.9f, 1}),
               hex(0x1A1A1E));
    for (float x : {-1.0f, 1.0f}) {
        appendMesh(a.head, makeCone(0.08f, 1.0f, 4),
                   between({x * 0.13f, 0.17f, 0.04f}, {x * 0.17f, 0.42f, -0.02f}), look.fur);
        appendMesh(a.head, makeCone(0.08f, 1.0f, 4),
                   between({x * 0.18f, -0.06f, 0.02f}, {x * 0.3f, -0.12f, -0.1f}), look.light);
    }
    eyesMesh(a.head, {0, 0.1f, 0.28f}, 0.04f, 0.2f, look.iris);
    if (look.scarred) scar(a.head, {0.08f, 0.14f, 0.3f}, {0.2f, 0.3f, 1}, 0.18f, 1.2f);
    float hipY = -0.16f;
    a.frontHip = {0.19f * g, hipY, 0.45f};
    a.backHip = {0.19f * g, hipY, -0.5f};
    a.frontLeg = leg(a.cg + hipY, 0.075f * g, look.fur, look.light, true);
    a.backLeg = leg(a.cg + hipY, 0.085f * g, look.fur, look.light, true);
    a.tailRoot = {0, 0.12f, -0.75f};
    // The one bushy tail, a straight brush without the bend the other kinds have.
    a.tail = tail(0.7f, 0.12f * g, 0.35f, 0.0f, look.fur, look.light, true);
    a.neck = {0, 0.2f, 0.62f};
    a.headTop = 0.38f;
    a.style = {true, 0.32f, 46.0f, 0.09f, a.cg, 0.3f * g, 1.1f, throwStyle::Overarm};
    if (look.armoured) {
        // An alpha's spiked collar.
        armourPiece collar;
        // Sits on the body, not the head, so the collar stays in place while the head turns.
        collar.name = "armourCollar";
        collar.at = {0, 0.12f, 0.55f};
        appendMesh(collar.mesh, makeCylinder(0.36f * g, 1.0f, 10),
                   between({0, -0.05f, -0.08f}, {0, 0.05f, 0.06f}), hex(0x3A2A24));
        // Spikes 45 degrees apart round the ring, each from 0.95 to 1.4 of its radius, so the base
        // is sunk into the band. With bulk 1.12 the ring is 0.403 across its radius and the tips
        // reach 0.564.
        for (int i = 0; i < 8; ++i) {
            float ang = 6.2831853f * float(i) / 8.0f;
            Vec3 out{std::sin(ang) * 0.36f * g, std::cos(ang) * 0.36f * g, 0.0f};
            appendMesh(collar.mesh, makeCone(0.04f, 1.0f, 4), between(out * 0.95f, out * 1.4f),
                       hex(0xD8DEE4));
        }
        // A box round the band itself, half width 0.375 times bulk against a ring of 0.36; the
        // spike tips stick out of it.
        collar.shape = box({0, 0, 0}, {0.75f * g, 0.75f * g, 0.2f});
        a.armour.push_back(std::move(collar));
    }
    return a;
}

// The look and build for each type. A new type needs a case here, or it is drawn as the plain
// boar.
animalModel modelOf(ENEMY_TYPE type) {
    switch (type) {
        case ENEMY_TYPE::BOAR:
            return boar({hex(0x9A6240), hex(0xC49368), hex(0x4E2E1E)}, 0.8091245f);
        case ENEMY_TYPE::BOAR_2:
            // After the three colours come tusk length 1.7, bulk 1.08 and scarred; the war boar
            // below adds armoured as the last value.
            return boar({hex(0x6A4A3C), hex(0x97735E), hex(0x24160F), 1.7f, 1.08f, true},
                        0.8091245f);
        case ENEMY_TYPE::Z1_BOARD_3:
            return boar({hex(0x5C2A26), hex(0x8A4A40), hex(0x140C0A), 2.4f, 1.15f, true, true},
                        0.86f);
        case ENEMY_TYPE::BEAR:
            return bear({hex(0x8A5530), hex(0xD8B080)});
        case ENEMY_TYPE::BEAR_2:
            // The three flags are the chest mark, armour and scars, in that order.
            return bear({hex(0x3A302C), hex(0x8E7A68), true, true, true});
        case ENEMY_TYPE::TIGER:
            return tiger({hex(0xF28A1E), hex(0xFFF4E4), hex(0x2A1E18), hex(0x3A2A12)});
        case ENEMY_TYPE::TIGER_2:
            return tiger({hex(0xF3EFE6), hex(0xFFFFFF), hex(0x3A3440), hex(0x3FA9F5), true});
        case ENEMY_TYPE::ELEPHANT:
            return elephant({hex(0x9AA3AE), hex(0xE0A7A7), 0.6f});
        case ENEMY_TYPE::ELEPHANT_2:
            return elephant({hex(0x8A7E76), hex(0xCF9A92), 1.3f, true});
        case ENEMY_TYPE::ELEPHANT_3:
            return elephant({hex(0x7C8592), hex(0xD89AA0), 1.5f, true, true});
        case ENEMY_TYPE::WOLF:
            return wolf({hex(0x8F949A), hex(0xDCDFE3), hex(0x6A6F76), hex(0x8A5A10)});
        case ENEMY_TYPE::WOLF2:
            return wolf(
                {hex(0x474A52), hex(0x8C8F96), hex(0x2A2C31), hex(0xF2B21C), true, false, 1.05f});
        case ENEMY_TYPE::WOLF3:
            return wolf(
                {hex(0xECEAE4), hex(0xFFFFFF), hex(0xB8C6D6), hex(0x2F9BE8), true, true, 1.12f});
    }
    // Reached by a value without a case; it gets the same numbers as BOAR rather than an empty
    // model.
    return boar({hex(0x9A6240), hex(0xC49368), hex(0x4E2E1E)}, 0.8091245f);
}

// Flips a mesh across x = 0 in its own space, so it turns a part modelled for the right into the
// left one when the pivot's x is negated as well.
Mesh mirrored(const Mesh& m) {
    Mesh out;
    appendMesh(out, m, glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f)));
    return out;
}

// The colliders hug the meshes a little inside their bounds, so a spear that hits one hits
// the hide; the animal's box holds all of it at rest. Every piece rests unturned.
void measure(sharedModel& s) {
    // Must run while the plan still holds its meshes, since sharedOf hands them away right after.
    const animalModel& a = s.plan;
    // Copies, because armour is added to them here just for measuring; sharedOf merges it into the
    // real meshes later. Body and head boxes therefore include the armour on them.
    Mesh body = a.body, head = a.head;
    for (const armourPiece& p : a.armour) appendMesh(p.onHead ? head : body, p.mesh, place(p.at));
    Vec3 cg{0, a.cg, 0}, neck = cg + a.neck;
    lookBox b = boundsOf(body), h = boundsOf(head);
    // Cut down about the centre, so a body 1 metre wide gets a box of 0.92, 0.04 in from each
    // side. The head is cut a little more.
    s.bodyShape = box(b.center, b.size * 0.92f);
    s.headShape = box(h.center, h.size * 0.9f);
    // Taken from the full head bounds, not from the cut-down box, and moved into the animal's
    // space by the neck's z.
    s.snout = neck.z + h.center.z + h.size.z * 0.5f;
    lookBox all;
    bool empty = true;
    grow(all, empty, body, cg);
    grow(all, empty, head, neck);
    // Left and right limbs are both taken in at their mirrored pivots, so the box comes out even
    // about x = 0. The leg meshes are used unflipped, the ears flipped.
    for (float x : {-1.0f, 1.0f}) {
        grow(all, empty, a.frontLeg, cg + a.frontHip * Vec3(x, 1, 1));
        grow(all, empty, a.backLeg, cg + a.backHip * Vec3(x, 1, 1));
        grow(all, empty, x < 0 ? mirrored(a.ear) : a.ear, neck + a.earRoot * Vec3(x, 1, 1));
    }
    grow(all, empty, a.tail, cg + a.tailRoot);
    grow(all, empty, a.trunk, neck + a.trunkRoot);
    // Standing on the ground: paws that dip below it do not lower the box.
    Vec3 lo = all.center - all.size * 0.5f, hi = all.center + all.size * 0.5f;
    lo.y = 0.0f;
    // Centre and size are worked out anew from the corners after the floor has moved.
    s.bounds = {(lo + hi) * 0.5f, hi - lo};
}

// Null for an empty mesh (a part the kind has not).
MeshSourceRef drawnLater(Mesh& m) {
    if (m.indices.empty()) return nullptr;
    // The closure owns the mesh and moves it out when it is called, so it has the geometry to give
    // once. Nothing is copied on the way from the plan to the renderer.
    MeshSourceRef source = engine::meshSource([made = std::move(m)]() mutable { return std::move(made); });
    // A moved-from mesh may hold anything; this makes it truly empty, which the test above relies
    // on.
    m = Mesh{};
    return source;
}

// Builds a kind's model the first time it is asked for and returns the same one afterwards. Each
// model sits behind its own pointer in a static map, so the reference stays good as other kinds
// are added.
const sharedModel& sharedOf(ENEMY_TYPE type) {
    static std::map<ENEMY_TYPE, std::unique_ptr<sharedModel>> models;
    // Looking up a type that is not there yet creates an empty slot, which the next lines fill.
    auto& slot = models[type];
    if (slot) return *slot;
    slot = std::make_unique<sharedModel>();
    sharedModel& s = *slot;
    s.plan = modelOf(type);
    animalModel& a = s.plan;
    // First of the steps, as it reads the meshes that the lines below empty.
    measure(s);
    // The left ear has to be mirrored now, before the right one's mesh is moved out further down.
    if (!a.ear.indices.empty()) {
        Mesh left = mirrored(a.ear);
        s.earL = drawnLater(left);
    }
    s.frontLeg = drawnLater(a.frontLeg);
    s.backLeg = drawnLater(a.backLeg);
    s.tail = drawnLater(a.tail);
    s.trunk = drawnLater(a.trunk);
    s.earR = drawnLater(a.ear);
    s.glowingEyes = drawnLater(a.glowingEyes);
    // Armour is drawn with what it sits on, so it costs no renderer of its own.
    for (armourPiece& p : a.armour) {
        // Placed at the spot measure used, so what is drawn matches what was measured.
        appendMesh(p.onHead ? a.head : a.body, p.mesh, place(p.at));
        p.mesh = Mesh{};
    }
    // Body and head go last because the armour had to be merged into them first.
    s.body = drawnLater(a.body);
    s.head = drawnLater(a.head);
    return s;
}

// [SECTION] assembly --------------------------------------------------------------------------

// Three stars going round above the head.
GameObject& dizzyStars(GameObject& head, Vec3 at) {
    // One star mesh, made when first drawn and shared by the stars of each animal.
    static MeshSourceRef star = meshWhenDrawn([] {
        Mesh m;
        appendMesh(m, starMesh(0.11f, 0.05f), Mat4(1.0f), hex(0xFFE14A));
        return m;
    });
    GameObject& ring = marker(head, "dizzyEffect", at, false);
    for (int i = 0; i < 3; ++i) {
        // Stars 120 degrees apart on a circle of radius 0.32. The middle one is 0.04 higher, which
        // makes the ring look uneven as it turns.
        float a = 6.2831853f * float(i) / 3.0f;
        GameObject& s =
            piece(ring, "star", {std::sin(a) * 0.32f, 0.04f * float(i % 2), std::cos(a) * 0.32f},
                  star, true);
        // Turns each star with its place on the ring: 90, 210 and 330 degrees.
        s.transform().setLocalEulerAngles({0.0f, glm::degrees(a) + 90.0f, 0.0f});
    }
    ring.addComponent<effectMotion>().spin = 240.0f;
    return ring;
}

GameObject& crown(GameObject& head, Vec3 at) {
    static MeshSourceRef mesh = meshWhenDrawn([] { return crownMesh(0.15f); });
    // Made for each animal but switched off; the pointer in the returned parts lets the caller
    // show it.
    GameObject& c = piece(head, "boosCrown", at, mesh);
    c.setActive(false);
    return c;
}

// Sets the tag on the object and records the same tag with its shape, so the two cannot drift
// apart.
void addPart(animalParts& parts, GameObject& object, const char* tag, const partShape& shape) {
    object.setTag(tag);
    parts.parts.push_back({&object, tag, shape});
}

// Builds the tree rig, body, then head, legs and tail, from the shared model. It binds each moving
// piece to the poser on the way and notes in the result what the caller needs: parts to hit,
// boxes, anchors and effects.
animalParts assemble(GameObject& animal, const sharedModel& s, ENEMY_TYPE type) {
    const animalModel& a = s.plan;
    animalParts parts;
    auto& poser = animal.addComponent<figurePoser>();
    poser.style = a.style;
    poser.restKind = poseKind::Run;
    GameObject& rig = marker(animal, a.rigName, {0, 0, 0});
    // Lifted by cg so that the feet reach the animal's own y 0. The rig above it stays at the
    // origin.
    GameObject& body = piece(rig, "CG", {0, a.cg, 0}, s.body);
    GameObject& head = piece(body, "head", a.neck, s.head);
    parts.body = body.getComponent<engine::MeshRenderer>();
    addPart(parts, body, "animalsBody", s.bodyShape);
    addPart(parts, head, "animalsHead", s.headShape);
    poser.bind(limb::Root, body.transform());
    poser.bind(limb::Head, head.transform());
    // Name, poser slot, pivot and mesh for one leg. The poser's slots are those of a two-legged
    // figure, so the front legs take the arms.
    struct legAt {
        const char* name;
        limb slot;
        Vec3 at;
        const MeshSourceRef* mesh;
    };
    const legAt legs[] = {
        {"legFL", limb::ArmL, a.frontHip * Vec3(-1, 1, 1), &s.frontLeg},
        {"legFR", limb::ArmR, a.frontHip, &s.frontLeg},
        {"legBL", limb::LegL, a.backHip * Vec3(-1, 1, 1), &s.backLeg},
        {"legBR", limb::LegR, a.backHip, &s.backLeg},
    };
    // Pieces that take their tint from the body's renderer. The body is not listed, being the one
    // the others follow.
    std::vector<GameObject*> tinted = {&head};
    for (const legAt& l : legs) {
        GameObject& made = piece(body, l.name, l.at, *l.mesh);
        poser.bind(l.slot, made.transform());
        tinted.push_back(&made);
    }
    GameObject& tailPiece = piece(body, "tail", a.tailRoot, s.tail);
    poser.bind(limb::Tail, tailPiece.transform());
    tinted.push_back(&tailPiece);
    if (s.trunk) {
        GameObject& trunk = piece(head, "trunk", a.trunkRoot, s.trunk);
        poser.bind(limb::Trunk, trunk.transform());
        tinted.push_back(&trunk);
    }
    // Testing the right ear is enough: sharedOf makes the left one from the same mesh, so both
    // exist or neither does.
    if (s.earR) {
        GameObject& earL = piece(head, "earL", a.earRoot * Vec3(-1, 1, 1), s.earL);
        GameObject& earR = piece(head, "earR", a.earRoot, s.earR);
        poser.bind(limb::EarL, earL.transform());
        poser.bind(limb::EarR, earR.transform());
        tinted.push_back(&earL);
        tinted.push_back(&earR);
    }
    // Left out of the tinted list, so the eyes keep their own colour when the animal is tinted.
    if (s.glowingEyes) piece(head, "eyesGlow", {0, 0, 0}, s.glowingEyes, true);
    for (size_t i = 0; i < a.armour.size(); ++i) {
        const armourPiece& p = a.armour[i];
        // A bare marker without a mesh, as the armour is already drawn with the body or head. It
        // exists to carry the shield tag and shape, and moves with what it sits on.
        GameObject& plate = marker(p.onHead ? head : body, p.name, p.at);
        addPart(parts, plate, "animalShield", p.shape);
    }
    for (GameObject* t : tinted)
        if (auto* r = t->getComponent<engine::MeshRenderer>()) poser.tintWith(*parts.body, *r);
    // The crown is set 0.04 into the top of the skull so that it does not float; the stars circle
    // 0.22 above it.
    parts.boosCrown = &crown(head, {0, a.headTop - 0.04f, 0.16f});
    parts.dizzyEffect = &dizzyStars(head, {0, a.headTop + 0.22f, 0.16f});
    // Set for these two types but not for Z1_BOARD_3, although that one is built by boar() as
    // well.
    if (type == ENEMY_TYPE::BOAR || type == ENEMY_TYPE::BOAR_2) parts.boarCG = &body;
    parts.snout = s.snout;
    parts.bodyBox = s.bounds;
    // From the middle to a little past the snout: it meets the wall as the snout does.
    float reach = s.snout + 0.2f;
    // Centre first, then size. With a snout at 1.1 the reach is 1.3, so the box is centred at z
    // 0.65 and runs from 0 to 1.3, leaving the hindquarters out.
    parts.triggerBox = {{s.bounds.center.x, s.bounds.center.y, reach * 0.5f},
                        {s.bounds.size.x, s.bounds.size.y, reach}};
    float top = s.bounds.center.y + s.bounds.size.y * 0.5f;
    // Hung on the animal and not on the body, so the bar does not rock with the gait.
    parts.healthBarAnchor = &marker(animal, "healthBarPos", {0, top + 0.25f, 0.2f});
    parts.poser = &poser;
    // Started after the limbs are bound, so the first pose reaches them.
    poser.play(poser.restKind);
    return parts;
}

}  // namespace

// The first animal of a type pays for building its model; later ones get just new objects and
// renderers. No collider is added here: the shapes go back in the parts for the caller to use.
animalParts dressAnimal(GameObject& animal, ENEMY_TYPE type) {
    animalParts parts = assemble(animal, sharedOf(type), type);
    // The shadow is round, so length counts for just 55 %. An animal 1.0 wide and 2.4 long gives
    // the larger of 1.0 and 1.32, times 0.6, a radius of 0.79.
    float shadow = std::max(parts.bodyBox.size.x, parts.bodyBox.size.z * 0.55f) * 0.6f;
    animal.addComponent<engine::BlobShadow>().radius = shadow;
    return parts;
}

}  // namespace game
