#include "tools/balance/balanceBot.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "game/actors/heroController.h"
#include "game/actors/idleHuntHeroController.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game/actors/monsterController.h"
#include "game/ui/upgradeShop.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/scene/scenePaths.h"
#include "game/ui/UIController.h"

namespace balance {
namespace {

using M = game::idleHeroGameManager;

constexpr float kLongestBattle = 600.0f;  // seconds: past this the bot gives the battle up
constexpr float kLeadTime = 0.15f;        // seconds a person needs to see the marker coming
constexpr float kLongestRandomPause = 1.2f;  // seconds a random tapper waits at most
constexpr float kMenuPause = 0.25f;       // seconds between two menu actions
const engine::Vec2 kFieldPoint{540.0f, 1150.0f};  // a battle tap: over the field, no control
constexpr float kLeaderAimError = 18.0f;  // pixels, standard deviation of the leader's aim
constexpr float kLeaderRecovery = 0.7f;   // seconds from a throw to the next charge
constexpr int kSpearsPerChaser = 2;       // spears the leader keeps for each chaser to come
constexpr int kLongestAdFrames = 60 * 40;  // an ad card that stays longer than this is stuck
const char* const kAdCard = "canvasGrp/houseAd";
const char* const kAdClose = "canvasGrp/houseAd/closeButton";
const char* const kReviveButton = "resultMenu/looseGrp/reviveButton";

M& manager() { return *M::Instance; }
game::gameSaveStatus& saved() { return manager().gameStutasData->gameData; }

float markerX() {
    engine::GameObject* arrow = game::findByPath("gamestateGrp/powerGrp/arrow");
    return arrow ? arrow->transform().localPosition().x : 0.0f;
}

// The zone of the last accepted tap: 0 Perfect, 1 Good, 2 Miss.
int lastZone() {
    const M& m = manager();
    for (size_t i = 0; i < m.PowerMultiNum.size(); ++i)
        if (m.currPowerMultiNum == m.PowerMultiNum[i]) return int(i);
    return 2;
}

}  // namespace

const std::vector<playStyle>& playStyles() {
    // Only the aiming player steers the leader; the others leave it standing.
    static const std::vector<playStyle> styles = {
        {"aim", tapStyle::aim, true, true},
        {"aim, no fury", tapStyle::aim, false, true},
        {"instant", tapStyle::instant, true, false},
        {"random", tapStyle::random, true, false},
    };
    return styles;
}

balanceBot::balanceBot(game::gameSession& session, uint32_t seed, botSettings settings)
    : hands_(session), random_(seed), settings_(settings) {}

// ---- menu ---------------------------------------------------------------------------------

// What a person does with each card that comes up: the daily reward and the away coins are
// taken, the rating request and an interstitial closed (once it can be).
void balanceBot::closePopups() {
    static const char* const kPopups[][2] = {
        {"canvasGrp/ratePanel", "canvasGrp/ratePanel/panel/closeBtn"},
        {"canvasGrp/dailyRewardPanel", "canvasGrp/dailyRewardPanel/panel/claimBtn"},
        {"canvasGrp/dailyRewardPanel", "canvasGrp/dailyRewardPanel/panel/closeBtn"},
        {"canvasGrp/awayCard", "canvasGrp/awayCard/panel/collectBtn"},
    };
    waitOutAd();
    for (const auto& popup : kPopups)
        if (hands_.shown(popup[0]) && hands_.press(popup[1])) {
            if (std::string(popup[1]).find("claimBtn") != std::string::npos) ++seen_.dailyRewards;
            if (std::string(popup[1]).find("collectBtn") != std::string::npos) ++seen_.awayCards;
            hands_.wait(kMenuPause);
        }
}

// An ad in front: an interstitial is closed as soon as it offers its close, a video watched
// to its end and closed.
void balanceBot::waitOutAd(bool video) {
    if (!hands_.shown(kAdCard)) return;
    bool counted = video;
    for (int i = 0; i < kLongestAdFrames && hands_.shown(kAdCard); ++i) {
        if (hands_.shown(kAdClose)) {
            if (!counted) ++seen_.interstitials;
            counted = true;
            hands_.press(kAdClose);
        } else {
            hands_.frame();
        }
    }
    hands_.wait(kMenuPause);
}

bool balanceBot::mergeOnce() {
    const auto& list = saved().heroAreaList;
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j) {
            const game::heroAreaAttribute& a = list[i];
            const game::heroAreaAttribute& b = list[j];
            if (a.heroType != b.heroType || a.heroAreaLevel != b.heroAreaLevel ||
                a.heroAreaLevel >= 5)
                continue;
            engine::Vec2 from, to;
            int source = std::max(a.areaID, b.areaID), target = std::min(a.areaID, b.areaID);
            if (!hands_.areaPoint(source, from) || !hands_.areaPoint(target, to)) continue;
            size_t before = list.size();
            hands_.drag(from, to, 0.3f);
            hands_.wait(kMenuPause);
            return saved().heroAreaList.size() < before;
        }
    return false;
}

