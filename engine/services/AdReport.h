// Wobble engine — what the desktop ad simulation did in one run, for tuning pacing off-device.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class AdKind : int { Banner, Interstitial, Rewarded };

/// "banner", "interstitial", "rewarded".
std::string_view AdKindWord(AdKind kind);

/// Counts of one ad kind. A retry is a load of an ad unit whose previous load failed.
struct AdKindCounts {
    int requests = 0;
    int fills = 0;
    int noFills = 0;
    int loadErrors = 0;
    int retries = 0;
    int shows = 0;  ///< impressions; for banners, every filled load seen on screen
    int showFailures = 0;
    int rewards = 0;
    int closedEarly = 0;  ///< rewarded ads closed before they granted their reward
    double revenue = 0.0;
};

/// Filled by the simulator (requests, fills, shows, revenue) and by the game's ad pacing
/// (refusals), reached through Services::Get<AdReport>() while a simulator runs. `Lines` is
/// what `wobble --ads-report` prints.
class AdReport {
public:
    /// The reasons the game's pacing refuses a show, in the order the report lists them.
    static constexpr const char* REFUSED_FIRST_SHOW_LEVEL = "first show level";
    static constexpr const char* REFUSED_COOLDOWN = "cooldown";
    static constexpr const char* REFUSED_NOT_READY = "interstitial not ready";
    static constexpr const char* REFUSED_REWARDED_NOT_READY = "rewarded not ready";

    AdReport();

    AdKindCounts& Of(AdKind kind) { return _counts[static_cast<int>(kind)]; }
    const AdKindCounts& Of(AdKind kind) const { return _counts[static_cast<int>(kind)]; }

    void Refused(std::string_view reason);
    int Refusals(std::string_view reason) const;
    double Revenue() const;

    /// One line per ad kind, then the refusals and the total revenue:
    ///   "interstitial: requests 3, fills 2, no fills 1, load errors 0, retries 1, shows 1,
    ///    show failures 0, revenue $0.0100" (one line), ...
    ///   "refusals: first show level 2, cooldown 1, interstitial not ready 0, rewarded not ready 0"
    ///   "revenue: $0.0125"
    std::vector<std::string> Lines() const;

private:
    AdKindCounts _counts[3];
    std::vector<std::pair<std::string, int>> _refusals;
};

}  // namespace engine
