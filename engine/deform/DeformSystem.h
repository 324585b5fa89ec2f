// Wobble engine — the deformation module's worker: a queue of dent jobs and the frame phase at
// which their results reach the scene.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class InteractiveSurface;

/// A piece of work on a surface's buffers. It owns what it touches (shared ownership), so the
/// surface may be destroyed while the job runs.
class DeformJob {
public:
    virtual ~DeformJob() = default;
    virtual void Run() = 0;
};

/// Counters for tests and benchmarks.
struct DeformStats {
    std::uint64_t posted = 0;    ///< jobs handed to the worker
    std::uint64_t finished = 0;  ///< of those, run (or skipped as cancelled), as of the last wait
    std::uint64_t commits = 0;   ///< surfaces whose results were applied
    bool workerStarted = false;
};

/// One worker thread (started with the first job, joined when the system goes) that runs jobs
/// one at a time in the order they were posted, and the commit list of surfaces whose results
/// wait to be applied. When the queue runs dry the worker lingers for `LINGER`, looking for
/// work every `POLL`, and only then parks until woken: while a jelly dents a surface frame after
/// frame, posting costs the main thread no cross-thread wake-up, and the job still starts well
/// within the frame it was posted in.
///
/// Frame phase: surfaces dent in the update phase (when a ray reports) and post their work.
/// At the end of the frame (phase 10, after the destruction pass), the system waits until the
/// queue is empty and then, on the main thread, applies each waiting surface's results, in the
/// order the surfaces first asked in that frame: its render mesh and its physics mesh change
/// there, so the next frame's physics step and ray casts meet the dented shape. A surface that
/// computes on the main thread (multithreading off) waits for the same phase, which is why the
/// outcome does not depend on the option. The worker reads and writes only the jobs' own
/// buffers; it never touches a component, the scene or the physics world.
class DeformSystem final : public EngineSystem {
public:
#ifdef __EMSCRIPTEN__
    /// The web build is single-threaded WebAssembly (no SharedArrayBuffer needed from the
    /// page): there is no worker, and surfaces compute on the main thread.
    static constexpr bool kWorkerAvailable = false;
#else
    static constexpr bool kWorkerAvailable = true;
#endif
    static constexpr std::chrono::microseconds POLL{500};
    static constexpr std::chrono::milliseconds LINGER{100};

    DeformSystem() = default;
    ~DeformSystem() override;
    DeformSystem(const DeformSystem&) = delete;
    DeformSystem& operator=(const DeformSystem&) = delete;

    /// The engine's deform system, or null.
    static DeformSystem* Find(Engine& engine);
    /// The engine's deform system, added if it has none (add it outside a frame).
    static DeformSystem& Of(Engine& engine);

    /// Queues `job` for the worker.
    void Post(std::shared_ptr<DeformJob> job);
    /// Blocks until every posted job has run.
    void WaitIdle();
    /// Every posted job has run (does not block).
    bool IsIdle();
    /// `surface` has results to apply at the end of this frame.
    void RequestCommit(InteractiveSurface& surface);
    /// Waits for the worker and applies every waiting result now (what the end of the frame
    /// does; for tools and benchmarks that run no frames).
    void CommitNow();

    const DeformStats& Stats() const {
        return _stats;
    }

    void OnEndOfFrame(Engine& engine) override;

private:
    void WorkerLoop();

    std::mutex _mutex;
    std::condition_variable _wake;  ///< the worker: a job came, or stop
    std::condition_variable _idle;  ///< waiters: the queue ran dry
    std::deque<std::shared_ptr<DeformJob>> _queue;
    bool _running = false;  ///< the worker holds a job it took from the queue
    bool _stop = false;
    bool _parked = false;  ///< the worker sleeps on `_wake` and must be woken for a job
    std::thread _worker;
    std::vector<Ref<InteractiveSurface>> _commits;
    DeformStats _stats;
    std::uint64_t _finished = 0;  ///< written by the worker under the mutex
};

}  // namespace engine
