// The sale counter: drops from the player's back and from workers, "MAX",
// the restored stack with its strawberry looks, and the stored count.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "station_rig.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;
using Helper::WorkerState;
using testing::kStationMap;

constexpr double kFrame = 1.0 / 60.0;

class CounterTest : public ::testing::Test {
 protected:
  // Zeroed in the constructor, so the rig's machine already has this limit when the first frame
  // runs.
  CounterTest() { rig.machine.MachineData.Data.MaxItemProduced = 0; }

  // Runs the first frame, in which the counter restores its stored count. Stored data and fields
  // such as AcceptType, Guide or CounterID have to be set before this call.
  void Start() { world.Frame(kFrame); }
  // The condition never holds, so RunUntil runs on until its time limit, which makes this a plain
  // wait.
  void Run(double seconds) {
    world.RunUntil([] { return false; }, seconds, kFrame);
  }
  // Loads the player's back, bottom first.
  void Carry(const std::vector<ItemType>& kinds, ItemType fruit = ItemType::Orange) {
    // Fills the stack directly instead of through a pickup, so the item list, count and stackCount
    // have to grow together here. The last kind in the list ends up on top and is the first one
    // offered to the counter.
    Stack_Controller& carry = rig.player.carry;
    for (ItemType kind : kinds) {
      carry.stackData[0].items.emplace_back(&rig.MakeItem(kind, fruit));
      carry.stackData[0].count += 1;
      carry.stackCount += 1;
    }
  }
  // Unlike Carry, this also raises distanceY by one item height per item, because the worker test
  // checks the height that is left after unloading.
  void Load(test::RecordingWorker& worker, const std::vector<ItemType>& kinds) {
    for (ItemType kind : kinds) {
      worker.Data.items.emplace_back(&rig.MakeItem(kind));
      worker.Data.count += 1;
      worker.Data.distanceY += testing::kRigItemHeight;
    }
  }
  // Walks in and waits until the counter is done with the player.
  void DropFromPlayer() {
    counter().OnTriggerEnter(rig.player.player);
    // An empty CollectItemRoutine means the drop is over. The 5 second limit keeps a routine that
    // never ends from hanging the test. No exit is sent, so calling this again enters once more
    // without having left.
    world.RunUntil([&] { return !counter().CollectItemRoutine; }, 5.0, kFrame);
  }
  Counter& counter() { return rig.counter; }
  bool MaxShown() const { return rig.counterMax.activeSelf(); }
  // Entry 1 of the item's looks is the strawberry one. The index must be below the item count, and
  // the item must carry a PackageItem, since neither is checked.
  bool StrawberryLook(int i) {
    Entity* item = counter().stackData[0].items[static_cast<std::size_t>(i)].get();
    return item->GetComponent<PackageItem>()->items[1]->activeSelf();
  }

  // Must stay above the rig, which is built from it. Members are destroyed in reverse order, so
  // the world also outlives the rig.
  World world{5};
  testing::StationRig rig{world};
};

