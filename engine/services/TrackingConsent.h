// Wobble engine — the tracking-consent service and the platform the game runs on.
#pragma once

#include <compare>
#include <functional>
#include <string>

namespace engine {

/// A version number of the platform's kind: major, minor, build and revision, compared part by
/// part (14.5 < 14.10 < 15.0); parts left out read as 0.
struct Version {
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;

    auto operator<=>(const Version&) const = default;

    /// Parses "14", "14.5", "17.2.1"; false on anything else (empty parts, signs, text).
    static bool Parse(const std::string& text, Version& out);
    /// "14.5", "17.2.1": trailing zero parts after the minor one are left out.
    std::string ToString() const;
};

enum class PlatformOs : int { Desktop, Android, IOS };

/// The platform the game runs on, as the host reports it (Services::Get<Platform>()). A desktop
/// host can stand in for a phone (`wobble --platform ios:17.2`) so that the phone-only paths run
/// without one.
struct Platform {
    PlatformOs os = PlatformOs::Desktop;
    Version osVersion;

    bool IsIOS() const { return os == PlatformOs::IOS; }
    bool IsAndroid() const { return os == PlatformOs::Android; }
};

/// The user's answer to the app-tracking prompt, numbered as the phone platforms number it.
enum class TrackingStatus : int { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

/// "NotDetermined", "Restricted", "Denied", "Authorized".
const char* TrackingStatusName(TrackingStatus status);

/// Asks the user for permission to track (iOS 14.5 and later). Reached through
/// Services::Get<TrackingConsent>(). The answer arrives later, on the main thread; a prompt
/// already answered is not shown again and answers with the stored status.
class TrackingConsent {
public:
    using Callback = std::function<void(int status)>;

    virtual ~TrackingConsent() = default;

    virtual TrackingStatus Status() const = 0;
    virtual void RequestAuthorization(Callback onAnswer) = 0;
};

}  // namespace engine
