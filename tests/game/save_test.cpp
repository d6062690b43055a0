// The save record: fresh values, the file, its time stamp, and files that are broken or tampered.
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "game/actors/heroController.h"
#include "game/scene/scenePaths.h"
#include "game_test_support.h"

using namespace gametest;
using game::gameSaveStatus;
using game::heroAreaAttribute;
using game::savedRange;
using nlohmann::json;

namespace {

// Path of the save relative to the fixture's folder. The tests append .bak to it for the backup
// and .broken for a file put aside, so all three names move together when this one changes.
const char* const kFile = "idleheroQuorrelmeadGameDataFile202011.es3";
// The record sits under this single top-level key in the file. A file whose JSON lacks the key
// counts as holding no record, which AFileWithoutTheRecordStartsFresh covers.
const char* const kKey = "idleheroQuorrelmeadGameData2020";

// Binary mode keeps the bytes exact for the tests that compare whole files. A file that can't be
// opened reads as an empty string, on which json::parse then throws.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// game is started. Existing content is replaced, but a missing parent folder is not created; tests
// that wipe the folder must make it again before calling this.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A test either puts files in the folder and then calls start, or starts first, changes saved()
// and lets applicationPause write the file, which record() reads back. Files must be in place
// before start, because that is when the game loads them.
class saveFile : public gameFixture {
protected:
    // The device's calendar stands at the sample record's stamp, so a record read back earns
    // nothing for time away and keeps its coins.
    saveFile() {
        // The shift is the sample's moment minus the present one, so it is negative on any machine
        // whose clock is past November 2020.
        auto sampleSaved = std::chrono::system_clock::time_point(std::chrono::seconds(1604188800));
        device.moveClock(std::chrono::duration<double>(sampleSaved - std::chrono::system_clock::now()).count());
    }
    fs::path file() { return folder.path / kFile; }
    // Parses the file anew at each call, so it shows what the latest save wrote and not what the
    // game holds in memory. Text that is not JSON throws, while a missing key gives null.
    json record() { return json::parse(readText(file()))[kKey]; }
    // Wraps the value under kKey as the game does. The value may be malformed on purpose, and a
    // name ending in .bak plants a backup instead of the main file.
    void writeRecord(const json& value, const std::string& name = kFile) {
        writeText(folder.path / name, json{{kKey, value}}.dump());
    }
    // Starts the game and returns what it wrote to stderr.
    std::string startAndCapture() {
        // Capturing must begin before start, as the load messages are written during it.
        // GoogleTest allows one stderr capture at a time, so a test that wants later output has to
        // open a new one after this returns.
        testing::internal::CaptureStderr();
        start();
        return testing::internal::GetCapturedStderr();
    }
};

// A record that needs no repair: areas 0, 4 and 6 lie below the 7 unlocked ones and no two entries
// share an area. Keep it so when changing it, since several tests expect it to load unaltered and
// the last check of saveRepair expects no repair lines for it.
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
    // 637397856000000000 ticks with bit 63 set, read as a signed number: 637397856000000000 -
    // 9223372036854775808 = -8585974180854775808. It is the same moment the fixture sets the
    // device to; if the two drift apart, the coins checked after a load can change.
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
    // The whole object is compared, so a field added to the record or renamed fails here until
    // this list follows. The board is not empty: a first start already has one hunter of kind 0 at
    // level 1 on area 0.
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
        {"pendingHeroClaims", 0},
        {"dailyRewardLastDay", 0},
        {"dailyRewardStreak", 0},
        {"isReduceMotion", false},
        {"heroAreaList", json::array({{{"areaID", 0}, {"heroType", 0}, {"heroAreaLevel", 1}}})},
    };
    EXPECT_EQ(json(saved()), fresh);
    EXPECT_FALSE(fs::exists(file())) << "the fresh record is not written at start";
}

TEST_F(saveFile, RecordRoundTrips) {
    gameSaveStatus original = sampleRecord();
    // Conversion alone, without a file: the record is turned to JSON and read back through
    // storedSaveStatus, the type that does the reading.
    gameSaveStatus back = json(original).get<game::storedSaveStatus>().status;
    EXPECT_EQ(json(back), json(original));
    EXPECT_EQ(back.heroAreaList, original.heroAreaList);

    start();
    saved() = original;
    manager().haveGotOfflineGoldNow = false;  // the save keeps the record's own stamp
    scene().applicationPause(true);
    // Ends the running session, so the record compared below comes from the file the pause wrote
    // and not from the object assigned above.
    session.reset();
    start();
    EXPECT_EQ(json(saved()), json(original));
}

