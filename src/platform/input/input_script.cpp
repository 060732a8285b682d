/*
 * Reads a JSON timeline of input events and plays it into an Input. Load hands a file's contents
 * to Parse, which checks the whole document, sorts the events by time and only then replaces the
 * stored list. Apply moves a cursor through that list as the run's time grows, so each event is
 * applied once.
 */
#include "platform/input/input_script.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/input/input.hpp"
#include "platform/log/printable.hpp"

namespace freshstand {
namespace {

using Json = nlohmann::json;

bool ReadVec2(const Json& j, glm::vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error
// while parsing value - unexpected end of input" becomes " at line 1, column 2:
// unexpected end of input", with what was read escaped.
std::string SyntaxProblem(std::string_view what) {
  // The place keeps its leading space, so the caller can append the result straight to its own
  // words.
  std::string place;
  if (const auto at = what.find(" at line "); at != std::string_view::npos) {
    const auto end = what.find(": ", at);
    place = std::string(what.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
  }
  const auto dash = what.find(" - ");
  if (dash == std::string_view::npos) return place;
  return place + ": " + PrintableParserMessage(what.substr(dash + 3));
}

}  // namespace

bool InputScript::Parse(std::string_view text, std::string_view fileName, std::string& error) {
  const std::string file(fileName);
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {
    error = file + ": not a JSON document" + SyntaxProblem(e.what());
    return false;
  }
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
    error = file + ": expected an object with an \"events\" list";
    return false;
  }
  // Filled aside and moved in at the end, so a script that fails to parse leaves the previous
  // events and the cursor as they were.
  std::vector<InputEvent> events;
  int index = 0;
  for (const Json& e : doc["events"]) {
    ++index;
    const std::string where = file + ": event " + std::to_string(index) + ": ";
    if (!e.is_object()) {
      error = where + "expected an object";
      return false;
    }
    InputEvent ev;
    for (const auto& [key, value] : e.items()) {
      if (key == "t") {
        if (!value.is_number() || value.get<double>() < 0) {
          error = where + "\"t\" must be a number of seconds, 0 or more";
          return false;
        }
        ev.time = value.get<double>();
      } else if (key == "joystick") {
        glm::vec2 v;
        if (!ReadVec2(value, v)) {
          error = where + "\"joystick\" must be [x, y]";
          return false;
        }
        ev.joystick = v;
      } else if (key == "pointer") {
        if (!value.is_boolean()) {
          error = where + "\"pointer\" must be true or false";
          return false;
        }
        ev.pointer = value.get<bool>();
      } else if (key == "tap") {
        glm::vec2 v;
        if (!ReadVec2(value, v)) {
          error = where + "\"tap\" must be [x, y] in screen pixels";
          return false;
        }
        ev.tap = v;
      } else if (key == "focus") {
        if (!value.is_boolean()) {
          error = where + "\"focus\" must be true or false";
          return false;
        }
        ev.focus = value.get<bool>();
      } else {
        error = where + "unknown key \"" + Printable(key) + "\"";
        return false;
      }
    }
    // Checked on the JSON object because ev.time defaults to 0 and could not tell a missing time
    // from a real zero.
    if (!e.contains("t")) {
      error = where + "missing \"t\"";
      return false;
    }
    events.push_back(ev);
  }
  // Events of equal time must keep their order in the file, since Apply lets the later one win: a
  // press and a release both at 2.0 end up released.
  std::stable_sort(events.begin(), events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
  events_ = std::move(events);
  next_ = 0;
  return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), path, error);
}

// The cursor only moves forward, so a runTime smaller than in an earlier call applies nothing new.
// When several events fall due in one call, the last stick and pointer values stand, while the
// taps add up.
void InputScript::Apply(double runTime, Input& input, float pixelsPerPoint,
                        const std::function<void(bool)>& focus) {
  while (next_ < events_.size() && events_[next_].time <= runTime) {
    const InputEvent& e = events_[next_++];
    if (e.joystick) {
      input.SetJoystick(*e.joystick);
      input.SetPointerHeld(glm::length(*e.joystick) > 0.f);
    }
    // Comes after the joystick so that an explicit value overrides the hold derived from the
    // stick: a joystick of [0, 0] with "pointer": true leaves the pointer held. InputRecorder
    // relies on this when it writes both into one event.
    if (e.pointer) input.SetPointerHeld(*e.pointer);
    // At 2 pixels per point, a tap at [640, 360] lands on pixel (1280, 720).
    if (e.tap) input.AddTap(*e.tap * pixelsPerPoint);
    if (e.focus && focus) focus(*e.focus);
  }
}

}  // namespace freshstand
