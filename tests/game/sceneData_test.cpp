// Scene data: the built-in content makes a game, and a wrong file is refused by field name.
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "game_test_support.h"

using namespace gametest;
using game::sceneData;
using nlohmann::json;

namespace {

// Loads scene data from the built-in content, from edited JSON text and from files on disk, then
// checks either the game it makes or the reason it is refused. Most refusal cases start from the
// good text that embeddedText reads, spoil one thing and expect no data together with an error
// that names the place. The content tests walk the levels and compare neighbours, with waveHealth
// measuring how hard a wave is. The parser and the file loader both answer with a sceneDataResult,
// whose error is printed when a load that should work does not.
std::string embeddedText() {
    // The default data as JSON again, so tests can break it one field at a time.
    std::ifstream in(SPEARWOOD_DATA_FILE);
    // Stream-buffer iterators copy the bytes unchanged, white space included. If the file cannot
    // be opened the result is an empty string, which makes the json::parse in the calling tests
    // throw.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The wave's health as the game spawns it: the kinds' health times the level's scale.
float waveHealth(const sceneData& d, size_t level, size_t sub) {
    // Both indices count from zero. Animals that chase the leader are not part of the sum.
    const auto& wave = d.levelConfigs[level].subLevelConfigs[sub];
    float total = 0.0f;
    // A boss counts double: a kind with health 10 on a level with scale 1.5 adds 15, or 30 as a
    // boss. The kind is looked up by its enum value, so the animals list has to be in enum order.
    for (const auto* list : {&wave.enemyConfigs, &wave.bossEnemyConfigs})
        for (const auto& e : *list)
            total += d.animals[size_t(e.enemyType)].startHealth * d.levelConfigs[level].healthScale *
                     (e.isBoss ? 2.0f : 1.0f);
    return total;
}

}  // namespace

TEST(sceneDataContent, BuiltInDataMakesAGame) {
    sceneData d = defaultData();
    // An assertion that ends the test, because the checks below index into the levels.
    ASSERT_GE(d.levelConfigs.size(), 12u);
    EXPECT_EQ(d.landscapes.size(), d.levelConfigs.size()) << "every level has its own landscape";
    // Compares neighbours only, so a landscape name may come back later, just not on the very next
    // level.
    for (size_t i = 1; i < d.landscapes.size(); ++i)
        EXPECT_NE(d.landscapes[i].name, d.landscapes[i - 1].name);
    const auto& first = d.levelConfigs[0].subLevelConfigs[0];
    ASSERT_EQ(first.enemyConfigs.size(), 3u);
    for (const auto& e : first.enemyConfigs) EXPECT_EQ(e.enemyType, ENEMY_TYPE::BOAR);
    EXPECT_TRUE(first.bossEnemyConfigs.empty());
    float previousOpening = 0.0f;
    for (size_t l = 0; l < d.levelConfigs.size(); ++l) {
        const auto& subs = d.levelConfigs[l].subLevelConfigs;
        ASSERT_EQ(subs.size(), 5u);
        // One number carries both checks: a boss at the fifth sub-level adds 1, a boss anywhere
        // else adds 100. Two bosses at the end give 2 and pass; one at the end and one at the
        // third sub-level give 101 and fail the second check.
        int bosses = 0;
        for (size_t s = 0; s < 5; ++s)
            for (const auto* list : {&subs[s].enemyConfigs, &subs[s].bossEnemyConfigs})
                for (const auto& e : *list) bosses += e.isBoss ? (s == 4 ? 1 : 100) : 0;
        EXPECT_GE(bosses, 1) << "level " << l + 1 << " ends with a boss";
        EXPECT_LT(bosses, 100) << "bosses come only at the fifth sub-level";
        // Covers the second to the fourth sub-level, each against the one before it. The fifth,
        // where the boss comes, is left out of the comparison.
        for (size_t s = 1; s < 4; ++s)
            EXPECT_GE(waveHealth(d, l, s), waveHealth(d, l, s - 1)) << l + 1 << "-" << s + 1;
        // Only the first waves of levels are compared with each other, so a level may open more
        // easily than the previous one ended. The starting value of 0 lets level 1 pass.
        EXPECT_GE(waveHealth(d, l, 0), previousOpening) << "level " << l + 1;
        previousOpening = waveHealth(d, l, 0);
    }
    ASSERT_EQ(d.heroArmyConfigs.size(), 4u);
    for (const auto& kind : d.heroArmyConfigs) {
        ASSERT_EQ(kind.armyAttribs.size(), 5u);
        // Starts at the second rank, since each rank's attack must be strictly above that of the
        // rank below it.
        for (size_t l = 1; l < 5; ++l)
            EXPECT_GT(kind.armyAttribs[l].Atk, kind.armyAttribs[l - 1].Atk);
    }
}

TEST(sceneDataContent, TuningReachesTheManager) {
    sceneData d = defaultData();
    // Written into this test's own copy, so the 150 has to travel from managerTuning through the
    // session into the manager.
    d.managerTuning["baseCoinNum"] = 150;
    tempFolder folder;
    game::gameSession session(d, folder.path, 1);
    // Taken after the session is built, since the session is what brings the manager to life; the
    // reference is good only while that session lives.
    const auto& m = *game::idleHeroGameManager::Instance;
    EXPECT_FLOAT_EQ(m.basePower, d.managerTuning["basePower"].get<float>());
    EXPECT_EQ(m.furySpearBonusMaxNum, d.managerTuning["furySpearBonusMaxNum"].get<int>());
    EXPECT_EQ(m.baseCoinNum, 150);
    EXPECT_FLOAT_EQ(m.reloadInterval, 1.5f) << "defaults stand where the data is silent";
    EXPECT_EQ(m.PowerMultiNum, d.PowerMultiNum);
    EXPECT_EQ(m.coinBonusRate, d.coinBonusRate);
    EXPECT_EQ(m.monsterPrefabs.size(), size_t(game::kEnemyTypeCount));
    EXPECT_EQ(m.gameScenes.size(), d.landscapes.size());
}

TEST(sceneDataRefusal, NamesTheField) {
    // Because null marks a removal, a row cannot test a field that is present with the value null.
    struct breakage {
        const char* pointer;  // JSON pointer of the value to change, or to remove when null
        json value;
        const char* message;
    };
    // Messages are matched as substrings, so a row may leave out the start or the end of the text.
    // Places count from zero while level numbers count from one, hence armyAttribs[2].level must
    // be 3. Removing a list entry shows up as a list that is too short. Removing chaseAnimals is
    // reported at the first chaser that needs it, because the list itself may be absent.
    const breakage table[] = {
        {"/levelConfigs", nullptr, "data.levelConfigs is missing"},
        {"/manager/basePower", nullptr, "data.manager.basePower is missing"},
        {"/manager/basePower", "fast", "data.manager.basePower must be a number"},
        {"/manager/heroBaseBlood", 1.5, "data.manager.heroBaseBlood must be a whole number"},
        {"/manager/isGameStarted", true, "data.manager.isGameStarted is not scene data"},
        {"/manager/basePowr", 3, "data.manager.basePowr is not a field of the manager"},
        {"/levelConfigs/2/subLevelConfigs/1/enemyConfigs/0/enemyType", "BAOR",
         "data.levelConfigs[2].subLevelConfigs[1].enemyConfigs[0].enemyType is 'BAOR', not one of"},
        {"/levelConfigs/0/subLevelConfigs/0/enemyConfigs/1/spawnTimeDelay", -1,
         "data.levelConfigs[0].subLevelConfigs[0].enemyConfigs[1].spawnTimeDelay must be at least "
         "0"},
        {"/levelConfigs/0/subLevelConfigs/0/enemyConfigs/1/isBoss", "yes",
         "enemyConfigs[1].isBoss must be true or false"},
        {"/levelConfigs/1/subLevelConfigs/4", nullptr,
         "data.levelConfigs[1].subLevelConfigs needs at least 5 entries"},
        {"/levelConfigs/0/subLevelConfigs/0/enemyConfigs", json::array(),
         "data.levelConfigs[0].subLevelConfigs[0] needs at least one animal"},
        {"/levelConfigs/0/subLevelConfigs", json::object(),
         "data.levelConfigs[0].subLevelConfigs must be a list"},
        {"/heroArmyConfigs/1/heroType", "SPEAR", "data.heroArmyConfigs[1].heroType must be BOW"},
        {"/heroArmyConfigs/0/armyAttribs/2/level", 4,
         "data.heroArmyConfigs[0].armyAttribs[2].level must be 3"},
        {"/heroArmyConfigs/3", nullptr, "data.heroArmyConfigs needs at least 4 entries"},
        {"/animals/12", nullptr, "data.animals needs at least 13 entries"},
        {"/animals/1/enemyType", "BOAR", "data.animals[1].enemyType is listed twice"},
        {"/animals/0/speed", 0, "data.animals[0].speed must be at least"},
        {"/PowerMultiNum/2", nullptr, "data.PowerMultiNum needs at least 3 entries"},
        {"/coinBonusRate/0", "10", "data.coinBonusRate[0] must be a whole number"},
        {"/mainMenuCameraPos/1", json::array({0, 1}), "data.mainMenuCameraPos[1] needs at least 3"},
        {"/camera/flightTime", nullptr, "data.camera.flightTime is missing"},
        {"/landscapes/0/sceneType", "JUNGLE", "data.landscapes[0].sceneType is 'JUNGLE'"},
        {"/spawnPoints", json::array({{0, 0, 0}}), "data.spawnPoints needs at least 3"},
        {"/links/privacyPolicy", "file:///etc/passwd",
         "data.links.privacyPolicy must be an http or https address"},
        {"/links/storePage", "javascript:alert(1)",
         "data.links.storePage must be an http or https address"},
        {"/links/appId", nullptr, "data.links.appId is missing"},
        {"/heroArmyConfigs/0/armyAttribs/3/drawFromLevel", 0,
         "data.heroArmyConfigs[0].armyAttribs[3].drawFromLevel must be at least 1"},
        {"/heroArmyConfigs/0/armyAttribs/3/drawFromLevel", 2.5,
         "data.heroArmyConfigs[0].armyAttribs[3].drawFromLevel must be a whole number"},
        {"/levelConfigs/2/healthScale", 0, "data.levelConfigs[2].healthScale must be at least 0.01"},
        {"/levelConfigs/2/healthScale", "big", "data.levelConfigs[2].healthScale must be a number"},
        {"/fury/armyPowerMulti", 0.5, "data.fury.armyPowerMulti must be at least 1"},
        {"/fury", nullptr, "data.fury is missing"},
        {"/analytics/collector", "file:///tmp/events",
         "data.analytics.collector must be empty or an http or https address"},
        {"/analytics/batchSize", 0, "data.analytics.batchSize must be at least 1"},
        {"/ads/scheduler/ListAds/0", 7, "data.ads.scheduler.ListAds[0] must be an ad network from 0 to 3"},
        {"/ads/networkA/sdk/rewarded/fillRate", 1.5, "data.ads.networkA.sdk.rewarded.fillRate must be at most 1"},
        {"/ads/networkB/sdk/placements/0/loadDelay", -1,
         "data.ads.networkB.sdk.placements[0].loadDelay must be at least 0"},
        {"/ads/networkB/gameIdAndroid", nullptr, "data.ads.networkB.gameIdAndroid is missing"},
        {"/levelConfigs/1/subLevelConfigs/1/chaseEnemyConfigs/0/enemyType", "BEAR",
         "data.levelConfigs[1].subLevelConfigs[1].chaseEnemyConfigs[0].enemyType has no entry in "
         "chaseAnimals"},
        {"/chaseAnimals", nullptr,
         "data.levelConfigs[1].subLevelConfigs[1].chaseEnemyConfigs[0].enemyType has no entry"},
        {"/levelConfigs/1/subLevelConfigs/1/chaseEnemyConfigs/0/spawnTimeDelay", -2,
         "chaseEnemyConfigs[0].spawnTimeDelay must be at least 0"},
        {"/levelConfigs/1/subLevelConfigs/1/chaseEnemyConfigs", json::object(),
         "data.levelConfigs[1].subLevelConfigs[1].chaseEnemyConfigs must be a list"},
        {"/chaseAnimals/1/enemyType", "WOLF", "data.chaseAnimals[1].enemyType is listed twice"},
        {"/chaseAnimals/0/monsterType", "ANGRY", "data.chaseAnimals[0].monsterType is 'ANGRY'"},
        {"/chaseAnimals/0/minAtkDistance", 0, "data.chaseAnimals[0].minAtkDistance must be at least"},
        {"/chaseAnimals/0/fleeTime", nullptr, "data.chaseAnimals[0].fleeTime is missing"},
    };
    // Parsed once and copied for each row, so one row's damage does not carry over into the next.
    const json good = json::parse(embeddedText());
    for (const breakage& b : table) {
        SCOPED_TRACE(b.pointer);
        json broken = good;
        json::json_pointer at(b.pointer);
        if (b.value.is_null()) {
            // The parent is needed because a value cannot erase itself. For
            // "/levelConfigs/1/subLevelConfigs/4" it is the subLevelConfigs list and the last
            // token is "4".
            json& parent = broken[at.parent_pointer()];
            // The token is text in both cases: a list wants it as a number, an object as a key.
            // Erasing a list entry moves the later ones down by one.
            if (parent.is_array())
                parent.erase(std::stoul(at.back()));
            else
                parent.erase(at.back());
        } else {
            // Assigning through a pointer creates a member that does not exist yet, which is how
            // the misspelt basePowr gets into the manager section.
            broken[at] = b.value;
        }
        // Goes back to text so that the row passes through the whole parser and not just the
        // checks behind it.
        game::sceneDataResult result = game::parseSceneData(broken.dump());
        EXPECT_FALSE(result.data.has_value());
        EXPECT_NE(result.error.find(b.message), std::string::npos) << result.error;
    }
}

// Level 1 teaches the army alone; from level 2 on some animals of every level go for the leader.
TEST(sceneDataContent, ChasersComeFromTheSecondLevelOn) {
    sceneData d = defaultData();
    for (size_t l = 0; l < d.levelConfigs.size(); ++l) {
        // Summed over the sub-levels of one level, so a level passes with chasers in a single
        // sub-level.
        size_t chasers = 0;
        for (const auto& sub : d.levelConfigs[l].subLevelConfigs)
            chasers += sub.chaseEnemyConfigs.size();
        if (l == 0)
            EXPECT_EQ(chasers, 0u);
        else
            EXPECT_GT(chasers, 0u) << "level " << l + 1;
    }
}

// An animal entry says isBoss only when it is one; files that say false everywhere still load.
TEST(sceneDataContent, AnAnimalIsNoBossUnlessItSaysSo) {
    json data = json::parse(embeddedText());
    // A reference into data, so the edits below are in the text that dump writes. The indices 0 to
    // 2 rely on the first wave having three animals, which BuiltInDataMakesAGame checks.
    json& wave = data["levelConfigs"][0]["subLevelConfigs"][0]["enemyConfigs"];
    wave[0].erase("isBoss");
    wave[1]["isBoss"] = false;
    wave[2]["isBoss"] = true;
    game::sceneDataResult result = game::parseSceneData(data.dump());
    ASSERT_TRUE(result.data.has_value()) << result.error;
    const auto& read = result.data->levelConfigs[0].subLevelConfigs[0].enemyConfigs;
    EXPECT_FALSE(read[0].isBoss);
    EXPECT_FALSE(read[1].isBoss);
    EXPECT_TRUE(read[2].isBoss);
}

// A file from before the chasing animals loads, with none of them.
TEST(sceneDataContent, OlderDataHasNoChasers) {
    // Both the kinds and the lists that use them have to go. With chaseAnimals alone removed, the
    // remaining chasers would get the data refused, as the table above shows.
    json older = json::parse(embeddedText());
    older.erase("chaseAnimals");
    for (json& level : older["levelConfigs"])
        for (json& sub : level["subLevelConfigs"]) sub.erase("chaseEnemyConfigs");
    game::sceneDataResult result = game::parseSceneData(older.dump());
    ASSERT_TRUE(result.data.has_value()) << result.error;
    // The kinds are held in optional slots, so having none means that each slot is empty and not
    // that the container is.
    for (const auto& kind : result.data->chaseAnimals) EXPECT_FALSE(kind.has_value());
    for (const auto& level : result.data->levelConfigs)
        for (const auto& sub : level.subLevelConfigs) EXPECT_TRUE(sub.chaseEnemyConfigs.empty());
}

TEST(sceneDataRefusal, FilesThatAreNotData) {
    // Two different stages refuse these: the first text does not parse at all, the second is good
    // JSON of the wrong shape.
    EXPECT_NE(game::parseSceneData("{ nope").error.find("not valid JSON"), std::string::npos);
    EXPECT_NE(game::parseSceneData("[1, 2]").error.find("data must be an object"),
              std::string::npos);
    game::sceneDataResult missing = game::loadSceneDataFile("/no/such/game.json");
    EXPECT_FALSE(missing.data);
    EXPECT_NE(missing.error.find("cannot open /no/such/game.json"), std::string::npos);
}

// Hostile files get the save reader's guards: each is refused with its reason, at once and
// within bounded memory, and nothing is thrown past the loader.
TEST(sceneDataRefusal, FilesThatNoDataCanComeFrom) {
    tempFolder folder;
    const fs::path tooBig = folder.path / "big.json";
    {
        // The enclosing block closes the stream, so the whole file is written out before the
        // loader opens it.
        std::ofstream out(tooBig);
        // Five times 2^20 is 5242880 blanks. White space after the value is still valid JSON, so
        // the size is the only thing wrong with this file.
        out << embeddedText() << std::string(size_t(5) << 20, ' ');
    }
    const fs::path outOfRange = folder.path / "huge_number.json";
    {
        // Turns the first "startHealth": N into "startHealth": 1e400, "ignored": N. The old number
        // gets a key of its own, so the text stays well formed and the one fault is a number
        // beyond the range of a double, which ends near 1.8e308.
        std::string text = embeddedText();
        const size_t at = text.find("\"startHealth\":");
        // The search needs the colon directly after the quoted name; without this check a miss
        // would make the insert position meaningless.
        ASSERT_NE(at, std::string::npos);
        text.insert(at + std::string("\"startHealth\":").size(), " 1e400, \"ignored\":");
        // The unnamed stream is closed at the end of the statement, which writes the text out.
        std::ofstream(outOfRange) << text;
    }
    const fs::path pipe = folder.path / "pipe.json";
    // An ordinary open for reading waits until some process opens the other end of a pipe. No one
    // does here, so a loader that treated it as a plain file would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    struct hostile {
        fs::path path;
        const char* reason;
    };
    // /dev/zero never reaches an end, so reading it to the end would not finish. The folder exists
    // and has a path like any file, so checking for existence alone would let it through.
    const hostile table[] = {
        {outOfRange, "not valid JSON"},
        {folder.path, "is not a regular file"},
        {pipe, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {tooBig, "is larger than"},
    };
    for (const hostile& h : table) {
        SCOPED_TRACE(h.path.string());
        game::sceneDataResult result = game::loadSceneDataFile(h.path.string());
        EXPECT_FALSE(result.data);
        EXPECT_NE(result.error.find(h.path.string()), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(h.reason), std::string::npos) << result.error;
    }
    // The same overflow on the negative side, given as text without a file. The object lacks all
    // the required sections too, but the parse error is the one reported.
    EXPECT_NE(game::parseSceneData("{\"basePower\": -1e400}").error.find("not valid JSON"),
              std::string::npos);
}

TEST(sceneDataRefusal, TheDataFileOnDiskIsTheBuiltInOne) {
    game::sceneDataResult file = game::loadSceneDataFile(SPEARWOOD_DATA_FILE);
    ASSERT_TRUE(file.data) << file.error;
    // The manager's tuning is compared value by value, the levels by their number.
    EXPECT_EQ(file.data->managerTuning, defaultData().managerTuning);
    EXPECT_EQ(file.data->levelConfigs.size(), defaultData().levelConfigs.size());
}
