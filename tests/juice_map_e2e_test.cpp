// The juice map's first minutes played from outside: the built program runs
// headless on map 1 with a fresh data folder while tests/data/juice_route.json
// walks the character through them: the starting cash by the door, the door
// pad and its opening show, the orange tree's pad and the harvest, the washing
// machine's pad (the washer takes the oranges), the crate pick-up, the juice
// machine's pad, the crate drop, the juice machine and the counter, ending on
// the till. The stored progress and the world summary of --dump-state show the
// tutorial followed every hook in order, and a second run rebuilds the shop
// from what was stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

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

constexpr int kDoorCash = 80;
constexpr int kFirstPads = 10 + 10 + 15 + 25;  // the door, the orange tree, the washer, the juice machine
constexpr int kTillStep = 12;                  // "Stand at the till ...": serving needs customers

// Where the map stands once the route is walked, and again after a restart.
struct Shown {
  const char* path;
  bool active;
};
constexpr Shown kShown[] = {
    {"Entrance/Locked", false},
    {"Entrance/MainDoor", true},
    {"Garden/OrangeTree", true},
    {"Kitchen/Washer", true},
    {"Kitchen/JuiceMachine", true},
    {"Shop/Till", true},
    {"Garden/StrawberryTreePad", false},
    {"Dining/Table2Pad", false},
    {"StaffRoom/Pad", false},
};

class JuiceMapStart : public ::testing::Test {
 protected:
  // Runs map 1 for `seconds`, with the route when asked, and returns the state dump.
  json Run(double seconds, bool withRoute) {
    const fs::path dump = dir / "state.json";
    std::string args = "--headless --map 1 --maps-dir " + std::string(FRESHSTAND_MAPS_DIR) + " --seconds " +
                       std::to_string(seconds) + " --seed 9 --data-dir " + (dir / "data").string() +
                       " --dump-state " + dump.string();
    if (withRoute) args += " --input " + std::string(FRESHSTAND_TEST_DATA_DIR) + "/juice_route.json";
    const testing::RunResult r = testing::RunGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(testing::ReadFile(dump));
  }

  static void ExpectShopShown(const json& roots) {
    for (const Shown& s : kShown) {
      const json* e = FindEntity(roots, s.path);
      ASSERT_NE(e, nullptr) << s.path;
      EXPECT_EQ(Active(*e), s.active) << s.path;
    }
  }

  testing::TempFolder dir{"juice"};
};

TEST_F(JuiceMapStart, TheRouteOpensTheShopRunsTheFruitLoopAndStocksTheCounterAndARestartKeepsIt) {
  // The route ends after 80 s; the margin lets a slower step finish.
  const json played = Run(85, true);
  const json& store = played["store"];
  const json& roots = played["world"]["roots"];
  ASSERT_EQ(played["world"]["scene"], "JuiceMap");

  EXPECT_EQ(StoredInt(store, "DoorCoinsJuiceMap"), 1) << "the starting cash was taken";
  EXPECT_EQ(StoredInt(store, "MoneyDataDoorCashJuiceMap"), 0);
  EXPECT_EQ(StoredInt(store, "Cash"), kDoorCash - kFirstPads);
  EXPECT_EQ(StoredInt(store, "currentStepNumberJuiceMap"), kTillStep);
  for (const char* pad : {"MainDoorPad", "OrangeTreePad", "WasherPad", "JuicePad"}) {
    EXPECT_EQ(StoredInt(store, std::string("Area") + pad + "JuiceMap"), 1) << pad;
  }
  for (const char* flag :
       {"_HarvestOrangeTutorial", "HarvestOrangeDoneTutorial", "FruitWahingTutorial",
        "FruitCrateCollectTutorial", "_FruitCrateDropTutorial", "CollectItemTutorial", "DropItemTutorial"}) {
    EXPECT_EQ(StoredInt(store, std::string(flag) + "JuiceMap"), 1) << flag;
  }
  const int stocked = StoredInt(store, "CounterDataSaleCounter0JuiceMap");
  EXPECT_GT(stocked, 0);
  const json* top = FindEntity(roots, "Shop/SaleCounter/Top");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(CountChildren(*top, [](const json& e) { return e["name"] == "Juice"; }), stocked);
  ExpectShopShown(roots);

  const json replay = Run(2, false);
  const json& again = replay["store"];
  EXPECT_EQ(StoredInt(again, "Cash"), kDoorCash - kFirstPads)
      << "no pad is paid twice, no cash laid out again";
  EXPECT_EQ(StoredInt(again, "currentStepNumberJuiceMap"), kTillStep);
  const json* restoredTop = FindEntity(replay["world"]["roots"], "Shop/SaleCounter/Top");
  ASSERT_NE(restoredTop, nullptr);
  EXPECT_EQ(CountChildren(*restoredTop, [](const json& e) { return e["name"] == "Juice"; }), stocked);
  ExpectShopShown(replay["world"]["roots"]);
}

}  // namespace
}  // namespace freshstand
