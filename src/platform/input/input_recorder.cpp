#include "platform/input/input_recorder.hpp"

#include <fstream>

#include "platform/input/input.hpp"

namespace freshstand {

void InputRecorder::Capture(double runTime, const Input& input) {
  const glm::vec2 stick = input.joystick();
  const bool pointer = input.primaryPointerHeld();
  nlohmann::json event;
  // A joystick event also sets the pointer on replay, so both are written together.
  if (stick != joystick_) event["joystick"] = {stick.x, stick.y};
  if (stick != joystick_ || pointer != pointer_) event["pointer"] = pointer;
  if (!event.empty()) {
    event["t"] = runTime;
    events_.push_back(std::move(event));
  }
  for (const glm::vec2 tap : input.taps()) events_.push_back({{"t", runTime}, {"tap", {tap.x, tap.y}}});
  EndFrame(input);
}

void InputRecorder::EndFrame(const Input& input) {
  joystick_ = input.joystick();
  pointer_ = input.primaryPointerHeld();
}

nlohmann::json InputRecorder::Script() const { return {{"events", events_}}; }

bool InputRecorder::Write(const std::string& path, std::string& error) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // One event a line: long recordings stay readable and diff well.
  out << "{\"events\": [";
  for (std::size_t i = 0; i < events_.size() && out; ++i) out << (i ? ",\n  " : "\n  ") << events_[i].dump();
  out << "\n]}\n";
  if (!out) {
    error = path + ": cannot write the input recording";
    return false;
  }
  return true;
}

}  // namespace freshstand
