// What stands where on a level: its track objects and stretches in road coordinates (distance
// along the spline, offset across it), read from a level's object tree. The validator checks
// these against the design rules; the bot plans its line over them; the map draws them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class SceneObject;
class Spline;
class LayerTable;
}  // namespace engine

namespace app {

enum class TrackKind { Growth, Melt, Grinder, Hammer, Press, Flame, Diamond, Enemy, Finish, Other };

const char* TrackKindName(TrackKind kind);

/// One placed object or stretch. `along` is the distance range on the spline, `across` the
/// offset range (+ right when running); for an object, the extent of its colliders at rest.
struct TrackItem {
    TrackKind kind = TrackKind::Other;
    std::string name;
    std::string pointer;    ///< the JSON pointer of its entry in the level file
    std::size_t child = 0;  ///< its position among the level root's children
    bool placed = false;    ///< placed with a SplinePlacement (a stretch is laid by a SplineStrip)
    bool onLevelSpline = true;
    float distance = 0.0f;  ///< the placement's distance (a stretch: its start)
    float fromS = 0.0f, toS = 0.0f;
    float fromX = 0.0f, toX = 0.0f;
    int weight = 0;  ///< an enemy's Kg
};

struct LevelLayout {
    const engine::Spline* spline = nullptr;
    float length = 0.0f;
    std::vector<TrackItem> items;  ///< in the order of the level root's children
};

/// A number field of a component by its reflected name; `fallback` when it has none.
float ReflectedFloat(const engine::Component& component, std::string_view name,
                     float fallback = 0.0f);

/// Reads the layout of a level root (a template or a live copy). The spline is the Level's
/// `levelSpline`; `layers` tells growth (layer "Positive") from melt ("Negative") stretches.
/// `entryPointers`, when given, are where each child of the root was written in the level file
/// (ContentLibrary::RootChildPointers); without them child i is taken as entry i of
/// `/objects/0/children`, which holds unless the file uses the short form.
LevelLayout ReadLevelLayout(const engine::SceneObject& levelRoot, const engine::LayerTable& layers,
                            const std::vector<std::string>* entryPointers = nullptr);

}  // namespace app
