// The item machine: production to capacity, the fruit crates of a juice
// machine, the restart, and handing items to the player and to workers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "platform/tween/tween_engine.hpp"
#include "station_rig.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;
using Helper::WorkerState;
using testing::kStationMap;

// Drives the item machine through filling, handing over and restarting, first as a plain machine
// and then as one that needs fruit. The fixture owns a world and a rig, and the tests call the
// trigger handlers themselves and step time until a routine flag or a count changes. Stored values
// and settings read at the start must be set before the first frame, since that frame starts the
// machine and restores its stock. The produced count runs ahead of the stack while items are in
// flight, so tests that need the goods in place wait for the stack.
constexpr double kFrame = 1.0 / 60.0;
// One step of the rig's machine: TimeToProduceItem 0.1 + the 0.15 margin.
constexpr double kStepSeconds = 0.25;

class MachineTest : public ::testing::Test {
 protected:
  void Run(double seconds) {
    world.RunUntil([] { return false; }, seconds, kFrame);
  }
  // A template, so a lambda is passed on to the world as it is; the result tells whether the
  // condition was met within the time.
  template <class F>
  bool RunUntil(F done, double seconds = 10.0) {
    return world.RunUntil(done, seconds, kFrame);
  }
  Helper::MachineData& Data() { return rig.machine.MachineData.Data; }
  Machine& machine() { return rig.machine; }
  // Puts a crate of `fruit` on the machine's crate stack, as the drop point does.
  void DropCrate(ItemType fruit) {
    // Crate list, count, height and portions are changed together because production uses all of
    // them. One crate adds 4 portions. Production is not started here; a test does that itself.
    Entity& crate = rig.MakeItem(ItemType::FruitCrate, fruit);
    crate.SetParent(&rig.crateAnchor, true);
    machine().stackDataFruitCrate[0].items.emplace_back(&crate);
    machine().stackDataFruitCrate[0].count += 1;
    machine().stackDataFruitCrate[0].distanceY += testing::kCrateHeight;
    machine().currentlyTotalProduct += Machine::kPortionsPerCrate;
  }
  // The plain machine fills up and the player walks in.
  void FillThenEnter() {
    // Waits for landed items rather than the produced count, so there is a full stack to hand
    // over. A failed assertion here leaves this helper but not the calling test, which carries on.
    ASSERT_TRUE(RunUntil([&] { return machine().ItemsOnStack() == Data().MaxItemProduced; }));
    machine().OnTriggerEnter(rig.player.player);
  }

  // Declared before the rig, which is built from it and has to be destroyed first.
  World world{7};
  testing::StationRig rig{world};
};

TEST_F(MachineTest, APlainMachineFillsToCapacityShowsMaxAndFallsSilent) {
  Run(kFrame);
  EXPECT_TRUE(machine().isGenerateItemRoutineRunning);
  // The template is chosen during the first frame; without the frame above, its name could not be
  // checked yet.
  EXPECT_EQ(machine().ItemObject.name, testing::ItemTemplate(ItemType::Item, true).name);
  ASSERT_TRUE(RunUntil([&] { return rig.machineAnimator.GetBool("On"); }));
  EXPECT_TRUE(rig.hum.isPlaying()) << "it hums while an item is being made";
  EXPECT_FALSE(rig.machineMax.activeSelf());

  ASSERT_TRUE(RunUntil([&] { return !machine().isGenerateItemRoutineRunning; }));
  // The count reaches 4 when the last item is made, which is before that item has landed.
  EXPECT_EQ(Data().CurrentItemProcduced, 4);
  EXPECT_TRUE(rig.machineMax.activeSelf()) << "full: exactly the capacity";
  Run(0.5);
  EXPECT_EQ(machine().ItemsOnStack(), 4) << "items in flight land after the routine ended";
  EXPECT_FALSE(rig.hum.isPlaying());
  EXPECT_FALSE(rig.machineAnimator.GetBool("On"));
  // Four landed items raise the stack by four item heights, so the height must follow the landings
  // without drifting.
  EXPECT_NEAR(machine().stackData[0].distanceY, 4 * testing::kRigItemHeight, 1e-5f);
  EXPECT_EQ(Data().CurrentItemProcduced, 4) << "nothing more is made while full";
}

