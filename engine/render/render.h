#pragma once
// What the scene looks like, as data on its objects, and the pass that gathers it for a frame.
//
//   Mesh, mesh kit    flat-shaded low-poly triangles with a colour per vertex; primitives and
//                     appendMesh to compose them into one model
//   Material          the colour a mesh is drawn with; PropertyBlock "_Color" overrides it
//   MeshSource        a mesh made when first drawn, then shared
//   MeshRenderer      draws a mesh at its object
//   BlobShadow        a soft dark disc on the ground below its object
//   Light             the one directional light (its forward axis); Environment: ambient,
//                     sky and distance fog
//   Camera            perspective camera drawing into a part of the screen, under or over
//                     the interface, the layers of its mask; screen points are pixels with
//                     (0, 0) bottom-left
//   LineRenderer      a ribbon through points, solid or in dashes
//   TrailRenderer     a ribbon that follows its object and fades
//   ParticleSystem    CPU particles with play, stop, bursts and a continuous rate; soft
//                     spots, coins, stars or paper chips
//   WorldLabel        text at an object, drawn flat over the scene at a size in screen pixels
//   WorldBar          a value bar at an object, drawn the same way
//
// Effects simulate in `update`, so the game sees the same isPlaying in every build. Nothing
// here calls a graphics API: collectCamera gathers, camera by camera, a FrameData that a
// backend draws.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/system.h"

namespace engine {

class Scene;

// ---------------------------------------------------------------------------------------------
// Meshes

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec4 color{1.0f};
};

// Triangles, three indices each, wound clockwise seen from the side the normal points to
// (the left-handed world's front face). Every face has vertices of its own: flat shading.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};
using MeshRef = std::shared_ptr<const Mesh>;

// White primitives, `segments` around the y axis. Box, sphere and capsule are centred on the
// origin; plane, cylinder, frustum and cone stand on y = 0.
Mesh makeBox(Vec3 size);
Mesh makeSphere(float radius, int segments = 10, int rings = 6);
Mesh makeCylinder(float radius, float height, int segments = 10);
// A cylinder whose radius runs from `bottom` to `top` (0 for a point).
Mesh makeFrustum(float bottom, float top, float height, int segments = 10);
Mesh makeCone(float radius, float height, int segments = 10);
// Two half spheres joined by a cylinder; `height` is the whole length along y.
Mesh makeCapsule(float radius, float height, int segments = 10, int rings = 3);
// A flat grid on y = 0 facing up, `cells` squares along x and z.
Mesh makePlane(Vec2 size, glm::ivec2 cells = {1, 1});

// Adds `part`, moved by `transform` and tinted by `color`, to `model`.
void appendMesh(Mesh& model, const Mesh& part, const Mat4& transform, Color color = {});
// Sets every face's normal from its corners (after moving vertices).
void recomputeFlatNormals(Mesh& mesh);
// Freezes a mesh for renderers to share.
MeshRef share(Mesh mesh);
// Meshes frozen by share so far in this process: a build that draws nothing makes none.
size_t sharedMeshCount();

// How to make a mesh that only a drawn frame needs: made (and shared) the first time it is
// asked for, then kept, so every renderer of it draws the one mesh and a build that draws
// nothing never makes it. Not for use from several threads at once.
class MeshSource {
public:
    explicit MeshSource(std::function<Mesh()> make) : make_(std::move(make)) {}
    const MeshRef& mesh();
    bool made() const { return mesh_ != nullptr; }

private:
    std::function<Mesh()> make_;  // let go once made
    MeshRef mesh_;
};
using MeshSourceRef = std::shared_ptr<MeshSource>;
MeshSourceRef meshSource(std::function<Mesh()> make);

// The mesh as a GPU draws it: faces that meet at a corner of one place and colour share it,
// and each face ends on a corner no other face ends on, which carries the face's normal, so a
// flat varying (the last corner's value) lights the face alone. Each face keeps its corners in
// their turn, so its winding and the drawing order stay. Indexed, not flat any more.
Mesh shareCorners(const Mesh& mesh);
// A coarser copy for drawing far away: the corners within one cell of a grid `cell` metres
// wide meet at their mean, and the faces that fold to a line or a point go. Flat, like the
// mesh kit's.
Mesh clustered(const Mesh& mesh, float cell);

