/*
 * Turns a level's object tree into rectangles in road coordinates. ReadLevelLayout walks the
 * root's direct children: a strip states its range in its own fields, while a spline-placed child
 * is measured by its colliders. CollectFootprint gathers those colliders recursively, AddBox feeds
 * their corners to a Footprint, and the placement's distance and offset then shift the result onto
 * the road. Children that fit neither case, or have no colliders, are left out. The layout keeps a
 * plain pointer to the level's spline, so the level must outlive it.
 */
#include "app/src/LevelLayout.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/data/LayerTable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePlacement.h"
#include "game/flow/Level.h"
#include "game/jelly/Collectible.h"
#include "game/jelly/Enemy.h"
#include "game/jelly/FlameThrower.h"
#include "game/jelly/LevelEnd.h"
#include "game/jelly/Obstacle.h"
#include "game/jelly/Smash.h"
#include "game/jelly/SplineStrip.h"

namespace app {

namespace {

/// An axis-aligned rectangle in a placed object's frame: x across the road, z along it.
struct Footprint {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    // Until the first point arrives the four zeros are not an extent. Without this flag every
    // rectangle would be stretched to include the origin.
    bool empty = true;

    void Add(const glm::vec3& p) {
        if (empty) {
            minX = maxX = p.x;
            minZ = maxZ = p.z;
            empty = false;
            return;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
};

// Read right to left: a point is scaled, then rotated, then moved into the parent's frame.
glm::mat4 LocalMatrix(const engine::Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(glm::mat4(1.0f), t.LocalScale());
}

/// Adds the corners of a local box (centre, half extents) seen through `m`.
void AddBox(Footprint& footprint, const glm::mat4& m, const glm::vec3& center,
            const glm::vec3& half) {
    // The three low bits of i pick the sign on each axis: i = 5 (binary 101) gives +x, -y, +z.
    // Under rotation a different corner can be the outermost one, so the eight are all
    // transformed.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                               (i & 4) ? half.z : -half.z);
        footprint.Add(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
}

/// What an object's colliders cover, in the frame of the placed root (whose own pose the
/// placement decides). Inactive parts count: an enemy shows one of its variants at run time.
void CollectFootprint(const engine::Transform& transform, const glm::mat4& m,
                      Footprint& footprint) {
    const engine::SceneObject& object = transform.Owner();
    for (const auto* box : object.GetComponents<engine::BoxCollider>())
        AddBox(footprint, m, box->Center(), box->Size() * 0.5f);
    // A sphere is measured as the cube around it, so a turned one can come out too wide: radius 1
    // rotated 45 degrees about y reaches about 1.41.
    for (const auto* sphere : object.GetComponents<engine::SphereCollider>())
        AddBox(footprint, m, sphere->Center(), glm::vec3(sphere->Radius()));
    for (const auto* capsule : object.GetComponents<engine::CapsuleCollider>()) {
        // The radius applies across the capsule and half the height along it, but never less than
        // the radius. Radius 0.5 and height 2 along y give (0.5, 1, 0.5). The direction's number
        // serves as the axis index, so it must stay within 0 to 2.
        glm::vec3 half(capsule->Radius());
        half[static_cast<int>(capsule->Direction())] =
            std::max(capsule->Radius(), capsule->Height() * 0.5f);
        AddBox(footprint, m, capsule->Center(), half);
    }
    for (const engine::Transform* child : transform.Children())
        CollectFootprint(*child, m * LocalMatrix(*child), footprint);
}

// The first match wins, so the order matters: an enemy that also carries a Collectible is an
// Enemy, not a Diamond. Growth and Melt never come from here; ReadLevelLayout sets them for
// strips.
TrackKind KindOf(const engine::SceneObject& object) {
    if (!object.GetComponentsInChildren<LevelEnd>(true).empty()) return TrackKind::Finish;
    if (object.GetComponentInChildren<::Enemy>(true)) return TrackKind::Enemy;
    if (object.GetComponentInChildren<Collectible>(true)) return TrackKind::Diamond;
    if (object.GetComponentInChildren<FlameThrower>(true)) return TrackKind::Flame;
    if (object.GetComponentInChildren<Obstacle>(true)) return TrackKind::Grinder;
    // The tag is read from the object that holds the Smash, which may be a descendant of the
    // placed one.
    if (const Smash* smash = object.GetComponentInChildren<Smash>(true))
        return smash->Owner().Tag() == "Press" ? TrackKind::Press : TrackKind::Hammer;
    return TrackKind::Other;
}

}  // namespace

// A field of another kind, such as an integer, gives the fallback just as a missing one does. The
// const_cast is there because the accessor takes a mutable component; the value is only read.
float ReflectedFloat(const engine::Component& component, std::string_view name, float fallback) {
    const engine::FieldInfo* field = component.Type().FindField(name);
    if (!field || !field->address || field->kind != engine::FieldKind::Float) return fallback;
    return *static_cast<const float*>(field->address(const_cast<engine::Component&>(component)));
}

const char* TrackKindName(TrackKind kind) {
    switch (kind) {
        case TrackKind::Growth:
            return "growth";
        case TrackKind::Melt:
            return "melt";
        case TrackKind::Grinder:
            return "grinder";
        case TrackKind::Hammer:
            return "hammer";
        case TrackKind::Press:
            return "press";
        case TrackKind::Flame:
            return "flame";
        case TrackKind::Diamond:
            return "diamond";
        case TrackKind::Enemy:
            return "enemy";
        case TrackKind::Finish:
            return "finish";
        case TrackKind::Other:
            return "other";
    }
    // Reached only by a value outside the enumeration. With no default case, compilers can warn
    // when a new kind lacks a name.
    return "other";
}

LevelLayout ReadLevelLayout(const engine::SceneObject& root, const engine::LayerTable& layers,
                            const std::vector<std::string>* entryPointers) {
    LevelLayout layout;
    if (const auto* level = root.GetComponent<tz::vesk::game::Level>())
        layout.spline = level->levelSpline.Get();
    // A null spline in the result tells the caller that this is not a usable level; RunMap tests
    // for it.
    if (!layout.spline) return layout;
    layout.length = layout.spline->Length();
    const engine::Transform& rootTransform = root.GetTransform();
    for (std::size_t i = 0; i < rootTransform.ChildCount(); ++i) {
        const engine::SceneObject& child = rootTransform.Child(i)->Owner();
        TrackItem item;
        item.name = child.Name();
        item.child = i;
        item.pointer = entryPointers && i < entryPointers->size()
                           ? (*entryPointers)[i]
                           : "/objects/0/children/" + std::to_string(i);
        if (const auto* strip = child.GetComponent<SplineStrip>()) {
            // Only the "Negative" layer makes a melt stretch; a strip on any other layer counts as
            // growth.
            item.kind = child.Layer() == layers.NameToLayer("Negative") ? TrackKind::Melt
                                                                        : TrackKind::Growth;
            const float offset = ReflectedFloat(*strip, "_offset");
            const float half = ReflectedFloat(*strip, "_width") * 0.5f;
            // The strip's own fields are already road coordinates, so no footprint is needed. An
            // offset of 1 and a width of 3 cover -0.5 to 2.5 across the road.
            item.distance = item.fromS = ReflectedFloat(*strip, "_from");
            item.toS = ReflectedFloat(*strip, "_to");
            item.fromX = offset - half;
            item.toX = offset + half;
            layout.items.push_back(item);
            continue;
        }
        const auto* placement = child.GetComponent<engine::SplinePlacement>();
        if (!placement) continue;
        Footprint footprint;
        CollectFootprint(child.GetTransform(), glm::mat4(1.0f), footprint);
        if (footprint.empty) continue;
        item.kind = KindOf(child);
        item.placed = true;
        // When this is false the distances below run along another spline and cannot be compared
        // with the layout's length.
        item.onLevelSpline = placement->GetSpline() == layout.spline;
        item.distance = placement->Distance();
        const float x = placement->Offset().x;
        // The footprint is relative to the object, so it is shifted by the placement: distance 40
        // with colliders from z -1.5 to 2 covers 38.5 to 42. The range is not clamped to the
        // spline's ends.
        item.fromS = item.distance + footprint.minZ;
        item.toS = item.distance + footprint.maxZ;
        item.fromX = x + footprint.minX;
        item.toX = x + footprint.maxX;
        if (const auto* enemy = child.GetComponentInChildren<::Enemy>(true))
            item.weight = enemy->Level();
        layout.items.push_back(item);
    }
    return layout;
}

}  // namespace app
