// Kills the game while it saves and checks that what it left loads whole.
//
// A child process starts the game on one save folder (its own load is part of the check), then
// saves step after step: the save record, the default store and the preferences, each a
// record numbered by its step, and tells the parent over a pipe which step of each file has
// landed. The parent kills it with SIGKILL, either at a random moment or, traced, at the entry
// of each system call of one step in turn, and then reads the three files: each must load
// cleanly (not from its backup, not repaired) and be the record of the last step it heard of,
// or of the one after. The next child goes on from what is on disk.
//
//   kill_save [--kills N] [--seed S] [--folder DIR] [--no-points]
//
// [SECTION] The records of a step
// [SECTION] The child
// [SECTION] Reading what is left
// [SECTION] Kills at random moments
// [SECTION] Kills at each system call
// [SECTION] Main
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/persist/persist.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/core/sceneData.h"
#include "game/scene/gameSession.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kSaveFile = "idleheroQuorrelmeadGameDataFile202011.es3";
const std::string kSaveTag = "idleheroQuorrelmeadGameData2020";
const char* kStepPref = "killStep";
constexpr int kStoreBits = 4;

// ---------------------------------------------------------------------------------------
// [SECTION] The records of a step

// The save record of step `k`: every field it changes stays in range, so a load keeps it as is.
game::gameSaveStatus saveRecordOf(int k) {
    game::gameSaveStatus record = game::freshSaveStatus();
    record.gameMoney = 1000 + k;
    record.gameDiamond = k % 97;
    record.bloodLevel = 1 + k % 7;
    record.spearPowerLevel = 1 + k % 5;
    record.isMusicOn = k % 2 == 0;
    record.heroAreaList = {{k % 3, 0, 1 + k % 5}};
    if (k % 4 == 0) record.heroAreaList.push_back({(k + 1) % 3, 0, 1});
    return record;
}

// The record as the file holds it, without the time stamp the game writes as it saves.
json comparable(const game::gameSaveStatus& record) {
    json out = record;
    out.erase("currGameOffTime");
    return out;
}

std::string storeKey(int bit) { return "killStep" + std::to_string(bit); }

// Step `k` of the child: the game's own pause (store flag and save record), then the store's
// step bits in one write, then the preferences; each reported once it has landed.
void saveStep(game::idleHeroGameManager& manager, int k, int report) {
    auto say = [report](char file, int step) {
        const std::string line = std::string(1, file) + " " + std::to_string(step) + "\n";
        if (::write(report, line.data(), line.size()) < 0) _exit(3);
    };
    manager.gameStutasData->gameData = saveRecordOf(k);
    manager.onApplicationPause(true);
    say('s', k);
    engine::SaveSerializer::Writer store = manager.saveStore->openWriter(
        engine::SaveSerializer::defaultStoreFile);
    for (int bit = 0; bit < kStoreBits; ++bit) store.write(storeKey(bit), bool((k >> bit) & 1));
    if (!store.commit()) _exit(4);
    say('t', k);
    manager.preferences().setInt(kStepPref, k);
    say('p', k);
}

// ---------------------------------------------------------------------------------------
// [SECTION] The child

// What a child loaded: the step of each file as the game saw it on start.
struct Steps {
    int save = 0;
    int store = 0;
    int prefs = 0;
    bool operator==(const Steps&) const = default;
};

// Runs in the child: starts the game, says what it loaded, then saves steps (for ever, or one
// after a stop for the tracer) and never returns.
[[noreturn]] void runChild(const fs::path& folder, int report, bool traced) {
    game::sceneDataResult data = game::embeddedSceneData();
    if (!data.data) _exit(5);
    game::gameSession session(std::move(*data.data), folder, 1);
    game::idleHeroGameManager& manager = *game::idleHeroGameManager::Instance;
    Steps loaded;
    loaded.save = manager.gameStutasData->gameData.gameMoney - 1000;
    for (int bit = 0; bit < kStoreBits; ++bit)
        if (session.store().loadBool(storeKey(bit))) loaded.store |= 1 << bit;
    loaded.prefs = manager.preferences().getInt(kStepPref, 0);
    const std::string line = "L " + std::to_string(loaded.save) + " " +
                             std::to_string(loaded.store) + " " + std::to_string(loaded.prefs) +
                             "\n";
    if (::write(report, line.data(), line.size()) < 0) _exit(3);
    // The store holds only a step's low bits, so the save and the preferences number the next.
    int k = std::max(loaded.save, loaded.prefs);
    if (traced) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        saveStep(manager, k + 1, report);
        _exit(0);
    }
    for (;;) saveStep(manager, ++k, report);
}

// A child with its report pipe.
struct Child {
    pid_t pid = -1;
    int report = -1;  // read end
};

Child startChild(const fs::path& folder, bool traced) {
    int ends[2];
    if (::pipe(ends) != 0) std::exit(2);
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        runChild(folder, ends[1], traced);
    }
    ::close(ends[1]);
    return {pid, ends[0]};
}

