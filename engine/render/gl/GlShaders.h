// Wobble engine — the GLSL bodies of the GL back end (behind the context's preamble).
#pragma once

namespace engine::gl {

/// Meshes, for the lit pass and the depth-only passes alike. Soft bodies (built with SOFT_BODY)
/// bend, squash and wobble about their base here, from a pose the renderer computes on the CPU,
/// so the shadow moves with the body; rigid meshes get programs without that work. The position is
/// invariant: the jelly's depth pass and its colour pass run this in different programs and must
/// meet on the same depth. VERTEX_FOG: the fog's thickness is computed here and interpolated (the
/// fast tier). VERTEX_SHADOW: so are the sun's shadow-map coordinates; its projection is
/// orthographic, an affine map of the position, so they interpolate exactly and each pixel is
/// spared a matrix product (the fast tier). VERTEX_LIGHT: the ambient and diffuse light and the
/// highlight's n·h, for flat surfaces (the road, in the fast tier).
inline constexpr const char* LIT_VERTEX = R"(
invariant gl_Position;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: many copies of one mesh share a draw call.
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aColor2;
uniform mat4 uViewProjection;
uniform vec2 uHeightRange;
uniform vec4 uSoftBase;   // xyz: the body's base point; w: its height
uniform vec4 uSoftPose;   // xy: lean per unit of height (x/z); z: squash; w: wobble
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out float vHeight;
flat out vec4 vColor;
flat out vec4 vColor2;
#ifdef VERTEX_FOG
uniform vec2 uFog;
uniform vec3 uCameraPosition;
out float vFog;
#endif
#ifdef VERTEX_SHADOW
uniform mat4 uLightViewProjection;
out vec3 vShadow;
#endif
#ifdef VERTEX_LIGHT
uniform vec3 uLightDirection;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
#ifndef VERTEX_FOG
uniform vec3 uCameraPosition;
#endif
out vec3 vAmbient;
out float vDiffuse;
out float vHalfDot;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of the model's 3 x 3 part: its cofactors over its determinant.
    mat3 m = mat3(model);
    vec3 c0 = cross(m[1], m[2]);
    vec3 c1 = cross(m[2], m[0]);
    vec3 c2 = cross(m[0], m[1]);
    float det = dot(m[0], c0);
    vec3 normal = mat3(c0, c1, c2) * aNormal / (abs(det) > 1e-20 ? det : 1.0);
    vColor = aColor;
    vColor2 = aColor2;
#ifdef SOFT_BODY
    {
        vec3 rel = world.xyz - uSoftBase.xyz;
        float h = clamp(rel.y / uSoftBase.w, 0.0, 1.6);
        float stretch = 1.0 + uSoftPose.z;
        float bulge = uSoftPose.w * sin(clamp(h, 0.0, 1.0) * 3.14159);
        rel.xz *= inversesqrt(max(stretch, 0.1)) * (1.0 + bulge);
        rel.y *= stretch * (1.0 - 0.5 * uSoftPose.w);
        // A bend rather than a shear: the base stays planted, the top swings furthest.
        rel.xz += uSoftPose.xy * (h * h) * uSoftBase.w;
        normal.xz -= uSoftPose.xy * 1.5 * h;
        world.xyz = uSoftBase.xyz + rel;
    }
#endif
    vWorld = world.xyz;
    vNormal = normal;
    vUv = aUv;
    vHeight = clamp((aPosition.y - uHeightRange.x) / max(uHeightRange.y - uHeightRange.x, 1e-4),
                    0.0, 1.0);
#ifdef VERTEX_FOG
    vFog = smoothstep(uFog.x, uFog.y, distance(world.xyz, uCameraPosition));
#endif
#ifdef VERTEX_LIGHT
    {
        // Exact for a flat face: its normal is the same at every vertex, and the eye is on the
        // same side of its plane from all of them; close for the road's gentle bends, whose
        // cross sections are half a unit apart.
        vec3 n = normalize(normal);
        vec3 v = normalize(uCameraPosition - world.xyz);
        if (dot(n, v) < 0.0) n = -n;
        vec3 l = -uLightDirection;
        vDiffuse = max(dot(n, l), 0.0);
        vAmbient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        vHalfDot = max(dot(n, normalize(l + v)), 0.0);
    }
#endif
#ifdef VERTEX_SHADOW
    // Offset along the normal as the per-pixel lookup does, so lit faces do not shadow
    // themselves.
    vShadow = (uLightViewProjection * vec4(world.xyz + normalize(normal) * 0.04, 1.0)).xyz * 0.5 +
              0.5;
#endif
    gl_Position = uViewProjection * world;
}
)";

