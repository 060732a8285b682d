// The fruit loop of the stations test shop played from outside: the built
// program runs headless on maps/stations.json with a fresh data folder while
// a scripted route collects the door cash, pays the juice machine's upgrade
// pad, harvests both trees, washes the fruit, carries the crates to the juice
// machine, takes the juice and fills the counter. The stored progress and the
// world summary of --dump-state show each station did its part, and a second
// run rebuilds the shop from what was stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "program_runner.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kDoorCash = 30;  // notes on the door pile, 1 each
constexpr int kFirstUpgradePrice = 20;
constexpr int kCounterCapacity = 8;  // the counter's MaxItem
constexpr int kTutorialSteps = 9;

// The entity at `path` ("Shop/SaleCounter/Top") in the summary's roots; null when absent.
const json* FindEntity(const json& roots, const std::string& path) {
  const json* level = &roots;
  const json* found = nullptr;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t slash = path.find('/', from);
    const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    found = nullptr;
    for (const json& e : *level) {
      if (e["name"] == name) {
        found = &e;
        break;
      }
    }
    if (!found || slash == std::string::npos) return found;
    if (!found->contains("children")) return nullptr;
    level = &(*found)["children"];
    from = slash + 1;
  }
  return found;
}

bool Active(const json& entity) { return entity.value("active", true); }

int CountChildren(const json& entity, const std::function<bool(const json&)>& pick) {
  int n = 0;
  if (entity.contains("children")) {
    for (const json& child : entity["children"]) n += pick(child) ? 1 : 0;
  }
  return n;
}

int StoredInt(const json& store, const std::string& key) {
  return store.contains(key) ? store[key].get<int>() : -1;
}

class StationsLoop : public ::testing::Test {
 protected:
  // Runs the shop for `seconds`, with the route when asked, and returns the state dump.
  json Run(double seconds, bool withRoute) {
    const fs::path dump = dir / "state.json";
    std::string args = "--headless --map " + std::string(FRESHSTAND_MAPS_DIR) + "/stations.json --seconds " +
                       std::to_string(seconds) + " --seed 9 --data-dir " + (dir / "data").string() +
                       " --dump-state " + dump.string();
    if (withRoute) args += " --input " + std::string(FRESHSTAND_TEST_DATA_DIR) + "/stations_route.json";
    const testing::RunResult r = testing::RunGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(testing::ReadFile(dump));
  }

  testing::TempFolder dir{"loop"};
};

TEST_F(StationsLoop, TheRouteCarriesFruitFromTheTreesToTheCounterAndAReplayRebuildsTheShop) {
  // The route ends after 61 s; the margin lets a slower step finish.
  const json played = Run(66, true);
  const json& store = played["store"];
  const json& roots = played["world"]["roots"];
  ASSERT_EQ(played["world"]["scene"], "StationsMap");

  EXPECT_EQ(StoredInt(store, "DoorCoinsStationsMap"), 1) << "the starting cash was taken";
  EXPECT_EQ(StoredInt(store, "MoneyDataDoorCashStationsMap"), 0) << "no note left on the door pile";
  EXPECT_EQ(StoredInt(store, "currentMachineUpgradeLevelJuiceMachineStationsMap"), 1);
  EXPECT_EQ(StoredInt(store, "AreaPriceJuiceMachine1StationsMap"), 60) << "the next level's price is loaded";
  EXPECT_EQ(StoredInt(store, "Cash"), kDoorCash - kFirstUpgradePrice);
  EXPECT_EQ(StoredInt(store, "currentStepNumberStationsMap"), kTutorialSteps) << "every step was completed";
  EXPECT_EQ(StoredInt(store, "CounterDataSaleCounter0StationsMap"), kCounterCapacity);
  // Each station's tutorial hook ran, once.
  for (const char* flag : {"_HarvestOrangeTutorial", "HarvestOrangeDoneTutorial", "FruitWahingTutorial",
                           "FruitCrateCollectTutorial", "_FruitCrateDropTutorial", "CollectItemTutorial",
                           "DropItemTutorial", "MachinePadTutorial"}) {
    EXPECT_EQ(StoredInt(store, std::string(flag) + "StationsMap"), 1) << flag;
  }

  const json* counterTop = FindEntity(roots, "Shop/SaleCounter/Top");
  ASSERT_NE(counterTop, nullptr);
  EXPECT_EQ(CountChildren(*counterTop, [](const json& e) { return e["name"] == "JuiceCup"; }),
            kCounterCapacity);
  const json* counterMax = FindEntity(roots, "Shop/SaleCounter/Max");
  ASSERT_NE(counterMax, nullptr);
  EXPECT_TRUE(Active(*counterMax)) << "a full counter shows MAX";
  const json* orchard = FindEntity(roots, "Shop/Orchard");
  ASSERT_NE(orchard, nullptr);
  EXPECT_TRUE(Active(*orchard)) << "the tutorial revealed the trees";
  const json* pad = FindEntity(roots, "Shop/JuicePad");
  ASSERT_NE(pad, nullptr);
  EXPECT_TRUE(Active(*pad)) << "the next level is still for sale";
  const json* doorCash = FindEntity(roots, "Shop/DoorCash");
  ASSERT_NE(doorCash, nullptr);
  EXPECT_EQ(CountChildren(*doorCash, [](const json& e) { return e["name"] == "CashNote" && Active(e); }), 0);
  const json* machine = FindEntity(roots, "Shop/JuiceMachine");
  ASSERT_NE(machine, nullptr);
  const int cupsLeft = CountChildren(*machine, [](const json& e) { return e["name"] == "JuiceCup"; });
  EXPECT_GT(cupsLeft, 0) << "four crates make more juice than the counter holds";
  EXPECT_EQ(StoredInt(store, "MachineDataJuiceMachineStationsMap"), cupsLeft);

  // A second run without input starts from what was stored.
  const json replay = Run(2, false);
  const json& again = replay["store"];
  const json& replayRoots = replay["world"]["roots"];
  EXPECT_EQ(StoredInt(again, "Cash"), kDoorCash - kFirstUpgradePrice)
      << "the door cash is not laid out again";
  EXPECT_EQ(StoredInt(again, "currentStepNumberStationsMap"), kTutorialSteps);
  EXPECT_EQ(StoredInt(again, "currentMachineUpgradeLevelJuiceMachineStationsMap"), 1);
  const json* restoredTop = FindEntity(replayRoots, "Shop/SaleCounter/Top");
  ASSERT_NE(restoredTop, nullptr);
  EXPECT_EQ(CountChildren(*restoredTop, [](const json& e) { return e["name"] == "JuiceCup"; }),
            kCounterCapacity);
  const json* restoredMachine = FindEntity(replayRoots, "Shop/JuiceMachine");
  ASSERT_NE(restoredMachine, nullptr);
  EXPECT_EQ(CountChildren(*restoredMachine, [](const json& e) { return e["name"] == "JuiceCup"; }), cupsLeft);
  const json* restoredOrchard = FindEntity(replayRoots, "Shop/Orchard");
  ASSERT_NE(restoredOrchard, nullptr);
  EXPECT_TRUE(Active(*restoredOrchard)) << "what the tutorial revealed stays revealed";
  const json* restoredDoor = FindEntity(replayRoots, "Shop/DoorCash");
  ASSERT_NE(restoredDoor, nullptr);
  EXPECT_EQ(CountChildren(*restoredDoor, [](const json& e) { return e["name"] == "CashNote" && Active(e); }),
            0);
}

}  // namespace
}  // namespace freshstand
