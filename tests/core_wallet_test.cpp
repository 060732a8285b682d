// The wallet: balances changed through the event hub, the money text, and the
// pooled coin flight.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/coins_manager.hpp"
#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/money_text.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

using Helper::CurrencyTypes;

TEST(MoneyTextTest, PlainBelowAThousandThousandsWithTwoDecimalsFromThere) {
  struct Case {
    int amount;
    const char* text;
  };
  // From 1000 up the amount is divided by 1000 and a half in the third decimal rounds up: 1005
  // gives 1.01, although 1.005 as a double lies slightly below the half and would print as 1.00. K
  // is the largest unit, so 999999 rounds to 1000.00K. Negative amounts stay plain whatever their
  // size.
  const Case cases[] = {
      {0, "$0"},        {999, "$999"},      {1000, "$1.00K"},          {1005, "$1.01K"},
      {1200, "$1.20K"}, {12345, "$12.35K"}, {999999, "$1000.00K"},     {1000000, "$1000.00K"},
      {-500, "$-500"},  {-1500, "$-1500"},  {INT_MAX, "$2147483.65K"},
  };
  for (const Case& c : cases) EXPECT_EQ(MoneyText(c.amount), c.text) << c.amount;
}

// Counts the HUD's redraw requests.
struct RedrawCounter {
  int redraws = 0;
  void LoadCurrencyTexts() { ++redraws; }
  // The hub is shared by the whole test program, so the destructor must unsubscribe; a handler
  // left behind would point at a dead counter.
  RedrawCounter() { GlobalEvents::OnUpdateCurrencyText.Subscribe<&RedrawCounter::LoadCurrencyTexts>(*this); }
  ~RedrawCounter() {
    GlobalEvents::OnUpdateCurrencyText.Unsubscribe<&RedrawCounter::LoadCurrencyTexts>(*this);
  }
};

class WalletTest : public ::testing::Test {
 protected:
  // A map with a wallet whose coin pool holds `poolSize` coins.
  _CoinsManager& MakeWallet(int poolSize = 0) {
    Entity& hud = world.CreateEntity("HUD");
    Entity& icon = world.CreateEntity("CashIcon", &hud);
    icon.transform().SetPosition({100.f, 50.f, 0.f});
    Entity& holder = world.CreateEntity("CoinsManager");
    holder.SetActive(false);  // configured before it wakes, as a map load does
    _CoinsManager& wallet = holder.AddComponent<_CoinsManager>();
    wallet.animatedCoinTemplate = {
        "Coin", [](World& w, Entity* parent) -> Entity& { return w.CreateEntity("Coin", parent); }};
    wallet.target = &icon;
    wallet.canvasRect = &hud;
    wallet.maxCoins = poolSize;
    wallet.minAnimDuration = 0.3f;
    wallet.maxAnimDuration = 0.6f;
    wallet.spread = 10.f;
    // Waking the wallet claims Instance at once if no live wallet holds it. Listening to the hub
    // waits for the first frame, so a test that sends money events runs one first.
    holder.SetActive(true);
    return wallet;
  }

  // Member order matters: the binding refers to the store, and because the world is declared last
  // it is destroyed first, while the store and the counter still exist for anything that runs
  // during teardown.
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string("Map1"); }};
  RedrawCounter hud;
  World world{11};
};

TEST_F(WalletTest, BalancesChangeThroughTheHubAndTheHudRedrawsEachTime) {
  struct Case {
    const char* what;
    CurrencyTypes type;
    int stored;
    bool add;
    int amount;
    const char* key;
    int expected;
  };
  // Balances may go negative (100 - 300 = -200) but stop at the limits of int: INT_MAX - 1 + 10
  // stays at INT_MAX instead of wrapping. Paying 0 still costs one redraw. The diamonds' key is
  // the singular "Diamond".
  const Case cases[] = {
      {"earning cash", CurrencyTypes::Cash, 700, true, 500, "Cash", 1200},
      {"paying nothing", CurrencyTypes::Cash, 100, false, 0, "Cash", 100},
      {"paying more than there is", CurrencyTypes::Cash, 100, false, 300, "Cash", -200},
      {"diamonds", CurrencyTypes::Diamonds, 5, true, 3, "Diamond", 8},
      {"coins", CurrencyTypes::Coins, 2, false, 1, "Coins", 1},
      {"cash at its ceiling", CurrencyTypes::Cash, INT_MAX - 1, true, 10, "Cash", INT_MAX},
      {"cash at its floor", CurrencyTypes::Cash, INT_MIN + 1, false, 10, "Cash", INT_MIN},
  };
  MakeWallet();
  world.Frame(0.02);  // it starts: one redraw, then it listens
  EXPECT_EQ(hud.redraws, 1);
  for (const Case& c : cases) {
    // Writes the balance straight to the store, then clears the counter, so only the event below
    // is counted.
    store.SetInt(c.key, c.stored);
    hud.redraws = 0;
    if (c.add) {
      GlobalEvents::InvokeCoinsAddition(c.type, c.amount);
    } else {
      GlobalEvents::InvokeCoinReduction(c.type, c.amount);
    }
    EXPECT_EQ(store.GetInt(c.key), c.expected) << c.what;
    EXPECT_EQ(hud.redraws, 1) << c.what;
  }
  store.SetInt("Cash", 1200);
  EXPECT_EQ(_CoinsManager::BalanceText(CurrencyTypes::Cash), "$1.20K");
}