/// The shadow pass writes depth only.
inline constexpr const char* DEPTH_FRAGMENT = R"(
void main() {}
)";

/// Lit meshes: a sun with PCF-filtered shadows, hemisphere ambient, distance fog into the sky,
/// and per-kind surfaces (see SurfaceKind). Colours arrive in sRGB; light is summed in linear
/// space and the result encoded back to sRGB for the 8-bit framebuffer.
///
/// One program per surface kind and pattern (SURFACE, PATTERN are defined before this text):
/// a software rasteriser shades four or eight pixels at once and runs every branch of a shader
/// for them, taken or not, so one shader for all surfaces cost every pixel the road's noise,
/// the jelly's light and every pattern. The tier's switches are defines too: SHADOW_TAPS (4 or
/// 1 bilinear comparison taps), SHADOWS (a shadow map exists), VERTEX_FOG, FAST_GAMMA (gamma 2:
/// a square and a square root instead of two powers), GRAIN_TEXTURE (the road's grain from
/// RoadGrain's tile), SHADOW_BORDER (the map's cleared outer ring answers lookups outside it),
/// FAST_HIGHLIGHT (see highlight), VERTEX_LIGHT (the road's light from its vertices). Colours
/// that arrive as uniforms and are needed in linear space (light, fog, tint) come linear from
/// the CPU.
inline constexpr const char* LIT_FRAGMENT = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in float vHeight;
flat in vec4 vColor;
flat in vec4 vColor2;
#ifdef VERTEX_FOG
in float vFog;
#endif
#ifdef VERTEX_SHADOW
in vec3 vShadow;
#else
uniform mat4 uLightViewProjection;
#endif
#ifdef VERTEX_LIGHT
in vec3 vAmbient;
in float vDiffuse;
in float vHalfDot;
#endif
uniform float uTwoTone;
uniform float uGloss;
uniform vec4 uTint;        // rgb: a state colour mixed into the jelly, linear; a: how much
uniform float uHalfWidth;  // the road's half width, for its kerbs
uniform vec3 uLightDirection;
uniform vec3 uLightColor;      // linear
uniform vec3 uSkyAmbient;
uniform vec3 uSkyAmbientLinear;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;        // linear
uniform vec2 uFog;             // start and end distance
uniform vec3 uCameraPosition;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uTime;
out vec4 fragColor;

vec3 toLinear(vec3 c) {
#ifdef FAST_GAMMA
    return c * c;
#else
    return pow(max(c, vec3(0.0)), vec3(2.2));
#endif
}

vec3 toDisplay(vec3 c) {
#ifdef FAST_GAMMA
    return sqrt(max(c, vec3(0.0)));
#else
    return pow(c, vec3(1.0 / 2.2));
#endif
}

#if SURFACE == 2 && defined(GRAIN_TEXTURE)
uniform sampler2D uRoadGrain;
#elif SURFACE == 2
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
float valueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = p - i;
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
#endif

float sunVisibility(vec3 n) {
#ifndef SHADOWS
    return 1.0;
#else
#ifdef VERTEX_SHADOW
    vec3 c = vShadow;
#else
    vec4 p = uLightViewProjection * vec4(vWorld + n * 0.04, 1.0);
    vec3 c = p.xyz / p.w * 0.5 + 0.5;
#endif
#ifndef SHADOW_BORDER
    if (c.x < 0.0 || c.y < 0.0 || c.x > 1.0 || c.y > 1.0 || c.z > 1.0) return 1.0;
#endif
    float z = c.z - 0.002;
#if SHADOW_TAPS == 1
    // One bilinear comparison tap: a 2 x 2 texel percentage-closer filter.
    return texture(uShadowMap, vec3(c.xy, z));
#else
    // Four bilinear taps: a 4 x 4 texel percentage-closer filter.
    float s = texture(uShadowMap, vec3(c.xy + vec2(-0.75, -0.75) * uShadowTexel, z));
    s += texture(uShadowMap, vec3(c.xy + vec2(0.75, -0.75) * uShadowTexel, z));
    s += texture(uShadowMap, vec3(c.xy + vec2(-0.75, 0.75) * uShadowTexel, z));
    s += texture(uShadowMap, vec3(c.xy + vec2(0.75, 0.75) * uShadowTexel, z));
    return s * 0.25;
#endif
#endif
}