void balanceBot::mergeAll() {
    while (mergeOnce()) {
    }
}

bool balanceBot::buyHunter() {
    M& m = manager();
    if (!m.isHasEmptyArea() || saved().gameMoney < m.currLevelUpMoney(0)) return false;
    size_t before = saved().heroAreaList.size();
    if (!hands_.press("mainMunGrp/getHeroBtnBG/getHeroButton")) return false;
    hands_.wait(kMenuPause);
    hands_.press("canvasGrp/newArmyMenu/panel_bg/questionMark1/openButton");
    for (int i = 0; i < 300 && !hands_.shown("canvasGrp/newArmyMenu/claimButton"); ++i)
        hands_.frame();
    hands_.wait(kMenuPause);
    hands_.press("canvasGrp/newArmyMenu/claimButton");
    hands_.wait(1.0f);  // the group lands
    return saved().heroAreaList.size() > before;
}

bool balanceBot::buyArea() {
    M& m = manager();
    if (m.isHasEmptyArea() || saved().unlockedAreaNum >= m.maxMergeAreaNum ||
        saved().gameMoney < m.currLevelUpMoney(1))
        return false;
    int before = saved().unlockedAreaNum;
    if (!hands_.press("mainMunGrp/getAreaBtnBG/getAreaButton")) return false;
    hands_.wait(kMenuPause);
    return saved().unlockedAreaNum > before;
}

// The cheapest upgrade the coins cover, bought in the shop.
bool balanceBot::buyUpgrade() {
    engine::GameObject* shopGroup = game::findByPath("shopMenuGrp");
    auto* shop = shopGroup ? shopGroup->getComponent<game::upgradeShop>() : nullptr;
    if (!shop) return false;
    const game::gameSaveStatus& data = saved();
    const int levels[game::kUpgradeKinds] = {data.bloodLevel, data.spearNumLevel,
                                            data.spearPowerLevel, data.runSpeedLevel};
    int best = -1, bestPrice = 0;
    for (int k = 0; k < game::kUpgradeKinds; ++k) {
        auto kind = game::upgradeKind(k);
        if (shop->isCapped(kind, levels[k])) continue;
        int price = shop->priceOf(kind, levels[k]);
        if (price <= data.gameMoney && (best < 0 || price < bestPrice)) best = k, bestPrice = price;
    }
    if (best < 0 || !hands_.press("mainMunGrp/shopBtn")) return false;
    hands_.wait(kMenuPause);
    int before = saved().gameMoney;
    hands_.press(engine::cat("shopMenuGrp/panel/upgrade", best, "/buyButton"));
    hands_.wait(kMenuPause);
    hands_.press("shopMenuGrp/panel/closeBtn");
    hands_.wait(kMenuPause);
    return saved().gameMoney < before;
}

int balanceBot::spend() {
    int before = saved().gameMoney;
    // The DAILY badge asks to be pressed; a person does.
    if (hands_.shown("mainMunGrp/dailyBtn/badge") && hands_.press("mainMunGrp/dailyBtn"))
        hands_.wait(kMenuPause);
    for (;;) {
        closePopups();
        mergeAll();
        if (!buyHunter() && !buyArea() && !buyUpgrade()) break;
    }
    mergeAll();
    return before - saved().gameMoney;
}

