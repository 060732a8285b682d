// Packaging: the packer fills a box four items at a time from the package
// counter, closes it and stacks it on the pick-up; the player and workers
// sent for the drive-thru take boxes from the pick-up.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/global_data.hpp"
#include "core/paced_station.hpp"
#include "packaging_rig.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;
using Helper::WorkerState;

// Drives the packing table and the package pick-up in a simulated world, without a map. Items
// dropped on the counter go into the open box one per pace, full boxes move to the pick-up pile,
// and players or workers who enter its trigger carry them off. The tests first run one frame so
// that the table has a box open, then drop items or stack boxes, call the trigger handlers
// directly and let time pass. Timing matters throughout, since many checks fall between two steps
// of a running routine.
constexpr double kFrame = 1.0 / 60.0;

class PackagingTest : public ::testing::Test {
 protected:
  // The condition is never true, so RunUntil uses up the whole time given, in steps of one
  // sixtieth of a second.
  void Run(double seconds) {
    world.RunUntil([] { return false; }, seconds, kFrame);
  }
  PackageTable& table() { return pack.table; }
  PackagePickup& pickup() { return pack.pickup; }
  bool Working() const { return pack.packer.GetBool(PackageTable::kWorkParameter); }

  // Must stay above pack: the rig is built from this world, and members are destroyed in reverse
  // order, so the rig goes before the world it refers to.
  World world{11};
  testing::PackagingRig pack{world};
};

// ---------------------------------------------------------------- packing

struct FillCase {
  const char* name;
  int dropped;
  float secondsPerItem;
  int expectFilledSlots;  // in the open box at the end
  int expectBoxes;        // on the pick-up
  // Found by GoogleTest through argument lookup, so a failing case is reported by its name and not
  // as raw bytes.
  friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
};

class PackagingFillTest : public PackagingTest, public ::testing::WithParamInterface<FillCase> {};

// Four items go into each box. With five dropped, the first four close one box and the fifth lies
// alone in the next, which gives one filled slot and one box on the pick-up.
TEST_P(PackagingFillTest, EveryFourthItemClosesABoxOntoThePickup) {
  const FillCase& c = GetParam();
  Run(kFrame);  // the table opens its first box
  // The pace is what the table's upgrade node writes through the slot.
  ASSERT_EQ(PackageTablePacedStation::Instance.get(), &table());
  // Written before the drop, so that the first item is already packed at this case's pace.
  PackageTablePacedStation::Instance->TimeToSalePerItem = c.secondsPerItem;
  pack.Drop(c.dropped);
  // Eight items at 3 s give 24 + 6 = 30 s; at 0.2 s they give 7.6 s. The six extra seconds leave
  // time for the last box to close and reach the pile, and for a new one to open.
  Run(c.dropped * c.secondsPerItem + 6.0);

  EXPECT_EQ(pack.counter.ItemCount(), 0);
  EXPECT_EQ(pack.FilledSlots(), c.expectFilledSlots);
  EXPECT_EQ(table().currentBoxCounter, c.expectFilledSlots);
  // An ASSERT, since the loop below would silently check too few boxes if the count were wrong.
  ASSERT_EQ(pickup().PackageCount(), c.expectBoxes);
  for (const Handle<Entity>& box : pickup().stackData[0].items) {
    const auto* slots = box->GetComponent<PackageItem>();
    EXPECT_TRUE(slots->isComplete);
    for (const Handle<Entity>& slot : slots->items) EXPECT_TRUE(slot->activeSelf());
    EXPECT_TRUE(box->GetComponent<Animator>()->IsTriggerSet(PackageTable::kCloseBoxTrigger));
    EXPECT_EQ(box->parent(), &pack.pile) << "closed boxes stack on the pick-up";
  }
  // The pile's height offset grows by one box height per box, so two boxes give 2 * kBoxHeight and
  // none gives 0.
  EXPECT_NEAR(pickup().stackData[0].distanceY, c.expectBoxes * testing::kBoxHeight, 1e-5f);
  EXPECT_NE(table().Box.get(), nullptr) << "an open box always waits on the table";
  EXPECT_EQ(GlobalData::DoneItemTutorialForPackageTable(), c.expectBoxes > 0 ? 1 : 0);
  EXPECT_FALSE(Working());
  EXPECT_TRUE(pack.guide.activeSelf()) << "the empty counter shows its guide again";
}

