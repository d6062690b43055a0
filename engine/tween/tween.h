#pragma once
// Tweens: values that move from where they are to where they should be over time.
// They are the scene system of the tweens phase, right after the delayed calls, on scaled game
// time unless told otherwise. Start values are read when a tween actually starts, after its
// delay.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"

namespace engine {

class Transform;
class Tweens;
struct Tween;
enum class TweenKind : uint8_t;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    InBack,
    OutBack,
    OutBounce,
};

// Restart plays every loop from the start; Yoyo plays every second loop backward.
enum class LoopType { Restart, Yoyo };

// Linear runs straight between waypoints; CatmullRom curves smoothly through them.
enum class PathType { Linear, CatmullRom };

// Eased progress for linear progress `t` in [0, 1]; exactly 0 and 1 at the ends.
float evaluateEase(Ease ease, float t);

// Names one tween. A handle whose tween was killed or has finished does nothing and reports
// inactive, so keeping one is always safe.
class TweenHandle {
public:
    TweenHandle() = default;

    // Waits `seconds` before starting (start values are read when it ends).
    TweenHandle& setDelay(float seconds);
    // Shapes the progress (default OutQuad).
    TweenHandle& setEase(Ease ease);
    // Plays `count` times in all (negative: forever).
    TweenHandle& setLoops(int count, LoopType type = LoopType::Restart);
    // Reads the end value as an offset from the start value.
    TweenHandle& setRelative(bool relative = true);
    // Reads the duration argument as units (metres, degrees) per second.
    TweenHandle& setSpeedBased(bool speedBased = true);
    // Counts real time, so it runs on while the game's time scale is 0.
    TweenHandle& setUnscaledTime(bool unscaled = true);
    // When false a finished tween stays (at its end, not playing) to be restarted.
    TweenHandle& setAutoKill(bool autoKill);
    // Paths only: the target's forward axis follows the path.
    TweenHandle& setOrientToPath(bool orient = true);
    // Called once when the last loop ends (again after each restart).
    TweenHandle& onComplete(std::function<void()> call);
    // Called after every step that changed the value.
    TweenHandle& onUpdate(std::function<void()> call);

    // Stops the tween where it is; with `complete` it jumps to its end and calls onComplete.
    void kill(bool complete = false);
    void pause();
    void play();
    // Back to the start values (the delay waits again) and playing.
    void restart();
    // Back to the start values, paused.
    void rewind();

    // The tween exists: not killed, not finished-and-gone.
    bool isActive() const;
    // Active, not paused and not finished.
    bool isPlaying() const;

private:
    friend class Tweens;
    TweenHandle(Tweens* owner, uint32_t slot, uint32_t id) : owner_(owner), slot_(slot), id_(id) {}
    Tween* get() const;

    Tweens* owner_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t id_ = 0;  // 0: no tween
};

// Every tween of one scene (scene.system<Tweens>()).
class Tweens : public System {
public:
    explicit Tweens(Scene& scene);
    ~Tweens() override;

    // Moves to a world position.
    TweenHandle move(Transform& target, Vec3 position, float duration);
    // Moves to a position in the parent's space.
    TweenHandle localMove(Transform& target, Vec3 position, float duration);
    // Moves by a world offset (move, relative).
    TweenHandle moveBy(Transform& target, Vec3 offset, float duration);
    // Moves the local height only.
    TweenHandle localMoveY(Transform& target, float y, float duration);
    // Moves by a world offset, adding to whatever else moves the target meanwhile.
    TweenHandle blendableMoveBy(Transform& target, Vec3 offset, float duration);
    // Turns to world Euler degrees (relative: turns by them about the world axes).
    TweenHandle rotate(Transform& target, Vec3 euler, float duration);
    // Turns to local Euler degrees (relative: turns by them about the parent's axes).
    TweenHandle localRotate(Transform& target, Vec3 euler, float duration);
    // Turns the forward axis toward a world point (as seen from the start position).
    TweenHandle lookAt(Transform& target, Vec3 point, float duration);
    // Scales to a local scale.
    TweenHandle scale(Transform& target, Vec3 scale, float duration);
    // Moves to a world position and turns to world Euler degrees together (camera flights).
    TweenHandle pose(Transform& target, Vec3 position, Vec3 euler, float duration);
    // Runs from the current position through world waypoints.
    TweenHandle path(Transform& target, const std::vector<Vec3>& waypoints, float duration,
                     PathType type = PathType::CatmullRom);
    // Drives a float from getter() to `end` through `setter`; `owner` (optional) ties it to an
    // object for kill-by-target and the inactive-object rule.
    TweenHandle value(std::function<float()> getter, std::function<void(float)> setter, float end,
                      float duration, Transform* owner = nullptr);

    // Kills every tween of `target` started before this call; with `complete` each jumps to
    // its end and calls onComplete. Returns how many were killed.
    int kill(const Transform& target, bool complete = false);
    // Tweens alive (playing, paused or finished and kept).
    int activeCount() const;

    Phase phase() const override { return Phase::Tweens; }
    // Advances every playing tween by one frame (scaled or real time, as each tween says).
    void step(float deltaTime) override;
    // The object's tweens end where they are, without completing.
    void forget(GameObject& object) override;
    // Drops every tween without completing it (scene reload).
    void clear() override;

private:
    friend class TweenHandle;

    TweenHandle add(TweenKind kind, Transform* target, float duration);
    Tween* find(uint32_t slot, uint32_t id);
    void advance(Tween& tween, float delta);
    void finish(Tween& tween, bool callComplete);
    void restart(Tween& tween, bool playing);
    void release(Tween& tween);
    void flushReleased();
    template <class Visit>
    void eachLive(Visit&& visit);

    std::vector<std::unique_ptr<Tween>> slots_;  // stable: callbacks may add while we step
    std::vector<uint32_t> freeSlots_;
    std::vector<uint64_t> live_;  // a bit for each slot whose tween is alive
    std::vector<uint32_t> released_;  // killed while callbacks ran; freed when they are done
    uint32_t nextId_ = 1;
    int busy_ = 0;  // depth of steps and callbacks running
};

}  // namespace engine
