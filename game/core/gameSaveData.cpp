/*
 * Writes the save record as JSON and reads it back so that damage costs single fields, not the
 * whole save. Reading starts from a fresh record and overwrites each field whose stored value
 * fits, noting a problem for the rest. Repair is a second step that reading does not call:
 * repairSaveStatus brings the numbers into range, then makes the board fit the unlocked areas. One
 * field table drives writing, reading and the check for unknown names, while heroAreaList is
 * handled by hand beside it. The time stamp made here is the one timeOfStamp decodes.
 */
#include "game/core/fieldJson.h"
#include "game/core/gameSaveData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/core/dailyReward.h"

namespace game {
namespace {

using S = gameSaveStatus;

// Levels and counts that a battle, a buy or an upgrade raises by one: a player of many years
// stays far below these.
constexpr int kMostLevels = 1'000'000;
// The leader's upgrade levels multiply scene numbers, so they get a lower ceiling.
constexpr int kMostUpgrades = 10'000;
constexpr int kMostSkins = 1'000;
constexpr int kSubLevels = 5;
// freshSaveStatus writes its own 3 for the unlocked areas; if this minimum rose above that, repair
// would alter every fresh record.
constexpr int kStartAreas = 3;
constexpr int kBoardAreas = 15;

// A whole number written as a float (4.0) as the integer it is; anything else unchanged.
nlohmann::json wholeNumber(const nlohmann::json& value) {
    if (!value.is_number_float()) return value;
    const double number = value.get<double>();
    // A value such as 4.5 is returned as it is and fails the later integer check. The 1e18 bound
    // keeps the cast below within long long, since converting a double outside that range is
    // undefined.
    if (std::fabs(number) > 1e18 || number != std::floor(number)) return value;
    return (long long)number;
}

// Every field that keeps its fresh value says so: an older record lacks it, or a damaged name
// or value lost it.
void readField(const nlohmann::json& in, S& status, const fieldRef<S>& f,
               std::vector<std::string>& problems) {
    auto found = in.find(f.name);
    if (found == in.end()) {
        problems.push_back(engine::cat("field '", f.name, "' is missing, it keeps its fresh value"));
        return;
    }
    // Only int fields get the whole-number treatment. For them a written 0.0 is refused too,
    // because once parsed it cannot be told from 1e-400; an integer 0 passes.
    const bool whole = std::holds_alternative<int S::*>(f.member);
    // A number too small to hold (1e-400) reads as 0.0: not to be taken as a whole 0.
    if (whole && found->is_number_float() && found->get<double>() == 0.0) {
        problems.push_back(engine::cat("field '", f.name, "' is a fraction that reads as 0 (such ",
                                       "as 1e-400), it keeps its fresh value"));
        return;
    }
    // fieldFromJson checks before it writes, so a value that does not fit leaves the fresh one in
    // place. For an int field, 4.0 is stored as 4, while 2147483648 is reported as outside the
    // 32-bit range.
    if (auto expected = fieldFromJson(status, f, whole ? wholeNumber(*found) : *found))
        problems.push_back(engine::cat("field '", f.name, "' is not ", *expected, " (",
                                       found->type_name(), "), it keeps its fresh value"));
}

// A name the record does not know is most likely a damaged one: its value is not used.
void noteUnknownNames(const nlohmann::json& in, std::vector<std::string>& problems) {
    // heroAreaList is excepted because it is not in the field table; readBoard takes care of it.
    for (const auto& [name, value] : in.items())
        if (name != "heroAreaList" && !findField(S::fields(), name))
            problems.push_back(engine::cat("'", name, "' is not a field of the record, ignored"));
}

// Returns nothing for a missing name, a fraction or a number beyond 32 bits, so that readEntry can
// refuse the entry.
std::optional<int> entryNumber(const nlohmann::json& entry, const char* name) {
    auto found = entry.find(name);
    if (found == entry.end()) return std::nullopt;
    nlohmann::json number = wholeNumber(*found);
    if (!isInt32(number)) return std::nullopt;
    return number.get<int>();
}

// An entry needs all three numbers, as there is no fresh value to fall back on. Ranges are not
// judged here; repairBoard does that once the limits are known.
std::optional<heroAreaAttribute> readEntry(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    std::optional<int> area = entryNumber(entry, "areaID");
    std::optional<int> kind = entryNumber(entry, "heroType");
    std::optional<int> level = entryNumber(entry, "heroAreaLevel");
    if (!area || !kind || !level) return std::nullopt;
    return heroAreaAttribute{*area, *kind, *level};
}

void readBoard(const nlohmann::json& in, S& status, std::vector<std::string>& problems) {
    auto list = in.find("heroAreaList");
    if (list == in.end()) {
        problems.push_back("field 'heroAreaList' is missing, the board starts empty");
        return;
    }
    if (!list->is_array()) {
        problems.push_back(engine::cat("field 'heroAreaList' is not a list (", list->type_name(),
                                       "), the board starts empty"));
        return;
    }
    // One bad entry is dropped and the rest are still read. The order of the list is kept, and it
    // matters: in repairBoard the earlier of two entries on one area keeps it.
    for (size_t i = 0; i < list->size(); ++i) {
        if (std::optional<heroAreaAttribute> entry = readEntry((*list)[i]))
            status.heroAreaList.push_back(*entry);
        else
            problems.push_back(engine::cat("field 'heroAreaList[", i,
                                           "]' is not an entry of whole numbers areaID, "
                                           "heroType and heroAreaLevel, dropped"));
    }
}

std::vector<std::string> repairNumbers(S& status, const saveLimits& limits) {
    std::vector<std::string> repairs;
    // Changes the value and records a message only when the two numbers differ, so a record
    // already in range yields no messages.
    auto repair = [&](const char* name, int& value, int fixed) {
        if (fixed == value) return;
        repairs.push_back(engine::cat(name, " ", value, " is out of range, set to ", fixed));
        value = fixed;
    };
    // A gameSubLevel of 9 becomes 5, and an unlockedAreaNum of 1 becomes 3. The scene's own area
    // count is applied after this loop, so it wins even where it is below the table's minimum.
    for (const savedRange& r : S::savedRanges()) {
        int& value = status.*r.member;
        repair(r.name, value, std::clamp(value, r.min, r.max));
    }
    // The scene may have fewer areas than a record can name.
    repair("unlockedAreaNum", status.unlockedAreaNum,
           std::min(status.unlockedAreaNum, limits.boardAreas));
    return repairs;
}

// Entries keep their area when it is unlocked and not taken by an earlier entry; the others
// move to the lowest free unlocked area, or go when there is none. Unknown kinds go.
std::vector<std::string> repairBoard(S& status, const saveLimits& limits) {
    std::vector<std::string> repairs;
    std::vector<heroAreaAttribute> kept;
    // Needs an unlockedAreaNum that is not negative, since the cast would turn it into a huge
    // size; repairNumbers has to run first.
    std::vector<bool> taken(size_t(status.unlockedAreaNum), false);
    std::vector<size_t> homeless;  // indices into kept
    for (heroAreaAttribute entry : status.heroAreaList) {
        if (entry.heroType < 0 || entry.heroType >= limits.heroKinds) {
            repairs.push_back(engine::cat("board entry on area ", entry.areaID,
                                          " has unknown hunter kind ", entry.heroType,
                                          ", removed"));
            continue;
        }
        // std::clamp requires limits.heroLevels to be at least 1. With 10 levels, a stored 0
        // becomes 1 and a stored 12 becomes 10.
        int level = std::clamp(entry.heroAreaLevel, 1, limits.heroLevels);
        if (level != entry.heroAreaLevel) {
            repairs.push_back(engine::cat("board entry on area ", entry.areaID, " has level ",
                                          entry.heroAreaLevel, ", set to ", level));
            entry.heroAreaLevel = level;
        }
        // The two bounds tests come first so that taken is never indexed outside the unlocked
        // areas.
        bool fits = entry.areaID >= 0 && entry.areaID < status.unlockedAreaNum &&
                    !taken[size_t(entry.areaID)];
        if (fits)
            taken[size_t(entry.areaID)] = true;
        else
            homeless.push_back(kept.size());
        // Homeless entries are kept too, for now; the index noted above is the place this push
        // gives them.
        kept.push_back(entry);
    }
    std::vector<size_t> gone;
    // A second pass, so that no moved entry takes an area that a later entry rightly holds. With
    // three areas unlocked and entries on 0, 0 and 1, the first and third stay, and the second
    // moves to 2, not 1.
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
    // Erased from the back, because each erase shifts the entries behind it and would make later
    // indices wrong. gone is in ascending order, as homeless is.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) kept.erase(kept.begin() + long(*it));
    status.heroAreaList = std::move(kept);
    return repairs;
}

}  // namespace

// The names are the keys in the save file. Renaming one makes older saves lose that value: the new
// name is reported missing and the old one unknown. A field left out of this table is neither
// written nor read.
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
        {"pendingHeroClaims", &S::pendingHeroClaims, fieldSource::Saved},
        {"dailyRewardLastDay", &S::dailyRewardLastDay, fieldSource::Saved},
        {"dailyRewardStreak", &S::dailyRewardStreak, fieldSource::Saved},
        {"isReduceMotion", &S::isReduceMotion, fieldSource::Saved},
    };
    return table;
}

