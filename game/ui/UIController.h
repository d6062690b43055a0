#pragma once
// The user-interface controller: holds the screen groups and switches them as the game moves
// between menu, battle and result. The widgets inside the groups come with the interface.
#include <string>
#include <utility>
#include <vector>

#include "engine/schedule/behaviour.h"

namespace engine {
class GameObject;
class Label;
}

namespace game {

class UIController : public engine::Behaviour {
public:
    UIController();
    // The controller; set when it starts.
    static inline UIController* Instance = nullptr;

    ~UIController() override;
    void start() override;

    // Main menu: result hidden, menu and coin counter shown.
    void showMainMenu();
    // Battle display: result and coin counter hidden, battle group shown.
    void showFightStartMenu();
    // Does nothing: the screens are reset by showing them.
    void resetUI();
    // Redraws the visible groups from the game state.
    void refreshGameStatusUI();
    // The "new lands soon" notice, which hides itself after a few seconds.
    void showLevelUpdateSoon();
    // The claw marks of a striking animal, at a random angle; one at a time.
    void showScrach();
    // Result screen of a won (true) or lost battle.
    void showBattleResultMenu(bool isSucceed);
    // Pays the shown win reward, once a result however often it is asked.
    void uiAddMoneyEffect();

    // The battle's instruments (shot meter, reload, charge, fury gauge).
    // Freezes the meter, sets the manager's currPowerMultiNum by the zone the marker is in,
    // shows the zone's label and starts the reload pause.
    void getPowerMultiNum();
    void startReloadPower();
    void finishReloadPower();
    // Charging the leader's throw speed while its control is held.
    void startRaisePower();
    void increaseShotPower();
    void stopRaisePower();
    // Redraws the fury gauge; ends fury mode once it has drained.
    void refreshFuryUI();
    // Starts fury mode when the gauge is full.
    void clickFuryBtn();
    // Whether a touch that has just begun lies over an interface element.
    bool getMobileTouched() const;
    void showAimIcon() {}
    // During a battle the fury gauge is redrawn every frame, so fury ends the moment it drains.
    void update() override;

    // Settings switches; `isOn` true switches the feature off.
    void musicOptionClick(bool isOn);
    void soundEffectOptionClick(bool isOn);
    void vibrateOptionClick(bool isOn);

    // Screen groups by field name, for the driver's list of what is shown.
    std::vector<std::pair<const char*, engine::GameObject*>> groups() const;

    engine::GameObject* powerIcon = nullptr;  // charge meter icon: an image with a fill
    engine::GameObject* lowBloodEffect = nullptr;
    engine::GameObject* scratchEffect = nullptr;  // hides itself after a moment
    engine::GameObject* resultMenu = nullptr;
    engine::GameObject* LevelUpdateSoon = nullptr;
    engine::GameObject* furyBtn = nullptr;  // holds "furyBar", "furyEffect" and "hand"
    engine::GameObject* canvasGrp = nullptr;     // holds "coinTxtGrp"
    engine::GameObject* gamestateGrp = nullptr;  // holds "bossInfor"
    engine::GameObject* mainMunGrp = nullptr;
    engine::GameObject* aimIcon = nullptr;
    engine::Label* LvelNum = nullptr;  // main menu level label
    bool isRaisingPower = false;
    int currUIResultMoney = 0;  // coins of the last won battle, multiplier included
    std::string game_platform = "IOS";

private:
    void showCoinCounter(bool shown);

    bool resultPaid_ = true;       // the shown reward has been paid (or there is none)
    float powerAdd = 0.0f;         // leader throw speed added per charge step
    float powerInterval = 0.03f;  // seconds between charge steps
};

}  // namespace game
