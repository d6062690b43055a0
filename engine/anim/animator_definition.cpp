/*
 * Builds the tables that animators play from. Names are resolved to vector indexes while building,
 * so transitions and events carry plain ids and playback compares no strings. Entries are only
 * ever appended to the state, bool and event name tables, which keeps ids already handed out
 * valid. States and bools must therefore be added before the events and transitions that name
 * them.
 */
#include "engine/anim/animator_definition.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

template <class T>
int indexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return int(i);
    return -1;
}

}  // namespace

int AnimatorDefinition::addState(std::string name, float length, bool loops) {
    // The first state's length and looping stay in force; the new ones are dropped.
    if (int existing = stateId(name); existing >= 0) {
        logWarning("ANIM", "state '", name, "' added twice; keeping the first");
        return existing;
    }
    if (length < 0.0f) {
        logWarning("ANIM", "state '", name, "' has a negative length; using 0");
        length = 0.0f;
    }
    // Playback divides by a looping state's length and subtracts it once per cycle, so a length of
    // 0 would never finish. A loop of 0.0005 s becomes a state that plays once.
    if (loops && length < kShortestLoop) {
        logWarning("ANIM", "looping state '", name, "' is shorter than ", kShortestLoop,
                   " s; it plays once instead");
        loops = false;
    }
    states_.push_back({std::move(name), length, loops, {}, {}});
    // Only the first state gets here with -1, and its id is 0. Later additions do not disturb a
    // default that was chosen explicitly.
    if (defaultState_ < 0) defaultState_ = 0;
    return int(states_.size()) - 1;
}

int AnimatorDefinition::addBool(std::string name, bool defaultValue) {
    if (int existing = boolId(name); existing >= 0) {
        logWarning("ANIM", "bool parameter '", name, "' added twice; keeping the first");
        return existing;
    }
    bools_.push_back({std::move(name), defaultValue});
    return int(bools_.size()) - 1;
}

bool AnimatorDefinition::setDefaultState(std::string_view state) {
    int id = stateOrLog(state, "default state");
    if (id < 0) return false;
    defaultState_ = id;
    return true;
}

bool AnimatorDefinition::addEvent(std::string_view state, float time, std::string_view name) {
    int id = stateOrLog(state, "event state");
    if (id < 0) return false;
    State& s = states_[size_t(id)];
    if (time < 0.0f || time > s.length) {
        logWarning("ANIM", "event '", name, "' at ", time, " s lies outside state '", s.name,
                   "' (0 to ", s.length, " s); clamped");
        time = std::clamp(time, 0.0f, s.length);
    }
    // Looked up after the state is known to exist, so a failed call registers no name. Events that
    // share a name share one id, and with it one handler per animator.
    int nameId = eventId(name);
    if (nameId < 0) {
        eventNames_.emplace_back(name);
        nameId = int(eventNames_.size()) - 1;
    }
    // After the events of equal time, so they fire in the order they were added.
    auto at = std::upper_bound(s.events.begin(), s.events.end(), time,
                               [](float t, const Event& e) { return t < e.time; });
    // With events at 0.2, 0.5 and 0.8, a second one at 0.5 goes in just before 0.8. The order must
    // hold because `fire` stops at the first event later than its range.
    s.events.insert(at, {time, nameId});
    return true;
}

bool AnimatorDefinition::addTransition(std::string_view from, std::string_view to,
                                       const std::vector<AnimCondition>& when, bool afterEnd) {
    // Both names are looked up before either is tested, so two bad names are both logged in one
    // call.
    int fromId = stateOrLog(from, "transition source");
    int toId = stateOrLog(to, "transition target");
    Transition t{toId, {}, afterEnd};
    if (fromId < 0 || toId < 0 || !conditionsOf(when, t.conditions)) return false;
    if (fromId == toId) {
        // A transition never re-enters the current state; play() restarts one.
        logWarning("ANIM", "transition from '", from, "' to itself ignored; use play to restart");
        return false;
    }
    // Order of adding is priority: the first transition whose conditions hold wins.
    states_[size_t(fromId)].transitions.push_back(std::move(t));
    return true;
}

bool AnimatorDefinition::addAnyStateTransition(std::string_view to,
                                               const std::vector<AnimCondition>& when) {
    // `afterEnd` is always false here, and the animator does not check it for these transitions.
    Transition t{stateOrLog(to, "transition target"), {}, false};
    if (t.to < 0 || !conditionsOf(when, t.conditions)) return false;
    anyState_.push_back(std::move(t));
    return true;
}

int AnimatorDefinition::stateId(std::string_view name) const {
    return indexByName(states_, name);
}

int AnimatorDefinition::boolId(std::string_view name) const {
    return indexByName(bools_, name);
}

// Event names are plain strings without a `name` member, so `indexByName` does not fit.
int AnimatorDefinition::eventId(std::string_view name) const {
    for (size_t i = 0; i < eventNames_.size(); ++i)
        if (eventNames_[i] == name) return int(i);
    return -1;
}

int AnimatorDefinition::stateOrLog(std::string_view name, std::string_view use) const {
    int id = stateId(name);
    if (id < 0) logWarning("ANIM", use, " '", name, "' is not a state; add the state first");
    return id;
}

// Stops at the first unknown bool and may leave earlier conditions in `out`. Callers pass a local
// transition and discard it on false, so the definition never holds half a list. An empty `when`
// succeeds and gives a transition without conditions.
bool AnimatorDefinition::conditionsOf(const std::vector<AnimCondition>& when,
                                      std::vector<Condition>& out) const {
    for (const AnimCondition& c : when) {
        int id = boolId(c.parameter);
        if (id < 0) {
            logWarning("ANIM", "condition on '", c.parameter,
                       "', which is not a bool parameter; add the bool first");
            return false;
        }
        out.push_back({id, c.value});
    }
    return true;
}

}  // namespace engine