float balanceBot::boardAtk() const {
    const M& m = manager();
    float total = 0.0f;
    for (const game::heroAreaAttribute& e : saved().heroAreaList) {
        if (size_t(e.heroType) >= m.heroArmyConfigs.size()) continue;
        const auto& rows = m.heroArmyConfigs[size_t(e.heroType)].armyAttribs;
        if (e.heroAreaLevel >= 1 && size_t(e.heroAreaLevel) <= rows.size())
            total += rows[size_t(e.heroAreaLevel - 1)].Atk;
    }
    return total;
}

int balanceBot::topHunterLevel() const {
    int top = 0;
    for (const game::heroAreaAttribute& e : saved().heroAreaList) top = std::max(top, e.heroAreaLevel);
    return top;
}

// ---- battle -------------------------------------------------------------------------------

void balanceBot::tapMeter(battleOutcome& out) {
    hands_.tap(kFieldPoint);
    if (!manager().isReloading) return;  // the tap met no ready meter
    ++out.taps;
    int zone = lastZone();
    (zone == 0 ? out.perfect : zone == 1 ? out.good : out.miss)++;
}

namespace {

// The animal nearest the barrier, or none.
game::idleHuntMonsterController* frontAnimal() {
    game::idleHuntMonsterController* front = nullptr;
    for (game::idleHuntMonsterController* animal : manager().currMonsterList)
        if (animal->currentHealth > 0.0f &&
            (!front || animal->transform().position().z > front->transform().position().z))
            front = animal;
    return front;
}

// The live chaser nearest the leader, or none.
game::monsterController* nearestChaser() {
    M& m = manager();
    if (!m.currHero) return nullptr;
    engine::Vec3 leader = m.currHero->transform().position();
    game::monsterController* nearest = nullptr;
    float best = 0.0f;
    for (game::monsterController* chaser : m.currChaseMonsterList) {
        if (chaser->attrib.currLife <= 0.0f) continue;
        float d = glm::distance(chaser->transform().position(), leader);
        if (!nearest || d < best) nearest = chaser, best = d;
    }
    return nearest;
}

// A part tagged `tag` somewhere below `root`, or none.
engine::Transform* taggedPart(engine::Transform& root, const char* tag) {
    for (engine::Transform* child : root.children()) {
        if (child->gameObject().activeSelf() && child->gameObject().compareTag(tag)) return child;
        if (engine::Transform* found = taggedPart(*child, tag)) return found;
    }
    return nullptr;
}

bool onScreen(engine::Scene& scene, engine::Vec3 at, engine::Vec2& point) {
    engine::Camera* camera = engine::Camera::main(scene);
    if (!camera) return false;
    engine::Vec3 p = camera->worldToScreenPoint(at);
    if (p.z <= 0.0f) return false;
    point = {p.x, p.y};
    return true;
}

// Where its head shows on the screen (its middle when it has no head part).
bool headPoint(game::idleHuntMonsterController& animal, engine::Vec2& point) {
    engine::Vec3 at = animal.transform().position();
    for (engine::Transform* part : animal.bodyHitPosList)
        if (part && part->gameObject().compareTag("animalsHead")) at = part->position();
    return onScreen(animal.scene(), at, point);
}

// A chaser swerves and runs: its body is the surer mark, its head when it has no body part.
bool chaserPoint(game::monsterController& chaser, engine::Vec2& point) {
    engine::Transform* part = taggedPart(chaser.transform(), "animalsBody");
    if (!part) part = taggedPart(chaser.transform(), "animalsHead");
    return onScreen(chaser.scene(), part ? part->position() : chaser.transform().position(), point);
}

// Chasers of the wave still to come or alive, from the sub-level's data and the battle's time.
int chasersAhead(double battleSeconds) {
    M& m = manager();
    const game::gameSaveStatus& data = m.gameStutasData->gameData;
    int ahead = int(m.currChaseMonsterList.size());
    if (data.gameLevel < 1 || size_t(data.gameLevel) > m.levelConfigs.size()) return ahead;
    const auto& subs = m.levelConfigs[size_t(data.gameLevel - 1)].subLevelConfigs;
    if (data.gameSubLevel < 1 || size_t(data.gameSubLevel) > subs.size()) return ahead;
    for (const game::enemyConfig& c : subs[size_t(data.gameSubLevel - 1)].chaseEnemyConfigs)
        if (double(c.spawnTimeDelay) > battleSeconds) ++ahead;
    return ahead;
}

}  // namespace