struct Sphere {
    Vec3 center{0.0f};
    float radius = 0.0f;
};
// A sphere round every vertex (about the centre of their box).
Sphere boundingSphere(const Mesh& mesh);

// A run of a mesh's faces that stand together, and a sphere round them.
struct MeshChunk {
    Sphere bounds;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};
// The faces regrouped by where their middles stand on a grid of `across` x `across` cells over
// the mesh's extent on the ground (x and z), one chunk a cell that holds any, so a large mesh
// (a landscape) can be drawn only where it is in view. Faces keep their order within a chunk.
Mesh inChunks(const Mesh& mesh, int across, std::vector<MeshChunk>& chunks);

// ---------------------------------------------------------------------------------------------
// Surfaces

struct Material {
    Color color;
    bool unlit = false;  // ignores the light (glowing things)
};
using MaterialRef = std::shared_ptr<Material>;
MaterialRef makeMaterial(Color color, bool unlit = false);

// Per-renderer values that override the material's without changing the shared material.
class PropertyBlock {
public:
    void setColor(std::string_view name, Color color);
    // False (and `out` untouched) when the block holds no colour of that name.
    bool getColor(std::string_view name, Color& out) const;
    void clear() { colors_.clear(); }
    bool empty() const { return colors_.empty(); }

private:
    std::vector<std::pair<std::string, Color>> colors_;
};

// Base of everything the frame pass draws. Enabled renderers of active objects stand in the
// scene's RenderList, so a frame walks them without looking at any other component.
class Renderer : public Component {
public:
    enum class Kind { Mesh, Shadow, Line, Trail, Particles, Light, Environment, Label, Bar };
    explicit Renderer(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }

    void onEnable() final;
    void onDisable() final;

protected:
    // What a kind of renderer does on top when it is enabled or disabled.
    virtual void rendererEnabled() {}
    virtual void rendererDisabled() {}

private:
    friend class RenderList;
    Kind kind_;
    int listIndex_ = -1;  // place in the RenderList, -1 while not in it
};

// The enabled renderers of a scene, in the order they were enabled (a passive system).
class RenderList : public System {
public:
    explicit RenderList(Scene& scene) : System(scene) {}
    void add(Renderer& renderer);
    void remove(Renderer& renderer);
    const std::vector<Renderer*>& renderers() const { return renderers_; }

    Phase phase() const override { return Phase::Passive; }
    void forget(GameObject& object) override;
    void clear() override;

private:
    std::vector<Renderer*> renderers_;
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(Kind::Mesh) {}
    MeshRenderer(MeshRef m, MaterialRef mat)
        : Renderer(Kind::Mesh), mesh(std::move(m)), material(std::move(mat)) {}
    MeshRenderer(MeshSourceRef s, MaterialRef mat)
        : Renderer(Kind::Mesh), material(std::move(mat)), source(std::move(s)) {}

    MeshRef mesh;
    MaterialRef material;
    PropertyBlock properties;  // "_Color" replaces the material's colour
    // Where `mesh` comes from the first time the renderer is drawn without one.
    MeshSourceRef source;

    // The mesh it draws, taken from its source now if it had none yet (null if neither).
    const MeshRef& meshNow() {
        if (!mesh && source) mesh = source->mesh();
        return mesh;
    }

    // Copies the block in (like setting a material property block).
    void setPropertyBlock(const PropertyBlock& block) { properties = block; }
    // The colour this renderer draws with.
    Color color() const;
};

class BlobShadow : public Renderer {
public:
    BlobShadow() : Renderer(Kind::Shadow) {}
    float radius = 0.5f;    // metres on the ground
    float opacity = 0.35f;  // darkness right below the object
};

class Light : public Renderer {
public:
    Light() : Renderer(Kind::Light) {}
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
};

// Sky, ambient light and distance fog of one landscape.
struct Atmosphere {
    Color skyTop{0.36f, 0.62f, 0.92f, 1.0f};
    Color skyHorizon{0.78f, 0.89f, 0.97f, 1.0f};
    Color ambientSky{0.55f, 0.6f, 0.7f, 1.0f};      // light from above
    Color ambientGround{0.35f, 0.3f, 0.25f, 1.0f};  // bounced light from below
    Color fogColor{0.78f, 0.89f, 0.97f, 1.0f};
    float fogStart = 40.0f;  // metres from the camera
    float fogEnd = 140.0f;
};

