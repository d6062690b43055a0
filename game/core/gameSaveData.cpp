#include "game/core/gameSaveData.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace game {
namespace {

using S = gameSaveStatus;

// A number of the record that must stay inside [min, max].
struct savedRange {
    int S::*member;
    const char* name;
    int min;
    int max;
};

void readField(const nlohmann::json& in, S& status, const fieldRef<S>& f) {
    auto found = in.find(f.name);
    if (found == in.end()) return;  // an older record: the fresh value stands
    if (auto expected = fieldFromJson(status, f, *found))
        throw std::runtime_error(engine::cat("field '", f.name, "' must be ", *expected));
}

int readEntryNumber(const nlohmann::json& entry, const char* name, size_t index) {
    auto found = entry.find(name);
    if (found == entry.end() || !isInt32(*found))
        throw std::runtime_error(engine::cat("heroAreaList[", index, "].", name,
                                             " must be a whole number in 32-bit range"));
    return found->get<int>();
}

heroAreaAttribute readEntry(const nlohmann::json& entry, size_t index) {
    if (!entry.is_object())
        throw std::runtime_error(engine::cat("heroAreaList[", index, "] must be an object"));
    return {readEntryNumber(entry, "areaID", index), readEntryNumber(entry, "heroType", index),
            readEntryNumber(entry, "heroAreaLevel", index)};
}

std::vector<std::string> repairNumbers(S& status, const saveLimits& limits) {
    const savedRange ranges[] = {
        {&S::gameLevel, "gameLevel", 1, INT_MAX},
        {&S::gameSubLevel, "gameSubLevel", 1, 5},
        {&S::unlockedAreaNum, "unlockedAreaNum", limits.startAreas, limits.boardAreas},
        {&S::gameMoney, "gameMoney", 0, INT_MAX},
        {&S::gameDiamond, "gameDiamond", 0, INT_MAX},
        {&S::bloodLevel, "bloodLevel", 1, INT_MAX},
        {&S::spearNumLevel, "spearNumLevel", 1, INT_MAX},
        {&S::spearPowerLevel, "spearPowerLevel", 1, INT_MAX},
        {&S::runSpeedLevel, "runSpeedLevel", 1, INT_MAX},
        {&S::heroLevel, "heroLevel", 0, INT_MAX},
        {&S::wallLevel, "wallLevel", 0, INT_MAX},
        {&S::dizzyLevel, "dizzyLevel", 0, INT_MAX},
    };
    std::vector<std::string> repairs;
    for (const savedRange& r : ranges) {
        int& value = status.*r.member;
        int fixed = std::clamp(value, r.min, r.max);
        if (fixed == value) continue;
        repairs.push_back(engine::cat(r.name, " ", value, " is out of range, set to ", fixed));
        value = fixed;
    }
    return repairs;
}

// Entries keep their area when it is unlocked and not taken by an earlier entry; the others
// move to the lowest free unlocked area, or go when there is none. Unknown kinds go.
std::vector<std::string> repairBoard(S& status, const saveLimits& limits) {
    std::vector<std::string> repairs;
    std::vector<heroAreaAttribute> kept;
    std::vector<bool> taken(size_t(status.unlockedAreaNum), false);
    std::vector<size_t> homeless;  // indices into kept
    for (heroAreaAttribute entry : status.heroAreaList) {
        if (entry.heroType < 0 || entry.heroType >= limits.heroKinds) {
            repairs.push_back(engine::cat("board entry on area ", entry.areaID,
                                          " has unknown hunter kind ", entry.heroType,
                                          ", removed"));
            continue;
        }
        int level = std::clamp(entry.heroAreaLevel, 1, limits.heroLevels);
        if (level != entry.heroAreaLevel) {
            repairs.push_back(engine::cat("board entry on area ", entry.areaID, " has level ",
                                          entry.heroAreaLevel, ", set to ", level));
            entry.heroAreaLevel = level;
        }
        bool fits = entry.areaID >= 0 && entry.areaID < status.unlockedAreaNum &&
                    !taken[size_t(entry.areaID)];
        if (fits)
            taken[size_t(entry.areaID)] = true;
        else
            homeless.push_back(kept.size());
        kept.push_back(entry);
    }
    std::vector<size_t> gone;
    for (size_t index : homeless) {
        heroAreaAttribute& entry = kept[index];
        auto free = std::find(taken.begin(), taken.end(), false);
        if (free == taken.end()) {
            repairs.push_back(engine::cat("board entry on area ", entry.areaID,
                                          " has no free unlocked area, removed"));
            gone.push_back(index);
            continue;
        }
        int area = int(free - taken.begin());
        repairs.push_back(engine::cat("board entry on area ", entry.areaID,
                                      " is locked or taken, moved to area ", area));
        entry.areaID = area;
        *free = true;
    }
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) kept.erase(kept.begin() + long(*it));
    status.heroAreaList = std::move(kept);
    return repairs;
}

}  // namespace

