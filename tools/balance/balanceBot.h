#pragma once
// A bot that plays the headless game like a person: between battles it merges by drag and
// buys hunters and areas while the coins last; in battle it taps the meter in its style and
// presses FURY when the gauge is full; a lost battle is tried again from the menu.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tools/balance/botHands.h"

namespace balance {

// How the bot taps the meter.
enum class tapStyle {
    aim,      // waits for the marker to reach red, with a person's timing error
    instant,  // the moment the reload ends
    random,   // at a random moment, not looking at the meter
};

struct playStyle {
    std::string name;
    tapStyle taps = tapStyle::aim;
    bool fury = true;    // presses FURY when the gauge is full
    bool leader = true;  // throws the leader's spears, aimed at heads and fully charged
};

// The styles the report compares; the first is the one that plays the game through.
const std::vector<playStyle>& playStyles();

struct battleOutcome {
    bool won = false;
    float seconds = 0.0f;  // from the fight's start to the result screen
    int taps = 0, perfect = 0, good = 0, miss = 0;
    int furies = 0;
    int leaderThrows = 0;
    int revives = 0;  // by a watched video
};

// What came up in front of the game on the way: the cards a person meets.
struct cardsSeen {
    int interstitials = 0;
    int dailyRewards = 0;  // claimed
    int awayCards = 0;     // collected
};

// One sub-level as the campaign met it.
struct subLevelLog {
    int level = 0, sub = 0;
    int tries = 0;  // battles until the win (or until the bot gave up)
    bool won = false;
    float battleSeconds = 0.0f;  // of the won battle
    int coinsEarned = 0;         // the win's reward
    int coinsSpent = 0;          // in the menu before this sub-level's battles
    int coinsAfter = 0;          // coins left when the sub-level was won
    float boardAtk = 0.0f;       // the board's attack per volley at the first fight
    int leaderLevels = 0;        // upgrade levels the leader has
    int hunterRowsTop = 0;       // highest hunter level on the board
    double gameSeconds = 0.0;    // game time played when it was won
    float perfectShare = 0.0f;   // of the won battle's taps
    std::map<std::string, std::pair<int, int>> trials;  // style -> wins, fights
    int revives = 0;  // in the campaign's own battles of this sub-level
};

struct campaignLog {
    uint32_t seed = 0;
    std::vector<subLevelLog> subLevels;
    bool finished = false;  // every asked level won
    std::string stoppedAt;  // why it stopped early, if it did
    double gameSeconds = 0.0;
    cardsSeen cards;
};

struct botSettings {
    int levels = 30;     // levels to play through
    int trials = 2;      // fights per style on each sub-level's board
    int maxTries = 30;   // a sub-level lost this often is a wall
    float timingError = 0.07f;  // seconds, standard deviation of the aiming tap
};

class balanceBot {
public:
    balanceBot(game::gameSession& session, uint32_t seed, botSettings settings);

    // From the fresh save through the asked levels.
    campaignLog playCampaign();
    // One battle of the current sub-level from the menu; back in the menu afterwards, the
    // reward collected when `collect` is set (which moves on to the next sub-level).
    battleOutcome fight(const playStyle& style, bool collect);
    // Merges and buys while anything is affordable; the coins spent.
    int spend();

private:
    void mergeAll();
    bool buyHunter();
    bool buyArea();
    bool buyUpgrade();
    bool mergeOnce();
    void closePopups();
    void waitOutAd(bool video = false);
    void leaveResult(const char* button);
    bool reviveByVideo(battleOutcome& out);
    void tapMeter(battleOutcome& out);
    // The leader's throw cycle: aim at the animal nearest the barrier, charge fully, let go.
    struct leaderHand {
        bool charging = false;
        double chargeStart = 0.0, nextThrow = 0.0;
        engine::Vec2 error{0.0f};  // pixels this throw's aim is off
    };
    bool leaderTarget(double battleSeconds, engine::Vec2& aim);
    void steerLeader(leaderHand& hand, double battleSeconds, battleOutcome& out);
    void playBattle(const playStyle& style, battleOutcome& out);
    float boardAtk() const;
    int topHunterLevel() const;

    botHands hands_;
    std::mt19937 random_;
    botSettings settings_;
    cardsSeen seen_;
};

}  // namespace balance
