#pragma once
// The battle clock: delayed and repeated calls that count time only while a battle is being
// fought (the manager's isGameStarted and isCameraToFightPos both true).
#include <functional>
#include <vector>

#include "engine/schedule/behaviour.h"

namespace game {

class stg3DTime : public engine::Behaviour {
public:
    struct Timer {
        // Negative rate and ticks count as 0 (fire every frame; repeat until removed).
        Timer(int id_, float rate_, int ticks_, std::function<void(int)> callback_);
        // Adds one frame of game time and fires when the rate is reached.
        void Tick(float deltaTime);

        int id = 0;
        bool isActive = true;
        float rate = 0.0f;  // seconds before the first firing and between firings
        int ticks = 0;      // firings until the timer ends; 0: until removed
        int ticksElapsed = 0;
        float last = 0.0f;  // seconds since creation or the last firing
        std::function<void(int)> callBack;
    };

    // The one service; set when it is made.
    static inline stg3DTime* time = nullptr;

    stg3DTime() { time = this; }
    ~stg3DTime() override;

    // A timer firing every `rate` seconds, `ticks` times (0: until removed); returns its id.
    int AddTimer(float rate, int ticks, std::function<void(int)> callBack);
    // The same, repeating until removed or cleared.
    int AddTimer(float rate, std::function<void(int)> callBack);
    // Takes the timer out at the start of the next running step.
    void RemoveTimer(int timerId);
    // Drops every timer and queued removal at once; ids keep counting.
    void clearAllTimers();
    // Timers held, finished ones waiting for their removal included.
    int getTimersCount() const { return int(timers.size()); }
    // Timers still to fire: not those that have fired their last tick, also inside that
    // firing's own callback.
    int getPendingTimersCount() const;

    // The per-frame step: removals, then every timer in order of creation.
    void update() override;

private:
    void Remove();
    void Tick();

    std::vector<int> removalPending;
    int idCounter = 0;
    std::vector<Timer> timers;
};

}  // namespace game
