// The save record's loader on any file: it never crashes, what it hands the game passes the
// repair and then holds every rule, a second repair finds nothing, the repaired record
// survives a write and a read unchanged, and reading never loses the file (a refused one is
// kept aside).
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/persist/persist.h"
#include "game/core/gameSaveData.h"
#include "tests/attack/game_invariants.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {
const std::string kFile = "idleheroQuorrelmeadGameDataFile202011.es3";
const std::string kTag = "idleheroQuorrelmeadGameData2020";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    engine::setLogLevel(engine::LogLevel::Error);
    fuzz::plant(kFile, bytes, size);
    engine::SaveSerializer store(fuzz::folder());
    auto read = store.read<game::storedSaveStatus>(kFile, kTag);
    fuzz::keptWhole(kFile, bytes, size);
    if (!read.ok()) return 0;
    game::gameSaveStatus record = read.value.status;
    game::repairSaveStatus(record, game::saveLimits{});
    for (const std::string& problem : {attack::numbersProblem(record), attack::boardProblem(record)})
        if (!problem.empty()) fuzz::fail("after the repair: " + problem);
    if (!game::repairSaveStatus(record, game::saveLimits{}).empty())
        fuzz::fail("a second repair changed the record");
    engine::SaveSerializer::Writer writer = store.openWriter(kFile);
    writer.write(kTag, record);
    if (!writer.commit()) fuzz::fail("the repaired record could not be written");
    engine::SaveSerializer again(fuzz::folder());
    auto back = again.read<game::storedSaveStatus>(kFile, kTag);
    if (!back.ok() || !back.value.problems.empty() ||
        nlohmann::json(back.value.status) != nlohmann::json(record))
        fuzz::fail("the repaired record did not read back as written");
    return 0;
}