TEST_F(WalletTest, ATypeNamingNoBalanceChangesNothingButStillRedraws) {
  _CoinsManager& wallet = MakeWallet();
  world.Frame(0.02);
  store.SetInt("Cash", 50);
  hud.redraws = 0;
  // No enumerator is expected for 7, so no balance may be written. This call accounts for the
  // single redraw; the two position forms must add none.
  wallet.AddCurrency(static_cast<CurrencyTypes>(7), 10);
  wallet.AddCurrency(CurrencyTypes::Cash, glm::vec3(1.f), 10);  // the position forms are ignored
  wallet.ReductCurrency(CurrencyTypes::Cash, glm::vec3(1.f), 10);
  EXPECT_EQ(hud.redraws, 1);
  // Cash is the one key set above, so a second entry would mean the unknown type had been stored.
  EXPECT_EQ(store.values().size(), 1u);
  EXPECT_EQ(store.GetInt("Cash"), 50);
}

TEST_F(WalletTest, WithoutAWalletMoneyEventsChangeNothing) {
  store.SetInt("Cash", 10);
  GlobalEvents::InvokeCoinsAddition(CurrencyTypes::Cash, 500);
  EXPECT_EQ(store.GetInt("Cash"), 10) << "no wallet in the map";

  world.SetActiveScene(1);
  MakeWallet();
  world.Frame(0.02);
  // The wallet was created while scene 1 was active, so it goes with that scene and must drop both
  // hub subscriptions and Instance.
  world.DestroyScene(1);
  GlobalEvents::InvokeCoinsAddition(CurrencyTypes::Cash, 500);
  EXPECT_EQ(store.GetInt("Cash"), 10) << "its map is gone, and so are its subscriptions";
  EXPECT_EQ(GlobalEvents::OnCurrencyAddition.HandlerCount(), 0u);
  EXPECT_EQ(GlobalEvents::OnCurrencyReduction.HandlerCount(), 0u);
  EXPECT_FALSE(_CoinsManager::Instance);
}

TEST_F(WalletTest, TheFirstLiveWalletIsTheInstance) {
  world.SetActiveScene(1);
  _CoinsManager& first = MakeWallet();
  // A second wallet in the same map must not take over from the first, which is still alive.
  MakeWallet();
  EXPECT_EQ(_CoinsManager::Instance, &first);
  world.DestroyScene(1);
  world.SetActiveScene(2);
  _CoinsManager& next = MakeWallet();
  EXPECT_EQ(_CoinsManager::Instance, &next) << "a wallet whose map is gone counts as none";
}

TEST_F(WalletTest, AFlightLargerThanThePoolFliesOnlyTheIdleCoins) {
  _CoinsManager& wallet = MakeWallet(3);
  world.Frame(0.02);
  ASSERT_EQ(wallet.coinsQueue.size(), 3u);
  for (const Handle<Entity>& coin : wallet.coinsQueue) EXPECT_FALSE(coin->activeSelf());
  store.SetInt("Cash", 40);
  // Counted after the pool is built, so any coin created by the flight would show as a difference.
  const std::size_t entities = world.entityCount();

  wallet.AddCoins({0.f, 0.f, 0.f}, 10);

  EXPECT_TRUE(wallet.coinsQueue.empty());
  int flying = 0;
  // No frame has run since AddCoins, so the coins are still at their starting places, scattered by
  // at most spread around the origin.
  for (Entity* child : wallet.canvasRect->children()) {
    if (child->name() == "Coin" && child->activeSelf()) {
      ++flying;
      EXPECT_EQ(child->transform().localScale(), glm::vec3(2.f));
      EXPECT_LE(std::abs(child->transform().localPosition().x), wallet.spread);
    }
  }
  EXPECT_EQ(flying, 3);
  EXPECT_EQ(world.entityCount(), entities) << "a flight creates nothing";
  EXPECT_EQ(store.GetInt("Cash"), 40) << "the flight is only a picture";
}

// Needs the tween engine: coins land on the icon, go back to the pool and are counted.
TEST_F(WalletTest, LandedCoinsReturnToThePoolAndAreCounted) {
  _CoinsManager& wallet = MakeWallet(3);
  world.Frame(0.02);
  wallet.AddCoins({0.f, 0.f, 0.f}, 2);
  // A flight lasts at most 0.6 s here, so 2 s is only a limit for the case where coins never land.
  world.RunUntil([&] { return wallet.Coins() == 2; }, 2.0);
  EXPECT_EQ(wallet.Coins(), 2);
  // Two coins came back and the third never left.
  EXPECT_EQ(wallet.coinsQueue.size(), 3u);
  for (const Handle<Entity>& coin : wallet.coinsQueue) EXPECT_FALSE(coin->activeSelf());
  // This form takes no position and counts at once, without a flight: 2 + 5 = 7.
  wallet.AddCoins(5);
  EXPECT_EQ(wallet.Coins(), 7);
}

}  // namespace
}  // namespace freshstand
