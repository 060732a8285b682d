// The program as a user runs it: headless runs, the state dump, the showroom
// through the same command line as every map, a moved program finding its
// maps, the window's size from --window or from the last run, headless runs
// laid out for the same screen, the stat lines of long runs, and bad input giving one line and status 2
// without touching stored progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/ext/vector_int2.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "private_display.hpp"
#include "program_runner.hpp"
#include "render/image/png.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;
using testing::RunGame;
using testing::RunProgram;
using testing::RunResult;

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir / "data"); }
  std::string Sandbox() const { return std::string(FRESHSTAND_MAPS_DIR) + "/sandbox.json"; }
  std::string Data() const { return "--data-dir " + (dir / "data").string(); }
  // A short name keeps messages that name files here well under the line limit.
  testing::TempFolder dir{"p"};
};

TEST_F(ProgramTest, HeadlessRunWritesTheStoreAndAWorldSummary) {
  const fs::path dump = dir / "state.json";
  RunResult r = RunGame("--headless --map " + Sandbox() + " --seconds 20 --seed 5 " + Data() +
                        " --dump-state " + dump.string());
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json state = nlohmann::json::parse(ReadFile(dump));
  EXPECT_EQ(state["world"]["scene"], "Sandbox");
  EXPECT_NEAR(state["world"]["time"].get<double>(), 20.0, 1.0 / 60.0);
  const int visits = state["store"]["SandboxVisits"].get<int>();
  EXPECT_GT(visits, 0);
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.json"));

  // Progress carries over to the next run, and a replay with the same seed is the same run.
  r = RunGame("--headless --map " + Sandbox() + " --seconds 20 --seed 5 " + Data() + " --dump-state " +
              dump.string());
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json second = nlohmann::json::parse(ReadFile(dump));
  EXPECT_EQ(second["store"]["SandboxVisits"].get<int>(), 2 * visits);
  EXPECT_EQ(second["world"]["roots"], state["world"]["roots"]);
}

// --stats-every: one line at each multiple of S seconds of game time, the
// last one too when the run ends on it, with the live entities and memory.
TEST_F(ProgramTest, StatLinesComeAtEachMarkOfGameTime) {
  struct Case {
    const char* what;
    const char* every;
    const char* seconds;
    std::vector<double> times;
  };
  const Case cases[] = {
      {"run ending between marks", "10", "25", {10, 20}},
      {"run ending on a mark", "7", "21", {7, 14, 21}},
      {"run shorter than one mark", "30", "5", {}},
  };
  const std::regex line(R"(stats: time ([0-9.]+) s, entities ([0-9]+), resident ([0-9.]+) MB)");
  for (const Case& c : cases) {
    const fs::path dump = dir / "state.json";
    const RunResult r =
        RunGame("--headless --map " + Sandbox() + " --seconds " + c.seconds + " --stats-every " + c.every +
                " --dump-state " + dump.string() + " " + Data());
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    const std::size_t entities =
        nlohmann::json::parse(ReadFile(dump))["world"]["entities"].get<std::size_t>();
    std::vector<double> times;
    std::istringstream out(r.out);
    for (std::string text; std::getline(out, text);) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(text, m, line)) << c.what << ": " << text;
      times.push_back(std::stod(m[1]));
      // The sandbox's world stays the same size; a debug build with sanitizers is tens of MB.
      EXPECT_EQ(std::stoul(m[2]), entities) << c.what << ": " << text;
      EXPECT_GT(std::stod(m[3]), 5.0) << c.what << ": " << text;
    }
    ASSERT_EQ(times.size(), c.times.size()) << c.what << ": " << r.out;
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.times[i], 1.0 / 60.0) << c.what;
  }
}

TEST_F(ProgramTest, TheShowroomRunsThroughTheCommandLineOfEveryMap) {
  const fs::path dump = dir / "state.json";
  RunResult r = RunGame("--headless --map showroom --seconds 1 " + Data() + " --dump-state " + dump.string());
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json state = nlohmann::json::parse(ReadFile(dump));
  EXPECT_EQ(state["world"]["frames"], 60);
  EXPECT_GT(state["world"]["entities"].get<int>(), 100);

  test_display::PrivateDisplay display;
  std::string why;
  if (!display.Start(why)) GTEST_SKIP() << why;
  const fs::path shot = dir / "showroom.png";
  r = RunGame("--map showroom --screenshot " + shot.string() + " --frames 3 --size 12 --focus 0,2 " + Data());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GT(fs::file_size(shot), 1000u);
}

// The named entity's own active flag in a state dump's world summary; nullopt when absent.
std::optional<bool> ActiveInDump(const nlohmann::json& entities, const std::string& name) {
  for (const nlohmann::json& e : entities) {
    if (e.value("name", "") == name) return e.value("active", true);
    if (e.contains("children")) {
      if (auto found = ActiveInDump(e["children"], name)) return found;
    }
  }
  return std::nullopt;
}

