#pragma once
// The user-interface controller: holds the screen groups and switches them as the game moves
// between menu, battle and result. The widgets inside the groups come with the interface.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/schedule/behaviour.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/core/gameTypes.h"
#include "game/ui/CoinFlight.h"

namespace engine {
class AudioSource;
class GameObject;
class Label;
class Toggle;
class Transform;
}  // namespace engine

namespace game {

struct gameSaveStatus;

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
    // Pays for a hunter (0) or a board area (1) and buys it, when the coins allow.
    void clickUpdateBtn(int index);
    // Pulses the battle's diamond counter (true) or coin counter (false).
    void showMoneyEffect(bool isDiamond);
    // The shop and the daily reward: panels that open and close.
    void openShopMenu();
    void clickShopCloseMenu();
    void ShowDailyReward(bool show);

    // The new-hunter menu: the question mark, the reveal with its live preview, the claim.
    void showGetArmyMenu();
    void getNewHero();
    void clickClaimHeroBtn();
    // A hunter has been drawn by the reveal and waits for its claim.
    bool hasHeroOnOffer() const { return newHeroAttribUI.level >= 1; }
    // The level popup over a dragged group, and its shake over a place it cannot go.
    void showHeroLevelInfor(int heroLevel, engine::Transform& heroGrp);
    void closeHeroLevelInfor();
    void heroLevelInforShockEffect(bool isStop);

    // Result screen of a won (true) or lost battle: sub-level markers; on a win the score
    // slot spins and stops after two seconds, on a loss the loss panel shows.
    void showBattleResultMenu(bool isSucceed);
    // Stops the slot on x1, x2 or x3 by a weighted draw and shows the reward and continue.
    void getScoreMultiResult();
    // Pays the shown win reward, once a result however often it is asked.
    void uiAddMoneyEffect();
    // After `waitTime` seconds of game time, asks the ad scheduler for an interstitial.
    void ShowAds(float waitTime);
    // REVIVE on the loss panel: a rewarded video, and the revive once it is watched to the
    // end; once a battle.
    void clickReviveBtn();
    // Why REVIVE cannot be pressed now ("" when it can), shown under it.
    const char* reviveBlockedReason();
    // Why the free-coins video cannot be started now ("" when it can).
    const char* freeCoinsBlockedReason();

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
    // Whether a screen point lies over a touchable interface element.
    bool isOverInterface(engine::Vec2 point) const;
    void showAimIcon() {}
    // During a battle the fury gauge is redrawn every frame, so fury ends the moment it drains.
    void update() override;

    // The settings panel, its toggles set from the save record.
    void openSettingMenu();
    void refreshSettingUI();
    // Settings switches; `isOn` true switches the feature off.
    void musicOptionClick(bool isOn);
    void soundEffectOptionClick(bool isOn);
    void vibrateOptionClick(bool isOn);

    // The two panels the controller keeps to itself, given by the scene.
    void setPanels(engine::GameObject* dailyReward, engine::GameObject* rate) {
        dailyRewardPanel = dailyReward;
        ratePanel = rate;
    }

    // Screen groups by field name, for the driver's list of what is shown.
    std::vector<std::pair<const char*, engine::GameObject*>> groups() const;