/// The highlight's falloff: n·h to a power, or in the fast tier (1 - power (1 - n·h) / 8) to
/// the 8th, three squarings instead of a logarithm and an exponential. Both tend to
/// exp(-power (1 - n·h)) near the peak; the stand-in ends a little before the power's faint
/// foot instead of adding light there.
float highlight(float nh, float power) {
#ifdef FAST_HIGHLIGHT
    float t = max(1.0 - power * (1.0 - nh) * 0.125, 0.0);
    t *= t;
    t *= t;
    return t * t;
#else
    return pow(nh, power);
#endif
}

void main() {
#ifdef VERTEX_LIGHT
    vec3 n = vNormal;  // flat faces: the light is per vertex, n only tells which face this is
#else
    vec3 n = normalize(vNormal);
    vec3 toEye = uCameraPosition - vWorld;
    float distanceToEye = length(toEye);
    vec3 v = toEye / max(distanceToEye, 1e-4);
#if SURFACE != 1
    if (dot(n, v) < 0.0) n = -n;  // both faces of open meshes light alike
#endif
#endif
    vec4 base = uTwoTone > 0.5 ? mix(vColor2, vColor, smoothstep(0.3, 0.6, vHeight)) : vColor;
    vec3 c = base.rgb;
    float alpha = base.a;
    float gloss = uGloss;
#if PATTERN == 1
    // Growing: bright chevrons pointing and moving forward. World units, not the mesh's
    // texture coordinates, so a long strip carries many of them at the same size.
    float band = fract(vWorld.z * 0.45 - abs(vWorld.x) * 0.3 - uTime * 0.9);
    c = mix(c, vec3(1.0), smoothstep(0.62, 0.7, band) * (1.0 - smoothstep(0.9, 0.98, band))
                              * 0.55);
#elif PATTERN == 2
    // Melting: dark drops running backwards in broken columns.
    float column = floor(vWorld.x * 1.2);
    float run = fract(vWorld.z * 0.35 + uTime * 0.7 + column * 0.37);
    float across = abs(fract(vWorld.x * 1.2) - 0.5);
    float drop = smoothstep(0.55, 0.75, run) * (1.0 - smoothstep(0.18, 0.3, across));
    c = mix(c, c * 0.25, drop);
    gloss = mix(gloss, 1.0, drop);
#elif PATTERN == 3
    // Hazard: diagonal warning stripes.
    float stripe = step(0.5, fract((vWorld.x + vWorld.y + vWorld.z) * 1.25));
    c = mix(c, vec3(0.06, 0.05, 0.04), stripe * 0.8);
#endif
#if SURFACE == 2
    {
        // Road: u runs along it in world units, v across. Fine grain, dashed lane lines that
        // slide past at the runner's speed, and red and white kerbs on the raised edges.
        float along = vUv.x;
        float across = vUv.y;
#ifdef GRAIN_TEXTURE
        c *= GRAIN_MIN + GRAIN_RANGE * texture(uRoadGrain, vec2(along, across) * GRAIN_SCALE).r;
#else
        c *= 0.94 + 0.1 * valueNoise(vec2(along, across) * 1.7) +
             0.05 * valueNoise(vec2(along * 0.15, across * 3.0));
#endif
        float lane = abs(abs(across) - uHalfWidth * 0.34);
        float dash = step(0.5, fract(along * 0.25));
        c = mix(c, vec3(0.92, 0.92, 0.88), (1.0 - smoothstep(0.05, 0.09, lane)) * dash * 0.85);
        if (abs(across) > uHalfWidth - 0.01 && n.y > 0.2) {
            float kerb = step(0.5, fract(along * 0.5));
            c = mix(vec3(0.85, 0.16, 0.14), vec3(0.95, 0.95, 0.93), kerb);
            gloss = 0.35;
        }
    }
#endif
    vec3 albedo = toLinear(c);
#if SURFACE == 1
    albedo = mix(albedo, uTint.rgb, uTint.a);
#endif

    float sun = sunVisibility(n);
    float power = mix(8.0, 160.0, gloss);
    vec3 light = uLightColor;
    vec3 colour;
#ifdef VERTEX_LIGHT
    float specular = highlight(vHalfDot, power) * gloss * (power + 8.0) / 40.0;
    colour = albedo * (vAmbient + light * vDiffuse * sun) + light * specular * sun;
#else
    vec3 l = -uLightDirection;
    float ndl = dot(n, l);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    float specular = highlight(max(dot(n, h), 0.0), power) * gloss * (power + 8.0) / 40.0;
#if SURFACE == 1
    // Jelly: wrapped diffuse and light scattered through the body, a clear highlight and a
    // bright rim where the surface turns away from the eye.
    float wrap = max((ndl + 0.5) / 1.5, 0.0);
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    float through = pow(max(dot(v, -l), 0.0), 2.0) * 0.5 + 0.25 * (1.0 - vHeight);
    vec3 inner = albedo * vec3(1.15, 1.25, 0.95);
    colour = albedo * (ambient + light * wrap * mix(0.45, 1.0, sun));
    colour += inner * light * through * 0.6;
    colour += light * specular * 1.6 * mix(0.3, 1.0, sun);
    colour += mix(uSkyAmbientLinear + albedo * 0.3, vec3(1.0), 0.4) * fresnel * 0.8;
    alpha = clamp(alpha * (0.62 + 0.38 * fresnel) + specular, 0.0, 1.0);
#elif SURFACE == 5
    colour = albedo * 1.6 + light * specular;
#else
    float diffuse = max(ndl, 0.0) * sun;
    float rim = 0.0;
#if SURFACE == 4
    rim = pow(1.0 - max(dot(n, v), 0.0), 2.0) * 0.8;
#endif
#if SURFACE == 3
    albedo *= 0.8;
#endif
    colour = albedo * (ambient + light * diffuse) + light * specular * sun + vec3(rim);
#if SURFACE == 4
    colour += albedo * 0.35;
#elif SURFACE == 7
    colour += albedo * 0.25;
#endif
#endif
#endif
    // Fog: the far road melts into the horizon's colour.
#ifdef VERTEX_FOG
    float fog = vFog;
#elif defined(VERTEX_LIGHT)
    float fog = smoothstep(uFog.x, uFog.y, distance(uCameraPosition, vWorld));
#else
    float fog = smoothstep(uFog.x, uFog.y, distanceToEye);
#endif
    colour = mix(colour, uFogColor, fog);
    fragColor = vec4(toDisplay(colour), alpha);
}
)";

