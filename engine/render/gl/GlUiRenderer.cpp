// Wobble engine — draws the screen-space UI over the 3D scene.
#include "engine/render/gl/GlUiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextCache.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

/// Screen position; position relative to the shape's centre and its half size (for the rounded
/// box distance); corner radius; texture coordinates; colour; mode (0 shape, 1 text).
struct UiVertex {
    float x, y;
    float localX, localY;
    float halfWidth, halfHeight;
    float radius;
    float u, v;
    float r, g, b, a;
    float mode;
};

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec2 a_half;
layout(location = 3) in float a_radius;
layout(location = 4) in vec2 a_uv;
layout(location = 5) in vec4 a_color;
layout(location = 6) in float a_mode;
uniform vec2 u_screen;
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
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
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
out vec4 fragColor;
void main() {
    if (v_mode > 0.5) {
        fragColor = vec4(v_color.rgb, v_color.a * texture(u_texture, v_uv).a);
        return;
    }
    // Signed distance to a rounded box, one pixel of smoothing at the edge.
    float r = min(v_radius, min(v_half.x, v_half.y));
    vec2 q = abs(v_local) - v_half + vec2(r);
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    fragColor = vec4(v_color.rgb, v_color.a * coverage);
}
)";

Color Darker(const Color& c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

}  // namespace

struct GlUiRenderer::Impl {
    gl::GlProgram program;
    GLint screen = -1;
    GLint textureUnit = -1;
    GLuint array = 0;
    GLuint buffer = 0;
    std::size_t capacity = 0;
    std::vector<UiVertex> vertices;
    std::unique_ptr<gl::GlTextCache> regular;
    std::unique_ptr<gl::GlTextCache> bold;
    UiDrawList list;

    void AddBox(const UiRect& rect, const Color& color, float radius) {
        const glm::vec2 half = rect.size * 0.5f;
        const glm::vec2 centre = rect.min + half;
        // One pixel of margin so the anti-aliased edge is not cut off.
        const glm::vec2 outer = half + glm::vec2(1.0f);
        const float xs[2] = {-outer.x, outer.x};
        const float ys[2] = {-outer.y, outer.y};
        const int corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners) {
            const float lx = xs[c[0]];
            const float ly = ys[c[1]];
            vertices.push_back({centre.x + lx, centre.y + ly, lx, ly, half.x, half.y, radius, 0.0f,
                                0.0f, color.r, color.g, color.b, color.a, 0.0f});
        }
    }

    void AddText(const UiRect& rect, const Color& color) {
        const float u[2] = {0.0f, 1.0f};
        const float v[2] = {1.0f, 0.0f};  // texture row 0 is the top of the text
        const int corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners)
            vertices.push_back({rect.min.x + rect.size.x * static_cast<float>(c[0]),
                                rect.min.y + rect.size.y * static_cast<float>(c[1]), 0.0f, 0.0f,
                                0.0f, 0.0f, 0.0f, u[c[0]], v[c[1]], color.r, color.g, color.b,
                                color.a, 1.0f});
    }

    void Flush(GLuint texture) {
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
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        vertices.clear();
    }
};

GlUiRenderer::GlUiRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

GlUiRenderer::~GlUiRenderer() {
    if (_impl->buffer != 0) glDeleteBuffers(1, &_impl->buffer);
    if (_impl->array != 0) glDeleteVertexArrays(1, &_impl->array);
}

std::unique_ptr<GlUiRenderer> GlUiRenderer::Create(const GlUiSettings& settings,
                                                   std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->program.Build("ui", kVertex, kFragment, error)) return nullptr;
    impl->screen = impl->program.Uniform("u_screen");
    impl->textureUnit = impl->program.Uniform("u_texture");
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
    impl->regular = std::make_unique<gl::GlTextCache>(settings.regularFont);
    impl->bold = std::make_unique<gl::GlTextCache>(settings.boldFont);
    return std::unique_ptr<GlUiRenderer>(new GlUiRenderer(std::move(impl)));
}

void GlUiRenderer::Draw(Engine& engine, int width, int height, int frame) {
    Impl& impl = *_impl;
    impl.list.Gather(engine);
    if (impl.list.Items().empty()) return;

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    impl.program.Use();
    glUniform2f(impl.screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(impl.textureUnit, 0);
    glBindVertexArray(impl.array);

    for (const UiDrawItem& item : impl.list.Items()) {
        if (item.kind == UiDrawItem::Kind::Panel) {
            UiRect face = item.rect;
            if (item.depth > 0.0f) {
                UiRect lip = face;
                lip.min.y -= item.depth;
                impl.AddBox(lip, Darker(item.color, 0.68f), item.cornerRadius);
                if (item.pressed) face.min.y -= item.depth * 0.7f;
            }
            impl.AddBox(face, item.color, item.cornerRadius);
            continue;
        }
        gl::GlTextCache& cache = item.bold ? *impl.bold : *impl.regular;
        const gl::TextTexture* texture =
            cache.Available() ? cache.Get(std::string(item.text), item.pixelSize, frame) : nullptr;
        if (!texture) continue;
        const glm::vec2 size{static_cast<float>(texture->width),
                             static_cast<float>(texture->height)};
        glm::vec2 min{item.rect.min.x, item.rect.Center().y - size.y * 0.5f};
        if (item.alignment == TextAlignment::Center)
            min.x = item.rect.Center().x - size.x * 0.5f;
        else if (item.alignment == TextAlignment::Right)
            min.x = item.rect.Max().x - size.x;
        // Whole pixels keep the glyphs as sharp as SDL_ttf drew them.
        min = glm::floor(min + glm::vec2(0.5f));
        impl.Flush(0);
        impl.AddText({min, size}, item.color);
        impl.Flush(texture->texture);
    }
    impl.Flush(0);

    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void GlUiRenderer::Evict(int frame) {
    _impl->regular->Evict(frame);
    _impl->bold->Evict(frame);
}

}  // namespace engine
