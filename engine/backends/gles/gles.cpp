// [SECTION] shaders        GLSL ES 3.00, shared with WebGL 2
// [SECTION] GL helpers     programs, buffers, the offscreen target
// [SECTION] renderer       mesh cache and the passes: per camera meshes, sky, shadows,
//                          effects, labels; the interface between the cameras under and over it
#include "engine/backends/gles/gles.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

// The font's atlas, baked at build time by tools/bake/fontbake.
extern const unsigned char kBakedFontAtlas[];
extern const size_t kBakedFontAtlasSize;

namespace {

// [SECTION] shaders ---------------------------------------------------------------------------

// Meshes are drawn instanced: every renderer of one mesh in one call, each with its own
// model matrix, colour and unlit flag. Faces share the corners they meet at (shareCorners), so the
// vertex shader runs about once a face rather than three times; each face is lit at its last
// corner, which carries its normal, and shows that colour flat.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
layout(location = 8) in float aUnlit;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
flat out vec3 vColor;
out vec3 vWorld;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // The cofactors turn normals right under any scale; a mirroring model turns them back.
    vec3 x = aModel[0].xyz, y = aModel[1].xyz, z = aModel[2].xyz;
    vec3 yz = cross(y, z);
    vec3 n = normalize(mat3(yz, cross(z, x), cross(x, y)) * aNormal) * sign(dot(x, yz));
    vec3 albedo = aColor.rgb * aTint.rgb;
    float sun = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vColor = mix(albedo * (ambient + uLightColor * sun), albedo, aUnlit);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 300 es
precision mediump float;
flat in vec3 vColor;
in highp vec3 vWorld;
uniform highp vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance(vWorld, uEye));
    fragColor = vec4(mix(vColor, uFogColor, fog), 1.0);
}
)";

const char* kEffectVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in float aShape;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out float vShape;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vShape = aShape;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kEffectFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in float vShape;
in vec4 vColor;
in highp vec3 vWorld;
uniform highp vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogAlpha;
out vec4 fragColor;
// Coverage and colour of the shapes: 0 solid, 1 soft spot, 2 coin, 3 star, 4 chip, 5 soft
// ribbon.
vec4 shaped(vec3 rgb) {
    float d = length(vUv);
    if (vShape < 0.5) return vec4(rgb, 1.0);
    if (vShape < 1.5) return vec4(rgb, 1.0 - smoothstep(0.35, 1.0, d));
    if (vShape < 2.5) {
        float rim = smoothstep(0.62, 0.7, d);
        float glint = 1.0 - smoothstep(0.0, 0.32, length(vUv - vec2(-0.28, 0.3)));
        vec3 face = mix(rgb, rgb * 0.68, rim);
        return vec4(mix(face, vec3(1.0), glint * 0.55), 1.0 - smoothstep(0.86, 1.0, d));
    }
    if (vShape < 3.5) {
        vec2 a = abs(vUv);
        float star = 1.0 - smoothstep(0.75, 1.0, sqrt(a.x) + sqrt(a.y));
        float core = 1.0 - smoothstep(0.0, 0.45, d);
        return vec4(mix(rgb, vec3(1.0), core * 0.7), max(star, core));
    }
    if (vShape < 4.5) {
        vec2 a = abs(vUv) - vec2(0.9, 0.55);
        float edge = max(a.x, a.y);
        return vec4(rgb * (vUv.y > 0.0 ? 1.0 : 0.82), 1.0 - smoothstep(-0.08, 0.04, edge));
    }
    return vec4(rgb, 1.0 - smoothstep(0.15, 1.0, abs(vUv.y)));
}
void main() {
    vec4 look = shaped(vColor.rgb);
    float alpha = vColor.a * look.a;
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance(vWorld, uEye));
    // Shadows fade out in the fog; bright effects take on its colour.
    vec3 rgb = mix(look.rgb, uFogColor, fog * (1.0 - uFogAlpha));
    fragColor = vec4(rgb, alpha * (1.0 - fog * uFogAlpha));
}
)";

// The view ray through a corner of the screen, from its near point to its far one. A camera's
// near and far planes map back with one w each, so the ray is linear across the screen: the
// corners' rays blend into each fragment's, which is left only the normalizing.
const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);  // the far plane: only where no mesh was drawn
}
)";

const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
void main() {
    float up = clamp(normalize(vRay).y, 0.0, 1.0);
    fragColor = vec4(mix(uSkyHorizon, uSkyTop, pow(up, 0.6)), 1.0);
}
)";

