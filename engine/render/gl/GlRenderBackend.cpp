// Wobble engine — the OpenGL ES 3 renderer (desktop OpenGL 3.3 core works too).
#include "engine/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <unordered_map>

#include <epoxy/gl.h>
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
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/render/gl/GlDynamicMeshes.h"
#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextCache.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/spline/Spline.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

enum Pattern : int { PATTERN_NONE = 0, PATTERN_GROW = 1, PATTERN_MELT = 2, PATTERN_HAZARD = 3 };
enum QuadMode : int { QUAD_DISC = 0, QUAD_TEXTURE = 1, QUAD_PLAIN = 2 };

/// One vertex of a world-space quad: position, texture coordinate, colour.
struct QuadVertex {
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

struct MaterialColors {
    Color primary = Color::White();
    Color secondary = Color::White();
    bool twoTone = false;
};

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

/// Lean and squash of one soft body, kept between frames by the renderer's id.
struct SoftBodyState {
    glm::vec3 lastPosition{0.0f};
    float lastScale = 1.0f;
    glm::vec2 lean{0.0f};  ///< top offset per unit of height, world x/z
    glm::vec2 leanVelocity{0.0f};
    float squash = 0.0f;  ///< relative height change; > 0 stretches
    float squashVelocity = 0.0f;
    int lastFrame = -1;
    bool primed = false;
};

struct RibbonCache {
    gl::GlMesh mesh;
    float length = -1.0f;
    glm::vec3 first{0.0f};
    glm::vec3 last{0.0f};
    glm::vec3 middle{0.0f};
    float width = 0.0f;
    float thickness = 0.0f;
    int lastFrame = -1;
};

}  // namespace

struct GlRenderBackend::Impl {
    GlRenderSettings settings;
    int width = 1;
    int height = 1;
    GlFrameStats stats;

    gl::GlProgram lit;
    GLint litModel = -1, litViewProjection = -1, litNormalMatrix = -1, litHeightRange = -1;
    GLint litColor = -1, litColor2 = -1, litTwoTone = -1, litLightDirection = -1;
    GLint litLightColor = -1, litAmbient = -1, litPattern = -1, litTime = -1;

    gl::GlProgram quad;
    GLint quadViewProjection = -1, quadMode = -1, quadTexture = -1;
    GLuint quadArray = 0;
    GLuint quadBuffer = 0;
    std::size_t quadCapacity = 0;
    std::vector<QuadVertex> quadVertices;

    std::array<gl::GlMesh, 6> primitives;  // indexed by MeshKind up to Quad
    std::map<std::string, gl::GlMesh, std::less<>> named;
    std::unordered_map<ObjectId, RibbonCache> ribbons;
    gl::GlDynamicMeshes dynamicMeshes;
    std::unordered_map<ObjectId, SoftBodyState> softBodies;
    std::unique_ptr<gl::GlTextCache> texts;
    std::unique_ptr<GlUiRenderer> ui;  ///< the screen-space UI, drawn over every camera

    RenderList list;
    std::vector<const MeshRenderer*> transparent;

    int frame = 0;
    float time = 0.0f;
    float deltaTime = 0.0f;
    int positiveLayer = -1, negativeLayer = -1, obstacleLayer = -1;

