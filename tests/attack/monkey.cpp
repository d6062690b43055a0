// A seeded random player: taps, drags and presses every control it can see, on every screen,
// pauses and resumes, and (with --set) moves saved fields within their ranges, through the
// scripted driver as a test script would. After every frame it checks what must always hold;
// the first break ends the run with the seed, the frame and the last commands, so
//   monkey --seed S --frames N [--set]
// replays it exactly.
//
// [SECTION] Error lines
// [SECTION] The player's moves
// [SECTION] Main
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/driver/driver.h"
#include "engine/pool/pool.h"
#include "engine/ui/ui.h"
#include "game/actors/idleHuntHeroController.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "app/common/frame.h"
#include "game/scene/gameSession.h"
#include "tests/attack/game_invariants.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// [SECTION] Error lines

// Error lines the game writes: the log's stream passes through here on its way to stderr (a
// sanitizer's report goes straight to the file descriptor, so it is never held back).
class errorWatch {
public:
    errorWatch() {
        cookie_io_functions_t io{};
        io.write = [](void* self, const char* bytes, size_t size) -> ssize_t {
            static_cast<errorWatch*>(self)->take(bytes, size);
            return ssize_t(size);
        };
        original_ = stderr;
        stderr = fopencookie(this, "w", io);
        setvbuf(stderr, nullptr, _IOLBF, 0);
    }
    ~errorWatch() {
        std::fclose(stderr);
        stderr = original_;
    }
    // The first error line written since the last look, or empty.
    std::string newError() { return std::exchange(error_, ""); }

private:
    void take(const char* bytes, size_t size) {
        std::fwrite(bytes, 1, size, original_);
        pending_.append(bytes, size);
        for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            if (error_.empty() && pending_.rfind("[error]", 0) == 0) error_ = pending_.substr(0, end);
            pending_.erase(0, end + 1);
        }
    }
    FILE* original_ = nullptr;
    std::string pending_;
    std::string error_;
};

// ---------------------------------------------------------------------------------------
// [SECTION] The player's moves

class monkey {
public:
    monkey(engine::Scene& scene, engine::DriverHooks& hooks, uint32_t seed, bool perturb)
        : scene_(scene), hooks_(hooks), random_(seed), perturb_(perturb) {}

    // The next driver line.
    std::string nextMove() {
        const int roll = pick(100);
        if (roll < 35) return pressControl();
        if (roll < 55) return dragOnBoard();
        if (roll < 70) return "tap " + point();
        if (roll < 75) return "drag " + point() + " " + point() + " " + seconds();
        if (roll < 78) return pick(2) ? "pause" : "resume";
        if (perturb_ && roll < 85) return setField();
        if (roll < 92) return otherFinger();
        return "frames " + std::to_string(1 + pick(60));
    }

private:
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    std::string point() {
        const engine::Screen& screen = scene_.screen();
        return std::to_string(pick(screen.width)) + " " + std::to_string(pick(screen.height));
    }
    std::string seconds() { return std::to_string(0.02 + pick(50) / 100.0); }

