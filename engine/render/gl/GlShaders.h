// Wobble engine — the GLSL bodies of the GL back end (behind the context's preamble).
#pragma once

namespace engine::gl {

/// Lit meshes: one directional light over ambient, a main colour, an optional second colour on
/// the lower half, and surface patterns that move with time.
inline constexpr const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uHeightRange;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out float vHeight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vHeight = clamp((aPosition.y - uHeightRange.x) / max(uHeightRange.y - uHeightRange.x, 1e-4),
                    0.0, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// The base colour is chosen first, then at most one pattern is mixed in, and lighting comes last,
// so patterns are shaded with the surface. The normal is renormalised because interpolation
// between vertices shortens it. uLightDirection is the way the light travels, hence the minus, and
// it must arrive with unit length since nothing here normalises it. With uTwoTone on, a vHeight up
// to 0.3 gives uColor2, from 0.6 uColor, and 0.45 an even mix. Pattern 1 moves towards +z by 0.9 /
// 0.45 = 2 world units per unit of uTime, pattern 2 towards -z by 0.7 / 0.35 = 2.
inline constexpr const char* LIT_FRAGMENT = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in float vHeight;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform float uTwoTone;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uPattern;
uniform float uTime;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec4 base = uTwoTone > 0.5 ? mix(uColor2, uColor, smoothstep(0.3, 0.6, vHeight)) : uColor;
    vec3 c = base.rgb;
    if (uPattern == 1) {
        // Growing: bright chevrons pointing and moving forward. World units, not the mesh's
        // texture coordinates, so a long strip carries many of them at the same size.
        float band = fract(vWorld.z * 0.45 - abs(vWorld.x) * 0.3 - uTime * 0.9);
        c = mix(c, vec3(1.0), smoothstep(0.62, 0.7, band) * (1.0 - smoothstep(0.9, 0.98, band))
                                  * 0.55);
    } else if (uPattern == 2) {
        // Melting: dark drops running backwards in broken columns.
        float column = floor(vWorld.x * 1.2);
        float run = fract(vWorld.z * 0.35 + uTime * 0.7 + column * 0.37);
        float across = abs(fract(vWorld.x * 1.2) - 0.5);
        float drop = smoothstep(0.55, 0.75, run) * (1.0 - smoothstep(0.18, 0.3, across));
        c = mix(c, c * 0.25, drop);
    } else if (uPattern == 3) {
        // Hazard: diagonal warning stripes.
        float stripe = step(0.5, fract((vWorld.x + vWorld.y + vWorld.z) * 1.25));
        c = mix(c, vec3(0.06, 0.05, 0.04), stripe * 0.8);
    }
    fragColor = vec4(c * (uAmbient + uLightColor * diffuse), base.a);
}
)";

/// Unlit coloured quads in world space: particles and shadows (soft discs), texts (alpha from a
/// texture), sprites (plain).
inline constexpr const char* QUAD_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Mode 0 remaps the 0..1 texture coordinates to -1..1 and fades alpha by distance from the centre:
// full up to 0.45, half at 0.725, none from 1.0 on, so the quad's corners disappear. Mode 1 takes
// only alpha from the texture, leaving the colour to the vertices; other modes pass the vertex
// colour through. Nearly transparent fragments are discarded so that they write neither colour nor
// depth.
inline constexpr const char* QUAD_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 0) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.45, 1.0, r);
    } else if (uMode == 1) {
        c.a *= texture(uTexture, vUv).a;
    }
    if (c.a <= 0.003) discard;
    fragColor = c;
}
)";

}  // namespace engine::gl