/// The sky: a full-screen triangle; each pixel's view ray picks the colour, from a pale haze at
/// the horizon (the fog's colour) up to the zenith's deeper blue, and a soft glow around the sun.
/// The ray's two ends are unprojected per vertex: with a clip w of 1 everywhere their
/// homogeneous coordinates interpolate exactly, which leaves each pixel two divisions instead
/// of two matrix products.
inline constexpr const char* SKY_VERTEX = R"(
uniform mat4 uInverseViewProjection;
out vec2 vNdc;
out vec4 vFar;
out vec4 vNear;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vNear = uInverseViewProjection * vec4(p, -1.0, 1.0);
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

inline constexpr const char* SKY_FRAGMENT = R"(
in vec2 vNdc;
in vec4 vFar;
in vec4 vNear;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform float uHasView;
out vec4 fragColor;
void main() {
    vec3 colour;
    if (uHasView > 0.5) {
        vec3 ray = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
        float up = ray.y;
        colour = up >= 0.0 ? mix(uHorizon, uZenith, pow(min(up * 1.6, 1.0), 0.7))
                           : mix(uHorizon, uGround, min(-up * 4.0, 1.0));
        float sun = max(dot(ray, -uSunDirection), 0.0);
        colour += vec3(1.0, 0.93, 0.8) * (pow(sun, 48.0) * 0.6 + pow(sun, 6.0) * 0.08);
    } else {
        colour = mix(uHorizon, uZenith, vNdc.y * 0.5 + 0.5);
    }
    fragColor = vec4(colour, 1.0);
}
)";

/// Unlit coloured quads in world space: particles and shadows (soft discs), texts (alpha from a
/// texture, with a dark outline), sprites (plain).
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

inline constexpr const char* QUAD_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform sampler2D uTexture;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 0) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.45, 1.0, r);
    } else if (uMode == 1) {
        c.a *= texture(uTexture, vUv).a;
    } else if (uMode == 3) {
        // Text with an outline: the glyphs' coverage spread by a few texels, in a dark ink
        // under the text's own colour, so the label reads on every surface.
        float inner = texture(uTexture, vUv).a;
        float outer = 0.0;
        for (int i = 0; i < 12; ++i) {
            float a = float(i) * 0.5236;
            outer = max(outer, texture(uTexture, vUv + vec2(cos(a), sin(a)) * uTexel * 3.0).a);
        }
        outer = max(outer, texture(uTexture, vUv + vec2(1.5, -3.5) * uTexel).a * 0.7);
        vec3 ink = vec3(0.05, 0.07, 0.1);
        float alpha = max(inner, outer * 0.85);
        c = vec4(mix(ink, c.rgb, inner / max(alpha, 1e-3)), c.a * alpha);
    }
    if (c.a <= 0.003) discard;
    fragColor = c;
}
)";

}  // namespace engine::gl
