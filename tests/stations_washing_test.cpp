// The fruit washing machine: fruit from the player and from workers, pairs
// washed into crates, the crates' slide and pile, the board and the label,
// and workers sent on with crates.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fruit_rig.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;
using Helper::WorkerState;
using testing::FruitStationTest;

// Puts fruit or crates into the hands of the player or a worker, walks them to one shared machine,
// lets simulated time run and reads the result back from the machine's counters, label, board and
// animators. Loads are given before the walk, because arrival is what starts the exchange. The
// length of a run matters as much as the steps: a pair leaves the fruit count about a second after
// hand-over and its crate appears at about three seconds, so a check made too late sees a
// different count.
class WashingTest : public FruitStationTest {
 protected:
  void SetUp() override { GlobalData::SetHarvestOrangeTutorial(1); }
  // Bound while the fixture is constructed, so the machine exists before SetUp sets the tutorial
  // flag. Its capacity of 10 is the second number on the label.
  FruitWashingMachine& machine = rig.MakeWasher({0.f, 0.f, 0.f}, 10);

  // Skips empty slots in the pile, then counts by the fruit kind stored on the crate itself, not
  // by its look.
  int Crates(ItemType fruit) {
    int n = 0;
    for (const auto& crate : machine.stackData[0].items) {
      if (crate && crate->GetComponent<PickupItems>()->FruitType == fruit) ++n;
    }
    return n;
  }
  // True needs at least one animator and "Play" set on all of them. False therefore means that one
  // or more are stopped, or that there are none.
  bool Playing() {
    for (const auto& a : machine.AllAnimators) {
      if (!a->GetBool("Play")) return false;
    }
    return !machine.AllAnimators.empty();
  }
  const std::string& Label() { return machine.CollectionStatusText->text; }
  glm::vec4 Board() { return machine.Board->GetComponent<Model>()->tint; }
};

TEST_F(WashingTest, BeforeTheFirstFruitHasGrownThePlayerHandsOverNothing) {
  // Undoes the 1 from SetUp; with the flag at 0 the machine refuses the player's fruit.
  GlobalData::SetHarvestOrangeTutorial(0);
  rig.GiveToPlayer(ItemType::Fruit, ItemType::Orange, 2);
  rig.WalkPlayerTo(machine);
  // A second is ample: three fruit go over within 0.3 s in the next test, so a count of zero here
  // means refusal, not lack of time.
  rig.RunFor(1.0);
  EXPECT_EQ(rig.OnBack(), 2);
  EXPECT_EQ(machine.CurrentItems, 0);
  EXPECT_EQ(Board(), testing::kWhite);
  // The player was noticed, so the refusal doesn't come from a missed region.
  EXPECT_TRUE(machine.isPlayerInRegion);
}

TEST_F(WashingTest, ThePlayerHandsOverFruitOnlyAndTheBoardShowsTheCount) {
  rig.GiveToPlayer(ItemType::Item);  // a drink at the bottom stays
  rig.GiveToPlayer(ItemType::Fruit, ItemType::Orange, 2);
  rig.GiveToPlayer(ItemType::Fruit, ItemType::Strawberry);
  rig.world.Frame(testing::kFruitFrame);
  EXPECT_EQ(Label(), "0 / 10 ");
  rig.WalkPlayerTo(machine);
  // Long enough for three fruit to go over, short enough that washing hasn't yet taken a pair off
  // the count.
  rig.RunFor(0.3);
  EXPECT_EQ(Board(), testing::kGreen);
  EXPECT_EQ(machine.CurrentItems, 3);
  EXPECT_EQ(machine.CurrentOrangeItems, 2);
  EXPECT_EQ(machine.CurrentStrawberryItems, 1);
  // Four items were carried and three were fruit, which leaves the drink.
  EXPECT_EQ(rig.OnBack(), 1);
  EXPECT_EQ(rig.player.tower.Colelctiongame.size(), 1u) << "the tower lets go of every fruit";
  EXPECT_EQ(Label(), "3 / 10 ");
  rig.RunFor(0.6);
  EXPECT_TRUE(machine.CollectPoint->children().empty()) << "fruit that has landed inside is used up";
  rig.WalkPlayerAway();
  rig.RunFor(0.05);
  EXPECT_EQ(Board(), testing::kWhite);
}

