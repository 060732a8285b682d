// Fruit trees: growing fruit on their own places, harvest by the player and
// by workers, the stored count and the tutorial flags.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "fruit_rig.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;
using Helper::WorkerState;
using testing::FruitStationTest;

// Grows fruit on trees in a simulated world and lets a player or workers harvest it. A fruit
// passes through three stages: it appears and grows, then counts in CurrentItemsOnTree, and later
// becomes ripe and counts in the stack, from which it can be picked. Most tests begin with a fully
// ripe tree, walk someone to it and check the loads, the regrowth and where the workers are sent.
// The last two follow the stored count into a new world and across a change of map.
class TreeTest : public FruitStationTest {
 protected:
  // A tree grown full: `fruit` pickable fruit on as many places.
  Tree& GrownTree(int fruit, int places = 6) {
    // Waits for the ripe count, because fruit that has only reached its place cannot be picked
    // yet. The wait is checked with EXPECT, since ASSERT does not compile in a function that
    // returns a value.
    Tree& tree = rig.MakeTree({0.f, 0.f, 0.f}, fruit, places);
    EXPECT_TRUE(rig.RunUntil([&] { return tree.stackData[0].count == fruit; }, 30.0));
    return tree;
  }
};

TEST_F(TreeTest, AShortStepGrowsEveryFruitOnAPlaceOfItsOwnUpToTheMaximum) {
  Tree& tree = rig.MakeTree({0.f, 0.f, 0.f}, 4, 6, 0.1f);
  // Fruit appears about every 0.1 s and needs half a second to reach its place, so several are on
  // their way at 0.35 s and none has finished.
  rig.RunFor(0.35);
  ASSERT_GT(tree.GrowingFruit(), 1) << "with a step of 0.1 s several fruit grow at once";
  ASSERT_NE(tree.a.get(), nullptr);
  ASSERT_FALSE(tree.stackData[0].CustomPlace[0]->children().empty());
  Entity* growing = tree.stackData[0].CustomPlace[0]->children()[0];
  const float midway = growing->transform().localScale().x;
  EXPECT_GT(midway, 0.f);
  EXPECT_LT(midway, 1.f) << "fruit grows visibly from nothing";

  // The fourth fruit appears at about 0.4 s and is ripe some 1.25 s later, well inside this time.
  rig.RunFor(4.0);
  EXPECT_EQ(tree.CurrentItemsOnTree, 4);
  EXPECT_EQ(tree.stackData[0].count, 4);
  EXPECT_EQ(tree.GrowingFruit(), 0);
  EXPECT_FALSE(tree.isGenerating) << "a full tree stops growing";
  // A set keeps each parent once, so four fruit on four places give a size of 4, and two on one
  // place would give 3.
  std::set<const Entity*> places;
  for (const auto& fruit : tree.stackData[0].items) {
    ASSERT_TRUE(fruit);
    places.insert(fruit->parent());
    EXPECT_FLOAT_EQ(fruit->transform().localScale().x, 1.f);
    EXPECT_NEAR(glm::length(fruit->transform().localPosition()), 0.f, 1e-4f) << "it hangs on its place";
    EXPECT_EQ(fruit->GetComponent<PickupItems>()->ItemType, ItemType::Fruit);
    EXPECT_EQ(fruit->GetComponent<PickupItems>()->FruitType, ItemType::Orange);
  }
  EXPECT_EQ(places.size(), 4u) << "no two fruit share a place";
  EXPECT_EQ(GlobalData::HarvestOrangeTutorial(), 1);
}

// With a step of 1.5 s the fruit counts at 2.0 s and is ripe at 2.75 s. The checks stand on both
// sides of these moments, at 1.95 s, 2.05 s and 2.85 s.
TEST_F(TreeTest, AFruitCountsHalfASecondAfterItAppearsAndCanBePickedThreeQuartersLater) {
  Tree& tree = rig.MakeTree({0.f, 0.f, 0.f}, 1, 1, 1.5f);
  rig.RunFor(1.95);  // appears at 1.5 s, reaches its place at 2.0 s
  EXPECT_EQ(tree.CurrentItemsOnTree, 0);
  rig.RunFor(0.1);
  EXPECT_EQ(tree.CurrentItemsOnTree, 1);
  EXPECT_EQ(tree.stackData[0].count, 0);
  rig.RunFor(0.8);
  EXPECT_EQ(tree.stackData[0].count, 1);
}

