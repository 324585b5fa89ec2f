// Wobble engine — a particle effect and its CPU simulation.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Emits, ages and moves particles on the CPU and decides when an effect is over. Play, Stop and
// Pause only set flags (Stop can also drop the particles); the work happens in Simulate, which
// OnLateUpdate calls with the frame's delta. A step first ages the particles it finds, then walks
// the emission cycle, where bursts and the rate call Emit and Emit calls Spawn, and last checks
// for the end and the stop action. That order matters: new particles are not aged in the step that
// made them, and the stop action may remove the owner.
constexpr glm::vec3 GRAVITY{0.0f, -9.81f, 0.0f};

std::uint64_t HashText(std::string_view text, std::uint64_t hash) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the hash between platforms.
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return hash;
}

/// The FNV-1a hash of the object's path ("Root/Child/Leaf"), from its names in place, so
/// seeding allocates no path text.
std::uint64_t HashPath(const Transform& transform, std::uint64_t hash) {
    // The recursion reaches the root first, so names are hashed from the top down. The separator
    // keeps "AB/C" apart from "A/BC".
    if (const Transform* parent = transform.Parent()) hash = HashText("/", HashPath(*parent, hash));
    return HashText(transform.Owner().Name(), hash);
}

}  // namespace

// Play, Stop, Pause and Clear share this choice of systems, so they agree on whom they reach. The
// template can be defined here because it is private and its callers are in this source file.
template <class Action>
void ParticleSystem::ForEachSystem(bool withChildren, Action&& action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    // Includes inactive children: an effect hierarchy plays as one whether or not its parts
    // are shown at the moment.
    Owner().ForEachComponentInChildren<ParticleSystem>(true, action);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.PlayOne(); });
}

void ParticleSystem::PlayOne() {
    // Resuming leaves the cycle time and the emission credit as they were; only a fresh start
    // below resets them.
    if (_paused) {
        _paused = false;
        return;
    }
    // A non-looping effect that has finished emitting still counts as playing while particles
    // live, so Play does not restart it until they are gone.
    if (_playing) return;
    _playing = true;
    _emitting = true;
    _stopActionPending = false;
    _time = 0.0f;
    _emitCredit = 0.0f;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& s) { s.StopOne(behavior); });
}

void ParticleSystem::StopOne(ParticleStopBehavior behavior) {
    // Stopping a system that is already stopped must not arm the action again. The action itself
    // waits for a later Simulate that finds no particles, so it does not run inside Stop.
    if (_playing || _paused) _stopActionPending = true;
    _playing = false;
    _paused = false;
    _emitting = false;
    _time = 0.0f;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) _particles.clear();
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        if (s.IsAlive()) s._paused = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s._particles.clear(); });
}

// Time and count are parallel lists joined by index, so they have to grow together.
void ParticleSystem::AddBurst(float time, int count) {
    _burstTimes.push_back(time);
    _burstCounts.push_back(count);
}

void ParticleSystem::SetColorOverLifetime(bool enabled, const Color& end) {
    _colorOverLifetime = enabled;
    _endColor = end;
}

// The flag is set once and not reset, so replaying an effect continues its random sequence instead
// of repeating it.
void ParticleSystem::SeedIfNeeded() {
    if (_seeded) return;
    _seeded = true;
    if (_randomSeed != 0) {
        _random.Seed(static_cast<std::uint32_t>(_randomSeed));
        return;
    }
    // The object's path and the frame it first emits in: the same in every run of the same
    // input, and independent of which other engines or objects exist in the process.
    std::uint64_t hash = HashPath(Owner().GetTransform(), 0xcbf29ce484222325ULL);
    // The multiplication spreads a small frame number over the high bits, so effects on the same
    // path that start in different frames get distinct seeds.
    hash ^= static_cast<std::uint64_t>(GetTime().frameCount) * 0x9e3779b97f4a7c15ULL;
    _random.Seed(hash);
}

