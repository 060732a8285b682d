// The stations as a map configures them: the fields the map format reads and
// a juice machine that runs from its map data alone.
#include <gtest/gtest.h>

#include <string>

#include "core/map/instance_manager.hpp"
#include "customers/counter.hpp"
#include "map_runtime_scenes.hpp"
#include "stations/collect_fruit_crate.hpp"
#include "stations/machine.hpp"

namespace freshstand {
namespace {

using testing::MapRuntime;
using testing::MapText;

// Describes a small juice stand as map text, loads it through the map runtime and checks what the
// stations hold afterwards. The manager entry names the counter, machine and crate drop by entity,
// while each station reaches its own children by relative path. The test wraps this text in a map
// with a Juice template, loads it, runs one frame and only then reads the registry and the
// stations. Last, it feeds the machine and lets it run on the map's settings.
constexpr const char* kStations = R"(
  { "name": "MapManager", "components": {
      "InstanceManager": { "storeManager": "." },
      "StoreManager": { "Counter": "SaleCounter", "Machines": ["JuiceMachine"],
                        "CollectFruitCratePoint": "CrateDrop" },
      "DataHandler": { "Items": [ { "Type": "Item", "TypePrefsb": "Juice" } ] } } },
  { "name": "SaleCounter", "children": [ { "name": "Top" }, { "name": "Max", "active": false } ],
    "components": { "Counter": { "CounterID": 0, "AcceptType": "Item", "GeneratePosition": "./Top",
                                 "stackData": [ { "parent": "./Top", "offsetY": 0.4 } ], "MaxItem": 6,
                                 "MaxObject": "./Max" } } },
  { "name": "JuiceMachine",
    "children": [ { "name": "Out" }, { "name": "Spout" }, { "name": "Crates" }, { "name": "Max", "active": false } ],
    "components": {
      "Animator": {},
      "Machine": { "isProductNeed": true, "TimeToProduceItem": 0.2, "GeneratePosition": "./Spout",
                   "MaxObject": "./Max", "MachineAnimator": ".",
                   "MachineData": { "Data": { "MaxItemProduced": 3,
                                              "MachineUpgrades": [ { "UpgradeTime": 0.1, "UpgradeValue": 3 } ] } },
                   "stackData": [ { "parent": "./Out", "offsetY": 0.4 } ],
                   "stackDataFruitCrate": [ { "parent": "./Crates", "offSetYForFruitCrate": 0.3 } ],
                   "CurrentItemType": "Strawberry" } } },
  { "name": "CrateDrop", "children": [ { "name": "Point" } ],
    "components": { "CollectFruitCrate": { "CurrentMachine": "JuiceMachine", "CollectPoint": "./Point" } } })";

TEST(StationsMapTest, AMapConfiguresTheStationsAndTheirRegistry) {
  // The runtime gets two maps, and index 1 below picks the second, so the splash entry only fills
  // index 0. The template is called Juice because the DataHandler entry in the station text refers
  // to its item prefab by that name.
  MapRuntime rt({MapText("Splash", ""),
                 "{ \"format\": \"freshstand-map\", \"version\": 1, \"name\": \"JuiceMap\", "
                 "\"templates\": { \"Juice\": { \"components\": { \"PickupItems\": "
                 "{ \"ItemType\": \"Item\" } } } }, \"entities\": [" +
                     std::string(kStations) + "] }"});
  // A load can fail without a recorded problem, so the message tests for an empty list before it
  // calls front().
  ASSERT_TRUE(rt.Load(1)) << (rt.problems.empty() ? "" : rt.problems.front());
  rt.Frames(1);
  const StoreManager* stations = InstanceManager::instance->storeManager.get();
  // Must be an ASSERT, because the pointer is dereferenced in the lines below.
  ASSERT_NE(stations, nullptr);
  Machine* machine = rt.world.FindPath("JuiceMachine")->GetComponent<Machine>();
  EXPECT_EQ(stations->GetSaleCounter().get(), rt.world.FindPath("SaleCounter")->GetComponent<Counter>());
  ASSERT_EQ(stations->GetAllMachines().size(), 1u);
  EXPECT_EQ(stations->GetAllMachines()[0].get(), machine);
  EXPECT_EQ(stations->GetCollectFruitCratePoints()->CurrentMachine.get(), machine);
  EXPECT_EQ(machine->CurrentItemType, Helper::ItemType::Strawberry);
  // The map sets 0.2 s, but its first machine upgrade carries an UpgradeTime of 0.1, and that is
  // the value expected here.
  EXPECT_FLOAT_EQ(machine->TimeToProduceItem, 0.1f) << "the level's time replaces the map's";
  EXPECT_EQ(machine->MachineData.Data.MaxItemProduced, 3);
  EXPECT_EQ(rt.world.FindPath("SaleCounter")->GetComponent<Counter>()->MaxItem, 6);

  // Four is more than the maximum of three in the map, so the stop at three items comes from a
  // limit and not from a lack of input.
  machine->currentlyTotalProduct = 4;  // as a dropped crate does
  machine->StartProductBasedProduction();
  rt.RunFor(2.0);
  EXPECT_EQ(machine->ItemsOnStack(), 3);
  // Max is inactive in the map text, so finding it active shows that the machine switched it on.
  EXPECT_TRUE(rt.world.FindPath("JuiceMachine/Max")->activeSelf());
  // The message is evaluated only when the check fails, when the list has at least one entry, so
  // front() is valid here.
  EXPECT_TRUE(rt.problems.empty()) << rt.problems.front();
}

}  // namespace
}  // namespace freshstand
