// The save record: fresh values, the file, its time stamp, and files that are broken or tampered.
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "game_test_support.h"

using namespace gametest;
using game::gameSaveStatus;
using game::heroAreaAttribute;
using nlohmann::json;

namespace {

const char* const kFile = "idleheroQuorrelmeadGameDataFile202011.es3";
const char* const kKey = "idleheroQuorrelmeadGameData2020";

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class saveFile : public gameFixture {
protected:
    fs::path file() { return folder.path / kFile; }
    json record() { return json::parse(readText(file()))[kKey]; }
    void writeRecord(const json& value, const std::string& name = kFile) {
        writeText(folder.path / name, json{{kKey, value}}.dump());
    }
    // Starts the game and returns what it wrote to stderr.
    std::string startAndCapture() {
        testing::internal::CaptureStderr();
        start();
        return testing::internal::GetCapturedStderr();
    }
};

gameSaveStatus sampleRecord() {
    gameSaveStatus s = game::freshSaveStatus();
    s.gameLevel = 4;
    s.gameSubLevel = 3;
    s.gameMoney = 1234;
    s.gameDiamond = 5;
    s.isSoundOn = false;
    s.heroLevel = 6;
    s.wallLevel = 2;
    s.unlockedAreaNum = 7;
    s.currGameOffTime = "-8585974180854775808";
    s.heroAreaList = {{0, 0, 2}, {4, 1, 3}, {6, 2, 1}};
    return s;
}

}  // namespace

TEST_F(saveFile, FirstStartIsFresh) {
    std::string log = startAndCapture();
    EXPECT_NE(log.find(engine::cat("Can't load from file ", kFile,
                                   " file does not exist, then init all game data.")),
              std::string::npos)
        << log;
    const json fresh = {
        {"gameLevel", 1},
        {"gameSubLevel", 1},
        {"bloodLevel", 1},
        {"spearNumLevel", 1},
        {"spearPowerLevel", 1},
        {"runSpeedLevel", 1},
        {"choosenSkinIndex", 0},
        {"choosenSpearSkinIndex", 0},
        {"currGameOffTime", ""},
        {"gameMoney", 0},
        {"gameDiamond", 0},
        {"isMusicOn", true},
        {"isSoundOn", true},
        {"isVibrateOn", true},
        {"heroLevel", 0},
        {"wallLevel", 0},
        {"dizzyLevel", 0},
        {"unlockedAreaNum", 3},
        {"areaLevel", 0},
        {"heroAreaList", json::array({{{"areaID", 0}, {"heroType", 0}, {"heroAreaLevel", 1}}})},
    };
    EXPECT_EQ(json(saved()), fresh);
    EXPECT_FALSE(fs::exists(file())) << "the fresh record is not written at start";
}

TEST_F(saveFile, RecordRoundTrips) {
    gameSaveStatus original = sampleRecord();
    gameSaveStatus back = json(original).get<gameSaveStatus>();
    EXPECT_EQ(json(back), json(original));
    EXPECT_EQ(back.heroAreaList, original.heroAreaList);

    start();
    saved() = original;
    scene().applicationPause(true);
    session.reset();
    start();
    EXPECT_EQ(json(saved()), json(original));
}

TEST(saveTimeStamp, PackedLocalTicksInDecimal) {
    using namespace std::chrono;
    // 2020-11-01 00:00:00 UTC: 637397856000000000 ticks, with bit 63 set.
    system_clock::time_point when{seconds{1604188800}};
    EXPECT_EQ(game::packedTimeStamp(when), "-8585974180854775808");
    EXPECT_EQ(game::packedTimeStamp(when + nanoseconds{100}), "-8585974180854775807");
}

TEST_F(saveFile, TimeStampIsTheMomentOfTheFirstSave) {
    struct rule {
        bool offlineGold;
        bool keepsFirst;
    };
    for (rule r : {rule{false, true}, rule{true, false}}) {
        SCOPED_TRACE(r.offlineGold ? "offline gold taken" : "in play");
        fs::remove_all(folder.path);
        start();
        manager().haveGotOfflineGoldNow = r.offlineGold;
        scene().applicationPause(true);
        std::string first = record()["currGameOffTime"];
        scene().applicationPause(false);  // resuming writes nothing
        EXPECT_EQ(record()["currGameOffTime"], first);
        frames(3);
        scene().applicationQuit();
        EXPECT_EQ(record()["currGameOffTime"] == first, r.keepsFirst);
        EXPECT_TRUE(fs::exists(folder.path / (std::string(kFile) + ".bak"))) << "two saves";
        EXPECT_TRUE(session->store().loadBool("LeaveGameFlag"));
    }
}

