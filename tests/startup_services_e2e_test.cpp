// The shipped program from start-up to play, run as a player starts it: a
// fresh data folder goes through the splash to the juice map, the settings
// button and the sound switch answer taps, the switch stays off in the next
// run (on every map), analytics lines pile up run after run, and a start
// without --map lands on the map played last.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/pref_store.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Game seconds of a run that lands on a map: the splash needs about 2.5 (the
// remote values, 0.5 s, then 100 frames of loading bar); the rest is play.
constexpr double kRunToMapSeconds = 3.5;
// A run with the taps of kSoundOffScript, the last one at 4 s.
constexpr double kTappingRunSeconds = 4.5;
// A run started on a map has no splash to wait for.
constexpr double kMapRunSeconds = 1.0;
// Taps at the headless screen of 1280×720: the settings button, the sound
// switch's "on" button, then the panel's back button.
const fs::path kSoundOffScript = fs::path(FRESHSTAND_TEST_DATA_DIR) / "startup" / "sound_off.json";

const char* const kSettingsCard = "CanvasUI/Settings/SettingsPanel/Card";
const char* const kMapNames[] = {"Splash", "JuiceMap", "IceCreamMap", "FruitMap"};

class StartupServicesE2eTest : public ::testing::Test {
 protected:
  StartupServicesE2eTest() { fs::create_directories(data()); }

  fs::path data() const { return dir_ / "data"; }
  fs::path analytics() const { return data() / "analytics.jsonl"; }