const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vShape;
out vec4 vColor;
out vec4 vOutline;
out vec4 vFill;
void main() {
    vUv = aUv;
    vShape = aShape;
    vColor = aColor;
    vOutline = aOutline;
    vFill = aFill;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vShape;
in vec4 vColor;
in vec4 vOutline;
in vec4 vFill;
uniform sampler2D uAtlas;
uniform float uMaskWrite;  // 1 while a mask writes the stencil: its shape's edge is hard
out vec4 fragColor;
float roundedBox(vec2 p, vec2 half_, float r) {
    vec2 q = abs(p) - half_ + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// Fill inside an outline ring, both with coverage; a see-through fill shows what lies
// behind it, not the outline's colour.
vec4 layered(float fill, float edge) {
    float a = vColor.a * fill;
    float b = vOutline.a * max(edge - fill, 0.0);
    float alpha = a + b;
    vec3 rgb = alpha > 0.0 ? (vColor.rgb * a + vOutline.rgb * b) / alpha : vColor.rgb;
    return vec4(rgb, alpha);
}
void main() {
    if (vFill.x > 0.5 && vFill.x < 1.5) {
        // Text: distances in atlas pixels, 16 steps a pixel around the edge value 128.
        float d = (texture(uAtlas, vUv).r * 255.0 - 128.0) / 16.0 * vShape.x;
        float fill = clamp(d + 0.5, 0.0, 1.0);
        float edge = vShape.y > 0.0 ? clamp(d + vShape.y + 0.5, 0.0, 1.0) : 0.0;
        fragColor = layered(fill, edge);
        return;
    }
    float r = min(vShape.z, min(vShape.x, vShape.y));
    float d = roundedBox(vUv, vShape.xy, r);
    float cover = clamp(0.5 - d, 0.0, 1.0);
    if (vFill.x > 1.5) {
        float turn = atan(vUv.x, vUv.y) / 6.2831853;
        if (fract(turn + 1.0) > vFill.y) cover = 0.0;
    }
    if (uMaskWrite > 0.5 && cover < 0.5) discard;
    if (vShape.w > 0.0) {
        float inner = clamp(0.5 - (d + vShape.w), 0.0, 1.0);
        fragColor = layered(inner, cover);
    } else {
        fragColor = vec4(vColor.rgb, vColor.a * cover);
    }
}
)";

// [SECTION] GL helpers ------------------------------------------------------------------------

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Starts compiling and linking a program. Nothing here waits for the driver: where it
// compiles apart (a browser's GPU process), the work runs while the start-up goes on, and
// linked() asks for the outcome when the first frame needs the program.
GLuint startLinking(const char* vertex, const char* fragment) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);  // the program keeps what it needs
    glDeleteShader(fs);
    return program;
}

// Whether the program linked; logs why not.
bool linked(GLuint program, const char* name) {
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    logError("RENDER", "shader ", name, " does not build: ", log);
    return false;
}

// A program and the places of its uniforms, looked up once.
struct Program {
    GLuint id = 0;
    // A handful per program: a scan of string views finds them without building a key string
    // every frame.
    std::vector<std::pair<std::string, GLint>> uniforms;
    GLint operator[](std::string_view name) {
        for (const auto& [known, place] : uniforms)
            if (known == name) return place;
        std::string key(name);
        uniforms.emplace_back(key, glGetUniformLocation(id, key.c_str()));
        return uniforms.back().second;
    }
};

void attribute(GLuint index, GLint count, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

// A vertex array over one streaming buffer, refilled every frame.
struct Stream {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizeiptr capacity = 0;

    void fill(const void* data, GLsizeiptr bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (bytes > capacity) {
            capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
    }
};

// What one renderer of a mesh adds to its instanced draw.
struct Instance {
    Mat4 model{1.0f};
    Vec4 tint{1.0f};
    float unlit = 0.0f;
};

// Points the instance attributes of the bound vertex array at `first` in the instance buffer.
void instanceAttributes(size_t first) {
    size_t base = first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        attribute(3 + c, 4, sizeof(Instance), base + offsetof(Instance, model) + c * sizeof(Vec4));
    attribute(7, 4, sizeof(Instance), base + offsetof(Instance, tint));
    attribute(8, 1, sizeof(Instance), base + offsetof(Instance, unlit));
}

// One level of detail of a mesh on the GPU.
struct GpuLevel {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;  // indices

    void release() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
        *this = GpuLevel{};
    }
};

// A far figure is drawn from a coarser copy (engine::clustered), its cells a share of the
// mesh's radius, once a cell would cover at most kCellPixels of the screen (two: corners move by
// a pixel or so, and the figures on the board, the frame's most triangles, take the first coarser
// copy). Level 0 is the mesh itself.
constexpr float kLevelShares[] = {0.0f, 1.0f / 24.0f, 1.0f / 12.0f, 1.0f / 6.0f};
constexpr int kLevels = int(std::size(kLevelShares));
constexpr float kCellPixels = 2.0f;
// A mesh of more faces than this (a landscape) is cut into chunks on a grid of this many
// cells across, each drawn only when it is in view.
constexpr size_t kChunkedFaces = 4096;
constexpr int kChunksAcross = 8;

struct GpuMesh {
    GpuLevel levels[kLevels];
    int made = 0;  // levels uploaded so far, in order; a level too like the last reuses it
    int sameAs[kLevels] = {0, 1, 2, 3};
    Sphere bounds;
    std::vector<MeshChunk> chunks;  // of a large mesh, drawn at level 0 only
    MeshRef keep;  // the cache owns a reference, so the address cannot be reused meanwhile
    long lastUsed = 0;

    void release() {
        for (GpuLevel& level : levels) level.release();
    }
};

// The planes of a view's frustum, pointing in, for spheres to be tested against.
struct Frustum {
    Vec4 planes[6];

    explicit Frustum(const Mat4& viewProjection) {
        Mat4 m = glm::transpose(viewProjection);  // rows as columns
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = m[3] + m[i];
            planes[2 * i + 1] = m[3] - m[i];
        }
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }

    bool touches(Vec3 center, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
        return true;
    }
};

// Colour, depth and stencil (the UI's masks) at a fixed size, multisampled where the GPU can
// afford it, with a plain copy to read and show. The GPU makes the buffers after they are asked
// for; a fence tells when.
struct Target {
    glm::ivec2 size{0};
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint fbo = 0, color = 0;
    GLsync made = nullptr;  // signalled once the GPU has made the buffers
    bool checked = false;
    bool complete = false;

