// The lookbook: lines up the game's figures and effects on the first landscape and takes a
// picture, so their looks can be judged and compared without playing to them.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/desktop/lookbook SHEET OUT.png
//       [--size WxH] [--pose KIND] [--at SECONDS] [--frames N]
// Sheets: animals, hunters, hunters-back, leader, projectiles, effects, marks, poses, closeup,
// crowd, field.
// --pose and --at set the pose of every figure (default: each one's rest pose at 1 s).
// --frames then plays and draws N more frames and prints the wall time of one.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/platform.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/core/sceneData.h"
#include "game/scene/looks/looks.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec3;
using game::poseKind;

struct options {
    std::string sheet;
    std::string out;
    int width = 720, height = 1280;
    bool posed = false;  // --pose given
    poseKind pose = poseKind::Idle;
    float at = 1.0f;  // seconds into the pose or the effects
    int frames = 0;   // drawn and timed after the picture
};

const char* const kPoseNames[game::kPoseKinds] = {"idle",  "run",  "walk",    "strike", "throw",
                                                  "cheer", "hurt", "stunned", "dying"};

bool parsePose(const std::string& name, poseKind& out) {
    for (int i = 0; i < game::kPoseKinds; ++i)
        if (name == kPoseNames[i]) {
            out = poseKind(i);
            return true;
        }
    return false;
}

// What a sheet made: figures to pose and a camera to look through.
struct sheet {
    std::vector<game::figurePoser*> posers;
    std::vector<poseKind> kinds;  // per poser when the sheet poses figures itself
    std::function<void(float)> everyFrame;
};

GameObject& camera(Scene& scene, Vec3 at, Vec3 euler, float fov = 40.0f) {
    GameObject& c = scene.create("camera");
    c.transform().setPosition(at);
    c.transform().setEulerAngles(euler);
    game::dressCamera(c);
    c.getComponent<engine::Camera>()->fieldOfView = fov;
    return c;
}

void backdrop(Scene& scene) {
    GameObject& landscape = scene.create("landscape");
    GameObject& wall = scene.create("wallBuilding", &landscape.transform());
    wall.transform().setPosition({0, 0, 35});
    game::dressLandscape(landscape, game::SCENE_TYPE::FOREST, 0);
}

GameObject& at(Scene& scene, const char* name, Vec3 position, float yaw = 0.0f,
               float scale = 1.0f) {
    GameObject& o = scene.create(name);
    o.transform().setPosition(position);
    o.transform().setEulerAngles({0, yaw, 0});
    o.transform().setLocalScale(Vec3(scale));
    return o;
}

float scaleOf(game::ENEMY_TYPE type) {
    static game::sceneData data = *game::embeddedSceneData().data;
    for (const auto& kind : data.animals)
        if (kind.enemyType == type) return kind.scale;
    return 1.0f;
}

// Every kind of animal at its template scale, facing the camera as they do in battle.
void animals(Scene& scene, sheet& s) {
    using game::ENEMY_TYPE;
    const std::vector<std::vector<ENEMY_TYPE>> rows = {
        {ENEMY_TYPE::ELEPHANT, ENEMY_TYPE::ELEPHANT_2, ENEMY_TYPE::ELEPHANT_3},
        {ENEMY_TYPE::BEAR, ENEMY_TYPE::BEAR_2},
        {ENEMY_TYPE::TIGER, ENEMY_TYPE::TIGER_2},
        {ENEMY_TYPE::BOAR, ENEMY_TYPE::BOAR_2, ENEMY_TYPE::Z1_BOARD_3},
        {ENEMY_TYPE::WOLF, ENEMY_TYPE::WOLF2, ENEMY_TYPE::WOLF3},
    };
    const float rowZ[] = {2.0f, 9.0f, 14.5f, 19.5f, 24.5f};
    const float spacing[] = {5.6f, 4.2f, 4.2f, 3.3f, 3.1f};
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t i = 0; i < rows[r].size(); ++i) {
            float x = (float(i) - float(rows[r].size() - 1) * 0.5f) * -spacing[r];
            ENEMY_TYPE type = rows[r][i];
            GameObject& a =
                at(scene, "animal", {x, 0, rowZ[r]}, 12.0f - 8.0f * float(i), scaleOf(type));
            s.posers.push_back(game::dressAnimal(a, type).poser);
        }
    camera(scene, {0, 13.0f, 40}, {27, 180, 0}, 44.0f);
}

