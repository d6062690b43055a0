// The balance run: the bot plays the game from a fresh save on several seeds (one process a
// seed, several at once) and writes the report and plots; with --check it also fails when
// the report's key properties do not hold.
//
//   balance [--seeds N] [--levels L] [--trials K] [--jobs J] [--out DIR] [--data FILE] [--check]
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/driver/driver.h"
#include "game/core/sceneData.h"
#include "game/scene/gameSession.h"
#include "tools/balance/balanceBot.h"
#include "tools/balance/balanceReport.h"
#include "tools/balance/campaignJson.h"

namespace {

namespace fs = std::filesystem;

// The initial values apply to flags that are not given. `bot` goes to every seed's bot, and
// `command` is rebuilt from the arguments for the report.
struct options {
    int seeds = 10;
    int jobs = 8;
    std::string out = "docs/balance";
    std::string dataFile;
    bool check = false;
    balance::botSettings bot;
    std::string command;
};

// Writes `out` only on success, so a refused value leaves the earlier setting. A null text, from a
// flag that ends the line, is passed on as an empty one.
bool readWhole(const char* text, int lowest, int highest, int& out) {
    auto value = engine::parseWhole(text ? text : "", lowest, highest);
    if (!value) return false;
    out = int(*value);
    return true;
}

bool readOptions(int argc, char** argv, options& o) {
    o.command = "balance";
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        o.command += " " + flag;
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        if (flag == "--check") {
            o.check = true;
            // --check takes no value, so this skips the value handling at the loop's end and the
            // next argument is read as a flag.
            continue;
        } else if (flag == "--seeds") ok = readWhole(value, 1, 1000, o.seeds);
        else if (flag == "--levels") ok = readWhole(value, 1, 1000, o.bot.levels);
        else if (flag == "--trials") ok = readWhole(value, 0, 100, o.bot.trials);
        else if (flag == "--jobs") ok = readWhole(value, 1, 64, o.jobs);
        else if (flag == "--out" && value) o.out = value;
        else if (flag == "--data" && value) o.dataFile = value;
        else {
            std::cerr << "balance: unknown option " << flag << "\n";
            return false;
        }
        if (!ok) {
            std::cerr << "balance: " << flag << " needs a whole number in range\n";
            return false;
        }
        o.command += std::string(" ") + value;
        // Steps over the value just used: in `--seeds 5 --check`, i goes from 1 to 2 here and the
        // loop moves it on to the flag at 3.
        ++i;
    }
    return true;
}

game::sceneDataResult sceneData(const options& o) {
    return o.dataFile.empty() ? game::embeddedSceneData() : game::loadSceneDataFile(o.dataFile);
}

// The process id keeps runs at the same time apart. Call it in the parent before forking, since a
// child would get a different name.
fs::path runFolder() {
    return fs::temp_directory_path() / ("spearwood_balance_" + std::to_string(getpid()));
}

// The child's work: one seed's campaign into `file`.
int playSeed(const options& o, const game::sceneData& data, uint32_t seed, const fs::path& file) {
    // Each seed has its own save folder beside its log, so children never share one, and removing
    // the run folder clears both.
    fs::path saves = file.parent_path() / ("save_" + std::to_string(seed));
    fs::remove_all(saves);
    game::gameSession session(data, saves, seed);
    balance::balanceBot bot(session, seed, o.bot);
    balance::campaignLog log = bot.playCampaign();
    log.seed = seed;
    // The temporary stream closes at the end of this statement, so the log is on its way to disk
    // before the child leaves through _exit.
    std::ofstream(file) << balance::toJson(log).dump();
    return 0;
}

// Runs every seed in a process of its own, at most `jobs` at once; the logs in seed order.
std::vector<balance::campaignLog> playSeeds(const options& o, const game::sceneData& data) {
    fs::path folder = runFolder();
    fs::create_directories(folder);
    std::vector<pid_t> running;
    auto fileOf = [&](int seed) { return folder / ("seed_" + std::to_string(seed) + ".json"); };
    for (int seed = 1; seed <= o.seeds; ++seed) {
        // Waits for the oldest child, not the first to finish: with 10 seeds and 8 jobs, seed 9
        // starts once seed 1 has ended, even if seed 2 ended sooner.
        if (int(running.size()) >= o.jobs) {
            waitpid(running.front(), nullptr, 0);
            running.erase(running.begin());
        }
        pid_t child = fork();
        // _exit keeps the child from going on with this loop and forking more, and from flushing
        // output buffers copied from the parent.
        if (child == 0) _exit(playSeed(o, data, uint32_t(seed), fileOf(seed)));
        running.push_back(child);
    }
    // Every child must have ended before the logs are read, or a half-written one could be parsed.
    for (pid_t child : running) waitpid(child, nullptr, 0);
    std::vector<balance::campaignLog> logs;
    for (int seed = 1; seed <= o.seeds; ++seed) {
        std::ifstream in(fileOf(seed));
        // With exceptions off, an absent or broken file gives a discarded value. That seed is
        // named and skipped, and main sees the shorter list.
        nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
        if (parsed.is_discarded()) {
            std::cerr << "balance: seed " << seed << " left no log\n";
            continue;
        }
        logs.push_back(balance::campaignFromJson(parsed));
    }
    fs::remove_all(folder);
    return logs;
}

}  // namespace

int main(int argc, char** argv) {
    options o;
    // Exit code 2 means bad options or scene data, 1 a missing log, an unwritten report or a
    // failed check, and 0 success.
    if (!readOptions(argc, argv, o)) return 2;
    engine::setLogLevel(engine::LogLevel::Error);
    game::sceneDataResult data = sceneData(o);
    if (!data.data) {
        std::cerr << "balance: scene data refused: " << data.error << "\n";
        return 2;
    }
    std::vector<balance::campaignLog> logs = playSeeds(o, *data.data);
    if (int(logs.size()) != o.seeds) return 1;
    // The report keeps a reference to the scene data, so `data` has to outlive it.
    balance::balanceReport report(std::move(logs), *data.data,
                                  {o.seeds, o.bot.levels, o.bot.trials, o.command});
    if (!report.write(o.out)) {
        std::cerr << "balance: cannot write the report into " << o.out << "\n";
        return 1;
    }
    std::cout << "balance: report written to " << o.out << "/report.md\n";
    if (!o.check) return 0;
    // The empty braces take the default limits. The checks run after writing, so a failed one
    // still leaves the report to look at.
    std::vector<std::string> failed = report.failedChecks({});
    for (const std::string& f : failed) std::cout << "balance: check failed: " << f << "\n";
    return failed.empty() ? 0 : 1;
}
