// Wobble framework — a view that a presenter can be linked to.
#pragma once

namespace tz::vesk::framework::ui {

class BasePresenter;

class IPresentable {
public:
    virtual ~IPresentable() = default;
    virtual void InjectPresenter(BasePresenter& presenter) = 0;
};

}  // namespace tz::vesk::framework::ui
