/*
 * Turns the game's JSON data into a checked sceneData and hands the manager its share. A file's
 * text and the built-in text both go through parseSceneData: parseSceneJson builds the JSON tree,
 * then readSceneData has readAll walk it, section by section. The readers see the tree through
 * node, whose checks throw dataError at the first value refused, so a caller gets either complete
 * data or one message, never half-read data. Some sections depend on others, so checkChasers has
 * to come after the levels and the chasing kinds are read. applySceneData is a separate step that
 * copies values into a manager.
 */
#include "game/core/sceneData.h"

#include "game/core/fieldJson.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/persist/plain_file.h"

namespace game {

// Built from data/game.json by the build (game/embed_data.cmake).
extern const char kEmbeddedGameJson[];
// The length comes with the bytes, so embeddedSceneText does not look for a terminating zero.
extern const unsigned long kEmbeddedGameJsonSize;

namespace {

using nlohmann::json;
using M = idleHeroGameManager;

// Far past the built-in data (some 65 KB): a file larger is not scene data.
constexpr size_t kMostDataBytes = size_t(4) << 20;

// A refusal; its text names the field.
struct dataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A name's position is its ENEMY_TYPE value: node::name returns the index and the readers cast it,
// so "BEAR" becomes ENEMY_TYPE(2). The order must follow the enum, and a new kind needs its name
// here too; an entry left out at the end would be a null pointer that name() then compares with a
// string.
constexpr std::array<const char*, kEnemyTypeCount> kEnemyNames = {
    "BOAR",       "BOAR_2",     "BEAR", "BEAR_2", "TIGER", "TIGER_2",   "ELEPHANT",
    "ELEPHANT_2", "ELEPHANT_3", "WOLF", "WOLF2",  "WOLF3", "Z1_BOARD_3"};
// Besides giving the HERO_TYPE values, this order is the one the heroArmyConfigs and hunters
// tables must be written in; readArmy and readHunters compare each entry's index with its place.
constexpr std::array<const char*, kHeroTypeCount> kHeroNames = {"SPEAR", "BOW", "CROSSBOW",
                                                                "SINGLE_SWORD"};
// Cast by position to LEVEL_TYPE, as kSceneTypeNames is to SCENE_TYPE, so neither list can be
// reordered by itself.
constexpr std::array<const char*, 4> kLevelTypeNames = {"NORMAL", "BOSS", "TREASURE", "DEFENSE"};
constexpr std::array<const char*, 3> kSceneTypeNames = {"FOREST", "HILLS", "AFRICAPLANE"};

// Where `target` lies below `at` ("levelConfigs[2].subLevelConfigs"), appended to `path`;
// false when it does not.
bool findPath(const json& at, const json* target, std::string& path) {
    // Compared by address, not by content, since the same number can stand in many places. The
    // target must therefore be a value inside this very tree; a copy of it would not be found.
    if (&at == target) return true;
    size_t length = path.size();
    if (at.is_object()) {
        for (const auto& [key, value] : at.items()) {
            path += "." + key;
            if (findPath(value, target, path)) return true;
            // Takes the key off again before the next sibling is tried. On a match the function
            // returns before this, which leaves the whole path in place.
            path.resize(length);
        }
    } else if (at.is_array()) {
        for (size_t i = 0; i < at.size(); ++i) {
            path += "[" + std::to_string(i) + "]";
            if (findPath(at[i], target, path)) return true;
            path.resize(length);
        }
    }
    return false;
}

// A JSON value of the data, and the data's root. Reading the data makes no strings: the path
// that names a value in a message ("data.levelConfigs[2].subLevelConfigs") is looked up only
// when the value is refused.
struct node {
    // Only references are held, so a node is cheap to pass by value but must not outlive the
    // parsed tree.
    const json& value;
    const json& root;

