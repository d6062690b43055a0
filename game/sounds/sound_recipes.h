#pragma once
// The recipes the bank is made from.
#include <memory>

#include "game/sounds/sounds.h"
#include "game/sounds/sounds_kit.h"

namespace game::soundKit {

inline constexpr float kTuneSeconds = 30.0f;  // 16 bars at 128 beats a minute

// One effect's samples at kRate, normalised, starting and ending in silence.
Samples makeEffect(sound id);

// The background tune, one seamless loop of kTuneSeconds, made a bar at a time so that no
// frame pays for all of it.
class tuneMaker {
public:
    tuneMaker();
    ~tuneMaker();
    // Plays the next bar into the loop; false once every bar is in.
    bool addBar();
    // The finished loop, normalised; plays the bars still missing first.
    Samples finish();

    struct band;  // the instruments, made once for the whole tune

private:
    std::unique_ptr<band> players_;
    Samples loop_;
    int bar_ = 0;
};

// The whole tune at once.
Samples makeTune();

}  // namespace game::soundKit
