// The perspective camera and its conversions between screen pixels and the world.
#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"

namespace engine {
namespace {

// Enabled cameras of every scene, so finding the main one walks no hierarchy.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void forget(Camera* camera) {
    std::erase(enabledCameras(), camera);
}

}  // namespace

Camera* Camera::main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* c : enabledCameras()) {
        if (&c->scene() != &scene || !c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::onEnable() {
    forget(this);
    enabledCameras().push_back(this);
}

void Camera::onDisable() {
    forget(this);
}
Camera::~Camera() {
    forget(this);
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Mat4 pose = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-4f), nearClip,
                                 farClip);
}

Mat4 Camera::viewProjection() const {
    const Screen& s = scene().screen();
    return projectionMatrix(float(s.width) / float(std::max(s.height, 1))) * viewMatrix();
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    const Screen& s = scene().screen();
    Vec2 ndc =
        pixel / Vec2(float(std::max(s.width, 1)), float(std::max(s.height, 1))) * 2.0f - 1.0f;
    Mat4 inverse = glm::inverse(viewProjection());
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    Vec3 from = Vec3(nearPoint) / nearPoint.w;
    Vec3 to = Vec3(farPoint) / farPoint.w;
    return {from, glm::normalize(to - from)};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Screen& s = scene().screen();
    Vec4 clip = viewProjection() * Vec4(world, 1.0f);
    float depth = glm::dot(world - transform().position(), transform().forward());
    // A point on the camera's own plane has no pixel; keep it finite, far off-screen.
    float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    Vec2 ndc = Vec2(clip) / w;
    Vec2 pixel = (ndc * 0.5f + 0.5f) * Vec2(float(s.width), float(s.height));
    return {pixel.x, pixel.y, depth};
}

}  // namespace engine
