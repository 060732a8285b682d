#pragma once
// The juice map in a game session of its own, for the tests that play its
// rooms and panels: a data folder written beforehand (the shop as far as a
// tutorial step), the character put where a room's trigger takes it, and
// buttons pressed and released on screen as a finger would.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "platform/hud/hud.hpp"
#include "platform/store/pref_store.hpp"
#include "recording_ads.hpp"
#include "sim/game_session.hpp"
#include "temp_folder.hpp"
#include "ui/panel_transition.hpp"

namespace freshstand::testing {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr const char* kMap = "JuiceMap";

// Where the character stands for each room (world x, z).
inline constexpr glm::vec2 kShopFloor{0.f, -2.f};
inline constexpr glm::vec2 kUpgradeDesk{7.f, 15.6f};
inline constexpr glm::vec2 kHireDesk{-7.f, 15.6f};

// A stored value of the map ("Area" + pad name + map, ...), written before the
// session opens.
struct Stored {
  std::string key;
  int value;
};

inline std::string OnMap(const std::string& key) { return key + kMap; }

// The shop as far as the tutorial's step `step`, every room open.
inline std::vector<Stored> ShopAt(int step) {
  std::vector<Stored> values = {{OnMap("currentStepNumber"), step},
                                {OnMap("DoorCoins"), 1},
                                {OnMap("AppRating"), 1},
                                {OnMap("FirstAd"), 1},
                                {OnMap("HRTutorial"), 1},
                                {OnMap("PlayerUpgradTutorial"), 1},
                                {"workerTutorial", 1}};
  // The earlier steps' own flags, so that their stations advance nothing.
  for (const char* flag :
       {"_HarvestOrangeTutorial", "HarvestOrangeDoneTutorial", "FruitWahingTutorial",
        "FruitCrateCollectTutorial", "_FruitCrateDropTutorial", "CollectItemTutorial", "DropItemTutorial",
        "SaleItemTutorial", "CollectGarbageTutorial", "TrashGarbageTutorial"}) {
    values.push_back({OnMap(flag), 1});
  }
  for (const char* pad : {"MainDoorPad", "OrangeTreePad", "WasherPad", "JuicePad", "Table2Pad",
                          "StaffRoomPad", "UpgradeRoomPad"}) {
    values.push_back({OnMap(std::string("Area") + pad), 1});
  }
  return values;
}

class JuiceSession : public ::testing::Test {
 protected:
  ~JuiceSession() override { Close(); }

  // A session on the juice map with `values` stored (later entries win), run for a frame.
  void Open(const std::vector<Stored>& values) {
    {
      PrefStore store(data.path());
      for (const Stored& v : values) store.SetInt(v.key, v.value);
      ASSERT_TRUE(store.Flush());
    }
    Reopen();
  }
  // A new session on the same data folder.
  void Reopen() {
    Close();
    SessionConfig config;
    config.dataDir = data.path();
    config.mapsDir = FRESHSTAND_MAPS_DIR;
    std::string error;
    session = GameSession::Open(config, error);
    ASSERT_TRUE(session) << error;
    scope.emplace(session->context());
    ASSERT_TRUE(session->Start("1", error)) << error;
    // The splash brings the ad manager; a map started directly gets the test one here, which grants rewarded
    // ads at once.
    session->world().CreateEntityInScene("Ads", kPersistentScene).AddComponent<RecordingAdsManager>();
    Run(kFrame);
  }
  void Close() {
    if (!session) return;
    session->Quit();
    scope.reset();
    session.reset();
  }

  World& world() { return session->world(); }
  void Run(double seconds) { session->RunFor(seconds, kFrame); }
  Entity& At(const std::string& path) {
    Entity* e = world().FindPath(path);
    if (!e) throw std::runtime_error("no " + path);
    return *e;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = At(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }
  bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
  std::string Text(const std::string& path) { return Get<HudText>(path).text; }
  bool Enabled(const std::string& path) { return Get<HudButton>(path).interactable; }
  int Step() { return GlobalData::GetCurrentStepNumber(kMap); }
  glm::vec2 Character() {
    const glm::vec3 p = At("Player").transform().position();
    return {p.x, p.z};
  }
  void Put(glm::vec2 at) { At("Player").transform().SetPosition({at.x, 0.f, at.y}); }
  // Walks into a room's trigger and waits until its panel is up and the wipe has gone.
  void Enter(glm::vec2 desk) {
    Put(desk);
    Run(PanelTransition::kSlideOutUntilSeconds + 0.1);
  }

  // A press and a release on the button's centre, as a finger on the screen, then a frame.
  void Tap(const std::string& path) {
    Hud* hud = Hud::Find(world());
    ASSERT_NE(hud, nullptr);
    hud->Layout();
    const HudButton& button = Get<HudButton>(path);
    ASSERT_TRUE(button.shown()) << path << " is not on screen";
    const glm::vec2 at = button.screenRect().center();
    hud->PointerDown(kMousePointer, at);
    hud->PointerUp(kMousePointer, at);
    Run(kFrame);
  }
  static int Buttons(const Entity& e) {
    int n = e.GetComponent<HudButton>() ? 1 : 0;
    for (const Entity* child : e.children()) n += Buttons(*child);
    return n;
  }
  int LitPips(const std::string& row) {
    int lit = 0;
    for (int i = 0; i < 5; ++i) lit += Shown(row + "/Pips/Pip" + std::to_string(i) + "/Lit") ? 1 : 0;
    return lit;
  }

  TempFolder data{"panels"};
  std::unique_ptr<GameSession> session;
  std::optional<SessionContext::Scope> scope;
};

}  // namespace freshstand::testing