TEST_F(WashingTest, AMachineAtCapacityTakesNothingFromThePlayer) {
  machine.MaxItems = 2;
  rig.GiveToPlayer(ItemType::Fruit, ItemType::Orange, 3);
  rig.WalkPlayerTo(machine);
  // Must end before washing starts, since a washed pair would make room for the third orange. With
  // room for 2 of 3, one stays on the back.
  rig.RunFor(0.5);
  EXPECT_EQ(machine.CurrentItems, 2);
  EXPECT_EQ(rig.OnBack(), 1);
}

// The first two numbers are the load, the rest the expected end state. left is the total count and
// strawberriesLeft a counter of its own, so they can differ: one orange and one strawberry make an
// orange crate, which brings the total to 0 while the strawberry counter still reads 1.
struct WashCase {
  const char* name;
  int oranges;
  int strawberries;
  int orangeCrates;
  int strawberryCrates;
  int left;
  int strawberriesLeft;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WashCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const WashCase& c, std::ostream* os) { *os << c.name; }

// WashingTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class WashPairsTest : public WashingTest, public ::testing::WithParamInterface<WashCase> {};

TEST_P(WashPairsTest, EveryTwoFruitMakeOneCrateOrangesFirst) {
  const WashCase& c = GetParam();
  rig.GiveToPlayer(ItemType::Fruit, ItemType::Orange, c.oranges);
  rig.GiveToPlayer(ItemType::Fruit, ItemType::Strawberry, c.strawberries);
  rig.player.carry.CheckMaxStack = 20;
  rig.WalkPlayerTo(machine);
  rig.RunFor(0.6);
  rig.WalkPlayerAway();
  // The largest loads need two washes, one after the other, and 30 s leaves ample time for both
  // and for the drum to stop.
  rig.RunFor(30.0);
  EXPECT_EQ(Crates(ItemType::Orange), c.orangeCrates);
  EXPECT_EQ(Crates(ItemType::Strawberry), c.strawberryCrates);
  EXPECT_EQ(machine.CurrentItems, c.left);
  EXPECT_EQ(machine.CurrentStrawberryItems, c.strawberriesLeft);
  EXPECT_FALSE(machine.isWashing);
  EXPECT_FALSE(Playing());
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Washing, WashPairsTest,
    ::testing::Values(WashCase{"OneOrangeAndOneStrawberryMakeAnOrangeCrate", 1, 1, 1, 0, 0, 1},
                      WashCase{"FiveOrangesMakeTwoCratesAndOneWaits", 5, 0, 2, 0, 1, 0},
                      WashCase{"TwoStrawberriesMakeAStrawberryCrate", 0, 2, 0, 1, 0, 0},
                      WashCase{"TwoOfEachMakeOneOfEach", 2, 2, 1, 1, 0, 0},
                      WashCase{"ASingleFruitWaits", 1, 0, 0, 0, 1, 0}),
    [](const ::testing::TestParamInfo<WashCase>& info) { return std::string(info.param.name); });

