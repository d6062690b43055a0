// Save files and preferences on a real disk, each test in a folder of its own.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/persist/persist.h"

using namespace engine;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Exercises SaveSerializer and Preferences against real files, with Hunter as the sample typed
// record. The tests save through one serializer, then damage, replace or block files by hand, and
// read again to see which copy answers: the file, its ".bak" or memory. A serializer keeps records
// in memory, so tests that must prove something reached the disk open a second one on the same
// folder. The serializer has to be made before files are planted, because making it creates the
// folder they go in. The fixture gives each test its own root and removes it afterwards.
struct Hunter {
    std::string name;
    int level = 0;
    std::vector<int> areas;
    bool operator==(const Hunter&) const = default;
};
// Generates the JSON conversions both ways. Reading looks up each field with at(), which throws
// when one is absent, so a record with only a name is refused rather than filled with defaults;
// the last entry of kDamagedSaves depends on that.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Hunter, name, level, areas)

const std::string kFile = "game.json";
const Hunter kOlder{"archer", 2, {1, 4}};
const Hunter kNewer{"archer", 3, {1, 4, 9}};

// Binary mode keeps the bytes exact, so damaged content can be compared with what was planted. A
// file that cannot be opened gives an empty string, not an error.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates and rewrites the file in place, so an existing file keeps its inode. The temporary
// stream closes at the end of the statement, so the bytes are in the file before the caller goes
// on.
void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Stages only the "hunter" record; tests rely on commit() keeping the file's other records. The
// result is commit's own, so false means that the file was not written.
bool saveHunter(SaveSerializer& saves, const Hunter& hunter) {
    SaveSerializer::Writer writer = saves.openWriter(kFile);
    writer.write("hunter", hunter);
    return writer.commit();
}

// Files that a crash, a bad disk or a hand edit could leave where the save should be.
const std::vector<std::string> kDamagedSaves = {
    R"({"hunter": {"name": "arch)",                                     // cut short
    "",                                                                 // empty
    "\0\xff\x13\x80"s,                                                  // not text
    "[1, 2, 3]",                                                        // JSON, but not records
    R"({"hunter": "archer"})",                                          // record of the wrong type
    R"({"hunter": {"name": "archer", "level": "high", "areas": []}})",  // wrong field type
    R"({"hunter": {"name": "archer"}})",                                // fields missing
};

