/*
 * Sells the leader's upgrades straight out of the save record and draws a card for each. Price and
 * cap are worked out from the current level and the offers whenever they are needed, so no copy of
 * them can go stale. A purchase changes coins and level in the record, then redraws every card,
 * since fewer coins can make the other cards unpayable too. The effect text compares two sets of
 * stats from heroStatsFor, the same formula with one level raised.
 */
#include "game/ui/upgradeShop.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/actors/heroController.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/sounds/sounds.h"
#include "game/ui/UIController.h"
#include "game/ui/uiPaths.h"

namespace game {
namespace {

using namespace uiPaths;

const engine::Color kWhitePrice{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kRedPrice{1.0f, 0.25f, 0.2f, 1.0f};

std::string oneDecimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(value));
    return text;
}

// The array is indexed by the kind's number, so its order must follow the values of upgradeKind
// and agree with levelOf, which buy uses to write the level.
int levelIn(const gameSaveStatus& d, upgradeKind kind) {
    const int levels[kUpgradeKinds] = {d.bloodLevel, d.spearNumLevel, d.spearPowerLevel,
                                       d.runSpeedLevel};
    return levels[int(kind)];
}

// The leader's stats with one upgrade a level higher.
heroStats statsAt(const gameSaveStatus& d, upgradeKind raised) {
    // Works on a copy of the levels, so previewing an upgrade leaves the record untouched.
    int levels[kUpgradeKinds] = {d.bloodLevel, d.spearNumLevel, d.spearPowerLevel, d.runSpeedLevel};
    int& level = levels[int(raised)];
    // At INT_MAX the level stays put, as adding one would overflow.
    if (level < INT_MAX) ++level;
    return heroStatsFor(*idleHeroGameManager::Instance, levels[0], levels[1], levels[2], levels[3]);
}

}  // namespace

std::string upgradeShop::cardPath(upgradeKind kind) { return engine::cat("panel/upgrade", int(kind)); }

int& upgradeShop::levelOf(gameSaveStatus& data, upgradeKind kind) {
    switch (kind) {
        case upgradeKind::blood: return data.bloodLevel;
        case upgradeKind::spearNum: return data.spearNumLevel;
        case upgradeKind::spearPower: return data.spearPowerLevel;
        case upgradeKind::runSpeed: return data.runSpeedLevel;
    }
    return data.bloodLevel;
}

// A level equal to maxLevel is already capped: with a maxLevel of 10 the last step sold is from 9
// to 10.
bool upgradeShop::isCapped(upgradeKind kind, int level) const {
    return level >= offers[size_t(kind)].maxLevel;
}

int upgradeShop::priceOf(upgradeKind kind, int level) const {
    if (isCapped(kind, level)) return 0;
    const upgradeOffer& offer = offers[size_t(kind)];
    // Level 1 pays the base price and each further level multiplies it by the growth: base 100 and
    // growth 1.5 at level 3 give 100 * 1.5 * 1.5 = 225.
    double price = double(offer.basePrice) * std::pow(double(offer.priceGrowth), double(level - 1));
    // Compared as a double before the conversion, because a price beyond INT_MAX would not fit the
    // int.
    return price >= double(INT_MAX) ? INT_MAX : int(std::lround(price));
}

// Needs a live manager with a save record; refresh checks both before it draws the cards.
std::string upgradeShop::nextEffect(upgradeKind kind) const {
    const idleHeroGameManager& m = *idleHeroGameManager::Instance;
    const gameSaveStatus& d = m.gameStutasData->gameData;
    heroStats now = heroStatsFor(m, d.bloodLevel, d.spearNumLevel, d.spearPowerLevel, d.runSpeedLevel);
    heroStats next = statsAt(d, kind);
    // Life is cut to a whole number and power and speed show one decimal, so a very small gain can
    // read the same on both sides.
    switch (kind) {
        case upgradeKind::blood:
            return engine::cat(int(now.MaxLife), " \u2192 ", int(next.MaxLife), " life");
        case upgradeKind::spearNum:
            return engine::cat(now.MaxSpearNum, " \u2192 ", next.MaxSpearNum, " spears");
        case upgradeKind::spearPower:
            return engine::cat(oneDecimal(now.maxPower), " \u2192 ", oneDecimal(next.maxPower), " m/s");
        case upgradeKind::runSpeed:
            return engine::cat(oneDecimal(now.runSpeed), " \u2192 ", oneDecimal(next.runSpeed), " m/s");
    }
    return "";
}

void upgradeShop::onEnable() { refresh(); }

bool upgradeShop::buy(upgradeKind kind) {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!m || !m->gameStutasData) return false;
    gameSaveStatus& data = m->gameStutasData->gameData;
    // A reference into the record, so raising it below is what stores the purchase.
    int& level = levelOf(data, kind);
    int price = priceOf(kind, level);
    // The cap needs its own test, because a capped upgrade has price 0 and the coin test alone
    // would let it through. Coins equal to the price are enough, which leaves 0.
    if (isCapped(kind, level) || data.gameMoney < price) return false;
    data.gameMoney -= price;
    ++level;
    playSound(scene(), sound::buy);
    // Redrawn only after both coins and level have changed, so the cards show the next price
    // against what is left.
    refresh();
    if (m->uiController) m->uiController->refreshGameStatusUI();
    return true;
}

void upgradeShop::refresh() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!m || !m->gameStutasData) return;
    for (int kind = 0; kind < kUpgradeKinds; ++kind) drawCard(upgradeKind(kind), m->gameStutasData->gameData);
}

void upgradeShop::drawCard(upgradeKind kind, const gameSaveStatus& data) {
    std::string card = cardPath(kind);
    int level = levelIn(data, kind);
    bool capped = isCapped(kind, level);
    int price = priceOf(kind, level);
    // False for a capped card as well, so its button is disabled; the colours below test capped
    // separately to keep it from looking too dear.
    bool payable = !capped && data.gameMoney >= price;
    setText(&gameObject(), (card + "/level/txt").c_str(), engine::cat("Lv ", level));
    // At the cap there is no next level to preview, so nextEffect is not asked.
    setText(&gameObject(), (card + "/effect/txt").c_str(), capped ? "Top level" : nextEffect(kind));
    setText(&gameObject(), (card + "/buyButton/price").c_str(),
            capped ? "MAX" : std::to_string(price));
    if (auto* back = componentBelow<engine::Image>(&gameObject(), card.c_str()))
        back->color = payable || capped ? payableColor : unpayableColor;
    if (auto* label = componentBelow<engine::Label>(&gameObject(), (card + "/buyButton/price").c_str()))
        label->color = payable || capped ? kWhitePrice : kRedPrice;
    if (auto* button = componentBelow<engine::Button>(&gameObject(), (card + "/buyButton").c_str()))
        button->interactable = payable;
}

}  // namespace game
