// Wobble framework — three floats that serialisers can store in place of an engine vector.
#pragma once

#include <tuple>

#include <glm/vec3.hpp>

#include "framework/io/Serialized.h"

namespace tz::vesk::framework::utility {

struct SerializableVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    SerializableVector3() = default;
    SerializableVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit SerializableVector3(const glm::vec3& vector) : x(vector.x), y(vector.y), z(vector.z) {}

    bool operator==(const SerializableVector3&) const = default;

    static constexpr auto SerializedFields() {
        return std::tuple{io::Field("x", &SerializableVector3::x),
                          io::Field("y", &SerializableVector3::y),
                          io::Field("z", &SerializableVector3::z)};
    }
};

}  // namespace tz::vesk::framework::utility