TEST_F(MachineTest, AFullMachineWhoseCountExceedsTheCapacityShowsNoMarker) {
  // Written before the first frame, so the machine starts with 5 items against a capacity of 4 and
  // finds no room to produce.
  GlobalData::SetMachineData("JuiceMachine", 5);  // the capacity was lowered since
  Run(0.5);
  EXPECT_EQ(machine().ItemsOnStack(), 5);
  EXPECT_FALSE(machine().isGenerateItemRoutineRunning);
  EXPECT_FALSE(rig.machineMax.activeSelf()) << "the marker shows only at exactly the capacity";
}

TEST_F(MachineTest, TheFirstItemTakenHidesMaxAndRestartsProduction) {
  FillThenEnter();
  // A single frame is enough, so the restart has to come with the first item and not after the
  // whole hand-over.
  Run(kFrame);
  EXPECT_FALSE(rig.machineMax.activeSelf());
  EXPECT_TRUE(machine().isGenerateItemRoutineRunning) << "the first transfer restarts production";
  ASSERT_TRUE(RunUntil([&] { return !machine().isUnloadToPlayerRunning; }));
  EXPECT_EQ(rig.player.carry.stackCount, 4);
}

// One row per state of the player's back. Capacity is the most the back holds, and the expected
// number counts the new items only: 3 carried with room for 5 gives 2.
struct CarrierCase {
  const char* name;
  int carried;  // items already on the back
  ItemType carriedKind;
  int capacity;
  int expectReceived;
  bool expectMaxTag;
  friend void PrintTo(const CarrierCase& c, std::ostream* os) { *os << c.name; }
};

class MachineCarrierTest : public MachineTest, public ::testing::WithParamInterface<CarrierCase> {};

TEST_P(MachineCarrierTest, ThePlayerReceivesWhileThereIsRoomAndTheTopIsADrink) {
  const CarrierCase& c = GetParam();
  Stack_Controller& carry = rig.player.carry;
  for (int i = 0; i < c.carried; ++i) {
    Entity& item = rig.MakeItem(c.carriedKind);
    // The items must really be there, since the kind of the top one decides whether the machine
    // hands anything over; the total decides how much room is left.
    carry.stackData[0].items.emplace_back(&item);
    carry.stackCount += 1;
  }
  carry.CheckMaxStack = c.capacity;
  FillThenEnter();
  ASSERT_TRUE(RunUntil([&] { return !machine().isUnloadToPlayerRunning; }));
  EXPECT_EQ(carry.stackCount - c.carried, c.expectReceived);
  EXPECT_EQ(carry.MaxTagShown(), c.expectMaxTag);
  // Production may refill while items leave, so just a lower bound is sure: after 2 of 4 are taken
  // at least 2 remain counted.
  EXPECT_EQ(Data().CurrentItemProcduced >= 4 - c.expectReceived, true);
}

// The last three rows have room for 8 more and still expect nothing, which separates refusal by
// kind from a full back; accordingly they expect no marker.
INSTANTIATE_TEST_SUITE_P(
    Carriers, MachineCarrierTest,
    ::testing::Values(CarrierCase{"EmptyBackTakesAll", 0, ItemType::Item, 9, 4, false},
                      CarrierCase{"RoomForTwo", 3, ItemType::Item, 5, 2, true},
                      CarrierCase{"FullBackGetsNothingAndSeesTheMarker", 5, ItemType::Item, 5, 0, true},
                      CarrierCase{"TopCrateGetsNothing", 1, ItemType::FruitCrate, 9, 0, false},
                      CarrierCase{"TopGarbageGetsNothing", 1, ItemType::Garbage, 9, 0, false},
                      CarrierCase{"TopPackageGetsNothing", 1, ItemType::ItemPackage, 9, 0, false}),
    [](const ::testing::TestParamInfo<CarrierCase>& info) { return std::string(info.param.name); });