    void release() {
        glDeleteFramebuffers(1, &msFbo);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &msColor);
        glDeleteRenderbuffers(1, &msDepth);
        glDeleteRenderbuffers(1, &color);
        if (made) glDeleteSync(made);
        *this = Target{};
    }

    // Asks for the buffers without waiting for them. Without samples the frame is drawn
    // straight into the plain copy: there is nothing to resolve.
    void allocate(glm::ivec2 pixels, int samples) {
        release();
        size = pixels;
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x,
                                         size.y);
        if (samples > 0) {
            glGenRenderbuffers(1, &msColor);
            glBindRenderbuffer(GL_RENDERBUFFER, msColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
            glGenFramebuffers(1, &msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      msColor);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  msDepth);
        made = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();  // so the GPU starts on them now
    }

    // Where frames are drawn.
    GLuint drawFbo() const { return msFbo ? msFbo : fbo; }

    // Whether the GPU has made the buffers, asked without waiting.
    bool madeYet() const {
        if (!made) return true;
        GLint status = GL_SIGNALED;
        glGetSynciv(made, GL_SYNC_STATUS, 1, nullptr, &status);
        return status == GL_SIGNALED;
    }

    // Whether both framebuffers are complete; waits for the GPU the first time.
    bool check() {
        if (checked) return complete;
        checked = true;
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo());
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (made) glDeleteSync(made);
        made = nullptr;
        if (!complete)
            logError("RENDER", "offscreen target of ", size.x, "x", size.y, " is not complete");
        return complete;
    }

    // Multisampled pixels into the plain copy.
    void resolve() const {
        if (!msFbo) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
};

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

// The GL renderer's own name. A browser hides it behind its debug extension, where it has one.
std::string rendererName() {
#ifdef __EMSCRIPTEN__
    char name[256] = {};
    EM_ASM(
        {
            var gl = GLctx;
            var info = gl.getExtension('WEBGL_debug_renderer_info');
            var name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : null;
            stringToUTF8(String(name || gl.getParameter(gl.RENDERER)), $0, $1);
        },
        name, int(sizeof name));
    return name;
#else
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
#endif
}

// A renderer that draws on the CPU pays for every sample of every pixel: multisampling there
// costs a quarter of the frame.
bool drawsOnTheCpu(std::string_view renderer) {
    for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(software) != std::string_view::npos) return true;
    return false;
}

