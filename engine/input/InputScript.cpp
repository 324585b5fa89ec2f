// Wobble engine — scripted pointer input for the headless host (`--input FILE`).
#include "engine/input/InputScript.h"

#include <fmt/format.h>

#include <climits>
#include <map>
#include <optional>
#include <string>

#include "engine/core/JsonPointer.h"
#include "engine/core/TextFile.h"
#include "engine/data/JsonDocument.h"

namespace engine {

namespace {

using json = data_detail::Json;

/// The phase a script names; fingers may also be cancelled, the mouse button may not.
bool PhaseFromName(std::string_view name, bool allowCancel, PointerPhase& phase) {
    // Names must match exactly, including case. On an unknown name the phase is left as it was and
    // the caller reports the fault.
    if (name == "down") {
        phase = PointerPhase::Down;
    } else if (name == "move") {
        phase = PointerPhase::Move;
    } else if (name == "up") {
        phase = PointerPhase::Up;
    } else if (allowCancel && name == "cancel") {
        phase = PointerPhase::Cancel;
    } else {
        return false;
    }
    return true;
}

/// Walks a parsed document and stops at the first fault, remembering where it is.
class ScriptReader {
public:
    // Keeps a view and a reference, so the file name and the error object must outlive the reader.
    ScriptReader(std::string_view file, LoadError& error) : _file(file), _error(error) {}

    bool Read(const json& root, InputScript& script);

private:
    // Returns false so that a caller can record the fault and leave in one statement. The pointer
    // is a JSON pointer to the offending value; an empty one means the whole document.
    bool Fail(std::string pointer, std::string message) {
        _error = {std::string(_file), std::move(pointer), std::move(message)};
        return false;
    }

    bool ReadScreen(const json& root, glm::ivec2& screen);
    bool ReadSteps(const json& root, std::vector<float>& steps);
    bool ReadEvent(const json& value, const std::string& pointer, ScriptedEvent& out);
    bool ReadPosition(const json& value, const std::string& pointer, bool required,
                      std::string_view phaseName, PointerEvent& event);
    bool CheckSequence(const ScriptedEvent& event, const std::string& pointer);

