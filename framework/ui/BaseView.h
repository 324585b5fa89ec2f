// Wobble framework — a screen driven by a presenter; hidden until the presenter shows it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "framework/ui/IPresentable.h"

namespace tz::vesk::framework::ui {

class BasePresenter;

/// Deactivates its own scene object when created, whatever the scene data says, so every view
/// starts hidden.
class BaseView : public engine::Component, public IPresentable {
public:
    /// Links the view to its presenter, then lets the subclass build its screen (Initialize).
    void InjectPresenter(BasePresenter& presenter) final;

    static void Reflect(engine::TypeBuilder<BaseView>& type);

protected:
    BaseView() = default;

    void OnCreate() override;
    virtual void Initialize() = 0;

    engine::Ref<BasePresenter> _presenter;
};

}  // namespace tz::vesk::framework::ui
