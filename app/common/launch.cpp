#include "app/common/launch.h"

#include <cstdio>

#include "engine/persist/data_folder.h"
#include "game/core/sceneData.h"

namespace app {

bool readOptions(int argc, char** argv, launch& out) {
    if (auto problem = engine::parseDriverOptions(argc, argv, out.options)) {
        std::fprintf(stderr, "%s: %s\n", out.program.c_str(), problem->c_str());
        return false;
    }
    return true;
}

bool startGame(launch& out, engine::Screen screen, engine::Device* device) {
    const engine::DriverOptions& options = out.options;
    // A --data file that cannot be used ends the run: playing other data than the one asked
    // for would make every result of a test or balance run lie.
    game::sceneDataResult data = options.dataFile.empty()
                                     ? game::embeddedSceneData()
                                     : game::loadSceneDataFile(options.dataFile);
    if (!data.data) {
        std::fprintf(stderr, "%s: scene data refused: %s\n", out.program.c_str(),
                     data.error.c_str());
        return false;
    }
    out.session = std::make_unique<game::gameSession>(
        std::move(*data.data), engine::dataFolder(options.saveDir, kProductFolder), options.seed, screen, device);
    return true;
}

}  // namespace app
