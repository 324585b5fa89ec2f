// Wobble engine — the renderer's quality tier and how a context picks it.
#include "engine/render/gl/RenderQuality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

// Turns text into a quality tier and back, and settles an automatic choice from the renderer's
// name. Both the parser and the renderer check compare lower-case copies made here, so case does
// not matter. The character passes through `unsigned char` because `std::tolower` is undefined for
// negative values.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

}  // namespace

// The whole text must match: surrounding spaces or an empty string give no value, leaving the
// fallback to the caller.
std::optional<RenderQuality> ParseRenderQuality(std::string_view text) {
    const std::string lowered = Lowered(text);
    if (lowered == "auto") return RenderQuality::Auto;
    if (lowered == "full") return RenderQuality::Full;
    if (lowered == "fast") return RenderQuality::Fast;
    return std::nullopt;
}

std::string_view RenderQualityName(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Auto:
            return "auto";
        case RenderQuality::Full:
            return "full";
        case RenderQuality::Fast:
            return "fast";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "auto";
}

bool IsSoftwareRenderer(std::string_view renderer) {
    // Mesa's CPU drivers name themselves in GL_RENDERER ("llvmpipe (LLVM 15.0.6, 256 bits)");
    // Chromium's software WebGL reports "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device ...".
    static constexpr std::array<std::string_view, 4> SOFTWARE = {"llvmpipe", "softpipe",
                                                                 "swiftshader", "swrast"};
    const std::string lowered = Lowered(renderer);
    // Searches for substrings because the driver name sits inside a longer text. New entries must
    // be lower case to match.
    return std::any_of(SOFTWARE.begin(), SOFTWARE.end(), [&](std::string_view name) {
        return lowered.find(name) != std::string::npos;
    });
}

// An explicit request wins even on a software renderer. The result is never Auto, and an
// unrecognised or empty name gives Full.
RenderQuality RenderQualityFor(RenderQuality requested, std::string_view renderer) {
    if (requested != RenderQuality::Auto) return requested;
    return IsSoftwareRenderer(renderer) ? RenderQuality::Fast : RenderQuality::Full;
}

}  // namespace engine
