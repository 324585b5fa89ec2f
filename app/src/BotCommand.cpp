#include "app/src/BotCommand.h"

#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <fstream>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "app/src/GameRuntime.h"
#include "app/src/LevelLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/data/LayerTable.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/spline/SplineFollower.h"
#include "game/flow/GameEvents.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/Collectible.h"
#include "game/jelly/HazardMotion.h"
#include "game/runner/SimpleSplinePlayer.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr float kDelta = 1.0f / 60.0f;
constexpr glm::ivec2 kScreen{1080, 1920};
/// Where the finger goes down: the upper middle of the screen, clear of every button.
constexpr glm::vec2 kPress{540.0f, 1400.0f};
/// Offset units per pixel of a finger drag before the runner's own sensitivity factors.
constexpr float kDragToOffset = 0.1f;
/// A run that has not ended after this much game time is lost.
constexpr float kGiveUpSeconds = 150.0f;

/// Pointer events the bot decides on, delivered in the input phase of the next frame exactly
/// as a device's or a script's would be.
class BotInput final : public engine::InputBackend {
public:
    void Push(const engine::PointerEvent& event) { _queue.push_back(event); }
    void CollectEvents(int /*frame*/, std::vector<engine::PointerEvent>& out) override {
        out.insert(out.end(), _queue.begin(), _queue.end());
        _queue.clear();
    }
    glm::ivec2 ScreenSize() const override { return kScreen; }

private:
    std::vector<engine::PointerEvent> _queue;
};

/// A hazard whose danger depends on when the jelly arrives: its motion and the part that bites.
struct MovingHazard {
    const TrackItem* item = nullptr;
    engine::Ref<HazardMotion> motion;  ///< read every plan, frames after it was found
    float period = 1.0f;
    float amplitude = 0.0f;
    glm::vec3 axis{0, 0, 1};
    glm::vec3 armToHead{0.0f};  ///< the biting part's rest position seen from the pivot
    float pivotX = 0.0f;        ///< the pivot's offset across the road
    float halfWidth = 0.75f;    ///< half the biting part's width
};

/// A moving hazard around the time the jelly reaches one station: whether a press is coming
/// down, and where a hammer's head passes low enough to hit.
struct HazardPose {
    static constexpr int kSamples = 16;
    const MovingHazard* hazard = nullptr;
    bool pressDown = false;
    int heads = 0;
    std::array<float, kSamples> headX{};
};

/// Plans the sideways line over the coming stretch of road: a best path through a grid of
/// stations (every half unit along the spline) and lanes (every quarter unit across), scored by
/// what the jelly would run over at each cell.
class Planner {
public:
    Planner(const LevelLayout& layout, std::vector<MovingHazard> moving, float speed,
            float maxOffset)
        : _layout(layout), _moving(std::move(moving)), _speed(speed), _maxOffset(maxOffset) {
        for (const TrackItem& item : layout.items)
            if (item.kind == TrackKind::Finish) _finish = std::min(_finish, item.fromS);
    }

    float FinishDistance() const { return _finish; }

