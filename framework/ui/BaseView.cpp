// Wobble framework — a screen driven by a presenter.
#include "framework/ui/BaseView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "framework/ui/BasePresenter.h"

namespace tz::vesk::framework::ui {

void BaseView::Reflect(engine::TypeBuilder<BaseView>& type) {
    type.State<&BaseView::_presenter>("_presenter");
}

void BaseView::OnCreate() {
    Owner().SetActive(false);
}

void BaseView::InjectPresenter(BasePresenter& presenter) {
    _presenter = presenter;
    Initialize();
}

}  // namespace tz::vesk::framework::ui
