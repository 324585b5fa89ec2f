/*
 * Tests recorded input from its text to the game: JSON is parsed into an InputScript of
 * frame-numbered pointer events and optional time steps, a ScriptedInputBackend hands the events
 * out frame by frame, and an InputSystem turns them into finger and mouse state. Scripts are also
 * written out and read back, and the input settings file is parsed by similar rules. Many tests
 * are tables of faulty texts, checked for the JSON pointer and message of the LoadError and for an
 * output object left unchanged. The backend tests build on kExample, whose frame numbers return in
 * their expectations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputBackend.h"

namespace engine::testing {
namespace {

// Shared by the parser and backend tests, which repeat its numbers: the finger goes down in frame
// 10, moves 100 pixels right in 11 and lifts in 40, and the mouse goes down in 50 and is never
// released.
constexpr const char* kExample = R"({"screen":[1080,1920],"events":[
    {"frame":10,"finger":0,"phase":"down","x":540,"y":600},
    {"frame":11,"finger":0,"phase":"move","x":640,"y":600},
    {"frame":40,"finger":0,"phase":"up"},
    {"frame":50,"mouse":"down","x":540,"y":600}]})";

// For texts that should be valid. EXPECT is used because ASSERT cannot leave a function that
// returns a value; after a failure the caller gets whatever the script then holds.
InputScript Parse(const std::string& text) {
    InputScript script;
    LoadError error;
    EXPECT_TRUE(ParseInputScript(text, "press.json", script, error)) << error.ToString();
    return script;
}

TEST(InputScript, ReadsTheDocumentedExample) {
    const InputScript script = Parse(kExample);
    EXPECT_EQ(script.screen, glm::ivec2(1080, 1920));
    ASSERT_EQ(script.events.size(), 4u);
    const ScriptedEvent& down = script.events[0];
    EXPECT_EQ(down.frame, 10);
    EXPECT_EQ(down.event.device, PointerDevice::Finger);
    EXPECT_EQ(down.event.phase, PointerPhase::Down);
    EXPECT_EQ(down.event.finger, 0);
    EXPECT_EQ(down.event.position, glm::vec2(540, 600));
    EXPECT_EQ(script.events[1].event.phase, PointerPhase::Move);
    EXPECT_EQ(script.events[2].event.phase, PointerPhase::Up);
    // An "up" may leave out x and y. hasPosition tells that apart from a real position, so
    // `position` should not be read without it.
    EXPECT_FALSE(script.events[2].event.hasPosition);
    EXPECT_EQ(script.events[3].event.device, PointerDevice::Mouse);
    EXPECT_EQ(script.events[3].event.phase, PointerPhase::Down);
    EXPECT_EQ(script.LastFrame(), 50);
}

// Two presses in the same frame are accepted: the back key has no down and up to keep in step,
// unlike a finger or the mouse button.
TEST(InputScript, TheBackKeyIsAnEventOfItsOwn) {
    const InputScript script = Parse(R"({"screen":[10,20],"events":[
        {"frame":3,"key":"back"},{"frame":3,"key":"back"}]})");
    ASSERT_EQ(script.events.size(), 2u);
    EXPECT_EQ(script.events[0].frame, 3);
    EXPECT_EQ(script.events[0].event.device, PointerDevice::BackKey);
    EXPECT_FALSE(script.events[0].event.hasPosition);
}

// Also shows that several events may share a frame, and that the mouse may move without its button
// being down, which a finger may not.
TEST(InputScript, AcceptsFractionalPixelsCancelAndAnEmptyList) {
    const InputScript script = Parse(R"({"screen":[10,20],"events":[
        {"frame":1,"finger":2,"phase":"down","x":1.5,"y":2.25},
        {"frame":1,"finger":2,"phase":"cancel"},
        {"frame":3,"mouse":"move","x":0,"y":0},
        {"frame":3,"mouse":"down","x":0,"y":0},
        {"frame":4,"mouse":"up","x":3,"y":4}]})");
    ASSERT_EQ(script.events.size(), 5u);
    // 1.5 and 2.25 have exact binary forms, so exact comparison is fair.
    EXPECT_EQ(script.events[0].event.position, glm::vec2(1.5f, 2.25f));
    EXPECT_EQ(script.events[1].event.phase, PointerPhase::Cancel);
    EXPECT_TRUE(script.events[4].event.hasPosition);
    EXPECT_TRUE(Parse(R"({"screen":[10,20],"events":[]})").events.empty());
}

// A recorded run written out and read back is the same run: every event, every time step to the
// last bit of its float.
TEST(InputScript, TheWrittenTextReadsBackAsTheSameScript) {
    InputScript script;
    script.screen = {1080, 1920};
    // 541/3 has no short decimal form, so it comes back equal only if the writer puts out enough
    // digits. The list also mixes events with and without a position.
    script.events = {{2, PointerEvent::Finger(PointerPhase::Down, 0, {540.25f, 1400.0f})},
                     {3, PointerEvent::Finger(PointerPhase::Move, 0, {541.0f / 3.0f, 1400.0f})},
                     {3, PointerEvent::Mouse(PointerPhase::Down, {10.0f, 20.0f})},
                     {4, PointerEvent::MouseWithoutPosition(PointerPhase::Up)},
                     {5, PointerEvent::BackKey()},
                     {6, PointerEvent::FingerWithoutPosition(PointerPhase::Cancel, 0)}};
    // One time step for each frame, six in all. The values are chosen so that the text needs both
    // runs of equal steps and single ones.
    script.steps = {1.0f / 60.0f, 1.0f / 60.0f, 0.0171234f, 1.0f / 3.0f, 1.0f / 60.0f, 0.02f};
    InputScript back;
    LoadError error;
    ASSERT_TRUE(ParseInputScript(InputScriptText(script), "run.json", back, error))
        << error.ToString() << "\n"
        << InputScriptText(script);
    EXPECT_EQ(back.screen, script.screen);
    // Compared exactly, since a step that is off by one bit would make the replay a different run.
    EXPECT_EQ(back.steps, script.steps);
    ASSERT_EQ(back.events.size(), script.events.size());
    for (std::size_t i = 0; i < script.events.size(); ++i) {
        const PointerEvent& a = script.events[i].event;
        const PointerEvent& b = back.events[i].event;
        EXPECT_EQ(back.events[i].frame, script.events[i].frame) << i;
        EXPECT_EQ(a.device, b.device) << i;
        EXPECT_EQ(a.phase, b.phase) << i;
        EXPECT_EQ(a.hasPosition, b.hasPosition) << i;
        // Without a position the stored coordinates mean nothing, so they are not compared.
        if (a.hasPosition) {
            EXPECT_EQ(a.position, b.position) << i;
        }
    }
    // The first two steps are equal and become one [count, seconds] pair. The fifth has the same
    // value but stands apart, so it does not join them.
    EXPECT_NE(InputScriptText(script).find("[2, 0.0166666675]"), std::string::npos)
        << "equal steps in a row are one run";
}

// One faulty text with its expected pointer and full message. It holds plain pointers, which suits
// literals; the table in the next test builds its texts at run time and so keeps them in
// std::string.
struct ErrorCase {
    const char* json;
    const char* pointer;
    const char* message;
};

TEST(InputScript, FaultsNameTheirJsonPointer) {
    // A valid "screen" member that most cases share, so that the single fault under test is the
    // one reported.
    const std::string s = R"("screen":[1080,1920])";
    // Wraps a comma-separated list of events in an otherwise valid script, so the first event is
    // always at /events/0.
    auto events = [&](const std::string& list) { return "{" + s + R"(,"events":[)" + list + "]}"; };
    // A valid first event, for faults that depend on what came before: a second "down" for the
    // same finger, a frame number that goes back, a second "up".
    const std::string down = R"({"frame":1,"finger":0,"phase":"down","x":1,"y":1})";
    // In a JSON pointer a "/" within a key is written "~1", so the key "a/b" is reported at /a~1b.
    // The limit on steps is for their sum: 99999999 + 2 passes 100000000, and the count that goes
    // over is the one named. Faults of order, such as lifting a finger that is not down, point at
    // the whole event and not at one of its keys.
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> cases = {
        {"[]", {"", "expected an object with \"screen\" and \"events\""}},
        {R"({"events":[]})", {"/screen", "required: [width, height] in pixels"}},
        {R"({"screen":[1080],"events":[]})", {"/screen", "expected [width, height] in pixels"}},
        {R"({"screen":[1080,0],"events":[]})",
         {"/screen/1", "expected a positive whole number of pixels"}},
        {R"({"screen":["1080",1920],"events":[]})",
         {"/screen/0", "expected a positive whole number of pixels"}},
        {"{" + s + "}", {"/events", "required: the list of events"}},
        {"{" + s + R"(,"events":{}})", {"/events", "expected a list of events"}},
        {"{" + s + R"(,"events":[],"speed":2})",
         {"/speed",
          "unknown key \"speed\" in an input script (expected one of \"screen\", \"events\", "
          "\"steps\")"}},
        {"{" + s + R"(,"events":[],"a/b":2})",
         {"/a~1b",
          "unknown key \"a/b\" in an input script (expected one of \"screen\", \"events\", "
          "\"steps\")"}},
        {"{" + s + R"(,"events":[],"steps":{}})",
         {"/steps", "expected a list of [count, seconds]"}},
        {"{" + s + R"(,"events":[],"steps":[[2]]})",
         {"/steps/0", "expected [count, seconds]: frames in a row and their time step"}},
        {"{" + s + R"(,"events":[],"steps":[[0,0.1]]})",
         {"/steps/0/0",
          "expected a whole number of frames of 1 or more (at most 100000000 frames in all)"}},
        {"{" + s + R"(,"events":[],"steps":[[99999999,0.1],[2,0.1]]})",
         {"/steps/1/0",
          "expected a whole number of frames of 1 or more (at most 100000000 frames in all)"}},
        {"{" + s + R"(,"events":[],"steps":[[1,0]]})",
         {"/steps/0/1", "expected a time step of more than 0 and at most 1 second"}},
        {"{" + s + R"(,"events":[],"steps":[[1,1.5]]})",
         {"/steps/0/1", "expected a time step of more than 0 and at most 1 second"}},
        {events("3"), {"/events/0", "expected an event object"}},
        {events(R"({"finger":0,"phase":"down","x":1,"y":1})"),
         {"/events/0/frame", "required: the frame number (1 or more)"}},
        {events(R"({"frame":0,"finger":0,"phase":"down","x":1,"y":1})"),
         {"/events/0/frame", "expected a whole frame number of 1 or more"}},
        {events(R"({"frame":2.5,"finger":0,"phase":"down","x":1,"y":1})"),
         {"/events/0/frame", "expected a whole frame number of 1 or more"}},
        {events(R"({"frame":1,"finger":0,"phsae":"down","x":1,"y":1})"),
         {"/events/0/phsae",
          "unknown key \"phsae\" in an event (expected one of \"frame\", "
          "\"finger\", \"mouse\", \"key\", \"phase\", \"x\", \"y\")"}},
        {events(R"({"frame":1,"x":1,"y":1})"),
         {"/events/0", "expected \"finger\", \"mouse\" or \"key\""}},
        {events(R"({"frame":1,"key":"home"})"), {"/events/0/key", "expected \"back\""}},
        {events(R"({"frame":1,"key":"back","x":1,"y":1})"),
         {"/events/0/x", "a key event has only \"frame\" and \"key\""}},
        {events(R"({"frame":1,"key":"back","mouse":"down"})"),
         {"/events/0", "an event has one of \"finger\", \"mouse\" and \"key\""}},
        {events(R"({"frame":1,"finger":0,"mouse":"down","x":1,"y":1})"),
         {"/events/0", "an event has either \"finger\" or \"mouse\", not both"}},
        {events(R"({"frame":1,"finger":-1,"phase":"down","x":1,"y":1})"),
         {"/events/0/finger", "expected a finger index of 0 or more"}},
        {events(R"({"frame":1,"finger":0,"x":1,"y":1})"),
         {"/events/0/phase", "required: \"down\", \"move\", \"up\" or \"cancel\""}},
        {events(R"({"frame":1,"finger":0,"phase":"press","x":1,"y":1})"),
         {"/events/0/phase", "expected \"down\", \"move\", \"up\" or \"cancel\""}},
        {events(R"({"frame":1,"mouse":"click","x":1,"y":1})"),
         {"/events/0/mouse", "expected \"down\", \"move\" or \"up\""}},
        {events(R"({"frame":1,"mouse":"down","phase":"down","x":1,"y":1})"),
         {"/events/0/phase", "a mouse event gives its phase as the value of \"mouse\""}},
        {events(R"({"frame":1,"finger":0,"phase":"down","y":1})"),
         {"/events/0/x", "required for \"down\": pixels from the left edge"}},
        {events(R"({"frame":1,"mouse":"move","x":1})"),
         {"/events/0/y", "required for \"move\": pixels from the bottom edge"}},
        {events(down + R"(,{"frame":2,"finger":0,"phase":"up","x":1})"),
         {"/events/1/y", "required together with \"x\""}},
        {events(R"({"frame":1,"finger":0,"phase":"down","x":"1","y":1})"),
         {"/events/0/x", "expected a number: pixels from the left edge"}},
        {events(R"({"frame":5,"mouse":"move","x":1,"y":1},)" + down),
         {"/events/1/frame", "frames must not decrease (the event before is at frame 5)"}},
        {events(down + "," + down), {"/events/1", "finger 0 is already down (since frame 1)"}},
        {events(R"({"frame":1,"finger":4,"phase":"move","x":1,"y":1})"),
         {"/events/0", "finger 4 is not down"}},
        {events(down +
                R"(,{"frame":2,"finger":0,"phase":"up"},{"frame":3,"finger":0,"phase":"up"})"),
         {"/events/2", "finger 0 is not down"}},
        {events(R"({"frame":1,"mouse":"up"})"), {"/events/0", "the mouse button is not down"}},
        {events(R"({"frame":1,"mouse":"down","x":1,"y":1},{"frame":2,"mouse":"down","x":1,"y":1})"),
         {"/events/1", "the mouse button is already down (since frame 1)"}},
    };
    for (const auto& [text, expected] : cases) {
        InputScript script;
        // A marker value that no case contains. Finding it again at the end shows that the parser
        // writes to its output on success only.
        script.screen = {7, 7};
        LoadError error;
        EXPECT_FALSE(ParseInputScript(text, "bad.json", script, error)) << text;
        EXPECT_EQ(error.file, "bad.json") << text;
        EXPECT_EQ(error.pointer, expected.first) << text;
        EXPECT_EQ(error.message, expected.second) << text;
        EXPECT_EQ(script.screen, glm::ivec2(7, 7)) << "a failed parse leaves the script alone";
    }
}

TEST(InputScript, TextThatIsNotJsonSaysWhere) {
    InputScript script;
    LoadError error;
    // The text breaks off after a comma. The pointer stays empty, since there is no parsed
    // document to point into, and the exact column is left open.
    ASSERT_FALSE(ParseInputScript("{\"screen\": [1, 2],", "bad.json", script, error));
    EXPECT_EQ(error.pointer, "");
    EXPECT_EQ(error.message.rfind("invalid JSON at line 1, column ", 0), 0u) << error.message;
}

TEST(InputScript, AMissingFileIsALoadError) {
    InputScript script;
    LoadError error;
    ASSERT_FALSE(LoadInputScript("/nonexistent/press.json", script, error));
    // With no pointer to show, ToString gives just the file and the message.
    EXPECT_EQ(error.ToString(), "/nonexistent/press.json: cannot read the file");
}

/// Writes every finger event and the finger's movement of the frame into a journal.
class ScriptWatcher : public Component {
public:
    // Borrowed from the test, which must set it before the first tick: the handlers write through
    // it without a null check.
    std::vector<std::string>* journal = nullptr;

protected:
    void OnStart() override {
        // The result of Of is dereferenced unchecked, so the engine must have an InputSystem
        // before this component starts.
        InputSystem& input = *InputSystem::Of(GetEngine());
        input.SubscribeFingerDown(*this, &ScriptWatcher::OnDown);
        input.SubscribeFingerUp(*this, &ScriptWatcher::OnUp);
    }
    void OnUpdate() override {
        const InputSystem& input = *InputSystem::Of(GetEngine());
        // Each entry ends in the engine's frame number, so the journal shows when an event arrived
        // as well as what it was.
        const std::string frame = " @" + std::to_string(GetTime().frameCount);
        for (const Finger& f : input.Fingers()) {
            // A finger that is held still reports no movement and would otherwise fill the journal
            // with an entry for each frame.
            if (f.ScreenDelta() != glm::vec2(0.0f)) {
                // std::to_string writes a float with six decimals, hence "100.000000" in the
                // expected journal.
                journal->push_back("moved " + std::to_string(f.ScreenDelta().x) + frame);
            }
        }
        if (input.MouseButtonDown()) journal->push_back("mouse down" + frame);
    }

private:
    void OnDown(const Finger& f) {
        journal->push_back("down at " + std::to_string(static_cast<int>(f.screenPosition.x)) + "," +
                           std::to_string(static_cast<int>(f.screenPosition.y)) + " @" +
                           std::to_string(GetTime().frameCount));
    }
    void OnUp(const Finger&) { journal->push_back("up @" + std::to_string(GetTime().frameCount)); }
};

TEST(ScriptedInputBackend, DeliversEachEventInTheInputPhaseOfItsFrame) {
    Engine engine;
    InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
    auto backend = std::make_unique<ScriptedInputBackend>(Parse(kExample));
    // Taken before the move below. It stays valid because the backend object itself does not move;
    // only its ownership passes to the input system.
    ScriptedInputBackend& scripted = *backend;
    input.SetBackend(std::move(backend));
    std::vector<std::string> journal;
    engine.CreateObject("Watcher").AddComponent<ScriptWatcher>()->journal = &journal;

    // The ticks are frames 1 to 60, so the last event, in frame 50, is passed with ten frames to
    // spare.
    for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60.0f);
    // The numbers after "@" equal those in kExample, so an event is seen by components in its own
    // frame and not in the one after. The movement is 640 - 540 = 100, and it shows in frame 11
    // alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"down at 540,600 @10", "moved 100.000000 @11",
                                                 "up @40", "mouse down @50"}));
    EXPECT_TRUE(scripted.Finished());
    EXPECT_EQ(scripted.LastFrame(), 50);
    EXPECT_EQ(input.ScreenSize(), glm::ivec2(1080, 1920));
    // The script never releases the mouse, so the button is still held after the last event.
    EXPECT_TRUE(input.MouseButton());
}

TEST(ScriptedInputBackend, EventsOfSkippedFramesComeWithTheNextFrameInOrder) {
    ScriptedInputBackend backend(Parse(kExample));
    std::vector<PointerEvent> events;
    // Frame 9 is just before the first event, so nothing is due yet.
    backend.CollectEvents(9, events);
    EXPECT_TRUE(events.empty());
    // Asks for frame 45 straight after frame 9. The events of frames 10, 11 and 40 are handed over
    // together, in script order, so a jump in frames loses no "down" or "up". The mouse event of
    // frame 50 remains, and so the backend is not finished.
    backend.CollectEvents(45, events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_FALSE(backend.Finished());
}

TEST(InputSettings, ParsesKeysAndKeepsTheOthers) {
    InputSettings settings;
    LoadError error;
    ASSERT_TRUE(
        ParseInputSettings(R"({"simulateFingerFromMouse": true})", "input.json", settings, error));
    EXPECT_TRUE(settings.simulateFingerFromMouse);
    // The text does not mention this key, so it keeps its default. Parsing lays the given keys
    // over the settings passed in.
    EXPECT_FLOAT_EQ(settings.mouseAxisSensitivity, 0.1f);
    ASSERT_TRUE(
        ParseInputSettings(R"({"mouseAxisSensitivity": 2})", "input.json", settings, error));
    EXPECT_FLOAT_EQ(settings.mouseAxisSensitivity, 2.0f);
}

TEST(InputSettings, FaultsNameTheirJsonPointer) {
    // An empty or blank file has a message of its own, apart from the one for a JSON null. As in
    // the scene loader, 1e400 fails in the parser with a column (26, where the number starts) and
    // no pointer, while 1e39 passes the parser and is refused at its key.
    const ErrorCase cases[] = {
        {"[1]", "", "expected an object of input settings, found an array"},
        {R"({"mouseAxisSensitivity": "fast"})", "/mouseAxisSensitivity", "expected a number"},
        {R"({"simulateFingerFromMouse": 1})", "/simulateFingerFromMouse", "expected true or false"},
        {R"({"mouseSensitivity": 1})", "/mouseSensitivity",
         "unknown key \"mouseSensitivity\" in the input settings (expected one of "
         "\"mouseAxisSensitivity\", \"simulateFingerFromMouse\")"},
        {"", "", "the file is empty: expected an object of input settings"},
        {" \n", "", "the file is empty: expected an object of input settings"},
        {"null", "", "expected an object of input settings, found null"},
        {R"({"mouseAxisSensitivity": 1e400})", "",
         "number out of range at line 1, column 26: expected a number within the range of a "
         "double (about ±1.8e308)"},
        {R"({"mouseAxisSensitivity": 1e39})", "/mouseAxisSensitivity", "expected a number"},
    };
    for (const ErrorCase& c : cases) {
        // Fresh settings for each case, so the default of 0.1 checked below cannot come from an
        // earlier one.
        InputSettings settings;
        LoadError error;
        EXPECT_FALSE(ParseInputSettings(c.json, "input.json", settings, error)) << c.json;
        EXPECT_EQ(error.pointer, c.pointer) << c.json;
        EXPECT_EQ(error.message, c.message) << c.json;
        EXPECT_FLOAT_EQ(settings.mouseAxisSensitivity, 0.1f) << "unchanged on failure";
    }
}

TEST(InputSettings, TheShippedFileHoldsTheDefaults) {
    // Both values start out different from the defaults. A key missing from the file would leave 9
    // or true in place and fail the test.
    InputSettings settings{.mouseAxisSensitivity = 9.0f, .simulateFingerFromMouse = true};
    LoadError error;
    // The path is built from the source folder, so the test does not depend on the folder it is
    // run from.
    ASSERT_TRUE(LoadInputSettings(std::string(WOBBLE_SOURCE_DIR) + "/content/config/input.json",
                                  settings, error))
        << error.ToString();
    EXPECT_FLOAT_EQ(settings.mouseAxisSensitivity, 0.1f);
    EXPECT_FALSE(settings.simulateFingerFromMouse);
}

}  // namespace
}  // namespace engine::testing
