// The juice map's first minutes played from outside: the built program runs
// headless on map 1 with a fresh data folder while tests/data/juice_route.json
// walks the character through them: the starting cash by the door, the door
// pad and its opening show, the orange tree's pad and the harvest, the washing
// machine's pad (the washer takes the oranges), the crate pick-up, the juice
// machine's pad, the crate drop, the juice machine and the counter, ending on
// the till, where the first customers buy and go to eat; then it cleans their
// table, throws the garbage away, collects the cash and buys the second table.
// The stored progress and the world summary of --dump-state show the tutorial
// followed every hook in order, and a second run rebuilds the shop from what
// was stored.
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
// The door, the orange tree, the washer, the juice machine and table 2.
constexpr int kPads = 10 + 10 + 15 + 25 + 40;
// What the till's and table 1's piles paid for the juice of the seeded run (a pile pays the
// whole part of each note).
constexpr int kEarned = 25;
constexpr int kStaffRoomStep = 16;  // the step after the second table

// Where the map stands once the route is walked, and again after a restart.
struct Shown {
  const char* path;
  bool active;
};
constexpr Shown kShown[] = {
    {"Entrance/Locked", false},       {"Entrance/MainDoor", true},
    {"Garden/OrangeTree", true},      {"Kitchen/Washer", true},
    {"Kitchen/JuiceMachine", true},   {"Dining/Table2", true},
    {"Dining/Table2Pad/Look", false}, {"StaffRoom/StaffRoomPad", true},
    {"Dining/Table3Pad", false},      {"Garden/StrawberryTreePad", false},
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

TEST_F(JuiceMapStart, TheRouteRunsTheShopFromTheDoorCashToTheSecondTableAndARestartKeepsIt) {
  // The route ends after 113 s; the margin lets a slower step finish.
  const json played = Run(118, true);
  const json& store = played["store"];
  const json& roots = played["world"]["roots"];
  ASSERT_EQ(played["world"]["scene"], "JuiceMap");

  EXPECT_EQ(StoredInt(store, "DoorCoinsJuiceMap"), 1) << "the starting cash was taken";
  EXPECT_EQ(StoredInt(store, "MoneyDataDoorCashJuiceMap"), 0);
  EXPECT_EQ(StoredInt(store, "Cash"), kDoorCash - kPads + kEarned);
  EXPECT_EQ(StoredInt(store, "currentStepNumberJuiceMap"), kStaffRoomStep);
  for (const char* pad : {"MainDoorPad", "OrangeTreePad", "WasherPad", "JuicePad", "Table2Pad"}) {
    EXPECT_EQ(StoredInt(store, std::string("Area") + pad + "JuiceMap"), 1) << pad;
  }
  for (const char* flag :
       {"_HarvestOrangeTutorial", "HarvestOrangeDoneTutorial", "FruitWahingTutorial",
        "FruitCrateCollectTutorial", "_FruitCrateDropTutorial", "CollectItemTutorial", "DropItemTutorial",
        "SaleItemTutorial", "CollectGarbageTutorial", "TrashGarbageTutorial"}) {
    EXPECT_EQ(StoredInt(store, std::string(flag) + "JuiceMap"), 1) << flag;
  }
  EXPECT_EQ(StoredInt(store, "CounterDataSaleCounter0JuiceMap"), 0) << "the customers bought every juice";
  for (const char* pile : {"TillCash", "Table1Tips"}) {
    EXPECT_EQ(StoredInt(store, std::string("MoneyData") + pile + "JuiceMap"), 0) << pile << " was collected";
  }
  const json* spawn = FindEntity(roots, "Visitors/CustomerSpawn");
  ASSERT_NE(spawn, nullptr);
  EXPECT_GE(CountChildren(*spawn, [](const json& e) { return Active(e); }), 2) << "customers came in";
  ExpectShopShown(roots);

  const json replay = Run(2, false);
  const json& again = replay["store"];
  EXPECT_EQ(StoredInt(again, "Cash"), kDoorCash - kPads + kEarned)
      << "no pad is paid twice, no cash laid out again";
  EXPECT_EQ(StoredInt(again, "currentStepNumberJuiceMap"), kStaffRoomStep);
  ExpectShopShown(replay["world"]["roots"]);
}

}  // namespace
}  // namespace freshstand
