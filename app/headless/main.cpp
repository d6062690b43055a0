// The game with no window: a script of inputs plays it and the state comes out as JSON lines.
#include <fstream>
#include <iostream>

#include "engine/core/core.h"
#include "engine/platform/driver.h"

int main(int argc, char** argv) {
    engine::DriverOptions options;
    if (auto problem = engine::parseDriverOptions(argc, argv, options)) {
        std::cerr << "spearwood-headless: " << *problem << "\n";
        return 2;
    }
    engine::Scene scene({}, options.seed);
    scene.screen() = {options.width, options.height};
    scene.build();
    engine::Driver driver(scene, [&] { scene.tick(engine::Driver::frameDelta); }, {}, std::cout);
    if (options.script.empty() || options.script == "-") {
        driver.run(std::cin);
    } else {
        std::ifstream script(options.script);
        if (!script) {
            std::cerr << "spearwood-headless: cannot open script " << options.script << "\n";
            return 2;
        }
        driver.run(script);
    }
    return 0;
}