    /// The offset to steer for now, at distance `s`, running at offset `x` with weight `kg` and
    /// `halfBody` the jelly's half width (as wide as it looks).
    float Plan(float s, float x, int kg, float halfBody) {
        const int lanes = kLanes;
        const int stations = kStations;
        // cost[station][lane]: lower is better.
        // Only what stands within the horizon can matter.
        _near.clear();
        const float horizon = s + (stations + 1) * kStep;
        for (const TrackItem& item : _layout.items)
            if (item.toS + halfBody >= s && item.fromS - halfBody <= horizon)
                _near.push_back(&item);
        std::vector<float>& cost = _cost;
        cost.assign(static_cast<std::size_t>(stations * lanes), 0.0f);
        for (int i = 0; i < stations; ++i) {
            const float at = s + (i + 1) * kStep;
            const float seconds = (at - s) / _speed;
            if (at < _finish) PoseHazards(at, halfBody, seconds);
            for (int l = 0; l < lanes; ++l)
                cost[static_cast<std::size_t>(i * lanes + l)] =
                    CellCost(at, LaneX(l), halfBody, kg);
        }
        // Best path backwards: value[lane] of the rest of the horizon from station i.
        std::vector<float>& value = _value;
        std::vector<float>& next = _next;
        std::vector<int>& choice = _choice;
        value.assign(static_cast<std::size_t>(lanes), 0.0f);
        next.assign(static_cast<std::size_t>(lanes), 0.0f);
        choice.assign(static_cast<std::size_t>(stations * lanes), 0);
        for (int i = stations - 1; i >= 0; --i) {
            for (int l = 0; l < lanes; ++l) {
                float best = std::numeric_limits<float>::max();
                int bestLane = l;
                for (int d = -kReach; d <= kReach; ++d) {
                    const int to = l + d;
                    if (to < 0 || to >= lanes) continue;
                    // A small price for moving keeps the line calm where nothing matters.
                    const float v = value[static_cast<std::size_t>(to)] + 0.01f * std::abs(d);
                    if (v < best) {
                        best = v;
                        bestLane = to;
                    }
                }
                next[static_cast<std::size_t>(l)] =
                    cost[static_cast<std::size_t>(i * lanes + l)] + best;
                choice[static_cast<std::size_t>(i * lanes + l)] = bestLane;
            }
            std::swap(value, next);
        }
        // From the lane nearest the jelly, the first step of the best path (a few stations
        // ahead, since the runner's offset follows its target with a short lag).
        int lane =
            std::clamp(static_cast<int>(std::lround((x + _maxOffset) / kLaneWidth)), 0, lanes - 1);
        float bestStart = std::numeric_limits<float>::max();
        int startLane = lane;
        for (int d = -kReach; d <= kReach; ++d) {
            const int to = lane + d;
            if (to < 0 || to >= lanes) continue;
            if (value[static_cast<std::size_t>(to)] < bestStart) {
                bestStart = value[static_cast<std::size_t>(to)];
                startLane = to;
            }
        }
        // value now holds station 0; walk the choices a little way to aim ahead.
        lane = startLane;
        for (int i = 0; i < kAim && i < stations - 1; ++i)
            lane = choice[static_cast<std::size_t>(i * lanes + lane)];
        return LaneX(lane);
    }

private:
    static constexpr float kStep = 0.5f;
    static constexpr float kLaneWidth = 0.25f;
    static constexpr int kLanes = 25;
    static constexpr int kStations = 70;
    static constexpr int kReach = 2;
    static constexpr int kAim = 2;

    float LaneX(int lane) const { return -_maxOffset + lane * kLaneWidth; }

    /// Where each moving hazard near station `at` will be around the time the jelly gets there:
    /// the same for every lane, so worked out once per station.
    void PoseHazards(float at, float halfBody, float seconds) {
        _poses.clear();
        for (const MovingHazard& hazard : _moving) {
            const TrackItem& item = *hazard.item;
            if (at < item.fromS - halfBody || at > item.toS + halfBody) continue;
            // A hazard destroyed since the plan began bites no more.
            const HazardMotion* motion = hazard.motion.Get();
            if (!motion) continue;
            HazardPose pose;
            pose.hazard = &hazard;
            const float now = motion->CyclePosition();
            for (float dt = -0.25f; dt <= 0.25f; dt += 0.05f) {
                float u = now + (seconds + dt) / hazard.period;
                u -= std::floor(u);
                if (item.kind == TrackKind::Press) {
                    // Dangerous from the start of the fall to well into the rise.
                    if (u < 0.55f) pose.pressDown = true;
                    continue;
                }
                const float degrees = hazard.amplitude * std::sin(glm::two_pi<float>() * u);
                const glm::vec3 head =
                    glm::angleAxis(glm::radians(degrees), hazard.axis) * hazard.armToHead;
                if (head.y > -1.5f) continue;  // swung up high: passes over the jelly
                if (pose.heads < HazardPose::kSamples)
                    pose.headX[pose.heads++] = hazard.pivotX + head.x;
            }
            _poses.push_back(pose);
        }
    }

