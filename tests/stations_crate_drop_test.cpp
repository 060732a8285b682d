// The crate drop point at the juice machine: crates from the player's back and
// from workers, four portions each, and where the worker is sent afterwards.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "station_rig.hpp"
#include "stations/collect_fruit_crate.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/tree.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;
using Helper::WorkerState;

// Checks how fruit crates leave a carrier at the drop point by calling its trigger handlers
// directly and then stepping the world in frames of a sixtieth of a second. The fixture joins the
// point to the rig's machine. Helpers load a carrier or set the pile at the machine, and the tests
// watch the routine flags, the portion count and the moves a recording worker noted. A carrier
// must be loaded before the trigger is entered, because the player's first crate goes inside that
// call. Setting the capacity to zero stops the machine from using up what a test counts.
constexpr double kFrame = 1.0 / 60.0;

class CrateDropTest : public ::testing::Test {
 protected:
  // The capacity of 20 leaves room for the largest drop made with it, three crates or 12 portions.
  // The closing frame gives the wired stations their first update before a test enters the
  // trigger.
  CrateDropTest() {
    rig.machine.isProductNeed = true;
    rig.machine.MachineData.Data.MaxItemProduced = 20;
    drop.CurrentMachine = &rig.machine;
    drop.CollectPoint = &point;
    world.Frame(kFrame);
  }

  // The predicate stays false, so the whole time is played out.
  void Run(double seconds) {
    world.RunUntil([] { return false; }, seconds, kFrame);
  }
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
    return world.RunUntil(done, seconds, kFrame);
  }
  // Loads the player's back, bottom first, as its tower would hold them.
  void Carry(std::initializer_list<ItemType> kinds) {
    // Keeps the slot's count and the back's total in step with the items, since the tests read the
    // total as well as the list.
    Stack_Controller& carry = rig.player.carry;
    for (ItemType kind : kinds) {
      Entity& item = rig.MakeItem(kind);
      carry.stackData[0].items.emplace_back(&item);
      carry.stackData[0].count += 1;
      carry.stackCount += 1;
    }
  }
  // The stack height grows by the kind of item: a crate and a drink add one crate height plus one
  // item height.
  void Load(test::RecordingWorker& worker, const std::vector<ItemType>& kinds) {
    for (ItemType kind : kinds) {
      worker.Data.items.emplace_back(&rig.MakeItem(kind));
      worker.Data.count += 1;
      worker.Data.distanceY += kind == ItemType::FruitCrate ? testing::kCrateHeight : testing::kRigItemHeight;
    }
  }
  // The machine used crates until this many wait.
  void WaitingDownTo(int crates) {
    // Shrinks the list alone; the portion count keeps its value, so later checks on portions are
    // not disturbed.
    auto& items = rig.machine.stackDataFruitCrate[0].items;
    while (static_cast<int>(items.size()) > crates) items.pop_back();
  }
  // Crates already waiting at the machine.
  void Waiting(int crates) {
    // These crates bring no portions with them, so the portion count afterwards shows just what
    // the worker delivered: 7 waiting and 2 dropped give 8, not 36.
    for (int i = 0; i < crates; ++i) {
      rig.machine.stackDataFruitCrate[0].items.emplace_back(&rig.MakeItem(ItemType::FruitCrate));
    }
  }

  // The members below are built in this order and depend on it: the rig takes the world, and the
  // point is created as a child of the drop entity. Destruction runs backwards, so the rig goes
  // before the world.
  World world{11};
  testing::StationRig rig{world};
  Entity& dropEntity = world.CreateEntity("CrateDrop");
  Entity& point = world.CreateEntity("CollectPoint", &dropEntity);
  CollectFruitCrate& drop = dropEntity.AddComponent<CollectFruitCrate>();
};

TEST_F(CrateDropTest, ThreeCratesFromThePlayerGiveTwelvePortionsAndStartTheMachine) {
  Carry({ItemType::FruitCrate, ItemType::FruitCrate, ItemType::FruitCrate});
  drop.OnTriggerEnter(rig.player.player);
  ASSERT_TRUE(RunUntil([&] { return !drop.isPlayerRoutineRunning; }));
  EXPECT_EQ(rig.machine.currentlyTotalProduct, 12);
  EXPECT_EQ(rig.machine.CratesWaiting(), 3);
  EXPECT_EQ(rig.player.carry.stackCount, 0);
  EXPECT_TRUE(rig.player.carry.stackData[0].items.empty());
  // Holds because the last crate has landed but the start delay has not yet run out; the 0.6
  // second limit below covers that delay with a small margin.
  EXPECT_FALSE(rig.machine.isProductBaseRoutineRunning) << "the machine starts half a second after a crate";
  EXPECT_EQ(GlobalData::FruitCrateDropTutorial(), 1);
  EXPECT_EQ(rig.flow.CurrentFlowStep, 1) << "one advance, not one per crate";

  ASSERT_TRUE(RunUntil([&] { return rig.machine.isProductBaseRoutineRunning; }, 0.6));
  ASSERT_TRUE(RunUntil([&] { return rig.machine.ItemsOnStack() == 12; }));
  EXPECT_EQ(rig.machine.CratesWaiting(), 0);
}

