// The perspective camera, its viewport, and its conversions between screen pixels and the
// world.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"

namespace engine {
namespace {

// Enabled cameras of every scene, so finding the main one walks no hierarchy.
std::vector<Camera*>& enabledCameras() {
    // Built on first call, so it exists before any camera registers, whatever the order of static
    // initialisation.
    static std::vector<Camera*> cameras;
    return cameras;
}

void forget(Camera* camera) {
    std::erase(enabledCameras(), camera);
}

}  // namespace

// The first active camera tagged MainCamera wins; failing that, the one enabled earliest, and null
// when the scene has none.
Camera* Camera::main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* c : enabledCameras()) {
        if (&c->scene() != &scene || !c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// Cameras over the interface come last, and within each group lower depth draws first. Depths 5, 1
// and an over-interface 0 come out as 1, 5, 0.
void Camera::inDrawOrder(const Scene& scene, std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : enabledCameras())
        if (&c->scene() == &scene && c->isActiveAndEnabled()) out.push_back(c);
    auto after = [](const Camera* a, const Camera* b) {
        if (a->overInterface != b->overInterface) return a->overInterface;
        // Strictly greater, so cameras of equal depth never swap and keep the order in which they
        // were enabled.
        return a->depth > b->depth;
    };
    // An insertion sort: stable, and it never takes a buffer in the frame.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && after(out[j - 1], out[j]); --j) std::swap(out[j - 1], out[j]);
}

void Camera::onEnable() {
    // Removing it first keeps a camera from being listed twice.
    forget(this);
    enabledCameras().push_back(this);
}

void Camera::onDisable() {
    forget(this);
}
// The list holds bare pointers, so a camera must leave it before its memory goes, even if
// onDisable did not run.
Camera::~Camera() {
    forget(this);
}

bool Camera::drawsLayer(int layer) const {
    // Shifting by a negative or too large count is undefined, so a layer outside 0 to 31 has no
    // bit and is drawn only with the full mask.
    if (layer < 0 || layer > 31) return cullingMask == kEveryLayer;
    return (cullingMask >> layer) & 1u;
}

PixelRect Camera::pixelRect(glm::ivec2 screen) const {
    // A fraction to a pixel edge, within the screen; NaN lands on 0.
    auto edge = [](float fraction, int pixels) {
        if (!(fraction > 0.0f)) return 0;
        if (!(fraction < 1.0f)) return pixels;
        return int(std::lround(fraction * float(pixels)));
    };
    glm::ivec2 from{edge(viewport.origin.x, screen.x), edge(viewport.origin.y, screen.y)};
    glm::ivec2 to{edge(viewport.origin.x + viewport.size.x, screen.x),
                  edge(viewport.origin.y + viewport.size.y, screen.y)};
    // Both edges are rounded, not the size, so neighbours meet exactly: split at 0.5, a width of
    // 541 gives 0 to 271 and 271 to 541. A negative size becomes zero.
    return {from, glm::max(to - from, glm::ivec2(0))};
}

PixelRect Camera::screenRect() const {
    const Screen& s = scene().screen();
    return pixelRect({s.width, s.height});
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Scale is left out, so a scaled parent does not distort the view.
    Mat4 pose = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-4f), nearClip,
                                 farClip);
}

Mat4 Camera::viewProjection() const {
    // The aspect is that of the camera's own rectangle, not the screen; an empty rectangle counts
    // as one pixel to avoid dividing by zero.
    Vec2 size = glm::max(Vec2(screenRect().size), Vec2(1.0f));
    return projectionMatrix(size.x / size.y) * viewMatrix();
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    PixelRect rect = screenRect();
    Vec2 size = glm::max(Vec2(rect.size), Vec2(1.0f));
    // Pixels map to -1..1 across the rectangle: in 540 by 960 at the origin, pixel (270, 480)
    // gives (0, 0).
    Vec2 ndc = (pixel - Vec2(rect.origin)) / size * 2.0f - 1.0f;
    Mat4 inverse = glm::inverse(viewProjection());
    // Depth -1 is the near plane and 1 the far plane, matching the NO projection, so the ray
    // starts on the near plane rather than at the camera.
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    Vec3 from = Vec3(nearPoint) / nearPoint.w;
    Vec3 to = Vec3(farPoint) / farPoint.w;
    return {from, glm::normalize(to - from)};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    PixelRect rect = screenRect();
    Vec4 clip = viewProjection() * Vec4(world, 1.0f);
    float depth = glm::dot(world - transform().position(), transform().forward());
    // A point on the camera's own plane has no pixel; keep it finite, far off-screen.
    float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    Vec2 ndc = Vec2(clip) / w;
    Vec2 pixel = Vec2(rect.origin) + (ndc * 0.5f + 0.5f) * Vec2(rect.size);
    // The third value is the distance along the camera's forward axis in world units. When it is
    // negative the point lies behind the camera and its pixel is mirrored, so check it before
    // using x and y.
    return {pixel.x, pixel.y, depth};
}

}  // namespace engine
