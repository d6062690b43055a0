// [SECTION] style         what tells kinds and levels apart
// [SECTION] meshes        body, head, arms, legs, weapons and shields
// [SECTION] effects       the fury aura and the leader's revival
// [SECTION] assembly      the articulated stick figure and what the game needs of it
//
// A hunter is a chunky stick figure facing +z: under its root the rig "Stickman_01.c" stands
// at the hips and carries the legs and the body; the body carries the head and the arms; the
// weapon hand holds the weapon. Finery grows with the level: 1 plain; 2 a headband and a
// feather; 3 face paint, bracers and fur wraps; 4 a breastplate, a shoulder guard and a cape;
// 5 a feathered crown, a golden weapon and a glowing trim.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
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
using engine::makeFrustum;
using engine::makeSphere;
using engine::meshSource;
using engine::MeshSourceRef;

// Proportions of the figure at rig scale 1 (metres).
constexpr float kHips = 0.92f;       // the rig's height above the ground
// legMesh puts the underside of the foot at exactly this depth: the foot box is 0.08 high and
// centred 0.04 above it.
constexpr float kLegLength = 0.86f;  // hip to sole
constexpr float kNeck = 0.72f;       // above the hips
constexpr float kShoulderY = 0.56f;  // above the hips
// Measured sideways from the body's middle: the left arm hangs at the negative of it, the right
// arm and the shoulder guard at the positive.
constexpr float kShoulderX = 0.29f;
// armMesh centres the hand here and arm() places the weapon's grip at the same depth, so hand and
// weapon move together when it changes. The bracer (-0.5) and the shield on the arm (-0.42) are
// plain numbers and have to be moved by hand.
constexpr float kArmLength = 0.62f;  // shoulder to the middle of the hand
const Color kSkin = hex(0xD9A066);
const Color kHair = hex(0x2B1D14);
const Color kLeather = hex(0x5A3A1E);
const Color kGold = hex(0xFFD54A);

// [SECTION] style -----------------------------------------------------------------------------

struct hunterStyle {
    Color tunic = hex(0x8C5A2B);
    Color band = hex(0xD8443A);  // headband, paint and trims
    Color cape = hex(0x6B3A1E);
    Color plume = hex(0xD8443A);  // tips of the feathers
    // chiefStyle leaves this as it is, so the leader counts as a spear thrower for throwOf; code
    // that picks meshes has to ask for `chief` before it looks at the weapon.
    HERO_TYPE weapon = HERO_TYPE::SPEAR;
    int level = 1;
    bool chief = false;  // the leader: a war bonnet, a necklace of claws
};

// Everything in the style follows from type and level alone. meshesOf relies on that: it caches by
// weapon and level, so a look that varied by anything else would need a place in its key.
hunterStyle styleOf(HERO_TYPE type, int level) {
    static const Color tunics[] = {hex(0x8C5A2B), hex(0x4E8A3A), hex(0x3F6FB5), hex(0xB5462E)};
    static const Color bands[] = {hex(0xD8443A), hex(0xF2C14E), hex(0xFFFFFF), hex(0x2B1D14)};
    static const Color capes[] = {hex(0xB23A2E), hex(0x2F6B2A), hex(0x25457A), hex(0x7A1F1A)};
    static const Color plumes[] = {hex(0xD8443A), hex(0xF2C14E), hex(0x2B6FD8), hex(0x2B1D14)};
    // The enum's number picks the column in all four tables, so the order of the colours has to
    // follow the order of HERO_TYPE. The clamp keeps the index inside their four entries.
    int kind = std::clamp(int(type), 0, 3);
    // Filled by position, so the values must stay in the order of hunterStyle's fields. The level
    // is held to 1..5 here (0 becomes 1, 9 becomes 5), and the mesh builders count on it.
    return {tunics[kind], bands[kind], capes[kind], plumes[kind], type, std::clamp(level, 1, 5),
            false};
}

hunterStyle chiefStyle() {
    hunterStyle s;
    s.tunic = hex(0xF1E4C8);
    s.band = hex(0xD23A2E);
    s.cape = hex(0xC0302A);
    // The kilt's hem and the glowing trim ask only for the level, not for `chief`, so the leader
    // needs the top level to get them.
    s.level = 5;
    s.chief = true;
    return s;
}

// Asked only for ordinary hunters: meshesOf returns before this for the leader, whose style also
// says SPEAR.
bool hasShield(HERO_TYPE type) {
    return type == HERO_TYPE::SPEAR || type == HERO_TYPE::SINGLE_SWORD;
}

// [SECTION] meshes ----------------------------------------------------------------------------