    float CellCost(float at, float x, float halfBody, int kg) const {
        if (at >= _finish) return 0.0f;
        float cost = 0.0f;
        for (const TrackItem* near : _near) {
            const TrackItem& item = *near;
            if (at < item.fromS - halfBody || at > item.toS + halfBody) continue;
            const bool under = x >= item.fromX && x <= item.toX;
            const bool touches = x + halfBody > item.fromX && x - halfBody < item.toX;
            switch (item.kind) {
                case TrackKind::Growth:
                    if (under && at >= item.fromS && at <= item.toS) cost -= 1.0f;
                    break;
                case TrackKind::Melt:
                    if (under && at >= item.fromS && at <= item.toS) cost += 1.5f;
                    break;
                case TrackKind::Grinder:
                case TrackKind::Flame:
                    if (touches) cost += 400.0f;
                    break;
                case TrackKind::Press:
                case TrackKind::Hammer:
                    if (touches && !IsMoving(item)) cost += 400.0f;
                    break;
                case TrackKind::Diamond:
                    if (touches) cost -= 6.0f;
                    break;
                case TrackKind::Enemy:
                    if (touches) cost += item.weight <= kg ? -(8.0f + item.weight * 0.3f) : 2000.0f;
                    break;
                default:
                    break;
            }
        }
        for (const HazardPose& pose : _poses)
            if (Bites(pose, x, halfBody)) cost += 400.0f;
        return cost;
    }

    bool IsMoving(const TrackItem& item) const {
        for (const MovingHazard& hazard : _moving)
            if (hazard.item == &item) return true;
        return false;
    }

    /// Whether the posed hazard reaches a jelly at offset `x`.
    static bool Bites(const HazardPose& pose, float x, float halfBody) {
        const TrackItem& item = *pose.hazard->item;
        if (item.kind == TrackKind::Press)
            return pose.pressDown && x + halfBody > item.fromX && x - halfBody < item.toX;
        for (int k = 0; k < pose.heads; ++k)
            if (std::abs(pose.headX[static_cast<std::size_t>(k)] - x) <
                pose.hazard->halfWidth + halfBody)
                return true;
        return false;
    }

    const LevelLayout& _layout;
    std::vector<MovingHazard> _moving;
    float _speed;
    float _maxOffset;
    float _finish = std::numeric_limits<float>::max();
    std::vector<const TrackItem*> _near;
    std::vector<HazardPose> _poses;  ///< of the station being costed
    // Scratch of one plan, kept so that planning does not allocate.
    std::vector<float> _cost, _value, _next;
    std::vector<int> _choice;
};

/// The motion of the hammers and presses of the live level, matched to their layout entries.
std::vector<MovingHazard> MovingHazards(const engine::SceneObject& levelRoot,
                                        const LevelLayout& layout) {
    std::vector<MovingHazard> result;
    const engine::Transform& root = levelRoot.GetTransform();
    for (std::size_t i = 0; i < root.ChildCount() && i < 10000; ++i) {
        const engine::SceneObject& child = root.Child(i)->Owner();
        const TrackItem* item = nullptr;
        for (const TrackItem& candidate : layout.items)
            if (candidate.child == i) item = &candidate;
        if (!item || (item->kind != TrackKind::Hammer && item->kind != TrackKind::Press)) continue;
        HazardMotion* motion = child.GetComponentInChildren<HazardMotion>(true);
        if (!motion) continue;
        MovingHazard hazard;
        hazard.item = item;
        hazard.motion = motion;
        hazard.period = std::max(0.05f, ReflectedFloat(*motion, "_period", 1.0f));
        hazard.amplitude = ReflectedFloat(*motion, "_amplitude", 60.0f);
        if (const engine::FieldInfo* field = motion->Type().FindField("_axis"))
            hazard.axis = *static_cast<const glm::vec3*>(field->address(*motion));
        if (glm::length(hazard.axis) > 0.0f) hazard.axis = glm::normalize(hazard.axis);
        hazard.pivotX = (item->fromX + item->toX) * 0.5f;
        // The biting part: the deepest child of the moving part (the hammer's head).
        const engine::Transform& pivot = motion->GetTransform();
        glm::vec3 deepest(0.0f);
        for (const engine::Transform* part : pivot.Children())
            if (part->LocalPosition().y < deepest.y) deepest = part->LocalPosition();
        hazard.armToHead = deepest;
        hazard.halfWidth = (item->toX - item->fromX) * 0.5f;
        result.push_back(hazard);
    }
    return result;
}

