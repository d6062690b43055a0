// The frame pass: for one camera, a read-only walk over the scene's enabled renderers that
// gathers the meshes it draws and builds the effects' triangles in world space.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"

namespace engine {
namespace {

Vec4 rgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Holds the output of one gathering and the camera's view that the builders below share. aim()
// fills the camera's fields, then gather() passes each renderer to renderer(), which picks a
// builder by kind. While camera is null, seen() lets through only lights and environments, so the
// builders that read the other view fields are not reached.
struct Gatherer {
    FrameData& out;
    Vec2 screen{1.0f};
    const Camera* camera = nullptr;  // none: only the light and environment are gathered
    Vec2 viewportOrigin{0.0f};       // pixels
    Vec2 viewportSize{1.0f};
    Mat4 viewProjection{1.0f};
    float nearClip = 0.0f;
    Vec3 eye{0.0f};
    Vec3 cameraRight{1.0f, 0.0f, 0.0f};
    Vec3 cameraUp{0.0f, 1.0f, 0.0f};
    Vec3 cameraForward{0.0f, 0.0f, 1.0f};
    bool lightFound = false;
    bool atmosphereFound = false;

    // Pushes two triangles as six vertices of their own, corners 0 1 2 and 0 2 3, with no index
    // list. The corners must go around the quad in order, since uv gives them the places (-1,-1),
    // (1,-1), (1,1) and (-1,1).
    void quad(std::vector<EffectVertex>& into, const Vec3 (&p)[4], const Vec4 (&c)[4],
              float shape) {
        static constexpr Vec2 uv[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k : order) into.push_back({p[k], uv[k], shape, c[k]});
    }

    // A camera-facing strip piece from a to b with its widths and colours at both ends;
    // `shape` 0 is solid, 5 soft across its width.
    void ribbon(Vec3 a, Vec3 b, float wa, float wb, Vec4 ca, Vec4 cb, float shape = 0.0f) {
        Vec3 along = b - a;
        // Square both to the piece and to the line from its middle to the eye, so the strip turns
        // its flat face to the camera. Its length is near 0 when a and b meet or when the eye
        // looks straight along the piece; there is then no side to normalize and the piece is
        // dropped.
        Vec3 side = glm::cross(along, eye - (a + b) * 0.5f);
        float length = glm::length(side);
        if (length < 1e-6f) return;
        side /= length;
        Vec3 p[4] = {a - side * wa * 0.5f, b - side * wb * 0.5f, b + side * wb * 0.5f,
                     a + side * wa * 0.5f};
        // The corners run a, b, b, a, and the colours must follow them. In uv terms x goes along
        // the piece and y across it.
        Vec4 c[4] = {ca, cb, cb, ca};
        quad(out.effects, p, c, shape);
    }

    // Measures the whole line first, then cuts each segment into pieces by dash. Width and colour
    // follow the distance from the start, so they blend over the line and not per segment. Fewer
    // than two points, or points all in one place, total 0 and draw nothing, which also keeps s /
    // total from dividing by 0.
    void line(const LineRenderer& l) {
        float total = 0.0f;
        for (size_t i = 1; i < l.positions.size(); ++i)
            total += glm::distance(l.positions[i - 1], l.positions[i]);
        if (total <= 0.0f) return;
        auto widthAt = [&](float s) { return glm::mix(l.startWidth, l.endWidth, s / total); };
        auto colorAt = [&](float s) {
            return glm::mix(rgba(l.startColor), rgba(l.endColor), s / total);
        };
        bool dashed = l.dashLength > 0.0f && l.gapLength > 0.0f;
        // A period is at least a 500th of the line, which holds a long line to about 500 dashes.
        // With dash 1 and gap 1 on a line of 2000, the period grows from 2 to 4 and the dash to 2,
        // the same share of it. An undashed line is one dash as long as the whole.
        float period = dashed ? std::max(l.dashLength + l.gapLength, total / 500.0f) : total;
        float dash = dashed ? period * l.dashLength / (l.dashLength + l.gapLength) : total;
        float travelled = 0.0f;
        for (size_t i = 1; i < l.positions.size(); ++i) {
            Vec3 a = l.positions[i - 1], b = l.positions[i];
            float length = glm::distance(a, b);
            // A repeated point adds no distance and would divide by 0 in the mixes below.
            if (length <= 0.0f) continue;
            // Dash k covers [k * period, k * period + dash] of the whole line, so the rhythm
            // runs on across corners.
            float s0 = travelled, s1 = travelled + length;
            // Starts with the period that s0 falls in and stops at the first one beginning at or
            // past s1. With period 3 and dash 2, a segment from 4 to 8 meets k = 1, drawn from 4
            // to 5, and k = 2, drawn from 6 to 8.
            for (long k = long(s0 / period); float(k) * period < s1; ++k) {
                float from = std::max(s0, float(k) * period),
                      to = std::min(s1, float(k) * period + dash);
                // Nothing of this dash is left when the segment starts in the gap after it.
                if (to <= from) continue;
                ribbon(glm::mix(a, b, (from - s0) / length), glm::mix(a, b, (to - s0) / length),
                       widthAt(from), widthAt(to), colorAt(from), colorAt(to));
            }
            travelled = s1;
        }
    }

