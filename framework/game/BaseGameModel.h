// Wobble framework — an observable model of the player's on/off game settings.
#pragma once

#include <string>
#include <string_view>

#include "framework/core/BaseModel.h"

namespace tz::vesk::framework::game {

/// Five on/off settings kept in the preference store (1 on, 0 off) and read back from it on
/// every access: the model holds no copy, so a value written by other code under the same key is
/// seen at the next read. Every assignment writes the key and notifies, also when the value does
/// not change. The model never saves the store; that is the store's business.
///
/// Construction rewrites all five keys through the setters, so afterwards each holds 0 or 1:
/// absent keys take their defaults (all on, IsAdminOn off) and any stored value other than 1
/// becomes 0. Needs a PreferenceStore in the service locator.
class BaseGameModel : public core::BaseModel {
public:
    bool IsMusicOn() const;
    void SetIsMusicOn(bool value);
    bool IsSoundOn() const;
    void SetIsSoundOn(bool value);
    bool IsHapticOn() const;
    void SetIsHapticOn(bool value);
    bool IsJoystickOn() const;
    void SetIsJoystickOn(bool value);
    bool IsAdminOn() const;
    void SetIsAdminOn(bool value);

protected:
    BaseGameModel();

    std::string prefKey_IsMusicOn;
    std::string prefKey_IsSoundOn;
    std::string prefKey_IsHapticOn;
    std::string prefKey_IsJoystickOn;
    std::string prefKey_IsAdminOn;

private:
    bool Read(const std::string& key) const;
    void Write(const std::string& key, bool value, std::string_view propertyName);
    /// On when the key is absent, else whether it holds exactly 1.
    bool StoredOrOn(const std::string& key) const;
};

}  // namespace tz::vesk::framework::game