// A scripted tap lands where the HUD of that screen draws: the gear of an
// upright 720x1280 screen is not where a 1280x720 screen has it.
TEST_F(ProgramTest, HeadlessRunsLayOutTheScreenOfTheirWindowSize) {
  const fs::path script = dir / "tap.json";
  // The settings gear, top right: 40 in and 36 down, 96 wide, on a canvas scaled 2/3.
  std::ofstream(script) << R"({"events": [{"t": 0.5, "tap": [661, 56]}]})";
  const fs::path dump = dir / "state.json";
  const std::string run = "--headless --map " + std::string(FRESHSTAND_MAPS_DIR) +
                          "/practice.json --seconds 1 --input " + script.string() + " --dump-state " +
                          dump.string() + " " + Data();
  struct Case {
    const char* what;
    std::string window;
    bool opens;
  };
  for (const Case& c :
       {Case{"upright", " --window 720x1280", true}, Case{"the default landscape", "", false}}) {
    const RunResult r = RunGame(run + c.window);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    const auto open = ActiveInDump(nlohmann::json::parse(ReadFile(dump))["world"]["roots"], "SettingsPanel");
    ASSERT_TRUE(open.has_value()) << c.what;
    EXPECT_EQ(*open, c.opens) << c.what;
  }
}

// The window opens at --window, else at the size it had when the last run
// closed; a damaged memory costs only the size, with one line.
TEST_F(ProgramTest, TheWindowRemembersItsLastSize) {
  test_display::PrivateDisplay display;
  std::string why;
  if (!display.Start(why)) GTEST_SKIP() << why;
  const std::string sandbox = "--map " + Sandbox() + " " + Data();
  const auto shotSize = [&] {
    const fs::path shot = dir / "shot.png";
    const RunResult r = RunGame(sandbox + " --screenshot " + shot.string() + " --frames 2");
    EXPECT_EQ(r.status, 0) << r.err;
    render::Image image;
    std::string error;
    EXPECT_TRUE(render::ReadPng(shot.string(), image, error)) << error;
    return glm::ivec2(image.width, image.height);
  };
  EXPECT_EQ(shotSize(), glm::ivec2(1280, 720)) << "the first start";
  RunResult r = RunGame(sandbox + " --window 640x960 --seconds 0.2");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir / "data" / "window.json"));
  EXPECT_EQ(shotSize(), glm::ivec2(640, 960)) << "the last window's size";
  r = RunGame(sandbox + " --reset-progress --seconds 0.2");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(shotSize(), glm::ivec2(640, 960)) << "forgetting progress keeps the window's size";

  std::ofstream(dir / "data" / "window.json")
      << R"({"format": "freshstand-window", "version": 1, "width": 5})";
  const fs::path shot = dir / "shot.png";
  r = RunGame(sandbox + " --screenshot " + shot.string() + " --frames 2");
  EXPECT_EQ(r.status, 0) << r.err;
  std::size_t ours = 0;  // the sound device may add lines of its own
  for (std::size_t at = r.err.find("freshstand:"); at != std::string::npos;
       at = r.err.find("freshstand:", at + 1))
    ++ours;
  EXPECT_EQ(ours, 1u) << r.err;
  EXPECT_NE(r.err.find("window.json: \"width\" must be a whole number from 64 to 8192"), std::string::npos)
      << r.err;
  render::Image image;
  std::string error;
  ASSERT_TRUE(render::ReadPng(shot.string(), image, error)) << error;
  EXPECT_EQ(glm::ivec2(image.width, image.height), glm::ivec2(1280, 720));

  // A first run into a folder that does not exist yet still remembers its size.
  const fs::path fresh = dir / "fresh" / "data";
  r = RunGame("--map " + Sandbox() + " --data-dir " + fresh.string() + " --window 640x960 --seconds 0.2");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("cannot write"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(fresh / "window.json"));
}

TEST_F(ProgramTest, AMovedProgramFindsItsMapsInItsInstallFolder) {
  // An installed layout beside the build (a hard link keeps the program's own
  // path), whose scene list differs from the source tree's: build index 1 is
  // the sandbox there.
  const fs::path root = fs::path(FRESHSTAND_BINARY).parent_path() / ("moved_" + std::to_string(::getpid()));
  const fs::path maps = root / "share" / "freshstand" / "maps";
  fs::remove_all(root);
  fs::create_directories(root / "bin");
  fs::create_directories(maps);
  fs::create_hard_link(FRESHSTAND_BINARY, root / "bin" / "freshstand");
  fs::copy(Sandbox(), maps / "sandbox.json");
  std::ofstream(maps / "maps.json") << R"({ "scenes": ["sandbox.json", "sandbox.json"] })";
  const fs::path dump = dir / "state.json";
  const RunResult r =
      RunProgram((root / "bin" / "freshstand").string(),
                 "--headless --map 1 --seconds 0 --dump-state " + dump.string() + " " + Data());
  fs::remove_all(root);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(ReadFile(dump))["world"]["scene"], "Sandbox");
}

