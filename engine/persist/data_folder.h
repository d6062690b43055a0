#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where a product keeps its files: `override` when given, else $XDG_DATA_HOME/<product> or
// ~/.local/share/<product> (the web build mounts its storage at /save). `product` is the
// app's folder name, a plain name without slashes.
std::filesystem::path dataFolder(const std::string& override, const std::string& product);

}  // namespace engine