// One harvest by the player. expectedOnBack includes the item already carried, so the fruit taken
// is that number less one when something was carried.
struct HarvestCase {
  const char* name;
  int onTree;
  int capacity;
  ItemType alreadyCarried;  // Money: nothing
  int expectedOnBack;
  bool marker;
};

void PrintTo(const HarvestCase& c, std::ostream* os) { *os << c.name; }

class TreeHarvestTest : public TreeTest, public ::testing::WithParamInterface<HarvestCase> {};

TEST_P(TreeHarvestTest, ThePlayerTakesWhatFitsAndOnlyOnFruitOrAnEmptyBack) {
  const HarvestCase& c = GetParam();
  Tree& tree = GrownTree(c.onTree);
  rig.player.carry.CheckMaxStack = c.capacity;
  // Money stands for an empty back, so no item is given in that case.
  const int carried = c.alreadyCarried == ItemType::Money ? 0 : 1;
  if (carried) rig.GiveToPlayer(c.alreadyCarried, ItemType::Orange);
  rig.WalkPlayerTo(tree);
  rig.RunFor(1.0);
  EXPECT_EQ(rig.OnBack(), c.expectedOnBack);
  // With one fruit carried and four expected, three were taken and 3 - 3 = 0 stay. With a drink on
  // top nothing was taken and all three stay.
  EXPECT_EQ(tree.stackData[0].count, c.onTree - (c.expectedOnBack - carried))
      << "regrown fruit is not ripe yet";
  EXPECT_EQ(rig.player.carry.MaxTagShown(), c.marker);
  EXPECT_FALSE(tree.isUnloadingToPlayer);
  EXPECT_EQ(GlobalData::HarvestOrangeDoneTutorial(), c.expectedOnBack > carried ? 1 : 0);
}

// A capacity of 0 stands for a full back without loading one. In the drinks case there is room for
// four more, so only the item on top can stop the harvest.
INSTANTIATE_TEST_SUITE_P(
    Tree, TreeHarvestTest,
    ::testing::Values(HarvestCase{"EmptyBackTakesEverything", 3, 5, ItemType::Money, 3, false},
                      HarvestCase{"RoomForTwoTakesTwoAndShowsTheMarker", 3, 2, ItemType::Money, 2, true},
                      HarvestCase{"FullBackTakesNothingAndShowsTheMarker", 3, 0, ItemType::Money, 0, true},
                      HarvestCase{"DrinksOnTopTakeNothing", 3, 5, ItemType::Item, 1, false},
                      HarvestCase{"FruitOnTopTakesMore", 3, 5, ItemType::Fruit, 4, false}),
    [](const ::testing::TestParamInfo<HarvestCase>& info) { return std::string(info.param.name); });

TEST_F(TreeTest, TheFirstFruitTakenRestartsGrowthAndTheTreeFillsAgain) {
  Tree& tree = GrownTree(3);
  ASSERT_FALSE(tree.isGenerating);
  // Room for two of the three fruit, so one stays on the tree while growth starts again.
  rig.player.carry.CheckMaxStack = 2;
  rig.WalkPlayerTo(tree);
  rig.RunFor(0.06);
  EXPECT_TRUE(tree.isGenerating) << "the first fruit of the visit restarts growth";
  rig.RunFor(0.5);
  EXPECT_EQ(rig.OnBack(), 2);
  rig.WalkPlayerAway();
  EXPECT_TRUE(rig.RunUntil([&] { return tree.stackData[0].count == 3; }, 5.0));
  EXPECT_EQ(tree.CurrentItemsOnTree, 3);
}

