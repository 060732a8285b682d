// The one pay pad: when a tick pays, what a paying tick does, one level per
// visit, the stored remaining price, and the step rules and labels pads choose.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cash_rig.hpp"
#include "core/global_data.hpp"
#include "platform/visual/world_label.hpp"
#include "unlocks/pay_pad.hpp"

namespace freshstand {
namespace {

using testing::CashRig;
using testing::kCashMap;

// A minimal pad with a list of prices stands in for the real pads, so that the shared payment code
// is tested through the hooks it calls: remaining price, step, label, completion and storage name.
// PadRun puts that pad, its bar and the cash rig into one world and runs the first frame, after
// which the price is loaded. A test then sets the cash, places the character and runs fixed steps.
// The store belongs to the fixture and outlives a PadRun, so building a second one over it acts as
// a restart.
constexpr double kStep = Time::kFixedDeltaTime;
constexpr glm::vec3 kPadAt{5.f, 0.f, 0.f};

// A pad with levels the way the machine pad has them: a price per level,
// paid one unit per tick, the remaining price stored per level.
class LevelPad : public PayPad {
 public:
  std::string_view TypeName() const override { return "LevelPad"; }

  // Indexed by level. It must be filled before the first frame, because Start already loads the
  // price from it.
  std::vector<int> Prices;
  bool tiered = false;
  int level = 0;
  // What was left to pay when the level was loaded, not a running figure. Payments add up in
  // CashReduct until the level completes.
  int Price = 0;
  int completions = 0;
  Handle<WorldLabel> label;
  Handle<Entity> filler;

  void Start() override {
    // Comes before Load, which ends by refreshing the bar and so needs the full height to be
    // known.
    RememberFillHeight();
    Load();
  }
  void Load() {
    // After the last purchase level equals the number of prices, and indexing with it would read
    // past the end.
    if (!AcceptsPayment()) return;
    // A stored remainder takes the place of the full price: with 100 of 250 paid before a restart,
    // this gives 150.
    Price = LoadRemainingPrice(StoredPriceName(), Prices[level]);
    // The bar measures progress against what was left at loading, which is why it starts empty
    // after a restart although part of the level is paid.
    totalPrice = static_cast<float>(Price);
    RefreshPriceView(Price);
  }

 protected:
  int RemainingPrice() const override { return Price - CashReduct; }
  int PayStep(int remaining, int cash) const override {
    return tiered ? TieredStep(remaining, cash) : PayPad::PayStep(remaining, cash);
  }
  std::string PriceLabel(int remaining) const override {
    return tiered ? ThousandsLabel(remaining) : WholeLabel(remaining);
  }
  void OnPriceCompleted() override {
    ++completions;
    ++level;
    // Without this reset the next level would begin partly paid: after a level of 5, a price of 7
    // would show 2 left. The level is raised before Load so that Load picks the next price.
    CashReduct = 0;
    Load();
  }
  bool AcceptsPayment() const override { return level < static_cast<int>(Prices.size()); }
  // One key per level, such as JuicePad0, so the remainder of one level can't be taken for that of
  // the next.
  std::string StoredPriceName() const override { return entity().name() + std::to_string(level); }
  WorldLabel* PriceLabelText() override { return label.get(); }
  Entity* FillBar() override { return filler.get(); }
};

// One world of the shop with one pad; a second run over the same store is a restart.
struct PadRun {
  explicit PadRun(std::vector<int> prices, bool tiered = false) {
    // The member initializers have already added the pad, but it does not start until the frame at
    // the end of this body, so prices, label and filler can still be set here.
    pad.Prices = std::move(prices);
    pad.tiered = tiered;
    pad.label = &padEntity.AddComponent<WorldLabel>();
    pad.filler = &filler;
    bar.transform().SetLocalScale({1.f, 2.f, 1.f});
    filler.transform().SetLocalScale({1.f, 0.f, 1.f});
    CashRig::MakeVolume(padEntity);
    world.Frame(kStep);
  }

  // Runs `seconds` of fixed steps (one tick per frame at most).
  void Run(double seconds) {
    world.RunUntil([] { return false; }, seconds, kStep);
  }
  void StandOn() {
    rig.StandAt(kPadAt);
    // One frame lets the pad notice the character before the timed run begins.
    world.Frame(kStep);
  }
  const std::string& Label() const { return pad.label->text; }
  float Fill() const { return filler.transform().localScale().y; }