    // Each point starts a strip piece that ends at the next point; the newest ends at the
    // transform's place now, so the streak stays joined to its moving head between two points.
    void trail(const TrailRenderer& t, float now) {
        const auto& points = t.points();
        if (points.empty()) return;
        auto style = [&](float born, float& width, Vec4& color) {
            // Age as a share of the trail's time: a point born 0.25 s ago in a trail of 0.5 s is
            // halfway from start to end. A time of 0 or less can't be divided by and counts as
            // fully aged.
            float age = t.time > 0.0f ? std::clamp((now - born) / t.time, 0.0f, 1.0f) : 1.0f;
            width = glm::mix(t.startWidth, t.endWidth, age);
            color = glm::mix(rgba(t.startColor), rgba(t.endColor), age);
        };
        Vec3 head = t.transform().position();
        for (size_t i = 0; i < points.size(); ++i) {
            Vec3 a = points[i].position;
            Vec3 b = i + 1 < points.size() ? points[i + 1].position : head;
            float wa, wb;
            Vec4 ca, cb;
            style(points[i].born, wa, ca);
            // The head counts as born now, so with a time above 0 it has age 0 and takes the start
            // width and colour.
            style(i + 1 < points.size() ? points[i + 1].born : now, wb, cb);
            ribbon(a, b, wa, wb, ca, cb, 5.0f);  // a streak of light, soft at its sides
        }
    }

    void particles(const ParticleSystem& ps) {
        // Adding one keeps a look of 0 apart from shape 0, the solid ribbon.
        float shape = 1.0f + float(ps.look);
        const ParticleSystem::Runs p = ps.runs();
        for (size_t i = 0, n = ps.particleCount(); i < n; ++i) {
            // emit() gives no lifetime under 0.01, so this does not divide by 0.
            float age = std::clamp(p.age[i] / p.lifetime[i], 0.0f, 1.0f);
            // Half the quad's edge: size 2 with endSizeFactor 0.5, halfway through its life, gives
            // 2 * 0.75 * 0.5 = 0.75.
            float half = p.size[i] * glm::mix(1.0f, ps.endSizeFactor, age) * 0.5f;
            Vec4 color = glm::mix(rgba(ps.startColor), rgba(ps.endColor), age);
            // A spinning particle shows its turn as a width that comes and goes.
            float turn = p.phase[i] + p.age[i] * ps.spin;
            // turn counts whole turns, and a quarter turn would bring the cosine to 0; the floor
            // of 0.15 leaves a sliver instead of nothing. With spin 0 the phase is ignored and the
            // quad keeps its full width.
            float width =
                ps.spin != 0.0f ? std::max(0.15f, std::abs(std::cos(turn * 6.2831853f))) : 1.0f;
            Vec3 r = cameraRight * half * width, u = cameraUp * half;
            Vec3 at{p.positionX[i], p.positionY[i], p.positionZ[i]};
            Vec3 q[4] = {at - r - u, at + r - u, at + r + u, at - r + u};
            Vec4 c[4] = {color, color, color, color};
            quad(out.effects, q, c, shape);
        }
    }

    // Screen point of a world point; false when it lies behind the near plane or far off the
    // viewport (by more than `margin` pixels).
    bool project(Vec3 world, float margin, Vec2& pixel, float& depth) const {
        // Distance along the view direction, not the straight distance to the eye. gather() sorts
        // labels and bars by it.
        depth = glm::dot(world - eye, cameraForward);
        if (depth <= nearClip) return false;
        Vec4 clip = viewProjection * Vec4(world, 1.0f);
        // A w near 0 would blow up the division below and a negative one would mirror the point.
        if (clip.w <= 1e-6f) return false;
        // Takes -1..1 to 0..1 and then to pixels: an x of 0.5 in a viewport 800 wide lands at 0.75
        // * 800 = 600. The margin is tested against this place inside the viewport; only pixel has
        // the viewport's origin added.
        Vec2 inside = (Vec2(clip) / clip.w * 0.5f + 0.5f) * viewportSize;
        pixel = viewportOrigin + inside;
        return inside.x > -margin && inside.y > -margin && inside.x < viewportSize.x + margin &&
               inside.y < viewportSize.y + margin;
    }

