// Wobble engine — the UI's pictures, drawn procedurally at start.
#include "engine/ui/UiSpriteAtlas.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

namespace {

/// Straight colour at a point of a picture; alpha 0 outside it.
using Shade = glm::vec4 (*)(glm::vec2);

constexpr glm::vec4 kClear{0.0f};
constexpr glm::vec4 kWhite{1.0f};

glm::vec4 Grey(float level) {
    return {level, level, level, 1.0f};
}

glm::vec4 Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            1.0f};
}

/// Signed distance to a box of half size `half` centred on `centre`, corners rounded by `r`.
float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Circle(glm::vec2 p, glm::vec2 centre, float r) {
    return glm::distance(p, centre) - r;
}

/// Distance to the segment a–b minus half the stroke width: a stroke with round caps.
float Stroke(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + ab * t) - width * 0.5f;
}

/// Which side of the line a→b a point lies on (positive to the left, y down).
float Side(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const float ab = Side(p, a, b);
    const float bc = Side(p, b, c);
    const float ca = Side(p, c, a);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

/// A rounded panel filling a 128 cell: white, with a rim a shade darker so a white panel on a
/// light background keeps its edge.
glm::vec4 Panel(glm::vec2 p) {
    const float d = RoundBox(p, {64, 64}, {61, 61}, 40);
    if (d > 0) return kClear;
    return d > -5 ? Grey(0.9f) : kWhite;
}

/// A button face: white, with a band a shade darker along the bottom that reads as its bevel.
glm::vec4 ButtonFace(glm::vec2 p) {
    const float d = RoundBox(p, {64, 64}, {61, 61}, 40);
    if (d > 0) return kClear;
    return p.y > 104 ? Grey(0.86f) : kWhite;
}

glm::vec4 Pill(glm::vec2 p) {
    return Circle(p, {64, 64}, 61) <= 0 ? kWhite : kClear;
}

glm::vec4 Disc(glm::vec2 p) {
    return Circle(p, {64, 64}, 61) <= 0 ? kWhite : kClear;
}

glm::vec4 Ring(glm::vec2 p) {
    const float d = glm::distance(p, glm::vec2(64, 64));
    return d <= 61 && d >= 45 ? kWhite : kClear;
}

/// A brilliant seen from the side: a crown of three facets over a pavilion of two, in greys
/// so the image's colour gives the stone its hue.
glm::vec4 Diamond(glm::vec2 p) {
    const glm::vec2 crownLeft{8, 52}, crownRight{120, 52}, tableLeft{36, 26}, tableRight{92, 26};
    const glm::vec2 tip{64, 114};
    if (p.y >= 26 && p.y <= 52) {
        const float t = (p.y - 26) / 26;
        const float left = tableLeft.x + (crownLeft.x - tableLeft.x) * t;
        const float right = tableRight.x + (crownRight.x - tableRight.x) * t;
        if (p.x < left || p.x > right) return kClear;
        const float third = (right - left) / 3;
        if (p.x < left + third) return Grey(0.92f);
        if (p.x < right - third) return kWhite;
        return Grey(0.8f);
    }
    if (p.y > 52 && InTriangle(p, crownLeft, crownRight, tip))
        return p.x < tip.x ? Grey(0.76f) : Grey(0.62f);
    return kClear;
}

glm::vec4 Gear(glm::vec2 p) {
    const glm::vec2 centre{64, 64};
    const float r = glm::distance(p, centre);
    if (r < 18 || r > 58) return kClear;
    if (r <= 42) return kWhite;
    // Eight teeth, each a little under half of its eighth of the turn.
    const float angle = std::atan2(p.y - centre.y, p.x - centre.x);
    const float eighth = 6.2831853f / 8;
    const float within = std::fmod(angle + 6.2831853f, eighth) / eighth;
    return std::abs(within - 0.5f) < 0.22f ? kWhite : kClear;
}

glm::vec4 Check(glm::vec2 p) {
    const float d = std::min(Stroke(p, {26, 66}, {52, 92}, 18), Stroke(p, {52, 92}, {102, 36}, 18));
    return d <= 0 ? kWhite : kClear;
}

glm::vec4 Cross(glm::vec2 p) {
    const float d = std::min(Stroke(p, {32, 32}, {96, 96}, 20), Stroke(p, {96, 32}, {32, 96}, 20));
    return d <= 0 ? kWhite : kClear;
}

glm::vec4 Arrow(glm::vec2 p, bool left) {
    const float tipX = left ? 38.0f : 90.0f;
    const float backX = left ? 84.0f : 44.0f;
    const float d =
        std::min(Stroke(p, {backX, 26}, {tipX, 64}, 22), Stroke(p, {tipX, 64}, {backX, 102}, 22));
    return d <= 0 ? kWhite : kClear;
}

/// A 256 × 128 switch: a capsule track and a white knob at the end its state names.
glm::vec4 Toggle(glm::vec2 p, bool on) {
    const glm::vec2 knob{on ? 208.0f : 48.0f, 64.0f};
    if (Circle(p, knob, 34) <= 0) return kWhite;
    if (RoundBox(p, {128, 64}, {122, 42}, 42) > 0) return kClear;
    const glm::vec4 track = on ? Hex(0x3DCB6C) : Hex(0xA3A6B4);
    // A thin shadow round the knob lifts it off the track.
    return Circle(p, knob, 38) <= 0 ? glm::vec4(glm::vec3(track) * 0.8f, 1.0f) : track;
}

/// The pixel whose top left corner is `corner`, premultiplied. Its four corners decide: where
/// they agree the pixel is inside or outside one region and one sample does; an edge pixel
/// takes four by four samples, which gives the edges their anti-aliasing. The shapes stay plain
/// inside tests, a few readable lines each.
glm::vec4 Coverage(Shade shade, glm::vec2 corner) {
    const glm::vec4 first = shade(corner + glm::vec2(0.02f));
    if (first == shade(corner + glm::vec2(0.98f, 0.02f)) &&
        first == shade(corner + glm::vec2(0.02f, 0.98f)) &&
        first == shade(corner + glm::vec2(0.98f)))
        return {glm::vec3(first) * first.a, first.a};
    constexpr int SAMPLES = 4;
    glm::vec4 sum{0.0f};
    for (int sy = 0; sy < SAMPLES; ++sy)
        for (int sx = 0; sx < SAMPLES; ++sx) {
            const glm::vec4 c = shade(corner + (glm::vec2(sx, sy) + 0.5f) / float{SAMPLES});
            sum += glm::vec4(glm::vec3(c) * c.a, c.a);
        }
    return sum / float{SAMPLES * SAMPLES};
}

struct Recipe {
    std::string_view name;
    int x, y, width, height;
    float border;  ///< the same on every side; 0 for a sprite that stretches whole
    Shade shade;
};

}  // namespace

