// The preferences on any file: loading never crashes nor loses the file (a refused one
// is kept aside), and a value set
// afterwards is there for the next start.
#include "engine/core/log.h"
#include "engine/persist/persist.h"
#include "tests/fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    engine::setLogLevel(engine::LogLevel::Error);
    const std::string file = engine::Preferences::file;
    fuzz::plant(file, bytes, size);
    {
        engine::SaveSerializer store(fuzz::folder());
        engine::Preferences prefs(store);
        prefs.getInt("RateApp");
        fuzz::keptWhole(file, bytes, size);
        prefs.setInt("fuzzMark", 7);
    }
    engine::SaveSerializer again(fuzz::folder());
    engine::Preferences next(again);
    if (next.getInt("fuzzMark") != 7) fuzz::fail("a preference did not last to the next start");
    return 0;
}