// Things other than a regular file that can stand where a file should be.
struct Squatter {
    const char* name;
    std::function<void(const fs::path&)> make;
};
// The folder gets a child because an empty one could be deleted by a plain remove or replaced by a
// rename of another folder. ASSERT_EQ in the pipe case returns from the lambda only, so the
// calling test goes on after a failure.
const Squatter kSquatters[] = {
    {"a folder", [](const fs::path& p) { fs::create_directories(p / "photos"); }},
    {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
    {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
};

// Nested arrays `depth` deep holding one number.
std::string nested(int depth) {
    // For example nested(2) gives [[1]]. Put through withHunter the arrays sit one level deeper,
    // because the enclosing object counts as a level too.
    return std::string(size_t(depth), '[') + "1" + std::string(size_t(depth), ']');
}

// The text in `beside` is pasted in as raw JSON, so a string value must bring its own quotes and
// broken JSON breaks the whole file. The hunter here equals kOlder.
std::string withHunter(const std::string& beside) {
    return R"({"hunter": {"name": "archer", "level": 2, "areas": [1, 4]}, "extra": )" + beside +
           "}";
}

// While it lives, files cannot grow past one byte, as on a full disk (which holds for root
// too, unlike permissions).
struct DiskFull {
    // The limits found at the start, put back by the destructor. The limit holds for the whole
    // process, so nothing else should write to files while a DiskFull is in scope.
    rlimit before{};
    DiskFull() {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending us
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit one = before;
        // Lowers only the soft limit. The hard limit stays as it was, which lets the destructor
        // raise the soft one again without privileges.
        one.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &one);
    }
    ~DiskFull() { setrlimit(RLIMIT_FSIZE, &before); }
};

class Persist : public ::testing::Test {
protected:
    void SetUp() override {
        // Set again for each test because several of them search the captured stderr for log text.
        setLogLevel(LogLevel::Warning);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep tests that run at the same time in
        // separate processes out of each other's folders.
        root = fs::temp_directory_path() / cat("persist_test_", getpid(), "_", test->name());
        // A run that ended before TearDown may have left a folder under the same name, and its old
        // saves would change the results.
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
    // The second writer stages only "wave". The hunter read back below shows that a commit merges
    // into the records already in the file instead of replacing them.
    SaveSerializer::Writer writer = saves.openWriter(kFile);
    writer.write("wave", 7);
    ASSERT_TRUE(writer.commit());

    // A fresh serializer has nothing in memory, so the values below can only come from disk.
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
        // The case name doubles as the folder name. Making the serializer first matters, since
        // put() cannot create folders.
        SaveSerializer saves(folder / c.name);
        if (c.content) put(saves.folder() / kFile, c.content);
        ReadResult<Hunter> hunter = saves.read<Hunter>(kFile, "hunter");
        EXPECT_EQ(hunter.status, ReadStatus::Missing);
        EXPECT_FALSE(hunter.fromBackup);
        EXPECT_EQ(saves.fileExists(kFile), c.content != nullptr);
        // An absent file or record is a normal first start, not damage, so nothing may be put
        // aside.
        EXPECT_FALSE(fs::exists(saves.folder() / (kFile + ".broken")));
    }
}

TEST_F(Persist, AFileWithoutTheRecordFallsBackToABackupThatHasIt) {
    SaveSerializer saves(folder);
    put(folder / kFile, R"({"wave": 3})");
    // The double braces make nlohmann build an object: a list whose elements are all pairs
    // starting with a string becomes keys and values, here {"hunter": {...}}.
    put(folder / (kFile + ".bak"), nlohmann::json{{"hunter", kOlder}}.dump());
    ReadResult<Hunter> hunter = saves.read<Hunter>(kFile, "hunter");
    ASSERT_TRUE(hunter.ok()) << hunter.message;
    EXPECT_TRUE(hunter.fromBackup);
    EXPECT_EQ(hunter.value, kOlder);
    // The fallback is made per record. "hunter" came from the backup, yet "wave" still comes from
    // the main file, because that file is sound and merely lacks one record.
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
        // Planted after the save, so a good file and a leftover stand side by side, as they would
        // after a crash between writing and renaming.
        put(temp, c.leftOver);

        ReadResult<Hunter> afterCrash = saves.read<Hunter>(kFile, "hunter");
        ASSERT_TRUE(afterCrash.ok()) << afterCrash.message;
        // Even the complete leftover, the level 9 "ghost", must not be taken up: only a rename
        // publishes a write.
        EXPECT_EQ(afterCrash.value, kOlder);
        EXPECT_FALSE(afterCrash.fromBackup);

        ASSERT_TRUE(saveHunter(saves, kNewer));
        EXPECT_EQ(saves.read<Hunter>(kFile, "hunter").value, kNewer);
        // The new save must get past the stale temporary file and leave none behind, neither the
        // old one nor its own.
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_FALSE(fs::exists(saves.folder() / (kFile + ".broken")));
    }
}

TEST_F(Persist, RefusedWriteKeepsOldFileAndSkipsHook) {
    SaveSerializer saves(folder);
    int synced = 0;
    // The hook captures the counter by reference and counts successful writes: 1 after the first
    // save, still 1 after the refused one, 2 once a later commit lands.
    saves.setAfterWrite([&synced] { ++synced; });
    ASSERT_TRUE(saveHunter(saves, kOlder));
    EXPECT_EQ(synced, 1);

    const std::string old = slurp(folder / kFile);
    {
        // The inner scope ends the limit before the files are read and the next write is tried.
        DiskFull full;
        EXPECT_FALSE(saveHunter(saves, kNewer));
    }
    EXPECT_EQ(synced, 1);
    EXPECT_EQ(slurp(folder / kFile), old);
    // Disk and memory differ on purpose here: a fresh serializer finds kOlder, while the one whose
    // write failed still answers with kNewer.
    EXPECT_EQ(SaveSerializer(folder).read<Hunter>(kFile, "hunter").value, kOlder);
    EXPECT_EQ(saves.read<Hunter>(kFile, "hunter").value, kNewer) << "kept in memory";

    // The next write of anything carries the unwritten records along.
    SaveSerializer::Writer writer = saves.openWriter(kFile);
    // Only "wave" is staged, yet the file must end up with kNewer as well, so commit has to
    // include records left over from the refused write.
    writer.write("wave", 5);
    EXPECT_TRUE(writer.commit());
    EXPECT_EQ(synced, 2);
    EXPECT_EQ(SaveSerializer(folder).read<Hunter>(kFile, "hunter").value, kNewer);
}