    // The entry keeps a pointer to the label, so the frame data must not be used after the
    // renderer is gone. bar() does the same.
    void label(const WorldLabel& l) {
        if (l.text.empty()) return;
        // Goes by the height of the whole screen, not of the camera's viewport, and is 1 at
        // kReferenceHeight.
        float scale = screen.y / kReferenceHeight;
        // Wide enough for a long number whose centre is just off the screen.
        ScreenLabel s{&l, Vec2(0.0f), 0.0f, scale};
        if (project(l.transform().position(), l.size * scale * 4.0f, s.position, s.depth))
            out.labels.push_back(s);
    }

    void bar(const WorldBar& b) {
        float scale = screen.y / kReferenceHeight;
        ScreenBar s{&b, Vec2(0.0f), 0.0f, scale};
        // The margin is the longer side in pixels: a bar of 100 by 10 at scale 2 is kept until its
        // centre is 200 pixels outside.
        if (project(b.transform().position(), std::max(b.size.x, b.size.y) * scale, s.position,
                    s.depth))
            out.bars.push_back(s);
    }

    // Lays a flat square under the object, taking only its place from the matrix, not its turn or
    // scale. The ground is taken to be at y = 0, and an object below it counts as standing on it.
    void shadow(const BlobShadow& s, const Mat4& world) {
        Vec3 at = Vec3(world[3]);
        float height = std::max(at.y, 0.0f);
        // At height 3 the fade is 0.5 and the radius below grows by a factor of 1.24; from height
        // 6 up nothing is drawn.
        float fade = std::clamp(1.0f - height / 6.0f, 0.0f, 1.0f);  // higher up, fainter
        if (fade <= 0.0f || s.opacity <= 0.0f) return;
        float r = s.radius * (1.0f + height * 0.08f);
        // Slightly above 0, so the square does not share its depth with a floor lying at y = 0.
        Vec3 c{at.x, 0.02f, at.z};
        Vec3 q[4] = {c + Vec3(-r, 0, -r), c + Vec3(-r, 0, r), c + Vec3(r, 0, r),
                     c + Vec3(r, 0, -r)};
        Vec4 color{0.0f, 0.0f, 0.0f, s.opacity * fade};
        Vec4 cs[4] = {color, color, color, color};
        quad(out.shadows, q, cs, 1.0f);
    }

    // The light and environment light every camera; the rest only the cameras of its layer.
    bool seen(const Renderer& r) const {
        Renderer::Kind kind = r.kind();
        if (kind == Renderer::Kind::Light || kind == Renderer::Kind::Environment) return true;
        return camera && camera->drawsLayer(r.gameObject().layer());
    }

