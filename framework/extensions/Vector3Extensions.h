// Wobble framework — conversions between engine vectors and their serialisable form.
#pragma once

#include <glm/vec3.hpp>

#include "framework/utility/SerializableVector3.h"

namespace tz::vesk::framework::extensions {

class Vector3Extensions {
public:
    static glm::vec3 ToVector3(const utility::SerializableVector3& serializableVector3) {
        return {serializableVector3.x, serializableVector3.y, serializableVector3.z};
    }
    static utility::SerializableVector3 FromVector3(const glm::vec3& vector3) {
        return utility::SerializableVector3(vector3);
    }
};

}  // namespace tz::vesk::framework::extensions
