// Wobble engine — a surface that dents where a ray-cast reporter's ray meets it.
#include "engine/deform/InteractiveSurface.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/deform/DeformSystem.h"
#include "engine/deform/MeshColliderRefresher.h"
#include "engine/deform/RaycastReporter.h"
#include "engine/physics/Collider.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// Turns hit points into changes of a shared vertex state and later copies the outcome to the drawn
// mesh and the collider. A dent or a recovery step becomes a job; Run posts it to the deform
// system's worker or executes it on the calling thread, and Commit then applies what the jobs
// packed for hand-off. Both sides meet in the SurfaceState, so Commit may read it only when no job
// of this surface is queued or running. EnsureMesh must come before the first job, because it
// makes that state.
class DentJob final : public DeformJob {
public:
    DentJob(std::shared_ptr<SurfaceState> state, const glm::vec3& centre, const DentShape& shape)
        : _state(std::move(state)), _centre(centre), _shape(shape) {}
    void Run() override {
        if (!_state->cancelled.load(std::memory_order_relaxed)) ApplyDent(*_state, _centre, _shape);
    }

private:
    std::shared_ptr<SurfaceState> _state;
    glm::vec3 _centre;
    DentShape _shape;
};

class RecoveryJob final : public DeformJob {
public:
    RecoveryJob(std::shared_ptr<SurfaceState> state, float amount)
        : _state(std::move(state)), _amount(amount) {}
    void Run() override {
        if (!_state->cancelled.load(std::memory_order_relaxed)) ApplyRecovery(*_state, _amount);
    }

private:
    std::shared_ptr<SurfaceState> _state;
    float _amount;
};

}  // namespace

void InteractiveSurface::SetShape(const DentShape& shape) {
    _radius = shape.radius;
    _depth = shape.depth;
    _maxDepth = shape.maxDepth;
}

void InteractiveSurface::SetGrid(glm::vec2 size, int cellsX, int cellsZ) {
    _size = size;
    _cellsX = cellsX;
    _cellsZ = cellsZ;
}

namespace {
// Lives as long as the program, so the getters can return a reference to it when there is no mesh.
const std::vector<glm::vec3> NONE;
}

const std::vector<glm::vec3>& InteractiveSurface::Positions() const {
    const DynamicMesh* mesh = _mesh.Get();
    return mesh ? mesh->Positions() : NONE;
}
const std::vector<glm::vec3>& InteractiveSurface::Normals() const {
    const DynamicMesh* mesh = _mesh.Get();
    return mesh ? mesh->Normals() : NONE;
}
// Taken from the shared geometry rather than the mesh: dents move vertices but leave the triangles
// alone.
const std::vector<std::uint32_t>& InteractiveSurface::Indices() const {
    static const std::vector<std::uint32_t> none;
    return _state ? _state->geometry->indices : none;
}

void InteractiveSurface::OnStart() {
    EnsureMesh();
}

void InteractiveSurface::EnsureMesh() {
    // The state marks the mesh as made, so a dent before start and the later OnStart build it
    // once, and SetGrid has no effect afterwards.
    if (_state) return;
    // Cell counts are forced into 1 to 2048: 0 becomes 1 and 5000 becomes 2048.
    std::shared_ptr<const SurfaceGeometry> geometry = MakeGridGeometry(
        _size, std::clamp(_cellsX, 1, 2048), std::clamp(_cellsZ, 1, 2048), _height);
    _state = std::make_shared<SurfaceState>(geometry);
    DynamicMesh* mesh = Owner().GetComponent<DynamicMesh>();
    if (!mesh) mesh = Owner().AddComponent<DynamicMesh>();
    mesh->SetMesh(geometry->basePositions, geometry->baseNormals, geometry->uvs, geometry->indices);
    // Has to be set before the refresher runs below, since Rebuild reads the vertices back through
    // Positions().
    _mesh = mesh;
    if (auto* renderer = Owner().GetComponent<MeshRenderer>()) {
        Bounds bounds = mesh->LocalBounds();
        // Room for the deepest dent, so culling never drops a dented surface.
        bounds.size.y += std::max(_maxDepth, 0.0f);
        // Moving the centre down by half the added height keeps the top in place: with a depth of
        // 0.25 the centre drops 0.125 and the bottom 0.25.
        bounds.center.y -= 0.5f * std::max(_maxDepth, 0.0f);
        renderer->SetNamedMesh(DynamicMesh::MESH_NAME, bounds);
    }
    if (auto* refresher = Owner().GetComponent<MeshColliderRefresher>()) refresher->Rebuild(*this);
}

