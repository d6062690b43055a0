// The default store on any file: reads never crash nor lose the file (a refused one is kept
// aside), and a value stored afterwards reads back.
#include "engine/core/log.h"
#include "engine/persist/persist.h"
#include "tests/fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    engine::setLogLevel(engine::LogLevel::Error);
    const std::string file = engine::SaveSerializer::defaultStoreFile;
    fuzz::plant(file, bytes, size);
    {
        engine::SaveSerializer store(fuzz::folder());
        store.keyExists("LeaveGameFlag");
        store.loadBool("LeaveGameFlag");
        store.loadBool("tutorialFinished1", true);
        fuzz::keptWhole(file, bytes, size);
        if (!store.saveBool("fuzzMark", true)) fuzz::fail("the store could not be written");
    }
    engine::SaveSerializer again(fuzz::folder());
    if (!again.loadBool("fuzzMark")) fuzz::fail("a stored value did not read back");
    return 0;
}
