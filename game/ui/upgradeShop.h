#pragma once
// The shop's four upgrades of the leader: life, spears, throw power and run speed. Each card
// shows its level, what the next level gives in numbers and its price, which rises with the
// level up to a cap (prices and caps come with the data). A card the coins cannot pay is
// drawn grey with a red price; a capped one says so. A bought level is kept in the save
// record and the leader takes it at the next battle (its stats are set as a battle starts).
#include <array>
#include <string>

#include "engine/schedule/behaviour.h"
#include "game/core/sceneData.h"

namespace game {

struct gameSaveStatus;

class upgradeShop : public engine::Behaviour {
public:
    // Paths of a card's parts below the shop's group, "panel/upgrade0" to "panel/upgrade3".
    static std::string cardPath(upgradeKind kind);

    void onEnable() override;

    // Price of the step from `level` to the next (saturating), or 0 past the cap.
    int priceOf(upgradeKind kind, int level) const;
    bool isCapped(upgradeKind kind, int level) const;
    // Pays and raises the level when the coins allow and the cap does not stop it.
    bool buy(upgradeKind kind);
    // The cards redrawn from the save record.
    void refresh();
    // "120 → 140 life": the effect of the next level, from the leader's stats.
    std::string nextEffect(upgradeKind kind) const;

    std::array<upgradeOffer, kUpgradeKinds> offers;
    engine::Color payableColor{0.95f, 0.89f, 0.78f, 1.0f};
    engine::Color unpayableColor{0.72f, 0.72f, 0.74f, 1.0f};

private:
    static int& levelOf(gameSaveStatus& data, upgradeKind kind);
    void drawCard(upgradeKind kind, const gameSaveStatus& data);
};

}  // namespace game
