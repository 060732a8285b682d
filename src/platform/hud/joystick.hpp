#pragma once
// The joystick's logic, free of any window system so it can be driven by
// scripted drags in tests. Three sources feed it:
//
//   pointer  a floating stick: the base appears where the press lands, the
//            direction is (drag offset / radius) clamped to length 1, with y
//            up the screen; releasing hides it and reads zero;
//   keys     WASD or the arrows: each held direction counts 1, diagonals are
//            normalised, opposite keys cancel;
//   gamepad  the left stick, with a radial dead zone rescaled to 0..1.
//
// The strongest source wins (ties in that order). Reset() (the game zeroing
// the joystick when a panel opens or a camera show starts) hides the stick and
// holds every source at zero until it lets go: the finger lifts, the keys are
// released, the gamepad stick returns to its dead zone. Disabling does the
// same and reads zero while disabled.
//
// Keys and the gamepad stand in for a finger on the stick: while either of
// them deflects it (steeredWithoutPointer), the window's input counts the
// primary pointer as held, so the game cannot tell them from a drag.

#include <glm/glm.hpp>

namespace freshstand {

enum class JoystickSource { None, Pointer, Gamepad, Keys };

struct JoystickKeys {
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
  bool any() const { return left || right || up || down; }
};

class Joystick {
 public:
  // Stick deflection below this fraction reads as zero: worn sticks rest off centre.
  static constexpr float kGamepadDeadZone = 0.2f;

  // --- The floating stick (screen pixels, y down) ---------------------------
  void Press(glm::vec2 screen, float radiusPixels);
  void Drag(glm::vec2 screen);
  void Release();

  void SetKeys(JoystickKeys keys);
  // Raw axes in -1..1, x right and y up.
  void SetGamepad(glm::vec2 stick);

  void Reset();
  void SetEnabled(bool enabled);
  bool enabled() const { return enabled_; }

  // Length at most 1; x right, y up the screen.
  glm::vec2 direction() const;
  JoystickSource source() const;
  // The keys or the gamepad deflect the stick (enabled, not held at zero).
  bool steeredWithoutPointer() const;

  // What the HUD draws.
  bool stickVisible() const { return stickActive_ && enabled_; }
  glm::vec2 base() const { return base_; }
  glm::vec2 knob() const;  // the knob's centre, at most one radius from the base
  float radius() const { return radius_; }

 private:
  glm::vec2 PointerDirection() const;
  glm::vec2 KeysDirection() const;
  glm::vec2 GamepadDirection() const;

  bool enabled_ = true;
  bool stickActive_ = false;
  glm::vec2 base_{0.f};
  glm::vec2 drag_{0.f};
  float radius_ = 1.f;
  JoystickKeys keys_;
  bool keysHeldOff_ = false;
  glm::vec2 gamepad_{0.f};
  bool gamepadHeldOff_ = false;
};

}  // namespace freshstand