    std::string path() const {
        std::string found = "data";
        findPath(root, &value, found);
        return found;
    }
    // Both failures throw, so a chain such as root["dailyReward"]["coins"] needs no checks between
    // its steps. A missing key has no value whose path could be looked up, so the message joins
    // the parent's path and the key: "data.leader.spearAttack is missing".
    node operator[](const char* key) const {
        if (!value.is_object()) fail("must be an object");
        auto found = value.find(key);
        if (found == value.end()) throw dataError(path() + "." + key + " is missing");
        return {*found, root};
    }
    // The index is not checked here. Callers take their bound from list() first, or use indices of
    // entries already read from the same list.
    node at(size_t index) const { return {value[index], root}; }
    // For a field that older data files do not have.
    bool has(const char* key) const { return value.is_object() && value.contains(key); }
    // It never returns, which is why the checks below go straight on to use the value without an
    // else.
    [[noreturn]] void fail(const std::string& why) const { throw dataError(path() + " " + why); }

    // The entries of a list, which must hold between `min` and `max` of them.
    size_t list(size_t min, size_t max = SIZE_MAX) const {
        // The type comes first because size() also answers for an object, where it counts the
        // members.
        if (!value.is_array()) fail("must be a list");
        if (value.size() < min) fail(engine::cat("needs at least ", min, " entries"));
        if (value.size() > max) fail(engine::cat("can hold at most ", max, " entries"));
        return value.size();
    }
    float number(float min = -FLT_MAX) const {
        // Checked as a double: a value past the float range must not be converted.
        if (!value.is_number() || !std::isfinite(value.get<double>()) ||
            std::fabs(value.get<double>()) > double(FLT_MAX))
            fail("must be a number");
        // The minimum is compared after narrowing to float. A 0.1 in the data becomes the same
        // float as 0.1f and passes a minimum of 0.1f; as a double it would be slightly smaller
        // than 0.1f and be refused.
        float n = value.get<float>();
        if (n < min) fail(engine::cat("must be at least ", min));
        return n;
    }
    int whole(int min = INT_MIN) const {
        // Checked before the conversion, because get<int> would silently turn 2.5 into 2.
        if (!isInt32(value)) fail("must be a whole number");
        int n = value.get<int>();
        if (n < min) fail(engine::cat("must be at least ", min));
        return n;
    }
    bool flag() const {
        if (!value.is_boolean()) fail("must be true or false");
        return value.get<bool>();
    }
    // An empty string passes; a caller that needs more has to check the text itself, as readLinks
    // does.
    std::string text() const {
        if (!value.is_string()) fail("must be a string");
        return value.get<std::string>();
    }
    engine::Vec3 vec3() const {
        list(3, 3);
        return {at(0).number(), at(1).number(), at(2).number()};
    }
    // The index of this value's name among `names`.
    template <size_t N>
    int name(const std::array<const char*, N>& names) const {
        // The match is exact, including upper and lower case. The result lies between 0 and N - 1,
        // so callers can cast it to the enum or index a table of N entries with it.
        if (!value.is_string()) fail("must be a string");
        const std::string& given = value.get_ref<const std::string&>();
        for (size_t i = 0; i < N; ++i)
            if (given == names[i]) return int(i);
        // Reached only when no name matched; the message lists the whole set, so a misspelt name
        // can be put right from it.
        std::string known;
        for (const char* n : names) known += known.empty() ? n : engine::cat(", ", n);
        fail(engine::cat("is '", given, "', not one of ", known));
    }
};

// Checks the manager's fields in two passes: the first refuses keys that are unknown, not scene
// data or of the wrong kind, the second demands every field whose source is Scene. This is the one
// section where an unknown key is an error; the other readers just look up the keys they know.
void readTuning(node manager, sceneData& out) {
    if (!manager.value.is_object()) manager.fail("must be an object");
    for (const auto& [key, value] : manager.value.items()) {
        const fieldRef<M>* f = findField(M::fields(), key);
        // Each call throws, so after the null test below f can be used without another check.
        auto refuse = [&manager, &name = key](const std::string& why) {
            throw dataError(engine::cat(manager.path(), ".", name, " ", why));
        };
        if (!f) refuse("is not a field of the manager");
        if (f->source == fieldSource::RunTime || f->source == fieldSource::Fixed)
            refuse("is not scene data");
        // fieldCheck gives back what the field expects when the value does not fit, and nothing
        // when it does.
        if (auto expected = fieldCheck(*f, value)) refuse("must be " + *expected);
    }
    for (const fieldRef<M>& f : M::fields())
        if (f.source == fieldSource::Scene) manager[f.name];  // throws when missing
    // Kept as a JSON copy, since there is no manager to write to yet; applySceneData sets the
    // fields from it later. The copy also frees the result from the parsed tree.
    out.managerTuning = manager.value;
}

M::enemyConfig readEnemy(node entry) {
    M::enemyConfig enemy;
    enemy.enemyType = ENEMY_TYPE(entry["enemyType"].name(kEnemyNames));
    // The delay may be 0 but not negative.
    enemy.spawnTimeDelay = entry["spawnTimeDelay"].number(0.0f);
    // Most of a wave is no boss, and the tables ship in the web download.
    enemy.isBoss = entry.has("isBoss") && entry["isBoss"].flag();
    return enemy;
}

// A chasing animal: its kind and when it comes; never a boss.
M::enemyConfig readChaser(node entry) {
    // isBoss is not looked up here, so the config keeps its default.
    M::enemyConfig chaser;
    chaser.enemyType = ENEMY_TYPE(entry["enemyType"].name(kEnemyNames));
    chaser.spawnTimeDelay = entry["spawnTimeDelay"].number(0.0f);
    return chaser;
}

// An empty list is accepted; readSubLevel decides whether the battle as a whole has enough
// animals.
std::vector<M::enemyConfig> readEnemies(node list) {
    std::vector<M::enemyConfig> enemies;
    for (size_t i = 0, n = list.list(0); i < n; ++i) enemies.push_back(readEnemy(list.at(i)));
    return enemies;
}

// enemyConfigs and bossEnemyConfigs must both be present, though one of them may be empty.
// chaseEnemyConfigs may be left out, and chasers do not count towards the one animal a battle
// needs.
M::subLevelConfig readSubLevel(node entry) {
    M::subLevelConfig sub;
    sub.levelType = LEVEL_TYPE(entry["levelType"].name(kLevelTypeNames));
    sub.sceneType = SCENE_TYPE(entry["sceneType"].name(kSceneTypeNames));
    sub.enemyConfigs = readEnemies(entry["enemyConfigs"]);
    sub.bossEnemyConfigs = readEnemies(entry["bossEnemyConfigs"]);
    // The wave bar divides by the number of animals, and only a death can win a battle.
    if (sub.enemyConfigs.empty() && sub.bossEnemyConfigs.empty())
        entry.fail("needs at least one animal in enemyConfigs or bossEnemyConfigs");
    if (entry.has("chaseEnemyConfigs")) {
        node chasers = entry["chaseEnemyConfigs"];
        for (size_t i = 0, n = chasers.list(0); i < n; ++i)
            sub.chaseEnemyConfigs.push_back(readChaser(chasers.at(i)));
    }
    return sub;
}

void readLevels(node levels, sceneData& out) {
    for (size_t i = 0, n = levels.list(1); i < n; ++i) {
        // This lookup also proves that the level is an object, before healthScale is asked for
        // below.
        node subs = levels.at(i)["subLevelConfigs"];
        M::levelConfig level;
        if (levels.at(i).value.contains("healthScale"))
            level.healthScale = levels.at(i)["healthScale"].number(0.01f);
        // Five battles are the least a level may have; there is no upper limit. A level without
        // healthScale keeps the default of levelConfig.
        for (size_t k = 0, m = subs.list(5); k < m; ++k)
            level.subLevelConfigs.push_back(readSubLevel(subs.at(k)));
        out.levelConfigs.push_back(std::move(level));
    }
}

void readArmy(node army, sceneData& out) {
    army.list(kHeroTypeCount, kHeroTypeCount);
    for (size_t t = 0; t < kHeroTypeCount; ++t) {
        node kind = army.at(t);
        // The place in the table is the kind, so the written heroType only confirms it: the second
        // entry must say BOW, and SPEAR there is refused. getNewHero relies on this when it takes
        // entry 0 as the first kind.
        if (kind["heroType"].name(kHeroNames) != int(t))
            kind["heroType"].fail(
                engine::cat("must be ", kHeroNames[t], ": the table is in kind order"));
        node rows = kind["armyAttribs"];
        rows.list(kHeroLevelCount, kHeroLevelCount);
        M::heroArmyConfig config;
        for (size_t l = 0; l < kHeroLevelCount; ++l) {
            node row = rows.at(l);
            M::heroArmyAttrib attrib;
            attrib.heroType = int(t);
            attrib.level = row["level"].whole();
            // Rows run from level 1 upwards without gaps, so the row at index 2 must say 3 and a
            // level's row is always found at level - 1.
            if (attrib.level != int(l) + 1) row["level"].fail(engine::cat("must be ", l + 1));
            attrib.Atk = row["Atk"].number(0.0f);
            // A weight for getNewHero, which sums the rates of the rows in its draw, so they need
            // not add up to 1 or 100. With just two rows of 1 and 3, the first is taken when a
            // number from 0 to 4 falls below 1, about one time in four. A negative rate would
            // spoil the sum.
            attrib.showRate = row["showRate"].number(0.0f);
            // Optional: getNewHero takes only a value above 0 as a level from which the row joins
            // the draw, so a given value must be at least 1.
            if (row.value.contains("drawFromLevel"))
                attrib.drawFromLevel = row["drawFromLevel"].whole(1);
            config.armyAttribs.push_back(attrib);
        }
        out.heroArmyConfigs.push_back(std::move(config));
    }
}

// Entries may come in any order and are stored at their kind's index. The list holds exactly one
// entry per kind by count and no kind twice, so together the two checks prove that every slot is
// filled.
void readAnimals(node animals, sceneData& out) {
    out.animals.assign(kEnemyTypeCount, animalKind{});
    std::array<bool, kEnemyTypeCount> seen{};
    for (size_t i = 0, n = animals.list(kEnemyTypeCount, kEnemyTypeCount); i < n; ++i) {
        node entry = animals.at(i);
        int type = entry["enemyType"].name(kEnemyNames);
        if (seen[size_t(type)]) entry["enemyType"].fail("is listed twice");
        seen[size_t(type)] = true;
        animalKind& kind = out.animals[size_t(type)];
        kind.enemyType = ENEMY_TYPE(type);
        kind.startHealth = entry["startHealth"].number(1.0f);
        kind.baseDizzyTime = entry["baseDizzyTime"].number(0.0f);
        kind.speed = entry["speed"].number(0.1f);
        kind.acceleration = entry["acceleration"].number(0.1f);
        kind.scale = entry["scale"].number(0.1f);
    }
}

// In the order of ANIMALL_TYPE, to which the index is cast.
constexpr std::array<const char*, 3> kAnimalTypeNames = {"AGGRESSIVE", "PASSIVE", "DEFENSIVE"};

// The kinds that can chase the leader, with their numbers; none in older data.
void readChaseAnimals(node root, sceneData& out) {
    // Done before the early return, so there is one slot per kind even without the section and
    // checkChasers can index it. An empty slot means that the kind has no chasing numbers.
    out.chaseAnimals.assign(kEnemyTypeCount, std::nullopt);
    if (!root.has("chaseAnimals")) return;
    node animals = root["chaseAnimals"];
    for (size_t i = 0, n = animals.list(0, kEnemyTypeCount); i < n; ++i) {
        node entry = animals.at(i);
        int type = entry["enemyType"].name(kEnemyNames);
        // The filled slot itself marks a kind as seen, so no separate list is needed as in
        // readAnimals.
        if (out.chaseAnimals[size_t(type)]) entry["enemyType"].fail("is listed twice");
        chaseAnimalKind kind;
        monsterAttrib& a = kind.attrib;
        a.monsterType = ANIMALL_TYPE(entry["monsterType"].name(kAnimalTypeNames));
        a.isCanTurn = entry["isCanTurn"].flag();
        a.minAtkDistance = entry["minAtkDistance"].number(0.1f);
        a.minWalkDistance = entry["minWalkDistance"].number(0.0f);
        a.MaxWalkSpeed = entry["MaxWalkSpeed"].number(0.1f);
        a.MaxRunSpeed = entry["MaxRunSpeed"].number(0.1f);
        a.MaxLife = entry["MaxLife"].number(1.0f);
        a.atk = entry["atk"].number(0.0f);
        // These two names are the same for every chasing kind and are not read from the data.
        a.runingBoolPar = "isRunning";
        a.closingAnimBoolPar = "isWalking";
        kind.fleeTime = entry["fleeTime"].number(0.0f);
        out.chaseAnimals[size_t(type)] = kind;
    }
}

// Every chasing animal of the waves needs its kind's numbers.
void checkChasers(node levels, const sceneData& out) {
    // Walks the levels already read rather than the JSON. The readers append in list order, so the
    // same indices lead back to the JSON entry for the message, for example
    // "data.levelConfigs[0].subLevelConfigs[2].chaseEnemyConfigs[1].enemyType has no entry in
    // chaseAnimals".
    for (size_t l = 0; l < out.levelConfigs.size(); ++l) {
        const auto& subs = out.levelConfigs[l].subLevelConfigs;
        for (size_t s = 0; s < subs.size(); ++s)
            for (size_t c = 0; c < subs[s].chaseEnemyConfigs.size(); ++c)
                if (!out.chaseAnimals[size_t(subs[s].chaseEnemyConfigs[c].enemyType)])
                    levels.at(l)["subLevelConfigs"].at(s)["chaseEnemyConfigs"].at(c)["enemyType"].fail(
                        "has no entry in chaseAnimals");
    }
}

void readHunters(node hunters, sceneData& out) {
    hunters.list(kHeroTypeCount, kHeroTypeCount);
    for (size_t t = 0; t < kHeroTypeCount; ++t) {
        node entry = hunters.at(t);
        // The same rule as in readArmy: hunters are stored by place, so an entry out of order
        // would give its numbers to another kind.
        if (entry["heroType"].name(kHeroNames) != int(t))
            entry["heroType"].fail(
                engine::cat("must be ", kHeroNames[t], ": the table is in kind order"));
        out.hunters.push_back({HERO_TYPE(t), entry["attackDistance"].number(0.0f),
                               entry["attackAngle"].number(0.0f)});
    }
}

// The number of landscapes is not compared with the levels here; readAll does that at its end and
// only warns.
void readLandscapes(node landscapes, sceneData& out) {
    for (size_t i = 0, n = landscapes.list(1); i < n; ++i) {
        node entry = landscapes.at(i);
        out.landscapes.push_back({entry["name"].text(),
                                  SCENE_TYPE(entry["sceneType"].name(kSceneTypeNames)),
                                  entry["index"].whole(0)});
    }
}

void readPlaces(node root, sceneData& out) {
    // Exactly three, because setMainMenuCameraPos picks index 0 for up to 5 unlocked areas, 1 for
    // up to 10 and 2 beyond that, and leaves the camera alone when there are fewer.
    node menu = root["mainMenuCameraPos"];
    for (size_t i = 0, n = menu.list(3, 3); i < n; ++i)
        out.mainMenuCameraPos.push_back(menu.at(i).vec3());
    node points = root["spawnPoints"];
    for (size_t i = 0, n = points.list(3, 3); i < n; ++i)
        out.spawnPoints.push_back(points.at(i).vec3());
    out.mapCenter = root["mapCenter"].vec3();
    node camera = root["camera"];
    out.camera.boardEuler = camera["boardEuler"].vec3();
    out.camera.fightPosition = camera["fightPosition"].vec3();
    out.camera.fightEuler = camera["fightEuler"].vec3();
    // At least 0.1, so the time can never be zero.
    out.camera.flightTime = camera["flightTime"].number(0.1f);
}

void readSmallTables(node root, sceneData& out) {
    node power = root["PowerMultiNum"];
    for (size_t i = 0, n = power.list(3, 3); i < n; ++i)
        out.PowerMultiNum.push_back(power.at(i).number(0.0f));
    node bonus = root["coinBonusRate"];
    // Unlike the powers above, this list may be longer than three, and its numbers may be
    // negative.
    for (size_t i = 0, n = bonus.list(3); i < n; ++i)
        out.coinBonusRate.push_back(bonus.at(i).whole());
}

// Every address must be a web address: the settings panel hands them to the system.
void readLinks(node links, sceneData& out) {
    // Refuses through the field's own node, so the message names the link that is wrong.
    auto address = [&](const char* key) {
        node field = links[key];
        std::string text = field.text();
        if (!isWebAddress(text)) field.fail("must be an http or https address");
        return text;
    };
    out.links.storePage = address("storePage");
    out.links.developerPage = address("developerPage");
    out.links.privacyPolicy = address("privacyPolicy");
    // Not an address, so it only has to be a string.
    out.links.appId = links["appId"].text();
}

void readLeader(node leader, sceneData& out) {
    out.leader.spearAttack = leader["spearAttack"].number(0.0f);
    out.leader.headShotMultiplier = leader["headShotMultiplier"].number(1.0f);
}

void readFury(node fury, sceneData& out) {
    // One of the values applySceneData passes on to the manager; the leader's numbers stay in
    // sceneData.
    out.furyArmyPowerMulti = fury["armyPowerMulti"].number(1.0f);
}

// Offers are found by name, not by place, so their order in the data is free, but each of the
// kUpgradeKinds must be there. A priceGrowth below 1 is refused.
void readUpgrades(node upgrades, sceneData& out) {
    for (int kind = 0; kind < kUpgradeKinds; ++kind) {
        node offer = upgrades[kUpgradeNames[kind]];
        upgradeOffer& into = out.upgrades[size_t(kind)];
        into.basePrice = offer["basePrice"].whole(1);
        into.priceGrowth = offer["priceGrowth"].number(1.0f);
        into.maxLevel = offer["maxLevel"].whole(1);
    }
}

void readRewards(node root, sceneData& out) {
    // One amount for each of exactly seven days; 0 is allowed.
    node daily = root["dailyReward"]["coins"];
    for (size_t i = 0, n = daily.list(7, 7); i < n; ++i)
        out.dailyRewardCoins.push_back(daily.at(i).whole(0));
    node away = root["awayEarnings"];
    out.awayEarnings.coinsPerHour = away["coinsPerHour"].number(0.0f);
    out.awayEarnings.capHours = away["capHours"].number(0.0f);
    out.awayEarnings.leastMinutes = away["leastMinutes"].number(0.0f);
}

// [ads and analytics] Both sections may be left out: then no ad network is asked and no event
// leaves the device. Given, every value is checked like the rest.

// Whether the object holds `key`.
bool has(node object, const char* key) {
    // Stricter than node::has, which answers false for a value that is no object; here that is
    // refused.
    if (!object.value.is_object()) object.fail("must be an object");
    return object.value.contains(key);
}

engine::AdLoadSettings readAdLoad(node load) {
    engine::AdLoadSettings out;
    out.loadDelay = load["loadDelay"].number(0.0f);
    out.fillRate = load["fillRate"].number(0.0f);
    // number() checks only a lower bound, so the upper one is tested here; the rate lies between 0
    // and 1, both included.
    if (out.fillRate > 1.0f) load["fillRate"].fail("must be at most 1");
    return out;
}

void readScheduler(node s, adsSchedulerSettings& out) {
    // The list may be empty, and the same network may stand in it more than once.
    node list = s["ListAds"];
    for (size_t i = 0, n = list.list(0); i < n; ++i) {
        int type = list.at(i).whole(0);
        if (type > 3) list.at(i).fail("must be an ad network from 0 to 3");
        out.ListAds.push_back(type);
    }
    out.interAdIndex = s["interAdIndex"].whole(0);
    out.rewardAdIndex = s["rewardAdIndex"].whole(0);
    out.fixNetworkAInters = s["fixNetworkAInters"].flag();
    out.fixNetworkAReward = s["fixNetworkAReward"].flag();
    out.count_show = s["count_show"].whole();
    out.showIntersFailedCount = s["showIntersFailedCount"].whole();
    out.checkIntersFailed = s["checkIntersFailed"].flag();
}

// Once the ads section is given, each of these keys must be present, though an id may be an empty
// string.
void readNetworkA(node a, adsNetworkASettings& out) {
    out.iosBannerID = a["iosBannerID"].text();
    out.iosInterstitialID = a["iosInterstitialID"].text();
    out.iosRewardedID = a["iosRewardedID"].text();
    out.androidBannerID = a["androidBannerID"].text();
    out.androidInterstitialID = a["androidInterstitialID"].text();
    out.androidRewardedID = a["androidRewardedID"].text();
    out.test = a["test"].flag();
    node sdk = a["sdk"];
    out.sdk.initDelay = sdk["initDelay"].number(0.0f);
    out.sdk.testBannerId = sdk["testBannerId"].text();
    out.sdk.testInterstitialId = sdk["testInterstitialId"].text();
    out.sdk.testRewardedId = sdk["testRewardedId"].text();
    out.sdk.banner = readAdLoad(sdk["banner"]);
    out.sdk.interstitial = readAdLoad(sdk["interstitial"]);
    out.sdk.rewarded = readAdLoad(sdk["rewarded"]);
    // whole(0) admits 0 to 2147483647, so the cast to unsigned keeps the value.
    out.sdk.seed = uint32_t(sdk["seed"].whole(0));
}

void readNetworkB(node b, adsNetworkBSettings& out) {
    out.gameIdIOS = b["gameIdIOS"].text();
    out.gameIdAndroid = b["gameIdAndroid"].text();
    out.testMode = b["testMode"].flag();
    out.rewardID = b["rewardID"].text();
    out.intersID = b["intersID"].text();
    node sdk = b["sdk"];
    out.sdk.initDelay = sdk["initDelay"].number(0.0f);
    out.sdk.seed = uint32_t(sdk["seed"].whole(0));
    node placements = sdk["placements"];
    for (size_t i = 0, n = placements.list(0); i < n; ++i) {
        node p = placements.at(i);
        engine::SecondAdPlacement placement;
        placement.id = p["id"].text();
        placement.video = p["video"].flag();
        // The load numbers stand in the placement itself, beside id and video, not in an object of
        // their own as for network A's banner.
        placement.load = readAdLoad(p);
        out.sdk.placements.push_back(placement);
    }
}

void readHouseAd(node h, engine::HouseAdSettings& out) {
    out.interstitialSeconds = h["interstitialSeconds"].number(0.0f);
    out.videoSeconds = h["videoSeconds"].number(0.0f);
    out.skipAfterSeconds = h["skipAfterSeconds"].number(0.0f);
    out.message = h["message"].text();
}

void readAds(node root, sceneData& out) {
    // The section is all or nothing: without it out.ads keeps its defaults, with it all four parts
    // are required.
    if (!has(root, "ads")) return;
    node ads = root["ads"];
    readScheduler(ads["scheduler"], out.ads.scheduler);
    readNetworkA(ads["networkA"], out.ads.networkA);
    readNetworkB(ads["networkB"], out.ads.networkB);
    readHouseAd(ads["houseAd"], out.ads.houseAd);
}

// The collector address must be http(s): it is handed to the network library whole.
void readAnalytics(node root, sceneData& out) {
    if (!has(root, "analytics")) return;
    node a = root["analytics"];
    engine::CollectorSettings& c = out.analytics.collector;
    c.address = a["collector"].text();
    // An empty address passes without being tested, but the key itself must be present.
    if (!c.address.empty() && !engine::isCollectorAddress(c.address))
        a["collector"].fail("must be empty or an http or https address");
    c.batchSize = a["batchSize"].whole(1);
    c.queueLimit = a["queueLimit"].whole(1);
    c.retrySeconds = a["retrySeconds"].number(0.0f);
}

// Readers append to the lists, so each run starts from a fresh sceneData. Most sections could be
// read in another order, which only changes which of several errors is reported first;
// checkChasers needs readLevels and readChaseAnimals to have run.
sceneData readAll(node root) {
    if (!root.value.is_object()) root.fail("must be an object");
    sceneData out;
    readTuning(root["manager"], out);
    readLevels(root["levelConfigs"], out);
    readArmy(root["heroArmyConfigs"], out);
    readSmallTables(root, out);
    readPlaces(root, out);
    readLandscapes(root["landscapes"], out);
    readAnimals(root["animals"], out);
    readChaseAnimals(root, out);
    checkChasers(root["levelConfigs"], out);
    readHunters(root["hunters"], out);
    readLinks(root["links"], out);
    readLeader(root["leader"], out);
    readUpgrades(root["upgrades"], out);
    readFury(root["fury"], out);
    readRewards(root, out);
    readAds(root, out);
    readAnalytics(root, out);
    // Only a warning: the data is still accepted when the two counts differ.
    if (out.landscapes.size() != out.levelConfigs.size())
        engine::logWarning("DATA", out.levelConfigs.size(), " levels but ", out.landscapes.size(),
                           " landscapes; levels without both are played as beyond the last");
    return out;
}

}  // namespace

// Every parse error is caught: a number past the double range (1e400) is one too.
std::optional<nlohmann::json> parseSceneJson(const std::string& text, std::string& error) {
    // `error` is written only on failure, so callers should judge by the returned optional.
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        error = engine::cat("the data is not valid JSON (", e.what(), ")");
        return std::nullopt;
    }
}

