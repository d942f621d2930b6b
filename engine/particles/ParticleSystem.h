#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleBurst.h"
#include "engine/particles/ParticleCollision.h"
#include "engine/particles/ParticleCollisionEvent.h"
#include "engine/particles/ParticleColorKey.h"
#include "engine/particles/ParticleRange.h"
#include "engine/particles/ParticleShape.h"
#include "engine/particles/ParticleSimulationSpace.h"
#include "engine/render/Billboard.h"
#include "engine/render/BillboardSource.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class ParticleSimulation;
class PhysicsSystem;

// Emits, moves and draws small sprites: muzzle flashes, tracers, sparks, smoke, fire, water.
// While it plays, a system runs cycles of `duration` seconds of game time, emitting
// `rateOverTime` particles a second and its `bursts`; each particle is born on the `shape`
// in the system's axes (aim it with the transform's LookAt), flies at its start speed under
// gravity and drag, and dies after its lifetime, or when it hits a collider (see
// `collision` and ParticleCollisionHandler). The ParticleSimulation system moves every
// system once a frame, after the timed sequences and before the late callbacks. Live
// particles sit in a pool of `maxParticles` made once, so a steady stream allocates nothing.
// Settings that make no sense (no shape, a negative lifetime or rate, NaN) are named in the
// log at the system's start and the system emits nothing.
class ParticleSystem : public Component, public BillboardSource {
public:
    static constexpr const char* TypeName = "ParticleSystem";
    static void Describe(TypeBuilder<ParticleSystem>& type);

    static constexpr int MaxParticlesLimit = 100000;
    static constexpr float ShortestDuration = 0.01f; // seconds

    // The cycle.
    float duration = 5.0f;   // seconds of one cycle, at least ShortestDuration
    bool looping = true;     // a cycle that ends starts the next; else the system stops emitting
    bool playOnAwake = true; // plays each time it is enabled on an active object

    // Each particle at birth.
    ParticleRange startLifetime{5.0f}; // seconds, 0 or more
    ParticleRange startSpeed{5.0f};    // units/s along the shape's direction
    ParticleRange startSize{1.0f};     // world units across, 0 or more
    ParticleRange startRotation{0.0f}; // degrees about the view direction
    Color startColor;                  // linear RGBA

    // Over its life.
    float gravityModifier = 0.0f;         // times the physics world's gravity
    float drag = 0.0f;                    // 1/s, 0 or more: speed shrinks by 1 / (1 + drag * dt)
    Vector2 sizeOverLifetime{1.0f, 1.0f}; // size factor at birth and at death, linear between, 0 or more
    std::vector<ParticleColorKey> colorOverLifetime; // times its start colour; none: unchanged
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000; // live at once, 0..MaxParticlesLimit; births beyond it are dropped

    // Emission and shape.
    float rateOverTime = 10.0f; // particles per second while emitting, 0 or more
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    ParticleCollision collision;

    // Drawing (windowed runs only).
    BillboardMode renderMode = BillboardMode::Billboard;
    BillboardBlend blend = BillboardBlend::Alpha;
    float lengthScale = 2.0f; // Stretch: a tracer is size x lengthScale + speed x speedScale long
    float speedScale = 0.0f;  // Stretch: seconds

    int randomSeed = 0; // 0: a seed drawn from the engine's random source at the first birth

    // Starts emitting from the beginning of a cycle, unless it already emits; live particles
    // stay. The systems on objects below play too. Systems not active and enabled stay idle.
    void Play();
    // Stops emitting; live particles finish their lives. Below too.
    void Stop();
    // Removes every live particle at once; emitting goes on if it did. Below too.
    void Clear();
    // Emits `count` particles at once on the shape, whether playing or not (this system only).
    void Emit(int count);

    bool IsPlaying() const { return emitting_ || !particles_.empty(); } // emitting, or a particle lives
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    float PlaybackTime() const { return cycleTime_; } // seconds into the current cycle
    // How many times Play started the system emitting (a call while it emits does not count).
    int Plays() const { return plays_; }

    // This frame's hits on `other` (the object reported to the handlers) into `out`
    // (replaced); returns their number. Valid until the system next moves.
    int GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const;
    // Every hit of this frame, in the order they happened.
    const std::vector<ParticleCollisionEvent>& CollisionEvents() const { return events_; }

    // The live particles, in no particular order; positions in the simulation space.
    std::span<const Particle> Particles() const { return particles_; }
    // A particle's position in world space.
    Vector3 WorldPosition(const Particle& particle) const;

    // What is wrong with the settings, one "field: reason" per entry; empty when sound.
    std::vector<std::string> Problems() const;

    // Called by the engine.
    ~ParticleSystem() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // Moves the system by `dt` seconds of game time: ages and moves the live particles,
    // emits, collides, then reports the hits.
    void Simulate(float dt);
    bool CollectBillboards(BillboardBatch& out) override;

private:
    friend class ParticleSimulation;

    // The system's pose this frame and what follows from it.
    struct Pose {
        Vector3 origin;         // world
        Quaternion rotation;    // world
        Vector3 previousOrigin; // world, where it stood at the end of the last frame
        Vector3 gravity;        // simulation space, units/s^2
        bool local = true;
    };

    Pose CurrentPose() const;
    bool CheckSettings();
    void Prepare();
    void EmitDuring(float dt, const Pose& pose);
    void EmitWindow(float start, float end, bool fromCycleStart, float frameLeft, float dt, const Pose& pose);
    int Room() const; // births the pool has space for
    void Spawn(const Pose& pose, float remaining, float dt);
    // Moves one particle by t seconds; false when it died (by a hit).
    bool Move(Particle& p, float t, const Pose& pose);
    bool Collide(Particle& p, Vector3 from, Vector3& to, const Pose& pose);
    void Report();

    template <class F> void ForEachBelow(F&& f);

    std::vector<Particle> particles_;
    std::vector<ParticleCollisionEvent> events_;
    std::vector<GameObject*> hitObjects_; // distinct objects hit this frame, in order
    std::vector<Billboard> billboards_;
    Random random_;
    bool seeded_ = false;
    bool emitting_ = false;
    int plays_ = 0;
    bool freshCycle_ = false; // the cycle has just begun: a burst at its very start is due
    bool autoPlayPending_ = false;
    bool warnedNoPhysics_ = false;
    bool warnedNoSimulation_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f; // fraction of a particle owed by the rate
    Vector3 lastOrigin_;
    bool haveLastOrigin_ = false;
    std::string reported_; // the problems last written to the log
    static constexpr std::uint64_t NotSimulated = ~std::uint64_t{0};
    // Nothing live, not emitting, nothing to report or play: moving it changes nothing.
    bool AtRest() const;
    void WakeUp();

    ParticleSimulation* simulation_ = nullptr;
    std::uint64_t simulationOrder_ = NotSimulated; // when it joined the simulation
    bool awake_ = false;                           // moved each frame
    PhysicsSystem* physics_ = nullptr;
};

} // namespace engine
