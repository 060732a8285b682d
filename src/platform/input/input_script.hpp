#pragma once
// A scripted input source for headless runs: a timeline of joystick moves,
// pointer presses and taps, applied to the world's Input as the run's time passes.
//
// File format (JSON):
//   { "events": [ { "t": 0.5, "joystick": [0, 1] },
//                 { "t": 2.0, "pointer": false },
//                 { "t": 2.5, "tap": [640, 360] },
//                 { "t": 4.0, "focus": false } ] }
// "t" is in seconds of the run's clock from its start, events are sorted by it:
// game time, except that it goes on while a full-screen ad holds the game.
// Taps are in screen points from the top-left corner (the pixels of a
// headless screen; a high-DPI window scales them to its pixels).
// Moving the joystick away from zero also holds the pointer, as a finger on
// the stick does; a joystick of [0, 0] releases it. "focus" is the window's
// focus: false sends the application to the background, true brings it back.

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace freshstand {

class Input;

struct InputEvent {
  double time = 0;
  std::optional<glm::vec2> joystick;
  std::optional<bool> pointer;
  std::optional<glm::vec2> tap;
  std::optional<bool> focus;
};

class InputScript {
 public:
  // Returns false with a one-line reason ("file: event 3: what is wrong").
  bool Parse(std::string_view text, std::string_view fileName, std::string& error);
  bool Load(const std::string& path, std::string& error);

  // Applies every event due by `runTime` that has not been applied yet; taps
  // are scaled by `pixelsPerPoint` to the screen's pixels, and focus changes
  // go to `focus` (true: focused).
  void Apply(double runTime, Input& input, float pixelsPerPoint = 1.f,
             const std::function<void(bool)>& focus = {});
  bool finished() const { return next_ >= events_.size(); }
  const std::vector<InputEvent>& events() const { return events_; }

 private:
  std::vector<InputEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace freshstand
