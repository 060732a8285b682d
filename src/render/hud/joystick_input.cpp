/*
 * Passes SDL mouse, finger, keyboard, window and controller events on to the HUD. HandleEvent is
 * the way in: Dispatch picks the handling by event type, and once the HUD has been told,
 * HoldPointerWhileSteering brings the pointer-held flag into line. SDL reports single changes
 * while the HUD is given whole states, so the keys, the stick and the pointers down are remembered
 * between events. Losing focus clears the keys and pointers, since their release events may go
 * elsewhere.
 */
#include "render/hud/joystick_input.hpp"

#include <algorithm>
#include <string>

#include "platform/hud/hud.hpp"
#include "platform/log/log.hpp"

namespace freshstand::render {

namespace {
// SDL reports stick axes as signed 16-bit values.
constexpr float kAxisRange = 32767.f;

// Finger ids are the device's own; keep them clear of the mouse's id.
PointerId FingerPointer(SDL_FingerID finger) {
  // A finger whose id happens to equal kMousePointer is moved to the value just below it, so a
  // touch and the mouse button never share an entry in pointersDown_.
  const auto id = static_cast<PointerId>(finger);
  return id == kMousePointer ? kMousePointer - 1 : id;
}
}  // namespace

JoystickInput::JoystickInput(SDL_Window* window) : window_(window) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    // Remembered so that the destructor quits the subsystem only if this object started it. SDL
    // counts these starts, and an unmatched quit would take away someone else's.
    controllersStarted_ = true;
  } else {
    Log::Warning(std::string("SDL game controllers unavailable: ") + SDL_GetError());
  }
}

JoystickInput::~JoystickInput() {
  // The controllers are closed before the subsystem that owns them is shut down.
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Scales each axis by pixels per point: in an 800x600 window with 1600x1200 pixels, (100, 50)
// becomes (200, 100). The size check also keeps the division from meeting a zero.
glm::vec2 JoystickInput::PointsToPixels(glm::vec2 points, glm::ivec2 windowPoints,
                                        glm::ivec2 drawablePixels) {
  if (windowPoints.x <= 0 || windowPoints.y <= 0 || drawablePixels.x <= 0 || drawablePixels.y <= 0)
    return points;
  return points * glm::vec2(drawablePixels) / glm::vec2(windowPoints);
}

glm::vec2 JoystickInput::WindowToPixels(float x, float y) const {
  if (!window_) return {x, y};
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  return PointsToPixels({x, y}, {w, h}, {pw, ph});
}

glm::vec2 JoystickInput::FingerToPixels(float x, float y) const {
  // Touch positions come as fractions of the window.
  int pw = 0, ph = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &pw, &ph);
  return {x * static_cast<float>(pw), y * static_cast<float>(ph)};
}

// Two keys feed each direction, so letting go of W while the up arrow is still down keeps the
// joystick going up. The whole state is sent, not just the key that changed.
void JoystickInput::SendKeys(Hud& hud) const {
  JoystickKeys k;
  k.up = keys_[kW] || keys_[kUp];
  k.left = keys_[kA] || keys_[kLeft];
  k.down = keys_[kS] || keys_[kDown];
  k.right = keys_[kD] || keys_[kRight];
  hud.SetJoystickKeys(k);
}

bool JoystickInput::HandleKey(const SDL_KeyboardEvent& key, Hud& hud) {
  Key which = kKeyCount;
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_W: which = kW; break;
    case SDL_SCANCODE_A: which = kA; break;
    case SDL_SCANCODE_S: which = kS; break;
    case SDL_SCANCODE_D: which = kD; break;
    case SDL_SCANCODE_UP: which = kUp; break;
    case SDL_SCANCODE_LEFT: which = kLeft; break;
    case SDL_SCANCODE_DOWN: which = kDown; break;
    case SDL_SCANCODE_RIGHT: which = kRight; break;
    default: return false;
  }
  // Repeats of a held key change nothing, but they still count as used so that they don't reach
  // the window's own handling.
  if (key.repeat) return true;
  keys_[which] = key.type == SDL_KEYDOWN;
  SendKeys(hud);
  return true;
}

