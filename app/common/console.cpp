/*
 * Chooses where a scripted run reads its lines, a file or standard input, and prints each driver
 * answer at once.
 */
#include "app/common/console.h"

#include <iostream>

namespace app {

bool ScriptConsole::open(const launch& run) {
    const std::string& path = run.options.script;
    if (path.empty() || path == "-") return true;
    file_.open(path);
    if (file_) return true;
    std::cerr << run.program << ": cannot open script " << path << "\n";
    return false;
}

std::istream& ScriptConsole::script() {
    // A failed open() also lands on std::cin, so callers must stop on its false.
    return file_.is_open() ? static_cast<std::istream&>(file_) : std::cin;
}

engine::DriverAnswers ScriptConsole::answers() {
    return [](std::string_view line) { std::cout << line << '\n' << std::flush; };
}

}  // namespace app