// Covers the int fields. The on/off flags and currGameOffTime have no range, so repair leaves them
// alone. A new int field needs a row here as well as in fields(), or any 32-bit value is accepted
// for it.
const std::vector<savedRange>& gameSaveStatus::savedRanges() {
    static const std::vector<savedRange> table = {
        {"gameLevel", &S::gameLevel, 1, kMostLevels},
        {"gameSubLevel", &S::gameSubLevel, 1, kSubLevels},
        {"bloodLevel", &S::bloodLevel, 1, kMostUpgrades},
        {"spearNumLevel", &S::spearNumLevel, 1, kMostUpgrades},
        {"spearPowerLevel", &S::spearPowerLevel, 1, kMostUpgrades},
        {"runSpeedLevel", &S::runSpeedLevel, 1, kMostUpgrades},
        {"choosenSkinIndex", &S::choosenSkinIndex, 0, kMostSkins},
        {"choosenSpearSkinIndex", &S::choosenSpearSkinIndex, 0, kMostSkins},
        {"gameMoney", &S::gameMoney, 0, INT_MAX},
        {"gameDiamond", &S::gameDiamond, 0, INT_MAX},
        {"heroLevel", &S::heroLevel, 0, kMostLevels},
        {"wallLevel", &S::wallLevel, 0, kMostLevels},
        {"dizzyLevel", &S::dizzyLevel, 0, kMostLevels},
        {"unlockedAreaNum", &S::unlockedAreaNum, kStartAreas, kBoardAreas},
        {"areaLevel", &S::areaLevel, 0, kMostLevels},
        // A hunter is bought only into a free area, so the board bounds what can wait.
        {"pendingHeroClaims", &S::pendingHeroClaims, 0, kBoardAreas},
        {"dailyRewardLastDay", &S::dailyRewardLastDay, 0, INT_MAX},
        {"dailyRewardStreak", &S::dailyRewardStreak, 0, kDailyRewardDays},
    };
    return table;
}