Mesh bodyMesh(const hunterStyle& s) {
    // The origin is the hips and +z is the front. All the parts are merged into one mesh, so what
    // is added here moves stiffly with the body; only the head, arms, legs and weapon are jointed.
    Mesh m;
    Color dark = shade(s.tunic, -0.3f);
    appendMesh(m, makeFrustum(0.25f, 0.2f, 0.3f, 8), place({0, -0.2f, 0}), dark);  // kilt
    // The tunic starts at 0.06 while the kilt reaches up to -0.2 + 0.3 = 0.1, so the two overlap,
    // and the belt from 0.02 to 0.09 wraps the join.
    appendMesh(m, makeFrustum(0.2f, 0.27f, 0.52f, 8), place({0, 0.06f, 0}), s.tunic);
    appendMesh(m, makeSphere(0.27f, 8, 4), place({0, 0.56f, 0}, 0, {1.0f, 0.45f, 0.8f}), s.tunic);
    appendMesh(m, makeCylinder(0.08f, 0.16f, 6), place({0, 0.6f, 0}), kSkin);       // neck
    appendMesh(m, makeCylinder(0.215f, 0.07f, 8), place({0, 0.02f, 0}), kLeather);  // belt
    if (s.level >= 2)
        appendMesh(m, makeFrustum(0.255f, 0.245f, 0.05f, 8), place({0, -0.2f, 0}), s.band);  // hem
    if (s.level >= 4 || s.chief) {
        // A breastplate of bone plates and a guard over the right shoulder.
        Color bone = hex(0xEFE6D2);
        // Three plates from the bottom up: widths 0.34, 0.30 and 0.26 at heights 0.22, 0.32 and
        // 0.42. Each sits 0.01 further forward than the one below, because the chest widens upward
        // and would swallow the upper ones.
        for (int i = 0; i < 3; ++i)
            appendMesh(m, makeBox({0.34f - 0.04f * float(i), 0.07f, 0.06f}),
                       place({0, 0.22f + 0.1f * float(i), 0.22f + 0.01f * float(i)}), bone);
        // The guard belongs to the body, not to the arm, so it stays on the shoulder while the arm
        // swings beneath it.
        appendMesh(m, makeSphere(0.15f, 7, 4),
                   place({kShoulderX, kShoulderY + 0.05f, 0}, 0, {1.1f, 0.6f, 1.0f}),
                   shade(s.tunic, -0.45f));
        appendMesh(m, makeCone(0.05f, 0.14f, 4), place({kShoulderX + 0.04f, kShoulderY + 0.12f, 0}),
                   bone);
        // The cape hangs from the shoulders down the back.
        // Clear of the shoulders, flaring out toward the hem.
        appendMesh(m, makeBox({0.5f, 0.95f, 0.04f}),
                   glm::translate(Mat4(1.0f), {0, 0.15f, -0.33f}) *
                       glm::rotate(Mat4(1.0f), 0.1f, engine::kRight),
                   s.cape);
        // A yoke that closes the gap between shoulders and cape: the tilt brings the cape's top
        // edge to about z = -0.28, and this box spans z from -0.32 to -0.16.
        appendMesh(m, makeBox({0.56f, 0.08f, 0.16f}), place({0, 0.6f, -0.24f}),
                   shade(s.cape, -0.25f));
    }
    if (s.weapon == HERO_TYPE::BOW || s.weapon == HERO_TYPE::CROSSBOW) {
        // A quiver across the back with fletchings showing.
        Mat4 slant = glm::translate(Mat4(1.0f), {0.1f, 0.3f, -0.27f}) *
                     glm::rotate(Mat4(1.0f), -0.45f, engine::kForward);
        // Quiver and fletchings share the `slant` frame, so they tilt as one. In it the tube runs
        // from -0.22 to -0.22 + 0.55 = 0.33, the height at which the fletchings start.
        appendMesh(m, makeCylinder(0.085f, 0.55f, 7),
                   slant * glm::translate(Mat4(1.0f), {0, -0.22f, 0}), kLeather);
        for (int i = 0; i < 3; ++i)
            appendMesh(m, makeCone(0.04f, 0.14f, 4),
                       slant * glm::translate(Mat4(1.0f),
                                              {0.03f * float(i - 1), 0.33f, 0.02f * float(i % 2)}),
                       i == 1 ? s.band : hex(0xF4F1E8));
    }
    if (s.chief) {
        // A necklace of claws.
        for (int i = -3; i <= 3; ++i) {
            // Seven claws 0.32 radians apart, from -0.96 to 0.96, with 0 at the front of the
            // chest. The middle one hangs at y = 0.47, z = 0.2; the outermost sit near x = 0.18, z
            // = 0.11, slightly higher.
            float a = float(i) * 0.32f;
            Vec3 at{std::sin(a) * 0.22f, 0.55f - 0.08f * std::cos(a * 0.5f), std::cos(a) * 0.2f};
            // The cone is made one unit high and `between` stretches it from the first point to
            // the second, so the two points alone set its length and direction. The other
            // unit-high shapes below work the same way.
            appendMesh(m, makeCone(0.03f, 1.0f, 4), between(at, at + Vec3(0, -0.1f, 0.03f)),
                       hex(0xFFF6E0));
        }
    }
    return m;
}

// The level 5 finery that glows: collar, buckle and cape edge.
Mesh trimMesh(const hunterStyle& s) {
    // Modelled in the body's own space and hung on it at zero offset, so these numbers have to
    // follow bodyMesh when the belt, neck or cape there changes.
    Mesh m;
    // Radius 0.22 against the leather belt's 0.215, so the gold lies over it, and lower than the
    // belt, so leather shows above and below.
    appendMesh(m, makeCylinder(0.22f, 0.05f, 10), place({0, 0.03f, 0}), kGold);
    appendMesh(m, makeBox({0.12f, 0.1f, 0.04f}), place({0, 0.06f, 0.22f}), kGold);
    appendMesh(m, makeFrustum(0.16f, 0.12f, 0.05f, 10), place({0, 0.66f, 0}), kGold);
    // Placed on the lower edge of the tilted cape, which ends near y = -0.32, z = -0.38, and a
    // little wider than its 0.5. The leader's cape goes without it.
    if (!s.chief) appendMesh(m, makeBox({0.52f, 0.05f, 0.05f}), place({0, -0.31f, -0.375f}), kGold);
    return m;
}