TEST(saveTimeStamp, PackedLocalTicksInDecimal) {
    using namespace std::chrono;
    // 2020-11-01 00:00:00 UTC: 637397856000000000 ticks, with bit 63 set.
    system_clock::time_point when{seconds{1604188800}};
    EXPECT_EQ(game::packedTimeStamp(when), "-8585974180854775808");
    // One tick is 100 ns, so the packed number grows by exactly one. As it is negative, its last
    // digit goes down from 8 to 7.
    EXPECT_EQ(game::packedTimeStamp(when + nanoseconds{100}), "-8585974180854775807");
}

TEST_F(saveFile, TimeStampIsTheMomentOfTheFirstSave) {
    struct rule {
        bool offlineGold;
        bool keepsFirst;
    };
    // Both rows make the same two saves, one at the pause and one at the quit. Only the flag set
    // between them differs, and it decides whether the second save keeps the first stamp or takes
    // a new one.
    for (rule r : {rule{false, true}, rule{true, false}}) {
        SCOPED_TRACE(r.offlineGold ? "offline gold taken" : "in play");
        // Without this the second row would load the first row's save. The folder itself goes too
        // and is not made again here, so this test also relies on it being created again by the
        // time the pause has saved.
        fs::remove_all(folder.path);
        start();
        scene().applicationPause(true);
        std::string first = record()["currGameOffTime"];
        scene().applicationPause(false);  // resuming writes nothing
        EXPECT_EQ(record()["currGameOffTime"], first);
        manager().haveGotOfflineGoldNow = r.offlineGold;
        // Puts some play between the two saves, so that a stamp taken at the quit can differ from
        // the first.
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
    // An assertion that ends the test, because the mask below would hide a missing flag and the
    // tick comparison could still pass.
    ASSERT_LT(packed, 0) << "the local flag is bit 63";
    // Keeps the low 62 bits, which drops the flag in bit 63. Present tick counts are near 6.4e17
    // and 2^62 is about 4.6e18, so no part of the time is cut off.
    unsigned long long ticks = (unsigned long long)packed & ((1ULL << 62) - 1);
    auto since1970 = device.now().time_since_epoch();  // the device's calendar
    // The constant is the tick count at the start of 1970: 637397856000000000 for 2020-11-01 less
    // 1604188800 seconds of 10000000 ticks each gives 621355968000000000. Dividing nanoseconds by
    // 100 turns the rest into ticks.
    unsigned long long nowTicks =
        621355968000000000ULL +
        (unsigned long long)std::chrono::duration_cast<std::chrono::nanoseconds>(since1970)
                .count() /
            100;
    // 600000000 ticks are 60 seconds. The subtraction is unsigned, so a stamp later than the clock
    // read after it wraps to a huge number and fails as well.
    EXPECT_LT(nowTicks - ticks, 600000000ULL) << "within a minute";
}

TEST_F(saveFile, PausingWithoutARecordWritesOnlyTheLeaveMarker) {
    start();
    // The pointer is set aside for the pause alone and put back before the checks, so that code
    // running later, teardown included, finds the record again. The leave marker goes to the store
    // and must not depend on the record being there.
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
    // Between the two rows each flag is loaded once as true and once as false, so a flag that
    // ignores the file and keeps its fresh value true is caught.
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
        // The manager has its own vibration flag beside the record's, and loading must bring the
        // two into line.
        EXPECT_EQ(manager().isPhoneVibrate, s.vibrate);
    }
}

