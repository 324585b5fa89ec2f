// Wobble engine — the build's ad configuration and the desktop ad simulator's tuning.
#include "engine/services/AdSettings.h"

#include <cmath>
#include <utility>

#include "engine/core/JsonPointer.h"
#include "engine/core/TextFile.h"
#include "engine/data/JsonDocument.h"

namespace engine {

namespace {

using json = data_detail::Json;

/// Reads one JSON object's keys into fields. Messages never quote a value: the file holds the
/// build's secrets.
class ObjectReader {
public:
    // Only the pointer text is owned. The object, the file name and the error are borrowed and
    // must outlive the reader. Nothing is read from the object here, so the callers can build a
    // reader first and use it to report that the value is not an object.
    ObjectReader(const json& object, std::string pointer, std::string_view file, LoadError& error)
        : _object(object), _pointer(std::move(pointer)), _file(file), _error(error) {}

    // The result is always false, so a caller can report and leave in one return statement. An
    // empty key blames the object itself; otherwise the key is appended, so "fillRate" under
    // "/simulator/banner" is reported as "/simulator/banner/fillRate".
    bool Fail(const std::string& key, std::string message) {
        _error = {std::string(_file), key.empty() ? _pointer : JsonPointerAppend(_pointer, key),
                  std::move(message)};
        return false;
    }

    // Like the other typed readers, this writes `out` only once the value has passed its checks.
    // An empty string is accepted.
    bool Text(const std::string& key, const json& value, std::string& out) {
        if (!value.is_string()) return Fail(key, "expected a string");
        out = value.get<std::string>();
        return true;
    }
    // Both bounds are inclusive: a rate of exactly 0 or 1 passes.
    bool Number(const std::string& key, const json& value, double low, double high, double& out) {
        if (!value.is_number()) return Fail(key, "expected a number");
        const double number = value.get<double>();
        // NaN compares false with both bounds, so the range tests alone would let it through;
        // isfinite stops it.
        if (!std::isfinite(number) || number < low || number > high)
            return Fail(key,
                        "expected a number from " + FormatBound(low) + " to " + FormatBound(high));
        out = number;
        return true;
    }
    // The range is checked in double precision before narrowing, and the local variable keeps
    // `out` untouched when the check fails.
    bool Float(const std::string& key, const json& value, double low, double high, float& out) {
        double number = 0.0;
        if (!Number(key, value, low, high, number)) return false;
        out = static_cast<float>(number);
        return true;
    }
    bool Int(const std::string& key, const json& value, int low, int high, int& out) {
        // The test is on how the number is stored, not on its value: 20 passes, while 20.0 is held
        // as a floating-point number and is refused.
        if (!value.is_number_integer()) return Fail(key, "expected a whole number");
        // Reading into a wider type lets the range test see the real value. 3000000000 would not
        // fit an int, but here it is compared as it stands and refused.
        const auto number = value.get<long long>();
        if (number < low || number > high)
            return Fail(key, "expected a whole number from " + std::to_string(low) + " to " +
                                 std::to_string(high));
        out = static_cast<int>(number);
        return true;
    }

    const std::string& Pointer() const { return _pointer; }

private:
    static std::string FormatBound(double value) {
        // Whole bounds print without decimals, so the message says "3600" and not "3600.000000".
        // The size limit also keeps the cast to long long within range.
        if (value == std::floor(value) && std::abs(value) < 1e9)
            return std::to_string(static_cast<long long>(value));
        return std::to_string(value);
    }