const fieldTable<S>& gameSaveStatus::fields() {
    static const fieldTable<S> table = {
        {"gameLevel", &S::gameLevel, fieldSource::Saved},
        {"gameSubLevel", &S::gameSubLevel, fieldSource::Saved},
        {"bloodLevel", &S::bloodLevel, fieldSource::Saved},
        {"spearNumLevel", &S::spearNumLevel, fieldSource::Saved},
        {"spearPowerLevel", &S::spearPowerLevel, fieldSource::Saved},
        {"runSpeedLevel", &S::runSpeedLevel, fieldSource::Saved},
        {"choosenSkinIndex", &S::choosenSkinIndex, fieldSource::Saved},
        {"choosenSpearSkinIndex", &S::choosenSpearSkinIndex, fieldSource::Saved},
        {"currGameOffTime", &S::currGameOffTime, fieldSource::Saved},
        {"gameMoney", &S::gameMoney, fieldSource::Saved},
        {"gameDiamond", &S::gameDiamond, fieldSource::Saved},
        {"isMusicOn", &S::isMusicOn, fieldSource::Saved},
        {"isSoundOn", &S::isSoundOn, fieldSource::Saved},
        {"isVibrateOn", &S::isVibrateOn, fieldSource::Saved},
        {"heroLevel", &S::heroLevel, fieldSource::Saved},
        {"wallLevel", &S::wallLevel, fieldSource::Saved},
        {"dizzyLevel", &S::dizzyLevel, fieldSource::Saved},
        {"unlockedAreaNum", &S::unlockedAreaNum, fieldSource::Saved},
        {"areaLevel", &S::areaLevel, fieldSource::Saved},
    };
    return table;
}

void to_json(nlohmann::json& out, const heroAreaAttribute& entry) {
    out = {{"areaID", entry.areaID},
           {"heroType", entry.heroType},
           {"heroAreaLevel", entry.heroAreaLevel}};
}

void to_json(nlohmann::json& out, const gameSaveStatus& status) {
    out = fieldsToJson(status, gameSaveStatus::fields());
    out["heroAreaList"] = status.heroAreaList;
}

void from_json(const nlohmann::json& in, gameSaveStatus& status) {
    if (!in.is_object()) throw std::runtime_error("the record must be an object");
    status = freshSaveStatus();
    for (const fieldRef<S>& f : gameSaveStatus::fields()) readField(in, status, f);
    auto list = in.find("heroAreaList");
    if (list == in.end()) return;
    if (!list->is_array()) throw std::runtime_error("field 'heroAreaList' must be a list");
    for (size_t i = 0; i < list->size(); ++i)
        status.heroAreaList.push_back(readEntry((*list)[i], i));
}

gameSaveStatus freshSaveStatus() {
    gameSaveStatus fresh;
    fresh.gameLevel = 1;
    fresh.gameSubLevel = 1;
    fresh.bloodLevel = 1;
    fresh.spearNumLevel = 1;
    fresh.spearPowerLevel = 1;
    fresh.runSpeedLevel = 1;
    fresh.isMusicOn = true;
    fresh.isSoundOn = true;
    fresh.isVibrateOn = true;
    fresh.unlockedAreaNum = 3;
    return fresh;
}

std::vector<std::string> repairSaveStatus(gameSaveStatus& status, const saveLimits& limits) {
    // Numbers first: the board is judged against the repaired unlocked count.
    std::vector<std::string> repairs = repairNumbers(status, limits);
    std::vector<std::string> board = repairBoard(status, limits);
    repairs.insert(repairs.end(), board.begin(), board.end());
    return repairs;
}

std::string packedTimeStamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    constexpr uint64_t unixEpochTicks = 621355968000000000ULL;  // 1970-01-01 in 0001 ticks
    constexpr uint64_t localFlag = 1ULL << 63;
    auto sinceEpoch = duration_cast<nanoseconds>(when.time_since_epoch()).count();
    uint64_t ticks = unixEpochTicks + uint64_t(sinceEpoch / 100);
    return std::to_string(int64_t(ticks | localFlag));
}

void gameSaveData::initGameSaveData() {
    gameData = freshSaveStatus();
}

}  // namespace game
