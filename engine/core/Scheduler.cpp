/*
 * Keeps the suspended routines and delayed invocations of components and runs each when its wait
 * is over. Start puts a routine in an Entry and resumes it at once; afterwards the two phase
 * methods compare its recorded wait with _clock and pass the due ones to Resume. Stopping only
 * marks an entry and, unless it is running, destroys its frame; Sweep later moves the record to
 * _spare for reuse. Both phases sync the clock before testing waits, and removal is held back
 * while a routine is being resumed, because references to entries are live then.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Entries are held by pointer and keep their address while the list grows, which matters because
// the routine's promise points at `state`.
struct Scheduler::Entry {
    RoutineState state;
    Routine::Handle root;
    Ref<Component> owner;
    bool running = false;  ///< inside resume(): its frame must not be destroyed now
    bool stopped = false;  ///< finished or stopped; swept when nothing runs
    bool endOfFrameDue = false;
};

Scheduler::Scheduler() : _framePool(new RoutineFramePool()) {
    // Room for the routines and delayed invocations a level keeps going at once, so starting
    // one in a frame finds its record and its place without the heap.
    _entries.reserve(ROUTINE_CAPACITY);
    _spare.reserve(ROUTINE_CAPACITY);
    _invocations.reserve(ROUTINE_CAPACITY);
    // Half the capacity is made up front; Start makes further records when _spare is empty, and
    // Sweep adds them to it.
    for (std::size_t i = 0; i < ROUTINE_CAPACITY / 2; ++i)
        _spare.push_back(std::make_unique<Entry>());
}

// Clear gives back the frames of scheduled routines first, so the retired pool waits only for
// frames held elsewhere.
Scheduler::~Scheduler() {
    Clear();
    _framePool->Retire();
}

void Scheduler::SyncClock(const Time& time) {
    _clock.gameTime = time.time;
    _clock.realTime = time.realtimeSinceStartup;
    _clock.frame = time.frameCount;
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    // From here the scheduler has the duty of destroying the frame; an empty routine gives a null
    // handle.
    Routine::Handle handle = routine.Release();
    if (!handle) return {};

    std::unique_ptr<Entry> entry;
    if (!_spare.empty()) {
        entry = std::move(_spare.back());
        _spare.pop_back();
        *entry = Entry{};
    } else {
        entry = std::make_unique<Entry>();
    }
    entry->state.id = _nextId++;
    entry->state.clock = &_clock;
    entry->state.resumePoint = handle;
    entry->root = handle;
    entry->owner = Ref<Component>(owner);
    handle.promise().state = &entry->state;

    // Taken before the entry is moved into the list. The reference stays good even if the routine
    // starts others and the list reallocates.
    Entry& started = *entry;
    const RoutineHandle id{started.state.id};
    _entries.push_back(std::move(entry));
    // A routine runs at once up to its first wait, as part of the call that starts it.
    Resume(started);
    // A routine that ended before its first wait is already stopped, so the caller gets a null
    // handle.
    return started.stopped ? RoutineHandle{} : id;
}

void Scheduler::Resume(Entry& entry) {
    if (entry.stopped) return;
    // An owner that is gone means the routine is dropped without running another step.
    if (!entry.owner) {
        Finish(entry);
        return;
    }
    // The old wait is cleared so that only one set during this resume counts. With None, neither
    // phase would pick the routine up again.
    entry.state.wait = WaitKind::None;
    entry.state.condition = nullptr;
    entry.state.conditionData = nullptr;
    entry.running = true;
    ++_resumeDepth;
    entry.state.resumePoint.resume();
    --_resumeDepth;
    entry.running = false;
    // Covers both a routine that ran to its end and one stopped from inside itself, whose frame
    // Finish had to leave alone while `running` was set. Completion is judged by the root, not by
    // the point that was resumed.
    if (entry.stopped || entry.root.done()) Finish(entry);
}

// May be called repeatedly: while the entry runs it only marks it, and once the root is gone it
// does nothing more.
void Scheduler::Finish(Entry& entry) {
    entry.stopped = true;
    if (entry.running || !entry.root) return;
    // Destroying the outermost frame destroys the nested routines it was awaiting too.
    Routine::Handle root = std::exchange(entry.root, {});
    // The entry's root is emptied before this, so a destructor in the frame that leads back to
    // Finish cannot destroy it twice.
    root.destroy();
}

void Scheduler::Stop(RoutineHandle handle) {
    if (handle.IsNull()) return;
    for (auto& entry : _entries) {
        if (entry->state.id == handle.id && !entry->stopped) {
            Finish(*entry);
            return;
        }
    }
}

void Scheduler::StopAll(const Component& owner) {
    const ObjectId id = owner.Id();
    for (auto& entry : _entries)
        if (!entry->stopped && entry->owner.Id() == id) Finish(*entry);
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    if (handle.IsNull()) return false;
    // A stopped entry stays listed until the next Sweep, so finding the id is not enough.
    for (const auto& entry : _entries)
        if (entry->state.id == handle.id) return !entry->stopped;
    return false;
}

std::size_t Scheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->stopped; }));
}

void Scheduler::RunRoutinePhase(const Time& time) {
    SyncClock(time);
    // Routines started while this phase runs are appended; they already ran to their first wait
    // in this frame, so only the ones present at the start are considered.
    const std::size_t count = _entries.size();
    // Goes by index because a resumed routine may start others, and the append can move the list's
    // storage.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        if (entry.stopped) continue;
        RoutineState& s = entry.state;
        if (s.suspendedFrame >= _clock.frame) continue;  // suspended in this very frame
        bool due = false;
        switch (s.wait) {
            case WaitKind::NextFrame:
                // With framesLeft at 1, a routine suspended in frame 10 is skipped in that frame
                // and is due in frame 11; with 2 it is due in frame 12.
                due = --s.framesLeft <= 0;
                break;
            case WaitKind::GameSeconds:
                due = _clock.gameTime >= s.resumeAt;
                break;
            case WaitKind::RealSeconds:
                due = _clock.realTime >= s.resumeAt;
                break;
            case WaitKind::Until:
                due = s.condition && s.condition(s.conditionData);
                break;
            case WaitKind::None:
            case WaitKind::EndOfFrame:
                break;
        }
        if (due) Resume(entry);
    }
    // Runs after the routines, so a zero-delay invocation made by one resumed above still runs in
    // this phase.
    RunDueInvocations();
    Sweep();
}

void Scheduler::RunEndOfFramePhase(const Time& time) {
    SyncClock(time);
    // The due routines are picked before any of them runs, so one that waits for the end of frame
    // again is left for the next frame.
    for (auto& entry : _entries)
        entry->endOfFrameDue = !entry->stopped && entry->state.wait == WaitKind::EndOfFrame;
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        if (entry.endOfFrameDue) {
            entry.endOfFrameDue = false;
            // If an earlier routine in this pass stopped this one, Resume returns at once.
            Resume(entry);
        }
    }
    Sweep();
}

// Negative delays count as zero. The due time is measured from the last synced clock, so 0.5 s
// asked for at 10.0 is due at 10.5. Only the operation's address is kept, so it must outlive the
// invocation.
void Scheduler::Invoke(Component& target, const OperationInfo& operation, float delaySeconds) {
    const double delay = delaySeconds > 0.0f ? static_cast<double>(delaySeconds) : 0.0;
    _invocations.push_back(
        {Ref<Component>(target), &operation, _clock.gameTime + delay, _nextInvokeOrder++, false});
}

// Only marks the matches, since an operation may call this while RunDueInvocations is at work; the
// erasing is done there or in Prune.
void Scheduler::CancelInvoke(const Component& target, std::string_view operation) {
    for (auto& inv : _invocations)
        if (inv.target.Id() == target.Id() && inv.operation->name == operation)
            inv.cancelled = true;
}

void Scheduler::CancelAllInvokes(const Component& target) {
    for (auto& inv : _invocations)
        if (inv.target.Id() == target.Id()) inv.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& target, std::string_view operation) const {
    return std::any_of(_invocations.begin(), _invocations.end(), [&](const Invocation& inv) {
        return !inv.cancelled && inv.target.Id() == target.Id() && inv.operation->name == operation;
    });
}

void Scheduler::RunDueInvocations() {
    // Invocations made while this runs wait for the next frame, even with no delay, so one
    // operation that re-invokes itself cannot spin the frame.
    const std::uint64_t orderLimit = _nextInvokeOrder;
    // Each round searches the whole list again, because the operation just run may have added or
    // cancelled invocations. The earliest due time wins and ties go by order: due times 2.0, 1.5
    // and 2.0 with orders 4, 7 and 5 run as 7, 4, 5.
    for (;;) {
        std::size_t best = std::numeric_limits<std::size_t>::max();
        for (std::size_t i = 0; i < _invocations.size(); ++i) {
            const Invocation& inv = _invocations[i];
            if (inv.cancelled || inv.order >= orderLimit || inv.due > _clock.gameTime) continue;
            if (best == std::numeric_limits<std::size_t>::max() ||
                inv.due < _invocations[best].due ||
                (inv.due == _invocations[best].due && inv.order < _invocations[best].order))
                best = i;
        }
        if (best == std::numeric_limits<std::size_t>::max()) break;
        // Marked before the call so that it is not chosen again, even if its target turns out to
        // be gone or being destroyed. Target and operation are copied out because the call may
        // make the list reallocate.
        _invocations[best].cancelled = true;
        const Ref<Component> target = _invocations[best].target;
        const OperationInfo* operation = _invocations[best].operation;
        Component* component = target.Get();
        if (component && !component->IsDestroying()) operation->invoke(*component);
    }
    std::erase_if(_invocations, [](const Invocation& inv) { return inv.cancelled; });
}

void Scheduler::Sweep() {
    // A Resume further up the stack still uses its entry, so nothing may be moved or recycled yet.
    if (_resumeDepth > 0) return;
    bool anyStopped = false;
    for (auto& entry : _entries) {
        if (!entry->stopped && !entry->owner) Finish(*entry);
        anyStopped = anyStopped || entry->stopped;
    }
    if (!anyStopped) return;
    // Kept in order, in place (a stable partition would take a buffer from the heap).
    std::size_t kept = 0;
    // With A, stopped B and C, B goes to _spare, C moves to slot 1 and the list shrinks to two. An
    // entry already in its place is moved onto itself, which a unique_ptr survives.
    for (auto& entry : _entries) {
        if (entry->stopped)
            _spare.push_back(std::move(entry));
        else
            _entries[kept++] = std::move(entry);
    }
    _entries.resize(kept);
}

void Scheduler::Prune() {
    for (auto& inv : _invocations)
        if (!inv.target) inv.cancelled = true;
    std::erase_if(_invocations, [](const Invocation& inv) { return inv.cancelled; });
    Sweep();
}

// Frames are destroyed before their entries are freed, because each promise points into its entry.
// Resetting `running` keeps Finish from holding back.
void Scheduler::Clear() {
    for (auto& entry : _entries) {
        entry->running = false;
        Finish(*entry);
    }
    _entries.clear();
    _spare.clear();
    _invocations.clear();
}

}  // namespace engine
