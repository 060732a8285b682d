// Item transfers: onto stations, into rack slots, and from stations to the
// player's tower or a worker, with each stack's own heights.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/carrier.hpp"
#include "core/lerp_manager.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;
using Helper::WorldSpace;

// The player's carry stack as the later player code provides it.
class TestCarryStack : public Component, public PlayerCarrier {
 public:
  // One stack exists from the start, so index 0 is a valid receiver and the rig can set its
  // heights at once.
  std::vector<StackData> stackData = std::vector<StackData>(1);
  int currentStack = 0;
  int stackCount = 0;
  // Resetting this handle is how the refusal test makes a player without a tower, since
  // CarryTower() reads it on each call.
  Handle<LerpManager> lerpManager;

  std::vector<StackData>& CarriedStacks() override { return stackData; }
  int ReceivingStackIndex() const override { return currentStack; }
  LerpManager* CarryTower() const override { return lerpManager.get(); }
  void CountReceivedItem() override { ++stackCount; }
};

class TestWorker : public Component, public WorkerCarrier {
 public:
  StackData Data;
  StackData& CarriedStack() override { return Data; }
};

// Gives every kind its own height so a wrong field shows.
StackData Heights(float item, float package, float garbage, float fruit, float crate) {
  // The arguments follow the order item, package, garbage, fruit, crate. Kinds outside these five
  // have no field here, which is why the tests expect a change of 0 for EmptyCup, Money and
  // Strawberry.
  StackData s;
  s.offsetY = item;
  s.offSetYForPackageItem = package;
  s.offSetYForGarbage = garbage;
  s.offSetYForFruit = fruit;
  s.offSetYForFruitCrate = crate;
  return s;
}

// A station with one stack, a player with a carry stack and tower, and a worker.
struct StackRig {
  // The member initialisers further down have already created the entities and components when
  // this body runs. What is left is the wiring: heights, anchors, tags and the tower's markers.
  StackRig() {
    // These heights are a tenth of the player's (0.1 to 0.5 against 1 to 5), so mixing up source
    // and receiver shows as clearly as picking the wrong field.
    station.push_back(Heights(0.1f, 0.2f, 0.3f, 0.4f, 0.5f));
    station[0].parent = &stationAnchor;

    // Sell passes just an entity, and the tag takes part in choosing the receiver: with the tag
    // "Customer" the same player is refused, although its carry stack is still attached.
    player.SetTag("Player");
    carry.stackData[0] = Heights(1.f, 2.f, 3.f, 4.f, 5.f);
    carry.stackData[0].parent = &player;
    Entity& rig = world.CreateEntity("Rig");
    tower.StartPoint = &world.CreateEntity("Start", &rig);
    tower.EndPoint = &world.CreateEntity("End", &rig);
    tower.Target = &world.CreateEntity("Target", &rig);
    // Starts at zero so that tests can read Resolution directly as the number of items the tower
    // has received.
    tower.Resolution = 0;
    carry.lerpManager = &tower;

    worker.SetTag("Worker");
    workerStack.Data = Heights(0.7f, 0.8f, 0.9f, 1.1f, 1.2f);
    workerStack.Data.parent = &world.CreateEntity("Hands", &worker);
  }

  // Without a parent argument the item hangs on the station's anchor. The running number keeps the
  // names distinct within one rig.
  Entity& Item(ItemType kind, Entity* parent = nullptr) {
    Entity& e = world.CreateEntity("Item" + std::to_string(++made), parent ? parent : &stationAnchor);
    e.AddComponent<PickupItems>().ItemType = kind;
    return e;
  }
  // An item already lying on the station's stack.
  Entity& Stocked(ItemType kind) {
    // The item goes straight into the list and the count, bypassing GenerateStack, so distanceY
    // does not grow with it. A test that depends on the station's height sets it itself.
    Entity& e = Item(kind);
    station[0].items.push_back(&e);
    station[0].count += 1;
    return e;
  }
  void Sell(Entity& to) {
    StackManager::Instance().SaleStackToPlayer(
        &to, station, WorldSpace::Global, StackManager::kSaleAnimationSpeed, StackManager::kSaleJumpPower);
  }

