#include "game/scene/gameSession.h"


#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/actors/heroController.h"
#include "game/core/fieldJson.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/scene/gameScene.h"
#include "game/scene/scenePaths.h"
#include "game/timing/stg3DTime.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

using nlohmann::json;

// The driver's text `text` as a value that fits the field, else what the field needs. Numbers
// follow the driver's grammar; an int field takes a whole decimal only, so not 4.5 or 1e20.
template <class T>
std::optional<std::string> fieldFromText(const fieldRef<T>& f, const std::string& text,
                                         nlohmann::json& value) {
    struct Reader {
        const std::string& text;
        nlohmann::json& value;
        // What a number field answers when `text` is not its kind of number.
        std::optional<std::string> refuse(const char* needs) const {
            bool numberLike = text == "true" || text == "false" || engine::isDecimal(text);
            return std::string(numberLike ? needs : "a number or true/false");
        }
        std::optional<std::string> operator()(int T::*) const {
            auto whole = engine::parseWhole(text, INT_MIN, INT_MAX);
            if (!whole) return refuse("a whole number in 32-bit range");
            value = *whole;
            return std::nullopt;
        }
        std::optional<std::string> operator()(float T::*) const {
            auto number = engine::parseDecimal(text);
            if (!number) return refuse("a number in 32-bit float range");
            value = *number;
            return std::nullopt;
        }
        std::optional<std::string> operator()(bool T::*) const {
            if (text != "true" && text != "false") return "true or false";
            value = text == "true";
            return std::nullopt;
        }
        std::optional<std::string> operator()(std::string T::*) const {
            value = text;
            return std::nullopt;
        }
    };
    return std::visit(Reader{text, value}, f.member);
}


// Where a whole number of the save record must lie; any value of the field's kind elsewhere.
template <class T>
const savedRange* rangeOf(const fieldRef<T>&) {
    return nullptr;
}
template <>
const savedRange* rangeOf(const fieldRef<gameSaveStatus>& f) {
    return gameSaveStatus::savedRangeOf(f.name);
}

template <class T>
std::optional<std::string> setField(T& record, const fieldTable<T>& table,
                                    const std::string& object, const std::string& field,
                                    const std::string& value) {
    const fieldRef<T>* f = findField(table, field);
    if (!f)
        return engine::cat("set: ", object, " has no number, bool or string field '", field, "'");
    if (f->source == fieldSource::Fixed)
        return engine::cat("set: ", object, ".", field, " is fixed and cannot be set");
    json parsed;
    std::optional<std::string> expected = fieldFromText(*f, value, parsed);
    // A value the loader would repair is refused before the record changes.
    const savedRange* range = rangeOf(*f);
    if (!expected && range && (parsed.get<long long>() < range->min || parsed.get<long long>() > range->max))
        expected = engine::cat("a whole number from ", range->min, " to ", range->max);
    if (!expected) expected = fieldFromJson(record, *f, parsed);
    if (expected)
        return engine::cat("set: ", object, ".", field, " needs ", *expected, ", got '", value,
                           "'");
    return std::nullopt;
}

// Calls the game would never make in this state; like a value the loader would repair, the
// driver refuses them rather than let them leave the game in a state no player reaches.
std::optional<std::string> refuseGameCall(const std::string& operation) {
    const UIController* ui = UIController::Instance;
    if (operation == "clickClaimHeroBtn" && ui && !ui->hasHeroOnOffer())
        return std::string("call: clickClaimHeroBtn: no hunter is on offer (buy one, then ") +
               "reveal it with getNewHero)";
    return std::nullopt;
}

