// Wobble framework — an observable model of the player's on/off game settings.
#include "framework/game/BaseGameModel.h"

#include "engine/core/Assert.h"
#include "engine/core/Services.h"
#include "engine/prefs/PreferenceStore.h"

namespace tz::vesk::framework::game {
namespace {

// Maps five named settings to integers in the preference store found through the service locator.
// Getters go through Read and setters through Write, and both look the store up anew on each call.
// The constructor passes each stored or default value back through its setter, so building a model
// already raises one property notification per setting.
engine::PreferenceStore& Store() {
    engine::PreferenceStore* store = engine::Services::Get<engine::PreferenceStore>();
    WOBBLE_ASSERT(store != nullptr, "the game settings need a PreferenceStore service");
    return *store;
}

}  // namespace

BaseGameModel::BaseGameModel()
    : prefKey_IsMusicOn("IsMusicOn"),
      prefKey_IsSoundOn("IsSoundOn"),
      prefKey_IsHapticOn("IsHapticOn"),
      prefKey_IsJoystickOn("IsJoystickOn"),
      prefKey_IsAdminOn("IsAdminOn") {
    SetIsMusicOn(StoredOrOn(prefKey_IsMusicOn));
    SetIsSoundOn(StoredOrOn(prefKey_IsSoundOn));
    SetIsHapticOn(StoredOrOn(prefKey_IsHapticOn));
    SetIsJoystickOn(StoredOrOn(prefKey_IsJoystickOn));
    // Admin is the one setting whose missing key means off, so it cannot go through StoredOrOn.
    SetIsAdminOn(Store().HasKey(prefKey_IsAdminOn) && Read(prefKey_IsAdminOn));
}

bool BaseGameModel::Read(const std::string& key) const {
    return Store().GetInt(key, 0) == 1;
}

void BaseGameModel::Write(const std::string& key, bool value, std::string_view propertyName) {
    // The store is updated before the notification, so a listener that calls the getter sees the
    // new value.
    Store().SetInt(key, value ? 1 : 0);
    OnPropertyChanged(propertyName);
}

bool BaseGameModel::StoredOrOn(const std::string& key) const {
    // Presence is tested first because Read gives false for a missing key. A stored 1 gives on; a
    // stored 0 or 2 gives off.
    return !Store().HasKey(key) || Read(key);
}

bool BaseGameModel::IsMusicOn() const {
    return Read(prefKey_IsMusicOn);
}
void BaseGameModel::SetIsMusicOn(bool value) {
    Write(prefKey_IsMusicOn, value, "IsMusicOn");
}
bool BaseGameModel::IsSoundOn() const {
    return Read(prefKey_IsSoundOn);
}
void BaseGameModel::SetIsSoundOn(bool value) {
    Write(prefKey_IsSoundOn, value, "IsSoundOn");
}
bool BaseGameModel::IsHapticOn() const {
    return Read(prefKey_IsHapticOn);
}
void BaseGameModel::SetIsHapticOn(bool value) {
    Write(prefKey_IsHapticOn, value, "IsHapticOn");
}
bool BaseGameModel::IsJoystickOn() const {
    return Read(prefKey_IsJoystickOn);
}
void BaseGameModel::SetIsJoystickOn(bool value) {
    Write(prefKey_IsJoystickOn, value, "IsJoystickOn");
}
bool BaseGameModel::IsAdminOn() const {
    return Read(prefKey_IsAdminOn);
}
void BaseGameModel::SetIsAdminOn(bool value) {
    Write(prefKey_IsAdminOn, value, "IsAdminOn");
}

}  // namespace tz::vesk::framework::game
