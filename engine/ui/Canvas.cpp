// Wobble engine — the root of a UI tree.
#include "engine/ui/Canvas.h"

#include <bit>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Converts between screen points and canvas units, whose origin is the screen centre, and keeps
// the canvas registered with the UiSystem while enabled. The scale factor, taken from an optional
// CanvasScaler, feeds the rects and both point conversions. ScreenMapping() bundles these results
// and caches them until an input changes. RayToCanvas() instead goes through the event camera and
// the canvas's transform.
Camera* Canvas::WorldCamera() const {
    return _worldCamera.Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = camera;
}

// The walk starts at the parent, so this object's own Canvas does not count; one on any ancestor
// makes this canvas nested.
bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->Owner().GetComponent<Canvas>()) return false;
    return true;
}

bool Canvas::IsScreenSpaceUsable() const {
    if (_renderMode == RenderMode::ScreenSpaceOverlay) return true;
    return _renderMode == RenderMode::ScreenSpaceCamera && _worldCamera.Get() != nullptr;
}

// Before OnEnable has set `_ui` the system is looked up, and the result may be null, so callers
// need a fallback.
const UiSystem* Canvas::Ui() const {
    return _ui ? _ui : UiSystem::Find(GetEngine());
}

glm::vec2 Canvas::Screen() const {
    const UiSystem* ui = Ui();
    return ui ? ui->ScreenSize() : UiSystem::DEFAULT_SCREEN;
}

float Canvas::ScaleFactor() const {
    return ScaleFactorWith(Owner().GetComponent<CanvasScaler>());
}

float Canvas::ScaleFactorWith(const CanvasScaler* scaler) const {
    if (_renderMode == RenderMode::WorldSpace) return 1.0f;
    return scaler ? scaler->ScaleFactorFor(Screen()) : 1.0f;
}

UiRect Canvas::ScreenRect() const {
    return ScreenRectWith(Owner().GetComponent<CanvasScaler>());
}

UiRect Canvas::ScreenRectWith(const CanvasScaler* scaler) const {
    // A 1920x1080 screen at scale 2 gives a size of 960x540 with its minimum at (-480, -270).
    const glm::vec2 size = Screen() / ScaleFactorWith(scaler);
    return {-size * 0.5f, size};
}

UiRect Canvas::RootRect() const {
    // The scaler is looked up once here rather than by each step below.
    return RootRectWith(Owner().GetComponent<CanvasScaler>());
}

