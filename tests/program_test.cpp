// The program as a user runs it: headless runs, the state dump, and bad input
// giving one line and status 2 without touching stored progress.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string err;
};

// Runs the game binary with `args`, capturing stderr.
RunResult RunGame(const std::string& args) {
  const testing::TempFolder scratch("stderr");
  const fs::path errFile = scratch / "stderr.txt";
  const std::string command =
      std::string(FRESHSTAND_BINARY) + " " + args + " 2>" + errFile.string() + " >/dev/null";
  const int raw = std::system(command.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(errFile);
  std::stringstream s;
  s << in.rdbuf();
  r.err = s.str();
  return r;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir / "data"); }
  std::string Sandbox() const { return std::string(FRESHSTAND_MAPS_DIR) + "/sandbox.json"; }
  std::string Data() const { return "--data-dir " + (dir / "data").string(); }
  testing::TempFolder dir{"program"};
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

TEST_F(ProgramTest, BadInputGivesOneLineAndStatusTwoAndKeepsProgress) {
  // Some progress to protect.
  ASSERT_EQ(RunGame("--headless --map " + Sandbox() + " --seconds 10 " + Data()).status, 0);
  const std::string before = ReadFile(dir / "data" / "prefs.json");
  ASSERT_FALSE(before.empty());

  std::ofstream(dir / "broken.json") << "{ \"format\": \"freshstand-map\", ";
  std::ofstream(dir / "script.json") << "{\"events\": [{\"t\": \"soon\"}]}";
  std::ofstream(dir / "file") << "not a folder";
  struct Case {
    const char* what;
    std::string args;
    std::string mustSay;
  };
  const std::string broken = (dir / "broken.json").string();
  const Case cases[] = {
      {"unknown flag", "--headless --frobnicate " + Data(), "--frobnicate"},
      {"bad number", "--headless --seconds soon " + Data(), "--seconds"},
      {"broken map", "--headless --reset-progress --map " + broken + " " + Data(), broken + ":"},
      {"missing map", "--headless --reset-progress --map " + (dir / "none.json").string() + " " + Data(),
       "none.json"},
      {"no such build index", "--headless --reset-progress --map 99 " + Data(), "--map 99"},
      {"data folder is a file", "--headless --map " + Sandbox() + " --data-dir " + (dir / "file").string(),
       "file"},
      {"broken input script",
       "--headless --map " + Sandbox() + " --input " + (dir / "script.json").string() + " " + Data(),
       "script.json: event 1"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunGame(c.args);
    EXPECT_EQ(r.status, 2) << c.what << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.mustSay), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(ReadFile(dir / "data" / "prefs.json"), before) << c.what;
  }
}

}  // namespace
}  // namespace freshstand