INSTANTIATE_TEST_SUITE_P(
    Drops, PackagingFillTest,
    ::testing::Values(FillCase{"ThreeItemsFillThreeSlotsAndTheBoxStaysOpen", 3, 3.f, 3, 0},
                      FillCase{"TheFourthItemCompletesTheBox", 4, 3.f, 0, 1},
                      FillCase{"AFifthItemStartsTheNextBox", 5, 3.f, 1, 1},
                      FillCase{"EightItemsMakeTwoBoxes", 8, 3.f, 0, 2},
                      FillCase{"APaceFasterThanTheHopStillPutsOneItemInEachSlot", 8, 0.2f, 0, 2}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

// Covers a box filled across two drops: three items must leave it open however long it waits, and
// the single item of the second drop must go into that same box.
TEST_F(PackagingTest, AHalfFilledBoxWaitsForTheNextDropAndTheFourthItemClosesIt) {
  Run(kFrame);
  pack.Drop(3);
  Run(15.0);
  ASSERT_EQ(pack.FilledSlots(), 3);
  EXPECT_FALSE(pack.table.Box->GetComponent<PackageItem>()->isComplete);
  EXPECT_EQ(pickup().PackageCount(), 0);

  // Kept to recognise this box later. It still lies on the pile at the end of the test, so a
  // different pointer there does mean a new box.
  Entity* box = table().Box.get();
  pack.Drop(1);
  Run(0.6);  // one hop
  EXPECT_TRUE(box->GetComponent<PackageItem>()->isComplete);
  EXPECT_EQ(pack.FilledSlots(), 4);
  Run(1.5);  // a second before it moves, and its hop onto the pile
  EXPECT_EQ(pickup().PackageCount(), 1);
  EXPECT_EQ(pickup().stackData[0].LiveTop(), box);
  Run(3.0);  // the packer's pace runs out, and a new box opens a second later
  EXPECT_NE(table().Box.get(), box);
  EXPECT_EQ(pack.FilledSlots(), 0);
}

TEST_F(PackagingTest, ThePackerWorksOneItemPerPaceAndStopsWhenTheCounterRunsEmpty) {
  Run(kFrame);
  pack.Drop(2);
  // Much shorter than the pace, so just one of the two items has left the counter.
  Run(0.1);
  EXPECT_TRUE(Working());
  EXPECT_EQ(pack.counter.ItemCount(), 1) << "the first item goes at once";
  EXPECT_FALSE(pack.guide.activeSelf());
  // The second item has now been taken, yet its pace is still running. An empty counter alone must
  // therefore not stop the packer.
  Run(3.0);
  EXPECT_TRUE(Working());
  EXPECT_EQ(pack.counter.ItemCount(), 0);
  Run(3.0);  // the last item's pace runs out
  EXPECT_FALSE(Working());
  EXPECT_TRUE(pack.guide.activeSelf());
  EXPECT_FALSE(table().isPackingRoutineRunning);

  // An announcement with nothing to pack leaves the packer standing.
  GlobalEvents::InvokePackageTable();
  Run(0.1);
  EXPECT_FALSE(Working());
  pack.Drop(1);
  Run(0.1);
  EXPECT_TRUE(Working()) << "the next drop sets it working again";
  EXPECT_EQ(pack.FilledSlots(), 2);  // the first two landed, the third is on its way
}

TEST_F(PackagingTest, APackedItemLeavesTheCounterItsSlotShowsItsFruitAndItIsDestroyed) {
  Run(kFrame);
  GlobalData::SetIsStackHasStrawberry(0);
  pack.Drop(1, ItemType::Strawberry);
  // The handle is copied because it turns false once its entity is destroyed, which is what the
  // last check of this test reads.
  const Handle<Entity> drink = pack.table.LastObj;
  ASSERT_TRUE(drink);
  EXPECT_EQ(GlobalData::IsStackHasStrawberry(), 0) << "it no longer lies on a counter";
  EXPECT_NEAR(pack.counter.stackData[0].distanceY, 0.f, 1e-6f);
  Run(0.6);
  EXPECT_FALSE(drink->activeSelf()) << "hidden once in its slot";
  const auto* slots = table().Box->GetComponent<PackageItem>();
  // A slot has a PackageItem of its own, whose items are the possible looks of the packed drink;
  // index 1 is the one for strawberry.
  const auto* looks = slots->items[0]->GetComponent<PackageItem>();
  EXPECT_FALSE(looks->items[0]->activeSelf());
  EXPECT_TRUE(looks->items[1]->activeSelf()) << "the strawberry look";
  // The drink landed within the first 0.6 s, so two seconds after landing is at most 2.6 s, and
  // this brings the total to 2.7 s.
  Run(2.1);
  EXPECT_FALSE(drink) << "destroyed two seconds after it landed";
}

// ---------------------------------------------------------------- the player

struct PlayerPickupCase {
  const char* name;
  int boxes;
  int carried;
  ItemType carriedKind;
  int capacity;
  int expectReceived;
  bool expectMaxTag;
  friend void PrintTo(const PlayerPickupCase& c, std::ostream* os) { *os << c.name; }
};

class PackagingPlayerTest : public PackagingTest, public ::testing::WithParamInterface<PlayerPickupCase> {};

TEST_P(PackagingPlayerTest, ThePlayerTakesBoxesOntoAnEmptyBackOrOneToppedByBoxes) {
  const PlayerPickupCase& c = GetParam();
  Stack_Controller& carry = pack.rig.player.carry;
  // Loads the back by hand. The item list and stackCount must grow together, because the pass
  // under test relies on a back that is consistent.
  for (int i = 0; i < c.carried; ++i) {
    Entity& item = pack.rig.MakeItem(c.carriedKind);
    carry.stackData[0].items.emplace_back(&item);
    carry.stackCount += 1;
  }
  carry.CheckMaxStack = c.capacity;
  Run(kFrame);
  pack.StackBoxes(c.boxes);
  // Calls the handler itself, so no player has to be moved into the volume.
  pickup().OnTriggerEnter(pack.rig.player.player);
  Run(1.0);
  // What was already on the back is taken off first: one box carried and three received make a
  // stackCount of 4, and 4 - 1 = 3.
  EXPECT_EQ(carry.stackCount - c.carried, c.expectReceived);
  EXPECT_EQ(pickup().PackageCount(), c.boxes - c.expectReceived);
  EXPECT_EQ(carry.MaxTagShown(), c.expectMaxTag);
  EXPECT_FALSE(pickup().isUnloadToPlayerRunning);
  EXPECT_EQ(GlobalData::CollectPackageItemTutorial(), c.expectReceived > 0 ? 1 : 0);
  // The follow speed is compared only after a box was received; the case that takes none makes no
  // claim about it.
  if (c.expectReceived > 0) {
    EXPECT_FLOAT_EQ(pack.rig.player.tower.RunTimeFollowSpeed, 7.5f);
  }
}

// In the last case four boxes meet a capacity of two, so two are taken, two stay and the max tag
// appears. The drinks case has room for three more and still takes none, which shows that the kind
// on top decides.
INSTANTIATE_TEST_SUITE_P(
    Backs, PackagingPlayerTest,
    ::testing::Values(PlayerPickupCase{"AnEmptyBackTakesEveryBox", 3, 0, ItemType::Item, 5, 3, false},
                      PlayerPickupCase{"ABackOfDrinksTakesNone", 3, 2, ItemType::Item, 5, 0, false},
                      PlayerPickupCase{"ABackToppedByBoxesTakesMore", 3, 1, ItemType::ItemPackage, 5, 3,
                                       false},
                      PlayerPickupCase{"AFullBackStopsAtTheCapacity", 4, 0, ItemType::Item, 2, 2, true}),
    [](const ::testing::TestParamInfo<PlayerPickupCase>& info) { return info.param.name; });

TEST_F(PackagingTest, ThePlayerLeavingEndsThePassAndBoxesLeftWaitForTheNextVisit) {
  Run(kFrame);
  pack.StackBoxes(3);
  pickup().OnTriggerEnter(pack.rig.player.player);
  // About four frames: long enough for two of the three boxes to leave, short enough that the
  // third has not started.
  Run(0.06);
  pickup().OnTriggerExit(pack.rig.player.player);
  Run(0.5);
  EXPECT_EQ(pack.rig.player.carry.stackCount, 2);
  EXPECT_EQ(pickup().PackageCount(), 1);
  pickup().OnTriggerEnter(pack.rig.player.player);
  Run(0.5);
  EXPECT_EQ(pickup().PackageCount(), 0);
}

// ---------------------------------------------------------------- workers

struct WorkerPickupCase {
  const char* name;
  int boxes;
  int maxStack;
  int carriedDrinks;
  int expectReceived;
  friend void PrintTo(const WorkerPickupCase& c, std::ostream* os) { *os << c.name; }
};

class PackagingWorkerTest : public PackagingTest, public ::testing::WithParamInterface<WorkerPickupCase> {};

// The worker's state, not its load, makes the pick-up serve it. It is sent on after the pass even
// when it received nothing.
TEST_P(PackagingWorkerTest, AWorkerSentForBoxesIsLoadedAndSentToTheDriveThruWhateverItCarries) {
  const WorkerPickupCase& c = GetParam();
  Run(kFrame);
  pack.StackBoxes(c.boxes);
  test::RecordingWorker& worker = pack.rig.MakeWorker(WorkerState::OnPackagePickupCounter, c.maxStack);
  for (int i = 0; i < c.carriedDrinks; ++i) {
    worker.Data.items.emplace_back(&pack.rig.MakeItem(ItemType::Item));
    worker.Data.count += 1;
  }
  pickup().OnTriggerEnter(worker.entity());
  // These checks run before time moves on, so the worker must be stopped inside the trigger call
  // itself.
  EXPECT_TRUE(worker.agentStopped);
  EXPECT_TRUE(worker.isWorkerTriger);
  EXPECT_EQ(worker.state, Helper::AIState::Idle);
  Run(1.0);
  EXPECT_EQ(worker.Data.count - c.carriedDrinks, c.expectReceived);
  EXPECT_EQ(pickup().PackageCount(), c.boxes - c.expectReceived);
  // Comparing the whole list also rejects a second dispatch, which a look at the last move would
  // miss.
  EXPECT_EQ(worker.moves, std::vector<std::string>{"MoveTowardDriveThruCounter"});
  EXPECT_FALSE(pickup().isUnloadToWorkerRunning);
}

// The last worker has a capacity of three and carries one drink, so it has room for two boxes; it
// receives none because of what it carries.
INSTANTIATE_TEST_SUITE_P(
    Loads, PackagingWorkerTest,
    ::testing::Values(WorkerPickupCase{"AnEmptyPickupSendsTheWorkerOnWithNothing", 0, 2, 0, 0},
                      WorkerPickupCase{"TheWorkerIsLoadedUpToItsCapacity", 3, 2, 0, 2},
                      WorkerPickupCase{"AWorkerCarryingDrinksReceivesNoBoxes", 2, 3, 1, 0}),
    [](const ::testing::TestParamInfo<WorkerPickupCase>& info) { return info.param.name; });

TEST_F(PackagingTest, AWorkerOnAnotherTaskWalksThroughTheVolumeUntouched) {
  Run(kFrame);
  pack.StackBoxes(2);
  test::RecordingWorker& worker = pack.rig.MakeWorker(WorkerState::OnField);
  pickup().OnTriggerEnter(worker.entity());
  // Stay is sent as well as Enter, since either of them could start a pass.
  pickup().OnTriggerStay(worker.entity());
  Run(1.0);
  EXPECT_TRUE(worker.calls.empty());
  EXPECT_FALSE(worker.isWorkerTriger);
  EXPECT_EQ(pickup().PackageCount(), 2);
}

// Three boxes meet two workers with a capacity of two each. The first is filled with two and the
// second gets the one left, and it is sent on although it is not full.
TEST_F(PackagingTest, ASecondWorkerSentForBoxesWaitsItsTurn) {
  Run(kFrame);
  pack.StackBoxes(3);
  test::RecordingWorker& first = pack.rig.MakeWorker(WorkerState::OnPackagePickupCounter, 2);
  test::RecordingWorker& second = pack.rig.MakeWorker(WorkerState::OnPackagePickupCounter, 2);
  pickup().OnTriggerEnter(first.entity());
  pickup().OnTriggerEnter(second.entity());
  EXPECT_TRUE(second.agentStopped) << "it stands and waits";
  Run(1.0);
  EXPECT_EQ(first.Data.count, 2);
  EXPECT_EQ(second.Data.count, 1);
  EXPECT_EQ(second.LastMove(), "MoveTowardDriveThruCounter");
  EXPECT_EQ(pickup().PackageCount(), 0);
}

}  // namespace
}  // namespace freshstand