    bool Build(std::string& error);
    void DrawCamera(Engine& engine, const Camera& camera, bool first);
    void DrawMeshRenderer(const MeshRenderer& renderer, const glm::mat4& viewProjection);
    void DrawQuads(QuadMode mode, const glm::mat4& viewProjection, GLuint texture = 0);
    void AddQuad(const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up,
                 const glm::vec4& color, glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
    const gl::GlMesh* MeshFor(const MeshRenderer& renderer, glm::mat4& model);
    glm::mat4 SoftBodyDeform(const MeshRenderer& renderer, const glm::mat4& model);
    int PatternOf(const SceneObject& object) const;
    void ResolveLayers();
};

bool GlRenderBackend::Impl::Build(std::string& error) {
    if (!lit.Build("lit", gl::LIT_VERTEX, gl::LIT_FRAGMENT, error)) return false;
    if (!quad.Build("quad", gl::QUAD_VERTEX, gl::QUAD_FRAGMENT, error)) return false;
    litModel = lit.Uniform("uModel");
    litViewProjection = lit.Uniform("uViewProjection");
    litNormalMatrix = lit.Uniform("uNormalMatrix");
    litHeightRange = lit.Uniform("uHeightRange");
    litColor = lit.Uniform("uColor");
    litColor2 = lit.Uniform("uColor2");
    litTwoTone = lit.Uniform("uTwoTone");
    litLightDirection = lit.Uniform("uLightDirection");
    litLightColor = lit.Uniform("uLightColor");
    litAmbient = lit.Uniform("uAmbient");
    litPattern = lit.Uniform("uPattern");
    litTime = lit.Uniform("uTime");
    quadViewProjection = quad.Uniform("uViewProjection");
    quadMode = quad.Uniform("uMode");
    quadTexture = quad.Uniform("uTexture");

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

void GlRenderBackend::Impl::ResolveLayers() {
    const LayerTable* layers = Services::Get<LayerTable>();
    if (layers == nullptr) return;
    positiveLayer = layers->NameToLayer("Positive");
    negativeLayer = layers->NameToLayer("Negative");
    obstacleLayer = layers->NameToLayer("Obstacle");
}

int GlRenderBackend::Impl::PatternOf(const SceneObject& object) const {
    const int layer = object.Layer();
    if (layer < 0) return PATTERN_NONE;
    if (layer == positiveLayer) return PATTERN_GROW;
    if (layer == negativeLayer) return PATTERN_MELT;
    if (layer == obstacleLayer) return PATTERN_HAZARD;
    return PATTERN_NONE;
}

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
                                      GLuint texture) {
    if (quadVertices.empty()) return;
    quad.Use();
    glUniformMatrix4fv(quadViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(quadMode, mode);
    glUniform1i(quadTexture, 0);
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

const gl::GlMesh* GlRenderBackend::Impl::MeshFor(const MeshRenderer& renderer, glm::mat4& model) {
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
                bounds.size.y != cache.thickness) {
                RibbonSettings ribbon;
                ribbon.width = bounds.size.x;
                ribbon.thickness = bounds.size.y;
                cache.mesh.Upload(BuildRibbonMesh(curve, ribbon));
                cache.length = length;
                cache.first = first;
                cache.last = last;
                cache.middle = middle;
                cache.width = bounds.size.x;
                cache.thickness = bounds.size.y;
            }
            model = glm::mat4(1.0f);  // the curve is in world space already
            return &cache.mesh;
        }
    }
    if (name == DynamicMesh::MESH_NAME)
        if (const auto* dynamic = renderer.Owner().GetComponent<DynamicMesh>())
            return &dynamicMeshes.MeshFor(*dynamic, frame);
    auto found = named.find(name);
    if (found != named.end()) return &found->second;
    // A mesh nobody registered yet: its box from the data's bounds, so it is still seen.
    const Bounds bounds = renderer.LocalBounds();
    model = model * glm::translate(glm::mat4(1.0f), bounds.center) *
            glm::scale(glm::mat4(1.0f), glm::max(bounds.size, glm::vec3(0.001f)));
    return &primitives[static_cast<std::size_t>(MeshKind::Box)];
}

