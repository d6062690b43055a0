// The usage events the game sends, as the events file beside the save holds them: exactly the
// catalogue's names and parameters, the name-only service first.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/analytics.h"
#include "engine/ui/ui.h"
#include "game_test_support.h"

using namespace gametest;
using nlohmann::json;

namespace {

// Reads the game's usage events back from the file they are written to and compares them with what
// an action should have sent. Tests start a game, trigger an action through the fixture, then
// parse the file line by line, one JSON object to a line. events() reduces a line to three values
// and leaves out time and session, which differ between runs and have a test of their own.
class analyticsEvents : public gameFixture {
public:
    // Every event in the file: service, name and parameters.
    std::vector<json> events() {
        std::vector<json> all;
        // A file that does not exist yet gives an empty list, while a malformed line makes the
        // parser throw and fails the test.
        std::ifstream file(folder.path / "analytics.jsonl");
        for (std::string line; std::getline(file, line);) {
            json e = json::parse(line);
            all.push_back({e["service"], e["name"], e["parameters"]});
        }
        return all;
    }
};

TEST_F(analyticsEvents, TheFileHoldsTheCataloguesNamesAndParameters) {
    struct eventCase {
        const char* occasion;
        int level, subLevel;
        std::function<void(analyticsEvents&)> act;
        std::vector<json> sent;
    };
    // An event without parameters must carry an empty object; a null would not compare equal.
    const json none = json::object();
    const eventCase table[] = {
        {"a start", 2, 3, [](analyticsEvents& t) { t.call("startCurrGame"); },
         {{"nameOnly", "ANDROID_Start_Level_2", none},
          {"parameters", "ANDROID_Start_Level_2", {{"Sub Level", 3}}}}},
        {"a restart", 2, 1, [](analyticsEvents& t) { t.call("restartLevel"); },
         {{"nameOnly", "ANDROID_Start_Level_2", none},
          {"parameters", "ANDROID_Start_Level_2", {{"Sub Level", 1}}}}},
        {"a loss", 4, 1, [](analyticsEvents& t) { t.ui().showBattleResultMenu(false); },
         {{"nameOnly", "ANDROID_Level_Failed_4_1", none},
          {"parameters", "ANDROID_Level_Failed", {{"Level", 4}, {"Sub Level", 1}}}}},
        {"a more-apps press", 1, 1,
         [](analyticsEvents& t) {
             t.call("openSettingMenu");
             t.scene().find("canvasGrp/settingMenuObj/panel/moreAppBtn")->getComponent<engine::Button>()->onClick();
         },
         {{"nameOnly", "ANDROID_More_App_Click", none}, {"parameters", "ANDROID_More_App_click", none}}},
    };
    for (const eventCase& c : table) {
        SCOPED_TRACE(c.occasion);
        start();
        // Counted after start(), so events from earlier cases or from the start itself are left
        // out.
        size_t before = events().size();
        // Set in the live save before the action, which builds its names from it: level 4, sub
        // level 1 gives "ANDROID_Level_Failed_4_1".
        saved().gameLevel = c.level;
        saved().gameSubLevel = c.subLevel;
        c.act(*this);
        std::vector<json> all = events();
        // Compares the whole tail, so an extra, missing or reordered event fails as well as a
        // wrong name.
        EXPECT_EQ(std::vector<json>(all.begin() + long(before), all.end()), c.sent);
    }
}

TEST_F(analyticsEvents, TheParameterServiceStartsOnceItsCheckHasPassed) {
    start();
    frames(3);
    EXPECT_TRUE(scene().system<engine::Analytics>().appInitialized());
}

TEST_F(analyticsEvents, EveryLineCarriesItsTimeAndTheRunsSession) {
    start();
    call("startCurrGame");
    std::ifstream file(folder.path / "analytics.jsonl");
    std::string session;
    int lines = 0;
    for (std::string line; std::getline(file, line); ++lines) {
        json e = json::parse(line);
        EXPECT_TRUE(e["time"].is_string());
        // The first line sets the session that the following ones must repeat.
        if (session.empty()) session = e["session"];
        EXPECT_EQ(e["session"], session);
    }
    // One action gives one line for each of the two services.
    EXPECT_EQ(lines, 2);
}

}  // namespace
