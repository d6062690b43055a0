// A thousand battles in one run, won and lost in turn, with memory and pools measured after
// the first hundred and after the last: the heap in use may differ by a few per cent at most,
// and the scene's objects and the pools' instances not at all.
//
//   soak [--battles N] [--seed S]
//
// Every sub-level is one boar, so a battle is short; the game's invariants are checked after
// every frame as the random player checks them.
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/pool/pool.h"
#include "game/core/idleHeroGameManager.h"
#include "app/common/frame.h"
#include "game/scene/gameSession.h"
#include "game/ui/RateAppPanel.h"
#include "game/ui/UIController.h"
#include "tests/attack/game_invariants.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kMostGrowth = 0.03;  // of the heap in use after the first hundred battles
constexpr int kFirstMeasure = 100;

// One boar in every sub-level of every level.
game::sceneData oneBoarEverywhere() {
    game::sceneData data = *game::embeddedSceneData().data;
    for (game::levelConfig& level : data.levelConfigs)
        for (game::subLevelConfig& wave : level.subLevelConfigs) {
            wave.enemyConfigs = {{game::ENEMY_TYPE::BOAR, 0.5f, false}};
            wave.bossEnemyConfigs.clear();
        }
    // Battles only: an interstitial would stand in front of every other result.
    data.ads.scheduler.ListAds.clear();
    return data;
}

// What is measured after a number of battles.
struct footprint {
    size_t heapInUse = 0;  // bytes
    size_t objects = 0;
    int pooled = 0;  // instances of every template
    int timers = 0;

    json toJson() const {
        return {{"heapInUse", heapInUse}, {"objects", objects}, {"pooled", pooled}};
    }
};

class soak {
public:
    soak(const fs::path& folder, uint32_t seed) : session_(oneBoarEverywhere(), folder, seed) {}

    // Plays one battle from the menu to the menu; false after printing what went wrong.
    bool battle(int index, bool win) {
        auto& m = manager();
        if (!m.scene().callWired("startCurrGame") ||
            !runUntil([&] { return m.isCameraToFightPos; }, 10.0f))
            return fail(index, "the battle did not begin");
        const bool ended = win ? runUntil([&] { return tapWhenReady(), resultShown(); }, 90.0f)
                               : runUntil([&] { return resultShown(); }, 180.0f);
        if (!ended || m.currLevelSucceed != win)
            return fail(index, win ? "the battle was not won" : "the battle was not lost");
        frames(180);  // the slot's spin and the result's buttons
        closeRatingPanel();
        m.scene().callWired(win ? "continueAfterWin" : "backToMenuLevel");
        if (!runUntil([&] { return !resultShown() && !m.isGameStarted; }, 10.0f))
            return fail(index, "the menu did not come back");
        // The same sub-level every time, so each battle is like the first.
        m.gameStutasData->gameData.gameLevel = 1;
        m.gameStutasData->gameData.gameSubLevel = 1;
        return broken_.empty() || fail(index, broken_);
    }

    footprint measure() {
        footprint now;
        now.heapInUse = mallinfo2().uordblks;
        now.objects = session_.scene().objectCount();
        if (auto* pool = session_.scene().findSystem<engine::Pool>())
            for (const engine::Template* kind : pool->templates()) now.pooled += pool->instanceCount(*kind);
        return now;
    }

private:
    game::idleHeroGameManager& manager() { return *game::idleHeroGameManager::Instance; }

    bool resultShown() {
        for (const auto& [name, group] : manager().uiController->groups())
            if (std::string_view(name) == "resultMenu") return group && group->activeInHierarchy();
        return false;
    }
    // The rating panel that every fourth win opens, closed as a player who does not rate.
    void closeRatingPanel() {
        for (engine::Component* component : session_.scene().components())
            if (auto* rating = dynamic_cast<game::RateAppPanel*>(component);
                rating && rating->gameObject().activeInHierarchy()) {
                rating->Close();
                frames(30);
                return;
            }
    }
    // A tap on the field whenever the meter has reloaded: down this frame, up the next.
    void tapWhenReady() {
        engine::Input& input = session_.scene().input();
        if (fingerDown_) {
            input.touchUp(0, {540.0f, 1100.0f});
            fingerDown_ = false;
        } else if (!manager().isReloading) {
            input.touchDown(0, {540.0f, 1100.0f});
            fingerDown_ = true;
        }
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) tick();
    }
    void tick() {
        // The apps' frame, so sound ends its voices as in play.
        app::runFrame(session_, app::frameMode::Script);
        if (broken_.empty()) broken_ = attack::invariantProblem(session_.scene());
    }
    template <class Done>
    bool runUntil(Done done, float seconds) {
        for (int i = 0; i < int(seconds * 60.0f); ++i) {
            if (done()) return true;
            tick();
        }
        return done();
    }
    bool fail(int index, const std::string& what) {
        const auto& m = manager();
        std::cout << "soak: battle " << index << ": " << what << " (game time "
                  << session_.scene().time().time() << " s, started " << m.isGameStarted
                  << ", won " << m.currLevelSucceed << ", result shown " << resultShown() << ")"
                  << std::endl;
        return false;
    }

    game::gameSession session_;
    bool fingerDown_ = false;
    std::string broken_;
};

// Whether the footprint after the last battle is within bounds of the one after the first
// hundred; prints both.
bool flat(const footprint& early, const footprint& late) {
    const double growth = (double(late.heapInUse) - double(early.heapInUse)) / double(early.heapInUse);
    std::cout << json{{"after", {{std::to_string(kFirstMeasure), early.toJson()}, {"last", late.toJson()}}},
                      {"heapGrowth", growth}}
                     .dump()
              << std::endl;
    return growth <= kMostGrowth && late.objects == early.objects && late.pooled == early.pooled;
}

}  // namespace

int main(int argc, char** argv) {
    int battles = 1000;
    uint32_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--battles" && i + 1 < argc) battles = std::atoi(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc) seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else {
            std::cerr << "usage: soak [--battles N] [--seed S]\n";
            return 2;
        }
    }
    if (battles <= kFirstMeasure) {
        std::cerr << "soak: needs more than " << kFirstMeasure << " battles\n";
        return 2;
    }
    engine::setLogLevel(engine::LogLevel::Warning);
    const fs::path folder = fs::temp_directory_path() / ("spearwood_soak_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    bool held = true;
    {
        soak run(folder, seed);
        footprint early;
        for (int i = 1; i <= battles && held; ++i) {
            held = run.battle(i, i % 2 == 1);
            if (i == kFirstMeasure) early = run.measure();
        }
        if (held) held = flat(early, run.measure());
        std::cout << "soak: " << battles << " battles " << (held ? "held" : "FAILED") << std::endl;
    }
    fs::remove_all(folder);
    return held ? 0 : 1;
}
