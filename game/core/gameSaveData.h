#pragma once
// The save record: all progress of a player, kept by the manager and written to one file.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/schedule/behaviour.h"
#include "game/core/fieldTable.h"

namespace game {

// One occupied board area.
struct heroAreaAttribute {
    int areaID = 0;         // 0 to 14
    int heroType = 0;       // HERO_TYPE value
    int heroAreaLevel = 0;  // 1 to 5: the area shows that many hunters
    bool operator==(const heroAreaAttribute&) const = default;
};

struct gameSaveStatus;

// The range a whole number of the record must lie in. The bounds are far past anything a game
// reaches, yet keep every formula over them (rewards, prices, stats) inside int.
struct savedRange {
    const char* name = "";
    int gameSaveStatus::*member = nullptr;
    int min = 0;
    int max = 0;
};

struct gameSaveStatus {
    int gameLevel = 0;
    int gameSubLevel = 0;
    int bloodLevel = 0;
    int spearNumLevel = 0;
    int spearPowerLevel = 0;
    int runSpeedLevel = 0;
    int choosenSkinIndex = 0;
    int choosenSpearSkinIndex = 0;
    std::string currGameOffTime;
    int gameMoney = 0;
    int gameDiamond = 0;
    bool isMusicOn = false;
    bool isSoundOn = false;
    bool isVibrateOn = false;
    int heroLevel = 0;
    int wallLevel = 0;
    int dizzyLevel = 0;
    int unlockedAreaNum = 0;
    std::vector<heroAreaAttribute> heroAreaList;
    int areaLevel = 0;
    // Hunters paid for and not yet on the board: the game may close between a buy and its
    // claim, and the next start places them. Older records lack it and have none.
    int pendingHeroClaims = 0;
    // The daily reward: the device's calendar day of the last claim (0: never) and how many
    // days of the streak were claimed by then. Older records lack both and start afresh.
    int dailyRewardLastDay = 0;
    int dailyRewardStreak = 0;
    bool isReduceMotion = false;  // the interface's pulses and shakes toned down

    // Every field but heroAreaList, by name.
    static const fieldTable<gameSaveStatus>& fields();
    // One range per int field, in the order of fields().
    static const std::vector<savedRange>& savedRanges();
    // The range of the int field `name`, or nullptr.
    static const savedRange* savedRangeOf(const std::string& name);
};

// The record as a JSON object, as the save file holds it.
void to_json(nlohmann::json& out, const gameSaveStatus& status);
void to_json(nlohmann::json& out, const heroAreaAttribute& entry);

// A record read from a save file, field by field.
struct storedSaveStatus {
    gameSaveStatus status;
    std::vector<std::string> problems;  // one line per field that fell back, entry dropped or
                                        // name not known
    std::string notARecord;             // set when the stored value is not an object at all

    // Why the stored value cannot be a record (the serializer then tries the backup).
    const std::string& shapeProblem() const { return notARecord; }
};
// Reads a stored record: an absent field, or one of the wrong type, keeps its fresh value; a
// wrong board entry is dropped alone; a whole number may be written as 4.0 (but not as 0.0,
// which 1e-400 reads as). Each of these, and each unknown name, is named in `problems`. A value that is not an object is named in `notARecord`. Never throws: the web build
// cannot catch exceptions.
void from_json(const nlohmann::json& in, storedSaveStatus& stored);

// The fresh record of a first start (without the starting hunter, which the board adds).
gameSaveStatus freshSaveStatus();

// Sizes of the scene's tables a record indexes into.
struct saveLimits {
    int heroKinds = 4;
    int heroLevels = 5;
    int boardAreas = 15;
};
// Brings a record read from disk into range: the savedRanges, then the scene's sizes. Returns
// one line per repair, empty when sound.
std::vector<std::string> repairSaveStatus(gameSaveStatus& status, const saveLimits& limits);

// Formulas over stored numbers work in 64 bits; this brings a result back into int.
int clampToInt(std::int64_t value);

// The time stamp of a save: local time packed as a signed 64-bit number (universal time in
// 100 ns ticks since 0001-01-01 in bits 0 to 61, the local flag in bit 63), in decimal.
std::string packedTimeStamp(std::chrono::system_clock::time_point when);

class gameSaveData : public engine::Behaviour {
public:
    using heroAreaAttribute = game::heroAreaAttribute;

    // A fresh record with an empty board.
    void initGameSaveData();

    gameSaveStatus gameData;
};

}  // namespace game
