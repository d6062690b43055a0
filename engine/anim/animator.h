#pragma once
// Plays one AnimatorDefinition on one object (a single layer). The Animation system steps it
// every frame while it is enabled on an active object, on scaled game time times `speed`.
//
// One step, in this order:
//   1. unless the state was entered since the last step, take the first transition whose
//      conditions hold: any-state transitions first, then the state's own (those with
//      afterEnd only once the state has ended); at most one per step, and never into the
//      state that is current;
//   2. advance the state's time and fire, in time order, every event whose time play passes:
//      an event fires once per pass, also when one step passes several events or several
//      ends of a looping state, and an event at time 0 fires in the state's first step (and
//      at each new cycle of a loop). A state that does not loop holds its last pose.
// A callback may play, set bools, disable the animator or despawn its object: the step
// stops firing the old state's events at once. Do not rebind an event from its own callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_definition.h"
#include "engine/core/component.h"

namespace engine {

class Animator : public Component {
public:
    // Starts in the definition's default state with the default parameters.
    explicit Animator(std::shared_ptr<const AnimatorDefinition> definition = nullptr);

    // Restarts `state` now (its time-0 events fire in its first step).
    void play(std::string_view state);
    // Sets or reads a bool parameter; an unknown name logs one line (and reads false).
    void setBool(std::string_view parameter, bool value);
    bool getBool(std::string_view parameter) const;
    // The same by the parameter's id (boolId), for a caller that sets it every frame: no name
    // is looked up. An id the definition does not have logs one line.
    int boolId(std::string_view parameter) const;
    void setBool(int parameter, bool value);
    // Calls `call` each time an event of that name fires on this animator; false (with a log
    // line) when the definition has no event of that name.
    bool bindEvent(std::string_view event, std::function<void()> call);
    // Calls `call` just before each event callback, so that what the callbacks read (a
    // figure's limbs) can be brought up to date first.
    void beforeEvents(std::function<void()> call) { beforeEvents_ = std::move(call); }
    // Default state, default parameters, speed 1: as a new instance. The pool's spawn gets
    // this through the system's forget when the instance was returned.
    void reset();

    // The current state: id (cheap to compare every frame), name, and a test by name.
    int stateId() const { return state_; }
    const std::string& stateName() const;
    bool isName(std::string_view state) const { return state_ >= 0 && stateName() == state; }
    // Seconds into the current state (held at the length once a non-looping state ended).
    float stateTime() const;
    // stateTime over the length: 0 to 1 for a state that does not loop (1 once it ended); a
    // looping state counts its cycles in the whole part (2.25: a quarter into the third).
    float normalizedTime() const;
    const AnimatorDefinition* definition() const { return definition_.get(); }

    // Joins the scene's animation step / leaves it.
    void onEnable() override;
    void onDisable() override;
    // One step of `deltaTime` seconds of game time (the Animation system calls it).
    void step(float deltaTime);

    float speed = 1.0f;  // playback speed; negative counts as 0

private:
    void enter(int state);
    bool ended() const;
    bool conditionsHold(const AnimatorDefinition::Transition& transition) const;
    void takeTransition();
    void advance(float seconds);
    // Fires the events of the current state from `from` to `to` seconds (`from` itself only
    // when `withFrom`); false when a callback left the state or stopped the animator.
    bool fire(float from, float to, bool withFrom, uint32_t entry);

    std::shared_ptr<const AnimatorDefinition> definition_;
    std::vector<uint8_t> bools_;                   // by parameter id
    std::vector<std::function<void()>> handlers_;  // by event name id
    std::function<void()> beforeEvents_;
    int state_ = -1;
    int cycles_ = 0;          // whole cycles a looping state has played
    float cycleTime_ = 0.0f;  // seconds into the current cycle
    bool fresh_ = true;       // entered and not stepped yet: its time-0 events are due
    uint32_t entries_ = 0;    // counts state entries, so a callback's play stops old events
    // A search for a transition found none, with these bools in this state, then ended or not.
    bool searched_ = false;
    bool searchedEnded_ = false;
};

}  // namespace engine