UiRect Canvas::RootRectWith(const CanvasScaler* scaler) const {
    const UiSystem* ui = Ui();
    if (!scaler || !scaler->UseSafeArea() || !ui) return ScreenRectWith(scaler);
    const float scale = ScaleFactorWith(scaler);
    const UiRect safe = ui->SafeArea();
    // Subtracting half the screen moves the origin to the centre before scaling. On a 1000x2000
    // screen at scale 2, a safe area at (0, 100) sized 1000x1800 becomes (-250, -450) sized
    // 500x900.
    return {(safe.min - ui->ScreenSize() * 0.5f) / scale, safe.size / scale};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPoint, bool* ok) const {
    // A screen-space camera canvas lies on a plane that exactly fills its camera's view, so the
    // mapping through the camera is the overlay's one.
    if (ok) *ok = IsScreenSpaceUsable();
    // The point is computed even when `ok` is set to false.
    return (screenPoint - Screen() * 0.5f) / ScaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const {
    return canvasPoint * ScaleFactor() + Screen() * 0.5f;
}

// Gathers the values ScreenMapping() compares to detect a change. A new setting that affects the
// mapping must be added here, or a stale cached mapping would be returned. Floats are compared by
// bits, so even a NaN matches itself.
Canvas::MappingInputs Canvas::ReadMappingInputs(const CanvasScaler* scaler) const {
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    const UiSystem* ui = Ui();
    const glm::vec2 screen = Screen();
    const SafeAreaInsets insets = ui ? ui->Insets() : SafeAreaInsets{};
    MappingInputs inputs{};
    inputs[0] = static_cast<std::uint32_t>(_renderMode);
    inputs[1] = (ui ? 1u : 0u) | (scaler ? 2u : 0u);
    inputs[2] = bits(screen.x);
    inputs[3] = bits(screen.y);
    inputs[4] = bits(insets.left);
    inputs[5] = bits(insets.right);
    inputs[6] = bits(insets.top);
    inputs[7] = bits(insets.bottom);
    // Without a scaler these slots stay zero; the flag in slot 1 tells that case from a scaler
    // whose values are zero.
    if (scaler) {
        inputs[8] = static_cast<std::uint32_t>(scaler->_uiScaleMode);
        inputs[9] = bits(scaler->_scaleFactor);
        inputs[10] = bits(scaler->_referenceResolution.x);
        inputs[11] = bits(scaler->_referenceResolution.y);
        inputs[12] = static_cast<std::uint32_t>(scaler->_screenMatchMode);
        inputs[13] = bits(scaler->_matchWidthOrHeight);
        inputs[14] = scaler->_useSafeArea ? 1u : 0u;
    }
    return inputs;
}

CanvasScreenMapping Canvas::ScreenMapping() const {
    const std::uint64_t revision = GetEngine().HierarchyRevision();
    const bool sameHierarchy = _mappingKnown && revision == _mappingRevision;
    const CanvasScaler* scaler =
        sameHierarchy ? _mappingScaler.Get() : Owner().GetComponent<CanvasScaler>();
    const MappingInputs inputs = ReadMappingInputs(scaler);
    // An equal revision is not enough: the screen size or a scaler field can differ under the same
    // hierarchy.
    if (sameHierarchy && inputs == _mappingInputs) return _mapping;
    _mapping.rootRect = RootRectWith(scaler);
    _mapping.screenCenter = Screen() * 0.5f;
    _mapping.scaleFactor = ScaleFactorWith(scaler);
    _mappingInputs = inputs;
    _mappingScaler = scaler;
    _mappingRevision = revision;
    _mappingKnown = true;
    return _mapping;
}

Camera* Canvas::EventCamera() const {
    if (Camera* camera = _worldCamera.Get()) return camera;
    return Camera::Main(GetEngine());
}

bool Canvas::RayToCanvas(glm::vec2 screenPoint, glm::vec2& canvasPoint, float& distance) const {
    const Camera* camera = EventCamera();
    if (!camera) return false;
    const glm::vec2 screen = Screen();
    const glm::vec3 origin = camera->GetTransform().Position();
    // Left unnormalised, so `t` below counts multiples of this vector and must be multiplied by
    // its length to give a distance.
    const glm::vec3 direction =
        camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1.0f}, screen) - origin;
    const Transform& transform = GetTransform();
    const glm::vec3 normal = transform.Forward();
    const float facing = glm::dot(direction, normal);
    // A ray almost parallel to the canvas plane would divide by nearly zero. Taking the absolute
    // value accepts hits from either side.
    if (std::abs(facing) < 1e-6f) return false;
    const float t = glm::dot(transform.Position() - origin, normal) / facing;
    // The plane lies behind the ray's origin or passes through it. Both outputs are still
    // untouched on this and the earlier failures.
    if (t <= 0.0f) return false;
    const glm::vec3 hit = origin + direction * t;
    // The object's scale is what turns canvas units into world units, so its inverse brings
    // the hit back into them.
    const glm::vec4 local = transform.WorldToLocal() * glm::vec4(hit, 1.0f);
    canvasPoint = {local.x, local.y};
    distance = t * glm::length(direction);
    return true;
}

void Canvas::OnEnable() {
    UiSystem& ui = UiSystem::Of(GetEngine());
    _ui = &ui;
    ui.Register(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Find(GetEngine())) ui->Unregister(*this);
}

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field<&Canvas::_renderMode>("_renderMode")
        .Field<&Canvas::_worldCamera>("_worldCamera")
        .Field<&Canvas::_sortingOrder>("_sortingOrder");
}

}  // namespace engine