TEST_F(MachineTest, NothingIsHandedOutWhileTheSaleCounterIsInactive) {
  // Switched off before the player enters, so the refusal is decided on entry.
  rig.counterEntity.SetActive(false);
  FillThenEnter();
  Run(0.5);
  EXPECT_EQ(rig.player.carry.stackCount, 0);
  EXPECT_FALSE(machine().isUnloadToPlayerRunning);
}

TEST_F(MachineTest, LeavingStopsTheHandOverAndStayingAfterItEndedGivesNothingMore) {
  // Nine is more than the machine's stock of 4, so the hand-over cannot end here because the back
  // is full.
  rig.player.carry.CheckMaxStack = 9;
  FillThenEnter();
  Run(0.06);  // two items
  machine().OnTriggerExit(rig.player.player);
  const int taken = rig.player.carry.stackCount;
  EXPECT_GE(taken, 1);
  // The exact number depends on how the frames fall, so the test asks for a hand-over that has
  // begun but not finished, between 1 and 3 items.
  EXPECT_LT(taken, 4);
  EXPECT_FALSE(machine().isUnloadToPlayerRunning);
  Run(1.0);
  EXPECT_EQ(rig.player.carry.stackCount, taken);

  // A fresh entry starts a new hand-over after the interrupted one.
  machine().OnTriggerEnter(rig.player.player);
  ASSERT_TRUE(RunUntil([&] { return !machine().isUnloadToPlayerRunning; }));
  const int afterSecondVisit = rig.player.carry.stackCount;
  Run(2.0);  // the machine makes more, but the player has not walked in again
  EXPECT_EQ(rig.player.carry.stackCount, afterSecondVisit);
}

TEST_F(MachineTest, TheFirstItemTakenAdvancesTheTutorialOncePerFlag) {
  Entity& packageCounterEntity = world.CreateEntity("PackageCounter");
  rig.stations.PackageCounter = &packageCounterEntity.AddComponent<Counter>();
  // The ID sets this counter apart from the sale counter, and its presence is what brings the
  // second tutorial flag into play.
  packageCounterEntity.GetComponent<Counter>()->CounterID = 1;
  FillThenEnter();
  ASSERT_TRUE(RunUntil([&] { return !machine().isUnloadToPlayerRunning; }));
  EXPECT_EQ(GlobalData::CollectItemTutorial(), 1);
  EXPECT_EQ(GlobalData::CollectItemTutorialForDriveThru(), 1);
  // Four items were taken and two flags were set, so the step goes from 0 to 2.
  EXPECT_EQ(rig.flow.CurrentFlowStep, 2) << "one advance per flag, not per item";
  EXPECT_EQ(GlobalData::GetCurrentStepNumber(kStationMap), 2);
}

TEST_F(MachineTest, ARestartRebuildsTheStoredOutputAtOnceWithoutMotion) {
  GlobalData::SetMachineData("JuiceMachine", 3);
  // Offsets away from zero show that restored items follow the stack's own layout: items 0, 1 and
  // 2 share x = 2 and z = -1 and stand at 0, 1 and 2 item heights.
  machine().stackData[0].distanceX = 2.f;
  machine().stackData[0].distanceZ = -1.f;
  Run(kFrame);
  // Asserted because the loop below indexes the three items.
  ASSERT_EQ(machine().ItemsOnStack(), 3);
  for (int i = 0; i < 3; ++i) {
    Entity* item = machine().stackData[0].items[static_cast<std::size_t>(i)].get();
    const glm::vec3 at = item->transform().position();
    EXPECT_NEAR(at.x, 2.f, 1e-5f);
    EXPECT_NEAR(at.y, i * testing::kRigItemHeight, 1e-5f);
    EXPECT_NEAR(at.z, -1.f, 1e-5f);
    EXPECT_FALSE(world.tweens().IsTweening(*item)) << "restored items do not jump";
  }
  // The stack still holds 3, but the next item was counted in this same frame: 3 + 1 = 4.
  EXPECT_EQ(Data().CurrentItemProcduced, 4) << "and the machine tops up the rest";
}