void ParticleSystem::Emit(int count) {
    SeedIfNeeded();
    // A limit of zero or less leaves no room and nothing spawns. Particles beyond the limit are
    // dropped, not queued.
    const std::size_t room = _maxParticles > 0 ? static_cast<std::size_t>(_maxParticles) : 0;
    if (_particles.capacity() < room) _particles.reserve(room);
    for (int i = 0; i < count && _particles.size() < room; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    switch (_shape) {
        case ParticleShape::Point: {
            const float yaw = _random.Range(0.0f, 6.2831853f);
            const float z = _random.Range(-1.0f, 1.0f);
            // Evenly drawn z and yaw give evenly spread directions; z = 0.6 gives r = 0.8. The max
            // keeps rounding from passing a negative number to the root.
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {r * std::cos(yaw), r * std::sin(yaw), z};
            break;
        }
        case ParticleShape::Sphere: {
            const float yaw = _random.Range(0.0f, 6.2831853f);
            const float z = _random.Range(-1.0f, 1.0f);
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {r * std::cos(yaw), r * std::sin(yaw), z};
            // The cube root spreads births evenly through the volume: a draw of 0.125 lands at
            // half the radius, which encloses an eighth of the sphere.
            position = direction * (_shapeRadius * std::cbrt(_random.Value()));
            break;
        }
        case ParticleShape::Cone: {
            const float angle = _random.Range(0.0f, 6.2831853f);
            // The square root does the same for the disc's area: a draw of 0.25 lands at half the
            // radius. Without it particles would crowd the centre.
            const float radial = std::sqrt(_random.Value());
            const glm::vec2 disc(std::cos(angle) * radial, std::sin(angle) * radial);
            position = glm::vec3(disc * _shapeRadius, 0.0f);
            // Particles leave the disc tilted outwards by up to the cone angle at its rim.
            const float spread = std::tan(glm::radians(std::clamp(_shapeAngle, 0.0f, 89.0f)));
            direction = glm::normalize(glm::vec3(disc * spread, 1.0f));
            break;
        }
    }
    Particle p;
    p.velocity = direction * _startSpeed;
    p.position = position;
    p.size = p.startSize = _startSize;
    // World particles take the emitter's transform once, at birth. Velocity is rotated but not
    // scaled, and size follows the largest axis: a scale of (1, 2, 0.5) doubles it.
    if (_simulationSpace == ParticleSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(position);
        p.velocity = t.Rotation() * p.velocity;
        const glm::vec3 scale = glm::abs(t.LossyScale());
        p.size = p.startSize = _startSize * std::max({scale.x, scale.y, scale.z});
    }
    p.color = _startColor;
    p.lifetime = std::max(_startLifetime, 1e-4f);
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    if (_paused || seconds <= 0.0f) return;

    // Age and move the particles that exist; swap-remove the dead (order is not drawn).
    glm::vec3 gravity = GRAVITY * _gravityModifier;
    // Local particles turn with the emitter, so world gravity is rotated back into its space to
    // keep pulling down in the world.
    if (_simulationSpace == ParticleSpace::Local && _gravityModifier != 0.0f)
        gravity = glm::inverse(GetTransform().Rotation()) * gravity;
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last particle now fills this slot and has not been aged yet, so the index must
            // not advance.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        const float t = p.age / p.lifetime;
        if (_colorOverLifetime) p.color = Lerp(_startColor, _endColor, t);
        // With an end multiplier of 0, a particle halfway through its life has half its start
        // size.
        p.size = p.startSize * (1.0f + (_endSizeMultiplier - 1.0f) * t);
        ++i;
    }

    if (_emitting) {
        // A zero duration would give spans of zero, and a looping effect would never use up the
        // remaining time.
        const float duration = std::max(_duration, 1e-3f);
        float remaining = seconds;
        // Walk the cycle boundaries the step crosses, firing the bursts each part covers.
        while (remaining > 0.0f && _emitting) {
            const float before = _time;
            const float span = std::min(remaining, duration - before);
            const float after = before + span;
            // The two lists are loaded as separate fields and may differ in length; entries
            // without a partner are ignored.
            const std::size_t bursts = std::min(_burstTimes.size(), _burstCounts.size());
            for (std::size_t b = 0; b < bursts; ++b) {
                const bool reachedEnd = after >= duration;
                const float at = _burstTimes[b];
                // A span includes its start but not its end, so a burst on the border of two steps
                // fires once. The cycle's last span includes its end as well: with a duration of
                // 5, a burst at 5 fires before the wrap and one at 0 after it.
                if (at >= before && (at < after || (reachedEnd && at <= duration)))
                    Emit(_burstCounts[b]);
            }
            // Fractions carry over between steps: at 10 per second and steps of 0.016 s each adds
            // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
            _emitCredit += _emissionRate * span;
            const float whole = std::floor(_emitCredit);
            if (whole >= 1.0f) {
                _emitCredit -= whole;
                // No more than fit: a huge rate must not overflow the conversion to int.
                const float room = static_cast<float>(std::max(_maxParticles, 0));
                Emit(whole < room ? static_cast<int>(whole) : std::max(_maxParticles, 0));
            }
            remaining -= span;
            if (after >= duration) {
                if (_looping) {
                    _time = 0.0f;
                } else {
                    _time = duration;
                    _emitting = false;
                    _stopActionPending = true;
                }
            } else {
                _time = after;
            }
        }
    }

    // Natural ends and calls to Stop meet here. The pending flag is cleared before the action
    // runs, so one stop triggers it once.
    if (_playing && !_emitting && _particles.empty()) _playing = false;
    if (!_playing && _stopActionPending && _particles.empty()) {
        _stopActionPending = false;
        RunStopAction();
    }
}