  // Declaration order matters here. The world must exist before the references below are created
  // from it, and player and worker before the components added to them; the world is also
  // destroyed after the members that follow it.
  World world{3};
  int made = 0;
  Entity& stationAnchor = world.CreateEntity("Station");
  std::vector<StackData> station;
  Entity& player = world.CreateEntity("Player");
  TestCarryStack& carry = player.AddComponent<TestCarryStack>();
  LerpManager& tower = world.CreateEntity("Tower").AddComponent<LerpManager>();
  Entity& worker = world.CreateEntity("Worker");
  TestWorker& workerStack = worker.AddComponent<TestWorker>();
};

// Each TEST_F gets a fresh rig through this base. The refusal test is a plain TEST instead,
// because it needs a new rig for each of its cases, not one for the whole test.
class StackTransferTest : public ::testing::Test, protected StackRig {};

TEST_F(StackTransferTest, ToThePlayerEachStackUsesItsOwnHeightForTheKind) {
  struct Case {
    ItemType kind;
    float stationHeight;  // what the station's stack loses
    float playerHeight;   // what the player's stack and its top marker gain
  };
  const Case cases[] = {
      {ItemType::Item, 0.1f, 1.f},  {ItemType::ItemPackage, 0.2f, 2.f}, {ItemType::Garbage, 0.3f, 3.f},
      {ItemType::Fruit, 0.4f, 4.f}, {ItemType::FruitCrate, 0.5f, 5.f},  {ItemType::EmptyCup, 0.f, 0.f},
      {ItemType::Money, 0.f, 0.f},  {ItemType::Strawberry, 0.f, 0.f},
  };
  // The rig is shared by all eight cases, so the player's height, Resolution and counts keep
  // growing. The checks therefore compare with values taken just before each sale.
  for (const Case& c : cases) {
    const std::string kind(EnumName(c.kind));
    // Refilled for each case so that no kind reaches the floor at zero, which would hide a wrong
    // height. For Fruit the station goes from 10 to 9.6.
    station[0].distanceY = 10.f;
    Entity& item = Stocked(c.kind);
    tower.Target->transform().SetPosition({0.5f, 7.f, 0.5f});  // off-centre: a rise re-centres it
    tower.EndPoint->transform().SetPosition({0.3f, 9.f, 0.3f});
    const float playerBefore = carry.stackData[0].distanceY;
    const float resolutionBefore = tower.Resolution;
    const int countBefore = carry.stackData[0].count;

    Sell(player);

    EXPECT_FLOAT_EQ(station[0].distanceY, 10.f - c.stationHeight) << kind;
    EXPECT_FLOAT_EQ(carry.stackData[0].distanceY, playerBefore + c.playerHeight) << kind;
    const glm::vec3 target = tower.Target->transform().position();
    const glm::vec3 tip = tower.EndPoint->transform().position();
    if (c.playerHeight > 0) {
      // StartPoint was not moved from the origin, so the centred x and z are 0. For Garbage the
      // target rises from 7 to 10 and the tip from 9 to 12.
      EXPECT_EQ(target, glm::vec3(0.f, 7.f + c.playerHeight, 0.f)) << kind;
      EXPECT_EQ(tip, glm::vec3(0.f, 9.f + c.playerHeight, 0.f)) << kind;
    } else {
      EXPECT_EQ(target, glm::vec3(0.5f, 7.f, 0.5f)) << kind << ": a kind without height leaves the marker";
      EXPECT_EQ(tip, glm::vec3(0.3f, 9.f, 0.3f)) << kind;
    }
    EXPECT_FLOAT_EQ(tower.Resolution, resolutionBefore + 1) << kind;
    // An assertion that stops the test, because back() on an empty list in the next check would be
    // undefined behaviour.
    ASSERT_FALSE(tower.Colelctiongame.empty());
    EXPECT_EQ(tower.Colelctiongame.back(), &item) << kind;
    EXPECT_EQ(tower.Colelction.size(), tower.Colelctiongame.size());
    EXPECT_EQ(carry.stackData[0].items.back(), &item) << kind;
    EXPECT_EQ(carry.stackData[0].count, countBefore + 1) << kind;
    EXPECT_FALSE(carry.stackData[0].empty);
    EXPECT_TRUE(station[0].items.empty()) << kind;
    EXPECT_EQ(station[0].count, 0) << kind;
  }
  // The three kinds without height count as received items too, so the total is the number of
  // cases.
  EXPECT_EQ(carry.stackCount, 8);
  // The shared manager keeps the tower and the carrier of the last player sale, so these are
  // checked once after the loop.
  EXPECT_EQ(StackManager::Instance().lerpManager, &tower);
  EXPECT_EQ(StackManager::Instance().controller, &carry);
}

