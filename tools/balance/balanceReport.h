#pragma once
// The balance report: the campaigns of several seeds gathered per sub-level and per level, a
// markdown page with the key numbers and tables, SVG plots, and the checks a short run must
// pass (first battle, no wall, the skill and fury gaps).
#include <string>
#include <vector>

#include "game/core/sceneData.h"
#include "tools/balance/balanceBot.h"

namespace balance {

struct reportSettings {
    int seeds = 0, levels = 0, trials = 0;
    std::string command;  // the command line that made the report
};

// What the checks demand.
struct reportLimits {
    float firstBattleWins = 0.9f;  // every style, pooled over seeds
    int mostTries = 8;             // by the aiming bot on any sub-level
    float skillGap = 0.15f;        // aim over instant and over random, from level 3 on
    float furyGap = 0.08f;         // aim over aim without fury, from level 3 on
};

class balanceReport {
public:
    balanceReport(std::vector<campaignLog> logs, const game::sceneData& data,
                  reportSettings settings);

    // Writes report.md and the plots into `folder`; false when a file cannot be written.
    bool write(const std::string& folder) const;
    // The checks that fail, each a sentence; empty when all hold.
    std::vector<std::string> failedChecks(const reportLimits& limits) const;
    std::string markdown() const;

    // A style's wins and fights on the sub-levels of levels `from` to `to`.
    std::pair<int, int> styleTally(const std::string& style, int from, int to) const;
    // A style's wins and fights on 1-1 with the fresh board.
    std::pair<int, int> openingTally(const std::string& style) const;
    // Total health of a sub-level's animals, bosses counted as the game makes them.
    float waveHealth(int level, int sub) const;

private:
    std::string keyNumbers() const;
    std::string levelTable() const;
    bool writePlots(const std::string& folder) const;
    int lastLevel() const;

    std::vector<campaignLog> logs_;
    const game::sceneData& data_;
    reportSettings settings_;
};

}  // namespace balance
