/*
 * Picks the folder for a product's files; an override is used as given, without the product name,
 * and the folder is not created here.
 */
#include "engine/persist/data_folder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path dataFolder(const std::string& override, const std::string& product) {
    if (!override.empty()) return override;
#ifdef __EMSCRIPTEN__
    (void)product;
    return "/save";
#else
    // An empty variable counts as unset, or the path would turn relative.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / product;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share" / product;
    return std::filesystem::current_path() / (product + "-data");
#endif
}

}  // namespace engine
