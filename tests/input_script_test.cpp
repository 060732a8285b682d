// The scripted input source of headless runs.
#include "platform/input/input_script.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/input/input.hpp"
#include "program_runner.hpp"
#include "sim/game_session.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

// The events are listed out of order on purpose: the one at 1.0 stands before the one at 0.5.
// Apply is then called with rising times, and each call has to carry out whatever has come due
// since the last, the given time itself included.
TEST(InputScript, AppliesEventsWhenTheirTimeComes) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(R"({"events": [
      {"t": 1.0, "joystick": [0, 0]},
      {"t": 0.5, "joystick": [3, 4]},
      {"t": 1.5, "tap": [10, 20]}]})",
                           "run.json", error))
      << error;
  // One Input is kept through all three calls, so each check sees what the events so far add up
  // to. At 0.4 nothing is due yet.
  Input input;
  script.Apply(0.4, input);
  EXPECT_FALSE(input.primaryPointerHeld());
  script.Apply(0.5, input);  // sorted by time; the stick is clamped to length 1
  // The stick [3, 4] has length 5, so clamping divides it down to 3/5 = 0.6 and 4/5 = 0.8 and
  // keeps its direction.
  EXPECT_NEAR(input.joystick().x, 0.6f, 1e-6f);
  EXPECT_NEAR(input.joystick().y, 0.8f, 1e-6f);
  // A deflected stick counts as a held pointer, with no tap or press in the script. The centred
  // stick at 1.0 ends the hold.
  EXPECT_TRUE(input.primaryPointerHeld());
  // This step jumps over two events at once: the stick's return at 1.0 and the tap at 1.5 must
  // both take effect in the one call.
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
  // The last argument is the pixels per point: 640 x 2 = 1280 and 360 x 2 = 720. An event at 0 is
  // already due at time 0.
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
  // At 1.5 only the loss of focus at 1 is due, at 2.0 the return, so the listener hears false and
  // then true although the script lists them the other way round.
  script.Apply(1.5, input, 1.f, [&](bool focused) { focus.push_back(focused); });
  script.Apply(2.0, input, 1.f, [&](bool focused) { focus.push_back(focused); });
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

TEST(InputScript, BadScriptsGiveOneLineNamingTheEvent) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Events are counted from 1 in the messages. The first two texts carry the JSON library's own
  // wording, so a change of that wording shows up here. In the second, the raw control byte must
  // come out spelled as \x1b. In the fourth, the first event has a time and nothing else, yet the
  // complaint is about event 2.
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
    // A fresh script and error string for each row, so no row can pass on what an earlier one left
    // behind.
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "run.json", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// A shown full-screen ad holds the game (time scale 0) while the player goes on tapping: a script and a
// recording follow the run's clock, so the tap on the ad's close button lands in the frame it was made in.
TEST(InputPlayedInASession, ScriptAndRecordingGoOnWhileAnAdHoldsTheGame) {
  const testing::TempFolder dir("held");
  const std::filesystem::path script = dir / "script.json";
  // The unnamed stream is destroyed at the end of this statement, which closes the file and writes
  // it out before the session opens it.
  std::ofstream(script) << R"({"events": [{"t": 0.5, "joystick": [1, 0]}, {"t": 0.8, "tap": [10, 20]}]})";
  SessionConfig config;
  config.dataDir = dir / "data";
  config.mapsDir = FRESHSTAND_MAPS_DIR;
  config.inputFile = script.string();
  config.recordInput = true;
  std::string error;
  std::unique_ptr<GameSession> session = GameSession::Open(config, error);
  ASSERT_TRUE(session) << error;
  {
    const SessionContext::Scope scope(session->context());
    ASSERT_TRUE(
        session->Start((std::filesystem::path(FRESHSTAND_MAPS_DIR) / "practice.json").string(), error))
        << error;
    // Set after the start and before the first frame, so the game's clock must still read exactly
    // 0 when the loop is done.
    session->world().time().timeScale = 0.0;
    // Sixty frames of 1/60 s move the run's clock on by one second, past both events at 0.5 and
    // 0.8, while the game's time does not move.
    for (int frame = 0; frame < 60; ++frame) session->Frame(1.0 / 60.0);
    EXPECT_EQ(session->world().time().time, 0.0) << "the game stood still";
  }
  const std::filesystem::path recording = dir / "recording.json";
  ASSERT_TRUE(session->WriteInputRecording(recording.string(), error)) << error;
  session->Quit();
  const nlohmann::json events = nlohmann::json::parse(testing::ReadFile(recording))["events"];
  // Two entries for sixty frames: the stick is recorded when it changes, not again in each frame
  // it is held.
  ASSERT_EQ(events.size(), 2u) << events.dump();
  EXPECT_EQ(events[0]["joystick"], nlohmann::json::array({1.0, 0.0}));
  // An event is taken up by a whole frame, so its recorded time may be off by up to one frame of
  // 1/60 s.
  EXPECT_NEAR(events[0]["t"].get<double>(), 0.5, 1.0 / 60.0);
  EXPECT_EQ(events[1]["tap"], nlohmann::json::array({10.0, 20.0}));
  EXPECT_NEAR(events[1]["t"].get<double>(), 0.8, 1.0 / 60.0);
}

}  // namespace
}  // namespace freshstand
