// Wobble engine — draws the screen-space UI over the 3D scene.
#include "engine/render/gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSpriteAtlas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

/// Position in draw units (screen pixels, or canvas units on a world-space canvas); position
/// relative to the shape's centre and its half size (for the rounded box distance); corner
/// radius; texture coordinates; colour; mode (0 shape, 1 text, 2 sprite).
struct UiVertex {
    float x, y;
    float localX, localY;
    float halfWidth, halfHeight;
    float radius;
    float u, v;
    float r, g, b, a;
    float mode;
};

constexpr float MODE_SHAPE = 0.0f;
constexpr float MODE_TEXT = 1.0f;
constexpr float MODE_SPRITE = 2.0f;

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec2 a_half;
layout(location = 3) in float a_radius;
layout(location = 4) in vec2 a_uv;
layout(location = 5) in vec4 a_color;
layout(location = 6) in float a_mode;
uniform mat4 u_transform;
out vec2 v_local;
out vec2 v_half;
out float v_radius;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
    v_local = a_local;
    v_half = a_half;
    v_radius = a_radius;
    v_uv = a_uv;
    v_color = a_color;
    v_mode = a_mode;
    gl_Position = u_transform * vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec2 v_local;
in vec2 v_half;
in float v_radius;
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
uniform sampler2D u_texture;
uniform float u_alphaCut;
out vec4 fragColor;
void main() {
    if (v_mode > 1.5) {
        fragColor = texture(u_texture, v_uv) * v_color;
    } else if (v_mode > 0.5) {
        fragColor = vec4(v_color.rgb, v_color.a * texture(u_texture, v_uv).a);
    } else {
        // Signed distance to a rounded box, smoothed over one pixel whatever the units.
        float r = min(v_radius, min(v_half.x, v_half.y));
        vec2 q = abs(v_local) - v_half + vec2(r);
        float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
        float pixel = max(fwidth(d), 1e-4);
        float coverage = clamp(0.5 - d / pixel, 0.0, 1.0);
        fragColor = vec4(v_color.rgb, v_color.a * coverage);
    }
    if (fragColor.a <= u_alphaCut) discard;
}
)";

Color Darker(const Color& c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

constexpr int kCorners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};

}  // namespace

struct GlUiRenderer::Impl {
    gl::GlProgram program;
    GLint transform = -1;
    GLint textureUnit = -1;
    GLint alphaCut = -1;
    GLuint array = 0;
    GLuint buffer = 0;
    GLuint atlasTexture = 0;
    GLuint boundTexture = 0;
    std::size_t capacity = 0;
    std::vector<UiVertex> vertices;
    std::unique_ptr<gl::GlTextCache> regular;
    std::unique_ptr<gl::GlTextCache> bold;
    UiSpriteAtlas atlas;
    UiDrawList list;

    void AddBox(const UiRect& rect, const Color& color, float radius, float margin) {
        Bind(0);
        const glm::vec2 half = rect.size * 0.5f;
        const glm::vec2 centre = rect.min + half;
        // A pixel of margin so the anti-aliased edge is not cut off.
        const glm::vec2 outer = half + glm::vec2(margin);
        const float xs[2] = {-outer.x, outer.x};
        const float ys[2] = {-outer.y, outer.y};
        for (const auto& c : kCorners) {
            const float lx = xs[c[0]];
            const float ly = ys[c[1]];
            vertices.push_back({centre.x + lx, centre.y + ly, lx, ly, half.x, half.y, radius, 0.0f,
                                0.0f, color.r, color.g, color.b, color.a, MODE_SHAPE});
        }
    }

    void AddQuad(const UiRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, const Color& color,
                 float mode) {
        const float u[2] = {uvMin.x, uvMax.x};
        const float v[2] = {uvMax.y, uvMin.y};  // texture row 0 is the top of the picture
        for (const auto& c : kCorners)
            vertices.push_back({rect.min.x + rect.size.x * static_cast<float>(c[0]),
                                rect.min.y + rect.size.y * static_cast<float>(c[1]), 0.0f, 0.0f,
                                0.0f, 0.0f, 0.0f, u[c[0]], v[c[1]], color.r, color.g, color.b,
                                color.a, mode});
    }