// Taking 0.1 from 0.05 would give -0.05; the height is held at zero instead. The comparison is
// exact on purpose, so a small remainder would fail.
TEST_F(StackTransferTest, SourceHeightEndsAtExactlyZero) {
  station[0].distanceY = 0.05f;  // less than one Item (0.1)
  Stocked(ItemType::Item);
  Sell(player);
  EXPECT_EQ(station[0].distanceY, 0.f);
}

TEST_F(StackTransferTest, NothingToTakeChangesNothing) {
  struct Case {
    const char* what;
    bool destroyedItemOnTop;
  };
  for (const Case c : {Case{"empty source", false}, Case{"only a destroyed item", true}}) {
    station[0].items.clear();
    station[0].count = 0;
    // Destroying the entity leaves its entry in items and the count at 1. The source then looks
    // filled, though it holds no live item.
    if (c.destroyedItemOnTop) world.Destroy(Stocked(ItemType::Item));
    const float resolutionBefore = tower.Resolution;
    const glm::vec3 targetBefore = tower.Target->transform().position();

    Sell(player);
    // Both routes run before the checks, so neither receiver may react to a source without a live
    // item.
    Sell(worker);

    EXPECT_EQ(tower.Resolution, resolutionBefore) << c.what;
    EXPECT_EQ(tower.Target->transform().position(), targetBefore) << c.what;
    EXPECT_TRUE(tower.Colelctiongame.empty()) << c.what;
    EXPECT_TRUE(carry.stackData[0].items.empty()) << c.what;
    EXPECT_EQ(carry.stackCount, 0) << c.what;
    EXPECT_TRUE(workerStack.Data.items.empty()) << c.what;
    EXPECT_TRUE(station[0].items.empty()) << c.what << ": a destroyed item is no item";
    // In the destroyed case the count does change, from 1 to 0: the dead entry is dropped even
    // though nothing is handed over.
    EXPECT_EQ(station[0].count, 0) << c.what;
  }
}

TEST_F(StackTransferTest, DestroyedItemsOnTopAreSkippedForTheLiveOneBelow) {
  Entity& below = Stocked(ItemType::Item);
  // The station now counts two, a live Item under a destroyed Garbage. One sale must use up both
  // entries, which is why the count ends at 0 and not 1.
  world.Destroy(Stocked(ItemType::Garbage));
  Sell(player);
  ASSERT_EQ(carry.stackData[0].items.size(), 1u);
  EXPECT_EQ(carry.stackData[0].items[0], &below);
  EXPECT_FLOAT_EQ(carry.stackData[0].distanceY, 1.f);  // the Item's height, not the Garbage's
  EXPECT_EQ(station[0].count, 0);
}

