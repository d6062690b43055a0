#pragma once
// What the picture tests share: their window, the picture they saved read back, and colour
// checks printed one line each as they go.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace shots {

// Opens the test's window of `size`, given `argc` of a command line that must name one work
// folder. 0 to go on; else the exit code to return at once: 2 for wrong arguments, 77 with no
// display to draw on, 1 when no window opens.
int openWindow(int argc, const char* name, glm::ivec2 size);

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    bool load(const std::string& path);
    // Colour at a pixel of the file, its top row first.
    engine::Vec3 at(glm::ivec2 pixel) const;
};

// Whether `got` is `want` within `tolerance` in each channel; prints an ok or FAIL line.
void expectColor(const std::string& what, engine::Vec3 got, engine::Vec3 want,
                 float tolerance = 0.06f);
// The checks that failed so far, as the program's exit code: 0 when none did.
int exitCode();

}  // namespace shots