// The frame of `size` pixels in `readFbo` onto the window's framebuffer, scaled to fit: it
// keeps its shape, black bars beside it.
void letterbox(GLuint readFbo, glm::ivec2 size, glm::ivec2 windowSize) {
    float scale = std::min(float(windowSize.x) / float(size.x), float(windowSize.y) / float(size.y));
    glm::ivec2 shown = glm::ivec2(Vec2(size) * scale);
    glm::ivec2 at = (windowSize - shown) / 2;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowSize.x, windowSize.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    glBlitFramebuffer(0, 0, size.x, size.y, at.x, at.y, at.x + shown.x, at.y + shown.y,
                      GL_COLOR_BUFFER_BIT, shown == size ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// How long one wait for a fence lasts before it is asked again.
constexpr GLuint64 kFenceWaitNanoseconds = 100'000'000;

}  // namespace

// [SECTION] renderer --------------------------------------------------------------------------

struct GlesRenderer::State {
    Program mesh, effect, sky, ui;
    Stream effects, ui2d, instances;
    // An opaque item in view and the level of detail it is drawn at.
    struct Pick {
        GpuMesh* mesh = nullptr;
        int level = 0;
        int chunk = -1;  // of a chunked mesh; -1 for the whole
        uint32_t item = 0;
    };
    struct Group {
        size_t first = 0, end = 0;  // picks
    };
    std::vector<Group> groups;
    std::vector<Pick> picks;             // by mesh and level, kept between frames
    std::vector<Instance> instanceData;  // in that order
    GLuint skyVao = 0;
    GLuint atlas = 0;
    Font font;
    // Frames are drawn into these in turn (one unless the platform shows them from another
    // context); `current` holds the last frame.
    std::vector<Target> targets = std::vector<Target>(1);
    size_t current = 0;
    bool drawnSinceHandOver = false;
    Target& target() { return targets[current]; }
    int samples = 4;
    std::string renderer;  // the GL renderer's name
    // Each program with its name, for the messages.
    std::array<std::pair<Program*, const char*>, 4> programs() {
        return {{{&mesh, "mesh"}, {&effect, "effect"}, {&sky, "sky"}, {&ui, "ui"}}};
    }
    bool parallelCompile = false;  // the driver tells when a build is done without waiting
    bool checked = false;          // the programs' link results were asked for
    bool usable = false;           // and every one linked
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    // A mesh's first upload worked out on the CPU before the GL could take it (prepareAhead):
    // what cached() and level(0) would otherwise work out then, a piece a call.
    struct Ahead {
        MeshRef keep;  // so that the address stays this mesh's until it is uploaded
        Sphere bounds;
        std::vector<MeshChunk> chunks;
        Mesh corners;    // level 0, its faces' corners shared, in chunks where it is cut
        int pieces = 0;  // of piecesAhead, worked out so far
    };
    std::unordered_map<const Mesh*, Ahead> ahead;
    // The coarser copies a first frame will draw, made on the CPU before it (prepareViewsAhead):
    // levels 1 to `made` of a mesh, of the `wanted` its views ask for.
    struct CoarserAhead {
        MeshRef keep;  // as Ahead's
        Sphere bounds;
        int wanted = 0;
        int made = 0;
        Mesh levels[kLevels];
    };
    std::unordered_map<const Mesh*, CoarserAhead> coarser;
    std::vector<const Mesh*> coarserToMake;  // those of `coarser` not yet made in full
    bool viewsSeenAhead = false;
    long frame = 0;
    DrawCounts counts;  // of the frame being drawn

    void counted(long triangles, long instances = 1) {
        ++counts.draws;
        counts.triangles += triangles * instances;
    }
    // What one camera draws this frame, and where its labels and bars lie among the
    // interface list's vertices.
    struct View {
        FrameData frame;
        uint32_t firstVertex = 0;
        uint32_t endVertex = 0;
    };
    std::vector<Camera*> cameras;
    // The cameras that draw, in drawing order; views past viewCount keep their buffers for
    // a later frame.
    std::vector<View> views;
    size_t viewCount = 0;
    // Every camera's labels and bars and the interface, uploaded once a frame.
    UiDrawList uiList;
    uint32_t uiFirstVertex = 0;  // the interface's own vertices
    uint32_t uiEndVertex = 0;

    static bool chunked(const Mesh& mesh) { return mesh.indices.size() / 3 > kChunkedFaces; }

    // Level 0 as the GPU takes it: the faces' corners shared, in chunks where the mesh is cut.
    static Mesh levelZero(const Mesh& mesh, std::vector<MeshChunk>& chunks) {
        return chunked(mesh) ? shareCorners(inChunks(mesh, kChunksAcross, chunks))
                             : shareCorners(mesh);
    }

    // A mesh cut into chunks is worked out in three pieces, a task each: its bounds, its chunks
    // and its shared corners; a smaller one at once.
    static int piecesAhead(const Mesh& mesh) { return chunked(mesh) ? 3 : 1; }

    bool prepareAhead(const MeshRef& mesh) {
        if (meshes.count(mesh.get())) return true;
        Ahead& a = ahead[mesh.get()];
        int last = piecesAhead(*mesh);
        switch (a.pieces) {
            case 0:
                a.keep = mesh;
                a.bounds = boundingSphere(*mesh);
                if (last == 1) a.corners = shareCorners(*mesh);
                break;
            case 1:
                a.corners = inChunks(*mesh, kChunksAcross, a.chunks);
                break;
            case 2:
                a.corners = shareCorners(a.corners);
                break;
            default:
                return true;
        }
        return ++a.pieces == last;
    }

    // Uploads level 0 of `mesh`, as prepareAhead worked it out if it did it all.
    void uploadLevelZero(GpuMesh& gpu, const Mesh& mesh) {
        auto found = ahead.find(&mesh);
        if (found == ahead.end() || found->second.pieces < piecesAhead(mesh)) {
            if (found != ahead.end()) ahead.erase(found);
            upload(gpu.levels[0], levelZero(mesh, gpu.chunks));
            return;
        }
        upload(gpu.levels[0], found->second.corners);
        gpu.chunks = std::move(found->second.chunks);
        ahead.erase(found);
    }

    GpuMesh& cached(const DrawItem& item) {
        GpuMesh& gpu = meshes[item.mesh];
        gpu.lastUsed = frame;
        if (!gpu.keep) {
            gpu.keep = item.keep;
            auto found = ahead.find(item.mesh);
            bool bounded = found != ahead.end() && found->second.pieces > 0;
            gpu.bounds = bounded ? found->second.bounds : boundingSphere(*item.mesh);
            if (chunked(*item.mesh)) {
                uploadLevelZero(gpu, *item.mesh);
                gpu.made = kLevels;
                std::fill(std::begin(gpu.sameAs), std::end(gpu.sameAs), 0);
            }
        }
        return gpu;
    }

    // The level of detail `wanted`, or the nearest finer one that differs from it, made the
    // first time it is asked for.
    GpuLevel& level(GpuMesh& gpu, int wanted) {
        while (gpu.made <= wanted) {
            int next = gpu.made++;
            if (next == 0) {
                uploadLevelZero(gpu, *gpu.keep);
                continue;
            }
            Mesh mesh = coarserLevel(gpu, next);
            // Not worth a buffer unless it saves a tenth of the triangles, nor usable empty.
            GpuLevel& finer = gpu.levels[gpu.sameAs[next - 1]];
            if (mesh.indices.empty() || double(mesh.indices.size()) > 0.9 * double(finer.count)) {
                gpu.sameAs[next] = gpu.sameAs[next - 1];
                continue;
            }
            upload(gpu.levels[next], shareCorners(mesh));
        }
        return gpu.levels[gpu.sameAs[wanted]];
    }

    void upload(GpuLevel& gpu, const Mesh& mesh) {
        glGenVertexArrays(1, &gpu.vao);
        glBindVertexArray(gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        attribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
        attribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
        attribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
        glBindBuffer(GL_ARRAY_BUFFER, instances.vbo);
        instanceAttributes(0);
        for (GLuint a = 3; a < 9; ++a) glVertexAttribDivisor(a, 1);
        glGenBuffers(1, &gpu.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        gpu.count = GLsizei(mesh.indices.size());
        glBindVertexArray(0);
    }

    // A sphere of a mesh's own space where `model` puts it.
    static Sphere placed(const Sphere& local, const Mat4& model) {
        float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                glm::length(Vec3(model[2]))});
        return {Vec3(model * Vec4(local.center, 1.0f)), local.radius * scale};
    }

    // Level `next` (1 or more) of a mesh, as prepareViewsAhead made it if it did.
    Mesh coarserLevel(const GpuMesh& gpu, int next) {
        auto found = coarser.find(gpu.keep.get());
        if (found != coarser.end() && next <= found->second.made) {
            Mesh mesh = std::move(found->second.levels[next]);
            if (next == found->second.wanted) coarser.erase(found);
            return mesh;
        }
        if (found != coarser.end()) coarser.erase(found);  // a level it had not made yet
        return clustered(*gpu.keep, gpu.bounds.radius * kLevelShares[next]);
    }

    // The meshes the scene's views at `size` draw and the coarsest level each needs, for
    // prepareViewsAhead to make.
    void findCoarserAhead(Scene& scene, glm::ivec2 size) {
        collectViews(scene, size);
        for (size_t v = 0; v < viewCount; ++v) {
            const FrameData& f = views[v].frame;
            Mat4 viewProjection = f.projection * f.view;
            Frustum frustum(viewProjection);
            float pixelsPerSlope = f.projection[1][1] * float(f.viewport.size.y) * 0.5f;
            for (const DrawItem& item : f.opaque) {
                if (chunked(*item.mesh) || meshes.count(item.mesh)) continue;  // no levels to make
                auto [at, added] = coarser.try_emplace(item.mesh);
                CoarserAhead& c = at->second;
                if (added) {
                    c.keep = item.keep;
                    c.bounds = boundingSphere(*item.mesh);
                }
                c.wanted = std::max(c.wanted, levelFor(c.bounds, item, frustum, viewProjection,
                                                       pixelsPerSlope));
            }
            views[v].frame.clear();
        }
        std::erase_if(coarser, [](const auto& entry) { return entry.second.wanted <= 0; });
        for (const auto& [mesh, c] : coarser) coarserToMake.push_back(mesh);
    }

    bool prepareViewsAhead(Scene& scene, glm::ivec2 size) {
        if (!viewsSeenAhead) {
            viewsSeenAhead = true;
            findCoarserAhead(scene, size);
        } else if (!coarserToMake.empty()) {
            auto found = coarser.find(coarserToMake.back());
            if (found != coarser.end() && found->second.made < found->second.wanted) {
                CoarserAhead& c = found->second;
                ++c.made;
                c.levels[c.made] = clustered(*c.keep, c.bounds.radius * kLevelShares[c.made]);
            }
            if (found == coarser.end() || found->second.made == found->second.wanted)
                coarserToMake.pop_back();
        }
        return coarserToMake.empty();
    }

    // Which level of detail an instance of a mesh of `bounds` needs, `pixelsPerSlope` being the
    // viewport's pixels per unit of height over distance; -1 when it is out of the frustum.
    int levelFor(const Sphere& bounds, const DrawItem& item, const Frustum& frustum,
                 const Mat4& viewProjection, float pixelsPerSlope) const {
        auto [center, radius] = placed(bounds, item.model);
        if (!frustum.touches(center, radius)) return -1;
        float distance = (viewProjection * Vec4(center, 1.0f)).w;
        if (distance <= radius) return 0;                   // around the eye
        float pixels = radius / distance * pixelsPerSlope;  // the sphere's radius on screen
        int chosen = 0;
        for (int k = 1; k < kLevels; ++k)
            if (pixels * kLevelShares[k] <= kCellPixels) chosen = k;
        return chosen;
    }

    // Meshes no renderer drew for a few seconds leave the GPU, and coarser copies made ahead
    // that no frame took go.
    void evictUnused() {
        coarser.clear();
        coarserToMake.clear();
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed > 300) {
                it->second.release();
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    void drawSky(const FrameData& f, const Mat4& viewProjection) {
        const Atmosphere& a = f.atmosphere;
        glUseProgram(sky.id);
        glUniformMatrix4fv(sky["uInverseViewProjection"], 1, GL_FALSE,
                           &glm::inverse(viewProjection)[0][0]);
        glUniform3fv(sky["uSkyTop"], 1, &rgb(a.skyTop)[0]);
        glUniform3fv(sky["uSkyHorizon"], 1, &rgb(a.skyHorizon)[0]);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        counted(1);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }

    void fog(Program& p, const FrameData& f) {
        const Atmosphere& a = f.atmosphere;
        glUniform3fv(p["uEye"], 1, &f.cameraPosition[0]);
        glUniform3fv(p["uFogColor"], 1, &rgb(a.fogColor)[0]);
        glUniform2f(p["uFogRange"], a.fogStart, std::max(a.fogEnd, a.fogStart + 0.01f));
    }

    void drawMeshes(const FrameData& f, const Mat4& viewProjection) {
        const Atmosphere& a = f.atmosphere;
        glUseProgram(mesh.id);
        glUniformMatrix4fv(mesh["uViewProjection"], 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3fv(mesh["uLightDirection"], 1, &f.lightDirection[0]);
        glUniform3fv(mesh["uLightColor"], 1, &rgb(f.lightColor)[0]);
        glUniform3fv(mesh["uAmbientSky"], 1, &rgb(a.ambientSky)[0]);
        glUniform3fv(mesh["uAmbientGround"], 1, &rgb(a.ambientGround)[0]);
        fog(mesh, f);
        const std::vector<DrawItem>& items = f.opaque;
        if (items.empty()) return;
        pickLevels(f, viewProjection);
        // Renderers that share a mesh and a level (the figures of a kind, their limbs) go in
        // one call.
        std::sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) {
            return std::tie(a.mesh, a.level, a.chunk) < std::tie(b.mesh, b.level, b.chunk);
        });
        instanceData.resize(picks.size());
        for (size_t k = 0; k < picks.size(); ++k) {
            const DrawItem& item = items[picks[k].item];
            instanceData[k] = {item.model, item.color, item.unlit ? 1.0f : 0.0f};
        }
        instances.fill(instanceData.data(), GLsizeiptr(instanceData.size() * sizeof(Instance)));
        groupPicks();
        for (const Group& group : groups) drawGroup(group);
    }

    // The runs of picks drawn in one call.
    void groupPicks() {
        groups.clear();
        for (size_t first = 0; first < picks.size();) {
            const Pick& pick = picks[first];
            Group group{first, first + 1};
            while (group.end < picks.size() && picks[group.end].mesh == pick.mesh &&
                   picks[group.end].level == pick.level && picks[group.end].chunk == pick.chunk)
                ++group.end;
            groups.push_back(group);
            first = group.end;
        }
    }

    void drawGroup(const Group& group) {
        const Pick& pick = picks[group.first];
        GpuLevel& gpu = level(*pick.mesh, pick.level);
        GLsizei count = gpu.count;
        size_t offset = 0;
        if (pick.chunk >= 0) {
            const MeshChunk& chunk = pick.mesh->chunks[size_t(pick.chunk)];
            count = GLsizei(chunk.indexCount);
            offset = chunk.firstIndex * sizeof(uint32_t);
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instances.vbo);
        instanceAttributes(group.first);
        auto instances = GLsizei(group.end - group.first);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(offset), instances);
        counted(count / 3, instances);
    }

    // The opaque items in the view, each with the level of detail its size on screen needs.
    void pickLevels(const FrameData& f, const Mat4& viewProjection) {
        Frustum frustum(viewProjection);
        float pixelsPerSlope = f.projection[1][1] * float(f.viewport.size.y) * 0.5f;
        picks.clear();
        for (uint32_t i = 0; i < f.opaque.size(); ++i) {
            GpuMesh& gpu = cached(f.opaque[i]);
            for (int c = 0; c < int(gpu.chunks.size()); ++c) {
                auto [center, radius] = placed(gpu.chunks[size_t(c)].bounds, f.opaque[i].model);
                if (frustum.touches(center, radius)) picks.push_back({&gpu, 0, c, i});
            }
            if (!gpu.chunks.empty()) continue;
            int chosen =
                levelFor(gpu.bounds, f.opaque[i], frustum, viewProjection, pixelsPerSlope);
            if (chosen >= 0) picks.push_back({&gpu, chosen, -1, i});
        }
    }

    void drawEffects(const FrameData& f, const Mat4& viewProjection,
                     const std::vector<EffectVertex>& vertices, bool shadows) {
        if (vertices.empty()) return;
        glUseProgram(effect.id);
        glUniformMatrix4fv(effect["uViewProjection"], 1, GL_FALSE, &viewProjection[0][0]);
        glUniform1f(effect["uFogAlpha"], shadows ? 1.0f : 0.0f);
        fog(effect, f);
        effects.fill(vertices.data(), GLsizeiptr(vertices.size() * sizeof(EffectVertex)));
        glBindVertexArray(effects.vao);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        if (shadows) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
        }
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        counted(long(vertices.size() / 3));
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    // A camera's world labels and bars, flat over what it draws: their triangles go into the
    // interface's list, in front of the interface's own for a camera under it, so one upload
    // serves every camera.
    void buildOverlay(View& v) {
        v.firstVertex = uint32_t(uiList.vertices.size());
        for (const ScreenBar& b : v.frame.bars) bar(b);
        for (const ScreenLabel& l : v.frame.labels)
            appendScreenText(font, l.label->text, l.position, l.label->size * l.scale,
                             l.label->color, l.label->outlineColor, l.label->outlineWidth * l.scale,
                             uiList);
        v.endVertex = uint32_t(uiList.vertices.size());
    }

    void bar(const ScreenBar& b) {
        const WorldBar& w = *b.bar;
        Vec2 half = w.size * b.scale * 0.5f;
        Rect track{b.position - half, b.position + half};
        float edge = w.outlineWidth * b.scale;
        appendScreenRect(track, w.trackColor, half.y, w.outlineColor, edge, uiList);
        Rect inner{track.min + Vec2(edge), track.max - Vec2(edge)};
        float radius = std::max(0.0f, half.y - edge);
        float value = std::clamp(w.value, 0.0f, 2.0f);
        Rect fill = inner;
        fill.max.x = inner.min.x + inner.size().x * std::min(value, 1.0f);
        if (value > 0.0f) appendScreenRect(fill, w.fillColor, radius, {}, 0.0f, uiList);
        if (value <= 1.0f) return;
        Rect over = inner;
        over.max.x = inner.min.x + inner.size().x * (value - 1.0f);
        appendScreenRect(over, w.overColor, radius, {}, 0.0f, uiList);
    }

    // The interface list's vertices from `from` to `to`, each run with its command's
    // stencil; the list was uploaded with uploadUi.
    void drawUi(glm::ivec2 size, uint32_t from, uint32_t to) {
        if (from >= to) return;
        glUseProgram(ui.id);
        glUniform2f(ui["uScreen"], float(size.x), float(size.y));
        glUniform1i(ui["uAtlas"], 0);
        GLint maskWrite = ui["uMaskWrite"];
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glBindVertexArray(ui2d.vao);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glEnable(GL_STENCIL_TEST);
        for (const UiDrawCommand& command : uiList.commands) {
            uint32_t first = std::max(command.first, from);
            uint32_t end = std::min(command.first + command.count, to);
            if (first >= end) continue;
            applyStencil(command.stencil);
            glUniform1f(maskWrite, command.stencil.writeMask ? 1.0f : 0.0f);
            glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(end - first));
            counted(long(end - first) / 3);
        }
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
    }

    void uploadUi() {
        if (uiList.vertices.empty()) return;
        ui2d.fill(uiList.vertices.data(), GLsizeiptr(uiList.vertices.size() * sizeof(UiVertex)));
    }

    // What every camera that has pixels on the screen sees, in drawing order: one walk of the
    // scene's renderers each.
    void collectViews(Scene& scene, glm::ivec2 size) {
        Camera::inDrawOrder(scene, cameras);
        viewCount = 0;
        for (const Camera* camera : cameras) {
            if (camera->pixelRect(size).empty()) continue;
            if (camera->overInterface && camera->cullingMask == 0) continue;  // nothing to draw
            if (viewCount == views.size()) views.emplace_back();
            collectCamera(scene, *camera, Vec2(size), views[viewCount++].frame);
        }
        // Views no camera used this frame let go of the meshes they held.
        for (size_t i = viewCount; i < views.size(); ++i) views[i].frame.clear();
    }

    // The interface list: the labels and bars of the cameras under the interface, the
    // interface itself, then those of the cameras over it.
    void buildUi(Scene& scene, glm::ivec2 size) {
        uiList.clear();
        for (size_t i = 0; i < viewCount; ++i)
            if (!views[i].frame.overInterface) buildOverlay(views[i]);
        uiFirstVertex = uint32_t(uiList.vertices.size());
        buildUiDrawList(scene, Vec2(size), font, uiList);
        uiEndVertex = uint32_t(uiList.vertices.size());
        for (size_t i = 0; i < viewCount; ++i)
            if (views[i].frame.overInterface) buildOverlay(views[i]);
    }

    // One camera into its viewport, cut to it: its depth cleared there (unless the frame's
    // clear just did), the meshes, the sky for a camera under the interface, shadows,
    // effects, then its labels and bars.
    void drawView(const View& v, glm::ivec2 size, bool depthClear) {
        const FrameData& f = v.frame;
        const PixelRect& r = f.viewport;
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.origin.x, r.origin.y, r.size.x, r.size.y);
        glViewport(r.origin.x, r.origin.y, r.size.x, r.size.y);
        if (depthClear) glClear(GL_DEPTH_BUFFER_BIT);
        Mat4 viewProjection = f.projection * f.view;
        drawMeshes(f, viewProjection);
        // After the meshes: the depth test leaves it only the open sky.
        if (!f.overInterface) drawSky(f, viewProjection);
        drawEffects(f, viewProjection, f.shadows, true);
        drawEffects(f, viewProjection, f.effects, false);
        glViewport(0, 0, size.x, size.y);
        drawUi(size, v.firstVertex, v.endVertex);
        // Off before anything else: the scissor cuts clears and the resolve's blit too.
        glDisable(GL_SCISSOR_TEST);
    }

    // Under the interface, the interface, over it.
    void drawViews(glm::ivec2 size) {
        bool depthClean = true;  // the frame's clear left it so
        bool interfaceDrawn = false;
        for (size_t i = 0; i < viewCount; ++i) {
            const View& v = views[i];
            if (v.frame.overInterface && !interfaceDrawn) {
                drawUi(size, uiFirstVertex, uiEndVertex);
                interfaceDrawn = true;
            }
            drawView(v, size, !depthClean);
            depthClean = false;
        }
        if (!interfaceDrawn) drawUi(size, uiFirstVertex, uiEndVertex);
    }

    static void applyStencil(const UiStencil& s) {
        using Compare = UiStencil::Compare;
        using Operation = UiStencil::Operation;
        GLenum compare = s.compare == Compare::Equal      ? GL_EQUAL
                         : s.compare == Compare::NotEqual ? GL_NOTEQUAL
                                                          : GL_ALWAYS;
        GLenum write = s.operation == Operation::Replace ? GL_REPLACE
                       : s.operation == Operation::Zero  ? GL_ZERO
                                                         : GL_KEEP;
        glStencilFunc(compare, s.reference, s.readMask);
        glStencilMask(s.writeMask);
        glStencilOp(GL_KEEP, GL_KEEP, write);
        GLboolean color = s.writeColor ? GL_TRUE : GL_FALSE;
        glColorMask(color, color, color, color);
    }
};

