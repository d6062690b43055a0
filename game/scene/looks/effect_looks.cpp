// The short-lived effects: coins from a dying animal, a boss's crown, the areas' rings of light
// and confetti, floating damage numbers and the animals' health bars. Each is a visual only:
// the lifetime components on the same templates end them.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "game/scene/looks/effectMotion.h"
#include "game/scene/looks/labelPop.h"
#include "game/scene/looks/looks.h"
#include "game/scene/looks/looks_kit.h"

namespace game {
namespace {

using namespace looks;
using engine::GameObject;
using engine::ParticleLook;
using engine::ParticleSystem;
using engine::Vec2;

// Sparkling stars thrown out all round.
ParticleSystem& sparkles(GameObject& on, int count, float time, Vec2 speed, Color from, Color to) {
    // `count` is both the burst and the particle cap, so the one burst just fits. A caller that
    // adds a second burst must raise maxParticles too. `time` delays the burst from the system's
    // start.
    auto& s = on.addComponent<ParticleSystem>();
    s.bursts = {{time, count}};
    s.look = ParticleLook::Star;
    s.shapeRadius = 0.3f;
    s.lifetime = {0.45f, 0.8f};
    s.speed = speed;
    s.drag = 2.5f;
    s.size = {0.24f, 0.4f};
    s.endSizeFactor = 0.2f;
    s.startColor = from;
    s.endColor = to;
    s.maxParticles = count;
    return s;
}

}  // namespace

effectParts dressCoinBurst(GameObject& effect) {
    auto& coins = effect.addComponent<ParticleSystem>();
    coins.bursts = {{0.0f, 18}};
    coins.look = ParticleLook::Disc;
    coins.shape = engine::EmitShape::Cone;
    coins.coneAngle = 38.0f;
    coins.shapeRadius = 0.25f;
    coins.lifetime = {0.9f, 1.2f};
    coins.speed = {4.5f, 7.0f};
    coins.gravity = 13.0f;
    coins.size = {0.42f, 0.52f};
    coins.endSizeFactor = 0.75f;
    coins.spin = 2.2f;
    coins.startColor = hex(0xFFC83A);
    coins.endColor = hex(0xFFB020, 0.0f);
    coins.maxParticles = 18;
    // The stars need different speeds, sizes and colours from the coins, so they get a system of
    // their own on a child object.
    sparkles(marker(effect, "sparkles", {0, 0.2f, 0}), 18, 0.0f, {2.0f, 4.5f}, hex(0xFFF6C0),
             hex(0xFFC83A, 0.0f));
    return {&coins, 1.3f};
}

effectParts dressBossCrownEffect(GameObject& effect) {
    // The static source is made on the first call and shared by later crowns; the lambda captures
    // nothing, so it doesn't depend on the effect that came first.
    static engine::MeshSourceRef crown = meshWhenDrawn([] { return crownMesh(0.3f); });
    auto& burst = effect.addComponent<ParticleSystem>();
    // The second burst comes while the first is still alive (0.3 against a shortest life of 0.6),
    // so the cap must hold both: 24 + 16 = 40, under 46. The last star ends by 0.3 + 1.0 = 1.3,
    // within the returned 1.5.
    burst.bursts = {{0.0f, 24}, {0.3f, 16}};
    burst.look = ParticleLook::Star;
    burst.shape = engine::EmitShape::Ring;
    burst.shapeRadius = 0.5f;
    burst.coneAngle = 50.0f;
    burst.lifetime = {0.6f, 1.0f};
    burst.speed = {2.5f, 5.0f};
    burst.drag = 2.0f;
    burst.gravity = -1.0f;
    burst.size = {0.22f, 0.36f};
    burst.startColor = hex(0xFFF1A0);
    burst.endColor = hex(0xFFB020, 0.0f);
    burst.maxParticles = 46;
    GameObject& lift = piece(effect, "crown", {0, 0.2f, 0}, crown);
    // The motion sits on the crown's child object, so its scaling and spinning leave the burst on
    // the parent alone. In the 1.5 seconds returned below, the crown rises 1.3 * 1.5 = 1.95 metres
    // and turns 300 degrees.
    auto& motion = lift.addComponent<effectMotion>();
    motion.popTime = 0.35f;
    motion.rise = 1.3f;
    motion.spin = 200.0f;
    return {&burst, 1.5f};
}

effectParts dressUpdateEffect(GameObject& effect) {
    auto& ring = effect.addComponent<ParticleSystem>();
    // Many small spots rising together read as one ring of light.
    ring.bursts = {{0.0f, 80}};
    // A zero cone angle and narrow ranges of speed and lifetime keep the spots together; wider
    // ranges would smear the ring into a cloud.
    ring.shape = engine::EmitShape::Ring;
    ring.shapeRadius = 1.25f;
    ring.coneAngle = 0.0f;
    ring.lifetime = {0.7f, 0.8f};
    ring.speed = {1.7f, 1.9f};
    ring.size = {0.24f, 0.3f};
    ring.endSizeFactor = 0.4f;
    ring.startColor = hex(0xFFE27A, 1.0f);
    ring.endColor = hex(0xFFF6D0, 0.0f);
    ring.maxParticles = 80;
    GameObject& upper = marker(effect, "ringHigh", {0, 0.1f, 0});
    auto& second = upper.addComponent<ParticleSystem>();
    // The second ring is narrower, starts 0.2 later and moves faster (about 2.8 against 1.8), so
    // it chases the first one upward. It ends by 0.2 + 0.65 = 0.85.
    second.bursts = {{0.2f, 64}};
    second.shape = engine::EmitShape::Ring;
    second.shapeRadius = 1.05f;
    second.coneAngle = 0.0f;
    second.lifetime = {0.6f, 0.65f};
    second.speed = {2.7f, 2.9f};
    second.size = {0.2f, 0.24f};
    second.endSizeFactor = 0.3f;
    second.startColor = hex(0xFFFFFF, 1.0f);
    second.endColor = hex(0xFFE27A, 0.0f);
    second.maxParticles = 64;
    auto& stars = sparkles(marker(effect, "sparkles", {0, 0.3f, 0}), 22, 0.05f, {1.5f, 3.0f},
                           hex(0xFFFFFF), hex(0xFFD54A, 0.0f));
    // These lines replace what sparkles has just set, so they must follow the call. The stars then
    // start from a ring near the light's radius, and the longest-lived end at 0.05 + 1.0 = 1.05,
    // within 1.2.
    stars.shape = engine::EmitShape::Ring;
    stars.shapeRadius = 1.1f;
    stars.coneAngle = 20.0f;
    stars.drag = 0.8f;
    stars.lifetime = {0.6f, 1.0f};
    return {&ring, 1.2f};
}

effectParts dressNewAreaEffect(GameObject& effect) {
    auto& dust = effect.addComponent<ParticleSystem>();
    dust.bursts = {{0.0f, 40}};
    dust.shape = engine::EmitShape::Ring;
    dust.shapeRadius = 1.1f;
    // The wide angle sends the dust outward along the ground rather than up; drag then slows it
    // while it swells to 1.8 times its size and fades.
    dust.coneAngle = 75.0f;
    dust.lifetime = {0.7f, 1.1f};
    dust.speed = {2.0f, 3.6f};
    dust.drag = 2.5f;
    dust.size = {0.6f, 1.0f};
    dust.endSizeFactor = 1.8f;
    dust.startColor = hex(0xD9C4A0, 0.8f);
    dust.endColor = hex(0xCDB48C, 0.0f);
    dust.maxParticles = 40;
    const Color confetti[] = {hex(0xE8413A), hex(0xFFC83A), hex(0x3A8FE8), hex(0x4CC25A)};
    // A system has one start colour, so four colours take four systems, 4 * 12 = 48 chips
    // together.
    for (int i = 0; i < 4; ++i) {
        Color c = confetti[i];
        auto& bits = marker(effect, "confetti", {0, 0.3f, 0}).addComponent<ParticleSystem>();
        // The four systems differ in colour alone, so separate seeds keep their chips from flying
        // in the same pattern. The product is unsigned and may wrap, which is well defined.
        bits.setSeed(0x51ED27u + uint32_t(i) * 0x9E3779B1u);
        bits.bursts = {{0.05f, 12}};
        bits.look = ParticleLook::Chip;
        bits.shape = engine::EmitShape::Cone;
        bits.coneAngle = 40.0f;
        bits.shapeRadius = 0.6f;
        bits.lifetime = {1.3f, 1.7f};
        bits.speed = {6.0f, 9.0f};
        bits.gravity = 9.0f;
        bits.drag = 1.2f;
        bits.size = {0.2f, 0.28f};
        bits.endSizeFactor = 0.9f;
        bits.spin = 2.5f;
        bits.startColor = c;
        // The end keeps the same red, green and blue and drops the alpha to zero, so a chip fades
        // without changing hue.
        bits.endColor = {c.r, c.g, c.b, 0.0f};
        bits.maxParticles = 12;
    }
    // The confetti, not the dust, sets this length: 0.05 + 1.7 = 1.75.
    return {&dust, 1.8f};
}

// Sets the look and leaves the text to the caller, through the returned reference. `lifetime` is
// handed to labelPop, so it should match the time the number stays on show.
engine::WorldLabel& dressDamageNumber(GameObject& number, bool critical, float lifetime) {
    auto& label = number.addComponent<engine::WorldLabel>();
    label.size = critical ? 84.0f : 58.0f;
    label.color = critical ? hex(0xFF5A1F) : hex(0xFFF3B0);
    label.outlineColor = critical ? hex(0x4A0A00) : hex(0x3A2410);
    label.outlineWidth = critical ? 7.0f : 5.5f;
    number.addComponent<labelPop>().lifetime = lifetime;
    return label;
}

// Sets size and colours alone; how full the bar stands is not touched here.
engine::WorldBar& dressHealthBar(GameObject& bar) {
    auto& b = bar.addComponent<engine::WorldBar>();
    b.size = {118.0f, 18.0f};
    b.trackColor = hex(0x2A1414, 0.85f);
    b.fillColor = hex(0xE8413A);
    b.overColor = hex(0xFFC83A);
    b.outlineColor = hex(0x120808, 0.95f);
    b.outlineWidth = 3.5f;
    return b;
}

effectParts dressThrowFlash(GameObject& effect) {
    auto& puff = effect.addComponent<ParticleSystem>();
    puff.bursts = {{0.0f, 14}};
    puff.look = ParticleLook::Star;
    puff.shape = engine::EmitShape::Cone;
    puff.coneAngle = 55.0f;
    puff.shapeRadius = 0.1f;
    puff.lifetime = {0.2f, 0.35f};
    puff.speed = {2.5f, 4.5f};
    puff.drag = 4.0f;
    puff.size = {0.16f, 0.28f};
    puff.endSizeFactor = 0.1f;
    puff.startColor = hex(0xFFF3C4);
    puff.endColor = hex(0xFFB648, 0.0f);
    puff.maxParticles = 14;
    // The last star is gone by 0.35.
    return {&puff, 0.4f};
}

void dressBullseye(GameObject& bullseye) {
    // One mesh holds the whole target and is shared by the bullseyes, so its colours are part of
    // the mesh rather than of a material.
    static engine::MeshSourceRef rings = looks::meshWhenDrawn([] {
        engine::Mesh m;
        const Color colors[] = {hex(0xFFFFFF), hex(0xE8322A), hex(0xFFFFFF), hex(0xE8322A)};
        const float radii[] = {1.1f, 0.85f, 0.6f, 0.32f};
        // Smaller discs are stacked on larger ones, each 0.012 higher, so a ring is what the next
        // disc leaves uncovered. With the tops at one height, the overlapping faces would flicker.
        // The radii must keep falling for the rings to show.
        for (int i = 0; i < 4; ++i)
            engine::appendMesh(m, engine::makeCylinder(radii[i], 0.02f, 20),
                               looks::place({0, 0.012f * float(i), 0}), colors[i]);
        return m;
    });
    piece(bullseye, "rings", {0, 0, 0}, rings, true);
}

engine::GameObject& dressChargeGlow(GameObject& hand) {
    static engine::MeshSourceRef ball =
        looks::meshWhenDrawn([] { return engine::makeSphere(0.22f, 12, 8); });
    GameObject& glow = piece(hand, "chargeGlow", {0, 0, 0}, ball, true);
    // Replaces the material on the renderer that piece is relied on to have added; the pointer is
    // used unchecked. The new material is made for this glow, so changing its colour doesn't touch
    // another hand's.
    glow.getComponent<engine::MeshRenderer>()->material = engine::makeMaterial(hex(0xFFE37A, 0.65f), true);
    auto& sparks = glow.addComponent<ParticleSystem>();
    // A steady stream instead of a burst: 18 a second living at most 0.45 seconds is about 8 at
    // once, well under the cap of 16.
    sparks.rate = 18.0f;
    sparks.look = ParticleLook::Star;
    sparks.shapeRadius = 0.25f;
    sparks.lifetime = {0.25f, 0.45f};
    sparks.speed = {0.4f, 1.0f};
    sparks.size = {0.08f, 0.14f};
    sparks.startColor = hex(0xFFF6C0);
    sparks.endColor = hex(0xFF9A2A, 0.0f);
    sparks.maxParticles = 16;
    // The glow starts hidden; the caller switches it on and off through the returned object.
    glow.setActive(false);
    return glow;
}

engine::MaterialRef arcMaterial() {
    // One material shared by the callers, so a change made through the returned reference shows on
    // every arc using it.
    static engine::MaterialRef material = engine::makeMaterial(hex(0xFFFFFF, 0.9f), true);
    return material;
}

}  // namespace game
