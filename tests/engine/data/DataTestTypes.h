// Small component types that the data layer's tests load from JSON.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/TypeInfo.h"

namespace engine::testing {

enum class FollowMode { Uniform = 0, Normalized = 3 };

}  // namespace engine::testing

WOBBLE_ENUM_NAMES(engine::testing::FollowMode, {0, "Uniform"}, {3, "Normalized"});

namespace engine::testing {

/// A field of every kind the loader writes.
class Everything : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 1.0f;
    std::string label = "default";
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 bounds{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint = Color::White();
    FollowMode mode = FollowMode::Uniform;
    std::vector<float> weights;
    std::vector<FollowMode> modes;
    int runtimeCounter = 0;

    static void Reflect(TypeBuilder<Everything>& type) {
        type.Field<&Everything::flag>("flag")
            .Field<&Everything::count>("count")
            .Field<&Everything::speed>("speed")
            .Field<&Everything::label>("label")
            .Field<&Everything::size>("size")
            .Field<&Everything::offset>("offset")
            .Field<&Everything::bounds>("bounds")
            .Field<&Everything::turn>("turn")
            .Field<&Everything::tint>("tint")
            .Field<&Everything::mode>("mode")
            .Field<&Everything::weights>("weights")
            .Field<&Everything::modes>("modes")
            .State<&Everything::runtimeCounter>("runtimeCounter");
    }
};

/// A pickup with one value; the type that placed templates override.
class Pickup : public Component {
public:
    int value = 1;
    static void Reflect(TypeBuilder<Pickup>& type) { type.Field<&Pickup::value>("value"); }
};

/// A derived pickup, to show that a Ref<Pickup> accepts it.
class BigPickup : public Pickup {
public:
    float radius = 1.0f;
    static void Reflect(TypeBuilder<BigPickup>& type) {
        type.Base<Pickup>().Field<&BigPickup::radius>("radius");
    }
};

/// Every kind of reference a level holds, and what it saw when it was created.
class Linker : public Component {
public:
    Ref<SceneObject> object;
    Ref<Pickup> pickup;
    Ref<Transform> anchor;
    Ref<Linker> peer;
    Ref<Component> any;  ///< an unregistered base: acceptance is asked of the field itself
    std::vector<Ref<SceneObject>> levels;
    std::vector<Ref<Pickup>> pickups;
    float speed = 0.0f;

    static void Reflect(TypeBuilder<Linker>& type) {
        type.Field<&Linker::object>("object")
            .Field<&Linker::pickup>("pickup")
            .Field<&Linker::anchor>("anchor")
            .Field<&Linker::peer>("peer")
            .Field<&Linker::any>("any")
            .Field<&Linker::levels>("levels")
            .Field<&Linker::pickups>("pickups")
            .Field<&Linker::speed>("speed");
    }

    int created = 0;
    float speedAtCreate = -1.0f;
    bool peerAtCreate = false;

protected:
    void OnCreate() override {
        ++created;
        speedAtCreate = speed;
        peerAtCreate = static_cast<bool>(peer);
    }
};

/// Size-like fields with a sane maximum, as a particle system's capacity has.
class Emitter : public Component {
public:
    int capacity = 10;
    std::vector<int> bursts;
    static void Reflect(TypeBuilder<Emitter>& type) {
        type.Field<&Emitter::capacity>("capacity")
            .Range(0, 1000)
            .Field<&Emitter::bursts>("bursts")
            .Range(0, 100);
    }
};

inline void RegisterDataTestTypes() {
    RegisterType<Emitter>("Emitter");
    RegisterType<Everything>("Everything");
    RegisterType<Pickup>("Pickup");
    RegisterType<BigPickup>("BigPickup");
    RegisterType<Linker>("Linker");
}

/// The repository root, found from this file's own path so the tests run from any folder.
inline std::filesystem::path SourceRoot() {
    return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "..").lexically_normal();
}

inline std::filesystem::path FixturePath(const std::string& name = "") {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

}  // namespace engine::testing