GlesRenderer::GlesRenderer() : state_(std::make_unique<State>()) {}
GlesRenderer::~GlesRenderer() = default;

void GlesRenderer::init() {
    State& s = *state_;
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions && !s.parallelCompile; ++i) {
        std::string_view name =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        s.parallelCompile = name.ends_with("KHR_parallel_shader_compile");
    }
    // Asked before the shaders start: a question waits for all the GPU has still to do.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    s.renderer = rendererName();
    s.samples = drawsOnTheCpu(s.renderer) ? 0 : std::clamp(maxSamples, 0, 4);
    s.mesh.id = startLinking(kMeshVertex, kMeshFragment);
    s.effect.id = startLinking(kEffectVertex, kEffectFragment);
    s.sky.id = startLinking(kSkyVertex, kSkyFragment);
    s.ui.id = startLinking(kUiVertex, kUiFragment);

    glGenVertexArrays(1, &s.skyVao);
    glGenBuffers(1, &s.instances.vbo);
    for (Stream* stream : {&s.effects, &s.ui2d}) {
        glGenVertexArrays(1, &stream->vao);
        glGenBuffers(1, &stream->vbo);
    }
    glBindVertexArray(s.effects.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.effects.vbo);
    attribute(0, 3, sizeof(EffectVertex), offsetof(EffectVertex, position));
    attribute(1, 2, sizeof(EffectVertex), offsetof(EffectVertex, uv));
    attribute(2, 1, sizeof(EffectVertex), offsetof(EffectVertex, shape));
    attribute(3, 4, sizeof(EffectVertex), offsetof(EffectVertex, color));
    glBindVertexArray(s.ui2d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.ui2d.vbo);
    attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
    attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, shape));
    attribute(3, 4, sizeof(UiVertex), offsetof(UiVertex, color));
    attribute(4, 4, sizeof(UiVertex), offsetof(UiVertex, outline));
    attribute(5, 4, sizeof(UiVertex), offsetof(UiVertex, fill));
    glBindVertexArray(0);

    s.font.loadBaked(kBakedFontAtlas, kBakedFontAtlasSize);
    glGenTextures(1, &s.atlas);
    glBindTexture(GL_TEXTURE_2D, s.atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> empty(1, 0);
    const auto& pixels = s.font.loaded() ? s.font.atlas() : empty;
    int side = s.font.loaded() ? Font::atlasSize : 1;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sent now: a browser keeps the commands until a question or a full buffer sends them, and
    // the shaders would only start building when the first frame asks for them.
    glFlush();
}