TEST(StackTransfer, AMisconfiguredReceiverRefusesWithoutAnyChange) {
  struct Case {
    const char* what;
    // Each function spoils one precondition of a rig that would otherwise complete the transfer,
    // so a refusal can be traced to that one cause.
    std::function<void(StackRig&)> breakIt;
    bool toWorker;
  };
  const std::vector<Case> cases = {
      {"player without a tower", [](StackRig& r) { r.carry.lerpManager.reset(); }, false},
      {"tower without its top marker", [](StackRig& r) { r.world.Destroy(*r.tower.Target); }, false},
      {"receiving index out of range", [](StackRig& r) { r.carry.currentStack = 3; }, false},
      {"carrier with another tag", [](StackRig& r) { r.player.SetTag("Customer"); }, false},
      {"worker without an anchor", [](StackRig& r) { r.workerStack.Data.parent.reset(); }, true},
  };
  for (const Case& c : cases) {
    // Built anew for each case, since the damage done by breakIt would otherwise carry over and
    // cause the next refusal as well.
    StackRig rig;
    rig.Stocked(ItemType::Item);
    c.breakIt(rig);
    rig.Sell(c.toWorker ? rig.worker : rig.player);
    // The item must still be on the station: the receiver has to be checked before anything is
    // taken, or a refusal would lose the item between the two stacks.
    EXPECT_EQ(rig.station[0].items.size(), 1u) << c.what;
    EXPECT_EQ(rig.station[0].count, 1) << c.what;
    EXPECT_EQ(rig.tower.Resolution, 0.f) << c.what;
    EXPECT_TRUE(rig.tower.Colelctiongame.empty()) << c.what;
    EXPECT_EQ(rig.carry.stackCount, 0) << c.what;
    EXPECT_TRUE(rig.carry.stackData[0].items.empty()) << c.what;
    EXPECT_TRUE(rig.workerStack.Data.items.empty()) << c.what;
  }
}

// Without a PickupItems component there is no kind to look up a height for. The item still moves
// and counts as received, so Resolution rises to 1 while the station stays at 2 and the player at
// 0.
TEST_F(StackTransferTest, AnItemWithoutMarkerMovesWithoutChangingHeights) {
  Entity& bare = world.CreateEntity("Bare", &stationAnchor);
  station[0].items.push_back(&bare);
  station[0].count = 1;
  station[0].distanceY = 2.f;
  Sell(player);
  EXPECT_EQ(carry.stackData[0].items.back(), &bare);
  EXPECT_EQ(carry.stackCount, 1);
  EXPECT_FLOAT_EQ(tower.Resolution, 1.f);
  EXPECT_EQ(tower.Colelctiongame.size(), 1u);
  EXPECT_FLOAT_EQ(station[0].distanceY, 2.f);
  EXPECT_FLOAT_EQ(carry.stackData[0].distanceY, 0.f);
}

TEST_F(StackTransferTest, EveryItemThePlayerReceivesGivesOneSelectionPulse) {
  int pulses = 0;
  // The callback sits in the shared manager and refers to a local variable, so it must be removed
  // before this test returns; an early exit in between would leave it pointing at a dead counter.
  StackManager::Instance().VibrateSelection = [&] { ++pulses; };
  Stocked(ItemType::Item);
  Stocked(ItemType::Item);
  Sell(player);
  Sell(player);
  Sell(player);  // empty by now
  Stocked(ItemType::Item);
  Sell(worker);  // workers get no pulse
  StackManager::Instance().VibrateSelection = nullptr;
  // Of four sales, two reach the player with an item. The third finds the station empty and the
  // fourth goes to the worker.
  EXPECT_EQ(pulses, 2);
}

