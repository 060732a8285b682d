#pragma once
// Input as the game sees it: whether the primary pointer (first touch, left
// mouse button) is held, the joystick's direction, and taps on the screen.
// The window, the gamepad and the scripted source of headless runs all write
// here; the game only reads.

#include <glm/glm.hpp>
#include <vector>

namespace freshstand {

class Input {
 public:
  bool primaryPointerHeld() const { return pointerHeld_; }
  // Direction of length at most 1; x to the right of the screen, y up the screen.
  glm::vec2 joystick() const { return joystick_; }
  float horizontal() const { return joystick_.x; }
  float vertical() const { return joystick_.y; }
  // Taps released this frame, in screen pixels from the top-left corner.
  const std::vector<glm::vec2>& taps() const { return taps_; }

  void SetPointerHeld(bool held) { pointerHeld_ = held; }
  void SetJoystick(glm::vec2 direction);
  // Puts the stick back to the centre (the game asks for this when a panel opens).
  void ResetJoystick() {
    joystick_ = {0, 0};
    ++resetCount_;
  }
  int resetCount() const { return resetCount_; }
  void AddTap(glm::vec2 screen) { taps_.push_back(screen); }
  // Called by the world at the end of every frame.
  void EndFrame() { taps_.clear(); }

 private:
  bool pointerHeld_ = false;
  glm::vec2 joystick_{0, 0};
  std::vector<glm::vec2> taps_;
  int resetCount_ = 0;
};

inline void Input::SetJoystick(glm::vec2 direction) {
  const float length = glm::length(direction);
  joystick_ = length > 1.f ? direction / length : direction;
}

}  // namespace freshstand