struct Session {
    HostOptions host;
    fs::path dataDir;
    std::unique_ptr<GameRuntime> runtime;
    BotInput* input = nullptr;

    explicit Session(const BotOptions& options, int levelIndex) {
        // In memory where the system has it: the game saves its preferences as it runs, and a
        // designer's check should not wait for the disk.
        std::error_code ec;
        const fs::path root =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        dataDir =
            root / ("wobble-bot-" + std::to_string(::getpid()) + "-" + std::to_string(levelIndex));
        fs::remove_all(dataDir, ec);
        fs::create_directories(dataDir, ec);
        host.headless = true;
        host.contentDir = options.contentDir;
        host.dataDir = dataDir;
        host.seed = options.seed;
        runtime = std::make_unique<GameRuntime>(host);
    }
    ~Session() {
        runtime.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    bool Start(int levelIndex, std::string& error) {
        if (!runtime->Prepare(error)) return false;
        auto backend = std::make_unique<BotInput>();
        input = backend.get();
        runtime->Engine().GetSystem<engine::InputSystem>()->SetBackend(std::move(backend));
        // The level a player would be on: the progress the game keeps in its preferences.
        if (auto* prefs = engine::Services::Get<engine::PreferenceStore>())
            prefs->SetInt(tz::vesk::game::LevelManager::CURRENT_LEVEL_KEY, levelIndex);
        return runtime->LoadFirstScene(error);
    }
};

const engine::LayerTable& Layers() {
    static const engine::LayerTable none;
    const auto* layers = engine::Services::Get<engine::LayerTable>();
    return layers ? *layers : none;
}

/// Half the jelly's width across the road: its body's radius at its scale, with a little room.
float HalfWidth(const ColDetect& jelly) {
    const auto* body = jelly.Owner().GetComponentInChildren<engine::CapsuleCollider>(true);
    if (!body) return 0.5f;
    return body->Radius() * body->GetTransform().LossyScale().x + 0.1f;
}

bool PanelShown(const engine::Engine& engine, std::string_view path) {
    const engine::SceneObject* panel = engine.FindObject(path);
    return panel && panel->ActiveInHierarchy();
}

}  // namespace

int CountLevels(const BotOptions& options, std::string& error) {
    Session session(options, 0);
    if (!session.Start(0, error)) return -1;
    engine::Engine& engine = session.runtime->Engine();
    for (int frame = 0; frame < 600; ++frame) {
        if (auto* manager = engine.FindFirstObjectOfType<tz::vesk::game::LevelManager>())
            return manager->TotalLevels();
        engine.Tick(kDelta);
    }
    error = "the game scene has no level manager";
    return -1;
}