    std::string_view _file;
    LoadError& _error;
    // Starts at the lowest frame an event may have, so the first event can't fail the order check.
    int _previousFrame = 1;
    std::map<int, int> _fingersDown;  ///< finger index -> frame it went down
    // Empty while the button is up; the frame is kept for the error message on a second press.
    std::optional<int> _mouseDownSince;
};

bool ScriptReader::Read(const json& root, InputScript& script) {
    if (!root.is_object()) {
        return Fail("", "expected an object with \"screen\" and \"events\"");
    }
    if (!data_detail::CheckKnownKeys(root, _file, "", "an input script",
                                     {"screen", "events", "steps"}, _error))
        return false;

    // Everything is read into a local script and moved out at the end, so a failed read leaves the
    // caller's script untouched.
    InputScript parsed;
    if (!ReadScreen(root, parsed.screen)) return false;

    const auto events = root.find("events");
    if (events == root.end()) return Fail("/events", "required: the list of events");
    if (!events->is_array()) return Fail("/events", "expected a list of events");
    parsed.events.reserve(events->size());
    for (std::size_t i = 0; i < events->size(); ++i) {
        const std::string pointer = JsonPointerAppend("/events", i);
        ScriptedEvent event;
        if (!ReadEvent((*events)[i], pointer, event)) return false;
        // Runs after ReadEvent because it needs the decoded device and phase, and in list order
        // because it tracks what is pressed from one event to the next.
        if (!CheckSequence(event, pointer)) return false;
        parsed.events.push_back(event);
    }
    // Comes last, so a fault in the events is reported before one in the steps.
    if (!ReadSteps(root, parsed.steps)) return false;
    script = std::move(parsed);
    return true;
}

bool ScriptReader::ReadSteps(const json& root, std::vector<float>& steps) {
    // A recorded run: at most as many frames as a command line may ask for.
    constexpr std::int64_t kMaxFrames = 100'000'000;
    const auto value = root.find("steps");
    // The list is optional; without it the steps stay empty.
    if (value == root.end()) return true;
    if (!value->is_array()) return Fail("/steps", "expected a list of [count, seconds]");
    std::int64_t total = 0;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const std::string pointer = JsonPointerAppend("/steps", i);
        const json& run = (*value)[i];
        if (!run.is_array() || run.size() != 2)
            return Fail(pointer, "expected [count, seconds]: frames in a row and their time step");
        const json& count = run[0];
        const json& seconds = run[1];
        // The type is tested first, so the number is read only if it is an integer. Comparing with
        // what is left of the limit keeps the total bounded before anything is stored: after
        // 99,999,999 frames a count of 1 still fits and 2 is refused.
        if (!count.is_number_integer() || count.get<std::int64_t>() < 1 ||
            count.get<std::int64_t>() > kMaxFrames - total)
            return Fail(pointer + "/0",
                        "expected a whole number of frames of 1 or more (at most "
                        "100000000 frames in all)");
        // Written as a negated comparison so that a NaN would be refused too.
        if (!seconds.is_number() || !(seconds.get<double>() > 0.0) || seconds.get<double>() > 1.0)
            return Fail(pointer + "/1", "expected a time step of more than 0 and at most 1 second");
        total += count.get<std::int64_t>();
        // Expands the run to one entry per frame: [3, 0.5] followed by [1, 0.25] gives 0.5, 0.5,
        // 0.5, 0.25.
        steps.insert(steps.end(), static_cast<std::size_t>(count.get<std::int64_t>()),
                     static_cast<float>(seconds.get<double>()));
    }
    return true;
}

bool ScriptReader::ReadScreen(const json& root, glm::ivec2& screen) {
    const auto value = root.find("screen");
    if (value == root.end()) return Fail("/screen", "required: [width, height] in pixels");
    if (!value->is_array() || value->size() != 2) {
        return Fail("/screen", "expected [width, height] in pixels");
    }
    // Each side is checked on its own so the error points at the wrong one: [1920, 0] fails at
    // /screen/1.
    for (std::size_t i = 0; i < 2; ++i) {
        const json& side = (*value)[i];
        // Read as 64 bits before narrowing, so 3000000000 is refused instead of turning into some
        // other int.
        if (!side.is_number_integer() || side.get<std::int64_t>() < 1 ||
            side.get<std::int64_t>() > INT_MAX) {
            return Fail(JsonPointerAppend("/screen", i),
                        "expected a positive whole number of pixels");
        }
        // The width is stored before the height is checked, which is harmless because Read passes
        // its local script.
        screen[static_cast<glm::length_t>(i)] = static_cast<int>(side.get<std::int64_t>());
    }
    return true;
}

bool ScriptReader::ReadEvent(const json& value, const std::string& pointer, ScriptedEvent& out) {
    if (!value.is_object()) return Fail(pointer, "expected an event object");
    if (!data_detail::CheckKnownKeys(value, _file, pointer, "an event",
                                     {"frame", "finger", "mouse", "key", "phase", "x", "y"},
                                     _error))
        return false;

    const auto frame = value.find("frame");
    if (frame == value.end())
        return Fail(pointer + "/frame", "required: the frame number (1 or more)");
    // The upper bound makes the cast to int below exact.
    if (!frame->is_number_integer() || frame->get<std::int64_t>() < 1 ||
        frame->get<std::int64_t>() > INT_MAX) {
        return Fail(pointer + "/frame", "expected a whole frame number of 1 or more");
    }
    out.frame = static_cast<int>(frame->get<std::int64_t>());

    const bool hasFinger = value.contains("finger");
    const bool hasMouse = value.contains("mouse");
    const bool hasKey = value.contains("key");
    // Key events are settled first and return early, so the rest of the method deals with finger
    // and mouse alone.
    if (hasKey) {
        if (hasFinger || hasMouse)
            return Fail(pointer, "an event has one of \"finger\", \"mouse\" and \"key\"");
        // Pointer members on a key event are refused rather than ignored, and the error names the
        // first one found.
        for (const char* extra : {"phase", "x", "y"})
            if (value.contains(extra))
                return Fail(pointer + "/" + extra, "a key event has only \"frame\" and \"key\"");
        const json& key = value["key"];
        if (!key.is_string() || key.get<std::string>() != "back")
            return Fail(pointer + "/key", "expected \"back\"");
        out.event = PointerEvent::BackKey();
        return true;
    }
    if (hasFinger && hasMouse) {
        return Fail(pointer, "an event has either \"finger\" or \"mouse\", not both");
    }
    if (!hasFinger && !hasMouse) return Fail(pointer, "expected \"finger\", \"mouse\" or \"key\"");

    PointerEvent& event = out.event;
    std::string phaseName;
    if (hasFinger) {
        const json& finger = value["finger"];
        if (!finger.is_number_integer() || finger.get<std::int64_t>() < 0 ||
            finger.get<std::int64_t>() > INT_MAX) {
            return Fail(pointer + "/finger", "expected a finger index of 0 or more");
        }
        event.device = PointerDevice::Finger;
        event.finger = static_cast<int>(finger.get<std::int64_t>());
        const auto phase = value.find("phase");
        if (phase == value.end()) {
            return Fail(pointer + "/phase", "required: \"down\", \"move\", \"up\" or \"cancel\"");
        }
        // A phase that isn't a string becomes an empty name, which PhaseFromName refuses, so a
        // wrong type and an unknown word give the same message.
        phaseName = phase->is_string() ? phase->get<std::string>() : std::string();
        if (!PhaseFromName(phaseName, true, event.phase)) {
            return Fail(pointer + "/phase", "expected \"down\", \"move\", \"up\" or \"cancel\"");
        }
    } else {
        // Caught here because a separate phase could contradict the one given as the value of
        // "mouse".
        if (value.contains("phase")) {
            return Fail(pointer + "/phase",
                        "a mouse event gives its phase as the value of \"mouse\"");
        }
        const json& mouse = value["mouse"];
        event.device = PointerDevice::Mouse;
        phaseName = mouse.is_string() ? mouse.get<std::string>() : std::string();
        // Passing false makes "cancel" an error for the mouse.
        if (!PhaseFromName(phaseName, false, event.phase)) {
            return Fail(pointer + "/mouse", "expected \"down\", \"move\" or \"up\"");
        }
    }
    // A press or a move means nothing without a place; an up or a cancel may leave it out.
    const bool positionRequired =
        event.phase == PointerPhase::Down || event.phase == PointerPhase::Move;
    return ReadPosition(value, pointer, positionRequired, phaseName, event);
}

bool ScriptReader::ReadPosition(const json& value, const std::string& pointer, bool required,
                                std::string_view phaseName, PointerEvent& event) {
    const auto x = value.find("x");
    const auto y = value.find("y");
    // Only a missing pair is acceptable here. If one coordinate is given, the loop below demands
    // the other.
    if (x == value.end() && y == value.end() && !required) {
        event.hasPosition = false;
        return true;
    }
    // These arrays run in parallel, index 0 for x and 1 for y, so names[1 - i] is the partner of
    // the coordinate being checked.
    const char* names[2] = {"x", "y"};
    const char* meaning[2] = {"pixels from the left edge", "pixels from the bottom edge"};
    const json::const_iterator members[2] = {x, y};
    for (int i = 0; i < 2; ++i) {
        const std::string at = pointer + "/" + names[i];
        if (members[i] == value.end()) {
            // The two messages separate the cases: a "down" without y is told that the phase needs
            // it, while an "up" with x alone is told that y must come with x. Both point at the
            // missing member.
            if (required) {
                return Fail(at, "required for \"" + std::string(phaseName) + "\": " + meaning[i]);
            }
            return Fail(at, std::string("required together with \"") + names[1 - i] + "\"");
        }
        if (!data_detail::ToFloat(*members[i], event.position[i]))
            return Fail(at, std::string("expected a number: ") + meaning[i]);
    }
    // Set once both coordinates have been converted, so a half-read position is never marked as
    // present.
    event.hasPosition = true;
    return true;
}

bool ScriptReader::CheckSequence(const ScriptedEvent& scripted, const std::string& pointer) {
    // Several events may share a frame: 4, 4, 7 passes, while 7 followed by 5 fails.
    if (scripted.frame < _previousFrame) {
        return Fail(pointer + "/frame", "frames must not decrease (the event before is at frame " +
                                            std::to_string(_previousFrame) + ")");
    }
    _previousFrame = scripted.frame;

    const PointerEvent& event = scripted.event;
    // The back key has no pressed state to track, but its frame has already taken part in the
    // order check.
    if (event.device == PointerDevice::BackKey) return true;
    // A mouse move passes whether or not the button is down; only presses and releases have to
    // alternate.
    if (event.device == PointerDevice::Mouse) {
        if (event.phase == PointerPhase::Down) {
            if (_mouseDownSince) {
                return Fail(pointer, "the mouse button is already down (since frame " +
                                         std::to_string(*_mouseDownSince) + ")");
            }
            _mouseDownSince = scripted.frame;
        } else if (event.phase == PointerPhase::Up) {
            if (!_mouseDownSince) return Fail(pointer, "the mouse button is not down");
            _mouseDownSince.reset();
        }
        return true;
    }

    const std::string finger = "finger " + std::to_string(event.finger);
    // The iterator serves both as the test for a pressed finger and, further down, as the entry to
    // erase. Each finger is tracked by its own index, so several can be down together.
    const auto down = _fingersDown.find(event.finger);
    if (event.phase == PointerPhase::Down) {
        if (down != _fingersDown.end()) {
            return Fail(pointer, finger + " is already down (since frame " +
                                     std::to_string(down->second) + ")");
        }
        _fingersDown.emplace(event.finger, scripted.frame);
        return true;
    }
    // Unlike the mouse, a finger can't move before it went down, so this covers move, up and
    // cancel alike.
    if (down == _fingersDown.end()) return Fail(pointer, finger + " is not down");
    // Up and cancel both free the index, so the same finger may go down again later, even in the
    // same frame.
    if (event.phase != PointerPhase::Move) _fingersDown.erase(down);
    return true;
}

}  // namespace