TEST_F(saveFile, TutorialStepsAreKeptInTheDefaultStore) {
    start();
    EXPECT_FALSE(manager().isTutorialFinished(0));
    manager().tutorialSetFinished(0);
    EXPECT_TRUE(manager().isTutorialFinished(0));
    EXPECT_FALSE(manager().isTutorialFinished(1));
    // The key is the step number appended to a fixed prefix. Step 1, never set, must read as
    // unfinished, so a missing key counts as false.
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
    // The first two rows are not JSON at all. The last two parse well but hold a string and a list
    // where the record object should be, and these must be treated as broken too.
    const broken table[] = {
        {"garbage", "garbage{{{", false, 0},
        {"garbage with a sound backup", "\x01\x02 not json", true, good.gameMoney},
        {"a record that is not a record", json{{kKey, "lots"}}.dump(), true, good.gameMoney},
        {"a list for a record", json{{kKey, {1, 2}}}.dump(), false, 0},
    };
    for (const broken& b : table) {
        SCOPED_TRACE(b.name);
        fs::remove_all(folder.path);
        fs::create_directories(folder.path);
        writeText(file(), b.content);
        // The backup has to lie beside the broken file before the start. Rows without one expect 0
        // coins, the fresh amount; rows with one expect the sample's 1234.
        if (b.soundBackup) writeRecord(json(good), std::string(kFile) + ".bak");
        std::string log = startAndCapture();
        EXPECT_EQ(saved().gameMoney, b.expectedMoney);
        EXPECT_EQ(readText(folder.path / (std::string(kFile) + ".broken")), b.content);
        EXPECT_NE(log.find(".broken"), std::string::npos) << log;
        scene().applicationPause(true);  // the next save goes beside it, never over it
        EXPECT_EQ(readText(folder.path / (std::string(kFile) + ".broken")), b.content);
        // The main path must be usable again after the broken file has moved, and hold what the
        // game really started from.
        EXPECT_EQ(record()["gameMoney"], b.expectedMoney);
    }
}

TEST_F(saveFile, AFileWithoutTheRecordStartsFresh) {
    // Valid JSON with another key. It is told apart from a broken file by its own message.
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
    // Each row changes one thing in a sound record and states the whole result, so a repair that
    // touches a neighbouring field fails too. The base record has 3 unlocked areas, which makes 0,
    // 1 and 2 the valid area numbers for the board rows below.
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
             // Area 9 is not unlocked and area 0 is taken, so the entry moves to area 1 with its
             // kind and level kept.
             s.heroAreaList = {{0, 0, 1}, {1, 1, 2}};
         }},
        {"two entries on one area",
         [](auto& s) {
             s.heroAreaList = {{1, 0, 1}, {1, 2, 3}};
         },
         [](auto& s) {
             // The earlier entry keeps area 1; the later one goes to the lowest free area, here 0,
             // even though that lies before the one it asked for.
             s.heroAreaList = {{1, 0, 1}, {0, 2, 3}};
         }},
        {"no free area left",
         [](auto& s) {
             s.heroAreaList = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {-4, 1, 1}};
         },
         [](auto& s) {
             // Areas 0 to 2 are all held, so the entry on area -4 has nowhere to go and is
             // dropped.
             s.heroAreaList = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}};
         }},
        {"unknown kind",
         [](auto& s) {
             // An unknown kind can't be mended as an area can, so such an entry is removed. The
             // repair leaves the board empty and adds no hunter in its place.
             s.heroAreaList = {{0, 7, 1}, {1, -1, 1}};
         },
         [](auto& s) { s.heroAreaList = {}; }},
        {"levels out of range",
         [](auto& s) {
             s.heroAreaList = {{0, 0, 0}, {1, 3, 9}};
         },
         [](auto& s) {
             // Entry levels are clamped to 1 through 5: 0 becomes 1 and 9 becomes 5. Kind 3 is a
             // known one and stays.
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
        // A repair must also be reported; a record changed without a line would leave no trace in
        // the log.
        EXPECT_FALSE(repairs.empty());
    }
    // The counterpart to the table: a record in range produces no lines, so a repair that reports
    // needlessly is caught here.
    gameSaveStatus sound = sampleRecord();
    EXPECT_TRUE(game::repairSaveStatus(sound, {}).empty());
}