bool GlesRenderer::shadersBuilt() {
    // KHR_parallel_shader_compile: the driver answers without waiting for the build.
    constexpr GLenum kCompletionStatus = 0x91B1;
    State& s = *state_;
    if (s.checked || !s.parallelCompile) return true;  // ready() will wait for them
    for (const auto& [program, name] : s.programs()) {
        GLint done = GL_TRUE;
        glGetProgramiv(program->id, kCompletionStatus, &done);
        if (!done) return false;
    }
    return true;
}

bool GlesRenderer::ready() {
    State& s = *state_;
    if (s.checked) return s.usable;
    s.checked = true;
    s.usable = true;
    for (const auto& [program, name] : s.programs())
        if (!linked(program->id, name)) s.usable = false;
    if (s.usable)
        logInfo("RENDER", s.renderer, ", ", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                ", ", s.samples, "x multisampling");
    return s.usable;
}

void GlesRenderer::reserve(glm::ivec2 size) {
    State& s = *state_;
    size = glm::max(size, glm::ivec2(1));
    if (s.target().size != size) s.target().allocate(size, s.samples);
}

bool GlesRenderer::targetMade() const {
    return state_->target().madeYet();
}

bool GlesRenderer::prepare(glm::ivec2 size) {
    reserve(size);
    return state_->target().check();
}

