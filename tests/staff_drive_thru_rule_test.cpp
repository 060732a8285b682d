// The worker's drive-thru rule on the juice map, in the small shop of
// staff_rig.hpp with a drive-thru counter and a package pick-up added: which
// workers take boxes to the window and when, and the boxes' way there.

#include <gtest/gtest.h>

#include <string>

#include "core/global_data.hpp"
#include "core/pickup_items.hpp"
#include "staff_rig.hpp"
#include "stations/package_pickup.hpp"

namespace freshstand::testing {
namespace {

using Helper::WorkerState;

constexpr int kJuiceMap = 1;

// The drive-thru counter east of the sale counter and the pick-up by the HR spot.
constexpr const char* kDriveThruStations = R"(
    { "name": "DriveThru", "position": [9, 0, -3],
      "components": { "Collider": { "isTrigger": true, "radius": 1.0 },
                      "Counter": { "CounterID": 2, "AcceptType": "ItemPackage", "GeneratePosition": "./Top",
                                   "stackData": [ { "parent": "./Top", "offSetYForPackageItem": 0.5 } ], "MaxItem": 6 } },
      "children": [ { "name": "Top", "position": [0, 1, 0] } ] },
    { "name": "Pickup", "position": [-4, 0, 6],
      "components": { "Collider": { "isTrigger": true, "radius": 1.0 },
                      "PackagePickup": { "stackData": [ { "parent": "./Pile", "offSetYForPackageItem": 0.5 } ] } },
      "children": [ { "name": "Pile" } ] })";

struct DriveThruShop {
  DriveThruShop(int id, int drinks) : shop(WorkerEntity("Worker", id, -8, 5) + "," + kDriveThruStations) {
    EXPECT_TRUE(shop.Load(kJuiceMap));
    GlobalData::SetMachineData("JuiceMachine", drinks);
    StoreManager& stations = shop.Find<StoreManager>("Managers");
    stations.DriveThruCounter = &driveThru();
    stations.PackageBox = &pickup();
  }
  Counter& driveThru() { return shop.Find<Counter>("DriveThru"); }
  PackagePickup& pickup() { return shop.Find<PackagePickup>("Pickup"); }
  Worker& worker() { return shop.worker("Worker"); }

  Entity& Box(Entity* parent) {
    Entity& box = shop.world.CreateEntity("Box", parent);
    box.AddComponent<PickupItems>().ItemType = Helper::ItemType::ItemPackage;
    return box;
  }
  void BoxesAtPickup(int n) {
    StackData& pile = pickup().stackData[0];
    for (int i = 0; i < n; ++i) {
      pile.items.emplace_back(&Box(pile.parent.get()));
      pile.count += 1;
      pile.distanceY += 0.5f;
    }
  }
  void BoxesAtWindow(int n) {
    StackData& top = driveThru().stackData[0];
    for (int i = 0; i < n; ++i) top.items.emplace_back(&Box(top.parent.get()));
  }
  void StockSaleCounter(int n) {
    for (int i = 0; i < n; ++i) {
      Entity& drink = shop.world.CreateEntity("Drink", shop.counter().GeneratePosition.get());
      shop.counter().stackData[0].items.emplace_back(&drink);
    }
  }
  StaffShop shop;
};

struct RuleCase {
  std::string name;
  int workerID;
  int drinks;  // at the machine: none sends the worker to the fruit first
  int boxesAtPickup;
  int boxesAtWindow;
  WorkerState expected;
  bool holdingDrink = false;  // a drink the sale counter had no room for
};

class DriveThruRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DriveThruRuleTest, TheWindowIsServedEmptyOrFromFiveOnByLaterWorkers) {
  const RuleCase& c = GetParam();
  DriveThruShop rig(c.workerID, c.drinks);
  rig.BoxesAtPickup(c.boxesAtPickup);
  rig.BoxesAtWindow(c.boxesAtWindow);
  if (c.workerID == 0) {
    // Work the first worker never takes: a short counter and a dirty table.
    rig.shop.table(0).NeedCleaner = true;
  } else {
    rig.StockSaleCounter(10);
  }
  Worker& worker = rig.worker();
  if (c.holdingDrink) {
    Entity& drink = rig.shop.world.CreateEntity("Drink", worker.Data.parent.get());
    drink.AddComponent<PickupItems>().ItemType = Helper::ItemType::Item;
    worker.Data.items.emplace_back(&drink);
    worker.Data.count = 1;
  }
  rig.shop.Run(1.0);  // the decision waits half a second
  EXPECT_EQ(worker.State, c.expected);
  if (c.expected == WorkerState::OnPackagePickupCounter) {
    EXPECT_FALSE(rig.driveThru().isNotWorker) << "claimed";
    EXPECT_EQ(worker.CounterID, Counter::kDriveThruCounterID);
    EXPECT_EQ(worker.CurrentTarget.get(), &rig.driveThru());
  } else {
    EXPECT_TRUE(rig.driveThru().isNotWorker);
  }
}

INSTANTIATE_TEST_SUITE_P(
    JuiceMap, DriveThruRuleTest,
    ::testing::Values(
        RuleCase{"FirstWorkerTakesBoxesToAnEmptyWindow", 0, 4, 2, 0, WorkerState::OnPackagePickupCounter},
        RuleCase{"FirstWorkerLeavesThreeBoxesToTheCars", 0, 4, 2, 3, WorkerState::Free},
        RuleCase{"FirstWorkerLeavesSixBoxesToTheCars", 0, 4, 2, 6, WorkerState::Free},
        RuleCase{"FirstWorkerPicksFruitBeforeAnything", 0, 0, 2, 0, WorkerState::OnField},
        RuleCase{"HiredWorkerTakesBoxesToAnEmptyWindow", 1, 4, 2, 0, WorkerState::OnPackagePickupCounter},
        RuleCase{"HiredWorkerLeavesThreeBoxesToTheCars", 1, 4, 2, 3, WorkerState::Free},
        RuleCase{"HiredWorkerTopsUpSixBoxes", 1, 4, 2, 6, WorkerState::OnPackagePickupCounter},
        RuleCase{"NoBoxAtThePickupNoWalk", 1, 4, 0, 0, WorkerState::Free},
        // The pick-up loads no box onto a drink and the window takes no drink.
        RuleCase{"AWorkerHoldingADrinkLeavesTheBoxes", 0, 4, 2, 0, WorkerState::Free, true}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

TEST(DriveThruRuleChainTest, TheWorkerCarriesBoxesFromThePickupToTheWindowAndDecidesAgain) {
  DriveThruShop rig(0, 4);
  rig.BoxesAtPickup(3);
  Worker& worker = rig.worker();
  ASSERT_TRUE(rig.shop.RunUntil([&] { return rig.driveThru().ItemCount() == 2; }, 30.0))
      << "two boxes, its capacity, reach the window";
  rig.shop.Run(1.0);
  EXPECT_EQ(worker.Data.count, 0);
  // The window holds 2, which only the cars take down: the worker leaves it be.
  EXPECT_NE(worker.State, WorkerState::OnPackagePickupCounter);
  EXPECT_EQ(rig.pickup().PackageCount(), 1);
}

}  // namespace
}  // namespace freshstand::testing
