#pragma once
// A control that starts a rewarded video: pressable only while its reason not to be is
// empty, which it asks every frame (a video may load, or be used, at any time), and shows
// that reason beside it.
#include <functional>

#include "engine/core/component.h"

namespace engine {
class Label;
}

namespace game {

class videoButton : public engine::Component {
public:
    std::function<const char*()> blockedReason;  // "" when it can be pressed
    engine::Label* reason = nullptr;             // where the reason shows, if anywhere

    void update() override;
};

}  // namespace game