void GlesRenderer::render(Scene& scene, glm::ivec2 size) {
    State& s = *state_;
    s.current = (s.current + 1) % s.targets.size();
    if (!ready() || !prepare(size)) return;
    size = glm::max(size, glm::ivec2(1));
    ++s.frame;
    s.counts = {};
    s.collectViews(scene, size);
    s.buildUi(scene, size);
    s.uploadUi();

    glBindFramebuffer(GL_FRAMEBUFFER, s.target().drawFbo());
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the world is left-handed: fronts wind clockwise
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Where no camera draws, the colour of the first one's horizon. The interface's masks
    // start from this empty stencil: no pass before them writes it.
    Color clear = s.viewCount ? s.views[0].frame.atmosphere.skyHorizon : Atmosphere{}.skyHorizon;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    s.drawViews(size);
    glBindVertexArray(0);
    s.target().resolve();
    s.drawnSinceHandOver = true;
    if (s.frame % 60 == 0) s.evictUnused();
}

bool GlesRenderer::prepareAhead(const MeshRef& mesh) {
    return state_->prepareAhead(mesh);
}

bool GlesRenderer::prepareViewsAhead(Scene& scene, glm::ivec2 size) {
    return state_->prepareViewsAhead(scene, glm::max(size, glm::ivec2(1)));
}

