// Wobble engine — a particle effect and its CPU simulation.
#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"
#include "engine/core/TypeInfo.h"

namespace engine {

/// Where live particles are kept: relative to the emitter (they move, turn and scale with its
/// transform, so tweening the effect's scale resizes it) or in the world (they stay behind
/// when the emitter moves).
enum class ParticleSpace : int { Local, World };
/// Where particles are born: at the emitter, in a sphere of `_shapeRadius`, or on a cone disc
/// of `_shapeRadius` spreading by `_shapeAngle` around the emitter's +z.
enum class ParticleShape : int { Point, Sphere, Cone };
/// What happens to the object once the effect has stopped and its last particle died.
enum class ParticleStopAction : int { None, Disable, Destroy };
enum class ParticleStopBehavior : int { StopEmitting, StopEmittingAndClear };

/// One live particle, in the system's simulation space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    Color color = Color::White();
    float size = 1.0f;
    float age = 0.0f;       ///< seconds since birth
    float lifetime = 1.0f;  ///< seconds it lives in all
    float startSize = 1.0f;
};

/// The particle state lives here, on the CPU, and is stepped in the component's late update by
/// the scaled frame time, so a headless run and a window see the same particles and a time
/// scale of 0 freezes them; back ends only draw `Particles()`.
///
/// States: stopped → Play → playing (emitting for `_duration`, then again when looping) →
/// Stop → stopped (live particles finish their lives unless cleared). Pause freezes emission and
/// particles; Play resumes from where it paused. A non-looping effect counts as playing until
/// its last particle has died, then runs its stop action. Play, Stop and Pause act on the
/// particle systems of the children too unless told not to.
///
/// Each system has its own random source (seeded by `_randomSeed`, or when that is 0 by its
/// object path and the frame it first emits in) so that effects never shift the game's shared
/// random sequence.
class ParticleSystem final : public Component {
public:
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    /// Removes every live particle at once.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, whatever the state.
    void Emit(int count);

    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _paused; }
    bool IsStopped() const { return !_playing && !_paused && _particles.empty(); }
    bool IsEmitting() const { return _emitting && !_paused; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    /// Seconds into the current cycle of `_duration`.
    float PlaybackTime() const { return _time; }

    std::span<const Particle> Particles() const { return _particles; }
    std::size_t ParticleCount() const { return _particles.size(); }
    ParticleSpace SimulationSpace() const { return _simulationSpace; }

    /// Advances the simulation by `seconds` (the late update does it with the frame's scaled
    /// delta; tests and tools call it directly).
    void Simulate(float seconds);

    // Settings -------------------------------------------------------------------------------
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    float EmissionRate() const { return _emissionRate; }
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond; }
    /// Adds a burst of `count` particles `time` seconds into each cycle.
    void AddBurst(float time, int count);
    float StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(float seconds) { _startLifetime = seconds; }
    float StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(float speed) { _startSpeed = speed; }
    float StartSize() const { return _startSize; }
    void SetStartSize(float size) { _startSize = size; }
    const Color& StartColor() const { return _startColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    /// Fades each particle's colour from its start colour to `end` over its life.
    void SetColorOverLifetime(bool enabled, const Color& end = Color::Clear());
    void SetSimulationSpace(ParticleSpace space) { _simulationSpace = space; }
    void SetShape(ParticleShape shape) { _shape = shape; }
    void SetMaxParticles(int count) { _maxParticles = count; }
    void SetGravityModifier(float modifier) { _gravityModifier = modifier; }
    void SetStopAction(ParticleStopAction action) { _stopAction = action; }
    ParticleStopAction StopAction() const { return _stopAction; }

    static void Reflect(TypeBuilder<ParticleSystem>& type);

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    template <class Action>
    void ForEachSystem(bool withChildren, Action&& action);
    void PlayDefault() { Play(); }  ///< Play by name, for delayed invocation and data bindings
    void StopDefault() { Stop(); }
    void PlayOne();
    void StopOne(ParticleStopBehavior behavior);
    void SeedIfNeeded();
    void Spawn();
    void RunStopAction();

    // Main
    float _duration = 5.0f;
    bool _looping = true;
    bool _playOnAwake = true;
    float _startLifetime = 5.0f;
    float _startSpeed = 5.0f;
    float _startSize = 1.0f;
    Color _startColor = Color::White();
    float _gravityModifier = 0.0f;
    ParticleSpace _simulationSpace = ParticleSpace::Local;
    int _maxParticles = 1000;
    ParticleStopAction _stopAction = ParticleStopAction::None;
    int _randomSeed = 0;
    // Emission
    float _emissionRate = 10.0f;
    std::vector<float> _burstTimes;
    std::vector<int> _burstCounts;
    // Shape
    ParticleShape _shape = ParticleShape::Cone;
    float _shapeAngle = 25.0f;
    float _shapeRadius = 1.0f;
    // Over lifetime
    bool _colorOverLifetime = false;
    Color _endColor = Color::Clear();
    float _endSizeMultiplier = 1.0f;

    // Run-time state
    bool _playing = false;
    bool _paused = false;
    bool _emitting = false;
    bool _stopActionPending = false;
    bool _seeded = false;
    float _time = 0.0f;
    float _emitCredit = 0.0f;
    Random _random;
    std::vector<Particle> _particles;
};

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::ParticleSpace, {0, "Local"}, {1, "World"});
WOBBLE_ENUM_NAMES(engine::ParticleShape, {0, "Point"}, {1, "Sphere"}, {2, "Cone"});
WOBBLE_ENUM_NAMES(engine::ParticleStopAction, {0, "None"}, {1, "Disable"}, {2, "Destroy"});
