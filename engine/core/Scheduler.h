// Wobble engine — runs the routines and delayed invocations of components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineFramePool.h"

namespace engine {

class Component;
struct OperationInfo;
struct Time;

/// Owned by the engine. Routines and invocations belong to a component (held as a Ref) and are
/// dropped as soon as it is gone; stopping a routine from inside itself is safe (the frame is
/// destroyed after it suspends).
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    void Invoke(Component& target, const OperationInfo& operation, float delaySeconds);
    void CancelInvoke(const Component& target, std::string_view operation);
    void CancelAllInvokes(const Component& target);
    bool IsInvoking(const Component& target, std::string_view operation) const;

    /// Copies the frame's clock for the awaiters; the engine calls it in the time phase.
    void SyncClock(const Time& time);

    /// Routine phase: resumes frame, game-time, real-time and predicate waits that are due, then
    /// runs the invocations that fell due (in the order of their due times).
    void RunRoutinePhase(const Time& time);
    /// End of frame: resumes the routines waiting for it.
    void RunEndOfFramePhase(const Time& time);
    /// Drops everything owned by components that are gone.
    void Prune();
    void Clear();

    /// Where the frames of routines of this engine's components come from.
    RoutineFramePool& FramePool() { return *_framePool; }

private:
    struct Entry;
    struct Invocation {
        Ref<Component> target;
        const OperationInfo* operation;
        double due;
        std::uint64_t order;
        bool cancelled;
    };

    /// Routines and delayed invocations a running level keeps at once, with room to spare.
    static constexpr std::size_t ROUTINE_CAPACITY = 64;

    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void Sweep();
    void RunDueInvocations();

    /// Owned; retired, not deleted, when the scheduler goes (RoutineFramePool says why).
    RoutineFramePool* _framePool;
    std::vector<std::unique_ptr<Entry>> _entries;
    std::vector<std::unique_ptr<Entry>>
        _spare;  ///< recycled records, so steady state allocates nothing
    std::vector<Invocation> _invocations;
    RoutineState::Clock _clock;
    std::uint64_t _nextId = 1;
    std::uint64_t _nextInvokeOrder = 1;
    int _resumeDepth = 0;
};

}  // namespace engine
