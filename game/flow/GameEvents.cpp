// Wobble — the game event bus.
#include "game/flow/GameEvents.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Trace.h"

namespace tz::vesk::game {

namespace {

// Formats publications for the bus trace channel and holds the publishers that also write an info
// line. The header's Publish calls a TracePublished overload only while the channel is on, then
// runs the handlers. The overloads share TraceLine, which joins the event name and its arguments'
// text. A sound is shown by its enumerator name, or by its number when it has none.
std::string ArgumentText(Sounds sound) {
    const std::string_view name = engine::EnumName(sound);
    return name.empty() ? engine::ToText(static_cast<int>(sound)) : std::string(name);
}

template <class T>
std::string ArgumentText(const T& value) {
    return engine::ToText(value);
}

template <class... Args>
void TraceLine(std::string_view event, const Args&... args) {
    engine::Trace::Emit(engine::TraceChannel::Bus, [&] {
        std::string text(event);
        text += '(';
        // Empty before the first argument and ", " after it, so two values read "(a, b)"; with no
        // arguments the fold expands to nothing and the text is "OnGameStart()".
        [[maybe_unused]] const char* separator = "";
        ((text += separator, text += ArgumentText(args), separator = ", "), ...);
        text += ')';
        return text;
    });
}

}  // namespace

void GameEvents::TracePublished(std::string_view event) {
    TraceLine(event);
}
void GameEvents::TracePublished(std::string_view event, int value) {
    TraceLine(event, value);
}
// Without this overload a bool would promote to int and be traced as a number.
void GameEvents::TracePublished(std::string_view event, bool value) {
    TraceLine(event, value);
}
void GameEvents::TracePublished(std::string_view event, Sounds value) {
    TraceLine(event, value);
}
void GameEvents::TracePublished(std::string_view event, float first, float second) {
    TraceLine(event, first, second);
}

void GameEvents::InvokeGameStart() {
    // Logged before publishing, so this line precedes whatever the handlers log.
    engine::Log::Info("GameEvents: InvokeGameStart called");
    Publish(OnGameStart, "OnGameStart");
}

void GameEvents::InvokeLevelLoaded(int levelIndex) {
    engine::Log::Info(
        engine::Format("GameEvents: InvokeLevelLoaded called with levelIndex: {0}", levelIndex));
    Publish(OnLevelLoaded, "OnLevelLoaded", levelIndex);
}

void GameEvents::InvokeSettingsPanelToggled(bool isOpen) {
    engine::Log::Info(
        engine::Format("GameEvents: InvokeSettingsPanelToggled called with isOpen: {0}", isOpen));
    Publish(OnSettingsPanelToggled, "OnSettingsPanelToggled", isOpen);
}

// The lists are cleared one by one: a new event must be added here too, or its handlers survive a
// reset.
void GameEvents::Reset() {
    OnGameStart.Clear();
    OnGameOver.Clear();
    OnLevelSuccess.Clear();
    OnLevelLoaded.Clear();
    OnCollectDiamond.Clear();
    OnNextLevelClicked.Clear();
    OnRestartLevelClicked.Clear();
    OnSettingsPanelToggled.Clear();
    OnPlaySounds.Clear();
    OnCameraShake.Clear();
    OnCameraShakeStop.Clear();
}

}  // namespace tz::vesk::game
