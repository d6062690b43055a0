// [SECTION] machine    the leader's animation states and their poses
// [SECTION] world      the end markers, the aim ground, the spears and the arc
// [SECTION] controls   the aim marker and the thumb controls
// [SECTION] leader     the chief put together
#include "game/scene/leaderScene.h"

#include <memory>

#include "engine/anim/anim.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool.h"
#include "game/actors/Bullets.h"
#include "game/actors/aimPointController.h"
#include "game/actors/heroController.h"
#include "game/actors/parabola.h"
#include "game/scene/leaderAim.h"
#include "game/scene/looks/looks.h"
#include "game/scene/poseFromAnimator.h"
#include "game/timing/stgEffectCommonTimer.h"
#include "game/timing/stgNormaHitEffect.h"
#include "game/ui/UIController.h"
#include "game/ui/leaderControls.h"

namespace game {
namespace {

using engine::AnimatorDefinition;
using engine::GameObject;
using engine::Scene;
using engine::Vec3;

// The leader is placed here, the two end markers take their x from it, and the first aim point is
// measured from it. The battle runs toward lower z, so the front end lies 30.9 ahead of this point
// and the back end just 0.95 behind it.
const Vec3 kLeaderStart{-3.68f, 0.0f, 33.8f};  // the tribe's edge, where a battle starts
constexpr float kFrontEndZ = 2.9f;   // just past the field end of the track (3.63)
constexpr float kBackEndZ = 34.75f;  // between the tribe's edge and the barrier's bricks
constexpr float kReleaseShare = 0.4f;  // of the throw: where the spear leaves the hand
constexpr float kReviveGlowSeconds = 1.5f;
constexpr float kDyingSeconds = 1.5f;

// [SECTION] machine ----------------------------------------------------------------------------

struct leaderState {
    // The key that transitions and events use in leaderMachine, and that hurt and the deaths are
    // played by from elsewhere, so a rename has to be made in each of those places.
    const char* name;
    poseKind pose;
    bool loops;
};

// leaderMachine adds the states and leaderPoses lists the poses by walking this one table, so the
// n-th state and the n-th pose stay a pair. Insert or reorder rows here and both follow.
const leaderState kStates[] = {
    {"idle", poseKind::Idle, true},          {"charge", poseKind::Charge, true},
    {"runForward", poseKind::Run, true},     {"runBack", poseKind::RunBack, true},
    {"attack", poseKind::Throw, false},      {"hurt", poseKind::Hurt, false},
    {"die1", poseKind::Dying, false},        {"die2", poseKind::DyingForward, false},
    {"die3", poseKind::DyingKnees, false},   {"revive", poseKind::Revive, false},
};

// Idle until told: "attackThrow" throws (the spear leaves at 40 %, the throw ends at its end),
// "charge" draws the spear back, "forwardRun" and "backRun" run; "hurt" and the three deaths
// are played by name, and "revive" brings a dead leader up again.
std::shared_ptr<AnimatorDefinition> leaderMachine(const poseStyle& style) {
    auto m = std::make_shared<AnimatorDefinition>();
    for (const leaderState& s : kStates) {
        // The three deaths take the fixed kDyingSeconds; the other states last as long as the
        // style says their pose does.
        bool dying = s.pose == poseKind::Dying || s.pose == poseKind::DyingForward ||
                     s.pose == poseKind::DyingKnees;
        m->addState(s.name, dying ? kDyingSeconds : poseLength(style, s.pose), s.loops);
    }
    for (const char* flag : {"attackThrow", "forwardRun", "backRun", "revive", "charge"})
        m->addBool(flag);
    // The same length the loop above gave the attack state, so finishShot falls exactly on the
    // state's end. A throw of 1 second would release the spear at 0.4 and finish at 1.0.
    float throwSeconds = poseLength(style, poseKind::Throw);
    m->addEvent("attack", throwSeconds * kReleaseShare, "startShotSpear");
    m->addEvent("attack", throwSeconds, "finishShot");
    for (const char* from : {"idle", "charge", "runForward", "runBack"})
        m->addTransition(from, "attack", {{"attackThrow", true}});
    // The attack ends when the flag is cleared. While attackThrow stays true, no transition leads
    // out of it.
    m->addTransition("attack", "idle", {{"attackThrow", false}});
    m->addTransition("idle", "runForward", {{"forwardRun", true}});
    m->addTransition("idle", "runBack", {{"backRun", true}});
    m->addTransition("runForward", "idle", {{"forwardRun", false}});
    m->addTransition("runBack", "idle", {{"backRun", false}});
    m->addTransition("idle", "charge", {{"charge", true}});
    m->addTransition("charge", "idle", {{"charge", false}});
    // No transition leads into hurt, since it is played by name. Out of it, a flag that is already
    // set takes the leader straight to the throw or the run, and the way to idle has no condition.
    m->addTransition("hurt", "attack", {{"attackThrow", true}}, true);
    m->addTransition("hurt", "runForward", {{"forwardRun", true}}, true);
    m->addTransition("hurt", "runBack", {{"backRun", true}}, true);
    m->addTransition("hurt", "idle", {}, true);
    for (const char* death : {"die1", "die2", "die3"})
        m->addTransition(death, "revive", {{"revive", true}});
    // The deaths have no way out except through revive, and from there the leader falls back to
    // idle, where the flags steer it again.
    m->addTransition("revive", "idle", {}, true);
    return m;
}

std::vector<poseKind> leaderPoses() {
    std::vector<poseKind> poses;
    for (const leaderState& s : kStates) poses.push_back(s.pose);
    return poses;
}

// [SECTION] world ------------------------------------------------------------------------------

GameObject& trigger(Scene& scene, GameObject& parent, const char* tag, Vec3 at, Vec3 size) {
    // The tag doubles as the object's name. The marker goes on the leader's own layer, which meets
    // the leader because buildLeader turns on that layer's collision with itself.
    GameObject& o = scene.create(tag, &parent.transform());
    o.setTag(tag);
    o.setLayer(gameLayer::leader);
    o.transform().setPosition(at);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return o;
}

void buildTrackEnds(Scene& scene) {
    GameObject& track = scene.create("leaderTrack");
    // Thin slabs across the track: 0.2 deep, and 4 tall round y 1, so they reach from y -1 to 3
    // and the leader's volume cannot pass above or below them.
    Vec3 across{3.0f, 4.0f, 0.2f};
    trigger(scene, track, "frontEnd", {kLeaderStart.x, 1.0f, kFrontEndZ}, across);
    trigger(scene, track, "backEnd", {kLeaderStart.x, 1.0f, kBackEndZ}, across);
}

// What the aim marker's ray and the arc meet when no animal is under them.
void buildAimGround(Scene& scene) {
    GameObject& ground = scene.create("aimGround");
    ground.setLayer(gameLayer::ground);
    // The box is 1 thick and centred half a unit down, which puts its top face at y 0, the height
    // the leader stands at.
    ground.transform().setPosition({0.0f, -0.5f, 10.0f});
    ground.addComponent<engine::BoxCollider>().size = {200.0f, 1.0f, 200.0f};
}

// Registers the spear with the pool and returns the pool's own template. The head multiplier is
// copied into the build function, so a spear built later does not reach back into `data`.
const engine::Template& leaderSpearTemplate(Scene& scene, const sceneData& data) {
    engine::Template tmpl;
    tmpl.name = "leaderSpear";
    float head = data.leader.headShotMultiplier;
    tmpl.build = [head](GameObject& o) {
        projectileParts parts = dressSpear(o);
        o.setLayer(gameLayer::projectile);
        o.addComponent<Bullets>().headMultiplier = head;
        auto& box = o.addComponent<engine::BoxCollider>();
        box.center = parts.colliderBox.center;
        box.size = parts.colliderBox.size;
        // A spear moves far in one step; continuous collision keeps it from skipping over a thin
        // collider between two steps.
        box.continuous = true;
    };
    return scene.system<engine::Pool>().add(std::move(tmpl));
}

const engine::Template& throwFlashTemplate(Scene& scene) {
    engine::Template tmpl;
    tmpl.name = "throwFlash";
    tmpl.build = [](GameObject& o) {
        effectParts parts = dressThrowFlash(o);
        auto& life = o.addComponent<stgNormaHitEffect>();
        life.isHitTxt = false;
        life.isParticle = true;
        // The lifetime comes from the dressing, so a longer flash needs no second change here.
        life.moveTime = parts.lifetime;
    };
    return scene.system<engine::Pool>().add(std::move(tmpl));
}

// The arc starts at the throwing shoulder; its dashes and bullseye meet animal parts and
// the ground.
parabola& buildArc(Scene& scene, GameObject& leader) {
    // This object is the one leaderAim turns and hides. The bullseye is made at the scene's top
    // level instead, so it does not swing round with the origin or the leader.
    GameObject& origin = scene.create("arcOrigin", &leader.transform());
    origin.transform().setLocalPosition({-0.35f, 2.2f, 0.0f});
    scene.create("Arc", &origin.transform());
    GameObject& bullseye = scene.create("Target");
    dressBullseye(bullseye);
    auto& arc = origin.addComponent<parabola>();
    arc.player = &origin.transform();
    arc.target = &bullseye.transform();
    arc.Bullseye = &bullseye;
    // Animal parts and ground, but not the wall, which the aim marker's own mask in buildAimMarker
    // does include.
    arc.HitLayer = (1u << gameLayer::part) | (1u << gameLayer::ground);
    arc.LineMaterial = arcMaterial();
    arc.segmentBreak = 0.05f;
    arc.segmentwidth = 0.12f;
    arc.IsUseGravity = true;
    // Hidden from the start; leaderAim::update shows it once the aim marker is active and the
    // leader has life left.
    origin.setActive(false);
    return arc;
}

// [SECTION] controls ---------------------------------------------------------------------------

aimPointController& buildAimMarker(UIController& ui) {
    // The icon must already exist on the UI, as must fightStateGrp for buildControls: both are
    // used without a check.
    dressAimMarker(*ui.aimIcon);
    auto& aim = ui.aimIcon->addComponent<aimPointController>();
    aim.aimLayers = (1u << gameLayer::part) | (1u << gameLayer::ground) | (1u << gameLayer::wall);
    return aim;
}

void buildControls(UIController& ui, aimPointController& aim) {
    leaderControlParts parts = dressLeaderControls(ui);
    auto& controls = ui.fightStateGrp->addComponent<leaderControls>();
    controls.runBack = parts.runBack;
    controls.runForward = parts.runForward;
    controls.throwButton = parts.throwButton;
    controls.aimPad = parts.aimPad;
    controls.aim = &aim;
}

}  // namespace

// [SECTION] leader -------------------------------------------------------------------------------

heroController& buildLeader(Scene& scene, const sceneData& data, UIController& ui) {
    // The leader's volume and the end markers share one layer, so without this line the leader
    // would run past both ends of the track unnoticed.
    scene.system<engine::Physics>().setLayerCollision(gameLayer::leader, gameLayer::leader, true);
    buildTrackEnds(scene);
    buildAimGround(scene);
    GameObject& o = scene.create("leaderHero");
    o.transform().setPosition(kLeaderStart);
    leaderParts parts = dressLeader(o);
    o.setLayer(gameLayer::leader);
    o.addComponent<engine::Rigidbody>();
    auto& volume = o.addComponent<engine::BoxCollider>();
    volume.center = parts.triggerBox.center;
    volume.size = parts.triggerBox.size;
    volume.isTrigger = true;
    auto& leader = o.addComponent<heroController>();
    leader.spearPrefab = &leaderSpearTemplate(scene, data);
    leader.rabbitSpearPrefab = &throwFlashTemplate(scene);
    leader.shotPos = parts.figure.shotPos ? &parts.figure.shotPos->transform() : nullptr;
    leader.handSpear = parts.figure.handSpear;
    leader.spearAttack = data.leader.spearAttack;
    // A first aim point 15 ahead toward the field, at z 18.8, so the arc has a direction before
    // the player has aimed.
    leader.hitPointPos = kLeaderStart + Vec3(0.0f, 0.0f, -15.0f);
    if (parts.reviveEffect)
        parts.reviveEffect->addComponent<stgEffectCommonTimer>().moveTime = kReviveGlowSeconds;
    // Without a poser there is no style to time the states by, so the animator, the posing and the
    // two throw events are left out together. The event names must match those leaderMachine adds.
    if (parts.figure.poser) {
        auto& animator = o.addComponent<engine::Animator>(leaderMachine(parts.figure.poser->style));
        o.addComponent<poseFromAnimator>(animator, *parts.figure.poser, leaderPoses());
        animator.bindEvent("startShotSpear", [&leader] { leader.startShotSpear(); });
        animator.bindEvent("finishShot", [&leader] { leader.finishShot(); });
    }
    auto& look = o.addComponent<leaderAim>();
    // leaderAim does nothing until leader, arc and ui are set. The glow may stay null, in which
    // case just the glow is skipped.
    look.leader = &leader;
    look.arc = &buildArc(scene, o);
    look.glow = parts.figure.shotPos ? &dressChargeGlow(*parts.figure.shotPos) : nullptr;
    look.ui = &ui;
    // The marker comes before the controls because they keep a pointer to it.
    aimPointController& aim = buildAimMarker(ui);
    buildControls(ui, aim);
    return leader;
}

}  // namespace game
