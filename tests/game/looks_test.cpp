// The figures as the game sees them: the parts colliders go on, the named children it shows
// and hides, and the poser that moves the limbs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/core/sceneData.h"
#include "game/scene/looks/figure_poses.h"
#include "game/scene/looks/looks.h"
#include "game/scene/looks/looks_kit.h"
#include "game/scene/scenePaths.h"
#include "game_test_support.h"
#include "tests/support/allocation_count.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::ENEMY_TYPE;
using game::HERO_TYPE;
using game::poseKind;
using game::looks::grow;

// The animal tests and everyFigure() loop over this list, so a type left out of it is checked by
// none of them. The order does not matter: each loop dresses a fresh object for the type it is at.
constexpr ENEMY_TYPE kAnimals[] = {
    ENEMY_TYPE::BOAR,       ENEMY_TYPE::BOAR_2,     ENEMY_TYPE::Z1_BOARD_3, ENEMY_TYPE::BEAR,
    ENEMY_TYPE::BEAR_2,     ENEMY_TYPE::TIGER,      ENEMY_TYPE::TIGER_2,    ENEMY_TYPE::ELEPHANT,
    ENEMY_TYPE::ELEPHANT_2, ENEMY_TYPE::ELEPHANT_3, ENEMY_TYPE::WOLF,       ENEMY_TYPE::WOLF2,
    ENEMY_TYPE::WOLF3};

// GoogleTest builds a new fixture for each test, so each starts with its own scene. Within one
// test the figures of earlier loop rounds stay in that scene, many under the same name. The tests
// therefore hold on to the references they get and search from a figure's own transform, not by
// its name in the scene.
class LooksTest : public ::testing::Test {
protected:
    LooksTest() { scene.build(); }

    GameObject& object(const char* name) { return scene.create(name); }

    // Counts what would be on screen: a renderer that is disabled, or that sits under a hidden
    // object such as the crown or a shield put away, adds nothing.
    int activeRenderers(const GameObject& root) {
        std::vector<engine::MeshRenderer*> all;
        root.getComponentsInChildren(all);
        int count = 0;
        for (auto* r : all) count += r->isActiveAndEnabled() ? 1 : 0;
        return count;
    }

    engine::Scene scene;
};

std::string name(ENEMY_TYPE type) {
    return game::enemyTypeName(type);
}

// d is, on each axis, how far p lies beyond the face of the box, negative when inside. With a box
// of size 2 about the origin and p.x = 1.01, d.x is 0.01, which passes with a slack of 0.02 and
// fails with 0.
bool inside(Vec3 p, const game::lookBox& box, float slack) {
    Vec3 d = glm::abs(p - box.center) - box.size * 0.5f;
    return d.x <= slack && d.y <= slack && d.z <= slack;
}

// Corners of a part's shape, in the space of `root`.
std::vector<Vec3> shapeCorners(const game::bodyPart& part, const GameObject& root) {
    const game::partShape& s = part.shape;
    // A sphere, or a capsule across its axis, reaches one radius from its centre; along its axis a
    // capsule reaches half its height, caps included. Radius 0.2, height 1 and direction 1 give
    // (0.2, 0.5, 0.2). These are corners of the bounding box, so for round shapes the test is a
    // little stricter than the shape itself.
    Vec3 half = s.type == game::partShape::kind::Box ? s.size * 0.5f : Vec3(s.radius);
    if (s.type == game::partShape::kind::Capsule) half[s.direction] = s.height * 0.5f;
    // From the part's space to the world and from there into root's, so the part's own offset,
    // turn and scale count, while the place of the figure in the scene cancels out.
    engine::Mat4 toRoot = root.transform().worldToLocal() * part.object->transform().localToWorld();
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the sign on x, y and z, which visits the eight corners once
        // each: i = 5 has bits 0 and 2 set and gives (+x, -y, +z).
        Vec3 c = s.center + half * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        corners.push_back(Vec3(toRoot * engine::Vec4(c, 1.0f)));
    }
    return corners;
}

