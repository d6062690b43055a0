#include "game/actors/parabola.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace game {
namespace {

constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kCrawlRate = 0.2f;  // path seconds the dashes move per game second

// The box around the finite points (a point box at the origin if none is).
engine::Bounds around(std::span<const engine::Vec3> points) {
    engine::Vec3 low(engine::kInfinity), high(-engine::kInfinity);
    for (engine::Vec3 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    if (low.x > high.x) return {};
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

engine::MeshRef capsuleMesh() {
    static engine::MeshRef mesh = engine::share(engine::makeCapsule(0.5f, 2.0f));
    return mesh;
}

}  // namespace

void parabola::start() {
    if (!target) {
        if (engine::GameObject* named = scene().find("Target")) {
            target = &named->transform();
            Bullseye = named;
        }
    }
    if (Bullseye) Bullseye->setActive(false);
    CreateArc();
    currentAngle = engine::Vec3(0.0f);
}

void parabola::onDisable() {
    if (Bullseye) Bullseye->setActive(false);
}

void parabola::CreateArc() {
    engine::Transform* arc = player ? player->find("Arc") : nullptr;
    for (int i = 0; i < segmentCount; ++i) {
        engine::GameObject& dash = scene().create(engine::cat("Arc_", i));
        dash.transform().setParent(arc, true);
        auto& line = dash.addComponent<engine::LineRenderer>();
        LineRendererList.push_back(&line);
        line.startWidth = line.endWidth = segmentwidth;
        if (LineMaterial) line.startColor = line.endColor = LineMaterial->color;
        line.positions.reserve(2);
        line.setEnabled(false);
    }
}

engine::Vec3 parabola::gravity() const {
    return scene().system<engine::Physics>().gravity;
}

parabola::launch parabola::launchNow() const {
    engine::Vec3 g = IsUseGravity ? gravity() : engine::Vec3(0.0f);
    engine::Vec3 origin = player ? player->position() : transform().position();
    return {origin, arcSpeed, g};
}

engine::Vec3 parabola::GetTimePosition(float t) const { return launchNow().at(t); }

float parabola::GetHitTime(std::optional<engine::RaycastHit>& hit) {
    return hitTimeFrom(launchNow(), hit);
}

float parabola::hitTimeFrom(const launch& from, std::optional<engine::RaycastHit>& hit) {
    hit.reset();
    float s = step();
    engine::Physics& physics = scene().system<engine::Physics>();
    // The same path meets the same thing while nothing changed along it up to where it met:
    // a leader standing still draws the same arc step after step, whatever runs elsewhere.
    const castKey key{from, s, segmentCount, HitLayer};
    if (castAt_ != 0 && std::memcmp(&key, &lastCast_, sizeof key) == 0 &&
        !physics.changedWithin(castAt_, castRegion_)) {
        castAt_ = physics.castVersion();
        hit = lastHit_;
        showBullseye(hit);
        return lastHitTime_;
    }
    lastCast_ = key;
    lastHitTime_ = pathHitTime(from, s, hit);
    castAt_ = physics.castVersion();
    lastHit_ = hit;
    showBullseye(hit);
    return lastHitTime_;
}

// Where the arc meets nothing, or is not drawn, a marker left standing would point at a
// landing that will not happen.
void parabola::showBullseye(const std::optional<engine::RaycastHit>& hit) {
    if (!Bullseye) return;
    if (!hit) {
        if (Bullseye->activeSelf()) Bullseye->setActive(false);
        return;
    }
    Bullseye->transform().setPosition(hit->point + engine::Vec3(0.0f, 0.1f, 0.0f));
    Bullseye->setActive(true);
}

float parabola::pathHitTime(const launch& from, float s, std::optional<engine::RaycastHit>& hit) {
    path_.resize(size_t(std::max(segmentCount, 0)) + 1);
    pathTimes_.resize(path_.size());
    float t = 0.0f;
    for (size_t k = 0; k < path_.size(); ++k) {
        path_[k] = from.at(t);
        pathTimes_[k] = t;
        t = s + t;
    }
    auto met = scene().system<engine::Physics>().linecastPath(path_, HitLayer);
    castRegion_ = around(std::span(path_).first(met ? size_t(met->segment) + 2 : path_.size()));
    if (!met) return kLargest;
    hit = met->hit;
    size_t k = size_t(met->segment);
    float length = glm::distance(path_[k], path_[k + 1]);
    return pathTimes_[k] + s * (length > 0.0f ? hit->distance / length : 0.0f);
}

// The dashes crawl every step: each is moved in place, and only the ones that come or go
// are enabled or disabled.
void parabola::SetPostion(int index, engine::Vec3 start, engine::Vec3 end) {
    engine::LineRenderer& line = *LineRendererList[size_t(index)];
    if (!line.enabled()) line.setEnabled(true);
    shownDashes_ = std::max(shownDashes_, size_t(index) + 1);
    std::vector<engine::Vec3>& at = line.positions;
    if (at.size() != 2) {
        line.setPositions(start, end);
        return;
    }
    at[0] = start;
    at[1] = end;
}

void parabola::HideLine(int first) {
    const size_t from = size_t(std::max(first, 0));
    for (size_t i = from; i < shownDashes_ && i < LineRendererList.size(); ++i)
        LineRendererList[i]->setEnabled(false);
    shownDashes_ = std::min(shownDashes_, from);
}

void parabola::DrawArc() {
    float s = step();
    float now = scene().time().time();
    arcSpeed = transform().forward() * startVelocity;
    currentTimeOffset = (now - arcTimeOffset) * kCrawlRate;
    if (currentTimeOffset > s + segmentBreak) {
        currentTimeOffset = 0.0f;
        arcTimeOffset = now;
    }
    const launch from = launchNow();
    hitTime = hitTimeFrom(from, hitInfo);
    // A dash shows only if the next one starts before the hit: the one that reaches past it
    // stays hidden, and is not shown and hidden again every step.
    float t = currentTimeOffset;
    int i = 0;
    while (i < segmentCount && i < int(LineRendererList.size())) {
        float next = t + s + segmentBreak;
        if (next > hitTime) break;
        SetPostion(i, from.at(t), from.at(t + s));
        t = next;
        ++i;
    }
    HideLine(i);
}

void parabola::fixedUpdate() {
    previewKey();
    ControlMove();
    DrawArc();
}

// A press lands in one frame, which may hold several fixed steps: only the first takes it.
void parabola::previewKey() {
    long frame = scene().time().frameCount();
    if (!scene().input().keyDown(engine::Key::Space) || frame == pressFrame_) return;
    pressFrame_ = frame;
    if (engine::GameObject* old = bullet.get()) scene().destroy(*old);
    currentTime = scene().time().time();
    engine::GameObject& shot = scene().create("previewCapsule");
    shot.addComponent<engine::MeshRenderer>(capsuleMesh(), LineMaterial);
    bullet = &shot;
    InitBullet();
    float x = player ? player->eulerAngles().x : 0.0f;
    launchAngle = x <= 180.0f ? x : 360.0f - x;
    IsMove = !IsMove;
}

void parabola::InitBullet() {
    engine::GameObject* shot = bullet.get();
    if (!shot || !player) return;
    shot->transform().setLocalScale(engine::Vec3(0.3f));
    shot->transform().setPosition(player->position());
    shot->transform().setRotation(player->rotation());
}

void parabola::BulletMove() {
    engine::GameObject* shot = bullet.get();
    if (!shot) return;
    engine::Transform& moved = shot->transform();
    float elapsed = scene().time().time() - currentTime;
    velocityX = glm::length(arcSpeed);
    velocityY = startVelocity * std::sin(launchAngle * 0.017453292f) + elapsed * gravity().y;
    engine::Vec3 f = transform().forward();
    engine::Vec3 move{f.x * velocityX, velocityY, f.z * velocityX};
    moved.translate(move * engine::Time::fixedDeltaTime);
    float across = glm::length(engine::Vec3(f.x * velocityX, 0.0f, f.z * velocityX));
    engine::Vec3 e = moved.eulerAngles();
    moved.setEulerAngles({std::atan(across / velocityY) * 57.29578f, e.y, e.z});
    engine::Vec3 at = moved.position();
    if (Bullseye && glm::distance(at, Bullseye->transform().position()) < 0.1f) IsMove = !IsMove;
}

void parabola::ControlMove() {
    if (IsMove) BulletMove();
}

}  // namespace game