TEST_F(StackTransferTest, AWorkersFirstItemSitsOneItemHeightAboveItsAnchor) {
  Entity& item = Stocked(ItemType::Item);
  // Set to exactly one Item, so that the sale brings the station down to 0 while the worker's
  // height goes from 0 to 0.7, its own Item height.
  station[0].distanceY = 0.1f;
  Sell(worker);
  // No frame has run since the sale, so the new parent and the bookkeeping must be in place at
  // once, ahead of the movement.
  EXPECT_EQ(item.parent(), workerStack.Data.parent.get());
  EXPECT_FLOAT_EQ(workerStack.Data.distanceY, 0.7f);
  EXPECT_EQ(workerStack.Data.items.back(), &item);
  EXPECT_EQ(workerStack.Data.count, 1);
  EXPECT_EQ(station[0].distanceY, 0.f);
  EXPECT_EQ(station[0].count, 0);
  EXPECT_TRUE(tower.Colelctiongame.empty()) << "a worker's items are not the player's tower";
}

// Needs the tween engine: the item lands where the bookkeeping says.
TEST_F(StackTransferTest, AWorkersItemLandsOnItsStack) {
  Entity& item = Stocked(ItemType::Item);
  // Starts well away from the stack, so the final position can be reached only by the movement
  // itself.
  item.transform().SetPosition({5.f, 0.f, 5.f});
  Sell(worker);
  // The condition is never true, so the world runs for its full time limit and the movement has
  // time to finish.
  world.RunUntil([] { return false; }, 1.0);
  // Local to the "Hands" anchor. The y of 0.7 is the worker's height after the item was added, so
  // the first item sits one height up and not at 0.
  const glm::vec3 p = item.transform().localPosition();
  EXPECT_NEAR(p.x, 0.f, 1e-4f);
  EXPECT_NEAR(p.y, 0.7f, 1e-4f);
  EXPECT_NEAR(p.z, 0.f, 1e-4f);
}

// Needs the tween engine: the jump ends on the top marker and the item leaves the station.
TEST_F(StackTransferTest, ThePlayersItemJumpsToTheTopMarkerAndLeavesTheStation) {
  Entity& item = Stocked(ItemType::Item);
  tower.Target->transform().SetPosition({2.f, 1.f, 3.f});
  // The base shares x and z with the target, so centring leaves them alone and the one change is
  // the rise by the player's Item height, from y 1 to 2.
  tower.StartPoint->transform().SetPosition({2.f, 1.f, 3.f});
  Sell(player);
  const glm::vec3 landing = tower.Target->transform().position();
  EXPECT_EQ(landing, glm::vec3(2.f, 2.f, 3.f));
  // RunUntil also returns when its time is up, so the check after it tells a finished jump from a
  // timeout.
  world.RunUntil([&] { return item.parent() == nullptr; }, 1.0);
  EXPECT_EQ(item.parent(), nullptr);
  const glm::vec3 p = item.transform().position();
  EXPECT_NEAR(glm::distance(p, landing), 0.f, 1e-4f);
}

// ---------------------------------------------------------------- onto a station

TEST_F(StackTransferTest, OntoAStationTheHeightGrowsByTheKindAndThePointJoinsTheAnchor) {
  struct Case {
    ItemType kind;
    float grows;
  };
  const Case cases[] = {{ItemType::Item, 0.1f},
                        {ItemType::Garbage, 0.3f},
                        {ItemType::FruitCrate, 0.5f},
                        {ItemType::EmptyCup, 0.f},
                        {ItemType::Money, 0.f}};
  for (const Case& c : cases) {
    Entity& point = world.CreateEntity("Point");
    Entity& item = Item(c.kind, &point);
    // The cases pile up on one stack, whose height goes 0, 0.1, 0.4, 0.9 and then stays at 0.9 for
    // the two kinds without height.
    const float before = station[0].distanceY;
    const int count = station[0].count;
    // The item hangs on the point, and it is the point that is attached to the anchor, so the item
    // follows as its child.
    StackManager::Instance().GenerateStack(&item, &point, station, 0, WorldSpace::Local);
    EXPECT_EQ(point.parent(), &stationAnchor) << EnumName(c.kind);
    EXPECT_EQ(station[0].items.back(), &item);
    EXPECT_FLOAT_EQ(station[0].distanceY, before + c.grows) << EnumName(c.kind);
    EXPECT_EQ(station[0].count, count + 1);
    EXPECT_FALSE(station[0].empty);
  }
}

