// Wobble engine — how each tweenable value type maps to the four floats a tween interpolates.
#pragma once

#include <cmath>
#include <concepts>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace engine {

/// A tween keeps every value as a glm::vec4 and interpolates component-wise, except rotations
/// (quaternions), which are interpolated along the sphere. Specialise for a new value type.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static constexpr bool IS_ROTATION = false;
    static glm::vec4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const glm::vec4& v) { return v.x; }
};

/// Integers are interpolated as floats and rounded to the nearest integer, ties to even.
template <>
struct TweenValue<int> {
    static constexpr bool IS_ROTATION = false;
    static glm::vec4 Pack(int v) { return {static_cast<float>(v), 0.0f, 0.0f, 0.0f}; }
    static int Unpack(const glm::vec4& v) { return static_cast<int>(std::nearbyint(v.x)); }
};

template <>
struct TweenValue<glm::vec2> {
    static constexpr bool IS_ROTATION = false;
    static glm::vec4 Pack(const glm::vec2& v) { return {v.x, v.y, 0.0f, 0.0f}; }
    static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};

template <>
struct TweenValue<glm::vec3> {
    static constexpr bool IS_ROTATION = false;
    static glm::vec4 Pack(const glm::vec3& v) { return {v.x, v.y, v.z, 0.0f}; }
    static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};

template <>
struct TweenValue<glm::vec4> {
    static constexpr bool IS_ROTATION = false;
    static glm::vec4 Pack(const glm::vec4& v) { return v; }
    static glm::vec4 Unpack(const glm::vec4& v) { return v; }
};

template <>
struct TweenValue<Color> {
    static constexpr bool IS_ROTATION = false;
    static glm::vec4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

/// Quaternions are packed as (x, y, z, w) and slerped along the shorter arc.
template <>
struct TweenValue<glm::quat> {
    static constexpr bool IS_ROTATION = true;
    static glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat Unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

template <class T>
concept Tweenable = requires(const T& value, const glm::vec4& packed) {
    { TweenValue<T>::Pack(value) } -> std::same_as<glm::vec4>;
    { TweenValue<T>::Unpack(packed) } -> std::convertible_to<T>;
};

}  // namespace engine