sceneDataResult readSceneData(const nlohmann::json& parsed) {
    try {
        // Value and root are the same at the top, so each path starts from "data". The nodes refer
        // to `parsed` only during this call.
        return {readAll({parsed, parsed}), ""};
    } catch (const dataError& e) {
        return {std::nullopt, e.what()};
    } catch (const json::exception& e) {
        // A net for errors raised by the JSON library itself; they carry no path, unlike a
        // dataError.
        return {std::nullopt, engine::cat("the data holds a value it cannot use (", e.what(), ")")};
    }
}

sceneDataResult parseSceneData(const std::string& text) {
    std::string error;
    std::optional<json> parsed = parseSceneJson(text, error);
    // When parsing fails, the JSON message is passed on and no reader runs.
    return parsed ? readSceneData(*parsed) : sceneDataResult{std::nullopt, error};
}

sceneDataResult loadSceneDataFile(const std::string& path) {
    engine::PlainFile file = engine::readPlainFile(path, kMostDataBytes);
    // `problem` is worded to follow "it", so the text reads as one sentence. The size limit goes
    // into the call, so a file that is too large is never parsed.
    if (!file.problem.empty()) return {std::nullopt, engine::cat("cannot open ", path, ": it ", file.problem)};
    sceneDataResult result = parseSceneData(file.bytes);
    // Puts the file in front of the field, as in "game.json: data.leader is missing".
    if (!result.data) result.error = path + ": " + result.error;
    return result;
}

