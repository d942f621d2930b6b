/*
 * Emits, ages, moves and draws a system's particles. OnEnable signs the system up with the
 * ParticleSimulation, which calls Simulate until the system is at rest; Play and Emit wake it
 * again. Simulate drops the last frame's hits, acts on a pending play, moves the live particles,
 * lets EmitDuring add new ones and reports hits last. Births from the rate, from bursts and from
 * Emit all go through Spawn, and Play and Emit run CheckSettings and Prepare first, because Spawn
 * draws from the random source that Prepare seeds. CollectBillboards turns the pool into sprites
 * without ageing it.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const Vector3 StandardGravity{0.0f, -9.81f, 0.0f};

} // namespace

// The simulation holds a plain pointer to this system, so it must let go before the memory does.
// Remove does nothing if OnDisable already took the system out.
ParticleSystem::~ParticleSystem() {
    if (simulation_)
        simulation_->Remove(*this);
}

// Calls f on the systems of the owner first, then depth-first on those of its children, inactive
// objects included, so f itself must skip what should stay idle. The lambda receives itself as
// `self` because a lambda has no name to recurse by.
template <class F> void ParticleSystem::ForEachBelow(F&& f) {
    // Hand-walked rather than collected, so a gun firing many times a second allocates nothing.
    auto visit = [&](auto& self, GameObject& object) -> void {
        for (const auto& c : object.Components())
            if (auto* system = dynamic_cast<ParticleSystem*>(c.get()))
                f(*system);
        for (const auto& child : object.Children())
            self(self, *child);
    };
    visit(visit, Owner());
}

void ParticleSystem::OnEnable() {
    // A world's systems live as long as it does, so what was found once stays; what was not
    // may have been added since. A pooled effect enabled at every use asks once.
    if (!physics_)
        physics_ = PhysicsSystem::Of(GetWorld());
    if (!simulation_)
        simulation_ = ParticleSimulation::Of(GetWorld());
    if (!simulation_) {
        if (!warnedNoSimulation_)
            GetWorld().Log().Error("ParticleSystem on '" + Owner().Name() +
                                   "' stands still: the world has no particle simulation");
        warnedNoSimulation_ = true;
        return;
    }
    simulation_->Add(*this);
    // Played at the first move, so settings made in code right after the component was
    // added count.
    autoPlayPending_ = true;
    // Forgets where the system stood before it was disabled; otherwise the first births would be
    // strung out between the old place and the new one.
    haveLastOrigin_ = false;
    // Add returns early for a system already signed up, which may be asleep, so it is woken here
    // in any case.
    WakeUp();
}

void ParticleSystem::OnDisable() {
    if (simulation_)
        simulation_->Remove(*this);
    particles_.clear();
    events_.clear();
    // A collision handler may disable this system from within Report, whose loop rereads the size
    // of this list at each turn and so ends.
    hitObjects_.clear();
    emitting_ = false;
    autoPlayPending_ = false;
}

void ParticleSystem::Start() {
    CheckSettings();
    if (collision.enabled && !physics_ && !warnedNoPhysics_) {
        GetWorld().Log().Warning("ParticleSystem on '" + Owner().Name() +
                                 "': its particles collide with nothing, the world has no physics system");
        warnedNoPhysics_ = true;
    }
}

// Runs at every Play and Emit, so problems are logged only when their joined text differs from the
// last one. A sound check stores an empty text, so a fault that is mended and then returns is
// logged again.
bool ParticleSystem::CheckSettings() {
    const std::vector<std::string> problems = Problems();
    const bool sound = problems.empty();
    std::string text;
    for (const auto& p : problems)
        text += p + "\n";
    if (!sound && text != reported_) {
        const std::string where = "ParticleSystem on '" + Owner().Name() + "'" +
                                  (Owner().FileId().empty() ? "" : " (id \"" + Owner().FileId() + "\")");
        for (const auto& p : problems)
            GetWorld().Log().Warning(where + ", field " + p + "; the system emits nothing");
    }
    reported_ = std::move(text);
    return sound;
}

void ParticleSystem::Prepare() {
    if (!seeded_) {
        // The cast through 32 bits keeps a negative seed from being sign-extended: -1 becomes
        // 4294967295. Seeding happens once per system, so a later change of randomSeed has no
        // effect, and replaying continues the sequence.
        const auto seed = randomSeed != 0
                              ? static_cast<std::uint64_t>(static_cast<std::uint32_t>(randomSeed))
                              : static_cast<std::uint64_t>(GetWorld().GetRandom().Range(1, 1 << 30));
        random_.Seed(seed);
        seeded_ = true;
    }
    // Clamped before use as a size, since a negative maxParticles would turn into a huge unsigned
    // number.
    const auto capacity = static_cast<std::size_t>(std::clamp(maxParticles, 0, MaxParticlesLimit));
    if (particles_.capacity() < capacity)
        particles_.reserve(capacity);
    // A particle meets at most one surface a frame: the frame's reports fit in as many.
    if (collision.enabled && events_.capacity() < capacity) {
        events_.reserve(capacity);
        hitObjects_.reserve(capacity);
    }
}

void ParticleSystem::Play() {
    ForEachBelow([](ParticleSystem& s) {
        // A system on an inactive object stays idle; enabling it plays it if it plays on awake.
        if (!s.IsActiveAndEnabled())
            return;
        s.autoPlayPending_ = false;
        // Leaving the lambda skips only this system; the walk goes on to those below. A refused
        // play is not retried, as the pending flag is already cleared.
        if (s.emitting_ || !s.CheckSettings())
            return;
        s.Prepare();
        s.emitting_ = true;
        s.WakeUp();
        ++s.plays_;
        s.freshCycle_ = true;
        s.cycleTime_ = 0.0f;
        s.emitCarry_ = 0.0f;
        // With an empty pool the stored origin may be stale, so births start from the present
        // place. With live particles it is kept, and a moving stream goes on without a gap.
        if (s.particles_.empty())
            s.haveLastOrigin_ = false;
    });
}

void ParticleSystem::Stop() {
    ForEachBelow([](ParticleSystem& s) {
        // A Stop between enabling and the first move also cancels the automatic play.
        s.autoPlayPending_ = false;
        s.emitting_ = false;
    });
}

void ParticleSystem::Clear() {
    ForEachBelow([](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0 || !IsActiveAndEnabled() || !CheckSettings())
        return;
    Prepare();
    Pose pose = CurrentPose();
    pose.previousOrigin = pose.origin;
    // Bounded by Room once, so a huge count costs no more than the pool holds. Zero remaining time
    // means age 0 and no move yet: these particles first move in the next Simulate.
    for (int i = std::min(count, Room()); i > 0; --i)
        Spawn(pose, 0.0f, 0.0f);
    if (!particles_.empty())
        WakeUp();
}

// The remembered origin counts as unfinished work: after the last particle dies, one more Simulate
// with time running drops it, and only then can the system sleep.
bool ParticleSystem::AtRest() const {
    return !autoPlayPending_ && !emitting_ && particles_.empty() && events_.empty() && hitObjects_.empty() &&
           !haveLastOrigin_;
}

void ParticleSystem::WakeUp() {
    if (simulation_)
        simulation_->Wake(*this);
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (simulationSpace == ParticleSimulationSpace::World)
        return particle.position;
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * particle.position;
}

int ParticleSystem::GetCollisionEvents(const GameObject& other,
                                       std::vector<ParticleCollisionEvent>& out) const {
    out.clear();
    for (const auto& e : events_)
        if (e.gameObject.Get() == &other)
            out.push_back(e);
    return static_cast<int>(out.size());
}

ParticleSystem::Pose ParticleSystem::CurrentPose() const {
    Pose pose;
    const Transform& t = GetTransform();
    pose.origin = t.Position();
    pose.rotation = t.Rotation();
    pose.previousOrigin = haveLastOrigin_ ? lastOrigin_ : pose.origin;
    pose.local = simulationSpace == ParticleSimulationSpace::Local;
    const Vector3 g = (physics_ ? physics_->Gravity() : StandardGravity) * gravityModifier;
    // Local particles keep their velocity in the object's axes, so gravity is turned into those
    // axes to keep pulling along the world's direction however the object is turned.
    pose.gravity = pose.local ? Quaternion::Inverse(pose.rotation) * g : g;
    return pose;
}

void ParticleSystem::Simulate(float dt) {
    events_.clear();
    hitObjects_.clear();
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnAwake)
            Play();
    }
    // Stands after the clearing and the automatic play, so a frozen frame shows no old hits and a
    // system enabled while frozen already counts as emitting. The negated test also stops a NaN.
    if (!(dt > 0.0f))
        return; // frozen game time: nothing ages, nothing is born
    if (particles_.empty() && !emitting_) {
        haveLastOrigin_ = false;
        return;
    }
    // Taken after Play, which may have dropped the last origin.
    const Pose pose = CurrentPose();
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime || !Move(p, dt, pose)) {
            // The last particle fills the gap and `i` stays put, so that one gets its own move
            // this frame. This is why the pool keeps no order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        ++i;
    }
    // Follows the loop above because Spawn already moves a newborn by its share of the frame;
    // emitting earlier would move it twice.
    if (emitting_)
        EmitDuring(dt, pose);
    lastOrigin_ = pose.origin;
    haveLastOrigin_ = true;
    // Comes last, since handlers may clear, stop or disable this system, and nothing after this
    // point touches the pool.
    if (!hitObjects_.empty() && collision.sendCollisionMessages)
        Report();
}

void ParticleSystem::EmitDuring(float dt, const Pose& pose) {
    // A duration changed in code after Play is taken as sound as it can be.
    const float cycle = std::isfinite(duration) && duration > ShortestDuration ? duration : ShortestDuration;
    // A frame may span several cycles. With duration 1, cycleTime_ 0.9 and dt 0.25, the windows
    // are 0.9 to 1.0 and then 0 to 0.15. The floor on `cycle` makes each full turn use up time, so
    // the loop ends.
    float left = dt; // of this frame, still to account for
    while (emitting_ && left > 0.0f) {
        // If duration was shortened below cycleTime_, the window is empty and the cycle ends at
        // once.
        const float start = std::min(cycleTime_, cycle);
        const float toEnd = cycle - start;
        const bool ends = left >= toEnd;
        const float end = ends ? cycle : start + left;
        EmitWindow(start, end, freshCycle_, left, dt, pose);
        freshCycle_ = false;
        left = ends ? left - toEnd : 0.0f;
        cycleTime_ = end;
        if (ends) {
            if (looping) {
                cycleTime_ = 0.0f;
                freshCycle_ = true;
            } else {
                emitting_ = false;
            }
        }
    }
}

// Births between `start` and `end` seconds of the cycle; the window begins `frameLeft`
// seconds before the end of the frame.
void ParticleSystem::EmitWindow(float start, float end, bool fromCycleStart, float frameLeft, float dt,
                                const Pose& pose) {
    auto remainingAt = [&](float cycleTime) {
        return std::clamp(frameLeft - (cycleTime - start), 0.0f, dt);
    };
    for (const ParticleBurst& b : bursts) {
        const bool repeats = b.cycles != 1 && b.interval > 0.0f;
        const long last = !repeats ? 0 : (b.cycles == 0 ? (1L << 30) : static_cast<long>(b.cycles) - 1);
        long j = 0;
        // Jumps to the first repeat not before the window instead of walking all earlier ones:
        // time 0.5, interval 0.25 and start 1.1 give 2.4, rounded up to 3, which is due at 1.25.
        if (repeats && start > b.time)
            j = static_cast<long>(std::ceil((start - b.time) / b.interval));
        for (; j <= last; ++j) {
            const float at = b.time + static_cast<float>(j) * (repeats ? b.interval : 0.0f);
            if (at > end || at >= duration)
                break;
            // Windows exclude their start and include their end, so a burst on the border of two
            // frames fires once. Only a fresh cycle includes its start, or a burst at time 0 would
            // never fire.
            const bool inside = fromCycleStart && start == 0.0f ? at >= start : at > start;
            if (!inside)
                continue;
            for (int k = std::min(b.count, Room()); k > 0; --k)
                Spawn(pose, remainingAt(at), dt);
        }
    }
    if (rateOverTime > 0.0f) {
        // With rate 10, a carry of 0.7 and a window of 0.25 s, 3.2 are owed: three births at 0.03,
        // 0.13 and 0.23 s into the window, and 0.2 carried on.
        const float owed = emitCarry_ + rateOverTime * (end - start);
        const float whole = std::floor(owed);
        // Births past the pool's room are dropped, not owed (and a huge rate cannot overflow).
        const int births = whole < static_cast<float>(Room()) ? static_cast<int>(whole) : Room();
        for (int k = 0; k < births; ++k) {
            // Each particle at the moment the rate owes it, so streams stay even at any frame rate.
            const float at = start + (static_cast<float>(k + 1) - emitCarry_) / rateOverTime;
            Spawn(pose, remainingAt(std::min(at, end)), dt);
        }
        emitCarry_ = owed - whole;
    }
}

int ParticleSystem::Room() const {
    // Lowering maxParticles below the live count gives 0, not a negative number; the surplus
    // particles live out their time.
    return std::max(0, std::min(maxParticles, MaxParticlesLimit) - static_cast<int>(particles_.size()));
}

void ParticleSystem::Spawn(const Pose& pose, float remaining, float dt) {
    if (particles_.size() >= static_cast<std::size_t>(std::max(0, maxParticles)))
        return;
    // The draws run in a fixed order: shape, speed, lifetime, size, rotation. Reordering them
    // changes the look of every effect with a set randomSeed.
    const ParticleBirth birth = shape.Sample(random_);
    Particle p;
    const Vector3 velocity = birth.direction * startSpeed.Pick(random_);
    if (pose.local) {
        p.position = birth.position;
        p.velocity = velocity;
    } else {
        // Born where the system was at that moment of the frame, so a moving gun's stream is even.
        const float along = dt > 0.0f ? 1.0f - remaining / dt : 1.0f;
        // With 0.15 s of a 0.25 s frame remaining, `along` is 0.4, so the birth lies 40% of the
        // way from the last origin to this one. Rotation is not blended.
        const Vector3 origin = Vector3::Lerp(pose.previousOrigin, pose.origin, along);
        p.position = origin + pose.rotation * birth.position;
        p.velocity = pose.rotation * velocity;
    }
    p.lifetime = startLifetime.Pick(random_);
    p.size = startSize.Pick(random_);
    p.rotation = startRotation.Pick(random_);
    p.color = startColor;
    p.age = remaining;
    if (p.age >= p.lifetime)
        return;
    // A newborn can hit something within its first frame; if that kills it, it never enters the
    // pool, but its hit is still reported.
    if (remaining > 0.0f && !Move(p, remaining, pose))
        return;
    particles_.push_back(p);
}

bool ParticleSystem::Move(Particle& p, float t, const Pose& pose) {
    // Velocity changes before position, so this step's gravity and drag already count in the path.
    p.velocity += pose.gravity * t;
    // Dividing keeps the factor above zero: drag 10 over 0.5 s leaves a sixth of the speed, where
    // 1 - drag * t would reverse it.
    if (drag > 0.0f)
        p.velocity *= 1.0f / (1.0f + drag * t);
    Vector3 to = p.position + p.velocity * t;
    // Collide may shorten `to` and change the particle's velocity and age. It uses physics_
    // unchecked, so the null test must come first.
    if (collision.enabled && physics_ && !Collide(p, p.position, to, pose))
        return false;
    p.position = to;
    return true;
}

bool ParticleSystem::CollectBillboards(BillboardBatch& out) {
    // Also keeps the average at the end from dividing by zero.
    if (particles_.empty())
        return false;
    billboards_.resize(particles_.size());
    const Pose pose = CurrentPose();
    Vector3 sum;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        Billboard& b = billboards_[i];
        b.position = pose.local ? pose.origin + pose.rotation * p.position : p.position;
        b.size = p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * life);
        b.rotation = p.rotation;
        const Color over = EvaluateColor(colorOverLifetime, life);
        b.color = {p.color.r * over.r, p.color.g * over.g, p.color.b * over.b, p.color.a * over.a};
        if (renderMode == BillboardMode::Stretch) {
            const Vector3 velocity = pose.local ? pose.rotation * p.velocity : p.velocity;
            const float speed = velocity.Magnitude();
            // Size 0.1, lengthScale 2, speed 50 and speedScale 0.02 give a length of 0.2 + 1 =
            // 1.2. A particle almost at rest has no usable direction and gets a zero axis.
            b.axis =
                speed > 1e-5f ? velocity / speed * (b.size * lengthScale + speed * speedScale) : Vector3{};
        } else {
            b.axis = {};
        }
        sum += b.position;
    }
    out.items = billboards_;
    out.mode = renderMode;
    out.blend = blend;
    out.layer = Owner().Layer();
    out.centre = sum / static_cast<float>(particles_.size());
    return true;
}

} // namespace engine