    // The casts rest on kind() naming the real class, so a new kind needs both its own case and a
    // matching cast.
    void renderer(Renderer& r, float now) {
        if (!seen(r)) return;
        switch (r.kind()) {
            case Renderer::Kind::Mesh: {
                auto& m = static_cast<MeshRenderer&>(r);
                // The order matters: m.mesh is read only after meshNow() has given a true result.
                if (!m.meshNow() || m.mesh->indices.empty()) break;
                out.opaque.push_back({m.mesh.get(), m.mesh, r.transform().localToWorld(),
                                      rgba(m.color()), m.material && m.material->unlit});
                break;
            }
            case Renderer::Kind::Shadow:
                shadow(static_cast<const BlobShadow&>(r), r.transform().localToWorld());
                break;
            case Renderer::Kind::Line:
                line(static_cast<const LineRenderer&>(r));
                break;
            case Renderer::Kind::Trail:
                trail(static_cast<const TrailRenderer&>(r), now);
                break;
            case Renderer::Kind::Particles:
                particles(static_cast<const ParticleSystem&>(r));
                break;
            case Renderer::Kind::Light:
                // The first light in the list's order wins and later ones are ignored. With none,
                // the direction and colour set by FrameData::clear() stay.
                if (!lightFound) {
                    auto& l = static_cast<const Light&>(r);
                    lightFound = true;
                    out.lightDirection = glm::normalize(r.transform().forward());
                    out.lightColor = {l.color.r * l.intensity, l.color.g * l.intensity,
                                      l.color.b * l.intensity, 1.0f};
                }
                break;
            case Renderer::Kind::Label:
                label(static_cast<const WorldLabel&>(r));
                break;
            case Renderer::Kind::Bar:
                bar(static_cast<const WorldBar&>(r));
                break;
            case Renderer::Kind::Environment:
                // Here too the first one wins, and with none the default atmosphere stays.
                if (!atmosphereFound) {
                    atmosphereFound = true;
                    out.atmosphere = static_cast<const Environment&>(r).atmosphere;
                }
                break;
        }
    }
};

// Takes the camera's view and its viewport on the screen.
void aim(Gatherer& g, const Camera& camera) {
    const Transform& t = camera.transform();
    FrameData& out = g.out;
    PixelRect rect = camera.pixelRect(glm::ivec2(glm::round(g.screen)));
    // At least one pixel each way, so an empty viewport does not make the aspect ratio divide by
    // 0.
    Vec2 size = glm::max(Vec2(rect.size), Vec2(1.0f));
    out.hasCamera = true;
    out.viewport = rect;
    out.overInterface = camera.overInterface;
    out.view = camera.viewMatrix();
    out.projection = camera.projectionMatrix(size.x / size.y);
    out.cameraPosition = t.position();
    g.camera = &camera;
    g.viewportOrigin = Vec2(rect.origin);
    g.viewportSize = size;
    // The projection stands on the left, so a world point goes through the view first, as
    // project() needs.
    g.viewProjection = out.projection * out.view;
    g.nearClip = camera.nearClip;
    g.eye = out.cameraPosition;
    g.cameraRight = t.right();
    g.cameraUp = t.up();
    g.cameraForward = t.forward();
}

// Feeds the renderers in the list's order, then sorts what came out. With a camera, aim() must
// have run before, since the builders read its view. A scene without a RenderList leaves the
// output as it was set up.
void gather(Scene& scene, Gatherer& g) {
    const RenderList* list = scene.findSystem<RenderList>();
    if (!list) return;
    float now = scene.time().time();
    for (Renderer* r : list->renderers()) g.renderer(*r, now);
    // Farthest first, so that near ones cover far ones when drawn in this order.
    auto farFirst = [](const auto& a, const auto& b) { return a.depth > b.depth; };
    std::sort(g.out.labels.begin(), g.out.labels.end(), farFirst);
    std::sort(g.out.bars.begin(), g.out.bars.end(), farFirst);
}

}  // namespace

// The vertex lists keep their room, so a FrameData used again frame after frame soon stops
// allocating. The view, projection and cameraPosition are not reset: they belong to this frame
// only while hasCamera is true.
void FrameData::clear() {
    hasCamera = false;
    viewport = {};
    overInterface = false;
    opaque.clear();
    shadows.clear();
    effects.clear();
    labels.clear();
    bars.clear();
    atmosphere = Atmosphere{};
    lightDirection = glm::normalize(Vec3(0.3f, -0.8f, 0.5f));
    lightColor = {1.0f, 1.0f, 1.0f, 1.0f};
}

// The order is fixed: clear() first, as the builders only append, then aim(), then gather(), which
// reads what aim() set.
void collectCamera(Scene& scene, const Camera& camera, Vec2 screen, FrameData& out) {
    out.clear();
    Gatherer g{out};
    g.screen = glm::max(screen, Vec2(1.0f));
    aim(g, camera);
    gather(scene, g);
}

// Without a main camera the Gatherer's camera stays null and hasCamera stays false, so just the
// light and the environment are taken.
void collectFrame(Scene& scene, Vec2 screen, FrameData& out) {
    if (const Camera* camera = Camera::main(scene)) {
        collectCamera(scene, *camera, screen, out);
        return;
    }
    out.clear();
    Gatherer g{out};
    g.screen = glm::max(screen, Vec2(1.0f));
    gather(scene, g);
}

// Makes at most one mesh a call and returns it, so a caller can spread the making over many calls;
// null means nothing was left to make. Renderers that already hold a mesh or have no source are
// passed over.
MeshRef makeNextMeshAhead(Scene& scene) {
    const RenderList* list = scene.findSystem<RenderList>();
    if (!list) return nullptr;
    for (Renderer* r : list->renderers()) {
        if (r->kind() != Renderer::Kind::Mesh) continue;
        auto& m = static_cast<MeshRenderer&>(*r);
        if (m.mesh || !m.source) continue;
        // Asked before meshNow(), which can make the mesh and so change the answer. This order
        // tells a mesh made here from one merely taken.
        bool made = m.source->made();
        // One shared with a renderer met before is only taken: each mesh is made once.
        if (!m.meshNow() || made) continue;
        return m.mesh;
    }
    return nullptr;
}

}  // namespace engine