TEST_F(WashingTest, ACrateAppearsAfterThreeSecondsSlidesOutAndJoinsThePileHalfASecondLater) {
  rig.GiveToPlayer(ItemType::Fruit, ItemType::Strawberry, 2);
  rig.WalkPlayerTo(machine);
  const double start = world.time().time;
  rig.RunFor(0.95);
  EXPECT_FALSE(Playing()) << "the drum starts after a second";
  rig.RunFor(0.1);
  EXPECT_TRUE(Playing());
  // Both strawberries leave the count when the drum starts, about two seconds before their crate
  // exists.
  EXPECT_EQ(Label(), "0 / 10 ");
  // The 5 s is just a limit on waiting; the next check pins the time. A failed wait has to end the
  // test, because the crate is dereferenced below.
  ASSERT_TRUE(rig.RunUntil([&] { return machine.FruitCrate.get() != nullptr; }, 5.0));
  EXPECT_NEAR(world.time().time - start, 3.0, 0.05);
  // Keeps hold of this one entity, so the later checks follow it from the slide into the pile.
  Entity& crate = *machine.FruitCrate;
  EXPECT_EQ(crate.GetComponent<Model>()->variant, 1) << "the strawberry look";
  EXPECT_TRUE(crate.GetComponent<PackageItem>()->items[1]->activeSelf());
  EXPECT_FALSE(crate.GetComponent<PackageItem>()->items[0]->activeSelf());
  rig.RunFor(0.15);
  EXPECT_NEAR(crate.transform().position().x, machine.CrateAnimateEndPoint->transform().position().x, 1e-4f);
  EXPECT_EQ(GlobalData::FruitWashingTutorial(), 1);
  // The fallback of -1 tells a missing key from a stored 0. The key has to match letter for
  // letter, or flags already saved would no longer be found.
  EXPECT_EQ(store.GetInt("FruitWahingTutorialJuiceMap", -1), 1) << "the flag's stored key";
  // The slide is over, yet the crate doesn't count as ready until it joins the pile.
  EXPECT_EQ(machine.CratesReady(), 0);
  rig.RunFor(0.5);
  EXPECT_EQ(machine.CratesReady(), 1);
  rig.RunFor(0.6);
  EXPECT_NEAR(crate.transform().position().x, machine.stackData[0].distanceX, 1e-3f)
      << "the pile is in world space";
  rig.RunFor(2.0);
  EXPECT_FALSE(Playing());
}

TEST_F(WashingTest, AWorkerOverfillsTheMachineAndIsThenSentOnWithTheCratesReady) {
  machine.CurrentItems = 9;
  machine.CurrentOrangeItems = 9;
  auto& worker = rig.MakeWorker("Worker", WorkerState::OnField, 4);
  rig.LoadWorker(worker, ItemType::Fruit, ItemType::Orange, 3);
  rig.Walk(worker.entity(), machine);
  rig.RunFor(0.05);
  EXPECT_TRUE(worker.isWorkerTriger);
  EXPECT_TRUE(worker.agentStopped);
  EXPECT_EQ(worker.state, Helper::AIState::Idle);
  rig.RunFor(1.3);
  EXPECT_EQ(worker.Data.count, 0);
  EXPECT_FLOAT_EQ(worker.Data.distanceY, 0.f);
  // The count reads 10 here: 9 + 3 = 12, less the pair that the wash has just taken.
  EXPECT_EQ(machine.CurrentItems + 2, 12) << "all 3 taken, and washing has begun";
  EXPECT_EQ(worker.moves, std::vector<std::string>{"DOCollectFruitCrate"})
      << "no crate was ready: it goes on empty-handed at once";
  EXPECT_EQ(worker.Data.count, 0);
}

TEST_F(WashingTest, TheWorkersFruitShowsOnTheLabelBeyondCapacity) {
  machine.CurrentItems = 9;
  // Without this a pair would be taken within the 1.4 s and the label would show 10, not 12.
  machine.isWashing = true;  // a wash in progress elsewhere: nothing is washed meanwhile
  auto& worker = rig.MakeWorker("Worker", WorkerState::OnField, 4);
  rig.LoadWorker(worker, ItemType::Fruit, ItemType::Orange, 3);
  rig.Walk(worker.entity(), machine);
  rig.RunFor(1.4);
  EXPECT_EQ(machine.CurrentItems, 12);
  EXPECT_EQ(Label(), "12 / 10 ");
}

TEST_F(WashingTest, AWorkerWithSomethingElseOnTopIsFreedToDecideAgain) {
  machine.isNotWorker = false;
  auto& worker = rig.MakeWorker("Worker", WorkerState::OnField, 4);
  rig.LoadWorker(worker, ItemType::Fruit, ItemType::Orange, 1);
  // Loaded last, so it lies on top and hides the orange beneath it from the machine.
  rig.LoadWorker(worker, ItemType::Item, ItemType::Orange, 1);
  rig.Walk(worker.entity(), machine);
  rig.RunFor(0.7);
  EXPECT_EQ(machine.CurrentItems, 0);
  EXPECT_EQ(worker.Data.count, 2);
  // State is the worker's assignment; the lower-case state checked in an earlier test is a
  // separate field for what it is doing.
  EXPECT_EQ(worker.State, WorkerState::Free);
  EXPECT_EQ(worker.LastMove(), "MakeDecision");
  EXPECT_TRUE(machine.isNotWorker) << "the claim is released";
}

