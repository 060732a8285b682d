#pragma once
// The world's clocks. Scaled time drives the game; unscaled time drives what
// must run while the game is slowed or paused (HUD animations, real-time waits).

#include <cstdint>

namespace freshstand {

struct Time {
  // The physics step: 50 Hz, as every station's timing assumes.
  static constexpr double kFixedDeltaTime = 0.02;
  // A frame never advances the game by more than this, so a stall (a debugger,
  // a slow disk) cannot make the physics step run hundreds of times at once.
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

  double time = 0;               // scaled seconds since the world started
  double unscaledTime = 0;       // real seconds since the world started
  double deltaTime = 0;          // scaled seconds of this frame (the fixed step inside FixedUpdate)
  double unscaledDeltaTime = 0;  // real seconds of this frame
  double fixedTime = 0;          // scaled seconds at the current physics step
  double timeScale = 1;
  double fixedDeltaTime = kFixedDeltaTime;
  std::int64_t frameCount = 0;
  std::int64_t fixedStepCount = 0;
  // How far the frame is from the last physics step towards the next one, 0..1
  // (the time left over after the frame's steps, over the fixed step). The
  // renderer blends interpolated entities between their last two steps by it.
  double fixedStepAlpha = 0;
  bool inFixedStep = false;
  bool inFrame = false;  // between the start and the end of World::Frame
};

}  // namespace freshstand