  World world{5};
  CashRig rig{world};
  // The lambda is called on the spot, so the pad is already in place when the bar, the filler and
  // the component are attached below.
  Entity& padEntity = [](World& w) -> Entity& {
    Entity& e = w.CreateEntity("JuicePad");
    e.transform().SetPosition(kPadAt);
    return e;
  }(world);
  Entity& bar = world.CreateEntity("Bar", &padEntity);
  Entity& filler = world.CreateEntity("Filler", &bar);
  LevelPad& pad = padEntity.AddComponent<LevelPad>();
};

class PayPadTest : public ::testing::Test {
 protected:
  PrefStore store;
  // Refers to the store above and so must follow it. A PadRun lives in the test body and is gone
  // before the binding ends.
  GlobalData::Binding binding{store, [] { return std::string(kCashMap); }};
};

TEST_F(PayPadTest, PaysOnlyWhileStandingWithThePointerUpAndTheCashToCoverIt) {
  struct Case {
    const char* what;
    bool pointerHeld;
    int cash;
    bool standing;
    int paid;      // after 0.5 s on the pad; -1: one unit per tick, about 20
    bool punched;  // the cash label's attention punch
  };
  // Each refusal row breaks one condition and leaves the others met. With three units of cash the
  // pad pays 3, then refuses, so the label reads 47 and the punch plays as well.
  const Case cases[] = {
      {"pointer up, cash, standing", false, 100, true, -1, false},
      {"steering with the pointer held", true, 100, true, 0, true},
      {"an empty wallet", false, 0, true, 0, true},
      {"a wallet in debt", false, -5, true, 0, true},
      {"three units of cash", false, 3, true, 3, true},
      {"not on the pad", false, 100, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one store and one pad name, so without this a remainder from an earlier row
    // would replace the price of 50.
    store.DeleteAll();
    PadRun run({50});
    GlobalData::SetCash(c.cash);
    run.world.input().SetPointerHeld(c.pointerHeld);
    if (c.standing) run.StandOn();
    run.Run(0.5);
    const int paid = run.pad.CashReduct;
    if (c.paid < 0) {
      // The time before the first tick and the rounding to whole frames can shift the count
      // slightly, hence the tolerance.
      EXPECT_NEAR(paid, 20, 2);
    } else {
      EXPECT_EQ(paid, c.paid);
    }
    EXPECT_EQ(GlobalData::Cash(), c.cash - paid);
    EXPECT_EQ(run.Label(), std::to_string(50 - paid));
    EXPECT_EQ(run.rig.cashPunch.isPlaying(), c.punched);
    if (c.punched) {
      EXPECT_FALSE(run.rig.Playing("CashInvest")) << "a refused tick stops the paying sound";
    }
  }
}

TEST_F(PayPadTest, APayingTickVibratesSoundsCountsDownFillsTheBarAndFliesCoinsOncePerStay) {
  // A price of 400 is high enough that the level is not completed during the stay, so no reset
  // disturbs the figures.
  PadRun run({400});
  GlobalData::SetCash(1000);
  EXPECT_EQ(run.Label(), "400");
  EXPECT_FLOAT_EQ(run.Fill(), 0.f) << "empty at the full price";
  run.StandOn();
  EXPECT_TRUE(run.pad.isPlayerInArea);
  run.Run(0.1 + 10 * kStep);
  // Taken once after the run; the cash, haptics, label and fill are then checked against this one
  // number, so they must agree whatever the exact tick count. With 10 paid the fill would be 2 *
  // 10 / 400 = 0.05.
  const int paid = run.pad.CashReduct;
  ASSERT_GE(paid, 10);
  EXPECT_EQ(GlobalData::Cash(), 1000 - paid);
  EXPECT_EQ(run.rig.haptics().count(HapticKind::LightImpact), paid);
  EXPECT_TRUE(run.rig.Playing("CashInvest"));
  EXPECT_EQ(run.Label(), std::to_string(400 - paid));
  EXPECT_EQ(run.rig.cashText.text, "$" + std::to_string(1000 - paid)) << "the HUD follows the wallet";
  EXPECT_NEAR(run.Fill(), 2.f * paid / 400.f, 0.01f) << "the bar fills towards its background's height";
  EXPECT_EQ(run.rig.IdleSpendingCoins(), 0) << "ten coins fly on the first paying tick";
  EXPECT_NEAR(run.padEntity.transform().localScale().x, PayPad::kDefaultEntryScale, 1e-4f);

  run.Run(2.0);  // the coins land; the stay goes on and no more fly
  // Payment is still going on, so ten idle coins mean that none took off again after the first
  // flight.
  EXPECT_EQ(run.rig.IdleSpendingCoins(), 10);

  run.rig.StepOff();
  run.Run(0.3);
  EXPECT_FALSE(run.pad.isPlayerInArea);
  EXPECT_FALSE(run.rig.Playing("CashInvest"));
  EXPECT_NEAR(run.padEntity.transform().localScale().x, 1.f, 1e-4f);
  const int before = GlobalData::Cash();
  run.Run(0.3);
  EXPECT_EQ(GlobalData::Cash(), before) << "nothing is paid after leaving";

  run.StandOn();
  run.Run(0.1 + 2 * kStep);
  EXPECT_LT(run.rig.IdleSpendingCoins(), 10) << "a new stay flies the coins again";
}

TEST_F(PayPadTest, NeverPaysTwoLevelsInOneVisit) {
  PadRun run({5, 7});
  // Enough for both levels, so only the rule of one level per visit can stop the payment at 95.
  GlobalData::SetCash(100);
  run.StandOn();
  ASSERT_TRUE(run.world.RunUntil([&] { return run.pad.completions == 1; }, 1.0, kStep));
  EXPECT_TRUE(run.rig.Playing("UnlockItem"));
  run.Run(2.0);
  EXPECT_EQ(run.pad.completions, 1);
  EXPECT_EQ(GlobalData::Cash(), 95) << "the tick stops at the completed level";
  EXPECT_FALSE(run.pad.IsPaying());
  EXPECT_EQ(run.Label(), "7");
  EXPECT_FLOAT_EQ(run.Fill(), 0.f);

  run.rig.StepOff();
  // The world runs while the pad is empty, so that stepping back on counts as a new visit.
  run.Run(0.1);
  run.StandOn();
  run.Run(2.0);
  EXPECT_EQ(run.pad.completions, 2);
  // 95 less 7, with nothing carried over from the first level.
  EXPECT_EQ(GlobalData::Cash(), 88) << "the next level costs exactly its price";
  run.rig.StepOff();
  run.Run(0.1);
  run.StandOn();
  run.Run(1.0);
  EXPECT_EQ(GlobalData::Cash(), 88) << "a pad with no level left takes nothing";
}

TEST_F(PayPadTest, APartlyPaidPriceResumesAfterARestartAndCostsExactlyTheRest) {
  {
    PadRun run({250});
    GlobalData::SetCash(100);
    run.StandOn();
    // Longer than the cash lasts, so the payment stops at an empty wallet with 150 left.
    run.Run(3.0);
    ASSERT_EQ(GlobalData::Cash(), 0);
    run.world.Pause(true);
  }
  EXPECT_EQ(GlobalData::GetAreaPricePref("JuicePad0"), 150);
  PadRun again({250});
  EXPECT_EQ(again.Label(), "150");
  EXPECT_FLOAT_EQ(again.Fill(), 0.f) << "the bar starts empty for what is still to pay";
  GlobalData::SetCash(1000);
  again.StandOn();
  again.Run(5.0);
  EXPECT_EQ(again.pad.completions, 1);
  // 1000 less the remaining 150.
  EXPECT_EQ(GlobalData::Cash(), 850);
}

TEST_F(PayPadTest, ALevelPricedNothingCompletesWithoutTakingCash) {
  PadRun run({0, 3});
  GlobalData::SetCash(10);
  run.StandOn();
  run.Run(0.5);
  EXPECT_EQ(run.pad.completions, 1);
  // The wallet could also cover the second level's 3, so an untouched 10 shows that the free
  // completion ends the payment for this visit too.
  EXPECT_EQ(GlobalData::Cash(), 10);
}

TEST_F(PayPadTest, TieredStepsNeverTakeMoreThanIsLeftOrIsInTheWallet) {
  struct Case {
    const char* what;
    int remaining;
    int cash;
    int firstStep;
  };
  // In these rows the smaller of the two amounts decides: 999 in cash against 1000 left gives 10
  // instead of 50, and 5 in cash against 10 left gives 1 instead of 2.
  const Case cases[] = {
      {"1000 left, 1000 cash", 1000, 1000, 50},
      {"1000 left, 999 cash", 1000, 999, 10},
      {"600 left, 5000 cash", 600, 5000, 10},
      {"150 left, 150 cash", 150, 150, 5},
      {"10 left, 10 cash", 10, 10, 2},
      {"9 left, 5000 cash", 9, 5000, 1},
      {"10 left, 5 cash", 10, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PayPad::TieredStep(c.remaining, c.cash), c.firstStep);
  }

  {
    PadRun run({10}, true);
    GlobalData::SetCash(5);
    run.StandOn();
    run.Run(1.0);
    EXPECT_EQ(GlobalData::Cash(), 0) << "1 per tick until the cash is gone";
    EXPECT_EQ(run.Label(), "5");
    EXPECT_TRUE(run.rig.cashPunch.isPlaying());
  }
  // The next pad has the same name, so the 5 still owed on this one could otherwise be loaded in
  // place of 1060.
  store.DeleteAll();
  PadRun big({1060}, true);
  EXPECT_EQ(big.Label(), "1.06K");
  GlobalData::SetCash(5000);
  big.StandOn();
  // Stops at the first payment, so the difference of 50 is a single step.
  ASSERT_TRUE(big.world.RunUntil([] { return GlobalData::Cash() < 5000; }, 1.0, kStep));
  EXPECT_EQ(GlobalData::Cash(), 4950);
  ASSERT_TRUE(big.world.RunUntil([&] { return big.pad.completions == 1; }, 10.0, kStep));
  // Smaller steps take over as the rest shrinks, down to single units, so the total is exactly
  // 1060 and 3940 remains.
  EXPECT_EQ(GlobalData::Cash(), 5000 - 1060) << "the steps land exactly on zero";
}

TEST(PayPadLabel, WholeOrThousands) {
  EXPECT_EQ(PayPad::WholeLabel(1500), "1500");
  // 999 is the last whole number shown; from 1000 on the label has two decimals and a K.
  EXPECT_EQ(PayPad::ThousandsLabel(999), "999");
  EXPECT_EQ(PayPad::ThousandsLabel(1000), "1.00K");
  EXPECT_EQ(PayPad::ThousandsLabel(2250), "2.25K");
}

}  // namespace
}  // namespace freshstand