BotRun PlayLevel(const BotOptions& options, int level) {
    BotRun run;
    run.level = level;
    tz::vesk::game::GameEvents::Reset();
    Session session(options, level - 1);
    if (!session.Start(level - 1, run.error)) return run;
    engine::Engine& engine = session.runtime->Engine();

    // Wait for the level to be loaded and shown, as a player waits for the first screen.
    engine::Ref<tz::vesk::game::Level> current;
    int loadedFrame = 0;
    for (int frame = 0; frame < 600 && !current; ++frame) {
        engine.Tick(kDelta);
        loadedFrame = engine.GetTime().frameCount;
        if (auto* manager = engine.FindFirstObjectOfType<tz::vesk::game::LevelManager>())
            current = manager->CurrentLevel();
    }
    if (!current) {
        run.error = "no level was loaded";
        return run;
    }
    for (int frame = 0; frame < 10; ++frame) engine.Tick(kDelta);
    if (!current) {
        run.error = "the level was gone before its first press";
        return run;
    }
    // The level's root and runner are read before the next frame only; the follower and the
    // jelly are read every frame, so they are held as Refs: the game may destroy them between
    // two frames, and a run whose runner is gone has no result to report.
    const engine::SceneObject& levelRoot = current->Owner();
    const LevelLayout layout = ReadLevelLayout(levelRoot, Layers());
    const engine::Ref<engine::SplineFollower> follower = current->playerFollower;
    auto* runner = follower ? follower->Owner().GetComponent<SimpleSplinePlayer>() : nullptr;
    const engine::Ref<ColDetect> jelly = engine.FindFirstObjectOfType<ColDetect>();
    if (!layout.spline || !runner || !jelly) {
        run.error = "the level has no runner on a spline";
        return run;
    }
    const float maxOffset = ReflectedFloat(*runner, "_maxLateralOffset", 3.0f);
    const float pixelsPerUnit =
        1.0f / (kDragToOffset * ReflectedFloat(*runner, "_swipeSensitivity", 1) *
                ReflectedFloat(*runner, "_lateralSpeed", 1));
    Planner planner(layout, MovingHazards(levelRoot, layout), runner->GetForwardSpeed(),
                    maxOffset - 0.25f);
    const int totalDiamonds =
        static_cast<int>(levelRoot.GetComponentsInChildren<Collectible>(true).size());

    // The press that starts the run; the finger stays down and drags from then on.
    glm::vec2 finger = kPress;
    engine::InputScript script;
    script.screen = kScreen;
    auto push = [&](engine::PointerPhase phase) {
        const engine::PointerEvent event = engine::PointerEvent::Finger(phase, 0, finger);
        session.input->Push(event);
        // Delivered in the next frame's input phase.
        script.events.push_back({engine.GetTime().frameCount + 1 - loadedFrame, event});
    };
    push(engine::PointerPhase::Down);
    float commanded = 0.0f;  // where our drags have put the runner's target
    bool reachedFinish = false;
    const int maxFrames = static_cast<int>(kGiveUpSeconds / kDelta);
    int frame = 0;
    for (; frame < maxFrames; ++frame) {
        engine.Tick(kDelta);
        if (options.afterFrame) options.afterFrame(engine, frame);
        const engine::SplineFollower* const following = follower.Get();
        const ColDetect* const body = jelly.Get();
        if (!following || !body) {
            run.error = "the runner or the jelly was destroyed before the run's result";
            session.runtime->Shutdown();
            tz::vesk::game::GameEvents::Reset();
            return run;
        }
        const float s = following->Distance();
        const float x = following->MotionOffset().x;
        if (!reachedFinish && s >= planner.FinishDistance()) {
            reachedFinish = true;
            run.kgAtFinish = body->Level();
        }
        if (frame % 4 == 0) run.line.emplace_back(s, x);
        if (PanelShown(engine, "PanelsCanvas/SuccessPanel")) {
            run.success = true;
            break;
        }
        if (PanelShown(engine, "PanelsCanvas/FailPanel")) break;
        if (options.policy == BotPolicy::Straight || frame % 4 != 0) continue;
        const float target =
            std::clamp(planner.Plan(s, x, body->Level(), HalfWidth(*body)), -maxOffset, maxOffset);
        const float pixels = (target - commanded) * pixelsPerUnit;
        if (std::abs(pixels) < 0.5f) continue;
        finger.x += std::round(pixels);
        commanded += std::round(pixels) / pixelsPerUnit;
        push(engine::PointerPhase::Move);
    }
    run.seconds = static_cast<float>(frame) * kDelta;
    if (const ColDetect* body = jelly.Get()) {
        run.multiplier = body->Multiplier();
        if (!reachedFinish) run.kgAtFinish = body->Level();
    }
    int left = 0;
    for (const Collectible* diamond : engine.FindObjectsOfType<Collectible>(true))
        if (!diamond->IsCollected()) ++left;
    run.diamonds = std::max(0, totalDiamonds - left);
    run.script = engine::InputScriptText(script);
    session.runtime->Shutdown();
    tz::vesk::game::GameEvents::Reset();
    return run;
}