TEST_F(TreeTest, APlayerWhoStaysAfterThePassMustEnterAgain) {
  Tree& tree = GrownTree(2);
  // More than the tree can give in both visits, so a full back cannot be the reason for the pause
  // between them.
  rig.player.carry.CheckMaxStack = 10;
  rig.WalkPlayerTo(tree);
  rig.RunFor(0.5);
  ASSERT_EQ(rig.OnBack(), 2);
  // The count is back at two before the check, so ripe fruit is within reach and the player still
  // gets none without entering again.
  rig.RunFor(3.0);  // the tree grows again meanwhile
  EXPECT_EQ(tree.stackData[0].count, 2);
  EXPECT_EQ(rig.OnBack(), 2);
  rig.WalkPlayerAway();
  rig.RunFor(0.1);
  rig.WalkPlayerTo(tree);
  rig.RunFor(0.5);
  EXPECT_EQ(rig.OnBack(), 4);
}

// One worker assignment and the move expected once the worker is loaded. An empty move stands for
// a worker that is not sent anywhere.
struct WorkerRouteCase {
  const char* name;
  WorkerState state;
  const char* move;  // "" for none
};

void PrintTo(const WorkerRouteCase& c, std::ostream* os) { *os << c.name; }

class TreeWorkerTest : public TreeTest, public ::testing::WithParamInterface<WorkerRouteCase> {};

TEST_P(TreeWorkerTest, AWorkerIsStoppedLoadedUpToItsCapacityAndSentOnByItsAssignment) {
  const WorkerRouteCase& c = GetParam();
  Tree& tree = GrownTree(5);
  auto& worker = rig.MakeWorker("Worker", c.state, 3);
  rig.Walk(worker.entity(), tree);
  // Early in the pass: the worker is already stopped but not yet full, so a dispatch at this point
  // would send it off too soon.
  rig.RunFor(0.05);
  EXPECT_TRUE(worker.agentStopped);
  EXPECT_EQ(worker.state, Helper::AIState::Idle);
  EXPECT_TRUE(worker.moves.empty()) << "sent on only when loaded";
  rig.RunFor(0.5);
  EXPECT_EQ(worker.Data.count, 3);
  EXPECT_EQ(worker.Data.items.size(), 3u);
  EXPECT_EQ(worker.LastMove(), c.move);
  // Allows the free worker's zero moves and still rejects a worker that is sent on twice.
  EXPECT_LE(worker.moves.size(), 1u);
  EXPECT_TRUE(rig.RunUntil([&] { return tree.stackData[0].count == 5; }, 5.0))
      << "the worker restarts growth";
}

INSTANTIATE_TEST_SUITE_P(
    Tree, TreeWorkerTest,
    ::testing::Values(
        WorkerRouteCase{"SaleCounterWorkerGoesToTheCounter", WorkerState::OnSaleCounter, "MoveTowardCounter"},
        WorkerRouteCase{"PackageWorkerGoesToThePackageCounter", WorkerState::OnPackageCounter,
                        "MoveTowardPackageCounter"},
        WorkerRouteCase{"FieldWorkerGoesToTheWashingMachine", WorkerState::OnField, "DoFruitMachineWork"},
        WorkerRouteCase{"FreeWorkerIsLeftAsItIs", WorkerState::Free, ""}),
    [](const ::testing::TestParamInfo<WorkerRouteCase>& info) { return std::string(info.param.name); });

TEST_F(TreeTest, AWorkerAtABareTreeIsSentOnAtOnceEmptyHanded) {
  // With a maximum of 0 nothing ever grows, so the worker must not be left waiting for a first
  // fruit.
  Tree& tree = rig.MakeTree({0.f, 0.f, 0.f}, 0, 2);
  auto& worker = rig.MakeWorker("Worker", WorkerState::OnField, 3);
  rig.Walk(worker.entity(), tree);
  rig.RunFor(0.05);
  EXPECT_EQ(worker.Data.count, 0);
  EXPECT_EQ(worker.LastMove(), "DoFruitMachineWork");
}

