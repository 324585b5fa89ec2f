// Wobble engine — the OpenGL ES 3 renderer (desktop OpenGL 3.3 core works too).
#include "engine/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/data/LayerTable.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/SoftBodyMotion.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SurfaceLook.h"
#include "engine/render/WorldText.h"
#include "engine/render/gl/GlDynamicMeshes.h"
#include "engine/render/gl/GlLitPrograms.h"
#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlSceneTarget.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextCache.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/render/gl/RoadGrain.h"
#include "engine/spline/Spline.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

enum Pattern : int { PATTERN_NONE = 0, PATTERN_GROW = 1, PATTERN_MELT = 2, PATTERN_HAZARD = 3 };
enum QuadMode : int { QUAD_DISC = 0, QUAD_TEXTURE = 1, QUAD_PLAIN = 2, QUAD_OUTLINED_TEXT = 3 };

/// One vertex of a world-space quad: position, texture coordinate, colour.
struct QuadVertex {
    // Build hands the offsets and component counts of these members to attributes 0, 1 and 2; a
    // change here needs the same change there.
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

glm::vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
glm::vec3 ToVec3(const Color& c) {
    return {c.r, c.g, c.b};
}

/// Property names that stand for the second colour slot: enemy materials colour their body
/// with one named colour and their lower part with the other.
constexpr std::array<std::string_view, 1> SECONDARY_COLOR_NAMES = {
    "Color_a9ee681c3d8a4cd3941d9da613d302e2"};

// The defaults make a renderer without a material, or with a material that has no colours, draw
// plain white. `secondary` carries a material's colour only when `twoTone` is set.
struct MaterialColors {
    Color primary = Color::White();
    Color secondary = Color::White();
    bool twoTone = false;
};

// Picks the colours by property name. The main colour wins wherever it stands in the list; without
// it, the first property that is not the secondary one is used. A material holding only the
// secondary name gets that colour in both places, with `twoTone` set.
MaterialColors ColorsOf(const Material* material) {
    MaterialColors colors;
    if (material == nullptr) return colors;
    const auto& properties = material->ColorProperties();
    if (properties.empty()) return colors;
    const std::pair<std::string, Color>* primary = nullptr;
    const std::pair<std::string, Color>* secondary = nullptr;
    for (const auto& property : properties) {
        const bool isSecondary =
            std::find(SECONDARY_COLOR_NAMES.begin(), SECONDARY_COLOR_NAMES.end(), property.first) !=
            SECONDARY_COLOR_NAMES.end();
        if (property.first == Material::MAIN_COLOR)
            primary = &property;
        else if (isSecondary && secondary == nullptr)
            secondary = &property;
    }
    if (primary == nullptr) {
        for (const auto& property : properties)
            if (&property != secondary) {
                primary = &property;
                break;
            }
    }
    colors.primary = primary != nullptr ? primary->second : properties.front().second;
    if (secondary != nullptr) {
        colors.secondary = secondary->second;
        colors.twoTone = true;
    }
    return colors;
}

struct RibbonCache {
    gl::GlMesh mesh;
    std::vector<glm::vec3> sections;  ///< centre of each cross section, along the ribbon
    GLsizei indicesPerSpan = 0;       ///< between two neighbouring sections
    float length = -1.0f;
    glm::vec3 first{0.0f};
    glm::vec3 last{0.0f};
    glm::vec3 middle{0.0f};
    float width = 0.0f;
    float thickness = 0.0f;
    bool road = false;
    int lastFrame = -1;
};

/// A soft body's drawn motion, kept between frames by the renderer's id.
struct SoftBodyCache {
    SoftBodyMotion motion;
    int lastFrame = -1;
};

/// The look of one renderer, found again only when its material changes.
struct LookCache {
    ObjectId material;  ///< by id: a new material may reuse a destroyed one's address
    SurfaceLook look;
    int lastFrame = -1;
};

/// A soft body drawn this frame: where its base is, its pose, and its state's tint.
struct SoftDraw {
    const MeshRenderer* renderer = nullptr;
    std::string_view material;
    glm::vec4 base{0.0f};  ///< xyz: base point; w: height
    glm::vec4 pose{0.0f};
    glm::vec4 tint{0.0f};
    glm::vec2 axis{0.0f};
    float top = 0.0f;
    float crown = 0.0f;  ///< the top of the body with its top part
    float width = 0.0f;
    glm::vec2 topOffset{0.0f};
    bool hasTop = false;
    Color color = Color::White();
};

/// One mesh to draw this frame, with everything the passes need.
struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const gl::GlMesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    MaterialColors colors;
    SurfaceLook look;
    int pattern = 0;
    int soft = -1;  ///< index into the frame's soft bodies, or -1
    bool casts = true;
    bool transparent = false;
    bool jelly = false;
    float halfWidth = 0.0f;
    Bounds world;  ///< world bounds, for culling; zero size for the road (never culled)
    const RibbonCache* ribbon = nullptr;  ///< a road or strip: drawn only over its part in view
    GLsizei firstIndex = 0;
    GLsizei indexCount = -1;  ///< all
    bool inShadow = true;     ///< within the shadow map's square this frame
    bool inView = true;       ///< possibly in the camera's view this frame
};

/// A finish gate the renderer stands over a finish pad: where its number goes.
struct GateAnchor {
    const Transform* owner = nullptr;  ///< the pad's parent, which holds the number's text
    glm::vec3 bar{0.0f};               ///< the front face of the crossbar, at its middle
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float height = 1.0f;  ///< of the crossbar
};

using gl::MeshUniforms;

/// What every lit program is given once per camera: the light, the fog, the eye, the shadow.
struct LitFrame {
    glm::vec3 lightDirection{0.0f};
    glm::vec3 lightColor{0.0f};  ///< linear, as the shaders sum light
    glm::vec3 skyAmbient{0.0f};
    glm::vec3 skyAmbientLinear{0.0f};
    glm::vec3 groundAmbient{0.0f};
    glm::vec3 fogColor{0.0f};  ///< linear
    glm::vec2 fog{0.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::mat4 viewProjection{1.0f};
    glm::mat4 lightViewProjection{1.0f};
    float shadowTexel = 0.0f;
    float time = 0.0f;
};

/// An sRGB colour in the linear space the lit shaders sum light in, by the same curve as theirs.
glm::vec3 ToLinear(const glm::vec3& c, bool fastGamma) {
    const glm::vec3 clamped = glm::max(c, glm::vec3(0.0f));
    return fastGamma ? clamped * clamped : glm::pow(clamped, glm::vec3(2.2f));
}

/// What a draw call sets besides the instances' models and colours: items that agree on all of
/// it are drawn together.
struct BatchKey {
    const gl::GlMesh* mesh = nullptr;
    int soft = -1;  ///< a soft body's pose is a uniform: each is a batch of its own
    int surface = 0;
    int pattern = 0;
    float gloss = 0.0f;
    float halfWidth = 0.0f;
    bool twoTone = false;
    bool strip = false;  ///< drawn with a depth offset, on the road's top

    bool operator==(const BatchKey&) const = default;
    bool operator<(const BatchKey& other) const {
        const auto mine = reinterpret_cast<std::uintptr_t>(mesh);
        const auto theirs = reinterpret_cast<std::uintptr_t>(other.mesh);
        return std::tie(mine, soft, surface, pattern, gloss, halfWidth, twoTone, strip) <
               std::tie(theirs, other.soft, other.surface, other.pattern, other.gloss,
                        other.halfWidth, other.twoTone, other.strip);
    }
};

/// Instances `first` to `first + count` of the frame's instance buffer, drawn in one call with
/// the uniforms of `item` (the first of them).
struct Batch {
    std::size_t item = 0;
    std::size_t first = 0;
    GLsizei count = 0;
};

constexpr float SHADOW_RADIUS = 18.0f;  ///< half the side of the shadowed square, world units

}  // namespace

struct GlRenderBackend::Impl {
    GlRenderSettings settings;
    int width = 1;
    int height = 1;
    GlFrameStats stats;