TEST_F(CrateDropTest, CratesUnderADrinkStayOnThePlayer) {
  // The last kind listed is the top of the stack, so the drink covers both crates and blocks them.
  Carry({ItemType::FruitCrate, ItemType::FruitCrate, ItemType::Item});
  drop.OnTriggerEnter(rig.player.player);
  Run(0.5);
  EXPECT_EQ(rig.player.carry.stackCount, 3);
  EXPECT_EQ(rig.machine.currentlyTotalProduct, 0);
  EXPECT_FALSE(drop.isPlayerRoutineRunning);
}

TEST_F(CrateDropTest, LeavingStopsThePlayerDrop) {
  Carry({ItemType::FruitCrate, ItemType::FruitCrate, ItemType::FruitCrate});
  drop.OnTriggerEnter(rig.player.player);
  // No frame runs between entering and leaving, so the one crate that went must have been moved
  // inside the enter call itself: 1 crate gives 4 portions and leaves 2 on the back.
  drop.OnTriggerExit(rig.player.player);
  Run(0.3);
  EXPECT_EQ(rig.machine.currentlyTotalProduct, 4) << "the first crate went at once";
  EXPECT_EQ(rig.player.carry.stackCount, 2);
}

// One row of the worker table. The load is listed bottom first, and the portions are those
// expected from this worker alone. A pause of 0 means the onward move is expected as soon as the
// drop routine has ended.
struct WorkerCase {
  const char* name;
  int workerID;
  int cratesWaiting;
  std::vector<ItemType> load;
  int portions;
  double before;  // no move yet this long after the drop
  std::string move;
  // GoogleTest finds this through argument-dependent lookup and prints the case's name in messages
  // instead of its raw bytes.
  friend void PrintTo(const WorkerCase& c, std::ostream* os) { *os << c.name; }
};

class CrateDropWorkerTest : public CrateDropTest, public ::testing::WithParamInterface<WorkerCase> {};

TEST_P(CrateDropWorkerTest, TheWorkerIsUnloadedFreedAndSentOn) {
  const WorkerCase& c = GetParam();
  rig.machine.MachineData.Data.MaxItemProduced = 0;  // keeps the crates waiting
  Waiting(c.cratesWaiting);
  test::RecordingWorker& worker = rig.MakeWorker(WorkerState::OnField, 4);
  // The cases with ID 0 expect field worker behaviour, the others expect a new decision.
  worker.WorkerID = c.workerID;
  // The field task's claims, released when the crates are down.
  Tree& tree = world.CreateEntity("ClaimedTree").AddComponent<Tree>();
  FruitWashingMachine& washer = world.CreateEntity("ClaimedWasher").AddComponent<FruitWashingMachine>();
  // False marks the tree and the washer as claimed; the drop has to turn both back to true.
  tree.isNotWorker = false;
  washer.isNotWorker = false;
  worker.targetTree = &tree;
  worker.targetFruitWashingMachine = &washer;
  Load(worker, c.load);
  // Taken before the drop so the remainder can be worked out: 2 carried and 8 portions leave 2 - 8
  // / 4 = 0, while the passing worker keeps 2 - 0 / 4 = 2.
  const int carried = static_cast<int>(worker.Data.items.size());
  world.Frame(kFrame);
  drop.OnTriggerEnter(worker.entity());
  // Checked with no frame in between, so the worker has to be halted by the enter call and not by
  // a later step of the routine.
  EXPECT_TRUE(worker.agentStopped);
  EXPECT_EQ(worker.state, Helper::AIState::Idle);
  ASSERT_TRUE(RunUntil([&] { return !drop.isWorkerRoutineRunning; }));
  EXPECT_EQ(worker.State, WorkerState::Free);
  EXPECT_TRUE(tree.isNotWorker && washer.isNotWorker) << "the tree and washing machine are free again";
  EXPECT_EQ(rig.machine.currentlyTotalProduct, c.portions);
  EXPECT_EQ(static_cast<int>(worker.Data.items.size()), carried - c.portions / Machine::kPortionsPerCrate);
  if (c.before > 0) {
    EXPECT_TRUE(worker.moves.empty());
    Run(c.before);
    EXPECT_TRUE(worker.moves.empty()) << "the field worker rests while crates pile up";
    EXPECT_EQ(worker.calls.back(), "RestAtStation");
    // Two whole pauses go by with 9 crates waiting, which shows that the end of a pause alone does
    // not release the worker.
    Run(CollectFruitCrate::kFieldWorkerPauseSeconds * 2);
    EXPECT_TRUE(worker.moves.empty()) << "still more than seven wait: it rests on";
    WaitingDownTo(CollectFruitCrate::kCratesBeforeFieldWorkerPauses);
    // The pile is looked at again when a pause ends, so one full pause plus a margin is enough for
    // the worker to notice the smaller pile.
    Run(CollectFruitCrate::kFieldWorkerPauseSeconds + 0.1);
  }
  EXPECT_EQ(worker.LastMove(), c.move);
}

