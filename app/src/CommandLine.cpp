/*
 * Turns the program's argument list into a filled HostOptions, or into one error sentence for the
 * user. ParseCommandLine walks the arguments once, and options that take a value fetch it through
 * a shared lambda that moves the walk forward. Numbers, insets and platform names go through
 * strict helpers that accept a text only when all of it parses. The first problem stops the walk
 * with false, and rules that involve two options are checked after the loop, so the order of
 * options does not matter.
 */
#include <charconv>
#include <cmath>

#include "app/src/HostOptions.h"
#include "engine/core/Trace.h"
#include "engine/services/TrackingConsent.h"

namespace app {

namespace {

// Succeeds only when the digits reach the end of the text, so "12x" fails although out already
// holds 12. Empty text, a leading space, a leading plus sign and numbers too big for long long
// fail too.
bool ParseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// The finite check is needed because from_chars also reads "inf" and "nan" as numbers, and a nan
// would slip past range tests such as insets < 0.
bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

/// "L,T,R,B": four numbers of pixels, each 0 or more and below 100000 (a screen is smaller).
bool ParseSafeArea(const std::string& text, float (&insets)[4]) {
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        // The first three numbers must be followed by a comma and the fourth must not. "1,2,3"
        // fails at the third number and "1,2,3,4,5" at the fourth.
        if ((i < 3) != (comma != std::string::npos)) return false;
        const std::string part = text.substr(start, i < 3 ? comma - start : std::string::npos);
        if (!ParseFloat(part, insets[i]) || insets[i] < 0.0f || insets[i] >= 100000.0f)
            return false;
        // After the fourth number comma is npos and this sum wraps to 0, which no longer matters
        // because the loop ends there.
        start = comma + 1;
    }
    return true;
}

}  // namespace

// Empty text counts as desktop, so an option that was never set can be passed straight in. On
// false, platform keeps the value it had.
bool ParsePlatform(const std::string& text, engine::Platform& platform) {
    if (text == "desktop" || text.empty()) {
        platform = {};
        return true;
    }
    if (text == "android") {
        platform = {engine::PlatformOs::Android, {}};
        return true;
    }
    if (text.rfind("ios:", 0) == 0) {
        engine::Version version;
        // Skips the four characters of "ios:", so "ios:17.2" hands "17.2" to the version parser.
        // Plain "ios" has no colon and is refused below.
        if (!engine::Version::Parse(text.substr(4), version)) return false;
        platform = {engine::PlatformOs::IOS, version};
        return true;
    }
    return false;
}

const char* UsageText() {
    return "usage: wobble [--headless] [--frames N] [--dt SECONDS] [--data-dir DIR]\n"
           "              [--content DIR] [--scene INDEX|PATH] [--seed N] [--watch EXPR]...\n"
           "              [--input FILE] [--screenshot FILE.png] [--record FILE] [--trace "
           "CHANNELS]\n"
           "              [--ads-report] [--ads-config FILE]\n"
           "              [--platform desktop|android|ios:VERSION] [--safe-area L,T,R,B]\n"
           "       wobble validate [--content DIR] [FILES...]\n"
           "       wobble bot [--levels LIST] [--seed N] [--content DIR]\n"
           "                  [--policy lookahead|straight] [--scripts DIR]\n"
           "       wobble map LEVEL --out FILE.png [--width PX] [--bot] [--content DIR]\n";
}