// The first active one sets the frame's atmosphere.
class Environment : public Renderer {
public:
    Environment() : Renderer(Kind::Environment) {}
    Atmosphere atmosphere;
};

// ---------------------------------------------------------------------------------------------
// Camera

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

// Layer masks: bit n stands for layer n (0..31).
inline constexpr uint32_t kEveryLayer = 0xFFFFFFFFu;

// A part of the screen as fractions of its width and height, (0, 0) bottom-left.
struct ViewportRect {
    Vec2 origin{0.0f};
    Vec2 size{1.0f};
};

// A part of the screen in whole pixels, (0, 0) bottom-left.
struct PixelRect {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
    bool empty() const { return size.x <= 0 || size.y <= 0; }
};

// A perspective camera drawing into its viewport. Cameras under the interface draw before
// it, with the sky behind their meshes; cameras over it draw after it, meshes and effects
// only, so the interface shows around what they draw. Each group draws in rising depth.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;      // metres
    float farClip = 400.0f;
    ViewportRect viewport;               // the part of the screen it draws into
    uint32_t cullingMask = kEveryLayer;  // the layers of the objects it draws
    float depth = 0.0f;                  // cameras draw in rising depth
    bool overInterface = false;          // draws after the interface, over it

    // The active camera tagged "MainCamera", else the first active camera; nullptr if none.
    static Camera* main(const Scene& scene);
    // The active cameras of the scene in drawing order into `out` (cleared first): those under
    // the interface, then those over it, each in rising depth; equal depths keep the order in
    // which they were enabled.
    static void inDrawOrder(const Scene& scene, std::vector<Camera*>& out);

    // Whether it draws objects on `layer`; a layer outside 0..31 only a camera of every layer.
    bool drawsLayer(int layer) const;
    // The viewport on a screen of `screen` pixels, rounded to whole pixels and cut to the
    // screen; empty when nothing of it is on the screen.
    PixelRect pixelRect(glm::ivec2 screen) const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // Projection times view for the viewport on the scene's screen.
    Mat4 viewProjection() const;
    // Ray from the near plane through a screen pixel, as seen through the viewport.
    Ray screenPointToRay(Vec2 pixel) const;
    // Pixel of a world point on the screen, through the viewport, and its distance in front
    // of the camera in metres as z.
    Vec3 worldToScreenPoint(Vec3 world) const;

    Camera() = default;
    // Scenes free their components without onDestroy when they go; the list of cameras
    // must never keep a freed one.
    ~Camera() override;
    void onEnable() override;
    void onDisable() override;

private:
    // The viewport on the scene's screen.
    PixelRect screenRect() const;
};

// ---------------------------------------------------------------------------------------------
// Effects

class LineRenderer : public Renderer {
public:
    LineRenderer() : Renderer(Kind::Line) {}
    std::vector<Vec3> positions;  // world points
    float startWidth = 0.1f;      // metres
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;
    float dashLength = 0.0f;  // metres; 0 draws a solid line
    float gapLength = 0.0f;

    void setPositions(Vec3 from, Vec3 to) { positions = {from, to}; }
};

class TrailRenderer : public Renderer {
public:
    TrailRenderer();
    float time = 0.4f;         // seconds a point lives
    float startWidth = 0.15f;  // metres at the head
    float endWidth = 0.0f;
    Color startColor;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;  // metres between points
    bool emitting = true;

    struct Point {
        Vec3 position{0.0f};
        float born = 0.0f;  // scaled game time
    };
    // Forgets the trail (after a pooled object jumps to its next start).
    void clear() {
        points_.clear();
        first_ = 0;
    }
    // Oldest first.
    std::span<const Point> points() const {
        return {points_.data() + first_, points_.size() - first_};
    }

    void update() override;

protected:
    void rendererEnabled() override { clear(); }

private:
    std::vector<Point> points_;
    size_t first_ = 0;  // points before it lived out their time; their room is taken back later
};

struct Burst {
    float time = 0.0f;  // seconds after play
    int count = 10;
};

