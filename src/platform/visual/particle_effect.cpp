#include "platform/visual/particle_effect.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
constexpr float kTwoPi = 6.2831853f;
// Sparkles float: little gravity, a gentle drag.
constexpr float kSparkleGravity = 1.5f;
constexpr float kSparkleDrag = 2.5f;
// Confetti is thrown hard, then paper drag takes over and it flutters down slowly.
constexpr float kConfettiGravity = 9.f;
constexpr float kConfettiDrag = 3.2f;
constexpr float kConfettiFlutter = 1.6f;     // sideways sway, world units per second
constexpr float kConfettiFlutterRate = 6.f;  // radians per second
// Particles never fall through the floor: they settle on it and fade.
constexpr float kFloorHeight = 0.02f;
// Each particle lives between these shares of `lifetime`.
constexpr float kLifeMin = 0.7f;
constexpr float kLifeMax = 1.3f;
// A runaway `rate` must not fill memory.
constexpr std::size_t kMaxParticles = 4000;

const glm::vec4 kConfettiColours[] = {
    {1.00f, 0.36f, 0.42f, 1.f}, {1.00f, 0.78f, 0.20f, 1.f}, {0.30f, 0.80f, 0.45f, 1.f},
    {0.25f, 0.65f, 1.00f, 1.f}, {0.75f, 0.45f, 1.00f, 1.f}, {1.00f, 0.55f, 0.15f, 1.f},
};
}  // namespace

void ParticleEffect::Awake() {
  // Each effect gets its own repeatable stream, so that particles never draw on
  // (and so never change) the world's random sequence.
  random_ = static_cast<std::uint32_t>(std::hash<std::string>{}(entity().Path())) | 1u;
}

void ParticleEffect::Start() {
  started_ = true;
  if (playOnStart) Play();
}

void ParticleEffect::OnEnable() {
  List(world(), this);
  // Shown again after it started (hiding cleared it): it plays as on its first showing.
  if (started_ && playOnStart) Play();
}

void ParticleEffect::OnDisable() {
  Unlist();
  emitting_ = false;
  particles.clear();
}

float ParticleEffect::Random01() {
  // xorshift32: small, fast and good enough for where a confetto goes.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::Play() {
  emitting_ = true;
  emittedFor_ = 0.f;
  emitDebt_ = 0.f;
  Emit(burst);
  if (rate <= 0.f && !loop) emitting_ = false;  // a pure burst: nothing more to emit
}

void ParticleEffect::Emit(int count) {
  if (count <= 0) return;
  const glm::vec3 origin = entity().transform().position();
  const bool confetti = kind == "Confetti";
  for (int i = 0; i < count && particles.size() < kMaxParticles; ++i) {
    Particle p;
    const float a = Random01() * kTwoPi;
    const float r = radius * std::sqrt(Random01());
    p.position = origin + glm::vec3(std::cos(a) * r, 0.f, std::sin(a) * r);
    // Up and outwards in a cone; confetti goes higher and wider.
    const float spread = confetti ? 0.55f : 0.8f;
    const float up = 0.6f + 0.4f * Random01();
    const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(a) * spread, up, std::sin(a) * spread));
    p.velocity = dir * speed * (0.6f + 0.6f * Random01());
    p.life = lifetime * (kLifeMin + (kLifeMax - kLifeMin) * Random01());
    p.size = size * (0.7f + 0.6f * Random01());
    p.angle = Random01() * kTwoPi;
    p.spin = (Random01() - 0.5f) * (confetti ? 14.f : 4.f);
    p.phase = Random01() * kTwoPi;
    p.color = confetti ? kConfettiColours[static_cast<int>(Random01() * 6.f) % 6] : color;
    particles.push_back(p);
  }
}

void ParticleEffect::Update() {
  const Time& t = world().time();
  Step(static_cast<float>(unscaledTime ? t.unscaledDeltaTime : t.deltaTime));
}

void ParticleEffect::Step(float dt) {
  if (dt <= 0.f) return;
  if (emitting_) {
    emittedFor_ += dt;
    if (rate > 0.f) {
      emitDebt_ += rate * dt;
      const int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
    }
    if (emittedFor_ >= duration) {
      if (loop) {
        emittedFor_ = 0.f;
        if (rate <= 0.f) Emit(burst);
      } else {
        emitting_ = false;
      }
    }
  }
  const bool confetti = kind == "Confetti";
  const float gravity = confetti ? kConfettiGravity : kSparkleGravity;
  const float drag = std::exp(-(confetti ? kConfettiDrag : kSparkleDrag) * dt);
  for (Particle& p : particles) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.velocity *= drag;
    p.position += p.velocity * dt;
    if (confetti) {
      const float sway = std::sin(p.age * kConfettiFlutterRate + p.phase) * kConfettiFlutter;
      p.position.x += sway * dt;
    }
    if (p.position.y < kFloorHeight) {
      p.position.y = kFloorHeight;
      p.velocity = glm::vec3(0.f);
      p.spin = 0.f;
    }
    p.angle += p.spin * dt;
  }
  particles.erase(
      std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.life; }),
      particles.end());
}

}  // namespace freshstand
