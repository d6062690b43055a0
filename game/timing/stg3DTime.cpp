#include "game/timing/stg3DTime.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "game/core/idleHeroGameManager.h"

namespace game {

stg3DTime::Timer::Timer(int id_, float rate_, int ticks_, std::function<void(int)> callback_)
    : id(id_),
      rate(rate_ >= 0.0f ? rate_ : 0.0f),
      ticks(ticks_ >= 0 ? ticks_ : 0),
      callBack(std::move(callback_)) {}

void stg3DTime::Timer::Tick(float deltaTime) {
    last += deltaTime;
    if (!isActive || last < rate) return;
    ++ticksElapsed;
    last = 0.0f;      // the overshoot is dropped: at most one firing per frame
    int firing = id;  // the callback may clear the service, and this record with it
    int limit = ticks;
    int done = ticksElapsed;
    auto call = callBack;
    call(firing);
    if (limit >= 1 && done == limit && stg3DTime::time) {
        for (Timer& t : stg3DTime::time->timers)
            if (t.id == firing) t.isActive = false;
        stg3DTime::time->RemoveTimer(firing);
    }
}

stg3DTime::~stg3DTime() {
    if (time == this) time = nullptr;
}

int stg3DTime::AddTimer(float rate, int ticks, std::function<void(int)> callBack) {
    ++idCounter;
    timers.emplace_back(idCounter, rate, ticks, std::move(callBack));
    return idCounter;
}

int stg3DTime::AddTimer(float rate, std::function<void(int)> callBack) {
    return AddTimer(rate, 0, std::move(callBack));
}

void stg3DTime::RemoveTimer(int timerId) {
    removalPending.push_back(timerId);
}

void stg3DTime::clearAllTimers() {
    timers.clear();
    removalPending.clear();
}

int stg3DTime::getPendingTimersCount() const {
    return int(std::count_if(timers.begin(), timers.end(), [](const Timer& t) {
        return t.isActive && (t.ticks == 0 || t.ticksElapsed < t.ticks);
    }));
}

void stg3DTime::update() {
    const idleHeroGameManager* manager = idleHeroGameManager::Instance;
    if (!manager || !manager->isGameStarted || !manager->isCameraToFightPos) return;
    Remove();
    Tick();
}

void stg3DTime::Remove() {
    for (int id : removalPending) {
        auto found =
            std::find_if(timers.begin(), timers.end(), [id](const Timer& t) { return t.id == id; });
        if (found != timers.end()) timers.erase(found);
    }
    removalPending.clear();
}

void stg3DTime::Tick() {
    float delta = scene().time().deltaTime();
    // Index loop with the count read each time: callbacks may append (ticked in this pass)
    // or clear everything (which ends the pass).
    for (size_t i = 0; i < timers.size(); ++i) timers[i].Tick(delta);
}

}  // namespace game