// A value the loader would repair (a board entry left on a locked area, say) is refused; the
// record is tried on a copy first.
std::optional<std::string> setSaveField(const idleHeroGameManager& m, gameSaveStatus& record,
                                        const std::string& field, const std::string& value) {
    gameSaveStatus trial = record;
    if (auto failed = setField(trial, gameSaveStatus::fields(), "gameData", field, value))
        return failed;
    std::vector<std::string> repairs = repairSaveStatus(trial, m.recordLimits());
    if (!repairs.empty())
        return engine::cat("set: gameData.", field, " ", value, " is refused: loading would ",
                           "repair it (", repairs.front(), ")");
    return setField(record, gameSaveStatus::fields(), "gameData", field, value);
}

json shownGroups(const UIController& ui) {
    json shown = json::array();
    for (const auto& [name, group] : ui.groups())
        if (group && group->activeInHierarchy()) shown.push_back(name);
    return shown;
}

// The leader's stats and where it stands and aims, as a script checks them.
json leaderState(const heroController& leader) {
    engine::Vec3 at = leader.transform().position();
    engine::Vec3 aim = leader.hitPointPos;
    return {{"MaxLife", leader.attrib.MaxLife},
            {"currLife", leader.attrib.currLife},
            {"MaxSpearNum", leader.attrib.MaxSpearNum},
            {"currSpearNum", leader.attrib.currSpearNum},
            {"runSpeed", leader.attrib.runSpeed},
            {"currShotSpeed", leader.currShotSpeed},
            {"isReachEnd", leader.isReachEnd},
            {"position", {at.x, at.y, at.z}},
            {"hitPointPos", {aim.x, aim.y, aim.z}},
            {"aimedPart", leader.hitPart ? leader.hitPart.get()->tag() : std::string()},
            {"animation", leader.heroAnimatior ? leader.heroAnimatior->stateName() : ""}};
}

}  // namespace

gameSession::gameSession(sceneData data, const std::filesystem::path& saveFolder, uint32_t seed,
                         engine::Screen screen, engine::Device* device, bool startNow)
    : data_(std::move(data)),
      store_(saveFolder),
      scene_([this](engine::Scene& s) { buildGameScene(s, data_, store_); }, seed) {
    scene_.screen() = screen;
    if (device) scene_.setDevice(*device);
    scene_.build();
    if (startNow) tickFrame();
}

engine::DriverHooks gameSession::driverHooks() {
    engine::DriverHooks hooks;
    hooks.state = gameState;
    hooks.refuseCall = refuseGameCall;
    hooks.set = setGameField;
    hooks.query = queryPath;
    hooks.press = pressPath;
    return hooks;
}

json gameState() {
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!m) return {{"gameData", nullptr}, {"manager", nullptr}};
    json state;
    state["gameData"] = m->gameStutasData ? json(m->gameStutasData->gameData) : json(nullptr);
    state["manager"] = fieldsToJson(*m, idleHeroGameManager::fields());
    state["counts"] = {{"currMonsterList", m->currMonsterList.size()},
                       {"currChaseMonsterList", m->currChaseMonsterList.size()},
                       {"currHeroList", m->currHeroList.size()},
                       {"spearList", m->spearList.size()},
                       {"timers", stg3DTime::time ? stg3DTime::time->getTimersCount() : 0}};
    state["shown"] = m->uiController ? shownGroups(*m->uiController) : json::array();
    if (const heroController* leader = m->currHero) state["leader"] = leaderState(*leader);
    return state;
}

std::optional<std::string> setGameField(const std::string& object, const std::string& field,
                                        const std::string& value) {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (object == "manager" && m)
        return setField(*m, idleHeroGameManager::fields(), object, field, value);
    if (object == "gameData" && m && m->gameStutasData) {
        auto failed = setSaveField(*m, m->gameStutasData->gameData, field, value);
        // The screen shows the new coins and prices at once, as after any purchase.
        if (!failed && m->uiController) m->uiController->refreshGameStatusUI();
        return failed;
    }
    if (object == "manager" || object == "gameData") return "set: the game has not started";
    return "set: unknown object '" + object + "' (gameData, manager)";
}

}  // namespace game
