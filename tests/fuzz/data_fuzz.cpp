// The scene data's loader on any text: it accepts or refuses with a reason, never crashes.
#include <string>

#include "engine/core/log.h"
#include "game/core/sceneData.h"
#include "tests/fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    engine::setLogLevel(engine::LogLevel::Error);
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    game::sceneDataResult result = game::parseSceneData(text);
    if (!result.data && result.error.empty()) fuzz::fail("data refused without a reason");
    return 0;
}