    /// The sprite over `rect`; a sliced one keeps its corners at `unitScale` draw units per
    /// atlas pixel, shrunk together where the rectangle is too small for them.
    void AddSprite(const UiRect& rect, const UiSprite& sprite, const Color& color,
                   float unitScale) {
        Bind(atlasTexture);
        const float size = static_cast<float>(UiSpriteAtlas::SIZE);
        const glm::vec2 cellMin = sprite.cell.min / size;
        const glm::vec2 cellMax = sprite.cell.Max() / size;
        if (!sprite.IsSliced()) {
            AddQuad(rect, cellMin, cellMax, color, MODE_SPRITE);
            return;
        }
        // border: left, bottom, right, top in atlas pixels.
        glm::vec4 drawn = sprite.border * unitScale;
        const float fit = std::min({1.0f, rect.size.x / std::max(drawn.x + drawn.z, 1e-4f),
                                    rect.size.y / std::max(drawn.y + drawn.w, 1e-4f)});
        drawn *= fit;
        const float xs[4] = {rect.min.x, rect.min.x + drawn.x, rect.Max().x - drawn.z,
                             rect.Max().x};
        const float ys[4] = {rect.min.y, rect.min.y + drawn.y, rect.Max().y - drawn.w,
                             rect.Max().y};
        const float us[4] = {cellMin.x, cellMin.x + sprite.border.x / size,
                             cellMax.x - sprite.border.z / size, cellMax.x};
        // Screen y runs up and atlas rows down: the bottom of the rectangle takes the bottom
        // of the cell.
        const float vs[4] = {cellMax.y, cellMax.y - sprite.border.y / size,
                             cellMin.y + sprite.border.w / size, cellMin.y};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const UiRect part{{xs[column], ys[row]},
                                  {xs[column + 1] - xs[column], ys[row + 1] - ys[row]}};
                if (part.size.x <= 0.0f || part.size.y <= 0.0f) continue;
                AddQuad(part, {us[column], vs[row + 1]}, {us[column + 1], vs[row]}, color,
                        MODE_SPRITE);
            }
    }

    /// A panel: its lip (when it has depth), then its face, a sprite when it names one the
    /// atlas has and a rounded box of colour otherwise.
    void AddPanel(const UiDrawItem& item, float margin) {
        const UiSprite* sprite = atlas.Find(item.sprite);
        UiRect face = item.rect;
        if (item.depth > 0.0f) {
            UiRect lip = face;
            lip.min.y -= item.depth;
            const Color lipColor = Darker(item.color, 0.68f);
            if (sprite)
                AddSprite(lip, *sprite, lipColor, item.unitScale);
            else
                AddBox(lip, lipColor, item.cornerRadius, margin);
            if (item.pressed) face.min.y -= item.depth * 0.7f;
        }
        if (sprite)
            AddSprite(face, *sprite, item.color, item.unitScale);
        else
            AddBox(face, item.color, item.cornerRadius, margin);
    }

    /// A label's texture placed in its rectangle; `unitsPerPixel` converts the texture's
    /// pixels to draw units. `snap` rounds to whole pixels, which keeps screen text as sharp as
    /// SDL_ttf drew it.
    void AddLabel(const UiDrawItem& item, int pixelSize, float unitsPerPixel, bool snap,
                  int frame) {
        gl::GlTextCache& cache = item.bold ? *bold : *regular;
        const gl::TextTexture* texture =
            cache.Available() ? cache.Get(std::string(item.text), pixelSize, frame) : nullptr;
        if (!texture) return;
        const glm::vec2 size =
            glm::vec2(static_cast<float>(texture->width), static_cast<float>(texture->height)) *
            unitsPerPixel;
        glm::vec2 min{item.rect.min.x, item.rect.Center().y - size.y * 0.5f};
        if (item.alignment == TextAlignment::Center)
            min.x = item.rect.Center().x - size.x * 0.5f;
        else if (item.alignment == TextAlignment::Right)
            min.x = item.rect.Max().x - size.x;
        if (snap) min = glm::floor(min + glm::vec2(0.5f));
        Bind(texture->texture);
        AddQuad({min, size}, {0.0f, 0.0f}, {1.0f, 1.0f}, item.color, MODE_TEXT);
    }

    /// Draws what is queued when the next quad needs another texture.
    void Bind(GLuint texture) {
        if (texture == boundTexture) return;
        Flush();
        boundTexture = texture;
    }

    void Flush() {
        if (vertices.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const std::size_t bytes = vertices.size() * sizeof(UiVertex);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, boundTexture);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        vertices.clear();
    }

    void Begin(const glm::mat4& toClip) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        program.Use();
        glUniformMatrix4fv(transform, 1, GL_FALSE, glm::value_ptr(toClip));
        glUniform1i(textureUnit, 0);
        glUniform1f(alphaCut, -1.0f);
        glBindVertexArray(array);
        boundTexture = 0;
    }

    void End() {
        Flush();
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
    }

    void UploadAtlas() {
        glGenTextures(1, &atlasTexture);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, UiSpriteAtlas::SIZE, UiSpriteAtlas::SIZE, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, atlas.Pixels().data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
};

GlUiRenderer::GlUiRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

GlUiRenderer::~GlUiRenderer() {
    if (_impl->atlasTexture != 0) glDeleteTextures(1, &_impl->atlasTexture);
    if (_impl->buffer != 0) glDeleteBuffers(1, &_impl->buffer);
    if (_impl->array != 0) glDeleteVertexArrays(1, &_impl->array);
}

