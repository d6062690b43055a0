/*
 * Two mirrored functions turn a campaign log into JSON and back. The keys are spelled out on both
 * sides, so a field added to one must be added to the other. The reader fetches through at(),
 * which throws on a missing key, so a log that lacks a field is refused instead of being filled
 * with defaults.
 */
#include "tools/balance/campaignJson.h"

namespace balance {

using nlohmann::json;

json toJson(const campaignLog& log) {
    json subs = json::array();
    for (const subLevelLog& s : log.subLevels) {
        // Starts as an object so that a sub-level without trials is written as {} and not as null.
        json trials = json::object();
        // Each style holds a two-number array, so a tally of 3 and 10 becomes [3, 10].
        for (const auto& [style, tally] : s.trials) trials[style] = {tally.first, tally.second};
        subs.push_back({{"level", s.level},           {"sub", s.sub},
                        {"tries", s.tries},           {"won", s.won},
                        {"battleSeconds", s.battleSeconds}, {"coinsEarned", s.coinsEarned},
                        {"coinsSpent", s.coinsSpent}, {"coinsAfter", s.coinsAfter},
                        {"boardAtk", s.boardAtk}, {"leaderLevels", s.leaderLevels},     {"hunterRowsTop", s.hunterRowsTop},
                        {"gameSeconds", s.gameSeconds}, {"perfectShare", s.perfectShare},
                        {"trials", trials}, {"revives", s.revives}});
    }
    // The cards go out as a bare array, so their order here is the format; campaignFromJson reads
    // them by index.
    return {{"seed", log.seed},         {"finished", log.finished},
            {"stoppedAt", log.stoppedAt}, {"gameSeconds", log.gameSeconds},
            {"subLevels", subs},
            {"cards", {log.cards.interstitials, log.cards.dailyRewards, log.cards.awayCards}}};
}

campaignLog campaignFromJson(const json& in) {
    campaignLog log;
    log.seed = in.at("seed").get<uint32_t>();
    log.finished = in.at("finished").get<bool>();
    log.stoppedAt = in.at("stoppedAt").get<std::string>();
    log.gameSeconds = in.at("gameSeconds").get<double>();
    const json& cards = in.at("cards");
    log.cards = {cards.at(0).get<int>(), cards.at(1).get<int>(), cards.at(2).get<int>()};
    for (const json& j : in.at("subLevels")) {
        subLevelLog s;
        s.level = j.at("level");
        s.sub = j.at("sub");
        s.tries = j.at("tries");
        s.won = j.at("won");
        s.battleSeconds = j.at("battleSeconds");
        s.coinsEarned = j.at("coinsEarned");
        s.coinsSpent = j.at("coinsSpent");
        s.coinsAfter = j.at("coinsAfter");
        s.boardAtk = j.at("boardAtk");
        s.leaderLevels = j.at("leaderLevels");
        s.hunterRowsTop = j.at("hunterRowsTop");
        s.gameSeconds = j.at("gameSeconds");
        s.perfectShare = j.at("perfectShare");
        s.revives = j.at("revives");
        // Wins and fights come back by position, in the order toJson wrote the pair.
        for (const auto& [style, tally] : j.at("trials").items())
            s.trials[style] = {tally.at(0).get<int>(), tally.at(1).get<int>()};
        log.subLevels.push_back(s);
    }
    return log;
}

}  // namespace balance
