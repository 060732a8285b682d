// The player's tower: how carried items are stood up from the base towards the
// tip every physics step, and how the tip follows the character.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/animation_curve.hpp"
#include "core/carrier.hpp"
#include "core/lerp_manager.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;

class TestCarryStack : public Component, public PlayerCarrier {
 public:
  std::vector<StackData> stackData = std::vector<StackData>(1);
  int stackCount = 0;
  Handle<LerpManager> lerpManager;
  std::vector<StackData>& CarriedStacks() override { return stackData; }
  int ReceivingStackIndex() const override { return 0; }
  LerpManager* CarryTower() const override { return lerpManager.get(); }
  void CountReceivedItem() override { ++stackCount; }
};

// Fixed step and the heights used below.
constexpr double kStep = Time::kFixedDeltaTime;
constexpr float kItemHeight = 0.5f;

class TowerTest : public ::testing::Test {
 protected:
  TowerTest() {
    player.SetTag("Player");
    flow.transform().SetLocalPosition({0.f, 1.f, 0.f});
    tower.StartPoint = &world.CreateEntity("Start", &rig);
    tower.EndPoint = &world.CreateEntity("End", &rig);
    tower.Target = &world.CreateEntity("Target", &rig);
    tower.FlowPoint = &flow;
    tower.Character = &player;
    tower.Enable_WaterThrow = true;
    tower.Resolution = 0;
    tower.HorizontalCurve = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    carry.lerpManager = &tower;
    carry.stackData[0].offsetY = kItemHeight;
    carry.stackData[0].parent = &player;
    station[0].parent = &world.CreateEntity("Station");
    world.input().SetPointerHeld(true);  // steering: no shake on the base unless a test lets go
    world.Frame(kStep);                  // the markers take their places on the base
  }

  // Moves n items from a station onto the player, then lets every jump end.
  std::vector<Entity*> Carry(int n) {
    std::vector<Entity*> items;
    for (int i = 0; i < n; ++i) {
      Entity& item = world.CreateEntity("Juice" + std::to_string(i), station[0].parent.get());
      item.AddComponent<PickupItems>().ItemType = ItemType::Item;
      station[0].items.push_back(&item);
      StackManager::Instance().SaleStackToPlayer(&player, station, Helper::WorldSpace::Global,
                                                 StackManager::kSaleAnimationSpeed,
                                                 StackManager::kSaleJumpPower);
      items.push_back(&item);
    }
    world.RunUntil([] { return false; }, 1.0, kStep);
    return items;
  }
  glm::vec3 Pos(Entity* e) const { return e->transform().position(); }