void InteractiveSurface::ModifyMesh(RaycastReporter& ray) {
    if (IsDestroying()) return;
    // The nearest hit only: a ray through a shared edge or vertex meets several triangles of
    // the same mesh at one point.
    for (const RaycastHit& hit : ray.Hits())
        if (hit.collider && &hit.collider->Owner() == &Owner()) {
            DentAt(hit.point);
            return;
        }
}

void InteractiveSurface::DentAt(const glm::vec3& worldPoint) {
    // Without this check a late call could make EnsureMesh build a new state after OnDestroy
    // dropped the old one.
    if (IsDestroying()) return;
    EnsureMesh();
    ++_dents;
    // The point is made local and the shape copied now, so the job needs nothing from the scene
    // and later changes to either don't affect it.
    Run(std::make_shared<DentJob>(_state, GetTransform().InverseTransformPoint(worldPoint),
                                  Shape()));
}

void InteractiveSurface::OnUpdate() {
    // _deepest knows only committed work, so _pending covers a first dent that is still on its
    // way.
    if (_recoveryRate > 0.0f && _state && (_deepest > 0.0f || _pending))
        Run(std::make_shared<RecoveryJob>(_state, _recoveryRate * GetTime().deltaTime));
}

void InteractiveSurface::Run(std::shared_ptr<DeformJob> job) {
    DeformSystem* system = DeformSystem::Find(GetEngine());
    if (!system) {
        job->Run();
        _pending = true;
        Commit();
        return;
    }
    if (_multithreaded && DeformSystem::kWorkerAvailable) {
        // Post comes before the move, which leaves job empty.
        system->Post(job);
        _lastPosted = std::move(job);
    } else {
        // Jobs of this surface still queued from before the option went off come first.
        if (_lastPosted) system->WaitIdle();
        _lastPosted.reset();
        job->Run();
    }
    _pending = true;
    system->RequestCommit(*this);
}

void InteractiveSurface::Commit() {
    if (!_state || !_pending) return;
    _pending = false;
    _lastPosted.reset();
    SurfaceState& state = *_state;
    if (!state.taken) {
        const std::vector<std::uint32_t>& indices = state.outIndices;
        // Copied even when no vertex changed, as OnUpdate uses it to decide whether recovery goes
        // on.
        _deepest = state.deepest;
        if (!indices.empty()) {
            if (DynamicMesh* mesh = _mesh.Get())
                mesh->UpdateVertices(indices, state.outPositions, state.outNormals);
            if (auto* refresher = Owner().GetComponent<MeshColliderRefresher>())
                refresher->Refresh(indices, state.outPositions);
        }
        // Tells the next job to start a new hand-off instead of adding to the one just applied.
        state.taken = true;
    }
}

void InteractiveSurface::OnDestroy() {
    // A job that is running finishes on the buffers it shares; those still queued skip.
    if (_state) _state->cancelled.store(true, std::memory_order_relaxed);
    // Drops this owner's share only; a queued or running job keeps the buffers alive through its
    // own pointer.
    _state.reset();
    _lastPosted.reset();
}

void InteractiveSurface::Reflect(TypeBuilder<InteractiveSurface>& type) {
    type.Field<&InteractiveSurface::_multithreaded>("_multithreaded")
        .Field<&InteractiveSurface::_radius>("_radius")
        .Field<&InteractiveSurface::_depth>("_depth")
        .Field<&InteractiveSurface::_maxDepth>("_maxDepth")
        .Field<&InteractiveSurface::_recoveryRate>("_recoveryRate")
        .Field<&InteractiveSurface::_size>("_size")
        .Field<&InteractiveSurface::_cellsX>("_cellsX")
        .Field<&InteractiveSurface::_cellsZ>("_cellsZ")
        .Field<&InteractiveSurface::_height>("_height")
        .State<&InteractiveSurface::_deepest>("_deepest")
        .State<&InteractiveSurface::_dents>("_dents");
}

}  // namespace engine