TEST_F(saveFile, ATamperedFileIsRepairedOnLoad) {
    json tampered = json(sampleRecord());
    tampered["gameSubLevel"] = 42;
    // Area 200 is past the 7 unlocked ones and moves to the first free area, 0. Kind 99 is
    // unknown, so the second entry is dropped and a single hunter remains.
    tampered["heroAreaList"] = {{{"areaID", 200}, {"heroType", 0}, {"heroAreaLevel", 1}},
                                {{"areaID", 3}, {"heroType", 99}, {"heroAreaLevel", 1}}};
    writeRecord(tampered);
    std::string log = startAndCapture();
    EXPECT_EQ(saved().gameSubLevel, 5);
    EXPECT_EQ(saved().heroAreaList, (std::vector<heroAreaAttribute>{{0, 0, 1}}));
    EXPECT_NE(log.find("gameSubLevel 42 is out of range, set to 5"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown hunter kind 99"), std::string::npos) << log;
    // Level 4, sub-level 5 in zero-based indices. One timer per configured enemy of that wave
    // shows that the scene was built from the repaired sub-level and not from 42.
    const auto& wave = data.levelConfigs[3].subLevelConfigs[4];
    EXPECT_EQ(timers(), int(wave.enemyConfigs.size() + wave.bossEnemyConfigs.size() +
                            wave.chaseEnemyConfigs.size()));
}

TEST_F(saveFile, AnOlderRecordKeepsFreshValuesForWhatItLacks) {
    // Just two fields, as in a record written before the others existed. The time stamp is among
    // the missing ones, and the coins must still come back as 40, with nothing added for time
    // away.
    writeRecord({{"gameLevel", 2}, {"gameMoney", 40}});
    start();
    EXPECT_EQ(saved().gameLevel, 2);
    EXPECT_EQ(saved().gameMoney, 40);
    EXPECT_EQ(saved().unlockedAreaNum, 3);
    EXPECT_TRUE(saved().isMusicOn);
    EXPECT_EQ(saved().pendingHeroClaims, 0);
}

// The coins and the price step of a buy are saved at the next pause; the hunter they paid for
// must be too, wherever between the buy and the claim the game was closed.
TEST_F(saveFile, AHunterPaidForIsNeverLost) {
    struct closing {
        const char* name;
        std::vector<const char*> calls;  // after the buy
        int pendingInFile;
    };
    // Only the claim clears the debt. Buying already marks one hunter as owed, and the reveal
    // alone must leave that mark in the file.
    const closing table[] = {
        {"before the reveal", {}, 1},
        {"after the reveal", {"getNewHero"}, 1},
        {"after the claim", {"getNewHero", "clickClaimHeroBtn"}, 0},
    };
    for (const closing& c : table) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path);
        fs::create_directories(folder.path);
        start();
        saved().gameMoney = 500;
        call("buyHunter");
        for (const char* operation : c.calls) call(operation);
        scene().applicationPause(true);
        EXPECT_EQ(record()["pendingHeroClaims"], c.pendingInFile);
        // This start settles what is owed. In all three rows the result must be the same single
        // hunter: missing in none, and not given twice after a finished claim.
        start();
        // The price at hunter level 0 is 0 * 5 + 95 = 95, so 500 coins become 405.
        EXPECT_EQ(saved().gameMoney, 405);
        EXPECT_EQ(saved().heroLevel, 1);
        EXPECT_EQ(saved().pendingHeroClaims, 0);
        // The first hunter a player buys is always the first kind's first row.
        EXPECT_EQ(saved().heroAreaList, (std::vector<heroAreaAttribute>{{0, 0, 1}, {1, 0, 1}}));
        EXPECT_EQ(manager().currHeroList.size(), 2u);
    }
}

TEST_F(saveFile, AHunterOwedWithNoFreeAreaWaitsInTheSave) {
    gameSaveStatus full = sampleRecord();
    full.unlockedAreaNum = 3;
    // Three entries on three unlocked areas, which leaves no place for the owed hunter.
    full.heroAreaList = {{0, 0, 1}, {1, 1, 2}, {2, 2, 1}};
    full.pendingHeroClaims = 1;
    writeRecord(json(full));
    std::string log = startAndCapture();
    EXPECT_EQ(saved().heroAreaList, full.heroAreaList);
    EXPECT_EQ(saved().pendingHeroClaims, 1);
    EXPECT_NE(log.find("wait for a free area"), std::string::npos) << log;
    scene().applicationPause(true);
    // The debt must outlast a further save as well, or the hunter would be lost at the second
    // closing.
    EXPECT_EQ(record()["pendingHeroClaims"], 1);
}

