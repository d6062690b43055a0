// The balance report's checks: each fault a short run must catch, on hand-made campaign logs.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/sceneData.h"
#include "tools/balance/balanceReport.h"
#include "tools/balance/campaignJson.h"

namespace {

using balance::campaignLog;
using balance::subLevelLog;

// A seed that won levels 1 to 4 at the first try; every style fought `fights` trials a
// sub-level and won the share given (aim, aim without fury, instant, random).
campaignLog seedLog(uint32_t seed, float aim, float noFury, float instant, float random) {
    campaignLog log;
    log.seed = seed;
    log.finished = true;
    const int fights = 10;
    // Appends in play order, so the index of a sub-level is (level - 1) * 5 + (sub - 1): 3-3 lands
    // at 2 * 5 + 2 = 12, which is the entry the checks below spoil.
    for (int level = 1; level <= 4; ++level)
        for (int sub = 1; sub <= 5; ++sub) {
            subLevelLog s;
            s.level = level;
            s.sub = sub;
            s.tries = 1;
            s.won = true;
            // Levels 1 and 2 ignore the shares passed in, so the styles differ in levels 3 and 4
            // only.
            bool easy = level < 3;  // every style wins the first levels
            // Each entry holds wins first, then fights. The cast cuts fractions off: a share of
            // 0.85 over 10 fights counts as 8 wins, not 9.
            s.trials["aim"] = {int(fights * (easy ? 1.0f : aim)), fights};
            s.trials["aim, no fury"] = {int(fights * (easy ? 1.0f : noFury)), fights};
            s.trials["instant"] = {int(fights * (easy ? 1.0f : instant)), fights};
            s.trials["random"] = {int(fights * (easy ? 1.0f : random)), fights};
            log.subLevels.push_back(s);
        }
    return log;
}

// Runs the report over the logs and returns the messages of the checks that failed; an empty
// result means every check held.
std::vector<std::string> failures(std::vector<campaignLog> logs) {
    // Static, so the scene data is copied once at the first call and shared by every case after
    // it.
    static const game::sceneData data = *game::embeddedSceneData().data;
    // Counted before the logs are moved into the report, as the moved-from vector has no
    // dependable size afterwards.
    int seeds = int(logs.size());
    balance::balanceReport report(std::move(logs), data, {seeds, 4, 10, "test"});
    return report.failedChecks({});
}

// A substring search, so a case names only the telling part of a message. An empty list never
// matches.
bool mentions(const std::vector<std::string>& found, const std::string& words) {
    for (const std::string& f : found)
        if (f.find(words) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(balanceReport, ChecksCatchEachFault) {
    struct faultCase {
        const char* name;
        // Changes the healthy logs in place, or replaces the whole vector when a style's share has
        // to differ.
        std::function<void(std::vector<campaignLog>&)> spoil;
        const char* message;  // empty: every check holds
    };
    // The first row is the control: unspoiled logs must raise nothing. Later rows each bring in
    // one fault.
    const faultCase table[] = {
        {"a game worth playing", [](auto&) {}, ""},
        {"a seed stuck at a wall",
         [](auto& logs) {
             logs[1].finished = false;
             logs[1].stoppedAt = "3-2 lost 30 times";
         },
         "seed 2 stopped: 3-2 lost 30 times"},
        {"a sub-level won only after many tries",
         [](auto& logs) { logs[0].subLevels[12].tries = 9; }, "needed 9 tries for 3-3"},
        {"a first battle a newcomer loses",
         [](auto& logs) {
             // Spoiled in both seeds, so 'random' has 0 wins in all its fights at 1-1 and the
             // message can say 0 %.
             for (auto& log : logs) log.subLevels[0].trials["random"] = {0, 10};
         },
         "the first battle is won 0 % by 'random'"},
        {"tapping at random as good as aiming",
         [](auto& logs) { logs = {seedLog(1, 0.9f, 0.7f, 0.1f, 0.85f), seedLog(2, 0.9f, 0.7f, 0.1f, 0.85f)}; },
         "'random'"},
        {"FURY that changes nothing",
         [](auto& logs) { logs = {seedLog(1, 0.9f, 0.9f, 0.1f, 0.2f), seedLog(2, 0.9f, 0.9f, 0.1f, 0.2f)}; },
         "never pressing it"},
    };
    for (const faultCase& c : table) {
        SCOPED_TRACE(c.name);
        // Built afresh for each case, so one fault cannot leak into the next. In levels 3 and 4
        // the styles win 9, 7, 1 and 3 of 10 fights.
        std::vector<campaignLog> logs = {seedLog(1, 0.9f, 0.7f, 0.1f, 0.3f),
                                         seedLog(2, 0.9f, 0.7f, 0.1f, 0.3f)};
        c.spoil(logs);
        std::vector<std::string> found = failures(logs);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(found.empty()) << (found.empty() ? "" : found.front());
        } else {
            // Asks only that the expected message is among the failures; one fault may trip other
            // checks too.
            EXPECT_TRUE(mentions(found, c.message)) << found.size() << " failures";
        }
    }
}

// Each seed's campaign crosses from its own process as JSON: nothing the report reads may be
// lost on the way.
TEST(balanceReport, ACampaignLogSurvivesItsJson) {
    // The fields set below are ones seedLog leaves alone, so a value dropped on the way shows up
    // as a mismatch.
    campaignLog log = seedLog(7, 0.9f, 0.5f, 0.1f, 0.2f);
    log.stoppedAt = "4-5 lost 30 times";
    log.gameSeconds = 4321.5;
    log.cards = {12, 1, 2};
    subLevelLog& s = log.subLevels.back();
    s.revives = 3;
    s.coinsEarned = 250;
    s.boardAtk = 1234.5f;
    campaignLog back = balance::campaignFromJson(balance::toJson(log));
    EXPECT_EQ(back.seed, 7u);
    EXPECT_EQ(back.stoppedAt, log.stoppedAt);
    EXPECT_DOUBLE_EQ(back.gameSeconds, log.gameSeconds);
    EXPECT_EQ(back.cards.interstitials, 12);
    EXPECT_EQ(back.cards.dailyRewards, 1);
    EXPECT_EQ(back.cards.awayCards, 2);
    // Fatal on a mismatch, because back() on an empty list below would be undefined.
    ASSERT_EQ(back.subLevels.size(), log.subLevels.size());
    const subLevelLog& t = back.subLevels.back();
    EXPECT_EQ(t.revives, 3);
    EXPECT_EQ(t.coinsEarned, 250);
    EXPECT_FLOAT_EQ(t.boardAtk, 1234.5f);
    // Compares the whole map, so style names with a comma and a space must come through as well as
    // the counts.
    EXPECT_EQ(t.trials, s.trials);
}
