// The game with no window: a script of inputs plays it and the state comes out as JSON lines.
#include <fstream>
#include <iostream>

#include "engine/platform/data_folder.h"
#include "engine/platform/driver.h"
#include "game/core/sceneData.h"
#include "game/scene/gameSession.h"

int main(int argc, char** argv) {
    engine::DriverOptions options;
    if (auto problem = engine::parseDriverOptions(argc, argv, options)) {
        std::cerr << "spearwood-headless: " << *problem << "\n";
        return 2;
    }
    // A --data file that cannot be used ends the run: playing other data than the one asked
    // for would make every result of a test or balance run lie.
    game::sceneDataResult data = options.dataFile.empty()
                                     ? game::embeddedSceneData()
                                     : game::loadSceneDataFile(options.dataFile);
    if (!data.data) {
        std::cerr << "spearwood-headless: scene data refused: " << data.error << "\n";
        return 2;
    }
    std::ifstream scriptFile;
    if (!options.script.empty() && options.script != "-") {
        scriptFile.open(options.script);
        if (!scriptFile) {
            std::cerr << "spearwood-headless: cannot open script " << options.script << "\n";
            return 2;
        }
    }
    game::gameSession session(std::move(*data.data), engine::dataFolder(options.saveDir),
                              options.seed, {options.width, options.height});
    engine::Driver driver(session.scene(), [&] { session.tickFrame(); }, session.driverHooks(),
                          std::cout);
    driver.run(scriptFile.is_open() ? static_cast<std::istream&>(scriptFile) : std::cin);
    return 0;
}
