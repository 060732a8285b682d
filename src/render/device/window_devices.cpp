#include "render/device/window_devices.hpp"

#include <algorithm>
#include <cstdint>

#include "render/game_window.hpp"

namespace freshstand::render {
namespace {

// SDL's rumble strength runs to this.
constexpr float kFullRumble = 65535.f;
// A pulse of no stated length still lasts long enough to be felt.
constexpr int kShortestRumbleMs = 20;

template <class Each>
void ForEachController(Each each) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // Opening again only adds a reference; SDL hands back the open controller.
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
      each(c);
      SDL_GameControllerClose(c);
    }
  }
}

}  // namespace

void GamepadRumble::Play(const HapticPulse& pulse) {
  ++played_;
  if (!pulse.includeControllers) return;
  const auto strength = static_cast<std::uint16_t>(std::clamp(pulse.strength, 0.f, 1.f) * kFullRumble);
  const auto ms = static_cast<std::uint32_t>(std::max(pulse.milliseconds, kShortestRumbleMs));
  ForEachController([&](SDL_GameController* c) { SDL_GameControllerRumble(c, strength, strength, ms); });
}

void GamepadRumble::Stop() {
  ForEachController([](SDL_GameController* c) { SDL_GameControllerRumble(c, 0, 0, 0); });
}

bool WindowFullScreen::SetFullScreen(bool fullScreen, std::string& error) {
  window_.SetFullscreen(fullScreen);
  if (window_.fullscreen() != fullScreen) {
    error = std::string("the window cannot change its full-screen mode: ") + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace freshstand::render
