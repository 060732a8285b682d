// The HUD's currency texts follow the wallet on every change, in the money
// format, and the cash label punches on request.
#include <gtest/gtest.h>

#include <string>

#include "cash_rig.hpp"
#include "core/global_data.hpp"
#include "core/global_events.hpp"

namespace freshstand {
namespace {

using Helper::CurrencyTypes;
using testing::CashRig;
using testing::kCashMap;

class CurrencyTextsTest : public ::testing::Test {
 protected:
  // Stands above `binding`, which is built on it, and so outlives it: members are destroyed in
  // reverse order.
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kCashMap); }};
  World world{3};
};

TEST_F(CurrencyTextsTest, EveryWalletChangeRedrawsTheThreeBalances) {
  // Written before the rig exists, so the first redraw already shows stored balances.
  store.SetInt("Cash", 750);
  store.SetInt("Diamond", 2500);
  store.SetInt("Coins", 3);
  CashRig rig(world);
  world.Frame(1.0 / 60.0);  // the wallet starts and asks for a redraw
  EXPECT_EQ(rig.cashText.text, "$750");
  EXPECT_EQ(rig.diamondText.text, "$2.50K");
  EXPECT_EQ(rig.coinsText.text, "$3");

  struct Case {
    const char* what;
    CurrencyTypes type;
    int change;  // added when positive, paid when negative
    const char* cash;
    const char* diamonds;
  };
  // Balances carry over from row to row: 750 + 249 = 999, then 1000, then 123456 shown as
  // $123.46K, then 123456 - 123457 = -1; the diamonds go from 2500 to 999.
  const Case cases[] = {
      {"earning up to 999", CurrencyTypes::Cash, 249, "$999", "$2.50K"},
      {"one more makes a thousand", CurrencyTypes::Cash, 1, "$1.00K", "$2.50K"},
      {"a big earning", CurrencyTypes::Cash, 122456, "$123.46K", "$2.50K"},
      {"a payment", CurrencyTypes::Cash, -123457, "$-1", "$2.50K"},
      {"diamonds", CurrencyTypes::Diamonds, -1501, "$-1", "$999"},
      {"a payment of nothing", CurrencyTypes::Cash, 0, "$-1", "$999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Shows that the label is rewritten even when its balance didn't change, as in the last two
    // rows.
    rig.cashText.text = "stale";
    // Zero isn't above 0, so the last row goes out as a reduction of 0 and still has to redraw.
    if (c.change > 0) {
      GlobalEvents::InvokeCoinsAddition(c.type, c.change);
    } else {
      GlobalEvents::InvokeCoinReduction(c.type, -c.change);
    }
    EXPECT_EQ(rig.cashText.text, c.cash);
    EXPECT_EQ(rig.diamondText.text, c.diamonds);
  }
}

TEST_F(CurrencyTextsTest, AGoneHudNoLongerListensAndTheCashLabelPunchesOnRequest) {
  CashRig rig(world);
  world.Frame(1.0 / 60.0);
  EXPECT_FALSE(rig.cashPunch.isPlaying());
  rig.hud.PlayCashAttention();
  EXPECT_TRUE(rig.cashPunch.isPlaying());

  world.Destroy(rig.hud);
  world.Frame(1.0 / 60.0);
  rig.cashText.text = "kept";
  GlobalEvents::InvokeCoinsAddition(CurrencyTypes::Cash, 5);
  EXPECT_EQ(rig.cashText.text, "kept");
  // The wallet still took the 5, so the label stayed because the HUD was gone, not because the
  // event was lost.
  EXPECT_EQ(GlobalData::Cash(), 5);
}

}  // namespace
}  // namespace freshstand
