// The juice map's last steps played from outside, ads and all: the program
// starts on the splash (which brings the ad manager and the offline network:
// every load fills after half a second, an interstitial counts down 5 s, a
// rewarded ad 5 s) with a shop saved at step 25, while
// tests/data/juice_last_steps_route.json plays on, in seconds of the run's
// clock (the splash takes its first 2.5; full-screen ads hold the game, not
// the clock):
//    3    the on-screen boost button (the seed shows the gloves'); its rewarded
//         ad runs to the end and the gloves start 0.15 s later
//    9-14 to the juice machine for its four juices, onto the packing counter
//   28-30 the finished box from the pick-up onto the drive-thru counter
//   31-33 round the tables onto table 4's pad (300)
//   37-40 along the dining room onto table 5's pad (400)
//   41.5  the free moving-item offer of step 26 closed while the pad takes
//         the cash; then step 30 and the map panel
//   69    the ad timer's interstitial (from 67.5) closed with its close button
//   70-71 the ice-cream parlour on the map panel, "Play": its loading screen
//   78-80 from the placeholder the map button, the juice bar, "Play"
// Each test stops the same run at its own moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/pref_store.hpp"
#include "program_runner.hpp"
#include "state_dump.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::Active;
using testing::FindEntity;
using testing::StoredInt;

constexpr const char* kMap = "JuiceMap";
constexpr int kCash = 750;
constexpr int kTablePads = 300 + 400;  // tables 4 and 5
constexpr int kPackingStep = 25;
constexpr int kMapStep = 30;
constexpr double kFrame = 1.0 / 60.0;  // a headless run's frame of the run's clock
constexpr double kRewardedSeconds = 5.0;
constexpr double kInterstitialSeconds = 5.0;
// Game seconds at which each test stops the run: the map panel open, the placeholder shown, the juice bar
// back.
constexpr double kAtTheMapPanel = 60;
constexpr double kOnThePlaceholder = 71;
constexpr double kBackAtTheJuiceBar = 76;

// A shop saved at step 25: everything up to the packing table bought, four
// juices waiting at the machine, every earlier one-time prompt seen; no staff.
void SaveShopAtStep25(const fs::path& data) {
  PrefStore store(data);
  const std::string map = kMap;
  store.SetInt("_LastMapPlay", 1);
  store.SetInt("Cash", kCash);
  store.SetInt("currentStepNumber" + map, kPackingStep);
  store.SetInt("MachineDataJuiceMachine" + map, 4);
  for (const char* pad :
       {"MainDoorPad", "OrangeTreePad", "WasherPad", "JuicePad", "Table2Pad", "StaffRoomPad",
        "UpgradeRoomPad", "StrawberryTreePad", "Table3Pad", "WindowPad", "PackingPad"}) {
    store.SetInt("Area" + std::string(pad) + map, 1);
  }
  for (const char* flag :
       {"DoorCoins", "_HarvestOrangeTutorial", "HarvestOrangeDoneTutorial", "FruitWahingTutorial",
        "FruitCrateCollectTutorial", "_FruitCrateDropTutorial", "CollectItemTutorial", "DropItemTutorial",
        "SaleItemTutorial", "CollectGarbageTutorial", "TrashGarbageTutorial", "HRTutorial",
        "PlayerUpgradTutorial", "CollectItemTutorialForDriveThru", "FirstAd", "AppRating"}) {
    store.SetInt(flag + map, 1);
  }
  store.SetInt("workerTutorial", 1);
  ASSERT_TRUE(store.Flush()) << store.flushProblem();
}

struct Played {
  json dump;
  std::string log;
  // How long full-screen ads held the game: the run's clock less the game's.
  double heldSeconds() const {
    return dump["world"]["frames"].get<double>() * kFrame - dump["world"]["time"].get<double>();
  }
  int Lines(const std::string& line) const {
    int n = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + line.size())) ++n;
    return n;
  }
  bool Shown(const std::string& path) const {
    const json* e = FindEntity(dump["world"]["roots"], path);
    EXPECT_NE(e, nullptr) << path;
    return e && Active(*e);
  }
  int Stored(const std::string& key) const { return StoredInt(dump["store"], key); }
};

class JuiceMapLastSteps : public ::testing::Test {
 protected:
  void SetUp() override { SaveShopAtStep25(dir / "data"); }

  // From the splash, as a player starts, for `seconds` of game time with the route.
  Played Run(double seconds) {
    const fs::path dump = dir / "state.json";
    const testing::RunResult r = testing::RunGame(
        "--headless --verbose --seed 2 --maps-dir " + std::string(FRESHSTAND_MAPS_DIR) + " --seconds " +
        std::to_string(seconds) + " --data-dir " + (dir / "data").string() + " --input " +
        std::string(FRESHSTAND_TEST_DATA_DIR) + "/juice_last_steps_route.json --dump-state " + dump.string());
    EXPECT_EQ(r.status, 0) << r.err;
    return {json::parse(testing::ReadFile(dump)), r.err};
  }

