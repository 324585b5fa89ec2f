// Wobble engine — analytics on a desktop: one JSON line per event in the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/services/Analytics.h"

namespace engine {

/// Appends each event as one JSON object on its own line to "<data folder>/analytics.jsonl",
/// opening and closing the file per event so that every line is on disk once the call returns
/// and a crash loses nothing already sent. Lines:
///
///   {"time":"2024-05-01T12:00:00Z","seq":1,"event":"initialize"}
///   {"time":"...","seq":2,"event":"progression","status":"Start","progression":"Level00000"}
///   {"time":"...","seq":3,"event":"design","name":"LevelComplete:00000:MultiplierCount","value":5}
///
/// `seq` counts the events of this process from 1. A file that cannot be written costs one
/// warning (the first failure), never an error in the game.
class DesktopAnalytics final : public Analytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    /// The UTC time of an event as ISO-8601 text; replaceable so tests get fixed lines.
    using Clock = std::function<std::string()>;

    explicit DesktopAnalytics(std::filesystem::path dataFolder, Clock clock = {});

    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }

    const std::filesystem::path& File() const { return _file; }

    /// The current UTC time, "YYYY-MM-DDTHH:MM:SSZ".
    static std::string UtcNow();

private:
    void SendProgression(ProgressionStatus status, std::string_view progression) override;
    void SendDesign(std::string_view eventName, float value) override;
    void Append(const std::string& fields);

    std::filesystem::path _file;
    Clock _clock;
    std::uint64_t _sequence = 0;
    bool _initialized = false;
    bool _warned = false;
};

/// `text` as a JSON string literal, quotes included.
std::string JsonQuoted(std::string_view text);

}  // namespace engine