TEST_F(Persist, DamagedFileIsKeptAsideAndBackupUsed) {
    // Numbers the folders, so that each of the 14 combinations (seven kinds of damage, with and
    // without a backup) starts clean and no ".broken" name is taken already.
    int n = 0;
    for (const std::string& damage : kDamagedSaves) {
        for (bool withBackup : {false, true}) {
            SCOPED_TRACE(cat("save '", damage, "'", withBackup ? " with backup" : ""));
            SaveSerializer saves(folder / cat(n++));
            // A first save has no earlier file to back up, so one save means no ".bak" and a
            // second save makes one. The two halves of this test rest on that.
            ASSERT_TRUE(saveHunter(saves, kOlder));
            if (withBackup) {
                ASSERT_TRUE(saveHunter(saves, kNewer));  // kOlder becomes the backup
            }
            // Changed behind the serializer's back, after it has written good records itself, so
            // the read must look at the file again instead of answering from memory.
            put(saves.folder() / kFile, damage);

            ReadResult<Hunter> hunter = saves.read<Hunter>(kFile, "hunter");
            if (withBackup) {
                ASSERT_TRUE(hunter.ok()) << hunter.message;
                EXPECT_TRUE(hunter.fromBackup);
                EXPECT_EQ(hunter.value, kOlder);
                EXPECT_NE(hunter.message.find("starting from backup"), std::string::npos);
            } else {
                EXPECT_EQ(hunter.status, ReadStatus::Broken);
                // Without a backup the caller gets a default Hunter (empty name, level 0), never a
                // half-filled one, even where the damaged record held a valid name.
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
    // This read is what moves the first damage to ".broken" and frees the main name; the save
    // after it then starts a new file.
    EXPECT_FALSE(saves.read<Hunter>(kFile, "hunter").ok());
    ASSERT_TRUE(saveHunter(saves, kOlder));
    ASSERT_TRUE(saveHunter(saves, kNewer));  // kOlder becomes the backup
    // With ".broken" taken, this one has to go to ".broken.2", so earlier evidence is not
    // overwritten.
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
    // Valid JSON whose record has the wrong type, so the backup is only found out when the record
    // is converted, whereas the main file already fails to parse.
    put(folder / (kFile + ".bak"), R"({"hunter": 5})");
    ReadResult<Hunter> hunter = saves.read<Hunter>(kFile, "hunter");
    EXPECT_EQ(hunter.status, ReadStatus::Broken);
    EXPECT_EQ(slurp(folder / (kFile + ".broken")), "main damage");
    EXPECT_EQ(slurp(folder / (kFile + ".bak.broken")), R"({"hunter": 5})");
    // Both copies have been moved aside, so neither the file nor a backup remains to count as
    // existing.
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
    // The "wave" of 2 is readable in itself, but the wrong hunter condemns the whole file. That is
    // why the reads below expect 1, the value in the backup.
    put(folder / kFile, R"({"hunter": 5, "wave": 2})");

    EXPECT_TRUE(saves.read<Hunter>(kFile, "hunter").fromBackup);
    // The main file has been moved aside by now, so a backup alone is enough for fileExists to say
    // yes.
    EXPECT_TRUE(saves.fileExists(kFile));
    ReadResult<int> wave = saves.read<int>(kFile, "wave");
    EXPECT_TRUE(wave.fromBackup);
    EXPECT_EQ(wave.value, 1);

    ASSERT_TRUE(saveHunter(saves, kNewer));
    wave = saves.read<int>(kFile, "wave");
    // The save of the hunter alone wrote the backup's "wave" into the new main file, so it no
    // longer comes from the backup.
    EXPECT_FALSE(wave.fromBackup);
    EXPECT_EQ(wave.value, 1);
}

TEST_F(Persist, WriteNeverOverwritesUnreadableFileNorBacksItUp) {
    SaveSerializer saves(folder);
    ASSERT_TRUE(saveHunter(saves, kOlder));
    ASSERT_TRUE(saveHunter(saves, kNewer));
    const std::string goodBackup = slurp(folder / (kFile + ".bak"));
    put(folder / kFile, "damage");

    // No read comes first, so the commit itself must discover the damage and move it aside before
    // it writes.
    SaveSerializer::Writer writer = saves.openWriter(kFile);
    writer.write("wave", 4);
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(slurp(folder / (kFile + ".broken")), "damage");
    // Backing up the main file as usual would have replaced the last good copy with the damaged
    // bytes.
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
    // The default is true, so getting false proves that a stored false is told apart from a
    // missing key.
    EXPECT_FALSE(reopened.loadBool("soundOff", true));
    EXPECT_TRUE(fs::exists(folder / SaveSerializer::defaultStoreFile));
}

TEST_F(Persist, AStoreKeyOfTheWrongTypeLeavesTheOtherKeysAlone) {
    SaveSerializer saves(folder);
    put(folder / SaveSerializer::defaultStoreFile,
        R"({"tutorialFinished1": 3, "LeaveGameFlag": true})");
    // Asked with both defaults: a key of the wrong type answers with whichever default the caller
    // gives, so the stored 3 is not read as true. Typed records are stricter, since there a wrong
    // type puts the whole file aside.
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
    // Zero is a real value: the default of 5 must not take its place.
    EXPECT_EQ(reopened.getInt("music", 5), 0);
    EXPECT_EQ(reopened.getInt("lowest"), INT_MIN);
    EXPECT_EQ(reopened.getInt("highest"), INT_MAX);
    EXPECT_FALSE(reopened.hasKey("vibration"));
}

TEST_F(Persist, UnreadablePreferencesAreKeptAsideAndStartEmpty) {
    // One file cut short and two that are valid JSON but not an object, so they hold no keys to
    // look up.
    const std::string damaged[] = {R"({"music": 3, "sfx)", R"(["music"])", R"(7)"};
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
        // A second Preferences sees the value while the first is still alive, so setInt cannot
        // leave its saving to the destructor.
        EXPECT_EQ(Preferences(saves).getInt("music"), 2);
        EXPECT_EQ(slurp(aside), content);
    }
}

TEST_F(Persist, AWrongValueIsDroppedAloneAndTheOtherPreferencesStay) {
    // Raw JSON texts, hence the inner quotes around loud. 2147483648 and -2147483649 lie one past
    // INT_MAX and INT_MIN, so they must be refused rather than wrapped into an int.
    const std::string wrong[] = {R"("loud")", "1.5", "2147483648", "-2147483649", "[1]", "null"};
    int n = 0;
    for (const std::string& value : wrong) {
        SCOPED_TRACE(value);
        SaveSerializer saves(folder / cat(n++));
        const std::string content = R"({"RateApp": 1, "FirstOpen": )" + value + "}";
        put(saves.folder() / Preferences::file, content);
        ::testing::internal::CaptureStderr();
        Preferences prefs(saves);
        const std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(prefs.getInt("RateApp"), 1);
        EXPECT_FALSE(prefs.hasKey("FirstOpen"));
        EXPECT_NE(logged.find("'FirstOpen' is not a whole number"), std::string::npos) << logged;
        // Loading alone must not rewrite the file, so the wrong value is still there for someone
        // to look at.
        EXPECT_EQ(slurp(saves.folder() / Preferences::file), content) << "not put aside";
        EXPECT_FALSE(fs::exists(saves.folder() / (Preferences::file + ".broken"s)));
    }
}

// A folder, a pipe or an endless device where a file should be is never read (a pipe or
// /dev/zero would hang the start), never moved (it may be the player's own) and never written
// over; reads fall back to the backup, and what could not be written stays in memory until
// the path is free again.
TEST_F(Persist, SomethingNotAFileIsLeftAloneAndNothingIsLost) {
    int n = 0;
    for (const Squatter& squatter : kSquatters) {
        for (bool withBackup : {false, true}) {
            SCOPED_TRACE(cat(squatter.name, withBackup ? " with backup" : ""));
            SaveSerializer saves(folder / cat(n++));
            const fs::path path = saves.folder() / kFile;
            if (withBackup)
                put(saves.folder() / (kFile + ".bak"), nlohmann::json{{"hunter", kOlder}}.dump());
            squatter.make(path);

            ::testing::internal::CaptureStderr();
            ReadResult<Hunter> hunter = saves.read<Hunter>(kFile, "hunter");
            const std::string logged = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(hunter.ok(), withBackup) << hunter.message;
            if (withBackup) {
                EXPECT_EQ(hunter.value, kOlder);
            }
            EXPECT_NE(logged.find("is not a regular file"), std::string::npos) << logged;
            EXPECT_NE(logged.find("left as it is"), std::string::npos) << logged;
            // symlink_status looks at the link itself. Plain exists() would follow it to the
            // device and say nothing about whether the link is still in place.
            EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << "never moved aside";
            EXPECT_FALSE(fs::exists(fs::symlink_status(saves.folder() / (kFile + ".broken"))));

            ::testing::internal::CaptureStderr();
            EXPECT_FALSE(saveHunter(saves, kNewer));
            EXPECT_NE(::testing::internal::GetCapturedStderr().find("not written"),
                      std::string::npos);
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path))) << "never written over";
            EXPECT_EQ(saves.read<Hunter>(kFile, "hunter").value, kNewer) << "kept in memory";

            // Frees the path. remove_all deletes the folder with its contents, but for a link it
            // removes the link and not the device it points to.
            fs::remove_all(path);
            SaveSerializer::Writer writer = saves.openWriter(kFile);
            writer.write("wave", 2);
            ASSERT_TRUE(writer.commit());
            // Only "wave" was staged after the path came free, so finding kNewer on disk shows
            // that the refused save was carried along.
            SaveSerializer reopened(saves.folder());
            EXPECT_EQ(reopened.read<Hunter>(kFile, "hunter").value, kNewer);
            EXPECT_EQ(reopened.read<int>(kFile, "wave").value, 2);
        }
    }
}

