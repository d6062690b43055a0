// Driver lines on a live game: any line is done or answered with an error, never a crash,
// and the game's invariants hold after every input. Each input may run a few seconds of
// game time at most, so a long `wait` cannot stall the fuzzer; the parser still sees it.
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/driver/driver.h"
#include "game/core/sceneData.h"
#include "app/common/frame.h"
#include "game/scene/gameSession.h"
#include "tests/attack/game_invariants.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

constexpr long kFramesPerInput = 300;

struct liveGame {
    game::gameSession session;
    long frameBudget = 0;
    std::ostringstream answers;
    engine::Driver driver;
    liveGame()
        : session(*game::embeddedSceneData().data, fuzz::folder() / "save", 1, {1080, 1920}),
          driver(session.scene(), [this] { tick(); }, session.driverHooks(), answers) {}
    void tick() {
        if (frameBudget <= 0) return;
        --frameBudget;
        app::runFrame(session, app::frameMode::Script);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    engine::setLogLevel(engine::LogLevel::Error);
    static liveGame* game = new liveGame();  // lives for the whole run, as a game does
    game->frameBudget = kFramesPerInput;
    std::string_view text(reinterpret_cast<const char*>(bytes), size);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        game->driver.runLine(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    game->answers.str("");
    const std::string problem = attack::invariantProblem(game->session.scene());
    if (!problem.empty()) fuzz::fail(problem);
    return 0;
}