// The leader's throws go to a chaser coming for it first; at the wave only while spears are
// left over for the chasers still to come.
bool balanceBot::leaderTarget(double battleSeconds, engine::Vec2& aim) {
    M& m = manager();
    if (game::monsterController* chaser = nearestChaser()) return chaserPoint(*chaser, aim);
    int spare = m.currHero->attrib.currSpearNum - kSpearsPerChaser * chasersAhead(battleSeconds);
    game::idleHuntMonsterController* front = frontAnimal();
    return (spare > 0 || m.isFuryStart) && front && headPoint(*front, aim);
}

void balanceBot::steerLeader(leaderHand& hand, double battleSeconds, battleOutcome& out) {
    M& m = manager();
    game::heroController* leader = m.currHero;
    engine::Input& input = hands_.session().scene().input();
    engine::Vec2 aim;
    if (!leader || !leaderTarget(battleSeconds, aim)) return;
    input.mouseMove(aim + hand.error);
    double now = hands_.time();
    bool hasSpear = leader->attrib.currSpearNum > 0 || m.isFuryStart;
    if (!hand.charging && hasSpear && !m.isFuryStart && now >= hand.nextThrow) {
        std::normal_distribution<float> off(0.0f, kLeaderAimError);
        hand.error = {off(random_), off(random_)};
        input.key(engine::Key::Space, true);
        hand.charging = true;
        hand.chargeStart = now;
    } else if (hand.charging && now - hand.chargeStart >= m.currFullPowrTime + 0.05f) {
        input.key(engine::Key::Space, false);
        hand.charging = false;
        hand.nextThrow = now + kLeaderRecovery;
        ++out.leaderThrows;
    }
}

void balanceBot::playBattle(const playStyle& style, battleOutcome& out) {
    M& m = manager();
    std::normal_distribution<float> error(0.0f, settings_.timingError);
    std::uniform_real_distribution<float> pause(0.0f, kLongestRandomPause);
    double began = -1.0, plannedTap = -1.0;
    float lastX = NAN;
    double start = hands_.time();
    leaderHand hand;
    for (;;) {
        if (hands_.shown("resultMenu") && !reviveByVideo(out)) break;
        if (hands_.time() - start >= kLongestBattle) break;
        waitOutAd();  // an interstitial asked for after the last battle may come up late
        hands_.frame();
        if (!m.isCameraToFightPos || !m.isGameStarted) continue;
        double now = hands_.time();
        if (began < 0.0) began = now;
        if (style.leader) steerLeader(hand, now - began, out);
        if (style.fury && !m.isFuryStart && m.currentFuryValue >= m.baseFuryMaxValue &&
            !m.currMonsterList.empty()) {
            if (hands_.press("gamestateGrp/furyBtn")) ++out.furies;
            continue;
        }
        if (m.isReloading || m.isWaitingForResult) {
            plannedTap = -1.0;
            lastX = NAN;
            continue;
        }
        float x = markerX();
        if (plannedTap < 0.0) {
            switch (style.taps) {
                case tapStyle::instant:
                    plannedTap = now;
                    break;
                case tapStyle::random:
                    plannedTap = now + pause(random_);
                    break;
                case tapStyle::aim: {
                    float v = std::isnan(lastX) ? 0.0f : (x - lastX) / engine::Driver::frameDelta;
                    // Only a marker heading for the centre can be met there.
                    if (v != 0.0f && x * v < 0.0f && -x / v >= kLeadTime)
                        plannedTap = now + double(-x / v) + double(error(random_));
                    break;
                }
            }
        }
        lastX = x;
        if (plannedTap >= 0.0 && now >= plannedTap) {
            tapMeter(out);
            plannedTap = -1.0;
            lastX = NAN;
        }
    }
    if (hand.charging) hands_.session().scene().input().key(engine::Key::Space, false);
    out.won = hands_.shown("resultMenu") && m.currLevelSucceed;
    out.seconds = began < 0.0 ? 0.0f : float(hands_.time() - began);
}

// The result screen's way out; an interstitial that comes up over it is closed first.
void balanceBot::leaveResult(const char* button) {
    for (int i = 0; i < 10 && hands_.shown("resultMenu"); ++i) {
        waitOutAd();
        hands_.wait(kMenuPause);
        waitOutAd();
        hands_.press(button);
        hands_.wait(kMenuPause);
    }
}