// The four kinds across, the five levels from front (1) to back (5).
void hunters(Scene& scene, sheet& s, bool fromBehind) {
    for (int kind = 0; kind < 4; ++kind)
        for (int level = 1; level <= 5; ++level) {
            float x = (1.5f - float(kind)) * 1.25f;
            float z = 23.0f - float(level - 1) * 2.1f;
            GameObject& h = at(scene, "hunter", {x, 0, z}, fromBehind ? 180.0f : 15.0f, 0.8f);
            s.posers.push_back(game::dressHunter(h, game::HERO_TYPE(kind), level).poser);
        }
    camera(scene, {0, 7.4f, 33.0f}, {25, 180, 0}, 40.0f);
}

void leader(Scene& scene, sheet& s) {
    const float yaws[] = {-25.0f, 160.0f};
    for (int i = 0; i < 2; ++i) {
        GameObject& l = at(scene, "leader", {(float(i) - 0.5f) * -2.6f, 0, 24}, yaws[i]);
        s.posers.push_back(game::dressLeader(l).figure.poser);
    }
    GameObject& h = at(scene, "hunter", {0.0f, 0, 25}, 10.0f, 0.8f);
    s.posers.push_back(game::dressHunter(h, game::HERO_TYPE::SPEAR, 1).poser);
    camera(scene, {0, 2.8f, 33.0f}, {8, 180, 0}, 38.0f);
}

// A spear and an arrow on their hump toward a boar, trails behind them.
void projectiles(Scene& scene, sheet& s) {
    GameObject& target = at(scene, "boar", {0.5f, 0, 14}, 0.0f, 1.0f);
    s.posers.push_back(game::dressAnimal(target, game::ENEMY_TYPE::BOAR).poser);
    GameObject& spear = at(scene, "spear", {-1.5f, 1.5f, 28});
    GameObject& arrow = at(scene, "arrow", {1.8f, 1.2f, 27});
    game::dressSpear(spear);
    game::dressArrow(arrow);
    GameObject& stuck = at(scene, "stuck", {0.3f, 1.4f, 14.9f});
    stuck.transform().setEulerAngles({-25, 195, 0});
    game::dressSpear(stuck);
    float clock = 0.0f;
    s.everyFrame = [&spear, &arrow, clock](float dt) mutable {
        clock += dt;
        auto fly = [&](GameObject& p, Vec3 from, Vec3 to, float height) {
            float u = std::min(clock / 1.1f, 0.75f);
            Vec3 along = glm::mix(from, to, u) + Vec3(0, height * 4.0f * u * (1.0f - u), 0);
            Vec3 next = glm::mix(from, to, u + 0.01f) +
                        Vec3(0, height * 4.0f * (u + 0.01f) * (1.0f - u - 0.01f), 0);
            p.transform().setPosition(along);
            p.transform().lookAt(next);
        };
        fly(spear, {-2.5f, 1.5f, 33}, {0.4f, 1.2f, 15}, 3.0f);
        fly(arrow, {3.0f, 1.4f, 33}, {0.8f, 1.0f, 15}, 2.0f);
    };
    camera(scene, {1.5f, 4.0f, 34}, {12, 185, 0}, 42.0f);
}

// Every effect caught at --at seconds after it began, with the two damage numbers.
void effects(Scene& scene, sheet&) {
    game::dressCoinBurst(at(scene, "coins", {1.8f, 0.6f, 16}));
    game::dressBossCrownEffect(at(scene, "crown", {-1.8f, 1.0f, 16}));
    game::dressUpdateEffect(at(scene, "update", {1.7f, 0.1f, 23}));
    game::dressNewAreaEffect(at(scene, "newArea", {-1.7f, 0.1f, 23}));
    game::dressDamageNumber(at(scene, "hit", {1.8f, 3.6f, 19}), false).text = "1,250.00";
    game::dressDamageNumber(at(scene, "crit", {-1.6f, 3.9f, 19}), true).text = "8,400.00";
    camera(scene, {0, 8.0f, 33}, {24, 180, 0}, 50.0f);
}

