// Wobble — registration of the jelly body, play start, sway body, camera trigger and sound
// manager with the reflection registry.
#pragma once

namespace tz::vesk::game {

/// Registers ColDetect, RaycastFollower, Joint, CameraTrigger and SoundManager under their class
/// names. Idempotent; the app and tests call it before loading data.
void RegisterJellyTypes();

}  // namespace tz::vesk::game