void GlesRenderer::uploadAhead(const MeshRef& mesh) {
    DrawItem item;
    item.mesh = mesh.get();
    item.keep = mesh;
    state_->level(state_->cached(item), 0);
}

void GlesRenderer::present(glm::ivec2 windowSize) {
    const Target& t = state_->target();
    if (t.fbo) letterbox(t.fbo, t.size, windowSize);
}

void GlesRenderer::rotateTargets(int count) {
    state_->targets.resize(size_t(std::max(count, 1)));
}

std::optional<HandedFrame> GlesRenderer::handOver() {
    State& s = *state_;
    if (!s.drawnSinceHandOver) return std::nullopt;
    s.drawnSinceHandOver = false;
    const Target& t = s.target();
    HandedFrame frame{t.color, t.size, glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)};
    glFlush();  // the GPU starts on it now, while the caller goes on
    return frame;
}

void showFrame(const HandedFrame& frame, glm::ivec2 windowSize, uint32_t& readFramebuffer) {
    if (frame.drawn) {
        while (glClientWaitSync(frame.drawn, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNanoseconds) ==
               GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(frame.drawn);
    }
    if (!readFramebuffer) glGenFramebuffers(1, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    // Attached anew each time: the renderer may have made the target again under the same name.
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              frame.color);
    letterbox(readFramebuffer, frame.size, windowSize);
}

std::vector<uint8_t> GlesRenderer::readPixels() const {
    const Target& t = state_->target();
    std::vector<uint8_t> pixels(size_t(t.size.x) * size_t(t.size.y) * 4);
    if (!t.fbo) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.size.x, t.size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; pictures start at the top.
    size_t row = size_t(t.size.x) * 4;
    for (int y = 0; y < t.size.y / 2; ++y)
        std::swap_ranges(pixels.begin() + ptrdiff_t(size_t(y) * row),
                         pixels.begin() + ptrdiff_t(size_t(y + 1) * row),
                         pixels.begin() + ptrdiff_t(size_t(t.size.y - 1 - y) * row));
    return pixels;
}

glm::ivec2 GlesRenderer::size() const {
    return state_->target().size;
}

DrawCounts GlesRenderer::drawCounts() const {
    return state_->counts;
}

void GlesRenderer::shutdown() {
    State& s = *state_;
    for (auto& [mesh, gpu] : s.meshes) gpu.release();
    s.meshes.clear();
    for (Stream* stream : {&s.effects, &s.ui2d}) {
        glDeleteVertexArrays(1, &stream->vao);
        glDeleteBuffers(1, &stream->vbo);
    }
    glDeleteBuffers(1, &s.instances.vbo);
    glDeleteVertexArrays(1, &s.skyVao);
    glDeleteTextures(1, &s.atlas);
    for (Program* p : {&s.mesh, &s.effect, &s.sky, &s.ui}) glDeleteProgram(p->id);
    for (Target& t : s.targets) t.release();
    state_ = std::make_unique<State>();
}

std::string writePng(const std::string& path, glm::ivec2 size, const std::vector<uint8_t>& rgba) {
    if (size.x <= 0 || size.y <= 0 || rgba.size() != size_t(size.x) * size_t(size.y) * 4)
        return "there is no frame to write";
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4))
        return "cannot write " + path;
    return {};
}

}  // namespace engine
