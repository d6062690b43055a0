#pragma once
// What the game's tests share: a throwaway save folder and a running game on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/pool/pool.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/core/sceneData.h"
#include "game/scene/gameSession.h"
#include "game/timing/stg3DTime.h"
#include "game/ui/UIController.h"

namespace gametest {

namespace fs = std::filesystem;

// An empty folder of its own, removed afterwards.
struct tempFolder {
    fs::path path;
    tempFolder() {
        static int counter = 0;
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "run";
        name += "_" + std::to_string(++counter);
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps two test runs on one machine out of each other's folders.
        path = fs::path(testing::TempDir()) / ("spearwood_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~tempFolder() { fs::remove_all(path); }
};

// The built-in data, which every test starts from and changes what it needs.
inline game::sceneData defaultData() {
    game::sceneDataResult result = game::embeddedSceneData();
    if (!result.data) ADD_FAILURE() << "built-in data refused: " << result.error;
    return result.data ? *result.data : game::sceneData{};
}

using enemy = game::idleHeroGameManager::enemyConfig;
using game::ENEMY_TYPE;

// A running game on a save folder of its own.
class gameFixture : public testing::Test {
public:
    tempFolder folder;
    game::sceneData data = defaultData();
    // The recording device the game runs on; a test may move its calendar clock first.
    engine::Device device;
    engine::Screen screen;  // pixels; a test may give a phone's or a tablet's
    std::unique_ptr<game::gameSession> session;

    void start(uint32_t seed = 1) {
        session.reset();
        session = std::make_unique<game::gameSession>(data, folder.path, seed, screen, &device);
    }
    // Replaces the waves of level 1, sub-level 1.
    void setFirstWave(std::vector<enemy> normal, std::vector<enemy> bosses = {}) {
        auto& wave = data.levelConfigs[0].subLevelConfigs[0];
        wave.enemyConfigs = std::move(normal);
        wave.bossEnemyConfigs = std::move(bosses);
    }
    game::idleHeroGameManager& manager() { return *game::idleHeroGameManager::Instance; }
    game::gameSaveStatus& saved() { return manager().gameStutasData->gameData; }
    game::UIController& ui() { return *manager().uiController; }
    engine::Scene& scene() { return session->scene(); }
    int timers() { return game::stg3DTime::time->getTimersCount(); }
    float now() { return scene().time().time(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) session->tickFrame();
    }
    void seconds(float s) { frames(int(s / engine::Driver::frameDelta + 0.5f)); }
    bool call(const char* operation) { return scene().callWired(operation); }
    // Frames until `done` holds, at most `limit` seconds; false if it never did.
    template <class Done>
    bool runUntil(Done done, float limit = 60.0f) {
        for (int i = 0; i < int(limit / engine::Driver::frameDelta); ++i) {
            if (done()) return true;
            session->tickFrame();
        }
        return done();
    }
    // The screen point of board area `area`.
    engine::Vec2 screenOf(int area) {
        engine::Transform* t = manager().sceneGrp->transform().find(
            engine::cat("BaseTribeGrp/mergeArea/area", area));
        engine::Vec3 at = engine::Camera::main(scene())->worldToScreenPoint(t->position());
        return {at.x, at.y};
    }
    // A finger from one area's tile over the others in `path`, lifted over the last.
    void drag(std::vector<int> path) {
        engine::Input& input = scene().input();
        input.touchDown(0, screenOf(path.front()));
        frames(2);
        for (int area : path) {
            input.touchMove(0, screenOf(area));
            frames(2);
        }
        input.touchUp(0, screenOf(path.back()));
        frames(2);
    }
    // From the menu through the camera flight; returns the game time the fight began.
    float flyToBattle() {
        call("startCurrGame");
        EXPECT_TRUE(runUntil([&] { return manager().isCameraToFightPos; }));
        return now();
    }
};

}  // namespace gametest
