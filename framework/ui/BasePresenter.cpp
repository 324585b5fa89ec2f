// Wobble framework — drives one view and is a child receiver of a manager.
#include "framework/ui/BasePresenter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "framework/ui/BaseView.h"

namespace tz::vesk::framework::ui {

// Connects a view below with a manager above. On creation the presenter hands itself to its view,
// if one is set; InjectManager registers it with a manager, which BroadcastUpward needs before it
// can deliver events.
void BasePresenter::Reflect(engine::TypeBuilder<BasePresenter>& type) {
    type.Field<&BasePresenter::view>("view").State<&BasePresenter::_manager>("_manager");
}

void BasePresenter::OnCreate() {
    if (BaseView* target = view.Get()) target->InjectPresenter(*this);
}

void BasePresenter::InjectManager(core::BaseManager& manager) {
    if (_manager) {
        engine::Log::Error("[_manager] already added to [" + TypeName() + "]");
        return;
    }
    // Set before Add, so a broadcast made while the manager is adding this presenter would already
    // find it.
    _manager = manager;
    manager.Add(*this);
}

void BasePresenter::BroadcastUpward(const core::BaseEventArgs& baseEventArgs) {
    core::BaseManager* manager = _manager.Get();
    if (!manager) {
        engine::Log::Error("UIManager not initialized (UIManager.Awake) to [" + TypeName() + "]");
        return;
    }
    manager->Receive(baseEventArgs);
}

void BasePresenter::ShowView() {
    // Switches the whole scene object that owns the view; without a view nothing happens.
    if (BaseView* target = view.Get()) target->Owner().SetActive(true);
}

void BasePresenter::HideView() {
    if (BaseView* target = view.Get()) target->Owner().SetActive(false);
}

}  // namespace tz::vesk::framework::ui