// A lost battle's REVIVE, while the game offers it (once a battle, a video ready): the video
// watched to its end, the battle goes on. False when there is nothing to revive.
bool balanceBot::reviveByVideo(battleOutcome& out) {
    M& m = manager();
    waitOutAd();  // an interstitial may stand in front of the result
    if (m.currLevelSucceed || m.isReviveUsed || !hands_.shown(kReviveButton)) return false;
    if (*m.uiController->reviveBlockedReason() || !hands_.press(kReviveButton)) return false;
    hands_.frame();
    waitOutAd(true);
    if (!m.isReviveUsed) return false;
    ++out.revives;
    return !hands_.shown("resultMenu");
}

battleOutcome balanceBot::fight(const playStyle& style, bool collect) {
    battleOutcome out;
    closePopups();
    if (!hands_.press("mainMunGrp/startGameBtn")) return out;
    playBattle(style, out);
    closePopups();
    if (out.won && collect) {
        for (int i = 0; i < 600 && !hands_.shown("resultMenu/winGrp/continueButton"); ++i)
            hands_.frame();
        leaveResult("resultMenu/winGrp/continueButton");
    } else if (!out.won && hands_.shown("resultMenu/looseGrp/menuButton")) {
        leaveResult("resultMenu/looseGrp/menuButton");
    } else {
        // A trial's win leaves by the menu, which keeps the victory pose; the next sub-level
        // would have ended it.
        hands_.session().scene().callWired("backToMenuLevel");
        for (game::idleHuntHeroController* hunter : manager().currHeroList) hunter->victoryStop();
    }
    hands_.wait(kMenuPause);
    closePopups();
    return out;
}

// ---- campaign -----------------------------------------------------------------------------

campaignLog balanceBot::playCampaign() {
    campaignLog log;
    M& m = manager();
    double trialSeconds = 0.0;  // game time of the style trials, which the player never plays
    while (saved().gameLevel <= settings_.levels) {
        if (m.isBeyondLastLevel()) break;
        subLevelLog s;
        s.level = saved().gameLevel;
        s.sub = saved().gameSubLevel;
        s.coinsSpent = spend();
        s.boardAtk = boardAtk();
        s.leaderLevels = saved().bloodLevel + saved().spearNumLevel + saved().spearPowerLevel +
                         saved().runSpeedLevel;
        s.hunterRowsTop = topHunterLevel();
        double trialStart = hands_.time();
        int interstitials = seen_.interstitials;
        for (const playStyle& style : playStyles())
            for (int k = 0; k < settings_.trials; ++k) {
                float fury = m.currentFuryValue;
                int coins = saved().gameMoney;
                battleOutcome trial = fight(style, false);
                if (!m.isFuryStart) m.currentFuryValue = fury;
                saved().gameMoney = coins;  // a trial's revive video pays nothing either
                auto& tally = s.trials[style.name];
                tally.first += trial.won ? 1 : 0;
                tally.second += 1;
            }
        trialSeconds += hands_.time() - trialStart;
        seen_.interstitials = interstitials;  // the trials' own are no part of the game played
        while (!s.won && s.tries < settings_.maxTries) {
            int coins = saved().gameMoney;
            battleOutcome outcome = fight(playStyles().front(), true);
            ++s.tries;
            s.revives += outcome.revives;
            if (outcome.won) {
                s.won = true;
                s.battleSeconds = outcome.seconds;
                s.coinsEarned = saved().gameMoney - coins;
                s.perfectShare = outcome.taps ? float(outcome.perfect) / float(outcome.taps) : 0.0f;
            } else {
                s.coinsSpent += spend();
            }
        }
        s.coinsAfter = saved().gameMoney;
        s.gameSeconds = hands_.time() - trialSeconds;
        log.subLevels.push_back(s);
        if (!s.won) {
            log.stoppedAt = engine::cat(s.level, "-", s.sub, " lost ", s.tries, " times");
            break;
        }
    }
    log.finished = log.stoppedAt.empty();
    log.cards = seen_;
    log.gameSeconds = hands_.time() - trialSeconds;
    return log;
}

}  // namespace balance