TEST_F(MachineTest, TheProducedCountIsStoredOnPauseQuitAndDestruction) {
  const std::string key = "MachineData" + std::string("JuiceMachine") + kStationMap;
  // Stops in the frame where the count becomes 2, so the pause stores that number before another
  // item is made. The later steps use 3 and 4, so a value left over from an earlier save would not
  // pass.
  ASSERT_TRUE(RunUntil([&] { return Data().CurrentItemProcduced == 2; }));
  machine().OnApplicationPause(true);
  EXPECT_EQ(rig.Stored(key), 2);
  ASSERT_TRUE(RunUntil([&] { return Data().CurrentItemProcduced == 3; }));
  machine().OnApplicationQuit();
  EXPECT_EQ(rig.Stored(key), 3);
  ASSERT_TRUE(RunUntil([&] { return Data().CurrentItemProcduced == 4; }));
  // After this the test reads the store and no longer touches the machine.
  world.Destroy(rig.machineEntity);
  EXPECT_EQ(rig.Stored(key), 4);
}

TEST_F(MachineTest, AMachineThatNeverStartedLeavesTheStoredCountAlone) {
  const std::string key = "MachineData" + std::string("JuiceMachine") + kStationMap;
  GlobalData::SetMachineData("JuiceMachine", 3);
  // No frame has run, so the stored 3 has not been loaded into the machine; saving its own count
  // now would overwrite the player's stock.
  machine().OnApplicationPause(true);
  EXPECT_EQ(rig.Stored(key), 3);
}

TEST_F(MachineTest, TheLevelSetsTheStepTime) {
  // The level is an index into this list: level 1 picks the second entry, whose first value is the
  // step time of 0.4.
  Data().MachineUpgrades = {{0.1f, 4, 10}, {0.4f, 6, 20}};
  GlobalData::SetMachineUpgrade("JuiceMachine", 1);
  Run(kFrame);
  EXPECT_FLOAT_EQ(machine().TimeToProduceItem, 0.4f);
}

// ---------------------------------------------------------------- juice from crates

class JuiceMachineTest : public MachineTest {
 protected:
  // The fruit setting must be in place before the first frame, or the machine would start as a
  // plain one. A capacity of 10 leaves room for the 8 drinks of two crates, so production ends for
  // lack of fruit.
  JuiceMachineTest() {
    machine().isProductNeed = true;
    Data().MaxItemProduced = 10;
    Run(kFrame);
  }
};

TEST_F(JuiceMachineTest, WaitsForFruitAfterAStart) {
  Run(1.0);
  EXPECT_FALSE(machine().isProductBaseRoutineRunning);
  EXPECT_EQ(machine().ItemsOnStack(), 0);
  // With no portion in stock the call must return without raising the running flag.
  machine().StartProductBasedProduction();
  EXPECT_FALSE(machine().isProductBaseRoutineRunning) << "no portion: nothing starts";
}