void ParticleSystem::RunStopAction() {
    switch (_stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            Owner().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            GetEngine().Destroy(Owner());
            break;
    }
}

void ParticleSystem::OnEnable() {
    // Room for every particle it may hold is made while the level loads, not at its first
    // burst in the middle of a run.
    if (_maxParticles > 0) _particles.reserve(static_cast<std::size_t>(_maxParticles));
    // A paused effect is left out because PlayOne would take the call as a resume.
    if (_playOnAwake && !_playing && !_paused) PlayOne();
}

void ParticleSystem::OnLateUpdate() {
    Simulate(GetTime().deltaTime);
}

// Settings are registered as fields and run-time values as state; the emission credit, pending
// stop action, seeding and particles are not registered. Play and Stop go through wrappers without
// parameters, since a member pointer does not carry default arguments.
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type) {
    type.Field<&ParticleSystem::_duration>("_duration")
        .Field<&ParticleSystem::_looping>("_looping")
        .Field<&ParticleSystem::_playOnAwake>("_playOnAwake")
        .Field<&ParticleSystem::_startLifetime>("_startLifetime")
        .Field<&ParticleSystem::_startSpeed>("_startSpeed")
        .Field<&ParticleSystem::_startSize>("_startSize")
        .Field<&ParticleSystem::_startColor>("_startColor")
        .Field<&ParticleSystem::_gravityModifier>("_gravityModifier")
        .Field<&ParticleSystem::_simulationSpace>("_simulationSpace")
        .Field<&ParticleSystem::_maxParticles>("_maxParticles")
        .Range(0, 100000)
        .Field<&ParticleSystem::_stopAction>("_stopAction")
        .Field<&ParticleSystem::_randomSeed>("_randomSeed")
        .Field<&ParticleSystem::_emissionRate>("_emissionRate")
        .Field<&ParticleSystem::_burstTimes>("_burstTimes")
        .Field<&ParticleSystem::_burstCounts>("_burstCounts")
        .Range(0, 100000)
        .Field<&ParticleSystem::_shape>("_shape")
        .Field<&ParticleSystem::_shapeAngle>("_shapeAngle")
        .Field<&ParticleSystem::_shapeRadius>("_shapeRadius")
        .Field<&ParticleSystem::_colorOverLifetime>("_colorOverLifetime")
        .Field<&ParticleSystem::_endColor>("_endColor")
        .Field<&ParticleSystem::_endSizeMultiplier>("_endSizeMultiplier")
        .State<&ParticleSystem::_playing>("_playing")
        .State<&ParticleSystem::_paused>("_paused")
        .State<&ParticleSystem::_emitting>("_emitting")
        .State<&ParticleSystem::_time>("_time")
        .Property("particleCount",
                  [](const Component& c) {
                      return std::to_string(static_cast<const ParticleSystem&>(c).ParticleCount());
                  })
        .Operation<&ParticleSystem::PlayDefault>("Play")
        .Operation<&ParticleSystem::StopDefault>("Stop");
}

}  // namespace engine
