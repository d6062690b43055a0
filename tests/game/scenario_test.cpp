// Scenario scripts played through the scripted driver, in process. A script line
//   #= PATH VALUE
// checks the last object the driver printed: PATH is a dotted path into it
// (counts.currMonsterList), VALUE a JSON value. Any other output with an error fails the run.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/driver/driver.h"
#include "game_test_support.h"
#include "tests/support/driver_answers.h"

using namespace gametest;
using nlohmann::json;

namespace {

// Plays script files line by line through a driver bound to a live game session and turns what the
// driver prints into test failures. playScripts makes one temporary folder and hands it to
// playScriptsIn, which builds a new gameSession on that folder for each script, so a later script
// finds what an earlier one saved. scriptRunner keeps the last JSON object printed for the "#="
// lines to look into, so an expectation has to follow the command whose answer it checks. The
// driverHooks tests use no script and call the state and set functions directly.
struct scriptRunner {
    game::gameSession& session;
    std::string script;
    json last = json::object();
    int lineNumber = 0;

    // Takes the text after "#=": " gameData.gameMoney 55" splits into the path
    // "gameData.gameMoney" and the value text " 55", whose leading blank the JSON parser skips.
    // The ASSERT macros return from this method alone, so after a failed expectation run goes on
    // with the next line.
    void check(const std::string& expectation) {
        std::istringstream in(expectation);
        std::string path;
        in >> path;
        std::string expectedText;
        std::getline(in, expectedText);
        // With exceptions off, a malformed or absent value comes back as a discarded one, so the
        // failure can name the script and line.
        json expected = json::parse(expectedText, nullptr, false);
        ASSERT_FALSE(expected.is_discarded()) << where() << "bad expected value: " << expectedText;
        const json* at = &last;
        std::istringstream parts(path);
        for (std::string key; std::getline(parts, key, '.');) {
            // Must hold before the step below, because the const operator[] may not be used with a
            // key that is absent. A path steps through objects only; a list can be compared whole
            // but not entered by index.
            ASSERT_TRUE(at->is_object() && at->contains(key))
                << where() << path << " not in " << last.dump();
            at = &(*at)[key];
        }
        EXPECT_EQ(*at, expected) << where() << path;
    }
    std::string where() const { return script + ":" + std::to_string(lineNumber) + ": "; }

    // Every driver error must be expected by a "#= error ..." line right after it.
    void run(std::istream& lines) {
        // Declared before the driver that prints into it, so it is destroyed after the driver.
        std::ostringstream out;
        engine::Driver driver(
            session.scene(), [&] { session.tickFrame(); }, session.driverHooks(), support::answersTo(out));
        // Text of the latest error that no "#= error" line has accounted for yet; empty when none
        // is pending.
        std::string unexpected;
        for (std::string line; std::getline(lines, line);) {
            ++lineNumber;
            if (line.rfind("#=", 0) == 0) {
                // Cleared before check runs, so a wrong expected text gives one failure and not a
                // second one for the same error. Other "#=" lines leave the error pending.
                if (line.rfind("#= error", 0) == 0) unexpected.clear();
                check(line.substr(2));
                continue;
            }
            // Looks at the error left by the previous command before this one runs. The stored
            // text already carries that command's own line number, taken when the error was
            // printed.
            EXPECT_EQ(unexpected, "") << "unexpected error";
            unexpected.clear();
            // Emptied so that the lines read back below come from this command alone.
            out.str("");
            bool goOn = driver.runLine(line);
            std::istringstream printed(out.str());
            for (std::string output; std::getline(printed, output);) {
                // When a command prints several objects the last one stays; when it prints
                // nothing, the object of an earlier command stays and later expectations still see
                // it. Output that is not JSON throws here and so fails the test.
                last = json::parse(output);
                if (last.contains("error")) unexpected = where() + output;
            }
            if (!goOn) break;
        }
        // Catches an error from the final command, which has no later command to trigger the check
        // inside the loop.
        EXPECT_EQ(unexpected, "") << "unexpected error";
    }
};

// The caller owns the folder, so it can still read the files the game left there after the
// sessions have ended.
void playScriptsIn(const tempFolder& folder, const std::vector<std::string>& scripts,
                   const game::sceneData& data = defaultData()) {
    for (const std::string& name : scripts) {
        SCOPED_TRACE(name);
        std::ifstream file(std::string(SPEARWOOD_SCRIPT_DIR) + "/" + name);
        ASSERT_TRUE(file) << "missing script " << name;
        // Lives for one pass of the loop: the session is destroyed before the next script opens
        // the same folder, which makes the next script a restart of the game.
        game::gameSession session(data, folder.path, 1);
        scriptRunner runner{session, name};
        runner.run(file);
    }
}

void playScripts(const std::vector<std::string>& scripts, const game::sceneData& data = defaultData()) {
    tempFolder folder;
    playScriptsIn(folder, scripts, data);
}

}  // namespace

