#pragma once
// A component that holds one tween configured in its fields, made when first played.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenAnimation : public Component {
public:
    enum class Kind { Move, LocalMove, LocalMoveY, Rotate, LocalRotate, LookAt, Scale, Pose, Path };

    // Plays the tween from its start values (making it first if need be).
    void restart();
    // Makes its tween anew from the fields, changed since it was made; playing if it was.
    void rebuild();
    // Holds it where it is.
    void pause();
    // Goes on from where it was paused (making and starting it the first time).
    void play();
    // Back to the start values, paused.
    void rewind();
    // Made, not paused and not finished.
    bool isPlaying() const { return handle_.isPlaying(); }

    void onEnable() override;

    Kind kind = Kind::Move;
    Vec3 endValue{0.0f};     // position, Euler degrees, point or scale; LocalMoveY reads y
    Vec3 endRotation{0.0f};  // Pose: the Euler degrees to turn to
    std::vector<Vec3> waypoints;
    PathType pathType = PathType::CatmullRom;
    bool orientToPath = false;
    float duration = 1.0f;  // seconds, or units per second when speedBased
    bool speedBased = false;
    Ease ease = Ease::OutQuad;
    float delay = 0.0f;  // seconds
    int loops = 1;       // negative: forever
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool autoPlay = true;
    bool autoKill = false;  // kept, it can be restarted after it finished
    std::function<void()> onComplete;

private:
    // Makes the tween from the fields unless it still exists.
    void make();
    TweenHandle create();

    TweenHandle handle_;
    bool autoPlayed_ = false;
};

}  // namespace engine
