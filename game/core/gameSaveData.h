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

    // Every field but heroAreaList, by name.
    static const fieldTable<gameSaveStatus>& fields();
};

// The record as a JSON object; reading takes the fresh value for a field that is absent and
// throws, naming the field, for one of the wrong type.
void to_json(nlohmann::json& out, const gameSaveStatus& status);
void from_json(const nlohmann::json& in, gameSaveStatus& status);
void to_json(nlohmann::json& out, const heroAreaAttribute& entry);

// The fresh record of a first start (without the starting hunter, which the board adds).
gameSaveStatus freshSaveStatus();

// Sizes of the tables a record indexes into.
struct saveLimits {
    int heroKinds = 4;
    int heroLevels = 5;
    int boardAreas = 15;
    int startAreas = 3;
};
// Brings a record read from disk into range. Returns one line per repair, empty when sound.
std::vector<std::string> repairSaveStatus(gameSaveStatus& status, const saveLimits& limits);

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