  // Runs the program headless on the data folder and returns its state dump;
  // a failed run fails the test with the program's own words.
  json Run(const std::string& args, double seconds) {
    const fs::path dump = dir_ / ("dump" + std::to_string(runs_) + ".json");
    const fs::path err = dir_ / ("stderr" + std::to_string(runs_) + ".txt");
    ++runs_;
    std::ostringstream command;
    command << FRESHSTAND_BINARY << " --headless --data-dir " << data() << " --seconds " << seconds
            << " --dump-state " << dump << " " << args << " >/dev/null 2>" << err;
    const int raw = std::system(command.str().c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream errors(err);
    std::stringstream said;
    said << errors.rdbuf();
    EXPECT_EQ(status, 0) << command.str() << "\n" << said.str();
    std::ifstream in(dump);
    return in ? json::parse(in, nullptr, false) : json();
  }

  // Analytics lines so far, each checked to be one JSON object naming its service and event.
  std::vector<std::string> AnalyticsLines() const {
    std::vector<std::string> lines;
    std::ifstream in(analytics());
    for (std::string line; std::getline(in, line);) {
      const json event = json::parse(line, nullptr, false);
      EXPECT_TRUE(event.is_object()) << "line " << lines.size() + 1 << ": " << line;
      if (event.is_object()) {
        EXPECT_TRUE(event.contains("service") && event.contains("name") && event.contains("time")) << line;
      }
      lines.push_back(line);
    }
    return lines;
  }

  testing::TempFolder dir_{"e2e"};
  int runs_ = 0;
};

// The entity at `path` ("CanvasUI/Settings") in a state dump's world, or null.
const json* Find(const json& dump, const std::string& path) {
  static const json kNoChildren = json::array();
  const json* children = &kNoChildren;
  if (dump.contains("world") && dump["world"].contains("roots")) children = &dump["world"]["roots"];
  const json* found = nullptr;
  std::istringstream parts(path);
  for (std::string name; std::getline(parts, name, '/');) {
    found = nullptr;
    if (!children->is_array()) return nullptr;
    for (const json& e : *children) {
      if (e.value("name", "") == name) {
        found = &e;
        break;
      }
    }
    if (!found) return nullptr;
    children = found->contains("children") ? &(*found)["children"] : &kNoChildren;
  }
  return found;
}

bool Active(const json& dump, const std::string& path) {
  const json* e = Find(dump, path);
  EXPECT_NE(e, nullptr) << "no " << path << " in the dump";
  return e && e->value("active", true);
}

// Which of a settings row's two buttons shows: "On", "Off", or "both"/"neither".
std::string Shown(const json& dump, const std::string& row) {
  const std::string at = std::string(kSettingsCard) + "/" + row;
  const bool on = Active(dump, at + "/On");
  const bool off = Active(dump, at + "/Off");
  return on && off ? "both" : on ? "On" : off ? "Off" : "neither";
}

void ExpectScene(const json& dump, int index) {
  EXPECT_EQ(dump["world"].value("sceneIndex", -1), index);
  EXPECT_EQ(dump["world"].value("scene", ""), kMapNames[index]);
}

TEST_F(StartupServicesE2eTest, AFreshStartPlaysTheJuiceMapAndTheSoundSwitchOutlivesTheRun) {
  const json first = Run("--input " + kSoundOffScript.string(), kTappingRunSeconds);
  ASSERT_TRUE(first.is_object());
  ExpectScene(first, 1);
  const json& store = first["store"];
  EXPECT_EQ(store.value("FirstTime", 0), 1);
  EXPECT_EQ(store.value("_LastMapPlay", 0), 1);
  EXPECT_EQ(store.value("Setting", 0), 1) << "the first-run defaults were given";
  EXPECT_EQ(store.value("Sound", -1), 0) << "the tap on the sound switch turned it off";
  EXPECT_EQ(store.value("Music", -1), 1);
  EXPECT_EQ(store.value("Vibration", -1), 1);
  EXPECT_EQ(Shown(first, "Sound"), "Off");
  EXPECT_EQ(Shown(first, "Music"), "On");
  EXPECT_FALSE(Active(first, "CanvasUI/Settings/SettingsPanel")) << "the back button closed the panel";
  // The services the splash started are still there on the map.
  for (const char* root : {"ServicesConnection", "AnalyticsMediator", "RemoteConfiguration", "Ads"}) {
    EXPECT_NE(Find(first, root), nullptr) << root;
  }
  // One audio source per sound the game asks for.
  for (const char* sound : {"BG", "ButtonClick", "Pick", "CashCollect", "CashInvest", "UnlockItem",
                            "Unlock Item", "Trash", "TrafficSound", "DroneHorn"}) {
    EXPECT_NE(Find(first, std::string("Audio/") + sound), nullptr) << sound;
  }

  ASSERT_TRUE(fs::exists(analytics()));
  const std::vector<std::string> before = AnalyticsLines();
  ASSERT_FALSE(before.empty());
  EXPECT_NE(before.front().find("\"name\":\"login\""), std::string::npos) << before.front();

  const json second = Run("", kRunToMapSeconds);
  ASSERT_TRUE(second.is_object());
  ExpectScene(second, 1);
  EXPECT_EQ(second["store"].value("Sound", -1), 0) << "the switch survived the restart";
  EXPECT_EQ(second["store"].value("Setting", 0), 1);
  EXPECT_EQ(Shown(second, "Sound"), "Off") << "the panel shows the stored switch from the start";
  EXPECT_EQ(Shown(second, "Vibration"), "On");

  const std::vector<std::string> after = AnalyticsLines();
  ASSERT_GT(after.size(), before.size()) << "the second run's events were appended";
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + before.size()), before)
      << "earlier runs' lines are kept as they were";
}

TEST_F(StartupServicesE2eTest, AStartWithoutAMapLandsOnTheMapPlayedLast) {
  ExpectScene(Run("--input " + kSoundOffScript.string(), kTappingRunSeconds), 1);

  const json onMap = Run("--map 2", kMapRunSeconds);
  ASSERT_TRUE(onMap.is_object());
  ExpectScene(onMap, 2);
  EXPECT_EQ(Shown(onMap, "Sound"), "Off") << "the switches are shared by every map";

  // Leaving a map stores it as the map played last. No component of this
  // build does that yet (it comes with the player upgrades), so the test
  // stores it as that code will, between the runs.
  {
    PrefStore store(data());
    ASSERT_TRUE(store.loadProblem().empty()) << store.loadProblem();
    store.SetInt("_LastMapPlay", 2);
    ASSERT_TRUE(store.Flush()) << store.flushProblem();
  }
  const json later = Run("", kRunToMapSeconds);
  ASSERT_TRUE(later.is_object());
  ExpectScene(later, 2);
  EXPECT_EQ(later["store"].value("_LastMapPlay", 0), 2);
  EXPECT_EQ(later["store"].value("Sound", -1), 0);
}

}  // namespace
}  // namespace freshstand
