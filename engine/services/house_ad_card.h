#pragma once
// Our own full-screen ad: a dimmed screen with a card that says "Advertisement", names the
// network, shows what it advertises and counts down; a close control once it may be closed
// and, for a video, a skip control after a few seconds. Objects under the canvas it is put
// on, found by the paths houseAd/card/..., houseAd/closeButton and houseAd/skipButton.
#include <string>

#include "engine/services/ad_screen.h"

namespace engine {

class Button;
class GameObject;
class Label;

class HouseAdCard {
public:
    static constexpr const char* kRootName = "houseAd";

    // Builds the card (hidden) under `canvasObject`.
    HouseAdCard(GameObject& canvasObject, AdScreen& screen);

    // Shows the card for an ad of `kind`, in front of everything on its canvas.
    void show(AdKind kind, const std::string& network, const std::string& message);
    // What it says and offers now: whole seconds left, and which controls are there.
    void refresh(AdKind kind, float secondsLeft, bool canClose, bool canSkip);
    void hide();

private:
    GameObject* root_ = nullptr;
    Label* network_ = nullptr;
    Label* message_ = nullptr;
    Label* countdown_ = nullptr;
    GameObject* close_ = nullptr;
    GameObject* skip_ = nullptr;
};

}  // namespace engine
