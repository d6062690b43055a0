/*
 * Lets the page's JavaScript drive the game: a line is copied into a shared buffer, the exported C
 * function runs it through the registered PageDriver, and the collected answers go back as parsed
 * JSON.
 */
#include "app/web/page_driver.h"

#include <emscripten/emscripten.h>

#include "app/common/frame.h"

namespace app {
namespace {

PageDriver* pageDriver = nullptr;
char lineBuffer[4096] = {};  // the page writes the line here

}  // namespace

PageDriver::PageDriver(game::gameSession& session)
    : driver_(session.scene(), [&session] { runFrame(session, frameMode::Script); },
              session.driverHooks(), [this](std::string_view line) {
                  answer_ += line;
                  answer_ += '\n';
              }) {
    pageDriver = this;
    EM_ASM(
        {
            var buffer = $0;
            var size = $1;
            Module['spearwoodDriver'] = function(line) {
                // Cuts a longer line to 4095 bytes, leaving room for the terminating zero.
                stringToUTF8(String(line), buffer, size);
                var text = UTF8ToString(_spearwoodDriverRun());
                // The filter drops the empty piece after the last newline, which JSON.parse would
                // throw on.
                return text.split('\n').filter(Boolean).map(function(l) { return JSON.parse(l); });
            };
        },
        lineBuffer, int(sizeof lineBuffer));
}

// The returned text lasts only until the next call clears it.
const std::string& PageDriver::run(const std::string& line) {
    answer_.clear();
    driver_.runLine(line);
    return answer_;
}

}  // namespace app

extern "C" EMSCRIPTEN_KEEPALIVE const char* spearwoodDriverRun() {
    if (!app::pageDriver) return "{\"error\": \"the game has not started\"}\n";
    return app::pageDriver->run(app::lineBuffer).c_str();
}
