// Workers and packaging in the small shop of staff_rig.hpp, with a package
// counter, the package table and its pick-up, and a drive-thru counter added:
// when a worker stocks the package counter or carries boxes to the
// drive-thru, and a shop run in which the boxes keep reaching the drive-thru.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/global_data.hpp"
#include "core/map/data_handler.hpp"
#include "packaging_rig.hpp"
#include "staff_rig.hpp"

namespace freshstand::testing {
namespace {

using Helper::WorkerState;

constexpr int kJuiceMap = 1;
constexpr int kIceCreamMap = 2;

// The packing corner in the north-east, the drive-thru counter in the south-east.
constexpr const char* kPackingEntities = R"(
    { "name": "PackageCounter", "position": [7, 0, 7],
      "components": { "Collider": { "isTrigger": true, "radius": 1.0 },
                      "Counter": { "CounterID": 1, "AcceptType": "Item", "GeneratePosition": "./Top",
                                   "stackData": [ { "parent": "./Top", "offsetY": 0.3 } ], "MaxItem": 8 } },
      "children": [ { "name": "Top", "position": [0, 1, 0] } ] },
    { "name": "PackageTable", "position": [9, 0, 7.6],
      "components": { "Animator": {},
                      "PackageTable": { "IngredientsStack": "PackageCounter", "PickupStack": "Pickup",
                                        "BoxGeneratePosition": "./BoxPlace", "BoxPlaced": "Pickup/Pile/Place",
                                        "PackageWorkerAnimator": ".", "TimeToSalePerItem": 1.5 } },
      "children": [ { "name": "BoxPlace", "position": [0, 0.9, 0] } ] },
    { "name": "Pickup", "position": [10.5, 0, 7],
      "components": { "Collider": { "isTrigger": true, "radius": 1.0 },
                      "PackagePickup": { "stackData": [ { "parent": "./Pile", "offSetYForPackageItem": 0.4 } ] } },
      "children": [ { "name": "Pile", "children": [ { "name": "Place" } ] } ] },
    { "name": "DriveThruCounter", "position": [11, 0, -4],
      "components": { "Collider": { "isTrigger": true, "radius": 1.0 },
                      "Counter": { "CounterID": 2, "AcceptType": "ItemPackage", "GeneratePosition": "./Top",
                                   "stackData": [ { "parent": "./Top", "offSetYForPackageItem": 0.4 } ], "MaxItem": 6 } },
      "children": [ { "name": "Top", "position": [0, 1, 0] } ] })";

// The staff shop with the packing corner, its stations in the registry and
// the box template among the item templates.
class PackagingShop : public StaffShop {
 public:
  explicit PackagingShop(const std::string& workers) : StaffShop(workers + "," + kPackingEntities) {}

  bool Open(int scene) {
    if (!Load(scene)) return false;
    StoreManager& registry = Find<StoreManager>("Managers");
    registry.PackageCounter = &packageCounter();
    registry.DriveThruCounter = &driveThru();
    registry.PackageBox = &pickup();
    Find<DataHandler>("Managers").ItemsData[Helper::ItemType::ItemPackage] = BoxTemplate();
    return true;
  }
  Counter& packageCounter() { return Find<Counter>("PackageCounter"); }
  Counter& driveThru() { return Find<Counter>("DriveThruCounter"); }
  PackagePickup& pickup() { return Find<PackagePickup>("Pickup"); }
  PackageTable& table() { return Find<PackageTable>("PackageTable"); }