// The two field worker rows sit on either side of the limit: 6 waiting plus 1 dropped is 7 and
// lets it go, 7 plus 2 is 9 and makes it rest. The name function supplies the test suffix, so
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Workers, CrateDropWorkerTest,
    ::testing::Values(
        WorkerCase{
            "AHiredWorkerDecides", 2, 0, {ItemType::FruitCrate, ItemType::FruitCrate}, 8, 0, "MakeDecision"},
        WorkerCase{"TheFieldWorkerGoesBackAtOnce", 0, 6, {ItemType::FruitCrate}, 4, 0, "MakeFirstMove"},
        WorkerCase{"TheFieldWorkerRestsWhileMoreThanSevenWait",
                   0,
                   7,
                   {ItemType::FruitCrate, ItemType::FruitCrate},
                   8,
                   4.0,
                   "MakeFirstMove"},
        WorkerCase{"APassingWorkerKeepsItsLoad",
                   1,
                   0,
                   {ItemType::FruitCrate, ItemType::Item},
                   0,
                   0,
                   "MakeDecision"}),
    [](const ::testing::TestParamInfo<WorkerCase>& info) { return std::string(info.param.name); });

TEST_F(CrateDropTest, TheFieldWorkersRestIsMeasuredInRealTime) {
  rig.machine.MachineData.Data.MaxItemProduced = 0;
  // With the worker's own crate 9 wait, above the limit, so it has to rest.
  Waiting(8);
  test::RecordingWorker& worker = rig.MakeWorker(WorkerState::OnField, 4);
  Load(worker, {ItemType::FruitCrate});
  world.Frame(kFrame);
  drop.OnTriggerEnter(worker.entity());
  world.time().timeScale = 4.0;
  ASSERT_TRUE(RunUntil([&] { return !drop.isWorkerRoutineRunning; }));
  Run(4.0);  // 16 game seconds, 4 real ones
  EXPECT_TRUE(worker.moves.empty());
  WaitingDownTo(CollectFruitCrate::kCratesBeforeFieldWorkerPauses);
  // Brings the time since the drop to a little over 5.2 real seconds, by which a pause has ended
  // and found the smaller pile.
  Run(1.2);
  EXPECT_EQ(worker.LastMove(), "MakeFirstMove");
}

TEST_F(CrateDropTest, ASecondWorkerWaitsItsTurnAndIsServedWhenTheFirstIsDone) {
  rig.machine.MachineData.Data.MaxItemProduced = 0;  // keeps the portions
  test::RecordingWorker& first = rig.MakeWorker(WorkerState::OnField, 4);
  test::RecordingWorker& second = rig.MakeWorker(WorkerState::OnField, 4);
  Load(first, {ItemType::FruitCrate});
  Load(second, {ItemType::FruitCrate});
  world.Frame(kFrame);
  drop.OnTriggerEnter(first.entity());
  drop.OnTriggerEnter(second.entity());
  EXPECT_TRUE(second.agentStopped);
  // Waits for the first worker's move as well as its empty load, so the check on the second falls
  // right at the change of turn.
  ASSERT_TRUE(RunUntil([&] { return first.Data.items.empty() && !first.moves.empty(); }));
  EXPECT_EQ(second.Data.items.size(), 1u) << "served only after the first";
  ASSERT_TRUE(RunUntil([&] { return !second.moves.empty(); }));
  EXPECT_TRUE(second.Data.items.empty());
  EXPECT_EQ(rig.machine.currentlyTotalProduct, 8);
}

TEST_F(CrateDropTest, AWaitingWorkerThatLeavesIsNotServed) {
  rig.machine.MachineData.Data.MaxItemProduced = 0;
  test::RecordingWorker& first = rig.MakeWorker(WorkerState::OnField, 4);
  test::RecordingWorker& second = rig.MakeWorker(WorkerState::OnField, 4);
  Load(first, {ItemType::FruitCrate});
  Load(second, {ItemType::FruitCrate});
  world.Frame(kFrame);
  drop.OnTriggerEnter(first.entity());
  drop.OnTriggerEnter(second.entity());
  // Leaves while the first is still being served, so the point has to forget a worker that was
  // already waiting.
  drop.OnTriggerExit(second.entity());  // moved on by its watchdog
  ASSERT_TRUE(RunUntil([&] { return !drop.isWorkerRoutineRunning; }));
  // Gives a wrongly kept turn time to show itself before the load is checked.
  Run(1.0);
  EXPECT_EQ(second.Data.items.size(), 1u);
  EXPECT_TRUE(second.moves.empty());
  EXPECT_EQ(rig.machine.currentlyTotalProduct, 4);
}

}  // namespace
}  // namespace freshstand