void feathers(Mesh& m, int count, float spread, Color tip, float length) {
    for (int i = 0; i < count; ++i) {
        // Centres the fan on the back of the head: five feathers with spread 0.38 stand at -0.76,
        // -0.38, 0, 0.38 and 0.76 radians, and a single feather gets 0 and stands straight.
        float a = (float(i) - float(count - 1) * 0.5f) * spread;
        Vec3 root{std::sin(a) * 0.18f, 0.3f, -0.14f + std::cos(a) * 0.02f};
        Vec3 end = root + Vec3(std::sin(a) * 0.25f, length, -0.12f);
        // Applied before `between` turns the cone, so each feather is thin in its own frame
        // whichever way it leans.
        Mat4 flat = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, 0.4f));
        appendMesh(m, makeCone(0.055f, 1.0f, 5), between(root, end) * flat, hex(0xF6F3EA));
        // The coloured tip is a slightly wider cone that starts 72% of the way up and ends 2% past
        // the white one, so it covers the white point instead of sharing a surface with it.
        appendMesh(m, makeCone(0.057f, 1.0f, 5),
                   between(root + (end - root) * 0.72f, end + (end - root) * 0.02f) * flat, tip);
    }
}

// Heads are drawn a size up: a big head reads from afar and looks friendlier.
constexpr float kHeadScale = 1.14f;

// The origin is the neck joint and the face looks along +z. The sizes here are before kHeadScale,
// which pieceMesh applies to the finished mesh.
Mesh headMesh(const hunterStyle& s) {
    Mesh m;
    appendMesh(m, makeSphere(0.22f, 9, 6), place({0, 0.18f, 0}), kSkin);
    // The hair is a larger sphere than the head (0.235 against 0.22), pushed up and back by 0.04
    // and flattened, so it caps the skull and leaves the face bare.
    appendMesh(m, makeSphere(0.235f, 8, 4), place({0, 0.24f, -0.04f}, 0, {1.0f, 0.82f, 1.0f}),
               kHair);
    appendMesh(m, makeSphere(0.1f, 6, 4), place({0, 0.16f, -0.2f}), kHair);
    eyesMesh(m, {0, 0.2f, 0.17f}, 0.04f, 0.15f);
    appendMesh(m, makeSphere(0.04f, 5, 3), place({0, 0.14f, 0.21f}), shade(kSkin, -0.12f));
    for (float x : {-1.0f, 1.0f})
        appendMesh(m, makeBox({0.07f, 0.018f, 0.02f}), place({x * 0.075f, 0.26f, 0.2f}), kHair);
    // The leader is left out because the bonnet below brings its own, wider band at nearly the
    // same height.
    if (s.level >= 2 && !s.chief)
        appendMesh(m, makeCylinder(0.232f, 0.06f, 9), place({0, 0.25f, -0.01f}), s.band);
    if (s.level >= 3 || s.chief) {
        // War paint: two stripes under each eye.
        Color paint = s.chief ? s.band : s.plume;
        for (float x : {-1.0f, 1.0f})
            appendMesh(m, makeBox({0.07f, 0.05f, 0.02f}), place({x * 0.1f, 0.105f, 0.19f}), paint);
    }
    if (s.chief) {
        // A war bonnet: a band of red and a fan of feathers round the back of the head.
        appendMesh(m, makeCylinder(0.24f, 0.08f, 10), place({0, 0.26f, -0.01f}), s.band);
        for (int i = 0; i < 11; ++i) {
            // Eleven feathers in steps of 0.34 radians from -1.7 to 1.7. The middle one (i = 5, a
            // = 0) rises 0.42, the outermost only 0.42 - 0.12 * 1.7 = 0.216, which rounds off the
            // fan.
            float a = -1.7f + 3.4f * float(i) / 10.0f;
            Vec3 root{std::sin(a) * 0.22f, 0.3f, std::cos(a) * -0.04f - 0.12f};
            Vec3 end = root + Vec3(std::sin(a) * 0.3f, 0.42f - 0.12f * std::abs(a), -0.18f);
            Mat4 flat = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, 0.4f));
            appendMesh(m, makeCone(0.06f, 1.0f, 5), between(root, end) * flat, hex(0xF6F3EA));
            appendMesh(m, makeCone(0.062f, 1.0f, 5),
                       between(root + (end - root) * 0.7f, end + (end - root) * 0.02f) * flat,
                       hex(0xC0302A));
        }
        // Leaves before the level feathers: the leader is level 5 and would otherwise wear the
        // crown on top of the bonnet.
        return m;
    }
    if (s.level == 5) {
        feathers(m, 5, 0.38f, s.plume, 0.38f);
        appendMesh(m, makeSphere(0.04f, 6, 4), place({0, 0.26f, 0.23f}), kGold);
    } else if (s.level >= 2) {
        // Levels 2, 3 and 4 get one, two and three feathers; level 1 gets none.
        feathers(m, s.level - 1, 0.35f, s.plume, 0.3f);
    }
    return m;
}

