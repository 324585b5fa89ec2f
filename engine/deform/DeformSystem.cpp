// Wobble engine — the deformation module's worker: a queue of dent jobs and the frame phase at
// which their results reach the scene.
#include "engine/deform/DeformSystem.h"

#include <chrono>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/deform/InteractiveSurface.h"

namespace engine {

DeformSystem::~DeformSystem() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        // Jobs never started are dropped; each holds its own buffers, so nothing is left behind.
        _queue.clear();
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

DeformSystem* DeformSystem::Find(Engine& engine) {
    return engine.GetSystem<DeformSystem>();
}

DeformSystem& DeformSystem::Of(Engine& engine) {
    if (DeformSystem* found = Find(engine)) return *found;
    return engine.AddSystem(std::make_unique<DeformSystem>());
}

void DeformSystem::Post(std::shared_ptr<DeformJob> job) {
    if (!job) return;
    bool wake = false;
    {
        std::lock_guard lock(_mutex);
        if (!_worker.joinable()) {
            _worker = std::thread([this] { WorkerLoop(); });
            _stats.workerStarted = true;
        }
        _queue.push_back(std::move(job));
        ++_stats.posted;
        wake = _parked;
    }
    // A lingering worker finds the job by itself; only a parked one costs the main thread a
    // wake-up (several microseconds of its own time where waking a core is dear).
    if (wake) _wake.notify_one();
}

void DeformSystem::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && !_running; });
    _stats.finished = _finished;
}

bool DeformSystem::IsIdle() {
    std::lock_guard lock(_mutex);
    return _queue.empty() && !_running;
}

void DeformSystem::WorkerLoop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        if (_queue.empty() && !_stop) {
            // Linger: dents come frame after frame while the jelly rolls over a surface.
            const auto until = std::chrono::steady_clock::now() + LINGER;
            while (_queue.empty() && !_stop && std::chrono::steady_clock::now() < until) {
                lock.unlock();
                std::this_thread::sleep_for(POLL);
                lock.lock();
            }
            _parked = true;
            _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
            _parked = false;
        }
        if (_stop) return;
        std::shared_ptr<DeformJob> job = std::move(_queue.front());
        _queue.pop_front();
        _running = true;
        lock.unlock();
        job->Run();
        job.reset();  // the last owner of a gone surface's buffers may be this job
        lock.lock();
        _running = false;
        ++_finished;
        if (_queue.empty()) _idle.notify_all();
    }
}

void DeformSystem::RequestCommit(InteractiveSurface& surface) {
    const Ref<InteractiveSurface> ref(surface);
    for (const Ref<InteractiveSurface>& waiting : _commits)
        if (waiting == ref) return;
    _commits.push_back(ref);
}

void DeformSystem::CommitNow() {
    if (_commits.empty()) return;
    WaitIdle();
    // Committing never posts, but a surface could ask again from a commit hook; take the list.
    std::vector<Ref<InteractiveSurface>> commits = std::exchange(_commits, {});
    for (const Ref<InteractiveSurface>& ref : commits)
        if (InteractiveSurface* surface = ref.Get()) {
            surface->Commit();
            ++_stats.commits;
        }
}

void DeformSystem::OnEndOfFrame(Engine& /*engine*/) {
    CommitNow();
}

}  // namespace engine