// What figures show over themselves: a stunned boss with its crown and bar, a hurt wolf with
// its bar, a hunter in fury, the leader reviving.
void marks(Scene& scene, sheet& s) {
    GameObject& boss = at(scene, "boss", {1.5f, 0, 20}, -10.0f, 1.3f);
    game::animalParts parts = game::dressAnimal(boss, game::ENEMY_TYPE::BOAR_2);
    parts.boosCrown->setActive(true);
    parts.dizzyEffect->setActive(true);
    s.posers.push_back(parts.poser);
    s.kinds.push_back(poseKind::Stunned);
    game::dressHealthBar(*parts.healthBarAnchor).value = 1.6f;
    GameObject& hurt = at(scene, "wolf", {-2.0f, 0, 15}, 20.0f);
    game::animalParts wolf = game::dressAnimal(hurt, game::ENEMY_TYPE::WOLF);
    s.posers.push_back(wolf.poser);
    s.kinds.push_back(poseKind::Hurt);
    game::dressHealthBar(*wolf.healthBarAnchor).value = 0.35f;
    GameObject& furious = at(scene, "hunter", {1.2f, 0, 25.5f}, 20.0f, 0.8f);
    game::hunterParts h = game::dressHunter(furious, game::HERO_TYPE::SPEAR, 5);
    h.furyEffect->setActive(true);
    s.posers.push_back(h.poser);
    s.kinds.push_back(poseKind::Cheer);
    GameObject& revived = at(scene, "leader", {-1.3f, 0, 26.5f}, -20.0f);
    game::leaderParts l = game::dressLeader(revived);
    l.reviveEffect->setActive(true);
    s.posers.push_back(l.figure.poser);
    s.kinds.push_back(poseKind::Idle);
    camera(scene, {0, 5.0f, 33}, {16, 180, 0}, 44.0f);
}

// Figures side-on, for --pose: the four hunters in front, three animals behind.
void poses(Scene& scene, sheet& s) {
    for (int kind = 0; kind < 4; ++kind) {
        GameObject& h = at(scene, "hunter", {2.7f - 1.8f * float(kind), 0, 19}, -90.0f, 0.8f);
        s.posers.push_back(game::dressHunter(h, game::HERO_TYPE(kind), 3).poser);
    }
    const game::ENEMY_TYPE animals[] = {game::ENEMY_TYPE::BOAR, game::ENEMY_TYPE::WOLF,
                                        game::ENEMY_TYPE::ELEPHANT};
    for (int i = 0; i < 3; ++i) {
        GameObject& a =
            at(scene, "animal", {3.4f - 3.4f * float(i), 0, 12}, -90.0f, i == 2 ? 1.2f : 1.0f);
        s.posers.push_back(game::dressAnimal(a, animals[i]).poser);
    }
    camera(scene, {0, 5.0f, 31.0f}, {13, 180, 0}, 48.0f);
}

// Two hunters side-on and near, for judging a pose limb by limb.
void closeup(Scene& scene, sheet& s) {
    GameObject& spear = at(scene, "spear", {0.9f, 0, 24}, -90.0f, 0.8f);
    s.posers.push_back(game::dressHunter(spear, game::HERO_TYPE::SPEAR, 4).poser);
    GameObject& bow = at(scene, "bow", {-0.9f, 0, 23}, -90.0f, 0.8f);
    s.posers.push_back(game::dressHunter(bow, game::HERO_TYPE::BOW, 4).poser);
    camera(scene, {0, 1.9f, 31.5f}, {5, 180, 0}, 40.0f);
}

// A full battle's load: 75 hunters on the board, 40 animals on the field.
void crowd(Scene& scene, sheet& s) {
    for (int i = 0; i < 75; ++i) {
        int area = i / 5, spot = i % 5;
        float x = float(1 - area % 3) * 3.0f + float(spot % 3 - 1) * 0.6f;
        float z = 38.5f + float(area / 3) * 3.0f + float(spot / 3) * 0.6f;
        GameObject& h = at(scene, "hunter", {x, 0, z}, 180.0f, 0.8f);
        s.posers.push_back(game::dressHunter(h, game::HERO_TYPE(area % 4), 5).poser);
    }
    for (int i = 0; i < 40; ++i) {
        auto type = game::ENEMY_TYPE(i % 13);
        GameObject& a =
            at(scene, "animal", {float(i % 8 - 4) * 1.6f, 0, 2.0f + float(i / 8) * 5.0f}, 0.0f,
               scaleOf(type));
        s.posers.push_back(game::dressAnimal(a, type).poser);
    }
    camera(scene, {0, 14, 52}, {28, 180, 0}, 55.0f);
}

