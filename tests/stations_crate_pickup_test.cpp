// The crate pick-up point: crates hop from the washing machine's pile onto
// the player's back while the player stands there, with room, on a back of
// crates only; crates finished meanwhile follow without leaving.
#include <gtest/gtest.h>

#include <string>

#include "fruit_rig.hpp"
#include "ui/guidance/game_flow_manager.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;
using testing::FruitStationTest;

// Plays the crate pick-up through a walking player: a test piles crates on the washing machine,
// walks the player onto the point and lets time run, then compares the back, the pile and the
// board's tint. The pickup is built with a reference to the machine, so the machine must be
// declared first, and both use the rig of the base fixture. Crates added by the pile helper raise
// the list and its count together, as the station expects to find them.
class CratePickupTest : public FruitStationTest {
 protected:
  FruitWashingMachine& machine = rig.MakeWasher({0.f, 0.f, 0.f}, 10);
  FruitCrateCollection& pickup = rig.MakePickup({0.f, 0.f, 6.f}, machine);

  void PileCrates(int n) {
    for (int i = 0; i < n; ++i) {
      Entity& crate = rig.MakeItem(ItemType::FruitCrate, ItemType::Orange);
      machine.stackData[0].items.emplace_back(&crate);
      machine.stackData[0].count += 1;
    }
  }
  // Returned by value, so each call reads the tint of that moment.
  glm::vec4 Board() { return pickup.Board->GetComponent<Model>()->tint; }
};

TEST_F(CratePickupTest, ThePlayerTakesEveryCrateThatFitsAndTheBoardTurnsGreen) {
  PileCrates(3);
  rig.WalkPlayerTo(pickup);
  rig.RunFor(0.3);
  EXPECT_EQ(Board(), testing::kGreen);
  EXPECT_EQ(rig.OnBack(), 3);
  EXPECT_EQ(machine.CratesReady(), 0);
  EXPECT_FALSE(rig.player.carry.MaxTagShown());
  EXPECT_EQ(GlobalData::FruitCrateCollectTutorial(), 1);
  rig.WalkPlayerAway();
  // A short run is enough here because the tint and the region flag change on leaving, not after a
  // crate has moved.
  rig.RunFor(0.05);
  EXPECT_EQ(Board(), testing::kWhite);
  EXPECT_FALSE(pickup.isPlayerInRegion);
}

TEST_F(CratePickupTest, StayingOnThePointCollectsCratesAsTheMachineFinishesThem) {
  GlobalData::SetHarvestOrangeTutorial(1);
  rig.WalkPlayerTo(pickup);
  rig.RunFor(0.5);
  // Nothing is ready yet, so the player is already waiting on the point when washing starts.
  EXPECT_EQ(rig.OnBack(), 0);
  machine.CurrentItems = 4;
  // The total and the orange count are set together, so the machine sees four fruit and knows them
  // all as oranges. They must yield at least two crates for the checks below.
  machine.CurrentOrangeItems = 4;
  machine.StartWashing();
  EXPECT_TRUE(rig.RunUntil([&] { return rig.OnBack() == 1; }, 5.0));
  EXPECT_TRUE(rig.RunUntil([&] { return rig.OnBack() == 2; }, 5.0)) << "without leaving and coming back";
}

TEST_F(CratePickupTest, TheFirstCrateEverTakenAdvancesTheTutorialOnce) {
  Entity& tutorial = world.CreateEntity("Tutorial");
  auto& flow = tutorial.AddComponent<GameFlowManager>();
  for (int i = 0; i < 3; ++i) {
    Helper::GameFlow step;
    step.Object = &world.CreateEntity("Step" + std::to_string(i));
    flow.Steps.push_back(step);
  }
  // Two crates but one expected advance, which tells a step per first crate from a step per crate.
  PileCrates(2);
  rig.WalkPlayerTo(pickup);
  rig.RunFor(0.5);
  ASSERT_EQ(rig.OnBack(), 2);
  EXPECT_EQ(flow.CurrentFlowStep, 1);
  EXPECT_EQ(GlobalData::GetCurrentStepNumber(testing::kFruitMap), 1);
}

TEST_F(CratePickupTest, AFullBackTakesNothingAndShowsTheMarkerAtOnce) {
  PileCrates(2);
  // A limit of one makes the single crate given next fill the back.
  rig.player.carry.CheckMaxStack = 1;
  rig.GiveToPlayer(ItemType::FruitCrate, ItemType::Orange);
  rig.WalkPlayerTo(pickup);
  rig.RunFor(0.1);
  EXPECT_EQ(rig.OnBack(), 1);
  EXPECT_EQ(machine.CratesReady(), 2);
  EXPECT_TRUE(rig.player.carry.MaxTagShown());
}

TEST_F(CratePickupTest, ABackToppedByFruitTakesNoCrate) {
  PileCrates(2);
  rig.GiveToPlayer(ItemType::Fruit, ItemType::Orange);
  rig.WalkPlayerTo(pickup);
  rig.RunFor(0.3);
  // The one item is the orange itself; there is room for more, so the refusal comes from its kind.
  EXPECT_EQ(rig.OnBack(), 1);
  EXPECT_EQ(machine.CratesReady(), 2);
  EXPECT_EQ(GlobalData::FruitCrateCollectTutorial(), 0);
}

TEST_F(CratePickupTest, LeavingEndsThePassAtItsNextStep) {
  PileCrates(5);
  rig.WalkPlayerTo(pickup);
  // Short enough to catch the pass after it has begun but before the five crates are gone.
  rig.RunFor(0.03);
  const int taken = rig.OnBack();
  ASSERT_GE(taken, 1);
  rig.WalkPlayerAway();
  rig.RunFor(0.5);
  // One more hop may already be due when the player leaves. With 1 taken, at most 2 end on the
  // back and at least 3 of the 5 stay in the pile.
  EXPECT_LE(rig.OnBack(), taken + 1);
  EXPECT_GE(machine.CratesReady(), 3);
  EXPECT_FALSE(pickup.isUnloadingToPlayer);
}

}  // namespace
}  // namespace freshstand