std::string embeddedSceneText() {
    return {kEmbeddedGameJson, kEmbeddedGameJsonSize};
}

// The built-in data takes the same checks as a file, so it too can come back as an error and
// `data` must be tested before use.
sceneDataResult embeddedSceneData() {
    return parseSceneData(embeddedSceneText());
}

// Expects data that has been read by readSceneData. The lists replace what the manager held rather
// than adding to it, so applying twice does not double them, and `data` is left unchanged.
void applySceneData(idleHeroGameManager& manager, const sceneData& data) {
    // A key without a field is skipped silently; readTuning has already refused such keys.
    for (const auto& [key, value] : data.managerTuning.items())
        if (const fieldRef<M>* f = findField(M::fields(), key)) fieldFromJson(manager, *f, value);
    manager.levelConfigs = data.levelConfigs;
    manager.heroArmyConfigs = data.heroArmyConfigs;
    manager.PowerMultiNum = data.PowerMultiNum;
    manager.coinBonusRate = data.coinBonusRate;
    manager.mainMenuCameraPos = data.mainMenuCameraPos;
    manager.links = data.links;
    manager.furyArmyPowerMulti = data.furyArmyPowerMulti;
}

// The reverse of node::name for this table. A negative value becomes a huge size_t and so also
// ends as "UNKNOWN". The text is a constant that the caller must not free.
const char* enemyTypeName(ENEMY_TYPE type) {
    size_t index = size_t(type);
    return index < kEnemyNames.size() ? kEnemyNames[index] : "UNKNOWN";
}

}  // namespace game
