#pragma once
// The settings panel's link buttons: rate the app in the store, the privacy policy, the
// developer's other apps.
#include "engine/core/component.h"

namespace game {

class SettingPanel : public engine::Component {
public:
    void RateApp();
    void PrivaryPolicy();
    void MoreApp();
};

}  // namespace game