    engine::GameObject* powerIcon = nullptr;  // charge meter icon: an image with a fill
    engine::GameObject* heroLifeTxt = nullptr;
    engine::GameObject* spearNumTxt = nullptr;
    engine::GameObject* levleNumTxt = nullptr;
    engine::GameObject* monsterBloodBar = nullptr;
    engine::GameObject* lowBloodEffect = nullptr;
    engine::GameObject* scratchEffect = nullptr;  // hides itself after a moment
    engine::GameObject* resultMenu = nullptr;
    engine::GameObject* LevelUpdateSoon = nullptr;
    engine::GameObject* furyBtn = nullptr;  // holds "furyBar", "furyEffect" and "hand"
    engine::GameObject* canvasGrp = nullptr;     // holds "coinTxtGrp"
    engine::GameObject* gamestateGrp = nullptr;  // holds "bossInfor"
    engine::GameObject* fightStateGrp = nullptr;  // the battle's controls
    engine::GameObject* mainMunGrp = nullptr;
    engine::GameObject* shopMenuGrp = nullptr;
    engine::GameObject* settingMenuObj = nullptr;
    engine::GameObject* joystick = nullptr;
    engine::GameObject* newHeroCameraUI = nullptr;  // the preview; its "newHeroArmyGrp" holds the model
    engine::GameObject* aimIcon = nullptr;
    engine::Label* LvelNum = nullptr;  // main menu level label
    bool isRaisingPower = false;
    engine::Color normalUpdateColor{0.36f, 0.82f, 0.36f, 1.0f};   // an affordable buy button
    engine::Color disableUpdateColor{0.55f, 0.55f, 0.6f, 1.0f};   // one that cannot be used
    int currUIResultMoney = 0;  // coins of the last won battle, multiplier included
    int RateCount = 0;          // wins since the controller was made; not saved
    std::string game_platform = "IOS";
    // The settings toggles; on means the feature is off.
    engine::Toggle* musicOptionBtn = nullptr;
    engine::Toggle* soundOptionBtn = nullptr;  // its child "Background_on" shows sound is on
    engine::Toggle* vibrateOptionBtn = nullptr;

private:
    static gameSaveStatus* saved();
    // The background music's source (the manager's bgmController), or nullptr.
    static engine::AudioSource* backgroundMusic();
    static void pauseMusic();
    // The win reward before the slot: base coins and 20 a level past the first.
    static int baseReward();
    void spinReels(bool spinning);
    void landMultiplier(int multiple);
    // Sends the coins just paid flying from `from` into the counter, which counts up from
    // `before`.
    void flyCoins(const engine::GameObject* from, int before);
    void offerRating();
    void reportFailure();
    void reviveAfterVideo();
    void showCoinCounter(bool shown);
    void refreshBuyButtons();
    void setBuyButton(const char* path, bool usable, bool whitePrice);
    void showBlocked(const char* path, bool blocked, const char* words);
    void showOnPreviewLayer(engine::GameObject& model);
    void restorePreviewLayers();
    void placePreview();
    void showMergeLesson();
    engine::Vec3 canvasPointOf(engine::Vec3 world);
    // What the fury gauge redraws every frame, found once below furyBtn and gamestateGrp (and
    // again if either is given anew), so a frame walks no paths.
    struct furyParts {
        engine::GameObject* button = nullptr;
        engine::GameObject* state = nullptr;
        engine::Handle<engine::Image> bar;
        engine::ObjectHandle effect, hand;
        engine::Handle<engine::TweenAnimation> pulse;  // on the bar
        engine::Handle<engine::Label> money, diamonds;
    };
    const furyParts& furyUI();
    // What every hit's status refresh writes, found below canvasGrp and gamestateGrp once all
    // are there (again if either group is given anew or a part has gone).
    struct statusParts {
        engine::GameObject* canvas = nullptr;
        engine::GameObject* state = nullptr;
        engine::Handle<CoinFlight> flight;
        engine::Handle<engine::Label> canvasMoney, money, diamonds;
        engine::Handle<engine::Bar> progress;
    };
    const statusParts& statusUI();

    engine::GameObject* dailyRewardPanel = nullptr;
    engine::GameObject* ratePanel = nullptr;
    heroArmyAttrib newHeroAttribUI;  // the hunter drawn for the new-hunter menu
    std::vector<std::pair<engine::GameObject*, int>> previewLayers_;  // the preview's own layers
    float previewTurn_ = 0.0f;  // degrees the preview hunter has turned
    furyParts fury_;
    statusParts status_;

    bool resultPaid_ = true;       // the shown reward has been paid (or there is none)
    float powerAdd = 0.0f;         // leader throw speed added per charge step
    float powerInterval = 0.03f;  // seconds between charge steps
};

}  // namespace game