TEST(scenario, AFirstGameThroughTheLoop) {
    playScripts({"game_loop.script"});
}

TEST(scenario, ASecondRunLoadsWhatThePauseSaved) {
    playScripts({"save_first_run.script", "save_second_run.script"});
}

TEST(scenario, TheLoopThroughTheInterfacesButtons) {
    playScripts({"menus_by_press.script"});
}

TEST(scenario, HuntersBoughtClaimedAndMergedByDrag) {
    playScripts({"merge_by_drag.script"});
}

TEST(scenario, ABoughtUpgradeRaisesTheLeadersLifeAtTheNextBattleAndSurvivesARestart) {
    playScripts({"upgrade_first_run.script", "upgrade_second_run.script"});
}

TEST(scenario, TheLeaderKillsABoarWithAnAimedChargedThrow) {
    playScripts({"leader_kill.script"});
}

TEST(scenario, InFuryTheMarkerOnAHeadThrowsOnItsOwn) {
    playScripts({"leader_fury.script"});
}

TEST(scenario, KeysAndThePauseCard) {
    playScripts({"pause_by_keys.script"});
}

TEST(scenario, BadLinesAreAnsweredAndTheRunGoesOn) {
    playScripts({"bad_lines.script"});
}

TEST(scenario, AnInterstitialOnlyPastTheSpacing) {
    playScripts({"ads_spacing.script"});
}

TEST(scenario, FreeCoinsForAWatchedVideoOnly) {
    playScripts({"free_coins_video.script"});
}

TEST(scenario, ASkippedVideoDoesNotRevive) {
    playScripts({"revive_skipped_video.script"});
}

TEST(scenario, ALevelTwoLossLeavesItsEventsBesideTheSave) {
    // Made here and not by playScripts, which would delete its folder before the event file could
    // be read.
    tempFolder folder;
    playScriptsIn(folder, {"analytics_level2_loss.script"});
    std::ifstream file(folder.path / "analytics.jsonl");
    std::vector<json> events;
    for (std::string line; std::getline(file, line);) {
        json e = json::parse(line);
        // Keeps three fields of each event as a JSON list, so whatever else a line holds does not
        // affect the comparison.
        events.push_back({e["service"], e["name"], e["parameters"]});
    }
    const json none = json::object();
    // Comparing whole lists also fixes the order and rules out extra events. Each happening
    // appears twice: by name alone, with the numbers in the name for the loss ("_2_1"), and again
    // with the numbers as parameters.
    EXPECT_EQ(events, (std::vector<json>{
                          {"nameOnly", "ANDROID_Start_Level_2", none},
                          {"parameters", "ANDROID_Start_Level_2", {{"Sub Level", 1}}},
                          {"nameOnly", "ANDROID_Level_Failed_2_1", none},
                          {"parameters", "ANDROID_Level_Failed", {{"Level", 2}, {"Sub Level", 1}}},
                      }));
}

