// [SECTION] machines      the animation state machines of hunters and animals
// [SECTION] effects       projectiles and effects
// [SECTION] hunters       the army's templates
// [SECTION] animals       the waves' templates
// [SECTION] wall          the barrier's bricks
#include "game/scene/battleTemplates.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/anim.h"
#include "engine/behavior/behavior.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool.h"
#include "game/actors/Bullets.h"
#include "game/actors/idleHuntHeroController.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game/actors/monsterController.h"
#include "game/scene/looks/looks.h"
#include "game/scene/poseFromAnimator.h"
#include "game/timing/stgNormaHitEffect.h"

namespace game {
namespace {

using engine::AnimatorDefinition;
using engine::GameObject;
using engine::Scene;
using engine::Vec3;
using Machine = std::shared_ptr<const AnimatorDefinition>;

// Levels count from 1, so each hunter kind gets five templates, one per level.
constexpr int kHunterLevels = 5;
constexpr float kHunterScale = 0.8f;  // five of them still share one deck
constexpr float kReleaseShare = 0.4f;  // of the throw: where the projectile leaves the hand
constexpr float kStrikeShare = 0.45f;  // of an animal's strike: where its blow lands
// Both machines use this fixed length for their dying state; the other states take theirs from the
// pose style.
constexpr float kDyingSeconds = 1.5f;

// [SECTION] machines ----------------------------------------------------------------------------

// Idle until told: throw on "attackThrow" (released at 40 %, ended at its end), run on
// "forwardRun", cheer on "victory"; "die2" is played by name.
Machine hunterMachine(const poseStyle& style) {
    auto m = std::make_shared<AnimatorDefinition>();
    m->addState("idle", poseLength(style, poseKind::Idle), true);
    m->addState("run", poseLength(style, poseKind::Run), true);
    float throwSeconds = poseLength(style, poseKind::Throw);
    m->addState("throw", throwSeconds, false);
    m->addState("victory", poseLength(style, poseKind::Cheer), true);
    // No transition leads into or out of this state, so a hunter that has entered it leaves only
    // when something outside the transitions moves it on.
    m->addState("die2", kDyingSeconds, false);
    m->addBool("attackThrow");
    m->addBool("forwardRun");
    m->addBool("victory");
    // For a throw of 1 second the projectile is released at 0.4 s and the shot finishes at 1 s.
    // The event names must match those that buildHunter binds, or the controller is not told.
    m->addEvent("throw", throwSeconds * kReleaseShare, "startShotSpear");
    m->addEvent("throw", throwSeconds, "finishShot");
    m->addTransition("idle", "throw", {{"attackThrow", true}});
    m->addTransition("run", "throw", {{"attackThrow", true}});
    // Both ways out of the throw need "attackThrow" off, so a flag left on keeps the hunter in
    // this state. "victory" then decides between them: the two conditions exclude each other, and
    // a hunter that wins in mid-throw goes straight to the cheer without passing through idle.
    m->addTransition("throw", "idle", {{"attackThrow", false}, {"victory", false}});
    m->addTransition("throw", "victory", {{"attackThrow", false}, {"victory", true}});
    m->addTransition("idle", "victory", {{"victory", true}});
    m->addTransition("victory", "idle", {{"victory", false}});
    m->addTransition("idle", "run", {{"forwardRun", true}});
    // Running has no direct way to the cheer. A running hunter has to drop "forwardRun" first,
    // which brings it to idle, and "victory" takes it on from there.
    m->addTransition("run", "idle", {{"forwardRun", false}});
    return m;
}

// One pose per state, in the order in which hunterMachine adds its states. A state added there
// needs its pose at the same place here.
const std::vector<poseKind> kHunterPoses = {poseKind::Idle, poseKind::Run, poseKind::Throw,
                                            poseKind::Cheer, poseKind::Dying};

// Runs at the barrier; strikes while "isAttacking" (the blow lands once a strike), stands
// stunned with every flag off, flinches in "hurt" (played by name) and falls on "isDead".
Machine animalMachine(const poseStyle& style) {
    auto m = std::make_shared<AnimatorDefinition>();
    m->addState("run", poseLength(style, poseKind::Run), true);
    m->addState("walk", poseLength(style, poseKind::Walk), true);
    float strike = poseLength(style, poseKind::Strike);
    // The strike loops while its flag stands, so the event below comes once in each round. For a
    // strike of 1 second the blow lands at 0.45 s.
    m->addState("attack", strike, true);
    m->addState("stunned", poseLength(style, poseKind::Stunned), true);
    m->addState("hurt", poseLength(style, poseKind::Hurt), false);
    m->addState("dead", kDyingSeconds, false);
    for (const char* flag : {"isRunning", "isWalking", "isAttacking", "isDead"}) m->addBool(flag);
    m->addEvent("attack", strike * kStrikeShare, "attackHero");
    // Death is reachable from any state and does not wait for a hurt to play out. Nothing leads
    // out of "dead" again.
    m->addAnyStateTransition("dead", {{"isDead", true}});
    // Between the moving states by their flags; a hurt plays out before any of them.
    const char* const moving[] = {"run", "walk", "attack", "stunned"};
    // Gives nine transitions: two each from run, walk and attack, which skip themselves, and three
    // from stunned. The names are compared as std::string because comparing the bare pointers
    // would not compare the text.
    for (const char* from : moving) {
        if (std::string(from) != "run") m->addTransition(from, "run", {{"isRunning", true}});
        if (std::string(from) != "walk") m->addTransition(from, "walk", {{"isWalking", true}});
        if (std::string(from) != "attack") m->addTransition(from, "attack", {{"isAttacking", true}});
    }
    // Stunned has no flag of its own: it is what remains when all four are off. "isDead" belongs
    // to the list so that a dying animal does not count as stunned.
    const std::vector<engine::AnimCondition> still = {
        {"isRunning", false}, {"isWalking", false}, {"isAttacking", false}, {"isDead", false}};
    // "stunned" is left out as a source because it would only lead to itself.
    for (const char* from : {"run", "walk", "attack"}) m->addTransition(from, "stunned", still);
    // The last argument makes these four wait for the end of the hurt. The flags are then what
    // count: an animal hit while running goes back to its run if "isRunning" is still on, and to
    // stunned if all flags went off meanwhile.
    m->addTransition("hurt", "run", {{"isRunning", true}}, true);
    m->addTransition("hurt", "walk", {{"isWalking", true}}, true);
    m->addTransition("hurt", "attack", {{"isAttacking", true}}, true);
    m->addTransition("hurt", "stunned", still, true);
    return m;
}

// One pose per state, in the order in which animalMachine adds them; the two lists have to change
// together.
const std::vector<poseKind> kAnimalPoses = {poseKind::Run,     poseKind::Walk, poseKind::Strike,
                                            poseKind::Stunned, poseKind::Hurt, poseKind::Dying};

// The animator has to be added first, because the component that turns its state into poses is
// built on a reference to it. It is returned so that the caller can bind the machine's events.
engine::Animator& animate(GameObject& o, Machine machine, figurePoser& poser,
                          const std::vector<poseKind>& poses) {
    auto& animator = o.addComponent<engine::Animator>(std::move(machine));
    o.addComponent<poseFromAnimator>(animator, poser, poses);
    return animator;
}

// [SECTION] effects ----------------------------------------------------------------------------

const engine::Template& addTemplate(Scene& scene, std::string name,
                                    std::function<void(GameObject&)> build) {
    // The template moves into the pool, and the reference handed back is the pool's own. Callers
    // keep its address for later spawns, so the pool must outlive them.
    engine::Template tmpl;
    tmpl.name = std::move(name);
    tmpl.build = std::move(build);
    return scene.system<engine::Pool>().add(std::move(tmpl));
}

// Puts the object on the projectile layer, which setBattleLayers lets meet only the body parts of
// animals. The collider takes its box from the look, so a spear and an arrow each have their own.
void projectile(GameObject& o, projectileParts parts) {
    o.setLayer(gameLayer::projectile);
    o.addComponent<Bullets>();
    auto& box = o.addComponent<engine::BoxCollider>();
    box.center = parts.colliderBox.center;
    box.size = parts.colliderBox.size;
    box.continuous = true;  // a projectile covers up to a metre a frame
}

// A particle effect that restarts on every spawn and puts itself away after its lifetime.
void burst(GameObject& o, effectParts parts) {
    auto& life = o.addComponent<stgNormaHitEffect>();
    // The same component also times the damage numbers, which leave both of these flags at their
    // defaults.
    life.isHitTxt = false;
    life.isParticle = true;
    life.moveTime = parts.lifetime;
}

// The look and the component that ends it get the same 0.9 s, so the number's animation and its
// lifetime cannot drift apart.
void damageNumber(GameObject& o, bool critical) {
    constexpr float kNumberSeconds = 0.9f;
    dressDamageNumber(o, critical, kNumberSeconds);
    o.addComponent<stgNormaHitEffect>().moveTime = kNumberSeconds;
}

}  // namespace

void setBattleLayers(Scene& scene) {
    engine::Physics& physics = scene.system<engine::Physics>();
    // Starts from nothing: every pair of the 32 layers is switched off, each pair once and a layer
    // with itself included, 528 in all. The two pairs below are then the only ones that meet.
    // Animals therefore pass through each other and projectiles through the wall, and a new layer
    // touches nothing until it gets a line here.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) physics.setLayerCollision(a, b, false);
    physics.setLayerCollision(gameLayer::animal, gameLayer::wall, true);
    physics.setLayerCollision(gameLayer::projectile, gameLayer::part, true);
}

// Must run before registerHunterTemplates, which finds "spear" and "arrow" in the pool by these
// names. The other templates reach their users through the manager's pointers instead. Each
// builder first dresses the object, then passes the measures that the look returned to the helper
// that adds the components.
void registerEffectTemplates(Scene& scene, idleHeroGameManager& m) {
    addTemplate(scene, "spear", [](GameObject& o) { projectile(o, dressSpear(o)); });
    addTemplate(scene, "arrow", [](GameObject& o) { projectile(o, dressArrow(o)); });
    m.rabbitConinBlastPrefab =
        &addTemplate(scene, "coinBurst", [](GameObject& o) { burst(o, dressCoinBurst(o)); });
    m.boosCrownEffectPrefab = &addTemplate(
        scene, "bossCrownEffect", [](GameObject& o) { burst(o, dressBossCrownEffect(o)); });
    m.heroUpdateEffect =
        &addTemplate(scene, "updateEffect", [](GameObject& o) { burst(o, dressUpdateEffect(o)); });
    m.newAreaEffect =
        &addTemplate(scene, "newAreaEffect", [](GameObject& o) { burst(o, dressNewAreaEffect(o)); });
    m.monsterDmgNormalTxtEffect =
        &addTemplate(scene, "damageNumber", [](GameObject& o) { damageNumber(o, false); });
    m.monsterDmgCriticalTxtEffect =
        &addTemplate(scene, "criticalNumber", [](GameObject& o) { damageNumber(o, true); });
}

// [SECTION] hunters ------------------------------------------------------------------------------

namespace {

// Runs for each object the pool builds from a hunter template. The look comes first because the
// controller is then filled with pointers to the parts it made.
void buildHunter(GameObject& o, const hunterKind& kind, int level, const engine::Template* spear,
                 const engine::Template* arrow) {
    hunterParts parts = dressHunter(o, kind.heroType, level);
    auto& hunter = o.addComponent<idleHuntHeroController>();
    hunter.attrib.type = kind.heroType;
    hunter.heroLevel = level;
    hunter.attackDistance = kind.attackDistance;
    hunter.attackAngle = kind.attackAngle;
    hunter.spearPrefab = spear;
    hunter.arrowPrefab = arrow;
    // A look without a release point leaves this null.
    hunter.shotPos = parts.shotPos ? &parts.shotPos->transform() : nullptr;
    hunter.handSpear = parts.handSpear;
    hunter.shieldBack = parts.shieldBack;
    hunter.shieldHand = parts.shieldHand;
    hunter._renderer = parts.body;
    // Without a poser the hunter gets no animator, and so neither of the events that release and
    // finish a throw. The handlers hold the controller by reference, which works because it sits
    // on the same object as the animator.
    if (parts.poser) {
        parts.poser->showsHalfThePosings = true;
        engine::Animator& animator = animate(o, hunterMachine(parts.poser->style), *parts.poser,
                                             kHunterPoses);
        animator.bindEvent("startShotSpear", [&hunter] { hunter.startShotSpear(); });
        animator.bindEvent("finishShot", [&hunter] { hunter.finishShot(); });
    }
    o.addComponent<engine::NavAgent>();
    // The agent's own attack tree, off until the manager sends the army in.
    auto& tree = o.addComponent<engine::BehaviorTree>();
    tree.addTask<engine::AttackTask>("Attack");
    tree.setEnabled(false);
}

}  // namespace

// Returns one entry per kind, in the order of data.hunters, with the template of level n at index
// n - 1. The template names join the kind's number and the level: kind 2 at level 3 is
// "hunter2_3".
std::vector<idleHeroGameManager::heroPrefabAttrib> registerHunterTemplates(Scene& scene,
                                                                          const sceneData& data) {
    engine::Pool& pool = scene.system<engine::Pool>();
    const engine::Template* spear = pool.find("spear");
    const engine::Template* arrow = pool.find("arrow");
    std::vector<idleHeroGameManager::heroPrefabAttrib> prefabs;
    for (const hunterKind& kind : data.hunters) {
        idleHeroGameManager::heroPrefabAttrib attrib;
        for (int level = 1; level <= kHunterLevels; ++level) {
            engine::Template tmpl;
            tmpl.name = engine::cat("hunter", int(kind.heroType), "_", level);
            tmpl.rotation = engine::fromEuler({0.0f, 180.0f, 0.0f});  // facing the field (-z)
            tmpl.scale = Vec3(kHunterScale);
            // The kind is copied, since the pool may build long after the caller's scene data has
            // gone. The two projectile templates are only pointed at and belong to the pool.
            tmpl.build = [kind, level, spear, arrow](GameObject& o) {
                buildHunter(o, kind, level, spear, arrow);
            };
            attrib.heroPrefab.push_back(&pool.add(std::move(tmpl)));
        }
        prefabs.push_back(std::move(attrib));
    }
    return prefabs;
}

// [SECTION] animals ------------------------------------------------------------------------------

namespace {

// Reads only the measures that belong to the shape's type; a box ignores the radius, for example.
void addShape(GameObject& o, const partShape& shape) {
    switch (shape.type) {
        case partShape::kind::Box: {
            auto& box = o.addComponent<engine::BoxCollider>();
            box.center = shape.center;
            box.size = shape.size;
            break;
        }
        case partShape::kind::Sphere: {
            auto& sphere = o.addComponent<engine::SphereCollider>();
            sphere.center = shape.center;
            sphere.radius = shape.radius;
            break;
        }
        case partShape::kind::Capsule: {
            auto& capsule = o.addComponent<engine::CapsuleCollider>();
            capsule.center = shape.center;
            capsule.radius = shape.radius;
            capsule.height = shape.height;
            // A plain cast, so the direction's numbers must agree with the order of the collider's
            // axes.
            capsule.axis = engine::CapsuleCollider::Axis(shape.direction);
            break;
        }
    }
}

// The body is one rigid body with the trigger volume that meets the bricks and a box round it;
// every part that spears strike is a body of its own below it, with its tag and shape.
animalParts buildAnimalBody(GameObject& o, ENEMY_TYPE type) {
    // Shared by the animals of the waves and the chasers. Dressing has to come first: it creates
    // the parts and measures everything below.
    animalParts parts = dressAnimal(o, type);
    o.setLayer(gameLayer::animal);
    o.addComponent<engine::Rigidbody>();
    auto& box = o.addComponent<engine::BoxCollider>();
    box.center = parts.bodyBox.center;
    box.size = parts.bodyBox.size;
    // The second box on the same object only reports overlaps. On the animal layer both boxes can
    // meet nothing but the wall.
    auto& trigger = o.addComponent<engine::BoxCollider>();
    trigger.center = parts.triggerBox.center;
    trigger.size = parts.triggerBox.size;
    trigger.isTrigger = true;
    for (const bodyPart& part : parts.parts) {
        // Projectiles meet this layer and not the body's, so a spear flies through the large box
        // around the animal and counts only where it strikes a part.
        part.object->setLayer(gameLayer::part);
        part.object->addComponent<engine::Rigidbody>();
        addShape(*part.object, part.shape);
    }
    // A look without a poser gets no animator, which is why both callers ask for the component
    // before they bind the strike.
    if (parts.poser) {
        parts.poser->showsHalfThePosings = true;
        animate(o, animalMachine(parts.poser->style), *parts.poser, kAnimalPoses);
    }
    return parts;
}

// An animal of the waves: the shared body, moved by a navigation agent and run by
// idleHuntMonsterController.
void buildAnimal(GameObject& o, const animalKind& kind) {
    animalParts parts = buildAnimalBody(o, kind.enemyType);
    auto& agent = o.addComponent<engine::NavAgent>();
    agent.speed = kind.speed;
    agent.acceleration = kind.acceleration;
    // The snout is measured before scaling, while the agent works in metres of the scene: a snout
    // of 1.5 at scale 2 stops 3 m short. The scale must be the one registerAnimalTemplates gives
    // the template.
    agent.stoppingDistance = parts.snout * kind.scale;  // the snout, not the middle, meets the wall
    auto& animal = o.addComponent<idleHuntMonsterController>();
    animal.enemyType = kind.enemyType;
    animal.startHealth = animal.kindHealth = kind.startHealth;
    animal.baseDizzyTime = kind.baseDizzyTime;
    animal.boosCrown = parts.boosCrown;
    animal.dizzyEffect = parts.dizzyEffect;
    animal._renderer = parts.body;
    // The bar is built only where the look offers an anchor; otherwise the controller's field
    // keeps its default.
    if (parts.healthBarAnchor) animal.healthBar = &dressHealthBar(*parts.healthBarAnchor);
    if (auto* animator = o.getComponent<engine::Animator>())
        animator->bindEvent("attackHero", [&animal] { animal.attackHero(); });
}

// The same body, moved by tweens at the leader; its strike is the bite.
void buildChaser(GameObject& o, ENEMY_TYPE type, const chaseAnimalKind& kind) {
    animalParts parts = buildAnimalBody(o, type);
    auto& chaser = o.addComponent<monsterController>();
    chaser.enemyType = type;
    chaser.attrib = kind.attrib;
    chaser.fleeTime = kind.fleeTime;
    // The anchor serves twice, as the parent of the health bar and as the place where damage texts
    // appear.
    if (parts.healthBarAnchor) {
        chaser.healthBar = &dressHealthBar(*parts.healthBarAnchor);
        chaser.spawnTxtPos = &parts.healthBarAnchor->transform();
    }
    // The machine and its event name are those of the wave animals, but here the blow goes to the
    // chaser's own attackHero.
    if (auto* animator = o.getComponent<engine::Animator>())
        animator->bindEvent("attackHero", [&chaser] { chaser.attackHero(); });
}

}  // namespace

// Returns one slot per enemy type, null for a kind that does not chase, so a caller can index by
// ENEMY_TYPE but has to check the pointer. The loop stops at the shorter table because each chaser
// takes its scale from the animal of the same index. That length must not exceed kEnemyTypeCount.
std::vector<const engine::Template*> registerChaseTemplates(Scene& scene, const sceneData& data) {
    std::vector<const engine::Template*> templates(kEnemyTypeCount, nullptr);
    for (size_t type = 0; type < data.chaseAnimals.size() && type < data.animals.size(); ++type) {
        if (!data.chaseAnimals[type]) continue;
        engine::Template tmpl;
        // The prefix keeps the name apart from the wave template of the same animal, which uses
        // the bare type name in the same pool.
        tmpl.name = engine::cat("chase", enemyTypeName(ENEMY_TYPE(type)));
        tmpl.scale = Vec3(data.animals[type].scale);
        // Copies the numbers out of the optional, which was checked above, so that the builder
        // does not depend on the scene data later.
        tmpl.build = [type, kind = *data.chaseAnimals[type]](GameObject& o) {
            buildChaser(o, ENEMY_TYPE(type), kind);
        };
        templates[type] = &scene.system<engine::Pool>().add(std::move(tmpl));
    }
    return templates;
}

// The result follows the order of data.animals. It can be indexed by ENEMY_TYPE only as long as
// that table is in the order of the enumeration.
std::vector<const engine::Template*> registerAnimalTemplates(Scene& scene, const sceneData& data) {
    std::vector<const engine::Template*> templates;
    for (const animalKind& kind : data.animals) {
        engine::Template tmpl;
        tmpl.name = enemyTypeName(kind.enemyType);
        tmpl.scale = Vec3(kind.scale);
        // The kind is captured by value, as the builder may run after the data is gone.
        tmpl.build = [kind](GameObject& o) { buildAnimal(o, kind); };
        templates.push_back(&scene.system<engine::Pool>().add(std::move(tmpl)));
    }
    return templates;
}

// [SECTION] wall ---------------------------------------------------------------------------------

void buildWallBricks(GameObject& wall) {
    // Bricks a little in front of the barrier line, so an animal whose snout has reached the
    // line stands in them; wide enough for every lane.
    constexpr int kBricks = 7;
    constexpr float kBrickWidth = 4.0f;
    // Each brick is a child of the wall and so moves with it. Its layer is what lets animals meet
    // it.
    for (int i = 0; i < kBricks; ++i) {
        GameObject& brick =
            wall.scene().create(engine::cat("wallBrick", i), &wall.transform());
        brick.setTag("wallBrick");
        brick.setLayer(gameLayer::wall);
        // Centres the row on the wall: the bricks sit at -12, -8 and so on to 12, and with 4 m
        // each they cover -14 to 14 without a gap. An even count would work too, with a joint in
        // the middle instead of a brick.
        brick.transform().setLocalPosition(
            {(float(i) - float(kBricks - 1) * 0.5f) * kBrickWidth, 1.0f, 0.45f});
        // Around its centre at height 1 and depth 0.45, the box reaches from 0 to 2 in height and
        // from -0.15 to 1.05 in depth, in the wall's own space.
        brick.addComponent<engine::BoxCollider>().size = {kBrickWidth, 2.0f, 1.2f};
    }
}

}  // namespace game