// What the child said, one parsed line at a time.
struct Heard {
    int next = 1;                 // the step the child writes first: one past the disk's
    Steps acked;                  // the last step of each file that landed
    Steps heard;                  // 1 where a step of that file was heard of
    std::optional<Steps> loaded;  // what it loaded on start
};

void take(Heard& heard, const std::string& line) {
    std::istringstream words(line);
    char kind = 0;
    words >> kind;
    if (kind == 'L') {
        Steps steps;
        words >> steps.save >> steps.store >> steps.prefs;
        heard.loaded = steps;
    }
    int k = 0;
    words >> k;
    auto landed = [&](int Steps::*file) {
        heard.acked.*file = k;
        heard.heard.*file = 1;
    };
    if (kind == 's') landed(&Steps::save);
    if (kind == 't') landed(&Steps::store);
    if (kind == 'p') landed(&Steps::prefs);
}

// Reads the whole pipe (the child is dead or done) into `heard`.
void drain(int report, Heard& heard) {
    std::string pending;
    char buffer[4096];
    for (ssize_t got; (got = ::read(report, buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, size_t(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            take(heard, pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    ::close(report);
}

// ---------------------------------------------------------------------------------------
// [SECTION] Reading what is left

// Reads the three files as a fresh start would; the steps found, or what is wrong.
std::optional<Steps> readLeft(const fs::path& folder, std::string& problem) {
    engine::SaveSerializer disk(folder);
    Steps found;
    auto save = disk.read<game::storedSaveStatus>(kSaveFile, kSaveTag);
    if (!save.ok() || save.fromBackup || !save.message.empty() || !save.value.problems.empty()) {
        problem = "save record: " + (save.message.empty() ? "not read cleanly" : save.message);
        return std::nullopt;
    }
    found.save = save.value.status.gameMoney - 1000;
    if (comparable(save.value.status) != comparable(saveRecordOf(found.save))) {
        problem = "save record is a mix: " + comparable(save.value.status).dump();
        return std::nullopt;
    }
    for (int bit = 0; bit < kStoreBits; ++bit) {
        auto value = disk.read<bool>(engine::SaveSerializer::defaultStoreFile, storeKey(bit));
        if (!value.ok() || value.fromBackup || !value.message.empty()) {
            problem = "store: " + (value.message.empty() ? "no " + storeKey(bit) : value.message);
            return std::nullopt;
        }
        if (value.value) found.store |= 1 << bit;
    }
    engine::Preferences prefs(disk);
    if (!prefs.hasKey(kStepPref)) {
        problem = "preferences lost their step";
        return std::nullopt;
    }
    found.prefs = prefs.getInt(kStepPref);
    return found;
}

// One file's step after a kill: the last one it heard of, or the next one being written.
// The store holds only the low bits of a step.
bool beforeOrAfter(const Heard& heard, int Steps::*file, int found, int onDisk) {
    const int mask = file == &Steps::store ? (1 << kStoreBits) - 1 : -1;
    const int before = heard.heard.*file ? heard.acked.*file : onDisk;
    const int after = heard.heard.*file ? heard.acked.*file + 1 : heard.next;
    return found == (before & mask) || found == (after & mask);
}

std::string stepsText(const Steps& steps) {
    return std::to_string(steps.save) + "/" + std::to_string(steps.store) + "/" +
           std::to_string(steps.prefs);
}

// Checks the folder after a kill against what the child said and what was on disk before it;
// empty, or the fault. `onDisk` becomes what is there now.
std::string judge(const fs::path& folder, const Heard& heard, Steps& onDisk) {
    std::string problem;
    std::optional<Steps> found = readLeft(folder, problem);
    if (!found) return problem;
    for (int Steps::*file : {&Steps::save, &Steps::store, &Steps::prefs})
        if (!beforeOrAfter(heard, file, (*found).*file, onDisk.*file))
            problem = "found steps " + stepsText(*found) + " where " + stepsText(onDisk) +
                      " stood, the child wrote from " + std::to_string(heard.next) +
                      " and acknowledged " + stepsText(heard.acked);
    // Later kills are judged from what is there, so one fault is reported once.
    onDisk = *found;
    return problem;
}

// The child's own load must have found what the files held.
std::string judgeLoad(const Heard& heard, const Steps& onDisk) {
    if (!heard.loaded || *heard.loaded == onDisk) return "";  // or killed before it had loaded
    return "the game loaded " + stepsText(*heard.loaded) + ", the files held " +
           stepsText(onDisk);
}

// What a child about to start on `onDisk` will do first.
Heard heardFrom(const Steps& onDisk) {
    Heard heard;
    heard.next = std::max(onDisk.save, onDisk.prefs) + 1;
    return heard;
}

struct Tally {
    int kills = 0;
    int faults = 0;
    void fault(const std::string& where, const std::string& what) {
        ++faults;
        std::cerr << "kill_save: " << where << ": " << what << "\n";
    }
};

// ---------------------------------------------------------------------------------------
// [SECTION] Kills at random moments

// One child killed after `delay`; the files checked.
void killAfter(const fs::path& folder, std::chrono::microseconds delay, Steps& onDisk,
               Tally& tally, const std::string& name) {
    Child child = startChild(folder, false);
    std::this_thread::sleep_for(delay);
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    Heard heard = heardFrom(onDisk);
    drain(child.report, heard);
    if (!WIFSIGNALED(status)) tally.fault(name, "the child ended before the kill");
    ++tally.kills;
    std::string problem = judgeLoad(heard, onDisk);
    if (problem.empty()) problem = judge(folder, heard, onDisk);
    if (!problem.empty()) tally.fault(name, problem);
}

// How long a start and a few steps take here, so random kills land in both.
std::chrono::microseconds measureSpan(const fs::path& folder, Steps& onDisk) {
    const auto begun = std::chrono::steady_clock::now();
    Child child = startChild(folder, false);
    Heard heard = heardFrom(onDisk);
    std::string pending;
    char c = 0;
    int steps = 0;
    while (steps < 4 && ::read(child.report, &c, 1) == 1) {
        if (c != '\n') {
            pending += c;
            continue;
        }
        take(heard, pending);
        if (pending[0] == 'p') ++steps;
        pending.clear();
    }
    const auto span = std::chrono::steady_clock::now() - begun;
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    drain(child.report, heard);
    std::string problem;
    if (auto found = readLeft(folder, problem))
        onDisk = *found;
    else
        std::cerr << "kill_save: after the first steps: " << problem << "\n";
    return std::chrono::duration_cast<std::chrono::microseconds>(span);
}

void killAtRandom(const fs::path& folder, int kills, std::chrono::microseconds span, uint32_t seed,
                  Steps& onDisk, Tally& tally) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, long(span.count()));
    for (int i = 0; i < kills; ++i)
        killAfter(folder, std::chrono::microseconds(delay(random)), onDisk, tally,
                  "random kill " + std::to_string(i));
}

// ---------------------------------------------------------------------------------------
// [SECTION] Kills at each system call

// Steps the traced child to the entry of its `n`th system call since its stop and kills it
// there; false when it finished its step first.
bool killAtCall(const Child& child, long n) {
    int status = 0;
    ::waitpid(child.pid, &status, 0);  // its own stop
    ::ptrace(PTRACE_SETOPTIONS, child.pid, nullptr,
             reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    long entries = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child.pid, nullptr, nullptr);
        ::waitpid(child.pid, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) return false;
        if (!(WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80))) continue;
        __ptrace_syscall_info info{};
        ::ptrace(PTRACE_GET_SYSCALL_INFO, child.pid, reinterpret_cast<void*>(sizeof info), &info);
        if (info.op != PTRACE_SYSCALL_INFO_ENTRY || ++entries < n) continue;
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, &status, 0);
        return true;
    }
}