    std::unique_ptr<gl::GlLitPrograms> litPrograms;
    gl::LitProgram* currentLit = nullptr;  ///< in use since the last switch of program
    LitFrame litFrame;
    int litDraw = 0;  ///< counts camera draws: a lit program's shared uniforms are this draw's

    /// Depth only, for the shadow map and the jelly's first pass: rigid meshes, soft bodies.
    std::array<gl::GlProgram, 2> depth;
    std::array<MeshUniforms, 2> depthMesh;

    gl::GlProgram sky;
    GLint skyInverseViewProjection = -1, skyZenith = -1, skyHorizon = -1, skyGround = -1;
    GLint skySunDirection = -1, skyHasView = -1;

    gl::GlProgram quad;
    GLint quadViewProjection = -1, quadMode = -1, quadTexture = -1, quadTexel = -1;
    GLuint quadArray = 0;
    GLuint quadBuffer = 0;
    // Size of the GPU buffer in bytes, not in vertices.
    std::size_t quadCapacity = 0;
    std::vector<QuadVertex> quadVertices;

    GLuint shadowTexture = 0;
    GLuint shadowFramebuffer = 0;
    /// Where the cameras draw: the screen's framebuffer, or the scaled scene's target.
    GLuint sceneFramebuffer = 0;
    gl::GlSceneTarget sceneTarget;
    GLuint roadGrainTexture = 0;  ///< the road's grain tile, when the tier samples it
    int shadowSize = 0;

    std::array<gl::GlMesh, 6> primitives;  // indexed by MeshKind up to Quad
    std::map<std::string, gl::GlMesh, std::less<>> named;
    std::unordered_map<ObjectId, RibbonCache> ribbons;
    gl::GlDynamicMeshes dynamicMeshes;
    std::unordered_map<ObjectId, SoftBodyCache> softBodies;
    std::unordered_map<ObjectId, LookCache> looks;
    /// Mesh renderers once seen as part of a soft body, by renderer: they are drawn only while
    /// that body is (the jelly's top goes with its burst body).
    std::unordered_map<ObjectId, std::pair<ObjectId, int>> softParts;
    std::unordered_map<ObjectId, ViewFraming> framings;  ///< by camera
    std::unique_ptr<gl::GlTextCache> texts;
    std::unique_ptr<GlUiRenderer> ui;  ///< the screen-space UI, drawn over every camera

    RenderList list;
    std::vector<DrawItem> items;
    std::vector<GateAnchor> gates;
    std::vector<SoftDraw> bodies;
    std::vector<std::size_t> order;

    /// This camera's draw calls: each pass's batches and the instances they draw.
    std::vector<BatchKey> keys;  ///< by item
    std::vector<gl::MeshInstance> instances;
    std::vector<Batch> shadowBatches, opaqueBatches, jellyBatches, transparentBatches;
    GLuint instanceBuffer = 0;

    int frame = 0;
    float time = 0.0f;
    float deltaTime = 0.0f;
    int positiveLayer = -1, negativeLayer = -1, obstacleLayer = -1, enemyLayer = -1;

    bool Build(std::string& error);
    /// Makes the lit program for `key` current, with this camera's shared uniforms; false (and
    /// a message, once per program) when it does not build.
    bool UseLit(const BatchKey& key);
    bool BuildShadowMap(int size);
    void BuildRoadGrain();
    void GatherBodies();
    void GatherItems();
    void AddGate(DrawItem pad);
    void DrawSky(const glm::mat4& viewProjection, bool hasView, const Color& background,
                 bool behindScene = false);
    void DrawShadowMap(const glm::mat4& lightViewProjection);
    /// The sun's projection as the lit pass reads the shadow map (see shadowBorder).
    glm::mat4 ShadowLookup(const glm::mat4& lightViewProjection) const;
    /// Depth only, each batch through the rigid or the soft depth program.
    void DrawDepthBatches(const std::vector<Batch>& batches, const glm::mat4& viewProjection);
    void DrawCamera(Engine& engine, const Camera& camera, bool first);
    BatchKey KeyOf(const DrawItem& item) const;
    void AddBatches(std::vector<std::size_t>& chosen, bool byKey, bool shadowPass,
                    std::vector<Batch>& out);
    void BuildBatches(const glm::vec3& cameraPosition);
    void SetBatchUniforms(const MeshUniforms& u, const DrawItem& item);
    void DrawBatch(const MeshUniforms& u, const Batch& batch);
    void DrawLitBatch(const Batch& batch);
    void DrawQuads(QuadMode mode, const glm::mat4& viewProjection, GLuint texture = 0,
                   glm::vec2 texel = {0, 0});
    void AddQuad(const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up,
                 const glm::vec4& color, glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
    const gl::GlMesh* MeshFor(const MeshRenderer& renderer, glm::mat4& model, float& halfWidth,
                              bool road, const RibbonCache*& ribbon);
    const SurfaceLook& LookOf(const MeshRenderer& renderer);
    int PatternOf(const SceneObject& object) const;
    std::string_view LayerHint(const SceneObject& object) const;
    void ResolveLayers();
};

bool GlRenderBackend::Impl::Build(std::string& error) {
    for (const bool soft : {false, true}) {
        const std::string vertex = gl::MeshVertexDefines(soft, false, false) + gl::LIT_VERTEX;
        if (!depth[soft].Build(soft ? "depth (soft)" : "depth", vertex, gl::DEPTH_FRAGMENT, error))
            return false;
        depthMesh[soft].Find(depth[soft]);
    }
    if (!sky.Build("sky", gl::SKY_VERTEX, gl::SKY_FRAGMENT, error)) return false;
    if (!quad.Build("quad", gl::QUAD_VERTEX, gl::QUAD_FRAGMENT, error)) return false;
    skyInverseViewProjection = sky.Uniform("uInverseViewProjection");
    skyZenith = sky.Uniform("uZenith");
    skyHorizon = sky.Uniform("uHorizon");
    skyGround = sky.Uniform("uGround");
    skySunDirection = sky.Uniform("uSunDirection");
    skyHasView = sky.Uniform("uHasView");
    quadViewProjection = quad.Uniform("uViewProjection");
    quadMode = quad.Uniform("uMode");
    quadTexture = quad.Uniform("uTexture");
    quadTexel = quad.Uniform("uTexel");

    for (int kind = 0; kind < static_cast<int>(primitives.size()); ++kind)
        primitives[static_cast<std::size_t>(kind)].Upload(
            BuildPrimitiveMesh(static_cast<MeshKind>(kind)));

    glGenVertexArrays(1, &quadArray);
    glGenBuffers(1, &quadBuffer);
    glBindVertexArray(quadArray);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    constexpr auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
    glGenBuffers(1, &instanceBuffer);

    if (settings.shadowMapSize > 0 && !BuildShadowMap(settings.shadowMapSize)) {
        // A context without depth textures still draws, only without cast shadows.
        while (glGetError() != GL_NO_ERROR) {
        }
        shadowSize = 0;
    }

    if (settings.roadGrainTexture) BuildRoadGrain();

    litPrograms = std::make_unique<gl::GlLitPrograms>(gl::LitFeatures{
        .shadowTaps = settings.shadowTaps,
        .shadows = settings.shadows && shadowSize > 0,
        .vertexFog = settings.vertexFog,
        .vertexShadowCoords = settings.vertexShadowCoords,
        .fastGamma = settings.fastGamma,
        .grainTexture = settings.roadGrainTexture,
        .shadowBorder = settings.shadowBorder,
        .fastHighlight = settings.fastHighlight,
        .flatVertexLight = settings.flatVertexLight,
    });
    // The surfaces of every level's first frame (plain, jelly, road) are built now, so that
    // frame does not wait for them; the others on first use.
    for (const SurfaceKind kind : {SurfaceKind::Matte, SurfaceKind::Jelly, SurfaceKind::Road})
        if (litPrograms->Get(static_cast<int>(kind), PATTERN_NONE, kind == SurfaceKind::Jelly,
                             error) == nullptr)
            return false;

    texts = std::make_unique<gl::GlTextCache>(settings.fontFile);
    ui = GlUiRenderer::Create({}, error);
    if (!ui) return false;
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "GL error " + std::to_string(status) + " while setting up the renderer";
        return false;
    }
    return true;
}