// The pointer stays valid, as it points into the static table; the result is nullptr for a name
// without a range.
const savedRange* gameSaveStatus::savedRangeOf(const std::string& name) {
    for (const savedRange& r : savedRanges())
        if (name == r.name) return &r;
    return nullptr;
}

void to_json(nlohmann::json& out, const heroAreaAttribute& entry) {
    // These three names must match the ones readEntry looks up, or entries written here would be
    // dropped on reading.
    out = {{"areaID", entry.areaID},
           {"heroType", entry.heroType},
           {"heroAreaLevel", entry.heroAreaLevel}};
}

void to_json(nlohmann::json& out, const gameSaveStatus& status) {
    // Replaces the whole of out, so the board must be added after it.
    out = fieldsToJson(status, gameSaveStatus::fields());
    out["heroAreaList"] = status.heroAreaList;
}

void from_json(const nlohmann::json& in, storedSaveStatus& stored) {
    // All three parts are reset first, so a reused storedSaveStatus carries nothing over from an
    // earlier read.
    stored.status = freshSaveStatus();
    stored.problems.clear();
    stored.notARecord.clear();
    if (!in.is_object()) {
        // The caller can tell this case from a damaged record by notARecord: the status is then
        // entirely fresh and problems is empty.
        stored.notARecord = "the record must be an object";
        return;
    }
    for (const fieldRef<S>& f : gameSaveStatus::fields())
        readField(in, stored.status, f, stored.problems);
    readBoard(in, stored.status, stored.problems);
    noteUnknownNames(in, stored.problems);
}

gameSaveStatus freshSaveStatus() {
    // Fields not set below keep the defaults of gameSaveStatus itself. These values are also what
    // a missing or damaged field falls back to on reading.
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

// Changes status in place and returns one message for each change, number repairs before board
// repairs; an empty list means nothing was altered.
std::vector<std::string> repairSaveStatus(gameSaveStatus& status, const saveLimits& limits) {
    // Numbers first: the board is judged against the repaired unlocked count.
    std::vector<std::string> repairs = repairNumbers(status, limits);
    std::vector<std::string> board = repairBoard(status, limits);
    repairs.insert(repairs.end(), board.begin(), board.end());
    return repairs;
}

int clampToInt(std::int64_t value) {
    // Clamped while still 64 bits wide, so 3,000,000,000 becomes 2,147,483,647 instead of wrapping
    // to a negative number.
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

std::string packedTimeStamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    constexpr uint64_t unixEpochTicks = 621355968000000000ULL;  // 1970-01-01 in 0001 ticks
    constexpr uint64_t localFlag = 1ULL << 63;
    auto sinceEpoch = duration_cast<nanoseconds>(when.time_since_epoch()).count();
    // A tick is 100 nanoseconds, and anything finer is dropped. One second after the epoch adds
    // 10,000,000 ticks and gives 621355968010000000.
    uint64_t ticks = unixEpochTicks + uint64_t(sinceEpoch / 100);
    // Bit 63 is the sign bit of int64_t, so the text starts with a minus sign. timeOfStamp relies
    // on this form: it parses a signed number and masks the flag away.
    return std::to_string(int64_t(ticks | localFlag));
}

void gameSaveData::initGameSaveData() {
    // Replaces the whole record in memory, including the board and any progress held there.
    gameData = freshSaveStatus();
}

}  // namespace game
