// Wobble — what every track object asks about the thing that touched it: is it the player, and
// which jelly body is behind it.
#pragma once

#include <string_view>

class ColDetect;

namespace engine {
class SceneObject;
}

namespace tz::vesk::game {

/// The tag of the player's collider object; track objects ignore every other object.
inline constexpr std::string_view PLAYER_TAG = "Player";

/// The jelly body behind a player object: the ColDetect on the `target` of its play-start
/// component (RaycastFollower). Null when the object has no play-start component, no target, or
/// no jelly on the target.
ColDetect* JellyBehind(const engine::SceneObject& player);

/// The player allows haptics: the integer preference "Haptic" is 0 (absent reads as 0; without a
/// preference store haptics count as allowed).
bool IsHapticPreferenceOn();

}  // namespace tz::vesk::game