// Options are written as they are read, so after a false return some fields may already be
// changed. When an option is repeated the last value wins, except that watches add up and trace
// channels combine.
bool ParseCommandLine(const std::vector<std::string>& args, HostOptions& options,
                      std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the current one and steps i onto it, so the loop does not read
        // it again as an option. A following word that starts with "--" counts as a missing value,
        // while "-5" is passed on for the option's own range check to refuse.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = arg + " needs a value";
                return false;
            }
            if (args[i + 1].empty()) {
                // An empty folder or scene would silently mean "the default" or "here".
                error = arg + " needs a non-empty value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after the help flag, so a bad option later in the list still makes
            // the call fail.
            options.help = true;
        } else if (arg == "--frames") {
            long long frames = 0;
            if (!value(text)) return false;
            // The upper limit also keeps the count within int for the cast below.
            if (!ParseInt(text, frames) || frames < 0 || frames > 100'000'000) {
                error = "--frames expects a whole number of frames, not '" + text + "'";
                return false;
            }
            options.frames = static_cast<int>(frames);
            options.framesGiven = true;
        } else if (arg == "--dt") {
            if (!value(text)) return false;
            // Parses straight into the options, so a refused number such as 2 stays in
            // deltaSeconds. Exactly 1 is accepted and 0 is not.
            if (!ParseFloat(text, options.deltaSeconds) || options.deltaSeconds <= 0.0f ||
                options.deltaSeconds > 1.0f) {
                error = "--dt expects seconds between 0 and 1, not '" + text + "'";
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!value(text)) return false;
            options.dataDir = text;
        } else if (arg == "--content") {
            if (!value(text)) return false;
            options.contentDir = text;
        } else if (arg == "--scene") {
            if (!value(options.scene)) return false;
        } else if (arg == "--seed") {
            long long seed = 0;
            if (!value(text)) return false;
            // Read as a signed number, so the largest seed accepted is that of long long, half the
            // range of the unsigned field.
            if (!ParseInt(text, seed) || seed < 0) {
                error = "--seed expects a non-negative whole number, not '" + text + "'";
                return false;
            }
            options.seed = static_cast<std::uint64_t>(seed);
        } else if (arg == "--watch") {
            if (!value(text)) return false;
            options.watches.push_back(text);
        } else if (arg == "--input") {
            if (!value(text)) return false;
            options.inputFile = text;
        } else if (arg == "--trace") {
            if (!value(text)) return false;
            engine::Trace::Mask channels = 0;
            std::string reason;
            if (!engine::Trace::ParseChannels(text, channels, reason)) {
                error = "--trace " + text + ": " + reason;
                return false;
            }
            options.traceChannels |= channels;
        } else if (arg == "--screenshot") {
            if (!value(text)) return false;
            options.screenshotFile = text;
        } else if (arg == "--record") {
            if (!value(text)) return false;
            options.recordFile = text;
        } else if (arg == "--ads-report") {
            options.adsReport = true;
        } else if (arg == "--ads-config") {
            if (!value(text)) return false;
            options.adsConfigFile = text;
        } else if (arg == "--safe-area") {
            if (!value(text)) return false;
            float insets[4] = {};
            if (!ParseSafeArea(text, insets)) {
                error =
                    "--safe-area expects four pixel counts of 0 or more, left,top,right,bottom "
                    "(0,88,0,34), not '" +
                    text + "'";
                return false;
            }
            // The text runs left, top, right, bottom but the fields are named in the struct's own
            // order, hence index 2 before index 1. "0,88,0,34" gives top 88 and bottom 34.
            options.safeArea = {
                .left = insets[0], .right = insets[2], .top = insets[1], .bottom = insets[3]};
        } else if (arg == "--platform") {
            if (!value(text)) return false;
            // Parsed only to refuse a bad name early; the options keep the text, not this value.
            engine::Platform platform;
            if (!ParsePlatform(text, platform)) {
                error = "--platform expects desktop, android or ios:VERSION (ios:17.2), not '" +
                        text + "'";
                return false;
            }
            options.platform = text;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    if (!options.screenshotFile.empty() && options.framesGiven && options.frames == 0) {
        // A window runs until it is closed when it has no frame count; a screenshot run must
        // end by itself after drawing the frame it writes.
        error = "--screenshot needs --frames of 1 or more (it writes the last frame drawn)";
        return false;
    }
    return true;
}

}  // namespace app
