#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where the game keeps its files: `override` when given, else $XDG_DATA_HOME/spearwood or
// ~/.local/share/spearwood (the web build mounts its storage at /save).
std::filesystem::path dataFolder(const std::string& override);

}  // namespace engine
