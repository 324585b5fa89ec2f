// Wobble engine — a surface that dents where a ray-cast reporter's ray meets it.
#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/deform/DentMath.h"

namespace engine {

class RaycastReporter;
class DeformJob;
class DynamicMesh;

/// A grid mesh of `_cellsX` × `_cellsZ` cells over `_size` (local x/z, centred, facing +y), made
/// when the surface starts and drawn through a DynamicMesh on its object (added if missing; a
/// MeshRenderer there is switched to it). `ModifyMesh(ray)` dents it under the ray's nearest hit
/// on this object: vertices within `_radius` of the hit sink by up to `_depth` with a smooth
/// falloff, (1 − (d / r)²)², never below `_maxDepth`. With `_recoveryRate` above 0 the dents rise
/// back by that much per second of game time.
///
/// With `_multithreaded` the dent is computed on the deform system's worker; without it, on the
/// main thread at once. Either way the result is applied at the end of the frame (see
/// DeformSystem), so both give the same mesh to the bit for the same input. Without a deform
/// system in the engine the dent is computed and applied at once on the main thread.
///
/// A MeshColliderRefresher on the same object keeps the physics mesh in step with every commit.
/// Destroying the surface while a job of it runs is safe: jobs own the buffers they change, and
/// those not yet started are skipped.
class InteractiveSurface final : public Component {
public:
    bool Multithreaded() const { return _multithreaded; }
    void SetMultithreaded(bool on) { _multithreaded = on; }

    DentShape Shape() const { return {_radius, _depth, _maxDepth}; }
    void SetShape(const DentShape& shape);
    float RecoveryRate() const { return _recoveryRate; }
    void SetRecoveryRate(float perSecond) { _recoveryRate = perSecond; }
    /// The grid made at start; change before the surface starts.
    void SetGrid(glm::vec2 size, int cellsX, int cellsZ);

    /// Dents under the nearest of `ray`'s hits that lies on this surface's object.
    void ModifyMesh(RaycastReporter& ray);
    /// Dents at a world point (the mesh is made now if the surface has not started).
    void DentAt(const glm::vec3& worldPoint);

    /// The deepest applied displacement, in local units.
    float Deepest() const { return _deepest; }
    /// Applied positions and normals, local space: those of the surface's DynamicMesh (empty
    /// before start, or once that mesh was removed).
    const std::vector<glm::vec3>& Positions() const;
    const std::vector<glm::vec3>& Normals() const;
    const std::vector<std::uint32_t>& Indices() const;
    int Dents() const { return _dents; }

    /// Applies the finished work of this surface's jobs to its mesh and collider (the deform
    /// system calls it at the end of the frame).
    void Commit();

    static void Reflect(TypeBuilder<InteractiveSurface>& type);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void EnsureMesh();
    void Run(std::shared_ptr<DeformJob> job);

    // Data.
    bool _multithreaded = false;
    float _radius = 0.6f;        ///< local units
    float _depth = 0.01f;        ///< at the centre of one dent
    float _maxDepth = 0.25f;     ///< the bound no vertex passes
    float _recoveryRate = 0.0f;  ///< local units per second; 0 keeps the dents
    glm::vec2 _size{10.0f, 10.0f};
    int _cellsX = 99;
    int _cellsZ = 99;
    float _height = 0.0f;  ///< local y of the undented surface

    // Run-time state.
    std::shared_ptr<SurfaceState> _state;  ///< shared with the jobs
    std::shared_ptr<DeformJob> _lastPosted;
    Ref<DynamicMesh> _mesh;  ///< holds the applied positions and normals
    float _deepest = 0.0f;
    int _dents = 0;
    bool _pending = false;  ///< work posted since the last commit
};

}  // namespace engine
