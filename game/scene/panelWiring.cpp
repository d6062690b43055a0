/*
 * Connects the buttons and switches of the settings and rating panels to the code that answers
 * them. Controls are looked up by path, so the panels must already be built under the names used
 * here. One that is not found is logged and left unwired while the rest still work. The handlers
 * keep references to the controller and the panel components, which must live as long as the
 * controls can be pressed.
 */
#include "game/scene/panelWiring.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/ui/MotionComfort.h"
#include "game/ui/RateAppPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

// A null group, a wrong path and a missing component all end in the same log line and a null
// result, which callers must check.
template <class T>
T* controlAt(engine::GameObject* group, const std::string& path) {
    engine::Transform* found = group ? group->transform().find(path) : nullptr;
    T* control = found ? found->gameObject().getComponent<T>() : nullptr;
    if (!control) engine::logError("SCENE", "no control at ", path, "; it does nothing");
    return control;
}

void onClick(engine::GameObject* group, const std::string& path, std::function<void()> call) {
    if (auto* button = controlAt<engine::Button>(group, path)) button->onClick = std::move(call);
}

// For "musicToggle" the switch is sought at panel/musicToggleRow/musicToggle. The row's button
// passes its press on to the switch, so both routes share one handler.
engine::Toggle* settingSwitch(engine::GameObject* settings, const char* name,
                              std::function<void(bool)> apply) {
    auto* toggle = controlAt<engine::Toggle>(settings, engine::cat("panel/", name, "Row/", name));
    if (toggle) toggle->onValueChanged = std::move(apply);
    if (auto* row = controlAt<engine::Button>(settings, engine::cat("panel/", name, "Row")); row && toggle)
        row->onClick = [toggle] { toggle->click(); };
    return toggle;
}

void wireSettings(UIController& ui) {
    engine::GameObject* settings = ui.settingMenuObj;
    ui.musicOptionBtn = settingSwitch(settings, "musicToggle", [&ui](bool on) { ui.musicOptionClick(on); });
    ui.soundOptionBtn =
        settingSwitch(settings, "soundToggle", [&ui](bool on) { ui.soundEffectOptionClick(on); });
    ui.vibrateOptionBtn =
        settingSwitch(settings, "vibrateToggle", [&ui](bool on) { ui.vibrateOptionClick(on); });
    // Here on means reduced motion, so the value goes through as it is.
    if (auto* motion = ui.canvasGrp->getComponent<MotionComfort>())
        motion->toggle = settingSwitch(settings, "motionToggle", [motion](bool on) { motion->setReduced(on); });
    auto& links = settings->addComponent<SettingPanel>();
    onClick(settings, "panel/rateBtn", [&links] { links.RateApp(); });
    onClick(settings, "panel/privacyBtn", [&links] { links.PrivaryPolicy(); });
    onClick(settings, "panel/moreAppBtn", [&links] { links.MoreApp(); });
}

void wireRating(engine::GameObject& rating) {
    auto& panel = rating.addComponent<RateAppPanel>();
    for (int k = 1; k <= 5; ++k) {
        std::string star = engine::cat("panel/star", k);
        engine::Transform* lit = rating.transform().find(star + "/lit");
        // A missing star still takes its place as null, so star k stays at index k - 1.
        panel.Stars.push_back(lit ? &lit->gameObject() : nullptr);
        // k is copied, since the loop variable is gone by the time of a press.
        onClick(&rating, star, [&panel, k] { panel.StarClick(k); });
    }
    panel.RateBtn = controlAt<engine::Button>(&rating, "panel/rateBtn");
    if (panel.RateBtn) panel.RateBtn->onClick = [&panel] { panel.RateApp(); };
    onClick(&rating, "panel/closeBtn", [&panel] { panel.Close(); });
}

}  // namespace

// Meant to run once per scene, as each run adds the panel components again.
void wirePanels(engine::Scene& scene, UIController& ui) {
    if (ui.settingMenuObj) wireSettings(ui);
    if (engine::GameObject* rating = scene.find("canvasGrp/ratePanel")) wireRating(*rating);
}

}  // namespace game
