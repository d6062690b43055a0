#pragma once
// What every app does before its first frame: read the options, load the scene data and start
// the game. Every app shares it; the script is the console's (console.h).
#include <memory>
#include <string>
#include <utility>

#include "engine/driver/driver.h"
#include "game/scene/gameSession.h"

namespace app {

// The product as the platform shows it: the window's title and the folder of its saves.
inline constexpr const char* kProductName = "Spearwood";
inline constexpr const char* kProductFolder = "spearwood";

struct launch {
    explicit launch(std::string name) : program(std::move(name)) {}

    std::string program;  // name in messages
    engine::DriverOptions options;
    std::unique_ptr<game::gameSession> session;
};

// Reads the command line into `out.options`; false after printing the problem.
bool readOptions(int argc, char** argv, launch& out);
// Starts the game on a screen of `screen` pixels with the platform's `device` (none: the
// scene's recording one); false after printing why the scene data is refused.
bool startGame(launch& out, engine::Screen screen, engine::Device* device = nullptr);

}  // namespace app
