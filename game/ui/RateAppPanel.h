#pragma once
// The rating panel: the player picks one to five stars and confirms. Any confirmed rating
// stops the panel from being offered again; more than three stars open the store page.
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class RateAppPanel : public engine::Component {
public:
    // Each time the panel is shown: no star chosen, confirm disabled.
    void onEnable() override;
    void HiddenStars(bool show);
    // A star button: `index` 1 for the first star.
    void StarClick(int index);
    // The confirm button.
    void RateApp();
    void Close();

    int starRate() const { return StarRate; }

    std::vector<engine::GameObject*> Stars;  // the lit star images, first star first
    engine::Button* RateBtn = nullptr;

private:
    int StarRate = 0;
};

}  // namespace game
