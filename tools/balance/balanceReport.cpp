/*
 * Turns the bot's campaign logs into a Markdown report with four SVG charts, and into a list of
 * broken balance limits. write drives the output: markdown builds the text from keyNumbers and
 * levelTable, then writePlots draws the charts the text links to. failedChecks stands apart and
 * returns messages instead of writing anything. Both paths pool trial battles through the same
 * tallies of wins and fights, so a table cell, a chart point and a check agree on a win rate. The
 * report's methods are const and recompute from the stored logs on each call, so they can run in
 * any order.
 */
#include "tools/balance/balanceReport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "tools/balance/svgChart.h"

namespace balance {
namespace {

// waveHealth applies this factor, while the prose in markdown says "bosses doubled" in fixed
// words, so a new value needs new text there too.
constexpr float kBossHealth = 2.0f;  // the boss treatment doubles an animal's health

// The pair is wins, then fights. Without fights it gives a dash, which keeps "never tried" apart
// from "0 %" and avoids dividing by zero; 1 win in 3 fights gives "33 %".
std::string percent(std::pair<int, int> tally) {
    if (tally.second == 0) return "–";
    return engine::cat(std::lround(100.0 * tally.first / tally.second), " %");
}

// Gives a share from 0 to 1 for comparing and plotting. No fights count as 0.0 here, so a caller
// that must tell "no data" from "lost everything" has to look at the second number itself, as
// writePlots does.
double rate(std::pair<int, int> tally) {
    return tally.second ? double(tally.first) / tally.second : 0.0;
}

// The local stream keeps the fixed format and precision away from the stream the caller is
// building; fixed(3.14159, 2) gives "3.14".
std::string fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

// Takes a copy because sorting reorders it. With an even count it returns the upper of the two
// middle values, not their mean: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Sub-levels won in a row with no coin spent before them: how long purchases wait.
int longestDrought(const campaignLog& log) {
    int run = 0, longest = 0;
    for (const subLevelLog& s : log.subLevels) {
        // A purchase resets the run to 0, and the sub-level it came before is not counted.
        // Spending 0, 0, 50, 0 gives runs of 1, 2, 0, 1, so the longest is 2.
        run = s.coinsSpent > 0 ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

}  // namespace

balanceReport::balanceReport(std::vector<campaignLog> logs, const game::sceneData& data,
                             reportSettings settings)
    : logs_(std::move(logs)), data_(data), settings_(std::move(settings)) {}

// Level and sub count from 1, the vectors from 0. Numbers outside the configured range give 0,
// which lets callers loop over a fixed five sub-levels without checking that each exists.
float balanceReport::waveHealth(int level, int sub) const {
    if (level < 1 || size_t(level) > data_.levelConfigs.size()) return 0.0f;
    const auto& subs = data_.levelConfigs[size_t(level - 1)].subLevelConfigs;
    if (sub < 1 || size_t(sub) > subs.size()) return 0.0f;
    float total = 0.0f;
    const auto& wave = subs[size_t(sub - 1)];
    float scale = data_.levelConfigs[size_t(level - 1)].healthScale;
    // The isBoss flag decides the doubling, not the list an entry sits in. With a start health of
    // 50 and a scale of 1.2, an ordinary animal adds 60 and a boss 120. The enemyType must be a
    // valid index into the animals, as it isn't checked here.
    for (const auto* list : {&wave.enemyConfigs, &wave.bossEnemyConfigs})
        for (const auto& e : *list)
            total += data_.animals[size_t(e.enemyType)].startHealth * scale *
                     (e.isBoss ? kBossHealth : 1.0f);
    return total;
}

// Both level bounds are inclusive. Wins and fights are summed before any division, so each fight
// weighs the same: 2 of 2 and 1 of 4 make 3 of 6, which is 50 %, not the mean of the two rates.
std::pair<int, int> balanceReport::styleTally(const std::string& style, int from, int to) const {
    std::pair<int, int> sum{0, 0};
    for (const campaignLog& log : logs_)
        for (const subLevelLog& s : log.subLevels) {
            if (s.level < from || s.level > to) continue;
            // find is used because the logs are const here, and a style without trials on this
            // sub-level simply adds nothing.
            auto found = s.trials.find(style);
            if (found == s.trials.end()) continue;
            sum.first += found->second.first;
            sum.second += found->second.second;
        }
    return sum;
}

std::pair<int, int> balanceReport::openingTally(const std::string& style) const {
    std::pair<int, int> sum{0, 0};
    for (const campaignLog& log : logs_) {
        // Only a log that begins at 1-1 counts, since only there is the board still fresh. The
        // empty test must come first, as the others read element 0.
        if (log.subLevels.empty() || log.subLevels[0].level != 1 || log.subLevels[0].sub != 1)
            continue;
        auto found = log.subLevels[0].trials.find(style);
        if (found == log.subLevels[0].trials.end()) continue;
        sum.first += found->second.first;
        sum.second += found->second.second;
    }
    return sum;
}

// The highest level found in any log, which may be below the number of levels asked for. Without
// records it is 0, so loops from 1 up to it don't run.
int balanceReport::lastLevel() const {
    int last = 0;
    for (const campaignLog& log : logs_)
        for (const subLevelLog& s : log.subLevels) last = std::max(last, s.level);
    return last;
}

// ---- checks -------------------------------------------------------------------------------

std::vector<std::string> balanceReport::failedChecks(const reportLimits& limits) const {
    // Failures are gathered rather than stopping at the first; an empty list means that no limit
    // was broken.
    std::vector<std::string> failed;
    for (const playStyle& style : playStyles()) {
        std::pair<int, int> opening = openingTally(style.name);
        // The comparison is strict, so a rate exactly at the limit passes. A style with no opening
        // fights rates 0.0 and is reported against any limit above zero.
        if (rate(opening) < limits.firstBattleWins)
            failed.push_back(engine::cat("the first battle is won ", percent(opening), " by '",
                                         style.name, "', less than ",
                                         std::lround(limits.firstBattleWins * 100), " %"));
    }
    for (const campaignLog& log : logs_) {
        if (!log.finished)
            failed.push_back(engine::cat("seed ", log.seed, " stopped: ", log.stoppedAt));
        for (const subLevelLog& s : log.subLevels)
            if (s.tries > limits.mostTries)
                failed.push_back(engine::cat("seed ", log.seed, " needed ", s.tries,
                                             " tries for ", s.level, "-", s.sub));
    }
    int last = lastLevel();
    // The style gaps are judged from level 3 on, so they are skipped when no seed got that far.
    if (last >= 3) {
        double aim = rate(styleTally("aim", 3, last));
        // These names are keys into the trials and must match the names in playStyles exactly. An
        // unknown name tallies 0 of 0 and rates 0.0, which makes the gap look as wide as the
        // aiming rate itself.
        for (const char* other : {"instant", "random"}) {
            double theirs = rate(styleTally(other, 3, last));
            // Gaps are differences of shares, shown as points: aiming at 0.80 against 0.65 is a
            // gap of 0.15, which breaks a limit of 0.20.
            if (aim - theirs < limits.skillGap)
                failed.push_back(engine::cat("from level 3 aiming wins ", fixed(aim * 100, 0),
                                             " %, '", other, "' ", fixed(theirs * 100, 0),
                                             " %: the gap is under ",
                                             std::lround(limits.skillGap * 100), " points"));
        }
        double noFury = rate(styleTally("aim, no fury", 3, last));
        if (aim - noFury < limits.furyGap)
            failed.push_back(engine::cat("from level 3 FURY wins ", fixed(aim * 100, 0),
                                         " %, never pressing it ", fixed(noFury * 100, 0),
                                         " %: the gap is under ",
                                         std::lround(limits.furyGap * 100), " points"));
    }
    return failed;
}

// ---- markdown -----------------------------------------------------------------------------

std::string balanceReport::keyNumbers() const {
    // One pass over the logs gathers two kinds of figures. The vectors get one value per seed, so
    // their medians aren't pulled by a single odd seed; the tries are pooled over all sub-levels
    // of all seeds for a mean.
    std::ostringstream o;
    int finished = 0;
    std::vector<double> hours, droughts;
    int mostTries = 0;
    std::string mostAt;
    std::vector<double> revives, interstitials, dailies, aways;
    double triesSum = 0.0;
    int subCount = 0;
    for (const campaignLog& log : logs_) {
        finished += log.finished ? 1 : 0;
        hours.push_back(log.gameSeconds / 3600.0);
        droughts.push_back(longestDrought(log));
        int revived = 0;
        for (const subLevelLog& s : log.subLevels) revived += s.revives;
        revives.push_back(revived);
        interstitials.push_back(log.cards.interstitials);
        dailies.push_back(log.cards.dailyRewards);
        aways.push_back(log.cards.awayCards);
        for (const subLevelLog& s : log.subLevels) {
            triesSum += s.tries;
            ++subCount;
            // The strict comparison keeps the first sub-level that reached the highest count when
            // several tie.
            if (s.tries > mostTries) {
                mostTries = s.tries;
                mostAt = engine::cat(s.level, "-", s.sub, " (seed ", log.seed, ")");
            }
        }
    }
    int last = lastLevel();
    o << "| figure | value |\n|---|---|\n";
    o << "| seeds that won every level up to " << settings_.levels << " | " << finished << " of "
      << logs_.size() << " |\n";
    o << "| game time of a whole campaign (median over seeds) | " << fixed(median(hours), 2)
      << " h |\n";
    o << "| tries per sub-level by the aiming bot: mean, most | "
      << fixed(subCount ? triesSum / subCount : 0.0, 2) << ", " << mostTries << " at " << mostAt
      << " |\n";
    // max_element on an empty vector returns end, which must not be dereferenced, hence the guard
    // for a report without logs.
    o << "| longest run of sub-levels without a purchase (median, worst) | "
      << fixed(median(droughts), 0) << ", "
      << fixed(droughts.empty() ? 0.0 : *std::max_element(droughts.begin(), droughts.end()), 0)
      << " |\n";
    o << "| revives by video in the campaign's own battles (median per seed) | "
      << fixed(median(revives), 0) << " |\n";
    o << "| cards met (median per seed): interstitials, daily rewards claimed, away cards | "
      << fixed(median(interstitials), 0) << ", " << fixed(median(dailies), 0) << ", "
      << fixed(median(aways), 0) << " |\n";
    for (const playStyle& style : playStyles()) {
        std::pair<int, int> opening = openingTally(style.name);
        o << "| first battle (1-1, fresh board) won by '" << style.name << "' | "
          << percent(opening) << " of " << opening.second << " |\n";
    }
    // The last band ends at the highest level met. If that is 12, the bands become 1–2, 3–10 and
    // 11–12, and the fourth is skipped because it would start beyond the end.
    std::vector<std::pair<int, int>> bands = {{1, 2}, {3, 10}, {11, 20}, {21, last}};
    for (auto [from, to] : bands) {
        if (from > last) continue;
        to = std::min(to, last);
        o << "| win rate on levels " << from << "–" << to << ": ";
        std::string sep;
        // The comma operator sets the separator after each name is written, so the first name has
        // none in front. It is cleared below for the rates, which must follow the same style order
        // as the names.
        for (const playStyle& style : playStyles()) o << sep << style.name, sep = " / ";
        o << " | ";
        sep.clear();
        for (const playStyle& style : playStyles())
            o << sep << percent(styleTally(style.name, from, to)), sep = " / ";
        o << " |\n";
    }
    return o.str();
}

std::string balanceReport::levelTable() const {
    std::ostringstream o;
    o << "| level | wave health | board attack | tries mean / most |";
    for (const playStyle& style : playStyles()) o << " " << style.name << " |";
    o << " battle s | coins earned | coins spent | hours played |\n|---|---|---|---|";
    // One divider cell per style, between the four fixed columns on the left and the four on the
    // right. Header, divider and rows must keep the same number of cells, or the Markdown table
    // breaks.
    for (size_t i = 0; i < playStyles().size(); ++i) o << "---|";
    o << "---|---|---|---|\n";
    for (int level = 1; level <= lastLevel(); ++level) {
        double health = 0.0, atk = 0.0, tries = 0.0, seconds = 0.0, earned = 0.0, spent = 0.0;
        double hours = 0.0;
        // n counts sub-level records over all seeds, seedsHere the seeds with at least one record
        // on this level. Three seeds with five sub-levels each give 15 and 3.
        int most = 0, n = 0, seedsHere = 0;
        // The mean over a level's five sub-levels. It comes from the game's data rather than the
        // logs, so it doesn't depend on how the bot fared.
        for (int sub = 1; sub <= 5; ++sub) health += waveHealth(level, sub) / 5.0;
        for (const campaignLog& log : logs_) {
            bool here = false;
            for (const subLevelLog& s : log.subLevels) {
                if (s.level != level) continue;
                here = true;
                atk += s.boardAtk;
                tries += s.tries;
                most = std::max(most, s.tries);
                seconds += s.battleSeconds;
                earned += s.coinsEarned;
                spent += s.coinsSpent;
                // gameSeconds is a running clock, not a duration, so it is read once per seed, at
                // the level's last sub-level; adding up all five readings would count the same
                // time again and again.
                if (s.sub == 5) hours += s.gameSeconds / 3600.0;
                ++n;
            }
            seedsHere += here ? 1 : 0;
        }
        // A level without records gets no row, which also keeps the means below from dividing by
        // zero.
        if (n == 0) continue;
        o << "| " << level << " | " << fixed(health, 0) << " | " << fixed(atk / n, 0) << " | "
          << fixed(tries / n, 2) << " / " << most << " |";
        for (const playStyle& style : playStyles())
            o << " " << percent(styleTally(style.name, level, level)) << " |";
        o << " " << fixed(seconds / n, 1) << " | " << fixed(earned / n, 0) << " | "
          << fixed(spent / n, 0) << " | " << fixed(hours / std::max(seedsHere, 1), 2) << " |\n";
    }
    return o.str();
}

std::string balanceReport::markdown() const {
    std::ostringstream o;
    o << "# Balance report\n\n";
    // This text describes the bot's behaviour in fixed words, apart from the trial count, so a
    // change to how the bot plays or to its styles must be repeated here.
    o << "Made by a bot that plays the headless game from a fresh save like a person: it merges "
         "by drag, buys hunters and areas while the coins last, taps the meter and presses FURY "
         "when the gauge is full, steers the leader's aimed, fully charged throws (at a chaser "
         "coming for it first, keeping spears for the chasers still to come), revives by video "
         "when the loss panel offers it (once a battle), and tries a lost sub-level again from "
         "the menu. It claims the daily reward, collects away coins, closes an interstitial as "
         "soon as it can, and never presses the menu's +50 VIDEO. On every "
         "sub-level, before its own battles, it fights "
      << settings_.trials
      << " trial battles per style on the same board (they pay nothing): 'aim' waits for the "
         "marker to reach red with a person's timing error, 'instant' taps the moment the reload "
         "ends, 'random' taps at a random moment; 'aim, no fury' never presses FURY.\n\n";
    // The blank line and the four spaces make Markdown show the command as a code block.
    o << settings_.seeds << " seeds, levels 1 to " << settings_.levels << ". Command:\n\n    "
      << settings_.command << "\n\n";
    o << "## Key numbers\n\n" << keyNumbers() << "\n";
    // The image names are relative and must match the files writePlots creates beside the report.
    o << "## Plots\n\n![coins](coins.svg)\n\n![strength](strength.svg)\n\n"
         "![win rate](winrate.svg)\n\n![time](time.svg)\n\n";
    o << "## Per level (means over seeds and sub-levels)\n\n"
         "Wave health is the sum of the animals' health, bosses doubled; board attack is the sum "
         "of the board's groups' attack (one Perfect volley deals it times the Perfect "
         "multiplier). Win rates are the trial battles'.\n\n"
      << levelTable();
    return o.str();
}

// ---- plots --------------------------------------------------------------------------------

bool balanceReport::writePlots(const std::string& folder) const {
    int last = lastLevel();
    // Sums per level, keyed in ascending order so that the chart points run from left to right.
    // count is a double because it only serves as a divisor.
    std::map<int, double> earned, spent, atk, health, count;
    for (const campaignLog& log : logs_)
        for (const subLevelLog& s : log.subLevels) {
            earned[s.level] += s.coinsEarned;
            spent[s.level] += s.coinsSpent;
            atk[s.level] += s.boardAtk;
            count[s.level] += 1.0;
        }
    std::vector<std::pair<double, double>> e, sp, a, h;
    for (auto [level, n] : count) {
        // The mean per sub-level times five gives coins per level: 3000 coins over 10 records are
        // 300 each, drawn as 1500.
        e.push_back({level, earned[level] / n * 5.0});
        sp.push_back({level, spent[level] / n * 5.0});
        // The strength chart has a logarithmic axis and zero has no logarithm, so both of its
        // series are held at 1 or more.
        a.push_back({level, std::max(atk[level] / n, 1.0)});
        double wave = 0.0;
        for (int sub = 1; sub <= 5; ++sub) wave += waveHealth(level, sub) / 5.0;
        h.push_back({level, std::max(wave, 1.0)});
    }
    svgChart coins("Coins per level (mean over seeds)", "level", "coins");
    coins.addSeries("earned", e);
    coins.addSeries("spent", sp);
    svgChart strength("Army strength and difficulty", "level", "per sub-level (log)");
    strength.setLogY(true);
    strength.addSeries("board attack", a);
    strength.addSeries("wave health", h);
    svgChart wins("Win rate per style", "level", "share of trial battles won");
    wins.setYRange(0.0, 1.0);
    for (const playStyle& style : playStyles()) {
        std::vector<std::pair<double, double>> points;
        for (int level = 1; level <= last; ++level) {
            auto tally = styleTally(style.name, level, level);
            // A level without trials leaves no point, instead of a false drop to 0.
            if (tally.second) points.push_back({level, rate(tally)});
        }
        wins.addSeries(style.name, points);
    }
    svgChart time("Time played against level reached", "hours of game time", "level");
    for (const campaignLog& log : logs_) {
        // Every curve starts at level 1 with no time played, so a seed without a win still has one
        // point.
        std::vector<std::pair<double, double>> points{{0.0, 1.0}};
        // The sub-level becomes a fraction of the level, so a win at 3-4 is drawn at 3 + 3/5 =
        // 3.6. Sub-levels that weren't won add no point.
        for (const subLevelLog& s : log.subLevels)
            if (s.won) points.push_back({s.gameSeconds / 3600.0, s.level + (s.sub - 1) / 5.0});
        time.addSeries(engine::cat("seed ", log.seed), points);
    }
    namespace fs = std::filesystem;
    // The chain stops at the first chart that fails to write, and the charts after it are then not
    // attempted.
    return coins.write((fs::path(folder) / "coins.svg").string()) &&
           strength.write((fs::path(folder) / "strength.svg").string()) &&
           wins.write((fs::path(folder) / "winrate.svg").string()) &&
           time.write((fs::path(folder) / "time.svg").string());
}

// An existing folder is fine, but create_directories throws when it can't make one, so that
// failure doesn't arrive as false. The plots are written only if the stream is still good after
// the text.
bool balanceReport::write(const std::string& folder) const {
    std::filesystem::create_directories(folder);
    // Binary mode keeps the line ends as plain newlines on Windows too, so the report's bytes
    // don't depend on the platform.
    std::ofstream out(std::filesystem::path(folder) / "report.md", std::ios::binary);
    out << markdown();
    return bool(out) && writePlots(folder);
}

}  // namespace balance