// The origin is the shoulder and the arm hangs down -y, so turning the object swings the arm about
// its joint. `right` matters only for the leader's gold armband; other hunters' arms are alike.
Mesh armMesh(const hunterStyle& s, bool right) {
    Mesh m;
    appendMesh(m, makeSphere(0.1f, 7, 4), place({0, -0.02f, 0}), s.tunic);
    // Stops 0.06 short of the hand's centre; the hand's sphere, 0.09 in radius, hides the end.
    limbMesh(m, {0, 0, 0}, {0, -kArmLength + 0.06f, 0.02f}, 0.075f, kSkin);
    appendMesh(m, makeSphere(0.09f, 7, 4), place({0, -kArmLength, 0.03f}), kSkin);
    if (s.level >= 3 || s.chief)
        appendMesh(m, makeFrustum(0.088f, 0.094f, 0.16f, 7), place({0, -0.5f, 0.015f}), kLeather);
    if (s.chief && right)
        appendMesh(m, makeCylinder(0.08f, 0.05f, 7), place({0, -0.2f, 0.0f}), kGold);
    return m;
}

// Hangs from the hip at the origin. Both legs draw this one mesh, so it has to stay symmetric from
// left to right; the foot reaches further forward than back.
Mesh legMesh(const hunterStyle& s) {
    Mesh m;
    limbMesh(m, {0, 0, 0}, {0, -kLegLength + 0.1f, 0}, 0.094f, kSkin);
    appendMesh(m, makeBox({0.15f, 0.08f, 0.26f}), place({0, -kLegLength + 0.04f, 0.05f}), kLeather);
    if (s.level >= 3 || s.chief)
        appendMesh(m, makeFrustum(0.108f, 0.103f, 0.22f, 7), place({0, -kLegLength + 0.1f, 0}),
                   s.chief ? hex(0xEDE0C8) : hex(0x9C7A55));
    return m;
}

// Dull metal for levels 1 and 2, bright steel for 3 and 4, gold for 5.
Color bladeOf(int level) {
    return level >= 5 ? kGold : level >= 3 ? hex(0xD7DDE3) : hex(0x8E949A);
}

// The spear stands up the arm from the hand: shaft and blade along +y.
Mesh spearInHand(int level) {
    Mesh m;
    Color wood = hex(0x9A6B3F);
    // The origin is the fist. The shaft runs from -0.75 to -0.75 + 2.15 = 1.4, just where the
    // blade starts, and the leather binding from 1.34 covers the joint.
    appendMesh(m, makeCylinder(0.035f, 2.15f, 6), place({0, -0.75f, 0}), wood);
    appendMesh(m, makeCone(0.085f, 0.34f, 4), place({0, 1.4f, 0}), bladeOf(level));
    appendMesh(m, makeCylinder(0.045f, 0.08f, 6), place({0, 1.34f, 0}), kLeather);
    if (level >= 4) {
        appendMesh(m, makeCone(0.05f, 1.0f, 4), between({0, 1.3f, 0}, {0.06f, 1.1f, -0.04f}),
                   hex(0xD8443A));
        appendMesh(m, makeCone(0.05f, 1.0f, 4), between({0, 1.3f, 0}, {-0.06f, 1.12f, -0.03f}),
                   hex(0xF6F3EA));
    }
    return m;
}

// The leader's two spears: a war spear, and a candy cane for the festive season.
Mesh chiefSpear() {
    Mesh m;
    // Longer and thicker than the hunters' spear, but built the same way: -0.8 + 2.3 = 1.5 is the
    // foot of the blade.
    appendMesh(m, makeCylinder(0.04f, 2.3f, 6), place({0, -0.8f, 0}), hex(0x7A4A25));
    appendMesh(m, makeCone(0.11f, 0.45f, 4), place({0, 1.5f, 0}), hex(0xD99A3A));
    appendMesh(m, makeCylinder(0.055f, 0.1f, 6), place({0, 1.43f, 0}), hex(0xD23A2E));
    for (float x : {-1.0f, 1.0f})
        appendMesh(m, makeCone(0.05f, 1.0f, 4), between({0, 1.42f, 0}, {x * 0.09f, 1.16f, -0.03f}),
                   hex(0xF6F3EA));
    return m;
}

Mesh candyCane() {
    Mesh m;
    for (int i = 0; i < 9; ++i) {
        Color c = i % 2 ? hex(0xFFFFFF) : hex(0xE0262E);
        // Nine bands of 0.2 stacked from -0.6 up to 1.2, where the hook takes over.
        appendMesh(m, makeCylinder(0.05f, 0.2f, 7), place({0, -0.6f + 0.2f * float(i), 0}), c);
    }
    for (int i = 0; i < 6; ++i) {
        // The hook is a half circle of radius 0.18 in six straight pieces, centred at y = 1.2, z =
        // 0.18. At angle 0 it meets the top of the shaft at z = 0; at the end it comes down to the
        // same height at z = 0.36.
        float a0 = 3.14159f * float(i) / 6.0f, a1 = 3.14159f * float(i + 1) / 6.0f;
        Vec3 p0{0, 1.2f + std::sin(a0) * 0.18f, 0.18f - std::cos(a0) * 0.18f};
        Vec3 p1{0, 1.2f + std::sin(a1) * 0.18f, 0.18f - std::cos(a1) * 0.18f};
        appendMesh(m, makeCylinder(0.05f, 1.0f, 7), between(p0, p1),
                   i % 2 ? hex(0xFFFFFF) : hex(0xE0262E));
    }
    return m;
}