// Sphere: anywhere within shapeRadius, outward. Cone: within coneAngle of the up axis. Ring:
// on the flat circle of shapeRadius around the up axis, upward, leaning out by coneAngle (in
// when it is negative).
enum class EmitShape { Sphere, Cone, Ring };
// How one particle looks: a soft glowing spot, a coin (a disc with a rim and a glint), a
// four-pointed star with a glowing core, or a chip of paper (confetti).
enum class ParticleLook { Soft, Disc, Star, Chip };

class ParticleSystem : public Renderer {
public:
    ParticleSystem() : Renderer(Kind::Particles) {}

    // Settings, read when particles are born.
    float duration = 1.0f;  // seconds of one cycle
    bool looping = false;
    bool playOnAwake = true;     // plays every time the object is enabled
    Vec2 lifetime{0.5f, 1.0f};   // seconds, random between
    Vec2 speed{1.0f, 3.0f};      // metres per second
    Vec2 size{0.1f, 0.2f};       // metres across
    float endSizeFactor = 0.2f;  // size at death relative to birth
    Color startColor;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;  // metres per second squared, downward
    float drag = 0.0f;     // share of the speed lost per second
    float rate = 0.0f;     // particles per second while playing
    std::vector<Burst> bursts;
    EmitShape shape = EmitShape::Sphere;
    float shapeRadius = 0.1f;  // metres
    float coneAngle = 25.0f;   // degrees around the object's up axis
    int maxParticles = 64;
    ParticleLook look = ParticleLook::Soft;
    float spin = 0.0f;  // turns per second; a turning particle narrows as it goes edge-on

    // One particle, as its fields read together.
    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        float phase = 0.0f;  // turns of its spin at birth
    };

    // Starts a cycle from the beginning (bursts fire again).
    void play();
    // Stops emitting; with `clear` the living particles go too.
    void stop(bool clear = false);
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || count_ > 0; }
    bool isEmitting() const { return emitting_; }
    // Births `count` particles now.
    void emit(int count);
    // Starts the system's own random numbers at `seed`, so systems side by side differ.
    void setSeed(uint32_t seed) { randomState_ = seed ? seed : 1u; }
    // The living ones, in no particular order: each field a run of particleCount() floats,
    // or one particle's fields read together.
    size_t particleCount() const { return count_; }
    struct Runs {
        const float *positionX, *positionY, *positionZ;
        const float *velocityX, *velocityY, *velocityZ;
        const float *age, *lifetime, *size, *phase;
    };
    Runs runs() const {
        return {at(kPositionX), at(kPositionY), at(kPositionZ), at(kVelocityX), at(kVelocityY),
                at(kVelocityZ), at(kAge),       at(kLifetime),  at(kSize),      at(kPhase)};
    }
    Particle particle(size_t i) const {
        Runs r = runs();
        return {{r.positionX[i], r.positionY[i], r.positionZ[i]},
                {r.velocityX[i], r.velocityY[i], r.velocityZ[i]},
                r.age[i],
                r.lifetime[i],
                r.size[i],
                r.phase[i]};
    }

    void update() override;

protected:
    void rendererEnabled() override;
    void rendererDisabled() override { stop(true); }

private:
    // The particles lie in flat arrays, one a field, so a step walks each field as a run of
    // floats; a particle that goes takes the last one in.
    enum Field {
        kPositionX,
        kPositionY,
        kPositionZ,
        kVelocityX,
        kVelocityY,
        kVelocityZ,
        kAge,
        kLifetime,
        kSize,
        kPhase,
        kFields
    };
    float* at(Field f) { return fields_.data() + size_t(f) * room_; }
    const float* at(Field f) const { return fields_.data() + size_t(f) * room_; }
    void makeRoom();
    void vacate(size_t from, size_t to);
    void drop();
    template <bool Falls, bool Slows>
    bool advance(float dt, float fall, float kept);

    std::vector<float> fields_;  // kFields runs of room_ floats, room_ a multiple of four
    size_t room_ = 0;
    size_t count_ = 0;
    // Where the last birth took its place, and the world stamp it held at.
    Vec3 origin_{0.0f};
    Quat turn_{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t placeAt_ = 0;
    float leanDegrees_ = 0.0f;  // a ring's lean, and its cosine and sine, kept
    float leanCos_ = 1.0f, leanSin_ = 0.0f;
    float elapsed_ = 0.0f;    // seconds into the cycle
    float rateCarry_ = 0.0f;  // fraction of a particle owed by the rate
    size_t nextBurst_ = 0;
    bool emitting_ = false;
    uint32_t randomState_ =
        0x9E3779B9u;  // effects have their own numbers: they never shift the game's
};

