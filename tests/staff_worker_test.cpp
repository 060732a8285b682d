// The worker in the small shop of staff_rig.hpp: the rule order of each map,
// the walks and what the stations do with it, the claims, the watchdog, the
// sleep bubble and the animator values.
#include <gtest/gtest.h>

#include <string>

#include "core/global_data.hpp"
#include "platform/animation/animator.hpp"
#include "platform/physics/collider.hpp"
#include "staff_rig.hpp"

namespace freshstand::testing {
namespace {

using Helper::WorkerState;

constexpr int kJuiceMap = 1;
constexpr int kIceCreamMap = 2;

// A shop with one worker standing by the HR spot, loaded as `scene`, with
// `drinks` already made at the machine.
struct OneWorkerShop {
  OneWorkerShop(int scene, int id, int drinks = 0) : shop(WorkerEntity("Worker", id, -8, 5)) {
    EXPECT_TRUE(shop.Load(scene));
    GlobalData::SetMachineData("JuiceMachine", drinks);
  }
  Worker& worker() { return shop.worker("Worker"); }
  StaffShop shop;
};

// ---------------------------------------------------------------- rule order

struct FirstTaskCase {
  std::string name;
  int scene;
  int workerID;
  int drinks;  // at the machine when the map starts
  WorkerState expected;
};

class WorkerFirstTaskTest : public ::testing::TestWithParam<FirstTaskCase> {};

TEST_P(WorkerFirstTaskTest, TheMapsRuleOrderPicksTheTask) {
  const FirstTaskCase& c = GetParam();
  OneWorkerShop rig(c.scene, c.workerID, c.drinks);
  Worker& worker = rig.worker();
  rig.shop.Run(1.0);  // the decision waits half a second
  EXPECT_EQ(worker.State, c.expected);
  EXPECT_EQ(worker.isWorking, c.expected != WorkerState::Free);
  // Idle, it shows the sleep bubble; on a task it hides it.
  EXPECT_EQ(worker.SleepingBalloon->activeSelf(), c.expected == WorkerState::Free);
  if (c.expected == WorkerState::OnSaleCounter) {
    EXPECT_FALSE(rig.shop.counter().isNotWorker);
    EXPECT_EQ(worker.CurrentTarget.get(), &rig.shop.counter());
  }
  if (c.expected == WorkerState::OnField) {
    EXPECT_FALSE(rig.shop.tree().isNotWorker);
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, WorkerFirstTaskTest,
                         ::testing::Values(FirstTaskCase{"JuiceFirstWorkerHarvestsWhileTheMachineIsEmpty",
                                                         kJuiceMap, 0, 0, WorkerState::OnField},
                                           FirstTaskCase{"JuiceFirstWorkerNeverStocksTheCounter", kJuiceMap,
                                                         0, 4, WorkerState::Free},
                                           FirstTaskCase{"JuiceSecondWorkerStocksTheCounter", kJuiceMap, 1, 4,
                                                         WorkerState::OnSaleCounter},
                                           FirstTaskCase{"JuiceSecondWorkerHarvestsWhileTheMachineIsEmpty",
                                                         kJuiceMap, 1, 0, WorkerState::OnField},
                                           FirstTaskCase{"IceCreamFirstWorkerStocksTheCounter", kIceCreamMap,
                                                         0, 4, WorkerState::OnSaleCounter},
                                           FirstTaskCase{"IceCreamWorkerGoesForStockEvenToAnEmptyMachine",
                                                         kIceCreamMap, 0, 0, WorkerState::OnSaleCounter}),
                         [](const ::testing::TestParamInfo<FirstTaskCase>& info) { return info.param.name; });

TEST(WorkerRulesTest, ACounterHoldingThreeDrinksIsStockedOnlyByAWorkforceOfTwo) {
  OneWorkerShop rig(kIceCreamMap, 0, 4);
  Worker& worker = rig.worker();
  rig.shop.Run(0.1);
  // Three on the counter: enough while one worker is hired, too few for two.
  for (int i = 0; i < 3; ++i) {
    Entity& drink = rig.shop.world.CreateEntity("Drink", rig.shop.counter().GeneratePosition.get());
    rig.shop.counter().stackData[0].items.emplace_back(&drink);
  }
  GlobalData::SetWorkersUnlocked(1);
  rig.shop.Run(1.0);
  EXPECT_EQ(worker.State, WorkerState::Free);
  GlobalData::SetWorkersUnlocked(2);
  rig.shop.Run(1.0);
  EXPECT_EQ(worker.State, WorkerState::OnSaleCounter);
}

// ---------------------------------------------------------------- task chains

TEST(WorkerChainTest, TheCounterWorkerCarriesDrinksFromTheMachineToTheCounterAndDecidesAgain) {
  OneWorkerShop rig(kIceCreamMap, 0, 4);
  Worker& worker = rig.worker();
  Animator& animator = *worker.animator;
  ASSERT_TRUE(rig.shop.RunUntil([&] { return worker.Data.count > 0; }, 20.0));
  ASSERT_TRUE(rig.shop.RunUntil([&] { return worker.agent->hasPath() && !worker.agent->isStopped; }, 5.0));
  // On the way to the counter it runs at its agent's speed, carrying.
  EXPECT_TRUE(animator.GetBool("Run"));
  EXPECT_FLOAT_EQ(animator.GetFloat("MoveSpeed"), worker.agent->speed);
  EXPECT_FLOAT_EQ(animator.GetFloat("Carry"), 1.f);
  ASSERT_TRUE(rig.shop.RunUntil([&] { return rig.shop.counter().ItemCount() == 2; }, 20.0));
  rig.shop.Run(1.0);
  EXPECT_EQ(worker.Data.count, 0);
  EXPECT_FLOAT_EQ(animator.GetFloat("Carry"), 0.f);
  // Its next decision released the counter and, still short of stock, claimed it again.
  EXPECT_EQ(worker.State, WorkerState::OnSaleCounter);
  ASSERT_TRUE(rig.shop.RunUntil([&] { return rig.shop.counter().ItemCount() == 4; }, 30.0));
  // The machine is empty now, the counter stocked: it stands idle and released the counter.
  rig.shop.Run(3.0);
  EXPECT_EQ(worker.State, WorkerState::Free);
  EXPECT_TRUE(rig.shop.counter().isNotWorker);
  EXPECT_FALSE(animator.GetBool("Run"));
}

// It loads where the drinks come out, not at the nearest free floor to the
// machine's middle (behind a machine against a wall, that is the wrong side).
TEST(WorkerChainTest, TheCounterWorkerWalksToTheMachinesOutputStack) {
  OneWorkerShop rig(kIceCreamMap, 0, 4);
  Worker& worker = rig.worker();
  Entity& output = *rig.shop.machine().stackData[0].parent;
  output.transform().SetLocalPosition({0.f, 0.f, -1.f});
  ASSERT_TRUE(rig.shop.RunUntil([&] { return worker.State == WorkerState::OnSaleCounter; }, 5.0));
  const glm::vec3 to = worker.agent->destination();
  const glm::vec3 at = output.transform().position();
  EXPECT_NEAR(to.x, at.x, 0.1f);
  EXPECT_NEAR(to.z, at.z, 0.1f);
  ASSERT_TRUE(rig.shop.RunUntil([&] { return worker.Data.count > 0; }, 20.0)) << "loaded there";
}

TEST(WorkerChainTest, AWorkerSentToAnEmptyMachineWalksBackToTheHRSpot) {
  OneWorkerShop rig(kIceCreamMap, 0, 0);
  Worker& worker = rig.worker();
  Entity& machine = rig.shop.machine().entity();
  ASSERT_TRUE(rig.shop.RunUntil([&] { return FlatDistance(worker.entity(), machine) < 1.2f; }, 20.0));
  ASSERT_TRUE(rig.shop.RunUntil([&] { return FlatDistance(worker.entity(), rig.shop.hr()) < 0.5f; }, 20.0));
  EXPECT_EQ(worker.Data.count, 0);
  // At the HR spot it decides again: the counter still needs stock, so it goes for it once more.
  rig.shop.Run(1.0);
  EXPECT_EQ(worker.State, WorkerState::OnSaleCounter);
}

TEST(WorkerChainTest, ASingleJuiceWorkerDoesFruitWorkOnlyAndKeepsTheMachineFed) {
  OneWorkerShop rig(kJuiceMap, 0);
  Worker& worker = rig.worker();
  bool stocked = false;
  bool harvested = false;
  const bool ran = rig.shop.RunUntil(
      [&] {
        stocked = stocked || worker.State == WorkerState::OnSaleCounter || rig.shop.counter().ItemCount() > 0;
        harvested = harvested || worker.Data.count > 0;
        return rig.shop.machine().ItemsOnStack() >= 8;
      },
      180.0);
  EXPECT_TRUE(ran) << "the machine holds " << rig.shop.machine().ItemsOnStack();
  EXPECT_TRUE(harvested);
  EXPECT_FALSE(stocked);
  // Full machine: the first worker keeps to the field, never to the counter.
  rig.shop.Run(30.0);
  EXPECT_EQ(rig.shop.counter().ItemCount(), 0);
  EXPECT_NE(worker.State, WorkerState::OnSaleCounter);
}

// ---------------------------------------------------------------- claims

// A tree whose volume serves nobody: the worker walks there and stands.
void SilenceTree(StaffShop& shop, bool silent) {
  shop.tree().entity().GetComponent<Collider>()->SetEnabled(!silent);
}

TEST(WorkerClaimTest, AWorkerSwitchedOffReleasesWhatItClaimed) {
  OneWorkerShop rig(kJuiceMap, 0);
  rig.shop.Run(1.0);
  ASSERT_FALSE(rig.shop.tree().isNotWorker);
  rig.worker().entity().SetActive(false);
  EXPECT_TRUE(rig.shop.tree().isNotWorker);
}

TEST(WorkerClaimTest, ATaskAbandonedByTheWatchdogFreesTheTreeForTheNextDecision) {
  OneWorkerShop rig(kJuiceMap, 0);
  Worker& worker = rig.worker();
  SilenceTree(rig.shop, true);
  rig.shop.Run(1.0);
  ASSERT_EQ(worker.State, WorkerState::OnField);
  // It stands at the silent tree until the watchdog sends it back to the HR spot.
  ASSERT_TRUE(rig.shop.RunUntil([&] { return worker.State == WorkerState::Free; }, 30.0));
  ASSERT_TRUE(rig.shop.RunUntil([&] { return FlatDistance(worker.entity(), rig.shop.hr()) < 0.5f; }, 20.0));
  SilenceTree(rig.shop, false);
  // The claim it never finished does not keep the tree from it: fruit work resumes.
  EXPECT_TRUE(rig.shop.RunUntil([&] { return worker.Data.count > 0; }, 40.0));
}

TEST(WorkerClaimTest, ADecisionLeavesACounterAnotherWorkerIsStocking) {
  StaffShop shop(WorkerEntity("Stocker", 1, -8, 5) + "," + WorkerEntity("Other", 2, -6, 6));
  ASSERT_TRUE(shop.Load(kIceCreamMap));
  GlobalData::SetMachineData("JuiceMachine", 4);
  shop.worker("Other").SetEnabled(false);  // starts once the stocker is on its way
  shop.Run(1.0);
  Worker& stocker = shop.worker("Stocker");
  ASSERT_EQ(stocker.State, WorkerState::OnSaleCounter);
  // The other one stocked this counter before and still names it.
  Worker& other = shop.worker("Other");
  other.CurrentTarget = &shop.counter();
  other.SetEnabled(true);
  shop.Run(2.0);
  EXPECT_FALSE(shop.counter().isNotWorker);
  EXPECT_EQ(other.State, WorkerState::Free) << "one worker to a counter";
}

// ---------------------------------------------------------------- watchdog

TEST(WorkerWatchdogTest, AWorkerStandingStillForTenSecondsGoesBackToTheHRSpot) {
  OneWorkerShop rig(kJuiceMap, 0);
  Worker& worker = rig.worker();
  SilenceTree(rig.shop, true);
  Entity& tree = rig.shop.tree().entity();
  ASSERT_TRUE(rig.shop.RunUntil(
      [&] { return worker.StandingStill() && FlatDistance(worker.entity(), tree) < 1.f; }, 20.0));
  rig.shop.Run(9.5);
  EXPECT_EQ(worker.State, WorkerState::OnField) << "moved on before 10 s";
  rig.shop.Run(1.0);
  EXPECT_EQ(worker.State, WorkerState::Free);
  EXPECT_FALSE(worker.isWorking);
  EXPECT_EQ(worker.CounterID, -1);
  EXPECT_EQ(worker.TableNumber, -1);
  EXPECT_TRUE(rig.shop.RunUntil([&] { return FlatDistance(worker.entity(), rig.shop.hr()) < 0.5f; }, 20.0));
}

TEST(WorkerWatchdogTest, AnIdleWorkerIsNotMovedOn) {
  OneWorkerShop rig(kJuiceMap, 0, 4);  // a full machine: nothing for the first worker
  Worker& worker = rig.worker();
  const glm::vec3 at = worker.entity().transform().position();
  rig.shop.Run(30.0);
  EXPECT_EQ(worker.State, WorkerState::Free);
  EXPECT_LT(glm::distance(worker.entity().transform().position(), at), 0.1f);
  EXPECT_TRUE(worker.SleepingBalloon->activeSelf());
}

// ---------------------------------------------------------------- missing places

TEST(WorkerMissingPlaceTest, WithoutAnHRSpotAFreedWorkerDecidesWhereItStands) {
  OneWorkerShop rig(kIceCreamMap, 0, 0);
  Worker& worker = rig.worker();
  worker.HRRoom.reset();
  Entity& machine = rig.shop.machine().entity();
  ASSERT_TRUE(rig.shop.RunUntil([&] { return FlatDistance(worker.entity(), machine) < 1.2f; }, 20.0));
  // The empty machine frees it; with no HR spot it decides at the machine and goes for stock again.
  rig.shop.Run(2.0);
  EXPECT_EQ(worker.State, WorkerState::OnSaleCounter);
  EXPECT_LT(FlatDistance(worker.entity(), machine), 2.f);
}

TEST(WorkerMissingPlaceTest, AStationGoneFromTheRegistrySendsTheWorkerToTheHRSpot) {
  OneWorkerShop rig(kIceCreamMap, 0, 4);
  Worker& worker = rig.worker();
  ASSERT_TRUE(rig.shop.RunUntil([&] { return worker.Data.count > 0; }, 20.0));
  rig.shop.world.Destroy(rig.shop.counter().entity());
  // Sent on to a counter that is gone, it walks back at once, long before its watchdog would.
  EXPECT_TRUE(rig.shop.RunUntil([&] { return FlatDistance(worker.entity(), rig.shop.hr()) < 0.5f; }, 8.0));
  rig.shop.Run(1.0);
  EXPECT_EQ(worker.State, WorkerState::Free);
}

}  // namespace
}  // namespace freshstand::testing
