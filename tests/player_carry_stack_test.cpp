// The player's side of every transfer: room, the full marker, the tower's
// follow rate, the top item handed on, the carry pose, and loose pickups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stack_manager.hpp"
#include "platform/physics/collider.hpp"
#include "platform/world/world.hpp"
#include "player/collectables.hpp"
#include "player/follow_speed.hpp"
#include "player/stack_controller.hpp"
#include "player_rig.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;
using testing::kRigItemHeight;

// Stocks a one-stack station, gives its items to the player in a loop and compares the carry
// controller, the tower and the animator after each stage. The fixture runs one frame before a
// test begins, and tests that measure heights let a further second pass first. Carried items are
// held twice, in the controller's stackData and in the tower's lists, so giving one away is
// checked on both sides. The derived pickup fixture moves the player onto a trigger instead, and
// such items enter stackData alone.
constexpr double kStep = Time::kFixedDeltaTime;

// The world is declared before the rig because the rig is built from a reference to it. The
// station is a vector with one element, the form SaleStackToPlayer takes, and the tests address it
// as station[0].
class CarryStackTest : public ::testing::Test {
 protected:
  CarryStackTest() {
    station[0].parent = &rig.station;
    world.input().SetPointerHeld(true);
    world.Frame(kStep);  // everything starts; the markers take their places on the base
  }

  // Puts n items of `kind` on the station's stack.
  void Stock(int n, ItemType kind = ItemType::Item) {
    // New items go on the end of whatever the station still holds, and the names start again at
    // Item0 on each call, so a second call can repeat names.
    for (int i = 0; i < n; ++i) station[0].items.push_back(&rig.MakeItem("Item" + std::to_string(i), kind));
  }

  // A machine's giving loop: one item while the player has room and stock lasts,
  // then the marker check at the end of the loop.
  int GiveLikeAMachine() {
    // Returns how many items moved, which is the smaller of the free room and the stock: with room
    // for 5 and a stock of 8 it gives 5 and leaves 3.
    int given = 0;
    while (rig.carry.HasRoom() && !station[0].items.empty()) {
      StackManager::Instance().SaleStackToPlayer(&rig.player, station, Helper::WorldSpace::Global,
                                                 StackManager::kSaleAnimationSpeed,
                                                 StackManager::kSaleJumpPower);
      // The rate is worked out after the sale so that it uses the count with the new item in it.
      // Asking before the sale would give the rate for one item fewer.
      rig.carry.AfterTransfer(FollowSpeed::ForStations(rig.carry.stackCount));
      ++given;
    }
    rig.carry.ShowMaxTagIfFull();
    return given;
  }

  // The condition never holds, so the run goes on until its one-second limit. Tests call this
  // before reading marker heights, so that a before-and-after difference comes from the give
  // alone.
  void Settle() {
    world.RunUntil([] { return false; }, 1.0, kStep);
  }
  glm::vec3 Pos(const Handle<Entity>& e) const { return e->transform().position(); }

  World world{3};
  testing::PlayerRig rig{world};
  std::vector<StackData> station = std::vector<StackData>(1);
};