    // A tap at the centre of one of the controls on screen, as `press` would make it.
    std::string pressControl() {
        std::vector<engine::Vec2> centres;
        const engine::Vec2 screen{float(scene_.screen().width), float(scene_.screen().height)};
        for (engine::Component* component : scene_.components()) {
            auto* control = dynamic_cast<engine::Selectable*>(component);
            if (!control || !control->interactable || !control->gameObject().activeInHierarchy())
                continue;
            engine::UiPlacement placement = engine::placeUi(control->gameObject(), screen);
            if (placement.onCanvas) centres.push_back(placement.screenCenter());
        }
        if (centres.empty()) return "tap " + point();
        const engine::Vec2 at = centres[size_t(pick(int(centres.size())))];
        return "tap " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y));
    }

    // A drag from one board area to another, where groups are lifted, moved and merged.
    std::string dragOnBoard() { return "drag " + areaPoint() + " " + areaPoint() + " " + seconds(); }

    // A second or third finger, which stays down across the moves that follow: it lifts and
    // holds groups while the first finger plays, and the system may take it away (cancel).
    // The driver has no such command, so it goes to the input directly; the line returned
    // only names it.
    std::string otherFinger() {
        const int finger = 1 + pick(2);
        bool& down = fingerDown_[size_t(finger)];
        const std::string at = pick(2) ? areaPoint() : point();
        std::istringstream words(at);
        engine::Vec2 where{};
        words >> where.x >> where.y;
        std::string what = "down";
        if (!down) scene_.input().touchDown(finger, where);
        else if (pick(3) == 0) what = "move", scene_.input().touchMove(finger, where);
        else if (pick(4) == 0) what = "cancel", scene_.input().touchCancel(finger, where);
        else what = "up", scene_.input().touchUp(finger, where);
        down = what == "down" || what == "move";
        return "# finger " + std::to_string(finger) + " " + what + " " + at;
    }

    // The screen point of a board area, mostly one that holds a group.
    std::string areaPoint() {
        int area = pick(15);
        const game::idleHeroGameManager* m = game::idleHeroGameManager::Instance;
        if (m && m->gameStutasData && pick(3) != 0) {
            const auto& groups = m->gameStutasData->gameData.heroAreaList;
            if (!groups.empty()) area = groups[size_t(pick(int(groups.size())))].areaID;
        }
        nlohmann::json answer =
            hooks_.query("sceneGrp/BaseTribeGrp/mergeArea/area" + std::to_string(area));
        const nlohmann::json& at = answer["screen"];
        if (!at.is_array()) return point();
        return std::to_string(int(at[0].get<double>())) + " " +
               std::to_string(int(at[1].get<double>()));
    }

    // A saved field set to a value within its range (money kept to a playable size).
    std::string setField() {
        const auto& ranges = game::gameSaveStatus::savedRanges();
        const game::savedRange& range = ranges[size_t(pick(int(ranges.size())))];
        const long long top = std::min<long long>(range.max, range.min + 100000);
        const long long value =
            std::uniform_int_distribution<long long>(range.min, top)(random_);
        return "set gameData." + std::string(range.name) + " " + std::to_string(value);
    }

    engine::Scene& scene_;
    engine::DriverHooks& hooks_;
    std::mt19937 random_;
    bool perturb_ = false;
    bool fingerDown_[3] = {};
};

// The run's failure, with what led to it.
struct breakReport {
    long frame = -1;
    std::string problem;
};

// Plays `frames` frames; prints the outcome before the game is torn down, so a report at
// exit comes after it. True when every invariant held.
bool play(const fs::path& folder, uint32_t seed, long frames, bool perturb) {
    breakReport broke;
    std::deque<std::string> recent;
    long done = 0;
    errorWatch errors;
    engine::setLogLevel(engine::LogLevel::Warning);
    game::sceneDataResult data = game::embeddedSceneData();
    if (!data.data) return false;
    game::gameSession session(std::move(*data.data), folder / "save", seed, {1080, 1920});
    engine::DriverHooks hooks = session.driverHooks();
    std::ostringstream answers;
    auto tick = [&] {
        app::runFrame(session, app::frameMode::Script);  // as the headless app runs it
        ++done;
        if (broke.frame >= 0) return;
        std::string problem = attack::invariantProblem(session.scene());
        if (problem.empty()) problem = errors.newError();
        if (!problem.empty()) broke = {done, problem};
    };
    engine::Driver driver(session.scene(), tick, hooks, answers);
    monkey player(session.scene(), hooks, seed, perturb);
    while (done < frames && broke.frame < 0) {
        std::string line = player.nextMove();
        recent.push_back(line);
        if (recent.size() > 20) recent.pop_front();
        driver.runLine(line);
    }
    if (broke.frame < 0) {
        std::cout << "monkey: " << done << " frames, no invariant broken" << std::endl;
        return true;
    }
    std::cout << "monkey: broke at frame " << broke.frame << ": " << broke.problem
              << "\nmonkey: the last commands:\n";
    for (const std::string& line : recent) std::cout << "  " << line << "\n";
    std::cout.flush();
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] Main

int main(int argc, char** argv) {
    uint32_t seed = uint32_t(std::random_device{}());
    long frames = 100000;
    bool perturb = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--frames" && i + 1 < argc) frames = std::atol(argv[++i]);
        else if (arg == "--set") perturb = true;
        else {
            std::cerr << "usage: monkey [--seed S] [--frames N] [--set]\n";
            return 2;
        }
    }
    std::cout << "monkey: seed " << seed << (perturb ? " with set" : "") << ", " << frames
              << " frames; replay with: monkey --seed " << seed << " --frames " << frames
              << (perturb ? " --set" : "") << std::endl;
    const fs::path folder =
        fs::temp_directory_path() / ("spearwood_monkey_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);

    const bool held = play(folder, seed, frames, perturb);
    fs::remove_all(folder);
    return held ? 0 : 1;
}
