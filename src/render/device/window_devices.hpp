#pragma once
// The window's side of the device services: the gamepad rumbles for haptic
// pulses, and the window's full-screen mode answers full-screen requests.

#include <SDL.h>

#include <string>

#include "platform/services/full_screen.hpp"
#include "platform/services/haptics.hpp"

namespace freshstand::render {

class GameWindow;

// Rumbles every connected game controller for a pulse's length and strength.
class GamepadRumble final : public HapticsOutput {
 public:
  void Play(const HapticPulse& pulse) override;
  void Stop() override;
  int pulsesPlayed() const { return played_; }

 private:
  int played_ = 0;
};

class WindowFullScreen final : public FullScreenWindow {
 public:
  explicit WindowFullScreen(GameWindow& window) : window_(window) {}
  bool SetFullScreen(bool fullScreen, std::string& error) override;

 private:
  GameWindow& window_;
};

}  // namespace freshstand::render