// The sword, held with the blade along +y; its grip turns it forward at rest.
Mesh swordInHand(int level) {
    Mesh m;
    // The level is raised to at least 3 for the colour, so even a level 1 sword shines like steel.
    // The box is centred, so it reaches from 0.125 to 0.975 and the point at 0.97 overlaps it.
    appendMesh(m, makeBox({0.09f, 0.85f, 0.03f}), place({0, 0.55f, 0}),
               bladeOf(std::max(level, 3)));
    // Four sides turned by 45 degrees line up with the blade's faces, and the squash to 0.35 in
    // depth makes the point as flat as the blade.
    appendMesh(m, makeCone(0.045f, 0.12f, 4), place({0, 0.97f, 0}, 45.0f, {1, 1, 0.35f}),
               bladeOf(std::max(level, 3)));
    appendMesh(m, makeBox({0.3f, 0.06f, 0.08f}), place({0, 0.12f, 0}),
               level >= 5 ? kGold : hex(0xC9A227));
    appendMesh(m, makeCylinder(0.035f, 0.2f, 6), place({0, -0.1f, 0}), kLeather);
    appendMesh(m, makeSphere(0.05f, 6, 4), place({0, -0.12f, 0}), hex(0xC9A227));
    return m;
}

// The bow upright in the fist, its string toward the archer (-z).
Mesh bowInHand(int level) {
    Mesh m;
    Color wood = level >= 5 ? hex(0xC98A2E) : hex(0x8A5A2E);
    for (float y : {-1.0f, 1.0f}) {
        // One half of the bow, mirrored by y: from the grip (a) it bulges forward to b and curls
        // back to the tip c. Both halves of the string run to z = -0.12, the depth at which arm()
        // nocks the arrow.
        Vec3 a{0, 0, 0.04f}, b{0, y * 0.38f, 0.08f}, c{0, y * 0.72f, -0.08f};
        appendMesh(m, makeCylinder(0.032f, 1.0f, 5), between(a, b), wood);
        appendMesh(m, makeFrustum(0.03f, 0.018f, 1.0f, 5), between(b, c), wood);
        appendMesh(m, makeCylinder(0.006f, 1.0f, 3), between(c, {0, 0, -0.12f}), hex(0xF4F1E8));
    }
    appendMesh(m, makeCylinder(0.04f, 0.14f, 6), place({0, -0.07f, 0.04f}),
               level >= 3 ? hex(0xF2C14E) : kLeather);
    return m;
}

Mesh crossbowInHand(int level) {
    Mesh m;
    Color wood = hex(0x8A5A2E);
    appendMesh(m, makeBox({0.1f, 0.1f, 0.75f}), place({0, 0.04f, 0.12f}), wood);
    appendMesh(m, makeBox({0.08f, 0.18f, 0.1f}), place({0, -0.06f, -0.1f}), shade(wood, -0.2f));
    for (float x : {-1.0f, 1.0f})
        appendMesh(m, makeFrustum(0.035f, 0.025f, 1.0f, 5),
                   between({0, 0.08f, 0.45f}, {x * 0.42f, 0.08f, 0.36f}),
                   level >= 5 ? kGold : hex(0x5A3A1E));
    // The string runs from both tips back to one point above the stock, so it has to be moved
    // along with the limbs' ends in the loop above.
    appendMesh(m, makeCylinder(0.006f, 1.0f, 3), between({-0.42f, 0.08f, 0.36f}, {0, 0.1f, 0.12f}),
               hex(0xF4F1E8));
    appendMesh(m, makeCylinder(0.006f, 1.0f, 3), between({0.42f, 0.08f, 0.36f}, {0, 0.1f, 0.12f}),
               hex(0xF4F1E8));
    return m;
}

// What leaves the bow or crossbow: a shaft along +z, nocked at the origin.
Mesh nockedArrow(float length) {
    Mesh m;
    appendMesh(m, makeCylinder(0.018f, 1.0f, 4), between({0, 0, 0}, {0, 0, length}), hex(0xC9A272));
    // The head starts 0.02 before the shaft's end so that no gap shows, and the whole arrow
    // measures `length` + 0.1.
    appendMesh(m, makeCone(0.045f, 1.0f, 4), between({0, 0, length - 0.02f}, {0, 0, length + 0.1f}),
               hex(0xB8BEC4));
    for (float x : {-1.0f, 1.0f})
        appendMesh(m, makeBox({0.005f, 0.06f, 0.12f}), place({x * 0.025f, 0, 0.08f}, 0, {1, 1, 1}),
                   hex(0xD8443A));
    return m;
}

// A round shield facing +z.
Mesh shieldMesh(const hunterStyle& s) {
    Mesh m;
    Color wood = shade(s.tunic, -0.15f);
    // `between` lays the disc on its side, with its axis along z. The leather disc behind it is
    // 0.01 wider and ends at z = 0.005, short of the wood's face at 0.03, so it shows from the
    // front only as a rim.
    appendMesh(m, makeCylinder(0.3f, 1.0f, 10), between({0, 0, -0.03f}, {0, 0, 0.03f}), wood);
    appendMesh(m, makeCylinder(0.31f, 1.0f, 10), between({0, 0, -0.035f}, {0, 0, 0.005f}),
               kLeather);
    appendMesh(m, makeBox({0.52f, 0.07f, 0.02f}), place({0, 0, 0.035f}), s.band);
    appendMesh(m, makeBox({0.07f, 0.52f, 0.02f}), place({0, 0, 0.035f}), s.band);
    appendMesh(m, makeSphere(0.075f, 6, 3), place({0, 0, 0.04f}),
               s.level >= 5 ? kGold : hex(0xC2C8CE));
    return m;
}

// [SECTION] effects ---------------------------------------------------------------------------

