// Wobble engine — the UI kit's pop-up window.
#include "engine/ui/PopupWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// Opens and closes a window by switching its object's active state and scaling its transform.
// Opening, closing and destruction each kill the tweens on that transform first, so a pop still
// running cannot go on writing the scale. Whether the window is open is not stored but read from
// the object.
void PopupWindow::Open() {
    Owner().SetActive(true);
    Transform& transform = GetTransform();
    TweenSystem& tweens = TweenSystem::Of(GetEngine());
    tweens.Kill(Ref<Object>(&transform));
    if (_openDuration <= 0.0f) {
        transform.SetLocalScale(glm::vec3(1.0f));
        return;
    }
    transform.SetLocalScale(glm::vec3(_openFromScale, _openFromScale, 1.0f));
    DoScale(transform, glm::vec3(1.0f), _openDuration).SetEase(Ease::OutBack).SetRealTime();
}

void PopupWindow::Close() {
    TweenSystem::Of(GetEngine()).Kill(Ref<Object>(&GetTransform()));
    // A pop cut short may leave the scale part way, so it is put back to 1.
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    Owner().SetActive(false);
}

// False also while an ancestor is inactive, even after Open().
bool PopupWindow::IsOpen() const {
    return Owner().ActiveInHierarchy();
}

void PopupWindow::OnDestroy() {
    TweenSystem::Of(GetEngine()).Kill(Ref<Object>(&GetTransform()));
}

void PopupWindow::Reflect(TypeBuilder<PopupWindow>& type) {
    type.Field<&PopupWindow::_openFromScale>("_openFromScale")
        .Field<&PopupWindow::_openDuration>("_openDuration")
        .Operation<&PopupWindow::Open>("Open")
        .Operation<&PopupWindow::Close>("Close");
}

}  // namespace engine
