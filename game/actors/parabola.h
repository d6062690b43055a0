#pragma once
// The predicted flight of a throw drawn as a dashed line that crawls along it: a point moving
// with a launch velocity (this object's forward direction times startVelocity) and, when
// asked, gravity. It finds where that path first meets the hit layers and puts the bullseye
// there; the dashes stop short of it. On a keyboard the space key also flies a small preview
// capsule along the path. The 40 dashes are made once and only re-pointed every step.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/schedule/behaviour.h"

namespace game {

class parabola : public engine::Behaviour {
public:
    void start() override;
    void fixedUpdate() override;
    void onDisable() override;

    void CreateArc();
    void DrawArc();
    // Path time of the first hit of the hit layers (the largest float when none), with the hit.
    float GetHitTime(std::optional<engine::RaycastHit>& hit);
    engine::Vec3 GetTimePosition(float t) const;
    void SetPostion(int index, engine::Vec3 start, engine::Vec3 end);
    void HideLine(int first);
    void InitBullet();
    void BulletMove();
    void ControlMove();

    engine::Transform* player = nullptr;  // the path's origin; its child "Arc" holds the dashes
    engine::Transform* target = nullptr;
    engine::GameObject* Bullseye = nullptr;
    uint32_t HitLayer = 0;
    engine::MaterialRef LineMaterial;
    float segmentBreak = 0.0f;   // seconds of path time between two dashes, 0 to 1
    float startVelocity = 0.0f;  // metres per second
    float segmentwidth = 0.1f;   // metres
    float arcDuration = 3.0f;    // seconds of path time the dashes cover
    float arcTimeOffset = 0.0f;  // game time of the crawl's last restart
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float currentTime = 0.0f;
    float currentTimeOffset = 0.0f;
    float hitTime = 0.0f;
    float launchAngle = 0.0f;  // degrees
    bool IsMove = false;
    bool IsUseGravity = false;
    int segmentCount = 40;
    std::vector<engine::LineRenderer*> LineRendererList;
    std::optional<engine::RaycastHit> hitInfo;
    engine::ObjectHandle bullet;  // the preview shot, while it is in the scene
    engine::Vec3 arcSpeed{0.0f};
    engine::Vec3 currentAngle{0.0f};

private:
    // The launch as it stands now, taken once for the many points of one drawing.
    struct launch {
        engine::Vec3 origin{0.0f};
        engine::Vec3 velocity{0.0f};
        engine::Vec3 gravity{0.0f};
        engine::Vec3 at(float t) const { return origin + t * velocity + (0.5f * t * t) * gravity; }
    };
    launch launchNow() const;
    float hitTimeFrom(const launch& from, std::optional<engine::RaycastHit>& hit);
    // What a path cast's answer depends on besides the colliders, compared bit for bit.
    struct castKey {
        launch from;
        float step = 0.0f;
        int segments = 0;
        uint32_t layers = 0;
    };
    static_assert(sizeof(castKey) == sizeof(launch) + 3 * sizeof(float),
                  "castKey is compared with memcmp: it must have no padding");
    float pathHitTime(const launch& from, float s, std::optional<engine::RaycastHit>& hit);
    void showBullseye(const std::optional<engine::RaycastHit>& hit);
    float step() const { return arcDuration / float(segmentCount); }
    engine::Vec3 gravity() const;
    void previewKey();
    size_t shownDashes_ = 0;  // the dashes from here on are all disabled
    long pressFrame_ = -1;  // the frame whose space press was taken (fixed steps share frames)
    std::vector<engine::Vec3> path_;  // the path's points, one more than its segments
    std::vector<float> pathTimes_;     // path time at each point
    castKey lastCast_{};
    uint64_t castAt_ = 0;           // the colliders' version the answer holds for; 0: none yet
    engine::Bounds castRegion_;     // the part of the path the answer depends on
    std::optional<engine::RaycastHit> lastHit_;
    float lastHitTime_ = 0.0f;
};

}  // namespace game