// Each family is sampled on both sides of its thresholds. For stations the rate changes at 3, 6
// and 9 items, and for garbage at 8 and 25, with the threshold count itself already on the slower
// side.
TEST(FollowSpeed, DropsAsTheBackFillsForEachStationFamily) {
  struct Case {
    const char* family;
    // A plain function pointer lets one table hold all the rules. The package rule takes no count,
    // so a captureless lambda accepts the number and drops it.
    float (*rule)(int);
    int count;
    float expected;
  };
  const Case cases[] = {
      {"stations", FollowSpeed::ForStations, 0, 9.f},
      {"stations", FollowSpeed::ForStations, 2, 9.f},
      {"stations", FollowSpeed::ForStations, 3, 7.f},
      {"stations", FollowSpeed::ForStations, 5, 7.f},
      {"stations", FollowSpeed::ForStations, 6, 5.f},
      {"stations", FollowSpeed::ForStations, 8, 5.f},
      {"stations", FollowSpeed::ForStations, 9, 3.5f},
      {"stations", FollowSpeed::ForStations, 40, 3.5f},
      {"package pickup", [](int) { return FollowSpeed::ForPackagePickup(); }, 0, 7.5f},
      {"package pickup", [](int) { return FollowSpeed::ForPackagePickup(); }, 30, 7.5f},
      {"garbage", FollowSpeed::ForGarbageCollection, 7, 7.f},
      {"garbage", FollowSpeed::ForGarbageCollection, 8, 5.f},
      {"garbage", FollowSpeed::ForGarbageCollection, 24, 5.f},
      {"garbage", FollowSpeed::ForGarbageCollection, 25, 2.5f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.rule(c.count), c.expected) << c.family << " with " << c.count;
}

TEST_F(CarryStackTest, TheRateAfterATransferComesFromTheNewCount) {
  Stock(10);
  // With a limit of 3 the loop stops after three items, the first count in the 7 band. Raising the
  // limit to 9 lets the second loop add six more from the remaining seven, which reaches the 3.5
  // band exactly at 9.
  rig.carry.CheckMaxStack = 3;
  GiveLikeAMachine();
  EXPECT_FLOAT_EQ(rig.tower.RunTimeFollowSpeed, 7.f) << "two items, then a third: the count is already 3";
  rig.carry.CheckMaxStack = 9;
  GiveLikeAMachine();
  EXPECT_FLOAT_EQ(rig.tower.RunTimeFollowSpeed, 3.5f);
}

// Follows one back through full, refused and one short of full. The count of 5 must survive the
// second loop, and the station must keep its last 3 items.
TEST_F(CarryStackTest, AFullBackGetsNothingMoreAndShowsTheMarkerUntilAnItemLeaves) {
  Stock(8);
  ASSERT_EQ(rig.carry.CheckMaxStack, 5);
  EXPECT_EQ(GiveLikeAMachine(), 5);
  EXPECT_TRUE(rig.carry.MaxTagShown());
  EXPECT_EQ(GiveLikeAMachine(), 0) << "no room: the machine gives nothing more";
  EXPECT_EQ(rig.carry.stackCount, 5);
  EXPECT_EQ(station[0].items.size(), 3u);
  Settle();

  // A counter takes one item: the marker goes.
  ASSERT_NE(rig.carry.GiveTopItem(TopItemHeight::CounterKinds), nullptr);
  EXPECT_FALSE(rig.carry.MaxTagShown());
  EXPECT_EQ(rig.carry.stackCount, 4);

  // Short of full at the end of a loop, the marker stays hidden.
  rig.carry.ShowMaxTagIfFull();
  EXPECT_FALSE(rig.carry.MaxTagShown());
}

// The fraction is dropped, not rounded, so 7.9 gives 7 and 0.4 gives 0. Truncation alone would
// turn -2 into -2, so the last case also requires that a negative value ends at zero.
TEST(CarryCapacity, AnUpgradeValueIsTruncated) {
  struct Case {
    float upgradeValue;
    int capacity;
  };
  World world;
  Stack_Controller& carry = world.CreateEntity("Player").AddComponent<Stack_Controller>();
  for (const Case c : {Case{7.9f, 7}, Case{7.f, 7}, Case{15.f, 15}, Case{0.4f, 0}, Case{-2.f, 0}}) {
    carry.SetCapacity(c.upgradeValue);
    EXPECT_EQ(carry.CheckMaxStack, c.capacity) << c.upgradeValue;
  }
}

// Two items make a height sum of twice kRigItemHeight. Giving one must take exactly one height off
// both that sum and the Target marker, while the carry pose stays on because an item is left.
TEST_F(CarryStackTest, GivingTheTopItemLowersTheTowerByItsHeight) {
  Stock(2);
  GiveLikeAMachine();
  Settle();
  const float targetBefore = Pos(rig.tower.Target).y;
  // The pointer is read before the give, since the entry is gone from the tower's list afterwards.
  Entity* top = rig.tower.Colelctiongame.back().get();

  Entity* given = rig.carry.GiveTopItem();
  rig.carry.AfterTransfer(FollowSpeed::ForStations(rig.carry.stackCount));
  EXPECT_EQ(given, top) << "the top of the back is the top of the tower";
  EXPECT_NEAR(Pos(rig.tower.Target).y, targetBefore - kRigItemHeight, 1e-5f);
  EXPECT_NEAR(rig.carry.stackData[0].distanceY, kRigItemHeight, 1e-5f);
  EXPECT_EQ(rig.tower.Colelctiongame.size(), 1u);
  EXPECT_EQ(rig.tower.Colelction.size(), 1u);
  EXPECT_FLOAT_EQ(rig.tower.Resolution, 1.f);
  EXPECT_FLOAT_EQ(rig.animator.GetFloat("Carry"), 1.f);
}

TEST_F(CarryStackTest, GivingTheLastItemLeavesTheMarkersOnTheBaseAndEndsTheCarryPose) {
  Stock(1);
  GiveLikeAMachine();
  Settle();
  ASSERT_FLOAT_EQ(rig.animator.GetFloat("Carry"), 1.f);
  // Shows that the marker really stood above the base beforehand. Without this the later check
  // that it came back down could pass on a marker that never moved.
  ASSERT_GT(Pos(rig.tower.Target).y, Pos(rig.tower.StartPoint).y);

  ASSERT_NE(rig.carry.GiveTopItem(), nullptr);
  rig.carry.AfterTransfer(FollowSpeed::ForStations(rig.carry.stackCount));
  const glm::vec3 base = Pos(rig.tower.StartPoint);
  for (const Handle<Entity>& marker : {rig.tower.Target, rig.tower.EndPoint}) {
    EXPECT_NEAR(glm::distance(Pos(marker), base), 0.f, 1e-5f) << marker->name();
  }
  EXPECT_FLOAT_EQ(rig.animator.GetFloat("Carry"), 0.f);
  EXPECT_EQ(rig.carry.stackCount, 0);
  EXPECT_FLOAT_EQ(rig.tower.Resolution, 0.f);
  EXPECT_TRUE(rig.tower.Colelctiongame.empty());

  // A give from an empty back must change nothing: the count stays at 0 instead of going to -1,
  // and the tower's Resolution stays at 0 with it.
  EXPECT_EQ(rig.carry.GiveTopItem(), nullptr) << "an empty back gives nothing";
  EXPECT_EQ(rig.carry.stackCount, 0);
  EXPECT_FLOAT_EQ(rig.tower.Resolution, 0.f);
}

// Under CounterKinds a fruit leaves the back without lowering the tower, while garbage and plain
// items do lower it. EveryKind lowers it for fruit too.
TEST_F(CarryStackTest, CountersLowerTheTowerOnlyForTheirKinds) {
  struct Case {
    ItemType kind;
    TopItemHeight rule;
    bool lowers;
  };
  const Case cases[] = {
      {ItemType::Fruit, TopItemHeight::CounterKinds, false},
      {ItemType::Fruit, TopItemHeight::EveryKind, true},
      {ItemType::Garbage, TopItemHeight::CounterKinds, true},
      {ItemType::Item, TopItemHeight::CounterKinds, true},
  };
  for (const Case& c : cases) {
    Stock(2, c.kind);
    GiveLikeAMachine();
    Settle();
    // Both heights are read afresh for each case, so the expected drop is relative and doesn't
    // depend on where an earlier case left the marker.
    const float before = Pos(rig.tower.Target).y;
    const float heightBefore = rig.carry.stackData[0].distanceY;
    rig.carry.GiveTopItem(c.rule);
    const float drop = c.lowers ? kRigItemHeight : 0.f;
    EXPECT_NEAR(Pos(rig.tower.Target).y, before - drop, 1e-5f) << static_cast<int>(c.kind);
    EXPECT_NEAR(rig.carry.stackData[0].distanceY, heightBefore - drop, 1e-5f) << static_cast<int>(c.kind);
    // Empties the back before the next kind is stocked. The loop ends when GiveTopItem returns
    // null.
    while (rig.carry.GiveTopItem()) {
    }
    station[0].items.clear();
    // A fruit given under CounterKinds leaves its height in the sum even though the item is gone,
    // so the sum is set to zero by hand before the next case.
    rig.carry.stackData[0].distanceY = 0;
    Settle();
  }
}

// The last controller added takes over the shared instance. Destroying it leaves the instance
// empty: it does not fall back to the rig's controller, although that one still exists.
TEST_F(CarryStackTest, TheNewestCarryStackIsTheInstance) {
  EXPECT_EQ(Stack_Controller::instance, &rig.carry);
  Entity& next = world.CreateEntity("NextMapPlayer");
  Stack_Controller& other = next.AddComponent<Stack_Controller>();
  EXPECT_EQ(Stack_Controller::instance, &other);
  world.Destroy(next);
  EXPECT_FALSE(Stack_Controller::instance) << "one of an unloaded map counts as none";
}

// ---------------------------------------------------------------- loose pickups

class LoosePickupTest : public CarryStackTest {
 protected:
  // The base fixture has already run its first frame when the pickup is created. Its trigger
  // reaches 0.5 around x = 5, well away from x = -5, where Touch leaves the player.
  LoosePickupTest() {
    pickup.transform().SetPosition({5.f, 0.f, 0.f});
    Collider& volume = pickup.AddComponent<Collider>();
    volume.isTrigger = true;
    volume.radius = 0.5f;
    pickup.AddComponent<PickupItems>().ItemType = ItemType::Item;
    rig.carry.targetPos = {4.5f, 0.f, 0.f};  // it hops in place, beside where it lay
    rig.carry.maxStack = 3;
  }
  // Walks the player onto the pickup and away again.
  void Touch() {
    // The position is set directly, and the world then runs for a tenth of a second at each end.
    // Those steps let the contact begin and end, so a second Touch counts as a new one.
    rig.player.transform().SetPosition({5.f, 0.f, 0.f});
    world.RunUntil([] { return false; }, 0.1, kStep);
    rig.player.transform().SetPosition({-5.f, 0.f, 0.f});
    world.RunUntil([] { return false; }, 0.1, kStep);
  }
  Entity& pickup = world.CreateEntity("Orange");
  Collectables& collectable = pickup.AddComponent<Collectables>();
};

// The first touch takes maxStack from 3 to 4 and the count from 0 to 1. The second must change
// neither, which also rules out the same entity being listed twice.
TEST_F(LoosePickupTest, RaisesTheCapacityOnceAndJoinsTheBackOnce) {
  Touch();
  EXPECT_EQ(rig.carry.maxStack, 4);
  EXPECT_EQ(rig.carry.stackCount, 1);
  EXPECT_TRUE(rig.carry.hasStack);
  Touch();
  EXPECT_EQ(rig.carry.maxStack, 4) << "a pickup raises the capacity once in its life";
  EXPECT_EQ(rig.carry.stackCount, 1);
  ASSERT_EQ(rig.carry.stackData[0].items.size(), 1u);
  EXPECT_EQ(rig.carry.stackData[0].items[0], &pickup);
  EXPECT_TRUE(rig.tower.Colelctiongame.empty()) << "loose pickups are not laid out by the tower";
  EXPECT_NEAR(rig.carry.stackData[0].distanceY, kRigItemHeight, 1e-5f);
}

TEST_F(LoosePickupTest, AFullBackLeavesItWhereItLies) {
  // The touch raises maxStack from 0 to 1 even though the item is then refused, because a count of
  // 2 is still over the limit. Room for loose pickups is therefore judged by maxStack:
  // CheckMaxStack, at 5, would have let it in. The count is set without adding items, so the
  // stack's list must stay empty.
  rig.carry.maxStack = 0;
  rig.carry.stackCount = 2;
  Touch();
  EXPECT_EQ(rig.carry.maxStack, 1);
  EXPECT_EQ(rig.carry.stackCount, 2);
  EXPECT_TRUE(rig.carry.stackData[0].items.empty());
  EXPECT_EQ(pickup.transform().position(), glm::vec3(5.f, 0.f, 0.f));
}

TEST_F(CarryStackTest, SellingEverythingEmptiesEveryStackAndResetsTheBack) {
  Entity& shop = world.CreateEntity("Shop");
  rig.carry.maxStack = 3;
  for (int i = 0; i < 3; ++i) rig.carry.AddStack(rig.MakeItem("Loose" + std::to_string(i), ItemType::Item));
  ASSERT_EQ(rig.carry.stackCount, 3);
  rig.carry.StartRoutine(rig.carry.SaleStack(&shop));
  // The sale is a routine that needs frames to advance. The wait ends when the count reaches zero
  // or after five seconds, and a sale that stalls then fails the checks below.
  world.RunUntil([&] { return rig.carry.stackCount == 0; }, 5.0, kStep);
  EXPECT_EQ(shop.children().size(), 3u);
  EXPECT_EQ(rig.carry.maxStack, 0);
  EXPECT_FALSE(rig.carry.hasStack);
  for (const StackData& s : rig.carry.stackData) {
    EXPECT_TRUE(s.items.empty());
    EXPECT_EQ(s.count, 0);
    EXPECT_FLOAT_EQ(s.distanceY, 0.f);
  }
}

}  // namespace
}  // namespace freshstand
