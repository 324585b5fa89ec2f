// What the reliability tools share besides running the game: their command lines, their work
// folder and the input scripts they write.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace wobble_tools {

/// One finger's events of an input script on a 1080×1920 screen, in the order added.
class FingerScript {
public:
    /// `rest` is the event's keys after "frame" and "finger": `"phase": "up"`.
    void Add(int frame, const std::string& rest) {
        if (!_events.empty()) _events += ",\n";
        _events += "  {\"frame\": " + std::to_string(frame) + ", \"finger\": 0, " + rest + "}";
    }
    std::string Text() const {
        return "{\"screen\": [1080, 1920], \"events\": [\n" + _events + "\n]}\n";
    }

private:
    std::string _events;
};

using OptionSetters = std::map<std::string, std::function<void(const std::string&)>>;

/// Reads "--name value" pairs through `setters` (which may throw on a bad number). False, after
/// printing `usage`, on an unknown name, a missing value, a bad value or a missing `required`.
inline bool ParseOptions(int argc, char** argv, const OptionSetters& setters,
                         const std::function<bool()>& required, const char* usage) {
    bool ok = argc % 2 == 1;
    for (int i = 1; ok && i + 1 < argc; i += 2) {
        auto it = setters.find(argv[i]);
        if (it == setters.end()) {
            ok = false;
            break;
        }
        try {
            it->second(argv[i + 1]);
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (ok && required()) return true;
    std::fputs(usage, stderr);
    return false;
}

/// The folder a tool works in, emptied and made: `given`, or a new one in the temp folder
/// (then `own` is true and the tool removes it when all went well).
inline std::filesystem::path PrepareWorkFolder(const std::filesystem::path& given,
                                               const std::string& stem, bool& own) {
    own = given.empty();
    const std::filesystem::path work =
        own ? std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()))
            : given;
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    return work;
}

}  // namespace wobble_tools