// A crate leaves the pile when its first portion is used, not its last. With 8 portions the top
// crate goes at step 1 and the other at step 5, so the number waiting reads 1 for four steps and 0
// for the next four.
TEST_F(JuiceMachineTest, TwoCratesMakeEightDrinksAndLeaveAtTheFirstAndFifthStep) {
  DropCrate(ItemType::Orange);
  DropCrate(ItemType::Strawberry);  // on top: used first
  std::vector<int> cratesAfterStep;
  int lastPortions = machine().currentlyTotalProduct;
  machine().StartProductBasedProduction();
  // The first portion is used inside the start call, so step 1 is recorded here and the loop adds
  // the remaining seven.
  cratesAfterStep.push_back(machine().CratesWaiting());
  lastPortions = machine().currentlyTotalProduct;
  // Ends when the portions have not changed for two seconds, which is much longer than a step.
  while (RunUntil([&] { return machine().currentlyTotalProduct != lastPortions; }, 2.0)) {
    lastPortions = machine().currentlyTotalProduct;
    cratesAfterStep.push_back(machine().CratesWaiting());
  }
  EXPECT_EQ(cratesAfterStep, (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0}));
  ASSERT_TRUE(RunUntil([&] { return machine().ItemsOnStack() == 8; }));
  // Both crate heights added by the drops must have been taken off again, or later crates would
  // float above the anchor.
  EXPECT_NEAR(machine().stackDataFruitCrate[0].distanceY, 0.f, 1e-5f);

  std::vector<ItemType> fruit;
  for (const Handle<Entity>& item : machine().stackData[0].items) {
    fruit.push_back(item->GetComponent<PickupItems>()->FruitType);
    const auto& looks = item->GetComponent<PackageItem>()->items;
    // One cup carries both looks, the second for strawberry and the first for other fruit, so
    // exactly one of them may be visible.
    EXPECT_EQ(looks[1]->activeSelf(), fruit.back() == ItemType::Strawberry);
    EXPECT_EQ(looks[0]->activeSelf(), fruit.back() != ItemType::Strawberry);
  }
  const std::vector<ItemType> expected(4, ItemType::Strawberry);
  EXPECT_EQ(std::vector<ItemType>(fruit.begin(), fruit.begin() + 4), expected);
  // Compares the second half in stack order, which shows that the fruit changes with the crate and
  // is not mixed between the two.
  EXPECT_EQ(std::vector<ItemType>(fruit.begin() + 4, fruit.end()),
            std::vector<ItemType>(4, ItemType::Orange));
  EXPECT_FALSE(machine().isProductBaseRoutineRunning) << "out of fruit";
  EXPECT_EQ(Data().CurrentItemProcduced, 8);
}

TEST_F(JuiceMachineTest, TheConveyorScrollsAndTheBeltPlaysOnlyWhileWorking) {
  DropCrate(ItemType::Strawberry);
  machine().StartProductBasedProduction();
  // Checked before any frame runs, so the belt and the fruit visual are set by the start call
  // itself.
  EXPECT_TRUE(rig.beltAnimator.GetBool("Play"));
  EXPECT_TRUE(rig.strawberryVisual.activeSelf());
  EXPECT_FALSE(rig.orangeVisual.activeSelf());
  Run(0.2);
  // The texture moves along y alone; x has to stay at zero.
  EXPECT_GT(machine().MachineMat.mainTextureOffset.y, 0.f);
  EXPECT_FLOAT_EQ(machine().MachineMat.mainTextureOffset.x, 0.f);
  ASSERT_TRUE(RunUntil([&] { return !machine().isProductBaseRoutineRunning; }));
  EXPECT_FALSE(rig.beltAnimator.GetBool("Play"));
  EXPECT_FALSE(rig.machineAnimator.GetBool("Play"));
}

// ---------------------------------------------------------------- workers

struct WorkerCase {
  // One row per kind of worker that reaches the machine. The stock is both the capacity and the
  // number of items made. An empty move means that the worker is not sent anywhere.
  const char* name;
  WorkerState state;
  int stock;  // items waiting on the machine
  bool served;
  std::string move;
  WorkerState stateAfter;
  friend void PrintTo(const WorkerCase& c, std::ostream* os) { *os << c.name; }
};

class MachineWorkerTest : public MachineTest, public ::testing::WithParamInterface<WorkerCase> {};

