// Save files and preferences on a real disk, each test in a folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/persist/persist.h"

using namespace engine;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

struct Hunter {
    std::string name;
    int level = 0;
    std::vector<int> areas;
    bool operator==(const Hunter&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Hunter, name, level, areas)

const std::string kFile = "game.json";
const Hunter kOlder{"archer", 2, {1, 4}};
const Hunter kNewer{"archer", 3, {1, 4, 9}};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool saveHunter(SaveSerializer& saves, const Hunter& hunter) {
    SaveSerializer::Writer writer = saves.openWriter(kFile);
    writer.write("hunter", hunter);
    return writer.commit();
}

// Files that a crash, a bad disk or a hand edit could leave where the save should be.
const std::vector<std::string> kDamagedSaves = {
    R"({"hunter": {"name": "arch)",                  // cut short
    "",                                              // empty
    "\0\xff\x13\x80"s,                               // not text
    "[1, 2, 3]",                                     // JSON, but not records
    R"({"hunter": "archer"})",                       // record of the wrong type
    R"({"hunter": {"name": "archer", "level": "high", "areas": []}})",  // wrong field type
    R"({"hunter": {"name": "archer"}})",             // fields missing
};

class Persist : public ::testing::Test {
protected:
    void SetUp() override {
        setLogLevel(LogLevel::Warning);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / cat("persist_test_", getpid(), "_", test->name());
        fs::remove_all(root);
        folder = root / "saves";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    fs::path folder;  // not there until a serializer makes it
};

}  // namespace

TEST_F(Persist, TypedRecordsRoundTripAndKeepEachOther) {
    SaveSerializer saves(folder);
    EXPECT_TRUE(fs::is_directory(folder));
    ASSERT_TRUE(saveHunter(saves, kOlder));
    SaveSerializer::Writer writer = saves.openWriter(kFile);
    writer.write("wave", 7);
    ASSERT_TRUE(writer.commit());

    SaveSerializer reopened(folder);
    ReadResult<Hunter> hunter = reopened.read<Hunter>(kFile, "hunter");
    ASSERT_TRUE(hunter.ok()) << hunter.message;
    EXPECT_EQ(hunter.value, kOlder);
    EXPECT_FALSE(hunter.fromBackup);
    EXPECT_EQ(hunter.message, "");
    EXPECT_EQ(reopened.read<int>(kFile, "wave").value, 7);
}

TEST_F(Persist, MissingFileOrRecord) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file at all
    };
    const Case cases[] = {{"no file", nullptr}, {"no record", R"({"wave": 3})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveSerializer saves(folder / c.name);
        if (c.content) put(saves.folder() / kFile, c.content);
        ReadResult<Hunter> hunter = saves.read<Hunter>(kFile, "hunter");
        EXPECT_EQ(hunter.status, ReadStatus::Missing);
        EXPECT_FALSE(hunter.fromBackup);
        EXPECT_EQ(saves.fileExists(kFile), c.content != nullptr);
        EXPECT_FALSE(fs::exists(saves.folder() / (kFile + ".broken")));
    }
}

TEST_F(Persist, AFileWithoutTheRecordFallsBackToABackupThatHasIt) {
    SaveSerializer saves(folder);
    put(folder / kFile, R"({"wave": 3})");
    put(folder / (kFile + ".bak"), nlohmann::json{{"hunter", kOlder}}.dump());
    ReadResult<Hunter> hunter = saves.read<Hunter>(kFile, "hunter");
    ASSERT_TRUE(hunter.ok()) << hunter.message;
    EXPECT_TRUE(hunter.fromBackup);
    EXPECT_EQ(hunter.value, kOlder);
    EXPECT_EQ(saves.read<int>(kFile, "wave").value, 3) << "the file itself stays in use";
    EXPECT_FALSE(fs::exists(folder / (kFile + ".broken")));
}

