// The settings switches. Each toggle is on while its feature is off; setting a toggle fires its
// value-changed event, which applies the switch, so the panel and the game cannot disagree.
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/sounds/sounds.h"
#include "game/ui/UIController.h"
#include "game/ui/uiPaths.h"

namespace game {

using namespace uiPaths;

void UIController::openSettingMenu() {
    show(settingMenuObj, true);
    refreshSettingUI();
}

void UIController::refreshSettingUI() {
    const gameSaveStatus* data = saved();
    if (!settingMenuObj || !settingMenuObj->activeInHierarchy() || !data) return;
    if (musicOptionBtn) musicOptionBtn->setIsOn(!data->isMusicOn);
    if (soundOptionBtn) soundOptionBtn->setIsOn(!data->isSoundOn);
    if (vibrateOptionBtn) vibrateOptionBtn->setIsOn(!data->isVibrateOn);
}

void UIController::musicOptionClick(bool isOn) {
    engine::AudioSource* music = backgroundMusic();
    if (isOn && music) music->pause();
    // On the menus the music stays paused: the next battle starts it.
    bool inBattle = fightStateGrp && fightStateGrp->activeInHierarchy();
    if (!isOn && music && !music->isPlaying() && inBattle) playMusic(*music);
    if (gameSaveStatus* data = saved()) data->isMusicOn = !isOn;
}

void UIController::soundEffectOptionClick(bool isOn) {
    // The listener holds every sound, the music too.
    scene().system<engine::Audio>().pauseListener(isOn);
    sounds().setEffectsOn(!isOn);
    if (soundOptionBtn) show(below(&soundOptionBtn->gameObject(), "Background_on"), !isOn);
    if (gameSaveStatus* data = saved()) data->isSoundOn = !isOn;
}

void UIController::vibrateOptionClick(bool isOn) {
    if (idleHeroGameManager* manager = idleHeroGameManager::Instance)
        manager->isPhoneVibrate = !isOn;
    if (gameSaveStatus* data = saved()) data->isVibrateOn = !isOn;
}

}  // namespace game
