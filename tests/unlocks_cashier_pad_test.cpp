// The cashier pad: one unit per tick, a partial payment kept only until the
// map loads again, the hire of each counter's cashier, and a hired pad at load.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cash_rig.hpp"
#include "core/global_data.hpp"
#include "customers/sale_point.hpp"
#include "platform/physics/collider.hpp"
#include "platform/visual/world_label.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "unlocks/hire_cashier.hpp"

namespace freshstand {
namespace {

using testing::CashRig;
using testing::kCashMap;

// Plays the SI_HireCashier pad through payment, hire and reload, with the character standing on it
// while time advances in fixed steps. CashierRig ties the pad to a till, a two-step tutorial and a
// hidden upgrade pad, so the effects of a hire can be read from each. The fixture's PrefStore
// outlives the worlds a test creates: a second world and rig over the same store act as a new map
// load and show what was stored and what was lost. Values a load should find are written before
// the rig's first frame.
constexpr double kStep = Time::kFixedDeltaTime;
constexpr glm::vec3 kPadAt{5.f, 0.f, 0.f};

// The money rig, the till with its hidden cashier, and the pad "CashierPad"
// with its visual, label and the hidden upgrade pad it leads to.
struct CashierRig {
  CashierRig(World& w, CashierType type, int price) : world(w) {
    cashier.SetActive(false);
    till.Cashier = &cashier;
    pad.transform().SetPosition(kPadAt);
    CashRig::MakeVolume(pad);
    node.SetActive(false);
    hire.Type = type;
    hire.CashierPrice = price;
    hire.AreaObject = &visual;
    hire.PriceText = &label;
    hire.UpgradeNodeArea = &node;
    // 3 s differs from the steps' own 1 s, so a test can tell which of the two delays starts step
    // 1.
    hire.TimeToMakeGameFlow = 3.f;
    // Step 0 waits for the hire; step 1 would start 1 s after an advance of its own.
    for (Entity* object : {&step0, &step1}) {
      object->SetActive(false);
      Helper::GameFlow step;
      step.Object = object;
      step.TimeDelayToStart = 1.0;
      flow.Steps.push_back(step);
    }
  }
  void Run(double seconds) {
    // The condition is never met, so the full time is run.
    world.RunUntil([] { return false; }, seconds, kStep);
  }
  void StandOn() { cash.StandAt(kPadAt); }
  void StepOff() {
    // The 0.1 s lets the pad notice that the character has left. StandOn runs no frames, so
    // contact begins with the caller's next Run.
    cash.StepOff();
    Run(0.1);
  }

  World& world;
  CashRig cash{world};
  Entity& tillEntity = world.CreateEntity("Till");
  Entity& cashier = world.CreateEntity("Cashier", &tillEntity);
  SalePoint& till = tillEntity.AddComponent<SalePoint>();
  Entity& pad = world.CreateEntity("CashierPad");
  // A child of the pad, so hiding it after a hire leaves the pad's own component active for the
  // timed effects that follow.
  Entity& visual = world.CreateEntity("Visual", &pad);
  WorldLabel& label = visual.AddComponent<WorldLabel>();
  Entity& node = world.CreateEntity("UpgradeNode");
  SI_HireCashier& hire = pad.AddComponent<SI_HireCashier>();
  Entity& step0 = world.CreateEntity("Step0");
  Entity& step1 = world.CreateEntity("Step1");
  GameFlowManager& flow = world.CreateEntity("Tutorial").AddComponent<GameFlowManager>();
};

class CashierPadTest : public ::testing::Test {
 protected:
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kCashMap); }};
};

TEST_F(CashierPadTest, AHalfPaidPadKeepsItsProgressUntilTheMapLoadsAgain) {
  // 10 in cash against a price of 20, so the payment stops halfway because the money runs out.
  GlobalData::SetCash(10);
  {
    World world{1};
    CashierRig rig{world, CashierType::CustomerCounter, 20};
    rig.Run(kStep);
    EXPECT_EQ(rig.label.text, "20");
    rig.StandOn();
    rig.Run(1.0);
    EXPECT_EQ(GlobalData::Cash(), 0);
    EXPECT_EQ(rig.hire.CashReduct, 10);
    EXPECT_EQ(rig.label.text, "10");
    rig.StepOff();
    rig.StandOn();
    rig.Run(0.3);
    EXPECT_EQ(rig.label.text, "10") << "leaving keeps what was paid";
    // 4 more units make 14 paid, so the label drops from 10 to 6 and the pad stays locked. The
    // reload below forgets those 14.
    GlobalData::SetCash(4);
    rig.Run(0.5);
    EXPECT_EQ(rig.label.text, "6");
    EXPECT_FALSE(rig.hire.IsUnLocked);
    world.Pause(true);  // a pause stores nothing of the payment
  }
  World world{1};
  CashierRig rig{world, CashierType::CustomerCounter, 20};
  rig.Run(kStep);
  EXPECT_EQ(rig.hire.CashierPrice, 20) << "a load asks the full price again";
  EXPECT_EQ(rig.label.text, "20");
  EXPECT_EQ(rig.hire.CashReduct, 0);
}

