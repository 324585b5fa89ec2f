// Wobble framework — shows the application's version on a text label.
#include "framework/utility/AppVersionText.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/ui/Text.h"

namespace tz::vesk::framework::utility {

namespace {

// Puts "V " and the application's version on the text component of the object that owns either
// component, when that component starts; an object without such a text is left alone, and with no
// Application service the label reads just "V ".
void ShowVersion(const engine::SceneObject& object) {
    const engine::Application* application = engine::Services::Get<engine::Application>();
    if (engine::Text* label = object.GetComponent<engine::Text>())
        label->SetText("V " + (application ? application->version : std::string()));
}

}  // namespace

void AppVersionText::OnStart() {
    ShowVersion(Owner());
}

void AppVersionLabel::OnStart() {
    ShowVersion(Owner());
}

}  // namespace tz::vesk::framework::utility