// A crash after the temporary file was written, before it was renamed over the save.
TEST_F(Persist, CrashBeforeRenameLeavesOldFileAndNextWriteWorks) {
    struct Case {
        const char* name;
        std::string leftOver;  // what the crash left in "<file>.tmp"
    };
    const Case cases[] = {
        {"half written", R"({"hunter": {"na)"},
        {"written, not published", R"({"hunter": {"name": "ghost", "level": 9, "areas": []}})"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveSerializer saves(folder / c.name);
        ASSERT_TRUE(saveHunter(saves, kOlder));
        const fs::path temp = saves.folder() / (kFile + ".tmp");
        put(temp, c.leftOver);

        ReadResult<Hunter> afterCrash = saves.read<Hunter>(kFile, "hunter");
        ASSERT_TRUE(afterCrash.ok()) << afterCrash.message;
        EXPECT_EQ(afterCrash.value, kOlder);
        EXPECT_FALSE(afterCrash.fromBackup);

        ASSERT_TRUE(saveHunter(saves, kNewer));
        EXPECT_EQ(saves.read<Hunter>(kFile, "hunter").value, kNewer);
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_FALSE(fs::exists(saves.folder() / (kFile + ".broken")));
    }
}

TEST_F(Persist, RefusedWriteKeepsOldFileAndSkipsHook) {
    SaveSerializer saves(folder);
    int synced = 0;
    saves.setAfterWrite([&synced] { ++synced; });
    ASSERT_TRUE(saveHunter(saves, kOlder));
    EXPECT_EQ(synced, 1);

    // A folder where the temporary file should go makes the disk refuse it.
    const fs::path temp = folder / (kFile + ".tmp");
    fs::create_directories(temp / "blocker");
    EXPECT_FALSE(saveHunter(saves, kNewer));
    EXPECT_EQ(synced, 1);
    EXPECT_EQ(saves.read<Hunter>(kFile, "hunter").value, kOlder);

    fs::remove_all(temp);
    EXPECT_TRUE(saveHunter(saves, kNewer));
    EXPECT_EQ(synced, 2);
    EXPECT_EQ(saves.read<Hunter>(kFile, "hunter").value, kNewer);
}

TEST_F(Persist, DamagedFileIsKeptAsideAndBackupUsed) {
    int n = 0;
    for (const std::string& damage : kDamagedSaves) {
        for (bool withBackup : {false, true}) {
            SCOPED_TRACE(cat("save '", damage, "'", withBackup ? " with backup" : ""));
            SaveSerializer saves(folder / cat(n++));
            ASSERT_TRUE(saveHunter(saves, kOlder));
            if (withBackup) {
                ASSERT_TRUE(saveHunter(saves, kNewer));  // kOlder becomes the backup
            }
            put(saves.folder() / kFile, damage);

            ReadResult<Hunter> hunter = saves.read<Hunter>(kFile, "hunter");
            if (withBackup) {
                ASSERT_TRUE(hunter.ok()) << hunter.message;
                EXPECT_TRUE(hunter.fromBackup);
                EXPECT_EQ(hunter.value, kOlder);
                EXPECT_NE(hunter.message.find("starting from backup"), std::string::npos);
            } else {
                EXPECT_EQ(hunter.status, ReadStatus::Broken);
                EXPECT_EQ(hunter.value, Hunter{});
            }
            EXPECT_NE(hunter.message.find("kept as game.json.broken"), std::string::npos)
                << hunter.message;
            const fs::path aside = saves.folder() / (kFile + ".broken");
            EXPECT_EQ(slurp(aside), damage);

            // The game goes on: the next save lands and the damaged bytes stay where they are.
            ASSERT_TRUE(saveHunter(saves, kNewer));
            EXPECT_EQ(saves.read<Hunter>(kFile, "hunter").value, kNewer);
            EXPECT_EQ(slurp(aside), damage);
        }
    }
}

TEST_F(Persist, EachDamagedFileGetsItsOwnName) {
    SaveSerializer saves(folder);
    ASSERT_TRUE(saveHunter(saves, kOlder));
    put(folder / kFile, "first damage");
    EXPECT_FALSE(saves.read<Hunter>(kFile, "hunter").ok());
    ASSERT_TRUE(saveHunter(saves, kOlder));
    ASSERT_TRUE(saveHunter(saves, kNewer));  // kOlder becomes the backup
    put(folder / kFile, "second damage");

    ::testing::internal::CaptureStderr();
    ReadResult<Hunter> hunter = saves.read<Hunter>(kFile, "hunter");
    const std::string logged = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(hunter.ok());
    EXPECT_NE(logged.find("SAVE: [game.json] cannot be parsed"), std::string::npos) << logged;
    EXPECT_NE(logged.find("kept as game.json.broken.2, starting from backup"), std::string::npos)
        << logged;
    EXPECT_EQ(slurp(folder / (kFile + ".broken")), "first damage");
    EXPECT_EQ(slurp(folder / (kFile + ".broken.2")), "second damage");
}

TEST_F(Persist, DamagedBackupIsKeptAsideToo) {
    SaveSerializer saves(folder);
    put(folder / kFile, "main damage");
    put(folder / (kFile + ".bak"), R"({"hunter": 5})");
    ReadResult<Hunter> hunter = saves.read<Hunter>(kFile, "hunter");
    EXPECT_EQ(hunter.status, ReadStatus::Broken);
    EXPECT_EQ(slurp(folder / (kFile + ".broken")), "main damage");
    EXPECT_EQ(slurp(folder / (kFile + ".bak.broken")), R"({"hunter": 5})");
    EXPECT_FALSE(saves.fileExists(kFile));
}

// Once the damaged file is aside, the other records of the file still come from the backup,
// and the next write carries them on.
TEST_F(Persist, OtherRecordsSurviveThroughBackup) {
    SaveSerializer saves(folder);
    SaveSerializer::Writer first = saves.openWriter(kFile);
    first.write("hunter", kOlder);
    first.write("wave", 1);
    ASSERT_TRUE(first.commit());
    ASSERT_TRUE(saveHunter(saves, kNewer));
    put(folder / kFile, R"({"hunter": 5, "wave": 2})");

    EXPECT_TRUE(saves.read<Hunter>(kFile, "hunter").fromBackup);
    EXPECT_TRUE(saves.fileExists(kFile));
    ReadResult<int> wave = saves.read<int>(kFile, "wave");
    EXPECT_TRUE(wave.fromBackup);
    EXPECT_EQ(wave.value, 1);

    ASSERT_TRUE(saveHunter(saves, kNewer));
    wave = saves.read<int>(kFile, "wave");
    EXPECT_FALSE(wave.fromBackup);
    EXPECT_EQ(wave.value, 1);
}

TEST_F(Persist, WriteNeverOverwritesUnreadableFileNorBacksItUp) {
    SaveSerializer saves(folder);
    ASSERT_TRUE(saveHunter(saves, kOlder));
    ASSERT_TRUE(saveHunter(saves, kNewer));
    const std::string goodBackup = slurp(folder / (kFile + ".bak"));
    put(folder / kFile, "damage");

    ASSERT_TRUE(saves.writeFile(kFile, R"({"wave": 4})"));
    EXPECT_EQ(slurp(folder / (kFile + ".broken")), "damage");
    EXPECT_EQ(slurp(folder / (kFile + ".bak")), goodBackup);
    EXPECT_EQ(saves.read<int>(kFile, "wave").value, 4);
}

TEST_F(Persist, DefaultStore) {
    {
        SaveSerializer saves(folder);
        EXPECT_FALSE(saves.keyExists("tutorialDone"));
        EXPECT_FALSE(saves.loadBool("tutorialDone"));
        EXPECT_TRUE(saves.loadBool("tutorialDone", true));
        ASSERT_TRUE(saves.saveBool("tutorialDone", true));
        ASSERT_TRUE(saves.saveBool("soundOff", false));
        EXPECT_TRUE(saves.keyExists("soundOff"));
        EXPECT_TRUE(saves.loadBool("tutorialDone"));
    }
    SaveSerializer reopened(folder);
    EXPECT_TRUE(reopened.loadBool("tutorialDone"));
    EXPECT_FALSE(reopened.loadBool("soundOff", true));
    EXPECT_TRUE(fs::exists(folder / SaveSerializer::defaultStoreFile));
}

TEST_F(Persist, AStoreKeyOfTheWrongTypeLeavesTheOtherKeysAlone) {
    SaveSerializer saves(folder);
    put(folder / SaveSerializer::defaultStoreFile, R"({"tutorialFinished1": 3, "LeaveGameFlag": true})");
    EXPECT_FALSE(saves.loadBool("tutorialFinished1"));
    EXPECT_TRUE(saves.loadBool("tutorialFinished1", true));
    EXPECT_TRUE(saves.loadBool("LeaveGameFlag"));
    EXPECT_FALSE(fs::exists(folder / (std::string(SaveSerializer::defaultStoreFile) + ".broken")));
}

TEST_F(Persist, PreferencesRoundTrip) {
    SaveSerializer saves(folder);
    {
        Preferences prefs(saves);
        EXPECT_FALSE(prefs.hasKey("music"));
        EXPECT_EQ(prefs.getInt("music", 5), 5);
        prefs.setInt("music", 0);
        prefs.setInt("lowest", INT_MIN);
        prefs.setInt("highest", INT_MAX);
        prefs.setInt("vibration", 1);
        prefs.deleteKey("vibration");
    }
    Preferences reopened(saves);
    EXPECT_TRUE(reopened.hasKey("music"));
    EXPECT_EQ(reopened.getInt("music", 5), 0);
    EXPECT_EQ(reopened.getInt("lowest"), INT_MIN);
    EXPECT_EQ(reopened.getInt("highest"), INT_MAX);
    EXPECT_FALSE(reopened.hasKey("vibration"));
}

TEST_F(Persist, UnreadablePreferencesAreKeptAsideAndStartEmpty) {
    const std::string damaged[] = {
        R"({"music": 3, "sfx)", R"({"music": "loud"})", R"({"music": 1.5})",
        R"({"music": 2147483648})", R"({"music": -2147483649})", R"(["music"])",
    };
    int n = 0;
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content);
        SaveSerializer saves(folder / cat(n++));
        put(saves.folder() / Preferences::file, content);
        Preferences prefs(saves);
        EXPECT_FALSE(prefs.hasKey("music"));
        const fs::path aside = saves.folder() / (Preferences::file + ".broken"s);
        EXPECT_EQ(slurp(aside), content);

        prefs.setInt("music", 2);
        EXPECT_EQ(Preferences(saves).getInt("music"), 2);
        EXPECT_EQ(slurp(aside), content);
    }
}