glm::mat4 GlRenderBackend::Impl::SoftBodyDeform(const MeshRenderer& renderer,
                                                const glm::mat4& model) {
    SoftBodyState& state = softBodies[renderer.Id()];
    const Transform& transform = renderer.GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::vec3 scale3 = transform.LossyScale();
    const float scale = (std::abs(scale3.x) + std::abs(scale3.y) + std::abs(scale3.z)) / 3.0f;
    if (!state.primed) {
        state.primed = true;
        state.lastPosition = position;
        state.lastScale = scale;
    }
    if (state.lastFrame != frame) {
        state.lastFrame = frame;
        const float dt = std::clamp(deltaTime, 0.0f, 0.05f);
        if (dt > 0.0f) {
            const glm::vec3 velocity = (position - state.lastPosition) / dt;
            const float growth = (scale - state.lastScale) / dt / std::max(scale, 0.01f);
            // The top lags behind sideways and forward motion, then springs back: a damped
            // spring towards a target set by the velocity. Sudden growth stretches upwards,
            // shrinking squashes.
            const glm::vec2 leanTarget = glm::clamp(-glm::vec2(velocity.x, velocity.z) * 0.03f,
                                                    glm::vec2(-0.35f), glm::vec2(0.35f));
            constexpr float STIFFNESS = 90.0f;
            constexpr float DAMPING = 9.0f;
            state.leanVelocity +=
                (STIFFNESS * (leanTarget - state.lean) - DAMPING * state.leanVelocity) * dt;
            state.lean += state.leanVelocity * dt;
            const float squashTarget = std::clamp(growth * 0.25f, -0.2f, 0.2f);
            state.squashVelocity +=
                (STIFFNESS * (squashTarget - state.squash) - DAMPING * state.squashVelocity) * dt;
            state.squash = std::clamp(state.squash + state.squashVelocity * dt, -0.3f, 0.3f);
        }
        state.lastPosition = position;
        state.lastScale = scale;
    }

    const Bounds world = renderer.WorldBounds();
    const glm::vec3 base{world.center.x, world.Min().y, world.center.z};
    glm::mat4 deform(1.0f);
    // Shear: each point moves by lean × its height above the base.
    deform[1][0] = state.lean.x;
    deform[1][2] = state.lean.y;
    const float stretch = 1.0f + state.squash;
    const float widen = 1.0f / std::sqrt(std::max(stretch, 0.1f));
    deform = deform * glm::scale(glm::mat4(1.0f), {widen, stretch, widen});
    return glm::translate(glm::mat4(1.0f), base) * deform * glm::translate(glm::mat4(1.0f), -base) *
           model;
}

