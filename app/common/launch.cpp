#include "app/common/launch.h"

#include <iostream>

#include "engine/persist/data_folder.h"
#include "game/core/sceneData.h"

namespace app {

std::istream& launch::script() {
    return scriptFile.is_open() ? static_cast<std::istream&>(scriptFile) : std::cin;
}

bool readOptions(int argc, char** argv, launch& out) {
    if (auto problem = engine::parseDriverOptions(argc, argv, out.options)) {
        std::cerr << out.program << ": " << *problem << "\n";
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
        std::cerr << out.program << ": scene data refused: " << data.error << "\n";
        return false;
    }
    if (!options.script.empty() && options.script != "-") {
        out.scriptFile.open(options.script);
        if (!out.scriptFile) {
            std::cerr << out.program << ": cannot open script " << options.script << "\n";
            return false;
        }
    }
    out.session = std::make_unique<game::gameSession>(
        std::move(*data.data), engine::dataFolder(options.saveDir, kProductFolder), options.seed, screen, device);
    return true;
}

}  // namespace app
