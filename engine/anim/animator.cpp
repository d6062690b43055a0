/*
 * Moves one animator through its states. Each step takes at most one transition, then advances
 * time and fires the bound callbacks of the events it passes. Every change of state goes through
 * `enter`, which rewinds the time and bumps an entry counter; a running step compares that counter
 * to notice that a callback moved the animator on. Parameter values and handlers are indexed by
 * the definition's ids, so the definition must be complete before an animator is built on it. With
 * no definition or no states the current state is -1 and stepping does nothing.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

const std::string kNoState;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorDefinition> definition)
    : definition_(std::move(definition)) {
    if (!definition_) return;
    handlers_.resize(definition_->eventNames().size());
    reset();
}

// Handlers and the `beforeEvents` hook survive a reset. The bools are refilled in definition
// order, which keeps each index equal to its parameter id.
void Animator::reset() {
    speed = 1.0f;
    if (!definition_) return;
    bools_.clear();
    for (const auto& b : definition_->bools()) bools_.push_back(b.defaultValue ? 1 : 0);
    enter(definition_->defaultState());
}

// Counting entries, not comparing ids, is what reveals a restart of the same state, where the id
// does not change.
void Animator::enter(int state) {
    state_ = state;
    cycles_ = 0;
    cycleTime_ = 0.0f;
    fresh_ = true;
    searched_ = false;
    ++entries_;
}

void Animator::play(std::string_view state) {
    int id = definition_ ? definition_->stateId(state) : -1;
    if (id < 0) {
        logWarning("ANIM", "play: no state '", state, "' in this animator");
        return;
    }
    enter(id);
}

void Animator::setBool(std::string_view parameter, bool value) {
    int id = definition_ ? definition_->boolId(parameter) : -1;
    if (id < 0) {
        logWarning("ANIM", "setBool: no bool parameter '", parameter, "' in this animator");
        return;
    }
    setBool(id, value);
}

int Animator::boolId(std::string_view parameter) const {
    return definition_ ? definition_->boolId(parameter) : -1;
}

void Animator::setBool(int parameter, bool value) {
    if (parameter < 0 || size_t(parameter) >= bools_.size()) {
        logWarning("ANIM", "setBool: no bool parameter ", parameter, " in this animator");
        return;
    }
    uint8_t& held = bools_[size_t(parameter)];
    // Only a real change reopens the transition search, so setting the same value every frame
    // costs no search.
    if (held != uint8_t(value)) searched_ = false;
    held = value ? 1 : 0;
}

bool Animator::getBool(std::string_view parameter) const {
    int id = definition_ ? definition_->boolId(parameter) : -1;
    if (id < 0) {
        logWarning("ANIM", "getBool: no bool parameter '", parameter, "' in this animator");
        return false;
    }
    return bools_[size_t(id)] != 0;
}

// One handler per event name, shared by all states that use the name. Binding again replaces it,
// and an empty function silences the event.
bool Animator::bindEvent(std::string_view event, std::function<void()> call) {
    int id = definition_ ? definition_->eventId(event) : -1;
    if (id < 0) {
        logWarning("ANIM", "bindEvent: no event '", event, "' in this animator");
        return false;
    }
    handlers_[size_t(id)] = std::move(call);
    return true;
}

const std::string& Animator::stateName() const {
    return state_ < 0 ? kNoState : definition_->state(state_).name;
}

float Animator::stateTime() const {
    if (state_ < 0) return 0.0f;
    return float(cycles_) * definition_->state(state_).length + cycleTime_;
}

float Animator::normalizedTime() const {
    if (state_ < 0) return 0.0f;
    float length = definition_->state(state_).length;
    // A state of length 0 counts as ended at once, which also avoids dividing by zero.
    return length > 0.0f ? float(cycles_) + cycleTime_ / length : 1.0f;
}

bool Animator::ended() const {
    return normalizedTime() >= 1.0f;
}

void Animator::onEnable() {
    scene().system<Animation>().add(*this);
}

// State, time and bools are left alone, so enabling again resumes where play stopped.
void Animator::onDisable() {
    scene().system<Animation>().remove(*this);
}

void Animator::step(float deltaTime) {
    if (state_ < 0) return;
    if (!fresh_) takeTransition();
    advance(std::max(speed, 0.0f) * deltaTime);
}

// An empty condition list holds, so such a transition is taken as soon as it is tried.
bool Animator::conditionsHold(const AnimatorDefinition::Transition& transition) const {
    for (const auto& c : transition.conditions)
        if ((bools_[size_t(c.parameter)] != 0) != c.value) return false;
    return true;
}

// For a 1 s state, a search that fails at 0.4 s is not repeated until a bool changes or the time
// reaches 1 s; one more failure there silences it until a bool changes.
void Animator::takeTransition() {
    // Nothing it rests on changed since a search found no way out: the same search finds none.
    // A state's end comes once, so the search runs again when it does.
    if (searched_ && (searchedEnded_ || !ended())) return;
    searched_ = true;
    searchedEnded_ = ended();
    for (const auto& t : definition_->anyStateTransitions()) {
        // Without the test against the current state, a condition that stays true would restart
        // its target on every step.
        if (t.to != state_ && conditionsHold(t)) return enter(t.to);
    }
    for (const auto& t : definition_->state(state_).transitions) {
        if ((!t.afterEnd || ended()) && conditionsHold(t)) return enter(t.to);
    }
}

void Animator::advance(float seconds) {
    const AnimatorDefinition::State& s = definition_->state(state_);
    const uint32_t entry = entries_;
    bool withFrom = fresh_;
    // Cleared before any callback runs, so that a `play` from one can set it again for the new
    // state's time-0 events.
    fresh_ = false;
    float from = cycleTime_;
    float end = from + seconds;
    if (s.events.empty()) {  // nothing to fire: jump straight to where play lands
        if (!s.loops) {
            cycleTime_ = std::min(end, s.length);
        } else {
            // From 0.75 s in a 1 s loop, a step of 1.75 s ends at 2.5: two whole cycles are added
            // and 0.5 s is left. The clamp to 0 below absorbs rounding.
            float whole = std::floor(end / s.length);
            cycles_ += int(whole);
            cycleTime_ = std::max(0.0f, end - whole * s.length);
        }
        return;
    }
    // One pass per cycle that play reaches, so each pass fires each event once.
    while (s.loops && end >= s.length) {
        cycleTime_ = s.length;  // callbacks of the cycle's last events see its end
        // On false, leave the time fields alone: after a `play` they already belong to the new
        // state.
        if (!fire(from, s.length, withFrom, entry)) return;
        end -= s.length;
        ++cycles_;
        cycleTime_ = 0.0f;
        from = 0.0f;
        withFrom = true;  // a new cycle passes its time 0
    }
    cycleTime_ = std::min(end, s.length);
    fire(from, cycleTime_, withFrom, entry);
}

bool Animator::fire(float from, float to, bool withFrom, uint32_t entry) {
    // Index loop: the definition never changes, but a callback may leave the state.
    const auto& events = definition_->state(state_).events;
    for (size_t i = 0; i < events.size() && events[i].time <= to; ++i) {
        float t = events[i].time;
        // An event exactly at `from` was passed by the previous step, so it counts only on a fresh
        // entry or a new cycle. This also keeps an event at the very end of a held state from
        // firing again on each step.
        if (t < from || (t == from && !withFrom)) continue;
        const std::function<void()>& call = handlers_[size_t(events[i].name)];
        if (!call) continue;
        if (beforeEvents_) beforeEvents_();
        call();
        if (entries_ != entry || !isActiveAndEnabled()) return false;
    }
    return true;
}

}  // namespace engine