TEST_F(ProgramTest, BadInputGivesOneLineAndStatusTwoAndKeepsProgress) {
  // Some progress to protect.
  ASSERT_EQ(RunGame("--headless --map " + Sandbox() + " --seconds 10 " + Data()).status, 0);
  const std::string before = ReadFile(dir / "data" / "prefs.json");
  ASSERT_FALSE(before.empty());

  std::ofstream(dir / "broken.json") << "{ \"format\": \"freshstand-map\", ";
  std::ofstream(dir / "escape.json") << "{\"a\": \x1b[2J \xc0}";
  std::ofstream(dir / "script.json") << "{\"events\": [{\"t\": \"soon\"}]}";
  std::ofstream(dir / "escape_script.json") << "{\"events\": [{\"t\": 1, \"\\u001b[31m\": 1}]}";
  std::ofstream(dir / "file") << "not a folder";
  struct Case {
    const char* what;
    std::string args;
    std::string mustSay;
    std::string environment = "";
  };
  const std::string map = " --map " + Sandbox() + " ";
  const std::string broken = (dir / "broken.json").string();
  const std::string escape = (dir / "escape.json").string();
  const Case cases[] = {
      {"unknown flag", "--headless --frobnicate", "--frobnicate"},
      {"not a number", "--headless --seconds soon", "--seconds: expected a number from 0 to 86400, got soon"},
      {"speed not a number", "--headless --speed nan",
       "--speed: expected a number from 0.01 to 100, got nan"},
      {"seconds not a number", "--headless --seconds nan", "--seconds"},
      {"seconds no run can last", "--headless --seconds 1e308", "--seconds"},
      {"negative seconds", "--headless --seconds -1", "--seconds"},
      {"stats never", "--headless --stats-every 0",
       "--stats-every: expected a number from 1 to 86400, got 0"},
      {"stats every few frames", "--headless --stats-every 0.5", "--stats-every"},
      {"no frames", "--frames 0", "--frames: expected a whole number from 1 to 100000, got 0"},
      {"negative seed", "--headless --seed -1", "--seed"},
      {"seed past 64 bits", "--headless --seed 18446744073709551616", "--seed"},
      {"seed of many digits", "--headless --seed " + std::string(400, '9'), "--seed"},
      {"window too small", "--window 10x10", "--window: expected WxH with each side a whole number from 64"},
      {"window without its height", "--window 720", "--window"},
      {"window size not numbers", "--window widexhigh", "--window"},
      {"screenshot without a window", "--headless --screenshot " + (dir / "x.png").string(), "--screenshot"},
      {"empty map", "--headless --map ''", "--map"},
      {"empty data folder", "--headless --map " + Sandbox() + " --data-dir ''", "--data-dir"},
      {"showroom with an unknown flag", "--headless --map showroom --bogus", "--bogus"},
      {"showroom camera on a map", "--headless" + map + "--focus 1,2", "--focus"},
      {"maps folder without maps", "--headless --maps-dir " + dir.path().string(), "--maps-dir"},
      {"maps variable without maps", "--headless", "$FRESHSTAND_MAPS_DIR",
       "FRESHSTAND_MAPS_DIR=" + dir.path().string()},
      {"state dump cannot be written",
       "--headless" + map + "--seconds 0 --data-dir " + (dir / "other").string() + " --dump-state " +
           (dir / "none" / "state.json").string(),
       "none/state.json"},
      {"broken map", "--headless --reset-progress --map " + broken, broken + ":"},
      {"map with a terminal escape", "--headless --map " + escape, "last read: '\"a\": \\x1b'"},
      {"missing map", "--headless --reset-progress --map " + (dir / "none.json").string(), "none.json"},
      {"no such build index", "--headless --reset-progress --map 99", "--map 99"},
      {"data folder is a file", "--headless" + map + "--data-dir " + (dir / "file").string(), "file"},
      {"broken input script", "--headless" + map + "--input " + (dir / "script.json").string(),
       "script.json: event 1"},
      {"input script with a terminal escape",
       "--headless" + map + "--input " + (dir / "escape_script.json").string(), "unknown key \"\\x1b[31m\""},
  };
  for (const Case& c : cases) {
    const bool ownData = c.args.find("--data-dir") != std::string::npos;
    const RunResult r = RunGame(c.args + (ownData ? "" : " " + Data()), c.environment);
    EXPECT_EQ(r.status, 2) << c.what << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    EXPECT_LT(r.err.size(), 160u) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.mustSay), std::string::npos) << c.what << ": " << r.err;
    // Printable: no control characters before the newline, nothing outside ASCII (the paths here are ASCII).
    EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end() - (r.err.empty() ? 0 : 1),
                            [](char ch) { return ch >= 0x20 && ch < 0x7f; }))
        << c.what << ": " << r.err;
    EXPECT_EQ(ReadFile(dir / "data" / "prefs.json"), before) << c.what;
  }
}

}  // namespace
}  // namespace freshstand