TEST_F(StackTransferTest, OntoAStationARefusalChangesNothing) {
  Entity& point = world.CreateEntity("Point");
  Entity& item = Item(ItemType::Item, &point);
  StackManager& m = StackManager::Instance();
  m.GenerateStack(&item, &point, station, 1, WorldSpace::Local);   // no stack 1
  m.GenerateStack(&item, &point, station, -1, WorldSpace::Local);  // no stack -1
  m.GenerateStack(nullptr, &point, station, 0, WorldSpace::Local);
  // Removing the anchor comes last because it spoils the stack for good. The calls before it must
  // be refused for their own reasons.
  station[0].parent.reset();
  m.GenerateStack(&item, &point, station, 0, WorldSpace::Local);  // no anchor
  EXPECT_TRUE(station[0].items.empty());
  EXPECT_EQ(station[0].count, 0);
  EXPECT_EQ(point.parent(), nullptr);
}

// Needs the tween engine.
TEST_F(StackTransferTest, OntoAStationTheItemLandsOnTopOfWhatIsThere) {
  struct Case {
    WorldSpace space;
    glm::vec3 expected;  // local for Local, world for Global
  };
  // The anchor is moved away from the origin so that a local target and a world target with the
  // same numbers are different places.
  stationAnchor.transform().SetPosition({10.f, 0.f, 10.f});
  station[0].distanceX = 1.f;
  station[0].distanceY = 0.25f;
  station[0].distanceZ = 2.f;
  // The item lands at the height before its own is added: the first at 0.25, which then grows by
  // 0.1, so the second lands at 0.35. A worker's item, by contrast, lands at the height after
  // adding.
  for (const Case c :
       {Case{WorldSpace::Local, {1.f, 0.25f, 2.f}}, Case{WorldSpace::Global, {1.f, 0.35f, 2.f}}}) {
    Entity& point = world.CreateEntity("Point");
    Entity& item = Item(ItemType::Item, &point);
    item.transform().SetPosition({4.f, 4.f, 4.f});
    StackManager::Instance().GenerateStack(&item, &point, station, 0, c.space);
    world.RunUntil([] { return false; }, 1.0);
    const glm::vec3 p =
        c.space == WorldSpace::Local ? item.transform().localPosition() : item.transform().position();
    EXPECT_NEAR(glm::distance(p, c.expected), 0.f, 1e-4f) << EnumName(c.space);
  }
}

TEST_F(StackTransferTest, IntoARackSlotWithoutMotionOrHeight) {
  Entity& rack = world.CreateEntity("Rack");
  Entity& slot = world.CreateEntity("Slot0", &rack);
  // One slot makes 0 the single valid slot index. The refused call below asks for slot 1 and must
  // leave the point without a parent.
  station[0].CustomPlace = {&slot};
  station[0].distanceY = 0.5f;
  Entity& place = world.CreateEntity("Place");
  Entity& fruit = Item(ItemType::Fruit, &place);

  StackManager::Instance().GenerateStackForRack(&fruit, &place, station, 0, 1, WorldSpace::Local);
  EXPECT_TRUE(station[0].items.empty()) << "slot 1 does not exist";
  EXPECT_EQ(place.parent(), nullptr);

  StackManager::Instance().GenerateStackForRack(&fruit, &place, station, 0, 0, WorldSpace::Local);
  // The point joins the slot's parent, not the slot itself.
  EXPECT_EQ(place.parent(), &rack);
  EXPECT_EQ(station[0].items.back(), &fruit);
  EXPECT_EQ(station[0].count, 1);
  EXPECT_FALSE(station[0].empty);
  // Fruit has a height of 0.4 on this station, yet the stack's height stays put: a slot has its
  // own place, so nothing is piled up.
  EXPECT_FLOAT_EQ(station[0].distanceY, 0.5f);
}

}  // namespace
}  // namespace freshstand