bool GlRenderBackend::Impl::BuildShadowMap(int size) {
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering with comparison gives each lookup a 2 x 2 percentage-closer filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) return false;
    shadowSize = size;
    return true;
}

void GlRenderBackend::Impl::BuildRoadGrain() {
    const std::vector<std::uint8_t> texels = gl::RoadGrain::Build();
    glGenTextures(1, &roadGrainTexture);
    glBindTexture(GL_TEXTURE_2D, roadGrainTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, gl::RoadGrain::SIZE, gl::RoadGrain::SIZE, 0, GL_RED,
                 GL_UNSIGNED_BYTE, texels.data());
    // No mipmaps: the per-pixel grain it stands in for is not filtered either, and a mipmapped
    // lookup would cost each pixel its level's computation.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderBackend::Impl::ResolveLayers() {
    const LayerTable* layers = Services::Get<LayerTable>();
    if (layers == nullptr) return;
    positiveLayer = layers->NameToLayer("Positive");
    negativeLayer = layers->NameToLayer("Negative");
    obstacleLayer = layers->NameToLayer("Obstacle");
    enemyLayer = layers->NameToLayer("Enemy");
}

int GlRenderBackend::Impl::PatternOf(const SceneObject& object) const {
    const int layer = object.Layer();
    // Must come before the comparisons: unresolved layers are -1, so an object on layer -1 would
    // otherwise match the first of them and be given the grow pattern.
    if (layer < 0) return PATTERN_NONE;
    if (layer == positiveLayer) return PATTERN_GROW;
    if (layer == negativeLayer) return PATTERN_MELT;
    if (layer == obstacleLayer) return PATTERN_HAZARD;
    return PATTERN_NONE;
}

std::string_view GlRenderBackend::Impl::LayerHint(const SceneObject& object) const {
    const int layer = object.Layer();
    if (layer < 0) return {};
    if (layer == positiveLayer) return "Positive";
    if (layer == negativeLayer) return "Negative";
    if (layer == obstacleLayer) return "Obstacle";
    if (layer == enemyLayer) return "Enemy";
    return {};
}

const SurfaceLook& GlRenderBackend::Impl::LookOf(const MeshRenderer& renderer) {
    LookCache& cache = looks[renderer.Id()];
    const Material* material = renderer.GetSharedMaterial(0);
    const ObjectId materialId = material != nullptr ? material->Id() : ObjectId{};
    if (cache.lastFrame < 0 || cache.material != materialId) {
        cache.material = materialId;
        cache.look = LookFor(material != nullptr ? std::string_view(material->Name()) : "",
                             renderer.Owner().Name(), LayerHint(renderer.Owner()));
    }
    cache.lastFrame = frame;
    return cache.look;
}

// `right` and `up` are half extents: (2,0,0) and (0,1,0) give a rectangle 4 wide and 2 high around
// `centre`. It is stored as two triangles, six vertices in all. The upper edge takes `uvMin.y`, so
// v runs downwards from the top of an image.
void GlRenderBackend::Impl::AddQuad(const glm::vec3& centre, const glm::vec3& right,
                                    const glm::vec3& up, const glm::vec4& color, glm::vec2 uvMin,
                                    glm::vec2 uvMax) {
    const QuadVertex a{centre - right - up, {uvMin.x, uvMax.y}, color};
    const QuadVertex b{centre + right - up, {uvMax.x, uvMax.y}, color};
    const QuadVertex c{centre + right + up, {uvMax.x, uvMin.y}, color};
    const QuadVertex d{centre - right + up, {uvMin.x, uvMin.y}, color};
    quadVertices.insert(quadVertices.end(), {a, b, c, a, c, d});
}

void GlRenderBackend::Impl::DrawQuads(QuadMode mode, const glm::mat4& viewProjection,
                                      GLuint texture, glm::vec2 texel) {
    if (quadVertices.empty()) return;
    quad.Use();
    glUniformMatrix4fv(quadViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(quadMode, mode);
    glUniform1i(quadTexture, 0);
    glUniform2f(quadTexel, texel.x, texel.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(quadArray);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    const std::size_t bytes = quadVertices.size() * sizeof(QuadVertex);
    if (bytes > quadCapacity) {
        quadCapacity = std::max(bytes, quadCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCapacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    const Clock::time_point submit = Clock::now();
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quadVertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quadVertices.size()));
    stats.driverMilliseconds +=
        std::chrono::duration<double, std::milli>(Clock::now() - submit).count();
    stats.drawCalls += 1;
    stats.triangles += static_cast<int>(quadVertices.size() / 3);
    quadVertices.clear();
}

const gl::GlMesh* GlRenderBackend::Impl::MeshFor(const MeshRenderer& renderer, glm::mat4& model,
                                                 float& halfWidth, bool road,
                                                 const RibbonCache*& ribbon) {
    const MeshKind kind = renderer.Mesh();
    if (kind != MeshKind::Named) return &primitives[static_cast<std::size_t>(kind)];

    const std::string& name = renderer.MeshName();
    if (name == RIBBON_MESH_NAME) {
        const Spline* spline = renderer.Owner().GetComponent<Spline>();
        if (spline != nullptr) {
            const SplineCurve& curve = spline->Curve();
            const Bounds bounds = renderer.LocalBounds();
            RibbonCache& cache = ribbons[renderer.Id()];
            cache.lastFrame = frame;
            const float length = curve.Length();
            const glm::vec3 first = curve.SampleAtFraction(0.0f).position;
            const glm::vec3 last = curve.SampleAtFraction(1.0f).position;
            const glm::vec3 middle = curve.SampleAtFraction(0.5f).position;
            if (length != cache.length || first != cache.first || last != cache.last ||
                middle != cache.middle || bounds.size.x != cache.width ||
                bounds.size.y != cache.thickness || road != cache.road) {
                // The road gets kerbs and runs on past its ends; growth and melt stretches laid
                // along it as ribbons stay flat and end where they end.
                RoadSettings shape;
                shape.width = bounds.size.x;
                shape.thickness = bounds.size.y;
                shape.kerbWidth = road ? std::min(settings.kerbWidth, bounds.size.x * 0.1f) : 0.0f;
                shape.kerbHeight = road ? settings.kerbHeight : 0.0f;
                shape.leadIn = road ? shape.leadIn : 0.0f;
                shape.leadOut = road ? shape.leadOut : 0.0f;
                // A strip's centre line is a polyline sampled off the road: its own frame can
                // roll at the corners, which would sink half of the strip into the road.
                shape.level = !road;
                const MeshData built = BuildRoadMesh(curve, shape, &cache.sections);
                cache.indicesPerSpan =
                    cache.sections.size() > 1
                        ? static_cast<GLsizei>(built.indices.size() / (cache.sections.size() - 1))
                        : 0;
                cache.mesh.Upload(built);
                cache.road = road;
                cache.length = length;
                cache.first = first;
                cache.last = last;
                cache.middle = middle;
                cache.width = bounds.size.x;
                cache.thickness = bounds.size.y;
            }
            halfWidth = cache.width * 0.5f -
                        (road ? std::min(settings.kerbWidth, cache.width * 0.1f) : 0.0f);
            model = glm::mat4(1.0f);  // the curve is in world space already
            ribbon = &cache;
            return &cache.mesh;
        }
    }
    if (name == DynamicMesh::MESH_NAME)
        if (const auto* dynamic = renderer.Owner().GetComponent<DynamicMesh>()) {
            const gl::GlMesh& mesh = dynamicMeshes.MeshFor(*dynamic, frame);
            stats.dynamicVertices += static_cast<int>(dynamicMeshes.LastUploadedVertices());
            return &mesh;
        }
    auto found = named.find(name);
    if (found != named.end()) return &found->second;
    // A mesh nobody registered yet: its box from the data's bounds, so it is still seen.
    const Bounds bounds = renderer.LocalBounds();
    model = model * glm::translate(glm::mat4(1.0f), bounds.center) *
            glm::scale(glm::mat4(1.0f), glm::max(bounds.size, glm::vec3(0.001f)));
    return &primitives[static_cast<std::size_t>(MeshKind::Box)];
}

/// The soft bodies (skinned renderers) of the frame and their poses. A mesh renderer that shares
/// a soft body's material (the jelly's top) is part of that body: it moves with it, is tinted
/// with it and goes when it goes.
void GlRenderBackend::Impl::GatherBodies() {
    bodies.clear();
    for (Renderer* renderer : list.renderers) {
        const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer);
        if (skinned == nullptr) continue;
        SoftDraw body;
        body.renderer = skinned;
        const Material* material = skinned->GetSharedMaterial(0);
        body.material = material != nullptr ? BaseMaterialName(material->Name()) : "";
        body.color = ColorsOf(material).primary;
        const Bounds world = skinned->WorldBounds();
        body.base = {world.center.x, world.Min().y, world.center.z, std::max(world.size.y, 0.01f)};
        body.axis = {world.center.x, world.center.z};
        body.top = world.Max().y;
        body.crown = body.top;
        body.width = std::max(world.size.x, world.size.z);
        bodies.push_back(body);
    }
    if (bodies.empty()) return;
    for (Renderer* renderer : list.renderers) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(renderer);
        if (mesh == nullptr || dynamic_cast<const SkinnedMeshRenderer*>(mesh) != nullptr) continue;
        const Material* material = mesh->GetSharedMaterial(0);
        if (material == nullptr) continue;
        const std::string_view name = BaseMaterialName(material->Name());
        const glm::vec3 position = mesh->GetTransform().Position();
        SoftDraw* nearest = nullptr;
        float best = 0.0f;
        for (SoftDraw& body : bodies) {
            if (body.material != name) continue;
            const float d = glm::distance(glm::vec2(position.x, position.z), body.axis);
            if (nearest == nullptr || d < best) {
                nearest = &body;
                best = d;
            }
        }
        if (nearest == nullptr || nearest->hasTop) continue;
        softParts[mesh->Id()] = {nearest->renderer->Id(), frame};
        nearest->hasTop = true;
        nearest->topOffset = glm::vec2(position.x, position.z) - nearest->axis;
    }
    for (SoftDraw& body : bodies) {
        SoftBodyCache& cache = softBodies[body.renderer->Id()];
        if (cache.lastFrame != frame) {
            cache.lastFrame = frame;
            const glm::vec3 scale3 = body.renderer->GetTransform().LossyScale();
            const float scale =
                (std::abs(scale3.x) + std::abs(scale3.y) + std::abs(scale3.z)) / 3.0f;
            cache.motion.Advance(body.renderer->GetTransform().Position(), scale,
                                 body.hasTop ? body.topOffset : glm::vec2(0.0f), deltaTime);
        }
        const SoftBodyMotion::Pose& pose = cache.motion.Current();
        if (settings.softBodies) body.pose = {pose.lean.x, pose.lean.y, pose.squash, pose.wobble};
        // Growing reads warmer and brighter, melting darker and colder.
        const float growing = std::clamp(pose.growth * 1.5f, 0.0f, 0.45f);
        const float melting = std::clamp(-pose.growth * 1.5f, 0.0f, 0.45f);
        if (growing > melting)
            body.tint = {0.80f, 1.0f, 0.35f, growing};
        else
            body.tint = {0.10f, 0.45f, 0.40f, melting};
    }
}

