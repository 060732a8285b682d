/*
 * Turns a pointer drag, keys and a gamepad stick into one direction no longer than about 1, with y
 * up. The setters only store input; the const methods work out each source's direction on demand,
 * and the strongest one steers. Reset ends the drag and holds off keys and stick until they are
 * let go.
 */
#include "platform/hud/joystick.hpp"

#include <algorithm>

namespace freshstand {

namespace {
glm::vec2 ClampLength(glm::vec2 v) {
  const float length = glm::length(v);
  return length > 1.f ? v / length : v;
}

// A drag shorter than this many pixels is no direction at all, so a finger
// resting on the stick does not creep.
constexpr float kPointerStillPixels = 0.5f;
}  // namespace

// Base and drag start equal, so a press alone gives no direction. The radius is at least 1 because
// PointerDirection divides by it.
void Joystick::Press(glm::vec2 screen, float radiusPixels) {
  if (!enabled_) return;
  stickActive_ = true;
  base_ = drag_ = screen;
  radius_ = std::max(radiusPixels, 1.f);
}

void Joystick::Drag(glm::vec2 screen) {
  if (stickActive_) drag_ = screen;
}

void Joystick::Release() { stickActive_ = false; }

// The hold-off ends only when all keys are up; letting go of one of two is not enough.
void Joystick::SetKeys(JoystickKeys keys) {
  keys_ = keys;
  if (!keys_.any()) keysHeldOff_ = false;
}

void Joystick::SetGamepad(glm::vec2 stick) {
  gamepad_ = stick;
  if (glm::length(stick) < kGamepadDeadZone) gamepadHeldOff_ = false;
}

void Joystick::Reset() {
  stickActive_ = false;
  keysHeldOff_ = keys_.any();
  gamepadHeldOff_ = glm::length(gamepad_) >= kGamepadDeadZone;
}

// Only the change from enabled to disabled resets. Keys and gamepad are still stored while
// disabled, so letting go then also ends their hold-off.
void Joystick::SetEnabled(bool enabled) {
  if (enabled_ && !enabled) Reset();
  enabled_ = enabled;
}

// With a radius of 120, a drag of 60 pixels right gives (0.5, 0) and one of 300 gives (1, 0).
glm::vec2 Joystick::PointerDirection() const {
  if (!stickActive_) return {0.f, 0.f};
  const glm::vec2 offset = drag_ - base_;
  if (glm::length(offset) < kPointerStillPixels) return {0.f, 0.f};
  // Screen y grows downwards; the joystick's y points up the screen.
  return ClampLength(glm::vec2(offset.x, -offset.y) / radius_);
}

// Opposite keys cancel out, and a diagonal is scaled to length 1 so it is no faster.
glm::vec2 Joystick::KeysDirection() const {
  if (keysHeldOff_) return {0.f, 0.f};
  const glm::vec2 v{(keys_.right ? 1.f : 0.f) - (keys_.left ? 1.f : 0.f),
                    (keys_.up ? 1.f : 0.f) - (keys_.down ? 1.f : 0.f)};
  const float length = glm::length(v);
  return length > 0.f ? v / length : v;
}

glm::vec2 Joystick::GamepadDirection() const {
  if (gamepadHeldOff_) return {0.f, 0.f};
  const float length = glm::length(gamepad_);
  if (length < kGamepadDeadZone) return {0.f, 0.f};
  // Rescale so that the edge of the dead zone is zero and the rim is one.
  const float scaled = std::min((length - kGamepadDeadZone) / (1.f - kGamepadDeadZone), 1.f);
  return gamepad_ / length * scaled;
}

// Ties go to the pointer, then the gamepad. A held key counts as about 1, so it beats a half drag.
JoystickSource Joystick::source() const {
  if (!enabled_) return JoystickSource::None;
  const float pointer = glm::length(PointerDirection());
  const float gamepad = glm::length(GamepadDirection());
  const float keys = glm::length(KeysDirection());
  const float strongest = std::max({pointer, gamepad, keys});
  if (strongest <= 0.f) return JoystickSource::None;
  if (pointer == strongest) return JoystickSource::Pointer;
  if (gamepad == strongest) return JoystickSource::Gamepad;
  return JoystickSource::Keys;
}

bool Joystick::steeredWithoutPointer() const {
  return enabled_ && (KeysDirection() != glm::vec2(0.f) || GamepadDirection() != glm::vec2(0.f));
}

glm::vec2 Joystick::direction() const {
  switch (source()) {
    case JoystickSource::Pointer: return PointerDirection();
    case JoystickSource::Gamepad: return GamepadDirection();
    case JoystickSource::Keys: return KeysDirection();
    case JoystickSource::None: break;
  }
  return {0.f, 0.f};
}

// Flips y back to screen axes; the knob stays within radius_ of the base however far the finger
// goes.
glm::vec2 Joystick::knob() const {
  const glm::vec2 d = PointerDirection();
  return base_ + glm::vec2(d.x, -d.y) * radius_;
}

}  // namespace freshstand