void GlRenderBackend::Impl::DrawMeshRenderer(const MeshRenderer& renderer,
                                             const glm::mat4& viewProjection) {
    glm::mat4 model = renderer.GetTransform().LocalToWorld();
    const gl::GlMesh* mesh = MeshFor(renderer, model);
    if (mesh == nullptr || mesh->IndexCount() == 0) return;
    const bool soft = settings.softBodies && dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
    if (soft) model = SoftBodyDeform(renderer, model);

    const MaterialColors colors = ColorsOf(renderer.GetSharedMaterial(0));
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    const Bounds& local = mesh->LocalBounds();
    glUniformMatrix4fv(litModel, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix4fv(litViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix3fv(litNormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform2f(litHeightRange, local.Min().y, local.Max().y);
    glUniform4fv(litColor, 1, glm::value_ptr(ToVec4(colors.primary)));
    glUniform4fv(litColor2, 1, glm::value_ptr(ToVec4(colors.secondary)));
    glUniform1f(litTwoTone, colors.twoTone ? 1.0f : 0.0f);
    glUniform1i(litPattern, PatternOf(renderer.Owner()));
    const Clock::time_point submit = Clock::now();
    mesh->Draw();
    stats.driverMilliseconds +=
        std::chrono::duration<double, std::milli>(Clock::now() - submit).count();
    stats.drawCalls += 1;
    stats.triangles += mesh->IndexCount() / 3;
}

void GlRenderBackend::Impl::DrawCamera(Engine& engine, const Camera& camera, bool first) {
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 viewProjection = camera.ProjectionMatrix(aspect) * view;
    const Transform& cameraTransform = camera.GetTransform();
    const glm::vec3 cameraPosition = cameraTransform.Position();
    const glm::vec3 cameraRight = cameraTransform.Right();
    const glm::vec3 cameraUp = cameraTransform.Up();

    if (first) {
        const Color& sky = camera.BackgroundColor();
        glClearColor(sky.r, sky.g, sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // Opaque meshes.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    lit.Use();
    const glm::vec3 light = glm::normalize(settings.lightDirection);
    glUniform3fv(litLightDirection, 1, glm::value_ptr(light));
    glUniform3fv(litLightColor, 1, glm::value_ptr(ToVec3(settings.lightColor)));
    glUniform3fv(litAmbient, 1, glm::value_ptr(ToVec3(settings.ambientColor)));
    glUniform1f(litTime, time);
    transparent.clear();
    std::vector<const MeshRenderer*> skinned;
    for (Renderer* renderer : list.renderers) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(renderer);
        if (mesh == nullptr) continue;
        const Material* material = mesh->GetSharedMaterial(0);
        if (material != nullptr && ColorsOf(material).primary.a < 0.999f) {
            transparent.push_back(mesh);
            continue;
        }
        DrawMeshRenderer(*mesh, viewProjection);
        if (dynamic_cast<const SkinnedMeshRenderer*>(mesh) != nullptr) skinned.push_back(mesh);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);

    // Blob shadows lie just above the ground under each soft body.
    if (settings.blobShadows) {
        for (const MeshRenderer* mesh : skinned) {
            const Bounds bounds = mesh->WorldBounds();
            const float radius = 0.6f * std::max(bounds.size.x, bounds.size.z);
            const glm::vec3 centre{bounds.center.x, bounds.Min().y + 0.02f, bounds.center.z};
            AddQuad(centre, {radius, 0, 0}, {0, 0, radius}, {0.0f, 0.0f, 0.0f, 0.45f});
        }
        DrawQuads(QUAD_DISC, viewProjection);
    }

    // Transparent meshes, far to near.
    if (!transparent.empty()) {
        std::sort(transparent.begin(), transparent.end(),
                  [&](const MeshRenderer* a, const MeshRenderer* b) {
                      return glm::distance(a->GetTransform().Position(), cameraPosition) >
                             glm::distance(b->GetTransform().Position(), cameraPosition);
                  });
        lit.Use();
        for (const MeshRenderer* mesh : transparent) DrawMeshRenderer(*mesh, viewProjection);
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

    // World texts: one textured quad each, in their object's x/y plane.
    if (texts && texts->Available()) {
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
            const glm::vec3 right = t.Right() * scale.x;
            const glm::vec3 up = t.Up() * scale.y;
            AddQuad(t.Position() + right * anchor, right * halfWidth, up * halfHeight,
                    ToVec4(text->GetColor()));
            DrawQuads(QUAD_TEXTURE, viewProjection, texture->texture);
        }
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    (void)engine;
}

// ---------------------------------------------------------------------------------------------

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

GlRenderBackend::~GlRenderBackend() {
    if (_impl && _impl->quadBuffer != 0) glDeleteBuffers(1, &_impl->quadBuffer);
    if (_impl && _impl->quadArray != 0) glDeleteVertexArrays(1, &_impl->quadArray);
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(const GlRenderSettings& settings,
                                                         std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    if (version < (desktop ? 33 : 30)) {
        error = "the GL context is version " + std::to_string(version / 10) + "." +
                std::to_string(version % 10) + "; OpenGL ES 3.0 or OpenGL 3.3 is needed";
        return nullptr;
    }
    if (!impl->Build(error)) return nullptr;
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

void GlRenderBackend::SetDrawableSize(int width, int height) {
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
    _impl->named[name].Upload(mesh);
}

void GlRenderBackend::BeginFrame(Engine& engine) {
    Impl& impl = *_impl;
    impl.stats = {};
    impl.frame = engine.GetTime().frameCount;
    impl.deltaTime = engine.GetTime().deltaTime;
    // Patterns move with game time, so a paused game (or a time scale of 0) holds them still.
    impl.time = static_cast<float>(std::fmod(engine.GetTime().time, 1000.0));
    if (impl.positiveLayer < 0 && impl.negativeLayer < 0) impl.ResolveLayers();
    glViewport(0, 0, impl.width, impl.height);
}

void GlRenderBackend::DrawScene(Engine& engine) {
    Impl& impl = *_impl;
    const Clock::time_point start = Clock::now();
    impl.list.Gather(engine);
    bool first = true;
    for (const Camera* camera : impl.list.cameras) {
        impl.DrawCamera(engine, *camera, first);
        first = false;
    }
    if (first) {
        glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
        if (impl.texts) impl.texts->Evict(impl.frame);
        if (impl.ui) impl.ui->Evict(impl.frame);
    }
}

bool GlRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = _impl->width;
    height = _impl->height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<std::size_t>(y) * row);
    return true;
}

const GlFrameStats& GlRenderBackend::LastFrame() const {
    return _impl->stats;
}

std::string GlRenderBackend::ContextDescription() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version != nullptr ? version : "?") + " on " +
           (renderer != nullptr ? renderer : "?");
}

}  // namespace engine
