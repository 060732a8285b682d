// Start-up as a player sees it, with the game's own scene files: a fresh data
// folder starts on the splash and lands on the juice map, a later start lands
// on the map played last, and every map loads with its managers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/global_data.hpp"
#include "core/map/data_handler.hpp"
#include "core/map/game_manager.hpp"
#include "core/map/instance_manager.hpp"
#include "core/map/map_scenes.hpp"
#include "core/startup/remote_config_gate.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "sim/game_session.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

class StartupFlowTest : public ::testing::Test {
 protected:
  StartupFlowTest() {
    RemoteConfigGate::Reset();
    Log::SetEnabled(true);
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Warning) problems.emplace_back(line);
    });
  }
  ~StartupFlowTest() override {
    scope.reset();
    session.reset();
    Log::SetSink({});
    Log::SetEnabled(false);
    RemoteConfigGate::Reset();
  }

  // A new session on the same data folder, started on `map` ("" is the splash).
  void Run(const std::string& map) {
    scope.reset();
    session.reset();
    SessionConfig config;
    config.dataDir = data;
    config.mapsDir = FRESHSTAND_MAPS_DIR;
    std::string error;
    session = GameSession::Open(config, error);
    ASSERT_TRUE(session) << error;
    scope.emplace(session->context());  // the test reads the session's shared state
    ASSERT_TRUE(session->Start(map, error)) << error;
  }
  int Scene() const { return session->scenes().activeSceneIndex(); }
  // Runs until a map is active (the splash has done its work).
  bool LeaveSplash() {
    return session->world().RunUntil([this] { return Scene() > 0; }, 5.0);
  }

  testing::TempFolder data{"startup"};
  std::unique_ptr<GameSession> session;
  std::optional<SessionContext::Scope> scope;
  std::vector<std::string> problems;
};

TEST_F(StartupFlowTest, AFreshDataFolderLandsOnTheJuiceMapAndALaterStartOnTheMapPlayedLast) {
  Run("");
  EXPECT_EQ(Scene(), 0);
  EXPECT_EQ(session->scenes().activeSceneName(), "Splash");
  ASSERT_TRUE(LeaveSplash());
  EXPECT_EQ(Scene(), 1);
  EXPECT_EQ(session->store().GetInt("FirstTime"), 1);
  EXPECT_EQ(GlobalData::LastMapPlay(), 1);

  // As if the ice-cream map had been played last (quitting the juice map stores the juice map).
  session->Quit();
  GlobalData::SetLastMapPlay(2);
  session->store().Flush();
  Run("");
  ASSERT_TRUE(LeaveSplash());
  EXPECT_EQ(Scene(), 2);
  EXPECT_EQ(session->scenes().activeSceneName(), "IceCreamMap");
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(StartupFlowTest, EveryMapLoadsWithItsManagersAndTheUnfinishedOnesSayTheyAreBeingBuilt) {
  const char* names[] = {"", "JuiceMap", "IceCreamMap", "FruitMap"};
  for (int index = 1; index <= 3; ++index) {
    SCOPED_TRACE(names[index]);
    Run(std::to_string(index));
    session->RunFor(1.0);
    EXPECT_EQ(session->scenes().activeSceneName(), names[index]);
    EXPECT_EQ(MapScenes::MapIndex(), index);
    const Entity* manager = session->world().FindPath("MapManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(InstanceManager::instance.get(), manager->GetComponent<InstanceManager>());
    EXPECT_EQ(GameManager::instance.get(), manager->GetComponent<GameManager>());
    EXPECT_EQ(DataHandler::Instance.get(), manager->GetComponent<DataHandler>());
    EXPECT_EQ(GameManager::instance->Manager, InstanceManager::instance.get());
    const Entity* notice = session->world().FindPath("CanvasUI/Notice");
    if (index == 1) {
      EXPECT_EQ(notice, nullptr) << "the juice map is finished";
      continue;
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetComponent<HudText>()->text, "This map is being built");
  }
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(StartupFlowTest, TheJuiceMapShowsTheThemeRemoteConfigurationChose) {
  std::ofstream(data / "remote_config.json") << R"({"Color_Theme_Orange_Map": 2})";
  Run("");
  ASSERT_TRUE(LeaveSplash());
  EXPECT_EQ(GlobalData::OrangeMapTheme(), 2);
  session->RunFor(0.1);
  for (const char* piece :
       {"Dining/Table1/Top", "Shop/SaleCounter/Body", "Shop/Trash/Body", "Entrance/Locked/ShutDoor"}) {
    SCOPED_TRACE(piece);
    const Entity* decor = session->world().FindPath(piece);
    ASSERT_NE(decor, nullptr);
    EXPECT_FALSE(decor->FindChild("Theme0")->activeSelf());
    EXPECT_FALSE(decor->FindChild("Theme1")->activeSelf());
    EXPECT_TRUE(decor->FindChild("Theme2")->activeSelf());
  }
}

}  // namespace
}  // namespace freshstand