struct CrateRouteCase {
  const char* name;
  WorkerState state;
  const char* move;
};
void PrintTo(const CrateRouteCase& c, std::ostream* os) { *os << c.name; }

class WashingCrateRouteTest : public WashingTest, public ::testing::WithParamInterface<CrateRouteCase> {};

TEST_P(WashingCrateRouteTest, AnEmptyHandedWorkerTakesCratesUpToItsCapacityAndGoesOnByAssignment) {
  const CrateRouteCase& c = GetParam();
  for (int i = 0; i < 3; ++i) {
    Entity& crate = rig.MakeItem(ItemType::FruitCrate, ItemType::Orange);
    // The pile keeps its count apart from its list, so a crate added by hand has to go into both.
    machine.stackData[0].items.emplace_back(&crate);
    machine.stackData[0].count += 1;
  }
  auto& worker = rig.MakeWorker("Worker", c.state, 2);
  rig.Walk(worker.entity(), machine);
  rig.RunFor(0.5);
  EXPECT_EQ(worker.Data.count, 2);
  EXPECT_EQ(machine.CratesReady(), 1);
  EXPECT_EQ(worker.LastMove(), c.move);
  // At most one, not exactly one, because the table worker isn't sent anywhere.
  EXPECT_LE(worker.moves.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Washing, WashingCrateRouteTest,
    ::testing::Values(CrateRouteCase{"FreeWorkerDecides", WorkerState::Free, "MakeDecision"},
                      CrateRouteCase{"SaleWorkerGoesToTheCounter", WorkerState::OnSaleCounter,
                                     "MoveTowardCounter"},
                      CrateRouteCase{"PackageWorkerGoesToThePackageCounter", WorkerState::OnPackageCounter,
                                     "MoveTowardPackageCounter"},
                      CrateRouteCase{"FieldWorkerTakesTheCratesToTheJuiceMachine", WorkerState::OnField,
                                     "DOCollectFruitCrate"},
                      CrateRouteCase{"TableWorkerIsLeftAsItIs", WorkerState::OnTable, ""}),
    [](const ::testing::TestParamInfo<CrateRouteCase>& info) { return std::string(info.param.name); });

TEST_F(WashingTest, ASecondWorkerWaitsAndItsLeavingLeavesTheFirstPassAlone) {
  for (int i = 0; i < 4; ++i) {
    Entity& crate = rig.MakeItem(ItemType::FruitCrate, ItemType::Orange);
    machine.stackData[0].items.emplace_back(&crate);
    machine.stackData[0].count += 1;
  }
  auto& first = rig.MakeWorker("First", WorkerState::OnField, 4);
  auto& second = rig.MakeWorker("Second", WorkerState::OnField, 4);
  rig.Walk(first.entity(), machine);
  // Lets the first worker claim the machine before the second arrives.
  rig.RunFor(0.03);
  rig.Walk(second.entity(), machine);
  rig.RunFor(0.05);
  EXPECT_TRUE(second.agentStopped);
  // Moved in one jump while the first is still being served, so its exit falls in the middle of
  // that pass.
  second.entity().transform().SetPosition(testing::kAway);
  rig.RunFor(0.5);
  EXPECT_EQ(first.Data.count, 4);
  EXPECT_EQ(first.LastMove(), "DOCollectFruitCrate");
  EXPECT_EQ(second.Data.count, 0);
  EXPECT_TRUE(second.moves.empty());
  EXPECT_FALSE(second.isWorkerTriger);
}

TEST_F(WashingTest, AWorkerIsServedOncePerVisit) {
  auto& worker = rig.MakeWorker("Worker", WorkerState::Free, 2);
  rig.Walk(worker.entity(), machine);
  rig.RunFor(0.1);
  ASSERT_EQ(worker.moves.size(), 1u);
  rig.RunFor(1.0);
  EXPECT_EQ(worker.moves.size(), 1u) << "standing on, it is not sent again";
  worker.entity().transform().SetPosition(testing::kAway);
  rig.RunFor(0.05);
  EXPECT_FALSE(worker.isWorkerTriger);
}

}  // namespace
}  // namespace freshstand
