#pragma once
// Turns SDL events into HUD pointer presses, joystick keys and the gamepad
// stick. Only translation happens here; the rules (what takes a press, taps,
// the floating stick) are the Hud's and the Joystick's, which tests drive
// without SDL.
//
// Use, from the window's event pump, before World::Frame:
//
//   JoystickInput input(window);              // once, after the window exists
//   while (SDL_PollEvent(&e)) {
//     if (input.HandleEvent(e, Hud::Of(world))) continue;  // used by the HUD
//     ...                                                  // the window's own handling
//   }
//
// Positions are converted to drawable (framebuffer) pixels, the units the
// HUD is laid out and drawn in. Keys: W A S D and the arrows. Gamepads: the
// left stick of any game controller; connecting and removing one is handled.
//
// While the keys or the gamepad steer (Joystick::steeredWithoutPointer) the
// primary pointer reads as held, as it does with a finger on the stick, so the
// carried tower sways the same whatever steers it. Letting go of them puts it
// back to whether a mouse button or finger is still down.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace freshstand {
class Hud;
}

namespace freshstand::render {

class JoystickInput {
 public:
  // The window gives the conversion to drawable pixels; without one,
  // positions are taken as they come.
  explicit JoystickInput(SDL_Window* window);
  // A mouse position in window points as a HUD position in drawable pixels:
  // a high-DPI window has more pixels than points. Unchanged while either size is unknown.
  static glm::vec2 PointsToPixels(glm::vec2 points, glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
  ~JoystickInput();
  JoystickInput(const JoystickInput&) = delete;
  JoystickInput& operator=(const JoystickInput&) = delete;

  // Returns whether the event was a pointer, joystick key or gamepad event
  // (used here, whether or not the HUD took the press).
  bool HandleEvent(const SDL_Event& event, Hud& hud);

 private:
  enum Key { kW, kA, kS, kD, kUp, kLeft, kDown, kRight, kKeyCount };
  glm::vec2 WindowToPixels(float x, float y) const;
  glm::vec2 FingerToPixels(float x, float y) const;
  void SendKeys(Hud& hud) const;
  bool HandleKey(const SDL_KeyboardEvent& key, Hud& hud);
  bool HandleController(const SDL_Event& event, Hud& hud);
  bool Dispatch(const SDL_Event& event, Hud& hud);
  void TrackPointer(std::int64_t id, bool down);
  void HoldPointerWhileSteering(Hud& hud);

  SDL_Window* window_;
  std::array<bool, kKeyCount> keys_{};
  std::vector<SDL_GameController*> controllers_;
  SDL_JoystickID stickOwner_ = -1;  // the controller whose stick moved last
  glm::vec2 stick_{0.f};
  bool controllersStarted_ = false;
  std::vector<std::int64_t> pointersDown_;  // the HUD's pointer ids of buttons and fingers held
  bool heldBySteering_ = false;             // the pointer reads held because keys or the gamepad steer
};

}  // namespace freshstand::render
