// Wobble engine — facts about the running application that game code may show.
#pragma once

#include <string>

namespace engine {

/// The application as the player sees it. The host fills it from the content's app
/// configuration and provides it through the service locator (`Services::Get<Application>()`).
struct Application {
    /// The build's version string, as version labels show it ("1.2.0").
    std::string version;
};

}  // namespace engine
