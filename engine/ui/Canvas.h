// Wobble engine — the root of a UI tree: how it maps to the screen and in which order it draws.
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasElementTree.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <class T>
class TypeBuilder;
class Camera;
class UiSystem;
class CanvasScaler;

enum class RenderMode : int {
    /// Drawn over everything, mapped straight onto the screen.
    ScreenSpaceOverlay = 0,
    /// Drawn as seen through `_worldCamera` on a plane that fills its view; without a camera it
    /// is not drawn and takes no pointer input.
    ScreenSpaceCamera = 1,
    /// A rectangle in the 3D world at the object's transform, sized by its rect transform.
    WorldSpace = 2,
};

/// How a root screen-space canvas meets the screen, with its scaler looked up once: what a hit
/// test needs of a canvas for a point, as RootRect, ScaleFactor and ScreenToCanvas give it.
struct CanvasScreenMapping {
    UiRect rootRect;
    glm::vec2 screenCenter{0.0f};
    float scaleFactor = 1.0f;

    glm::vec2 ToCanvas(glm::vec2 screenPoint) const {
        return (screenPoint - screenCenter) / scaleFactor;
    }
};

/// A canvas needs a RectTransform on its object. A root canvas (no canvas above it) in screen
/// space gives that rect transform the whole screen, or the safe area when its CanvasScaler asks,
/// in canvas units: screen pixels divided by the scale factor, origin at the screen centre.
/// A canvas below another canvas is just another element of its parent's tree.
class Canvas final : public Component {
public:
    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    bool IsRootCanvas() const;
    /// A screen-space canvas that can be drawn and hit: overlay, or camera mode with its camera.
    bool IsScreenSpaceUsable() const;
    /// Screen pixels per canvas unit (from the CanvasScaler on this object; 1 without one).
    float ScaleFactor() const;
    /// The root rectangle in canvas units: the screen (or its safe area), centred on the origin.
    UiRect RootRect() const;
    /// The whole screen in canvas units, whatever the safe area (for full-bleed backdrops).
    UiRect ScreenRect() const;
    /// Screen pixels (origin bottom left) to canvas units and back; `ok` is false for a canvas
    /// that is not usable in screen space.
    glm::vec2 ScreenToCanvas(glm::vec2 screenPoint, bool* ok = nullptr) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;
    /// RootRect, ScaleFactor and the screen's centre in one go, to the same bits. Kept from one
    /// call to the next while the screen, the safe area, the scaler and the render mode stay.
    CanvasScreenMapping ScreenMapping() const;

    /// The camera a world-space canvas is seen through for pointer input: `_worldCamera` when
    /// set, else the main camera; null when there is neither.
    Camera* EventCamera() const;
    /// For a world-space canvas: where the ray from its event camera through `screenPoint`
    /// (pixels, origin bottom left) meets the canvas's plane (its object's x/y plane), in canvas
    /// units, and how far along the ray. False without a camera, or when the plane is edge-on
    /// to the ray or behind the camera. Allocates nothing.
    bool RayToCanvas(glm::vec2 screenPoint, glm::vec2& canvasPoint, float& distance) const;

    /// The elements under this canvas's object, kept for the pointer tests' walks.
    CanvasElementTree& KeptElements() const { return _elements; }

    static void Reflect(TypeBuilder<Canvas>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 Screen() const;
    const UiSystem* Ui() const;
    /// ScaleFactor and ScreenRect with the owner's scaler (null: none) already found.
    float ScaleFactorWith(const CanvasScaler* scaler) const;
    UiRect ScreenRectWith(const CanvasScaler* scaler) const;
    UiRect RootRectWith(const CanvasScaler* scaler) const;
    /// Everything ScreenMapping reads, bit for bit, besides which scaler the object carries.
    using MappingInputs = std::array<std::uint32_t, 15>;
    MappingInputs ReadMappingInputs(const CanvasScaler* scaler) const;

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    int _sortingOrder = 0;
    /// The engine's UI system, once this canvas has registered with it: systems stay as long as
    /// their engine, and every hit test asks a canvas for the screen several times.
    const UiSystem* _ui = nullptr;
    // The last screen mapping and what it was made from. Which scaler sits on the object can
    // change only with the engine's hierarchy revision; its fields and the screen are compared.
    mutable CanvasScreenMapping _mapping;
    mutable MappingInputs _mappingInputs{};
    mutable Ref<const CanvasScaler> _mappingScaler;
    mutable std::uint64_t _mappingRevision = 0;
    mutable bool _mappingKnown = false;
    mutable CanvasElementTree _elements;
};

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::RenderMode, {0, "ScreenSpaceOverlay"}, {1, "ScreenSpaceCamera"},
                  {2, "WorldSpace"});