// One drop: what lies on the counter, what the player brings (bottom first), and how both stacks
// should end up.
struct DropCase {
  const char* name;
  int onCounter;  // restored before the player comes
  std::vector<ItemType> carried;
  int expectOnCounter;
  int expectCarried;
  bool expectMax;
  // gtest finds this by its name and prints the case name in failures instead of the raw bytes of
  // the struct.
  friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

class CounterDropTest : public CounterTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(CounterDropTest, TakesOnlyItsKindFromTheTopWhileThereIsRoom) {
  const DropCase& c = GetParam();
  // Has to come before Start, which turns the stored number into real items.
  GlobalData::SetCounterData("SaleCounter", 0, c.onCounter);
  Start();
  Carry(c.carried);
  DropFromPlayer();
  EXPECT_EQ(counter().ItemCount(), c.expectOnCounter);
  EXPECT_EQ(rig.player.carry.stackCount, c.expectCarried);
  // Checked next to stackCount because the number and the list are kept separately and could drift
  // apart.
  EXPECT_EQ(static_cast<int>(rig.player.carry.stackData[0].items.size()), c.expectCarried);
  EXPECT_EQ(MaxShown(), c.expectMax);
}

// The counter holds four. In FillsUpAndShowsMax one restored item leaves room for three of the
// five carried, so two stay on the player. In AnotherKindOnTopDropsNothing the crate on top blocks
// both items below it. In StopsAtAnotherKind the top item lands and the garbage under it ends the
// drop.
INSTANTIATE_TEST_SUITE_P(
    Drops, CounterDropTest,
    ::testing::Values(
        DropCase{"AllDrinksLand", 0, {ItemType::Item, ItemType::Item, ItemType::Item}, 3, 0, false},
        DropCase{"FillsUpAndShowsMax", 1, std::vector<ItemType>(5, ItemType::Item), 4, 2, true},
        DropCase{"AnotherKindOnTopDropsNothing",
                 0,
                 {ItemType::Item, ItemType::Item, ItemType::FruitCrate},
                 0,
                 3,
                 false},
        DropCase{"StopsAtAnotherKind", 0, {ItemType::Garbage, ItemType::Item}, 1, 1, false},
        DropCase{"AFullCounterTakesNothing", 4, {ItemType::Item}, 4, 1, true}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(CounterTest, DroppedItemsStackUpInTheirSlotsAndCountStrawberries) {
  Start();
  Carry({ItemType::Item, ItemType::Item}, ItemType::Strawberry);
  DropFromPlayer();
  Run(1.0);  // the jumps land
  ASSERT_EQ(counter().ItemCount(), 2);
  // Here the value is a tally: two strawberry items dropped give 2.
  EXPECT_EQ(GlobalData::IsStackHasStrawberry(), 2);
  for (int i = 0; i < 2; ++i) {
    Entity* item = counter().stackData[0].items[static_cast<std::size_t>(i)].get();
    EXPECT_EQ(item->parent(), &rig.counterTop);
    // Slots start at the counter top itself, so item 0 lies at height 0 and item 1 one item height
    // above it.
    EXPECT_NEAR(item->transform().localPosition().y, i * testing::kRigItemHeight, 1e-4f);
  }
  EXPECT_FLOAT_EQ(rig.player.tower.RunTimeFollowSpeed, 9.f);
}

TEST_F(CounterTest, LeavingMidwayKeepsWhatLandedAndTheRestStaysOnThePlayer) {
  Start();
  Carry({ItemType::Item, ItemType::Item, ItemType::Item});
  counter().OnTriggerEnter(rig.player.player);
  // About four frames: long enough for the first item, too short for all three. The checks below
  // accept one or two landed items, so they do not hang on the exact pace.
  Run(0.06);
  counter().OnTriggerExit(rig.player.player);
  const int landed = counter().ItemCount();
  EXPECT_GE(landed, 1);
  EXPECT_LT(landed, 3);
  // Time in which a drop that was still running would add more items, so an unchanged count shows
  // that leaving stopped it.
  Run(0.5);
  EXPECT_EQ(counter().ItemCount(), landed);
  // Items on the counter and on the player still add up to three: none is lost or counted twice.
  EXPECT_EQ(rig.player.carry.stackCount, 3 - landed);
}

struct TutorialCase {
  const char* name;
  int counterID;
  int expectSteps;
  friend void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.name; }
};

class CounterTutorialTest : public CounterTest, public ::testing::WithParamInterface<TutorialCase> {};

// The first drop sets the general flag for each of the three counters. Counter 1 also sets the
// package table flag and counter 2 the drive-thru flag, and only counter 2 moves the flow on by
// two steps.
TEST_P(CounterTutorialTest, TheFirstDropCompletesItsStepsOnce) {
  const TutorialCase& c = GetParam();
  counter().CounterID = c.counterID;
  Entity& arrow = world.CreateEntity("Arrow");
  rig.flow.Arrow = &arrow;
  Start();
  Carry({ItemType::Item, ItemType::Item});
  DropFromPlayer();
  EXPECT_EQ(rig.flow.CurrentFlowStep, c.expectSteps);
  EXPECT_EQ(GlobalData::DropItemTutorial(), 1);
  EXPECT_EQ(GlobalData::DropItemTutorialForPackageTable(), c.counterID == 1 ? 1 : 0);
  EXPECT_EQ(GlobalData::DropPackageItemTutorialForDriveThru(), c.counterID == 2 ? 1 : 0);
  EXPECT_FALSE(arrow.activeSelf());
  // Shows the arrow again before a second drop. The flags are already set by then, so the flow
  // step must stay where it was.
  arrow.SetActive(true);
  Carry({ItemType::Item});
  DropFromPlayer();
  EXPECT_EQ(rig.flow.CurrentFlowStep, c.expectSteps) << "each flag is set once";
}

INSTANTIATE_TEST_SUITE_P(Hooks, CounterTutorialTest,
                         ::testing::Values(TutorialCase{"SaleCounter", 0, 1},
                                           TutorialCase{"PackageTableInput", 1, 1},
                                           TutorialCase{"DriveThruCounter", 2, 2}),
                         [](const ::testing::TestParamInfo<TutorialCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------- restore and storing

TEST_F(CounterTest, RestoringWithStrawberriesGivesEveryOtherItemTheStrawberryLook) {
  GlobalData::SetCounterData("SaleCounter", 0, 4);
  // On restore this works as a switch, not as a tally: with 1 stored, two of the four items get
  // the look.
  GlobalData::SetIsStackHasStrawberry(1);
  Entity& guide = world.CreateEntity("Guide");
  counter().Guide = &guide;
  Start();
  ASSERT_EQ(counter().ItemCount(), 4);
  // Compared as whole vectors, so a failure shows the full pattern at once. Even indexes, counted
  // from the bottom, have the look.
  EXPECT_EQ((std::vector<bool>{StrawberryLook(0), StrawberryLook(1), StrawberryLook(2), StrawberryLook(3)}),
            (std::vector<bool>{true, false, true, false}));
  EXPECT_TRUE(MaxShown());
  EXPECT_FALSE(guide.activeSelf());
  // distanceY is where the next item would go, four heights up, while the top item itself sits at
  // three because the first one lies at 0.
  EXPECT_NEAR(counter().stackData[0].distanceY, 4 * testing::kRigItemHeight, 1e-5f);
  Entity* top = counter().stackData[0].items[3].get();
  EXPECT_EQ(top->parent(), &rig.counterTop);
  EXPECT_NEAR(top->transform().position().y, 3 * testing::kRigItemHeight, 1e-5f);
}

TEST_F(CounterTest, RestoringWithoutStrawberriesKeepsThePlainLook) {
  GlobalData::SetCounterData("SaleCounter", 0, 3);
  Start();
  ASSERT_EQ(counter().ItemCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(StrawberryLook(i)) << i;
  EXPECT_FALSE(MaxShown());
}

TEST_F(CounterTest, RestoredBoxesAreClosedAndFull) {
  // Set before Start, because the restore builds items of the accepted kind.
  counter().AcceptType = ItemType::ItemPackage;
  GlobalData::SetCounterData("SaleCounter", 0, 2);
  Start();
  ASSERT_EQ(counter().ItemCount(), 2);
  for (const Handle<Entity>& box : counter().stackData[0].items) {
    for (const Handle<Entity>& look : box->GetComponent<PackageItem>()->items)
      EXPECT_TRUE(look->activeSelf());
  }
}

TEST_F(CounterTest, TheCountIsStoredOnPauseQuitAndDestruction) {
  // The key is the prefix, the counter's name, its ID and the map, joined without separators. The
  // std::string in the middle is needed because two literals cannot be added.
  const std::string key = "CounterData" + std::string("SaleCounter") + "0" + kStationMap;
  Start();
  Carry({ItemType::Item});
  DropFromPlayer();
  // Passing false, the call for coming back from a pause, stores the count as well.
  counter().OnApplicationPause(false);
  EXPECT_EQ(rig.Stored(key), 1);
  Carry({ItemType::Item});
  DropFromPlayer();
  counter().OnApplicationQuit();
  EXPECT_EQ(rig.Stored(key), 2);
  Carry({ItemType::Item});
  DropFromPlayer();
  // One more item was dropped before each hook, so 1, 2 and 3 can only come from the hook just
  // called. After this line the counter is gone, and only the store may be read.
  world.Destroy(rig.counterEntity);
  EXPECT_EQ(rig.Stored(key), 3);
}

TEST_F(CounterTest, ACounterThatCouldNotRestoreKeepsTheStoredCount) {
  const std::string key = "CounterData" + std::string("SaleCounter") + "0" + kStationMap;
  counter().AcceptType = ItemType::Garbage;  // no template for it on this map
  GlobalData::SetCounterData("SaleCounter", 0, 3);
  Start();
  EXPECT_EQ(counter().ItemCount(), 0);
  // The counter holds 0 items here. Writing that number on quit would wipe the 3 items the player
  // had stored.
  counter().OnApplicationQuit();
  EXPECT_EQ(rig.Stored(key), 3);
}

TEST_F(CounterTest, StartWakesTheCustomerManager) {
  Entity& customers = world.CreateEntity("CustomerManager");
  customers.SetActive(false);
  counter().NeedToActiveCustomerManager = &customers;
  Start();
  EXPECT_TRUE(customers.activeSelf());
}

// ---------------------------------------------------------------- workers

struct WorkerCase {
  const char* name;
  WorkerState state;
  int workerCounterID;
  std::vector<ItemType> load;
  bool served;
  int expectOnCounter;
  friend void PrintTo(const WorkerCase& c, std::ostream* os) { *os << c.name; }
};

class CounterWorkerTest : public CounterTest, public ::testing::WithParamInterface<WorkerCase> {};

// A served worker is stopped, settles, is unloaded, then decides once what to do next and is free
// with CounterID -1. One that passes by still gets isWorkerTriger set, but keeps its state and
// makes no move.
TEST_P(CounterWorkerTest, AWorkerSentHereIsUnloadedAndFreed) {
  const WorkerCase& c = GetParam();
  Start();
  test::RecordingWorker& worker = rig.MakeWorker(c.state, 5);
  worker.CounterID = c.workerCounterID;
  Load(worker, c.load);
  Run(kFrame);
  counter().OnTriggerEnter(worker.entity());
  EXPECT_TRUE(worker.isWorkerTriger);
  EXPECT_EQ(worker.agentStopped, c.served);
  EXPECT_EQ(counter().isCollectRoutineRunning, c.served);
  Run(0.45);
  EXPECT_EQ(counter().ItemCount(), 0) << "the worker settles for half a second first";
  // For a worker that is not served no routine is running, so this wait ends at once.
  world.RunUntil([&] { return !counter().isCollectRoutineRunning; }, 5.0, kFrame);
  EXPECT_EQ(counter().ItemCount(), c.expectOnCounter);
  if (c.served) {
    EXPECT_EQ(worker.moves, std::vector<std::string>{"MakeDecision"});
    EXPECT_EQ(worker.State, WorkerState::Free);
    EXPECT_EQ(worker.CounterID, -1);
    // The subtraction is unsigned, so a case must never expect more items on the counter than were
    // loaded. Six loaded and four taken leave two heights.
    EXPECT_NEAR(worker.Data.distanceY, (c.load.size() - c.expectOnCounter) * testing::kRigItemHeight, 1e-5f);
  } else {
    EXPECT_TRUE(worker.moves.empty());
    EXPECT_EQ(worker.State, c.state);
  }
}

// The rig's counter has ID 0. The package worker is served although its own ID is 1, because its
// state alone is enough. A worker whose top item is refused drops nothing, but is still set free.
INSTANTIATE_TEST_SUITE_P(
    Workers, CounterWorkerTest,
    ::testing::Values(
        WorkerCase{
            "SentToThisCounter", WorkerState::OnSaleCounter, 0, {ItemType::Item, ItemType::Item}, true, 2},
        WorkerCase{
            "PackageWorkerWhateverItsCounter", WorkerState::OnPackageCounter, 1, {ItemType::Item}, true, 1},
        WorkerCase{"CounterFullAtFour", WorkerState::OnSaleCounter, 0,
                   std::vector<ItemType>(6, ItemType::Item), true, 4},
        WorkerCase{"AnotherKindOnTopIsKept",
                   WorkerState::OnSaleCounter,
                   0,
                   {ItemType::Item, ItemType::Garbage},
                   true,
                   0},
        WorkerCase{
            "AWorkerForAnotherCounterPassesBy", WorkerState::OnSaleCounter, 2, {ItemType::Item}, false, 0}),
    [](const ::testing::TestParamInfo<WorkerCase>& info) { return std::string(info.param.name); });

TEST_F(CounterTest, AWorkerDropsOneItemEveryQuarterSecond) {
  Start();
  test::RecordingWorker& worker = rig.MakeWorker(WorkerState::OnSaleCounter, 5);
  worker.CounterID = 0;
  Load(worker, {ItemType::Item, ItemType::Item, ItemType::Item});
  Run(kFrame);
  counter().OnTriggerEnter(worker.entity());
  // Items land about 0.5, 0.75 and 1.0 seconds after the entry. The checks come at 0.6, 0.85 and
  // 1.1, a tenth of a second after each, which leaves room for frame rounding.
  Run(0.5 + 0.1);
  EXPECT_EQ(counter().ItemCount(), 1);
  Run(0.25);
  EXPECT_EQ(counter().ItemCount(), 2);
  Run(0.25);
  EXPECT_EQ(counter().ItemCount(), 3);
}

TEST_F(CounterTest, AWorkerIsSeenOnceUntilItLeaves) {
  Start();
  test::RecordingWorker& worker = rig.MakeWorker(WorkerState::OnSaleCounter, 5);
  worker.CounterID = 0;
  Load(worker, {ItemType::Item});
  Run(kFrame);
  counter().OnTriggerEnter(worker.entity());
  world.RunUntil([&] { return !counter().isCollectRoutineRunning; }, 5.0, kFrame);
  ASSERT_EQ(counter().ItemCount(), 1);
  // Cleared so that only calls made by the second entry would show up. No exit came in between, so
  // the counter must ignore it.
  worker.calls.clear();
  counter().OnTriggerEnter(worker.entity());
  EXPECT_TRUE(worker.calls.empty());
  counter().OnTriggerExit(worker.entity());
  EXPECT_FALSE(worker.isWorkerTriger);
}

}  // namespace
}  // namespace freshstand