TEST_F(TreeTest, ASecondWorkerWaitsAndItsLeavingLeavesTheFirstPassAlone) {
  Tree& tree = GrownTree(6);
  auto& first = rig.MakeWorker("First", WorkerState::OnField, 5);
  auto& second = rig.MakeWorker("Second", WorkerState::OnField, 5);
  rig.Walk(first.entity(), tree);
  // The short lead makes sure that the first worker's pass is running before the second one
  // arrives.
  rig.RunFor(0.03);
  rig.Walk(second.entity(), tree);
  rig.RunFor(0.05);
  EXPECT_TRUE(second.agentStopped);
  EXPECT_EQ(second.state, Helper::AIState::Idle);
  // Leaves in the middle of the first worker's pass. The exit of a waiting worker must not end a
  // pass that belongs to another.
  second.entity().transform().SetPosition(testing::kAway);  // walks off while the first is served
  rig.RunFor(0.5);
  EXPECT_EQ(first.Data.count, 5);
  EXPECT_EQ(first.LastMove(), "DoFruitMachineWork") << "the first pass ran to its end";
  EXPECT_EQ(second.Data.count, 0);
  EXPECT_TRUE(second.moves.empty()) << "a worker that left is not served";
}

TEST_F(TreeTest, ASecondWorkerThatStaysIsServedWhenTheFirstPassEnds) {
  Tree& tree = GrownTree(6);
  auto& first = rig.MakeWorker("First", WorkerState::OnField, 3);
  auto& second = rig.MakeWorker("Second", WorkerState::OnField, 3);
  rig.Walk(first.entity(), tree);
  rig.RunFor(0.03);
  rig.Walk(second.entity(), tree);
  ASSERT_TRUE(rig.RunUntil([&] { return !first.moves.empty(); }, 2.0));
  // The served worker is taken away, so that only the second one is left at the tree.
  first.entity().transform().SetPosition(testing::kAway);
  ASSERT_TRUE(rig.RunUntil([&] { return !second.moves.empty(); }, 2.0));
  EXPECT_EQ(first.Data.count, 3);
  EXPECT_EQ(second.Data.count, 3);
  EXPECT_EQ(second.LastMove(), "DoFruitMachineWork");
}

// The second world has the same store but a new tree, so the fruit found there can only come from
// the stored count.
TEST_F(TreeTest, TheCountIsStoredOnPauseAndHungBackOnTheCrownAtTheNextStart) {
  {
    Tree& tree = GrownTree(3);
    tree.OnApplicationPause(true);
    EXPECT_EQ(GlobalData::GetTreeData("Tree"), 3);
  }
  World next{4};
  testing::FruitRig again{next};
  // The maximum is 5 and the step 2 s. One frame is too short for new fruit to appear, so the
  // three checked below were restored, and two are left to grow.
  Tree& tree = again.MakeTree({0.f, 0.f, 0.f}, 5, 6, 2.0f);
  next.Frame(testing::kFruitFrame);
  EXPECT_EQ(tree.CurrentItemsOnTree, 3);
  EXPECT_EQ(tree.stackData[0].count, 3) << "the stored fruit can be picked at once";
  EXPECT_FLOAT_EQ(tree.stackData[0].items.back()->transform().localScale().x, 1.f);
  EXPECT_TRUE(tree.isGenerating) << "and the rest grows";
}

TEST_F(TreeTest, TheCountIsStoredAsItChangesAndNeverUnderTheNextMapsName) {
  Tree& tree = GrownTree(3);
  // The key joins TreeData, the tree's name and the map's name. The -1 is returned for a missing
  // key, which tells it apart from a stored 0.
  EXPECT_EQ(store.GetInt("TreeDataTreeJuiceMap", -1), 3);
  rig.player.carry.CheckMaxStack = 2;
  rig.WalkPlayerTo(tree);
  rig.RunFor(0.3);
  EXPECT_EQ(store.GetInt("TreeDataTreeJuiceMap", -1), 1) << "stored without a pause";
  rig.WalkPlayerAway();
  rig.RunFor(0.5);
  // Read again just before the tree goes, because growth may have raised the count since the
  // harvest.
  const int onTree = tree.CurrentItemsOnTree;
  {
    // The next map is named before the old map's entities go.
    GlobalData::Binding next{store, [] { return std::string("IceCreamMap"); }};
    // Both the destruction and the frame after it run while the new map name is bound, so anything
    // the tree stored on its way out under the current name would show up as an IceCreamMap key.
    world.Destroy(tree.entity());
    world.Frame(testing::kFruitFrame);
  }
  EXPECT_EQ(store.GetInt("TreeDataTreeIceCreamMap", -1), -1);
  EXPECT_EQ(store.GetInt("TreeDataTreeJuiceMap", -1), onTree);
}

}  // namespace
}  // namespace freshstand
