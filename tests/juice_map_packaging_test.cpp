// The juice map's packaging steps played from outside: the program runs
// headless on map 1 from a data folder saved at step 23 (the shop open up to
// the drive-thru window, four juices waiting at the machine), while
// tests/data/juice_packaging_route.json walks the character onto the packing
// pad, to the juice machine, to the packing counter, to the box pick-up and
// to the drive-thru counter, stepping round the packing table's upgrade pad.
// Each of those completes its tutorial step, both stations' upgrade pads show,
// and a restart shows the packing corner and the box on the drive-thru counter.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "juice_saves.hpp"
#include "platform/store/pref_store.hpp"
#include "program_runner.hpp"
#include "state_dump.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::Active;
using testing::CountChildren;
using testing::FindEntity;
using testing::StoredInt;

constexpr const char* kMap = "JuiceMap";
constexpr int kCash = testing::kPackingStepCash;
constexpr int kPackingPadPrice = 200;
constexpr int kAfterDriveThruDrop = 28;  // "Business is booming!"

class JuiceMapPackaging : public ::testing::Test {
 protected:
  void SetUp() override { testing::SaveAtThePackingStep(dir / "data"); }

  json Run(double seconds, bool withRoute) {
    const fs::path dump = dir / "state.json";
    std::string args = "--headless --map 1 --maps-dir " + std::string(FRESHSTAND_MAPS_DIR) + " --seconds " +
                       std::to_string(seconds) + " --seed 9 --data-dir " + (dir / "data").string() +
                       " --dump-state " + dump.string();
    if (withRoute)
      args += " --input " + std::string(FRESHSTAND_TEST_DATA_DIR) + "/juice_packaging_route.json";
    const testing::RunResult r = testing::RunGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(testing::ReadFile(dump));
  }

  static int BoxesOnTheDriveThruCounter(const json& roots) {
    const json* top = FindEntity(roots, "DriveThru/Window/DriveThruCounter/Top");
    return top ? CountChildren(*top, [](const json& e) { return Active(e); }) : -1;
  }

  testing::TempFolder dir{"juice-packaging"};
};

TEST_F(JuiceMapPackaging, TheRouteOpensThePackingTableBoxesFourJuicesAndSellsTheBoxAtTheWindow) {
  // The route ends after 25 s; the box is finished about 12 s after the drop.
  const json played = Run(27, true);
  const json& store = played["store"];
  const json& roots = played["world"]["roots"];
  const std::string map = kMap;

  EXPECT_EQ(StoredInt(store, "AreaPackingPad" + map), 1);
  EXPECT_EQ(StoredInt(store, "Cash"), kCash - kPackingPadPrice);
  for (const char* flag : {"CollectItemTutorialForDriveThru", "DropItemTutorialForPackageTable",
                           "DroneItemTutorialForPackageTable", "CollectPackageItemTutorial",
                           "DropPackageItemTutorialForDriveThru"}) {
    EXPECT_EQ(StoredInt(store, flag + map), 1) << flag;
  }
  EXPECT_EQ(StoredInt(store, "currentStepNumber" + map), kAfterDriveThruDrop)
      << "pad, juice, box finished, box picked up, box handed over: one step each";
  EXPECT_EQ(StoredInt(store, "CounterDataPackageCounter1" + map), 0) << "every juice was packed";
  // A car waits at the window: it buys the box at once and pays onto the window's pile.
  EXPECT_EQ(StoredInt(store, "CounterDataDriveThruCounter2" + map), 0);
  EXPECT_EQ(BoxesOnTheDriveThruCounter(roots), 0);
  EXPECT_GT(StoredInt(store, "MoneyDataWindowCash" + map), 0) << "the car paid for its box";
  const json* packing = FindEntity(roots, "DriveThru/Packing");
  ASSERT_NE(packing, nullptr);
  EXPECT_TRUE(Active(*packing));
  for (const char* look : {"Reserved/UpgradeNodeDriveThru/Look", "Reserved/UpgradeNodePacking/Look"}) {
    const json* shown = FindEntity(roots, look);
    ASSERT_NE(shown, nullptr) << look;
    EXPECT_TRUE(Active(*shown)) << look << ": its station is open";
  }

  const json replay = Run(2, false);
  EXPECT_EQ(StoredInt(replay["store"], "Cash"), kCash - kPackingPadPrice) << "the pad is not paid twice";
  EXPECT_EQ(StoredInt(replay["store"], "currentStepNumber" + map), kAfterDriveThruDrop);
  EXPECT_TRUE(Active(*FindEntity(replay["world"]["roots"], "DriveThru/Packing")));
  EXPECT_EQ(StoredInt(replay["store"], "MoneyDataWindowCash" + map),
            StoredInt(store, "MoneyDataWindowCash" + map))
      << "the window's cash is restored";
}

}  // namespace
}  // namespace freshstand
