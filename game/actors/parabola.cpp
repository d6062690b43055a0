#include "game/actors/parabola.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace game {
namespace {

constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kCrawlRate = 0.2f;  // path seconds the dashes move per game second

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

engine::Vec3 parabola::GetTimePosition(float t) const {
    engine::Vec3 g = IsUseGravity ? gravity() : engine::Vec3(0.0f);
    engine::Vec3 origin = player ? player->position() : transform().position();
    return origin + t * arcSpeed + (0.5f * t * t) * g;
}

float parabola::GetHitTime(std::optional<engine::RaycastHit>& hit) {
    hit.reset();
    float s = step();
    engine::Vec3 p0 = GetTimePosition(0.0f);
    float t0 = 0.0f;
    engine::Physics& physics = scene().system<engine::Physics>();
    for (int k = 0; k < segmentCount; ++k) {
        float t1 = s + t0;
        engine::Vec3 p1 = GetTimePosition(t1);
        hit = physics.linecast(p0, p1, HitLayer);
        if (hit) {
            if (Bullseye) {
                Bullseye->transform().setPosition(hit->point + engine::Vec3(0.0f, 0.1f, 0.0f));
                Bullseye->setActive(true);
            }
            float length = glm::distance(p0, p1);
            return t0 + s * (length > 0.0f ? hit->distance / length : 0.0f);
        }
        p0 = p1;
        t0 = t1;
    }
    return kLargest;
}

void parabola::SetPostion(int index, engine::Vec3 start, engine::Vec3 end) {
    engine::LineRenderer& line = *LineRendererList[size_t(index)];
    line.setEnabled(true);
    line.setPositions(start, end);
}

void parabola::HideLine(int first) {
    for (size_t i = size_t(std::max(first, 0)); i < LineRendererList.size(); ++i)
        LineRendererList[i]->setEnabled(false);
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
    hitTime = GetHitTime(hitInfo);
    float t = currentTimeOffset;
    int i = 0;
    while (i < segmentCount && i < int(LineRendererList.size())) {
        SetPostion(i, GetTimePosition(t), GetTimePosition(t + s));
        t = t + s + segmentBreak;
        if (t > hitTime) break;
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