TEST(driverHooks, StateShowsEverySaveAndManagerField) {
    tempFolder folder;
    game::gameSession session(defaultData(), folder.path, 1);
    json state = game::gameState();
    // Walks the class's own field list, so a field added there but not shown in the state fails
    // without a change to this test.
    for (const auto& f : game::gameSaveStatus::fields())
        EXPECT_TRUE(state["gameData"].contains(f.name)) << f.name;
    EXPECT_TRUE(state["gameData"]["heroAreaList"].is_array());
    for (const auto& f : game::idleHeroGameManager::fields())
        EXPECT_TRUE(state["manager"].contains(f.name)) << f.name;
    for (const char* count : {"currMonsterList", "currHeroList", "spearList", "timers"})
        EXPECT_TRUE(state["counts"].contains(count)) << count;
    EXPECT_EQ(state["shown"], json::array({"mainMunGrp"}));
}

TEST(driverHooks, SetChecksNamesAndValues) {
    tempFolder folder;
    game::gameSession session(defaultData(), folder.path, 1);
    struct setCase {
        const char* object;
        const char* field;
        const char* value;
        const char* error;  // empty when it works
    };
    // The first five rows are accepted, the others refused with exactly this text. 3000000000 is
    // refused because a 32-bit signed number ends at 2147483647, and a switch takes true or false
    // but not 1.
    const setCase table[] = {
        {"gameData", "gameMoney", "55", ""},
        {"gameData", "isMusicOn", "false", ""},
        {"gameData", "currGameOffTime", "-1", ""},
        {"manager", "basePower", "12.5", ""},
        {"manager", "isGameStarted", "true", ""},
        {"gameData", "gameLevel", "1.5",
         "set: gameData.gameLevel needs a whole number in 32-bit range, got '1.5'"},
        {"gameData", "gameMoney", "3000000000",
         "set: gameData.gameMoney needs a whole number in 32-bit range, got '3000000000'"},
        {"gameData", "isSoundOn", "1", "set: gameData.isSoundOn needs true or false, got '1'"},
        {"manager", "basePower", "fast",
         "set: manager.basePower needs a number or true/false, got 'fast'"},
        {"manager", "maxMergeAreaNum", "20",
         "set: manager.maxMergeAreaNum is fixed and cannot be set"},
        {"gameData", "heroAreaList", "1",
         "set: gameData has no number, bool or string field 'heroAreaList'"},
        {"camera", "x", "1", "set: unknown object 'camera' (gameData, manager)"},
    };
    for (const setCase& c : table) {
        auto failed = game::setGameField(c.object, c.field, c.value);
        EXPECT_EQ(failed.value_or(""), c.error) << c.object << "." << c.field;
    }
    // Refused values must leave no trace: gameMoney is still 55 after the 3000000000 row,
    // basePower still 12.5 after "fast", and maxMergeAreaNum 15 and not 20.
    json state = game::gameState();
    EXPECT_EQ(state["gameData"]["gameMoney"], 55);
    EXPECT_EQ(state["gameData"]["isMusicOn"], false);
    EXPECT_EQ(state["manager"]["basePower"], 12.5);
    EXPECT_EQ(state["manager"]["maxMergeAreaNum"], 15);
}

TEST(scenario, LevelOneWonWithTapsAlone) {
    playScripts({"win_by_taps.script"});
}

TEST(scenario, LevelFiveWonPaysTheSlotsRewardOnce) {
    game::sceneData data = defaultData();
    // Indices count from zero, so this is sub-level 1 of level 5. Its wave is cut to one ordinary
    // boar in a local copy of the data; the shared defaults stay as they are.
    auto& wave = data.levelConfigs[4].subLevelConfigs[0];
    wave.enemyConfigs = {{game::ENEMY_TYPE::BOAR, 2.0f, false}};
    wave.bossEnemyConfigs.clear();
    data.levelConfigs[4].healthScale = 1.0f;  // a boar as its kind has it
    wave.chaseEnemyConfigs.clear();
    playScripts({"result_level5_win.script"}, data);
}

TEST(scenario, ALossMarksOnlyTheSubLevelsBeforeIt) {
    playScripts({"result_level3_loss.script"});
}

TEST(scenario, SettingsTurnedOffSurviveAPauseAndARestart) {
    playScripts({"settings_first_run.script", "settings_second_run.script"});
}

TEST(scenario, ABattleLeftAloneIsLostAtTheWall) {
    playScripts({"lost_at_wall.script"});
}