// Flames of fury licking up round the feet, with sparks.
GameObject& furyAura(GameObject& rig, float height) {
    // `height` is the hips' height before scaling, since the rig's own scale applies to this
    // offset too: at the leader's 1.3 the flames start 0.05 * 1.3 = 0.065 above the ground.
    GameObject& aura = marker(rig, "furyEffect", {0, -height + 0.05f, 0}, false);
    auto& flames = aura.addComponent<engine::ParticleSystem>();
    flames.looping = true;
    flames.duration = 1.0f;
    flames.rate = 30.0f;
    flames.shape = engine::EmitShape::Ring;
    flames.shapeRadius = 0.42f;
    flames.coneAngle = -6.0f;  // leaning in, so they lick up round the body
    flames.lifetime = {0.6f, 0.9f};
    flames.speed = {2.0f, 2.8f};
    flames.size = {0.38f, 0.55f};
    flames.endSizeFactor = 0.25f;
    flames.startColor = {1.0f, 0.38f, 0.08f, 0.85f};
    flames.endColor = {1.0f, 0.85f, 0.25f, 0.0f};
    // Room for the steady state: 30 a second living at most 0.9 seconds make 27 at once. The
    // sparks' cap of 8 covers 7 * 0.8 = 5.6 in the same way; raise the caps along with rate or
    // lifetime.
    flames.maxParticles = 30;
    GameObject& sparks = marker(aura, "sparks", {0, 0.6f, 0});
    auto& s = sparks.addComponent<engine::ParticleSystem>();
    s.looping = true;
    s.rate = 7.0f;
    s.look = engine::ParticleLook::Star;
    s.shapeRadius = 0.45f;
    s.lifetime = {0.5f, 0.8f};
    s.speed = {0.3f, 0.8f};
    s.gravity = -1.5f;
    s.size = {0.16f, 0.24f};
    s.startColor = {1.0f, 0.95f, 0.6f, 1.0f};
    s.endColor = {1.0f, 0.55f, 0.15f, 0.0f};
    s.maxParticles = 8;
    return aura;
}

// The leader back on its feet: a rising ring of green-gold light.
GameObject& reviveBurst(GameObject& leader) {
    // Hung on the leader's own object rather than on the rig, so neither the rig's scale nor its
    // poses affect it.
    GameObject& effect = marker(leader, "reviveEffect", {0, 0.1f, 0}, false);
    auto& ring = effect.addComponent<engine::ParticleSystem>();
    ring.bursts = {{0.0f, 36}, {0.25f, 24}};
    ring.shape = engine::EmitShape::Ring;
    ring.shapeRadius = 0.7f;
    ring.coneAngle = 6.0f;
    ring.lifetime = {0.7f, 0.9f};
    ring.speed = {2.2f, 2.6f};
    ring.size = {0.22f, 0.3f};
    ring.endSizeFactor = 0.4f;
    ring.startColor = {0.85f, 1.0f, 0.6f, 1.0f};
    ring.endColor = {1.0f, 0.95f, 0.5f, 0.0f};
    // Exactly the two bursts together, 36 + 24: the second comes at 0.25 seconds, while the first,
    // living at least 0.7, is still in the air.
    ring.maxParticles = 60;
    GameObject& stars = marker(effect, "stars", {0, 1.0f, 0});
    auto& s = stars.addComponent<engine::ParticleSystem>();
    s.bursts = {{0.1f, 20}};
    s.look = engine::ParticleLook::Star;
    s.shapeRadius = 0.6f;
    s.lifetime = {0.6f, 1.0f};
    s.speed = {1.0f, 2.2f};
    s.drag = 1.5f;
    s.size = {0.22f, 0.34f};
    s.startColor = {1.0f, 1.0f, 0.75f, 1.0f};
    s.endColor = {0.6f, 1.0f, 0.5f, 0.0f};
    return effect;
}

// [SECTION] assembly --------------------------------------------------------------------------

// Each made when first drawn: a build that draws nothing makes none of them.
struct hunterMeshes {
    // `trim`, `nocked`, `shield` and `candyCane` stay empty for hunters without them, and the
    // assembly tests `trim` and `shield` before using them.
    MeshSourceRef body, trim, head, armL, armR, leg, weapon, nocked, shield, candyCane;
};

enum class hunterPiece { Body, Trim, Head, ArmL, ArmR, Leg, Weapon, Nocked, Shield, CandyCane };

// Runs when a piece is first needed, not while the figure is built. Every piece returns from the
// first switch except the weapon, which breaks out to be chosen by kind below.
Mesh pieceMesh(const hunterStyle& s, hunterPiece piece) {
    switch (piece) {
        case hunterPiece::Body:
            return bodyMesh(s);
        case hunterPiece::Trim:
            return trimMesh(s);
        case hunterPiece::Head: {
            Mesh head;
            // Scaling about the neck joint makes the head grow upward and outward without lifting
            // off the body: its centre moves from 0.18 to about 0.205.
            appendMesh(head, headMesh(s), glm::scale(Mat4(1.0f), Vec3(kHeadScale)));
            return head;
        }
        case hunterPiece::ArmL:
            return armMesh(s, false);
        case hunterPiece::ArmR:
            return armMesh(s, true);
        case hunterPiece::Leg:
            return legMesh(s);
        case hunterPiece::Nocked:
            return nockedArrow(s.weapon == HERO_TYPE::BOW ? 0.75f : 0.5f);
        case hunterPiece::Shield:
            return shieldMesh(s);
        case hunterPiece::CandyCane:
            return candyCane();
        case hunterPiece::Weapon:
            break;
    }
    // Has to come before the switch: the leader's style says SPEAR and would get a hunter's spear.
    if (s.chief) return chiefSpear();
    switch (s.weapon) {
        case HERO_TYPE::BOW:
            return bowInHand(s.level);
        case HERO_TYPE::CROSSBOW:
            return crossbowInHand(s.level);
        case HERO_TYPE::SINGLE_SWORD:
            return swordInHand(s.level);
        case HERO_TYPE::SPEAR:
            break;
    }
    return spearInHand(s.level);
}