std::unique_ptr<GlUiRenderer> GlUiRenderer::Create(const GlUiSettings& settings,
                                                   std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->program.Build("ui", kVertex, kFragment, error)) return nullptr;
    impl->transform = impl->program.Uniform("u_transform");
    impl->textureUnit = impl->program.Uniform("u_texture");
    impl->alphaCut = impl->program.Uniform("u_alphaCut");
    glGenVertexArrays(1, &impl->array);
    glGenBuffers(1, &impl->buffer);
    glBindVertexArray(impl->array);
    glBindBuffer(GL_ARRAY_BUFFER, impl->buffer);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    const auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(UiVertex, x));
    attribute(1, 2, offsetof(UiVertex, localX));
    attribute(2, 2, offsetof(UiVertex, halfWidth));
    attribute(3, 1, offsetof(UiVertex, radius));
    attribute(4, 2, offsetof(UiVertex, u));
    attribute(5, 4, offsetof(UiVertex, r));
    attribute(6, 1, offsetof(UiVertex, mode));
    glBindVertexArray(0);
    impl->UploadAtlas();
    impl->regular = std::make_unique<gl::GlTextCache>(settings.regularFont);
    impl->bold = std::make_unique<gl::GlTextCache>(settings.boldFont);
    return std::unique_ptr<GlUiRenderer>(new GlUiRenderer(std::move(impl)));
}

void GlUiRenderer::Draw(Engine& engine, int width, int height, int frame) {
    Impl& impl = *_impl;
    impl.list.Gather(engine);
    if (impl.list.Items().empty()) return;

    // The UI lays out on the screen the input reports. That is the framebuffer when a device
    // drives the window, but a scripted run keeps the script's screen: the UI is then scaled
    // onto the framebuffer, so what is drawn stays where the script's presses land.
    const UiSystem* ui = UiSystem::Find(engine);
    const glm::vec2 framebuffer{static_cast<float>(width), static_cast<float>(height)};
    const glm::vec2 screen = ui ? ui->ScreenSize() : framebuffer;
    const float pixelsPerUnit = framebuffer.y / std::max(screen.y, 1.0f);
    const bool unscaled = screen == framebuffer;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    impl.Begin(glm::ortho(0.0f, screen.x, 0.0f, screen.y));
    for (const UiDrawItem& item : impl.list.Items()) {
        if (item.kind == UiDrawItem::Kind::Panel) {
            impl.AddPanel(item, unscaled ? 1.0f : 1.0f / pixelsPerUnit);
            continue;
        }
        // Text is rasterised for the pixels it covers in the framebuffer.
        const int pixelSize =
            unscaled ? item.pixelSize
                     : std::max(1, static_cast<int>(std::lround(static_cast<float>(item.pixelSize) *
                                                                pixelsPerUnit)));
        impl.AddLabel(item, pixelSize,
                      static_cast<float>(item.pixelSize) / static_cast<float>(pixelSize), unscaled,
                      frame);
    }
    impl.End();
}

void GlUiRenderer::DrawWorld(Engine& engine, const glm::mat4& viewProjection, int width, int height,
                             int frame) {
    Impl& impl = *_impl;
    impl.list.GatherWorld(engine);
    if (impl.list.WorldBatches().empty()) return;
    const std::vector<UiDrawItem>& items = impl.list.WorldItems();
    const glm::vec2 viewport{static_cast<float>(width), static_cast<float>(height)};
    for (const UiWorldBatch& batch : impl.list.WorldBatches()) {
        const glm::mat4 toClip = viewProjection * batch.canvas->GetTransform().LocalToWorld();
        // Text is rasterised for the size the canvas appears at: screen pixels per canvas unit
        // where its origin is seen. Behind the camera there is nothing to rasterise for.
        const glm::vec4 origin = toClip * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        float pixelsPerUnit = 0.0f;
        if (origin.w > 1e-4f) {
            const auto toPixels = [&](const glm::vec4& clip) {
                return (glm::vec2(clip) / clip.w) * 0.5f * viewport;
            };
            const glm::vec2 at = toPixels(origin);
            pixelsPerUnit = std::max(glm::length(toPixels(toClip * glm::vec4(1, 0, 0, 1)) - at),
                                     glm::length(toPixels(toClip * glm::vec4(0, 1, 0, 1)) - at));
        }
        // Colour first, tested against the scene's depth but writing none, so the canvas's
        // own coplanar layers blend in hierarchy order; then its solid parts write depth, so
        // what is drawn after the canvas stays behind it where it should.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        impl.Begin(toClip);
        const float margin = pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 1.0f;
        for (std::size_t i = batch.begin; i < batch.end; ++i) {
            const UiDrawItem& item = items[i];
            if (item.kind == UiDrawItem::Kind::Panel) {
                impl.AddPanel(item, margin);
            } else if (pixelsPerUnit > 0.0f) {
                const int pixelSize =
                    std::clamp(static_cast<int>(
                                   std::lround(static_cast<float>(item.pixelSize) * pixelsPerUnit)),
                               6, 256);
                impl.AddLabel(item, pixelSize,
                              static_cast<float>(item.pixelSize) / static_cast<float>(pixelSize),
                              false, frame);
            }
        }
        impl.Flush();
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        glUniform1f(impl.alphaCut, 0.5f);
        for (std::size_t i = batch.begin; i < batch.end; ++i)
            if (items[i].kind == UiDrawItem::Kind::Panel) impl.AddPanel(items[i], margin);
        impl.Flush();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        impl.End();
    }
}

void GlUiRenderer::Evict(int frame) {
    _impl->regular->Evict(frame);
    _impl->bold->Evict(frame);
}

}  // namespace engine
