#pragma once
// The world's one source of randomness, seeded so that a headless run with a
// seed and an input script replays the same way.

#include <cstdint>
#include <random>

namespace freshstand {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // Uniform in [min, max] (both ends included).
  float Range(float min, float max) {
    if (!(min < max)) return min;
    return std::uniform_real_distribution<float>(min, max)(engine_);
  }
  // Uniform integer in [min, max): the upper end excluded, as list indices want.
  int Range(int min, int maxExclusive) {
    if (maxExclusive <= min + 1) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
  }
  float Value() { return std::uniform_real_distribution<float>(0.f, 1.f)(engine_); }
  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace freshstand
