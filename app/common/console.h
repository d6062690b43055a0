#pragma once
// The console of the headless and the desktop app, which the browser has none of: the script's
// lines from a file or standard input in, the driver's answers on standard output.
#include <fstream>
#include <iosfwd>

#include "app/common/launch.h"
#include "engine/driver/driver.h"

namespace app {

class ScriptConsole {
public:
    // Opens the script the options name: the file, or standard input for "-" and for no
    // script; false after printing why the file cannot be opened.
    bool open(const launch& run);
    // The script's lines.
    std::istream& script();
    // Each answer on standard output as it comes, so a tool reading it waits for no buffer.
    static engine::DriverAnswers answers();

private:
    std::ifstream file_;
};

}  // namespace app