TEST_F(saveFile, TimeStampIsNowInPackedForm) {
    start();
    std::string stamp = manager().saveCurrentTimeToString();
    long long packed = std::stoll(stamp);
    ASSERT_LT(packed, 0) << "the local flag is bit 63";
    unsigned long long ticks = (unsigned long long)packed & ((1ULL << 62) - 1);
    auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    unsigned long long nowTicks =
        621355968000000000ULL +
        (unsigned long long)std::chrono::duration_cast<std::chrono::nanoseconds>(since1970)
                .count() /
            100;
    EXPECT_LT(nowTicks - ticks, 600000000ULL) << "within a minute";
}

TEST_F(saveFile, PausingWithoutARecordWritesOnlyTheLeaveMarker) {
    start();
    game::gameSaveData* record = manager().gameStutasData;
    manager().gameStutasData = nullptr;
    scene().applicationPause(true);
    manager().gameStutasData = record;
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(session->store().loadBool("LeaveGameFlag"));
}

TEST_F(saveFile, SettingsComeBackAsSaved) {
    struct settings {
        bool music, sound, vibrate;
    };
    for (settings s : {settings{false, true, true}, settings{true, false, false}}) {
        gameSaveStatus r = game::freshSaveStatus();
        r.heroAreaList = {{0, 0, 1}};
        r.isMusicOn = s.music;
        r.isSoundOn = s.sound;
        r.isVibrateOn = s.vibrate;
        writeRecord(r);
        start();
        EXPECT_EQ(saved().isMusicOn, s.music);
        EXPECT_EQ(saved().isSoundOn, s.sound);
        EXPECT_EQ(saved().isVibrateOn, s.vibrate);
        EXPECT_EQ(manager().isPhoneVibrate, s.vibrate);
    }
}

TEST_F(saveFile, TutorialStepsAreKeptInTheDefaultStore) {
    start();
    EXPECT_FALSE(manager().isTutorialFinished(0));
    manager().tutorialSetFinished(0);
    EXPECT_TRUE(manager().isTutorialFinished(0));
    EXPECT_FALSE(manager().isTutorialFinished(1));
    EXPECT_TRUE(session->store().loadBool("tutorialFinished0"));
}

// A file that exists but cannot be used is kept aside untouched; the game starts from the
// backup when that one is sound, else from fresh data, and says so.
TEST_F(saveFile, UnreadableFilesAreKeptAside) {
    gameSaveStatus good = sampleRecord();
    struct broken {
        const char* name;
        std::string content;
        bool soundBackup;
        int expectedMoney;
    };
    const broken table[] = {
        {"garbage", "garbage{{{", false, 0},
        {"garbage with a sound backup", "\x01\x02 not json", true, good.gameMoney},
        {"wrong type", json{{kKey, {{"gameMoney", "lots"}}}}.dump(), false, 0},
        {"board entry of the wrong shape", json{{kKey, {{"heroAreaList", {7}}}}}.dump(), false, 0},
        {"money beyond 32 bits", json{{kKey, {{"gameMoney", 99999999999LL}}}}.dump(), true,
         good.gameMoney},
    };
    for (const broken& b : table) {
        SCOPED_TRACE(b.name);
        fs::remove_all(folder.path);
        fs::create_directories(folder.path);
        writeText(file(), b.content);
        if (b.soundBackup) writeRecord(json(good), std::string(kFile) + ".bak");
        std::string log = startAndCapture();
        EXPECT_EQ(saved().gameMoney, b.expectedMoney);
        EXPECT_EQ(readText(folder.path / (std::string(kFile) + ".broken")), b.content);
        EXPECT_NE(log.find(".broken"), std::string::npos) << log;
        scene().applicationPause(true);  // the next save goes beside it, never over it
        EXPECT_EQ(readText(folder.path / (std::string(kFile) + ".broken")), b.content);
        EXPECT_EQ(record()["gameMoney"], b.expectedMoney);
    }
}

TEST_F(saveFile, AFileWithoutTheRecordStartsFresh) {
    writeText(file(), json{{"someOtherRecord", 1}}.dump());
    std::string log = startAndCapture();
    EXPECT_EQ(json(saved()).at("gameLevel"), 1);
    EXPECT_NE(log.find("holds no record"), std::string::npos) << log;
}