// Root counts as its own descendant, since a part may sit on the figure itself. Null gives false,
// so an ASSERT on this also guards the dereferences that follow it.
bool descends(const GameObject* child, const GameObject& root) {
    return child && (child == &root || child->transform().isChildOf(root.transform()));
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// ---------------------------------------------------------------------------------------------
// Animals

TEST_F(LooksTest, EveryAnimalDescribesAHeadABodyAndShapesWithinItsBox) {
    for (ENEMY_TYPE type : kAnimals) {
        GameObject& animal = object("animal");
        game::animalParts parts = game::dressAnimal(animal, type);
        int bodies = 0, heads = 0;
        for (const game::bodyPart& part : parts.parts) {
            EXPECT_TRUE(part.tag == "animalsBody" || part.tag == "animalsHead" ||
                        part.tag == "animalShield")
                << name(type) << ": " << part.tag;
            // The comparison adds 0 or 1, so the totals after the loop show a missing tag as well
            // as a doubled one.
            bodies += part.tag == "animalsBody";
            heads += part.tag == "animalsHead";
            // This must stop the test, not just record a failure: the next lines read the tag and
            // the transform through part.object.
            ASSERT_TRUE(descends(part.object, animal)) << name(type);
            EXPECT_EQ(part.object->tag(), part.tag) << name(type) << ": the object carries it";
            for (Vec3 corner : shapeCorners(part, animal))
                EXPECT_TRUE(inside(corner, parts.bodyBox, 0.02f))
                    << name(type) << ": a corner of " << part.object->name() << " at " << corner.x
                    << " " << corner.y << " " << corner.z << " is outside its box";
        }
        EXPECT_EQ(bodies, 1) << name(type);
        EXPECT_EQ(heads, 1) << name(type);
        // The order is part of the contract: AnimalBoxesAreTheBoundsOfTheMeshesTheyDraw takes
        // parts[0] for the body and parts[1] for the head without looking at the tags.
        EXPECT_EQ(parts.parts.front().tag, "animalsBody") << name(type) << ": the body first";
        // Its feet on the ground, the trigger reaching its snout.
        EXPECT_NEAR(parts.bodyBox.center.y - parts.bodyBox.size.y * 0.5f, 0.0f, 0.01f);
        // The front face of the trigger is its centre plus half its depth along z. It has to reach
        // the snout or pass it, or the animal's nose would touch things before its trigger did.
        EXPECT_GE(parts.triggerBox.center.z + parts.triggerBox.size.z * 0.5f, parts.snout);
        EXPECT_GT(parts.snout, 0.5f) << name(type);
        ASSERT_NE(parts.body, nullptr);
        EXPECT_EQ(&parts.body->gameObject(), parts.parts.front().object);
        EXPECT_LE(activeRenderers(animal), 10) << name(type) << ": renderers on screen";
    }
}

// The colliders are measured before anything is drawn, and a build that draws nothing never
// makes the meshes; the meshes a drawn frame makes must be exactly the ones measured.
TEST_F(LooksTest, AnimalBoxesAreTheBoundsOfTheMeshesTheyDraw) {
    for (ENEMY_TYPE type : kAnimals) {
        game::animalParts parts = game::dressAnimal(object("animal"), type);
        engine::Transform& body = parts.parts[0].object->transform();
        engine::Transform& head = parts.parts[1].object->transform();
        // Gives the mesh of an object, or null when it has no renderer or nothing to draw. The
        // order in the return matters: meshNow() is asked first, so a mesh made on demand exists
        // by the time r->mesh is read.
        auto drawn = [](engine::Transform& t, const char* child) -> const engine::Mesh* {
            engine::Transform* found = child ? t.find(child) : &t;
            auto* r = found ? found->gameObject().getComponent<engine::MeshRenderer>() : nullptr;
            return r && r->meshNow() ? r->mesh.get() : nullptr;
        };
        // Adding up local positions gives a place in the animal's space only while the objects in
        // between are neither turned nor scaled. A figure that rests with a turned body or head
        // would need the full matrices here.
        Vec3 cg = body.localPosition(), neck = cg + head.localPosition();
        game::lookBox all, b, h;
        bool empty = true, bodyEmpty = true, headEmpty = true;
        const engine::Mesh* bodyMesh = drawn(body, nullptr);
        const engine::Mesh* headMesh = drawn(head, nullptr);
        ASSERT_TRUE(bodyMesh && headMesh) << name(type);
        // The body and the head are measured twice. With a zero offset the box is in the object's
        // own space, as a collider's shape is; with cg or neck added it is in the animal's space,
        // as bodyBox is.
        grow(b, bodyEmpty, *bodyMesh, Vec3(0.0f));
        grow(h, headEmpty, *headMesh, Vec3(0.0f));
        grow(all, empty, *bodyMesh, cg);
        grow(all, empty, *headMesh, neck);
        struct placed {
            engine::Transform* on;
            const char* name;
            Vec3 base;
        };
        // The offset in base is that of the parent, body or head, and the limb's own local
        // position is added to it in the loop. A limb hung on another parent needs the entry
        // changed here too, or it will not be found.
        const placed limbs[] = {{&body, "legFL", cg}, {&body, "legBL", cg}, {&head, "earL", neck},
                                {&body, "legFR", cg}, {&body, "legBR", cg}, {&head, "earR", neck},
                                {&body, "tail", cg},  {&head, "trunk", neck}};
        for (const placed& l : limbs) {
            // Not each animal has every limb of the list, a trunk for instance. A limb that is not
            // found, or has no mesh, gives null and is left out of the box.
            engine::Transform* t = l.on->find(l.name);
            if (const engine::Mesh* m = t ? drawn(*t, nullptr) : nullptr)
                grow(all, empty, *m, l.base + t->localPosition());
        }
        Vec3 lo = all.center - all.size * 0.5f, hi = all.center + all.size * 0.5f;
        // The box stands on the ground wherever the lowest vertex is. Meshes from y = 0.05 to y =
        // 1.45 give a box centred at 0.725 and 1.45 high.
        lo.y = 0.0f;
        EXPECT_EQ(parts.bodyBox.center, (lo + hi) * 0.5f) << name(type);
        EXPECT_EQ(parts.bodyBox.size, hi - lo) << name(type);
        EXPECT_EQ(parts.parts[0].shape.center, b.center) << name(type);
        // The colliders keep the centre of their mesh but are a little smaller: a body mesh 1.0
        // wide gets a collider 0.92 wide, and a head of that width one of 0.9. A change of either
        // factor in the figures has to be made here as well.
        EXPECT_EQ(parts.parts[0].shape.size, b.size * 0.92f) << name(type);
        EXPECT_EQ(parts.parts[1].shape.center, h.center) << name(type);
        EXPECT_EQ(parts.parts[1].shape.size, h.size * 0.9f) << name(type);
        // The snout is the front face of the head's mesh in the animal's space. With the neck at z
        // = 0.6, the head's box centred 0.2 ahead of it and 0.5 deep, it is 0.6 + 0.2 + 0.25 =
        // 1.05.
        EXPECT_EQ(parts.snout, neck.z + h.center.z + h.size.z * 0.5f) << name(type);
    }
}

TEST_F(LooksTest, ArmouredVariantsCarryShieldsAndTheOthersNone) {
    for (ENEMY_TYPE type : kAnimals) {
        game::animalParts parts = game::dressAnimal(object("animal"), type);
        int shields = 0;
        for (const game::bodyPart& part : parts.parts) shields += part.tag == "animalShield";
        // Comparing the two booleans checks both directions at once: an armoured type without a
        // shield fails, and so does a plain type with one.
        bool armoured = type == ENEMY_TYPE::Z1_BOARD_3 || type == ENEMY_TYPE::BEAR_2 ||
                        type == ENEMY_TYPE::ELEPHANT_3 || type == ENEMY_TYPE::WOLF3;
        EXPECT_EQ(shields > 0, armoured) << name(type);
    }
}

TEST_F(LooksTest, AnimalsHaveTheNamedChildrenTheGameNeeds) {
    for (ENEMY_TYPE type : kAnimals) {
        GameObject& animal = object("animal");
        game::animalParts parts = game::dressAnimal(animal, type);
        ASSERT_TRUE(descends(parts.boosCrown, animal)) << name(type);
        ASSERT_TRUE(descends(parts.dizzyEffect, animal)) << name(type);
        EXPECT_EQ(parts.boosCrown->name(), "boosCrown");
        EXPECT_EQ(parts.dizzyEffect->name(), "dizzyEffect");
        EXPECT_FALSE(parts.boosCrown->activeSelf()) << name(type) << ": hidden until a boss";
        EXPECT_FALSE(parts.dizzyEffect->activeSelf()) << name(type) << ": hidden until stunned";
        ASSERT_TRUE(descends(parts.healthBarAnchor, animal));
        // The top face of the body box. The anchor's local height is compared with it directly,
        // which supposes that the anchor's parent adds no height of its own.
        float top = parts.bodyBox.center.y + parts.bodyBox.size.y * 0.5f;
        EXPECT_GT(parts.healthBarAnchor->transform().localPosition().y, top) << name(type);
        ASSERT_NE(parts.poser, nullptr);
        EXPECT_EQ(parts.poser->restKind, poseKind::Run) << "animals come out running";
        bool boar = type == ENEMY_TYPE::BOAR || type == ENEMY_TYPE::BOAR_2;
        // The path is looked up for each type, but the result matters for the two plain boars
        // alone. For the rest, Z1_BOARD_3 included, it is the boarCG pointer that has to be null.
        engine::Transform* cg = animal.transform().find("Boar/CG");
        if (boar) {
            ASSERT_NE(cg, nullptr) << name(type);
            EXPECT_EQ(&cg->gameObject(), parts.boarCG);
            // Where the game puts it back on every spawn: the model must rest there already.
            Vec3 p = cg->localPosition();
            EXPECT_NEAR(p.x, 0.0f, 1e-6f);
            EXPECT_NEAR(p.y, 0.8091245f, 1e-6f);
            EXPECT_NEAR(p.z, 0.0f, 1e-6f);
        } else {
            EXPECT_EQ(parts.boarCG, nullptr) << name(type);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Hunters and the leader

TEST_F(LooksTest, HuntersOfEveryKindAndLevelHaveWhatTheGameShowsAndHides) {
    // Four kinds at five levels make twenty figures. The kinds are cast from 0 to 3, so this
    // relies on the hero types having those values, and a fifth kind needs the bound raised.
    for (int kind = 0; kind < 4; ++kind)
        for (int level = 1; level <= 5; ++level) {
            // The trace is added to each failure in the round, the fatal ones included, so the
            // messages below need not repeat the kind and the level.
            SCOPED_TRACE("kind " + std::to_string(kind) + " level " + std::to_string(level));
            GameObject& hunter = object("hunter");
            game::hunterParts parts = game::dressHunter(hunter, HERO_TYPE(kind), level);
            engine::Transform* fury = hunter.transform().find("Stickman_01.c/furyEffect");
            ASSERT_NE(fury, nullptr);
            EXPECT_EQ(&fury->gameObject(), parts.furyEffect);
            EXPECT_FALSE(parts.furyEffect->activeSelf());
            ASSERT_TRUE(descends(parts.handSpear, hunter));
            EXPECT_EQ(parts.handSpear->name(), "handSpear");
            // Asks about the whole chain of parents: a spear that is active itself but hangs under
            // a hidden object would not be seen in the hand. The effects and shields are asked for
            // activeSelf(), their own switch.
            EXPECT_TRUE(parts.handSpear->activeInHierarchy());
            ASSERT_TRUE(descends(parts.shotPos, hunter));
            EXPECT_EQ(parts.shotPos->name(), "shotPos");
            ASSERT_NE(parts.body, nullptr);
            bool shielded =
                HERO_TYPE(kind) == HERO_TYPE::SPEAR || HERO_TYPE(kind) == HERO_TYPE::SINGLE_SWORD;
            // Both shields exist or neither does. At the start the one on the back is shown and
            // the one in the hand is hidden, so a shielded hunter never comes out with two.
            EXPECT_EQ(parts.shieldBack != nullptr, shielded);
            EXPECT_EQ(parts.shieldHand != nullptr, shielded);
            if (shielded) {
                EXPECT_TRUE(parts.shieldBack->activeSelf());
                EXPECT_FALSE(parts.shieldHand->activeSelf());
                EXPECT_EQ(parts.shieldBack->name(), "shieldBack");
                EXPECT_EQ(parts.shieldHand->name(), "shieldHand");
            }
            int renderers = activeRenderers(hunter);
            EXPECT_GE(renderers, 6);
            EXPECT_LE(renderers, 10) << "75 of them share the screen";
            // The projectile appears at the weapon hand, about shoulder height or below.
            Vec3 shot =
                hunter.transform().inverseTransformPoint(parts.shotPos->transform().position());
            // shot is in the hunter's own space, so y is the height above its origin, wherever the
            // hunter stands in the scene.
            EXPECT_GT(shot.y, 0.3f);
            EXPECT_LT(shot.y, 1.8f);
        }
}

TEST_F(LooksTest, TheLeaderHoldsASpearAndACandyCaneAndCanRevive) {
    GameObject& leader = object("leader");
    game::leaderParts parts = game::dressLeader(leader);
    ASSERT_NE(parts.figure.handSpear, nullptr);
    // Both props hang directly under handSpear, and the cane has to be found although it is
    // hidden: the two can be swapped by their active flags without building anything.
    engine::Transform* spear = parts.figure.handSpear->transform().find("Spear");
    engine::Transform* cane = parts.figure.handSpear->transform().find("CandyCane");
    ASSERT_NE(spear, nullptr);
    ASSERT_NE(cane, nullptr);
    EXPECT_TRUE(spear->gameObject().activeSelf());
    EXPECT_FALSE(cane->gameObject().activeSelf());
    ASSERT_TRUE(descends(parts.reviveEffect, leader));
    EXPECT_EQ(parts.reviveEffect->name(), "reviveEffect");
    EXPECT_FALSE(parts.reviveEffect->activeSelf());
    EXPECT_NE(leader.transform().find("Stickman_01.c/furyEffect"), nullptr);
    // It faces the field, and it is the tallest figure on the board.
    Vec3 facing = parts.figure.rig->transform().forward();
    // A z of -0.99 allows a turn of about 8 degrees away from straight along -z.
    EXPECT_LT(facing.z, -0.99f);
    EXPECT_GT(parts.triggerBox.size.y, 2.2f);
}

TEST_F(LooksTest, TintingTheBodyTintsTheWholeFigure) {
    GameObject& hunter = object("hunter");
    game::hunterParts parts = game::dressHunter(hunter, HERO_TYPE::SPEAR, 4);
    // The renderers are gathered once and looked at twice, so the same ones that turn red must
    // also come back.
    std::vector<engine::MeshRenderer*> renderers;
    hunter.getComponentsInChildren(renderers);
    engine::PropertyBlock red;
    red.setColor("_Color", {1, 0, 0, 1});
    parts.body->setPropertyBlock(red);
    // The property block goes on the body's renderer alone. The colours of the others are read
    // after a tick, both for the tint and for its removal, so nothing here promises that they
    // follow at once.
    scene.tick(1.0f / 60.0f);
    // Green tells the two states apart: red has 0 in it and the untinted figure has 1. The red
    // channel is 1 in both and would show nothing.
    for (auto* r : renderers) EXPECT_FLOAT_EQ(r->color().g, 0.0f) << r->gameObject().name();
    parts.body->setPropertyBlock(engine::PropertyBlock{});
    scene.tick(1.0f / 60.0f);
    for (auto* r : renderers) EXPECT_FLOAT_EQ(r->color().g, 1.0f) << r->gameObject().name();
}

// ---------------------------------------------------------------------------------------------
// Projectiles and effects

TEST_F(LooksTest, ProjectilesPointAlongZAndTrailALightStreak) {
    for (bool spear : {true, false}) {
        GameObject& p = object(spear ? "spear" : "arrow");
        game::projectileParts parts = spear ? game::dressSpear(p) : game::dressArrow(p);
        ASSERT_NE(parts.trail, nullptr);
        EXPECT_EQ(p.transform().find("trail"), &parts.trail->transform());
        ASSERT_EQ(parts.trail->getComponent<engine::TrailRenderer>(), parts.trailRenderer);
        EXPECT_LT(parts.trail->transform().localPosition().z, 0.0f) << "the streak follows";
        // The point is the narrow far end along +z.
        const engine::Mesh& mesh = *p.getComponent<engine::MeshRenderer>()->meshNow();
        // Both searches start beyond any real vertex, so the first one replaces them. The
        // comparison for the tip is strict: of several vertices at the same greatest z the first
        // is kept, and a blunt end shows up as an x or y off the axis.
        Vec3 tip{0.0f, 0.0f, -1e9f};
        float tail = 1e9f;
        for (const auto& v : mesh.vertices) {
            if (v.position.z > tip.z) tip = v.position;
            tail = std::min(tail, v.position.z);
        }
        // For a mesh centred on its middle the two ends mirror each other: a tip at 0.60 and a
        // tail at -0.58 differ by 0.02 and pass.
        EXPECT_NEAR(tip.z, -tail, 0.05f) << "centred on its middle";
        EXPECT_LT(std::abs(tip.x) + std::abs(tip.y), 0.01f) << "a point, on the axis";
        EXPECT_GT(parts.colliderBox.center.z, 0.0f) << "the collider covers the front";
    }
}

TEST_F(LooksTest, EffectsKeepTheirParticlesOnTheirOwnObject) {
    using dress = game::effectParts (*)(GameObject&);
    // The four dressing functions share one signature, so one loop covers them. A new effect of
    // the same signature needs only its name added here.
    const dress effects[] = {game::dressCoinBurst, game::dressBossCrownEffect,
                             game::dressUpdateEffect, game::dressNewAreaEffect};
    for (dress d : effects) {
        GameObject& effect = object("effect");
        game::effectParts parts = d(effect);
        ASSERT_NE(parts.particles, nullptr);
        EXPECT_EQ(&parts.particles->gameObject(), &effect) << "what the lifetime component finds";
        EXPECT_GT(parts.lifetime, 0.5f);
        // One frame is enough, and nothing here calls for the particles to play: showing the
        // object must start them.
        scene.tick(1.0f / 60.0f);
        EXPECT_TRUE(parts.particles->isPlaying()) << "plays as soon as it is shown";
    }
}

TEST_F(LooksTest, DamageNumbersPopInAndFadeAndCriticalOnesStandOut) {
    GameObject& normal = object("normal");
    GameObject& critical = object("critical");
    engine::WorldLabel& n = game::dressDamageNumber(normal, false, 1.0f);
    engine::WorldLabel& c = game::dressDamageNumber(critical, true, 1.0f);
    n.text = "12.00";
    scene.tick(1.0f / 60.0f);
    // Taken after the first frame, while the number is still large from the pop. The later size is
    // compared with it, so this has to be read before the loop.
    float popped = n.size;
    // With the frame before, this makes 31 frames, or about 0.52 s of a life of 1 s. The next 30
    // bring it to 61 frames, just past the end, where the fade must be complete.
    for (int i = 0; i < 30; ++i) scene.tick(1.0f / 60.0f);
    EXPECT_LT(n.size, popped) << "settles after the pop";
    EXPECT_GT(c.size, n.size * 1.2f);
    EXPECT_GT(c.color.r, c.color.g * 1.5f) << "orange-red";
    EXPECT_NEAR(n.color.a, 1.0f, 1e-3f) << "fully shown halfway";
    for (int i = 0; i < 30; ++i) scene.tick(1.0f / 60.0f);
    EXPECT_LT(n.color.a, 0.05f) << "gone at the end of its life";
    EXPECT_EQ(n.text, "12.00") << "the text is the game's";
    // A reused number starts over.
    normal.setActive(false);
    // No frame runs between showing the number and reading its alpha, so the restart has to happen
    // in the enabling itself. Waiting for the next update would show one frame of a faded number.
    normal.setActive(true);
    EXPECT_NEAR(n.color.a, 1.0f, 1e-3f);
}

class LooksInGameTest : public gametest::gameFixture {};

// Nothing draws a game without a renderer, so it makes no render mesh, not even through a
// battle with its animals, hunters, spears and effects; the first frame drawn makes them.
TEST_F(LooksInGameTest, AGameThatDrawsNothingMakesNoRenderMesh) {
    // The meshes are shared, so earlier tests in the same process may have left some. The checks
    // compare with this starting count and not with zero.
    size_t before = engine::sharedMeshCount();
    // Two animals in the first group and one in the second make the three that the wait below
    // looks for in currMonsterList.
    setFirstWave({{ENEMY_TYPE::BOAR, 0.5f, false}, {ENEMY_TYPE::ELEPHANT_3, 1.0f, false}},
                 {{ENEMY_TYPE::WOLF3, 1.5f, true}});
    start();
    flyToBattle();
    ASSERT_TRUE(runUntil([&] { return manager().currMonsterList.size() == 3; }, 5.0f));
    seconds(3.0f);
    EXPECT_EQ(engine::sharedMeshCount(), before);

    engine::GameObject& shown = *manager().gameScenes[0];
    engine::GameObject* dens = scene().find("monsterSpawenGrp/spawnPosGrp");
    ASSERT_NE(dens, nullptr);
    // The lookups go through the scene itself and not through a drawn frame, because asking for a
    // frame is what would make the meshes. The dens are the children of spawnPosGrp, whatever
    // their names.
    std::vector<engine::MeshRenderer*> lazy{
        shown.transform().find("scenery")->gameObject().getComponent<engine::MeshRenderer>()};
    for (engine::Transform* den : dens->transform().children())
        lazy.push_back(den->gameObject().getComponent<engine::MeshRenderer>());
    ASSERT_EQ(lazy.size(), 4u) << "the scenery and three dens";
    for (engine::MeshRenderer* r : lazy) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mesh, nullptr) << r->gameObject().name();
    }
    engine::FrameData frame;
    // Gathers what a frame of 1080 by 1920 would draw, with no window needed. This step turns the
    // null meshes of the renderers above into real ones.
    engine::collectFrame(scene(), {1080, 1920}, frame);
    EXPECT_GT(engine::sharedMeshCount(), before + 10);
    for (engine::MeshRenderer* r : lazy) {
        ASSERT_NE(r->mesh, nullptr) << r->gameObject().name();
        // More than 100 indices means at least 34 triangles, so an empty or placeholder mesh does
        // not pass.
        EXPECT_GT(r->mesh->indices.size(), 100u) << r->gameObject().name();
    }
}

TEST_F(LooksInGameTest, QueryReadsWorldLabelsAndBarsLikeTheInterfacesOwn) {
    start();
    engine::Scene& s = scene();
    // Made under sceneGrp so that the paths asked for below, sceneGrp/number and sceneGrp/bar,
    // lead to them.
    GameObject& number = s.create("number", &manager().sceneGrp->transform());
    game::dressDamageNumber(number, true).text = "1,234.50";
    GameObject& bar = s.create("bar", &manager().sceneGrp->transform());
    game::dressHealthBar(bar).value = 1.4f;
    nlohmann::json n = game::queryPath("sceneGrp/number");
    nlohmann::json b = game::queryPath("sceneGrp/bar");
    EXPECT_EQ(n["text"], "1,234.50");
    // A value above 1 is reported as it was set: the query must not clamp 1.4 to a full bar.
    EXPECT_FLOAT_EQ(b["fill"].get<float>(), 1.4f);
    // On a json that is not const, operator[] gives null for a missing key too, so this holds
    // whether the bar reports a null text or none.
    EXPECT_TRUE(b["text"].is_null());
}

// ---------------------------------------------------------------------------------------------
// The poser

struct posedFigure {
    // One dressed figure and the name it has in failure messages. The pointers own nothing: the
    // objects belong to the fixture's scene and are good for as long as the test runs.
    std::string what;
    game::figurePoser* poser = nullptr;
    GameObject* root = nullptr;
};

class PoserTest : public LooksTest {
protected:
    // Gives 18 figures: the 13 animals, one hunter of each kind at level 3 and the leader. They
    // stand in one scene at once, so the pointers gathered early must stay good while later
    // figures are created.
    std::vector<posedFigure> everyFigure() {
        std::vector<posedFigure> figures;
        for (ENEMY_TYPE type : kAnimals) {
            GameObject& a = object("animal");
            figures.push_back({name(type), game::dressAnimal(a, type).poser, &a});
        }
        for (int kind = 0; kind < 4; ++kind) {
            GameObject& h = object("hunter");
            figures.push_back({"hunter " + std::to_string(kind),
                               game::dressHunter(h, HERO_TYPE(kind), 3).poser, &h});
        }
        GameObject& l = object("leader");
        figures.push_back({"leader", game::dressLeader(l).figure.poser, &l});
        return figures;
    }
};

TEST_F(PoserTest, EveryPoseAtEveryTimeLeavesFiniteLimbs) {
    // From the very start of a pose, through its blend, to far past its end. Time 40 checks that a
    // pose which repeats or holds does not drift or overflow.
    const float times[] = {0.0f, 0.05f, 0.36f, 0.9f, 2.5f, 40.0f};
    for (const posedFigure& f : everyFigure())
        for (int k = 0; k < game::kPoseKinds; ++k)
            for (float t : times) {
                poseKind kind = poseKind(k);
                float length = game::poseLength(f.poser->style, kind);
                // The normalized time stops at 1 while the seconds run on, as for a pose that has
                // ended but is still held. With a length of 0.9, time 0.36 gives 0.4 and time 2.5
                // gives 1.
                f.poser->setPose(kind, t, std::min(t / length, 1.0f));
                for (int l = 0; l < game::kLimbCount; ++l) {
                    // Figures do not have all the limbs; one that was not bound gives null and is
                    // skipped.
                    engine::Transform* limb = f.poser->limbTransform(game::limb(l));
                    if (!limb) continue;
                    engine::Quat q = limb->localRotation();
                    EXPECT_TRUE(finite(limb->position())) << f.what << " pose " << k << " at " << t;
                    EXPECT_TRUE(std::isfinite(q.w) && finite({q.x, q.y, q.z}));
                    // A turn must stay a unit quaternion. One that is finite but of another length
                    // would scale or skew the limb's mesh.
                    EXPECT_NEAR(glm::length(q), 1.0f, 1e-4f);
                }
            }
}

TEST_F(PoserTest, DyingEndsLyingDownAndStaysThere) {
    for (const posedFigure& f : everyFigure()) {
        // Running first makes the fall begin from a moving pose, blend included, as it does when
        // an animal is struck down in a battle.
        f.poser->setPose(poseKind::Run, 0.3f, 0.0f);
        f.poser->setPose(poseKind::Dying, 0.0f, 0.0f);
        for (float t : {1.5f, 4.0f, 30.0f}) {
            f.poser->setPose(poseKind::Dying, t, 1.0f);
            engine::Transform& body = *f.poser->limbTransform(game::limb::Root);
            Vec3 up = body.up();
            // The body's up direction must be within about 6 degrees of level. The absolute value
            // lets a figure fall either way, and the later times check that it neither rises nor
            // sinks.
            EXPECT_LT(std::abs(up.y), 0.1f) << f.what << ": on its back or side at " << t;
            Vec3 local = f.root->transform().inverseTransformPoint(body.position());
            EXPECT_LT(local.y, f.poser->style.rootHeight * 0.6f) << f.what << ": down low";
            EXPECT_GT(local.y, 0.1f) << f.what << ": not under the ground";
        }
    }
}

TEST_F(PoserTest, TheSpearIsWoundBackBeforeTheReleaseAndForwardAtIt) {
    GameObject& h = object("hunter");
    game::hunterParts parts = game::dressHunter(h, HERO_TYPE::SPEAR, 1);
    engine::Transform& arm = *parts.poser->limbTransform(game::limb::ArmR);
    parts.poser->setPose(poseKind::Throw, 0.0f, 0.0f);
    // Poses the throw at u and gives the hand's place as seen from the shoulder, in the hunter's
    // space. Taking the shoulder away leaves the movement of the arm, without the sway of the body
    // that carries it.
    auto hand = [&](float u) {
        parts.poser->setPose(poseKind::Throw, u * 0.9f, u);
        Vec3 shoulder = h.transform().inverseTransformPoint(arm.position());
        return h.transform().inverseTransformPoint(parts.shotPos->transform().position()) -
               shoulder;
    };
    // The four are evaluated from left to right, so the throw runs forwards through 0, 0.27, 0.36
    // and 0.9 s. Taken in another order, a step back in time could be read as the throw starting
    // again.
    Vec3 start = hand(0.0f), windUp = hand(0.3f), release = hand(0.4f), end = hand(1.0f);
    EXPECT_LT(windUp.z, -0.1f) << "behind the shoulder";
    EXPECT_GT(windUp.y, 0.2f) << "above it";
    EXPECT_GT(release.z, 0.1f) << "ahead of the shoulder at 40 %";
    EXPECT_GT(release.y, 0.0f);
    EXPECT_LT(start.y, -0.3f) << "held low before";
    EXPECT_LT(glm::distance(start, end), 0.01f) << "back where it started";
}

TEST_F(PoserTest, AChangeOfPoseBlendsFromWhereTheLimbsWere) {
    GameObject& a = object("animal");
    game::figurePoser& poser = *game::dressAnimal(a, ENEMY_TYPE::WOLF).poser;
    // On an animal the arms are the front legs, so ArmL is a leg here.
    engine::Transform& leg = *poser.limbTransform(game::limb::ArmL);
    poser.setPose(poseKind::Run, 0.0f, 0.0f);
    poser.setPose(poseKind::Run, 0.4f, 0.0f);
    engine::Quat running = leg.localRotation();
    poser.setPose(poseKind::Dying, 0.0f, 0.0f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so 1
    // means the same turn. The limit of 0.99999 used further down stands for a difference of about
    // half a degree.
    EXPECT_NEAR(glm::dot(leg.localRotation(), running), 1.0f, 1e-5f) << "no jump at the change";
    poser.setPose(poseKind::Dying, 0.06f, 0.0f);
    EXPECT_LT(glm::dot(leg.localRotation(), running), 0.99999f) << "on its way";
}

TEST_F(PoserTest, AFigureNothingDrivesRunsItsRestPoseAndStartsOverWhenShown) {
    GameObject& a = object("animal");
    game::figurePoser& poser = *game::dressAnimal(a, ENEMY_TYPE::BOAR).poser;
    for (int i = 0; i < 30; ++i) scene.tick(1.0f / 60.0f);
    EXPECT_EQ(poser.kind(), poseKind::Run);
    // Thirty frames of 1/60 s. The tolerance is a little more than one frame, so it does not
    // matter whether the first tick already counts.
    EXPECT_NEAR(poser.seconds(), 0.5f, 0.02f);
    poser.setPose(poseKind::Dying, 3.0f, 1.0f);
    // Hidden and shown with no frame between, while it lies dead. Both the pose and the limbs must
    // be reset by the showing itself, or a reused boar would appear on its side for a frame.
    a.setActive(false);
    a.setActive(true);
    EXPECT_EQ(poser.kind(), poseKind::Run) << "back from the pool on its feet";
    EXPECT_GT(poser.limbTransform(game::limb::Root)->up().y, 0.95f);
}

// Limbs a pose holds still are not written again; one moved from outside meanwhile still
// gets its pose back at the next posing.
TEST_F(PoserTest, ALimbMovedFromOutsideIsPosedAgain) {
    GameObject& h = object("hunter");
    game::figurePoser& poser = *game::dressHunter(h, HERO_TYPE::SPEAR, 2).poser;
    engine::Transform& leg = *poser.limbTransform(game::limb::LegL);  // idle leaves legs alone
    poser.setPose(poseKind::Idle, 1.0f, 0.3f);
    poser.setPose(poseKind::Idle, 1.1f, 0.4f);  // past the blend
    // The limb's resting place and turn, read once the blend is over. Read earlier they could
    // still hold a part of the pose before, and the exact comparisons below would fail.
    const Vec3 place = leg.localPosition();
    const engine::Quat turn = leg.localRotation();
    leg.setLocalPosition(place + Vec3(0.5f));
    leg.setLocalRotation(engine::fromEuler({40.0f, 0.0f, 0.0f}));
    poser.setPose(poseKind::Idle, 1.2f, 0.5f);
    EXPECT_EQ(leg.localPosition(), place);
    EXPECT_EQ(leg.localRotation(), turn);
    // The first time both the place and the turn were changed. Here the place is left as it is, so
    // a check that looked at the position alone would miss the change.
    leg.setLocalRotation(engine::fromEuler({0.0f, 0.0f, 25.0f}));  // the turn alone
    poser.setPose(poseKind::Idle, 1.3f, 0.6f);
    EXPECT_EQ(leg.localRotation(), turn);
}

// Far from the main camera a figure is posed on fewer frames, and so is one that stands idle.
TEST_F(PoserTest, FarOrIdleFiguresArePosedOnFewerFrames) {
    GameObject& eye = object("camera");
    eye.setTag("MainCamera");
    eye.addComponent<engine::Camera>();
    // One figure at one distance. The limb in moved has to be one that this kind of pose really
    // turns, as the test counts posings by watching its rotation: idle leaves the legs alone, so
    // its cases watch the head.
    struct rateCase {
        float distance;  // metres in front of the camera
        poseKind kind;
        game::limb moved;
        int posings;  // of 12 frames
        bool headStruck = false;  // a collider on the head, as spears strike it in a battle
    };
    // 12, 6 and 4 mean each frame, every second and every third. Idle starts at every second frame
    // even close by. The last row has the same struck head as the two above it but watches a leg,
    // which shows that the full rate goes to the struck part and not to the whole figure.
    const rateCase cases[] = {
        {10.0f, poseKind::Run, game::limb::ArmL, 12},
        {45.0f, poseKind::Run, game::limb::ArmL, 6},
        {90.0f, poseKind::Run, game::limb::ArmL, 4},
        {10.0f, poseKind::Idle, game::limb::Head, 6},
        {90.0f, poseKind::Idle, game::limb::Head, 4},
        // Where a spear strikes must not depend on the distance.
        {90.0f, poseKind::Run, game::limb::Head, 12, true},
        {90.0f, poseKind::Idle, game::limb::Head, 12, true},
        {90.0f, poseKind::Run, game::limb::ArmL, 4, true},
    };
    for (const rateCase& c : cases) {
        GameObject& a = object("animal");
        a.transform().setPosition({0.0f, 0.0f, c.distance});
        game::figurePoser& poser = *game::dressAnimal(a, ENEMY_TYPE::WOLF).poser;
        if (c.headStruck)
            poser.limbTransform(game::limb::Head)->gameObject().addComponent<engine::SphereCollider>();
        engine::Transform& part = *poser.limbTransform(c.moved);
        // Another kind comes first, so the wanted one begins as a change of pose. A wolf already
        // rests in Run, and without this the Run cases would start differently from the Idle ones.
        poser.setPose(c.kind == poseKind::Run ? poseKind::Idle : poseKind::Run, 0.0f, 0.0f);
        poser.setPose(c.kind, 0.0f, 0.0f);
        int posings = 0;
        for (int frame = 1; frame <= 12; ++frame) {
            // The tick comes before the posing, so each posing falls in a frame of its own.
            // Several posings in one frame would say nothing about how the frames are shared out.
            scene.tick(1.0f / 60.0f);
            engine::Quat before = part.localRotation();
            // Starts half a second in, past the blend from the pose before, so what moves the limb
            // is the pose itself.
            poser.setPose(c.kind, 0.5f + float(frame) / 60.0f, 0.0f);
            posings += part.localRotation() != before;
        }
        EXPECT_EQ(posings, c.posings) << "at " << c.distance << " m, pose " << int(c.kind)
                                      << (c.headStruck ? ", head struck" : "");
    }
}

// Limbs are turned by a quicker path than fromEuler: it must give the very same bits, signed
// zeros included, or battles would move.
TEST(PoseTurn, IsFromEulerBitForBit) {
    // Both zeros, values too small for a normal float, ordinary angles, quarter and half turns,
    // and angles past half a turn, where the sign of the quaternion's parts changes.
    const float angles[] = {0.0f,  -0.0f,  1e-44f, -1e-44f, 0.5f,   -0.5f,   12.0f,  -45.0f,
                            90.0f, 179.0f, 180.0f, -180.0f, 215.0f, -300.0f, 360.0f, 720.0f};
    // Compares the bytes, because == takes 0.0 and -0.0 for equal.
    auto sameBits = [](engine::Quat a, engine::Quat b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    for (float a : angles)
        for (float b : {0.0f, -0.0f, 30.0f}) {
            // Turns about one axis and about two, with the zero of the idle axes also given as
            // -0.0. With 16 angles and 3 values of b this makes 384 comparisons.
            const Vec3 turns[] = {{a, 0.0f, 0.0f}, {0.0f, a, 0.0f}, {0.0f, 0.0f, a}, {a, b, 0.0f},
                                  {b, 0.0f, a},    {0.0f, b, a},    {a, -0.0f, b},   {-0.0f, a, b}};
            for (Vec3 t : turns)
                EXPECT_TRUE(sameBits(game::looks::turnOf(t), engine::fromEuler(t)))
                    << t.x << " " << t.y << " " << t.z;
        }
}

// Figures that ask for a pose at the same moment share one evaluation: a figure of another
// build, or at another time, must never be handed the first one's limbs. Each case differs from
// the one before it in one thing that changes the pose, and asks right after it.
TEST(PoseSample, IsTheEvaluationOfItsOwnStyleAndTimes) {
    auto sameBits = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    struct sampleCase {
        const char* what;
        // A plain function pointer is enough as the lambdas capture nothing. Each changes the
        // running values in place.
        void (*change)(game::poseStyle&, poseKind&, float& seconds, float& u);
    };
    // The order of the rows matters. The changes add up, and a row that switches the kind comes
    // before the fields tried under it: lying height under Dying, then stride, swing and bob under
    // Run, then the weapon under Throw. A new row belongs where its field alters the pose.
    const sampleCase cases[] = {
        {"first", [](game::poseStyle&, poseKind&, float&, float&) {}},
        {"the same again", [](game::poseStyle&, poseKind&, float&, float&) {}},
        {"seconds", [](game::poseStyle&, poseKind&, float& t, float&) { t += 0.25f; }},
        {"normalized", [](game::poseStyle&, poseKind&, float&, float& u) { u = 0.7f; }},
        {"kind", [](game::poseStyle&, poseKind& k, float&, float&) { k = poseKind::Dying; }},
        {"root height", [](game::poseStyle& s, poseKind&, float&, float&) { s.rootHeight = 1.3f; }},
        {"lying height",
         [](game::poseStyle& s, poseKind&, float&, float&) { s.lyingHeight = 0.5f; }},
        {"run", [](game::poseStyle&, poseKind& k, float&, float&) { k = poseKind::Run; }},
        {"stride", [](game::poseStyle& s, poseKind&, float&, float&) { s.stride = 0.4f; }},
        {"swing", [](game::poseStyle& s, poseKind&, float&, float&) { s.swing = 25.0f; }},
        {"bob", [](game::poseStyle& s, poseKind&, float&, float&) { s.bob = 0.1f; }},
        {"throw", [](game::poseStyle&, poseKind& k, float&, float&) { k = poseKind::Throw; }},
        {"weapon",
         [](game::poseStyle& s, poseKind&, float&, float&) { s.weapon = game::throwStyle::Draw; }},
        {"four legs", [](game::poseStyle& s, poseKind&, float&, float&) { s.fourLegged = true; }},
        {"strike lift", [](game::poseStyle& s, poseKind&, float&, float&) { s.strikeLift = 2.0f; }},
    };
    game::poseStyle style;
    poseKind kind = poseKind::Idle;
    float seconds = 0.3f, u = 0.3f;
    for (const sampleCase& c : cases) {
        c.change(style, kind, seconds, u);
        // sampleOf() gives a reference to a shared sample, which is read in full before the next
        // round asks for another. The expected values come from a separate evaluation and owe
        // nothing to what is shared.
        game::looks::poseSample& sample = game::looks::sampleOf(style, kind, seconds, u);
        const auto expected = game::looks::evaluatePose(style, kind, seconds, u);
        for (int l = 0; l < game::kLimbCount; ++l) {
            EXPECT_TRUE(sameBits(sample.limbs[size_t(l)].turn, expected[size_t(l)].turn))
                << c.what << ", limb " << l;
            EXPECT_TRUE(sameBits(sample.limbs[size_t(l)].shift, expected[size_t(l)].shift))
                << c.what << ", limb " << l;
            const engine::Quat turn = game::looks::turnOf(expected[size_t(l)].turn);
            // The ready-made quaternion is checked as well as the angles: a sample with new angles
            // that still held the turn worked out for the ones before would pass the two checks
            // above.
            EXPECT_TRUE(sameBits(sample.turn(l), turn)) << c.what << ", limb " << l;
        }
    }
}

// A far figure that shows every other posing only must, once caught up, hold its limbs bit for
// bit as one that shows them all: what reads them (a throw's release) sees no difference;
// limbs with a collider keep every frame's pose all along. Near, it shows every posing. The
// runs go through changes of pose, their blends and a state entered again.
TEST_F(PoserTest, AFigureShowingHalfItsPosingsCatchesUpToEveryPosing) {
    GameObject& eye = object("camera");
    eye.setTag("MainCamera");
    eye.addComponent<engine::Camera>();
    struct step {
        poseKind kind;
        float seconds;
    };
    // Writes a play list out frame by frame. Time starts afresh with each entry, at 1 s for Idle
    // and 0 for the rest, so two Throw entries in a row are a state entered again: after 40 frames
    // the seconds drop from 0.65 to 0 with no change of kind.
    auto run = [](std::initializer_list<std::pair<poseKind, int>> parts) {
        std::vector<step> steps;
        for (auto [kind, frames] : parts) {
            const float from = kind == poseKind::Idle ? 1.0f : 0.0f;
            for (int f = 0; f < frames; ++f) steps.push_back({kind, from + float(f) / 60.0f});
        }
        return steps;
    };
    struct twinCase {
        const char* what;
        bool animal;
        float distance;
        std::vector<step> steps;
        bool halved = true;
    };
    const std::vector<step> hunter = run({{poseKind::Idle, 50},
                                          {poseKind::Throw, 40},
                                          {poseKind::Throw, 20},
                                          {poseKind::Run, 30},
                                          {poseKind::Hurt, 5},
                                          {poseKind::Idle, 30}});
    const twinCase cases[] = {
        {"far hunter", false, 45.0f, hunter},
        {"far wolf, head struck", true, 45.0f,
         run({{poseKind::Run, 40},
              {poseKind::Strike, 50},
              {poseKind::Hurt, 10},
              {poseKind::Stunned, 30},
              {poseKind::Run, 20},
              {poseKind::Dying, 40}})},
        {"near hunter", false, 20.0f, hunter, false},
    };
    for (const twinCase& c : cases) {
        auto dress = [&](GameObject& o) {
            o.transform().setPosition({0.0f, 0.0f, c.distance});
            game::figurePoser& p = c.animal ? *game::dressAnimal(o, ENEMY_TYPE::WOLF).poser
                                            : *game::dressHunter(o, HERO_TYPE::SPEAR, 3).poser;
            if (c.animal)
                p.limbTransform(game::limb::Head)
                    ->gameObject()
                    .addComponent<engine::SphereCollider>();
            return &p;
        };
        game::figurePoser& every = *dress(object("figure"));
        // At 45 m a figure is posed on every other frame. The extra figure between the twins keeps
        // them on the same half of the frames; without it they would hold different moments and
        // the comparison would mean nothing.
        dress(object("figure"));  // so that both take the same turns
        game::figurePoser& half = *dress(object("figure"));
        half.showsHalfThePosings = true;
        // The limb whose changes are counted must be one without a collider. On the wolf the head
        // is struck and keeps the full rate, so a leg shows the halving.
        const game::limb shown = c.animal ? game::limb::LegL : game::limb::Body;
        int posings = 0, shownPosings = 0, differed = 0, struckDiffered = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            scene.tick(1.0f / 60.0f);
            const step& s = c.steps[i];
            const float u = std::min(s.seconds / game::poseLength(every.style, s.kind), 1.0f);
            // Both twins get the same kind and times in the same frame, and a change of rotation
            // across the call counts as a posing that was shown.
            engine::Quat before = every.limbTransform(shown)->localRotation();
            every.setPose(s.kind, s.seconds, u);
            posings += every.limbTransform(shown)->localRotation() != before;
            before = half.limbTransform(shown)->localRotation();
            half.setPose(s.kind, s.seconds, u);
            shownPosings += half.limbTransform(shown)->localRotation() != before;
            // Picks frames 3, 10, 17 and so on. As seven is odd, they fall by turns on odd and
            // even frames, so the catching up is tried both when the half figure has just shown a
            // posing and when it has just skipped one.
            const bool reader = i % 7 == 3;  // now and then; the others go on unseen
            if (reader) half.catchUp();
            for (int l = 0; l < game::kLimbCount; ++l) {
                engine::Transform* x = every.limbTransform(game::limb(l));
                engine::Transform* y = half.limbTransform(game::limb(l));
                // The twins are built alike, so a limb missing on one is missing on the other and
                // one check does for both.
                if (!x) continue;
                engine::Quat qx = x->localRotation(), qy = y->localRotation();
                Vec3 px = x->localPosition(), py = y->localPosition();
                const bool same =
                    std::memcmp(&qx, &qy, sizeof qx) == 0 && std::memcmp(&px, &py, sizeof px) == 0;
                const bool struck = l == int(game::limb::Root) || l == int(game::limb::Head);
                // The wolf's root and head are compared in each frame, caught up or not, because a
                // spear may strike at any moment. The other limbs may lag between readers and are
                // compared only in the frames where catchUp() has run.
                if (c.animal && struck)
                    struckDiffered += !same;
                else if (reader)
                    differed += !same;
            }
        }
        EXPECT_EQ(differed, 0) << c.what;
        EXPECT_EQ(struckDiffered, 0) << c.what;
        if (!c.halved) {
            // Near the camera the flag must change nothing, so the counts are equal and the bounds
            // for a halved figure are skipped.
            EXPECT_EQ(shownPosings, posings) << c.what;
            continue;
        }
        // The bounds are loose around a half: of 90 posings, more than 30 and fewer than 60 may be
        // shown. The frames of a catch-up and the changes of pose add some to the exact half.
        EXPECT_LT(shownPosings, posings * 2 / 3) << c.what << ": about half the posings shown";
        EXPECT_GT(shownPosings, posings / 3) << c.what;
    }
}

// A posed limb turns by its rest turn times its pose's Euler turn, bit for bit, whatever short
// ways the poser takes (no product by a rest that is no turn; one axis at a time), and
// also past half a turn, where the zero parts change sign.
TEST_F(PoserTest, ALimbTurnsByItsRestTimesItsPoseBitForBit) {
    // A bare poser with five limbs bound by hand, so that the rest turns can be chosen freely. A
    // dressed figure would bring its own.
    GameObject& o = object("figure");
    auto& poser = o.addComponent<game::figurePoser>();
    const std::pair<game::limb, engine::Quat> rests[] = {
        {game::limb::Root, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)},
        {game::limb::ArmR, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)},
        {game::limb::Body, engine::Quat(1.0f, -0.0f, 0.0f, 0.0f)},  // no turn, but not bit for bit
        {game::limb::Weapon, engine::fromEuler({0.0f, 180.0f, 0.0f})},
        {game::limb::Head, engine::fromEuler({10.0f, -20.0f, 5.0f})},
    };
    for (auto [which, rest] : rests) {
        GameObject& part = scene.create("limb", &o.transform());
        // The rest turn is set before bind(), since the turn the limb has at that moment is what
        // its poses are expected to build on.
        part.transform().setLocalRotation(rest);
        poser.bind(which, part.transform());
    }
    // The expected product is written to a transform and read back, so whatever setLocalRotation()
    // does to a rotation happens to both sides of the comparison.
    GameObject& scratch = object("expected");
    // As integers the parts compare bit for bit, so 0.0 and -0.0 differ, and a failure prints the
    // values that disagree.
    auto bits = [](engine::Quat q) {
        std::array<uint32_t, 4> b;
        std::memcpy(b.data(), &q, sizeof q);
        return b;
    };
    for (poseKind kind : {poseKind::Throw, poseKind::Cheer, poseKind::Idle, poseKind::Dying})
        for (float u : {0.0f, 0.3f, 0.5f, 0.58f, 0.75f, 0.9f, 1.0f}) {
            const float seconds = u * game::poseLength(poser.style, kind);
            poser.setPose(kind, 100.0f, 1.0f);  // a blend from 100 s: any earlier time ends it
            poser.setPose(kind, seconds, u);
            const auto poses = game::looks::evaluatePose(poser.style, kind, seconds, u);
            for (auto [which, rest] : rests) {
                // The rest stands on the left, so the pose turns the limb about the axes of its
                // rest. The product is not the same the other way round: the head, at rest turned
                // about three axes, would fail.
                scratch.transform().setLocalRotation(rest *
                                                     engine::fromEuler(poses[size_t(which)].turn));
                EXPECT_EQ(bits(poser.limbTransform(which)->localRotation()),
                          bits(scratch.transform().localRotation()))
                    << "limb " << int(which) << ", pose " << int(kind) << " at " << u;
            }
        }
}

TEST_F(PoserTest, PosingAFrameAllocatesNothing) {
    std::vector<posedFigure> figures = everyFigure();
    // One posing before the count begins, so that storage set up on first use is not charged to
    // the frames.
    for (const posedFigure& f : figures) f.poser->setPose(poseKind::Run, 0.0f, 0.0f);
    const long before = support::allocationCount();
    for (int frame = 0; frame < 60; ++frame)
        for (const posedFigure& f : figures) {
            float t = float(frame) / 60.0f;
            // The switch to Throw at frame 30 lies inside the measured stretch, so a change of
            // pose and its blend must not allocate either. t stays below 1, at most 59/60, and can
            // serve as both the seconds and the normalized time.
            f.poser->setPose(frame < 30 ? poseKind::Run : poseKind::Throw, t, t);
        }
    EXPECT_EQ(support::allocationCount() - before, 0);
}

}  // namespace
