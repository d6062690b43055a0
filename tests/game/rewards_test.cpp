// What the first minutes give back: the phone's pulses at the big moments, the daily reward's
// streak and the coins earned while away.
#include <functional>

#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game_test_support.h"

using namespace gametest;

namespace {

class rewards : public gameFixture {
public:
    int vibrations() { return scene().device().vibrations(); }
    // Starts from a save whose board holds two level-1 spearmen and whose coins buy anything.
    void startReady() {
        start();
        saved().heroAreaList = {{0, 0, 1}, {1, 0, 1}};
        saved().unlockedAreaNum = 4;
        scene().applicationPause(true);
        start();
        saved().gameMoney = 1'000'000;
    }
    void stopMeterAt(float x) {
        engine::Transform* arrow = ui().gamestateGrp->transform().find("powerGrp/arrow");
        arrow->gameObject().getComponent<engine::TweenAnimation>()->pause();
        arrow->setLocalPosition({x, arrow->localPosition().y, 0.0f});
        ui().getPowerMultiNum();
    }
};

}  // namespace

TEST_F(rewards, EachBigMomentPulsesOnceAndNoneWhileVibrationIsOff) {
    struct momentCase {
        const char* name;
        std::function<void(rewards&)> act;
        int pulses;  // with vibration on
    };
    const momentCase table[] = {
        {"merge", [](rewards& t) { t.drag({1, 0}); }, 1},
        {"buy a hunter", [](rewards& t) { t.ui().clickUpdateBtn(0); }, 1},
        {"buy an area", [](rewards& t) { t.ui().clickUpdateBtn(1); }, 1},
        {"a move to an empty area", [](rewards& t) { t.drag({1, 3}); }, 0},
        {"Perfect", [](rewards& t) { t.flyToBattle(); t.stopMeterAt(0.0f); }, 1},
        {"Miss", [](rewards& t) { t.flyToBattle(); t.stopMeterAt(400.0f); }, 0},
        {"win", [](rewards& t) { t.ui().showBattleResultMenu(true); }, 1},
        {"loss", [](rewards& t) { t.ui().showBattleResultMenu(false); }, 0},
        {"a boss arrives",
         [](rewards& t) {
             t.manager().levelConfigs[0].subLevelConfigs[0].bossEnemyConfigs = {
                 {ENEMY_TYPE::BEAR, 0.5f, true}};
             t.manager().creatLevel(1);
             t.flyToBattle();
             t.seconds(1.0f);
         },
         1},
    };
    for (const momentCase& c : table)
        for (bool vibrationOn : {true, false}) {
            SCOPED_TRACE(engine::cat(c.name, vibrationOn ? ", vibration on" : ", vibration off"));
            startReady();
            ui().vibrateOptionClick(!vibrationOn);
            int before = vibrations();
            c.act(*this);
            EXPECT_EQ(vibrations() - before, vibrationOn ? c.pulses : 0);
        }
}