TEST(saveRepair, TamperedValuesComeBackInRange) {
    struct tamper {
        const char* name;
        std::function<void(gameSaveStatus&)> change;
        std::function<void(gameSaveStatus&)> expected;
    };
    const tamper table[] = {
        {"level 0", [](auto& s) { s.gameLevel = 0; }, [](auto& s) { s.gameLevel = 1; }},
        {"sub-level 9", [](auto& s) { s.gameSubLevel = 9; }, [](auto& s) { s.gameSubLevel = 5; }},
        {"sub-level -2", [](auto& s) { s.gameSubLevel = -2; }, [](auto& s) { s.gameSubLevel = 1; }},
        {"99 areas", [](auto& s) { s.unlockedAreaNum = 99; },
         [](auto& s) { s.unlockedAreaNum = 15; }},
        {"1 area", [](auto& s) { s.unlockedAreaNum = 1; }, [](auto& s) { s.unlockedAreaNum = 3; }},
        {"debt", [](auto& s) { s.gameMoney = -50; }, [](auto& s) { s.gameMoney = 0; }},
        {"negative diamonds", [](auto& s) { s.gameDiamond = -1; },
         [](auto& s) { s.gameDiamond = 0; }},
        {"negative hunter count", [](auto& s) { s.heroLevel = -3; },
         [](auto& s) { s.heroLevel = 0; }},
        {"leader level 0", [](auto& s) { s.bloodLevel = 0; }, [](auto& s) { s.bloodLevel = 1; }},
        {"entry on a locked area",
         [](auto& s) {
             s.heroAreaList = {{0, 0, 1}, {9, 1, 2}};
         },
         [](auto& s) {
             s.heroAreaList = {{0, 0, 1}, {1, 1, 2}};
         }},
        {"two entries on one area",
         [](auto& s) {
             s.heroAreaList = {{1, 0, 1}, {1, 2, 3}};
         },
         [](auto& s) {
             s.heroAreaList = {{1, 0, 1}, {0, 2, 3}};
         }},
        {"no free area left",
         [](auto& s) {
             s.heroAreaList = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {-4, 1, 1}};
         },
         [](auto& s) {
             s.heroAreaList = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}};
         }},
        {"unknown kind",
         [](auto& s) {
             s.heroAreaList = {{0, 7, 1}, {1, -1, 1}};
         },
         [](auto& s) { s.heroAreaList = {}; }},
        {"levels out of range",
         [](auto& s) {
             s.heroAreaList = {{0, 0, 0}, {1, 3, 9}};
         },
         [](auto& s) {
             s.heroAreaList = {{0, 0, 1}, {1, 3, 5}};
         }},
    };
    for (const tamper& t : table) {
        SCOPED_TRACE(t.name);
        gameSaveStatus sound = game::freshSaveStatus();
        sound.heroAreaList = {{0, 0, 1}};
        gameSaveStatus tampered = sound, expected = sound;
        t.change(tampered);
        t.expected(expected);
        std::vector<std::string> repairs = game::repairSaveStatus(tampered, {});
        EXPECT_EQ(json(tampered), json(expected));
        EXPECT_FALSE(repairs.empty());
    }
    gameSaveStatus sound = sampleRecord();
    EXPECT_TRUE(game::repairSaveStatus(sound, {}).empty());
}

TEST_F(saveFile, ATamperedFileIsRepairedOnLoad) {
    json tampered = json(sampleRecord());
    tampered["gameSubLevel"] = 42;
    tampered["heroAreaList"] = {{{"areaID", 200}, {"heroType", 0}, {"heroAreaLevel", 1}},
                                {{"areaID", 3}, {"heroType", 99}, {"heroAreaLevel", 1}}};
    writeRecord(tampered);
    std::string log = startAndCapture();
    EXPECT_EQ(saved().gameSubLevel, 5);
    EXPECT_EQ(saved().heroAreaList, (std::vector<heroAreaAttribute>{{0, 0, 1}}));
    EXPECT_NE(log.find("gameSubLevel 42 is out of range, set to 5"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown hunter kind 99"), std::string::npos) << log;
    EXPECT_EQ(timers(), int(data.levelConfigs[3].subLevelConfigs[4].enemyConfigs.size() +
                            data.levelConfigs[3].subLevelConfigs[4].bossEnemyConfigs.size()));
}

TEST_F(saveFile, AnOlderRecordKeepsFreshValuesForWhatItLacks) {
    writeRecord({{"gameLevel", 2}, {"gameMoney", 40}});
    start();
    EXPECT_EQ(saved().gameLevel, 2);
    EXPECT_EQ(saved().gameMoney, 40);
    EXPECT_EQ(saved().unlockedAreaNum, 3);
    EXPECT_TRUE(saved().isMusicOn);
}