// Figures of the same kind and level share one set. The reference stays good for the rest of the
// run, because a std::map doesn't move its entries when others are added and nothing here is
// erased.
const hunterMeshes& meshesOf(const hunterStyle& s) {
    static std::map<std::pair<int, int>, hunterMeshes> made;
    // The leader gets -1 in place of its weapon; as a level 5 SPEAR it would otherwise share an
    // entry with the level 5 spear hunters, and whichever came first would dress both.
    hunterMeshes& m = made[{s.chief ? -1 : int(s.weapon), s.level}];
    // A new entry starts out empty and `body` is filled for every kind, so a set `body` means the
    // entry was made before.
    if (m.body) return m;
    // One kind of maker for every piece keeps the code small (the web build's download).
    auto later = [&s](hunterPiece piece) {
        // The maker keeps its own copy of the style, since it may run long after the caller's
        // local style is gone. Capturing by reference here would leave it dangling.
        return meshSource([s, piece] { return pieceMesh(s, piece); });
    };
    m.body = later(hunterPiece::Body);
    if (s.level >= 5) m.trim = later(hunterPiece::Trim);
    m.head = later(hunterPiece::Head);
    m.armL = later(hunterPiece::ArmL);
    m.armR = later(hunterPiece::ArmR);
    m.leg = later(hunterPiece::Leg);
    m.weapon = later(hunterPiece::Weapon);
    // The leader carries two weapons to switch between and no shield. Without this return, its
    // SPEAR would earn it one from hasShield.
    if (s.chief) {
        m.candyCane = later(hunterPiece::CandyCane);
        return m;
    }
    if (s.weapon == HERO_TYPE::BOW || s.weapon == HERO_TYPE::CROSSBOW)
        m.nocked = later(hunterPiece::Nocked);
    if (hasShield(s.weapon)) m.shield = later(hunterPiece::Shield);
    return m;
}

throwStyle throwOf(HERO_TYPE type) {
    switch (type) {
        case HERO_TYPE::SPEAR:
            return throwStyle::Overarm;
        case HERO_TYPE::BOW:
            return throwStyle::Draw;
        case HERO_TYPE::CROSSBOW:
            return throwStyle::Aim;
        case HERO_TYPE::SINGLE_SWORD:
            return throwStyle::Swing;
    }
    return throwStyle::Overarm;
}

// The weapon in its hand; returns the object that leaves the hand (handSpear).
GameObject& arm(GameObject& hand, const hunterStyle& s, const hunterMeshes& m, figurePoser& poser,
                hunterParts& parts) {
    // In the arm's space, at the centre of the hand and 0.01 in front of it.
    Vec3 grip{0, -kArmLength, 0.04f};
    // Here the weapon itself is what leaves the hand. A bow or crossbow stays in it and only the
    // arrow goes, so the other branch returns the arrow.
    if (s.chief || s.weapon == HERO_TYPE::SPEAR || s.weapon == HERO_TYPE::SINGLE_SWORD) {
        GameObject& weapon = marker(hand, "handSpear", grip);
        if (s.chief) {
            piece(weapon, "Spear", {0, 0, 0}, m.weapon);
            // Both models sit in one holder, so switching them is a matter of active flags; the
            // pose binding and the returned object stay the same.
            piece(weapon, "CandyCane", {0, 0, 0}, m.candyCane).setActive(false);
        } else {
            weapon.addComponent<engine::MeshRenderer>(m.weapon, figureMaterial());
        }
        // The sword is held ready, blade up and forward.
        if (s.weapon == HERO_TYPE::SINGLE_SWORD && !s.chief)
            weapon.transform().setLocalEulerAngles({60.0f, 0.0f, 0.0f});
        poser.bind(limb::Weapon, weapon.transform());
        // A child of the hand, not of the weapon, so the place shots start from doesn't go away
        // with a thrown spear.
        parts.shotPos = &marker(hand, "shotPos", grip + Vec3(0, 0.25f, 0.05f));
        return weapon;
    }
    GameObject& weapon =
        piece(hand, s.weapon == HERO_TYPE::BOW ? "bow" : "crossbow", grip, m.weapon);
    // The arrow is the weapon's child, so it follows this limb's pose without a binding of its
    // own.
    poser.bind(limb::Weapon, weapon.transform());
    // For the bow this is the depth where the two halves of the string meet, a little to the side
    // of the grip; for the crossbow it is just above the stock, whose top is at 0.04 + 0.05 =
    // 0.09.
    Vec3 nock = s.weapon == HERO_TYPE::BOW ? Vec3(0.04f, 0.0f, -0.12f) : Vec3(0.0f, 0.12f, -0.05f);
    GameObject& arrow = piece(weapon, "handSpear", nock, m.nocked);
    parts.shotPos = &marker(weapon, "shotPos", nock + Vec3(0, 0, 0.45f));
    return arrow;
}

