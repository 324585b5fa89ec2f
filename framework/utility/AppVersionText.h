// Wobble framework — shows the application's version on the text label of its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace tz::vesk::framework::utility {

/// Before its first frame: "V " followed by the build's version string ("V 1.2.0") on the UI
/// text of its own object.
class AppVersionText : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<AppVersionText>& /*type*/) {}

protected:
    void OnStart() override;
};

/// The same for labels of the text-rendering package; here both kinds of label are the UI text.
class AppVersionLabel : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<AppVersionLabel>& /*type*/) {}

protected:
    void OnStart() override;
};

}  // namespace tz::vesk::framework::utility
