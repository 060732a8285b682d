#pragma once
// A burst of small particles: "Sparkle" (twinkling stars rising from a point,
// for unlocks and upgrades) or "Confetti" (tumbling paper shreds thrown up and
// fluttering down, for celebrations). The simulation is plain data updated
// every frame, so it runs headless; the renderer only draws `particles`.
//
// Play() throws `burst` particles at once and, while emitting, `rate` more per
// second for `duration` seconds (for ever with `loop`). Stop() ends the
// emission and lets the live particles finish; Clear() removes them.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/visual/active_list.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class ParticleEffect final : public Component, public Listed<ParticleEffect> {
 public:
  std::string_view TypeName() const override { return "ParticleEffect"; }

  struct Particle {
    glm::vec3 position{0.f};  // world space: particles stay where they were thrown
    glm::vec3 velocity{0.f};
    glm::vec4 color{1.f};
    float size = 0.2f;
    float age = 0.f;
    float life = 1.f;
    float angle = 0.f;  // radians, the spin of the sprite
    float spin = 0.f;   // radians per second
    float phase = 0.f;  // offsets the flutter and twinkle of each particle
  };

  std::string kind = "Sparkle";  // "Sparkle" or "Confetti"
  bool playOnStart = false;      // and again whenever it is shown again (an effect shown per purchase)
  bool loop = false;
  int burst = 30;                          // particles thrown by Play()
  float rate = 0.f;                        // particles per second while emitting
  float duration = 1.f;                    // seconds of emission after Play()
  float size = 0.25f;                      // world units
  float speed = 4.f;                       // initial speed in world units per second
  float radius = 0.3f;                     // particles start within this distance of the entity
  float lifetime = 1.2f;                   // seconds a particle lives (each varies a little)
  glm::vec4 color{1.f, 0.86f, 0.3f, 1.f};  // sparkles; confetti takes festive colours
  bool unscaledTime = false;               // keep playing while the game is slowed or paused

  std::vector<Particle> particles;

  void Play();
  void Stop() { emitting_ = false; }
  void Clear() { particles.clear(); }
  bool isPlaying() const { return emitting_ || !particles.empty(); }
  bool isEmitting() const { return emitting_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Advances the simulation by dt seconds (Update calls it with the frame time).
  void Step(float dt);

 private:
  void Emit(int count);
  float Random01();

  bool started_ = false;
  bool emitting_ = false;
  float emittedFor_ = 0.f;
  float emitDebt_ = 0.f;  // fractional particles owed by `rate`
  std::uint32_t random_ = 0x9E3779B9u;
};

}  // namespace freshstand