TEST_P(MachineWorkerTest, AServedWorkerIsLoadedAndSentOn) {
  const WorkerCase& c = GetParam();
  // Set before the first frame, so the machine makes this many items and then stops, and with 0 it
  // makes none.
  Data().MaxItemProduced = c.stock;
  Run(kFrame);
  ASSERT_TRUE(RunUntil([&] { return machine().ItemsOnStack() == c.stock; }));
  // Lets motion settle, so the worker meets a machine that is at rest.
  Run(0.5);
  test::RecordingWorker& worker = rig.MakeWorker(c.state, 3);
  Run(kFrame);
  machine().OnTriggerStay(worker.entity());
  // Holds for the passing field worker too: it is marked as seen but neither stopped nor loaded.
  EXPECT_TRUE(worker.isWorkerTriger);
  EXPECT_EQ(worker.agentStopped, c.served);
  ASSERT_TRUE(RunUntil([&] { return !machine().isUnloadToWorkerRunning; }));
  EXPECT_EQ(worker.LastMove(), c.move);
  EXPECT_EQ(worker.State, c.stateAfter);
  // The worker has room for 3, so a stock of 4 gives 3, 2 gives 2 and 0 gives 0.
  EXPECT_EQ(worker.Data.count, c.served ? std::min(c.stock, 3) : 0);
}

// In the row without stock the worker still counts as served: it is stopped, gets nothing, becomes
// free and is sent on, so it does not stand waiting at an empty machine.
INSTANTIATE_TEST_SUITE_P(
    Workers, MachineWorkerTest,
    ::testing::Values(WorkerCase{"SaleCounterWorkerGoesToTheCounter", WorkerState::OnSaleCounter, 2, true,
                                 "MoveTowardCounter", WorkerState::OnSaleCounter},
                      WorkerCase{"PackageWorkerGoesToThePackageCounter", WorkerState::OnPackageCounter, 4,
                                 true, "MoveTowardPackageCounter", WorkerState::OnPackageCounter},
                      WorkerCase{"NothingToTakeSendsTheWorkerToHR", WorkerState::OnSaleCounter, 0, true,
                                 "MoveTowardHR", WorkerState::Free},
                      WorkerCase{"AFieldWorkerPassesBy", WorkerState::OnField, 2, false, "",
                                 WorkerState::OnField}),
    [](const ::testing::TestParamInfo<WorkerCase>& info) { return std::string(info.param.name); });

TEST_F(MachineTest, OneWorkerAtATimeAndOnlyOnceUntilItLeaves) {
  ASSERT_TRUE(RunUntil([&] { return machine().ItemsOnStack() == 4; }));
  // Two of four items fit on each worker, so the second is held back by the turn and not by
  // missing stock.
  test::RecordingWorker& first = rig.MakeWorker(WorkerState::OnSaleCounter, 2);
  test::RecordingWorker& second = rig.MakeWorker(WorkerState::OnSaleCounter, 2);
  Run(kFrame);
  machine().OnTriggerStay(first.entity());
  // Called while the first hand-over is running. The flag has to stay clear, because a flagged
  // worker is passed over on later calls.
  machine().OnTriggerStay(second.entity());
  EXPECT_FALSE(second.isWorkerTriger) << "a second worker waits while one is served";
  ASSERT_TRUE(RunUntil([&] { return !machine().isUnloadToWorkerRunning; }));
  EXPECT_EQ(first.Data.count, 2);

  // The trigger reports a worker for as long as it stands there, so without the flag it would be
  // served again and again.
  machine().OnTriggerStay(first.entity());
  EXPECT_FALSE(machine().isUnloadToWorkerRunning) << "still flagged: served once per visit";
  // Leaving clears the flag, which is what makes a later visit count as a new one.
  machine().OnTriggerExit(first.entity());
  EXPECT_FALSE(first.isWorkerTriger);
}

}  // namespace
}  // namespace freshstand