  static void ExpectProgressOfStep30(const Played& p) {
    const std::string map = kMap;
    EXPECT_EQ(p.Stored("currentStepNumber" + map), kMapStep);
    EXPECT_EQ(p.Stored("MapTutorial" + map), 1);
    EXPECT_EQ(p.Stored("Cash"), kCash - kTablePads) << "each table paid once, nothing else spent";
    for (const char* pad : {"PackingPad", "Table4Pad", "Table5Pad"})
      EXPECT_EQ(p.Stored("Area" + std::string(pad) + map), 1) << pad;
    for (const char* flag : {"DropItemTutorialForPackageTable", "CollectPackageItemTutorial",
                             "DropPackageItemTutorialForDriveThru", "FreeRider"}) {
      EXPECT_EQ(p.Stored(flag + map), 1) << flag;
    }
    EXPECT_EQ(p.Stored("CounterDataPackageCounter1" + map), 0) << "every juice went into the box";
  }

  testing::TempFolder dir{"juice-last-steps"};
};

TEST_F(JuiceMapLastSteps, Step30OpensTheMapPanelForTheParlourWhileTheWatchedBoostRuns) {
  const Played p = Run(kAtTheMapPanel);
  ASSERT_EQ(p.dump["world"]["scene"], kMap);
  ExpectProgressOfStep30(p);
  EXPECT_TRUE(p.Shown("CanvasUI/Maps/MapPanel"));
  EXPECT_TRUE(p.Shown("CanvasUI/Maps/MapPanel/Card/Hand")) << "the tutorial points at the parlour";
  EXPECT_FALSE(p.Shown("CanvasUI/Maps/EnterMapPanel"));
  EXPECT_FALSE(p.Shown("CanvasUI/Boosts/FreeMovingItemPanel")) << "the free offer was closed";
  EXPECT_FALSE(p.Shown("CanvasUI/Boosts/WheelsTimer")) << "and gave nothing";

  // The rewarded ad was watched to the end, once, and its gloves run.
  EXPECT_EQ(p.Lines("Showing rewarded ad."), 1);
  EXPECT_EQ(p.Lines("Rewarded ad granted a reward: 1 Reward"), 1);
  EXPECT_EQ(p.Lines("rewarded Type IAPPlayerCapacity"), 1);
  EXPECT_TRUE(p.Shown("CanvasUI/Boosts/CapacityTimer"));
  EXPECT_TRUE(p.Shown("Player/LeftGlove"));
  EXPECT_FALSE(p.Shown("CanvasUI/Boosts/CapacityButton")) << "the pressed button went";
  EXPECT_NEAR(p.heldSeconds(), kRewardedSeconds, 2 * kFrame) << "the game stood still for the ad";
  EXPECT_EQ(p.Lines("Showing interstitial ad."), 0) << "the ad timer has not run out yet";
}

TEST_F(JuiceMapLastSteps, TheInterstitialIsClosedAndTheParlourIsAPlaceholderThatSaysSo) {
  const Played p = Run(kOnThePlaceholder);
  ASSERT_EQ(p.dump["world"]["scene"], "IceCreamMap");
  EXPECT_TRUE(p.Shown("CanvasUI/MapTitle"));
  EXPECT_TRUE(p.Shown("CanvasUI/Notice")) << "\"This map is being built\"";
  EXPECT_EQ(p.Lines("Scene is Loading"), 1) << "the parlour came after its loading screen";
  ExpectProgressOfStep30(p);

  for (const char* line : {"Showing interstitial ad.", "Interstitial ad full screen content opened.",
                           "Interstitial ad full screen content closed."}) {
    EXPECT_EQ(p.Lines(line), 1) << line;
  }
  EXPECT_EQ(p.Lines("Interstitial ad failed"), 0);
  // The close button ended it a second and a half in, well before its countdown.
  const double interstitialHeld = p.heldSeconds() - kRewardedSeconds;
  EXPECT_GT(interstitialHeld, 1.0);
  EXPECT_LT(interstitialHeld, kInterstitialSeconds - 2.0);
}

TEST_F(JuiceMapLastSteps, TheJuiceBarComesBackFromThePlaceholderWithItsProgress) {
  const Played p = Run(kBackAtTheJuiceBar);
  ASSERT_EQ(p.dump["world"]["scene"], kMap);
  ExpectProgressOfStep30(p);
  for (const char* table : {"Dining/Table4", "Dining/Table5", "DriveThru/Packing"})
    EXPECT_TRUE(p.Shown(table)) << table;
  for (const char* look : {"Dining/Table4Pad/Look", "Dining/Table5Pad/Look"})
    EXPECT_FALSE(p.Shown(look)) << look;
  EXPECT_TRUE(p.Shown("Dining/SpecialTablePad/Look")) << "step 30 still asks for the special table";
  EXPECT_FALSE(p.Shown("CanvasUI/Maps/MapPanel")) << "the map tutorial is not shown again";
  EXPECT_EQ(p.Lines("Scene is Loading"), 1) << "the juice bar loads at once";
  EXPECT_EQ(p.Lines("Rewarded ad granted"), 1) << "no reward came twice";
}

}  // namespace
}  // namespace freshstand
