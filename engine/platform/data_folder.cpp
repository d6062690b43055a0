/*
 * Picks the folder from the first source that yields one; it neither creates the folder nor checks
 * that it exists.
 */
#include "engine/platform/data_folder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path dataFolder(const std::string& override) {
    if (!override.empty()) return override;
#ifdef __EMSCRIPTEN__
    return "/save";
#else
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "spearwood";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/spearwood";
    return std::filesystem::current_path() / "spearwood-data";
#endif
}

}  // namespace engine