bool JoystickInput::HandleController(const SDL_Event& event, Hud& hud) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index; in the removal and axis events it is an
      // instance id. That is why removal looks the controller up by its joystick's instance id.
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) controllers_.push_back(c);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == event.cdevice.which) {
          SDL_GameControllerClose(*it);
          // Erasing invalidates the iterator, so the loop has to stop here.
          controllers_.erase(it);
          break;
        }
      }
      // A removed controller sends no more axis events, so a stick left tilted would steer on for
      // ever. Removing a controller that doesn't own the stick leaves the steering alone.
      if (event.cdevice.which == stickOwner_) {
        stick_ = {0.f, 0.f};
        stickOwner_ = -1;
        hud.SetGamepadStick(stick_);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
      if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
      // Each event carries one axis, so stick_ gathers x and y over several events. When another
      // controller takes over, both start from zero; otherwise its y would be combined with the
      // last x of the previous one.
      if (event.caxis.which != stickOwner_) {
        stickOwner_ = event.caxis.which;
        stick_ = {0.f, 0.f};
      }
      const float value = static_cast<float>(event.caxis.value) / kAxisRange;
      // The controller's y grows downwards; the joystick's points up.
      if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        stick_.x = value;
      else
        stick_.y = -value;
      // The axis range is lopsided: -32768 / 32767 is slightly beyond -1, so each component is
      // clamped before the HUD sees it.
      hud.SetGamepadStick(glm::clamp(stick_, glm::vec2(-1.f), glm::vec2(1.f)));
      return true;
    }
    default: return false;
  }
}

// Keeps each id at most once: a second press of the same id adds nothing, and a release of an
// unknown id is ignored. Whether the list is empty then tells if anything is still pressed.
void JoystickInput::TrackPointer(std::int64_t id, bool down) {
  const auto it = std::find(pointersDown_.begin(), pointersDown_.end(), id);
  if (down && it == pointersDown_.end()) pointersDown_.push_back(id);
  if (!down && it != pointersDown_.end()) pointersDown_.erase(it);
}

void JoystickInput::HoldPointerWhileSteering(Hud& hud) {
  const bool steering = hud.joystick().steeredWithoutPointer();
  Input& input = hud.world().input();
  if (steering) {
    input.SetPointerHeld(true);
  } else if (heldBySteering_) {
    // Runs once, on the first event after steering ends. With no steering now or before, the held
    // flag is left to whoever else sets it.
    input.SetPointerHeld(!pointersDown_.empty());
  }
  heldBySteering_ = steering;
}

bool JoystickInput::HandleEvent(const SDL_Event& event, Hud& hud) {
  // Dispatch comes first because the steering check reads the joystick state that this event may
  // have just changed.
  const bool used = Dispatch(event, hud);
  HoldPointerWhileSteering(hud);
  return used;
}

bool JoystickInput::Dispatch(const SDL_Event& event, Hud& hud) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches also arrive as mouse events; the finger events handle them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      const glm::vec2 at =
          WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      TrackPointer(kMousePointer, down);
      if (down) {
        hud.PointerDown(kMousePointer, at);
      } else {
        hud.PointerUp(kMousePointer, at);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      // Movement counts only while the left button is down; plain hovering is left to the window.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) return false;
      hud.PointerMove(kMousePointer,
                      WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return true;
    case SDL_FINGERDOWN:
      TrackPointer(FingerPointer(event.tfinger.fingerId), true);
      hud.PointerDown(FingerPointer(event.tfinger.fingerId),
                      FingerToPixels(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      hud.PointerMove(FingerPointer(event.tfinger.fingerId),
                      FingerToPixels(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERUP:
      TrackPointer(FingerPointer(event.tfinger.fingerId), false);
      hud.PointerUp(FingerPointer(event.tfinger.fingerId), FingerToPixels(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return HandleKey(event.key, hud);
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Nothing stays held while another window has the keyboard and mouse.
        keys_.fill(false);
        // Clearing keys_ alone would leave the HUD with the old directions, so the empty state is
        // sent as well. HandleEvent then releases the held flag if the keys were what held it.
        SendKeys(hud);
        pointersDown_.clear();
        hud.CancelPointers();
      } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_) {
        int pw = 0, ph = 0;
        SDL_GL_GetDrawableSize(window_, &pw, &ph);
        hud.SetScreenSize({pw, ph});
      }
      return false;  // the window wants these too
    default: return HandleController(event, hud);
  }
}

}  // namespace freshstand::render
