// The scripted input source of headless runs.
#include "platform/input/input_script.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input.hpp"

namespace freshstand {
namespace {

TEST(InputScript, AppliesEventsWhenTheirTimeComes) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(R"({"events": [
      {"t": 1.0, "joystick": [0, 0]},
      {"t": 0.5, "joystick": [3, 4]},
      {"t": 1.5, "tap": [10, 20]}]})",
                           "run.json", error))
      << error;
  Input input;
  script.Apply(0.4, input);
  EXPECT_FALSE(input.primaryPointerHeld());
  script.Apply(0.5, input);  // sorted by time; the stick is clamped to length 1
  EXPECT_NEAR(input.joystick().x, 0.6f, 1e-6f);
  EXPECT_NEAR(input.joystick().y, 0.8f, 1e-6f);
  EXPECT_TRUE(input.primaryPointerHeld());
  script.Apply(1.6, input);
  EXPECT_EQ(input.joystick(), glm::vec2(0, 0));
  EXPECT_FALSE(input.primaryPointerHeld());
  ASSERT_EQ(input.taps().size(), 1u);
  EXPECT_EQ(input.taps().front(), glm::vec2(10, 20));
  EXPECT_TRUE(script.finished());
}

// Taps are in screen points: a high-DPI window with two pixels per point gets them doubled.
TEST(InputScript, TapsAreScaledToTheScreensPixels) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(R"({"events": [{"t": 0, "tap": [640, 360]}]})", "run.json", error)) << error;
  Input input;
  script.Apply(0.0, input, 2.f);
  ASSERT_EQ(input.taps().size(), 1u);
  EXPECT_EQ(input.taps().front(), glm::vec2(1280, 720));
}

TEST(InputScript, FocusChangesReachTheirListenerInOrder) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(
      script.Parse(R"({"events": [{"t": 2, "focus": true}, {"t": 1, "focus": false}]})", "run.json", error))
      << error;
  Input input;
  std::vector<bool> focus;
  script.Apply(1.5, input, 1.f, [&](bool focused) { focus.push_back(focused); });
  script.Apply(2.0, input, 1.f, [&](bool focused) { focus.push_back(focused); });
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

TEST(InputScript, BadScriptsGiveOneLineNamingTheEvent) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"{",
       "run.json: not a JSON document at line 1, column 2: unexpected end of input; expected string literal"},
      {"{\"events\": [\x1b]}",
       "run.json: not a JSON document at line 1, column 13: invalid literal; last read: '\"events\": "
       "[\\x1b'"},
      {"[]", "run.json: expected an object with an \"events\" list"},
      {R"({"events": [{"t": 1}, {"t": -1}]})",
       "run.json: event 2: \"t\" must be a number of seconds, 0 or more"},
      {R"({"events": [{"joystick": [1, 0]}]})", "run.json: event 1: missing \"t\""},
      {R"({"events": [{"t": 0, "joystick": [1]}]})", "run.json: event 1: \"joystick\" must be [x, y]"},
      {R"({"events": [{"t": 0, "jump": true}]})", "run.json: event 1: unknown key \"jump\""},
      {R"({"events": [{"t": 0, "focus": 1}]})", "run.json: event 1: \"focus\" must be true or false"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "run.json", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace freshstand