// On the names a write uses on its way (the temporary file, the backup and the backup's own
// temporary file) a squatter is left alone and every save still lands.
TEST_F(Persist, SomethingNotAFileOnANameTheWriteUsesStopsNoSave) {
    int n = 0;
    for (const Squatter& squatter : kSquatters) {
        for (const std::string suffix : {".tmp", ".bak", ".bak.tmp"}) {
            SCOPED_TRACE(cat(squatter.name, " as ", suffix));
            SaveSerializer saves(folder / cat(n++));
            const fs::path path = saves.folder() / (kFile + suffix);
            squatter.make(path);
            ::testing::internal::CaptureStderr();
            EXPECT_TRUE(saveHunter(saves, kOlder));
            EXPECT_TRUE(saveHunter(saves, kNewer));
            // The third save repeats kNewer so that the backup, which holds the file as it was
            // before the last write, equals the main file. After two saves it would still hold
            // kOlder.
            EXPECT_TRUE(saveHunter(saves, kNewer));
            ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(SaveSerializer(saves.folder()).read<Hunter>(kFile, "hunter").value, kNewer);
            EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path))) << "left as it is";
            if (suffix != ".bak") {
                EXPECT_EQ(slurp(saves.folder() / (kFile + ".bak")),
                          slurp(saves.folder() / kFile)) << "the backup is the last write";
            }
            for (const auto& entry : fs::directory_iterator(saves.folder()))
                EXPECT_EQ(entry.path().filename().string().find(".tmp.2"), std::string::npos)
                    << "no temporary file left: " << entry.path();
        }
    }
}