// Makes two copies of one mesh, on the back and on the left arm, and starts with the one on the
// arm hidden. Showing one and hiding the other is left to whoever uses `parts`.
void shields(GameObject& body, GameObject& armL, const hunterMeshes& m, hunterParts& parts) {
    if (!m.shield) return;
    GameObject& back = piece(body, "shieldBack", {0, 0.32f, -0.3f}, m.shield);
    // The shield's face looks along +z, so half a turn points it away from the back, and the 8
    // degrees tilt it.
    back.transform().setLocalEulerAngles({-8.0f, 180.0f, 0.0f});
    GameObject& hand = piece(armL, "shieldHand", {-0.1f, -0.42f, 0.06f}, m.shield);
    // Turns the face from straight ahead toward -x, the outer side of the left arm, while it still
    // looks partly forward.
    hand.transform().setLocalEulerAngles({0.0f, -60.0f, 0.0f});
    hand.setActive(false);
    parts.shieldBack = &back;
    parts.shieldHand = &hand;
}

// Builds from the root down, since each piece needs its parent: rig, body and legs, then head and
// arms, then what the hands and body carry. The tinting comes last because it walks the finished
// tree.
hunterParts assemble(GameObject& root, const hunterStyle& s, float scale, float yaw) {
    const hunterMeshes& m = meshesOf(s);
    hunterParts parts;
    auto& poser = root.addComponent<figurePoser>();
    // Filled by position, so it follows the order of poseStyle's fields. The two lengths are
    // scaled here because the style knows nothing of the rig's scale: the leader's hips come to
    // 0.92 * 1.3 = 1.196.
    poser.style = {false,         0.42f,         40.0f, 0.06f,
                   kHips * scale, 0.22f * scale, 1.0f,  throwOf(s.weapon)};
    // The root isn't scaled, so the height is multiplied here. Everything below the rig uses the
    // plain proportions and gets its size from the rig.
    GameObject& rig = marker(root, "Stickman_01.c", {0, kHips * scale, 0});
    rig.transform().setLocalScale(Vec3(scale));
    rig.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    GameObject& body = piece(rig, "body", {0, 0, 0}, m.body);
    GameObject& head = piece(body, "head", {0, kNeck, 0}, m.head);
    GameObject& armL = piece(body, "armL", {-kShoulderX, kShoulderY, 0}, m.armL);
    GameObject& armR = piece(body, "armR", {kShoulderX, kShoulderY, 0}, m.armR);
    // The legs hang from the rig, not from the body, so bending the body leaves them where they
    // are.
    GameObject& legL = piece(rig, "legL", {-0.13f, 0, 0}, m.leg);
    GameObject& legR = piece(rig, "legR", {0.13f, 0, 0}, m.leg);
    poser.bind(limb::Root, rig.transform());
    poser.bind(limb::Body, body.transform());
    poser.bind(limb::Head, head.transform());
    poser.bind(limb::ArmL, armL.transform());
    poser.bind(limb::ArmR, armR.transform());
    poser.bind(limb::LegL, legL.transform());
    poser.bind(limb::LegR, legR.transform());
    bool leftHanded = !s.chief && s.weapon == HERO_TYPE::BOW;  // the bow is held in the left
    parts.handSpear = &arm(leftHanded ? armL : armR, s, m, poser, parts);
    shields(body, armL, m, parts);
    if (m.trim) piece(body, "trim", {0, 0, 0}, m.trim, true);
    parts.rig = &rig;
    parts.body = body.getComponent<engine::MeshRenderer>();
    parts.furyEffect = &furyAura(rig, kHips);
    parts.poser = &poser;
    poser.play(poser.restKind);
    std::vector<engine::MeshRenderer*> renderers;
    // Gathered after everything is attached, so that weapon, shields and trim take the body's tint
    // too; a piece added later has to be tied to it separately. The body is skipped because it is
    // the one the others follow.
    root.getComponentsInChildren(renderers);
    for (engine::MeshRenderer* r : renderers)
        if (r != parts.body) poser.tintWith(*parts.body, *r);
    return parts;
}

}  // namespace

hunterParts dressHunter(GameObject& hunter, HERO_TYPE type, int level) {
    // The size below uses the clamped level from the style, not the argument: level 1 gives 1.0,
    // level 5 gives 1.1, and a level of 9 also stays at 1.1.
    hunterStyle s = styleOf(type, level);
    // Finer hunters stand a little taller.
    hunterParts parts = assemble(hunter, s, 1.0f + 0.025f * float(s.level - 1), 0.0f);
    hunter.addComponent<engine::BlobShadow>().radius = 0.45f;
    return parts;
}

leaderParts dressLeader(GameObject& leader) {
    constexpr float kChiefScale = 1.3f;
    leaderParts parts;
    // Nothing turns the leader's object, so its figure faces the field (-z) itself.
    parts.figure = assemble(leader, chiefStyle(), kChiefScale, 180.0f);
    parts.reviveEffect = &reviveBurst(leader);
    // In the leader's unscaled space, hence the factor on each number. The centre is at half the
    // height, so the box stands on the ground: 2.73 high and 0.91 wide and deep.
    parts.triggerBox = {{0, 1.05f * kChiefScale, 0},
                        {0.7f * kChiefScale, 2.1f * kChiefScale, 0.7f * kChiefScale}};
    leader.addComponent<engine::BlobShadow>().radius = 0.6f;
    return parts;
}

}  // namespace game
