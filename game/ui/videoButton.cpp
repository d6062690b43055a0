#include "game/ui/videoButton.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace game {

void videoButton::update() {
    if (!blockedReason) return;
    // Asked every frame: a text of its own, so nothing is allocated.
    const char* why = blockedReason();
    if (auto* button = gameObject().getComponent<engine::Button>()) button->interactable = !*why;
    if (reason && reason->text != why) reason->text = why;
}

}  // namespace game
