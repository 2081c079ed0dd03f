// CPU particles: emitted at the object's world position, simulated in world space so a moving
// emitter leaves a trail (unless followEmitter carries them with it). Randomness comes from the
// system's own generator, seeded from its object, so runs replay exactly and particles never
// disturb the game's random sequence.
#include <cmath>

#include "engine/render/render.h"

namespace engine {

namespace {
float nextUnit(uint32_t& s) {  // xorshift32, 0..1
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s >> 8) * (1.0f / 16777216.0f);
}
}  // namespace

void ParticleSystem::inspect(Inspector& in) const {
    in.field("isPlaying", playing_);
    in.field("particleCount", static_cast<int>(particles_.size()));
    in.field("emissionRate", emissionRate);
}

void ParticleSystem::awake() {
    uint32_t s = seed ? seed : gameObject().id() * 2654435761u + 0x9e3779b9u;
    rng_ = s ? s : 1;
    scene().system<ParticleStepper>();
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() {
    particles_.clear();
    emitDebt_ = 0;
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0) dt = 0;
    const Vec3 here = transform().position();
    const Vec3 carried = followEmitter && lastOrigin_ ? here - *lastOrigin_ : Vec3{};
    lastOrigin_ = here;
    // Age and move; dead particles go (order kept so drawing stays stable).
    size_t keep = 0;
    for (auto& p : particles_) {
        p.age += dt;
        if (p.age >= p.life) continue;
        p.position += p.velocity * dt + carried;
        particles_[keep++] = p;
    }
    particles_.resize(keep);
    if (!playing_) return;

    float emitTime = dt;
    elapsed_ += dt;
    if (!looping && elapsed_ >= duration) {
        emitTime = std::max(0.0f, dt - (elapsed_ - duration));
        playing_ = false;
    }
    // The fast quality level halves the particle count.
    float rate = std::max(0.0f, emissionRate) * (QualitySettings::level() == 0 ? 0.5f : 1.0f);
    emitDebt_ += rate * emitTime;
    int cap = std::max(0, maxParticles);
    Vec3 origin = here;
    Quat rot = transform().rotation();
    Vec3 axis = (rot * direction).normalized();
    if (axis == Vec3{}) axis = rot * Vec3{0, 0, -1};
    // Two vectors perpendicular to the axis span the cone.
    Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3::up() : Vec3::right();
    Vec3 side = cross(axis, helper).normalized();
    Vec3 up = cross(side, axis);
    while (emitDebt_ >= 1) {
        emitDebt_ -= 1;
        if (static_cast<int>(particles_.size()) >= cap) continue;  // full: the debt is dropped
        float ang = std::max(0.0f, spread) * std::sqrt(nextUnit(rng_));
        float turn = nextUnit(rng_) * 2 * kPi;
        Vec3 d = axis * std::cos(ang) + (side * std::cos(turn) + up * std::sin(turn)) * std::sin(ang);
        float life = std::max(1e-3f, lifetime * (0.9f + 0.2f * nextUnit(rng_)));
        particles_.push_back({origin, d * startSpeed, 0.0f, life});
    }
}

void ParticleStepper::animate(double dt, double) {
    const auto& all = scene_.listOf<ParticleSystem>();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->isActiveAndEnabled()) all[i]->simulate(static_cast<float>(dt));
}

}  // namespace engine