  World world{5};
  Entity& player = world.CreateEntity("Player");
  Entity& flow = world.CreateEntity("FlowPoint", &player);
  Entity& rig = world.CreateEntity("Rig");
  TestCarryStack& carry = player.AddComponent<TestCarryStack>();
  LerpManager& tower = rig.AddComponent<LerpManager>();
  std::vector<StackData> station = std::vector<StackData>(1);
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(TowerTest, TheNewestTowerIsTheInstance) {
  EXPECT_EQ(LerpManager::instance, &tower);
  LerpManager& other = world.CreateEntity("Other").AddComponent<LerpManager>();
  EXPECT_EQ(LerpManager::instance, &other);
  world.Destroy(other.entity());
  EXPECT_FALSE(LerpManager::instance) << "a destroyed tower counts as none";
}

TEST_F(TowerTest, WithNothingCarriedTheMarkersSitOnTheBase) {
  player.transform().SetPosition({3.f, 0.f, 2.f});
  player.transform().SetEulerAngles({0.f, 90.f, 0.f});
  tower.Target->transform().SetPosition({9.f, 9.f, 9.f});
  tower.EndPoint->transform().SetPosition({-9.f, 4.f, 1.f});
  world.Frame(kStep);
  const glm::vec3 base = Pos(tower.StartPoint.get());
  ExpectNear(base, Pos(&flow), "base follows the flow point");
  ExpectNear(Pos(tower.Target.get()), base, "top marker");
  ExpectNear(Pos(tower.EndPoint.get()), base, "tip");
  const glm::quat facing = tower.StartPoint->transform().rotation();
  EXPECT_NEAR(glm::dot(facing, player.transform().rotation()), 1.f, 1e-4f)
      << "base takes the character's facing";
}

TEST_F(TowerTest, ItemsStandFromTheBaseUpToTheTip) {
  const std::vector<Entity*> items = Carry(3);
  ASSERT_FLOAT_EQ(tower.Resolution, 3.f);
  // Base at y 1, tip raised by three items: item i stands at i/3 of the way.
  for (int i = 0; i < 3; ++i) {
    ExpectNear(Pos(items[i]), {0.f, 1.f + 3 * kItemHeight * static_cast<float>(i) / 3.f, 0.f},
               "item " + std::to_string(i));
    EXPECT_EQ(items[i]->parent(), nullptr) << "a landed item belongs to the tower alone";
    EXPECT_EQ(tower.Colelction[i], Pos(items[i]));
  }
  EXPECT_FLOAT_EQ(tower.InterpulateAmount, 2.f / 3.f);

  // The carry stack hands the top item on: one entry and one item height fewer.
  tower.Colelction.pop_back();
  tower.Colelctiongame.pop_back();
  tower.Resolution -= 1;
  tower.EndPoint->transform().SetPosition(Pos(tower.EndPoint.get()) - glm::vec3(0.f, kItemHeight, 0.f));
  world.Frame(kStep);
  ExpectNear(Pos(items[0]), {0.f, 1.f, 0.f}, "bottom after a pop");
  ExpectNear(Pos(items[1]), {0.f, 1.5f, 0.f}, "second after a pop: half way to the lowered tip");
}

TEST_F(TowerTest, ItemsAreDrawnBetweenStepsWhileTheTowerLaysThemOut) {
  const std::vector<Entity*> items = Carry(2);
  for (Entity* item : items) EXPECT_TRUE(item->transform().interpolated()) << item->name();
  EXPECT_NE(world.poses().Find(*items[1]), nullptr) << "recorded after the steps";

  // Handed on: the tower no longer moves it, so it is drawn where it stands.
  tower.Colelction.pop_back();
  tower.Colelctiongame.pop_back();
  tower.Resolution -= 1;
  world.Frame(kStep);
  EXPECT_TRUE(items[0]->transform().interpolated());
  EXPECT_FALSE(items[1]->transform().interpolated());
  tower.Enable_WaterThrow = false;  // the layout off: nothing is moved in the step any more
  world.Frame(kStep);
  EXPECT_FALSE(items[0]->transform().interpolated());
}

TEST_F(TowerTest, TheTipTrailsTheBaseAtTheFollowRate) {
  struct Case {
    const char* what;
    bool pointerHeld;
    float followSpeed;
  };
  for (const Case c : {Case{"steering", true, 3.f}, Case{"finger off the screen", false, 30.f}}) {
    const std::vector<Entity*> items = Carry(2);
    world.input().SetPointerHeld(c.pointerHeld);
    const glm::vec3 oldTip = Pos(tower.EndPoint.get());
    player.transform().SetPosition(player.transform().position() + glm::vec3(2.f, 0.f, 0.f));
    world.Frame(kStep);

    EXPECT_FLOAT_EQ(tower.FoloSpeed, c.followSpeed) << c.what;
    const glm::vec3 base = flow.transform().position();
    const float k = static_cast<float>(kStep) * c.followSpeed;
    ExpectNear(Pos(tower.EndPoint.get()), {oldTip.x + (base.x - oldTip.x) * k, oldTip.y, oldTip.z}, c.what);
    // Laid out before the tip moved: the upper item leans back towards the old tip.
    const float t = 1.f / tower.Resolution;
    EXPECT_NEAR(Pos(items[1]).x, base.x + (oldTip.x - base.x) * t, 1e-4f) << c.what;

    // Back to a still character for the next case.
    world.input().SetPointerHeld(true);
    tower.Colelction.clear();
    tower.Colelctiongame.clear();
    tower.Resolution = 0;
    world.RunUntil([] { return false; }, 0.5, kStep);
  }
}

// Letting go shakes the base once for 0.2 s, whatever happens meanwhile, and
// the base ends exactly on the flow point, even when the character walked on.
TEST_F(TowerTest, LettingGoShakesTheBaseOnceAndItComesBackExactly) {
  struct Case {
    const char* what;
    bool letGo;
    bool pressAgainDuringTheShake;
    glm::vec3 walk;  // the character's movement per frame
  };
  const std::vector<Case> cases = {
      {"held throughout", false, false, {0.f, 0.f, 0.f}},
      {"let go and kept off", true, false, {0.f, 0.f, 0.f}},
      {"pressed and let go again during the shake", true, true, {0.f, 0.f, 0.f}},
      {"the character walks on during the shake", true, false, {0.05f, 0.f, 0.02f}},
  };
  constexpr int kFrames = 50;  // one second, far longer than a shake
  constexpr int kPressFrame = 4, kLetGoFrame = 6;
  for (const Case& c : cases) {
    world.input().SetPointerHeld(true);
    world.Frame(kStep);
    if (c.letGo) world.input().SetPointerHeld(false);
    std::size_t mostTweens = 0;
    double shaking = 0;
    float farthest = 0.f;
    for (int k = 0; k < kFrames; ++k) {
      if (c.pressAgainDuringTheShake && k == kPressFrame) world.input().SetPointerHeld(true);
      if (c.pressAgainDuringTheShake && k == kLetGoFrame) world.input().SetPointerHeld(false);
      player.transform().SetPosition(player.transform().position() + c.walk);
      world.Frame(kStep);
      mostTweens = std::max(mostTweens, world.tweens().activeCount());
      const glm::vec3 base = Pos(tower.StartPoint.get());
      farthest = std::max(farthest, glm::distance(base, Pos(&flow)));
      if (world.tweens().IsTweening(*tower.StartPoint)) {
        shaking += kStep;
      } else {
        ExpectNear(base, Pos(&flow), std::string(c.what) + ", frame " + std::to_string(k));
      }
    }
    EXPECT_LE(mostTweens, 1u) << c.what << ": shakes never stack";
    EXPECT_NEAR(shaking, c.letGo ? LerpManager::kReleaseShakeSeconds : 0.0, kStep + 1e-9) << c.what;
    const float walked = glm::length(c.walk) * static_cast<float>(LerpManager::kReleaseShakeSeconds / kStep);
    EXPECT_LE(farthest, LerpManager::kReleaseShakeStrength + walked + 1e-4f) << c.what;
    EXPECT_FLOAT_EQ(tower.FoloSpeed, c.letGo ? LerpManager::kReleasedFollowSpeed : tower.RunTimeFollowSpeed)
        << c.what;
  }
}

TEST_F(TowerTest, TheCurveDecidesHowFarEachItemLeans) {
  tower.HorizontalCurve = AnimationCurve::Constant(0.f);  // a straight column over the base
  const std::vector<Entity*> items = Carry(2);
  tower.EndPoint->transform().SetPosition({4.f, 2.f, 4.f});
  world.Frame(kStep);
  EXPECT_NEAR(Pos(items[1]).x, 0.f, 1e-4f);
  EXPECT_NEAR(Pos(items[1]).z, 0.f, 1e-4f);
  EXPECT_NEAR(Pos(items[1]).y, 1.f + (2.f - 1.f) * 0.5f, 1e-4f) << "height still follows t";
  EXPECT_FLOAT_EQ(tower.CurveTime_X, 0.f);
}

TEST_F(TowerTest, LayoutOffLeavesItemsWhereTheyLanded) {
  tower.Enable_WaterThrow = false;
  const std::vector<Entity*> items = Carry(1);
  const glm::vec3 landed = Pos(items[0]);
  player.transform().SetPosition({5.f, 0.f, 5.f});
  world.RunUntil([] { return false; }, 0.2, kStep);
  EXPECT_EQ(Pos(items[0]), landed);
  EXPECT_EQ(tower.InterpulateAmount, 0.f);
}

TEST_F(TowerTest, ResolutionAndListsOutOfStepNeverIndexPastTheEnd) {
  const std::vector<Entity*> items = Carry(2);
  world.Destroy(*items[0]);     // a destroyed item keeps its slot until the carry stack removes it
  tower.Resolution = 10;        // more than carried: the layout stops at the lists' end
  tower.Colelction.pop_back();  // and one list shorter than the other
  world.Frame(kStep);
  EXPECT_EQ(tower.Colelction.size(), 1u);
  EXPECT_EQ(tower.Colelctiongame.size(), 2u);
  tower.Resolution = 0;
  world.Frame(kStep);  // zero divisor: nothing is laid out
}

TEST_F(TowerTest, DebugHooksCloneOnTopOfTheTower) {
  struct Case {
    const char* what;
    std::function<void(LerpManager&)> hook;
    float raise;
  };
  int clones = 0;
  tower.DumGame = {"Dummy", [&](World& w, Entity* parent) -> Entity& {
                     ++clones;
                     return w.CreateEntity("Dummy", parent);
                   }};
  const std::vector<Case> cases = {
      {"Startgame", [](LerpManager& l) { l.Startgame(); }, LerpManager::kStartgameRaise},
      {"StartgamenEW", [](LerpManager& l) { l.StartgamenEW(); }, LerpManager::kStartgamenEWRaise},
  };
  for (const Case& c : cases) {
    const glm::vec3 before = Pos(tower.Target.get());
    const float resolution = tower.Resolution;
    c.hook(tower);
    ExpectNear(Pos(tower.Target.get()), before + glm::vec3(0.f, c.raise, 0.f), c.what);
    EXPECT_FLOAT_EQ(tower.Resolution, resolution + 1) << c.what;
    ASSERT_TRUE(tower.ObjClone) << c.what;
    EXPECT_EQ(tower.Colelctiongame.back(), tower.ObjClone) << c.what;
    ExpectNear(Pos(tower.ObjClone.get()), Pos(tower.Target.get()), c.what);
    EXPECT_EQ(tower.Colelction.size(), tower.Colelctiongame.size()) << c.what;
  }
  EXPECT_EQ(clones, 2);
}

TEST(AnimationCurveTest, EvaluatesBetweenKeysAndHoldsOutside) {
  const AnimationCurve line = AnimationCurve::Linear(0.f, 0.f, 1.f, 2.f);
  const AnimationCurve eased({{1.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}});  // keys given out of order
  struct Case {
    const AnimationCurve* curve;
    float t;
    float expected;
  };
  const Case cases[] = {{&line, -1.f, 0.f},   {&line, 0.25f, 0.5f},      {&line, 1.f, 2.f}, {&line, 3.f, 2.f},
                        {&eased, 0.5f, 0.5f}, {&eased, 0.25f, 0.15625f}, {&eased, 2.f, 1.f}};
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
}

}  // namespace
}  // namespace freshstand
