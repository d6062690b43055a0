#pragma once
// An animation state machine as data, shared by every instance of a template: states with
// their lengths, bool parameters with defaults, instant transitions on bool conditions and
// named events at set times of a state. Build it once, then hand it to animators as a
// shared_ptr<const ...>: they read it and never change it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A transition's condition when it is written: the bool parameter must hold `value`.
struct AnimCondition {
    std::string parameter;
    bool value = true;
};

class AnimatorDefinition {
public:
    // Shorter looping states would spin: they are made non-looping (with a log line).
    static constexpr float kShortestLoop = 1e-3f;  // seconds

    struct Event {
        float time = 0.0f;  // seconds into the state
        int name = -1;      // index into eventNames()
    };
    struct Condition {
        int parameter = -1;  // index into bools()
        bool value = true;
    };
    struct Transition {
        int to = -1;  // state id
        std::vector<Condition> conditions;
        bool afterEnd = false;  // only once the state has ended (normalized time 1 or more)
    };
    struct State {
        std::string name;
        float length = 0.0f;                  // seconds
        bool loops = false;                   // else it holds its last pose once it has ended
        std::vector<Event> events;            // in time order; equal times in order added
        std::vector<Transition> transitions;  // out of this state, in order added
    };
    struct BoolParameter {
        std::string name;
        bool defaultValue = false;
    };

    // --- Building (bad names log one line and change nothing) ---

    // Adds a state and returns its id; the first state added is the default one.
    int addState(std::string name, float length, bool loops);
    // Adds a bool parameter and returns its id.
    int addBool(std::string name, bool defaultValue = false);
    // The state every animator starts in and returns to when reset.
    bool setDefaultState(std::string_view state);
    // An event `name` at `time` seconds into `state` (clamped to the state's length).
    bool addEvent(std::string_view state, float time, std::string_view name);
    // From `from` to `to` when every condition holds (and, with afterEnd, once `from` ended).
    bool addTransition(std::string_view from, std::string_view to,
                       const std::vector<AnimCondition>& when, bool afterEnd = false);
    // From whatever state is current (except `to` itself) when every condition holds. These
    // are tried before the current state's own transitions.
    bool addAnyStateTransition(std::string_view to, const std::vector<AnimCondition>& when);

    // --- Reading ---

    // Id of the state, bool parameter or event name, or -1.
    int stateId(std::string_view name) const;
    int boolId(std::string_view name) const;
    int eventId(std::string_view name) const;
    int stateCount() const { return int(states_.size()); }
    const State& state(int id) const { return states_[size_t(id)]; }
    // Id of the default state; -1 while there is no state.
    int defaultState() const { return defaultState_; }
    const std::vector<BoolParameter>& bools() const { return bools_; }
    // Distinct event names; several events may share one.
    const std::vector<std::string>& eventNames() const { return eventNames_; }
    const std::vector<Transition>& anyStateTransitions() const { return anyState_; }

private:
    int stateOrLog(std::string_view name, std::string_view use) const;
    bool conditionsOf(const std::vector<AnimCondition>& when, std::vector<Condition>& out) const;

    std::vector<State> states_;
    std::vector<BoolParameter> bools_;
    std::vector<std::string> eventNames_;
    std::vector<Transition> anyState_;
    int defaultState_ = -1;
};

}  // namespace engine