// The exact bytes of a save: what stored files and other builds rely on.
TEST_F(saveFile, TheFileKeepsItsFormat) {
    start();
    saved() = sampleRecord();
    saved().heroAreaList = {{0, 0, 2}};
    manager().haveGotOfflineGoldNow = false;  // the save keeps the record's own stamp
    scene().applicationPause(true);
    // The keys stand in alphabetical order because nlohmann::json sorts object keys, not because
    // the record declares them so. The indent is two spaces and no newline follows the last brace;
    // a new field changes these bytes and has to be added at its sorted place.
    EXPECT_EQ(readText(file()), R"({
  "idleheroQuorrelmeadGameData2020": {
    "areaLevel": 0,
    "bloodLevel": 1,
    "choosenSkinIndex": 0,
    "choosenSpearSkinIndex": 0,
    "currGameOffTime": "-8585974180854775808",
    "dailyRewardLastDay": 0,
    "dailyRewardStreak": 0,
    "dizzyLevel": 0,
    "gameDiamond": 5,
    "gameLevel": 4,
    "gameMoney": 1234,
    "gameSubLevel": 3,
    "heroAreaList": [
      {
        "areaID": 0,
        "heroAreaLevel": 2,
        "heroType": 0
      }
    ],
    "heroLevel": 6,
    "isMusicOn": true,
    "isReduceMotion": false,
    "isSoundOn": false,
    "isVibrateOn": true,
    "pendingHeroClaims": 0,
    "runSpeedLevel": 1,
    "spearNumLevel": 1,
    "spearPowerLevel": 1,
    "unlockedAreaNum": 7,
    "wallLevel": 2
  }
})");
}

namespace {

// Things other than a regular file that can stand where a file should be.
struct squatter {
    const char* name;
    std::function<void(const fs::path&)> make;
};
// The folder has something inside, so it can't be removed or replaced like an empty one. Opening a
// pipe for reading normally blocks until a writer comes, and /dev/zero never reaches an end, so
// for these two the game must look at the kind of file before it reads, or the test hangs.
const squatter kSquatters[] = {
    {"a folder", [](const fs::path& p) { fs::create_directories(p / "photos"); }},
    {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
    {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
};

}  // namespace

// The game starts, says what is in the way, keeps the player's progress in memory (through a
// scene reload too) and saves it once the path is free again; the thing itself is left alone.
TEST_F(saveFile, SomethingNotAFileWhereTheSaveOrTheStoreShouldBe) {
    for (const squatter& sq : kSquatters) {
        // Each object is tried both in place of the save and in place of the store, as a pause
        // writes to both.
        for (const char* name : {kFile, "SaveData.json"}) {
            SCOPED_TRACE(engine::cat(sq.name, " as ", name));
            fs::remove_all(folder.path);
            fs::create_directories(folder.path);
            const fs::path path = folder.path / name;
            sq.make(path);
            std::string log = startAndCapture();
            // Compares the text, not the pointers. Only a blocked save is required to be reported
            // at start; for the store the check waits until the pause below.
            if (name == std::string(kFile)) {
                EXPECT_NE(log.find("is not a regular file"), std::string::npos) << log;
                EXPECT_EQ(saved().gameMoney, 0);
            }
            saved().gameMoney = 77;
            testing::internal::CaptureStderr();
            scene().applicationPause(true);
            log = testing::internal::GetCapturedStderr();
            EXPECT_NE(log.find("is not a regular file"), std::string::npos) << log;
            // symlink_status looks at the link itself. Following it would describe /dev/zero and
            // miss a link that had been replaced.
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path))) << "left as it is";
            EXPECT_TRUE(fs::exists(fs::symlink_status(path)));

            manager().restartScene();
            frames(2);
            EXPECT_EQ(saved().gameMoney, 77) << "kept in memory";

            // Clears the way for the save. For the link, remove_all deletes the link and leaves
            // its target.
            fs::remove_all(path);
            scene().applicationPause(true);
            EXPECT_EQ(record()["gameMoney"], 77);
            EXPECT_TRUE(session->store().loadBool("LeaveGameFlag"));
            EXPECT_TRUE(fs::is_regular_file(folder.path / "SaveData.json"));
        }
    }
}