/// Stands a gate over a finish pad (a flat, wide box of the gate look): two posts at its sides
/// and a crossbar at its front edge, where the pad's number is drawn upright. Only drawn: the
/// game's triggers are the pads' own.
void GlRenderBackend::Impl::AddGate(DrawItem pad) {  // a copy: items grows below
    const glm::vec3 across = glm::vec3(pad.model[0]);
    const glm::vec3 upward = glm::vec3(pad.model[1]);
    const glm::vec3 along = glm::vec3(pad.model[2]);
    const float halfWidth = 0.5f * glm::length(across);
    const float halfDepth = 0.5f * glm::length(along);
    if (halfWidth < 1.0f || halfDepth < 0.5f || glm::length(upward) > 0.4f) return;
    const glm::vec3 right = across / (2.0f * halfWidth);
    const glm::vec3 forward = along / (2.0f * halfDepth);
    const glm::vec3 up = glm::normalize(glm::cross(forward, right));
    const glm::vec3 front = glm::vec3(pad.model[3]) - forward * (halfDepth - 0.2f);
    constexpr float HEIGHT = 3.2f;
    const auto part = [&](const glm::vec3& centre, const glm::vec3& size, const Color& color) {
        DrawItem item = pad;
        item.model = glm::mat4(glm::vec4(right * size.x, 0.0f), glm::vec4(up * size.y, 0.0f),
                               glm::vec4(forward * size.z, 0.0f), glm::vec4(centre, 1.0f));
        item.mesh = &primitives[static_cast<std::size_t>(MeshKind::Box)];
        item.colors.primary = color;
        item.colors.twoTone = false;
        item.pattern = PATTERN_NONE;
        item.casts = true;
        item.world = Bounds{
            centre, glm::abs(right * size.x) + glm::abs(up * size.y) + glm::abs(forward * size.z)};
        items.push_back(item);
    };
    const Color post{0.96f, 0.96f, 0.94f, 1.0f};
    for (const float side : {-1.0f, 1.0f})
        part(front + right * (side * (halfWidth - 0.15f)) + up * (HEIGHT * 0.5f),
             {0.28f, HEIGHT, 0.28f}, post);
    part(front + up * HEIGHT, {2.0f * halfWidth, 0.8f, 0.3f}, pad.colors.primary);
    const Transform* owner = pad.renderer->GetTransform().Parent();
    if (owner != nullptr)
        gates.push_back({owner, front + up * HEIGHT - forward * 0.17f, right, up, 0.8f});
}

void GlRenderBackend::Impl::GatherItems() {
    items.clear();
    gates.clear();
    for (Renderer* renderer : list.renderers) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(renderer);
        if (mesh == nullptr) continue;
        DrawItem item;
        item.renderer = mesh;
        item.model = mesh->GetTransform().LocalToWorld();
        item.look = LookOf(*mesh);
        item.mesh = MeshFor(*mesh, item.model, item.halfWidth, item.look.kind == SurfaceKind::Road,
                            item.ribbon);
        if (item.mesh == nullptr || item.mesh->IndexCount() == 0) continue;
        const Material* material = mesh->GetSharedMaterial(0);
        item.colors = ColorsOf(material);
        item.pattern = PatternOf(mesh->Owner());
        const bool skinned = dynamic_cast<const SkinnedMeshRenderer*>(mesh) != nullptr;
        const std::string_view name = material != nullptr ? BaseMaterialName(material->Name()) : "";
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (skinned ? bodies[i].renderer == mesh : bodies[i].material == name) {
                item.soft = static_cast<int>(i);
                break;
            }
        }
        if (skinned && item.soft < 0) continue;
        if (!skinned && item.soft < 0) {
            auto part = softParts.find(mesh->Id());
            if (part != softParts.end()) {
                part->second.second = frame;
                continue;  // its body is not drawn: gone in its burst, or hidden
            }
        }
        if (!skinned && item.soft >= 0) {
            const SoftDraw& body = bodies[static_cast<std::size_t>(item.soft)];
            if (!body.hasTop) {
                item.soft = -1;
            } else {
                // The top sits on the body's axis, at the body's top: the lean it gives is
                // drawn by bending the whole body, so the two never come apart.
                const glm::vec3 position = mesh->GetTransform().Position();
                const float radius = 0.5f * mesh->WorldBounds().size.y;
                const float y = std::clamp(position.y, body.top, body.top + 0.6f * radius);
                const glm::vec3 seat{body.axis.x, y, body.axis.y};
                item.model = glm::translate(glm::mat4(1.0f), seat - position) * item.model;
                bodies[static_cast<std::size_t>(item.soft)].crown = std::max(body.top, y + radius);
                item.colors.primary = body.color;
            }
        }
        const bool whiteMain = item.colors.primary.r > 0.99f && item.colors.primary.g > 0.99f &&
                               item.colors.primary.b > 0.99f;
        if (item.look.replacesWhite && whiteMain) {
            const float a = item.colors.primary.a;
            item.colors.primary = item.look.color;
            item.colors.primary.a = a;
        }
        item.world = mesh->Mesh() == MeshKind::Named && mesh->MeshName() == RIBBON_MESH_NAME
                         ? Bounds{}
                         : mesh->WorldBounds();
        item.jelly = item.soft >= 0 && item.look.kind == SurfaceKind::Jelly;
        item.transparent = item.jelly || item.colors.primary.a < 0.999f;
        // The road and the flat growth and melt strips only receive shadows.
        item.casts = item.look.kind != SurfaceKind::Road && item.look.kind != SurfaceKind::Strip &&
                     item.look.kind != SurfaceKind::Glow;
        items.push_back(item);
        if (item.look.kind == SurfaceKind::Gate && settings.finishGates) AddGate(items.back());
    }
}