// The crowd's view with nobody in it: what the figures add to a frame is the difference.
void field(Scene& scene, sheet&) {
    camera(scene, {0, 14, 52}, {28, 180, 0}, 55.0f);
}

bool build(Scene& scene, const options& o, sheet& s) {
    backdrop(scene);
    if (o.sheet == "animals")
        animals(scene, s);
    else if (o.sheet == "hunters")
        hunters(scene, s, false);
    else if (o.sheet == "hunters-back")
        hunters(scene, s, true);
    else if (o.sheet == "leader")
        leader(scene, s);
    else if (o.sheet == "projectiles")
        projectiles(scene, s);
    else if (o.sheet == "effects")
        effects(scene, s);
    else if (o.sheet == "marks")
        marks(scene, s);
    else if (o.sheet == "poses")
        poses(scene, s);
    else if (o.sheet == "closeup")
        closeup(scene, s);
    else if (o.sheet == "crowd")
        crowd(scene, s);
    else if (o.sheet == "field")
        field(scene, s);
    else
        return false;
    return true;
}

bool parse(int argc, char** argv, options& o) {
    if (argc < 3) return false;
    o.sheet = argv[1];
    o.out = argv[2];
    for (int i = 3; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--size") {
            if (std::sscanf(value.c_str(), "%dx%d", &o.width, &o.height) != 2) return false;
        } else if (flag == "--pose") {
            if (!parsePose(value, o.pose)) return false;
            o.posed = true;
        } else if (flag == "--at") {
            o.at = std::strtof(value.c_str(), nullptr);
        } else if (flag == "--frames") {
            o.frames = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(
            stderr,
            "usage: lookbook animals|hunters|hunters-back|leader|projectiles|effects|"
            "marks|poses|closeup|crowd|field OUT.png [--size WxH] [--pose KIND] [--at SECONDS] "
            "[--frames N]\n");
        return 2;
    }
    engine::WindowOptions window;
    window.title = "lookbook";
    if (!engine::initPlatform(window)) return 1;
    sheet s;
    bool known = true;
    auto scene = std::make_unique<Scene>([&](Scene& sc) { known = build(sc, o, s); });
    scene->screen() = {o.width, o.height};
    scene->build();
    if (!known) {
        std::fprintf(stderr, "lookbook: no sheet named %s\n", o.sheet.c_str());
        return 2;
    }
    const float dt = 1.0f / 60.0f;
    int frames = std::max(1, int(o.at / dt + 0.5f));
    auto step = [&](int f) {
        scene->tick(dt);
        float t = float(f + 1) * dt;
        if (s.everyFrame) s.everyFrame(dt);
        for (size_t i = 0; i < s.posers.size(); ++i) {
            poseKind kind = o.posed              ? o.pose
                            : i < s.kinds.size() ? s.kinds[i]
                                                 : s.posers[i]->restKind;
            float length = game::poseLength(s.posers[i]->style, kind);
            s.posers[i]->setPose(kind, t, std::min(t / length, 1.0f));
        }
    };
    for (int f = 0; f < frames; ++f) step(f);
    engine::drawFrame(*scene, {o.width, o.height});
    std::string problem = engine::saveScreenshot(o.out);
    if (!problem.empty()) std::fprintf(stderr, "lookbook: %s\n", problem.c_str());
    if (o.frames > 0) {
        double began = engine::platformTime();
        for (int f = 0; f < o.frames; ++f) {
            step(frames + f);
            engine::drawFrame(*scene, {o.width, o.height});
            engine::presentFrame(false);
        }
        std::printf("%d frames at %dx%d: %.2f ms a frame\n", o.frames, o.width, o.height,
                    (engine::platformTime() - began) * 1000.0 / double(o.frames));
    }
    scene.reset();
    engine::closePlatform();
    return problem.empty() ? 0 : 1;
}