// A value past what the reader accepts makes the file broken: it goes aside, the game starts
// from the backup, and the next save is small and sound again.
TEST_F(saveFile, ValuesPastTheReadersBoundsPutTheFileAside) {
    const gameSaveStatus good = sampleRecord();
    json deep = json(good);
    // Balanced and valid JSON, but 100000 lists deep, so it is the depth and not the syntax that
    // has to be refused.
    std::string nestedValue = std::string(100000, '[') + std::string(100000, ']');
    std::string deepSave = json{{kKey, deep}}.dump();
    // Position 1 is just after the opening brace, so the nested value becomes a neighbour of the
    // record. The record itself stays sound, yet the file as a whole counts as broken.
    deepSave.insert(1, "\"extra\": " + nestedValue + ", ");
    json huge = json(good);
    // 50 << 20 is 52428800 characters. The type is right for this field, so only the length can
    // give it away.
    huge["currGameOffTime"] = std::string(50 << 20, '9');
    struct past {
        const char* name;
        const char* file;
        std::string content;
    };
    const past table[] = {
        {"a deep value beside the record", kFile, deepSave},
        {"a 50 MB time stamp", kFile, json{{kKey, huge}}.dump()},
        {"a deep value in the store", "SaveData.json",
         "{\"LeaveGameFlag\": true, \"x\": " + nestedValue + "}"},
    };
    for (const past& p : table) {
        SCOPED_TRACE(p.name);
        fs::remove_all(folder.path);
        fs::create_directories(folder.path);
        // In the store row no main save is written at all, so the good record expected below can
        // come only from this backup.
        writeRecord(json(good), std::string(kFile) + ".bak");
        writeText(folder.path / p.file, p.content);
        std::string log = startAndCapture();
        EXPECT_EQ(saved().gameMoney, good.gameMoney);
        EXPECT_EQ(saved().currGameOffTime, good.currGameOffTime);
        scene().applicationPause(true);
        manager().tutorialSetFinished(0);
        EXPECT_TRUE(fs::exists(folder.path / (std::string(p.file) + ".broken"))) << log;
        EXPECT_EQ(record()["gameMoney"], good.gameMoney);
        // A normal save is well under 4096 bytes, while the nested text alone has 200000, so this
        // fails if any of the oversized content is carried over.
        EXPECT_LT(fs::file_size(file()), 4096u);
        EXPECT_LT(fs::file_size(folder.path / "SaveData.json"), 4096u);
    }
}