    const json& _object;
    std::string _pointer;
    std::string_view _file;
    LoadError& _error;
};

constexpr double kLongest = 3600.0;  // seconds; beyond an hour a setting is a typo

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "//note" is a comment, "a//b" is not. JSON has no comments of its own, so such keys take their
// place.
bool IsComment(const std::string& key) {
    return key.rfind("//", 0) == 0;
}

// Fields are written into `unit` as their keys are accepted, so a fault in a later key leaves
// earlier ones changed. ParseAdsConfig can allow this because it hands down part of a working
// copy.
bool ParseUnit(const json& value, const std::string& pointer, std::string_view file,
               AdUnitSimulation& unit, LoadError& error) {
    ObjectReader reader(value, pointer, file, error);
    if (!value.is_object()) return reader.Fail("", "expected an object of ad unit settings");
    for (const auto& [key, item] : value.items()) {
        bool ok = true;
        // This comes before the key comparisons, so a comment key is not reported as unknown and
        // may hold a value of any type.
        if (IsComment(key)) continue;
        // The two load rates apply one after the other in AdSimulation::AnswerLoad. With
        // failureRate 0.2 and fillRate 0.5, about 20% of loads fail, 40% get no fill and 40% are
        // filled.
        if (key == "failureRate")
            ok = reader.Float(key, item, 0, 1, unit.failureRate);
        else if (key == "fillRate")
            ok = reader.Float(key, item, 0, 1, unit.fillRate);
        else if (key == "loadLatency")
            ok = reader.Float(key, item, 0, kLongest, unit.loadLatency);
        else if (key == "showFailureRate")
            ok = reader.Float(key, item, 0, 1, unit.showFailureRate);
        else if (key == "revenuePerImpression")
            ok = reader.Number(key, item, 0, 1000, unit.revenuePerImpression);
        else
            return reader.Fail(key, "unknown key");
        // The reader has already filled in `error`; stopping here keeps a later key from
        // overwriting the first fault.
        if (!ok) return false;
    }
    return true;
}

// Reads plain settings through its own reader and hands the three ad unit objects to ParseUnit. As
// there, `sim` may be partly changed when this returns false.
bool ParseSimulator(const json& value, const std::string& pointer, std::string_view file,
                    AdSimulatorSettings& sim, LoadError& error) {
    ObjectReader reader(value, pointer, file, error);
    if (!value.is_object()) return reader.Fail("", "expected an object of simulator settings");
    for (const auto& [key, item] : value.items()) {
        bool ok = true;
        if (IsComment(key)) continue;
        // The nested ad unit parsers need the full pointer to their object. The reader's own
        // methods take the bare key, because Fail appends it.
        const std::string at = JsonPointerAppend(pointer, key);
        // Durations may be 0 except bannerRefreshSeconds, which starts at 1, so a configured
        // refresh interval is never zero.
        if (key == "networkName")
            ok = reader.Text(key, item, sim.networkName);
        else if (key == "initLatency")
            ok = reader.Float(key, item, 0, kLongest, sim.initLatency);
        else if (key == "banner")
            ok = ParseUnit(item, at, file, sim.banner, error);
        else if (key == "interstitial")
            ok = ParseUnit(item, at, file, sim.interstitial, error);
        else if (key == "rewarded")
            ok = ParseUnit(item, at, file, sim.rewarded, error);
        else if (key == "bannerRefreshSeconds")
            ok = reader.Float(key, item, 1, kLongest, sim.bannerRefreshSeconds);
        else if (key == "interstitialViewSeconds")
            ok = reader.Float(key, item, 0, kLongest, sim.interstitialViewSeconds);
        else if (key == "rewardedLengthSeconds")
            ok = reader.Float(key, item, 0, kLongest, sim.rewardedLengthSeconds);
        else if (key == "rewardedWatchRate")
            ok = reader.Float(key, item, 0, 1, sim.rewardedWatchRate);
        else if (key == "rewardLabel")
            ok = reader.Text(key, item, sim.rewardLabel);
        else if (key == "rewardAmount")
            ok = reader.Int(key, item, 0, 1'000'000, sim.rewardAmount);
        else if (key == "countryCode")
            ok = reader.Text(key, item, sim.countryCode);
        else
            return reader.Fail(key, "unknown key");
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool ParseAdsConfig(std::string_view text, std::string_view file, AdsConfig& config,
                    LoadError& error) {
    json root;
    // The reader's messages name the line and column, never the text there: no key leaks.
    if (!data_detail::ParseJson(text, file, root, error)) return false;
    // All keys are read into this copy. It starts from the caller's values, which is why a missing
    // key keeps its old setting, and a fault part-way through simply drops the copy.
    AdsConfig parsed = config;
    // The root's pointer is the empty string, so a fault in the root itself carries an empty
    // pointer, while a bad top-level key is reported as "/trackingConsentAnswer", for example.
    ObjectReader reader(root, "", file, error);
    if (!root.is_object()) return reader.Fail("", "expected an object of ad settings");
    // This refers into the working copy, not into `config`; binding it to `config` would let a
    // failed parse leave changes behind.
    AdBuildSettings& build = parsed.build;
    for (const auto& [key, item] : root.items()) {
        bool ok = true;
        if (IsComment(key)) continue;
        // Each accepted key needs its own branch, since the chain ends by refusing unknown ones. A
        // misspelt key therefore fails the load instead of quietly leaving the default in force.
        if (key == "mediationSdkKey")
            ok = reader.Text(key, item, build.mediationSdkKey);
        else if (key == "bannerAdUnitId")
            ok = reader.Text(key, item, build.bannerAdUnitId);
        else if (key == "interstitialAdUnitId")
            ok = reader.Text(key, item, build.interstitialAdUnitId);
        else if (key == "rewardedAdUnitId")
            ok = reader.Text(key, item, build.rewardedAdUnitId);
        else if (key == "android_bannerAdUnitId")
            ok = reader.Text(key, item, build.android_bannerAdUnitId);
        else if (key == "android_interstitialAdUnitId")
            ok = reader.Text(key, item, build.android_interstitialAdUnitId);
        else if (key == "ios_bannerAdUnitId")
            ok = reader.Text(key, item, build.ios_bannerAdUnitId);
        else if (key == "ios_interstitialAdUnitId")
            ok = reader.Text(key, item, build.ios_interstitialAdUnitId);
        else if (key == "trackingConsentAnswer")
            ok = reader.Int(key, item, 0, 3, parsed.trackingConsentAnswer);
        else if (key == "simulator")
            ok = ParseSimulator(item, JsonPointerAppend("", key), file, parsed.simulator, error);
        else
            return reader.Fail(key, "unknown key");
        if (!ok) return false;
    }
    // The only write to `config`, reached once every key has been accepted.
    config = std::move(parsed);
    return true;
}

bool LoadAdsConfig(const std::filesystem::path& file, AdsConfig& config, LoadError& error) {
    std::string text;
    std::string sizeError;
    if (!ReadTextFile(file, text, &sizeError)) {
        // The JSON pointer stays empty because the fault concerns the file as a whole. The general
        // message stands in when ReadTextFile gave no text of its own.
        error = {file.string(), "", sizeError.empty() ? "cannot read the file" : sizeError};
        return false;
    }
    return ParseAdsConfig(text, file.string(), config, error);
}

}  // namespace engine
