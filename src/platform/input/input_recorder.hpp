#pragma once
// Writes what the Input held at the start of every frame as an input script
// (see input_script.hpp) that replays it: an event whenever the joystick or
// the pointer differs from what the previous frame left, and every tap. A
// replay applies each event at the same time of the run, before the same frame.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

namespace freshstand {

class Input;

class InputRecorder {
 public:
  // Before the frame, once the frame's input is in place.
  void Capture(double runTime, const Input& input);
  // After the frame: what the game left in the Input (a reset stick).
  void EndFrame(const Input& input);

  nlohmann::json Script() const;
  // Returns false with "path: cannot write the input recording".
  bool Write(const std::string& path, std::string& error) const;
  std::size_t eventCount() const { return events_.size(); }

 private:
  nlohmann::json events_ = nlohmann::json::array();
  glm::vec2 joystick_{0.f};
  bool pointer_ = false;
};

}  // namespace freshstand
