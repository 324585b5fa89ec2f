// Wobble framework — drives one view and is a child receiver of a manager.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "framework/core/BaseManager.h"
#include "framework/core/IManageable.h"
#include "framework/core/IReceivable.h"
#include "framework/core/ReceivableRef.h"

namespace tz::vesk::framework::ui {

class BaseView;

/// When created it links itself to its `view` (set in the scene data), which initialises the
/// view's screen. Shows and hides the view by activating its scene object.
class BasePresenter : public engine::Component, public core::IReceivable, public core::IManageable {
public:
    /// Sets the manager (once; again only after that manager was destroyed) and registers this
    /// presenter as the manager's child.
    void InjectManager(core::BaseManager& manager) final;

    virtual void ShowView();
    virtual void HideView();

    void Receive(const core::BaseEventArgs& baseEventArgs) override = 0;

    static void Reflect(engine::TypeBuilder<BasePresenter>& type);

protected:
    BasePresenter() = default;

    void OnCreate() override;
    /// Delivers to the manager; without a live one an error is logged and nothing is delivered.
    virtual void BroadcastUpward(const core::BaseEventArgs& baseEventArgs);

    engine::Ref<BaseView> view;
    /// Reserved for subclasses; the base never reads or changes it.
    std::vector<core::ReceivableRef> receivables;

private:
    engine::Ref<core::BaseManager> _manager;
};

}  // namespace tz::vesk::framework::ui