// Kills one step at its 1st, 2nd, ... system call until a step runs through.
void killAtEachCall(const fs::path& folder, Steps& onDisk, Tally& tally, long& points) {
    for (long n = 1;; ++n) {
        Child child = startChild(folder, true);
        const bool killed = killAtCall(child, n);
        Heard heard = heardFrom(onDisk);
        drain(child.report, heard);
        const std::string name = "system call " + std::to_string(n);
        if (killed) ++tally.kills;
        std::string problem = judgeLoad(heard, onDisk);
        if (problem.empty()) problem = judge(folder, heard, onDisk);
        if (!problem.empty()) tally.fault(name, problem);
        if (!killed) {
            points = n - 1;
            return;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] Main

int main(int argc, char** argv) {
    int kills = 300;
    uint32_t seed = uint32_t(std::random_device{}());
    fs::path folder;
    bool points = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--kills" && i + 1 < argc) kills = std::atoi(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc) seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--folder" && i + 1 < argc) folder = argv[++i];
        else if (arg == "--no-points") points = false;
        else {
            std::cerr << "usage: kill_save [--kills N] [--seed S] [--folder DIR] [--no-points]\n";
            return 2;
        }
    }
    if (folder.empty())
        folder = fs::temp_directory_path() / ("spearwood_kill_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    engine::setLogLevel(engine::LogLevel::Error);
    std::cout << "kill_save: seed " << seed << ", folder " << folder << std::endl;

    Tally tally;
    Steps onDisk;
    long callPoints = 0;
    // The first steps run whole, so there is a record to lose from the first kill on.
    const std::chrono::microseconds span = measureSpan(folder, onDisk);
    if (onDisk.prefs == 0) tally.fault("first steps", "nothing was saved");
    if (points) killAtEachCall(folder, onDisk, tally, callPoints);
    killAtRandom(folder, kills, span, seed, onDisk, tally);
    std::cout << json{{"kills", tally.kills}, {"systemCallPoints", callPoints},
                      {"randomKills", kills}, {"faults", tally.faults}, {"seed", seed},
                      {"lastStep", onDisk.save}}
                     .dump()
              << std::endl;
    if (tally.faults == 0) fs::remove_all(folder);
    return tally.faults == 0 ? 0 : 1;
}
