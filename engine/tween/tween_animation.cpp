/*
 * Turns the fields of a component into one tween on its own transform and passes the playback
 * calls on to the tween's handle. The fields are read only in make, which builds a new tween when
 * the old one is gone, so edits to a tween that still exists wait for rebuild.
 */
#include "engine/tween/tween_animation.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {

void TweenAnimation::onEnable() {
    if (!autoPlay || autoPlayed_) return;
    autoPlayed_ = true;
    make();
}

void TweenAnimation::restart() {
    if (handle_.isActive()) {
        // Reuses the captured start values and old settings; the branch below starts from wherever
        // the transform is now.
        handle_.restart();
    } else {
        make();
    }
}

void TweenAnimation::rebuild() {
    if (!handle_.isActive()) return;
    // Read first, because rewind pauses the tween. A finished one counts as not playing, so its
    // replacement waits paused.
    bool playing = handle_.isPlaying();
    handle_.rewind();  // back to the pose it started from, so the new one starts there too
    handle_.kill();
    make();
    if (!playing) handle_.pause();
}

void TweenAnimation::pause() {
    handle_.pause();
}

void TweenAnimation::play() {
    if (handle_.isActive()) {
        // Does not replay a tween that finished and was kept; restart does.
        handle_.play();
    } else {
        make();
    }
}

void TweenAnimation::rewind() {
    handle_.rewind();
}

void TweenAnimation::make() {
    if (handle_.isActive()) return;
    // The new tween has not been stepped yet, so setDelay, setRelative and setSpeedBased land
    // before its start, after which they are ignored.
    handle_ = create()
                  .setEase(ease)
                  .setDelay(delay)
                  .setLoops(loops, loopType)
                  .setRelative(relative)
                  .setSpeedBased(speedBased)
                  .setAutoKill(autoKill)
                  .setOrientToPath(orientToPath)
                  // Read the field when it fires, so it can be set after the tween is made.
                  .onComplete([this] {
                      if (onComplete) onComplete();
                  });
}

TweenHandle TweenAnimation::create() {
    Tweens& tweens = scene().system<Tweens>();
    Transform& t = transform();
    switch (kind) {
        case Kind::Move:
            return tweens.move(t, endValue, duration);
        case Kind::LocalMove:
            return tweens.localMove(t, endValue, duration);
        case Kind::LocalMoveY:
            return tweens.localMoveY(t, endValue.y, duration);
        case Kind::Rotate:
            return tweens.rotate(t, endValue, duration);
        case Kind::LocalRotate:
            return tweens.localRotate(t, endValue, duration);
        case Kind::LookAt:
            return tweens.lookAt(t, endValue, duration);
        case Kind::Scale:
            return tweens.scale(t, endValue, duration);
        case Kind::Pose:
            return tweens.pose(t, endValue, endRotation, duration);
        case Kind::Path:
            return tweens.path(t, waypoints, duration, pathType);
    }
    return {};
}

}  // namespace engine