// ---------------------------------------------------------------------------------------------
// World labels and bars: they stand at their object but are drawn flat over what their camera
// draws (under the interface for a camera under it), at a size in screen pixels, so a damage
// number or a health bar reads alike near and far on a phone. Sizes are pixels of a screen
// kReferenceHeight tall; other screens scale them by their height.

inline constexpr float kReferenceHeight = 1920.0f;

class WorldLabel : public Renderer {
public:
    WorldLabel() : Renderer(Kind::Label) {}
    std::string text;
    float size = 56.0f;  // font size, reference pixels
    Color color;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 5.0f;  // reference pixels; 0 draws none
};

class WorldBar : public Renderer {
public:
    WorldBar() : Renderer(Kind::Bar) {}
    // 0 to 1 fills the track. Above 1 (a boss with extra health) the track stays full and the
    // share above 1 is laid over it from the left in overColor, up to a second full bar.
    float value = 1.0f;
    Vec2 size{110.0f, 18.0f};  // reference pixels
    Color trackColor{0.12f, 0.08f, 0.08f, 0.85f};
    Color fillColor{0.4f, 0.85f, 0.3f, 1.0f};
    Color overColor{1.0f, 0.8f, 0.2f, 1.0f};
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.9f};
    float outlineWidth = 3.0f;  // reference pixels, inside the edge
};

// ---------------------------------------------------------------------------------------------
// The frame pass

struct DrawItem {
    const Mesh* mesh = nullptr;
    MeshRef keep;  // holds the mesh while the frame is drawn
    Mat4 model{1.0f};
    Vec4 color{1.0f};
    bool unlit = false;
};

// Unlit, blended vertex for effects in world space. `shape` 0: solid; 1: a soft round spot,
// 2: a coin, 3: a star, 4: a chip, each with `uv` from -1 to 1 across it; 5: a ribbon that is
// soft across its width (`uv.y` from -1 to 1).
struct EffectVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    float shape = 0.0f;
    Vec4 color{1.0f};
};

// A world label or bar projected onto the screen: its centre in pixels ((0, 0) bottom-left),
// its distance in front of the camera and the pixels per reference pixel of this screen. The
// pointer is valid while the scene is unchanged, that is, until the frame is drawn.
struct ScreenLabel {
    const WorldLabel* label = nullptr;
    Vec2 position{0.0f};
    float depth = 0.0f;  // metres
    float scale = 1.0f;
};
struct ScreenBar {
    const WorldBar* bar = nullptr;
    Vec2 position{0.0f};
    float depth = 0.0f;  // metres
    float scale = 1.0f;
};

// What one camera sees, for a backend to draw into its viewport.
struct FrameData {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    bool hasCamera = false;
    PixelRect viewport;                      // where on the screen it is drawn
    bool overInterface = false;              // drawn after the interface, without the sky
    Vec3 lightDirection{0.3f, -0.8f, 0.5f};  // unit, the way the light travels
    Color lightColor{1.0f, 1.0f, 1.0f, 1.0f};
    Atmosphere atmosphere;
    std::vector<DrawItem> opaque;
    std::vector<EffectVertex> shadows;  // triangles laid on the ground, drawn first
    std::vector<EffectVertex> effects;  // triangles of lines, trails and particles
    // In front of the camera and near its viewport; the farthest first, so near ones cover
    // them.
    std::vector<ScreenLabel> labels;
    std::vector<ScreenBar> bars;
    void clear();
};

// Gathers what `camera` shows on `screen` pixels: the renderers of active objects on layers
// in its mask, and the scene's light and environment whatever their layer. One walk of the
// scene's renderers; changes nothing in the scene but the meshes it is the first to draw.
void collectCamera(Scene& scene, const Camera& camera, Vec2 screen, FrameData& out);
// The same for the main camera; with none, only the light and environment.
void collectFrame(Scene& scene, Vec2 screen, FrameData& out);
// Makes now one mesh that a renderer would make when first drawn, so a start-up can give each
// a step of its own rather than leave them all to its first frame; null when none is left.
MeshRef makeNextMeshAhead(Scene& scene);

}  // namespace engine