TEST_F(CashierPadTest, ThePriceStoredAtTheFirstVisitIsAskedLater) {
  {
    World world{1};
    CashierRig rig{world, CashierType::CustomerCounter, 20};
    rig.Run(kStep);
  }
  World world{1};
  CashierRig rig{world, CashierType::CustomerCounter, 500};  // the map raised the price
  // The first frame replaces the 500 given to the rig with the 20 stored by the earlier world.
  rig.Run(kStep);
  EXPECT_EQ(rig.hire.CashierPrice, 20);
}

TEST_F(CashierPadTest, CompletingThePadHiresTheCounterCashier) {
  struct Case {
    const char* what;
    CashierType type;
    bool customerCashier;
    bool driveThruCashier;
  };
  const Case cases[] = {
      {"customer counter", CashierType::CustomerCounter, true, false},
      {"drive-thru counter", CashierType::DriveThruCounter, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the fixture's store; without clearing it, the second would find the pad
    // already hired.
    store.DeleteAll();
    GlobalData::SetCash(50);
    World world{1};
    CashierRig rig{world, c.type, 12};
    rig.Run(kStep);
    rig.StandOn();
    // Stops in the frame of the hire, so the waits below count from that moment: 2.5, 3.3, 4.5 and
    // 5.5 s. The tutorial's 3 s fall between the first two and the upgrade pad's 5 s between the
    // last two.
    ASSERT_TRUE(world.RunUntil([&] { return rig.hire.IsUnLocked; }, 5.0, kStep));
    EXPECT_EQ(GlobalData::Cash(), 38);
    EXPECT_FALSE(rig.visual.activeSelf());
    EXPECT_FALSE(rig.pad.GetComponent<Collider>()->enabled());
    EXPECT_TRUE(GlobalData::GetAreaPref("CashierPad"));
    EXPECT_EQ(GlobalData::IsCashierAtCustomerCounter(), c.customerCashier);
    EXPECT_EQ(GlobalData::IsCashierAtDriveThruCounter(), c.driveThruCashier);
    // The rig's till follows the customer counter, so a drive-thru hire leaves its cashier hidden.
    EXPECT_EQ(rig.cashier.activeSelf(), c.customerCashier);
    EXPECT_EQ(rig.till.isCashier, c.customerCashier);
    EXPECT_EQ(GlobalData::GetCurrentStepNumber(kCashMap), c.customerCashier ? 1 : 0)
        << "only the counter's cashier moves the tutorial on";
    rig.Run(2.5);
    EXPECT_FALSE(rig.step1.activeSelf()) << "the pad's own delay, not the step's";
    rig.Run(0.8);
    EXPECT_EQ(rig.step1.activeSelf(), c.customerCashier);
    rig.Run(1.2);
    EXPECT_FALSE(rig.node.activeSelf()) << "the upgrade pad waits 5 s";
    rig.Run(1.0);
    EXPECT_TRUE(rig.node.activeSelf());
    EXPECT_EQ(GlobalData::Cash(), 38) << "a hired pad takes nothing more";
  }
}

TEST_F(CashierPadTest, AHiredPadStaysClosedAtLoad) {
  GlobalData::SetAreaPref("CashierPad", true);
  GlobalData::SetIsCashierAtCustomerCounter(true);
  GlobalData::SetCash(50);
  World world{1};
  CashierRig rig{world, CashierType::CustomerCounter, 12};
  // With 50 in cash and a price of 12, standing here would pay for the pad again if its closed
  // state were not restored.
  rig.StandOn();
  rig.Run(1.0);
  EXPECT_TRUE(rig.hire.IsUnLocked);
  EXPECT_FALSE(rig.visual.activeSelf());
  EXPECT_EQ(GlobalData::Cash(), 50);
  EXPECT_TRUE(rig.cashier.activeSelf()) << "the till shows its cashier itself";
  // 1.0 + 4.5 = 5.5 s goes past the 5 s wait, which also applies to a pad hired before the load.
  rig.Run(4.5);
  EXPECT_TRUE(rig.node.activeSelf());
}

}  // namespace
}  // namespace freshstand
