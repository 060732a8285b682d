// The worker with the dining tables and the trash bin: the table rule of the
// maps' orders, one table worker at a time on the ice-cream map, and the
// watchdog walking a worker's load to the bin.
#include <gtest/gtest.h>

#include "core/global_data.hpp"
#include "core/pickup_items.hpp"
#include "platform/physics/collider.hpp"
#include "staff_rig.hpp"

namespace freshstand::testing {
namespace {

using Helper::WorkerState;

constexpr int kJuiceMap = 1;
constexpr int kIceCreamMap = 2;

// A counter that needs no stock (three drinks on it) and a dirty table 1.
void DirtyTableOnly(StaffShop& shop) {
  for (int i = 0; i < 6; ++i) {
    Entity& drink = shop.world.CreateEntity("Drink", shop.counter().GeneratePosition.get());
    shop.counter().stackData[0].items.emplace_back(&drink);
  }
  shop.table(1).NeedCleaner = true;
}

TEST(WorkerTableRuleTest, AWorkerTakesTheFirstDirtyUnclaimedTable) {
  StaffShop shop(WorkerEntity("Worker", 0, -8, 5));
  ASSERT_TRUE(shop.Load(kIceCreamMap));
  DirtyTableOnly(shop);
  shop.table(0).NeedCleaner = true;
  shop.table(0).isNotWorker = false;  // claimed by somebody else
  shop.Run(1.0);
  Worker& worker = shop.worker("Worker");
  EXPECT_EQ(worker.State, WorkerState::OnTable);
  EXPECT_EQ(worker.TableNumber, 1);
  EXPECT_EQ(worker.targetTable.get(), &shop.table(1));
  EXPECT_FALSE(shop.table(1).isNotWorker);
}

struct TableWorkersCase {
  std::string name;
  int scene;
  int hired;  // WorkersUnlocked
  WorkerState secondExpected;
};

class WorkerTableLimitTest : public ::testing::TestWithParam<TableWorkersCase> {};

TEST_P(WorkerTableLimitTest, HowManyWorkersClearTablesAtOnce) {
  const TableWorkersCase& c = GetParam();
  StaffShop shop(WorkerEntity("First", 1, -8, 5) + "," + WorkerEntity("Second", 2, -6, 6));
  ASSERT_TRUE(shop.Load(c.scene));
  GlobalData::SetMachineData("JuiceMachine", 4);  // no fruit work on the juice map
  GlobalData::SetWorkersUnlocked(c.hired);
  DirtyTableOnly(shop);
  shop.table(0).NeedCleaner = true;
  shop.worker("Second").SetEnabled(false);
  shop.Run(1.0);
  ASSERT_EQ(shop.worker("First").State, WorkerState::OnTable);
  shop.worker("Second").SetEnabled(true);
  shop.Run(1.0);
  EXPECT_EQ(shop.worker("Second").State, c.secondExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, WorkerTableLimitTest,
    ::testing::Values(TableWorkersCase{"IceCreamTwoHiredOneAtATime", kIceCreamMap, 2, WorkerState::Free},
                      TableWorkersCase{"IceCreamFourHiredAnyNumber", kIceCreamMap, 4, WorkerState::OnTable},
                      TableWorkersCase{"JuiceMapAnyNumber", kJuiceMap, 2, WorkerState::OnTable}),
    [](const ::testing::TestParamInfo<TableWorkersCase>& info) { return info.param.name; });

TEST(WorkerTableRuleTest, TheFirstJuiceWorkerNeverClearsTables) {
  StaffShop shop(WorkerEntity("Worker", 0, -8, 5));
  ASSERT_TRUE(shop.Load(kJuiceMap));
  GlobalData::SetMachineData("JuiceMachine", 4);
  DirtyTableOnly(shop);
  shop.Run(2.0);
  EXPECT_EQ(shop.worker("Worker").State, WorkerState::Free);
  EXPECT_TRUE(shop.table(1).isNotWorker);
}

TEST(WorkerWatchdogTrashTest, AWorkerStandingStillWithGarbageWalksItToTheTrash) {
  StaffShop shop(WorkerEntity("Worker", 0, -8, 5));
  ASSERT_TRUE(shop.Load(kJuiceMap));
  Worker& worker = shop.worker("Worker");
  shop.tree().entity().GetComponent<Collider>()->SetEnabled(false);  // never serves it
  shop.Run(1.0);
  ASSERT_EQ(worker.State, WorkerState::OnField);
  Entity& garbage = shop.world.CreateEntity("Garbage", worker.Data.parent.get());
  garbage.AddComponent<PickupItems>().ItemType = Helper::ItemType::Garbage;
  worker.Data.items.emplace_back(&garbage);
  worker.Data.count = 1;
  ASSERT_TRUE(shop.RunUntil([&] { return FlatDistance(worker.entity(), shop.trash()) < 1.f; }, 40.0));
  ASSERT_TRUE(shop.RunUntil([&] { return worker.Data.items.empty(); }, 2.0));
  EXPECT_FALSE(garbage.activeSelf());
  // The bin frees it; it decides again and goes back to the field.
  shop.tree().entity().GetComponent<Collider>()->SetEnabled(true);
  EXPECT_TRUE(shop.RunUntil([&] { return worker.Data.count > 0; }, 30.0));
}

}  // namespace
}  // namespace freshstand::testing