TEST_F(Persist, TheStoreAndPreferencesSurviveSomethingNotAFile) {
    int n = 0;
    for (const Squatter& squatter : kSquatters) {
        SCOPED_TRACE(squatter.name);
        SaveSerializer saves(folder / cat(n++));
        squatter.make(saves.folder() / SaveSerializer::defaultStoreFile);
        squatter.make(saves.folder() / Preferences::file);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(saves.keyExists("tutorialFinished0"));
        // Reports the failed write, yet the value can be loaded right after: false here means "not
        // on disk", not "forgotten".
        EXPECT_FALSE(saves.saveBool("tutorialFinished0", true));
        EXPECT_TRUE(saves.loadBool("tutorialFinished0")) << "kept in memory";
        Preferences prefs(saves);
        prefs.setInt("RateApp", 1);
        EXPECT_EQ(prefs.getInt("RateApp"), 1);
        const std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(cat("[", Preferences::file, "] is not a regular file")),
                  std::string::npos)
            << logged;
        EXPECT_NE(
            logged.find(cat("[", SaveSerializer::defaultStoreFile, "] is not a regular file")),
            std::string::npos)
            << logged;
    }
}

// Values far past anything the game writes are damage: the file is kept aside like any other
// broken file, and the next write (which would have carried them on) lands.
TEST_F(Persist, FilesPastTheBoundsAreKeptAside) {
    struct Case {
        const char* name;
        std::string content;
        bool accepted;
    };
    // The enclosing object takes one level, so nested(deepest - 1) reaches the bound exactly and
    // nested(deepest) goes one past it.
    const int deepest = SaveSerializer::maxNesting;
    const size_t longest = SaveSerializer::maxStringBytes;
    const Case cases[] = {
        {"100000 open brackets", withHunter(std::string(100000, '[')), false},
        {"100000 nested arrays", withHunter(nested(100000)), false},
        {"nesting at the bound", withHunter(nested(deepest - 1)), true},
        {"nesting one past the bound", withHunter(nested(deepest)), false},
        {"a 50 MB string", withHunter("\"" + std::string(50 << 20, '7') + "\""), false},
        {"a string at the bound", withHunter("\"" + std::string(longest, 'x') + "\""), true},
        {"a string one past the bound", withHunter("\"" + std::string(longest + 1, 'x') + "\""),
         false},
        {"a long key", R"({")" + std::string(longest + 1, 'k') + R"(": 1, "hunter": 2})", false},
        {"a file past the bound",
         withHunter("[" + std::string(SaveSerializer::maxFileBytes, ' ') + "]"), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveSerializer saves(folder / cat(n++));
        ASSERT_TRUE(saveHunter(saves, kOlder));
        ASSERT_TRUE(saveHunter(saves, kOlder));  // a sound backup
        put(saves.folder() / kFile, c.content);
        ReadResult<Hunter> hunter = saves.read<Hunter>(kFile, "hunter");
        ASSERT_TRUE(hunter.ok()) << hunter.message;
        // The accepted files hold the same hunter as the backup, so the value cannot tell which
        // copy was used; fromBackup and the ".broken" file can.
        EXPECT_EQ(hunter.fromBackup, !c.accepted) << hunter.message;
        EXPECT_EQ(fs::exists(saves.folder() / (kFile + ".broken")), !c.accepted);

        ASSERT_TRUE(saveHunter(saves, kNewer));
        EXPECT_EQ(saves.read<Hunter>(kFile, "hunter").value, kNewer);
        // Shows that oversized content was not carried into the new file, while leaving room for
        // the accepted string of `longest` bytes beside the hunter.
        EXPECT_LT(fs::file_size(saves.folder() / kFile), 2 * longest + 1000);
    }
}

// What the reader would refuse is not written either, so a save can never lock itself out.
TEST_F(Persist, AWriteTheReaderWouldRefuseKeepsTheOldFile) {
    SaveSerializer saves(folder);
    ASSERT_TRUE(saveHunter(saves, kOlder));
    const std::string before = slurp(folder / kFile);
    Hunter tooLong = kNewer;
    tooLong.name = std::string(SaveSerializer::maxStringBytes + 1, 'a');
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(saveHunter(saves, tooLong));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not written"), std::string::npos);
    EXPECT_EQ(slurp(folder / kFile), before);
    // Unlike a save refused by the disk, this value is not kept in memory; otherwise every later
    // write of the file would carry it and be refused too.
    EXPECT_EQ(saves.read<Hunter>(kFile, "hunter").value, kOlder);
}

TEST_F(Persist, SavingTheValueTheStoreHoldsWritesNothing) {
    SaveSerializer saves(folder);
    ASSERT_TRUE(saves.saveBool("LeaveGameFlag", true));
    const fs::path store = folder / SaveSerializer::defaultStoreFile;
    // The word struct is needed because stat is also the name of the function called below.
    struct stat before {};
    ASSERT_EQ(stat(store.c_str(), &before), 0);
    int writes = 0;
    saves.setAfterWrite([&writes] { ++writes; });
    EXPECT_TRUE(saves.saveBool("LeaveGameFlag", true));
    struct stat after {};
    ASSERT_EQ(stat(store.c_str(), &after), 0);
    // A write renames a new file over the old one and so changes the inode. The same inode means
    // that the store was not replaced.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the store was replaced";
    EXPECT_EQ(writes, 0);
    // Checked before the next save, which does change the value and may make a backup of its own.
    EXPECT_FALSE(fs::exists(folder / (std::string(SaveSerializer::defaultStoreFile) + ".bak")));
    EXPECT_TRUE(saves.saveBool("LeaveGameFlag", false));
    EXPECT_EQ(writes, 1);
}

// What the serializer remembers of a file must never hide a change made behind its back.
TEST_F(Persist, AFileChangedBehindOurBackIsReadAgain) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&, const std::string& content)> change;
    };
    const Case cases[] = {
        {"rewritten in place", [](const fs::path& p, const std::string& c) { put(p, c); }},
        {"rewritten with the old time",
         [](const fs::path& p, const std::string& c) {
             const auto time = fs::last_write_time(p);
             put(p, c);
             // Puts the old modification time back, so neither time nor size gives the change
             // away.
             fs::last_write_time(p, time);
         }},
        {"replaced by another file",
         [](const fs::path& p, const std::string& c) {
             put(p.string() + ".new", c);
             // The rename brings in a file with another inode, as an editor or a sync tool that
             // saves by replacing would.
             fs::rename(p.string() + ".new", p);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveSerializer saves(folder / cat(n++));
        const fs::path path = saves.folder() / kFile;
        ASSERT_TRUE(saveHunter(saves, kOlder));
        ASSERT_TRUE(saveHunter(saves, kOlder));
        const std::string goodBackup = slurp(saves.folder() / (kFile + ".bak"));
        // Makes sure the serializer has the file's records in memory before the file changes
        // underneath it.
        EXPECT_EQ(saves.read<Hunter>(kFile, "hunter").value, kOlder);

        // Same size as the file it replaces, so only the stamp can tell.
        Hunter edited = kOlder;
        edited.name = "hunter";
        std::string content = slurp(path);
        // Both names have six letters, so the size stays the same. The first "archer" is the
        // name's value; the key "hunter" is untouched.
        content.replace(content.find("archer"), 6, "hunter");
        c.change(path, content);
        EXPECT_EQ(saves.read<Hunter>(kFile, "hunter").value, edited);

        std::string garbage(content.size(), '#');
        c.change(path, garbage);
        // Saves without reading first, so the write itself must notice the garbage. A serializer
        // trusting its memory would copy it over the good backup.
        ASSERT_TRUE(saveHunter(saves, kNewer));
        EXPECT_EQ(slurp(saves.folder() / (kFile + ".broken")), garbage)
            << "kept aside, not backed up";
        EXPECT_EQ(slurp(saves.folder() / (kFile + ".bak")), goodBackup);
    }
}