BatchKey GlRenderBackend::Impl::KeyOf(const DrawItem& item) const {
    BatchKey key;
    key.mesh = item.mesh;
    key.soft = item.soft;
    key.surface = static_cast<int>(item.jelly                             ? SurfaceKind::Jelly
                                   : item.look.kind == SurfaceKind::Jelly ? SurfaceKind::Matte
                                                                          : item.look.kind);
    key.pattern = item.pattern;
    key.gloss = item.look.gloss;
    key.halfWidth = item.halfWidth;
    key.twoTone = item.colors.twoTone;
    key.strip = item.look.kind == SurfaceKind::Strip;
    return key;
}

/// Appends the batches of the items in `chosen`: runs of items that agree on their key. With
/// `byKey` the items are first ordered by key, so every item of one key joins one batch;
/// without, their order is kept (far to near) and only neighbours join. The shadow pass only
/// cares for the mesh and the soft pose.
void GlRenderBackend::Impl::AddBatches(std::vector<std::size_t>& chosen, bool byKey,
                                       bool shadowPass, std::vector<Batch>& out) {
    const auto keyOf = [&](std::size_t item) {
        if (!shadowPass) return keys[item];
        BatchKey key;
        key.mesh = keys[item].mesh;
        key.soft = keys[item].soft;
        return key;
    };
    if (byKey)
        std::sort(chosen.begin(), chosen.end(), [&](std::size_t a, std::size_t b) {
            const BatchKey ka = keyOf(a);
            const BatchKey kb = keyOf(b);
            return ka < kb || (ka == kb && a < b);
        });
    for (std::size_t n = 0; n < chosen.size(); ++n) {
        const std::size_t i = chosen[n];
        const bool joins = settings.batching && n > 0 && keyOf(chosen[n - 1]) == keyOf(i);
        if (!joins) out.push_back({i, instances.size(), 0});
        const DrawItem& item = items[i];
        instances.push_back(
            {item.model, ToVec4(item.colors.primary), ToVec4(item.colors.secondary)});
        out.back().count += 1;
    }
}

/// Every pass's draw calls for one camera, after culling; their instances go to the GPU in one
/// upload.
void GlRenderBackend::Impl::BuildBatches(const glm::vec3& cameraPosition) {
    keys.clear();
    for (const DrawItem& item : items) keys.push_back(KeyOf(item));
    instances.clear();
    shadowBatches.clear();
    opaqueBatches.clear();
    jellyBatches.clear();
    transparentBatches.clear();

    order.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].casts && items[i].inShadow) order.push_back(i);
    AddBatches(order, true, true, shadowBatches);

    order.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].transparent && items[i].inView) order.push_back(i);
    AddBatches(order, true, false, opaqueBatches);
    // The road last: the opaque meshes stand on it and the strips lie on it, so the depth test
    // spares the shading of the road's pixels they cover (a strip can cover half the screen).
    std::stable_partition(opaqueBatches.begin(), opaqueBatches.end(), [&](const Batch& batch) {
        return keys[batch.item].surface != static_cast<int>(SurfaceKind::Road);
    });

    // The jelly's parts each carry their body's pose: a draw call each.
    order.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].jelly) order.push_back(i);
    AddBatches(order, false, false, jellyBatches);

    order.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].transparent && !items[i].jelly && items[i].inView) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const float da =
            glm::distance(items[a].renderer->GetTransform().Position(), cameraPosition);
        const float db =
            glm::distance(items[b].renderer->GetTransform().Position(), cameraPosition);
        return da > db || (da == db && a < b);
    });
    AddBatches(order, false, false, transparentBatches);

    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A fresh store each time: the driver need not wait for draws still reading the last one.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(instances.size() * sizeof(gl::MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);
}