// One bad field costs that field only: it takes its fresh value with a line naming it, and a
// bad board entry goes alone. Nothing is put aside, and the next save writes the mended record.
TEST_F(saveFile, AWrongFieldFallsBackAloneAndTheRestIsKept) {
    struct wrong {
        const char* name;
        std::function<void(json&)> change;
        std::function<void(gameSaveStatus&)> expected;
        const char* logged;  // nullptr: nothing to say
    };
    // A whole number written as 2.0 is accepted, and 2 differs from both the fresh 1 and the
    // sample's 4, so it was truly read. A value with a fraction, or past INT_MAX, gives the fresh
    // value and is not rounded or clamped. Entry indices in the log count positions in the stored
    // list, before anything is dropped.
    const wrong table[] = {
        {"money as text", [](json& r) { r["gameMoney"] = "lots"; },
         [](gameSaveStatus& s) { s.gameMoney = 0; }, "gameMoney"},
        {"money beyond 32 bits", [](json& r) { r["gameMoney"] = 99999999999LL; },
         [](gameSaveStatus& s) { s.gameMoney = 0; }, "gameMoney"},
        {"a number for a flag", [](json& r) { r["isSoundOn"] = 0; },
         [](gameSaveStatus& s) { s.isSoundOn = true; }, "isSoundOn"},
        {"a number for the time stamp", [](json& r) { r["currGameOffTime"] = 5; },
         [](gameSaveStatus& s) { s.currGameOffTime = ""; }, "currGameOffTime"},
        {"a level written as 4.0", [](json& r) { r["gameLevel"] = 2.0; },
         [](gameSaveStatus& s) { s.gameLevel = 2; }, nullptr},
        {"a level of 2.5", [](json& r) { r["gameLevel"] = 2.5; },
         [](gameSaveStatus& s) { s.gameLevel = 1; }, "gameLevel"},
        {"a board that is not a list", [](json& r) { r["heroAreaList"] = "none"; },
         [](gameSaveStatus& s) { s.heroAreaList.clear(); }, "heroAreaList"},
        {"one entry not an object", [](json& r) { r["heroAreaList"][1] = 7; },
         [](gameSaveStatus& s) { s.heroAreaList.erase(s.heroAreaList.begin() + 1); },
         "heroAreaList[1]"},
        {"one entry with a text area", [](json& r) { r["heroAreaList"][0]["areaID"] = "x"; },
         [](gameSaveStatus& s) { s.heroAreaList.erase(s.heroAreaList.begin()); },
         "heroAreaList[0]"},
        {"one entry without a kind", [](json& r) { r["heroAreaList"][2].erase("heroType"); },
         [](gameSaveStatus& s) { s.heroAreaList.pop_back(); }, "heroAreaList[2]"},
        {"a damaged name", [](json& r) { r["gameMoneyy"] = r["gameMoney"]; r.erase("gameMoney"); },
         [](gameSaveStatus& s) { s.gameMoney = 0; }, "gameMoney"},
        {"a name no record has", [](json& r) { r["gameMoneyy"] = 5; }, [](gameSaveStatus&) {},
         "gameMoneyy"},
        {"no board at all", [](json& r) { r.erase("heroAreaList"); },
         [](gameSaveStatus& s) { s.heroAreaList.clear(); }, "heroAreaList"},
        // 1e-400 is too small for a double and reads as 0.0.
        {"coins of 1e-400", [](json& r) { r["gameMoney"] = json::parse("1e-400"); },
         [](gameSaveStatus& s) { s.gameMoney = 0; }, "gameMoney"},
        {"a level of 1e-400", [](json& r) { r["gameLevel"] = json::parse("1e-400"); },
         [](gameSaveStatus& s) { s.gameLevel = 1; }, "gameLevel"},
        {"an entry level written as 3.0",
         [](json& r) { r["heroAreaList"][1]["heroAreaLevel"] = 3.0; }, [](gameSaveStatus&) {},
         nullptr},
    };
    for (const wrong& w : table) {
        SCOPED_TRACE(w.name);
        fs::remove_all(folder.path);
        fs::create_directories(folder.path);
        json stored = json(sampleRecord());
        w.change(stored);
        writeRecord(stored);
        gameSaveStatus expected = sampleRecord();
        w.expected(expected);
        std::string log = startAndCapture();
        EXPECT_EQ(json(saved()), json(expected));
        if (w.logged) {
            // The quotes matter. Range repairs name a field without them, so a level that was read
            // as 0 and then clamped to 1 would not pass for one refused while reading. They also
            // keep 'gameMoney' from matching 'gameMoneyy'.
            EXPECT_NE(log.find(engine::cat("'", w.logged, "'")), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("SAVE"), std::string::npos) << log;
        }
        // Marks the difference from the tests above: a wrong field is mended in place and the file
        // is not moved.
        EXPECT_FALSE(fs::exists(folder.path / (std::string(kFile) + ".broken")));
        scene().applicationPause(true);
        json written = record(), mended = json(expected);
        written.erase("currGameOffTime");  // the first save stamps it
        mended.erase("currGameOffTime");
        EXPECT_EQ(written, mended);
    }
}

TEST(saveRanges, EveryWholeNumberOfTheRecordHasOne) {
    const gameSaveStatus fresh = game::freshSaveStatus();
    for (const auto& f : gameSaveStatus::fields()) {
        // Fields are described by a variant of member pointers; flags, texts and the board have no
        // range and are passed over.
        if (!std::holds_alternative<int gameSaveStatus::*>(f.member)) continue;
        SCOPED_TRACE(f.name);
        const savedRange* range = gameSaveStatus::savedRangeOf(f.name);
        ASSERT_NE(range, nullptr);
        int value = fresh.*std::get<int gameSaveStatus::*>(f.member);
        // A range that left out the fresh value would make the repair alter a brand-new record.
        EXPECT_LE(range->min, value);
        EXPECT_GE(range->max, value);
    }
    EXPECT_EQ(gameSaveStatus::savedRangeOf("currGameOffTime"), nullptr);
}

