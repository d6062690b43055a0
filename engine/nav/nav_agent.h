#pragma once
// Navigation agents on flat ground: an agent runs in a straight line to its destination,
// speeding up with its acceleration, turning to face where it goes. The Navigation system
// steps the enabled agents in the navigation phase, on scaled game time.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class NavAgent : public Component {
public:
    // Sends the agent to `target` (its height is ignored: the ground is flat). False, and
    // nothing changes, while the agent is not active and enabled.
    bool setDestination(Vec3 target);
    // Drops the path; the agent stands where it is.
    void resetPath();
    // Holds the agent where it is, keeping its path; resume goes on along it.
    void stop();
    void resume();
    bool isStopped() const { return stopped_; }

    // The agent has somewhere to go (also once it stands there).
    bool hasPath() const { return hasPath_; }
    // Last destination given, on the agent's ground height.
    Vec3 destination() const { return destination_; }
    // Ground distance left to the destination; 0 without a path.
    float remainingDistance() const;
    // Has a path and stands at its end (within stoppingDistance).
    bool atDestination() const;
    // World velocity of the last step, metres per second.
    Vec3 velocity() const { return velocity_; }

    // Joins the scene's navigation step.
    void onEnable() override;
    // A switched-off or pooled agent forgets its path and leaves the step.
    void onDisable() override;

    // One frame of movement.
    void step(float deltaTime);

    float speed = 3.5f;             // metres per second at full pace
    float acceleration = 8.0f;      // metres per second, per second
    float stoppingDistance = 0.0f;  // metres short of the destination where the agent stops

private:
    Vec3 destination_{0.0f};
    Vec3 velocity_{0.0f};
    float pace_ = 0.0f;  // current speed, metres per second
    // The last heading and the rotation it gave: an agent running straight turns to the same
    // rotation step after step, which is dear to work out afresh.
    Vec3 facing_{0.0f};
    Quat facingRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasPath_ = false;
    bool stopped_ = false;
};

}  // namespace engine