void GlRenderBackend::Impl::SetBatchUniforms(const MeshUniforms& u, const DrawItem& item) {
    const Bounds& local = item.mesh->LocalBounds();
    glUniform2f(u.heightRange, local.Min().y, local.Max().y);
    if (item.soft >= 0) {
        const SoftDraw& body = bodies[static_cast<std::size_t>(item.soft)];
        glUniform4fv(u.softBase, 1, glm::value_ptr(body.base));
        glUniform4fv(u.softPose, 1, glm::value_ptr(body.pose));
    } else {
        glUniform4f(u.softBase, 0.0f, 0.0f, 0.0f, 0.0f);
        glUniform4f(u.softPose, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

void GlRenderBackend::Impl::DrawBatch(const MeshUniforms& u, const Batch& batch) {
    const DrawItem& item = items[batch.item];
    SetBatchUniforms(u, item);
    const Clock::time_point submit = Clock::now();
    item.mesh->DrawInstances(instanceBuffer, batch.first, batch.count, item.firstIndex,
                             item.indexCount);
    stats.driverMilliseconds +=
        std::chrono::duration<double, std::milli>(Clock::now() - submit).count();
    stats.drawCalls += 1;
    const GLsizei indices = item.indexCount >= 0 ? item.indexCount : item.mesh->IndexCount();
    stats.triangles += indices / 3 * batch.count;
}

bool GlRenderBackend::Impl::UseLit(const BatchKey& key) {
    std::string error;
    gl::LitProgram* program = litPrograms->Get(key.surface, key.pattern, key.soft >= 0, error);
    if (program == nullptr) {
        // A driver that cannot build one surface's program still draws the others.
        if (!error.empty()) std::fprintf(stderr, "wobble: renderer: %s\n", error.c_str());
        return false;
    }
    if (program != currentLit) {
        program->program.Use();
        currentLit = program;
    }
    if (program->frame == litDraw) return true;
    program->frame = litDraw;
    const LitFrame& f = litFrame;
    glUniform3fv(program->lightDirection, 1, glm::value_ptr(f.lightDirection));
    glUniform3fv(program->lightColor, 1, glm::value_ptr(f.lightColor));
    glUniform3fv(program->skyAmbient, 1, glm::value_ptr(f.skyAmbient));
    glUniform3fv(program->skyAmbientLinear, 1, glm::value_ptr(f.skyAmbientLinear));
    glUniform3fv(program->groundAmbient, 1, glm::value_ptr(f.groundAmbient));
    glUniform3fv(program->fogColor, 1, glm::value_ptr(f.fogColor));
    glUniform2fv(program->fog, 1, glm::value_ptr(f.fog));
    glUniform3fv(program->cameraPosition, 1, glm::value_ptr(f.cameraPosition));
    glUniformMatrix4fv(program->lightViewProjection, 1, GL_FALSE,
                       glm::value_ptr(f.lightViewProjection));
    glUniform1f(program->shadowTexel, f.shadowTexel);
    glUniform1i(program->shadowMap, 1);
    glUniform1i(program->roadGrain, 2);
    glUniform1f(program->time, f.time);
    glUniformMatrix4fv(program->mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    return true;
}

void GlRenderBackend::Impl::DrawLitBatch(const Batch& batch) {
    const DrawItem& item = items[batch.item];
    const BatchKey& key = keys[batch.item];
    if (!UseLit(key)) return;
    const gl::LitProgram& program = *currentLit;
    glUniform1f(program.twoTone, key.twoTone ? 1.0f : 0.0f);
    glUniform1f(program.gloss, key.gloss);
    const glm::vec4 tint =
        item.soft >= 0 ? bodies[static_cast<std::size_t>(item.soft)].tint : glm::vec4(0.0f);
    const glm::vec4 linearTint{ToLinear(glm::vec3(tint), settings.fastGamma), tint.a};
    glUniform4fv(program.tint, 1, glm::value_ptr(linearTint));
    glUniform1f(program.halfWidth, key.halfWidth);
    // Growth and melt surfaces lie on the road's top: pulled towards the eye in depth, they
    // win over it everywhere instead of fighting it pixel by pixel.
    if (key.strip) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    }
    DrawBatch(program.mesh, batch);
    if (key.strip) glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderBackend::Impl::DrawDepthBatches(const std::vector<Batch>& batches,
                                             const glm::mat4& viewProjection) {
    for (const bool soft : {false, true}) {
        depth[soft].Use();
        glUniformMatrix4fv(depthMesh[soft].viewProjection, 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
    }
    bool soft = true;  // the program in use
    for (const Batch& batch : batches) {
        const bool batchSoft = items[batch.item].soft >= 0;
        if (batchSoft != soft) depth[batchSoft].Use();
        soft = batchSoft;
        DrawBatch(depthMesh[soft], batch);
    }
}

glm::mat4 GlRenderBackend::Impl::ShadowLookup(const glm::mat4& lightViewProjection) const {
    if (!settings.shadowBorder || shadowSize <= 2) return lightViewProjection;
    // The casters were drawn into the inner (size - 2)² texels. A lookup outside the square
    // lands, clamped to the edge, on the far-depth ring and reads lit, which spares every lit
    // pixel the test of its coordinates against the square and the branch around its lookup.
    const float inner = static_cast<float>(shadowSize - 2) / static_cast<float>(shadowSize);
    return glm::scale(glm::mat4(1.0f), glm::vec3(inner, inner, 1.0f)) * lightViewProjection;
}

void GlRenderBackend::Impl::DrawShadowMap(const glm::mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The clear covers the whole map; with a border, the casters are drawn inside its outer
    // ring of texels, which stays at the far depth (ShadowLookup).
    const int border = settings.shadowBorder ? 1 : 0;
    glViewport(border, border, shadowSize - 2 * border, shadowSize - 2 * border);
    // Pushing the casters' depth back keeps lit faces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    DrawDepthBatches(shadowBatches, lightViewProjection);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    glViewport(0, 0, width, height);
}

/// The colours the sky, the fog and the ambient light are made of, from a camera's background.
struct SkyColors {
    glm::vec3 zenith, horizon, ground;
};

SkyColors SkyFrom(const Color& background) {
    const glm::vec3 b = ToVec3(background);
    SkyColors sky;
    sky.zenith = glm::clamp(b * glm::vec3(0.62f, 0.78f, 0.98f), 0.0f, 1.0f);
    sky.horizon = glm::mix(b, glm::vec3(0.97f, 0.95f, 0.92f), 0.55f);
    sky.ground = glm::mix(sky.horizon, glm::vec3(0.55f, 0.6f, 0.62f), 0.5f);
    return sky;
}

void GlRenderBackend::Impl::DrawSky(const glm::mat4& viewProjection, bool hasView,
                                    const Color& background, bool behindScene) {
    const SkyColors colors = SkyFrom(background);
    if (behindScene) {
        // At the far end of the depth range: it fills only what the cleared depth still holds.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky.Use();
    const glm::mat4 inverse = hasView ? glm::inverse(viewProjection) : glm::mat4(1.0f);
    glUniformMatrix4fv(skyInverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(skyZenith, 1, glm::value_ptr(colors.zenith));
    glUniform3fv(skyHorizon, 1, glm::value_ptr(colors.horizon));
    glUniform3fv(skyGround, 1, glm::value_ptr(colors.ground));
    const glm::vec3 light = glm::normalize(settings.lightDirection);
    glUniform3fv(skySunDirection, 1, glm::value_ptr(light));
    glUniform1f(skyHasView, hasView ? 1.0f : 0.0f);
    glBindVertexArray(quadArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.drawCalls += 1;
    stats.triangles += 1;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::Impl::DrawCamera(Engine& engine, const Camera& camera, bool first) {
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const Transform& cameraTransform = camera.GetTransform();
    const glm::vec3 cameraForward = cameraTransform.Forward();
    const glm::vec3 cameraRight = cameraTransform.Right();
    const glm::vec3 cameraUp = cameraTransform.Up();

    // The view pulls back and up as the jelly grows; only the drawn view moves, never the
    // camera's transform.
    ViewFraming& framing = framings[camera.Id()];
    float jellyHeight = 0.0f;
    for (const SoftDraw& body : bodies) jellyHeight = std::max(jellyHeight, body.base.w);
    if (bodies.empty()) framing.Reset();
    if (settings.viewFraming) framing.Advance(jellyHeight, deltaTime);
    glm::vec3 flatForward{cameraForward.x, 0.0f, cameraForward.z};
    flatForward = glm::length(flatForward) > 1e-4f ? glm::normalize(flatForward)
                                                   : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 viewShift = -flatForward * framing.Back() + glm::vec3(0, 1, 0) * framing.Up();
    const glm::vec3 cameraPosition = cameraTransform.Position() + viewShift;
    const glm::mat4 view = camera.ViewMatrix() * glm::translate(glm::mat4(1.0f), -viewShift);
    const glm::mat4 viewProjection = camera.ProjectionMatrix(aspect) * view;

    const SkyColors skyColors = SkyFrom(camera.BackgroundColor());
    if (first) {
        glClearColor(skyColors.horizon.r, skyColors.horizon.g, skyColors.horizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // The sun's shadow map covers a square of road around the jelly and ahead of it.
    const glm::vec3 light = glm::normalize(settings.lightDirection);
    glm::vec3 focus = cameraTransform.Position() + flatForward * 12.0f;
    if (!bodies.empty()) {
        const SoftDraw& body = bodies.front();
        focus = glm::vec3(body.base) + flatForward * (SHADOW_RADIUS * 0.55f);
    }
    const glm::vec3 lightUp =
        std::abs(light.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 lightView = glm::lookAt(focus - light * 60.0f, focus, lightUp);
    const glm::mat4 lightProjection =
        glm::ortho(-SHADOW_RADIUS, SHADOW_RADIUS, -SHADOW_RADIUS, SHADOW_RADIUS, 1.0f, 140.0f);
    const glm::mat4 lightViewProjection = lightProjection * lightView;
    const bool shadows = settings.shadows && shadowSize > 0;
    // Culling on the CPU saves draw calls and a software rasteriser the vertex work of meshes
    // nobody sees: outside the view's frustum or past the fog, and for the shadow map outside
    // its square or too small to cast a shadow worth drawing.
    std::array<glm::vec4, 5> planes;  // left, right, bottom, top, near; inside where >= 0
    {
        const glm::mat4 m = glm::transpose(viewProjection);
        planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2]};
        for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
    }
    for (DrawItem& item : items) {
        if (item.world.size == glm::vec3(0.0f)) continue;
        const float radius = 0.5f * glm::length(item.world.size);
        bool inside =
            glm::distance(item.world.center, cameraPosition) - radius < settings.fogEnd + 20.0f;
        for (const glm::vec4& plane : planes)
            inside = inside && glm::dot(glm::vec3(plane), item.world.center) + plane.w > -radius;
        item.inView = inside;
        const glm::vec2 offset{item.world.center.x - focus.x, item.world.center.z - focus.z};
        item.inShadow = radius > 0.12f && std::max(std::abs(offset.x), std::abs(offset.y)) <
                                              SHADOW_RADIUS * 1.2f + radius;
    }
    // A road or strip is one long mesh, mostly behind the eye or in the fog: only the run of its
    // sections from the first to the last one in view is drawn.
    for (DrawItem& item : items) {
        // Only for what casts no shadow: the sun sees other parts than the eye does.
        if (item.ribbon == nullptr || item.ribbon->indicesPerSpan <= 0 || item.casts) continue;
        const std::vector<glm::vec3>& sections = item.ribbon->sections;
        const float radius = 0.5f * item.ribbon->width + 1.0f;
        const auto seen = [&](const glm::vec3& centre) {
            if (glm::distance(centre, cameraPosition) - radius > settings.fogEnd + 20.0f)
                return false;
            for (const glm::vec4& plane : planes)
                if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
            return true;
        };
        std::size_t firstSeen = sections.size();
        std::size_t lastSeen = 0;
        for (std::size_t i = 0; i < sections.size(); ++i)
            if (seen(sections[i])) {
                firstSeen = std::min(firstSeen, i);
                lastSeen = i;
            }
        item.inView = firstSeen < sections.size();
        if (!item.inView) continue;
        // The spans on either side of the sections seen, so a span that crosses the edge of
        // the view is kept.
        const std::size_t firstSpan = firstSeen > 0 ? firstSeen - 1 : 0;
        const std::size_t endSpan = std::min(lastSeen + 1, sections.size() - 1);
        item.firstIndex = static_cast<GLsizei>(firstSpan) * item.ribbon->indicesPerSpan;
        item.indexCount = static_cast<GLsizei>(endSpan - firstSpan) * item.ribbon->indicesPerSpan;
    }
    BuildBatches(cameraPosition);
    if (shadows) DrawShadowMap(lightViewProjection);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    litDraw += 1;
    currentLit = nullptr;
    const bool fastGamma = settings.fastGamma;
    litFrame.lightDirection = light;
    litFrame.lightColor = ToLinear(ToVec3(settings.lightColor), fastGamma);
    litFrame.skyAmbient = glm::mix(skyColors.zenith, ToVec3(settings.ambientColor), 0.5f);
    litFrame.skyAmbientLinear = ToLinear(litFrame.skyAmbient, fastGamma);
    litFrame.groundAmbient = ToVec3(settings.groundAmbientColor);
    litFrame.fogColor = ToLinear(skyColors.horizon, fastGamma);
    litFrame.fog = {settings.fogStart, settings.fogEnd};
    litFrame.cameraPosition = cameraPosition;
    litFrame.viewProjection = viewProjection;
    litFrame.lightViewProjection = ShadowLookup(lightViewProjection);
    litFrame.shadowTexel = shadows ? 1.0f / static_cast<float>(shadowSize) : 0.0f;
    litFrame.time = time;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, roadGrainTexture);
    glActiveTexture(GL_TEXTURE0);

    // Opaque meshes.
    for (const Batch& batch : opaqueBatches) DrawLitBatch(batch);

    // The sky behind them: drawn after, it is shaded only where no mesh covers the screen (the
    // depth test rejects the rest before its pixels are shaded), and before anything blended.
    if (first) {
        DrawSky(viewProjection, true, camera.BackgroundColor(), true);
        currentLit = nullptr;
    }

    // World-space canvases stand in the scene: hidden by what is in front, under the jelly.
    if (ui) {
        ui->DrawWorld(engine, viewProjection, width, height, frame);
        currentLit = nullptr;
    }

    // The jelly: its parts' depth first, then their colour where they are nearest, so body and
    // top blend over the road once, as one translucent body. The depth goes through the depth
    // program: its pixels need no shading.
    if (!jellyBatches.empty()) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        DrawDepthBatches(jellyBatches, viewProjection);
        currentLit = nullptr;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        for (const Batch& batch : jellyBatches) DrawLitBatch(batch);
        glDepthFunc(GL_LESS);
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);

    // Blob shadows: a soft disc under each soft body, for contexts without a shadow map.
    if (settings.blobShadows || !shadows) {
        for (const SoftDraw& body : bodies) {
            const float radius = 0.6f * body.width;
            const glm::vec3 centre{body.axis.x, body.base.y + 0.02f, body.axis.y};
            AddQuad(centre, {radius, 0, 0}, {0, 0, radius}, {0.0f, 0.0f, 0.0f, 0.45f});
        }
        DrawQuads(QUAD_DISC, viewProjection);
    }

    // Other transparent meshes, far to near.
    if (!transparentBatches.empty()) {
        currentLit = nullptr;
        for (const Batch& batch : transparentBatches) DrawLitBatch(batch);
    }

    // Sprites: tinted quads in their object's x/y plane.
    for (Renderer* renderer : list.renderers) {
        const auto* sprite = dynamic_cast<const SpriteRenderer*>(renderer);
        if (sprite == nullptr) continue;
        const Transform& t = sprite->GetTransform();
        const glm::vec3 scale = t.LossyScale();
        const glm::vec3 right = t.Right() * (sprite->Size().x * 0.5f * scale.x);
        const glm::vec3 up = t.Up() * (sprite->Size().y * 0.5f * scale.y);
        const MaterialColors colors = ColorsOf(sprite->GetSharedMaterial(0));
        const glm::vec4 tint = ToVec4(sprite->GetColor()) * ToVec4(colors.primary);
        AddQuad(t.Position(), right, up, tint);
    }
    DrawQuads(QUAD_PLAIN, viewProjection);

    // Particles: camera-facing billboards of each particle's size.
    for (ParticleSystem* system : list.particleSystems) {
        const Transform& t = system->GetTransform();
        const bool local = system->SimulationSpace() == ParticleSpace::Local;
        const glm::mat4 toWorld = local ? t.LocalToWorld() : glm::mat4(1.0f);
        const glm::vec3 scale = local ? t.LossyScale() : glm::vec3(1.0f);
        const float sizeScale = (std::abs(scale.x) + std::abs(scale.y) + std::abs(scale.z)) / 3.0f;
        for (const Particle& particle : system->Particles()) {
            const glm::vec3 world = glm::vec3(toWorld * glm::vec4(particle.position, 1.0f));
            const float half = 0.5f * particle.size * sizeScale;
            AddQuad(world, cameraRight * half, cameraUp * half, ToVec4(particle.color));
        }
    }
    DrawQuads(QUAD_DISC, viewProjection);

    // World texts last and over everything, with an outline so they read on any surface. A
    // label that belongs to a soft body rides above its drawn top and is kept on screen.
    glDisable(GL_DEPTH_TEST);
    if (texts && texts->Available()) {
        const glm::mat4 inverseViewProjection = glm::inverse(viewProjection);
        for (WorldText* text : list.texts) {
            const gl::TextTexture* texture = texts->Get(text->Text(), text->FontSize(), frame);
            if (texture == nullptr) continue;
            const Transform& t = text->GetTransform();
            const glm::vec3 scale = t.LossyScale();
            const float unitsPerPixel =
                text->CharacterSize() / static_cast<float>(texture->lineHeight);
            const float halfWidth = 0.5f * static_cast<float>(texture->width) * unitsPerPixel;
            const float halfHeight = 0.5f * static_cast<float>(texture->height) * unitsPerPixel;
            float anchor = 0.0f;  // centre of the quad relative to the object, along its x
            if (text->Alignment() == TextAlignment::Left) anchor = halfWidth;
            if (text->Alignment() == TextAlignment::Right) anchor = -halfWidth;
            glm::vec3 centre = t.Position() + t.Right() * (scale.x * anchor);
            glm::vec3 right = t.Right() * scale.x;
            glm::vec3 up = t.Up() * scale.y;
            float grow = 1.0f;
            // A finish pad's number stands on its gate's crossbar.
            for (const GateAnchor& gate : gates)
                if (gate.owner == t.Parent()) {
                    grow = 0.9f * gate.height / std::max(2.0f * halfHeight, 1e-3f);
                    right = gate.right;
                    up = gate.up;
                    centre = gate.bar + right * (anchor * grow);
                    break;
                }
            const SoftDraw* owner = nullptr;
            for (const SoftDraw& body : bodies)
                if (t.Parent() != nullptr && body.renderer->GetTransform().IsChildOf(*t.Parent()))
                    owner = &body;
            if (owner != nullptr) {
                // Pulled back for a big jelly, the view would shrink its label: it grows back.
                grow = 1.0f + framing.Back() * 0.06f;
                const float lift =
                    owner->crown + owner->width * 0.15f + halfHeight * grow * scale.y;
                centre.y = std::max(centre.y, lift);
                glm::vec4 clip = viewProjection * glm::vec4(centre, 1.0f);
                if (clip.w > 1e-4f) {
                    glm::vec3 ndc = glm::vec3(clip) / clip.w;
                    const glm::vec4 edge =
                        viewProjection *
                        glm::vec4(centre + (up * halfHeight + right * halfWidth) * grow, 1);
                    const glm::vec2 extent =
                        glm::abs(glm::vec2(edge) / std::max(edge.w, 1e-4f) - glm::vec2(ndc));
                    const glm::vec2 limit = glm::max(glm::vec2(0.96f) - extent, glm::vec2(0.0f));
                    const glm::vec2 kept = glm::clamp(glm::vec2(ndc), -limit, limit);
                    if (kept != glm::vec2(ndc)) {
                        glm::vec4 moved = inverseViewProjection * glm::vec4(kept, ndc.z, 1.0f);
                        centre = glm::vec3(moved) / moved.w;
                    }
                }
            }
            AddQuad(centre, right * (halfWidth * grow), up * (halfHeight * grow),
                    ToVec4(text->GetColor()));
            DrawQuads(QUAD_OUTLINED_TEXT, viewProjection, texture->texture,
                      {1.0f / static_cast<float>(std::max(texture->width, 1)),
                       1.0f / static_cast<float>(std::max(texture->height, 1))});
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// ---------------------------------------------------------------------------------------------

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

GlRenderBackend::~GlRenderBackend() {
    if (_impl && _impl->shadowFramebuffer != 0) glDeleteFramebuffers(1, &_impl->shadowFramebuffer);
    if (_impl && _impl->shadowTexture != 0) glDeleteTextures(1, &_impl->shadowTexture);
    if (_impl && _impl->roadGrainTexture != 0) glDeleteTextures(1, &_impl->roadGrainTexture);
    if (_impl && _impl->quadBuffer != 0) glDeleteBuffers(1, &_impl->quadBuffer);
    if (_impl && _impl->quadArray != 0) glDeleteVertexArrays(1, &_impl->quadArray);
    if (_impl && _impl->instanceBuffer != 0) glDeleteBuffers(1, &_impl->instanceBuffer);
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(const GlRenderSettings& settings,
                                                         std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    // epoxy reports the version as ten times the major number plus the minor, so 33 means 3.3 and
    // a context of 21 is printed as "2.1".
    if (version < (desktop ? 33 : 30)) {
        error = "the GL context is version " + std::to_string(version / 10) + "." +
                std::to_string(version % 10) + "; OpenGL ES 3.0 or OpenGL 3.3 is needed";
        return nullptr;
    }
    if (!impl->Build(error)) return nullptr;
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

void GlRenderBackend::SetDrawableSize(int width, int height) {
    // A window of size 0 still gets a 1 × 1 viewport and a usable aspect ratio.
    _impl->width = std::max(width, 1);
    _impl->height = std::max(height, 1);
}

int GlRenderBackend::DrawableWidth() const {
    return _impl->width;
}
int GlRenderBackend::DrawableHeight() const {
    return _impl->height;
}

void GlRenderBackend::RegisterMesh(const std::string& name, const MeshData& mesh) {
    // A new name creates the entry; a known name has its contents replaced in the same GL objects.
    _impl->named[name].Upload(mesh);
}

void GlRenderBackend::BeginFrame(Engine& engine) {
    Impl& impl = *_impl;
    impl.stats = {};
    impl.frame = engine.GetTime().frameCount;
    impl.deltaTime = engine.GetTime().deltaTime;
    // Patterns move with game time, so a paused game (or a time scale of 0) holds them still.
    impl.time = static_cast<float>(std::fmod(engine.GetTime().time, 1000.0));
    // Repeated each frame until one of the two is found, so a layer table that becomes available
    // later is still picked up.
    if (impl.positiveLayer < 0 && impl.negativeLayer < 0) impl.ResolveLayers();
    glViewport(0, 0, impl.width, impl.height);
}

void GlRenderBackend::DrawScene(Engine& engine) {
    Impl& impl = *_impl;
    const Clock::time_point start = Clock::now();
    impl.list.Gather(engine);
    impl.GatherBodies();
    impl.GatherItems();
    // The cameras draw at the scaled target's size (every pass reads `width` and `height`),
    // the UI at the screen's.
    const int screenWidth = impl.width;
    const int screenHeight = impl.height;
    const bool scaled =
        impl.settings.sceneScale < 1.0f &&
        impl.sceneTarget.Prepare(screenWidth, screenHeight, impl.settings.sceneScale);
    if (scaled) {
        impl.sceneFramebuffer = impl.sceneTarget.Framebuffer();
        impl.width = impl.sceneTarget.Width();
        impl.height = impl.sceneTarget.Height();
        glBindFramebuffer(GL_FRAMEBUFFER, impl.sceneFramebuffer);
        glViewport(0, 0, impl.width, impl.height);
    }
    bool first = true;
    for (const Camera* camera : impl.list.cameras) {
        impl.DrawCamera(engine, *camera, first);
        first = false;
    }
    if (first) {
        // Before the game has a camera (the first frames, while the level is copied in) the
        // sky is drawn alone, so a window never opens on black.
        glClearColor(0.6f, 0.78f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        impl.DrawSky(glm::mat4(1.0f), false, impl.settings.defaultSkyColor);
    }
    if (scaled) {
        impl.width = screenWidth;
        impl.height = screenHeight;
        impl.sceneFramebuffer = 0;
        impl.sceneTarget.Present(screenWidth, screenHeight);
    }
    if (impl.ui) impl.ui->Draw(engine, impl.width, impl.height, impl.frame);
    impl.stats.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void GlRenderBackend::EndFrame(Engine& /*engine*/) {
    Impl& impl = *_impl;
    // Per-object caches of objects no longer drawn go after a while.
    if (impl.frame % 60 == 0) {
        std::erase_if(impl.ribbons,
                      [&](const auto& entry) { return impl.frame - entry.second.lastFrame > 60; });
        std::erase_if(impl.softBodies,
                      [&](const auto& entry) { return impl.frame - entry.second.lastFrame > 60; });
        impl.dynamicMeshes.Evict(impl.frame);
        std::erase_if(impl.softParts,
                      [&](const auto& entry) { return impl.frame - entry.second.second > 60; });
        std::erase_if(impl.looks,
                      [&](const auto& entry) { return impl.frame - entry.second.lastFrame > 60; });
        if (impl.texts) impl.texts->Evict(impl.frame);
        if (impl.ui) impl.ui->Evict(impl.frame);
    }
}

// Returns the picture as RGBA bytes with the top row first. On a GL error it returns false and
// leaves `rgba` untouched, though the sizes are already written.
bool GlRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = _impl->width;
    height = _impl->height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(bottomUp.size());
    // GL delivers the bottom row first, so rows are copied in reverse: at height 3, output row 0
    // comes from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<std::size_t>(y) * row);
    return true;
}

// Refers to the live counters, which the next BeginFrame resets; copy them to keep them longer.
const GlFrameStats& GlRenderBackend::LastFrame() const {
    return _impl->stats;
}

std::string GlRenderBackend::ContextDescription() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null on failure, and a std::string must not be built from that.
    return std::string(version != nullptr ? version : "?") + " on " +
           (renderer != nullptr ? renderer : "?");
}

}  // namespace engine
