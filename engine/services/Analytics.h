// Wobble engine — the analytics service: progression and design events.
#pragma once

#include <string_view>

namespace engine {

enum class ProgressionStatus : int { Start, Complete, Fail };

/// "Start", "Complete", "Fail".
std::string_view ProgressionStatusName(ProgressionStatus status);

/// Reached through Services::Get<Analytics>(). Initialize may be called any number of times;
/// only the first does anything. Events sent before Initialize are still recorded: a run that
/// starts in the game scene, skipping the start-up scene, loses nothing.
///
/// The event operations write the analytics trace and hand over to the back end's hooks, so
/// every back end is traced the same way.
class Analytics {
public:
    virtual ~Analytics() = default;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    /// A level (or other progression) started, was completed or failed; `progression` names it
    /// ("Level00003").
    void ProgressionEvent(ProgressionStatus status, std::string_view progression);
    /// A named measurement ("LevelComplete:00003:MultiplierCount" with 5).
    void DesignEvent(std::string_view eventName, float value);

protected:
    virtual void SendProgression(ProgressionStatus status, std::string_view progression) = 0;
    virtual void SendDesign(std::string_view eventName, float value) = 0;
};

}  // namespace engine