  // Stacks boxes on the pick-up or on the drive-thru counter, as if they had been made.
  void PutBoxes(std::vector<StackData>& stacks, Entity& anchor, int n) {
    for (int i = 0; i < n; ++i) {
      Entity* box = BoxTemplate().Instantiate(world, &anchor);
      StackManager::Instance().GenerateStack(box, &anchor, stacks, 0, Helper::WorldSpace::Local);
    }
  }
  // The cars: everything on the drive-thru counter is taken away.
  int TakeFromDriveThru() {
    StackData& top = driveThru().stackData[0];
    int taken = 0;
    for (Handle<Entity>& box : top.items) {
      if (Entity* e = box.get()) {
        world.Destroy(*e);
        ++taken;
      }
    }
    top.items.clear();
    top.count = 0;
    top.distanceY = 0.f;
    return taken;
  }
};

// ---------------------------------------------------------------- rules

struct PackageRuleCase {
  std::string name;
  int scene;
  int workerID;
  int boxesWaiting;  // on the pick-up
  int onDriveThru;   // boxes on the drive-thru counter
  WorkerState expected;
};

class WorkerPackageRuleTest : public ::testing::TestWithParam<PackageRuleCase> {};

TEST_P(WorkerPackageRuleTest, ThePackageCounterAndTheDriveThruAreServedByTheirRules) {
  const PackageRuleCase& c = GetParam();
  PackagingShop shop(WorkerEntity("Worker", c.workerID, -8, 5));
  ASSERT_TRUE(shop.Open(c.scene));
  // Drinks at the machine and on the sale counter: neither fruit work nor the sale counter is due.
  GlobalData::SetMachineData("JuiceMachine", 4);
  GlobalData::SetCounterData("SaleCounter", 0, 6);
  shop.PutBoxes(shop.pickup().stackData, *shop.world.FindPath("Pickup/Pile"), c.boxesWaiting);
  shop.PutBoxes(shop.driveThru().stackData, *shop.driveThru().GeneratePosition, c.onDriveThru);
  shop.Run(1.0);  // the decision waits half a second

  Worker& worker = shop.worker("Worker");
  EXPECT_EQ(worker.State, c.expected);
  if (c.expected == WorkerState::OnPackagePickupCounter) {
    EXPECT_FALSE(shop.driveThru().isNotWorker) << "the drive-thru counter is claimed";
    EXPECT_EQ(worker.CounterID, Counter::kDriveThruCounterID);
    EXPECT_EQ(worker.CurrentTarget.get(), &shop.driveThru());
  }
  if (c.expected == WorkerState::OnPackageCounter) {
    EXPECT_FALSE(shop.packageCounter().isNotWorker);
    EXPECT_EQ(worker.CounterID, Counter::kPackageTableCounterID);
  }
  EXPECT_TRUE(shop.problems.empty()) << shop.problems.front();
}

INSTANTIATE_TEST_SUITE_P(
    Maps, WorkerPackageRuleTest,
    ::testing::Values(
        PackageRuleCase{"HiredWorkerStocksThePackageCounterWhileFewerThanFiveBoxesWait", kJuiceMap, 1, 4, 3,
                        WorkerState::OnPackageCounter},
        PackageRuleCase{"FiveBoxesWaitingAndADriveThruHoldingThreeLeaveNothingToDo", kJuiceMap, 1, 5, 3,
                        WorkerState::Free},
        PackageRuleCase{"ADriveThruHoldingFourIsLeftToItsCars", kJuiceMap, 1, 5, 4, WorkerState::Free},
        PackageRuleCase{"AnEmptyDriveThruIsServed", kJuiceMap, 1, 5, 0, WorkerState::OnPackagePickupCounter},
        PackageRuleCase{"ADriveThruHoldingSixIsServedByAHiredWorker", kJuiceMap, 1, 5, 6,
                        WorkerState::OnPackagePickupCounter},
        PackageRuleCase{"TheFirstWorkerServesAnEmptyDriveThru", kJuiceMap, 0, 1, 0,
                        WorkerState::OnPackagePickupCounter},
        PackageRuleCase{"TheFirstWorkerLeavesAFullDriveThruAndNeverStocksThePackageCounter", kJuiceMap, 0, 1,
                        6, WorkerState::Free},
        PackageRuleCase{"WithoutABoxTheDriveThruIsNotServed", kJuiceMap, 0, 0, 0, WorkerState::Free},
        PackageRuleCase{"OnTheIceCreamMapTheFirstWorkerServesAFullDriveThru", kIceCreamMap, 0, 5, 6,
                        WorkerState::OnPackagePickupCounter}),
    [](const ::testing::TestParamInfo<PackageRuleCase>& info) { return info.param.name; });

TEST(WorkerPackageRuleTest, ALockedPackingCornerIsNeverStocked) {
  PackagingShop shop(WorkerEntity("Worker", 1, -8, 5));
  ASSERT_TRUE(shop.Open(kJuiceMap));
  GlobalData::SetMachineData("JuiceMachine", 4);
  GlobalData::SetCounterData("SaleCounter", 0, 6);
  shop.packageCounter().entity().SetActive(false);  // its area is not bought yet
  shop.Run(1.0);
  EXPECT_EQ(shop.worker("Worker").State, WorkerState::Free);
}

// ---------------------------------------------------------------- the loop

TEST(WorkerPackageLoopTest, AHiredWorkerPacksAndDeliversBoxesWhileTheFieldWorkerFeedsTheMachine) {
  PackagingShop shop(WorkerEntity("FieldWorker", 0, -8, 5) + "," + WorkerEntity("PackWorker", 1, -7, 6));
  ASSERT_TRUE(shop.Open(kJuiceMap));
  GlobalData::SetCounterData("SaleCounter", 0, 10);  // the sale counter is full: drinks go to packing

  constexpr double kMinutes = 8.0;
  constexpr double kCarsEvery = 20.0;
  std::map<std::string, double> stillSince;
  std::map<std::string, double> longestStill;
  std::set<const Entity*> boxesMade;
  int delivered = 0;
  double firstDelivery = -1.0;
  double nextCars = kCarsEvery;
  while (shop.world.time().time < kMinutes * 60.0) {
    shop.world.Frame(kStaffFrame);
    const double now = shop.world.time().time;
    for (const char* name : {"FieldWorker", "PackWorker"}) {
      Worker& w = shop.worker(name);
      const bool idle = w.State == WorkerState::Free && !w.isWorking;
      if (!w.StandingStill() || idle) {
        stillSince.erase(name);
        continue;
      }
      const double since = stillSince.emplace(name, now).first->second;
      longestStill[name] = std::max(longestStill[name], now - since);
    }
    for (const Handle<Entity>& box : shop.pickup().stackData[0].items) {
      if (box) boxesMade.insert(box.get());
    }
    if (now >= nextCars) {
      nextCars += kCarsEvery;
      const int taken = shop.TakeFromDriveThru();
      if (taken > 0 && firstDelivery < 0.0) firstDelivery = now;
      delivered += taken;
    }
  }
  // About a box every 20 s once the machine is fed.
  EXPECT_GE(delivered, 12) << "boxes reached the drive-thru";
  EXPECT_GT(firstDelivery, 0.0);
  EXPECT_LE(firstDelivery, 2 * 60.0);
  // Every box made is on the pick-up, carried by a worker, on the drive-thru or gone with a car.
  const auto boxesOn = [](const StackData& stack) {
    return static_cast<int>(std::count_if(
        stack.items.begin(), stack.items.end(),
        [](const Handle<Entity>& h) { return h && ItemKindOf(*h) == Helper::ItemType::ItemPackage; }));
  };
  const int accounted = boxesOn(shop.pickup().stackData[0]) + boxesOn(shop.worker("PackWorker").Data) +
                        boxesOn(shop.worker("FieldWorker").Data) + boxesOn(shop.driveThru().stackData[0]) +
                        delivered;
  EXPECT_EQ(accounted, static_cast<int>(boxesMade.size()));
  for (const auto& [name, seconds] : longestStill) {
    EXPECT_LE(seconds, 15.0) << name << " stood still on a task for " << seconds << " s";
  }
  EXPECT_TRUE(shop.problems.empty()) << shop.problems.front();
}

}  // namespace
}  // namespace freshstand::testing