TEST(saveRanges, TheExtremesComeBackInRangeWithALine) {
    for (const savedRange& range : gameSaveStatus::savedRanges()) {
        for (int extreme : {INT_MIN, INT_MAX}) {
            SCOPED_TRACE(engine::cat(range.name, " = ", extreme));
            gameSaveStatus s = game::freshSaveStatus();
            s.*range.member = extreme;
            std::vector<std::string> repairs = game::repairSaveStatus(s, {});
            const int expected = extreme == INT_MIN ? range.min : range.max;
            EXPECT_EQ(s.*range.member, expected);
            // Exactly one line, or none where the limit is itself INT_MIN or INT_MAX and the value
            // is therefore already in range.
            ASSERT_EQ(repairs.size(), size_t(expected != extreme));
            if (!repairs.empty()) {
                EXPECT_EQ(repairs[0], engine::cat(range.name, " ", extreme,
                                                  " is out of range, set to ", expected));
            }
        }
    }
}

// The ranges are only worth having if every formula over them stays inside int.
TEST(saveRanges, EveryFormulaStaysInsideIntAtTheTop) {
    // Widened to long long before any arithmetic, so a formula that leaves int shows its true size
    // here and does not overflow in the test itself.
    auto top = [](const char* name) { return (long long)gameSaveStatus::savedRangeOf(name)->max; };
    const json tuning = defaultData().managerTuning;
    auto tuned = [&](const char* name) { return tuning.at(name).get<long long>(); };
    // The base is earned at level 1 and each further level adds 20: with a base of 100, level 4
    // gives 100 + 80 - 20 = 160. The base falls back to 100 when the tuning has none, while the
    // values read through tuned must exist or the test throws.
    const long long reward = tuning.value("baseCoinNum", 100LL) + 20 * top("gameLevel") - 20;
    struct formula {
        const char* name;
        long long value;
    };
    // These formulas are written out by hand, so a change to a price, reward or step in the game
    // has to be repeated here to keep the check meaningful.
    const formula table[] = {
        {"win reward", reward},
        {"win reward times three", 3 * reward},
        {"hunter price", top("heroLevel") * 5 + 95},
        {"area price", top("unlockedAreaNum") * 10 + 70},
        {"ink per level", top("wallLevel") * 40 + 1000},
        {"stun per level", top("dizzyLevel") * 20 + 1000},
        {"leader life",
         tuned("heroBaseBlood") + tuned("heroBaseBloodUpdateAdd") * (top("bloodLevel") - 1)},
        {"leader spears", tuned("heroBaseSpearNum") +
                              tuned("heroBaseSpearNumUpdateAdd") * (top("spearNumLevel") - 1)},
    };
    for (const formula& f : table) EXPECT_LE(f.value, INT_MAX) << f.name;
}

// Numbers set in play (the driver can set any) never overflow the arithmetic built on them.
TEST_F(saveFile, HugeNumbersInMemoryNeverOverflow) {
    // Set before start so the game begins with them. With a step of 3, a level of INT_MAX asks for
    // more than 6 billion spears, far past int, so the result has to stop at the limit.
    data.managerTuning["heroBaseSpearNumUpdateAdd"] = 3;
    data.managerTuning["heroBaseBloodUpdateAdd"] = 20;
    start();
    saved().spearNumLevel = INT_MAX;
    saved().bloodLevel = INT_MAX;
    manager().currHero->updateHeroStatus();
    EXPECT_EQ(manager().currHero->attrib.MaxSpearNum, INT_MAX);
    // INT_MAX has no exact float and rounds to 2147483648, so the expected value goes through the
    // same conversion.
    EXPECT_EQ(manager().currHero->attrib.MaxLife, float(INT_MAX));
    saved().spearNumLevel = INT_MIN;
    saved().bloodLevel = INT_MIN;
    manager().currHero->updateHeroStatus();
    EXPECT_EQ(manager().currHero->attrib.MaxSpearNum, INT_MIN);
    EXPECT_EQ(manager().currHero->attrib.MaxLife, float(INT_MIN));

    saved().gameLevel = INT_MAX;
    ui().showBattleResultMenu(true);
    // The reward for this level would be about 20 times INT_MAX; the menu must show the limit and
    // not a wrapped, negative amount.
    EXPECT_EQ(game::queryPath("resultMenu/winGrp/moneyNum")["text"], engine::cat("+", INT_MAX));

    saved().gameLevel = 3;
    // Adding one to this sub-level would overflow. It has to count as past the last one, which
    // leads to sub-level 1 of the next level, 4.
    saved().gameSubLevel = INT_MAX;
    manager().nextLevel();
    EXPECT_EQ(saved().gameSubLevel, 1);
    EXPECT_EQ(saved().gameLevel, 4);
}