UiSpriteAtlas::UiSpriteAtlas() : _pixels(static_cast<std::size_t>(SIZE) * SIZE * 4, 0) {
    const Recipe recipes[] = {
        {"panel", 0, 0, 128, 128, 48, Panel},
        {"button", 128, 0, 128, 128, 48, ButtonFace},
        {"pill", 256, 0, 128, 128, 64, Pill},
        {"circle", 384, 0, 128, 128, 0, Disc},
        {"ring", 0, 128, 128, 128, 0, Ring},
        {"diamond", 128, 128, 128, 128, 0, Diamond},
        {"gear", 256, 128, 128, 128, 0, Gear},
        {"check", 384, 128, 128, 128, 0, Check},
        {"cross", 0, 256, 128, 128, 0, Cross},
        {"toggle_on", 128, 256, 256, 128, 0, [](glm::vec2 p) { return Toggle(p, true); }},
        {"arrow_left", 384, 256, 128, 128, 0, [](glm::vec2 p) { return Arrow(p, true); }},
        {"toggle_off", 0, 384, 256, 128, 0, [](glm::vec2 p) { return Toggle(p, false); }},
        {"arrow_right", 256, 384, 128, 128, 0, [](glm::vec2 p) { return Arrow(p, false); }},
    };
    for (const Recipe& r : recipes) {
        _sprites.push_back({r.name,
                            {{static_cast<float>(r.x), static_cast<float>(r.y)},
                             {static_cast<float>(r.width), static_cast<float>(r.height)}},
                            glm::vec4(r.border)});
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                Store(r.x + x, r.y + y, Coverage(r.shade, glm::vec2(x, y)));
    }
}

void UiSpriteAtlas::Store(int x, int y, const glm::vec4& premultiplied) {
    const float a = premultiplied.a;
    const glm::vec3 straight = a > 0.0f ? glm::vec3(premultiplied) / a : glm::vec3(1.0f);
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    const std::size_t at = (static_cast<std::size_t>(y) * SIZE + static_cast<std::size_t>(x)) * 4;
    _pixels[at + 0] = byte(straight.r);
    _pixels[at + 1] = byte(straight.g);
    _pixels[at + 2] = byte(straight.b);
    _pixels[at + 3] = byte(a);
}

const UiSprite* UiSpriteAtlas::Find(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const UiSprite& sprite : _sprites)
        if (sprite.name == name) return &sprite;
    return nullptr;
}

std::array<std::uint8_t, 4> UiSpriteAtlas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= SIZE || y >= SIZE) return {0, 0, 0, 0};
    const std::size_t at = (static_cast<std::size_t>(y) * SIZE + static_cast<std::size_t>(x)) * 4;
    return {_pixels[at], _pixels[at + 1], _pixels[at + 2], _pixels[at + 3]};
}

}  // namespace engine
