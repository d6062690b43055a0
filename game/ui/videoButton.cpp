#include "game/ui/videoButton.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace game {

void videoButton::update() {
    if (!blockedReason) return;
    std::string why = blockedReason();
    if (auto* button = gameObject().getComponent<engine::Button>()) button->interactable = why.empty();
    if (reason) reason->text = why;
}

}  // namespace game