bool ParseInputScript(std::string_view text, std::string_view file, InputScript& script,
                      LoadError& error) {
    json root;
    if (!data_detail::ParseJson(text, file, root, error)) return false;
    // A new reader for each call starts with nothing pressed and the frame order reset.
    return ScriptReader(file, error).Read(root, script);
}

std::string InputScriptText(const InputScript& script) {
    // Doubled braces are how fmt writes a literal brace.
    std::string text =
        fmt::format("{{\"screen\": [{}, {}], \"events\": [", script.screen.x, script.screen.y);
    // The first event gets just a line break and later ones a comma before it, so no trailing
    // comma is left.
    const char* separator = "\n  ";
    for (const ScriptedEvent& scripted : script.events) {
        const PointerEvent& e = scripted.event;
        text += separator;
        separator = ",\n  ";
        // Indexed by the numeric value of the phase, so the order must follow the PointerPhase
        // enumerators and a new phase needs an entry here.
        static constexpr const char* kPhases[] = {"down", "move", "up", "cancel"};
        const char* phase = kPhases[static_cast<int>(e.phase)];
        // Written without phase or position, because ReadEvent refuses those members on a key
        // event.
        if (e.device == PointerDevice::BackKey) {
            text += fmt::format("{{\"frame\": {}, \"key\": \"back\"}}", scripted.frame);
            continue;
        }
        if (e.device == PointerDevice::Finger)
            text += fmt::format("{{\"frame\": {}, \"finger\": {}, \"phase\": \"{}\"",
                                scripted.frame, e.finger, phase);
        else
            text += fmt::format("{{\"frame\": {}, \"mouse\": \"{}\"", scripted.frame, phase);
        // Nine significant digits give back the same float.
        if (e.hasPosition)
            text += fmt::format(", \"x\": {:.9g}, \"y\": {:.9g}", e.position.x, e.position.y);
        text += "}";
    }
    text += "\n]";
    // Left out when empty, which ReadSteps treats the same as an absent list.
    if (!script.steps.empty()) {
        text += ",\n\"steps\": [";
        separator = "";
        // Packs equal neighbours back into runs: 0.5, 0.5, 0.5, 0.25 is written as [3, 0.5], [1,
        // 0.25]. The index moves on at the end of the body by jumping to the start of the next
        // run.
        for (std::size_t i = 0; i < script.steps.size();) {
            std::size_t j = i;
            while (j < script.steps.size() && script.steps[j] == script.steps[i]) ++j;
            text += fmt::format("{}[{}, {:.9g}]", separator, j - i, script.steps[i]);
            separator = ", ";
            i = j;
        }
        text += "]";
    }
    text += "}\n";
    return text;
}

bool LoadInputScript(const std::filesystem::path& file, InputScript& script, LoadError& error) {
    std::string text;
    std::string sizeError;
    if (!ReadTextFile(file, text, &sizeError)) {
        // The reader's own message wins when it left one. The pointer is empty because the fault
        // concerns the file and not a place in the document.
        error = {file.string(), "", sizeError.empty() ? "cannot read the file" : sizeError};
        return false;
    }
    return ParseInputScript(text, file.string(), script, error);
}

}  // namespace engine