namespace {

/// "1,3,5-7" (1-based level numbers) into a list; false on anything else.
bool ParseLevelList(const std::string& text, std::vector<int>& levels) {
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        const std::size_t dash = part.find('-');
        auto number = [](const std::string& t, int& out) {
            auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
            return ec == std::errc{} && ptr == t.data() + t.size() && out >= 1;
        };
        int from = 0, to = 0;
        if (dash == std::string::npos) {
            if (!number(part, from)) return false;
            to = from;
        } else if (!number(part.substr(0, dash), from) || !number(part.substr(dash + 1), to) ||
                   to < from || to - from > 10000) {
            return false;
        }
        for (int level = from; level <= to; ++level) levels.push_back(level);
        at = comma + 1;
    }
    return !levels.empty();
}

}  // namespace

int RunBot(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    BotOptions options;
    std::vector<int> levels;
    fs::path scriptDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size() && !args[i + 1].empty();
        if (arg == "--levels" && hasValue) {
            if (!ParseLevelList(args[++i], levels)) {
                std::fprintf(err,
                             "wobble bot: --levels expects numbers from 1 and ranges "
                             "(1,3,5-7), not '%s'\n",
                             args[i].c_str());
                return 2;
            }
        } else if (arg == "--seed" && hasValue) {
            const std::string& text = args[++i];
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), options.seed);
            if (ec != std::errc{} || ptr != text.data() + text.size()) {
                std::fprintf(err, "wobble bot: --seed expects a whole number, not '%s'\n",
                             text.c_str());
                return 2;
            }
        } else if (arg == "--content" && hasValue) {
            options.contentDir = args[++i];
        } else if (arg == "--scripts" && hasValue) {
            scriptDir = args[++i];
        } else if (arg == "--policy" && hasValue) {
            const std::string& text = args[++i];
            if (text == "lookahead")
                options.policy = BotPolicy::Lookahead;
            else if (text == "straight")
                options.policy = BotPolicy::Straight;
            else {
                std::fprintf(err, "wobble bot: --policy expects lookahead or straight, not '%s'\n",
                             text.c_str());
                return 2;
            }
        } else {
            std::fprintf(err, "wobble bot: unknown option or missing value '%s'\n", arg.c_str());
            return 2;
        }
    }
    // The game's log is not the bot's output.
    const QuietLog quiet;
    std::string error;
    const int count = CountLevels(options, error);
    if (count < 0) {
        std::fprintf(err, "wobble bot: %s\n", error.c_str());
        return 2;
    }
    if (levels.empty())
        for (int level = 1; level <= count; ++level) levels.push_back(level);
    bool allWon = true;
    for (const int level : levels) {
        if (level > count) {
            std::fprintf(err, "wobble bot: there are %d levels, not %d\n", count, level);
            return 2;
        }
        const BotRun run = PlayLevel(options, level);
        if (!run.error.empty()) {
            std::fprintf(err, "wobble bot: level %d: %s\n", level, run.error.c_str());
            return 2;
        }
        allWon = allWon && run.success;
        if (!scriptDir.empty()) {
            const fs::path file = scriptDir / ("level" + std::to_string(level) +
                                               (run.success ? "_win.json" : "_fail.json"));
            std::ofstream(file) << run.script;
        }
        std::fprintf(out, "%d\t%s\t%d\t%.2f\t%d\t%d\n", run.level, run.success ? "success" : "fail",
                     run.multiplier, run.seconds, run.kgAtFinish, run.diamonds);
        std::fflush(out);
    }
    return allWon ? 0 : 1;
}

QuietLog::QuietLog() : _previous(engine::Log::SetSink([](engine::LogLevel, std::string_view) {})) {}

QuietLog::~QuietLog() {
    engine::Log::SetSink(std::move(_previous));
}

}  // namespace app
